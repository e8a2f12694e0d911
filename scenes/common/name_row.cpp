// The name row: slots from a name, typing and deleting, the check, help letters, and the
// word-aware placement of the slots.
#include "scenes/common/name_row.h"

#include <algorithm>
#include <cmath>

#include "engine/utf8.h"

namespace {

bool IsTypedLetter(std::string_view c) {
  return c.size() == 1 && game::kAlphabet.find(c[0]) != std::string_view::npos;
}

// The slots, line by line: the indices (0-based) each line shows, and the spaces that fall
// where a line breaks.
struct Lines {
  std::vector<std::vector<int>> shown{{}};
  std::vector<std::pair<int, int>> breaks;  // (slot index, line it closes)
};

// Words are runs of characters between spaces. A word joins the current line after its spaces
// when it fits there, or starts the next line; a word longer than a line starts after the
// spaces on the current line and is cut at the line's end, after a hyphen where one is near.
Lines WrapWords(const std::vector<std::string>& chars, int columns) {
  Lines out;
  std::vector<int> spaces;  // spaces since the last word
  const auto n = static_cast<int>(chars.size());
  const auto close_spaces = [&] {
    for (int s : spaces) out.breaks.emplace_back(s, static_cast<int>(out.shown.size()) - 1);
    spaces.clear();
  };
  for (int i = 0; i < n;) {
    if (chars[static_cast<size_t>(i)] == " ") {
      spaces.push_back(i++);
      continue;
    }
    std::vector<int> word;
    while (i < n && chars[static_cast<size_t>(i)] != " ") word.push_back(i++);
    std::vector<int>* line = &out.shown.back();
    const auto size = [](const std::vector<int>& v) { return static_cast<int>(v.size()); };
    const int lead = line->empty() ? 0 : size(spaces);
    int room = columns - size(*line) - lead;
    if (line->empty()) close_spaces();  // spaces before the first word stand alone
    if (size(word) <= room) {
      line->insert(line->end(), spaces.begin(), spaces.end());
      spaces.clear();
      line->insert(line->end(), word.begin(), word.end());
      continue;
    }
    if (size(word) <= columns || room <= 0) {
      close_spaces();
      if (!line->empty()) {
        out.shown.emplace_back();
        line = &out.shown.back();
      }
      room = columns;
    } else {
      line->insert(line->end(), spaces.begin(), spaces.end());
      spaces.clear();
    }
    auto rest = word.begin();
    while (word.end() - rest > room) {
      auto cut = rest + room;
      for (auto j = cut - 1; j > rest; --j) {
        if (chars[static_cast<size_t>(*(j - 1))] == "-") {
          cut = j;
          break;
        }
      }
      line->insert(line->end(), rest, cut);
      rest = cut;
      out.shown.emplace_back();
      line = &out.shown.back();
      room = columns;
    }
    line->insert(line->end(), rest, word.end());
  }
  close_spaces();
  return out;
}

}  // namespace

std::vector<NameSlotPlace> PlaceNameSlots(const std::vector<std::string>& chars, int columns,
                                          int lines) {
  const auto n = static_cast<int>(chars.size());
  std::vector<NameSlotPlace> places(chars.size());
  if (columns < 1) return places;
  const Lines wrapped = WrapWords(chars, columns);
  if (static_cast<int>(wrapped.shown.size()) > std::max(lines, 1)) {
    for (int i = 0; i < n; ++i) {
      const int line = i / columns;
      places[static_cast<size_t>(i)] = {line, i % columns, std::min(columns, n - line * columns)};
    }
    return places;
  }
  for (size_t line = 0; line < wrapped.shown.size(); ++line) {
    const auto& slots = wrapped.shown[line];
    for (size_t c = 0; c < slots.size(); ++c)
      places[static_cast<size_t>(slots[c])] = {static_cast<int>(line), static_cast<int>(c),
                                               static_cast<int>(slots.size())};
  }
  for (const auto& [slot, line] : wrapped.breaks) {
    const auto width = static_cast<int>(wrapped.shown[static_cast<size_t>(line)].size());
    places[static_cast<size_t>(slot)] = {line, width, width};
  }
  return places;
}

NameRow::NameRow(Obj& row, Slots& backgrounds, Slots& labels, Colours colours)
    : row_(row), backgrounds_(backgrounds), labels_(labels), colours_(colours) {}

void NameRow::Capture() {
  const auto at = [this](int k) {
    const engine::Vec3 p = engine::position_of(backgrounds_[static_cast<size_t>(k)]);
    return engine::Vec2{p.x, p.y};
  };
  if (captured_ || !backgrounds_[1] || !backgrounds_[2]) return;
  captured_ = true;
  origin_ = at(1);
  pitch_ = {at(2).x - origin_.x, at(2).y - origin_.y};
  int columns = 1;
  while (columns < game::kNameSlots && backgrounds_[static_cast<size_t>(columns + 1)] &&
         std::fabs(at(columns + 1).y - origin_.y) < 0.01f)
    ++columns;
  columns_ = columns;
  if (columns < game::kNameSlots && backgrounds_[static_cast<size_t>(columns + 1)])
    line_pitch_ = {at(columns + 1).x - origin_.x, at(columns + 1).y - origin_.y};
}

void NameRow::Relayout(const std::function<engine::Vec3(int)>& layout_place) {
  for (int k = 1; k <= game::kNameSlots; ++k)
    engine::set_position(backgrounds_[static_cast<size_t>(k)], layout_place(k));
  captured_ = false;
  Capture();
  if (length > 0) Place();
}

// The row keeps its centring shift for a line of min(L, 11) slots; each slot then stands
// where its own line is centred.
void NameRow::Place() {
  places_ = PlaceNameSlots(answer, columns_, (game::kNameSlots + columns_ - 1) / columns_);
  const float shift = -pitch_.x / 2 * static_cast<float>(std::min(length, columns_) - 1);
  engine::set_position(row_, {shift, 0, 0});
  for (int k = 1; k <= length; ++k) {
    const NameSlotPlace& p = places_[static_cast<size_t>(k - 1)];
    const float column = static_cast<float>(p.column) - static_cast<float>(p.line_slots - 1) / 2;
    const float x = origin_.x + pitch_.x * column + line_pitch_.x * static_cast<float>(p.line);
    const float y = origin_.y + line_pitch_.y * static_cast<float>(p.line);
    engine::set_position(backgrounds_[static_cast<size_t>(k)], {x - shift, y, 0});
  }
}

void NameRow::ShowQuestion(std::string_view name) {
  const auto chars = engine::utf8_chars(name);
  length = std::min(static_cast<int>(chars.size()), game::kNameSlots);
  answer.assign(chars.begin(), chars.begin() + length);
  Place();
  for (int n = 1; n <= game::kNameSlots; ++n) {
    engine::set_text(labels_[static_cast<size_t>(n)], "");
    engine::set_shown(backgrounds_[static_cast<size_t>(n)], false);
  }
  for (int k = 1; k <= length; ++k) {
    const auto slot = static_cast<size_t>(k);
    std::string& ch = answer[slot - 1];
    engine::set_shown(backgrounds_[slot], true);
    engine::set_color(backgrounds_[slot], *colours_.typing);
    if (IsTypedLetter(ch)) {
      given[slot - 1] = " ";
    } else if (ch == " ") {
      ch = kGap;
      engine::set_shown(backgrounds_[slot], false);
      given[slot - 1] = kGap;
    } else {
      given[slot - 1] = ch;
    }
  }
}

void NameRow::ShowAnswer(std::string_view name, bool show_gaps) {
  const auto chars = engine::utf8_chars(name);
  length = std::min(static_cast<int>(chars.size()), game::kNameSlots);
  answer.assign(chars.begin(), chars.begin() + length);
  Place();
  for (int n = 1; n <= game::kNameSlots; ++n)
    engine::set_shown(backgrounds_[static_cast<size_t>(n)], false);
  for (int k = 1; k <= length; ++k) {
    const auto slot = static_cast<size_t>(k);
    const NameSlotPlace& p = places_[slot - 1];
    const bool gap = answer[slot - 1] == " ";
    const bool at_break = p.column >= p.line_slots;
    engine::set_shown(backgrounds_[slot], !gap || (show_gaps && !at_break));
    engine::set_text(labels_[slot], answer[slot - 1]);
    engine::set_color(backgrounds_[slot], *colours_.answer);
  }
}

void NameRow::FillGiven() {
  for (int k = 1; k <= length; ++k) {
    const auto slot = static_cast<size_t>(k);
    if (given[slot - 1] == " ") continue;
    engine::set_text(labels_[slot], given[slot - 1]);
    engine::set_color(backgrounds_[slot], *colours_.given);
  }
}

bool NameRow::Type(std::string_view letter) {
  if (filled) return false;
  int count = 0;
  bool typed = false;
  for (int k = 1; k <= length; ++k) {
    Obj label = labels_[static_cast<size_t>(k)];
    if (!typed && engine::text_of(label).empty()) {
      engine::set_text(label, letter);
      typed = true;
    }
    if (!engine::text_of(label).empty()) ++count;
  }
  if (count != length) return false;
  filled = true;
  return true;
}

void NameRow::RestoreTypingColours() {
  for (int k = 1; k <= length; ++k)
    engine::set_color(backgrounds_[static_cast<size_t>(k)], *colours_.typing);
  FillGiven();
}

void NameRow::DeleteLast() {
  if (filled) RestoreTypingColours();
  for (int k = length; k >= 1; --k) {
    const auto slot = static_cast<size_t>(k);
    if (engine::text_of(labels_[slot]).empty() || given[slot - 1] != " ") continue;
    engine::set_text(labels_[slot], "");
    filled = false;
    return;
  }
}

void NameRow::DeleteAt(int slot_number) {
  if (slot_number < 1 || slot_number > length) return;
  const auto slot = static_cast<size_t>(slot_number);
  if (engine::text_of(labels_[slot]).empty() || given[slot - 1] != " ") return;
  engine::set_text(labels_[slot], "");
  if (filled) RestoreTypingColours();
  filled = false;
}

bool NameRow::IsRight() const {
  for (int k = 1; k <= length; ++k) {
    const auto slot = static_cast<size_t>(k);
    if (engine::text_of(labels_[slot]) != answer[slot - 1]) return false;
  }
  return length > 0;
}

void NameRow::ShowWrong() {
  for (int k = 1; k <= length; ++k)
    engine::set_color(backgrounds_[static_cast<size_t>(k)], *colours_.wrong);
  FillGiven();
}

void NameRow::RevealHelp() {
  for (int k = 1; k <= length; k += 2)
    given[static_cast<size_t>(k - 1)] = answer[static_cast<size_t>(k - 1)];
  FillGiven();
}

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

// Words are runs of characters between spaces; a word breaks only after a hyphen, which ends
// its line. A word joins the current line after its spaces when it fits there, or starts the
// next line, and so does each part after a hyphen; only a part longer than a line is cut at
// the line's end.
Lines WrapWords(const std::vector<std::string>& chars, int columns) {
  Lines out;
  std::vector<int> spaces;  // spaces since the last word
  const auto n = static_cast<int>(chars.size());
  const auto size = [](const std::vector<int>& v) { return static_cast<int>(v.size()); };
  const auto close_spaces = [&] {
    for (int s : spaces) out.breaks.emplace_back(s, static_cast<int>(out.shown.size()) - 1);
    spaces.clear();
  };
  const auto new_line = [&] {
    if (!out.shown.back().empty()) out.shown.emplace_back();
  };
  for (int i = 0; i < n;) {
    if (chars[static_cast<size_t>(i)] == " ") {
      spaces.push_back(i++);
      continue;
    }
    if (out.shown.back().empty()) close_spaces();  // spaces before the first word stand alone
    bool first_part = true;
    while (i < n && chars[static_cast<size_t>(i)] != " ") {
      std::vector<int> part;
      while (i < n && chars[static_cast<size_t>(i)] != " ") {
        part.push_back(i);
        if (chars[static_cast<size_t>(i++)] == "-") break;
      }
      std::vector<int>& line = out.shown.back();
      const int lead = first_part && !line.empty() ? size(spaces) : 0;
      if (size(line) + lead + size(part) <= columns) {
        if (first_part) line.insert(line.end(), spaces.begin(), spaces.end());
        spaces.clear();
        line.insert(line.end(), part.begin(), part.end());
      } else {
        close_spaces();
        new_line();
        for (auto rest = part.begin(); rest != part.end();) {
          if (size(out.shown.back()) == columns) out.shown.emplace_back();
          std::vector<int>& to = out.shown.back();
          const auto take = std::min<std::ptrdiff_t>(part.end() - rest, columns - size(to));
          to.insert(to.end(), rest, rest + take);
          rest += take;
        }
      }
      first_part = false;
    }
  }
  close_spaces();
  return out;
}

// The longest run of characters the lines must hold whole: a word, or a part of it up to and
// including a hyphen.
int LongestPart(const std::vector<std::string>& chars) {
  int longest = 0, run = 0;
  for (const std::string& c : chars) {
    run = c == " " ? 0 : run + 1;
    longest = std::max(longest, run);
    if (c == "-") run = 0;
  }
  return longest;
}

}  // namespace

int NameRowColumns(const std::vector<std::string>& chars, int columns, int lines) {
  int wide = std::max({columns, LongestPart(chars), 1});
  while (wide<game::kNameSlots&& static_cast<int>(WrapWords(chars, wide).shown.size())> std::max(
      lines, 1))
    ++wide;
  return wide;
}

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
  slot_size_ = backgrounds_[1]->size;
  if (row_) row_scale_ = row_->scale;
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
  if (length > 0) Place(question_ && centre_question_);
}

NameRow::Arrangement NameRow::Arrange(const std::vector<std::string>& chars) const {
  Arrangement a;
  const int lines = (game::kNameSlots + columns_ - 1) / columns_;
  const int columns = NameRowColumns(chars, columns_, lines);
  a.places = PlaceNameSlots(chars, columns, lines);
  const auto width = [this](int n) {
    return std::fabs(pitch_.x) * static_cast<float>(n - 1) + slot_size_.x;
  };
  a.fit = columns > columns_ ? width(columns_) / width(columns) : 1;
  a.lines = lines;
  for (const NameSlotPlace& p : a.places) a.used_lines = std::max(a.used_lines, p.line + 1);
  return a;
}

float NameRow::AnswerFoot(std::string_view name) const {
  const auto all = engine::utf8_chars(name);
  const std::vector<std::string> chars(
      all.begin(), all.begin() + std::min(all.size(), static_cast<size_t>(game::kNameSlots)));
  if (chars.empty()) return 0;
  const Arrangement a = Arrange(chars);
  const float scale = row_scale_.y * a.fit;
  const float last_line = origin_.y + line_pitch_.y * static_cast<float>(a.used_lines - 1);
  return (last_line - slot_size_.y / 2) * scale;
}

// The row keeps its centring shift for a line of min(L, 11) slots; each slot then stands
// where its own line is centred. A line of more slots than the layout's is made smaller, the
// row's scale, to the width of the layout's line. Centred, the name's lines stand in the
// middle of the layout's lines, else from its first line down.
void NameRow::Place(bool centred) {
  const Arrangement a = Arrange(answer);
  places_ = a.places;
  const float fit = a.fit;
  if (row_) row_->scale = {row_scale_.x * fit, row_scale_.y * fit};
  const float shift = -pitch_.x / 2 * static_cast<float>(std::min(length, columns_) - 1);
  float lift = 0;
  if (centred && a.used_lines > 0) {
    const float band_middle =
        (origin_.y + line_pitch_.y * static_cast<float>(a.lines - 1) / 2) * row_scale_.y;
    const float block_middle =
        (origin_.y + line_pitch_.y * static_cast<float>(a.used_lines - 1) / 2) * row_scale_.y * fit;
    lift = band_middle - block_middle;
  }
  engine::set_position(row_, {shift, lift, 0});
  const float unshift = shift / (row_scale_.x * fit);
  for (int k = 1; k <= length; ++k) {
    const NameSlotPlace& p = places_[static_cast<size_t>(k - 1)];
    const float column = static_cast<float>(p.column) - static_cast<float>(p.line_slots - 1) / 2;
    const float x = origin_.x + pitch_.x * column + line_pitch_.x * static_cast<float>(p.line);
    const float y = origin_.y + line_pitch_.y * static_cast<float>(p.line);
    engine::set_position(backgrounds_[static_cast<size_t>(k)], {x - unshift, y, 0});
  }
}

void NameRow::ShowQuestion(std::string_view name) {
  const auto chars = engine::utf8_chars(name);
  length = std::min(static_cast<int>(chars.size()), game::kNameSlots);
  answer.assign(chars.begin(), chars.begin() + length);
  Place(centre_question_);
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
  question_ = true;
  UpdateFocus();
}

void NameRow::ShowAnswer(std::string_view name, bool show_gaps) {
  const auto chars = engine::utf8_chars(name);
  length = std::min(static_cast<int>(chars.size()), game::kNameSlots);
  answer.assign(chars.begin(), chars.begin() + length);
  Place(false);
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
  question_ = false;
  UpdateFocus();
}

void NameRow::FillGiven() {
  for (int k = 1; k <= length; ++k) {
    const auto slot = static_cast<size_t>(k);
    if (given[slot - 1] == " ") continue;
    engine::set_text(labels_[slot], given[slot - 1]);
    engine::set_color(backgrounds_[slot], *colours_.given);
  }
  UpdateFocus();
}

void NameRow::UpdateFocus() {
  for (int k = 1; k <= game::kNameSlots; ++k) {
    Obj slot = backgrounds_[static_cast<size_t>(k)];
    if (!slot || !slot->button) continue;
    slot->button->focusable = question_ && k <= length &&
                              given[static_cast<size_t>(k - 1)] == " " &&
                              !engine::text_of(labels_[static_cast<size_t>(k)]).empty();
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
  UpdateFocus();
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
    UpdateFocus();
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
  UpdateFocus();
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

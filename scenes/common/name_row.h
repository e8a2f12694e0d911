// The row of letter slots that spells a brand's name, as both quiz scenes use it: slots from a
// name, typing, deleting, checking, help letters and the answer, and where each slot stands.
//
// Slot k (1 to 33) holds character k of the name. A letter "A" to "Z" is typed by the player, a
// space is a hidden gap ("{"), anything else is given from the start. The slots stand in lines
// of the layout's width (11), each line centred; a word breaks only after a hyphen. A name with
// a longer word takes as many slots a line as that word needs, the row made smaller to keep
// the width of the layout's line. A name that fits on one line keeps the row's centring shift.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/constants.h"
#include "engine/geometry.h"
#include "engine/object.h"

// Where one slot stands: line (0 first), column within the line, and how many slots the line
// shows. A space where a line breaks is not on any line's width: it stands hidden past the end
// of the line it closes (column == line_slots).
struct NameSlotPlace {
  int line = 0;
  int column = 0;
  int line_slots = 0;
  friend bool operator==(const NameSlotPlace&, const NameSlotPlace&) = default;
};

// How many slots a line must take for `chars` (one character per slot) so that no word breaks
// but after a hyphen, and the words fit in `lines` lines: the layout's `columns`, or more for a
// longer word.
int NameRowColumns(const std::vector<std::string>& chars, int columns, int lines);

// The places of the slots of `chars` in lines of `columns` slots: a word breaks only after a
// hyphen, or where a part of it is longer than a line. When the words need more than `lines`
// lines, the slots fill the lines in turn, `columns` to a line.
std::vector<NameSlotPlace> PlaceNameSlots(const std::vector<std::string>& chars, int columns,
                                          int lines);

class NameRow {
 public:
  using Obj = engine::Object*;
  using Slots = std::array<Obj, game::kNameSlots + 1>;  // 1-based
  // The colours of the slot states; the controllers own them (themes change them).
  struct Colours {
    const engine::Color* typing;
    const engine::Color* given;
    const engine::Color* wrong;
    const engine::Color* answer;
  };
  static inline const std::string kGap = "{";  // stands for a space in the name

  // `row` is the row object, `backgrounds` and `labels` the slots; all are found later, when
  // the scene starts, and read only from Capture() and the operations on.
  NameRow(Obj& row, Slots& backgrounds, Slots& labels, Colours colours);

  // Reads the slot grid from the layout: the slots' pitch, the line width and the line pitch.
  // Called once the slot objects are found; later calls keep what the first one read, since
  // the row has moved the slots since.
  void Capture();
  // The slots stand in another layout now, slot k's place given from 1: reads the grid again
  // and places the name shown in it.
  void Relayout(const std::function<engine::Vec3(int)>& layout_place);

  // Whether the question's lines stand centred in the layout's lines (the answer's always
  // stand from the first line down, under what is above the row).
  void CentreQuestionLines(bool on) { centre_question_ = on; }
  // Where the lowest slot's foot would stand with `name` as the answer, in the coordinates of
  // the row object's parent (the row at its layout place).
  float AnswerFoot(std::string_view name) const;

  // The question: one empty or given slot per character, gaps hidden, the row placed.
  void ShowQuestion(std::string_view name);
  // The answer: every character in its slot in the answer colour; a gap is hidden, or with
  // `show_gaps` an empty slot (a gap where a line breaks is always hidden).
  void ShowAnswer(std::string_view name, bool show_gaps);
  // Writes the given characters (and help letters) into their slots, in the given colour.
  void FillGiven();
  // Types `letter` into the first empty slot. True when that filled the name (the caller then
  // checks it); false when it did not, or when the name was full already.
  bool Type(std::string_view letter);
  // Removes the last typed letter; a full (wrong) name gets its typing colours back first.
  void DeleteLast();
  // Removes the typed letter of slot `slot`; an empty, given or help slot stays as it is.
  void DeleteAt(int slot);
  // Whether every slot holds its character of the name.
  bool IsRight() const;
  // A wrong name: every slot in the wrong colour, given slots in the given colour.
  void ShowWrong();
  // Gives every second character, from the first on (gaps and given ones counted too).
  void RevealHelp();

  // State, under the names the controllers use.
  int32_t length = 0;               // LengBrndName: the name's characters, at most 33
  std::vector<std::string> answer;  // BrndNmChars: per slot; a gap holds "{" on the question
  std::vector<std::string> given =  // PreFilledChars: per slot, " " typed, else given
      std::vector<std::string>(game::kNameSlots + 1, " ");
  bool filled = false;  // LogoNameFilled: every slot holds a character

 private:
  // How a name's slots stand: the places, the lines it takes of the layout's, and the scale
  // that keeps a wider line within the layout's width.
  struct Arrangement {
    std::vector<NameSlotPlace> places;
    float fit = 1;
    int lines = 1;       // the layout's
    int used_lines = 0;  // the name's
  };
  Arrangement Arrange(const std::vector<std::string>& chars) const;
  void Place(bool centred);
  void RestoreTypingColours();
  // Only a slot holding a typed letter takes the keys' focus: pressing it deletes the letter.
  void UpdateFocus();

  Obj& row_;
  Slots& backgrounds_;
  Slots& labels_;
  Colours colours_;
  engine::Vec2 pitch_{71.2f, 0};  // from one slot to the next on a line
  engine::Vec2 line_pitch_{0, -78};
  engine::Vec2 origin_{0, 0};
  int columns_ = 11;
  engine::Vec2 slot_size_{64, 70};
  engine::Vec2 row_scale_{1, 1};  // the row's own, from the layout
  std::vector<NameSlotPlace> places_;
  bool captured_ = false;
  bool question_ = false;  // the question is shown, not the answer
  bool centre_question_ = false;
};

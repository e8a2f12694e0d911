// Brand marks from the committed subsets (simple-icons, Iconify sets), and which level uses
// which mark.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace assetgen {

struct Mark {
  std::string slug;
  std::string title;
  std::string hex;   // brand colour, "RRGGBB"
  std::string path;  // SVG path data in a 24 x 24 box (simple-icons)
  std::string body;  // or SVG elements in black, in a view box (Iconify)
  int view_w = 24, view_h = 24;
  bool wordmark = false;  // the mark spells the brand's name; never shown on a question
  // Where the mark sets the brand's name, in its view box's units: hidden on a question.
  struct Box24 {
    double x = 0, y = 0, w = 0, h = 0;
  };
  std::vector<Box24> mask;
  // The boxes are painted in the mark's colour whatever lies around them (else in what does).
  bool cover_fill = false;
};

class Marks {
 public:
  // Reads a subset and its matches, adding to those read before; missing or broken files add
  // no marks, with a warning.
  void load(const std::string& subset_json, const std::string& matches_json, std::string& warning);
  // The mark chosen for a level, if any. The match only counts when the recorded name is the
  // level's current name, so a catalogue edit never leaves a wrong mark behind.
  const Mark* for_level(const std::string& pic, int level, const std::string& name) const;
  std::size_t size() const { return marks_.size(); }

 private:
  std::map<std::string, Mark> marks_;  // by slug
  std::map<std::pair<std::string, int>, std::pair<std::string, std::string>>
      matches_;  // name, slug
};

// An SVG document drawing a mark in one colour, at the scale of its view box.
std::string mark_svg(const Mark& mark, const std::string& hex);

// Path data rewritten with every number apart. The marks use the compact form in which an
// arc's two flags and the next number run together ("a1 1 0 011.5 2"); the SVG rasteriser
// would read "011.5" as one number and draw garbage. Throws on data it cannot read.
std::string spaced_path(const std::string& d);

}  // namespace assetgen

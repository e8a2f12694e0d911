// Reading and checking the brand pack's recipe files.
#include "recipe.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <stdexcept>

namespace brandpack {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

std::string read_text(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

bool is_hex_colour(const std::string& s) {
  if (s.size() != 7 && s.size() != 9) return false;
  if (s[0] != '#') return false;
  return std::all_of(s.begin() + 1, s.end(), [](char c) { return std::isxdigit(uint8_t(c)); });
}

template <std::size_t N, typename T>
std::array<T, N> numbers(const json& j, const char* what) {
  if (!j.is_array() || j.size() != N) {
    throw std::runtime_error(std::string(what) + " needs " + std::to_string(N) + " numbers");
  }
  std::array<T, N> out{};
  for (std::size_t i = 0; i < N; ++i) {
    if (!j[i].is_number()) throw std::runtime_error(std::string(what) + " needs numbers");
    out[i] = j[i].get<T>();
  }
  return out;
}

std::string colour(const json& j, const char* what) {
  if (!j.is_string() || !is_hex_colour(j.get<std::string>())) {
    throw std::runtime_error(std::string(what) + " is not a colour like \"#1a2b3c\"");
  }
  return j.get<std::string>();
}

Shape parse_shape(const json& j) {
  if (!j.is_object()) throw std::runtime_error("a mask is not an object");
  Shape s;
  const std::string kind = j.value("shape", "");
  if (!j.contains("fill")) throw std::runtime_error("a mask has no fill");
  s.fill = j["fill"] == "none" ? "none" : colour(j["fill"], "a mask's fill");
  if (j.contains("fill_to") || j.contains("along")) {
    if (s.fill == "none") throw std::runtime_error("a mask that erases has no fill_to");
    if (!j.contains("fill_to") || !j.contains("along")) {
      throw std::runtime_error("a shaded mask needs both fill_to and along");
    }
    s.fill_to = colour(j["fill_to"], "a mask's fill_to");
    s.along = numbers<4, double>(j["along"], "a mask's along");
    if (s.along[0] == s.along[2] && s.along[1] == s.along[3]) {
      throw std::runtime_error("a mask's along line has no length");
    }
  }
  if (kind == "rect" || kind == "ellipse" || kind == "ring") {
    s.kind = kind == "rect"      ? Shape::Kind::Rect
             : kind == "ellipse" ? Shape::Kind::Ellipse
                                 : Shape::Kind::Ring;
    s.box = numbers<4, double>(j.value("box", json()), "a mask's box");
    if (s.box[2] <= 0 || s.box[3] <= 0) throw std::runtime_error("a mask's box is empty");
    s.radius = j.value("radius", 0.0);
    s.width = j.value("width", 0.0);
    if (s.kind == Shape::Kind::Ring &&
        !(s.width > 0 && 2 * s.width < std::min(s.box[2], s.box[3]))) {
      throw std::runtime_error("a ring's width is more than 0 and less than half its box");
    }
  } else if (kind == "polygon") {
    s.kind = Shape::Kind::Polygon;
    const json& p = j.value("points", json());
    if (!p.is_array() || p.size() < 6 || p.size() % 2 != 0) {
      throw std::runtime_error("a polygon needs three or more points, x and y each");
    }
    for (const json& v : p) {
      if (!v.is_number()) throw std::runtime_error("a polygon's points are not numbers");
      s.points.push_back(v.get<double>());
    }
  } else if (kind == "path") {
    s.kind = Shape::Kind::Path;
    s.d = j.value("d", "");
    if (s.d.empty() || s.d.find_first_of("<>\"&") != std::string::npos) {
      throw std::runtime_error("a path mask needs a plain \"d\"");
    }
  } else {
    throw std::runtime_error("unknown mask shape \"" + kind +
                             "\" (rect, ellipse, ring, polygon, path)");
  }
  return s;
}

// Fills `pic` from a recipe's "answer" or "question" object; what it leaves out comes from the
// level's own "source" and "tint".
void parse_picture(const json& j, Picture& pic) {
  if (j.is_null()) return;
  if (!j.is_object()) throw std::runtime_error("a picture is not an object");
  if (j.contains("source")) pic.source = j["source"].get<std::string>();
  if (j.contains("crop")) {
    pic.crop = numbers<4, int>(j["crop"], "crop");
    if ((*pic.crop)[2] <= 0 || (*pic.crop)[3] <= 0) throw std::runtime_error("crop is empty");
  }
  if (j.contains("tint")) pic.tint = colour(j["tint"], "tint");
  if (j.contains("split")) {
    pic.split = j["split"].get<std::string>();
    if (pic.split != "rows" && pic.split != "columns") {
      throw std::runtime_error("split is \"rows\" or \"columns\"");
    }
    pic.part = j.value("part", 0);
    pic.gap = j.value("gap", pic.gap);
    if (pic.gap < 1) throw std::runtime_error("a split's gap is at least 1 pixel");
  }
  if (j.contains("upper")) {
    pic.upper = j["upper"].get<double>();
    if (!(pic.upper > 0.05 && pic.upper <= 1)) throw std::runtime_error("upper is not 0.05 to 1");
  }
  if (j.contains("masks")) {
    if (!j["masks"].is_array()) throw std::runtime_error("masks is not a list");
    for (const json& m : j["masks"]) pic.masks.push_back(parse_shape(m));
  }
}

// A source is named inside the sources folder: no absolute path, no way out of it.
void check_source_name(const std::string& s) {
  if (s.empty()) throw std::runtime_error("no source picture");
  const fs::path p(s);
  if (p.is_absolute() || s.find("..") != std::string::npos || s.find('\\') != std::string::npos) {
    throw std::runtime_error("source \"" + s + "\" is not a file inside the sources folder");
  }
  const std::string ext = p.extension().string();
  if (ext != ".png" && ext != ".svg") {
    throw std::runtime_error("source \"" + s + "\" is neither PNG nor SVG");
  }
}

Recipe parse_recipe(const json& j, const std::string& file) {
  if (!j.is_object()) throw std::runtime_error("a level's recipe is not an object");
  Recipe r;
  r.file = file;
  r.category = j.value("category", "");
  r.level = j.value("level", 0);
  r.name = j.value("name", "");
  if (r.category.empty() || r.level <= 0 || r.name.empty()) {
    throw std::runtime_error("a recipe needs a category, a level from 1 and the brand's name");
  }
  r.treatment = j.value("treatment", "");
  const auto& known = treatments();
  if (std::find(known.begin(), known.end(), r.treatment) == known.end()) {
    throw std::runtime_error("unknown treatment \"" + r.treatment + "\"");
  }
  if (j.contains("background")) {
    const json& b = j["background"];
    Background bg;
    if (b.is_string()) {
      bg.colour = colour(b, "background");
    } else if (b.is_object()) {
      bg.colour = colour(b.value("colour", json("#ffffff")), "background colour");
      bg.tolerance = b.value("tolerance", bg.tolerance);
    } else {
      throw std::runtime_error("background is neither a colour nor an object");
    }
    if (bg.tolerance < 0 || bg.tolerance > 255) {
      throw std::runtime_error("background tolerance is not 0 to 255");
    }
    r.background = bg;
  }
  r.svg_size = j.value("svg_size", r.svg_size);
  if (r.svg_size < 64 || r.svg_size > 2048) throw std::runtime_error("svg_size is not 64 to 2048");
  Picture base;
  base.source = j.value("source", "");
  if (j.contains("tint")) base.tint = colour(j["tint"], "tint");
  r.answer = base;
  r.question = base;
  parse_picture(j.value("answer", json()), r.answer);
  parse_picture(j.value("question", json()), r.question);
  if (!r.answer.masks.empty()) {
    throw std::runtime_error("the answer shows the whole logo: masks belong to the question");
  }
  check_source_name(r.answer.source);
  check_source_name(r.question.source);
  return r;
}

}  // namespace

const std::vector<std::string>& treatments() {
  static const std::vector<std::string> list{
      "emblem",      // an emblem without text, shown as it is
      "crop",        // the name sits beside or under the emblem: the question keeps the emblem
      "cover",       // letters inside the emblem, covered by shapes in the badge's colours
      "wordmark",    // a wordmark shown so that it cannot be read (its upper part, say)
      "two-sources"  // the question comes from another picture than the answer (a tail symbol)
  };
  return list;
}

std::vector<Recipe> parse_recipes(const std::string& text, const std::string& file) {
  json doc;
  try {
    doc = json::parse(text);
  } catch (const json::exception& e) {
    throw std::runtime_error(file + ": not JSON: " + e.what());
  }
  if (!doc.is_object() || !doc.contains("levels") || !doc["levels"].is_array()) {
    throw std::runtime_error(file + ": needs an object with a \"levels\" list");
  }
  std::vector<Recipe> out;
  for (std::size_t i = 0; i < doc["levels"].size(); ++i) {
    const json& j = doc["levels"][i];
    try {
      out.push_back(parse_recipe(j, file));
    } catch (const std::exception& e) {
      std::string where = "entry " + std::to_string(i + 1);
      if (j.is_object() && j.contains("category") && j.contains("level")) {
        where = j["category"].dump() + " level " + j["level"].dump();
      }
      throw std::runtime_error(file + ": " + where + ": " + e.what());
    }
  }
  return out;
}

std::vector<Recipe> load_recipes(const std::string& dir) {
  std::vector<fs::path> files;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(dir, ec)) {
    if (e.is_regular_file() && e.path().extension() == ".json") files.push_back(e.path());
  }
  if (ec) throw std::runtime_error("cannot read the recipes folder " + dir + ": " + ec.message());
  if (files.empty()) throw std::runtime_error("no recipe file (*.json) in " + dir);
  std::sort(files.begin(), files.end());
  std::vector<Recipe> out;
  for (const fs::path& f : files) {
    std::vector<Recipe> part = parse_recipes(read_text(f), f.filename().string());
    out.insert(out.end(), part.begin(), part.end());
  }
  return out;
}

Catalogue load_catalogue(const std::string& catalogue_dir) {
  Catalogue cat;
  const json cats = json::parse(read_text(fs::path(catalogue_dir) / "categories.json"));
  for (const json& c : cats) {
    const std::string file = c.at("file").get<std::string>();
    cat.picture[file] = c.at("picture").get<std::string>();
    const json levels = json::parse(read_text(fs::path(catalogue_dir) / "data" / (file + ".json")));
    std::vector<std::string>& names = cat.names[file];
    for (const json& l : levels) names.push_back(l.value("name", ""));
  }
  return cat;
}

std::vector<std::string> check_recipes(const std::vector<Recipe>& recipes, const Catalogue& cat,
                                       const std::string& sources_dir) {
  std::vector<std::string> problems;
  std::set<std::pair<std::string, int>> seen;
  for (const Recipe& r : recipes) {
    const std::string where = r.file + ": " + r.category + " level " + std::to_string(r.level);
    const auto names = cat.names.find(r.category);
    if (names == cat.names.end()) {
      problems.push_back(where + ": no such category");
      continue;
    }
    if (r.level > int(names->second.size())) {
      problems.push_back(where + ": the category has " + std::to_string(names->second.size()) +
                         " levels");
      continue;
    }
    if (names->second[std::size_t(r.level - 1)] != r.name) {
      problems.push_back(where + ": the level is " + names->second[std::size_t(r.level - 1)] +
                         ", not " + r.name);
    }
    if (!seen.insert({r.category, r.level}).second) problems.push_back(where + ": made twice");
    for (const std::string& s : std::set<std::string>{r.answer.source, r.question.source}) {
      if (!fs::is_regular_file(fs::path(sources_dir) / s)) {
        problems.push_back(where + ": no source file " + s);
      }
    }
  }
  return problems;
}

}  // namespace brandpack

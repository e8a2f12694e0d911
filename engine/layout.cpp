// Reads layout files into object trees and reports every fault with its file and object path.
#include "layout.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <deque>
#include <fstream>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <sstream>
#include <unordered_map>

#include "colour.h"
#include "media.h"

namespace engine {
namespace {

using nlohmann::json;

// Bounds that keep a faulty or hostile file from exhausting the stack or memory: real layouts
// stay far below them.
constexpr std::size_t kMaxDepth = 64;            // nesting of JSON values
constexpr std::int64_t kMaxRepeat = 1000;        // objects one repeat makes
constexpr std::size_t kMaxObjects = 20000;       // objects in one layout
constexpr std::size_t kMaxExpanded = 4'000'000;  // JSON values and text bytes repeats copy
constexpr double kMaxCoordinate = 100000;        // any number: positions, sizes, angles

struct Ctx {
  Ctx(std::string f, const ComponentRegistry& r) : file(std::move(f)), registry(r) {}
  std::string file;
  const ComponentRegistry& registry;
  const json* styles = nullptr;
  const json* templates = nullptr;
  std::deque<json> instanced;  // template copies, kept while their children are built
  std::vector<std::string> errors;
  std::set<std::string> names;
  std::vector<ComponentAttachment> components;
  std::vector<std::pair<Object*, std::string>> buttons;  // object, path for messages
  std::size_t objects = 0;                               // built so far
  std::size_t expanded = 0;                              // spent of kMaxExpanded
  bool too_many = false;  // reported once, then nothing more is built

  void error(const std::string& path, const std::string& what) {
    errors.push_back(file + ": " + (path.empty() ? "" : path + ": ") + what);
  }
};

// The deepest nesting of arrays and objects, counted without recursion.
std::size_t depth_of(const json& doc) {
  std::size_t deepest = 0;
  std::vector<std::pair<const json*, std::size_t>> stack{{&doc, 1}};
  while (!stack.empty()) {
    auto [j, d] = stack.back();
    stack.pop_back();
    deepest = std::max(deepest, d);
    if (d > kMaxDepth) break;
    if (j->is_structured())
      for (auto& e : *j) stack.emplace_back(&e, d + 1);
  }
  return deepest;
}

// What copying a value costs against kMaxExpanded: its values and the bytes of its texts.
std::size_t cost_of(const json& j) {
  std::size_t cost = 0;
  std::vector<const json*> stack{&j};
  while (!stack.empty()) {
    const json* v = stack.back();
    stack.pop_back();
    cost += 1;
    if (v->is_string()) cost += v->get_ref<const std::string&>().size();
    if (v->is_object())
      for (auto it = v->begin(); it != v->end(); ++it) {
        cost += it.key().size();
        stack.push_back(&it.value());
      }
    else if (v->is_array())
      for (auto& e : *v) stack.push_back(&e);
  }
  return cost;
}

// An integer in [lo, hi], whatever JSON number kind holds it.
bool integer(const json& j, std::int64_t lo, std::int64_t hi, std::int64_t& out) {
  if (j.is_number_unsigned()) {
    const auto u = j.get<std::uint64_t>();
    if (u > static_cast<std::uint64_t>(hi)) return false;
    out = static_cast<std::int64_t>(u);
    return out >= lo;
  }
  if (!j.is_number_integer()) return false;
  out = j.get<std::int64_t>();
  return out >= lo && out <= hi;
}

bool integer(const json& j, int lo, int hi, int& out) {
  std::int64_t v = 0;
  if (!integer(j, std::int64_t{lo}, std::int64_t{hi}, v)) return false;
  out = static_cast<int>(v);
  return true;
}

void merge_into(json& dst, const json& src) {
  for (auto it = src.begin(); it != src.end(); ++it) {
    if (it.value().is_object() && dst.contains(it.key()) && dst[it.key()].is_object())
      merge_into(dst[it.key()], it.value());
    else
      dst[it.key()] = it.value();
  }
}

std::string substitute(const std::string& s, const std::string& value, int ordinal) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s.compare(i, 3, "{i}") == 0) {
      out += value;
      i += 2;
    } else if (s.compare(i, 3, "{n}") == 0) {
      out += std::to_string(ordinal);
      i += 2;
    } else {
      out += s[i];
    }
  }
  return out;
}

json substitute_all(const json& j, const std::string& value, int ordinal) {
  if (j.is_string()) return substitute(j.get<std::string>(), value, ordinal);
  if (j.is_array()) {
    json out = json::array();
    for (auto& e : j) out.push_back(substitute_all(e, value, ordinal));
    return out;
  }
  if (j.is_object()) {
    json out = json::object();
    for (auto it = j.begin(); it != j.end(); ++it)
      out[it.key()] = substitute_all(it.value(), value, ordinal);
    return out;
  }
  return j;
}

// A template's texts with each "{$name}" replaced by the instance's parameter `name`. A text
// that is one parameter and nothing else takes the parameter's value whatever it is; a
// property whose value becomes null is left out. Unknown parameters are reported.
json substitute_params(Ctx& ctx, const json& j, const json& with, const std::string& where) {
  if (j.is_string()) {
    const std::string& s = j.get_ref<const std::string&>();
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
      const std::size_t end = s.compare(i, 2, "{$") == 0 ? s.find('}', i) : std::string::npos;
      if (end == std::string::npos) {
        out += s[i];
        continue;
      }
      const std::string name = s.substr(i + 2, end - i - 2);
      if (!with.contains(name)) {
        ctx.error(where, "the template needs the parameter \"" + name + "\"");
        return j;
      }
      const json& value = with[name];
      if (i == 0 && end + 1 == s.size()) return value;
      out += value.is_string() ? value.get<std::string>() : value.dump();
      i = end;
    }
    return out;
  }
  if (j.is_array()) {
    json out = json::array();
    for (auto& e : j) out.push_back(substitute_params(ctx, e, with, where));
    return out;
  }
  if (j.is_object()) {
    json out = json::object();
    for (auto it = j.begin(); it != j.end(); ++it) {
      json v = substitute_params(ctx, it.value(), with, where);
      if (!v.is_null()) out[it.key()] = std::move(v);
    }
    return out;
  }
  return j;
}

// A layout writes every colour with its '#'.
bool parse_color(const json& j, Color& out) {
  if (!j.is_string()) return false;
  const std::string& s = j.get_ref<const std::string&>();
  if (s.empty() || s[0] != '#') return false;
  const std::optional<Color> c = parse_hex_color(s);
  if (!c) return false;
  out = *c;
  return true;
}

bool number(const json& j, float& out) {
  if (!j.is_number()) return false;
  const double d = j.get<double>();
  if (!std::isfinite(d) || std::fabs(d) > kMaxCoordinate) return false;
  out = static_cast<float>(d);
  return true;
}

bool vec(const json& j, std::size_t min_n, std::size_t max_n, float* out) {
  if (!j.is_array() || j.size() < min_n || j.size() > max_n) return false;
  for (std::size_t i = 0; i < j.size(); ++i)
    if (!number(j[i], out[i])) return false;
  return true;
}

// One concrete object: its properties, and its children when they are read in place from the
// document instead of copied (a subtree is copied only where a repeat rewrites it).
struct Concrete {
  json props;
  const json* children = nullptr;
};

std::vector<Concrete> expand(Ctx& ctx, const json& node, const std::string& where);

// Whether any object below `j` is a template instance; found without recursion.
bool holds_template_instance(const json& j) {
  std::vector<const json*> stack{&j};
  while (!stack.empty()) {
    const json* v = stack.back();
    stack.pop_back();
    if (v->is_object()) {
      if (v != &j && v->contains("template")) return true;
      for (auto it = v->begin(); it != v->end(); ++it) {
        if (v == &j || it.value().is_structured()) stack.push_back(&it.value());
      }
    } else if (v->is_array()) {
      for (auto& e : *v) stack.push_back(&e);
    }
  }
  return false;
}

// An instance of a template: {"template": NAME, "with": {parameters}, "at": [dx, dy]}. It
// stands for the template's objects (one, or a list), their texts given the parameters and
// their positions moved by "at".
std::vector<Concrete> expand_template(Ctx& ctx, const json& node, const std::string& where) {
  std::vector<Concrete> out;
  for (auto it = node.begin(); it != node.end(); ++it)
    if (it.key() != "template" && it.key() != "with" && it.key() != "at" && it.key() != "name")
      ctx.error(where, "unknown property \"" + it.key() + "\" of a template instance");
  if (node.contains("name") && !node["name"].is_string())
    ctx.error(where, "a template instance's \"name\" must be a text");
  const json& name = node["template"];
  if (!name.is_string() || !ctx.templates || !ctx.templates->contains(name.get<std::string>())) {
    ctx.error(where, "unknown template " + name.dump());
    return out;
  }
  const json with = node.value("with", json::object());
  if (!with.is_object()) {
    ctx.error(where, "\"with\" must be an object of parameters");
    return out;
  }
  float at[2] = {0, 0};
  if (node.contains("at") && !vec(node["at"], 2, 2, at))
    ctx.error(where, "\"at\" must be [dx, dy]");
  const json& body = (*ctx.templates)[name.get<std::string>()];
  const json parts = body.is_array() ? body : json::array({body});
  for (const json& part : parts) {
    if (!part.is_object()) {
      ctx.error(where, "template " + name.dump() + " must hold objects");
      continue;
    }
    const std::size_t cost = cost_of(part);
    if (cost > kMaxExpanded - ctx.expanded) {
      ctx.error(where, "the template makes the layout too large");
      ctx.too_many = true;
      return out;
    }
    ctx.expanded += cost;
    json one = substitute_params(ctx, part, with, where);
    float pos[3] = {0, 0, 0};
    if (one.contains("pos") && !vec(one["pos"], 2, 3, pos)) continue;  // reported when built
    one["pos"] = json::array({pos[0] + at[0], pos[1] + at[1], pos[2]});
    ctx.instanced.push_back(std::move(one));
    for (Concrete& c : expand(ctx, ctx.instanced.back(), where)) out.push_back(std::move(c));
  }
  return out;
}

// Expands "repeat" objects and template instances and resolves styles; returns the list of
// concrete objects.
std::vector<Concrete> expand(Ctx& ctx, const json& node, const std::string& where) {
  std::vector<Concrete> out;
  if (!node.is_object()) {
    ctx.error(where, "an object must be a JSON object");
    return out;
  }
  if (node.contains("template")) return expand_template(ctx, node, where);
  json resolved = json::object();
  if (node.contains("style")) {
    std::vector<std::string> names;
    const json& st = node["style"];
    bool named = st.is_string() || st.is_array();
    if (st.is_string()) {
      names.push_back(st.get<std::string>());
    } else if (st.is_array()) {
      for (auto& n : st) {
        if (n.is_string())
          names.push_back(n.get<std::string>());
        else
          named = false;
      }
    }
    if (names.empty() || !named) ctx.error(where, "\"style\" must be a name or a list of names");
    for (auto& n : names) {
      if (!ctx.styles || !ctx.styles->contains(n)) {
        ctx.error(where, "unknown style \"" + n + "\"");
        continue;
      }
      const json& style = (*ctx.styles)[n];
      if (!style.is_object()) {
        ctx.error(where, "style \"" + n + "\" must be an object");
        continue;
      }
      merge_into(resolved, style);
    }
  }
  bool repeats = node.contains("repeat");
  json own = json::object();
  for (auto it = node.begin(); it != node.end(); ++it)
    if (it.key() != "style" && (repeats || it.key() != "children")) own[it.key()] = it.value();
  merge_into(resolved, own);
  if (!repeats) {
    const json* children = node.contains("children") ? &node["children"] : nullptr;
    out.push_back(Concrete{std::move(resolved), children});
    return out;
  }
  json rep = resolved["repeat"];
  resolved.erase("repeat");
  if (!rep.is_object()) {
    ctx.error(where, "\"repeat\" must be an object");
    return out;
  }
  std::vector<std::string> values;
  std::int64_t from = 0, to = 0;
  constexpr std::int64_t kIntMin = std::numeric_limits<int>::min();
  constexpr std::int64_t kIntMax = std::numeric_limits<int>::max();
  if (rep.contains("values") && rep["values"].is_array()) {
    if (static_cast<std::int64_t>(rep["values"].size()) > kMaxRepeat) {
      ctx.error(where, "\"repeat\" makes more than " + std::to_string(kMaxRepeat) + " objects");
      return out;
    }
    for (auto& v : rep["values"]) values.push_back(v.is_string() ? v.get<std::string>() : v.dump());
  } else if (rep.contains("from") && rep.contains("to") &&
             integer(rep["from"], kIntMin, kIntMax, from) &&
             integer(rep["to"], kIntMin, kIntMax, to)) {
    if (to - from + 1 > kMaxRepeat) {
      ctx.error(where, "\"repeat\" makes more than " + std::to_string(kMaxRepeat) + " objects");
      return out;
    }
    for (std::int64_t i = from; i <= to; ++i) values.push_back(std::to_string(i));
  } else {
    ctx.error(where, "\"repeat\" needs \"from\" and \"to\" integers or a \"values\" list");
    return out;
  }
  for (auto it = rep.begin(); it != rep.end(); ++it) {
    static const std::set<std::string> known{"from",  "to",      "values",
                                             "pitch", "columns", "row_pitch"};
    if (!known.count(it.key())) ctx.error(where, "unknown property \"repeat." + it.key() + "\"");
  }
  float pitch[2] = {0, 0}, row_pitch[2] = {0, 0};
  if (rep.contains("pitch") && !vec(rep["pitch"], 2, 2, pitch))
    ctx.error(where, "\"repeat.pitch\" must be [dx, dy]");
  if (rep.contains("row_pitch") && !vec(rep["row_pitch"], 2, 2, row_pitch))
    ctx.error(where, "\"repeat.row_pitch\" must be [dx, dy]");
  int columns = 0;
  if (rep.contains("columns") && !integer(rep["columns"], 0, static_cast<int>(kMaxRepeat), columns))
    ctx.error(where, "\"repeat.columns\" must be a count from 0 to " + std::to_string(kMaxRepeat));
  // Each copy costs the object's size with its value written into every text.
  std::size_t longest = 0;
  for (auto& v : values) longest = std::max(longest, v.size());
  const std::size_t cost = cost_of(resolved) * (1 + longest);
  if (cost > kMaxExpanded || values.size() * cost > kMaxExpanded - ctx.expanded) {
    ctx.error(where, "\"repeat\" makes the layout too large");
    ctx.too_many = true;
    return out;
  }
  ctx.expanded += values.size() * cost;
  float base[3] = {0, 0, 0};
  if (resolved.contains("pos")) vec(resolved["pos"], 2, 3, base);
  for (std::size_t k = 0; k < values.size(); ++k) {
    int ordinal = static_cast<int>(k) + 1;
    json one = substitute_all(resolved, values[k], ordinal);
    int col = columns > 0 ? static_cast<int>(k) % columns : static_cast<int>(k);
    int row = columns > 0 ? static_cast<int>(k) / columns : 0;
    float x = base[0] + pitch[0] * static_cast<float>(col) + row_pitch[0] * static_cast<float>(row);
    float y = base[1] + pitch[1] * static_cast<float>(col) + row_pitch[1] * static_cast<float>(row);
    one["pos"] = json::array({x, y, base[2]});
    // A button argument written as "{i}" becomes the integer value.
    if (one.contains("button") && one["button"].is_object() && one["button"].contains("arg") &&
        one["button"]["arg"].is_string()) {
      std::string a = one["button"]["arg"].get<std::string>();
      int v = 0;
      auto r = std::from_chars(a.data(), a.data() + a.size(), v);
      if (r.ec == std::errc() && r.ptr == a.data() + a.size()) one["button"]["arg"] = v;
    }
    out.push_back(Concrete{std::move(one), nullptr});
  }
  return out;
}

void read_image(Ctx& ctx, const json& j, Object& o, const std::string& path) {
  if (!j.is_object()) return ctx.error(path, "\"image\" must be an object");
  Image img;
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& k = it.key();
    const json& v = it.value();
    if (k == "color") {
      if (!parse_color(v, img.color)) ctx.error(path, "image.color must be \"#RRGGBB(AA)\"");
    } else if (k == "sprite") {
      if (!v.is_string())
        ctx.error(path, "image.sprite must be a text");
      else
        img.sprite.name = v.get<std::string>();
    } else if (k == "shape") {
      std::string s = v.is_string() ? v.get<std::string>() : "";
      if (s == "rect")
        img.shape = Shape::Rect;
      else if (s == "rounded")
        img.shape = Shape::Rounded;
      else if (s == "circle")
        img.shape = Shape::Circle;
      else
        ctx.error(path, "image.shape must be rect, rounded or circle");
    } else if (k == "radius") {
      if (!number(v, img.radius)) ctx.error(path, "image.radius must be a number");
    } else if (k == "keep_aspect") {
      if (!v.is_boolean())
        ctx.error(path, "image.keep_aspect must be true or false");
      else
        img.keep_aspect = v.get<bool>();
    } else {
      ctx.error(path, "unknown property \"image." + k + "\"");
    }
  }
  o.image = std::move(img);
}

void read_label(Ctx& ctx, const json& j, Object& o, const std::string& path) {
  if (!j.is_object()) return ctx.error(path, "\"label\" must be an object");
  Label lab;
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& k = it.key();
    const json& v = it.value();
    if (k == "text") {
      if (!v.is_string())
        ctx.error(path, "label.text must be a text");
      else
        lab.text = v.get<std::string>();
    } else if (k == "font") {
      std::string f = v.is_string() ? v.get<std::string>() : "";
      if (f != "sans" && f != "sans-bold") ctx.error(path, "label.font must be sans or sans-bold");
      lab.font = f;
    } else if (k == "size") {
      if (!number(v, lab.size) || lab.size <= 0) ctx.error(path, "label.size must be positive");
    } else if (k == "color") {
      if (!parse_color(v, lab.color)) ctx.error(path, "label.color must be \"#RRGGBB(AA)\"");
    } else if (k == "align") {
      std::string a = v.is_string() ? v.get<std::string>() : "";
      if (a == "left")
        lab.align = Align::Left;
      else if (a == "center")
        lab.align = Align::Center;
      else if (a == "right")
        lab.align = Align::Right;
      else
        ctx.error(path, "label.align must be left, center or right");
    } else if (k == "wrap") {
      if (!v.is_boolean())
        ctx.error(path, "label.wrap must be true or false");
      else
        lab.wrap = v.get<bool>();
    } else if (k == "line_spacing") {
      if (!number(v, lab.line_spacing)) ctx.error(path, "label.line_spacing must be a number");
    } else {
      ctx.error(path, "unknown property \"label." + k + "\"");
    }
  }
  o.label = std::move(lab);
}

void read_button(Ctx& ctx, const json& j, Object& o, const std::string& path) {
  Button b;
  if (j.is_string()) {
    b.call = j.get<std::string>();
  } else if (j.is_object()) {
    for (auto it = j.begin(); it != j.end(); ++it) {
      if (it.key() == "call" && it.value().is_string())
        b.call = it.value().get<std::string>();
      else if (int arg = 0;
               it.key() == "arg" && integer(it.value(), std::numeric_limits<int>::min(),
                                            std::numeric_limits<int>::max(), arg))
        b.arg = arg;
      else if (int order = 0; it.key() == "focus_order" && integer(it.value(), -1000, 1000, order))
        b.focus_order = order;
      else
        ctx.error(path, "bad or unknown property \"button." + it.key() + "\"");
    }
  } else {
    return ctx.error(
        path, "\"button\" must be an operation name or {\"call\", \"arg\", \"focus_order\"}");
  }
  if (b.call.empty()) ctx.error(path, "button has no \"call\"");
  o.button = std::move(b);
  ctx.buttons.emplace_back(&o, path);
}

std::unique_ptr<Object> build(Ctx& ctx, const json& j, const std::string& parent_path,
                              const json* children);

void build_children(Ctx& ctx, const json& list, Object& parent, const std::string& path) {
  if (!list.is_array()) return ctx.error(path, "\"children\" must be a list");
  int index = 0;
  for (auto& item : list) {
    if (ctx.too_many) return;
    std::string where = path + "/[" + std::to_string(index++) + "]";
    if (item.is_object() && item.contains("name") && item["name"].is_string())
      where = path + "/" + item["name"].get<std::string>();
    for (auto& one : expand(ctx, item, where)) {
      if (++ctx.objects > kMaxObjects) {
        ctx.error(where, "the layout has more than " + std::to_string(kMaxObjects) + " objects");
        ctx.too_many = true;
        return;
      }
      if (auto child = build(ctx, one.props, path, one.children))
        parent.add_child(std::move(child));
    }
  }
}

std::unique_ptr<Object> build(Ctx& ctx, const json& j, const std::string& parent_path,
                              const json* children) {
  std::string name;
  if (j.contains("name")) {
    if (!j["name"].is_string() || j["name"].get<std::string>().empty())
      ctx.error(parent_path, "\"name\" must be a non-empty text");
    else
      name = j["name"].get<std::string>();
  }
  std::string path = parent_path.empty() ? name : parent_path + "/" + (name.empty() ? "?" : name);
  if (!name.empty() && !ctx.names.insert(name).second)
    ctx.error(path, "duplicate name \"" + name + "\"");
  auto o = std::make_unique<Object>(name);
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& k = it.key();
    const json& v = it.value();
    float f[3] = {0, 0, 0};
    if (k == "name") {
    } else if (k == "shown") {
      if (!v.is_boolean())
        ctx.error(path, "\"shown\" must be true or false");
      else
        o->set_shown(v.get<bool>());
    } else if (k == "pos") {
      if (!vec(v, 2, 3, f)) ctx.error(path, "\"pos\" must be [x, y] or [x, y, z]");
      o->position = {f[0], f[1], f[2]};
    } else if (k == "size") {
      if (!vec(v, 2, 2, f)) ctx.error(path, "\"size\" must be [w, h]");
      o->size = {f[0], f[1]};
    } else if (k == "scale") {
      if (number(v, f[0]))
        o->scale = {f[0], f[0]};
      else if (vec(v, 2, 2, f))
        o->scale = {f[0], f[1]};
      else
        ctx.error(path, "\"scale\" must be a number or [sx, sy]");
    } else if (k == "rot") {
      if (!number(v, o->rotation)) ctx.error(path, "\"rot\" must be a number");
    } else if (k == "rot_y") {
      if (!number(v, o->rotation_y)) ctx.error(path, "\"rot_y\" must be a number");
    } else if (k == "clip") {
      if (!v.is_boolean())
        ctx.error(path, "\"clip\" must be true or false");
      else
        o->clip_children = v.get<bool>();
    } else if (k == "image") {
      read_image(ctx, v, *o, path);
    } else if (k == "label") {
      read_label(ctx, v, *o, path);
    } else if (k == "button") {
      read_button(ctx, v, *o, path);
    } else if (k == "sounds") {
      int count = 0;
      if (!integer(v, 0, 32, count))
        ctx.error(path, "\"sounds\" must be a count from 0 to 32");
      else
        o->sounds.resize(static_cast<std::size_t>(count));
    } else if (k == "scroll") {
      bool known = v.is_object() && v.contains("content");
      if (known)
        for (auto& [sk, sval] : v.items())
          known = known && (sk == "content" || sk == "bar" || sk == "more") && sval.is_string();
      if (!known) {
        ctx.error(path,
                  "\"scroll\" must be {\"content\": child name}, with \"bar\" and \"more\" "
                  "child names if wanted");
      } else {
        ScrollView sv;
        sv.content_name = v["content"].get<std::string>();
        if (v.contains("bar")) sv.bar_name = v["bar"].get<std::string>();
        if (v.contains("more")) sv.more_name = v["more"].get<std::string>();
        o->scroll = sv;
        o->clip_children = true;
      }
    } else if (k == "drag_area") {
      if (!v.is_boolean())
        ctx.error(path, "\"drag_area\" must be true or false");
      else if (v.get<bool>())
        o->drag = DragArea{};
    } else if (k == "components") {
      if (!v.is_array()) {
        ctx.error(path, "\"components\" must be a list of type names");
        continue;
      }
      for (auto& c : v) {
        std::string type = c.is_string() ? c.get<std::string>() : "";
        if (!ctx.registry.find(type))
          ctx.error(path, "unknown component \"" + type + "\"");
        else
          ctx.components.push_back({o.get(), type});
      }
    } else if (k == "children") {
      children = &v;
    } else {
      ctx.error(path, "unknown property \"" + k + "\"");
    }
  }
  if (children) build_children(ctx, *children, *o, path);
  if (o->scroll) {
    ScrollView& sv = *o->scroll;
    for (auto& c : o->children()) {
      if (c->name() == sv.content_name) sv.content = c.get();
      if (!sv.bar_name.empty() && c->name() == sv.bar_name) sv.bar = c.get();
      if (!sv.more_name.empty() && c->name() == sv.more_name) sv.more = c.get();
    }
    if (!sv.content) ctx.error(path, "scroll content \"" + sv.content_name + "\" is not a child");
    if (!sv.bar_name.empty() && (!sv.bar || sv.bar == sv.content))
      ctx.error(path, "scroll bar \"" + sv.bar_name + "\" is not a child beside the content");
    if (!sv.more_name.empty() && (!sv.more || sv.more == sv.content))
      ctx.error(path, "scroll sign \"" + sv.more_name + "\" is not a child beside the content");
    if (sv.bar) {
      sv.bar_track = sv.bar->size.y;
      sv.bar_top = sv.bar->position.y + sv.bar->size.y / 2;
    }
  }
  return o;
}

void check_buttons(Ctx& ctx) {
  for (auto& [obj, path] : ctx.buttons) {
    const Button& b = *obj->button;
    bool plain = false, with_int = false;
    for (auto& att : ctx.components) {
      const auto* info = ctx.registry.find(att.type);
      if (!info) continue;
      plain = plain || info->plain_ops.count(b.call);
      with_int = with_int || info->int_ops.count(b.call);
    }
    if (!plain && !with_int)
      ctx.error(path, "button calls \"" + b.call + "\", which no component of the scene has");
    else if (b.arg && !with_int)
      ctx.error(path, "button passes an argument to \"" + b.call + "\", which takes none");
    else if (!b.arg && !plain)
      ctx.error(path, "button calls \"" + b.call + "\" without the argument it needs");
  }
}

// Checks a parsed document and builds its tree into `out`, faults going to ctx.errors.
void check(Ctx& ctx, const json& doc, LoadedLayout& out) {
  if (!doc.is_object()) {
    ctx.errors.push_back(ctx.file + ": a layout must be a JSON object");
    return;
  }
  for (auto it = doc.begin(); it != doc.end(); ++it)
    if (it.key() != "scene" && it.key() != "styles" && it.key() != "templates" &&
        it.key() != "root" && it.key() != "bands")
      ctx.error("", "unknown property \"" + it.key() + "\"");
  if (!doc.contains("scene") || !doc["scene"].is_string())
    ctx.error("", "missing \"scene\" name");
  else
    out.scene_name = doc["scene"].get<std::string>();
  if (doc.contains("bands")) {
    if (!doc["bands"].is_string() || doc["bands"].get<std::string>().empty())
      ctx.error("", "\"bands\" must name an object");
    else
      out.bands = doc["bands"].get<std::string>();
  }
  json styles = doc.value("styles", json::object());
  if (!styles.is_object())
    ctx.error("", "\"styles\" must be an object");
  else
    ctx.styles = &styles;
  const json& templates = doc.contains("templates") ? doc["templates"] : json::object();
  if (!templates.is_object())
    ctx.error("", "\"templates\" must be an object");
  else if (holds_template_instance(templates))
    ctx.error("", "a template may not hold another template's instance");
  else
    ctx.templates = &templates;
  if (!doc.contains("root") || !doc["root"].is_object()) {
    ctx.error("", "missing \"root\" object");
  } else {
    auto roots = expand(ctx, doc["root"], "root");
    if (roots.size() == 1)
      out.root = build(ctx, roots[0].props, "", roots[0].children);
    else
      ctx.error("root", "the root cannot repeat");
  }
  check_buttons(ctx);
  if (!out.bands.empty() && out.root) {
    const Object* o = find_named(*out.root, out.bands);
    if (!o || !o->image)
      ctx.error("", "\"bands\" names \"" + out.bands + "\", no object with a colour");
  }
}

// [SECTION] Layouts of another shape
//
// A variant names its base layout and moves, sizes and reflows the base's objects: the tree,
// its names, texts, colours and buttons stay the base's, so the two place the same objects.

// What a variant may change of an object or a style: where it stands and how its text flows.
bool placement_only(Ctx& ctx, const json& change, const std::string& where, bool template_use) {
  static const std::map<std::string, std::set<std::string>, std::less<>> kParts = {
      {"label", {"size", "wrap", "align", "line_spacing"}},
      {"image", {"shape", "radius"}},
      {"repeat", {"pitch", "columns", "row_pitch"}},
  };
  if (!change.is_object()) {
    ctx.error(where, "a change must be an object");
    return false;
  }
  bool ok = true;
  for (auto it = change.begin(); it != change.end(); ++it) {
    const std::string& k = it.key();
    if (k == "pos" || k == "size" || k == "rot" || k == "clip" || (template_use && k == "at"))
      continue;
    auto part = kParts.find(k);
    if (part == kParts.end()) {
      ctx.error(where, "a variant cannot change \"" + k + "\"");
      ok = false;
      continue;
    }
    if (!it.value().is_object()) {
      ctx.error(where, "\"" + k + "\" must be an object");
      ok = false;
      continue;
    }
    for (auto p = it.value().begin(); p != it.value().end(); ++p)
      if (!part->second.count(p.key())) {
        ctx.error(where, "a variant cannot change \"" + k + "." + p.key() + "\"");
        ok = false;
      }
  }
  return ok;
}

// Every object of a raw document that carries a name (template parts too), by that name.
void named_nodes(json& node, std::unordered_map<std::string, std::vector<json*>>& out) {
  std::vector<json*> stack{&node};
  while (!stack.empty()) {
    json* v = stack.back();
    stack.pop_back();
    if (v->is_array()) {
      for (auto& e : *v) stack.push_back(&e);
      continue;
    }
    if (!v->is_object()) continue;
    if (v->contains("name") && (*v)["name"].is_string())
      out[(*v)["name"].get<std::string>()].push_back(v);
    if (v->contains("children")) stack.push_back(&(*v)["children"]);
  }
}

// Applies a variant's changes to its base document.
void apply_variant(Ctx& ctx, json& base, const json& variant) {
  for (auto it = variant.begin(); it != variant.end(); ++it)
    if (it.key() != "scene" && it.key() != "base" && it.key() != "styles" && it.key() != "place")
      ctx.error("", "unknown property \"" + it.key() + "\" of a variant");
  if (!base.is_object()) return;
  if (variant.contains("scene") && base.contains("scene") && variant["scene"] != base["scene"])
    ctx.error("", "names scene " + variant["scene"].dump() + ", its base " + base["scene"].dump());
  const json styles = variant.value("styles", json::object());
  if (!styles.is_object()) ctx.error("", "\"styles\" must be an object");
  for (auto it = styles.begin(); styles.is_object() && it != styles.end(); ++it) {
    const std::string where = "styles/" + it.key();
    if (!base.contains("styles") || !base["styles"].is_object() ||
        !base["styles"].contains(it.key())) {
      ctx.error(where, "the base has no style \"" + it.key() + "\"");
      continue;
    }
    if (placement_only(ctx, it.value(), where, false))
      merge_into(base["styles"][it.key()], it.value());
  }
  std::unordered_map<std::string, std::vector<json*>> nodes;
  if (base.contains("root")) named_nodes(base["root"], nodes);
  if (base.contains("templates") && base["templates"].is_object())
    for (auto& part : base["templates"]) named_nodes(part, nodes);
  const json place = variant.value("place", json::object());
  if (!place.is_object()) ctx.error("", "\"place\" must be an object");
  for (auto it = place.begin(); place.is_object() && it != place.end(); ++it) {
    const std::string where = "place/" + it.key();
    auto found = nodes.find(it.key());
    if (found == nodes.end()) {
      ctx.error(where, "the base has no object \"" + it.key() + "\"");
      continue;
    }
    for (json* node : found->second) {
      const bool template_use = node->contains("template");
      if (!placement_only(ctx, it.value(), where, template_use)) break;
      if (it.value().contains("repeat") && !node->contains("repeat")) {
        ctx.error(where, "changes \"repeat\" of an object that does not repeat");
        break;
      }
      merge_into(*node, it.value());
    }
  }
}

LoadedLayout parse_document(const std::string& text, const std::string& file_label,
                            const ComponentRegistry& registry, json& doc) {
  LoadedLayout out;
  try {
    doc = json::parse(text);
  } catch (const json::exception& e) {
    // Malformed text, and numbers beyond what a double holds.
    out.errors.push_back(file_label + ": not valid JSON: " + e.what());
    return out;
  }
  if (depth_of(doc) > kMaxDepth) {
    out.errors.push_back(file_label + ": nested more than " + std::to_string(kMaxDepth) +
                         " levels deep");
  }
  (void)registry;
  return out;
}

// Builds a checked document's tree; with no document, only reports the faults found so far.
LoadedLayout build_document(const json* doc, Ctx& ctx) {
  LoadedLayout out;
  try {
    if (doc) check(ctx, *doc, out);
  } catch (const std::exception& e) {
    // Every fault has its own message above; this only keeps an overlooked one from stopping
    // the game.
    ctx.error("", std::string("cannot be read: ") + e.what());
  }
  out.errors = std::move(ctx.errors);
  out.components = std::move(ctx.components);
  if (!out.errors.empty()) out.root.reset(), out.components.clear();
  return out;
}

}  // namespace

const Object* find_named(const Object& root, std::string_view name) {
  std::vector<const Object*> stack{&root};
  while (!stack.empty()) {
    const Object* o = stack.back();
    stack.pop_back();
    if (o->name() == name) return o;
    for (auto& c : o->children()) stack.push_back(c.get());
  }
  return nullptr;
}

LoadedLayout parse_layout(const std::string& text, const std::string& file_label,
                          const ComponentRegistry& registry) {
  json doc;
  LoadedLayout out = parse_document(text, file_label, registry, doc);
  if (!out.errors.empty()) return out;
  Ctx ctx(file_label, registry);
  if (doc.is_object() && doc.contains("base")) {
    ctx.error("", "a variant's base is read from beside its file");
    return build_document(nullptr, ctx);
  }
  return build_document(&doc, ctx);
}

LoadedLayout load_layout(const std::string& file, const ComponentRegistry& registry) {
  std::string why;
  const std::optional<std::string> text = read_file(file, kMaxLayoutFileBytes, &why);
  if (!text) {
    LoadedLayout out;
    out.errors.push_back(file + ": cannot be read: " + why);
    return out;
  }
  json doc;
  LoadedLayout out = parse_document(*text, file, registry, doc);
  if (!out.errors.empty()) return out;
  Ctx ctx(file, registry);
  if (!doc.is_object() || !doc.contains("base")) return build_document(&doc, ctx);
  // A variant: its base, beside it, with the variant's changes.
  const json& base_name = doc["base"];
  if (!base_name.is_string() || base_name.get<std::string>().empty() ||
      base_name.get<std::string>().find('/') != std::string::npos) {
    ctx.error("", "\"base\" must name a layout file beside this one");
    return build_document(nullptr, ctx);
  }
  const auto slash = file.rfind('/');
  const std::string base_file =
      (slash == std::string::npos ? std::string() : file.substr(0, slash + 1)) +
      base_name.get<std::string>();
  const std::optional<std::string> base_text = read_file(base_file, kMaxLayoutFileBytes, &why);
  json base;
  if (!base_text) {
    ctx.error("", "its base " + base_file + " cannot be read: " + why);
    return build_document(nullptr, ctx);
  }
  LoadedLayout read = parse_document(*base_text, base_file, registry, base);
  if (!read.errors.empty()) return read;
  if (base.is_object() && base.contains("base")) {
    ctx.error("", "its base is a variant itself");
    return build_document(nullptr, ctx);
  }
  try {
    apply_variant(ctx, base, doc);
  } catch (const std::exception& e) {
    ctx.error("", std::string("cannot be read: ") + e.what());
  }
  if (!ctx.errors.empty()) return build_document(nullptr, ctx);
  return build_document(&base, ctx);
}

}  // namespace engine

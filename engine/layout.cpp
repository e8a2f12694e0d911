// Reads layout files into object trees and reports every fault with its file and object path.
#include "layout.h"

#include <algorithm>
#include <array>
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
// Objects inside objects: a style's children naming that style would otherwise nest without end.
constexpr std::size_t kMaxNesting = 256;

// The names given so far, to find a second use of one: open addressing over views of the
// objects' own names, which outlive the set.
class NameSet {
 public:
  bool insert(std::string_view name) {
    if ((count_ + 1) * 2 > slots_.size()) grow();
    if (!place(name)) return false;
    ++count_;
    return true;
  }

 private:
  bool place(std::string_view name) {
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = std::hash<std::string_view>{}(name)&mask;; i = (i + 1) & mask) {
      if (!slots_[i].data()) {
        slots_[i] = name;
        return true;
      }
      if (slots_[i] == name) return false;
    }
  }
  void grow() {
    std::vector<std::string_view> old = std::move(slots_);
    slots_.assign(std::max<std::size_t>(4096, old.size() * 2), std::string_view());
    for (std::string_view n : old)
      if (n.data()) place(n);
  }
  std::vector<std::string_view> slots_;  // a power of two of them, at most half in use
  std::size_t count_ = 0;
};

// An object's path for messages, "Root/Parent/Name" with "?" for an object without a name;
// written out only when there is something to report.
struct Path {
  const Path* parent;
  std::string_view name;
  std::string str() const {
    std::string up = parent ? parent->str() : std::string();
    if (up.empty()) return std::string(name);
    return up + "/" + (name.empty() ? std::string("?") : std::string(name));
  }
};

// The same path of an object in a built tree.
std::string path_of(const Object& o) {
  std::string up = o.parent() ? path_of(*o.parent()) : std::string();
  if (up.empty()) return o.name();
  return up + "/" + (o.name().empty() ? std::string("?") : o.name());
}

struct Expansion;

struct Ctx {
  Ctx(std::string f, const ComponentRegistry& r) : file(std::move(f)), registry(r) {}
  std::string file;
  const ComponentRegistry& registry;
  const json* styles = nullptr;
  const json* templates = nullptr;
  std::deque<json> instanced;  // template copies, kept while their children are built
  std::vector<std::string> errors;
  NameSet names;  // of the objects built
  std::vector<ComponentAttachment> components;
  std::vector<Object*> buttons;
  std::size_t objects = 0;   // built so far
  std::size_t expanded = 0;  // spent of kMaxExpanded
  std::size_t nesting = 0;   // of the object being built
  // One expansion for each level of nesting, its room kept from one list to the next.
  std::vector<std::unique_ptr<Expansion>> expansions;
  bool too_many = false;  // reported once, then nothing more is built

  void error(const std::string& path, const std::string& what) {
    errors.push_back(file + ": " + (path.empty() ? "" : path + ": ") + what);
  }
  void error(const Path& path, const std::string& what) { error(path.str(), what); }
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

void merge_into(json& dst, const json& src);

// One property merged into `dst`: an object into an object, anything else in its place.
void merge_property(json& dst, const std::string& key, const json& value) {
  auto at = dst.find(key);
  if (value.is_object() && at != dst.end() && at->is_object())
    merge_into(*at, value);
  else if (at != dst.end())
    *at = value;
  else
    dst[key] = value;  // which makes a null an object, and throws for a non-object
}

void merge_into(json& dst, const json& src) {
  for (auto it = src.begin(); it != src.end(); ++it) merge_property(dst, it.key(), it.value());
}

std::string substitute(const std::string& s, const std::string& value, int ordinal) {
  std::string out;
  out.reserve(s.size());
  std::size_t i = 0;
  for (std::size_t open = s.find('{'); open != std::string::npos; open = s.find('{', i)) {
    out.append(s, i, open - i);
    const char what = open + 2 < s.size() && s[open + 2] == '}' ? s[open + 1] : '\0';
    if (what == 'i') {
      out += value;
      i = open + 3;
    } else if (what == 'n') {
      out += std::to_string(ordinal);
      i = open + 3;
    } else {
      out += '{';
      i = open + 1;
    }
  }
  out.append(s, i, std::string::npos);
  return out;
}

// One copy of a repeated object: its value, written for "{i}", and its ordinal for "{n}".
struct Copy {
  std::string value;
  int ordinal = 0;
};

// A text as one copy reads it. Only a text with a '{' can change, so the others are not copied.
const std::string& text_of(const json& j, const Copy* copy, std::string& buf) {
  const std::string& raw = j.get_ref<const std::string&>();
  if (!copy || raw.find('{') == std::string::npos) return raw;
  buf = substitute(raw, copy->value, copy->ordinal);
  return buf;
}

// Where an object stands, for messages: its parent's path and its name, or its place in the
// parent's list; written out only when there is something to report.
struct Where {
  std::string_view fixed;  // the whole of it, with no parent
  const Path* parent = nullptr;
  const json* name = nullptr;  // a text
  const Copy* copy = nullptr;
  int index = -1;
  std::string str() const {
    std::string out = parent ? parent->str() : std::string(fixed);
    std::string buf;
    if (name)
      out += "/" + text_of(*name, copy, buf);
    else if (index >= 0)
      out += "/[" + std::to_string(index) + "]";
    return out;
  }
};

json substitute_all(const json& j, const std::string& value, int ordinal) {
  if (j.is_string()) {
    const std::string& s = j.get_ref<const std::string&>();
    if (s.find('{') == std::string::npos) return j;
    return substitute(s, value, ordinal);
  }
  if (j.is_array()) {
    json out = json::array();
    out.get_ref<json::array_t&>().reserve(j.size());
    for (auto& e : j) out.push_back(substitute_all(e, value, ordinal));
    return out;
  }
  if (j.is_object()) {
    json out = json::object();
    for (auto it = j.begin(); it != j.end(); ++it)
      out.emplace(it.key(), substitute_all(it.value(), value, ordinal));
    return out;
  }
  return j;
}

// A template's texts with each "{$name}" replaced by the instance's parameter `name`. A text
// that is one parameter and nothing else takes the parameter's value whatever it is; a
// property whose value becomes null is left out. Unknown parameters are reported.
json substitute_params(Ctx& ctx, const json& j, const json& with, const Where& where) {
  if (j.is_string()) {
    const std::string& s = j.get_ref<const std::string&>();
    if (s.find("{$") == std::string::npos) return j;
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
      const std::size_t end = s.compare(i, 2, "{$") == 0 ? s.find('}', i) : std::string::npos;
      if (end == std::string::npos) {
        out += s[i];
        continue;
      }
      const std::string name = s.substr(i + 2, end - i - 2);
      const auto found = with.find(name);
      if (found == with.end()) {
        ctx.error(where.str(), "the template needs the parameter \"" + name + "\"");
        return j;
      }
      const json& value = *found;
      if (i == 0 && end + 1 == s.size()) return value;
      out += value.is_string() ? value.get_ref<const std::string&>() : value.dump();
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
      if (!v.is_null()) out.emplace(it.key(), std::move(v));
    }
    return out;
  }
  return j;
}

// The member `key` of a JSON object, or null.
const json* member(const json& j, std::string_view key) {
  if (!j.is_object()) return nullptr;
  const auto it = j.find(key);
  return it == j.end() ? nullptr : &*it;
}

// [SECTION] Properties read in place
//
// An object's properties are its styles' merged in order, then its own: later ones replace
// earlier ones, and objects ("image", "label", ...) merge key by key. They are read where they
// stand in the document instead of being merged into a copy; a repeat's copy reads its texts
// through its value.

// One source of properties: a JSON object, the copy whose value its texts take, and whether
// it is an object's own properties, whose "style" and "children" are not properties.
// Keys of a layer that are not properties: an object's own "style" and, unless it repeats,
// "children"; a repeat's copies' "repeat".
enum Hidden : unsigned { kNone = 0, kStyle = 1, kChildren = 2, kRepeat = 4 };

struct Layer {
  const json* obj;
  const Copy* copy;
  unsigned hidden;
  bool hides(std::string_view key) const {
    return (hidden & kStyle && key == "style") || (hidden & kChildren && key == "children") ||
           (hidden & kRepeat && key == "repeat");
  }
};

// A few layers in place, more on the heap: a value seldom merges more than three.
class Layers {
 public:
  void push_back(const Layer& l) {
    if (n_ < few_.size()) {
      few_[n_] = l;
    } else {
      if (many_.empty()) many_.assign(few_.begin(), few_.end());
      many_.push_back(l);
    }
    ++n_;
  }
  void clear() {
    n_ = 0;
    many_.clear();
  }
  const Layer* data() const { return n_ <= few_.size() ? few_.data() : many_.data(); }
  std::size_t size() const { return n_; }
  bool empty() const { return n_ == 0; }

 private:
  std::array<Layer, 4> few_;  // the first n_, while there are no more
  std::vector<Layer> many_;
  std::size_t n_ = 0;
};

// A property's value: one JSON value, or objects of several layers merged in order.
struct Value {
  const json* j = nullptr;  // the value; of merged objects, the last
  const Copy* copy = nullptr;
  Layers merged;  // two or more objects, when they merge

  bool is_string() const { return j->is_string(); }
  bool is_object() const { return j->is_object(); }
  const std::string& text(std::string& buf) const { return text_of(*j, copy, buf); }
  std::string string() const {
    const std::string& raw = j->get_ref<const std::string&>();
    if (!copy || raw.find('{') == std::string::npos) return raw;
    return substitute(raw, copy->value, copy->ordinal);
  }

  // A later layer's value for the same key replaces a non-object and merges into an object.
  void add(const json& v, const Copy* c) {
    if (v.is_object() && j && j->is_object()) {
      if (merged.empty()) merged.push_back(Layer{j, copy, kNone});
      merged.push_back(Layer{&v, c, kNone});
    } else {
      merged.clear();
    }
    j = &v;
    copy = c;
  }
};

// Calls f(key, value) for every property of the layers, in key order.
template <class F>
void for_each_property(const Layer* layers, std::size_t n, F&& f) {
  if (n == 1) {
    const Layer& l = layers[0];
    for (auto it = l.obj->begin(); it != l.obj->end(); ++it) {
      if (l.hides(it.key())) continue;
      Value v;
      v.j = &it.value();
      v.copy = l.copy;
      f(it.key(), v);
    }
    return;
  }
  // Every layer's keys are in order already: take the least key of all, layer by layer.
  std::array<json::const_iterator, 8> few;
  std::vector<json::const_iterator> many;
  json::const_iterator* at = few.data();
  if (n > few.size()) {
    many.resize(n);
    at = many.data();
  }
  for (std::size_t i = 0; i < n; ++i) at[i] = layers[i].obj->cbegin();
  for (;;) {
    const std::string* least = nullptr;
    for (std::size_t i = 0; i < n; ++i) {
      while (at[i] != layers[i].obj->cend() && layers[i].hides(at[i].key())) ++at[i];
      if (at[i] != layers[i].obj->cend() && (!least || at[i].key() < *least)) least = &at[i].key();
    }
    if (!least) return;
    // `least` stays valid as the iterators move on: it is a key of the document.
    Value v;
    for (std::size_t i = 0; i < n; ++i) {
      if (at[i] == layers[i].obj->cend() || at[i].key() != *least) continue;
      v.add(at[i].value(), layers[i].copy);
      ++at[i];
    }
    f(*least, v);
  }
}

template <class F>
void for_each_property(const Value& v, F&& f) {
  if (v.merged.empty()) {
    const Layer one{v.j, v.copy, kNone};
    for_each_property(&one, 1, f);
  } else {
    for_each_property(v.merged.data(), v.merged.size(), f);
  }
}

// One property of the layers; false when none has it.
bool find_property(const Layer* layers, std::size_t n, const std::string& key, Value& out) {
  out = Value{};
  for (std::size_t i = 0; i < n; ++i) {
    if (layers[i].hides(key)) continue;
    const auto found = layers[i].obj->find(key);
    if (found != layers[i].obj->end()) out.add(*found, layers[i].copy);
  }
  return out.j != nullptr;
}

bool find_property(const Value& v, const std::string& key, Value& out) {
  if (v.merged.empty()) {
    const Layer one{v.j, v.copy, kNone};
    return find_property(&one, 1, key, out);
  }
  return find_property(v.merged.data(), v.merged.size(), key, out);
}

// What copying the merged properties of the layers would cost, as cost_of counts it.
std::size_t cost_of(const Layer* layers, std::size_t n) {
  std::size_t cost = 1;
  for_each_property(layers, n, [&](const std::string& k, const Value& v) {
    cost +=
        k.size() + (v.merged.empty() ? cost_of(*v.j) : cost_of(v.merged.data(), v.merged.size()));
  });
  return cost;
}

// A value of layers without copies' texts, merged into one.
json merged(const Value& v) {
  if (v.merged.empty()) return *v.j;
  json out = json::object();
  for (std::size_t i = 0; i < v.merged.size(); ++i) merge_into(out, *v.merged.data()[i].obj);
  return out;
}

// A layout writes every colour with its '#'.
bool parse_color(const Value& v, Color& out) {
  if (!v.is_string()) return false;
  std::string buf;
  const std::string& s = v.text(buf);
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

// One concrete object: where its properties are read from, and its own children when they
// are read in place (a repeat's copies read theirs from the repeat's merged properties).
struct Concrete {
  std::size_t first = 0, count = 0;  // its layers in the expansion's list
  const json* children = nullptr;
  const Copy* children_copy = nullptr;
};

// A repeat's copies, each with its value and placing, and its properties merged into one where
// they cannot be read in place.
struct Repeated {
  json props;
  struct Placed {
    Copy copy;
    json changes;  // its position, and its button's argument made a number
  };
  std::vector<Placed> copies;
};

// The concrete objects one item of a list stands for, with what they are read from.
struct Expansion {
  std::vector<Concrete> objects;
  std::vector<Layer> layers;
  std::vector<std::unique_ptr<Repeated>> repeats;
  void clear() {
    objects.clear();
    layers.clear();
    repeats.clear();
  }
};

void expand(Ctx& ctx, const json& node, const Copy* copy, const Where& where, Expansion& out);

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
void expand_template(Ctx& ctx, const json& node, const Where& where, Expansion& out) {
  for (auto it = node.begin(); it != node.end(); ++it)
    if (it.key() != "template" && it.key() != "with" && it.key() != "at" && it.key() != "name")
      ctx.error(where.str(), "unknown property \"" + it.key() + "\" of a template instance");
  if (const json* n = member(node, "name"); n && !n->is_string())
    ctx.error(where.str(), "a template instance's \"name\" must be a text");
  const json& name = node["template"];
  const json* body_at = name.is_string() && ctx.templates
                            ? member(*ctx.templates, name.get_ref<const std::string&>())
                            : nullptr;
  if (!body_at) {
    ctx.error(where.str(), "unknown template " + name.dump());
    return;
  }
  static const json kNoParameters = json::object();
  const json* with_at = member(node, "with");
  const json& with = with_at ? *with_at : kNoParameters;
  if (!with.is_object()) {
    ctx.error(where.str(), "\"with\" must be an object of parameters");
    return;
  }
  float at[2] = {0, 0};
  if (const json* a = member(node, "at"); a && !vec(*a, 2, 2, at))
    ctx.error(where.str(), "\"at\" must be [dx, dy]");
  const json& body = *body_at;
  std::vector<const json*> parts;
  if (body.is_array())
    for (const json& part : body) parts.push_back(&part);
  else
    parts.push_back(&body);
  for (const json* part_at : parts) {
    const json& part = *part_at;
    if (!part.is_object()) {
      ctx.error(where.str(), "template " + name.dump() + " must hold objects");
      continue;
    }
    const std::size_t cost = cost_of(part);
    if (cost > kMaxExpanded - ctx.expanded) {
      ctx.error(where.str(), "the template makes the layout too large");
      ctx.too_many = true;
      return;
    }
    ctx.expanded += cost;
    json one = substitute_params(ctx, part, with, where);
    float pos[3] = {0, 0, 0};
    if (const json* p = member(one, "pos"); p && !vec(*p, 2, 3, pos))
      continue;  // reported when built
    one["pos"] = json::array({pos[0] + at[0], pos[1] + at[1], pos[2]});
    ctx.instanced.push_back(std::move(one));
    expand(ctx, ctx.instanced.back(), nullptr, where, out);
  }
}

// The copies a "repeat" makes of an object whose properties (styles merged, own properties
// and children written in) are `resolved`.
void expand_repeat(Ctx& ctx, std::vector<Layer> src, std::unique_ptr<Repeated> repeated,
                   const Where& where, Expansion& out) {
  Value rep_at;
  find_property(src.data(), src.size(), "repeat", rep_at);
  const json rep = merged(rep_at);
  for (Layer& l : src) l.hidden |= kRepeat;
  if (!rep.is_object()) {
    ctx.error(where.str(), "\"repeat\" must be an object");
    return;
  }
  std::vector<std::string> values;
  std::int64_t from = 0, to = 0;
  constexpr std::int64_t kIntMin = std::numeric_limits<int>::min();
  constexpr std::int64_t kIntMax = std::numeric_limits<int>::max();
  if (rep.contains("values") && rep["values"].is_array()) {
    if (static_cast<std::int64_t>(rep["values"].size()) > kMaxRepeat) {
      ctx.error(where.str(),
                "\"repeat\" makes more than " + std::to_string(kMaxRepeat) + " objects");
      return;
    }
    for (auto& v : rep["values"]) values.push_back(v.is_string() ? v.get<std::string>() : v.dump());
  } else if (rep.contains("from") && rep.contains("to") &&
             integer(rep["from"], kIntMin, kIntMax, from) &&
             integer(rep["to"], kIntMin, kIntMax, to)) {
    if (to - from + 1 > kMaxRepeat) {
      ctx.error(where.str(),
                "\"repeat\" makes more than " + std::to_string(kMaxRepeat) + " objects");
      return;
    }
    for (std::int64_t i = from; i <= to; ++i) values.push_back(std::to_string(i));
  } else {
    ctx.error(where.str(), "\"repeat\" needs \"from\" and \"to\" integers or a \"values\" list");
    return;
  }
  for (auto it = rep.begin(); it != rep.end(); ++it) {
    const std::string& k = it.key();
    if (k != "from" && k != "to" && k != "values" && k != "pitch" && k != "columns" &&
        k != "row_pitch")
      ctx.error(where.str(), "unknown property \"repeat." + k + "\"");
  }
  float pitch[2] = {0, 0}, row_pitch[2] = {0, 0};
  if (rep.contains("pitch") && !vec(rep["pitch"], 2, 2, pitch))
    ctx.error(where.str(), "\"repeat.pitch\" must be [dx, dy]");
  if (rep.contains("row_pitch") && !vec(rep["row_pitch"], 2, 2, row_pitch))
    ctx.error(where.str(), "\"repeat.row_pitch\" must be [dx, dy]");
  int columns = 0;
  if (rep.contains("columns") && !integer(rep["columns"], 0, static_cast<int>(kMaxRepeat), columns))
    ctx.error(where.str(),
              "\"repeat.columns\" must be a count from 0 to " + std::to_string(kMaxRepeat));
  // Each copy costs the object's size with its value written into every text, as if it were
  // copied whole.
  std::size_t longest = 0;
  for (auto& v : values) longest = std::max(longest, v.size());
  const std::size_t cost = cost_of(src.data(), src.size()) * (1 + longest);
  if (cost > kMaxExpanded || values.size() * cost > kMaxExpanded - ctx.expanded) {
    ctx.error(where.str(), "\"repeat\" makes the layout too large");
    ctx.too_many = true;
    return;
  }
  ctx.expanded += values.size() * cost;
  float base[3] = {0, 0, 0};
  if (Value pos; find_property(src.data(), src.size(), "pos", pos)) vec(*pos.j, 2, 3, base);
  // A button argument written as "{i}" becomes the integer value.
  const json* arg = nullptr;
  if (Value b; find_property(src.data(), src.size(), "button", b) && b.is_object())
    if (Value a; find_property(b, "arg", a) && a.is_string()) arg = a.j;
  repeated->copies.resize(values.size());  // not resized again: the layers point into it
  for (std::size_t k = 0; k < values.size(); ++k) {
    Repeated::Placed& placed = repeated->copies[k];
    Copy& copy = placed.copy;
    copy.value = std::move(values[k]);
    copy.ordinal = static_cast<int>(k) + 1;
    int col = columns > 0 ? static_cast<int>(k) % columns : static_cast<int>(k);
    int row = columns > 0 ? static_cast<int>(k) / columns : 0;
    float x = base[0] + pitch[0] * static_cast<float>(col) + row_pitch[0] * static_cast<float>(row);
    float y = base[1] + pitch[1] * static_cast<float>(col) + row_pitch[1] * static_cast<float>(row);
    json& changes = placed.changes;
    json::array_t pos;
    pos.reserve(3);
    pos.emplace_back(x);
    pos.emplace_back(y);
    pos.emplace_back(base[2]);
    changes = json::object();
    changes.emplace("pos", std::move(pos));
    if (arg) {
      std::string buf;
      const std::string& a = text_of(*arg, &copy, buf);
      int v = 0;
      auto r = std::from_chars(a.data(), a.data() + a.size(), v);
      if (r.ec == std::errc() && r.ptr == a.data() + a.size()) changes["button"]["arg"] = v;
    }
    out.objects.push_back(Concrete{out.layers.size(), src.size() + 1});
    for (const Layer& l : src) out.layers.push_back(Layer{l.obj, &copy, l.hidden});
    out.layers.push_back(Layer{&changes, nullptr, kNone});
  }
  out.repeats.push_back(std::move(repeated));
}

// Expands "repeat" objects and template instances and resolves styles; returns the list of
// concrete objects. `copy` is the repeat copy whose value the node's texts take, if any.
void expand(Ctx& ctx, const json& node, const Copy* copy, const Where& where, Expansion& out) {
  if (!node.is_object()) {
    ctx.error(where.str(), "an object must be a JSON object");
    return;
  }
  // The properties that decide how it expands, found in one pass.
  const json *style = nullptr, *instance = nullptr, *repeat = nullptr, *children = nullptr;
  for (auto it = node.begin(); it != node.end(); ++it) {
    const std::string_view k = it.key();
    if (k == "style")
      style = &it.value();
    else if (k == "template")
      instance = &it.value();
    else if (k == "repeat")
      repeat = &it.value();
    else if (k == "children")
      children = &it.value();
  }
  if (instance) {
    if (!copy) return expand_template(ctx, node, where, out);
    return expand_template(ctx, substitute_all(node, copy->value, copy->ordinal), where, out);
  }
  const std::size_t first = out.layers.size();
  if (style) {
    std::vector<std::string> names;
    const json& st = *style;
    std::string buf;
    bool named = st.is_string() || st.is_array();
    if (st.is_string()) {
      names.push_back(text_of(st, copy, buf));
    } else if (st.is_array()) {
      for (auto& n : st) {
        if (n.is_string())
          names.push_back(text_of(n, copy, buf));
        else
          named = false;
      }
    }
    if (names.empty() || !named)
      ctx.error(where.str(), "\"style\" must be a name or a list of names");
    for (auto& n : names) {
      const json* named_style = ctx.styles ? member(*ctx.styles, n) : nullptr;
      if (!named_style) {
        ctx.error(where.str(), "unknown style \"" + n + "\"");
        continue;
      }
      if (!named_style->is_object()) {
        ctx.error(where.str(), "style \"" + n + "\" must be an object");
        continue;
      }
      out.layers.push_back(Layer{named_style, nullptr, kNone});
    }
  }
  if (!repeat) {
    out.layers.push_back(Layer{&node, copy, kStyle | kChildren});
    Concrete c{first, out.layers.size() - first};
    if (children) {
      c.children = children;
      c.children_copy = copy;
    }
    out.objects.push_back(c);
    return;
  }
  // A repeat's copies read its styles and its own properties in place, each with its value.
  std::vector<Layer> src(out.layers.begin() + static_cast<std::ptrdiff_t>(first), out.layers.end());
  out.layers.resize(first);
  auto repeated = std::make_unique<Repeated>();
  if (!copy) {
    src.push_back(Layer{&node, nullptr, kStyle});
  } else {
    // Inside another repeat's copy, whose value goes into its own texts first, they are merged
    // into one object.
    json& resolved = repeated->props;
    resolved = json::object();
    for (const Layer& l : src) merge_into(resolved, *l.obj);
    for (auto it = node.begin(); it != node.end(); ++it)
      if (it.key() != "style")
        merge_property(resolved, it.key(), substitute_all(it.value(), copy->value, copy->ordinal));
    src.assign(1, Layer{&resolved, nullptr, kNone});
  }
  expand_repeat(ctx, std::move(src), std::move(repeated), where, out);
}

void read_image(Ctx& ctx, const Value& j, Object& o, const Path& path) {
  if (!j.is_object()) return ctx.error(path, "\"image\" must be an object");
  Image img;
  std::string buf;
  for_each_property(j, [&](std::string_view k, const Value& v) {
    if (k == "color") {
      if (!parse_color(v, img.color)) ctx.error(path, "image.color must be \"#RRGGBB(AA)\"");
    } else if (k == "sprite") {
      if (!v.is_string())
        ctx.error(path, "image.sprite must be a text");
      else
        img.sprite.name = v.string();
    } else if (k == "shape") {
      const std::string_view s = v.is_string() ? std::string_view(v.text(buf)) : "";
      if (s == "rect")
        img.shape = Shape::Rect;
      else if (s == "rounded")
        img.shape = Shape::Rounded;
      else if (s == "circle")
        img.shape = Shape::Circle;
      else
        ctx.error(path, "image.shape must be rect, rounded or circle");
    } else if (k == "radius") {
      if (!number(*v.j, img.radius)) ctx.error(path, "image.radius must be a number");
    } else if (k == "keep_aspect") {
      if (!v.j->is_boolean())
        ctx.error(path, "image.keep_aspect must be true or false");
      else
        img.keep_aspect = v.j->get<bool>();
    } else {
      ctx.error(path, "unknown property \"image." + std::string(k) + "\"");
    }
  });
  o.image = std::move(img);
}

void read_label(Ctx& ctx, const Value& j, Object& o, const Path& path) {
  if (!j.is_object()) return ctx.error(path, "\"label\" must be an object");
  Label lab;
  std::string buf;
  for_each_property(j, [&](std::string_view k, const Value& v) {
    if (k == "text") {
      if (!v.is_string())
        ctx.error(path, "label.text must be a text");
      else
        lab.text = v.string();
    } else if (k == "font") {
      std::string f = v.is_string() ? v.text(buf) : std::string();
      if (f != "sans" && f != "sans-bold") ctx.error(path, "label.font must be sans or sans-bold");
      lab.font = std::move(f);
    } else if (k == "size") {
      if (!number(*v.j, lab.size) || lab.size <= 0) ctx.error(path, "label.size must be positive");
    } else if (k == "color") {
      if (!parse_color(v, lab.color)) ctx.error(path, "label.color must be \"#RRGGBB(AA)\"");
    } else if (k == "align") {
      const std::string_view a = v.is_string() ? std::string_view(v.text(buf)) : "";
      if (a == "left")
        lab.align = Align::Left;
      else if (a == "center")
        lab.align = Align::Center;
      else if (a == "right")
        lab.align = Align::Right;
      else
        ctx.error(path, "label.align must be left, center or right");
    } else if (k == "wrap") {
      if (!v.j->is_boolean())
        ctx.error(path, "label.wrap must be true or false");
      else
        lab.wrap = v.j->get<bool>();
    } else if (k == "line_spacing") {
      if (!number(*v.j, lab.line_spacing)) ctx.error(path, "label.line_spacing must be a number");
    } else {
      ctx.error(path, "unknown property \"label." + std::string(k) + "\"");
    }
  });
  o.label = std::move(lab);
}

void read_button(Ctx& ctx, const Value& j, Object& o, const Path& path) {
  Button b;
  std::string buf;
  if (j.is_string()) {
    b.call = j.string();
  } else if (j.is_object()) {
    for_each_property(j, [&](std::string_view k, const Value& v) {
      if (k == "call" && v.is_string())
        b.call = v.string();
      else if (int arg = 0; k == "arg" && integer(*v.j, std::numeric_limits<int>::min(),
                                                  std::numeric_limits<int>::max(), arg))
        b.arg = arg;
      else if (int order = 0; k == "focus_order" && integer(*v.j, -1000, 1000, order))
        b.focus_order = order;
      else
        ctx.error(path, "bad or unknown property \"button." + std::string(k) + "\"");
    });
  } else {
    return ctx.error(
        path, "\"button\" must be an operation name or {\"call\", \"arg\", \"focus_order\"}");
  }
  if (b.call.empty()) ctx.error(path, "button has no \"call\"");
  o.button = std::move(b);
  ctx.buttons.push_back(&o);
}

void read_scroll(Ctx& ctx, const Value& j, Object& o, const Path& path) {
  Value content;
  bool known = j.is_object() && find_property(j, "content", content);
  if (known)
    for_each_property(j, [&](std::string_view k, const Value& v) {
      known = known && (k == "content" || k == "bar" || k == "more") && v.is_string();
    });
  if (!known) {
    return ctx.error(path,
                     "\"scroll\" must be {\"content\": child name}, with \"bar\" and \"more\" "
                     "child names if wanted");
  }
  ScrollView sv;
  std::string buf;
  sv.content_name = content.text(buf);
  if (Value bar; find_property(j, "bar", bar)) sv.bar_name = bar.text(buf);
  if (Value more; find_property(j, "more", more)) sv.more_name = more.text(buf);
  o.scroll = sv;
  o.clip_children = true;
}

std::unique_ptr<Object> build(Ctx& ctx, const Layer* layers, std::size_t n, const Concrete& c,
                              const Path* parent);

void build_children(Ctx& ctx, const json& list, const Copy* copy, Object& parent,
                    const Path& path) {
  if (!list.is_array()) return ctx.error(path, "\"children\" must be a list");
  int index = 0;
  while (ctx.expansions.size() <= ctx.nesting)
    ctx.expansions.push_back(std::make_unique<Expansion>());
  Expansion& items = *ctx.expansions[ctx.nesting];
  for (auto& item : list) {
    if (ctx.too_many) return;
    Where where;
    where.parent = &path;
    if (const json* name = member(item, "name"); name && name->is_string())
      where.name = name, where.copy = copy;
    else
      where.index = index;
    ++index;
    items.clear();
    expand(ctx, item, copy, where, items);
    for (const Concrete& one : items.objects) {
      if (++ctx.objects > kMaxObjects) {
        ctx.error(where.str(),
                  "the layout has more than " + std::to_string(kMaxObjects) + " objects");
        ctx.too_many = true;
        return;
      }
      if (auto child = build(ctx, items.layers.data() + one.first, one.count, one, &path))
        parent.add_child(std::move(child));
    }
  }
}

// Builds one concrete object from its layers of properties, and its children.
std::unique_ptr<Object> build(Ctx& ctx, const Layer* layers, std::size_t n, const Concrete& c,
                              const Path* parent) {
  std::string name;
  std::string buf;
  if (Value v; find_property(layers, n, "name", v)) {
    if (v.is_string()) name = v.string();
    if (name.empty())
      ctx.error(parent ? parent->str() : std::string(), "\"name\" must be a non-empty text");
  }
  auto o = std::make_unique<Object>(std::move(name));
  const Path path{parent, o->name()};
  // The set holds views of the names of the objects built, which outlive it.
  if (!o->name().empty() && !ctx.names.insert(o->name()))
    ctx.error(path, "duplicate name \"" + o->name() + "\"");
  const json* children = c.children;
  const Copy* children_copy = c.children_copy;
  for_each_property(layers, n, [&](std::string_view k, const Value& value) {
    const json& v = *value.j;
    float f[3] = {0, 0, 0};
    // The commonest first.
    if (k == "name") {
    } else if (k == "pos") {
      if (!vec(v, 2, 3, f)) ctx.error(path, "\"pos\" must be [x, y] or [x, y, z]");
      o->position = {f[0], f[1], f[2]};
    } else if (k == "size") {
      if (!vec(v, 2, 2, f)) ctx.error(path, "\"size\" must be [w, h]");
      o->size = {f[0], f[1]};
    } else if (k == "image") {
      read_image(ctx, value, *o, path);
    } else if (k == "label") {
      read_label(ctx, value, *o, path);
    } else if (k == "children") {
      children = &v;
      children_copy = value.copy;
    } else if (k == "button") {
      read_button(ctx, value, *o, path);
    } else if (k == "shown") {
      if (!v.is_boolean())
        ctx.error(path, "\"shown\" must be true or false");
      else
        o->set_shown(v.get<bool>());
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
    } else if (k == "sounds") {
      int count = 0;
      if (!integer(v, 0, 32, count))
        ctx.error(path, "\"sounds\" must be a count from 0 to 32");
      else
        o->sounds.resize(static_cast<std::size_t>(count));
    } else if (k == "scroll") {
      read_scroll(ctx, value, *o, path);
    } else if (k == "drag_area") {
      if (!v.is_boolean())
        ctx.error(path, "\"drag_area\" must be true or false");
      else if (v.get<bool>())
        o->drag = DragArea{};
    } else if (k == "components") {
      if (!v.is_array()) {
        ctx.error(path, "\"components\" must be a list of type names");
        return;
      }
      for (auto& t : v) {
        std::string type = t.is_string() ? text_of(t, value.copy, buf) : "";
        if (!ctx.registry.find(type))
          ctx.error(path, "unknown component \"" + type + "\"");
        else
          ctx.components.push_back({o.get(), std::move(type)});
      }
    } else {
      ctx.error(path, "unknown property \"" + std::string(k) + "\"");
    }
  });
  if (children && ctx.nesting == kMaxNesting) {
    ctx.error(path, "objects are nested more than " + std::to_string(kMaxNesting) + " deep");
    ctx.too_many = true;
  } else if (children) {
    ++ctx.nesting;
    build_children(ctx, *children, children_copy, *o, path);
    --ctx.nesting;
  }
  if (o->scroll) {
    ScrollView& sv = *o->scroll;
    for (auto& ch : o->children()) {
      if (ch->name() == sv.content_name) sv.content = ch.get();
      if (!sv.bar_name.empty() && ch->name() == sv.bar_name) sv.bar = ch.get();
      if (!sv.more_name.empty() && ch->name() == sv.more_name) sv.more = ch.get();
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
  std::vector<const ComponentRegistry::TypeInfo*> infos;
  for (auto& att : ctx.components)
    if (const auto* info = ctx.registry.find(att.type)) infos.push_back(info);
  for (const Object* obj : ctx.buttons) {
    const Button& b = *obj->button;
    bool plain = false, with_int = false;
    for (const auto* info : infos) {
      plain = plain || info->plain_ops.count(b.call);
      with_int = with_int || info->int_ops.count(b.call);
    }
    if (!plain && !with_int)
      ctx.error(path_of(*obj),
                "button calls \"" + b.call + "\", which no component of the scene has");
    else if (b.arg && !with_int)
      ctx.error(path_of(*obj), "button passes an argument to \"" + b.call + "\", which takes none");
    else if (!b.arg && !plain)
      ctx.error(path_of(*obj), "button calls \"" + b.call + "\" without the argument it needs");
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
  static const json kNone = json::object();
  const json* styles_at = member(doc, "styles");
  const json& styles = styles_at ? *styles_at : kNone;
  if (!styles.is_object())
    ctx.error("", "\"styles\" must be an object");
  else
    ctx.styles = &styles;
  const json* templates_at = member(doc, "templates");
  const json& templates = templates_at ? *templates_at : kNone;
  if (!templates.is_object())
    ctx.error("", "\"templates\" must be an object");
  else if (holds_template_instance(templates))
    ctx.error("", "a template may not hold another template's instance");
  else
    ctx.templates = &templates;
  if (!doc.contains("root") || !doc["root"].is_object()) {
    ctx.error("", "missing \"root\" object");
  } else {
    Expansion roots;
    expand(ctx, doc["root"], nullptr, Where{"root"}, roots);
    if (roots.objects.size() == 1)
      out.root = build(ctx, roots.layers.data() + roots.objects[0].first, roots.objects[0].count,
                       roots.objects[0], nullptr);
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

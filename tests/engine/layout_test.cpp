// Layout files: what they build, and the faults they report with file and object path.
#include "engine/layout.h"

#include <gtest/gtest.h>

#include "tests/engine/layout_registry.h"

namespace {

using testing_support::layout_registry;

std::string wrap(const std::string& children) {
  return R"({"scene": "S", "root": {"name": "Root", "components": ["Panel"], "children": [)" +
         children + "]}}";
}

TEST(Layout, NumberedFamiliesExpandWithPitchAndColumns) {
  auto reg = layout_registry();
  auto l = engine::parse_layout(wrap(R"({"name": "Let{i}", "pos": [10, 100],
      "repeat": {"from": 1, "to": 13, "pitch": [71.2, 0], "columns": 11, "row_pitch": [0, -80]},
      "button": {"call": "Pick", "arg": "{i}"}, "label": {"text": "#{n}"}})"),
                                "test.json", reg);
  ASSERT_TRUE(l) << l.errors.front();
  auto& kids = l.root->children();
  ASSERT_EQ(kids.size(), 13u);
  EXPECT_EQ(kids[0]->name(), "Let1");
  EXPECT_FLOAT_EQ(kids[10]->position.x, 10 + 71.2f * 10);
  EXPECT_FLOAT_EQ(kids[11]->position.x, 10);
  EXPECT_FLOAT_EQ(kids[11]->position.y, 20);
  EXPECT_EQ(*kids[12]->button->arg, 13);
  EXPECT_EQ(kids[12]->label->text, "#13");
}

TEST(Layout, LetterFamiliesAndStyles) {
  auto reg = layout_registry();
  auto l = engine::parse_layout(R"({"scene": "S", "styles": {"key": {"size": [60, 80],
      "image": {"color": "#112233", "shape": "rounded", "radius": 8}}},
      "root": {"name": "Root", "components": ["Panel"], "children": [
        {"name": "Let_{i}", "style": "key", "repeat": {"values": ["A", "B"]},
         "image": {"radius": 12}, "button": "Open"}]}})",
                                "test.json", reg);
  ASSERT_TRUE(l) << l.errors.front();
  auto& b = *l.root->children()[1];
  EXPECT_EQ(b.name(), "Let_B");
  EXPECT_EQ(b.size.x, 60);
  EXPECT_EQ(b.image->color, (engine::Color{0x11, 0x22, 0x33, 255}));
  EXPECT_EQ(b.image->radius, 12);  // the object's own value wins over its style
}

struct BadCase {
  const char* what;
  std::string text;
  const char* expected;  // part of the message
};

// Each case is refused with its message, and no tree is left half built.
void expect_refused(const std::vector<BadCase>& cases, const engine::ComponentRegistry& reg) {
  for (auto& c : cases) {
    auto l = engine::parse_layout(c.text, "test.json", reg);
    EXPECT_FALSE(l) << c.what;
    bool found = false;
    for (auto& e : l.errors) found = found || e.find(c.expected) != std::string::npos;
    EXPECT_TRUE(found) << c.what << ": got " << (l.errors.empty() ? "" : l.errors.front());
    EXPECT_EQ(l.root, nullptr) << c.what;
  }
}

// A group written once as a template and instanced twice: texts take the parameters, a text
// that is one parameter takes its value whole (a null leaves the property out), and every
// object moves by the instance's offset, repeats included.
TEST(Layout, TemplatesAreInstancedWithParametersAndAnOffset) {
  auto reg = layout_registry();
  auto l = engine::parse_layout(R"({"scene": "S",
      "templates": {"keys": [
        {"name": "{$key}{i}", "pos": [-10, 0], "repeat": {"values": ["A", "B"], "pitch": [20, 0]},
         "button": "{$press}", "label": {"text": "{i}"}},
        {"name": "{$key}Del", "pos": [30, -40], "children": [{"name": "{$key}Del_Img"}]}]},
      "root": {"name": "Root", "components": ["Panel"], "children": [
        {"template": "keys", "with": {"key": "Let_", "press": {"call": "Pick", "arg": "{n}"}},
         "at": [0, -100]},
        {"name": "Page", "children": [
          {"template": "keys", "with": {"key": "Page_Key_", "press": null}, "at": [0, 50]}]}]}})",
                                "test.json", reg);
  ASSERT_TRUE(l) << l.errors.front();
  const auto& kids = l.root->children();
  ASSERT_EQ(kids.size(), 4u);
  EXPECT_EQ(kids[0]->name(), "Let_A");
  EXPECT_EQ(kids[1]->name(), "Let_B");
  EXPECT_FLOAT_EQ(kids[1]->position.x, 10);
  EXPECT_FLOAT_EQ(kids[1]->position.y, -100);
  EXPECT_EQ(*kids[1]->button->arg, 2);
  EXPECT_EQ(kids[1]->label->text, "B");
  EXPECT_EQ(kids[2]->name(), "Let_Del");
  EXPECT_FLOAT_EQ(kids[2]->position.y, -140);
  EXPECT_EQ(kids[2]->children().front()->name(), "Let_Del_Img");
  const auto& page = kids[3]->children();
  ASSERT_EQ(page.size(), 3u);
  EXPECT_EQ(page[0]->name(), "Page_Key_A");
  EXPECT_FLOAT_EQ(page[0]->position.y, 50);
  EXPECT_FALSE(page[0]->button.has_value());
  EXPECT_EQ(page[2]->children().front()->name(), "Page_Key_Del_Img");
}

TEST(Layout, FaultsNameTheFileAndTheObjectPath) {
  auto reg = layout_registry();
  std::vector<BadCase> cases{
      {"malformed JSON", R"({"scene": "S", "root": {)", "test.json: not valid JSON"},
      {"unknown property", wrap(R"({"name": "A", "colour": "#fff"})"),
       "test.json: Root/A: unknown property \"colour\""},
      {"unknown image property", wrap(R"({"name": "A", "image": {"tint": "#ffffff"}})"),
       "Root/A: unknown property \"image.tint\""},
      {"unknown operation", wrap(R"({"name": "A", "button": "Close"})"),
       "Root/A: button calls \"Close\", which no component of the scene has"},
      {"missing argument", wrap(R"({"name": "A", "button": "Pick"})"),
       "Root/A: button calls \"Pick\" without the argument it needs"},
      {"argument not taken", wrap(R"({"name": "A", "button": {"call": "Open", "arg": 2}})"),
       "passes an argument to \"Open\", which takes none"},
      {"duplicate name", wrap(R"({"name": "A"}, {"name": "B", "children": [{"name": "A"}]})"),
       "Root/B/A: duplicate name \"A\""},
      {"unknown component", wrap(R"({"name": "A", "components": ["Nope"]})"),
       "Root/A: unknown component \"Nope\""},
      {"bad colour", wrap(R"({"name": "A", "image": {"color": "red"}})"),
       "Root/A: image.color must be"},
      {"scroll content missing", wrap(R"({"name": "A", "scroll": {"content": "C"}})"),
       "Root/A: scroll content \"C\" is not a child"},
      {"scroll bar missing",
       wrap(
           R"({"name": "A", "scroll": {"content": "C", "bar": "B"}, "children": [{"name": "C"}]})"),
       "Root/A: scroll bar \"B\" is not a child beside the content"},
      {"scroll sign is the content",
       wrap(
           R"({"name": "A", "scroll": {"content": "C", "more": "C"}, "children": [{"name": "C"}]})"),
       "Root/A: scroll sign \"C\" is not a child beside the content"},
      {"bad repeat", wrap(R"({"name": "A{i}", "repeat": {"from": 1}})"), "\"repeat\" needs"},
      {"unknown style", wrap(R"({"name": "A", "style": "big"})"), "unknown style \"big\""},
      {"bad position", wrap(R"({"name": "A", "pos": [1]})"), "Root/A: \"pos\" must be"},
      {"no root", R"({"scene": "S"})", "missing \"root\""},
      {"unknown template", wrap(R"({"template": "keys"})"), "Root/[0]: unknown template \"keys\""},
      {"missing parameter",
       R"({"scene": "S", "templates": {"t": {"name": "{$key}A"}},
           "root": {"name": "Root", "children": [{"template": "t"}]}})",
       "the template needs the parameter \"key\""},
      {"template in a template",
       R"({"scene": "S", "templates": {"t": {"name": "A", "children": [{"template": "t"}]}},
           "root": {"name": "Root", "children": [{"template": "t"}]}})",
       "a template may not hold another template's instance"},
      {"instance with more", wrap(R"({"template": "t", "size": [1, 1]})"),
       "unknown property \"size\" of a template instance"},
  };
  expect_refused(cases, reg);
}

// Hostile or broken files: each is reported, none may stop the program or exhaust memory.
TEST(Layout, HostileFilesAreReportedNotFatal) {
  auto reg = layout_registry();
  std::string deep = R"({"name": "A", "label": {"text": "x"}, "rot": )" + std::string(200, '[') +
                     std::string(200, ']') + "}";
  std::string long_values = R"({"name": "A{n}", "label": {"text": "{i}"}, "repeat": {"values": [)";
  for (int k = 0; k < 100; ++k) long_values += (k ? ", \"" : "\"") + std::string(40000, 'x') + "\"";
  long_values += "]}}";
  std::string inner = R"({"name": "B{i}", "repeat": {"from": 1, "to": 1000}})";
  std::vector<BadCase> cases{
      {"number beyond double", wrap(R"({"name": "A", "rot": 1e400})"), "not valid JSON"},
      {"columns as text",
       wrap(R"({"name": "A{i}", "repeat": {"from": 1, "to": 3, "columns": "3"}})"),
       "Root/A{i}: \"repeat.columns\" must be a count"},
      {"twenty million objects", wrap(R"({"name": "A{i}", "repeat": {"from": 1, "to": 20000000}})"),
       "makes more than 1000 objects"},
      {"a million through nesting",
       wrap(R"({"name": "A{i}", "repeat": {"from": 1, "to": 1000}, "children": [)" + inner + "]}"),
       "more than 20000 objects"},
      {"copies too large", wrap(long_values), "too large"},
      {"counter beyond int", wrap(R"({"name": "A{i}", "repeat": {"from": 1, "to": 4294967296}})"),
       "\"repeat\" needs"},
      {"repeat not an object", wrap(R"({"name": "A", "repeat": 5})"), "must be an object"},
      {"style not an object",
       R"({"scene": "S", "styles": {"s": 3}, "root": {"name": "R", "style": "s"}})",
       "style \"s\" must be an object"},
      {"position beyond float", wrap(R"({"name": "A", "pos": [1e300, 0]})"), "\"pos\" must be"},
      {"argument beyond int",
       wrap(R"({"name": "A", "button": {"call": "Pick", "arg": 99999999999}})"), "button.arg"},
      {"sounds beyond int", wrap(R"({"name": "A", "sounds": 18446744073709551615})"),
       "\"sounds\" must be a count"},
      {"deep nesting", wrap(deep), "nested more than 64 levels"},
      {"a style holding itself",
       R"({"scene": "S", "styles": {"s": {"children": [{"style": "s"}]}},
           "root": {"name": "R", "style": "s"}})",
       "objects are nested more than 256 deep"},
  };
  expect_refused(cases, reg);
}

// A counter that ends at the largest int stops there instead of overflowing.
TEST(Layout, RepeatEndingAtTheLargestIntStops) {
  auto reg = layout_registry();
  auto l = engine::parse_layout(
      wrap(R"({"name": "A{i}", "repeat": {"from": 2147483645, "to": 2147483647}})"), "test.json",
      reg);
  ASSERT_TRUE(l) << l.errors.front();
  ASSERT_EQ(l.root->children().size(), 3u);
  EXPECT_EQ(l.root->children()[2]->name(), "A2147483647");
}

TEST(Layout, EveryFaultIsReportedNotOnlyTheFirst) {
  auto reg = layout_registry();
  auto l = engine::parse_layout(wrap(R"({"name": "A", "x": 1}, {"name": "B", "y": 2})"),
                                "test.json", reg);
  EXPECT_EQ(l.errors.size(), 2u);
}

TEST(Layout, MissingFileIsAClearError) {
  auto reg = layout_registry();
  auto l = engine::load_layout("/nonexistent/dir/none.json", reg);
  ASSERT_EQ(l.errors.size(), 1u);
  EXPECT_NE(l.errors[0].find("cannot be read"), std::string::npos);
}

// How styles, repeats and their texts combine. Styles merge in the order named, objects such
// as "image" key by key, and the object's own properties win. A repeat's value reaches the texts
// of its styles and of everything written inside it, but not the styles its children name; a
// repeat inside a repeat reads texts the outer one has already filled in.
TEST(Layout, StylesAndRepeatTextsCombineInOrder) {
  auto reg = layout_registry();
  auto l = engine::parse_layout(R"({"scene": "S",
      "styles": {
        "card": {"size": [50, 20], "image": {"color": "#102030", "shape": "rounded"},
                 "label": {"text": "card {i}", "size": 10}},
        "big": {"image": {"radius": 6}, "label": {"size": 20}},
        "tag": {"label": {"text": "tag {i}"}},
        "named": {"name": "N{i}"},
        "framed": {"children": [{"name": "Frame"}]}},
      "root": {"name": "Root", "components": ["Panel"], "children": [
        {"name": "Row{i}", "style": ["card", "big"], "image": {"color": "#405060"},
         "button": {"call": "Pick", "arg": "{i}"},
         "repeat": {"values": ["7", "8"], "pitch": [0, -30]},
         "children": [{"name": "Tag{i}_{n}", "style": "tag", "label": {"size": 4}}]},
        {"name": "Outer{i}", "repeat": {"values": ["x"]}, "children": [
          {"style": ["named", "tag"], "label": {"wrap": true, "text": "{i}{n}"},
           "repeat": {"values": ["p", "q"], "columns": 1, "row_pitch": [0, 5]}}]},
        {"name": "Box", "style": "framed", "children": [{"name": "Own"}]}]}})",
                                "test.json", reg);
  ASSERT_TRUE(l) << l.errors.front();
  const auto& kids = l.root->children();
  ASSERT_EQ(kids.size(), 4u);
  const engine::Object& row = *kids[1];
  EXPECT_EQ(row.name(), "Row8");
  EXPECT_EQ(row.size.x, 50);
  EXPECT_FLOAT_EQ(row.position.y, -30);
  EXPECT_EQ(row.image->color, (engine::Color{0x40, 0x50, 0x60, 255}));
  EXPECT_EQ(row.image->shape, engine::Shape::Rounded);
  EXPECT_EQ(row.image->radius, 6);
  EXPECT_EQ(row.label->text, "card 8");
  EXPECT_EQ(row.label->size, 20);
  EXPECT_EQ(*row.button->arg, 8);
  ASSERT_EQ(row.children().size(), 1u);
  const engine::Object& tag = *row.children()[0];
  EXPECT_EQ(tag.name(), "Tag8_2");
  EXPECT_EQ(tag.label->text, "tag {i}");
  EXPECT_EQ(tag.label->size, 4);

  const auto& inner = kids[2]->children();
  ASSERT_EQ(inner.size(), 2u);
  EXPECT_EQ(inner[1]->name(), "Nq");
  EXPECT_EQ(inner[1]->label->text, "x1");
  EXPECT_TRUE(inner[1]->label->wrap);
  EXPECT_FLOAT_EQ(inner[1]->position.y, 5);

  // Children a style gives stand in place of the object's own.
  ASSERT_EQ(kids[3]->children().size(), 1u);
  EXPECT_EQ(kids[3]->children()[0]->name(), "Frame");
}

// A repeat's faults are reported once, however many copies it makes; a copy's own faults are
// reported for each copy, and only a repeated object's own button argument becomes a number.
TEST(Layout, RepeatFaultsAreReportedOncePerRepeatAndCopyFaultsPerCopy) {
  auto reg = layout_registry();
  auto l = engine::parse_layout(wrap(R"({"name": "A{i}", "style": "none",
      "repeat": {"from": 1, "to": 3, "step": 1}, "children": [
        {"name": "B{i}", "button": {"call": "Pick", "arg": "{i}"}}]})"),
                                "test.json", reg);
  const std::vector<std::string> expected{
      "test.json: Root/A{i}: unknown style \"none\"",
      "test.json: Root/A{i}: unknown property \"repeat.step\"",
      "test.json: Root/A1/B1: bad or unknown property \"button.arg\"",
      "test.json: Root/A2/B2: bad or unknown property \"button.arg\"",
      "test.json: Root/A3/B3: bad or unknown property \"button.arg\"",
      "test.json: Root/A1/B1: button calls \"Pick\" without the argument it needs",
      "test.json: Root/A2/B2: button calls \"Pick\" without the argument it needs",
      "test.json: Root/A3/B3: button calls \"Pick\" without the argument it needs",
  };
  EXPECT_EQ(l.errors, expected);
}

}  // namespace

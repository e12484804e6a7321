// Broken content files: each is reported with its file and the JSON pointer of the bad value, and
// nothing of it is loaded.
#include <gtest/gtest.h>

#include "ContentFixture.h"

namespace kitout::test {
namespace {

struct BrokenCase {
  const char* file;  // relative to the content root; the extension says how it is loaded
  // Held by value because many rows build their text with ProbeScene, whose result is a temporary.
  std::string text;
  // For scenes this leaves out the closing "couldn't be loaded" line, which the test appends
  // itself.
  std::vector<std::string> errors;  // exact error lines, in order
};

// One Probe object (id "a", named "A") with the given fields, plus an object "b" without components.
std::string ProbeScene(const std::string& fields, const std::string& extraObjectKeys = "") {
  // The extra keys are spliced in directly after the name, so they must start with a comma, as in
  // , "layer": 40. Nothing is escaped: fields has to be a complete JSON value, unless a row wants
  // a syntax error. The length of this prefix also decides the column expected in the nesting row.
  return R"({"objects": [{"id": "a", "name": "A")" + extraObjectKeys +
         R"(, "components": [{"type": "Probe", "fields": )" + fields + R"(}]}, {"id": "b", "name": "B"}]})";
}

// Nested(2) gives [[]]. The depth must not be negative, since the cast to size_t would turn it
// into a huge count.
std::string Nested(int depth) { return std::string(static_cast<size_t>(depth), '[') + std::string(static_cast<size_t>(depth), ']'); }

// Pointer to the fields of the Probe that ProbeScene writes: object "a" comes first in the list
// and has one component. It changes if ProbeScene changes its layout.
const std::string kF = "S.scene.json#/objects/0/components/0/fields";

// Pointers follow the JSON Pointer escapes, ~ as ~0 and / as ~1, so the key a/b~ is expected as
// a~1b~0. Each row but the last expects one line. In the row that repeats both count and a/b, the
// inner a/b is reported because its second occurrence comes earlier in the text than the second
// count. The last row expects two lines, the inner file's own error before that of the file that
// refers to it.
std::vector<BrokenCase> Cases() {
  // Columns count from 1. A lone { fails at column 2, just past the end of the text. In the
  // nesting row, the document, objects, the object, components, the component and fields already
  // make six levels. The brackets of Nested start at column 90 as level 7, so the 59th, at column
  // 148, is level 65 and the first one over the limit of 64.
  return {
      {"S.scene.json", "{", {"S.scene.json#: not valid JSON at line 1, column 2"}},
      {"S.scene.json", "{\"objects\": [{\"name\": \"\xff\"}]}", {"S.scene.json#: not valid JSON at line 1, column 24"}},
      {"S.scene.json", "{\"objects\": [\n  {\"name\": \"x\"},\n  {\"name\" \"y\"}\n]}", {"S.scene.json#: not valid JSON at line 3, column 13"}},
      {"S.scene.json", R"({"objects": [], "objects": []})", {"S.scene.json#/objects: duplicate key 'objects'"}},
      {"S.scene.json", R"({"objects": [{"name": "x"}, {"id": "a", "components": [], "name": "y", "components": []}]})",
       {"S.scene.json#/objects/1/components: duplicate key 'components'"}},
      {"S.scene.json", ProbeScene(R"({"count": 1, "numbers": [[], {"a/b": 1, "a/b": 2}], "count": 2})"),
       {kF + "/numbers/1/a~1b: duplicate key 'a/b'"}},
      {"X.asset.json", R"({"type": "TestAsset", "fields": {"value": 1, "value": 2}})",
       {"X.asset.json#/fields/value: duplicate key 'value'"}},
      {"S.scene.json", "[]", {"S.scene.json#: expected an object, found a list"}},
      {"S.scene.json", R"({"objects": {}})", {"S.scene.json#/objects: expected a list, found an object"}},
      {"S.scene.json", R"({"objs": []})", {"S.scene.json#/objs: unknown key 'objs'"}},
      {"S.scene.json", R"({"objects": [{"nmae": "x"}]})", {"S.scene.json#/objects/0/nmae: unknown key 'nmae'"}},
      {"S.scene.json", R"({"objects": [{"components": [{"type": "Nope"}]}]})",
       {"S.scene.json#/objects/0/components/0/type: unknown type 'Nope'"}},
      {"S.scene.json", R"({"objects": [{"components": [{"fields": {}}]}]})",
       {"S.scene.json#/objects/0/components/0: missing 'type'"}},
      {"S.scene.json", R"({"objects": [{"components": [{"type": "Transform"}]}]})",
       {"S.scene.json#/objects/0/components/0/type: the Transform is set by 'placement'"}},
      {"S.scene.json", R"({"objects": [{"components": [{"type": "TestAsset"}]}]})",
       {"S.scene.json#/objects/0/components/0/type: 'TestAsset' is not a component"}},
      {"S.scene.json", ProbeScene(R"({"nope": 1})"), {kF + "/nope: unknown field 'nope' on Probe"}},
      {"S.scene.json", ProbeScene(R"({"a/b~": 1})"), {kF + "/a~1b~0: unknown field 'a/b~' on Probe"}},
      {"S.scene.json", ProbeScene(R"({"speed": "fast"})"), {kF + "/speed: expected a number, found a string"}},
      {"S.scene.json", ProbeScene(R"({"flag": 1})"), {kF + "/flag: expected a boolean, found an integer"}},
      {"S.scene.json", ProbeScene(R"({"count": 3000000000})"), {kF + "/count: integer out of range"}},
      {"S.scene.json", ProbeScene(R"({"count": 1.5})"), {kF + "/count: expected an integer, found a fraction"}},
      {"S.scene.json", ProbeScene(R"({"label": null})"), {kF + "/label: expected a string, found null"}},
      {"S.scene.json", ProbeScene(R"({"v3": [1, 2]})"), {kF + "/v3: expected 3 numbers [x, y, z], found a list"}},
      {"S.scene.json", ProbeScene(R"({"v3": [1, "2", 3]})"), {kF + "/v3/1: expected a number, found a string"}},
      {"S.scene.json", ProbeScene(R"({"mood": "Sad"})"), {kF + "/mood: unknown member 'Sad' of Mood"}},
      {"S.scene.json", ProbeScene(R"({"mood": 5})"), {kF + "/mood: expected a member name of Mood, found an integer"}},
      {"S.scene.json", ProbeScene(R"({"color": "#12345"})"), {kF + "/color: expected a colour \"#RRGGBB\" or \"#RRGGBBAA\""}},
      {"S.scene.json", ProbeScene(R"({"color": [1, 0, 0]})"),
       {kF + "/color: expected a colour \"#RRGGBB\", \"#RRGGBBAA\" or 4 numbers [r, g, b, a], found a list"}},
      {"S.scene.json", ProbeScene(R"({"numbers": [1, 2, "3"]})"), {kF + "/numbers/2: expected an integer, found a string"}},
      {"S.scene.json", ProbeScene(R"({"wheels": [{"radius": 1}, {"rim": 2}]})"), {kF + "/wheels/1/rim: unknown field 'rim' on Wheel"}},
      {"S.scene.json", ProbeScene(R"({"names": {"x": "y"}})"), {kF + "/names/x: expected an integer key"}},
      {"S.scene.json", ProbeScene(R"({"Twice": 3})"), {kF + "/Twice: 'Twice' of Probe is read-only"}},
      {"S.scene.json", ProbeScene(R"({"other": {"ref": "ghost"}})"), {kF + "/other/ref: no object or component with id 'ghost'"}},
      {"S.scene.json", ProbeScene(R"({"other": {"ref": "b"}})"), {kF + "/other/ref: object 'b' has no Probe"}},
      {"S.scene.json", ProbeScene(R"({"other": "a"})"),
       {kF + "/other: expected null, {\"ref\": id}, {\"asset\": path} or {\"template\": path}"}},
      {"S.scene.json", ProbeScene(R"({"asset": {"asset": "Missing"}})"), {kF + "/asset/asset: no file 'Missing.asset.json'"}},
      {"S.scene.json", ProbeScene(R"({"asset": {"asset": "../secret"}})"),
       {kF + "/asset/asset: resource path '../secret' is not allowed"}},
      {"S.scene.json", ProbeScene(R"({"asset": {"asset": "Other"}})"), {kF + "/asset/asset: 'Other' is a OtherAsset, not a TestAsset"}},
      {"S.scene.json", ProbeScene(R"({"asset": {"template": "One"}})"), {kF + "/asset/template: a TestAsset cannot hold a template"}},
      {"S.scene.json", ProbeScene(R"({"onDone": [{"target": {"ref": "a"}, "component": "Probe", "method": "Jump"}]})"),
       {kF + "/onDone/0/method: no method 'Jump' on Probe"}},
      {"S.scene.json", ProbeScene(R"({"onDone": [{"target": {"ref": "a"}, "component": "OtherProbe", "method": "Hit"}]})"),
       {kF + "/onDone/0/target: object 'a' has no OtherProbe"}},
      {"S.scene.json", ProbeScene(R"({"onDone": [{"target": {"ref": "a"}, "component": "Probe", "method": "Add", "argument": "x"}]})"),
       {kF + "/onDone/0/argument: expected an integer, found a string"}},
      {"S.scene.json", ProbeScene(R"({"onDone": [{"target": {"ref": "a"}, "component": "Probe", "method": "Add"}]})"),
       {kF + "/onDone/0/method: method 'Add' of Probe needs a constant argument"}},
      {"S.scene.json", ProbeScene(R"({"any": )" + Nested(70) + "}"), {"S.scene.json#: nested deeper than 64 levels at line 1, column 148"}},
      {"S.scene.json", ProbeScene("{}", R"(, "layer": 40)"), {"S.scene.json#/objects/0/layer: integer out of range"}},
      {"S.scene.json", ProbeScene("{}", R"(, "parent": "nobody")"), {"S.scene.json#/objects/0/parent: no object with id 'nobody'"}},
      {"S.scene.json", R"({"objects": [{"id": "a", "parent": "b"}, {"id": "b", "parent": "a"}]})",
       {"S.scene.json#/objects/0/parent: parent cycle"}},
      {"S.scene.json", R"({"objects": [{"id": "a"}, {"id": "a"}]})", {"S.scene.json#/objects/1/id: duplicate id 'a'"}},
      {"S.scene.json", R"({"objects": [{"placement": {"position": [0, 0, 0], "spin": 1}}]})",
       {"S.scene.json#/objects/0/placement/spin: unknown key 'spin'"}},
      {"Two.template.json", R"({"objects": [{"name": "x"}, {"name": "y"}]})",
       {"Two.template.json#/objects: a template has exactly one root object, not 2"}},
      {"T.template.json", R"({"objects": [{"id": "r", "components": [{"type": "Probe", "fields": {"target": {"ref": "zz"}}}]}]})",
       {"T.template.json#/objects/0/components/0/fields/target/ref: no object or component with id 'zz'"}},
      {"X.asset.json", R"({"type": "Nope"})", {"X.asset.json#/type: unknown type 'Nope'"}},
      {"X.asset.json", R"({"type": "Probe"})", {"X.asset.json#/type: 'Probe' is not a data asset"}},
      {"X.asset.json", R"({"type": "TestAsset", "fields": {"value": true}})",
       {"X.asset.json#/fields/value: expected an integer, found a boolean"}},
      {"X.asset.json", R"({"type": "TestAsset", "fields": {"links": [{"ref": "a"}]}})",
       {"X.asset.json#/fields/links/0/ref: references by id are only allowed in scenes and templates"}},
      {"X.asset.json", R"({"type": "TestAsset", "fields": {"links": [{"asset": "Broken"}]}})",
       {"Broken.asset.json#/fields/value: expected an integer, found a string",
        "X.asset.json#/fields/links/0/asset: 'Broken.asset.json' could not be loaded"}},
  };
}

class ContentErrorsTest : public ContentFixture {};

// Each row runs against the same engine and resources, so a row that left objects behind or a log
// line uncleared would disturb the ones after it. The counts are therefore taken again for every
// row.
TEST_F(ContentErrorsTest, EveryBrokenFileIsReportedWithItsPointerAndLoadsNothing) {
  // These three files stay for the whole loop because rows refer to them: Other has the wrong
  // asset type for a TestAsset field, One is a template where an asset is expected, and Broken
  // fails when another asset pulls it in.
  Write("Other.asset.json", R"({"type": "OtherAsset", "fields": {"text": "hi"}})");
  Write("One.template.json", R"({"objects": [{"name": "One"}]})");
  Write("Broken.asset.json", R"({"type": "TestAsset", "fields": {"value": "seven"}})");
  for (const BrokenCase& c : Cases()) {
    // Prints the text of the row with a failed expectation, as the rows share the same line
    // numbers here.
    SCOPED_TRACE(c.text);
    Write(c.file, c.text);
    // Errors() returns what the log has gathered, so it is emptied here for the exact comparisons
    // below to see this row alone.
    log().Clear();
    std::string file = c.file;
    size_t before = engine().SceneObjectCount();
    size_t cached = resources().LoadedCount();
    if (file.ends_with(".scene.json")) {
      // Loading takes the name without its suffix: S.scene.json is requested as "S".
      std::string name = file.substr(0, file.size() - std::string(".scene.json").size());
      // The request is accepted even though the content is broken. The errors are checked after
      // the flush, which carries out the deferred load.
      EXPECT_TRUE(engine().Scenes().LoadScene(name));
      engine().FlushDeferred();
      std::vector<std::string> expected = c.errors;
      // A failed scene load adds this summary after the detailed error, so the order of the
      // expected list matters.
      expected.push_back("Scene '" + name + "' couldn't be loaded; the scenes already loaded stay.");
      EXPECT_EQ(Errors(), expected);
      // The failed scene must not remain registered under its name, not even as an empty one.
      EXPECT_EQ(engine().Scenes().FindScene(name), nullptr);
    } else if (file.ends_with(".template.json")) {
      // Templates and assets load within the call, so no flush is needed: failure shows as a null
      // result, and the log holds just the row's own lines.
      EXPECT_EQ(resources().LoadTemplate(file.substr(0, file.size() - std::string(".template.json").size())), nullptr);
      EXPECT_EQ(Errors(), c.errors);
    } else {
      EXPECT_EQ(resources().LoadAsset(file.substr(0, file.size() - std::string(".asset.json").size())), nullptr);
      EXPECT_EQ(Errors(), c.errors);
    }
    // Checked for all three kinds: objects built before the error was found must be gone again.
    EXPECT_EQ(engine().SceneObjectCount(), before);
    // Only the files that are fine on their own may have joined the cache (the referenced asset
    // and template above).
    EXPECT_LE(resources().LoadedCount(), cached + 2);
    // Removes the row's file so that later rows cannot find it by name; the three shared files
    // remain.
    std::filesystem::remove(m_root / c.file);
  }
  // Broken was also requested through a reference in the last row. It must still come back as
  // null, not as a half-filled asset left in the cache.
  EXPECT_EQ(resources().Load<TestAsset>("Broken"), nullptr);
}

TEST_F(ContentErrorsTest, BrokenAssetDropsTheAssetsLoadedWithIt) {
  // A refers to B (fine on its own) and then to a missing asset: neither A nor B stays loaded
  // from that attempt, and B loads by itself afterwards.
  Write("A.asset.json", R"({"type": "TestAsset", "fields": {"links": [{"asset": "B"}, {"asset": "Gone"}]}})");
  // B links back to A, so the two form a cycle. While A loads, B has to accept an A that is not
  // finished yet, and B must be dropped too when A then fails.
  Write("B.asset.json", R"({"type": "TestAsset", "fields": {"value": 2, "links": [{"asset": "A"}]}})");
  EXPECT_EQ(resources().Load<TestAsset>("A"), nullptr);
  EXPECT_EQ(resources().LoadedCount(), 0u);
  // One error only, at index 1 of links: the link to B at index 0 resolved, and dropping B is not
  // reported.
  EXPECT_EQ(Errors(), std::vector<std::string>{"A.asset.json#/fields/links/1/asset: no file 'Gone.asset.json'"});
  // B still links to A, so A needs a version without the missing asset before B can load.
  Write("A.asset.json", R"({"type": "TestAsset", "fields": {"value": 1}})");
  TestAsset* b = resources().Load<TestAsset>("B");
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->value, 2);
}

TEST_F(ContentErrorsTest, RandomBytesNeverCrashTheReader) {
  // Cheap fuzzing over mutations of a valid scene: every outcome is a document or a message.
  std::string valid = ProbeScene(R"({"speed": 2, "wheels": [{"radius": 1, "hub": {"ref": "b"}}], "any": {"k": [1, 2.5, null]}})");
  // The fixed seed makes every run try the same texts, so a failure can be repeated.
  uint32_t seed = 12345;
  // A linear congruential generator. Unsigned arithmetic wraps modulo 2^32, which is well defined,
  // and each call both updates the seed and returns it.
  auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
  int documents = 0, failures = 0;
  for (int i = 0; i < 3000; ++i) {
    // Each round starts again from the valid text, so damage does not build up over rounds and
    // some texts stay readable.
    std::string text = valid;
    int edits = 1 + static_cast<int>(next() % 4);
    for (int e = 0; e < edits; ++e) {
      // The text cannot become empty, which would make this a modulo by zero: four edits erase at
      // most 8 bytes each, 32 in total, and the valid scene is far longer.
      size_t at = next() % text.size();
      switch (next() % 3) {
        case 0: text[at] = static_cast<char>(next() % 256); break;
        case 1: text.erase(at, 1 + next() % 8); break;
        // The literal has ten characters, so index 10 picks its terminating NUL and zero bytes get
        // inserted as well.
        default: text.insert(at, 1, "{}[]\",:0a-"[next() % 11]); break;
      }
    }
    std::string error;
    // The text is parsed from memory. The file name is only used to label messages, and no such
    // file is written.
    auto doc = resources().ReadDocumentText(text, "F.scene.json", ContentKind::Scene, error);
    if (doc) {
      ++documents;
    } else {
      ++failures;
      // A failure must come with a message that names the file, so a null result with an empty
      // error fails here.
      EXPECT_TRUE(error.starts_with("F.scene.json#")) << error;
    }
  }
  // Both outcomes have to occur, otherwise the loop would have tested only one side of the reader.
  EXPECT_GT(failures, 0);
  EXPECT_GT(documents, 0);
}

}  // namespace
}  // namespace kitout::test

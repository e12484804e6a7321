// Templates typed by their root component: checked when loading, their root's designer values read
// without building anything.
#include <gtest/gtest.h>

#include "ContentFixture.h"
#include "platform/data/ContentWriter.h"
#include "platform/data/Instantiate.h"
#include "platform/data/TemplateOf.h"

namespace kitout::test {
namespace {

// The component that templates in these tests must have on their root. Its member defaults matter:
// a file that leaves a field out must read back as 10 for length and 3 for lanes.
class TestChunk : public Component {
 public:
  float length = 10.0f;
  int32_t lanes = 3;
  // Points at an object inside the same template, so it has a meaning only once a copy has been
  // built.
  Ref<SceneObject> exit;
  // Typed by the class it belongs to, so chunk templates can name each other, and even themselves.
  TemplateOf<TestChunk> next;
};

// Derived chunks count as chunks.
class TestBridgeChunk : public TestChunk {
 public:
  float height = 2.0f;
};

// Holds typed templates in a list and in a single member, so both forms of field are read from an
// asset file.
class TestLevel : public DataAsset {
 public:
  std::vector<TemplateOf<TestChunk>> chunks;
  TemplateOf<TestChunk> finish;
};

// Puts the same kind of field on a component, for the tests that go through scenes, templates and
// direct setting.
class ChunkSpawner : public Component {
 public:
  TemplateOf<TestChunk> chunk;
};

void RegisterChunkTypes() {
  TypeRegistry& r = TypeRegistry::Default();
  r.Class<TestChunk>("TestChunk", "Tests.TestChunk")
      .Field("length", &TestChunk::length)
      .Field("lanes", &TestChunk::lanes)
      .Field("exit", &TestChunk::exit)
      .Field("next", &TestChunk::next);
  // Naming TestChunk as the base lets a bridge pass where a chunk is required, and lets "length"
  // and "lanes" be found on it.
  r.Class<TestBridgeChunk, TestChunk>("TestBridgeChunk", "Tests.TestBridgeChunk").Field("height", &TestBridgeChunk::height);
  r.Class<TestLevel, DataAsset>("TestLevel", "Tests.TestLevel").Field("chunks", &TestLevel::chunks).Field("finish", &TestLevel::finish);
  r.Class<ChunkSpawner>("ChunkSpawner", "Tests.ChunkSpawner").Field("chunk", &ChunkSpawner::chunk);
}

class TemplateOfTest : public ContentFixture {
 protected:
  void SetUp() override {
    ContentFixture::SetUp();
    RegisterChunkTypes();
    // "exit" refers by id to the child "End", and "lanes" is left out on purpose so that its
    // default can be tested.
    Write("Road/Straight.template.json", R"({"objects": [
      {"id": "c", "name": "Straight", "components": [{"type": "TestChunk", "fields": {"length": 12.5, "exit": {"ref": "end"}}}]},
      {"id": "end", "name": "End", "parent": "c"}]})");
    // The chunk is the second component on the root, so the check has to search them all. It is
    // also the derived type and leaves out "length", which must then come from the inherited
    // default.
    Write("Road/Bridge.template.json", R"({"objects": [{"name": "Bridge", "components": [
      {"type": "OtherProbe"}, {"type": "TestBridgeChunk", "fields": {"lanes": 2, "next": {"template": "Road/Straight"}}}]}]})");
    Write("Road/Finish.template.json", R"({"objects": [{"name": "Finish", "components": [{"type": "TestChunk", "fields": {"length": 4}}]}]})");
    // The chunk is on a child, not on the root.
    Write("Road/Nested.template.json", R"({"objects": [{"id": "r", "name": "Nested"},
      {"name": "Inner", "parent": "r", "components": [{"type": "TestChunk"}]}]})");
  }
};

TEST_F(TemplateOfTest, RootValuesAreReadWithoutInstantiating) {
  Write("Levels/One.asset.json", R"({"type": "TestLevel", "fields": {
    "chunks": [{"template": "Road/Straight"}, {"template": "Road/Bridge"}, null], "finish": {"template": "Road/Finish"}}})");
  // A null entry in the list is allowed and kept, so positions stay as written: index 2 is the
  // empty one.
  auto* level = resources().Load<TestLevel>("Levels/One");
  ASSERT_NE(level, nullptr) << ::testing::PrintToString(Errors());
  ASSERT_EQ(level->chunks.size(), 3u);
  EXPECT_EQ(level->chunks[0].Get(), resources().Load<Template>("Road/Straight"));
  EXPECT_FALSE(level->chunks[2]);

  // One lookup and its answer. An empty Value stands for anything that can't be read without
  // building.
  struct Read {
    size_t chunk;
    const char* field;
    Value expected;
  };
  const Read reads[] = {
      {0, "length", Value(12.5f)},  // set by the file
      {0, "lanes", Value(3)},       // left out: the component's default
      {1, "length", Value(10.0f)},  // a derived chunk's inherited field
      {1, "lanes", Value(2)},
      {1, "height", Value(2.0f)},  // the derived type's own field
      {0, "exit", Value()},        // a reference into the template needs a built copy
      {0, "speed", Value()},       // no such field
      {2, "length", Value()},      // no template
  };
  for (const Read& r : reads) {
    SCOPED_TRACE(std::string(r.field) + " of chunk " + std::to_string(r.chunk));
    EXPECT_EQ(level->chunks[r.chunk].RootField(r.field), r.expected);
  }
  float z = 0.0f;
  // 12.5 + 10 + 0 = 22.5: the empty entry gives an empty Value, which counts as 0. All the terms
  // are exact in floating point, so equality is fine.
  for (const auto& chunk : level->chunks) z += chunk.RootField("length").ToFloat();
  EXPECT_EQ(z, 22.5f);
  EXPECT_EQ(level->finish.RootField("length"), Value(4.0f));
  EXPECT_EQ(engine().SceneObjectCount(), 0u) << "reading designer values builds nothing";

  auto* bridge = level->chunks[1].Get();
  // Turns a plain Template pointer into a typed one after checking its root; the result is empty
  // if the check fails.
  auto next = TemplateOf<TestChunk>::From(bridge);
  ASSERT_TRUE(next);
  // The bridge's own "next" member is a typed template too, read from its document.
  Value bridgeNext = next.RootField("next");
  EXPECT_EQ(bridgeNext.AsObject(), resources().Load<Template>("Road/Straight"));

  // Returns the chunk component on the new root, not the scene object, so its fields can be used
  // at once.
  TestChunk* built = level->chunks[0].Instantiate();
  ASSERT_NE(built, nullptr);
  EXPECT_EQ(built->length, 12.5f);
  // The reference that could not be read from the document now points at the "End" child of this
  // very copy.
  EXPECT_EQ(built->exit.Get(), built->GetTransform()->Find("End")->Owner());
  // The declared type is the base, and the cast shows that the real object is a bridge. glm's
  // quaternion takes w first, so 1, 0, 0, 0 means no rotation.
  auto* bridgeBuilt = dynamic_cast<TestBridgeChunk*>(level->chunks[1].Instantiate(glm::vec3(0, 0, 12.5f), glm::quat(1, 0, 0, 0)));
  ASSERT_NE(bridgeBuilt, nullptr);
  EXPECT_EQ(bridgeBuilt->GetTransform()->Position(), glm::vec3(0, 0, 12.5f));
  EXPECT_EQ(bridgeBuilt->next.Get(), resources().Load<Template>("Road/Straight"));
  EXPECT_EQ(level->chunks[2].Instantiate(), nullptr);
}

TEST_F(TemplateOfTest, TemplatesWhoseRootLacksTheComponentAreRefused) {
  struct Case {
    const char* value;
    const char* error;
  };
  // The values are raw JSON, so the last one is a quoted string. The expected text starts with the
  // pointer inside the asset file, and the file name and '#' are added in the loop.
  const Case cases[] = {
      {R"({"template": "Road/Nested"})", "/fields/finish/template: the root of 'Road/Nested' has no TestChunk"},
      {R"({"template": "Road/Missing"})", "/fields/finish/template: no file 'Road/Missing.template.json'"},
      {R"({"asset": "Levels/Other"})", "/fields/finish/asset: a Template cannot hold an asset"},
      {R"({"ref": "c"})", "/fields/finish/ref: references by id are only allowed in scenes and templates"},
      {R"("Road/Straight")", "/fields/finish: expected null, {\"ref\": id}, {\"asset\": path} or {\"template\": path}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    // Every case rewrites the same path, so a refused asset must not be remembered, or later cases
    // would see the first one's result.
    Write("Levels/Bad.asset.json", std::string(R"({"type": "TestLevel", "fields": {"finish": )") + c.value + "}}");
    log().Clear();
    EXPECT_EQ(resources().Load<TestLevel>("Levels/Bad"), nullptr);
    EXPECT_EQ(Errors(), std::vector<std::string>{std::string("Levels/Bad.asset.json#") + c.error});
  }

  // In a scene the same check holds, and a local id is no template.
  Write("Spawn.scene.json", R"({"objects": [{"id": "s", "name": "S", "components": [
    {"type": "ChunkSpawner", "fields": {"chunk": {"template": "Road/Nested"}}}]}]})");
  log().Clear();
  std::string error;
  std::string text = R"({"objects": [{"id": "s", "components": [{"type": "ChunkSpawner", "fields": {"chunk": {"ref": "s"}}}]}]})";
  // Reading from text hands its error back through the parameter. The log, cleared above, must
  // then hold only the error from ReadScene further down.
  EXPECT_EQ(resources().ReadDocumentText(text, "Spawn.scene.json", ContentKind::Scene, error), nullptr);
  EXPECT_EQ(error, "Spawn.scene.json#/objects/0/components/0/fields/chunk/ref: object 's' has no Template");
  EXPECT_EQ(resources().ReadScene("Spawn"), nullptr);
  EXPECT_EQ(Errors(), std::vector<std::string>{
                          "Spawn.scene.json#/objects/0/components/0/fields/chunk/template: the root of 'Road/Nested' has no TestChunk"});

  // A template that refers to itself cannot be checked while it is being read: said, not skipped.
  Write("Road/Loop.template.json", R"({"objects": [{"name": "Loop", "components": [
    {"type": "TestChunk", "fields": {"next": {"template": "Road/Loop"}}}]}]})");
  log().Clear();
  // Checking the root of "next" needs the template whose reading has not finished, so the load
  // fails with its own message instead of accepting an unchecked reference.
  EXPECT_EQ(resources().Load<Template>("Road/Loop"), nullptr);
  EXPECT_EQ(Errors(), std::vector<std::string>{
                          "Road/Loop.template.json#/objects/0/components/0/fields/next/template: 'Road/Loop' is still being read "
                          "(templates that refer to each other in a cycle), so its root cannot be checked for a TestChunk"});
}

TEST_F(TemplateOfTest, MembersCheckTheRootWhenSetWriteBackAndCopy) {
  const TypeInfo* spawner = TypeRegistry::Default().Find("ChunkSpawner");
  const FieldInfo* chunk = spawner->FindField("chunk");
  ASSERT_NE(chunk, nullptr);
  // The field's type carries the required component, so code that works through the registry can
  // apply the same rule.
  EXPECT_EQ(chunk->type->RequiredRootComponent(), TypeRegistry::Default().Find("TestChunk"));
  Template* straight = resources().Load<Template>("Road/Straight");
  Template* nested = resources().Load<Template>("Road/Nested");
  ASSERT_NE(straight, nullptr);
  ASSERT_NE(nested, nullptr);

  SceneObject* holder = SceneObject::Create("Holder");
  auto* s = holder->AddComponent<ChunkSpawner>();
  // The field accessors take an untyped pointer, so the component is converted to its Object base
  // first.
  void* self = static_cast<Object*>(s);
  // Two ways to be wrong: a real Template whose root has no chunk, and an object that is no
  // Template at all. Both are refused by a false return.
  EXPECT_FALSE(chunk->set(self, Value(static_cast<const Object*>(nested))));
  EXPECT_FALSE(chunk->set(self, Value(static_cast<const Object*>(holder))));
  EXPECT_FALSE(TemplateOf<TestChunk>::From(nested));
  ASSERT_TRUE(chunk->set(self, Value(static_cast<const Object*>(straight))));
  EXPECT_EQ(s->chunk.Get(), straight);
  EXPECT_EQ(chunk->get(self).AsObject(), straight);

  std::string written = WriteTemplateJson(holder);
  std::string error;
  auto doc = resources().ReadDocumentText(written, "Holder.template.json", ContentKind::Template, error);
  ASSERT_NE(doc, nullptr) << error;
  Template again("Holder", doc);
  // The written JSON is read back and built, and its field must lead to the same loaded Template
  // object.
  EXPECT_EQ(Instantiate(again)->GetComponent<ChunkSpawner>()->chunk.Get(), straight) << written;

  // Copying a live object shares the template it refers to instead of duplicating it.
  SceneObject* copy = Instantiate(holder);
  EXPECT_EQ(copy->GetComponent<ChunkSpawner>()->chunk.Get(), straight);
  // An empty Value is a valid way to clear the field, unlike the refused values above.
  ASSERT_TRUE(chunk->set(self, Value()));
  EXPECT_FALSE(s->chunk);
}

}  // namespace
}  // namespace kitout::test

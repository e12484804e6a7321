// Scenes, templates and data assets loaded from content files; round trips through the writer.
#include <gtest/gtest.h>

#include "ContentFixture.h"
#include "platform/data/ContentDocument.h"
#include "platform/data/ContentWriter.h"
#include "platform/data/Instantiate.h"

namespace kitout::test {
namespace {

// Three nested objects, Root, Child and Hidden. References use ids, not names, and Root refers to
// child and cp before they appear in the list, so loading must create the objects before it
// resolves references. The strings given as keys in names become integers, and big needs more than
// 32 bits.
const char* kLevelScene = R"({"objects": [
  {"id": "root", "name": "Root", "tag": "Player", "layer": 3,
   "placement": {"position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2]},
   "components": [{"type": "Probe", "id": "p", "fields": {
     "flag": true, "count": -7, "big": 9000000000, "speed": 2.5, "precise": 0.1, "label": "hi", "note": null,
     "v2": [1, 2], "v3": [1, 2, 3], "q": [0, 0, 0, 1], "color": "#FF800040", "mood": "Angry",
     "numbers": [1, 2, 3], "wheels": [{"radius": 2, "hub": {"ref": "child"}}, {}],
     "weights": {"a": 0.5, "b": 1}, "names": {"9": "English", "10": "Spanish"},
     "any": {"list": [1, 2.5, "x", null, true], "big": 5000000000},
     "motor": {"power": 7, "gears": 6},
     "target": {"ref": "child"}, "other": {"ref": "cp"}, "place": {"ref": "child"},
     "asset": {"asset": "Data/Main"}, "prefab": {"template": "Ball"},
     "onDone": [{"target": {"ref": "child"}, "component": "Probe", "method": "Hit"},
                {"target": {"ref": "root"}, "component": "Probe", "method": "Add", "argument": 4}],
     "onCount": [{"target": {"ref": "child"}, "component": "Probe", "method": "Add"}]}}]},
  {"id": "child", "name": "Child", "parent": "root", "placement": {"position": [0, 1, 0]},
   "components": [{"type": "Probe", "id": "cp", "enabled": false, "fields": {"speed": 4}}]},
  {"name": "Hidden", "active": false, "parent": "child", "components": [{"type": "OtherProbe"}]}
]})";

class ContentLoadTest : public ContentFixture {
 protected:
  // The level scene refers to both files, so it cannot load without them.
  void WriteCommon() {
    Write("Data/Main.asset.json", R"({"type": "TestAsset", "fields": {"value": 42}})");
    Write("Ball.template.json", R"({"objects": [{"name": "Ball"}]})");
  }
};

TEST_F(ContentLoadTest, SceneSetsEveryKindOfFieldBeforeAwake) {
  WriteCommon();
  // Stored in a subfolder but requested below as plain "Level", so the lookup by scene name must
  // reach into folders.
  Write("Scenes/Level.scene.json", kLevelScene);
  ASSERT_TRUE(engine().Scenes().LoadScene("Level"));
  // LoadScene only queues the work; the objects exist after this flush.
  engine().FlushDeferred();
  // Compared with an empty list instead of tested for emptiness, so a failure prints the messages.
  ASSERT_EQ(Errors(), std::vector<std::string>{});
  SceneObject* root = SceneObject::Find("Root");
  SceneObject* child = SceneObject::Find("Root/Child");
  ASSERT_NE(root, nullptr);
  ASSERT_NE(child, nullptr);
  Probe* p = root->GetComponent<Probe>();
  Probe* cp = child->GetComponent<Probe>();
  ASSERT_NE(p, nullptr);
  ASSERT_NE(cp, nullptr);

  EXPECT_EQ(root->Tag(), "Player");
  EXPECT_EQ(root->Layer(), 3);
  EXPECT_EQ(root->GetTransform()->LocalPosition(), glm::vec3(1, 2, 3));
  // The angle is read back from a stored rotation, so rounding is allowed for.
  EXPECT_NEAR(root->GetTransform()->LocalEulerAngles().y, 90.0f, 1e-3f);
  EXPECT_EQ(root->GetTransform()->LocalScale(), glm::vec3(2, 2, 2));
  EXPECT_FALSE(cp->Enabled());
  // Finding a child by name works although that child is inactive.
  SceneObject* hidden = child->GetTransform()->Find("Hidden")->Owner();
  EXPECT_FALSE(hidden->ActiveSelf());

  EXPECT_TRUE(p->flag);
  EXPECT_EQ(p->count, -7);
  EXPECT_EQ(p->big, 9000000000LL);
  EXPECT_EQ(p->speed, 2.5f);
  EXPECT_EQ(p->precise, 0.1);
  EXPECT_EQ(p->label, "hi");
  EXPECT_EQ(p->note, std::nullopt);
  EXPECT_EQ(p->v2, glm::vec2(1, 2));
  EXPECT_EQ(p->v3, glm::vec3(1, 2, 3));
  // FF, 80, 00 and 40 in hex are 255, 128, 0 and 64, with alpha last.
  EXPECT_EQ(p->color, Color::FromBytes(255, 128, 0, 64));
  EXPECT_EQ(p->mood, Mood::Angry);
  EXPECT_EQ(p->numbers, (std::vector<int32_t>{1, 2, 3}));
  ASSERT_EQ(p->wheels.size(), 2u);
  EXPECT_EQ(p->wheels[0].radius, 2.0f);
  EXPECT_EQ(p->wheels[0].hub.Get(), child);
  EXPECT_EQ(p->wheels[1].radius, 0.5f) << "an omitted field keeps the record's default";
  EXPECT_EQ(p->weights, (std::map<std::string, float>{{"a", 0.5f}, {"b", 1.0f}}));
  EXPECT_EQ(p->names, (std::map<int32_t, std::string>{{9, "English"}, {10, "Spanish"}}));
  ASSERT_NE(p->any.AsMap(), nullptr);
  EXPECT_EQ(p->any.AsMap()->Find("list")->AsList()->size(), 5u);
  // 5000000000 is above the 32-bit maximum of 2147483647, so the untyped value has to widen to 64
  // bits.
  EXPECT_EQ(p->any.AsMap()->Find("big")->Kind(), ValueKind::Int64);
  EXPECT_EQ(p->motor, (Motor{7.0f, 6}));
  // target and place both use the id "child", and the type of the field decides what is stored:
  // the object here, its Transform for place. The id "cp" names a component directly.
  EXPECT_EQ(p->target.Get(), child);
  EXPECT_EQ(p->other.Get(), cp);
  EXPECT_EQ(p->place.Get(), child->GetTransform());
  ASSERT_NE(p->asset.Get(), nullptr);
  EXPECT_EQ(p->asset->value, 42);
  EXPECT_EQ(p->asset.Get(), resources().Load<TestAsset>("Data/Main")) << "assets are shared";
  ASSERT_NE(p->prefab.Get(), nullptr);
  EXPECT_EQ(p->prefab->ResourcePath(), "Ball");

  // Awake saw the fields of the other object too: the whole scene exists before the first Awake.
  EXPECT_EQ(p->speedAtAwake, 2.5f);
  // Child comes after Root in the file, so this also shows that references were resolved before
  // Awake ran.
  EXPECT_EQ(p->otherAtAwake, cp);

  // Calls Hit on the child's Probe, which is disabled but still called, and then Add on Root with
  // the constant 4.
  p->onDone.Invoke();
  EXPECT_EQ(cp->hits, 1);
  EXPECT_EQ(p->added, 4);
  // This entry has no argument in the file, so the 5 passed here reaches Add.
  p->onCount.Invoke(5);
  EXPECT_EQ(cp->added, 5);
}

TEST_F(ContentLoadTest, SceneRoundTripsThroughTheWriter) {
  WriteCommon();
  Write("Level.scene.json", kLevelScene);
  ASSERT_TRUE(engine().Scenes().LoadScene("Level"));
  engine().FlushDeferred();
  // The writer's output is compared with a second output of its own, not with the source text, so
  // layout and key order in the source do not matter.
  std::string first = WriteSceneJson(*engine().Scenes().FindScene("Level"));
  Write("Copy.scene.json", first);
  ASSERT_TRUE(engine().Scenes().LoadScene("Copy"));
  engine().FlushDeferred();
  ASSERT_EQ(Errors(), std::vector<std::string>{});
  std::string second = WriteSceneJson(*engine().Scenes().FindScene("Copy"));
  EXPECT_EQ(first, second);
  // The copy is a real scene: its references point at its own objects.
  Probe* p = SceneObject::Find("Root")->GetComponent<Probe>();
  EXPECT_EQ(p->other.Get(), SceneObject::Find("Root/Child")->GetComponent<Probe>());
  EXPECT_EQ(p->any, Value(p->any)) << "equality is structural";
}

// The car refers to its wheel in each way a field can: object, component, Transform, inside a
// record and as a callback target. The rotation has four numbers and is read as a quaternion,
// while the three in the level scene are Euler angles.
const char* kCarTemplate = R"({"objects": [
  {"id": "car", "name": "Car", "placement": {"position": [5, 0, 0], "rotation": [0, 0, 0, 1]},
   "components": [{"type": "Probe", "fields": {
     "other": {"ref": "wheelProbe"}, "target": {"ref": "wheel"}, "place": {"ref": "wheel"},
     "wheels": [{"hub": {"ref": "wheel"}}],
     "onDone": [{"target": {"ref": "wheel"}, "component": "Probe", "method": "Hit"}]}}]},
  {"id": "wheel", "name": "Wheel", "parent": "car", "placement": {"position": [0, -1, 0]},
   "components": [{"type": "Probe", "id": "wheelProbe"}]}
]})";

TEST_F(ContentLoadTest, TemplateCopiesPointIntoThemselves) {
  Write("Car.template.json", kCarTemplate);
  Template* t = resources().Load<Template>("Car");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t, resources().Load<Template>("Car"));
  SceneObject* holder = SceneObject::Create("Holder");
  // Raised by 10 so that the local and world positions of a copy placed under it differ.
  holder->GetTransform()->SetPosition({0, 10, 0});

  SceneObject* a = Instantiate(*t);
  SceneObject* b = Instantiate(*t, holder->GetTransform());
  SceneObject* c = Instantiate(*t, glm::vec3(0, 0, 7), Transform::EulerToQuat({0, 90, 0}));
  for (SceneObject* copy : {a, b, c}) {
    ASSERT_NE(copy, nullptr);
    Probe* p = copy->GetComponent<Probe>();
    SceneObject* wheel = copy->GetTransform()->Find("Wheel")->Owner();
    EXPECT_EQ(p->other.Get(), wheel->GetComponent<Probe>());
    EXPECT_EQ(p->target.Get(), wheel);
    EXPECT_EQ(p->place.Get(), wheel->GetTransform());
    EXPECT_EQ(p->wheels.at(0).hub.Get(), wheel);
    // References already pointed into the copy when Awake ran, not just after Instantiate
    // returned.
    EXPECT_EQ(p->otherAtAwake, wheel->GetComponent<Probe>());
  }
  EXPECT_EQ(a->GetTransform()->Position(), glm::vec3(5, 0, 0));
  EXPECT_EQ(a->GetTransform()->Parent(), nullptr);
  EXPECT_EQ(b->GetTransform()->Parent(), holder->GetTransform());
  // Under a parent the template's placement is taken as local, so the copy's world position would
  // be (5, 10, 0).
  EXPECT_EQ(b->GetTransform()->LocalPosition(), glm::vec3(5, 0, 0));
  // A position passed in replaces the template's (5, 0, 0) and is not added to it.
  EXPECT_EQ(c->GetTransform()->Position(), glm::vec3(0, 0, 7));

  // Callback targets are remapped per copy: only the wheel of b is hit, not that of a.
  b->GetComponent<Probe>()->onDone.Invoke();
  EXPECT_EQ(b->GetTransform()->Find("Wheel")->Owner()->GetComponent<Probe>()->hits, 1);
  EXPECT_EQ(a->GetTransform()->Find("Wheel")->Owner()->GetComponent<Probe>()->hits, 0);
}

TEST_F(ContentLoadTest, TemplateRoundTripsThroughTheWriter) {
  Write("Car.template.json", kCarTemplate);
  SceneObject* copy = Instantiate(*resources().Load<Template>("Car"));
  std::string first = WriteTemplateJson(copy);
  std::string error;
  auto doc = resources().ReadDocumentText(first, "Again.template.json", ContentKind::Template, error);
  ASSERT_NE(doc, nullptr) << error;
  // Built straight from the parsed document, without a file or the resource cache.
  Template again("Again", doc);
  EXPECT_EQ(WriteTemplateJson(Instantiate(again)), first);
}

TEST_F(ContentLoadTest, LiveCopiesRemapInternalReferencesAndKeepOuterOnes) {
  Write("Car.template.json", kCarTemplate);
  SceneObject* outside = SceneObject::Create("Outside");
  SceneObject* original = Instantiate(*resources().Load<Template>("Car"));
  Probe* op = original->GetComponent<Probe>();
  op->speed = 9.0f;  // run-time state is copied, not the file's
  // Gives the list one hub inside the copied hierarchy, at index 0, and one outside it, at index
  // 1. The first must be remapped and the second kept.
  op->wheels.push_back(Wheel{3.0f, outside});
  original->AddComponent<Unregistered>();
  // Leaves only the warnings of the copy below.
  log().Clear();

  SceneObject* copy = Instantiate(original);
  Probe* p = copy->GetComponent<Probe>();
  SceneObject* wheel = copy->GetTransform()->Find("Wheel")->Owner();
  EXPECT_EQ(p->speed, 9.0f);
  // The run-time values were in place before the copy's Awake.
  EXPECT_EQ(p->speedAtAwake, 9.0f);
  EXPECT_EQ(p->other.Get(), wheel->GetComponent<Probe>());
  EXPECT_EQ(p->place.Get(), wheel->GetTransform());
  EXPECT_EQ(p->wheels.at(0).hub.Get(), wheel);
  EXPECT_EQ(p->wheels.at(1).hub.Get(), outside);
  EXPECT_EQ(copy->GetComponent<Unregistered>(), nullptr);
  EXPECT_EQ(log().Messages(LogLevel::Warning),
            std::vector<std::string>{"Instantiate: a component of Car has no registered type and was not copied"});
  p->onDone.Invoke();
  EXPECT_EQ(wheel->GetComponent<Probe>()->hits, 1);
  EXPECT_EQ(original->GetTransform()->Find("Wheel")->Owner()->GetComponent<Probe>()->hits, 0);

  // Copying a component copies the object that owns it and returns the matching component on the
  // new object.
  Probe* wheelCopy = InstantiateComponent(original->GetTransform()->Find("Wheel")->Owner()->GetComponent<Probe>());
  ASSERT_NE(wheelCopy, nullptr);
  EXPECT_EQ(wheelCopy->Owner()->Name(), "Wheel");
  EXPECT_NE(wheelCopy->Owner(), wheel);
}

TEST_F(ContentLoadTest, AssetsAreSharedCyclesCloseAndLoadAllGoesInPathOrder) {
  Write("A.asset.json", R"({"type": "TestAsset", "fields": {"value": 1, "links": [{"asset": "Sub/B"}, {"asset": "A"}], "prefab": {"template": "Ball"}}})");
  Write("Sub/B.asset.json", R"({"type": "TestAsset", "fields": {"value": 2, "links": [{"asset": "A"}]}})");
  Write("Sub/C.asset.json", R"({"type": "OtherAsset", "fields": {"text": "c"}})");
  Write("Ball.template.json", R"({"objects": [{"name": "Ball"}]})");
  // Loading A also loads Sub/B. B links back to A, and A links to itself, so an asset must be
  // findable by its path while its own fields are still being read.
  TestAsset* a = resources().Load<TestAsset>("A");
  ASSERT_NE(a, nullptr);
  TestAsset* b = resources().Load<TestAsset>("Sub/B");
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(a->links.at(0).Get(), b);
  EXPECT_EQ(a->links.at(1).Get(), a);
  EXPECT_EQ(b->links.at(0).Get(), a);
  EXPECT_EQ(a->Name(), "A");
  EXPECT_EQ(b->ResourcePath(), "Sub/B");
  // Despite the cycle, the after-load step runs once for each asset.
  EXPECT_EQ(a->afterLoadCalls, 1);
  EXPECT_EQ(b->afterLoadCalls, 1);
  EXPECT_EQ(a->prefab.Get(), resources().Load<Template>("Ball"));

  EXPECT_EQ(resources().Load<OtherAsset>("A"), nullptr) << "a TestAsset is not an OtherAsset";
  EXPECT_EQ(resources().Load<TestAsset>("Nothing"), nullptr);
  EXPECT_EQ(resources().Load<TestAsset>("../A"), nullptr);
  // A wrong type and a missing file just give null; of the three requests, only the path that
  // leaves the content folder logs an error.
  EXPECT_EQ(Errors(), std::vector<std::string>{"Resource path '../A' is not allowed"});

  // Sub/C is left out because its type does not match; the next but one call asks for the base
  // type and counts it.
  EXPECT_EQ(resources().LoadAll<TestAsset>(""), (std::vector<TestAsset*>{a, b}));
  EXPECT_EQ(resources().LoadAll<TestAsset>("Sub"), (std::vector<TestAsset*>{b}));
  EXPECT_EQ(resources().LoadAll<DataAsset>("Sub").size(), 2u);
  EXPECT_EQ(resources().LoadAll<Template>("").size(), 1u);
  EXPECT_TRUE(resources().LoadAll<TestAsset>("Missing").empty());
  EXPECT_EQ(b->afterLoadCalls, 1) << "loaded once per run";
}

TEST_F(ContentLoadTest, CloneObjectCopiesAnAssetsFields) {
  Write("A.asset.json", R"({"type": "TestAsset", "fields": {"value": 3, "links": [{"asset": "A"}]}})");
  TestAsset* a = resources().Load<TestAsset>("A");
  // The caller owns the clone, unlike a loaded asset, which the resources hold.
  std::unique_ptr<Object> clone = CloneObject(*a);
  auto* c = dynamic_cast<TestAsset*>(clone.get());
  ASSERT_NE(c, nullptr);
  EXPECT_NE(c, a);
  EXPECT_EQ(c->value, 3);
  // The link to itself still points at the original: asset references are copied as they are, not
  // remapped as references inside a copied hierarchy are.
  EXPECT_EQ(c->links.at(0).Get(), a);
  EXPECT_EQ(WriteAssetJson(*c), WriteAssetJson(*a));
}

}  // namespace
}  // namespace kitout::test

// Physics in designer data: layers and masks by name or number, bodies, colliders and joints placed
// in a content scene, and the settings asset.
#include <gtest/gtest.h>

#include "../data/ContentFixture.h"
#include "platform/PlatformModule.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsSettings.h"
#include "platform/physics/RelativeJoint2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace kitout::test {
namespace {

// Prepares designer data that names component types and layers. The types must be registered and
// the layers named before a test loads a scene, as the data refers to both by name.
class PhysicsContentTest : public ContentFixture {
 protected:
  void SetUp() override {
    ContentFixture::SetUp();
    RegisterPlatformTypes(TypeRegistry::Default());
    Layers::SetLayerName(8, "Ground");
    Layers::SetLayerName(9, "Pickups");
  }
  void TearDown() override {
    // The names outlive a single test, so they are cleared before the base fixture is taken down,
    // in the reverse order of SetUp.
    Layers::ResetNames();
    ContentFixture::TearDown();
  }
};

TEST_F(PhysicsContentTest, LayerMasksByNameAndNumber) {
  struct Case {
    Value value;
    bool ok;
    int32_t mask;
  };
  auto list = [](std::initializer_list<Value> items) { return Value(std::make_shared<ValueList>(items)); };
  // A bare number is the mask itself, so 256 is bit 8, while a number inside a list is a layer
  // index, so 0 adds bit 0. The list of Ground, Pickups and 0 therefore gives 256 + 512 + 1 = 769.
  // One bad item, such as layer 40 in a 32-bit mask, rejects the whole list.
  const Case cases[] = {
      {Value(256), true, 256},
      {Value(-1), true, -1},
      {Value(std::string("Ground")), true, 1 << 8},
      {Value(std::string("Everything")), true, -1},
      {Value(std::string("Nothing")), true, 0},
      {list({Value(std::string("Ground")), Value(std::string("Pickups")), Value(0)}), true, (1 << 8) | (1 << 9) | 1},
      {Value(std::string("Lava")), false, 0},
      {list({Value(std::string("Ground")), Value(40)}), false, 0},
      {Value(1.5), false, 0},
      {Value(true), false, 0},
  };
  for (const Case& c : cases) {
    // Starts from a value that no case expects, so a write on the failure path would show.
    LayerMask mask = 12345;
    EXPECT_EQ(LayerMaskFromValue(c.value, mask), c.ok);
    EXPECT_EQ(mask.value, c.ok ? c.mask : 12345);  // unchanged on failure
  }
}

TEST_F(PhysicsContentTest, SceneBuildsBodiesCollidersAndJoints) {
  // The joint refers to the anchor by its id, which is separate from the object's name. The two
  // layers are given in both accepted forms, one by name and one by number.
  Write("Zone.scene.json", R"({"objects": [
    {"id": "anchor", "name": "Anchor", "layer": "Ground", "components": [
      {"type": "Rigidbody2D", "fields": {"bodyType": "Kinematic"}},
      {"type": "BoxCollider2D", "fields": {"size": [4, 1]}}]},
    {"name": "Piece", "layer": 9, "placement": {"position": [0, 3, 0]}, "components": [
      {"type": "Rigidbody2D", "fields": {"gravityScale": 0.5, "drag": 5, "mass": 2, "constraints": "FreezeRotation"}},
      {"type": "CircleCollider2D", "fields": {"radius": 0.25, "isTrigger": true}},
      {"type": "RelativeJoint2D", "fields": {"connectedBody": {"ref": "anchor"}, "autoConfigureOffset": false,
                                              "linearOffset": [1, 2], "angularOffset": 45}}]}]})");
  ASSERT_TRUE(engine().Scenes().LoadScene("Zone"));
  Step(1, 0.02f);
  // Comparing with an empty list, and not just testing for emptiness, prints the messages when
  // loading fails.
  ASSERT_EQ(Errors(), std::vector<std::string>{});
  SceneObject* anchor = SceneObject::Find("Anchor");
  SceneObject* piece = SceneObject::Find("Piece");
  EXPECT_EQ(anchor->Layer(), 8);
  auto* rb = piece->GetComponent<Rigidbody2D>();
  EXPECT_EQ(rb->GravityScale(), 0.5f);
  EXPECT_EQ(rb->Drag(), 5.0f);
  EXPECT_EQ(rb->Mass(), 2.0f);
  EXPECT_EQ(rb->Constraints(), RigidbodyConstraints2D::FreezeRotation);
  EXPECT_TRUE(piece->GetComponent<CircleCollider2D>()->IsTrigger());
  // The lookup by base class has to find the circle, and the collider has to know the body on its
  // own object.
  EXPECT_EQ(piece->GetComponent<Collider2D>()->AttachedRigidbody(), rb);
  auto* joint = piece->GetComponent<RelativeJoint2D>();
  EXPECT_EQ(joint->ConnectedBody(), anchor->GetComponent<Rigidbody2D>());
  EXPECT_TRUE(joint->IsConnected());
  // With autoConfigureOffset off, the offset from the data must survive the creation of the joint
  // and not be replaced by one taken from the placement.
  EXPECT_EQ(joint->LinearOffset(), glm::vec2(1, 2));
}

TEST_F(PhysicsContentTest, UnknownLayerNameIsReportedWithItsPointer) {
  Write("Bad.scene.json", R"({"objects": [{"name": "A", "layer": "Lava"}]})");
  engine().Scenes().LoadScene("Bad");  // queued; reading it fails
  Step(1, 0.02f);
  // The object with the bad layer must not appear in the scene at all.
  EXPECT_EQ(SceneObject::Find("A"), nullptr);
  const auto errors = Errors();
  ASSERT_FALSE(errors.empty());
  // The message must name the file, the path to the faulty field within it and the rejected name,
  // so that a designer can find the spot.
  EXPECT_NE(errors[0].find("Bad.scene.json#/objects/0/layer: unknown layer name 'Lava'"), std::string::npos) << errors[0];
}

TEST_F(PhysicsContentTest, SettingsAssetNamesLayersAndSetsGravity) {
  Write("PhysicsSettings.asset.json", R"({"type": "PhysicsSettings", "fields": {
    "layers": {"12": "Obstacles", "13": "Coins"}, "gravity2D": [0, -20],
    "ignoreCollisions": [{"a": "Coins", "b": "Coins"}]}})");
  auto* settings = resources().Load<PhysicsSettings>("PhysicsSettings");
  ASSERT_NE(settings, nullptr);
  // The names are checked before Apply is called, so loading the asset must already have set them.
  // Gravity and the ignored pairs are checked after it.
  EXPECT_EQ(Layers::NameToLayer("Obstacles"), 12);
  EXPECT_EQ(Layers::LayerToName(13), "Coins");
  settings->Apply();
  EXPECT_EQ(Physics2D::Gravity(), glm::vec2(0, -20));
  // A layer can be paired with itself: coins ignore other coins, while the pair of Obstacles and
  // Coins, which the asset does not list, still collides.
  EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(13, 13));
  EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(12, 13));
}

}  // namespace
}  // namespace kitout::test

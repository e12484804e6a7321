// Visual helpers: renderer overrides that keep what others set, job gates, the blob shadow over the
// ground, the timed camera shake, the solo camera switch and the interface camera look-up.
#include <gtest/gtest.h>

#include <memory>

#include "effects/BloblShadowController.h"
#include "effects/CameraFinder.h"
#include "effects/CameraShakeEnforcer.h"
#include "effects/GateType.h"
#include "effects/MeshProperties.h"
#include "effects/SoloVirtualCameraController.h"
#include "platform/camera/CameraBrain.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "support/GameFixture.h"

namespace kitout {
namespace {

// Checks the visual helpers by reading back what they write to renderers, virtual cameras and the
// shared solo-camera setting. The mesh, gate and shadow tests look at property blocks, which
// override a renderer's colours and textures while its shared material stays as it was. Colours
// are compared here channel by channel within 1e-4, since blending leaves rounding errors.
// Components that work in their start or update step need a Step() between the set-up and the
// checks. The shadow and shake fixtures build their scene in SetUp, and each test then moves the
// caster or starts the shake.
void ExpectColorNear(const Color& actual, const Color& expected) {
  EXPECT_NEAR(actual.r, expected.r, 1e-4f);
  EXPECT_NEAR(actual.g, expected.g, 1e-4f);
  EXPECT_NEAR(actual.b, expected.b, 1e-4f);
  EXPECT_NEAR(actual.a, expected.a, 1e-4f);
}

// Each call gives a separate texture, so comparing pointers tells which one a block holds.
std::shared_ptr<const Texture> MakeTexture() { return std::make_shared<Texture>(); }

using MeshPropertiesTest = test::GameFixture;

TEST_F(MeshPropertiesTest, ApplyColorKeepsOverridesOthersSetAndLeavesTheMaterialAlone) {
  auto* renderer = SceneObject::Create("Frame")->AddComponent<MeshRenderer>();
  auto material = std::make_shared<Material>("Shared");
  // White in the material and red in the settings: a red effective colour can then come only from
  // the property block.
  material->SetColor(colors::kWhite);
  renderer->SetSharedMaterial(material);
  // Another component gives the renderer a texture override after the settings were captured.
  MeshProperties properties;
  properties.meshRenderer = renderer;
  properties.color = colors::kRed;
  properties.Initialize();
  const auto texture = MakeTexture();
  MaterialPropertyBlock other;
  other.SetTexture("_BaseMap", texture);
  // Set after Initialize, so the block captured there lacks this texture. If ApplyColor wrote that
  // old copy back, the texture would be lost; it has to start from what the renderer holds now.
  renderer->SetPropertyBlock(other);

  properties.ApplyColor();
  EXPECT_EQ(renderer->PropertyBlock().GetTexture("_BaseMap"), texture);
  ExpectColorNear(renderer->EffectiveColor(), colors::kRed);
  ExpectColorNear(material->GetColor(), colors::kWhite);

  // A given colour is applied but not stored.
  properties.ApplyColor(colors::kBlue);
  ExpectColorNear(renderer->EffectiveColor(), colors::kBlue);
  ExpectColorNear(properties.color, colors::kRed);
  // The settings are not a component themselves; their object and transform are those of the
  // renderer they point to.
  EXPECT_EQ(properties.SceneObject(), renderer->Owner());
  EXPECT_EQ(properties.Transform(), renderer->GetTransform());
}

// The first two rows write a colour under one name and read it under the other, so "_BaseColor"
// and "_Color" must reach the same value. "_EmissionColor" is read back under its own name, as are
// the textures.
TEST_F(MeshPropertiesTest, PropertyNamesChooseWhatIsOverridden) {
  struct Case {
    const char* colorName;
    const char* textureName;
    const char* readColorAs;
  } cases[] = {{"_BaseColor", "_BaseMap", "_Color"}, {"_Color", "_MainTex", "_BaseColor"}, {"_EmissionColor", "_DetailMap", "_EmissionColor"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.colorName);
    // A new renderer for each row, so no override from an earlier row can satisfy the checks.
    auto* renderer = SceneObject::Create("Mesh")->AddComponent<MeshRenderer>();
    MeshProperties properties;  // applied without Initialize: the block is made on first use
    properties.meshRenderer = renderer;
    properties.color = colors::kGreen;
    properties.colorPropertyName = c.colorName;
    properties.texture = MakeTexture();
    properties.texturePropertyName = c.textureName;
    properties.ApplyAllProperties();
    ExpectColorNear(renderer->PropertyBlock().GetColor(c.readColorAs), colors::kGreen);
    EXPECT_EQ(renderer->PropertyBlock().GetTexture(c.textureName), properties.texture);
  }
}

// A missing renderer is allowed: both calls return normally and the look-ups give null. The block
// is still made, and it reads white although no colour was assigned.
TEST_F(MeshPropertiesTest, WithoutARendererNothingHappens) {
  MeshProperties properties;
  properties.ApplyAllProperties();
  properties.SetMeshPropertyBlock();
  EXPECT_EQ(properties.SceneObject(), nullptr);
  EXPECT_EQ(properties.Transform(), nullptr);
  ASSERT_TRUE(properties._materialPropertyBlock.has_value());
  ExpectColorNear(properties._materialPropertyBlock->GetColor("_BaseColor"), colors::kWhite);
}

// The gate stays inactive until its renderers, colours and sprite are assigned. It writes them in
// its start step, so activation alone changes nothing and the first Step() does the work.
TEST_F(MeshPropertiesTest, GateColoursBothMeshesAndShowsItsIconWhenItStarts) {
  SceneObject* gateObject = SceneObject::Create("Gate");
  gateObject->SetActive(false);
  auto* frame = SceneObject::Create("Frame", gateObject->GetTransform())->AddComponent<MeshRenderer>();
  auto* portal = SceneObject::Create("Portal", gateObject->GetTransform())->AddComponent<MeshRenderer>();
  auto* icon = SceneObject::Create("Icon", gateObject->GetTransform())->AddComponent<SpriteRenderer>();
  const auto texture = MakeTexture();
  MaterialPropertyBlock existing;
  existing.SetTexture("_BaseMap", texture);
  // The portal already carries a texture override, which must survive the gate's colouring; the
  // frame starts with no block at all.
  portal->SetPropertyBlock(existing);
  auto* gate = gateObject->AddComponent<GateType>();
  gate->meshProperties.meshRenderer = frame;
  gate->meshProperties.color = colors::kRed;
  gate->meshPortalProperties.meshRenderer = portal;
  gate->meshPortalProperties.color = colors::kBlue;
  gate->jobSpriteRenderer = icon;
  gate->jobSprite = std::make_shared<Sprite>("Police", texture);
  gateObject->SetActive(true);
  EXPECT_FALSE(frame->HasPropertyBlock());  // created, not started yet
  Step();
  ExpectColorNear(frame->EffectiveColor(), colors::kRed);
  ExpectColorNear(portal->EffectiveColor(), colors::kBlue);
  EXPECT_EQ(portal->PropertyBlock().GetTexture("_BaseMap"), texture);
  EXPECT_EQ(icon->GetSprite(), gate->jobSprite);
}

// The caster carries the controller, while the shadow is a separate object with its mesh on a
// child. The controller is given only the shadow's transform and reaches the child's renderer from
// there.
class BlobShadowTest : public test::GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    ground = SceneObject::Create("Ground");
    ground->AddComponent<BoxCollider>()->SetSize({20.0f, 1.0f, 20.0f});
    ground->GetTransform()->SetPosition({0.0f, -0.5f, 0.0f});  // top face at y = 0
    caster = SceneObject::Create("Caster");
    // Kept inactive until PlaceAt, so that tests can still change the ground or the layer mask
    // before the controller starts.
    caster->SetActive(false);
    SceneObject* shadowObject = SceneObject::Create("Shadow");
    // The controller takes its reference scale of 2 from here. The z scale is different, so a test
    // can see that it is left alone.
    shadowObject->GetTransform()->SetLocalScale({2.0f, 2.0f, 1.0f});
    SceneObject* disc = SceneObject::Create("Disc", shadowObject->GetTransform());
    renderer = disc->AddComponent<MeshRenderer>();
    auto material = std::make_shared<Material>("ShadowMaterial");
    material->SetColor(originalColor);
    renderer->SetSharedMaterial(material);
    shadow = caster->AddComponent<BloblShadowController>();
    shadow->shadowObject = shadowObject->GetTransform();
    shadow->layerMask = LayerMask::Everything();
  }

  // Puts the caster at `height` above the ground and runs the controller's start and one frame.
  void PlaceAt(float height) {
    caster->GetTransform()->SetPosition({1.0f, height, 2.0f});
    caster->SetActive(true);
    Step();
  }

  Transform* ShadowTransform() { return shadow->shadowObject.Get(); }

  // The material's own colour, from which the shadow fades as the caster rises.
  const Color originalColor{0.0f, 0.0f, 0.0f, 0.6f};
  SceneObject* ground = nullptr;
  SceneObject* caster = nullptr;
  MeshRenderer* renderer = nullptr;
  BloblShadowController* shadow = nullptr;
};

// The expected scale is 2 plus the height, capped at 2 x 1.5 = 3: height 0.2 gives 2.2, and
// heights of 1 and more give 3. The fade is the height divided by 6, capped at 1: height 3 gives
// 0.5, while 9 would give 1.5 and stays at 1.
TEST_F(BlobShadowTest, ScaleAndColourFollowTheHeightAboveTheGround) {
  struct Case {
    float height;
    float scale;      // refernceScale 2, defaults 1 and 1.5
    float fadeShare;  // of the way from the material colour to MaxHeightColor
  } cases[] = {{0.5f, 2.5f, 0.5f / 6.0f}, {0.2f, 2.2f, 0.2f / 6.0f}, {1.0f, 3.0f, 1.0f / 6.0f}, {3.0f, 3.0f, 0.5f}, {9.0f, 3.0f, 1.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.height);
    PlaceAt(c.height);
    // Still 2 after earlier rows have enlarged the shadow. If the reference were taken again from
    // the current scale, the shadow would grow from row to row.
    EXPECT_FLOAT_EQ(shadow->refernceScale, 2.0f);
    const glm::vec3 scale = ShadowTransform()->LocalScale();
    EXPECT_NEAR(scale.x, c.scale, 1e-4f);
    EXPECT_NEAR(scale.y, c.scale, 1e-4f);
    EXPECT_FLOAT_EQ(scale.z, 1.0f);
    const glm::vec3 position = ShadowTransform()->Position();
    EXPECT_NEAR(position.x, 1.0f, 1e-4f);
    // The shadow lies 0.01 above the ground's top face at y = 0, so the two surfaces do not
    // coincide.
    EXPECT_NEAR(position.y, 0.01f, 1e-4f);
    EXPECT_NEAR(position.z, 2.0f, 1e-4f);
    ExpectColorNear(renderer->PropertyBlock().GetColor("_Color"), LerpColor(originalColor, shadow->MaxHeightColor, c.fadeShare));
  }
}

TEST_F(BlobShadowTest, ShadowLiesAlongASlopedGroundNormal) {
  // Turning by 30 degrees about z tips the ground's up direction from (0, 1, 0) to about (-0.5,
  // 0.87, 0). At x = 1 the sloped face is at about y = 0.65, still below the caster at height 2.
  ground->GetTransform()->SetRotation(glm::angleAxis(glm::radians(30.0f), glm::vec3(0.0f, 0.0f, 1.0f)));
  ground->GetTransform()->SetPosition({0.0f, -0.5f, 0.0f});
  PlaceAt(2.0f);
  const glm::vec3 up = ShadowTransform()->Up();
  const glm::vec3 normal = ground->GetTransform()->Up();
  EXPECT_NEAR(up.x, normal.x, 1e-3f);
  EXPECT_NEAR(up.y, normal.y, 1e-3f);
  EXPECT_NEAR(up.z, normal.z, 1e-3f);
}

TEST_F(BlobShadowTest, NoGroundWithinRangeMakesTheShadowTransparentWhereItWas) {
  // A first frame with ground below gives the shadow a position that the later miss has to keep.
  PlaceAt(0.5f);
  const glm::vec3 before = ShadowTransform()->Position();
  caster->GetTransform()->SetPosition({1.0f, 100.5f, 2.0f});  // the top face is 100.5 units below
  Step();
  ExpectColorNear(renderer->PropertyBlock().GetColor("_Color"), colors::kClear);
  // Compared exactly, without a tolerance, because a miss must not write the position at all.
  EXPECT_EQ(ShadowTransform()->Position(), before);
}

TEST_F(BlobShadowTest, GroundOutsideTheLayerMaskIsNotGround) {
  ground->SetLayer(4);
  // The mask holds only the bit of layer 8 (256) and the ground is on layer 4 (bit 16), so they
  // share no bit and the ground is passed over even at half a unit.
  shadow->layerMask = LayerMask(1 << 8);
  PlaceAt(0.5f);
  ExpectColorNear(renderer->PropertyBlock().GetColor("_Color"), colors::kClear);
}

class CameraShakeTest : public test::GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    SceneObject* o = SceneObject::Create("ShakeCam");
    // Added before the shaker, so the camera is already there when the shaker looks for it.
    camera = o->AddComponent<VirtualCamera>();
    shake = o->AddComponent<CameraShakeEnforcer>();  // finds the camera on its own object
  }
  // Returns -1 when the camera has no noise, so a missing noise cannot pass for a shake that has
  // ended at gain 0.
  float Gain() { return camera->GetNoise() ? camera->GetNoise()->amplitudeGain : -1.0f; }

  VirtualCamera* camera = nullptr;
  CameraShakeEnforcer* shake = nullptr;
};

TEST_F(CameraShakeTest, ShakeSetsTheGainAndEndsInTheFrameTheTimerRunsOut) {
  EXPECT_EQ(shake->m_vCam.Get(), camera);
  shake->ShakeCamera();
  EXPECT_FLOAT_EQ(Gain(), 2.0f);
  EXPECT_FLOAT_EQ(shake->shaketimer, 0.2f);
  Step(3, 0.05f);  // 0.05 s left
  EXPECT_FLOAT_EQ(Gain(), 2.0f);
  Step(1, 0.05f);  // reaches 0 (within float rounding)
  // Four frames of 0.05 s should use up the 0.2 s, but rounding can leave a tiny positive rest.
  // The extra frame makes sure the timer has run out, and the check below accepts values under
  // zero.
  Step(1, 0.05f);
  EXPECT_FLOAT_EQ(Gain(), 0.0f);
  EXPECT_LE(shake->shaketimer, 0.0f);
}

// The second shake sets the timer back to 0.2 s, so 0.05 s is left after three more frames.
// Without the restart, the first shake would have ended long before the 0.3 s that have passed in
// total.
TEST_F(CameraShakeTest, ShakingAgainRestartsTheTime) {
  shake->ShakeCamera();
  Step(3, 0.05f);
  shake->ShakeCamera();
  Step(3, 0.05f);  // 0.15 s after the second shake
  EXPECT_FLOAT_EQ(Gain(), 2.0f);
  Step(2, 0.05f);
  EXPECT_FLOAT_EQ(Gain(), 0.0f);
}

TEST_F(CameraShakeTest, GivenIntensityAndTimeReplaceTheDefaults) {
  shake->ShakeCamera(5.0f, 1.0f);
  EXPECT_FLOAT_EQ(Gain(), 5.0f);
  // Ten frames make 0.9 s, just short of the given second; two more make 1.08 s and end the shake.
  // With the default time it would have ended within the first three frames.
  Step(10, 0.09f);
  EXPECT_FLOAT_EQ(Gain(), 5.0f);
  Step(2, 0.09f);
  EXPECT_FLOAT_EQ(Gain(), 0.0f);
}

using SoloCameraTest = test::GameFixture;

// The solo camera is one setting shared by all controllers, and clearing it does not ask who set
// it. Each part lets one controller set it and the other clear it: by being disabled, by the off
// call, and by being destroyed.
TEST_F(SoloCameraTest, SwitchingOffOrDisablingAnyControllerClearsTheSoloCamera) {
  auto* first = SceneObject::Create("First")->AddComponent<SoloVirtualCameraController>();
  auto* second = SceneObject::Create("Second")->AddComponent<SoloVirtualCameraController>();
  first->virtualCamera = SceneObject::Create("CamA")->AddComponent<VirtualCamera>();
  second->virtualCamera = SceneObject::Create("CamB")->AddComponent<VirtualCamera>();
  first->SetVirtualCameraAsSolo();
  EXPECT_EQ(CameraBrain::SoloCamera(), first->virtualCamera.Get());
  second->SetEnabled(false);
  EXPECT_EQ(CameraBrain::SoloCamera(), nullptr);

  second->SetEnabled(true);
  second->SetVirtualCameraAsSolo();
  EXPECT_EQ(CameraBrain::SoloCamera(), second->virtualCamera.Get());
  first->SetVirtualCameraAsSoloOff();
  EXPECT_EQ(CameraBrain::SoloCamera(), nullptr);

  first->SetVirtualCameraAsSolo();
  // Step() has to run before the check, so that the destruction is carried out and the
  // controller's disabling clears the camera.
  Object::Destroy(second->Owner());
  Step();
  EXPECT_EQ(CameraBrain::SoloCamera(), nullptr);
}

using CameraFinderTest = test::GameFixture;

TEST_F(CameraFinderTest, FindsTheFirstEnabledCameraWithTheTagElseTheMainCamera) {
  SceneObject* mainObject = SceneObject::Create("Main");
  mainObject->SetTag("MainCamera");
  auto* mainCamera = mainObject->AddComponent<Camera>();
  SceneObject* offObject = SceneObject::Create("UI off");
  offObject->SetTag("UICamera");
  offObject->AddComponent<Camera>()->SetEnabled(false);
  // The only camera with the tag is disabled and therefore skipped, which leaves the main camera
  // as the answer.
  EXPECT_EQ(CameraFinder::GetCamera("UICamera"), mainCamera);
  EXPECT_EQ(CameraFinder::UICamera(), mainCamera);  // cached

  SceneObject* uiObject = SceneObject::Create("UI");
  uiObject->SetTag("UICamera");
  auto* uiCamera = uiObject->AddComponent<Camera>();
  SceneObject* second = SceneObject::Create("UI 2");
  second->SetTag("UICamera");
  second->AddComponent<Camera>();
  // Two enabled cameras now carry the tag, and the one created first wins. GetCamera searches
  // afresh on each call, unlike UICamera, which keeps its earlier answer even though a better
  // match exists.
  EXPECT_EQ(CameraFinder::GetCamera("UICamera"), uiCamera);
  EXPECT_EQ(CameraFinder::UICamera(), mainCamera);  // the cached one is still there

  Object::Destroy(mainObject);
  Step();
  EXPECT_EQ(CameraFinder::UICamera(), uiCamera);  // looked up again once the cached one is gone
  // With the main camera destroyed there is no fallback left, so an unknown tag gives null.
  EXPECT_EQ(CameraFinder::GetCamera("Nothing"), nullptr);
}

}  // namespace
}  // namespace kitout

/*
 * Checks that component members can be written and read by name through the type registry, and
 * that such writes obey the same rules as the components' own setters. The fixture fills a
 * registry of its own with the render, UI, camera, animation and audio types. The tests then write
 * a value by field name, look at the boolean result, and read the component directly to see what
 * arrived. Refused writes matter as much as accepted ones: they have to return false and leave the
 * old value in place.
 */
#include <gtest/gtest.h>

#include "platform/animation/AnimationRegistration.h"
#include "platform/audio/AudioRegistration.h"
#include "platform/camera/CameraBrain.h"
#include "platform/camera/CameraRegistration.h"
#include "platform/data/TypeRegistry.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/Camera.h"
#include "platform/ui/Image.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderRegistration.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiRegistration.h"
#include "support/EngineFixture.h"

namespace kitout::test {
namespace {

class SceneRegistrationTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    RegisterRenderTypes(registry);
    RegisterUiTypes(registry);
    RegisterCameraTypes(registry);
    RegisterAnimationTypes(registry);
    RegisterAudioTypes(registry);
  }
  // Sets a member through the registry, as content loading does.
  bool Set(Object* o, const char* field, const Value& v) {
    // False covers several failures: an unregistered type, an unknown field, a field without a
    // setter, and a setter that refuses the value. The setter receives the address of the Object
    // base, not that of the concrete component.
    const TypeInfo* type = registry.TypeOfObject(o);
    if (!type) return false;
    const FieldInfo* f = type->FindField(field);
    return f && f->set && f->set(static_cast<void*>(o), v);
  }
  Value Get(Object* o, const char* field) {
    // The object's type must be registered, as the result of the lookup is used directly; an
    // unknown field gives an empty value.
    const FieldInfo* f = registry.TypeOfObject(o)->FindField(field);
    return f ? f->get(static_cast<const void*>(o)) : Value();
  }
  TypeRegistry registry;
};

TEST_F(SceneRegistrationTest, DesignerValuesReachTheModelsWithTheirRules) {
  SceneObject* o = SceneObject::Create("o");
  auto* group = o->AddComponent<CanvasGroup>();
  auto* slider = o->AddComponent<Slider>();
  auto* camera = o->AddComponent<Camera>();
  auto* particles = o->AddComponent<ParticleSystem>();
  const TypeInfo* stopAction = registry.Find("ParticleSystemStopAction");
  ASSERT_TRUE(stopAction);

  EXPECT_TRUE(Set(group, "alpha", 3.0f));
  EXPECT_FLOAT_EQ(group->Alpha(), 1.0f);  // the setter's clamp applies to designer data too
  // The maximum goes in first because the value is limited by the maximum in force: 9 becomes 4.
  EXPECT_TRUE(Set(slider, "maxValue", 4.0f));
  EXPECT_TRUE(Set(slider, "value", 9.0f));
  EXPECT_FLOAT_EQ(slider->Value(), 4.0f);
  EXPECT_TRUE(Set(slider, "interactable", false));  // inherited from Selectable
  EXPECT_FALSE(slider->Interactable());
  EXPECT_TRUE(Set(camera, "fieldOfView", 40.0f));
  EXPECT_FLOAT_EQ(camera->FieldOfView(), 40.0f);
  const TypeInfo* viewRect = registry.Find("ViewRect");
  ASSERT_TRUE(viewRect);
  // A struct travels as a record, its type description paired with a shared pointer to the data,
  // so the type has to be found in the registry first.
  EXPECT_TRUE(Set(camera, "rect", RecordValue(viewRect, std::make_shared<ViewRect>(ViewRect{0.75f, 0.1f, 0.25f, 0.5f}))));
  EXPECT_FLOAT_EQ(camera->Rect().x, 0.75f);
  EXPECT_FLOAT_EQ(camera->Rect().y, 0.1f);
  EXPECT_FLOAT_EQ(camera->Rect().width, 0.25f);
  EXPECT_FLOAT_EQ(camera->Rect().height, 0.5f);
  EXPECT_TRUE(Set(particles, "stopAction", EnumValue{stopAction, 1}));
  EXPECT_EQ(particles->Main().stopAction, ParticleSystemStopAction::Disable);
  const TypeInfo* minMax = registry.Find("MinMaxCurve");
  ASSERT_TRUE(minMax);
  // Comparing the whole curve afterwards shows that the scalar and both constant curves survive
  // the trip through the record.
  MinMaxCurve twoCurves(0.5f, Curve::Constant(0, 1, 1), Curve::Constant(0, 1, 3));
  EXPECT_TRUE(Set(particles, "startSize", RecordValue(minMax, std::make_shared<MinMaxCurve>(twoCurves))));
  EXPECT_EQ(particles->Main().startSize, twoCurves);
  EXPECT_FALSE(Set(group, "alpha", "opaque"));  // wrong type refused
  EXPECT_FALSE(Set(group, "nonsense", 1.0f));
  // Enum names are looked up by value, not by position in a list, so widely spaced values have to
  // work.
  EXPECT_EQ(registry.Find("TextAlignment")->EnumName(4097), "MidlineLeft");
  EXPECT_EQ(registry.Find("TextAlignment")->EnumName(514), "Center");

  auto* label = SceneObject::Create("label")->AddComponent<RichText>();
  auto bold = std::make_shared<FontAsset>("Bold", std::vector<FontAsset::Face>{{"Bold", "/fonts/DejaVuSans-Bold.ttf", 0}});
  // Only a raw pointer is passed, yet the label has to end up sharing ownership of the font, which
  // is why the asset is made with make_shared.
  EXPECT_TRUE(Set(label, "font", static_cast<const Object*>(bold.get())));
  ASSERT_TRUE(label->Font());
  EXPECT_EQ(label->Font()->FaceFile(), "/fonts/DejaVuSans-Bold.ttf");
  EXPECT_EQ(Get(label, "font").AsObject(), bold.get());
  EXPECT_TRUE(Set(label, "text", "<b>Go</b>"));
  EXPECT_EQ(label->PlainText(), "Go");  // the plain text follows designer data too
  EXPECT_TRUE(Set(label, "fontSizeMin", 12.0f));
  // A size of -3 is raised to 1, the lower limit, and is not lifted to the minimum of 12 set just
  // before.
  EXPECT_TRUE(Set(label, "fontSizeMax", -3.0f));
  EXPECT_FLOAT_EQ(label->FontSizeMin(), 12.0f);
  EXPECT_FLOAT_EQ(label->FontSizeMax(), 1.0f);

  auto* brainObject = SceneObject::Create("brain");
  auto* brain = brainObject->AddComponent<CameraBrain>();
  const TypeInfo* blendType = registry.Find("CameraBlendDefinition");
  ASSERT_TRUE(blendType);
  Value blend = Get(brain, "defaultBlend");
  // The record has to carry the very description the registry holds, so the pointers are compared
  // rather than names.
  EXPECT_EQ(blend.AsRecord()->Type(), blendType);
  // The remaining lookups sample members from the camera, animation, audio and UI registrations; a
  // null result means the type was registered without that member.
  EXPECT_TRUE(registry.Find("VirtualCamera")->FindField("composerScreenPosition"));
  EXPECT_TRUE(registry.Find("AnimationPlayer")->FindMethod("Play"));
  EXPECT_TRUE(registry.Find("AudioSource")->FindField("volume"));
  EXPECT_TRUE(registry.Find("Button")->FindField("onClick"));
  EXPECT_TRUE(registry.Find("VerticalLayoutGroup")->FindField("spacing"));
}

TEST_F(SceneRegistrationTest, SharedAssetMembersHoldAssetsAndRefuseOtherKinds) {
  auto sprite = std::make_shared<Sprite>("coin", nullptr, glm::vec4(0, 0, 8, 8));
  const float samples[] = {0.0f, 0.5f};
  AudioClipPtr clip = AudioClip::Create("coin", samples, 1, 100);
  SceneObject* o = SceneObject::Create("o");
  auto* image = o->AddComponent<Image>();
  auto* source = o->AddComponent<AudioSource>();
  EXPECT_TRUE(Set(image, "sprite", static_cast<const Object*>(sprite.get())));
  EXPECT_EQ(image->GetSprite(), sprite);
  EXPECT_EQ(Get(image, "sprite").AsObject(), sprite.get());
  EXPECT_TRUE(Set(source, "clip", static_cast<const Object*>(clip.get())));
  ASSERT_TRUE(source->Clip());
  // The two samples given above make two frames, so the count confirms that the source holds this
  // clip.
  EXPECT_EQ(source->Clip()->Frames(), 2);
  EXPECT_FALSE(Set(image, "sprite", static_cast<const Object*>(clip.get())));  // not a sprite
  EXPECT_FALSE(Set(image, "sprite", "ui/coin"));                                 // names are not assets
  // Both refused writes have to leave the earlier sprite in place rather than clear it.
  EXPECT_EQ(image->GetSprite(), sprite);
  // An asset not held by a shared pointer cannot be shared by a component.
  Sprite loose("loose", nullptr);
  EXPECT_FALSE(Set(image, "sprite", static_cast<const Object*>(&loose)));
  // An empty value is the accepted way to clear an asset member, unlike a value of the wrong kind.
  EXPECT_TRUE(Set(image, "sprite", Value()));
  EXPECT_EQ(image->GetSprite(), nullptr);
}

}  // namespace
}  // namespace kitout::test

// The scene, camera, variable and character steps of the scripting extensions: arithmetic with its
// rounding, the two conditions, lighting and its restore, shadows on real time, texts, tweens, child
// objects and the camera rig settings.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/camera/CameraBrain.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/render/RenderSettings.h"
#include "platform/script/ActionList.h"
#include "platform/script/Character.h"
#include "platform/script/GlobalVariablesManager.h"
#include "platform/tween/TweenAnimation.h"
#include "platform/ui/Image.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Shadow.h"
#include "scripting/CameraActions.h"
#include "scripting/SceneActions.h"
#include "scripting/VariableActions.h"
#include "support/GameFixture.h"

namespace kitout {
namespace {

class SceneActionsTest : public test::GameFixture {
 protected:
  // Defining a name that already exists replaces its value, which the tests use to change a
  // variable between cases.
  void DefineNumber(const std::string& name, float value) {
    Variable v;
    v.name = name;
    v.type = VariableType::Number;
    v.number = value;
    GlobalVariablesManager::Instance()->Define(v);
  }
  float Number(const std::string& name) { return GlobalVariablesManager::Instance()->Get(name).ToFloat(); }
  static VariableReference Global(const std::string& name) {
    VariableReference r;
    r.name = name;
    return r;
  }
  static NumberProperty Constant(float v) { return NumberProperty{v, {}}; }

  // Runs one action in a list of its own; true when the run finished within the call.
  template <class A>
  bool RunAlone(const A& action, SceneObject* on = nullptr) {
    // The list is made on the first call and reused afterwards, so the object passed in matters
    // only that first time.
    if (!list) list = (on ? on : SceneObject::Create("Script"))->AddComponent<ActionList>();
    // The old actions are thrown away here, so a run that is still waiting has to be stepped to
    // its end before the next call.
    list->actions.clear();
    // The list gets its own copy of the action; changing the caller's action later has no effect
    // until it is run again.
    list->actions.push_back(Polymorphic<IAction>(action));
    list->Execute();
    return !list->IsRunning();
  }

  ActionList* list = nullptr;
};

TEST_F(SceneActionsTest, SubtractionRoundsHalvesToEvenAndMultiplicationKeepsFloats) {
  // Each operand is rounded before the subtraction, with halves going to the even neighbour: 7.5 -
  // 2.5 becomes 8 - 2 = 6, not 5. Likewise 2.5 becomes 2 while 3.5 becomes 4, and -1.5 - 1.4
  // becomes -2 - 1 = -3.
  struct Case {
    float number, value, difference;
  } cases[] = {{7.5f, 2.5f, 6.0f}, {3.5f, 0.0f, 4.0f}, {2.5f, 0.0f, 2.0f}, {-1.5f, 1.4f, -3.0f}};
  DefineNumber("result", 0.0f);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    ActionSubtractByNumberAndSetResult subtract;
    subtract.result = Global("result");
    subtract.numberToSubstract = Constant(c.number);
    subtract.value = Constant(c.value);
    EXPECT_TRUE(RunAlone(subtract));
    EXPECT_FLOAT_EQ(Number("result"), c.difference);
  }
  // Nothing is rounded here: 2.5 * 1.5 has to stay 3.75.
  ActionVariableMultiplicationHelper multiply;
  multiply.result = Global("result");
  multiply.multiplied = Constant(2.5f);
  multiply.value = Constant(1.5f);
  EXPECT_TRUE(RunAlone(multiply));
  EXPECT_FLOAT_EQ(Number("result"), 3.75f);
}

TEST_F(SceneActionsTest, CopyingAVariableCopiesAnyValueAndNeedsBothEnds) {
  DefineNumber("source", 42.0f);
  DefineNumber("target", 1.0f);
  ActionSetVariableNumberToOtherVariable copy;
  // With only the source set, the action finishes at once and writes nothing, so the target keeps
  // its 1.
  copy.sourceVariable = Global("source");
  EXPECT_TRUE(RunAlone(copy));
  EXPECT_FLOAT_EQ(Number("target"), 1.0f);
  copy.targetVariable = Global("target");
  EXPECT_TRUE(RunAlone(copy));
  EXPECT_FLOAT_EQ(Number("target"), 42.0f);
  Variable text;
  text.name = "name";
  text.type = VariableType::String;
  text.text = "Kit";
  GlobalVariablesManager::Instance()->Define(text);
  // The manager keeps its own copy of a defined variable, so the same local can be renamed and
  // emptied for the second one without touching the first.
  text.name = "copy";
  text.text = "";
  GlobalVariablesManager::Instance()->Define(text);
  copy.sourceVariable = Global("name");
  copy.targetVariable = Global("copy");
  EXPECT_TRUE(RunAlone(copy));
  EXPECT_EQ(GlobalVariablesManager::Instance()->Get("copy").ToText(), "Kit");
}

TEST_F(SceneActionsTest, RemainderIsZeroOnlyForNonZeroMultiples) {
  // Zero is turned down although its remainder is zero, and a zero denominator gives false instead
  // of an error. The remainder works on fractions and negative numbers: 7.5 is three times 2.5,
  // and -9 is a multiple of 3.
  struct Case {
    float a, d;
    bool expected;
  } cases[] = {{0.0f, 3.0f, false}, {6.0f, 3.0f, true}, {7.0f, 3.0f, false}, {6.0f, 0.0f, false}, {-9.0f, 3.0f, true}, {7.5f, 2.5f, true}};
  DefineNumber("n", 0.0f);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.a << " / " << c.d);
    DefineNumber("n", c.a);
    ConditionVariableNumberRemainderisZero condition;
    condition.variable = Global("n");
    condition.denominator = Constant(c.d);
    EXPECT_EQ(condition.Check(nullptr), c.expected);
  }
}

TEST_F(SceneActionsTest, ChildCountComparisons) {
  SceneObject* parent = SceneObject::Create("Parent");
  for (int i = 0; i < 3; ++i) SceneObject::Create("Child", parent->GetTransform());
  // The parent has three children. Only EqualInteger brings the compared number to a whole one:
  // 3.4 becomes 3 and matches, while 2.5 becomes 2 and does not. The other comparisons use the
  // number as it stands, so 3 is greater than 2.9 and not equal to 3.4.
  struct Case {
    ChildCountComparison comparison;
    float compareTo;
    bool expected;
  } cases[] = {{ChildCountComparison::Less, 4.0f, true},          {ChildCountComparison::Less, 3.0f, false},
               {ChildCountComparison::Equal, 3.0f, true},         {ChildCountComparison::Equal, 3.4f, false},
               {ChildCountComparison::EqualInteger, 3.4f, true},  {ChildCountComparison::EqualInteger, 2.5f, false},
               {ChildCountComparison::LessOrEqual, 3.0f, true},   {ChildCountComparison::Greater, 3.0f, false},
               {ChildCountComparison::Greater, 2.9f, true},       {ChildCountComparison::GreaterOrEqual, 3.0f, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.comparison) << " " << c.compareTo);
    ConditionCompareChildCount condition;
    condition.comparison = c.comparison;
    condition.variable.value = parent;
    condition.compareTo = Constant(c.compareTo);
    EXPECT_EQ(condition.Check(nullptr), c.expected);
  }
}

TEST_F(SceneActionsTest, AmbientColourIsRestoredWhenItsListGoesAway) {
  const Color before = RenderSettings::AmbientLight();
  ActionAmbientColor ambient;  // created now: remembers `before`
  ambient.color = colors::kRed;
  SceneObject* holder = SceneObject::Create("Lighting");
  // The list sits on this holder, so destroying the holder takes the list and its action with it,
  // which triggers the restore.
  EXPECT_TRUE(RunAlone(ambient, holder));
  EXPECT_EQ(RenderSettings::AmbientLight(), colors::kRed);
  list->Execute();  // a second run adds no second restore
  Object::Destroy(holder);
  // The destruction takes effect during this step. The list pointer of the fixture is stale from
  // here on, so no further action may be run in this test.
  Step();
  EXPECT_EQ(RenderSettings::AmbientLight(), before);
}

TEST_F(SceneActionsTest, ShadowColourIsInstantWithoutDurationAndFadesOnRealTimeWithOne) {
  auto* shadow = SceneObject::Create("Label")->AddComponent<Shadow>();
  shadow->SetEffectColor(colors::kWhite);
  ActionShadowColor darken;
  darken.graphic = shadow;
  // Darkness takes its share away from each colour channel: white at 0.5 leaves 0.5, while alpha
  // stays at 1.
  darken.darknessPercent = 0.5f;
  EXPECT_TRUE(RunAlone(darken));
  EXPECT_EQ(shadow->EffectColor(), (Color{0.5f, 0.5f, 0.5f, 1.0f}));

  shadow->SetEffectColor(colors::kWhite);
  darken.darknessPercent = 1.0f;
  darken.duration = 1.0f;
  Time::SetTimeScale(0.0f);  // paused: the fade still runs
  // With a duration set, the list has to stay busy until the fade ends, so the call returns before
  // the run is finished.
  EXPECT_FALSE(RunAlone(darken));
  Step(25, 0.02f);  // half a second
  // The tolerance of 0.03 leaves room for one frame more or less, as a step of 0.02 s changes the
  // colour by 0.02.
  EXPECT_NEAR(shadow->EffectColor().r, 0.5f, 0.03f);
  // This brings the total to 1.1 s, past the fade of 1 s, so the colour has to be exactly black
  // and not merely close to it.
  Step(30, 0.02f);
  EXPECT_EQ(shadow->EffectColor(), colors::kBlack);
  // The list may need further frames to notice that the fade is over, so its end is checked only
  // after these steps.
  Step(2, 0.02f);
  EXPECT_FALSE(list->IsRunning());
}

TEST_F(SceneActionsTest, TextFormatsTheVariableAsANumber) {
  auto* label = SceneObject::Create("Label")->AddComponent<RichText>();
  DefineNumber("money", 12.345f);
  ActionChangeTextOnRichText write;
  write.text = label;
  // The placeholder asks for one decimal, so 12.345 is written as 12.3.
  write.content = "Money: {0:F1}";
  write.variable.variable = Global("money");
  EXPECT_TRUE(RunAlone(write));
  EXPECT_EQ(label->GetText(), "Money: 12.3");
}

TEST_F(SceneActionsTest, SettersOfFrameRateVolumeAndFill) {
  // Frame rate and volume are settings of the whole engine and are read back from static
  // functions, while the fill amount belongs to one image.
  ActionSetTargetFramerate rate;
  rate.targetFramerate = 30;
  EXPECT_TRUE(RunAlone(rate));
  EXPECT_EQ(Time::TargetFrameRate(), 30);
  ActionMasterVolume volume;
  volume.volume = 0.25f;
  EXPECT_TRUE(RunAlone(volume));
  EXPECT_FLOAT_EQ(AudioListener::Volume(), 0.25f);
  auto* image = SceneObject::Create("Bar")->AddComponent<Image>();
  ActionSetImageFillAmount fill;
  fill.image = image;
  fill.amount = Constant(0.3f);
  EXPECT_TRUE(RunAlone(fill));
  EXPECT_FLOAT_EQ(image->FillAmount(), 0.3f);
}

TEST_F(SceneActionsTest, TweenSettersChangeTheComponentAndPlayIt) {
  SceneObject* o = SceneObject::Create("Pulse");
  auto* tween = o->AddComponent<TweenAnimation>();
  // Automatic play is off, so only the actions can start the tween.
  tween->autoPlay = false;
  tween->animationType = TweenAnimation::AnimationType::UniformScale;
  ActionSetTweenEndValue end;
  end.tweenAnimation = tween;
  end.amount = Constant(3.0f);
  end.createTween = true;
  EXPECT_TRUE(RunAlone(end));
  ActionSetTweenTimeValue time;
  time.tweenAnimation = tween;
  time.amount = Constant(0.5f);
  // Both setters play the tween, so this second one has to start it again with the new duration
  // while keeping the end value of 3 from the first.
  time.createTween = true;
  EXPECT_TRUE(RunAlone(time));
  EXPECT_FLOAT_EQ(tween->endValueFloat, 3.0f);
  EXPECT_FLOAT_EQ(tween->duration, 0.5f);
  // These 0.8 s exceed the duration of 0.5 s, so the scale has to have arrived at its end value.
  Step(40, 0.02f);
  EXPECT_NEAR(o->GetTransform()->LocalScale().x, 3.0f, 1e-3f);
}

TEST_F(SceneActionsTest, ChildrenAreDestroyedOrUnparentedAndTheListWaitsAFrame) {
  SceneObject* parent = SceneObject::Create("Parent");
  parent->GetTransform()->SetPosition({5.0f, 0.0f, 0.0f});
  // These references turn false once their object is destroyed, which is how the end of the test
  // tells that the children are gone.
  std::vector<Ref<SceneObject>> children;
  for (int i = 0; i < 3; ++i) {
    SceneObject* child = SceneObject::Create("Child", parent->GetTransform());
    child->GetTransform()->SetLocalPosition({0.0f, static_cast<float>(i), 0.0f});
    children.emplace_back(child);
  }
  ActionUnparentAllChildren unparent;
  EXPECT_FALSE(RunAlone(unparent)) << "no parent set: nothing happens, but the list still waits";
  Step();
  EXPECT_FALSE(list->IsRunning());
  unparent.parentObject = parent;
  // The children are detached within the call itself; the false result only means that the list
  // waits one more frame.
  EXPECT_FALSE(RunAlone(unparent));
  EXPECT_EQ(parent->GetTransform()->ChildCount(), 0u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(children[i]->GetTransform()->Parent(), nullptr);
    // The world position is kept on detaching: local (0, i, 0) under a parent at x = 5 has to
    // become (5, i, 0).
    EXPECT_EQ(children[i]->GetTransform()->Position(), glm::vec3(5.0f, static_cast<float>(i), 0.0f));
  }
  Step();
  // The children go back under the parent so that the same three can be used for the destroy
  // action.
  for (auto& child : children) child->GetTransform()->SetParent(parent->GetTransform());
  ActionDestroyAllChildren destroy;
  destroy.parentObject = parent;
  EXPECT_FALSE(RunAlone(destroy));
  // The references are checked only after this step, which both carries out the destruction and
  // ends the one-frame wait.
  Step();
  for (auto& child : children) EXPECT_FALSE(child);
  EXPECT_FALSE(list->IsRunning());
}

TEST_F(SceneActionsTest, CameraRigSettings) {
  SceneObject* hero = SceneObject::Create("Hero");
  // The follow and look-at actions below name no target of their own, so they have to fall back on
  // the player set here.
  Character::SetPlayer(hero->AddComponent<Character>());
  auto* camera = SceneObject::Create("Cam")->AddComponent<VirtualCamera>();
  ActionCameraFollow follow;
  follow.virtualCamera = camera;
  EXPECT_TRUE(RunAlone(follow));
  EXPECT_EQ(camera->Follow(), hero->GetTransform());
  ActionCameraLookAt look;
  look.virtualCamera = camera;
  EXPECT_TRUE(RunAlone(look));
  EXPECT_EQ(camera->LookAt(), hero->GetTransform());

  ActionCameraComposerScreenOffset offset;
  offset.cameraOffset = camera;
  offset.screenOffset = {0.25f, 0.75f};
  EXPECT_FALSE(RunAlone(offset)) << "no composer: a one-frame wait";
  Step();
  // The composer is added only after the first run has shown that the offset action copes without
  // one.
  camera->AddComposer();
  EXPECT_TRUE(RunAlone(offset));
  EXPECT_FLOAT_EQ(camera->GetComposer()->screenX, 0.25f);
  EXPECT_FLOAT_EQ(camera->GetComposer()->screenY, 0.75f);

  ActionCameraLens lens;
  // Without a camera the lens action changes nothing and waits one frame, which the step below
  // lets pass.
  EXPECT_FALSE(RunAlone(lens));
  Step();
  lens.cameraOffset = camera;
  lens.fieldOfView = 30.0f;
  lens.duration = 0.5f;
  EXPECT_TRUE(RunAlone(lens)) << "finishes without waiting for the tween";
  // The tween runs on outside the list, so right after the call the lens still has its starting
  // value of 60.
  EXPECT_FLOAT_EQ(camera->Lens().fieldOfView, 60.0f);
  // The 0.6 s exceed the tween's 0.5 s, so the field of view has to have reached 30.
  Step(30, 0.02f);
  EXPECT_NEAR(camera->Lens().fieldOfView, 30.0f, 1e-3f);

  auto* brain = SceneObject::Create("Main")->AddComponent<CameraBrain>();
  ActionCameraBlendStyle blend;
  blend.cameraDirector = brain;
  blend.blend = {CameraBlendDefinition::Style::Linear, 0.5f};
  EXPECT_TRUE(RunAlone(blend));
  EXPECT_EQ(brain->DefaultBlend(), blend.blend);
  // A newly made action carries its own default blend, independent of the one just given to the
  // brain.
  EXPECT_EQ(ActionCameraBlendStyle().blend, (CameraBlendDefinition{CameraBlendDefinition::Style::EaseInOut, 2.0f}));
}

}  // namespace
}  // namespace kitout

// Animation clips, controllers and cutscenes read from content assets and named by scenes.
#include <gtest/gtest.h>

#include "../data/ContentFixture.h"
#include "platform/PlatformModule.h"
#include "platform/animation/AnimationClipData.h"
#include "platform/animation/AnimationControllerData.h"
#include "platform/animation/AnimationPlayer.h"
#include "platform/animation/CutsceneData.h"

namespace kitout::test {
namespace {

// "Body" moves along x from 0 to `to` over 2 seconds (tangents make the curve a straight line).
std::string MoveClip(float to, bool loop) {
  // The slope is the rise per second over the 2 second clip, so `to` = 10 gives 5. Both keys use
  // it as their tangent, so x can be worked out as slope times seconds.
  const std::string slope = std::to_string(to / 2.0f);
  // The flag is wrapped in std::string because two plain character pointers cannot be joined with
  // +. It goes in unquoted, as a JSON boolean.
  return R"({"type": "AnimationClip", "fields": {"length": 2, "loop": )" + std::string(loop ? "true" : "false") +
         R"(, "tracks": [{"path": "Body", "property": "localPosition.x", "curve": {"keys": [
           {"time": 0, "value": 0, "outTangent": )" + slope + R"(},
           {"time": 2, "value": )" + std::to_string(to) + R"(, "inTangent": )" + slope + R"(}]}}]}})";
}

// "Open" is the default but stands second, so starting in it can be told apart from starting in
// the first state. Its speed of 2 plays the 2 second clip in one second.
const char* kDoorController = R"({"type": "AnimationController", "fields": {"name": "Door", "layers": [
  {"name": "Base", "defaultState": "Open", "states": [
    {"name": "Idle", "clip": {"asset": "Anim/Idle"}},
    {"name": "Open", "clip": {"asset": "Anim/Open"}, "speed": 2}]}]}})";

// The door's clip covers seconds 1 to 3 and the lamp's seconds 0 to 1. Track order matters,
// because bindings are matched by index: 0 is the door, 1 the lamp. The cutscene has no "name"
// field on purpose, since a test checks the name it then gets.
const char* kIntro = R"({"type": "Cutscene", "fields": {"tracks": [
  {"name": "Door", "kind": "Animation", "clips": [{"start": 1, "duration": 2, "clip": {"asset": "Anim/Open"}}]},
  {"name": "Lamp", "kind": "Activation", "clips": [{"start": 0, "duration": 1}]}]}})";

// One "ref" names a component id and the other an object id, listed in the track order of kIntro.
// "Body" has to be a child of "door", because the clips address it by a path relative to the
// player's object.
const char* kScene = R"({"objects": [
  {"id": "door", "name": "Door", "components": [
    {"type": "AnimationPlayer", "id": "doorPlayer", "fields": {"controller": {"asset": "Anim/Door"}}}]},
  {"id": "body", "name": "Body", "parent": "door"},
  {"id": "lamp", "name": "Lamp"},
  {"name": "Director", "components": [{"type": "CutscenePlayer", "fields": {
    "asset": {"asset": "Cuts/Intro"}, "bindings": [{"ref": "doorPlayer"}, {"ref": "lamp"}]}}]}
]})";

// Holds the assets the tests share. The scenes are left to the tests, each of which writes its own
// Level.
class AnimationContentTest : public ContentFixture {
 protected:
  // The platform types are registered before a test loads anything, as the JSON refers to them by
  // type name.
  void SetUp() override {
    ContentFixture::SetUp();
    RegisterPlatformTypes(TypeRegistry::Default());
    // Idle keeps Body at x = 0 while Open takes it to 10, so Body's position tells which clip was
    // applied.
    Write("Anim/Idle.asset.json", MoveClip(0.0f, true));
    Write("Anim/Open.asset.json", MoveClip(10.0f, false));
    Write("Anim/Door.asset.json", kDoorController);
    Write("Cuts/Intro.asset.json", kIntro);
  }
};

// Follows one scene from JSON to moving objects: first the links between player, controller and
// cutscene, then the values they write.
TEST_F(AnimationContentTest, SceneNamesControllerAndCutsceneByResourcePath) {
  Write("Level.scene.json", kScene);
  ASSERT_TRUE(engine().Scenes().LoadScene("Level"));
  // Deferred work is flushed before the first lookup, so the test sees the scene fully set up.
  engine().FlushDeferred();
  // Comparing the whole list, not just its size, makes a failure print the error lines themselves.
  ASSERT_EQ(Errors(), std::vector<std::string>{});

  // Loads the path that the scene's player names; the checks below expect the very same objects,
  // not equal copies.
  auto* data = resources().Load<AnimationControllerData>("Anim/Door");
  auto* player = SceneObject::Find("Door")->GetComponent<AnimationPlayer>();
  ASSERT_TRUE(data && player);
  // One controller object for the asset, which is also the default the player falls back to.
  ASSERT_EQ(player->Controller(), data->Controller());
  EXPECT_EQ(player->DefaultController(), data->Controller());
  EXPECT_EQ(player->ControllerAsset(), data);
  EXPECT_EQ(player->Controller()->Name(), "Door");
  EXPECT_EQ(player->GetCurrentStateInfo(0).name, "Open");  // the named default, not the first state

  // State speed 2 over a 2 s clip: half a second is half the clip, x = 5 on the straight curve.
  player->Advance(0.5f);
  EXPECT_NEAR(player->GetCurrentStateInfo(0).normalizedTime, 0.5f, 1e-4f);
  EXPECT_NEAR(SceneObject::Find("Door/Body")->GetTransform()->LocalPosition().x, 5.0f, 1e-3f);

  // The cutscene shares the clip object and drives the bound objects.
  auto* cut = SceneObject::Find("Director")->GetComponent<CutscenePlayer>();
  auto* intro = resources().Load<CutsceneData>("Cuts/Intro");
  ASSERT_TRUE(cut && intro);
  EXPECT_EQ(cut->AssetData(), intro);
  EXPECT_EQ(intro->Cutscene()->Tracks()[0].clips[0].clip, data->Controller()->FindState(0, "Open")->clip);
  EXPECT_EQ(intro->Cutscene()->Name(), "Cuts/Intro");  // no name given: the resource path
  // An ASSERT, because the movement checked below comes about only through this binding.
  ASSERT_EQ(cut->GetBinding(0), player);
  SceneObject* lamp = SceneObject::Find("Lamp");
  EXPECT_EQ(cut->GetBinding(1), lamp);
  cut->Play();
  cut->SetTime(2.0);  // one second into the door's clip, the lamp's clip is over
  // The clip starts at second 1, so time 2.0 is one second in: 5 units per second gives x = 5. The
  // speed of 2 belongs to the controller's state and plays no part here; with it x would be 10.
  EXPECT_NEAR(SceneObject::Find("Door/Body")->GetTransform()->LocalPosition().x, 5.0f, 1e-3f);
  EXPECT_FALSE(lamp->ActiveSelf());
  // Going back to 0.5 lands inside the lamp's 0 to 1 clip again. Activation therefore follows from
  // the current time and also has to work backwards.
  cut->SetTime(0.5);
  EXPECT_TRUE(lamp->ActiveSelf());

}

// Covers the difference between the controller that plays and the default one, and when the player
// still reports an asset.
TEST_F(AnimationContentTest, ControllerMadeInCodeIsTheDefaultAndSwappingDropsTheAssetLink) {
  auto made = std::make_shared<AnimationController>("Made");
  // The player gets no controller field, so the first controller it receives comes from the code
  // below.
  Write("Level.scene.json", R"({"objects": [{"name": "A", "components": [{"type": "AnimationPlayer"}]}]})");
  ASSERT_TRUE(engine().Scenes().LoadScene("Level"));
  engine().FlushDeferred();
  auto* player = SceneObject::Find("A")->GetComponent<AnimationPlayer>();
  ASSERT_TRUE(player);
  player->SetController(made);
  EXPECT_EQ(player->Controller(), made);
  EXPECT_EQ(player->ControllerAsset(), nullptr);

  auto* data = resources().Load<AnimationControllerData>("Anim/Door");
  // Replaces what plays but leaves the default alone, which is why the reset further down returns
  // to `made` and not to the asset's controller.
  player->SetControllerAsset(data);
  EXPECT_EQ(player->Controller(), data->Controller());
  EXPECT_EQ(player->ControllerAsset(), data);
  player->ResetToDefaultController();
  EXPECT_EQ(player->Controller(), made);
  EXPECT_EQ(player->ControllerAsset(), nullptr);  // the asset no longer plays
}

// Two degrees of damage are covered. A missing reference, an unknown kind or a wrong value type
// makes the load return null with an error; a bad default state or a negative duration still
// loads, with a warning.
TEST_F(AnimationContentTest, BrokenAnimationAssetsAreReported) {
  struct Case {
    const char* file;
    const char* text;
    const char* expected;  // part of the error or warning line
    bool loads;
  };
  // For files that are refused, the expected text is the file name, a # and the path to the bad
  // value, with array positions as numbers: layers/0/states/0 is the first state of the first
  // layer.
  const Case cases[] = {
      {"Bad/MissingClip", R"({"type": "AnimationController", "fields": {"layers": [{"states": [
         {"name": "A", "clip": {"asset": "Anim/Nope"}}]}]}})",
       "Bad/MissingClip.asset.json#/fields/layers/0/states/0/clip/asset", false},
      {"Bad/Kind", R"({"type": "Cutscene", "fields": {"tracks": [{"kind": "Sound"}]}})",
       "Bad/Kind.asset.json#/fields/tracks/0/kind", false},
      {"Bad/Speed", R"({"type": "AnimationController", "fields": {"layers": [{"states": [{"name": "A", "speed": "fast"}]}]}})",
       "Bad/Speed.asset.json#/fields/layers/0/states/0/speed", false},
      {"Bad/Default", R"({"type": "AnimationController", "fields": {"name": "D", "layers": [{"name": "L",
         "defaultState": "Run", "states": [{"name": "Walk"}]}]}})",
       "Animation controller 'D': layer 'L' has no state 'Run' to start in", true},
      {"Bad/Negative", R"({"type": "Cutscene", "fields": {"name": "N", "tracks": [{"name": "T", "clips": [{"duration": -1}]}]}})",
       "Cutscene 'N': track 'T' has a clip of negative duration", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    // Emptied for each case, so that a line from an earlier case cannot satisfy this one.
    log().Clear();
    Write(std::string(c.file) + ".asset.json", c.text);
    DataAsset* asset = resources().LoadAsset(c.file);
    ASSERT_EQ(asset != nullptr, c.loads);
    // A refused asset is null, and dynamic_cast of null gives null, so both type checks are
    // skipped for it.
    if (auto* controller = dynamic_cast<AnimationControllerData*>(asset)) {
      ASSERT_TRUE(controller->Controller());
      // The missing "Run" is replaced by the layer's first state, here "Walk".
      EXPECT_EQ(controller->Controller()->DefaultState(0)->name, "Walk");
    }
    if (auto* cutscene = dynamic_cast<CutsceneData*>(asset)) {
      // Only the clip with duration -1 is dropped; its track stays, so index 0 is still valid.
      EXPECT_EQ(cutscene->Cutscene()->Tracks()[0].clips.size(), 0u);
    }
    bool found = false;
    // The case also fixes the severity: errors are searched for refused files, warnings for loaded
    // ones.
    for (const auto& m : log().Messages(c.loads ? LogLevel::Warning : LogLevel::Error))
      found = found || m.find(c.expected) != std::string::npos;
    EXPECT_TRUE(found) << c.expected;
  }
}

// Both bindings point at the lamp, which suits the activation track at index 1 but not the
// animation track at index 0.
TEST_F(AnimationContentTest, CutsceneBindingsOfTheWrongKindAreDropped) {
  Write("Level.scene.json", R"({"objects": [
    {"id": "lamp", "name": "Lamp"},
    {"name": "Director", "components": [{"type": "CutscenePlayer", "fields": {
      "asset": {"asset": "Cuts/Intro"}, "bindings": [{"ref": "lamp"}, {"ref": "lamp"}]}}]}]})");
  ASSERT_TRUE(engine().Scenes().LoadScene("Level"));
  engine().FlushDeferred();
  // A binding that does not fit is only a warning, so the error list has to stay empty.
  ASSERT_EQ(Errors(), std::vector<std::string>{});
  SceneObject* director = SceneObject::Find("Director");
  ASSERT_TRUE(director);
  auto* cut = director->GetComponent<CutscenePlayer>();
  ASSERT_TRUE(cut);
  EXPECT_EQ(cut->GetBinding(0), nullptr);  // an animation track needs an animation player
  SceneObject* lamp = SceneObject::Find("Lamp");
  EXPECT_EQ(cut->GetBinding(1), lamp);
  // The full list is compared, so a second warning, for instance about the valid binding 1, would
  // fail the test.
  EXPECT_EQ(log().Messages(LogLevel::Warning), std::vector<std::string>{"Cutscene binding 0 does not fit its track"});
  cut->Play();
  // Time 2.0 lies inside the door's clip, so the track without a binding really is evaluated. The
  // lamp's clip ended at 1, which leaves it inactive.
  cut->SetTime(2.0);  // evaluating with the dropped binding is harmless
  EXPECT_FALSE(lamp->ActiveSelf());
}

}  // namespace
}  // namespace kitout::test

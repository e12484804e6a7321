// The small interface widgets: the timing meter and its zone sections, the world-anchored bar, bubble
// and marker following a camera moved late in the frame, the ring's timing clamp, fonts by type,
// pictures by name, and the hooks that do nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "platform/data/Resources.h"
#include "platform/data/TemplateOf.h"
#include "platform/engine/EngineAll.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Toggle.h"
#include "support/UiTestUtil.h"
#include "ui/BarTweenHelper.h"
#include "ui/ButtonsSoundController.h"
#include "ui/FontManager.h"
#include "ui/UIAtlasController.h"
#include "ui/UiFixture.h"
#include "ui/WorldWidgets.h"

namespace kitout {
namespace {

// Exact in binary, so a linear sweep of 1 s lands on multiples of 1/8.
constexpr float kDt = 0.125f;

using Zone = BarTweenHelper::SliderZone;

// The bounds are stored as given, neither sorted nor clamped; some tests pass min above max on
// purpose.
Zone MakeZone(const std::string& text, float min, float max) {
  Zone z;
  z.textToDisplay = text;
  z.min = min;
  z.max = max;
  return z;
}

// Builds a meter with its slider and label, and records what it does: `entered` takes the index of
// each zone entered, `journal` the reactions to a tap. Both keep call order, so tests can check
// sequence as well as count.
class MeterTest : public test::UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    // The format uses {0} twice and contains markup, so "Good" becomes "<b>Good</b> (Good)". A
    // label that showed the bare zone text or replaced only the first place would not match.
    Localization::Current().SetTable({{"Meter/Format", "<b>{0}</b> ({0})"}});
  }

  // A meter over `zones`, not yet started; the slider runs 0..1 from 0.
  BarTweenHelper* MakeMeter(std::vector<Zone> zones) {
    SceneObject* o = SceneObject::Create("Meter");
    // Waking the meter picks the active zone and starts the sweep, so the object stays inactive
    // until zones, label and listeners are in place.
    o->SetActive(false);
    o->AddComponent<RectTransform>();
    slider = o->AddComponent<Slider>();
    label = SceneObject::Create("Label", o->GetTransform())->AddComponent<RichText>();
    BarTweenHelper* meter = o->AddComponent<BarTweenHelper>();
    // The zones are moved in before the listeners are added, so the listeners belong to the
    // meter's own elements. The active zone is a pointer into this vector, so the vector must not
    // be resized once the meter runs.
    meter->zones = std::move(zones);
    meter->currentValueText = label;
    meter->localizationTagId.key = "Meter/Format";
    for (size_t i = 0; i < meter->zones.size(); ++i) {
      meter->zones[i].RegisterEnterEvent([this, i](Zone*) { entered.push_back(static_cast<int>(i)); });
      meter->zones[i].onInteract.AddListener([this, i] { journal.push_back("interact " + std::to_string(i)); });
    }
    meter->onClick.AddListener([this] { journal.push_back("click"); });
    return meter;
  }
  BarTweenHelper* Start(std::vector<Zone> zones) {
    BarTweenHelper* meter = MakeMeter(std::move(zones));
    meter->Owner()->SetActive(true);
    return meter;
  }
  // Steps until the slider has moved `seconds` of sweep (the frame that starts it already moves it).
  void Sweep(float seconds) { Step(static_cast<int>(seconds / kDt + 0.5f), kDt); }
  // The button is down for exactly one frame. Its release gets no frame of its own; the next step
  // a test makes sees it up.
  void Tap() {
    engine().InputData().SetMouseButton(0, true);
    Step(1, kDt);
    engine().InputData().SetMouseButton(0, false);
  }

  Slider* slider = nullptr;
  RichText* label = nullptr;
  std::vector<int> entered;
  std::vector<std::string> journal;
};

// Neighbouring zones share a bound, which belongs to the upper one. In steps of 0.125 the slider
// is in Low up to 0.25, in Good from 0.375 to 0.625, in High at 0.75 and 0.875, and in no zone at
// 1.0.
std::vector<Zone> ThreeZones() {
  return {MakeZone("Low", 0.0f, 0.3f), MakeZone("Good", 0.3f, 0.7f), MakeZone("High", 0.7f, 1.0f)};
}

// IsWithin is more than a query: it stores whether the value is inside and runs the enter event
// when that turns from false to true. The order of calls therefore matters throughout this test.
TEST_F(MeterTest, ZoneCoversMinUpToButNotMaxAndRunsEnterEventOnlyOnEntering) {
  Zone zone = MakeZone("z", 0.2f, 0.5f);
  int enters = 0;
  Zone* seen = nullptr;
  zone.RegisterEnterEvent([&](Zone* z) {
    ++enters;
    seen = z;
    EXPECT_FALSE(z->Inside()) << "enterEvent runs before inside is set";
  });
  struct Case {
    float value;
    bool within;
    int entersAfter;
  };
  // The values walk in and out of [0.2, 0.5). Moving on to 0.35 and 0.4999 adds no entry, 0.5
  // already counts as outside, and the returns at 0.3 and 0.2 bring the total to 3.
  const Case cases[] = {{0.19f, false, 0}, {0.2f, true, 1}, {0.35f, true, 1}, {0.4999f, true, 1},
                        {0.5f, false, 1},  {0.3f, true, 2}, {-1.0f, false, 2}, {0.2f, true, 3}};
  for (const Case& c : cases) {
    EXPECT_EQ(zone.IsWithin(c.value), c.within) << c.value;
    EXPECT_EQ(zone.Inside(), c.within) << c.value;
    EXPECT_EQ(enters, c.entersAfter) << c.value;
  }
  EXPECT_EQ(seen, &zone);
  // This listener would add 100 if it were still called. After it is removed the zone is left at
  // 0.0 and entered again at 0.3, so the count goes from 3 to 4 and not to 104. A second removal
  // with the same id reports false.
  const ListenerId id = zone.RegisterEnterEvent([&](Zone*) { enters += 100; });
  EXPECT_TRUE(zone.UnRegisterEnterEvent(id));
  EXPECT_FALSE(zone.UnRegisterEnterEvent(id));
  zone.IsWithin(0.0f);
  zone.IsWithin(0.3f);
  EXPECT_EQ(enters, 4);
}

TEST_F(MeterTest, ZoneReadableValuesAndDefaults) {
  // The share of the bar is the distance between the bounds without its sign: 0.25 - 0.8 and 0.8 -
  // 0.25 both give 0.55.
  Zone reversed = MakeZone("r", 0.8f, 0.25f);
  EXPECT_FLOAT_EQ(reversed.SizeRatio(), 0.55f);
  EXPECT_FLOAT_EQ(MakeZone("n", 0.25f, 0.8f).SizeRatio(), 0.55f);
  Zone plain;
  EXPECT_EQ(plain.TextColor(), colors::kWhite);
  EXPECT_EQ(plain.BackgroundColor(), colors::kWhite);
  EXPECT_EQ(plain.IconColor(), colors::kWhite);
  EXPECT_FALSE(plain.Inside());
  plain.enterEvent.Invoke(&plain);  // the default callback list does nothing and does not fail

  // This meter is never switched on, so the values read are the defaults it was created with.
  BarTweenHelper* meter = MakeMeter(ThreeZones());
  EXPECT_FLOAT_EQ(meter->tweenTime, 1.0f);
  EXPECT_EQ(meter->easeType, Ease::Linear);
}

TEST_F(MeterTest, SweepGoesToTheMaximumInTweenTimeAndBackForever) {
  BarTweenHelper* meter = MakeMeter(ThreeZones());
  // An empty reference makes the meter look for the slider beside it when it wakes.
  meter->m_slider = Ref<Slider>();  // found on the same object
  meter->Owner()->SetActive(true);
  EXPECT_EQ(meter->m_slider.Get(), slider);
  EXPECT_EQ(meter->activeZone, &meter->zones[0]);
  const float start = slider->Value();
  struct Case {
    float seconds;  // since the previous case
    float value;
  };
  // One full cycle takes 2 s. The cases add up to 0.25, 1.0, 1.5, 2.0 and 3.25 s; the last is 1.25
  // s into the second cycle, on the way down at 0.75.
  const Case cases[] = {{0.25f, 0.25f}, {0.75f, 1.0f}, {0.5f, 0.5f}, {0.5f, 0.0f}, {1.25f, 0.75f}};
  EXPECT_FLOAT_EQ(start, 0.0f);
  float t = 0.0f;
  for (const Case& c : cases) {
    // The slider is not reset between cases, so each one continues from where the last ended.
    Sweep(c.seconds);
    t += c.seconds;
    EXPECT_NEAR(slider->Value(), c.value, 1e-4f) << "at " << t << " s";
  }
}

TEST_F(MeterTest, EachZoneIsEnteredOnTheWayUpAndDownAndTheMaximumLeavesTheLastZoneActive) {
  BarTweenHelper* meter = Start(ThreeZones());
  Sweep(1.0f);  // at the maximum exactly: the top zone [0.7, 1) is left and none is entered
  ASSERT_FLOAT_EQ(slider->Value(), 1.0f);
  EXPECT_EQ(entered, (std::vector<int>{0, 1, 2}));
  EXPECT_FALSE(meter->zones[2].Inside());
  EXPECT_EQ(meter->activeZone, &meter->zones[2]) << "the previous zone stays active";
  EXPECT_EQ(label->GetText(), "<b>High</b> (High)");
  // The first step down reaches 0.875 and enters High again, although it was still the active
  // zone. That is why index 2 appears twice in a row: entering depends on the zone's own inside
  // flag, not on which zone is active.
  Sweep(1.0f);  // back down to 0
  EXPECT_EQ(entered, (std::vector<int>{0, 1, 2, 2, 1, 0}));
  EXPECT_EQ(meter->activeZone, &meter->zones[0]);
  EXPECT_EQ(label->GetText(), "<b>Low</b> (Low)");
  EXPECT_TRUE(journal.empty()) << "no tap, no reaction";
}

// While the active zone still contains the value, the others are not checked. B begins at 0.25 but
// is entered only when A ends at 0.5. Both B and C are then entered in the same frame, and C,
// being later in the list, replaces B.
TEST_F(MeterTest, OverlappingZonesAreCheckedInListOrderAndTheLastEnteredBecomesActive) {
  BarTweenHelper* meter =
      Start({MakeZone("A", 0.0f, 0.5f), MakeZone("B", 0.25f, 1.0f), MakeZone("C", 0.375f, 1.0f)});
  Sweep(0.375f);  // 0.375: A still inside, so B and C are not looked at
  EXPECT_EQ(entered, (std::vector<int>{0}));
  Sweep(0.125f);  // 0.5: A left, then B and C entered in that order
  EXPECT_EQ(entered, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(meter->activeZone, &meter->zones[2]);
  EXPECT_EQ(label->GetText(), "<b>C</b> (C)");
}

TEST_F(MeterTest, TapStopsTheSweepRunsTheZonesReactionShowsItsTextThenOnClick) {
  BarTweenHelper* meter = Start(ThreeZones());
  Sweep(0.375f);
  // The label already shows "Good" from the sweep. Emptying it shows that the tap itself writes
  // the text again.
  label->SetText("");
  Tap();  // the input check runs before that frame's sweep step: it stops where it was
  const float stopped = slider->Value();
  EXPECT_NEAR(stopped, 0.375f, 1e-4f);
  // The zone's own reaction runs before the meter's general click listeners.
  EXPECT_EQ(journal, (std::vector<std::string>{"interact 1", "click"}));
  EXPECT_EQ(label->GetText(), "<b>Good</b> (Good)");
  Sweep(2.0f);
  EXPECT_FLOAT_EQ(slider->Value(), stopped) << "the sweep stays stopped";
  EXPECT_FALSE(meter->tweener);

  // The sweep is over, but taps are still handled: the active zone stays set and its reaction runs
  // again.
  Tap();  // a later tap repeats the reaction with the same zone
  EXPECT_EQ(journal, (std::vector<std::string>{"interact 1", "click", "interact 1", "click"}));

  // The helper is no longer listening: a zone entered by hand does not become active.
  meter->zones[2].IsWithin(0.8f);
  EXPECT_EQ(meter->activeZone, &meter->zones[1]);
  EXPECT_EQ(entered.back(), 2) << "the other listeners stay registered";
}

// A touch counts only if it is the first in the list and has just begun. A second finger going
// down while the first rests on the screen is not a tap.
TEST_F(MeterTest, TapIsAMousePressOrTheFirstTouchBeginning) {
  struct Case {
    const char* name;
    bool mouse;
    std::vector<Touch> touches;
    bool tap;
  };
  const std::vector<Case> cases = {
      {"nothing", false, {}, false},
      {"mouse", true, {}, true},
      {"first touch began", false, {Touch{0, {1, 1}, {0, 0}, TouchPhase::Began}}, true},
      {"first touch moved", false, {Touch{0, {1, 1}, {0, 0}, TouchPhase::Moved}}, false},
      {"second touch began",
       false,
       {Touch{0, {1, 1}, {0, 0}, TouchPhase::Stationary}, Touch{1, {2, 2}, {0, 0}, TouchPhase::Began}},
       false},
  };
  for (const Case& c : cases) {
    journal.clear();
    // A tap ends the sweep for good, so each case needs a new meter.
    BarTweenHelper* meter = Start(ThreeZones());
    // One frame passes without input, so the sweep is already running when the case's input
    // arrives.
    Step(1, kDt);
    InputState& in = engine().InputData();
    in.SetMouseButton(0, c.mouse);
    in.SetTouches(c.touches);
    Step(1, kDt);
    // Input set by hand stays until it is changed; left in place, it would reach the next case's
    // meter.
    in.SetMouseButton(0, false);
    in.ClearTouches();
    EXPECT_EQ(!journal.empty(), c.tap) << c.name;
    EXPECT_EQ(static_cast<bool>(meter->tweener), !c.tap) << c.name;
    // The old meter must be gone before the next case, or it would react to that input too and
    // write to the shared journal. The extra frame lets the destruction take effect.
    Object::Destroy(meter->Owner());
    Step(1, kDt);
  }
}

// PauseTween is a toggle. Time spent paused does not count towards the sweep: after 0.25 s
// running, 0.5 s held and 0.25 s running the slider is at 0.5, not at 1.0.
TEST_F(MeterTest, PauseHoldsTheSliderAndASecondPauseResumes) {
  BarTweenHelper* meter = Start(ThreeZones());
  Sweep(0.25f);
  meter->PauseTween();
  Sweep(0.5f);
  EXPECT_NEAR(slider->Value(), 0.25f, 1e-4f);
  meter->PauseTween();
  Sweep(0.25f);
  EXPECT_NEAR(slider->Value(), 0.5f, 1e-4f);
}

// Without a zone there is nothing to make active, so the meter logs the problem, starts no sweep
// and leaves the slider at 0. A tap then has no zone whose reaction could run, and must not follow
// the null active zone.
TEST_F(MeterTest, MeterWithoutZonesReportsItAndIgnoresTaps) {
  BarTweenHelper* meter = Start({});
  EXPECT_TRUE(Logged("needs at least one zone"));
  EXPECT_EQ(meter->activeZone, nullptr);
  Step(1, kDt);
  Tap();
  EXPECT_TRUE(journal.empty());
  EXPECT_FLOAT_EQ(slider->Value(), 0.0f);
}

// ---- Zone sections

class SectionTest : public test::UiFixture {};

TEST_F(SectionTest, SectionTakesTheZonesShareOfTheWidthItsColoursPicturesAndText) {
  const SpritePtr background = std::make_shared<Sprite>("Back", nullptr);
  const SpritePtr icon = std::make_shared<Sprite>("Icon", nullptr);
  struct Case {
    const char* name;
    float min, max;
    SpritePtr icon;
    float width;
    Color iconColor;
  };
  const Color red{1, 0, 0, 1}, green{0, 1, 0, 1}, blue{0, 0, 1, 0.5f};
  // The expected section widths are 0.5 * 200 = 100, 0.125 * 400 = 50 and, for the reversed
  // bounds, 0.5 * 300 = 150.
  const Case cases[] = {
      {"with icon", 0.25f, 0.75f, icon, 200.0f, blue},
      {"no icon: clear", 0.0f, 0.125f, nullptr, 400.0f, colors::kClear},
      {"reversed bounds", 1.0f, 0.5f, icon, 300.0f, blue},
  };
  Canvas* canvas = test::MakeCanvas();
  for (const Case& c : cases) {
    RectTransform* root = test::MakeRect(canvas->GetTransform(), "Section", {10, 10});
    auto* section = root->Owner()->AddComponent<SliderImageItemController>();
    RectTransform* backRect = test::MakeRect(root->GetTransform(), "Back", {10, 10});
    section->sectionImageBackground = backRect->Owner()->AddComponent<Image>();
    section->imageIcon = test::MakeRect(root->GetTransform(), "Icon", {10, 10})->Owner()->AddComponent<Image>();
    section->displayText = SceneObject::Create("Text", root->GetTransform())->AddComponent<RichText>();
    Zone zone = MakeZone(c.name, c.min, c.max);
    zone.backgroundSprite = background;
    zone.backgroundColor = red;
    zone.iconSprite = c.icon;
    // The zone asks for blue in each case. Without an icon sprite the image must be made clear
    // instead, or it would be drawn as a plain coloured box.
    zone.iconColor = blue;
    zone.textColor = green;
    section->Initialize(c.width, zone);
    EXPECT_FLOAT_EQ(backRect->Rect().width, zone.SizeRatio() * c.width) << c.name;
    // Only the width is set from the zone; the height stays at the 10 the rect was made with.
    EXPECT_FLOAT_EQ(backRect->Rect().height, 10.0f) << c.name;
    EXPECT_EQ(section->sectionImageBackground->GetColor(), red) << c.name;
    EXPECT_EQ(section->sectionImageBackground->GetSprite(), background) << c.name;
    EXPECT_EQ(section->imageIcon->GetSprite(), c.icon) << c.name;
    EXPECT_EQ(section->imageIcon->GetColor(), c.iconColor) << c.name;
    EXPECT_EQ(section->displayText->GetText(), c.name);
    EXPECT_EQ(section->displayText->GetColor(), green) << c.name;
  }
}

// The meter's sections manager: one section per zone, made from its template as children of the
// manager when the meter wakes, each sized to its zone's share of the manager's width; switching the
// manager off destroys them and they are not made again.
class SectionsManagerTest : public test::UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    Resources::Install(engine(), tempDir());
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before a test loads it. The refs connect the section's fields to components on its child
    // objects, and imageIcon is left unset, so these sections have no icon image to fill.
    std::ofstream(tempDir() / "Section.template.json") << R"({"objects": [
      {"id": "s", "name": "Section", "components": [{"type": "RectTransform"},
        {"type": "SliderImageItemController", "fields": {"sectionImageBackground": {"ref": "bg"},
                                                         "displayText": {"ref": "label"}}}]},
      {"name": "Back", "parent": "s", "components": [
        {"type": "RectTransform", "fields": {"sizeDelta": [10, 30]}}, {"id": "bg", "type": "Image"}]},
      {"name": "Label", "parent": "s", "components": [{"type": "RectTransform"}, {"id": "label", "type": "RichText"}]}]})";
  }
};

TEST_F(SectionsManagerTest, TheMeterMakesOneSizedSectionPerZoneUnderTheManagerAndDisablingDestroysThem) {
  Canvas* canvas = test::MakeCanvas();
  RectTransform* strip = test::MakeRect(canvas->GetTransform(), "Strip", {400, 40});
  auto* manager = strip->Owner()->AddComponent<SliderImagesManager>();
  // "Section" matches Section.template.json in the installed folder. The typed wrapper lets the
  // manager get the controller of each copy directly.
  manager->sourceSectionTemplate =
      TemplateOf<SliderImageItemController>::From(Resources::Current().LoadTemplate("Section"));
  ASSERT_TRUE(manager->sourceSectionTemplate);

  SceneObject* o = SceneObject::Create("Meter");
  o->SetActive(false);
  o->AddComponent<RectTransform>();
  o->AddComponent<Slider>();
  auto* meter = o->AddComponent<BarTweenHelper>();
  // The last zone has its bounds reversed. On a strip 400 wide the shares 0.25, 0.5 and 0.25 give
  // 100, 200 and 100.
  meter->zones = {MakeZone("Low", 0.0f, 0.25f), MakeZone("Good", 0.25f, 0.75f), MakeZone("High", 1.0f, 0.75f)};
  meter->zones[1].backgroundColor = Color{0, 1, 0, 1};
  // The meter asks its manager for the sections while waking, so this link has to be set before
  // the object is activated.
  meter->sliderManager = manager;
  EXPECT_TRUE(manager->sliderControllers.empty()) << "nothing before the meter wakes";
  o->SetActive(true);
  Step(1, kDt);

  ASSERT_EQ(manager->sliderControllers.size(), 3u);
  ASSERT_EQ(strip->GetTransform()->ChildCount(), 3u);
  const float widths[] = {100.0f, 200.0f, 100.0f};  // the reversed zone still takes its share
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(meter->zones[i].textToDisplay);
    SliderImageItemController* section = manager->sliderControllers[i].Get();
    ASSERT_NE(section, nullptr);
    // The next two checks tie the list to the scene: entry i of the list is also child i of the
    // strip, so sections are laid out in the same order as the zones.
    EXPECT_EQ(section->GetTransform()->Parent(), strip->GetTransform());
    EXPECT_EQ(strip->GetTransform()->GetChild(i), section->GetTransform()) << "in zone order";
    EXPECT_FLOAT_EQ(section->sectionImageBackground->Rect()->Rect().width, widths[i]);
    EXPECT_EQ(section->sectionImageBackground->GetColor(), meter->zones[i].backgroundColor);
    EXPECT_EQ(section->displayText->GetText(), meter->zones[i].textToDisplay);
  }
  EXPECT_NE(manager->sliderControllers[0]->Owner(), manager->sliderControllers[1]->Owner()) << "one copy each";

  // The list is emptied when the manager is switched off, so a reference is kept here. It turns
  // false only once the section itself is destroyed.
  const Ref<SliderImageItemController> first = manager->sliderControllers[0];
  strip->Owner()->SetActive(false);
  Step(1, kDt);
  EXPECT_TRUE(manager->sliderControllers.empty());
  EXPECT_FALSE(first) << "destroyed, not only switched off";
  // Sections are made when the meter wakes, not when the manager does. The meter stays active
  // throughout, so nothing asks for them again.
  strip->Owner()->SetActive(true);
  Step(1, kDt);
  EXPECT_EQ(strip->GetTransform()->ChildCount(), 0u) << "not made again";
}

// ---- World-anchored overlays

// Moves the main camera in the late phase, after the widgets' own Update.
class LateCameraMover final : public Component {
 public:
  glm::vec3 step{1.0f, 0.0f, 0.0f};

 protected:
  // Moving the camera in this phase makes a widget that places itself only in Update lag one frame
  // behind.
  void LateUpdate() override { GetTransform()->SetPosition(GetTransform()->Position() + step); }
};

// Puts a camera at a known distance from a target, so the place where a world point must be drawn
// on the canvas can be worked out by simple scaling.
class WorldWidgetTest : public test::UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    SceneObject* cam = SceneObject::Create("Camera");
    // The widgets are never handed a camera; this tag marks it as the main one.
    cam->SetTag(Camera::kMainCameraTag);
    camera = cam->AddComponent<Camera>();
    // Half the view height at depth 10 is 10 * tan(45°) = 10 units.
    camera->SetFieldOfView(90.0f);  // at depth 10 the view is 20 units high
    canvas = test::MakeCanvas();
    canvas->Refresh();
    target = SceneObject::Create("Target")->GetTransform();
    target->SetPosition({0.0f, 0.0f, 10.0f});
    // This frame runs before the mover is added, so the camera still stands at x = 0 when a test
    // begins.
    Step(1, kDt);
    mover = cam->AddComponent<LateCameraMover>();
    // The canvas height covers those 20 units. On a canvas 1000 high, one world unit at depth 10
    // would be 50.
    pixelsPerUnit = canvas->Rect()->Rect().height / 20.0f;
  }

  // An inactive widget object under a panel of the canvas (its root is the canvas, not the panel).
  SceneObject* WidgetObject(const std::string& name) {
    RectTransform* panel = test::MakeRect(canvas->GetTransform(), "Panel", {100, 100}, {30, 40});
    RectTransform* rect = test::MakeRect(panel->GetTransform(), name, {20, 20});
    return rect->Owner();
  }
  // Where a point at depth 10, `dx`/`dy` world units off the camera's axis, must be drawn.
  glm::vec2 Expected(float dx, float dy) const { return glm::vec2(dx, dy) * pixelsPerUnit; }

  Camera* camera = nullptr;
  LateCameraMover* mover = nullptr;
  Canvas* canvas = nullptr;
  Transform* target = nullptr;
  float pixelsPerUnit = 0.0f;
};

// Within a hundredth of a pixel.
::testing::AssertionResult Near(glm::vec2 actual, glm::vec2 expected) {
  // Each axis is compared on its own, so a failure in one is not hidden by a match in the other.
  if (glm::all(glm::lessThan(glm::abs(actual - expected), glm::vec2(1e-2f)))) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ") is not (" << expected.x << ", "
                                       << expected.y << ")";
}

TEST_F(WorldWidgetTest, EveryOverlayFollowsTheCameraMovedLateInTheSameFrame) {
  RectTransform* barRect = RectTransform::Of(WidgetObject("Bar"));
  auto* bar = barRect->Owner()->AddComponent<UI_BarController>();
  EXPECT_EQ(bar->MainCanvas(), canvas->Rect()) << "the root of its hierarchy";
  EXPECT_EQ(bar->offset, glm::vec2(0.0f, 2.0f));
  CircularBarData data;
  data.TargetPosition = target;
  // Despite its name this is the number of seconds between polls. With 100 the bar never polls
  // during the test, so only its position changes.
  data.UpdateRate = 100.0f;
  bar->SetData(data);

  RectTransform* bubbleRect = RectTransform::Of(WidgetObject("Bubble"));
  auto* bubble = bubbleRect->Owner()->AddComponent<UI_BubbleElementController>();
  UI_BubbleElementController::BubbleImageData bubbleData;
  bubbleData.TargetPosition = target;
  // Long enough that the bubble does not start to shrink within the three frames.
  bubbleData.lifeTime = 100.0f;
  bubbleData.v2_offset = {-1.0f, 0.5f};
  bubble->SetData(bubbleData);

  RectTransform* markerRect = RectTransform::Of(WidgetObject("Marker"));
  auto* marker = markerRect->Owner()->AddComponent<ImageAtWorldPosition>();
  marker->Setup(nullptr, colors::kWhite, target, nullptr);

  // All three are already in place when their data is set, so they are not drawn at an old
  // position before the first frame.
  EXPECT_TRUE(Near(barRect->AnchoredPosition(), Expected(0.0f, 2.0f)));
  EXPECT_TRUE(Near(bubbleRect->AnchoredPosition(), Expected(-1.0f, 0.5f)));
  EXPECT_TRUE(Near(markerRect->AnchoredPosition(), Expected(0.0f, 0.0f)));
  for (int frame = 1; frame <= 3; ++frame) {
    Step(1, kDt);  // the camera moves one unit right in the late phase
    const float cameraX = camera->GetTransform()->Position().x;
    ASSERT_FLOAT_EQ(cameraX, static_cast<float>(frame));
    // The camera has moved right by cameraX while the target has stayed, so on screen the target
    // shifts left by the same amount. The bar keeps its default offset of 2 up, and the bubble its
    // own offset of 1 left and half a unit up.
    EXPECT_TRUE(Near(barRect->AnchoredPosition(), Expected(-cameraX, 2.0f)));
    EXPECT_TRUE(Near(bubbleRect->AnchoredPosition(), Expected(-cameraX - 1.0f, 0.5f)));
    EXPECT_TRUE(Near(markerRect->AnchoredPosition(), Expected(-cameraX, 0.0f)));
  }
}

TEST_F(WorldWidgetTest, BubbleOffsetIsInTheCamerasRightAndUpDirections) {
  // The camera must stand still here, so that only its roll could change the result.
  mover->step = glm::vec3(0.0f);
  RectTransform* rect = RectTransform::Of(WidgetObject("Bubble"));
  auto* bubble = rect->Owner()->AddComponent<UI_BubbleElementController>();
  UI_BubbleElementController::BubbleImageData data;
  data.TargetPosition = target;
  data.lifeTime = 100.0f;
  data.v2_offset = {1.5f, -0.5f};
  // The bubble must sit at the same place on screen at any roll. If the offset followed the world
  // axes, a roll of 90 degrees would draw it at (-0.5, -1.5) units instead of (1.5, -0.5).
  for (float roll : {0.0f, 90.0f, 180.0f, 37.0f}) {
    camera->GetTransform()->SetRotation(glm::angleAxis(glm::radians(roll), glm::vec3(0, 0, 1)));
    bubble->SetData(data);
    EXPECT_TRUE(Near(rect->AnchoredPosition(), Expected(1.5f, -0.5f))) << roll;
    Step(1, kDt);
    EXPECT_TRUE(Near(rect->AnchoredPosition(), Expected(1.5f, -0.5f))) << roll;
  }
}

// A marker with a top margin never rises closer than that to the canvas's top edge: a target high on
// the screen is shown at the margin (straight below where it is), one lower down exactly over it.
TEST_F(WorldWidgetTest, AMarkerKeepsItsTopMarginAndOtherwiseSitsOverItsTarget) {
  mover->step = glm::vec3(0.0f);
  RectTransform* rect = RectTransform::Of(WidgetObject("Marker"));
  auto* marker = rect->Owner()->AddComponent<ImageAtWorldPosition>();
  const float halfHeight = canvas->Rect()->Rect().Size().y * 0.5f;
  // In world units at this depth half the canvas is 10 and the margin 5, so the centre may rise to
  // 5 and no further.
  marker->topMargin = halfHeight * 0.5f;  // the highest centre allowed: a quarter of the height above the middle
  const float limit = halfHeight - marker->topMargin;
  struct Case {
    float dx, dy;  // world units off the camera's axis
  };
  // Heights 0, -2 and 4 are below the limit of 5 and stay exact, while 100 and 7 are held at 5.
  // The sideways position is never limited.
  for (const Case& c : {Case{0.5f, 0.0f}, Case{-1.0f, -2.0f}, Case{1.0f, 100.0f}, Case{0.0f, 7.0f}, Case{-0.5f, 4.0f}}) {
    SCOPED_TRACE(testing::Message() << c.dx << ", " << c.dy);
    // The target is placed relative to the camera, so dx and dy are distances from its axis and
    // the depth stays 10.
    target->SetPosition(camera->GetTransform()->Position() + glm::vec3(c.dx, c.dy, 10.0f));
    marker->Setup(nullptr, colors::kWhite, target, nullptr);
    const glm::vec2 exact = Expected(c.dx, c.dy);
    EXPECT_TRUE(Near(rect->AnchoredPosition(), {exact.x, std::min(exact.y, limit)}));
    Step(1, kDt);
    EXPECT_TRUE(Near(rect->AnchoredPosition(), {exact.x, std::min(exact.y, limit)})) << "every frame";
  }
}

// Adds a bar with its ring, group and text bubble, with the camera held still. The bar's data
// reads the fixture's own fields, so a test steers the bar by changing `progress` and `visible`.
// The component pointers refer to the bar made last.
class BarTest : public WorldWidgetTest {
 protected:
  void SetUp() override {
    WorldWidgetTest::SetUp();
    mover->step = glm::vec3(0.0f);
  }
  UI_BarController* MakeBar(bool updateColor = false) {
    SceneObject* o = WidgetObject("Bar");
    // The bar reads its settings when it wakes, the colour flag among them, so everything is
    // attached and assigned first.
    o->SetActive(false);
    group = o->AddComponent<CanvasGroup>();
    // The ring is not assigned to the bar. It only has to be on the same object before activation,
    // where the bar finds it.
    circle = o->AddComponent<UI_CircleController>();
    UI_BarController* bar = o->AddComponent<UI_BarController>();
    bar->canvasGroup = group;
    bar->bUpdateColor = updateColor;
    bubble = SceneObject::Create("TextBubble", o->GetTransform());
    bar->showText = SceneObject::Create("Text", bubble->GetTransform())->AddComponent<RichText>();
    o->SetActive(true);
    return bar;
  }
  CircularBarData Data() {
    CircularBarData data;
    data.TargetPosition = target;
    // Half a second between polls, which is four frames of kDt.
    data.UpdateRate = 0.5f;
    // The callbacks capture the fixture, not a value. A change made after SetData is therefore
    // seen at the next poll, and the counters show how often the bar asked.
    data.Progress = [this] {
      ++progressReads;
      return progress;
    };
    // Each read returns a different text, so the label shows which read it came from.
    data.UpdateText = [this] { return "polled " + std::to_string(++textReads); };
    data.IsVisible = [this] { return visible; };
    data.showTextBubble = true;
    return data;
  }

  CanvasGroup* group = nullptr;
  UI_CircleController* circle = nullptr;
  SceneObject* bubble = nullptr;
  float progress = 0.0f;
  bool visible = true;
  int progressReads = 0;
  int textReads = 0;
};

TEST_F(BarTest, SetDataShowsTextBubbleAndVisibilityAtOnce) {
  struct Case {
    bool showTextBubble, visible;
    float alpha;
  };
  const Case cases[] = {{true, true, 1.0f}, {false, true, 1.0f}, {true, false, 0.0f}};
  // Each pass makes its own bar, while the read counters run on across all three. The expected
  // label therefore uses the current count, not a fixed number.
  for (const Case& c : cases) {
    UI_BarController* bar = MakeBar();
    EXPECT_EQ(bar->circleController.Get(), circle) << "the circle on the same object";
    visible = c.visible;
    CircularBarData data = Data();
    data.showTextBubble = c.showTextBubble;
    bar->SetData(data);
    EXPECT_EQ(bubble->ActiveSelf(), c.showTextBubble);
    EXPECT_EQ(bar->showText->GetText(), "polled " + std::to_string(textReads));
    // A bar that is not visible is faded to alpha 0 and not deactivated, so it can go on polling
    // and come back.
    EXPECT_FLOAT_EQ(group->Alpha(), c.alpha);
    EXPECT_EQ(progressReads, 0) << "progress is read only when polling";
  }
}

TEST_F(BarTest, PollsAtTheUpdateRateAndTurnsOffAtFullProgress) {
  UI_BarController* bar = MakeBar();
  int completed = 0;
  bar->onCompleted = [&] { ++completed; };
  bar->SetData(Data());
  const int textAfterSetData = textReads;
  // Three frames of 0.125 s make 0.375 s, still short of the interval; the fourth reaches 0.5 s
  // and polls once.
  Step(3, kDt);  // 0.375 s
  EXPECT_EQ(progressReads, 0);
  Step(1, kDt);  // 0.5 s accumulated: the first poll
  EXPECT_EQ(progressReads, 1);
  EXPECT_EQ(textReads, textAfterSetData + 1);
  EXPECT_EQ(bar->showText->GetText(), "polled " + std::to_string(textReads));
  // Hiding the bar must not stop its polls, or it could neither reappear nor finish. The second
  // poll still reads progress and keeps the object active.
  visible = false;
  Step(4, kDt);
  EXPECT_EQ(progressReads, 2);
  EXPECT_FLOAT_EQ(group->Alpha(), 0.0f);
  EXPECT_TRUE(bar->Owner()->ActiveSelf());

  // A scale other than the original one lets the later check show that turning off restores it.
  bar->GetTransform()->SetLocalScale(glm::vec3(3.0f));
  progress = 1.0f;  // exactly 1 finishes it
  // The third poll reads exactly 1. The bar reports completion once, restores its scale and
  // deactivates itself, and being inactive also ends its polling.
  Step(4, kDt);
  EXPECT_EQ(progressReads, 3);
  EXPECT_EQ(completed, 1);
  EXPECT_FALSE(bar->Owner()->ActiveSelf());
  EXPECT_EQ(bar->GetTransform()->LocalScale(), glm::vec3(1.0f)) << "the scale it had when created";
  EXPECT_TRUE(bar->onCompleted) << "onCompleted stays set";
  Step(8, kDt);
  EXPECT_EQ(completed, 1) << "an inactive bar does not poll";
}

TEST_F(BarTest, ProgressJustBelowOneKeepsTheBarOn) {
  UI_BarController* bar = MakeBar();
  int completed = 0;
  bar->onCompleted = [&] { ++completed; };
  progress = 0.999f;
  bar->SetData(Data());
  // Eight frames are 1 s, so the value 0.999 is read by two polls, and neither may round it up to
  // complete.
  Step(8, kDt);
  EXPECT_EQ(completed, 0);
  EXPECT_TRUE(bar->Owner()->ActiveSelf());
}

// Only turning the bar off resets its scale and deactivates it. Passing true leaves both alone, as
// the untouched scale of 2 shows.
TEST_F(BarTest, VisibilityStateTrueDoesNothing) {
  UI_BarController* bar = MakeBar();
  bar->GetTransform()->SetLocalScale(glm::vec3(2.0f));
  bar->SetBarVisiblityState(true);
  EXPECT_TRUE(bar->Owner()->ActiveSelf());
  EXPECT_EQ(bar->GetTransform()->LocalScale(), glm::vec3(2.0f));
}

TEST_F(BarTest, ColourUpdatesOnlySayTheRingHasNoImage) {
  const std::string message = "The Color Will not be tweened because there is no Image";
  struct Case {
    bool updateColor;
    bool logged;
  };
  // The flag decides whether the bar asks its ring for a colour at all. The log is cleared between
  // waking and the explicit call, so each has to produce the message, or stay silent, by itself.
  for (const Case c : {Case{false, false}, Case{true, true}}) {
    log().Clear();
    UI_BarController* bar = MakeBar(c.updateColor);
    EXPECT_EQ(Logged(message), c.logged) << "when created, updateColor " << c.updateColor;
    log().Clear();
    bar->UpdateCircleColor(0.7f);
    EXPECT_EQ(Logged(message), c.logged) << "updateColor " << c.updateColor;
  }
  log().Clear();
  // The ring belongs to the last bar made. Called directly it logs without regard to the bar's
  // flag, and its colour still counts as not populated.
  circle->UpdateSliderColor(colors::kWhite);
  EXPECT_TRUE(Logged(message));
  EXPECT_FALSE(circle->m_colorPopulated);
}

// The ring is created on its own, without a scene or engine, so these values do not depend on it
// waking.
TEST(CircleControllerTest, DefaultsAndTweenTimeKeptInRange) {
  UI_CircleController circle;
  EXPECT_FLOAT_EQ(circle.TweenAnimationTime(), 0.32f);
  EXPECT_FLOAT_EQ(UI_CircleController::m_colorDelay, 0.15f);
  EXPECT_TRUE(circle.b_ShouldTweenColor);
  EXPECT_TRUE(circle.b_shouldWaitColorToNull);
  EXPECT_FALSE(circle.shouldWaitForTweenToNull);
  EXPECT_TRUE(circle.ColourGradient.empty());
  struct Case {
    float set, read;
  };
  // The time is held between 0.09 and 0.9 when it is set: 2.0 reads back as 0.9, and 0.01 and -1
  // both as 0.09. A value already on the bound passes unchanged.
  for (const Case c : {Case{2.0f, 0.9f}, Case{0.01f, 0.09f}, Case{0.5f, 0.5f}, Case{0.09f, 0.09f}, Case{-1.0f, 0.09f}}) {
    circle.SetTweenAnimationTime(c.set);
    EXPECT_FLOAT_EQ(circle.TweenAnimationTime(), c.read) << c.set;
  }
}

// Adds a bubble with its three pictures, with the camera held still.
class BubbleTest : public WorldWidgetTest {
 protected:
  void SetUp() override {
    WorldWidgetTest::SetUp();
    mover->step = glm::vec3(0.0f);
  }
  UI_BubbleElementController* MakeBubble() {
    SceneObject* o = WidgetObject("Bubble");
    // The bubble looks for the image controller on its own object, so it stays inactive until that
    // controller and its images are in place.
    o->SetActive(false);
    images = o->AddComponent<UI_BubleImageController>();
    images->backgroundImage = SceneObject::Create("Back", o->GetTransform())->AddComponent<Image>();
    images->targetImage = SceneObject::Create("Picture", o->GetTransform())->AddComponent<Image>();
    images->crossOutImage = SceneObject::Create("Cross", o->GetTransform())->AddComponent<Image>();
    UI_BubbleElementController* b = o->AddComponent<UI_BubbleElementController>();
    o->SetActive(true);
    return b;
  }
  UI_BubleImageController* images = nullptr;
};

TEST_F(BubbleTest, PictureColourAndCrossFollowTheData) {
  UI_BubbleElementController* bubble = MakeBubble();
  EXPECT_EQ(bubble->imageController.Get(), images) << "the one on the same object";
  EXPECT_FLOAT_EQ(bubble->tweenTime, 0.845f);
  const SpritePtr picture = std::make_shared<Sprite>("Hat", nullptr);
  // The same bubble is given new data three times, as when it is reused. The sequence on, off, on
  // shows that the cross is set both ways and nothing is left over from the previous data.
  for (bool cross : {true, false, true}) {
    UI_BubbleElementController::BubbleImageData data;
    data.TargetPosition = target;
    data.lifeTime = 10.0f;
    data.targetImageSprite = picture;
    data.displayCross = cross;
    data.bubbleImageColor = cross ? Color{1, 0, 0, 1} : Color{0, 0, 1, 1};
    bubble->SetData(data);
    EXPECT_EQ(images->backgroundImage->GetColor(), data.bubbleImageColor);
    EXPECT_EQ(images->targetImage->GetSprite(), picture);
    EXPECT_EQ(images->crossOutImage->Owner()->ActiveSelf(), cross);
  }
}

// The times add up. The bubble grows for 0.845 s and lives for 2 s, so it completes at 2.845 s; it
// then shrinks for another 0.845 s and is switched off at 3.69 s.
TEST_F(BubbleTest, GrowsLivesThenCompletesAndIsSwitchedOffATweenTimeLater) {
  UI_BubbleElementController* bubble = MakeBubble();
  int completed = 0;
  bubble->onCompleted = [&] { ++completed; };
  // Starting from zero lets the first scale check show real growth, since an untouched object
  // would already be at full size.
  bubble->GetTransform()->SetLocalScale(glm::vec3(0.0f));
  UI_BubbleElementController::BubbleImageData data;
  data.TargetPosition = target;
  data.lifeTime = 2.0f;
  bubble->SetData(data);
  // The checks sit 0.01 to 0.03 s from the events they surround, so the frames have to be much
  // shorter than that.
  constexpr float dt = 0.005f;
  // Rounds to whole frames; a plain cast could lose one, because the quotient may fall just below
  // a whole number.
  const auto seconds = [](float s) { return static_cast<int>(s / dt + 0.5f); };
  Step(seconds(1.0f), dt);
  EXPECT_NEAR(bubble->GetTransform()->LocalScale().x, 1.0f, 1e-3f) << "grown to full size";
  Step(seconds(1.83f), dt);  // 2.83 s
  EXPECT_EQ(completed, 0);
  Step(seconds(0.03f), dt);  // 2.86 s: lifeTime 2 + tweenTime 0.845
  EXPECT_EQ(completed, 1);
  EXPECT_TRUE(bubble->Owner()->ActiveSelf()) << "it returns to its pool as it starts to shrink";
  // This reaches 3.68 s, just before the end of the shrinking; the next step passes it at 3.72 s.
  Step(seconds(0.82f), dt);
  EXPECT_TRUE(bubble->Owner()->ActiveSelf());
  EXPECT_LT(bubble->GetTransform()->LocalScale().x, 0.5f);
  Step(seconds(0.04f), dt);
  EXPECT_FALSE(bubble->Owner()->ActiveSelf());
  EXPECT_NEAR(bubble->GetTransform()->LocalScale().x, 0.0f, 1e-3f);
  EXPECT_EQ(completed, 1);
}

TEST_F(WorldWidgetTest, MarkerShowsItsPictureAndReportsItsDisablingOnce) {
  SceneObject* o = WidgetObject("Marker");
  auto* picture = SceneObject::Create("Picture", o->GetTransform())->AddComponent<Image>();
  auto* marker = o->AddComponent<ImageAtWorldPosition>();
  marker->image = picture;
  const SpritePtr sprite = std::make_shared<Sprite>("Pin", nullptr);
  const Color tint{0.2f, 0.4f, 0.6f, 1.0f};
  int disabled = 0;
  // A place off the camera's axis is needed, as a marker left at the centre of the canvas would
  // match a target straight ahead.
  target->SetPosition({2.0f, -1.0f, 10.0f});
  marker->Setup(sprite, tint, target, [&] { ++disabled; });
  EXPECT_EQ(picture->GetSprite(), sprite);
  EXPECT_EQ(picture->GetColor(), tint);
  EXPECT_TRUE(Near(RectTransform::Of(o)->AnchoredPosition(), Expected(2.0f, -1.0f)));
  o->SetActive(false);
  EXPECT_EQ(disabled, 1);
  // The callback is emptied after it has run. Switching the object on and off again therefore does
  // not report a second time to whoever set it up.
  EXPECT_FALSE(marker->_onDisabled);
  o->SetActive(true);
  o->SetActive(false);
  EXPECT_EQ(disabled, 1) << "the callback is dropped after running";
}

// ---- Services and no-op hooks

class ServicesTest : public test::UiFixture {};

TEST_F(ServicesTest, FontsAreFoundByTheFontTypesMemberName) {
  const auto font = [](const char* name) { return std::make_shared<FontAsset>(name, std::vector<FontAsset::Face>{}); };
  const FontAssetPtr regular = font("OdudaRegular"), bold = font("OdudaBold"), boldAgain = font("OdudaBold");
  FontManager* fonts = SceneObject::Create("Fonts")->AddComponent<FontManager>();
  // The list holds the awkward entries on purpose: a null that has to be skipped, a name that
  // differs only in case, and two fonts with the same name.
  fonts->fonts = {nullptr, font("odudasemibold"), regular, font("Other"), bold, boldAgain};
  EXPECT_EQ(FontManager::Instance(), fonts);
  struct Case {
    FontType type;
    const char* name;
    FontAssetPtr font;
  };
  // Fonts are compared by pointer, so the bold row shows that the earlier duplicate wins. A type
  // outside the enumeration has an empty name and finds no font.
  const Case cases[] = {
      {FontType::OdudaBold, "OdudaBold", bold},  // the first of two
      {FontType::OdudaRegular, "OdudaRegular", regular},
      {FontType::OdudaSemiBold, "OdudaSemiBold", nullptr},  // names match exactly
      {static_cast<FontType>(7), "", nullptr},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FontTypeName(c.type), c.name);
    EXPECT_EQ(fonts->GetFont(c.type), c.font) << c.name;
  }
  EXPECT_EQ(static_cast<int>(FontType::OdudaSemiBold), 2);
}

TEST_F(ServicesTest, PicturesAreFoundByNameInTheAtlas) {
  UIAtlasController* atlas = SceneObject::Create("Atlas")->AddComponent<UIAtlasController>();
  // Asking before an atlas is assigned gives null and does not fail, so callers have to be ready
  // for a missing picture.
  EXPECT_EQ(atlas->GetSprite("Coin"), nullptr) << "no atlas yet";
  auto pictures = std::make_shared<SpriteAtlas>("UI");
  const SpritePtr coin = std::make_shared<Sprite>("Coin", nullptr), star = std::make_shared<Sprite>("Star", nullptr);
  ASSERT_TRUE(pictures->Add(coin));
  ASSERT_TRUE(pictures->Add(star));
  atlas->uiAtlas = pictures;
  struct Case {
    const char* name;
    SpritePtr sprite;
  };
  // Names must match exactly: another case, a trailing space or an empty name finds nothing.
  for (const Case& c : {Case{"Coin", coin}, Case{"Star", star}, Case{"coin", nullptr}, Case{"", nullptr},
                        Case{"Coin ", nullptr}}) {
    EXPECT_EQ(atlas->GetSprite(c.name), c.sprite) << "'" << c.name << "'";
  }
  EXPECT_EQ(UIAtlasController::Instance(), atlas);
}

TEST_F(ServicesTest, ButtonHookIsAddedAtTheEndOfTheFirstFrameAndDoesNothing) {
  SceneObject* root = SceneObject::Create("Buttons");
  // The tree is built while inactive, so the controller wakes only when all the buttons it has to
  // find are there.
  root->SetActive(false);
  auto* source = root->AddComponent<AudioSource>();
  Button* shown = SceneObject::Create("Shown", root->GetTransform())->AddComponent<Button>();
  SceneObject* hiddenObject = SceneObject::Create("Hidden", root->GetTransform());
  // Only the parent is inactive; the button below it is switched on itself but not active in the
  // scene. A search limited to active objects would miss it.
  hiddenObject->SetActive(false);
  Button* hidden = SceneObject::Create("Deep", hiddenObject->GetTransform())->AddComponent<Button>();
  Toggle* toggle = SceneObject::Create("Toggle", root->GetTransform())->AddComponent<Toggle>();
  // This button is not below the controller's object and must stay unhooked, which shows that the
  // search covers that subtree and not the whole scene.
  Button* outside = SceneObject::Create("Outside")->AddComponent<Button>();
  auto* sounds = root->AddComponent<ButtonsSoundController>();
  sounds->audioSource = source;
  root->SetActive(true);
  // Waking alone sets neither the clip name nor a listener; both appear only once a frame has run.
  EXPECT_EQ(sounds->_audioClipName, "");
  EXPECT_EQ(shown->OnClick().ListenerCount(), 0u);
  Step();
  EXPECT_EQ(sounds->_audioClipName, "UI");
  EXPECT_EQ(shown->OnClick().ListenerCount(), 1u);
  EXPECT_EQ(hidden->OnClick().ListenerCount(), 1u) << "inactive buttons too";
  EXPECT_EQ(toggle->OnValueChanged().ListenerCount(), 1u);
  EXPECT_EQ(outside->OnClick().ListenerCount(), 0u);
  // More frames must not add the listener again, or one press would call the hook several times.
  Step(3);
  EXPECT_EQ(shown->OnClick().ListenerCount(), 1u) << "hooked once";

  // Clearing the log first means that the empty log at the end speaks only for the press, the
  // toggle and the direct call.
  log().Clear();
  shown->Press();
  // Setting the opposite of the current value makes sure that there is a change to report to the
  // hook.
  toggle->SetIsOn(!toggle->IsOn());
  sounds->PlayButtonSound();
  Step();
  EXPECT_FALSE(source->IsPlaying()) << "the hook plays nothing";
  EXPECT_TRUE(log().Messages().empty());
}

TEST_F(ServicesTest, DisablingShopPurchaseLeavesEverythingAsItWas) {
  SceneObject* o = SceneObject::Create("Shop");
  auto* helper = o->AddComponent<DisableShopPurchaseHelper>();
  Button* buy = SceneObject::Create("Buy", o->GetTransform())->AddComponent<Button>();
  // The call leaves the object active, the helper enabled and the button below it usable. The
  // frame that follows gives any delayed effect a chance to show before the checks.
  helper->DisablePurchase();
  Step();
  EXPECT_TRUE(o->ActiveSelf());
  EXPECT_TRUE(helper->Enabled());
  EXPECT_TRUE(buy->Interactable());
  EXPECT_TRUE(log().Messages().empty());
}

}  // namespace
}  // namespace kitout

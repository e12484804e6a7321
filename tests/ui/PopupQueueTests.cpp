// Pop-up requests: value records compared by their presentation fields, the presets, and the queue
// that shows one pop-up at a time in priority order.
#include <gtest/gtest.h>

#include <unordered_set>

#include "core/Constants.h"
#include "ui/ButtonsSoundController.h"
#include "ui/UiFixture.h"
#include "ui/WindowPopup.h"

namespace kitout {
namespace {

// The body is always "body", so two calls with the same title and priority compare equal. The
// queue tests rely on this: they tell requests apart by title and make a duplicate by repeating a
// call.
PopupData Titled(const std::string& title, int32_t priority) {
  PopupData d(title, "body");
  d.priority = priority;
  return d;
}

TEST(PopupDataTest, DefaultAndPresetsHoldTheirValues) {
  const PopupData d = PopupData::Default();
  EXPECT_TRUE(d.showCloseButton);
  EXPECT_FALSE(d.useLevelupParticles);
  EXPECT_EQ(d.priority, 0);
  EXPECT_EQ(d.titleSettings, PopupText::Settings::DefaultLeftCentered());
  EXPECT_EQ(d.titleSettings.textAnchor, TextAlignment::MidlineLeft);
  EXPECT_EQ(d.bottomDescriptionSettings.fontSize, 14);
  EXPECT_EQ(d.bottomDescriptionSettings.color, PopupColors::grey);
  EXPECT_EQ(d.bottomDescriptionSettings.textAnchor, TextAlignment::Midline);
  EXPECT_EQ(d.button1Settings.text, std::optional<std::string>("OK"));
  EXPECT_EQ(d.button2Settings, PopupButton::Settings::DisabledDefault());
  EXPECT_EQ(d.BackgroundColor, (Color{0, 0, 0, 0.5f}));
  EXPECT_EQ(d.titleBackgroundColor, Color::FromBytes(255, 172, 56));
  EXPECT_EQ(d.elementsSpacing, 15.0f);

  // The two-argument constructor fills the title and the bottom description. The middle text stays
  // without a value rather than empty, and equality treats those two as different.
  const PopupData t("Title", "Bottom");
  EXPECT_EQ(t.titleSettings.text, std::optional<std::string>("Title"));
  EXPECT_EQ(t.bottomDescriptionSettings.text, std::optional<std::string>("Bottom"));
  EXPECT_FALSE(t.middleDescriptionSettings.text.has_value());

  // The amount is turned into label text with a comma between groups of three digits, so 1234567
  // reads "1,234,567".
  const PopupImage::Settings coins = PopupImage::Settings::GetDefaultCoinsRewards(1234567);
  EXPECT_TRUE(coins.useBackground);
  EXPECT_EQ(coins.imageWidth, 45.0f);
  EXPECT_EQ(coins.imageBGWidth, 250.0f);
  EXPECT_EQ(coins.spriteName, std::optional<std::string>("cash_icon"));
  EXPECT_EQ(coins.textSetting.text, std::optional<std::string>("1,234,567"));
  EXPECT_EQ(coins.textSetting.fontSize, 36);
  EXPECT_EQ(coins.textSetting.color, Constants::Colors::Greyed);

  using B = PopupButton::Settings;
  struct Case {
    const char* name;
    B settings;
    std::optional<std::string> text, sprite;
    Color color;
    bool shine, justText;
    float delay;
  };
  // A missing text and an empty one are different expectations here: GreenButton carries "", while
  // the blue presets carry no text at all. Border and action are the same for each preset, so the
  // loop checks them without a column.
  const Case cases[] = {
      {"DisabledDefault", B::DisabledDefault(), std::nullopt, std::nullopt, PopupColors::blue, false, false, 0},
      {"DefaultOk", B::DefaultOk(), "OK", std::nullopt, PopupColors::blue, false, false, 0},
      {"GreyedTexWithDelay", B::GreyedTexWithDelay(), std::nullopt, std::nullopt, PopupColors::blue, false, true, 2},
      {"YellowClaimButton", B::YellowClaimButton(), "CLAIM", std::nullopt, Constants::Colors::YellowButton, false, false, 0},
      {"YellowClaimButtonWithAd", B::YellowClaimButtonWithAd(), "CLAIM", "play", Constants::Colors::YellowButton, true, false, 0},
      {"GreenGet3XButtonWithAd", B::GreenGet3XButtonWithAd(), "3X", "play", Constants::Colors::GreenButton, true, false, 0},
      {"GreenButton", B::GreenButton(), "", "play", Constants::Colors::GreenButton, false, false, 0},
      {"BlueButtonWithShine", B::BlueButtonWithShine(), std::nullopt, std::nullopt, Constants::Colors::BlueButton, true, false, 0},
      {"BlueButtonWithoutShine", B::BlueButtonWithoutShine(), std::nullopt, std::nullopt, Constants::Colors::BlueButton, false, false, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.settings.text, c.text) << c.name;
    EXPECT_EQ(c.settings.spriteName, c.sprite) << c.name;
    EXPECT_EQ(c.settings.color, c.color) << c.name;
    EXPECT_EQ(c.settings.useShine, c.shine) << c.name;
    EXPECT_EQ(c.settings.justText, c.justText) << c.name;
    EXPECT_EQ(c.settings.enableDelay, c.delay) << c.name;
    EXPECT_FALSE(c.settings.useBorder) << c.name;
    EXPECT_FALSE(c.settings.action) << c.name;
  }
  // Font colour has no column in the table, so the one preset whose value is pinned is checked on
  // its own.
  EXPECT_EQ(B::GreyedTexWithDelay().fontColor, PopupColors::grey);
}

// One nested string and one nested colour are changed in the copy. If the records shared their
// settings, the original would change with it and the two would still compare equal.
TEST(PopupDataTest, CopiesAreIndependentValues) {
  PopupData a("A", "a");
  PopupData b = a;
  b.titleSettings.text = "B";
  b.button1Settings.color = PopupColors::white;
  EXPECT_EQ(a.titleSettings.text, std::optional<std::string>("A"));
  EXPECT_EQ(a.button1Settings.color, PopupColors::blue);
  EXPECT_NE(a, b);
}

// Equality and hash must agree on which fields count. The first half changes what is ignored, all
// at once; the second half changes one counted field at a time.
TEST(PopupDataTest, EqualityIgnoresActionsAndExtraPanelsButNoPresentationField) {
  const PopupData base("Title", "Body");
  PopupData same = base;
  same.closeButtonAction = [] {};
  same.button1Settings.action = [] {};
  same.button1Settings.soundAction = nullptr;
  same.button2Settings.UpdateInteractable = [] { return true; };
  same.additionalContent = std::vector<Ref<RectTransform>>{};
  same.additionalContentPlacement = PopupData::AdditionalContentPlacement::Middle;
  EXPECT_EQ(base, same);
  // Equal values must give equal hashes, or an unordered_set could hold the same request twice.
  EXPECT_EQ(base.GetHashCode(), same.GetHashCode());

  // Each presentation field alone makes a different request.
  std::vector<std::pair<const char*, void (*)(PopupData&)>> changes = {
      {"showCloseButton", [](PopupData& d) { d.showCloseButton = false; }},
      {"useLevelupParticles", [](PopupData& d) { d.useLevelupParticles = true; }},
      {"priority", [](PopupData& d) { d.priority = 1; }},
      {"title text", [](PopupData& d) { d.titleSettings.text = "Other"; }},
      {"title none vs empty", [](PopupData& d) { d.topDescriptionSettings.text = ""; }},
      {"bottom size", [](PopupData& d) { d.bottomDescriptionSettings.fontSize = 15; }},
      {"middle colour", [](PopupData& d) { d.middleDescriptionSettings.color.a = 0.99f; }},
      {"top anchor", [](PopupData& d) { d.topDescriptionSettings.textAnchor = TextAlignment::Center; }},
      {"top font", [](PopupData& d) { d.topDescriptionSettings.fontType = FontType::OdudaBold; }},
      {"image pivot", [](PopupData& d) { d.imageSettings.imagePivot.y = 0.4f; }},
      {"image label", [](PopupData& d) { d.imageSettings.textSetting.fontSize = 5; }},
      {"image sprite", [](PopupData& d) { d.imageSettings.spriteName = "x"; }},
      {"image bg height", [](PopupData& d) { d.imageSettings.imageBGHeight = 51; }},
      {"button1 delay", [](PopupData& d) { d.button1Settings.enableDelay = 0.5f; }},
      {"button2 border", [](PopupData& d) { d.button2Settings.useBorder = true; }},
      {"button3 font colour", [](PopupData& d) { d.button3Settings.fontColor = PopupColors::black; }},
      {"button3 icon side", [](PopupData& d) { d.button3Settings.spritePositionRight = true; }},
      {"layout", [](PopupData& d) { d.buttonsLayout = PopupData::ButtonsLayout::Vertical; }},
      {"background", [](PopupData& d) { d.BackgroundColor = PopupColors::clear; }},
      {"title background", [](PopupData& d) { d.titleBackgroundColor = PopupColors::white; }},
      {"spacing", [](PopupData& d) { d.elementsSpacing = 16; }},
  };
  // The set starts with the unchanged record, so a change that equality or the hash overlooks
  // would not add an element.
  std::unordered_set<PopupData> distinct{base};
  for (const auto& [name, change] : changes) {
    // A fresh copy for each change keeps the differences from adding up, so a failure names the
    // one field that is not compared.
    PopupData other = base;
    change(other);
    EXPECT_NE(base, other) << name;
    // Equality alone would allow two different records to share a hash. This stricter check shows
    // that the changed field really feeds the hash.
    EXPECT_NE(base.GetHashCode(), other.GetHashCode()) << name;
    distinct.insert(other);
  }
  // The 21 changes and the base make 22 elements. The loop compares each change with the base
  // only; this size also shows that no two changes equal each other.
  EXPECT_EQ(distinct.size(), changes.size() + 1);
}

// The hash is built field by field: multiply the running value by 397, then xor in the next
// field's hash. Reordering the fields or leaving one out changes the result.
TEST(PopupDataTest, HashCombinesFieldsInOrderWith397) {
  // A text settings record: fontType, text, fontSize, colour, anchor.
  PopupText::Settings s = PopupText::Settings::GetDefaultFontSize(20, PopupColors::clear);
  // Clear colour and no text hash to 0, so the code is ((((1*397)^0)*397^20)*397^0)*397^4098.
  const uint32_t expected = ((((1u * 397u) ^ 0u) * 397u ^ 20u) * 397u ^ 0u) * 397u ^ 4098u;
  // The last multiplication is 62578713 * 397 = 24843749061, which is past 32 bits. Both sides are
  // therefore compared as uint32_t, where wrapping is well defined.
  EXPECT_EQ(static_cast<uint32_t>(s.GetHashCode()), expected);
  // With a leading 0 the steps are 0, 20, 7940 and 3152180, and the xor with 4098 gives 3148086.
  s.fontType = FontType::OdudaBold;  // 0 first: the order of the fields shows
  EXPECT_EQ(static_cast<uint32_t>(s.GetHashCode()), (((0u * 397u ^ 0u) * 397u ^ 20u) * 397u ^ 0u) * 397u ^ 4098u);
}

// Titles differ in each pair, yet equal priorities compare as 0. The last pair spans the whole
// int32_t range, where subtracting one priority from the other would overflow and could give the
// wrong sign.
TEST(PopupDataTest, ComparesByPriorityOnly) {
  EXPECT_LT(Titled("a", -5).CompareTo(Titled("b", 3)), 0);
  EXPECT_EQ(Titled("a", 2).CompareTo(Titled("b", 2)), 0);
  EXPECT_GT(Titled("a", INT32_MAX).CompareTo(Titled("b", INT32_MIN)), 0);
}

// Holds one pop-up window wired to the interface services. The tests hand it requests through
// Init, close it, and step frames until its delayed check shows the next one.
class PopupWindowTest : public test::UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    MakeServices();
    SceneObject::Create("Sounds")->AddComponent<ButtonsSoundController>();
    popup = MakeWindow<WindowPopup>("Popup");
    // Three is the length the window insists on; with any other, waking it would log an error, as
    // the last test shows for one.
    popup->buttons.resize(3);
    title = SceneObject::Create("Title", popup->GetTransform())->AddComponent<RichText>();
    popup->titleText.text = title;
    // The manager is activated last, when the pop-up and the services already exist.
    MakeManager();
  }
  // "-" means that no request is held, which keeps that case apart from a shown pop-up whose title
  // has no text, reported as "".
  std::string Shown() const { return popup->_currentPopupData ? popup->_currentPopupData->titleSettings.text.value_or("") : "-"; }
  // Closes the shown pop-up and lets the pending check run.
  void CloseAndWait() {
    popup->Close();
    Step(130);  // a little over two seconds
  }

  WindowPopup* popup = nullptr;
  RichText* title = nullptr;
};

// Opening by name and by type both find the window, but neither hands it a request. It stays
// closed and the state machine does not enter its pop-up state; only Init brings something to
// show.
TEST_F(PopupWindowTest, OpeningThroughTheManagerShowsNothing) {
  EXPECT_EQ(WindowManager::Open("WindowPopup"), popup);
  EXPECT_EQ(WindowManager::Open<WindowPopup>(), popup);
  EXPECT_FALSE(popup->IsOpen());
  EXPECT_FALSE(states->IsPopupOpen());
}

TEST_F(PopupWindowTest, OneShownAtATimeInPriorityOrderStableAmongEquals) {
  // Nothing is open, so this request is shown at once and never waits in the queue. Its priority
  // of 9 does not matter until others compete with it.
  popup->Init(Titled("first", 9));
  EXPECT_TRUE(popup->IsOpen());
  EXPECT_TRUE(states->IsPopupOpen());
  EXPECT_EQ(Shown(), "first");
  EXPECT_EQ(title->GetText(), "first");

  // A lower number goes first. The three arrive as 5, 1, 5 and leave as "one", "five a", "five b":
  // equal priorities keep their order of arrival, and none of them replaces the pop-up already on
  // screen.
  popup->Init(Titled("five a", 5));
  popup->Init(Titled("one", 1));
  popup->Init(Titled("five b", 5));
  EXPECT_EQ(popup->_popupQueue.Count(), 3);
  EXPECT_EQ(Shown(), "first");

  // Closing frees the state at once, but the next request waits for a delayed check. It has not
  // run after 60 frames and has run after 130.
  popup->Close();
  EXPECT_FALSE(popup->IsOpen());
  EXPECT_FALSE(states->IsPopupOpen());
  Step(60);  // one second: not yet
  EXPECT_EQ(Shown(), "-");
  Step(70);
  EXPECT_EQ(Shown(), "one");
  CloseAndWait();
  EXPECT_EQ(Shown(), "five a");
  CloseAndWait();
  EXPECT_EQ(Shown(), "five b");
  CloseAndWait();
  EXPECT_EQ(Shown(), "-");
  EXPECT_FALSE(popup->IsOpen());
}

TEST_F(PopupWindowTest, RequestsEqualToAQueuedOrShownOneAreDropped) {
  popup->Init(Titled("shown", 0));
  PopupData again = Titled("shown", 0);
  // Actions take no part in equality, so this request is dropped although its callback differs;
  // the callback goes with it.
  again.closeButtonAction = [] {};
  popup->Init(again);
  EXPECT_EQ(popup->_popupQueue.Count(), 0) << "equal to the shown one";
  PopupData queued = Titled("queued", 0);
  popup->Init(queued);
  queued.button1Settings.action = [] {};
  queued.additionalContent = std::vector<Ref<RectTransform>>{};
  queued.additionalContentPlacement = PopupData::AdditionalContentPlacement::Top;
  popup->Init(queued);
  EXPECT_EQ(popup->_popupQueue.Count(), 1) << "equal to a queued one";
  // Priority does take part in equality, so the same title at priority 1 is queued beside the one
  // at 0.
  popup->Init(Titled("queued", 1));
  EXPECT_EQ(popup->_popupQueue.Count(), 2) << "another priority is another request";
}

TEST_F(PopupWindowTest, CloseAllWithoutAPopupIsRefusedQuietly) {
  // The count is taken just before the call, so events raised during set-up cannot affect the
  // comparison.
  const int before = allClosedEvents;
  WindowManager::CloseAllWindows();
  EXPECT_EQ(allClosedEvents, before) << "CLOSING_POPUP is refused while all closed";
  EXPECT_FALSE(states->IsPopupOpen());
}

// Two triggers reach the window here, the delayed check after closing and the end of the tutorial.
// Together they must show the waiting request and leave the queue empty.
TEST_F(PopupWindowTest, TutorialEndAlsoShowsTheQueue) {
  states->FSM()->MakeTransition(UIStateTransition::OPENING_POPUP);  // something else holds the state
  // The state is already taken, so Init can only queue the request, even though this window itself
  // shows nothing.
  popup->Init(Titled("waiting", 0));
  EXPECT_EQ(Shown(), "-");
  states->FSM()->MakeTransition(UIStateTransition::CLOSING_POPUP);  // schedules a check
  bus->RaiseEvent(EventManager::Events::OnTutorialEnded);
  Step(130);
  EXPECT_EQ(Shown(), "waiting");
  EXPECT_EQ(popup->_popupQueue.Count(), 0);
}

TEST_F(PopupWindowTest, ButtonsListIsMadeThreeLong) {
  SceneObject* o = SceneObject::Create("Broken");
  // The object stays inactive until the list has its wrong length, because the length is checked
  // when the window wakes.
  o->SetActive(false);
  WindowPopup* broken = o->AddComponent<WindowPopup>();
  broken->buttons.resize(1);
  // Waking grows the list from 1 to 3 and logs the message. The added entries let later code index
  // all three places.
  o->SetActive(true);
  EXPECT_EQ(broken->buttons.size(), 3u);
  EXPECT_TRUE(Logged("WindowPopup must have 3 buttons assigned to buttons array!"));
}

}  // namespace
}  // namespace kitout

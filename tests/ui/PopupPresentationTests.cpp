// Presenting a pop-up request: labels, picture, buttons (colours, shadow, delays, interactable checks),
// the close button, the buttons' row or column and panels borrowed from elsewhere in the interface.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/render/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Shadow.h"
#include "platform/ui/ShineEffect.h"
#include "support/UiTestUtil.h"
#include "ui/UIAtlasController.h"
#include "ui/UiFixture.h"
#include "ui/WindowPopup.h"

namespace kitout {
namespace {

using B = PopupButton::Settings;
using Placement = PopupData::AdditionalContentPlacement;

// Builds a complete pop-up by hand, with labels, picture area, three buttons, close button and
// both button panels, and then presents requests on it. A test alters a default request, Show
// passes it to Init, which fills the parts and opens the window, and the checks read those parts
// directly. The same pop-up serves several requests within a test, so CloseNow lets one closing
// finish before the next request, except where an unfinished one is the point. Step counts are in
// sixtieths of a second.
class PopupPresentationTest : public test::UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    MakeServices();
    // The atlas holds two pictures, "Coin" and "play". Other names used in the tests are there to
    // be looked up without success.
    UIAtlasController* atlas = SceneObject::Create("Atlas")->AddComponent<UIAtlasController>();
    auto pictures = std::make_shared<SpriteAtlas>("UI");
    ASSERT_TRUE(pictures->Add(std::make_shared<Sprite>("Coin", nullptr)));
    ASSERT_TRUE(pictures->Add(std::make_shared<Sprite>("play", nullptr)));
    atlas->uiAtlas = pictures;

    popup = MakeWindow<WindowPopup>("Popup");
    Transform* root = popup->GetTransform();
    column = test::MakeRect(root, "Column", {400, 600})->Owner()->AddComponent<VerticalLayoutGroup>();
    popup->windowVerticalLayoutGroup = column;
    // The column's own rows: title, picture area, buttons area.
    Transform* c = column->GetTransform();
    // The labels, the picture area and the buttons area become children of the column in this
    // order, six rows in all. The borrowed-panel test depends on the buttons area being the last
    // of them.
    popup->titleText.text = Label(c, "Title");
    popup->topDescriptionText.text = Label(c, "Top");
    popup->middleDescriptionText.text = Label(c, "Middle");
    popup->bottomDescriptionText.text = Label(c, "Bottom");
    RectTransform* area = test::MakeRect(c, "PictureArea", {150, 150});
    // Picture and background sit in an area of their own, so the whole row can be hidden by
    // switching off their parent; the picture test reads that parent's state.
    popup->popupImage.image = ImageOn(area->GetTransform(), "Picture");
    popup->popupImage.background = ImageOn(area->GetTransform(), "PictureBG");
    popup->popupImage.imageLayoutElement = popup->popupImage.image->Owner()->AddComponent<LayoutElement>();
    popup->popupImage.imageBGLayoutElement = popup->popupImage.background->Owner()->AddComponent<LayoutElement>();
    popup->popupImage.text = PopupText{Label(area->GetTransform(), "PictureLabel")};
    popup->popupImage.UiShiny = popup->popupImage.image->Owner()->AddComponent<ShineEffect>();
    RectTransform* buttonsArea = test::MakeRect(c, "ButtonsArea", {400, 200});
    popup->verticalButtonsPanel = test::MakeRect(buttonsArea->GetTransform(), "Vertical", {400, 200});
    popup->horizontalButtonsPanel = test::MakeRect(buttonsArea->GetTransform(), "Horizontal", {400, 200});
    // The panels above must exist by now, because MakeButton puts its button under the horizontal
    // one.
    for (int i = 0; i < 3; ++i) popup->buttons.push_back(MakeButton("Button" + std::to_string(i + 1)));
    // Built like the others, so it hangs under the horizontal panel too, although only its Button
    // is kept. The tests read its own active flag, which does not depend on whether that panel is
    // shown.
    popup->closeButton = MakeButton("Close").button;
    popup->panelImage = ImageOn(root, "Panel");
    popup->titleBackground = ImageOn(root, "TitleBG");
    // Activated and registered last, when the parts are in place, so neither step meets an unset
    // reference.
    popup->Owner()->SetActive(true);
    MakeManager();
  }

  static RichText* Label(Transform* parent, const std::string& name) {
    return test::MakeRect(parent, name, {100, 30})->Owner()->AddComponent<RichText>();
  }
  static Image* ImageOn(Transform* parent, const std::string& name) {
    return test::MakeRect(parent, name, {100, 100})->Owner()->AddComponent<Image>();
  }
  // A button under the horizontal panel: background image with a shadow, icon, label, border, shine
  // and group, on an object of its own name (the deferred calls are keyed by it).
  PopupButton MakeButton(const std::string& name) {
    // Falls back to the pop-up itself when there is no horizontal panel, so the button still has a
    // parent.
    RectTransform* panel = popup->horizontalButtonsPanel.Get();
    RectTransform* r = test::MakeRect(panel ? panel->GetTransform() : popup->GetTransform(), name, {120, 50});
    SceneObject* o = r->Owner();
    Image* background = o->AddComponent<Image>();
    o->AddComponent<Shadow>();
    Button* button = o->AddComponent<Button>();
    // The tests read the button's colour through its target graphic, so this must be the image
    // that shares the object with the shadow.
    button->SetTargetGraphic(background);
    PopupButton b;
    b.button = button;
    Label(r->GetTransform(), name + "Label");
    // Added between the label and the border, the icon starts as child 1 of 0 to 2. Both expected
    // places, first and last, therefore need a real move.
    b.image = ImageOn(r->GetTransform(), name + "Icon");
    b.border = SceneObject::Create(name + "Border", r->GetTransform());
    b.shiny = o->AddComponent<ShineEffect>();
    b.canvasGroup = o->AddComponent<CanvasGroup>();
    return b;
  }
  // The label among the button's children (the icon moves before or after it).
  static RichText* ButtonLabel(const PopupButton& b) {
    Transform* t = b.button->GetTransform();
    for (size_t i = 0; i < t->ChildCount(); ++i)
      if (RichText* label = t->GetChild(i)->Owner()->GetComponent<RichText>()) return label;
    // Marks the test as failed without stopping it, so the caller must check for null before using
    // the label.
    ADD_FAILURE() << "no label";
    return nullptr;
  }
  // A request with only the first button, showing "OK".
  static PopupData Request() { return PopupData("Title", "Bottom"); }
  // Init opens the window by itself, so there is no separate Open. The assertion leaves this
  // helper alone; the calling test goes on.
  void Show(const PopupData& data) {
    popup->Init(data);
    ASSERT_TRUE(popup->IsOpen());
  }
  // One second is run so that the closing has ended and the pop-up can take the next request from
  // a settled state.
  void CloseNow() {
    popup->Close();
    Step(60);
    ASSERT_FALSE(popup->IsOpen());
  }

  WindowPopup* popup = nullptr;
  VerticalLayoutGroup* column = nullptr;
};

// The expected style is read from the request, so the table needs just the text and whether the
// label shows. The top label is given a size and colour but an empty text, which shows that a
// hidden label is styled all the same.
TEST_F(PopupPresentationTest, LabelsShowTheirTextsAndHideWhenEmpty) {
  PopupData d = Request();
  d.topDescriptionSettings = PopupText::Settings::GetDefaultFontSize(21, PopupColors::white);
  d.topDescriptionSettings.text = "";
  d.middleDescriptionSettings.text = "Middle text";
  d.middleDescriptionSettings.textAnchor = TextAlignment::Center;
  d.bottomDescriptionSettings.fontSize = 17;
  d.elementsSpacing = 22.0f;
  Show(d);
  struct Case {
    const char* name;
    // References into the pop-up and the request, so both must outlive the table.
    const PopupText& label;
    const PopupText::Settings& settings;
    const char* text;
    bool shown;
  };
  const Case cases[] = {
      {"title", popup->titleText, d.titleSettings, "Title", true},
      {"top (empty)", popup->topDescriptionText, d.topDescriptionSettings, "", false},
      {"middle", popup->middleDescriptionText, d.middleDescriptionSettings, "Middle text", true},
      {"bottom", popup->bottomDescriptionText, d.bottomDescriptionSettings, "Bottom", true},
      {"picture label (none)", popup->popupImage.text, d.imageSettings.textSetting, "", false},
  };
  for (const Case& c : cases) {
    const RichText* label = c.label.text.Get();
    EXPECT_EQ(label->GetText(), c.text) << c.name;
    EXPECT_EQ(label->Owner()->ActiveSelf(), c.shown) << c.name;
    EXPECT_EQ(label->FontSize(), static_cast<float>(c.settings.fontSize)) << c.name;
    EXPECT_EQ(label->GetColor(), c.settings.color) << c.name;
    EXPECT_EQ(label->Alignment(), c.settings.textAnchor) << c.name;
  }
  EXPECT_EQ(column->Spacing(), 22.0f);
  EXPECT_EQ(popup->panelImage->GetColor(), d.BackgroundColor);
  EXPECT_EQ(popup->titleBackground->GetColor(), d.titleBackgroundColor);
}

// With a background the frame takes its own size, 250 by 260. Without one it takes the picture's,
// 60 by 70, so that it does not hold more room than the picture needs. An unknown name hides the
// area but colour and sizes are still applied, as the second pair of rows shows.
TEST_F(PopupPresentationTest, PictureAreaShownOnlyForAPictureInTheAtlas) {
  struct Case {
    std::optional<std::string> sprite;
    bool useBackground;
    bool shown;
    float bgWidth;
  };
  const Case cases[] = {
      {"Coin", true, true, 250.0f},
      {"Coin", false, true, 60.0f},
      {"Missing", true, false, 250.0f},
      {std::nullopt, false, false, 60.0f},
  };
  for (const Case& c : cases) {
    const std::string name = c.sprite.value_or("none") + (c.useBackground ? " with background" : "");
    PopupData d = Request();
    d.imageSettings.spriteName = c.sprite;
    d.imageSettings.useBackground = c.useBackground;
    d.imageSettings.useShine = c.useBackground;
    d.imageSettings.imageWidth = 60.0f;
    d.imageSettings.imageHeight = 70.0f;
    d.imageSettings.imageBGWidth = 250.0f;
    d.imageSettings.imageBGHeight = 260.0f;
    d.imageSettings.imageColor = PopupColors::grey;
    Show(d);
    const PopupImage& p = popup->popupImage;
    EXPECT_EQ(p.image->GetTransform()->Parent()->Owner()->ActiveSelf(), c.shown) << name;
    EXPECT_EQ(p.image->GetSprite() != nullptr, c.shown) << name;
    EXPECT_EQ(p.image->GetColor(), PopupColors::grey) << name;
    EXPECT_EQ(p.imageLayoutElement->PreferredWidth(), 60.0f) << name;
    EXPECT_EQ(p.imageLayoutElement->PreferredHeight(), 70.0f) << name;
    EXPECT_EQ(p.imageBGLayoutElement->PreferredWidth(), c.bgWidth) << name;
    EXPECT_EQ(p.imageBGLayoutElement->PreferredHeight(), c.useBackground ? 260.0f : 70.0f) << name;
    EXPECT_EQ(p.background->Enabled(), c.useBackground) << name;
    EXPECT_EQ(p.UiShiny->Enabled(), c.useBackground) << name;
    CloseNow();
  }
}

// The shadow is the button's colour with red, green and blue at 0.8: full red gives 0.8. Alpha
// goes its own way, 1.0 staying 1.0 and 0.5 becoming 0.6. A text-only button has a clear
// background, so its colour is left in the shadow alone.
TEST_F(PopupPresentationTest, ButtonsTakeTheirColoursShadowIconAndBorder) {
  const Color green = Color::FromBytes(101, 221, 88);
  const Color halfRed{1.0f, 0.0f, 0.0f, 0.5f};
  struct Case {
    const char* name;
    Color color;
    bool justText, useBorder, iconRight;
    std::optional<std::string> sprite;
    Color background, shadow;
    bool border, icon;
  };
  const Case cases[] = {
      {"coloured with icon left", green, false, true, false, "play", green,
       {green.r * 0.8f, green.g * 0.8f, green.b * 0.8f, 1.0f}, true, true},
      {"text only keeps the colour in its shadow", halfRed, true, true, true, "play", PopupColors::clear,
       {0.8f, 0.0f, 0.0f, 0.6f}, false, true},
      {"no border, unknown icon", green, false, false, true, "nope", green,
       {green.r * 0.8f, green.g * 0.8f, green.b * 0.8f, 1.0f}, false, false},
  };
  for (const Case& c : cases) {
    PopupData d = Request();
    // A reference, so the changes below go into the request itself. The second button is used,
    // which is entry 1 of the pop-up's list.
    B& s = d.button2Settings;
    s = B::DefaultOk();
    s.text = "Go";
    s.color = c.color;
    s.justText = c.justText;
    s.useBorder = c.useBorder;
    s.useShine = c.useBorder;
    s.spritePositionRight = c.iconRight;
    s.spriteName = c.sprite;
    s.fontColor = PopupColors::black;
    Show(d);
    const PopupButton& b = popup->buttons[1];
    EXPECT_TRUE(b.button->Owner()->ActiveSelf()) << c.name;
    RichText* label = ButtonLabel(b);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetText(), "Go") << c.name;
    EXPECT_EQ(label->GetColor(), PopupColors::black) << c.name;
    EXPECT_EQ(b.button->TargetGraphic()->GetColor(), c.background) << c.name;
    const Color shadow = b.button->Owner()->GetComponent<Shadow>()->EffectColor();
    // The expected channels come from a multiplication, so they are compared within a small
    // tolerance and not for equality.
    EXPECT_NEAR(shadow.r, c.shadow.r, 1e-5f) << c.name;
    EXPECT_NEAR(shadow.g, c.shadow.g, 1e-5f) << c.name;
    EXPECT_NEAR(shadow.b, c.shadow.b, 1e-5f) << c.name;
    EXPECT_NEAR(shadow.a, c.shadow.a, 1e-5f) << c.name;
    EXPECT_EQ(b.border->ActiveSelf(), c.border) << c.name;
    EXPECT_EQ(b.shiny->Enabled(), c.useBorder) << c.name;
    EXPECT_EQ(b.image->Owner()->ActiveSelf(), c.icon) << c.name;
    // With label, icon and border the last index is 2. It is also checked in the row whose icon is
    // hidden, so the icon is moved whether or not it has a picture.
    const int32_t last = static_cast<int32_t>(b.button->GetTransform()->ChildCount()) - 1;
    EXPECT_EQ(b.image->GetTransform()->GetSiblingIndex(), c.iconRight ? last : 0) << c.name;
    CloseNow();
  }
}

TEST_F(PopupPresentationTest, ButtonWithoutTextOrActionIsHidden) {
  int clicks = 0, sounds = 0;
  PopupData d = Request();
  d.button1Settings.text = std::nullopt;
  d.button1Settings.action = [&] { ++clicks; };
  // Adding the click count makes the order visible: run after the action it adds 1, run before it
  // would add 0 and the last check would fail.
  d.button1Settings.soundAction = [&] { sounds += clicks; };  // runs after the action
  Show(d);
  EXPECT_TRUE(popup->buttons[0].button->Owner()->ActiveSelf()) << "an action alone shows it";
  EXPECT_FALSE(popup->buttons[1].button->Owner()->ActiveSelf());
  EXPECT_FALSE(popup->buttons[2].button->Owner()->ActiveSelf());
  popup->buttons[0].button->OnClick().Invoke();
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(sounds, 1);
}

// The delay of 0.5 s is read at 20 frames, 0.33 s, and again at 40 frames, 0.67 s. During the wait
// the button's object is active but its group is transparent and takes no input. The last row has
// neither text nor action, so its object is off and the end of the delay must not bring the group
// back.
TEST_F(PopupPresentationTest, EnableDelayHidesTheButtonUntilItEndsAndAHiddenOneStaysHidden) {
  struct Case {
    const char* name;
    std::optional<std::string> text;
    float delay;
    bool activeObject;
    float alphaDuring, alphaAfter;
  };
  const Case cases[] = {
      {"no delay", "OK", 0.0f, true, 1.0f, 1.0f},
      {"delayed", "OK", 0.5f, true, 0.0f, 1.0f},
      {"delayed but hidden", std::nullopt, 0.5f, false, 0.0f, 0.0f},
  };
  for (const Case& c : cases) {
    PopupData d = Request();
    d.button1Settings.text = c.text;
    d.button1Settings.enableDelay = c.delay;
    Show(d);
    const PopupButton& b = popup->buttons[0];
    EXPECT_EQ(b.button->Owner()->ActiveSelf(), c.activeObject) << c.name;
    EXPECT_EQ(b.canvasGroup->Alpha(), c.alphaDuring) << c.name;
    EXPECT_EQ(b.canvasGroup->Interactable(), c.alphaDuring == 1.0f) << c.name;
    EXPECT_EQ(b.canvasGroup->BlocksRaycasts(), c.alphaDuring == 1.0f) << c.name;
    Step(20);  // a third of a second: still waiting
    EXPECT_EQ(b.canvasGroup->Alpha(), c.alphaDuring) << c.name;
    Step(20);
    EXPECT_EQ(b.canvasGroup->Alpha(), c.alphaAfter) << c.name;
    EXPECT_EQ(b.canvasGroup->Interactable(), c.alphaAfter == 1.0f) << c.name;
    CloseNow();
  }
}

// A delay that has already ended must not disturb the next request, and one still running must be
// dropped. The second request would show its button after 0.3 s and the third after 1.0 s: at 30
// frames, 0.5 s, the button is still hidden, and at 70 frames, 1.17 s, it is shown.
TEST_F(PopupPresentationTest, ANewPopupCancelsTheLastOnesPendingDelay) {
  PopupData delayed = Request();
  delayed.button1Settings.enableDelay = 0.5f;
  Show(delayed);
  CloseNow();  // a second: the delay has ended
  delayed.button1Settings.enableDelay = 0.3f;
  Show(delayed);
  PopupData other = Request();
  other.titleSettings.text = "Other";
  other.button1Settings.enableDelay = 1.0f;
  // Closed without CloseNow, so no frame passes and the 0.3 s delay is still waiting when the next
  // request arrives.
  popup->Close();
  Show(other);
  Step(30);  // the first delay would have ended by now
  EXPECT_EQ(popup->buttons[0].canvasGroup->Alpha(), 0.0f);
  Step(40);
  EXPECT_EQ(popup->buttons[0].canvasGroup->Alpha(), 1.0f);
}

// The function is asked again while the pop-up is open, so the button follows the flag in both
// states within three frames. After the close the flag turns false but the button must keep its
// last value, true.
TEST_F(PopupPresentationTest, InteractableCheckFollowsItsFunctionUntilClosed) {
  bool available = false;
  PopupData d = Request();
  d.button1Settings.UpdateInteractable = [&] { return available; };
  Show(d);
  Button* b = popup->buttons[0].button.Get();
  Step(3);
  EXPECT_FALSE(b->Interactable());
  available = true;
  Step(3);
  EXPECT_TRUE(b->Interactable());
  popup->Close();
  available = false;
  Step(10);
  EXPECT_TRUE(b->Interactable()) << "closing stops the check";
}

// An action given by the request replaces the closing, so in that row the pop-up stays open and
// the test has to close it itself.
TEST_F(PopupPresentationTest, CloseButtonClosesByDefaultOrRunsItsAction) {
  struct Case {
    const char* name;
    bool custom, show;
  };
  for (const Case& c : {Case{"default", false, true}, Case{"custom", true, true}, Case{"hidden", false, false}}) {
    int custom = 0;
    PopupData d = Request();
    d.showCloseButton = c.show;
    if (c.custom) d.closeButtonAction = [&] { ++custom; };
    Show(d);
    Button* close = popup->closeButton.Get();
    EXPECT_EQ(close->Owner()->ActiveSelf(), c.show) << c.name;
    // The click handlers are run directly and not by a tap, so this works on the hidden button as
    // well, where the default closing must still be attached.
    close->OnClick().Invoke();
    Step(60);
    EXPECT_EQ(custom, c.custom ? 1 : 0) << c.name;
    EXPECT_EQ(popup->IsOpen(), c.custom) << c.name;
    if (popup->IsOpen()) CloseNow();
  }
}

TEST_F(PopupPresentationTest, ButtonsGoToTheRowOrTheColumn) {
  using L = PopupData::ButtonsLayout;
  // Going to the row and back to the column shows that the buttons really move each time. The same
  // parts are reused, so one pass in each direction would not cover the return.
  for (L layout : {L::Vertical, L::Horizontal, L::Vertical}) {
    PopupData d = Request();
    d.buttonsLayout = layout;
    Show(d);
    RectTransform* chosen = layout == L::Vertical ? popup->verticalButtonsPanel.Get() : popup->horizontalButtonsPanel.Get();
    RectTransform* other = layout == L::Vertical ? popup->horizontalButtonsPanel.Get() : popup->verticalButtonsPanel.Get();
    EXPECT_TRUE(chosen->Owner()->ActiveSelf());
    EXPECT_FALSE(other->Owner()->ActiveSelf());
    for (const PopupButton& b : popup->buttons) {
      EXPECT_EQ(b.button->GetTransform()->Parent(), chosen->GetTransform());
      // Changing a parent can alter the local scale, so it must be set back to 1 after the move.
      EXPECT_EQ(b.button->GetTransform()->LocalScale(), glm::vec3(1.0f));
    }
    CloseNow();
  }
}

// The column has six own rows, so with the panel it has seven: Top is index 0, Bottom is 6, and
// Middle is 5 with the buttons area pushed to 6. The panel is listed twice but must be taken once;
// a second entry in addedContent would record the column as the place to return it to.
TEST_F(PopupPresentationTest, BorrowedPanelsArePlacedOnceAndReturnedOnClose) {
  SceneObject* shop = SceneObject::Create("Shop");
  Transform* c = column->GetTransform();
  const size_t ownRows = c->ChildCount();
  ASSERT_GE(ownRows, 2u);
  struct Case {
    Placement placement;
    int32_t index;  // in the column, with the panel
  };
  const Case cases[] = {
      {Placement::Top, 0},
      {Placement::Bottom, static_cast<int32_t>(ownRows)},
      {Placement::Middle, static_cast<int32_t>(ownRows) - 1},  // just before the last own row
  };
  for (const Case& k : cases) {
    RectTransform* panel = test::MakeRect(shop->GetTransform(), "Borrowed", {200, 80});
    // A scale other than 1 makes the reset on borrowing visible.
    panel->GetTransform()->SetLocalScale(glm::vec3(2.0f));
    // Noted before the pop-up is shown, since the indices shift once the panel is in the column.
    Transform* lastOwnRow = c->GetChild(ownRows - 1);
    PopupData d = Request();
    d.additionalContent = std::vector<Ref<RectTransform>>{panel, panel};
    d.additionalContentPlacement = k.placement;
    Show(d);
    const int placement = static_cast<int>(k.placement);
    EXPECT_EQ(panel->GetTransform()->Parent(), c) << placement;
    EXPECT_EQ(c->ChildCount(), ownRows + 1) << "borrowed once " << placement;
    EXPECT_EQ(popup->addedContent.size(), 1u) << placement;
    EXPECT_EQ(panel->GetTransform()->GetSiblingIndex(), k.index) << placement;
    EXPECT_EQ(panel->GetTransform()->LocalScale(), glm::vec3(1.0f)) << placement;
    if (k.placement == Placement::Middle) {
      EXPECT_EQ(c->GetChild(ownRows), lastOwnRow);
    }
    CloseNow();
    EXPECT_EQ(panel->GetTransform()->Parent(), shop->GetTransform()) << placement;
    EXPECT_EQ(c->ChildCount(), ownRows) << placement;
    EXPECT_TRUE(popup->addedContent.empty()) << placement;
  }
}

// The list is A, B, A. A goes to the front, then B goes before it, giving B, A. The repeated A is
// skipped; placed again it would lead. The two panels come from different parents, so returning
// both to one place would fail.
TEST_F(PopupPresentationTest, SeveralPanelsAreBorrowedInListOrder) {
  SceneObject* shop = SceneObject::Create("Shop");
  RectTransform* a = test::MakeRect(shop->GetTransform(), "A", {10, 10});
  RectTransform* b = test::MakeRect(shop->GetTransform(), "B", {10, 10});
  SceneObject* other = SceneObject::Create("Other");
  b->GetTransform()->SetParent(other->GetTransform(), true);
  PopupData d = Request();
  d.additionalContent = std::vector<Ref<RectTransform>>{a, b, a};
  d.additionalContentPlacement = Placement::Top;
  Show(d);
  Transform* c = column->GetTransform();
  EXPECT_EQ(c->GetChild(0), b->GetTransform()) << "each goes first, so the last borrowed leads";
  EXPECT_EQ(c->GetChild(1), a->GetTransform());
  CloseNow();
  EXPECT_EQ(a->GetTransform()->Parent(), shop->GetTransform());
  EXPECT_EQ(b->GetTransform()->Parent(), other->GetTransform());
}

}  // namespace
}  // namespace kitout

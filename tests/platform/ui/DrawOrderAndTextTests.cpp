// The interface draw list (shared with hit tests), text measuring, best-fit labels, rich labels and
// labels in layout groups.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/render/Screen.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextMeasure.h"
#include "platform/ui/UiSystem.h"
#include "support/EngineFixture.h"
#include "support/UiTestUtil.h"

namespace kitout::test {
namespace {

class DrawOrderTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    Screen::SetSize(400, 400);
  }
  // Squares are centred on their parent, so they pile up on the middle of the screen and only the
  // draw order tells them apart in a hit test.
  Image* Square(Canvas* canvas, const std::string& name, Transform* parent = nullptr) {
    RectTransform* r = MakeRect(parent ? parent : canvas->GetTransform(), name, {100, 100});
    return r->Owner()->AddComponent<Image>();
  }
  std::vector<std::string> Names() {
    std::vector<std::string> names;
    // Asks for the order anew on each call, so a change made between two calls shows up in the
    // second.
    for (const UiDrawItem& item : UiSystem::Get().DrawOrder()) names.push_back(item.graphic->Owner()->Name());
    return names;
  }
};

TEST_F(DrawOrderTest, CanvasesBackToFrontBySortingOrderThenHierarchyAndHitTestsTakeTheLast) {
  // The canvas with the highest order is made first, so creation order alone would give the wrong
  // result.
  Canvas* top = MakeCanvas("top");
  top->SetSortingOrder(5);
  Canvas* back = MakeCanvas("back");
  back->SetSortingOrder(-1);
  Canvas* tieFirst = MakeCanvas("tieFirst");
  Canvas* tieSecond = MakeCanvas("tieSecond");
  Image* parent = Square(back, "back.parent");
  // A child is drawn straight after its parent and before the parent's next sibling.
  Square(back, "back.child", parent->GetTransform());
  Square(back, "back.sibling");
  // Filled before tieFirst, so the tie has to be settled by the place of the canvases in the
  // hierarchy and not by when their squares were made.
  Square(tieSecond, "tieSecond.a");
  Square(tieFirst, "tieFirst.a");
  Image* topImage = Square(top, "top.a");
  // An inactive object and a disabled graphic must both be missing from the draw list.
  Image* hidden = Square(top, "top.hidden");
  hidden->Owner()->SetActive(false);
  Image* off = Square(top, "top.off");
  off->SetEnabled(false);

  EXPECT_EQ(Names(), (std::vector<std::string>{"back.parent", "back.child", "back.sibling", "tieFirst.a",
                                               "tieSecond.a", "top.a"}));
  for (const UiDrawItem& item : UiSystem::Get().DrawOrder()) {
    EXPECT_EQ(item.canvas, item.graphic->GetCanvas()->RootCanvas());
    EXPECT_EQ(item.camera, nullptr);  // overlay canvases
  }
  // Every square covers the centre: the hit is the last drawn that takes the pointer.
  const glm::vec2 centre{200, 200};
  EXPECT_EQ(UiSystem::Get().Raycast(centre), topImage);
  // The square is still drawn, but the pointer now falls through to the next one below it.
  topImage->SetRaycastTarget(false);
  EXPECT_EQ(UiSystem::Get().Raycast(centre)->Owner()->Name(), "tieSecond.a");
  // Puts tieSecond behind back, whose order is -1. Its square becomes the first drawn, and
  // tieFirst is left as the topmost square that takes the pointer.
  tieSecond->SetSortingOrder(-2);
  EXPECT_EQ(Names().front(), "tieSecond.a");
  EXPECT_EQ(UiSystem::Get().Raycast(centre)->Owner()->Name(), "tieFirst.a");
}

TEST_F(DrawOrderTest, TheCanvasListGoesWithTheRun) {
  MakeCanvas();
  ASSERT_EQ(Canvas::ActiveCanvases().size(), 1u);
  // The canvas list is reached through a static call, so it could outlive the engine. Destroying
  // the engine must empty it, or the next run would start with dangling canvases.
  m_engine.reset();
  EXPECT_TRUE(Canvas::ActiveCanvases().empty());
  m_engine = std::make_unique<Engine>();
  EXPECT_TRUE(Canvas::ActiveCanvases().empty());
  // A fresh engine has no interface system yet, and Find reports that as null.
  EXPECT_EQ(UiSystem::Find(), nullptr);
}

// ---------------------------------------------------------------------------------------------------

std::vector<std::string> Lines(const TextMeasurer& m, std::string_view text, float size, float maxWidth) {
  // The lines come back as begin and end offsets into the text, so it must outlive them.
  std::vector<TextLine> lines;
  m.BreakLines(text, "", size, maxWidth, lines);
  std::vector<std::string> out;
  for (const TextLine& l : lines) {
    // The stored width has to equal the width of the slice itself, so a space dropped at the break
    // may not be counted.
    EXPECT_FLOAT_EQ(l.width, m.LineWidth(text.substr(l.begin, l.end - l.begin), "", size));
    out.emplace_back(text.substr(l.begin, l.end - l.begin));
  }
  return out;
}

TEST(TextMeasureTest, LinesBreakAtNewlinesSpacesAndInsideWordsTooLongForTheWidth) {
  const FixedWidthTextMeasurer m;  // size 10: 5 units a character
  struct Case {
    const char* text;
    float maxWidth;
    std::vector<std::string> lines;
  };
  // A whole run of spaces disappears at a break, as in the row with three of them. A word too long
  // for the width first moves to a line of its own and is then cut, 4 characters to a width of 20.
  // At 45, "long words" would need 50, so the words end up one to a line. The accented word is 5
  // bytes but 3 characters, which just fits in 15.
  const Case cases[] = {
      {"", TextMeasurer::kUnbounded, {""}},
      {"one line", TextMeasurer::kUnbounded, {"one line"}},
      {"a\nb\n", TextMeasurer::kUnbounded, {"a", "b", ""}},
      {"hello world", 55.0f, {"hello world"}},          // exactly fits
      {"hello world", 54.0f, {"hello", "world"}},       // the space at the break is dropped
      {"aa bb cc dd", 25.0f, {"aa bb", "cc dd"}},
      {"aa   bb", 10.0f, {"aa", "bb"}},
      {"abcdefgh", 20.0f, {"abcd", "efgh"}},            // one word wider than the line
      {"ab abcdefgh", 20.0f, {"ab", "abcd", "efgh"}},
      {"x\n\nlong words here", 45.0f, {"x", "", "long", "words", "here"}},
      {"\xC3\xA9t\xC3\xA9 \xC3\xA9t\xC3\xA9", 15.0f, {"\xC3\xA9t\xC3\xA9", "\xC3\xA9t\xC3\xA9"}},  // code points
      {"abc", 1.0f, {"a", "b", "c"}},                   // at least one character a line
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Lines(m, c.text, 10.0f, c.maxWidth), c.lines);
  }
  // The widest line counts, 4 * 5 = 20, and two lines of 12 give 24.
  EXPECT_EQ(m.Measure("ab\nabcd", "", 10.0f), glm::vec2(20.0f, 24.0f));
  // Limited to 30, the text breaks into two words of 25, and that is the width reported, not the
  // limit.
  EXPECT_EQ(m.Measure("hello world", "", 10.0f, 30.0f), glm::vec2(25.0f, 24.0f));
}

TEST(TextMeasureTest, BestFitTakesTheLargestSizeThatFits) {
  const FixedWidthTextMeasurer m;
  struct Case {
    const char* text;
    glm::vec2 box;
    bool wrap;
    int expected;
  };
  // In the third row 16 gives a height of 19.2 and 17 would give 20.4, over the limit of 20. The
  // wrapped "ab ab" needs 2 * 48 = 96 of the 100 high at size 40. The last row returns the minimum
  // even though the text overflows the box.
  const Case cases[] = {
      {"abcd", {100, 100}, false, 40},  // 4 * 0.5 * 40 = 80 wide: the maximum fits
      {"abcd", {60, 100}, false, 30},   // 60 / 2
      {"abcd", {60, 20}, false, 16},    // height 1.2 * size <= 20
      {"ab ab", {50, 100}, true, 40},   // "ab" / "ab" on two lines of 40 wide at size 40
      {"ab ab", {50, 100}, false, 20},  // 5 characters on one line
      {"abcd", {1, 1}, false, 10},      // nothing fits: the minimum
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(m.BestFitSize(c.text, "", 10, 40, c.box, c.wrap), c.expected);
  }
}

// Twice as wide per character as the fixed-width measurer, so a width tells which of the two was
// used: 9 characters at size 10 give 90 here and 45 there. The faces asked for are kept in a
// mutable list because LineWidth is const.
class CountingMeasurer final : public TextMeasurer {
 public:
  float LineWidth(std::string_view text, std::string_view face, float size) const override {
    faces.emplace_back(face);
    return static_cast<float>(text.size()) * size;
  }
  float LineHeight(std::string_view, float size) const override { return size * 2.0f; }
  mutable std::vector<std::string> faces;
};

class TextLayoutTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    Screen::SetSize(1000, 1000);
    canvas = MakeCanvas();
  }
  // At size 10 the default measurer gives 5 units a character and 12 a line, the base for the
  // numbers in the tests below.
  Text* Label(Transform* parent, const std::string& text, glm::vec2 size) {
    auto* t = MakeRect(parent, "label", size)->Owner()->AddComponent<Text>();
    t->SetText(text);
    t->SetFontSize(10);
    return t;
  }
  Canvas* canvas = nullptr;
};

TEST_F(TextLayoutTest, LabelsMeasureThroughTheRunsMeasurerAndBestFitToTheirRectangle) {
  Text* label = Label(canvas->GetTransform(), "abcd efgh", {40, 100});
  // The preferred width is that of the unwrapped text, even though the rectangle is only 40 wide.
  EXPECT_FLOAT_EQ(label->PreferredWidth(), 45.0f);   // fixed width by default: 9 * 5
  EXPECT_FLOAT_EQ(label->PreferredHeight(), 24.0f);  // wraps to two lines of 12 in 40 wide
  label->SetHorizontalOverflow(HorizontalWrapMode::Overflow);
  EXPECT_FLOAT_EQ(label->PreferredHeight(), 12.0f);
  label->SetResizeTextForBestFit(true);
  label->SetResizeTextMinSize(4);
  label->SetResizeTextMaxSize(80);
  // Size 9 would need 9 * 0.5 * 9 = 40.5, just over the 40 available.
  EXPECT_EQ(label->EffectiveFontSize(), 8);  // on one line: 9 characters * 0.5 * 8 = 36 <= 40
  EXPECT_FLOAT_EQ(label->PreferredWidth(), 36.0f);
  // Best fit leaves the font size that was set untouched; only the effective size changes.
  EXPECT_EQ(label->FontSize(), 10);

  auto measurer = std::make_shared<CountingMeasurer>();
  UiSystem::Get().SetTextMeasurer(measurer);
  label->SetFont(std::make_shared<const FontAsset>(
      "Bold", std::vector<FontAsset::Face>{{"Regular", "DejaVuSans-Bold.ttf", 0}}));
  // Brings the size back to 10, so the counting measurer has to return 9 * 10 = 90.
  label->SetResizeTextForBestFit(false);
  EXPECT_FLOAT_EQ(label->PreferredWidth(), 90.0f);
  ASSERT_FALSE(measurer->faces.empty());
  // The measurer is handed the second string of the face entry, not the font's name or the style.
  EXPECT_EQ(measurer->faces.back(), "DejaVuSans-Bold.ttf");
  UiSystem::Get().SetTextMeasurer(nullptr);  // back to fixed width
  EXPECT_FLOAT_EQ(label->PreferredWidth(), 45.0f);
}

TEST_F(TextLayoutTest, ALayoutGroupSizesALabelToItsTextHeightForTheWidthItGets) {
  RectTransform* groupRect = MakeRect(canvas->GetTransform(), "group", {60, 500});
  auto* group = groupRect->Owner()->AddComponent<VerticalLayoutGroup>();
  group->SetChildControlWidth(true);
  group->SetChildControlHeight(true);
  // With expansion off, children get just their preferred size and leftover space in the group
  // stays unused.
  group->SetChildForceExpandHeight(false);
  group->SetChildForceExpandWidth(false);
  Text* shortLabel = Label(groupRect->GetTransform(), "abc", {500, 5});
  Text* longLabel = Label(groupRect->GetTransform(), "aaaa bbbb cccc", {500, 5});
  group->Rebuild();
  // 3 characters of 5 wide on one line of 12; the starting size of 500 x 5 is overwritten.
  EXPECT_EQ(shortLabel->Rect()->Rect().Size(), glm::vec2(15, 12));
  // 70 wide unwrapped, so that is its preferred width; its height is for that width: one line.
  EXPECT_EQ(longLabel->Rect()->Rect().Size(), glm::vec2(70, 12));
  group->SetChildForceExpandWidth(true);
  // The group now leaves widths alone but still sets heights, so each height has to be worked out
  // for the width the label already has.
  group->SetChildControlWidth(false);
  longLabel->Rect()->SetSizeDelta({40, 5});
  group->Rebuild();
  // Width left as it is (40): the text wraps to three lines.
  EXPECT_EQ(longLabel->Rect()->Rect().Size(), glm::vec2(40, 36));
  // The preferred height is the sum of the two labels, with no spacing or padding added by
  // default.
  EXPECT_EQ(group->PreferredSize().y, 12.0f + 36.0f);
}

TEST(RichTextTagsTest, MarkupTagsAreLeftOutOfThePlainText) {
  struct Case {
    const char* text;
    const char* plain;
  };
  // In the last row the empty tag is removed, while the final < has no closing bracket after it
  // and stays as text.
  const Case cases[] = {
      {"", ""},
      {"Play", "Play"},
      {"<b>Play</b>", "Play"},
      {"<color=#FFD400>10</color> coins", "10 coins"},
      {"<size=120%><b>Big</b></size>", "Big"},
      {"a < b", "a < b"},  // no '>' after it: text
      {"<>x<", "x<"},
  };
  RichText label;
  for (const Case& c : cases) {
    label.SetText(c.text);
    EXPECT_EQ(label.PlainText(), c.plain) << c.text;
    // The markup is kept as it was set, and only the plain text leaves it out.
    EXPECT_EQ(label.GetText(), c.text);
  }
}

// A game label: a subclass the layout group only finds by its base.
class GameRichLabel final : public RichText {};

class RichTextLayoutTest : public TextLayoutTest {
 protected:
  template <typename T = RichText>
  T* RichLabel(Transform* parent, const std::string& text, glm::vec2 size) {
    // The component type is a parameter so that subclasses can go through the same setup.
    auto* t = MakeRect(parent, "rich", size)->Owner()->AddComponent<T>();
    t->SetText(text);
    t->SetFontSize(10);
    return t;
  }
};

TEST_F(RichTextLayoutTest, RichLabelsMeasureTheirPlainTextThroughTheRunsMeasurer) {
  RichText* label = RichLabel(canvas->GetTransform(), "<b>abcd</b> <color=#f00>efgh</color>", {40, 100});
  EXPECT_FLOAT_EQ(label->PreferredWidth(), 45.0f);   // 9 characters * 5: the tags take no room
  EXPECT_FLOAT_EQ(label->PreferredHeight(), 24.0f);  // wraps to two lines of 12 in 40 wide
  // Asks for the height at another width without touching the rectangle: 45 fits in 100, so one
  // line is enough.
  EXPECT_FLOAT_EQ(label->PreferredHeightAt(100.0f), 12.0f);
  label->SetEnableWordWrapping(false);
  EXPECT_FLOAT_EQ(label->PreferredHeight(), 12.0f);
  EXPECT_EQ(label->PreferredSize(), glm::vec2(45, 12));

  auto measurer = std::make_shared<CountingMeasurer>();
  UiSystem::Get().SetTextMeasurer(measurer);
  label->SetFont(std::make_shared<const FontAsset>("Bold", std::vector<FontAsset::Face>{{"Regular", "DejaVuSans-Bold.ttf", 0}}));
  // 9 plain characters * 10. Tags that slipped through to the measurer would make this larger.
  EXPECT_FLOAT_EQ(label->PreferredWidth(), 90.0f);
  ASSERT_FALSE(measurer->faces.empty());
  EXPECT_EQ(measurer->faces.back(), "DejaVuSans-Bold.ttf");
  UiSystem::Get().SetTextMeasurer(nullptr);
}

TEST_F(RichTextLayoutTest, AutoSizingTakesTheLargestWholeSizeInItsRangeThatFits) {
  // "abcd efgh" in 40 x 100, characters 0.5 * size wide, lines 1.2 * size apart.
  struct Case {
    bool wrap;
    float min, max;
    float expected;
  };
  // On one line, size 9 would need 40.5 of the 40 available. With wrapping, size 21 would make a
  // word 42 wide, so 20 is the last that fits. Between 6.5 and 7.5 only 7 is whole, and it takes 9
  // * 0.5 * 7 = 31.5.
  const Case cases[] = {
      {false, 4, 80, 8},     // one line: 9 * 0.5 * 8 = 36 <= 40
      {true, 4, 80, 20},     // two lines: a word is 4 * 0.5 * 20 = 40 wide, 2 * 24 high
      {true, 4, 12, 12},     // the range's top fits
      {false, 30, 80, 30},   // nothing fits: the bottom of the range
      {false, 6.5f, 7.5f, 7},  // whole sizes only
      {false, 7.2f, 7.8f, 7.2f},  // no whole size inside: the bottom of the range
  };
  RichText* label = RichLabel(canvas->GetTransform(), "<b>abcd</b> efgh", {40, 100});
  EXPECT_FLOAT_EQ(label->EffectiveFontSize(), 10.0f);  // auto sizing is off
  label->SetEnableAutoSizing(true);
  for (const Case& c : cases) {
    label->SetEnableWordWrapping(c.wrap);
    // The minimum can stand above the old maximum for a moment, as when 4-12 gives way to 30-80,
    // so the size is read only after both are set.
    label->SetFontSizeMin(c.min);
    label->SetFontSizeMax(c.max);
    EXPECT_FLOAT_EQ(label->EffectiveFontSize(), c.expected) << c.wrap << " " << c.min << "-" << c.max;
    // The width is for the unwrapped text at the chosen size, 9 * 0.5 * size. With wrapping at
    // size 20 that is 90, more than the rectangle holds.
    EXPECT_FLOAT_EQ(label->PreferredWidth(), 4.5f * c.expected);
  }
  // Auto sizing never writes its result back to the font size that was set.
  EXPECT_FLOAT_EQ(label->FontSize(), 10.0f);
}

TEST_F(RichTextLayoutTest, ALayoutGroupSizesRichLabelsAndTheirSubclassesToTheirText) {
  RectTransform* groupRect = MakeRect(canvas->GetTransform(), "group", {60, 500});
  auto* group = groupRect->Owner()->AddComponent<VerticalLayoutGroup>();
  group->SetChildControlWidth(true);
  group->SetChildControlHeight(true);
  group->SetChildForceExpandHeight(false);
  group->SetChildForceExpandWidth(false);
  RichText* plain = RichLabel(groupRect->GetTransform(), "<b>abc</b>", {500, 5});
  // 14 characters without the tags, so 70 wide. The group must recognise this label and the
  // right-to-left one below as rich text through their base class, or it could not measure them.
  RichText* game = RichLabel<GameRichLabel>(groupRect->GetTransform(), "aaaa <i>bbbb</i> cccc", {500, 5});
  RichText* rtl = RichLabel<RichTextRightToLeft>(groupRect->GetTransform(), "ab", {500, 5});
  group->Rebuild();
  EXPECT_EQ(plain->Rect()->Rect().Size(), glm::vec2(15, 12));
  EXPECT_EQ(game->Rect()->Rect().Size(), glm::vec2(70, 12));
  EXPECT_EQ(rtl->Rect()->Rect().Size(), glm::vec2(10, 12));
  group->SetChildControlWidth(false);
  game->Rect()->SetSizeDelta({40, 5});
  group->Rebuild();
  // At 40 wide, "aaaa bbbb" would need 45, so each word takes a line: 3 * 12 = 36.
  EXPECT_EQ(game->Rect()->Rect().Size(), glm::vec2(40, 36));  // wrapped to three lines in 40
  EXPECT_EQ(LayoutUtility::GetPreferredHeight(game->Rect()), 36.0f);
  game->SetEnableWordWrapping(false);  // measured: one line
  // The rectangle is still 36 high from the last rebuild, while measuring would now give 12. The
  // two numbers differ, so the result shows which path was taken.
  game->SetEnabled(false);             // not measured: the current size
  EXPECT_EQ(LayoutUtility::GetPreferredHeight(game->Rect()), 36.0f);
  game->SetEnabled(true);
  EXPECT_EQ(LayoutUtility::GetPreferredHeight(game->Rect()), 12.0f);
}

}  // namespace
}  // namespace kitout::test

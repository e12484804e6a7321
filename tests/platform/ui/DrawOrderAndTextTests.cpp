// The interface draw list (shared with hit tests), text measuring, best-fit labels and labels in
// layout groups.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/render/Screen.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutGroup.h"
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
  Image* Square(Canvas* canvas, const std::string& name, Transform* parent = nullptr) {
    RectTransform* r = MakeRect(parent ? parent : canvas->GetTransform(), name, {100, 100});
    return r->Owner()->AddComponent<Image>();
  }
  std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (const UiDrawItem& item : UiSystem::Get().DrawOrder()) names.push_back(item.graphic->Owner()->Name());
    return names;
  }
};

TEST_F(DrawOrderTest, CanvasesBackToFrontBySortingOrderThenHierarchyAndHitTestsTakeTheLast) {
  Canvas* top = MakeCanvas("top");
  top->SetSortingOrder(5);
  Canvas* back = MakeCanvas("back");
  back->SetSortingOrder(-1);
  Canvas* tieFirst = MakeCanvas("tieFirst");
  Canvas* tieSecond = MakeCanvas("tieSecond");
  Image* parent = Square(back, "back.parent");
  Square(back, "back.child", parent->GetTransform());
  Square(back, "back.sibling");
  Square(tieSecond, "tieSecond.a");
  Square(tieFirst, "tieFirst.a");
  Image* topImage = Square(top, "top.a");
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
  topImage->SetRaycastTarget(false);
  EXPECT_EQ(UiSystem::Get().Raycast(centre)->Owner()->Name(), "tieSecond.a");
  tieSecond->SetSortingOrder(-2);
  EXPECT_EQ(Names().front(), "tieSecond.a");
  EXPECT_EQ(UiSystem::Get().Raycast(centre)->Owner()->Name(), "tieFirst.a");
}

TEST_F(DrawOrderTest, TheCanvasListGoesWithTheRun) {
  MakeCanvas();
  ASSERT_EQ(Canvas::ActiveCanvases().size(), 1u);
  m_engine.reset();
  EXPECT_TRUE(Canvas::ActiveCanvases().empty());
  m_engine = std::make_unique<Engine>();
  EXPECT_TRUE(Canvas::ActiveCanvases().empty());
  EXPECT_EQ(UiSystem::Find(), nullptr);
}

// ---------------------------------------------------------------------------------------------------

std::vector<std::string> Lines(const TextMeasurer& m, std::string_view text, float size, float maxWidth) {
  std::vector<TextLine> lines;
  m.BreakLines(text, "", size, maxWidth, lines);
  std::vector<std::string> out;
  for (const TextLine& l : lines) {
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
  EXPECT_EQ(m.Measure("ab\nabcd", "", 10.0f), glm::vec2(20.0f, 24.0f));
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
  EXPECT_FLOAT_EQ(label->PreferredWidth(), 45.0f);   // fixed width by default: 9 * 5
  EXPECT_FLOAT_EQ(label->PreferredHeight(), 24.0f);  // wraps to two lines of 12 in 40 wide
  label->SetHorizontalOverflow(HorizontalWrapMode::Overflow);
  EXPECT_FLOAT_EQ(label->PreferredHeight(), 12.0f);
  label->SetResizeTextForBestFit(true);
  label->SetResizeTextMinSize(4);
  label->SetResizeTextMaxSize(80);
  EXPECT_EQ(label->EffectiveFontSize(), 8);  // on one line: 9 characters * 0.5 * 8 = 36 <= 40
  EXPECT_FLOAT_EQ(label->PreferredWidth(), 36.0f);
  EXPECT_EQ(label->FontSize(), 10);

  auto measurer = std::make_shared<CountingMeasurer>();
  UiSystem::Get().SetTextMeasurer(measurer);
  label->SetFont(std::make_shared<const FontAsset>(
      "Bold", std::vector<FontAsset::Face>{{"Regular", "DejaVuSans-Bold.ttf", 0}}));
  label->SetResizeTextForBestFit(false);
  EXPECT_FLOAT_EQ(label->PreferredWidth(), 90.0f);
  ASSERT_FALSE(measurer->faces.empty());
  EXPECT_EQ(measurer->faces.back(), "DejaVuSans-Bold.ttf");
  UiSystem::Get().SetTextMeasurer(nullptr);  // back to fixed width
  EXPECT_FLOAT_EQ(label->PreferredWidth(), 45.0f);
}

TEST_F(TextLayoutTest, ALayoutGroupSizesALabelToItsTextHeightForTheWidthItGets) {
  RectTransform* groupRect = MakeRect(canvas->GetTransform(), "group", {60, 500});
  auto* group = groupRect->Owner()->AddComponent<VerticalLayoutGroup>();
  group->SetChildControlWidth(true);
  group->SetChildControlHeight(true);
  group->SetChildForceExpandHeight(false);
  group->SetChildForceExpandWidth(false);
  Text* shortLabel = Label(groupRect->GetTransform(), "abc", {500, 5});
  Text* longLabel = Label(groupRect->GetTransform(), "aaaa bbbb cccc", {500, 5});
  group->Rebuild();
  EXPECT_EQ(shortLabel->Rect()->Rect().Size(), glm::vec2(15, 12));
  // 70 wide unwrapped, so that is its preferred width; its height is for that width: one line.
  EXPECT_EQ(longLabel->Rect()->Rect().Size(), glm::vec2(70, 12));
  group->SetChildForceExpandWidth(true);
  group->SetChildControlWidth(false);
  longLabel->Rect()->SetSizeDelta({40, 5});
  group->Rebuild();
  // Width left as it is (40): the text wraps to three lines.
  EXPECT_EQ(longLabel->Rect()->Rect().Size(), glm::vec2(40, 36));
  EXPECT_EQ(group->PreferredSize().y, 12.0f + 36.0f);
}

}  // namespace
}  // namespace kitout::test

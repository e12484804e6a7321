/*
 * Checks how vertical and horizontal layout groups place and size their children against positions
 * worked out by hand. The fixture supplies a canvas on a 1000 x 1000 screen; a test hangs a group
 * under it, sets the options, adds children and then runs the layout. The layout runs through a
 * direct rebuild, a frame step or a forced rebuild of an outer group. Positions are read in the
 * group's own space, with the centre as origin and y pointing up.
 */
#include <gtest/gtest.h>

#include "platform/render/Screen.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutGroup.h"
#include "support/EngineFixture.h"
#include "support/UiTestUtil.h"

namespace kitout::test {
namespace {

class LayoutTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    Screen::SetSize(1000, 1000);
    canvas = MakeCanvas();
  }
  // Top-left corner of a child in its group's local space (group pivot at its centre).
  static glm::vec2 TopLeft(RectTransform* child) {
    // Corner 1 is the top-left one, given relative to the child's pivot, so adding the local
    // position moves it into the parent's space. This holds only for children without rotation or
    // scale.
    auto c = child->GetLocalCorners()[1];
    return glm::vec2(child->GetTransform()->LocalPosition()) + glm::vec2(c);
  }
  Canvas* canvas = nullptr;
};

TEST_F(LayoutTest, VerticalGroupStacksChildrenInOrderWithSpacing) {
  RectTransform* groupRect = MakeRect(canvas->GetTransform(), "group", {200, 400});
  auto* group = groupRect->Owner()->AddComponent<VerticalLayoutGroup>();
  // The first two values pad the sides and the third pads the top: the first child starts at x =
  // -100 + 10 and y = 200 - 20.
  group->SetPadding({10, 10, 20, 0});
  group->SetSpacing(5);
  group->SetChildForceExpandHeight(false);
  group->SetChildForceExpandWidth(false);
  // Controlling the height lets the preferred 30 and 40 replace the height of 10 the children are
  // made with, while their widths stay 50 and 80.
  group->SetChildControlHeight(true);
  RectTransform* a = MakeRect(groupRect->GetTransform(), "a", {50, 10});
  RectTransform* hidden = MakeRect(groupRect->GetTransform(), "hidden", {50, 10});
  RectTransform* b = MakeRect(groupRect->GetTransform(), "b", {80, 10});
  RectTransform* ignored = MakeRect(groupRect->GetTransform(), "ignored", {50, 10}, {33, 44});
  a->Owner()->AddComponent<LayoutElement>()->SetPreferredHeight(30);
  b->Owner()->AddComponent<LayoutElement>()->SetPreferredHeight(40);
  ignored->Owner()->AddComponent<LayoutElement>()->SetIgnoreLayout(true);
  // An inactive child takes neither room nor spacing, so b starts at 180 - 30 - 5 = 145, right
  // below a.
  hidden->Owner()->SetActive(false);

  group->Rebuild();
  // The group's top-left is (-100, 200) in its own space.
  EXPECT_EQ(TopLeft(a), glm::vec2(-90, 180));
  EXPECT_EQ(a->Rect().Size(), glm::vec2(50, 30));
  EXPECT_EQ(TopLeft(b), glm::vec2(-90, 180 - 30 - 5));
  EXPECT_EQ(b->Rect().Size(), glm::vec2(80, 40));
  EXPECT_EQ(ignored->AnchoredPosition(), glm::vec2(33, 44));
  EXPECT_EQ(group->PreferredSize(), glm::vec2(80 + 20, 20 + 30 + 5 + 40));

  group->SetReverseArrangement(true);
  group->Rebuild();
  EXPECT_EQ(TopLeft(b), glm::vec2(-90, 180));
  EXPECT_EQ(TopLeft(a), glm::vec2(-90, 180 - 40 - 5));
  // Moving a child first in sibling order moves it in the layout (LateUpdate runs the layout).
  group->SetReverseArrangement(false);
  b->GetTransform()->SetAsFirstSibling();
  Step();
  EXPECT_EQ(TopLeft(b), glm::vec2(-90, 180));
}

TEST_F(LayoutTest, HorizontalGroupAlignsAndExpands) {
  struct Case {
    TextAnchor alignment;
    bool forceExpand, control;
    float firstX, secondX, firstWidth;
  };
  // Group 300 wide (x from -150), children 50 and 70 wide, spacing 10.
  const Case cases[] = {
      {TextAnchor::UpperLeft, false, false, -150, -90, 50},
      {TextAnchor::UpperCenter, false, false, -65, -5, 50},
      {TextAnchor::UpperRight, false, false, 20, 80, 50},
      // 170 left over, 85 per child: slots 135 and 155; sizes controlled fill their slots.
      {TextAnchor::UpperLeft, true, true, -150, -5, 135},
      // Not controlled: each child sits at the start of its slot.
      {TextAnchor::UpperLeft, true, false, -150, -5, 50},
  };
  // The content is 50 + 10 + 70 = 130 wide, which leaves 170. Centred, the first child starts at
  // -150 + 85 = -65; right-aligned, at -150 + 170 = 20. Expanded, the first slot is 50 + 85 = 135
  // wide, so the second starts at -150 + 135 + 10 = -5.
  for (const Case& c : cases) {
    RectTransform* groupRect = MakeRect(canvas->GetTransform(), "group", {300, 100});
    auto* group = groupRect->Owner()->AddComponent<HorizontalLayoutGroup>();
    group->SetSpacing(10);
    group->SetChildAlignment(c.alignment);
    group->SetChildForceExpandWidth(c.forceExpand);
    group->SetChildForceExpandHeight(false);
    group->SetChildControlWidth(c.control);
    RectTransform* first = MakeRect(groupRect->GetTransform(), "first", {50, 20});
    RectTransform* second = MakeRect(groupRect->GetTransform(), "second", {70, 20});
    first->Owner()->AddComponent<LayoutElement>()->SetPreferredWidth(50);
    second->Owner()->AddComponent<LayoutElement>()->SetPreferredWidth(70);
    group->Rebuild();
    EXPECT_FLOAT_EQ(TopLeft(first).x, c.firstX) << static_cast<int>(c.alignment);
    EXPECT_FLOAT_EQ(TopLeft(second).x, c.secondX) << static_cast<int>(c.alignment);
    EXPECT_FLOAT_EQ(first->Rect().width, c.firstWidth);
    EXPECT_FLOAT_EQ(TopLeft(first).y, 50.0f);
    // The canvas is shared by the cases, so the group is removed and a step run before the next
    // one is built.
    Object::Destroy(groupRect->Owner());
    Step();
  }
}

TEST_F(LayoutTest, NestedGroupsUsePreferredSizeOfInnerGroup) {
  RectTransform* outerRect = MakeRect(canvas->GetTransform(), "outer", {500, 500});
  auto* outer = outerRect->Owner()->AddComponent<VerticalLayoutGroup>();
  outer->SetChildControlHeight(true);
  outer->SetChildForceExpandHeight(false);
  outer->SetChildForceExpandWidth(false);
  RectTransform* innerRect = MakeRect(outerRect->GetTransform(), "inner", {10, 10});
  auto* inner = innerRect->Owner()->AddComponent<VerticalLayoutGroup>();
  inner->SetSpacing(4);
  inner->SetPadding({0, 0, 3, 3});
  MakeRect(innerRect->GetTransform(), "x", {10, 20});
  MakeRect(innerRect->GetTransform(), "y", {10, 30});
  RectTransform* after = MakeRect(outerRect->GetTransform(), "after", {10, 10});
  // Only the outer group is named here, yet the inner one has to report 60 as its preferred height
  // before the outer can replace its initial 10 and place the next child at 250 - 60 = 190.
  LayoutRebuilder::ForceRebuildLayoutImmediate(outerRect);
  EXPECT_FLOAT_EQ(innerRect->Rect().height, 3 + 20 + 4 + 30 + 3);
  EXPECT_FLOAT_EQ(TopLeft(after).y, 250.0f - 60.0f);
}

}  // namespace
}  // namespace kitout::test

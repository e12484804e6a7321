/*
 * Checks the geometry of UI rectangles: how a canvas scales to the screen, how anchors, pivot and
 * size give a rectangle, and how points map between screen, world and local space. The tests set
 * the screen size first, build a canvas and rectangles on it, and compare with values worked out
 * by hand. After a change to the screen or to canvas settings they call Refresh before reading
 * results. On an overlay canvas world space equals screen pixels, which many of the expected
 * values rely on; the camera canvas has to reach the same pixels through a projection.
 */
#include <gtest/gtest.h>

#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "support/EngineFixture.h"
#include "support/UiTestUtil.h"

namespace kitout::test {
namespace {

class RectTransformTest : public EngineFixture {};

// Compares each component with a tolerance, since scaling and projection leave rounding errors;
// the text names the failing quantity.
void ExpectVec(glm::vec2 actual, glm::vec2 expected, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}

TEST_F(RectTransformTest, RootCanvasFillsScreenWithReferenceScale) {
  // Match 0 takes the width ratio, 540 / 1080 = 0.5, and match 1 the height ratio, 1000 / 2000 =
  // 0.5. Halfway between ratios 2 and 0.5 the result is sqrt(2 * 0.5) = 1, where a plain average
  // would give 1.25.
  struct Case {
    glm::vec2 screen, reference;
    float match;
    float scale;
  };
  // Width match, height match and the geometric middle of the two.
  const Case cases[] = {
      {{540, 960}, {1080, 1920}, 0.0f, 0.5f},
      {{1080, 1920}, {1080, 1920}, 1.0f, 1.0f},
      {{1000, 1000}, {500, 2000}, 0.0f, 2.0f},
      {{1000, 1000}, {500, 2000}, 1.0f, 0.5f},
      {{1000, 1000}, {500, 2000}, 0.5f, 1.0f},
  };
  Canvas* canvas = SceneObject::Create("bare")->AddComponent<Canvas>();  // brings its own rectangle
  ASSERT_NE(canvas->Rect(), nullptr);
  canvas->SetScaleMode(ScaleMode::ScaleWithScreenSize);
  for (const Case& c : cases) {
    Screen::SetSize(static_cast<int32_t>(c.screen.x), static_cast<int32_t>(c.screen.y));
    canvas->SetReferenceResolution(c.reference);
    canvas->SetMatchWidthOrHeight(c.match);
    canvas->Refresh();
    EXPECT_NEAR(canvas->ScaleFactor(), c.scale, 1e-4f);
    // The canvas measures itself in its own units, so 540 x 960 pixels at scale 0.5 make 1080 x
    // 1920 units, while the world corners below stay in pixels.
    ExpectVec(canvas->Rect()->Rect().Size(), c.screen / c.scale, "canvas size");
    // Its corners are the screen's corners in world (pixel) space.
    auto corners = canvas->Rect()->GetWorldCorners();
    ExpectVec(glm::vec2(corners[0]), {0, 0}, "bottom-left");
    ExpectVec(glm::vec2(corners[2]), c.screen, "top-right");
  }
}

TEST_F(RectTransformTest, AnchorsPivotAndSizeGiveTheRectangle) {
  Screen::SetSize(400, 200);
  Canvas* canvas = MakeCanvas();
  RectTransform* r = MakeRect(canvas->GetTransform(), "r", {50, 20});
  struct Case {
    glm::vec2 anchorMin, anchorMax, pivot, sizeDelta, anchored;
    glm::vec2 size, worldMin;  // world = screen pixels
  };
  // The size delta is added to the span between the anchors: the horizontal stretch gives 400 - 20
  // = 380. In the first case the pivot lies at the canvas centre (200, 100), and taking off half
  // the size, (25, 10), gives the corner (175, 90).
  const Case cases[] = {
      {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {50, 20}, {0, 0}, {50, 20}, {175, 90}},
      {{0, 0}, {0, 0}, {0, 0}, {50, 20}, {10, 5}, {50, 20}, {10, 5}},
      {{1, 1}, {1, 1}, {1, 1}, {50, 20}, {0, 0}, {50, 20}, {350, 180}},
      // Stretched horizontally with 10 px inset each side.
      {{0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {-20, 20}, {0, 0}, {380, 20}, {10, 90}},
      // Full stretch, pivot at the top-left.
      {{0, 0}, {1, 1}, {0, 1}, {0, 0}, {0, 0}, {400, 200}, {0, 0}},
  };
  for (const Case& c : cases) {
    // One rectangle goes through the cases in turn, so all five properties are written each time;
    // one left out would keep the value of the previous case.
    r->SetAnchorMin(c.anchorMin);
    r->SetAnchorMax(c.anchorMax);
    r->SetPivot(c.pivot);
    r->SetSizeDelta(c.sizeDelta);
    r->SetAnchoredPosition(c.anchored);
    ExpectVec(r->Rect().Size(), c.size, "size");
    ExpectVec(glm::vec2(r->GetWorldCorners()[0]), c.worldMin, "world min");
    ExpectVec(r->AnchoredPosition(), c.anchored, "anchored read back");
  }
}

TEST_F(RectTransformTest, ResizingParentKeepsAnchoredPositionsOfDescendants) {
  Screen::SetSize(400, 200);
  Canvas* canvas = MakeCanvas();
  RectTransform* panel = MakeRect(canvas->GetTransform(), "panel", {100, 100});
  RectTransform* corner = MakeRect(panel->GetTransform(), "corner", {10, 10});
  // Both anchors sit on the panel's top-right corner, so the offset (-5, -5) is measured from
  // there and the child has to move when the panel changes size.
  corner->SetAnchorMin({1, 1});
  corner->SetAnchorMax({1, 1});
  corner->SetAnchoredPosition({-5, -5});
  panel->SetSizeDelta({200, 60});
  ExpectVec(corner->AnchoredPosition(), {-5, -5}, "anchored kept");
  // The corner follows the panel's top-right: panel spans 100..300 x 70..130.
  ExpectVec(glm::vec2(corner->GetTransform()->Position()), {295, 125}, "follows the corner");
  // The canvas centre moves to (400, 200), so the panel spans 300..500 x 170..230 and the child
  // lands 5 inside its corner at (495, 225).
  Screen::SetSize(800, 400);
  canvas->Refresh();
  ExpectVec(glm::vec2(corner->GetTransform()->Position()), {495, 225}, "after screen resize");
}

TEST_F(RectTransformTest, ScreenPointToLocalPointInRectangle) {
  Screen::SetSize(1000, 500);
  Canvas* canvas = MakeCanvas();
  canvas->SetScaleMode(ScaleMode::ScaleWithScreenSize);
  // Both axes give 2 (1000 / 500 and 500 / 250), so the width or height match has no influence on
  // the scale.
  canvas->SetReferenceResolution({500, 250});  // scale 2
  canvas->Refresh();
  RectTransform* r = MakeRect(canvas->GetTransform(), "r", {100, 50}, {50, 25});
  r->SetPivot({0, 0});
  // The pivot sits at canvas centre (250,125 units) + (50,25) - pivot shift -> screen (600, 300)
  // when pivot is the centre; with pivot (0,0) and anchored kept it is still there.
  struct Case {
    glm::vec2 screen, local;
    bool inside;
  };
  // Screen distances are halved into canvas units: (800, 400) is (200, 100) pixels from the pivot
  // and so (100, 50) locally. That is the far corner, which still counts as inside.
  const Case cases[] = {
      {{600, 300}, {0, 0}, true},
      {{800, 400}, {100, 50}, true},
      {{700, 350}, {50, 25}, true},
      {{598, 300}, {-1, 0}, false},
      {{500, 250}, {-50, -25}, false},
  };
  for (const Case& c : cases) {
    // The starting value lies far from any expected result, so a call that leaves the output
    // unwritten fails. The call returns true for points outside the rectangle as well; containment
    // is a separate question.
    glm::vec2 local{-999.0f};
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(r, c.screen, nullptr, local));
    ExpectVec(local, c.local, "local point");
    EXPECT_EQ(RectTransformUtility::RectangleContainsScreenPoint(r, c.screen, nullptr), c.inside);
  }
}

TEST_F(RectTransformTest, CameraCanvasMapsScreenPointsLikeOverlay) {
  Screen::SetSize(600, 400);
  SceneObject* camObject = SceneObject::Create("Camera");
  // The camera is moved and turned so that the mapping has to use its transform; treating world
  // positions as pixels would fail here.
  camObject->GetTransform()->SetPosition({3, 2, -10});
  camObject->GetTransform()->SetEulerAngles({10, 20, 0});
  auto* camera = camObject->AddComponent<Camera>();
  Canvas* canvas = MakeCanvas();
  canvas->SetRenderMode(RenderMode::ScreenSpaceCamera);
  canvas->SetWorldCamera(camera);
  canvas->SetPlaneDistance(5);
  canvas->Refresh();
  RectTransform* r = MakeRect(canvas->GetTransform(), "r", {60, 40}, {100, -50});
  // The element's centre on screen is canvas centre + offset in pixels (scale 1 canvas units).
  const glm::vec2 centre{300 + 100, 200 - 50};
  glm::vec2 local{-1.0f};
  // At (30, 20) from the centre of a 60 x 40 rectangle the point is its top-right corner, and at
  // scale 1 the local offset equals the pixel offset.
  ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(r, centre + glm::vec2(30, 20), camera, local));
  ExpectVec(local, {30, 20}, "corner");
  ExpectVec(RectTransformUtility::WorldToScreenPoint(camera, r->GetTransform()->Position()), centre, "back to screen");
}

}  // namespace
}  // namespace kitout::test

namespace kitout::test {
namespace {

class WorldToCanvasTest : public EngineFixture {};

// A world point seen by a camera, placed on a scaled overlay canvas by its viewport position measured
// from the root rectangle's centre, lands on the pixel where the camera shows the point.
TEST_F(WorldToCanvasTest, ViewportPositionOnRootRectangleMatchesTheScreenPixel) {
  Screen::SetSize(540, 960);
  SceneObject* camObject = SceneObject::Create("cam");
  camObject->GetTransform()->SetPosition({0, 5, -10});
  camObject->GetTransform()->SetEulerAngles({20, 0, 0});
  auto* camera = camObject->AddComponent<Camera>();
  Canvas* canvas = MakeCanvas();
  canvas->SetScaleMode(ScaleMode::ScaleWithScreenSize);
  canvas->SetReferenceResolution({1080, 1920});
  canvas->Refresh();
  RectTransform* root = canvas->Rect();
  RectTransform* marker = MakeRect(root->GetTransform(), "marker", {10, 10});
  const glm::vec3 points[] = {{0, 0, 0}, {3, 1, 5}, {-2, 4, 20}, {1, -1, 2}};
  for (const glm::vec3& world : points) {
    glm::vec3 v = camera->WorldToViewportPoint(world);
    glm::vec2 size = root->Rect().Size();
    // Viewport positions run from 0 to 1 starting at the bottom-left, while the marker is placed
    // from the centre, hence the subtraction of half the size. For v.x = 0.75 this gives 0.75 *
    // 1080 - 540 = 270 units, or 135 pixels at scale 0.5, so the marker lands on pixel 270 + 135 =
    // 405, which is 0.75 * 540.
    marker->SetAnchoredPosition({v.x * size.x - size.x * 0.5f, v.y * size.y - size.y * 0.5f});
    glm::vec2 onScreen = RectTransformUtility::WorldToScreenPoint(nullptr, marker->GetTransform()->Position());
    glm::vec2 expected = glm::vec2(camera->WorldToScreenPoint(world));
    EXPECT_NEAR(onScreen.x, expected.x, 1e-2f);
    EXPECT_NEAR(onScreen.y, expected.y, 1e-2f);
  }
}

}  // namespace
}  // namespace kitout::test

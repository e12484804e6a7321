// Canvases written in content scenes: elements sit where their designer data puts them whether or
// not the canvas object lists its own RectTransform.
#include <gtest/gtest.h>

#include <string>

#include "../data/ContentFixture.h"
#include "platform/PlatformModule.h"
#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace kitout::test {
namespace {

// The scenes name their components by type, such as Canvas, so the platform types are registered
// before a test loads one. The 540 x 960 screen fixes the numbers expected below: its centre is
// (270, 480).
class CanvasContentTest : public ContentFixture {
 protected:
  void SetUp() override {
    ContentFixture::SetUp();
    RegisterPlatformTypes(TypeRegistry::Default());
    Screen::SetSize(540, 960);
  }
};

// A corner element, a centred panel with a nested element, and an element stretched over the canvas.
// The canvas object either lists its RectTransform or leaves it to the Canvas to add.
TEST_F(CanvasContentTest, ElementsKeepTheirAnchoredPositionsWhateverTheCanvasLists) {
  // The third order lists the RectTransform after the Canvas, so a canvas that adds its own
  // rectangle must still end up with a single one.
  const char* const canvasComponents[] = {
      R"([{"type": "Canvas"}])",
      R"([{"type": "RectTransform"}, {"type": "Canvas"}])",
      R"([{"type": "Canvas"}, {"type": "RectTransform"}])",
  };
  int sceneNumber = 0;
  for (const char* components : canvasComponents) {
    SCOPED_TRACE(components);
    const std::string scene = "Ui" + std::to_string(sceneNumber++);
    // Panel names no anchors or pivot, so its expected place also rests on both defaulting to the
    // centre. Inner hangs by its bottom-right corner from the same corner of Panel, which checks
    // that nested positions are taken from the parent and not from the canvas.
    Write(scene + ".scene.json", std::string(R"({"objects": [
      {"id": "canvas", "name": "Canvas", "components": )") + components + R"(},
      {"name": "Corner", "parent": "canvas", "components": [{"type": "RectTransform", "fields": {
        "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1], "anchoredPosition": [20, -30], "sizeDelta": [100, 40]}}]},
      {"id": "panel", "name": "Panel", "parent": "canvas", "components": [{"type": "RectTransform", "fields": {
        "anchoredPosition": [10, 5], "sizeDelta": [200, 100]}}]},
      {"name": "Inner", "parent": "panel", "components": [{"type": "RectTransform", "fields": {
        "anchorMin": [1, 0], "anchorMax": [1, 0], "pivot": [1, 0], "anchoredPosition": [-4, 6], "sizeDelta": [20, 20]}}]},
      {"name": "Fill", "parent": "canvas", "components": [{"type": "RectTransform", "fields": {
        "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-40, -40]}}]}
    ]})");
    ASSERT_TRUE(engine().Scenes().LoadScene(scene));
    engine().FlushDeferred();
    Step(1);
    ASSERT_EQ(Errors(), std::vector<std::string>{});
    SceneObject* canvasObject = SceneObject::Find("Canvas");
    ASSERT_TRUE(canvasObject);
    EXPECT_EQ(canvasObject->GetComponents<RectTransform>().size(), 1u) << "one rectangle per canvas";

    // World units of an overlay canvas are screen pixels (origin bottom-left).
    auto worldMin = [](const char* path) {
      // Corner 0 serves as the bottom-left one. A missing rectangle gives a point far off the
      // screen, so the comparison fails instead of dereferencing null.
      const RectTransform* r = RectTransform::Of(SceneObject::Find(path));
      return r ? glm::vec2(r->GetWorldCorners()[0]) : glm::vec2(-1e9f);
    };
    struct Expected {
      const char* path;
      glm::vec2 anchored, worldMin;
    };
    // Corner's top-left pivot lands at (0 + 20, 960 - 30), and its height of 40 puts the bottom at
    // 890. Panel's centre is (280, 485), less half its size: (180, 435). Inner's pivot is Panel's
    // corner (380, 435) moved by (-4, 6), and its width of 20 puts the left edge at 356.
    const Expected expected[] = {
        {"Canvas/Corner", {20, -30}, {20, 960 - 30 - 40}},
        {"Canvas/Panel", {10, 5}, {270 + 10 - 100, 480 + 5 - 50}},
        {"Canvas/Panel/Inner", {-4, 6}, {270 + 10 + 100 - 4 - 20, 480 + 5 - 50 + 6}},
        {"Canvas/Fill", {0, 0}, {20, 20}},
    };
    for (const Expected& e : expected) {
      const RectTransform* r = RectTransform::Of(SceneObject::Find(e.path));
      ASSERT_TRUE(r) << e.path;
      EXPECT_NEAR(r->AnchoredPosition().x, e.anchored.x, 1e-3f) << e.path;
      EXPECT_NEAR(r->AnchoredPosition().y, e.anchored.y, 1e-3f) << e.path;
      const glm::vec2 at = worldMin(e.path);
      EXPECT_NEAR(at.x, e.worldMin.x, 1e-3f) << e.path;
      EXPECT_NEAR(at.y, e.worldMin.y, 1e-3f) << e.path;
    }
    const RectTransform* fill = RectTransform::Of(SceneObject::Find("Canvas/Fill"));
    // With stretched anchors sizeDelta is added to the parent's size: 540 - 40 wide and 960 - 40
    // high, which leaves a margin of 20 on each side.
    EXPECT_NEAR(fill->Rect().width, 500.0f, 1e-3f);
    EXPECT_NEAR(fill->Rect().height, 920.0f, 1e-3f);
  }
}

}  // namespace
}  // namespace kitout::test

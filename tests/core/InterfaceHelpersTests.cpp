/*
 * Tests the interface helpers that set label text, wire buttons and place an element on a canvas.
 * Most tests build a button with one plain and one rich label as children, call a helper and check
 * visibility, text, colour and click results. The last test uses a camera and a canvas root
 * instead and checks a world position against worked-out canvas coordinates.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Extensions.h"
#include "platform/data/TypeRegistry.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Text.h"
#include "support/EngineFixture.h"

namespace kitout {
namespace {

// A target for designer wiring.
class ClickProbe final : public Component {
 public:
  int hits = 0;
  // Reached by its registered name, not by a pointer, so the test that wires it has to register it
  // first.
  void Hit() { ++hits; }
};

class InterfaceHelpersTest : public test::EngineFixture {
 protected:
  // A button with a plain label and a rich label as children.
  Button* MakeButton() {
    // The labels sit on child objects, so a helper that is given just the button has to search
    // below it for them.
    SceneObject* o = SceneObject::Create("Button");
    o->AddComponent<RectTransform>();
    Button* b = o->AddComponent<Button>();
    SceneObject* plain = SceneObject::Create("Label", o->GetTransform());
    plain->AddComponent<RectTransform>();
    plainLabel = plain->AddComponent<Text>();
    SceneObject* rich = SceneObject::Create("Rich", o->GetTransform());
    rich->AddComponent<RectTransform>();
    richLabel = rich->AddComponent<RichText>();
    return b;
  }
  // Both pointers refer to the button made last; a further MakeButton call redirects them.
  Text* plainLabel = nullptr;
  RichText* richLabel = nullptr;
};

TEST_F(InterfaceHelpersTest, TrySetTextShowsTheLabelExactlyWhenThereIsText) {
  Button* b = MakeButton();
  Extensions::TrySetText(plainLabel, "");
  EXPECT_FALSE(plainLabel->Owner()->ActiveSelf());
  Extensions::TrySetText(plainLabel, "Claim");
  EXPECT_TRUE(plainLabel->Owner()->ActiveSelf());
  EXPECT_EQ(plainLabel->GetText(), "Claim");
  Extensions::TrySetText(richLabel, "");
  EXPECT_FALSE(richLabel->Owner()->ActiveSelf());
  EXPECT_EQ(richLabel->GetText(), "");
  // Missing targets are ignored.
  Extensions::TrySetText(static_cast<Text*>(nullptr), "x");
  Extensions::TrySetColor(nullptr, Color{});
  Extensions::TrySetActive(nullptr, true);
  Extensions::SetButtonAction(nullptr, [] {});
  Extensions::SetButtonDetails(nullptr, "x", [] {}, Color{});
  Extensions::TrySetActive(b->Owner(), false);
  EXPECT_FALSE(b->Owner()->ActiveSelf());
}

TEST_F(InterfaceHelpersTest, SetButtonActionReplacesRuntimeListenersOnly) {
  // A persistent call stores type and method names as text, so both must be registered for the
  // click to find Hit.
  TypeRegistry::Default().Class<ClickProbe>("ClickProbe").Method("Hit", &ClickProbe::Hit);
  Button* b = MakeButton();
  auto* designer = b->Owner()->AddComponent<ClickProbe>();
  b->OnClick().AddPersistentCall(PersistentCall{designer, "ClickProbe", "Hit", std::nullopt});
  std::vector<std::string> calls;
  b->OnClick().AddListener([&] { calls.push_back("old"); });
  Extensions::SetButtonAction(b, [&] { calls.push_back("new"); });
  b->OnClick().Invoke();
  // "old" is missing, so the helper cleared the earlier runtime listener before adding its own.
  EXPECT_EQ(calls, (std::vector<std::string>{"new"}));
  EXPECT_EQ(designer->hits, 1);  // designer wiring stays
  // A null action clears the listener and adds none in its place.
  Extensions::SetButtonAction(b, nullptr);
  // Counts runtime listeners alone: the designer call is still wired, as the next click shows.
  EXPECT_EQ(b->OnClick().ListenerCount(), 0u);
  b->OnClick().Invoke();
  EXPECT_EQ(designer->hits, 2);
}

TEST_F(InterfaceHelpersTest, SetButtonDetailsFillsLabelsAndShowsTheButtonWhenUsable) {
  // The button is usable when it has a text or an action, and hidden just when both are missing.
  struct Case {
    std::string text;
    bool withAction;
    bool visible;
  };
  const Color red{1, 0, 0, 1};
  for (const Case& c : {Case{"", false, false}, Case{"", true, true}, Case{"OK", false, true}, Case{"OK", true, true}}) {
    SCOPED_TRACE(c.text + (c.withAction ? "+action" : ""));
    // A new button for each row, so no state carries over from the row before.
    Button* b = MakeButton();
    int clicks = 0;
    // The lambda is wrapped explicitly so that both branches share a type and nullptr becomes an
    // empty function.
    Extensions::SetButtonDetails(b, c.text, c.withAction ? std::function<void()>([&] { ++clicks; }) : nullptr, red);
    EXPECT_EQ(b->Owner()->ActiveSelf(), c.visible);
    EXPECT_EQ(plainLabel->GetText(), c.text);
    EXPECT_EQ(richLabel->GetText(), c.text);
    // Colour is applied even in the row where the button ends up hidden.
    EXPECT_EQ(plainLabel->GetColor(), red);
    EXPECT_EQ(richLabel->GetColor(), red);
    b->OnClick().Invoke();
    EXPECT_EQ(clicks, c.withAction ? 1 : 0);
  }
  // Labels on inactive children are not touched.
  Button* b = MakeButton();
  richLabel->Owner()->SetActive(false);
  Extensions::SetButtonDetails(b, "Go", nullptr, red);
  // Still the empty text it was created with; "Go" went to active labels only.
  EXPECT_EQ(richLabel->GetText(), "");
}

TEST_F(InterfaceHelpersTest, SetPositionInCanvasMapsTheViewportOntoTheRoot) {
  SceneObject* camObject = SceneObject::Create("Camera");
  Camera* camera = camObject->AddComponent<Camera>();
  camera->SetOrthographic(true);
  // Half the visible height, so the view spans -5 to 5 and y = 2.5 lies at (2.5 + 5) / 10 = 0.75
  // of it.
  camera->SetOrthographicSize(5.0f);
  SceneObject* rootObject = SceneObject::Create("Canvas");
  auto* root = rootObject->AddComponent<RectTransform>();
  root->SetSizeDelta({800, 600});
  SceneObject* marker = SceneObject::Create("Marker", rootObject->GetTransform());
  auto* element = marker->AddComponent<RectTransform>();

  const glm::vec3 world{0.0f, 2.5f, 10.0f};
  const glm::vec3 v = camera->WorldToViewportPoint(world);
  // Checks the camera's part first, so a wrong projection is not mistaken for a fault in the
  // canvas mapping.
  ASSERT_NEAR(v.x, 0.5f, 1e-5f);
  ASSERT_NEAR(v.y, 0.75f, 1e-5f);
  Extensions::SetPositionInCanvas(element, world, camera, root);
  EXPECT_NEAR(element->AnchoredPosition().x, 0.0f, 1e-3f);
  // The offset counts from the root's centre: (0.75 - 0.5) * 600 = 150, and (0.5 - 0.5) * 800 = 0
  // for x.
  EXPECT_NEAR(element->AnchoredPosition().y, 150.0f, 1e-3f);
}

}  // namespace
}  // namespace kitout

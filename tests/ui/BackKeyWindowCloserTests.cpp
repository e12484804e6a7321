// The back key answers the top open window only: through its close button when it has one (not at
// all while that button cannot be tapped), else by closing it.
#include <gtest/gtest.h>

#include "platform/engine/Transform.h"
#include "platform/ui/Button.h"
#include "ui/BackKeyWindowCloser.h"
#include "ui/UiFixture.h"

namespace kitout {
namespace {

class BackKeyWindowCloserTest : public test::UiFixture {};

TEST_F(BackKeyWindowCloserTest, TheTopOpenWindowIsClosedAsItsCloseButtonWould) {
  struct Case {
    const char* name;
    bool topOpen, lowerOpen, closeButtonShown;
    bool answered;
    int closeTaps;  // clicks of the top window's close button
    bool topOpenAfter, lowerOpenAfter;
  };
  const Case cases[] = {
      {"nothing open", false, false, true, false, 0, false, false},
      {"both open: the top one, by its button", true, true, true, true, 1, false, true},
      {"only the lower one, which has no button", false, true, true, true, 0, false, false},
      {"the top one's button hidden: it stays", true, true, false, true, 0, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WindowHome* top = MakeWindow<WindowHome>("Top");
    WindowSettings* lower = MakeWindow<WindowSettings>("Lower");
    top->Owner()->SetActive(true);
    lower->Owner()->SetActive(true);
    SceneObject* closeObject = SceneObject::Create("Top Close");
    closeObject->GetTransform()->SetParent(top->GetTransform());
    auto* close = closeObject->AddComponent<Button>();
    int taps = 0;
    close->OnClick().AddListener([&taps, top] {
      ++taps;
      top->Close();
    });
    c.topOpen ? top->Open() : top->CloseImmediate();
    c.lowerOpen ? lower->Open() : lower->CloseImmediate();
    closeObject->SetActive(c.closeButtonShown);

    auto* closer = SceneObject::Create("Back")->AddComponent<BackKeyWindowCloser>();
    closer->windows = {{top, close}, {lower, {}}};
    EXPECT_EQ(closer->Back(), c.answered);
    EXPECT_EQ(taps, c.closeTaps);
    EXPECT_EQ(top->IsOpen(), c.topOpenAfter);
    EXPECT_EQ(lower->IsOpen(), c.lowerOpenAfter);
    for (SceneObject* o : {top->Owner(), lower->Owner(), closer->Owner()}) Object::Destroy(o);
    Step();
  }
}

}  // namespace
}  // namespace kitout

#pragma once
// BackKeyWindowCloser: the Escape key (a phone's back key arrives as Escape) closes the top window.
// `windows` lists the scene's windows from the top one down, each with the close button the player
// would tap. On a press the first entry whose window is open is the one answered, and only it: with a
// close button, the press is that button's click, so the window closes exactly as a tap closes it
// (its sound, a pop-up's own close action) and not at all while the button is hidden or not
// interactable; without one, the window's Close. A press with no window open does nothing.
// Main thread only.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace kitout {

class Button;
class WindowBase;

class BackKeyWindowCloser final : public Component {
 public:
  struct Entry {
    Ref<WindowBase> window;
    Ref<Button> closeButton;
  };

  std::vector<Entry> windows;

  // Answers one back press now; false when no listed window was open.
  bool Back();

 protected:
  void Update() override;
};

}  // namespace kitout

/*
 * Polls Escape every frame and lets the first open window in the list answer.
 */
#include "ui/BackKeyWindowCloser.h"

#include "platform/engine/Input.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Button.h"
#include "ui/WindowBase.h"

namespace kitout {

void BackKeyWindowCloser::Update() {
  if (Input::GetKeyDown(KeyCode::Escape)) Back();
}

bool BackKeyWindowCloser::Back() {
  for (const Entry& entry : windows) {
    WindowBase* window = entry.window.Get();
    if (!window || !window->IsOpen()) continue;
    if (!entry.closeButton) {
      window->Close();
    } else if (Button* close = entry.closeButton.Get();
               close && close->Owner()->ActiveInHierarchy() && close->IsInteractable()) {
      close->OnClick().Invoke();
    }
    // Returns even if the button could not be clicked, so the press never reaches a window further
    // down the list.
    return true;
  }
  return false;
}

}  // namespace kitout

/*
 * Turns values set on scene components into calls on the interface. A pop-up request is built
 * afresh on each call, and the window is only looked up here, not opened. The bar is configured
 * once, at start.
 */
#include "ui/PopupRequester.h"

#include "ui/WindowManager.h"
#include "ui/WindowPopup.h"

namespace kitout {

void PopupRequester::Request() {
  WindowPopup* popup = WindowManager::GetWindow<WindowPopup>();
  if (!popup) return;
  PopupData data(title, description);
  data.priority = priority;
  popup->Init(data);
}

void WorldBarSource::Start() {
  UI_BarController* b = bar.Get();
  if (!b) return;
  CircularBarData data;
  data.Progress = [] { return 0.0f; };
  data.UpdateRate = 0.25f;
  data.TargetPosition = target;
  // The callback owns a copy of the text, so later changes to the field do not reach the bar.
  data.UpdateText = [t = text] { return t; };
  data.IsVisible = [] { return true; };
  data.showTextBubble = true;
  b->SetData(std::move(data));
}

}  // namespace kitout

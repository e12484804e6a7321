/*
 * Shows and hides a window through its group settings while its scene object stays active. Opening
 * and closing end with the one-shot callback, after the visible state has changed. The animated
 * variant splits opening in two: Open shows the window, and OpenEnded later runs the base opening,
 * which fires the callback.
 */
#include "ui/WindowBase.h"

#include <glm/glm.hpp>

#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"

namespace kitout {

bool WindowBase::IsOpen() const {
  const CanvasGroup* group = canvasGroup.Get();
  return group && group->Alpha() >= 1.0f && group->Interactable() && group->BlocksRaycasts();
}

void WindowBase::SetOnComplete(std::function<void()> onComplete) { OnComplete = std::move(onComplete); }

void WindowBase::Initialize() { Owner()->SetActive(true); }

void WindowBase::SetShown(bool shown) {
  CanvasGroup* group = canvasGroup.Get();
  if (!group) return;
  group->SetAlpha(shown ? 1.0f : 0.0f);
  group->SetInteractable(shown);
  group->SetBlocksRaycasts(shown);
}

void WindowBase::Open() {
  SetShown(true);
  InvokeAndClearOnComplete();
}

void WindowBase::CloseImmediate() {
  SetShown(false);
  InvokeAndClearOnComplete();
}

void WindowBase::Close() {
  SetShown(false);
  // The hook runs before the callback, so the callback finds the window already hidden and cleaned
  // up.
  Closed();
  InvokeAndClearOnComplete();
}

void WindowBase::InvokeAndClearOnComplete() {
  if (!OnComplete) return;
  // Cleared before the call: the callback may set a new one for the next open or close.
  std::function<void()> callback = std::move(OnComplete);
  // A moved-from std::function has an unspecified value, so it is emptied explicitly; otherwise
  // the old callback might fire again.
  OnComplete = nullptr;
  callback();
}

void WindowBaseAnimated::Open() {
  CanvasGroup* group = canvasGroup.Get();
  // A window that is already visible, even partly, is left as it is.
  if (group && group->Alpha() > 0.0f) return;
  SetShown(true);
}

void WindowBaseAnimated::OpenEnded() { WindowBase::Open(); }

void WindowBaseAnimated::Close() {
  if (CanvasGroup* group = canvasGroup.Get()) group->SetInteractable(false);
  WindowBase::Close();
}

void WindowBaseAnimated::Closed() {
  if (SceneObject* panel = windowPanel.Get()) panel->GetTransform()->SetLocalScale(glm::vec3(1.0f));
}

}  // namespace kitout

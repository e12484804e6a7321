#pragma once
// WindowBase: a screen of the interface, shown and hidden only through the group settings that cover
// its subtree (opacity, interactable, blocks input). Windows are placed in the scene by designers and
// registered by WindowManager when it is enabled; none is created or destroyed at run time.
//
// OnComplete is a one-shot callback: the next Open, Close or CloseImmediate fires it and clears it.
//
// WindowBaseAnimated adds an opening phase: Open shows the window at once but holds OnComplete until
// the window's own opening animation calls OpenEnded. Its Close is immediate and resets the panel's
// scale. Main thread only.
#include <functional>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/ui/CanvasGroup.h"
#include "ui/IWindow.h"

namespace kitout {

class WindowBase : public Component, public IWindow {
 public:
  Ref<CanvasGroup> canvasGroup;
  std::function<void()> OnComplete;

  // Fully shown: opacity at least 1, interactable and blocking input.
  bool IsOpen() const;

  // Replaces the stored callback (none clears it).
  void SetOnComplete(std::function<void()> onComplete) override;
  // Activates the window's own scene object; derived windows add their set-up after this.
  void Initialize() override;
  void Open() override;
  // Hides without running Closed.
  void CloseImmediate() override;
  // Hides, runs Closed, then fires OnComplete.
  void Close() override;

 protected:
  // Hook for derived windows, run by Close.
  virtual void Closed() {}
  void SetShown(bool shown);

 private:
  void InvokeAndClearOnComplete();
};

class WindowBaseAnimated : public WindowBase {
 public:
  Ref<SceneObject> windowPanel;

  // Ignored while the opacity is above 0; else shows the window without firing OnComplete.
  void Open() override;
  // Interactable off first, then the base close (which runs Closed).
  void Close() override;
  // Completes the opening (the base Open, firing OnComplete); called by the opening animation when
  // it ends, so it is reachable from designer callbacks.
  virtual void OpenEnded();

 protected:
  // The panel's local scale returns to 1.
  void Closed() override;
};

// The home screen; a window without behaviour of its own.
class WindowHome final : public WindowBase {};

// The settings panel of the menu (sound switch, language); its buttons are designer wiring.
class WindowSettings final : public WindowBaseAnimated {};

}  // namespace kitout

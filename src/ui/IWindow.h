#pragma once
// IWindow: what the window manager asks of every screen of the interface.
#include <functional>

namespace kitout {

class IWindow {
 public:
  virtual ~IWindow() = default;
  virtual void Initialize() = 0;
  virtual void Open() = 0;
  virtual void Close() = 0;
  virtual void CloseImmediate() = 0;
  virtual void SetOnComplete(std::function<void()> OnComplete) = 0;
};

}  // namespace kitout

#pragma once
// WindowManager: registers every window of the loaded scenes when it is enabled and opens, closes and
// finds them by the short name of their class or by their class, through class-level operations (no
// reference to the manager is needed).
//
// Registration pass (each OnEnable): a new empty registry; every WindowBase of the loaded scenes
// (inactive ones included), in the order the engine reports them, is hidden (CloseImmediate),
// initialised and registered under its exact run-time class; then OnWindowsLoaded runs, the initial
// window (_initialWindow, by name) opens and IsReady becomes true. One window per class: a second
// one of a class already registered is hidden and initialised but not registered (an error is logged).
//
// Lookups never fail loudly: an unknown name or a class without a window gives nullptr and does
// nothing. The registry keeps registration order, which is the enumeration order of the operations
// that walk it. Class-level state (IsReady, OnWindowsLoaded) lives for one engine run.
// Main thread only.
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "core/LazySingleton.h"
#include "platform/engine/Delegate.h"
#include "ui/WindowBase.h"

namespace kitout {

class WindowManager final : public LazySingleton<WindowManager> {
 public:
  struct Entry {
    std::type_index type;
    std::string shortName;  // the class name without namespaces
    Ref<WindowBase> window;
  };

  std::string _initialWindow = "WindowMainMenu";
  std::vector<Entry> windowsDictionary;

  // Invoked at the end of every registration pass, before the initial window opens.
  static Delegate<void()>& OnWindowsLoaded();
  static bool IsReady();

  static WindowBase* Open(std::string_view windowTypeName);
  static WindowBase* Close(std::string_view windowTypeName);
  // Close on every registered window, open or not, in registration order.
  static void CloseAllWindows();
  // The first registered window whose short class name equals windowType exactly.
  static IWindow* GetWindow(std::string_view windowType);
  // The window registered under exactly that class (a base or derived class does not match).
  static IWindow* GetWindow(std::type_index windowType);
  template <class T>
  static T* GetWindow() {
    return dynamic_cast<T*>(GetWindow(std::type_index(typeid(T))));
  }
  template <class T>
  static T* Open() {
    T* window = GetWindow<T>();
    if (window) window->Open();
    return window;
  }
  template <class T>
  static T* Close() {
    T* window = GetWindow<T>();
    if (window) window->Close();
    return window;
  }

 protected:
  void OnEnable() override;

 private:
  WindowBase* Find(std::string_view shortName) const;
  WindowBase* Find(std::type_index type) const;
};

}  // namespace kitout

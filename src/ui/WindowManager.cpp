/*
 * Keeps the list of windows and forwards open and close requests to them. Enabling the manager
 * fills the list, tells the listeners and opens the first window, in that order. The static
 * operations go through the current instance and then search the list, so they return nullptr
 * while there is no manager.
 */
#include "ui/WindowManager.h"

#include "core/TypeNames.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Find.h"
#include "platform/engine/Log.h"

namespace kitout {

namespace {

struct RunState {
  uint64_t run = 0;
  bool ready = false;
  Delegate<void()> onWindowsLoaded;
};

// Static data can outlive an engine run, so each access compares run identifiers and resets the
// flag and the listeners when a new run has begun. Reach this state only through here, or values
// of an earlier run may leak in.
RunState& State() {
  static RunState state;
  if (state.run != Engine::RunId()) {
    state.run = Engine::RunId();
    state.ready = false;
    state.onWindowsLoaded.Clear();
  }
  return state;
}

}  // namespace

Delegate<void()>& WindowManager::OnWindowsLoaded() { return State().onWindowsLoaded; }
bool WindowManager::IsReady() { return State().ready; }

void WindowManager::OnEnable() {
  windowsDictionary = {};
  // Find reports only objects of loaded scenes, so templates and other assets are never registered.
  for (WindowBase* window : FindObjectsOfType<WindowBase>(true)) {
    // CloseImmediate skips the Closed hook, so windows are hidden at start without their closing
    // work, such as the state transition WindowPopup asks for.
    window->CloseImmediate();
    window->Initialize();
    // Dereferencing the pointer makes typeid give the run-time class; the pointer's own type would
    // be the same for every window.
    const std::type_index type(typeid(*window));
    if (Find(type)) {
      Log::Error("WindowManager: a second window of class " + ShortClassName(*window) + " (" + window->Owner()->Name() +
                     ") is not registered; the scene must hold one window per class.",
                 window);
      continue;
    }
    windowsDictionary.push_back(Entry{type, ShortClassName(*window), Ref<WindowBase>(window)});
  }
  RunState& state = State();
  // Listeners can already look windows up, but IsReady is still false for them and the initial
  // window is not yet open.
  if (!state.onWindowsLoaded.Empty()) state.onWindowsLoaded.Invoke();
  Open(_initialWindow);
  state.ready = true;
}

// Returns the first exact match; the result is also nullptr when an entry's window no longer
// exists.
WindowBase* WindowManager::Find(std::string_view shortName) const {
  for (const Entry& e : windowsDictionary)
    if (e.shortName == shortName) return e.window.Get();
  return nullptr;
}

WindowBase* WindowManager::Find(std::type_index type) const {
  for (const Entry& e : windowsDictionary)
    if (e.type == type) return e.window.Get();
  return nullptr;
}

WindowBase* WindowManager::Open(std::string_view windowTypeName) {
  WindowManager* manager = Instance();
  WindowBase* window = manager ? manager->Find(windowTypeName) : nullptr;
  if (window) window->Open();
  return window;
}

WindowBase* WindowManager::Close(std::string_view windowTypeName) {
  WindowManager* manager = Instance();
  WindowBase* window = manager ? manager->Find(windowTypeName) : nullptr;
  if (window) window->Close();
  return window;
}

void WindowManager::CloseAllWindows() {
  WindowManager* manager = Instance();
  if (!manager) return;
  // By index: a window's Closed hook may open another window, never register one.
  for (size_t i = 0; i < manager->windowsDictionary.size(); ++i)
    if (WindowBase* window = manager->windowsDictionary[i].window.Get()) window->Close();
}

IWindow* WindowManager::GetWindow(std::string_view windowType) {
  WindowManager* manager = Instance();
  return manager ? manager->Find(windowType) : nullptr;
}

IWindow* WindowManager::GetWindow(std::type_index windowType) {
  WindowManager* manager = Instance();
  return manager ? manager->Find(windowType) : nullptr;
}

}  // namespace kitout

#pragma once
// A scene of the interface services: the event bus, the deferred-call runner, the interface state
// machine (with its two state templates) and the window manager, built in code on a fresh engine.
#include <memory>
#include <string>
#include <vector>

#include "core/DeferredCallRunner.h"
#include "core/EventManager.h"
#include "core/GameModule.h"
#include "platform/PlatformModule.h"
#include "platform/data/TypeRegistry.h"
#include "platform/ui/CanvasGroup.h"
#include "support/EngineFixture.h"
#include "ui/UIStateManager.h"
#include "ui/WindowManager.h"

namespace kitout::test {

class UiFixture : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    RegisterPlatformTypes(TypeRegistry::Default());
    RegisterGameModule(engine());
    allClosed = std::make_unique<UIStateAllClosed>();
    allClosed->SetStateID(UIStateId::ALLCLOSED);
    popUpOpen = std::make_unique<UIStatePopUpOpen>();
    popUpOpen->SetStateID(UIStateId::POPUPOPEN);
  }

  // Bus, runner and state machine; the bus counts "OnAllUIClosed".
  void MakeServices() {
    bus = SceneObject::Create("Events")->AddComponent<EventManager>();
    bus->RegisterForEvent<&UiFixture::CountAllClosed>(EventManager::Events::OnAllUiClosed, this);
    SceneObject::Create("Runner")->AddComponent<DeferredCallRunner>();
    SceneObject* o = SceneObject::Create("States");
    o->SetActive(false);
    states = o->AddComponent<UIStateManager>();
    states->m_States = {Ref<StateBase>(allClosed.get()), Ref<StateBase>(popUpOpen.get())};
    o->SetActive(true);
  }

  // A window of class W on an inactive object with its own group, fully shown by its designer values.
  template <class W>
  W* MakeWindow(const std::string& name) {
    SceneObject* o = SceneObject::Create(name);
    o->SetActive(false);
    auto* group = o->AddComponent<CanvasGroup>();
    W* window = o->AddComponent<W>();
    window->canvasGroup = group;
    return window;
  }

  WindowManager* MakeManager(const std::string& initialWindow = "WindowMainMenu") {
    SceneObject* o = SceneObject::Create("Windows");
    o->SetActive(false);
    WindowManager* manager = o->AddComponent<WindowManager>();
    manager->_initialWindow = initialWindow;
    o->SetActive(true);
    return manager;
  }

  void CountAllClosed(const BaseEvent&) { ++allClosedEvents; }

  // Some logged line contains `part`.
  bool Logged(const std::string& part) const {
    for (const std::string& m : m_log->Messages())
      if (m.find(part) != std::string::npos) return true;
    return false;
  }

  std::unique_ptr<UIStateAllClosed> allClosed;
  std::unique_ptr<UIStatePopUpOpen> popUpOpen;
  EventManager* bus = nullptr;
  UIStateManager* states = nullptr;
  int allClosedEvents = 0;
};

}  // namespace kitout::test

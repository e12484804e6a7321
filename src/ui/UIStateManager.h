#pragma once
// The two-state interface machine: all closed, or a pop-up open. The pop-up window asks for
// OPENING_POPUP before it shows a pop-up (and shows it only when that succeeds) and for CLOSING_POPUP
// when it closes; entering the all-closed state raises "OnAllUIClosed" on the event bus, on which the
// pop-up queue shows its next entry. Nothing else makes transitions. The other identifiers are
// declared for data compatibility and have no state.
#include <cstdint>
#include <memory>
#include <vector>

#include "core/LazySingleton.h"
#include "core/StateMachine.h"

namespace kitout {

enum class UIStateId : int32_t { ALLCLOSED = 0, POPUPOPEN = 1, OTHERUPGRADESOPEN = 2, SPINWHEEL = 3 };

enum class UIStateTransition : int32_t {
  OPENING_POPUP = 0,
  CLOSING_POPUP = 1,
  OPENING_OTHERUPGRADES = 2,
  CLOSING_OTHERUPGRADES = 3,
  OPENING_SPINWHEEL = 4,
  CLOSING_SPINWHEEL = 5,
};

class UIStateManager;
using UIState = State<UIStateManager, UIStateId, UIStateTransition>;
using UIStateMachine = StateMachine<UIStateManager, UIStateId, UIStateTransition>;

class UIStateBase : public UIState {
 public:
  void Enter() override {}
  void Exit() override {}
  void Tick() override {}
  void PhysicsTick() override {}
  void BuildTransitions() override {}

 protected:
  UIStateBase() = default;
  UIStateBase(const UIStateBase&) = default;
};

class UIStateAllClosed final : public UIStateBase {
 public:
  void BuildTransitions() override;
  // Raises "OnAllUIClosed".
  void Enter() override;
};

class UIStatePopUpOpen final : public UIStateBase {
 public:
  void BuildTransitions() override;
};

class UIStateManager final : public LazySingleton<UIStateManager> {
 public:
  UIStateId mInitialUiState = UIStateId::ALLCLOSED;
  // State templates: one UIStateAllClosed (ALLCLOSED) and one UIStatePopUpOpen (POPUPOPEN).
  std::vector<Ref<StateBase>> m_States;
  bool m_Debug = false;

  // Built when the component is created; nullptr before that and after it is destroyed.
  UIStateMachine* FSM() const { return m_FSM.get(); }
  // The current state is not the all-closed one (false without a machine or a state).
  bool IsPopupOpen() const;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  std::unique_ptr<UIStateMachine> m_FSM;
};

}  // namespace kitout

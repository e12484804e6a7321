/*
 * Gives each of the two states its single way out and owns the machine that runs them. Opening is
 * declared only for the all-closed state and closing only for the open one. Awake builds the
 * machine from the state templates, and OnDestroy tears it down.
 */
#include "ui/UIStateManager.h"

#include "core/EventManager.h"

namespace kitout {

void UIStateAllClosed::BuildTransitions() {
  AddTransition(UIStateTransition::OPENING_POPUP, UIStateId::POPUPOPEN, true);
}

void UIStateAllClosed::Enter() {
  if (EventManager* bus = EventManager::Instance()) bus->RaiseEvent(EventManager::Events::OnAllUiClosed);
}

void UIStatePopUpOpen::BuildTransitions() {
  AddTransition(UIStateTransition::CLOSING_POPUP, UIStateId::ALLCLOSED, true);
}

bool UIStateManager::IsPopupOpen() const {
  const UIState* current = m_FSM ? m_FSM->CurrentState() : nullptr;
  return current && current->StateID() != UIStateId::ALLCLOSED;
}

void UIStateManager::Awake() {
  m_FSM = std::make_unique<UIStateMachine>(this, UIStateMachine::Templates(m_States), mInitialUiState, m_Debug,
                                           false);
}

void UIStateManager::OnDestroy() {
  if (!m_FSM) return;
  m_FSM->Destroy();
  m_FSM.reset();
}

}  // namespace kitout

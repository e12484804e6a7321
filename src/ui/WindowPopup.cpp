/*
 * Shows one pop-up at a time and queues the rest. A request goes through Init, which asks the
 * interface state machine for permission and then either fills the window from the data or stores
 * the data. Closing cleans up and reports to the state machine; the event that follows leads,
 * after a short delay, to a check that shows the next queued entry. The window's widgets are
 * reused, so each showing rewrites them.
 */
#include "ui/WindowPopup.h"

#include "core/EventManager.h"
#include "core/Extensions.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/tween/Tweens.h"
#include "ui/UIStateManager.h"

namespace kitout {

namespace {

// The interface state machine's answer; no manager (or machine) refuses, so the request waits.
bool RequestTransition(UIStateTransition transition) {
  UIStateManager* states = UIStateManager::Instance();
  UIStateMachine* fsm = states ? states->FSM() : nullptr;
  return fsm && fsm->MakeTransition(transition);
}

}  // namespace

void WindowPopup::Awake() {
  ValidateButtons();
  if (EventManager* bus = EventManager::Instance()) {
    bus->RegisterForEvent<&WindowPopup::OnInterfaceClosed>(EventManager::Events::OnAllUiClosed, this);
    bus->RegisterForEvent<&WindowPopup::OnInterfaceClosed>(EventManager::Events::OnTutorialEnded, this);
  }
}

// Mirrors the two registrations in Awake, so the bus keeps no handler bound to a destroyed window.
void WindowPopup::OnDestroy() {
  EventManager::UnRegisterForEvent<&WindowPopup::OnInterfaceClosed>(EventManager::Events::OnAllUiClosed, this);
  EventManager::UnRegisterForEvent<&WindowPopup::OnInterfaceClosed>(EventManager::Events::OnTutorialEnded, this);
}

void WindowPopup::ValidateButtons() {
  if (buttons.size() == 3) return;
  // Resizing works both ways: two entries gain an empty third, which SetButtonDetails ignores, and
  // five lose the last two.
  buttons.resize(3);
  Log::Error("WindowPopup must have 3 buttons assigned to buttons array!", this);
}

void WindowPopup::Init(const PopupData& data) {
  if (RequestTransition(UIStateTransition::OPENING_POPUP)) {
    ShowNow(data);
    return;
  }
  // Equal requests are dropped, whether they are waiting or on screen. With A shown, a second A is
  // ignored, B is queued, and another B is ignored.
  if (_popupQueue.Contains(data)) return;
  if (_currentPopupData && *_currentPopupData == data) return;
  _popupQueue.Enqueue(data);
}

// Deliberately without effect, so opening by name or class through WindowManager cannot show a
// pop-up that has no data; ShowNow calls the base version explicitly.
void WindowPopup::Open() {}

// The data is stored before the widgets are filled, because InitInternal reads the stored copy and
// Init compares later requests with it.
void WindowPopup::ShowNow(PopupData data) {
  WindowBaseAnimated::Open();
  _currentPopupData = std::move(data);
  InitInternal(*_currentPopupData);
}

void WindowPopup::CheckPendingPopups() {
  // The queue is tested first because a granted transition already puts the machine in the open
  // state; with nothing to show, it would stay there without a pop-up.
  if (_popupQueue.Count() == 0) return;
  // A refusal leaves the entry in the queue for the check that follows a later event.
  if (!RequestTransition(UIStateTransition::OPENING_POPUP)) return;
  ShowNow(_popupQueue.Dequeue());
}

void WindowPopup::OnInterfaceClosed(const BaseEvent& /*e*/) {
  // Every event schedules its own check; a check that finds a pop-up open does nothing. The call
  // belongs to this window, so it dies with it.
  Tweens::DelayedCall(kPendingCheckDelay, [this] { CheckPendingPopups(); }).SetTarget(this);
}

void WindowPopup::Close() {
  WindowBaseAnimated::Close();
  if (ParticleSystem* particles = levelUpParticleSystem.Get())
    particles->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
}

void WindowPopup::Closed() {
  WindowBaseAnimated::Closed();
  _currentPopupData.reset();
  RemoveAllAddedContent();
  for (const PopupButton& button : buttons) button.CancelInteractableCheck();
  // Comes last because entering the all-closed state raises the event that brings up the next
  // pop-up; by then the current data, added panels and repeating checks of this one have been
  // dealt with.
  RequestTransition(UIStateTransition::CLOSING_POPUP);
}

void WindowPopup::InitInternal(const PopupData& data) {
  if (ParticleSystem* particles = levelUpParticleSystem.Get()) {
    // The object is activated before Play, since a particle system on an inactive object does not
    // play.
    particles->Owner()->SetActive(data.useLevelupParticles);
    if (data.useLevelupParticles) particles->Play(true);
  }
  if (VerticalLayoutGroup* column = windowVerticalLayoutGroup.Get()) column->SetSpacing(data.elementsSpacing);
  topDescriptionText.SetData(data.topDescriptionSettings);
  bottomDescriptionText.SetData(data.bottomDescriptionSettings);
  middleDescriptionText.SetData(data.middleDescriptionSettings);
  titleText.SetData(data.titleSettings);
  const PopupButton::Settings* settings[3] = {&data.button1Settings, &data.button2Settings, &data.button3Settings};
  for (size_t i = 0; i < buttons.size() && i < 3; ++i) buttons[i].SetButtonDetails(*settings[i]);
  Extensions::TrySetColor(panelImage.Get(), data.BackgroundColor);
  Extensions::TrySetColor(titleBackground.Get(), data.titleBackgroundColor);
  popupImage.SetData(data.imageSettings);
  if (Button* close = closeButton.Get()) {
    std::function<void()> action = data.closeButtonAction;
    // Without an action of its own the close button closes this window. A custom closeButtonAction
    // replaces that default, so it has to close the pop-up itself if that is wanted.
    if (!action) action = [window = Ref<WindowPopup>(this)] {
        if (WindowPopup* w = window.Get()) w->Close();
      };
    Extensions::SetButtonDetails(close, "", action, PopupColors::black);
    close->Owner()->SetActive(data.showCloseButton);
  }
  SetButtonsLayout(data.buttonsLayout);
  ProcessNewContent(data);
}

void WindowPopup::SetButtonsLayout(PopupData::ButtonsLayout buttonsLayout) {
  switch (buttonsLayout) {
    case PopupData::ButtonsLayout::Vertical: SetButtonsToPanel(verticalButtonsPanel.Get()); break;
    case PopupData::ButtonsLayout::Horizontal: SetButtonsToPanel(horizontalButtonsPanel.Get()); break;
  }
}

// Moves the buttons under the given panel and leaves only that panel active. With a null panel the
// buttons stay where they are and both panels end up switched off.
void WindowPopup::SetButtonsToPanel(RectTransform* panel) {
  RectTransform* vertical = verticalButtonsPanel.Get();
  RectTransform* horizontal = horizontalButtonsPanel.Get();
  Extensions::TrySetActive(vertical ? vertical->Owner() : nullptr, true);
  Extensions::TrySetActive(horizontal ? horizontal->Owner() : nullptr, true);
  if (panel) {
    for (const PopupButton& b : buttons) {
      Button* button = b.button.Get();
      if (!button) continue;
      // The flag keeps the world placement, which can change the local scale under a differently
      // scaled parent, so the scale is set back to 1 afterwards.
      button->GetTransform()->SetParent(panel->GetTransform(), true);
      button->GetTransform()->SetLocalScale(glm::vec3(1.0f));
    }
  }
  if (vertical && vertical != panel) vertical->Owner()->SetActive(false);
  if (horizontal && horizontal != panel) horizontal->Owner()->SetActive(false);
}

void WindowPopup::ProcessNewContent(const PopupData& data) {
  if (!data.additionalContent) return;
  for (const Ref<RectTransform>& panel : *data.additionalContent) AddContent(panel.Get(), data.additionalContentPlacement);
}

// Borrows a panel from elsewhere in the scene for as long as the pop-up is shown. The parent is
// noted before the move so that RemoveAllAddedContent can put the panel back.
void WindowPopup::AddContent(RectTransform* newContentPanel, PopupData::AdditionalContentPlacement placement) {
  VerticalLayoutGroup* column = windowVerticalLayoutGroup.Get();
  if (!newContentPanel || !column) return;
  // A panel listed twice must not be recorded again: its parent would now be the column, and
  // closing would leave it there instead of returning it.
  for (const auto& [panel, parent] : addedContent)
    if (panel.Get() == newContentPanel) return;
  Transform* placementTransform = newContentPanel->GetTransform();
  addedContent.emplace_back(Ref<RectTransform>(newContentPanel), Ref<Transform>(placementTransform->Parent()));
  Transform* columnTransform = column->GetTransform();
  placementTransform->SetParent(columnTransform, true);
  placementTransform->SetLocalScale(glm::vec3(1.0f));
  switch (placement) {
    case PopupData::AdditionalContentPlacement::Bottom: placementTransform->SetAsLastSibling(); break;
    case PopupData::AdditionalContentPlacement::Top: placementTransform->SetAsFirstSibling(); break;
    case PopupData::AdditionalContentPlacement::Middle:
      // The count already includes the new panel. Four elements plus this one make 5, so it gets
      // index 3 and exactly one element stays below it.
      placementTransform->SetSiblingIndex(static_cast<int32_t>(columnTransform->ChildCount()) - 2);
      break;
  }
}

// Hands each surviving panel back to the parent noted in AddContent, then empties the list so that
// the next pop-up starts with no borrowed content.
void WindowPopup::RemoveAllAddedContent() {
  for (const auto& [panel, parent] : addedContent)
    if (RectTransform* p = panel.Get()) p->GetTransform()->SetParent(parent.Get(), true);
  addedContent.clear();
}

}  // namespace kitout

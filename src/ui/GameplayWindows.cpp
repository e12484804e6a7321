/*
 * Holds the behaviour of the gameplay windows and the script actions that drive some of them. The
 * overlay windows share a pool scheme: idle copies wait in a queue, an element is taken off it,
 * filled and switched on, and its completion callback puts it back. The checkmark and message
 * windows share a delayed close, whose routine handle is kept in the window so that a new showing
 * can cancel the old countdown. Other windows add their own steps around the base class's
 * Initialize, Open and Close.
 */
#include "ui/GameplayWindows.h"

#include "core/BaseEvent.h"
#include "core/EventManager.h"
#include "economy/WeeklySalaryCashUIController.h"
#include "minigames/BombSequenceUIController.h"
#include "platform/animation/AnimationPlayer.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/script/ActionList.h"
#include "platform/script/EventDispatcher.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/RectTransform.h"
#include "ui/WindowManager.h"

namespace kitout {

namespace {

void SetObjectActive(const Component* component, bool active) {
  if (component && component->Owner()) component->Owner()->SetActive(active);
}

// A copy of `source` under `parent`, switched off and put at the back of `queue`.
template <class C>
void AddIdleCopy(const TemplateOf<C>& source, Transform* parent, RingQueue<Ref<C>>& queue) {
  C* element = source.Instantiate(parent);
  // Nothing is queued when no copy was made; TakeElement relies on this to notice the failure.
  if (!element) return;
  element->Owner()->SetActive(false);
  queue.push_back(element);
}

// The front element of `queue` (made first when the queue is empty), taken off the queue.
template <class C>
C* TakeElement(const TemplateOf<C>& source, Transform* parent, RingQueue<Ref<C>>& queue) {
  // Goes on while there is something to take or a template to copy. With two freed entries queued
  // and a template set, both are dropped, then a new copy is made and returned.
  while (!queue.empty() || source) {
    if (queue.empty()) AddIdleCopy(source, parent, queue);
    // The queue is still empty only if the copy failed; stopping here avoids reading the front of
    // an empty queue and looping forever.
    if (queue.empty()) return nullptr;
    C* element = queue.front().Get();
    queue.pop_front();
    if (element) return element;  // a copy freed with its scene is skipped
  }
  return nullptr;
}

// Runs on `window`, so it ends with it; `handle` is the window's record of the running wait.
Routine CloseWindowAfter(WindowBase* window, RoutineHandle* handle, float seconds) {
  co_await WaitSeconds(seconds);
  *handle = RoutineHandle();
  // The handle has been emptied by now, so the next showing does not try to stop a routine that
  // has already run out.
  window->Close();
}

}  // namespace

// --- WindowMainGameplay ---

BombSequenceUIController* WindowMainGameplay::SequenceUIController() const { return sequenceUIController.Get(); }

void WindowMainGameplay::Initialize() {
  WindowBase::Initialize();
  // Puts the elements into their reset state before the first caller text can arrive.
  onResetElements.Invoke();
  if (EventManager* bus = EventManager::Instance())
    bus->RegisterForEvent<&WindowMainGameplay::OnMiniGameCallerText>(onMiniGameCallerTextEventName, this);
}

void WindowMainGameplay::OnMiniGameCallerText(const BaseEvent& baseEvent) {
  // An event of another type gives null and leaves the label unchanged; the callbacks below run in
  // either case.
  const auto* text = dynamic_cast<const StringEvent*>(&baseEvent);
  if (RichText* label = callerTextLabel.Get(); label && text) label->SetText(text->argument);
  onMiniGameCallerTextSet.Invoke();
}

void WindowMainGameplay::Close() {
  WindowBase::Close();
  ResetElements();
}

void WindowMainGameplay::SetPanelObjectState(bool state) { SetObjectActive(stepsPanel.Get(), state); }

void WindowMainGameplay::ResetElements() { onResetElements.Invoke(); }

// --- WindowEndGameplay ---

void WindowEndGameplay::Init(bool displayWinPanel) {
  SetObjectActive(WinPanel.Get(), displayWinPanel);
  SetObjectActive(LosePanel.Get(), !displayWinPanel);
}

void WindowEndGameplay::Close() {
  WindowBase::Close();
  // Both panels go off, so neither stays on from the last result; Init later switches on exactly
  // one.
  SetObjectActive(WinPanel.Get(), false);
  SetObjectActive(LosePanel.Get(), false);
}

// --- WindowCheckmark ---

void WindowCheckmark::Initialize() {
  WindowBase::Initialize();
  if (EventDispatcher* events = EventDispatcher::Instance())
    events->Subscribe(eventname, this, [this](SceneObject*) {
      Open();
      DisplayUnlockedAnimation();
    });
}

void WindowCheckmark::DisplayUnlockedAnimation() {
  if (AnimationPlayer* animator = checkMarkAnimator.Get()) animator->Play(kOpenState);
  // A repeated event restarts the countdown, so the window closes kAutoCloseDelay after the latest
  // one and not after the first.
  if (autoCloseRoutine) StopRoutine(autoCloseRoutine);
  autoCloseRoutine = StartRoutine(CloseAfter(kAutoCloseDelay));
}

// Passing the member's address is sound because the routine runs on this window and so does not
// outlive it.
Routine WindowCheckmark::CloseAfter(float seconds) { return CloseWindowAfter(this, &autoCloseRoutine, seconds); }

// --- Pooled overlays ---

void WindowCircularBars::Initialize() {
  WindowBase::Initialize();
  // Copies are made ahead of use; when more bars are needed at once, TakeElement adds them one at
  // a time, so this number is a starting size and not a limit.
  for (int32_t i = 0; i < minCircleBarQty; ++i) CreateIdleBar();
}

void WindowCircularBars::CreateIdleBar() { AddIdleCopy(circle, GetTransform(), _barControllersQueue); }

void WindowCircularBars::AddCircularBar(CircularBarData circularBarData) {
  UI_BarController* bar = TakeElement(circle, GetTransform(), _barControllersQueue);
  if (!bar) return;
  // Filled before it is switched on, so that a reused bar does not appear with the data of its
  // last use.
  bar->SetData(std::move(circularBarData));
  bar->Owner()->SetActive(true);
  // Two pointers fit inside the callback (no allocation); the element lives under this window.
  bar->onCompleted = [this, bar] { _barControllersQueue.push_back(Ref<UI_BarController>(bar)); };
}

void WindowBubbleImages::Initialize() {
  WindowBase::Initialize();
  for (int32_t i = 0; i < minBubbleImages; ++i) CreateIdleBubble();
}

void WindowBubbleImages::CreateIdleBubble() { AddIdleCopy(bubble, GetTransform(), _bubbleElements); }

void WindowBubbleImages::AddBubbleImageElement(const UI_BubbleElementController::BubbleImageData& bubbleData) {
  UI_BubbleElementController* element = TakeElement(bubble, GetTransform(), _bubbleElements);
  if (!element) return;
  element->SetData(bubbleData);
  element->Owner()->SetActive(true);
  // Assigned anew on each use. The element has to run it once per use: without it the element
  // never returns to the pool, and a second run would queue it twice and hand it to two callers.
  element->onCompleted = [this, element] { _bubbleElements.push_back(Ref<UI_BubbleElementController>(element)); };
}

void WindowUISprites::Awake() { Tweens::Init(); }

void WindowUISprites::Initialize() {
  WindowBase::Initialize();
  for (int32_t i = 0; i < minSprites; ++i) CreateIdleSprite();
}

void WindowUISprites::CreateIdleSprite() { AddIdleCopy(imageSprite, GetTransform(), _spritesQueue); }

SceneObject* WindowUISprites::AddImageAtWorldPosition(const SpritePtr& sprite, const Color& color, Transform* target) {
  return AddImageAtWorldPosition(sprite, color, target, true);
}

SceneObject* WindowUISprites::AddImageAtWorldPosition(const SpritePtr& sprite, const Color& color, Transform* target,
                                                      bool canTween) {
  ImageAtWorldPosition* marker = TakeElement(imageSprite, GetTransform(), _spritesQueue);
  // Callers get null when no marker could be taken or made.
  if (!marker) return nullptr;
  marker->Owner()->SetActive(true);
  // Stays an empty tween when canTween is false; the callback below then leaves tween and scale
  // alone.
  Tween pulse;
  if (canTween)
    pulse = Tweens::Scale(marker->GetTransform(), kPulseScale, tweenDuration)
                .SetEase(Ease::InOutQuad)
                .SetLoops(-1, LoopType::Yoyo);
  // A Ref and not the bare pointer, so the callback can tell whether the marker still exists
  // before touching its transform.
  Ref<ImageAtWorldPosition> ref(marker);
  // The callback keeps its own copy of the tween handle, and it is mutable because Kill is called
  // on that copy.
  marker->Setup(sprite, color, target, [this, ref, pulse, canTween]() mutable {
    if (canTween) {
      // The pulse loops without end, so it has to be stopped here or it would go on scaling a
      // marker that is back in the pool.
      pulse.Kill();
      // The pulse can stop anywhere between its start and kPulseScale; resetting to 1 gives the
      // next user a marker of normal size.
      if (ImageAtWorldPosition* m = ref.Get()) m->GetTransform()->SetLocalScale(glm::vec3(1.0f));
    }
    _spritesQueue.push_back(ref);
  });
  return marker->Owner();
}

// --- WindowMonetaryReward ---

void WindowMonetaryReward::Open() {
  WindowBase::Open();
  // The designer's action list is started before the controller sets up the reward values, and it
  // gets no target object.
  if (ActionList* actions = windowOpenActions.Get()) actions->Execute(nullptr);
  if (WeeklySalaryCashUIController* controller = uIController.Get()) controller->InitializeRewardValues();
}

void WindowMonetaryReward::Closed() {
  // Sends this window's object along, so listeners can tell which window closed.
  if (EventDispatcher* events = EventDispatcher::Instance()) events->Dispatch(onWindowClosed, Owner());
}

void WindowMonetaryReward::SetIntersitialEventName(RewardedVideoName rewardedVideoName) {
  // Despite the method's name, this sets the rewarded video of showInterstitial; nothing is shown
  // yet.
  showInterstitial.rewardedVideo = rewardedVideoName;
}

// --- WindowShop ---

void WindowShop::Open() {
  WindowBase::Open();
  if (SceneObject* wallet = _WalletObject.Get()) wallet->SetActive(true);
  // Runs on each opening, so the handler looks at the ads state again every time the shop is
  // shown.
  if (RectAdBannerStateHandler* handler = _adRemovedStateHandler.Get()) handler->HandleAdsState();
}

// --- WindowMessage ---

void WindowMessage::SetMessage(const std::string& message, float autoCloseTime) {
  if (RichText* label = messageText.Get()) label->SetText(message);
  Log::Info(message, this);
  // The newest message decides the closing time: one set at 0 s for 5 s and replaced at 3 s by
  // another for 5 s closes at 8 s, not at 5 s.
  if (autoCloseRoutine) StopRoutine(autoCloseRoutine);
  autoCloseRoutine = StartRoutine(CloseAfter(autoCloseTime));
}

Routine WindowMessage::CloseAfter(float seconds) { return CloseWindowAfter(this, &autoCloseRoutine, seconds); }

// --- Script actions ---

Ref<WindowMessage> ActionShowAutoCloseMessage::_windowMessage;
// Separate from the static of the same name in ActionShowAutoCloseMessage; each action fills its
// own on first use.
Ref<WindowMessage> ActionCloseAutoCloseMessage::_windowMessage;

namespace {

WindowMessage* CachedMessageWindow(Ref<WindowMessage>& cache) {
  // Looks the window up only while the cache is empty, so a lookup that finds nothing is tried
  // again by the next action.
  if (!cache) cache = WindowManager::GetWindow<WindowMessage>();
  return cache.Get();
}

}  // namespace

bool ActionWindowMonetaryRewardSetRVPlacement::InstantExecute(ActionContext& /*context*/) {
  // Without such a window the placement is dropped, and the action still finishes.
  if (WindowMonetaryReward* window = WindowManager::GetWindow<WindowMonetaryReward>())
    window->SetIntersitialEventName(rewardedVideoPlacementName);
  return true;
}

bool ActionShowAutoCloseMessage::InstantExecute(ActionContext& /*context*/) {
  WindowMessage* window = CachedMessageWindow(_windowMessage);
  if (!window) return true;
  // A message still on screen is closed without delay first, so Open below starts from a closed
  // window and not from an open one.
  if (window->IsOpen()) window->CloseImmediate();
  window->SetMessage(messageTagID.LocalizedText(), autoCloseTime);
  window->Open();
  return true;
}

bool ActionCloseAutoCloseMessage::InstantExecute(ActionContext& /*context*/) {
  WindowMessage* window = CachedMessageWindow(_windowMessage);
  // Does nothing when the message has already closed by itself, so the action can follow a message
  // of any length.
  if (window && window->IsOpen()) window->CloseImmediate();
  return true;
}

}  // namespace kitout

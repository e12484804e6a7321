#pragma once
// The windows around a level, besides the pop-up: the in-game overlay, the end-of-level panel, the
// check-mark confirmation, three pooled overlays that hand out short-lived widgets, the weekly-reward
// window, the shop and a self-closing message, plus the script actions that drive the reward window
// and the message. All are registered and opened by WindowManager; each adds only what is below to the
// show and hide of WindowBase.
//
// Pooled overlays: Initialize makes the minimum number of idle copies of the template (children of
// the window, switched off, at the back of the queue). A request takes the front element, making one
// more copy only when the queue is empty; the element's completion callback puts it back at the back.
// Pools never shrink and elements are never destroyed.
//
// Auto-closing windows (message, check mark) run at most one close routine: a new message or a new
// check-mark animation stops the running one and starts the wait again.
// Main thread only.
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "core/RingQueue.h"
#include "ads/AdsActions.h"
#include "localization/LocalizationData.h"
#include "platform/data/CallbackList.h"
#include "platform/data/TemplateOf.h"
#include "platform/engine/Ref.h"
#include "platform/render/Sprite.h"
#include "platform/script/Action.h"
#include "ui/WindowBase.h"
#include "ui/WorldWidgets.h"

namespace kitout {

class ActionList;
class AnimationPlayer;
class BaseEvent;
class BombSequenceUIController;
class DisableShopPurchaseHelper;
class RectTransform;
class WeeklySalaryCashUIController;

class WindowMainGameplay final : public WindowBase {
 public:
  Ref<BombSequenceUIController> sequenceUIController;
  Ref<RectTransform> stepsPanel;
  CallbackList<> onResetElements;
  std::string onMiniGameCallerTextEventName;
  Ref<RichText> callerTextLabel;
  CallbackList<> onMiniGameCallerTextSet;

  BombSequenceUIController* SequenceUIController() const;

  // Listens on the bus under onMiniGameCallerTextEventName; each registration pass adds one more
  // listener (it is never removed).
  void Initialize() override;
  void Close() override;
  void SetPanelObjectState(bool state);

 private:
  void OnMiniGameCallerText(const BaseEvent& baseEvent);
  void ResetElements();
};

class WindowEndGameplay final : public WindowBase {
 public:
  Ref<RectTransform> WinPanel;
  Ref<RectTransform> innerContainer;
  Ref<RectTransform> nextLevelButton;
  Ref<RectTransform> LosePanel;

  // The win panel shown exactly when displayWinPanel, the lose panel exactly when not.
  void Init(bool displayWinPanel);
  // Hides the window, then both panels.
  void Close() override;
};

class WindowCheckmark final : public WindowBase {
 public:
  static constexpr float kAutoCloseDelay = 3.0f;
  static constexpr const char* kOpenState = "Open";

  Ref<AnimationPlayer> checkMarkAnimator;
  std::string eventname;
  RoutineHandle autoCloseRoutine;

  // Subscribes to the named event `eventname` (never unsubscribed): it opens the window and plays
  // the check mark.
  void Initialize() override;
  void DisplayUnlockedAnimation();

 private:
  Routine CloseAfter(float seconds);
};

class WindowCircularBars final : public WindowBase {
 public:
  int32_t minCircleBarQty = 2;
  RingQueue<Ref<UI_BarController>> _barControllersQueue;
  TemplateOf<UI_BarController> circle;

  void Initialize() override;
  void AddCircularBar(CircularBarData circularBarData);

 private:
  void CreateIdleBar();
};

class WindowBubbleImages final : public WindowBase {
 public:
  int32_t minBubbleImages = 1;
  RingQueue<Ref<UI_BubbleElementController>> _bubbleElements;
  TemplateOf<UI_BubbleElementController> bubble;

  void Initialize() override;
  void AddBubbleImageElement(const UI_BubbleElementController::BubbleImageData& bubbleData);

 private:
  void CreateIdleBubble();
};

class WindowUISprites final : public WindowBase {
 public:
  static constexpr float kPulseScale = 1.5f;

  int32_t minSprites = 2;
  RingQueue<Ref<ImageAtWorldPosition>> _spritesQueue;
  TemplateOf<ImageAtWorldPosition> imageSprite;
  float tweenDuration = 0.83f;

  void Initialize() override;
  // A pulsing marker over `target`; returns its scene object (none without a template).
  SceneObject* AddImageAtWorldPosition(const SpritePtr& sprite, const Color& color, Transform* target);
  // The same; the pulse (and its reset on disable) only when canTween.
  SceneObject* AddImageAtWorldPosition(const SpritePtr& sprite, const Color& color, Transform* target, bool canTween);

 protected:
  void Awake() override;

 private:
  void CreateIdleSprite();
};

class WindowMonetaryReward final : public WindowBase {
 public:
  Ref<WeeklySalaryCashUIController> uIController;
  ActionShowInterstitial showInterstitial;
  std::string onWindowClosed;
  Ref<ActionList> windowOpenActions;

  void Open() override;
  // The placement the embedded interstitial action reports when it shows its video.
  void SetIntersitialEventName(RewardedVideoName rewardedVideoName);

 protected:
  // Dispatches the named event onWindowClosed with this window's object as invoker.
  void Closed() override;
};

class WindowShop final : public WindowBase {
 public:
  Ref<SceneObject> _WalletObject;
  Ref<RectAdBannerStateHandler> _adRemovedStateHandler;
  std::vector<Ref<DisableShopPurchaseHelper>> _disableHelpers;

  void Open() override;
};

class WindowMessage final : public WindowBaseAnimated {
 public:
  Ref<RichText> messageText;
  RoutineHandle autoCloseRoutine;

  // Shows `message` (also logged at information level) and closes autoCloseTime seconds of game time
  // later; a new message restarts the wait.
  void SetMessage(const std::string& message, float autoCloseTime);

 private:
  Routine CloseAfter(float seconds);
};

struct ActionWindowMonetaryRewardSetRVPlacement : IAction {
  RewardedVideoName rewardedVideoPlacementName = RewardedVideoName::Skip_Level;
  bool InstantExecute(ActionContext& context) override;
};

// The message window is cached at class level and looked up again once its object is gone.
struct ActionShowAutoCloseMessage : IAction {
  float autoCloseTime = 5.0f;
  LocalizationData::LocalizationTagId messageTagID;
  static Ref<WindowMessage> _windowMessage;
  bool InstantExecute(ActionContext& context) override;
};

// Hides the message at once; its running close routine is left to end on the hidden window.
struct ActionCloseAutoCloseMessage : IAction {
  static Ref<WindowMessage> _windowMessage;
  bool InstantExecute(ActionContext& context) override;
};

}  // namespace kitout

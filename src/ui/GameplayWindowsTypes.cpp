// Type registration of the windows around a level and their script actions.
#include "ui/GameplayWindows.h"

#include "economy/WeeklySalaryCashUIController.h"
#include "minigames/BombSequenceUIController.h"
#include "platform/animation/AnimationPlayer.h"
#include "platform/data/TypeRegistry.h"
#include "platform/script/ActionList.h"
#include "platform/ui/RectTransform.h"
#include "ui/ButtonsSoundController.h"
#include "ui/WindowsTypes.h"

namespace kitout {

// The quoted names are written apart from the member pointers, so renaming a C++ member leaves its
// registered name unchanged, and the two have to be kept in step by hand. Each call gives the base
// as its second type; the overrides of Initialize, Open and Close are not listed again for the
// derived windows.
void RegisterGameplayWindowsTypes(TypeRegistry& r) {
  // The field sequenceUIController and the property SequenceUIController differ only in the case
  // of their first letter, so they stay two entries only while names are told apart by case.
  r.Class<WindowMainGameplay, WindowBase>("WindowMainGameplay")
      .Field("sequenceUIController", &WindowMainGameplay::sequenceUIController)
      .Field("stepsPanel", &WindowMainGameplay::stepsPanel)
      .Field("onResetElements", &WindowMainGameplay::onResetElements)
      .Field("onMiniGameCallerTextEventName", &WindowMainGameplay::onMiniGameCallerTextEventName)
      .Field("callerTextLabel", &WindowMainGameplay::callerTextLabel)
      .Field("onMiniGameCallerTextSet", &WindowMainGameplay::onMiniGameCallerTextSet)
      .Property("SequenceUIController", &WindowMainGameplay::SequenceUIController)
      .Method("SetPanelObjectState", &WindowMainGameplay::SetPanelObjectState);
  r.Class<WindowEndGameplay, WindowBase>("WindowEndGameplay")
      .Field("WinPanel", &WindowEndGameplay::WinPanel)
      .Field("innerContainer", &WindowEndGameplay::innerContainer)
      .Field("nextLevelButton", &WindowEndGameplay::nextLevelButton)
      .Field("LosePanel", &WindowEndGameplay::LosePanel)
      .Method("Init", &WindowEndGameplay::Init);
  // The close delay and the animation state name are compile-time constants and autoCloseRoutine
  // is running state, so none of them is registered.
  r.Class<WindowCheckmark, WindowBase>("WindowCheckmark")
      .Field("checkMarkAnimator", &WindowCheckmark::checkMarkAnimator)
      .Field("eventname", &WindowCheckmark::eventname)
      .Method("DisplayUnlockedAnimation", &WindowCheckmark::DisplayUnlockedAnimation);
  // Registers the two inputs of the pool, the minimum count and the template; the queue itself is
  // filled at run time and left out.
  r.Class<WindowCircularBars, WindowBase>("WindowCircularBars")
      .Field("minCircleBarQty", &WindowCircularBars::minCircleBarQty)
      .Field("circle", &WindowCircularBars::circle);
  r.Class<WindowBubbleImages, WindowBase>("WindowBubbleImages")
      .Field("minBubbleImages", &WindowBubbleImages::minBubbleImages)
      .Field("bubble", &WindowBubbleImages::bubble);
  // AddImageAtWorldPosition has two overloads, so registering it would need a cast to pick one; a
  // bare member pointer is ambiguous.
  r.Class<WindowUISprites, WindowBase>("WindowUISprites")
      .Field("minSprites", &WindowUISprites::minSprites)
      .Field("imageSprite", &WindowUISprites::imageSprite)
      .Field("tweenDuration", &WindowUISprites::tweenDuration);
  r.Class<WindowMonetaryReward, WindowBase>("WindowMonetaryReward")
      .Field("uIController", &WindowMonetaryReward::uIController)
      .Field("showInterstitial", &WindowMonetaryReward::showInterstitial)
      .Field("onWindowClosed", &WindowMonetaryReward::onWindowClosed)
      .Field("windowOpenActions", &WindowMonetaryReward::windowOpenActions)
      .Method("SetIntersitialEventName", &WindowMonetaryReward::SetIntersitialEventName);
  r.Class<WindowShop, WindowBase>("WindowShop")
      .Field("_WalletObject", &WindowShop::_WalletObject)
      .Field("_adRemovedStateHandler", &WindowShop::_adRemovedStateHandler)
      .Field("_disableHelpers", &WindowShop::_disableHelpers);
  r.Class<WindowMessage, WindowBaseAnimated>("WindowMessage")
      .Field("messageText", &WindowMessage::messageText);

  // The actions go through Record, and their InstantExecute is not registered by name, only their
  // data.
  r.Record<ActionWindowMonetaryRewardSetRVPlacement, IAction>("ActionWindowMonetaryRewardSetRVPlacement")
      .Field("rewardedVideoPlacementName", &ActionWindowMonetaryRewardSetRVPlacement::rewardedVideoPlacementName);
  // _windowMessage is left out: it is static, one cache for all actions of this type, and not a
  // value of a single action.
  r.Record<ActionShowAutoCloseMessage, IAction>("ActionShowAutoCloseMessage")
      .Field("autoCloseTime", &ActionShowAutoCloseMessage::autoCloseTime)
      .Field("messageTagID", &ActionShowAutoCloseMessage::messageTagID);
  // Without fields of its own, this action registers just its name and its base.
  r.Record<ActionCloseAutoCloseMessage, IAction>("ActionCloseAutoCloseMessage");
}

}  // namespace kitout

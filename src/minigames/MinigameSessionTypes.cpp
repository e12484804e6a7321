/*
 * Ties text names to the C++ members of the session's classes, records and enum through chained
 * calls on the type registry. Each name is a plain string beside a member pointer, so renaming a
 * member in C++ leaves its text name as it was until the string is edited too. The two tap-bar
 * classes share one field list through a template, which leaves a gap where each can insert fields
 * of its own. The rest are registered directly, one chain per type.
 */
#include "minigames/MinigameSessionTypes.h"

#include "minigames/BaseMiniGameController.h"
#include "minigames/BombSequenceController.h"
#include "minigames/BombSequenceUIController.h"
#include "minigames/ColliderClick.h"
#include "minigames/DispatchNamedEvent.h"
#include "minigames/GoalMinigame.h"
#include "minigames/MiniGameSpawner.h"
#include "minigames/MinigameManager.h"
#include "minigames/MinigameSpawner.h"
#include "minigames/PoliceKick_SliderController.h"
#include "minigames/TimerController.h"
#include "minigames/TruckOnFireMinigame.h"
#include "platform/data/TypeRegistry.h"
#include "platform/script/ActionList.h"
#include "platform/ui/Image.h"

namespace kitout {
namespace {

// The tap bar's designer fields, in their order; `afterPlayerAnimator` adds what sits after
// usePlayerAnimator.
template <class C, class B, class F>
void TapBarFields(B& b, F afterPlayerAnimator) {
  // C has to be named by the caller because no argument's type reveals it. B and F are deduced, so
  // the same body serves the builder of either class.
  b.Field("minAndMaxClickValue", &C::minAndMaxClickValue)
      .Field("dampingFreezeTime", &C::dampingFreezeTime)
      .Field("easeType", &C::easeType)
      .Field("_animator", &C::_animator)
      .Field("usePlayerAnimator", &C::usePlayerAnimator);
  // Called between the two halves to keep the field order. For TruckOnFireMinigame,
  // animationClipName becomes the sixth of ten fields, after usePlayerAnimator and before
  // m_Slider; PoliceKick_SliderController adds nothing and has nine. The callbacks return nothing,
  // so the second half starts a new chain from b.
  afterPlayerAnimator(b);
  b.Field("m_Slider", &C::m_Slider)
      .Field("decreaseSpeed", &C::decreaseSpeed)
      .Field("dampValueDecreaseSpeed", &C::dampValueDecreaseSpeed)
      .Field("OnBarCompletelyFilled", &C::OnBarCompletelyFilled);
}

}  // namespace

// BaseMiniGameController is registered ahead of GoalMinigame and TruckOnFireMinigame, which both
// name it as their base; keep that order when adding another class derived from it.
void RegisterMinigameSessionTypes(TypeRegistry& r) {
  // This name and "MinigameSpawner" below differ only in the capital G. They are two separate
  // classes with different fields, so the spelling decides which one is meant.
  r.Class<MiniGameSpawner>("MiniGameSpawner")
      .Field("miniGameCallerTextSetEventName", &MiniGameSpawner::miniGameCallerTextSetEventName)
      .Field("positionOffset", &MiniGameSpawner::positionOffset);

  using SpawnEntry = MinigameSpawner::MiniGameData;
  // The outer class is part of the name because MiniGamesDataAsset has a nested MiniGameData of
  // its own, with other fields. The entry's turn index is left out: it is private run-time state
  // that starts at 0.
  r.Record<SpawnEntry>("MinigameSpawner.MiniGameData")
      .Field("templates", &SpawnEntry::templates)
      .Field("spawnEventName", &SpawnEntry::spawnEventName);
  r.Class<MinigameSpawner>("MinigameSpawner").Field("miniGames", &MinigameSpawner::miniGames);

  r.Class<BaseMiniGameController>("BaseMiniGameController")
      .Field("miniGameInitEventName", &BaseMiniGameController::miniGameInitEventName)
      .Method("OnMiniGameInit", &BaseMiniGameController::OnMiniGameInit);
  // The second template argument names the base class, and only the members GoalMinigame adds are
  // listed here; miniGameInitEventName and OnMiniGameInit stay with the base's entry.
  r.Class<GoalMinigame, BaseMiniGameController>("GoalMinigame")
      .Field("hitsToWin", &GoalMinigame::hitsToWin)
      .Field("OnProgress", &GoalMinigame::OnProgress)
      .Field("OnSuccess", &GoalMinigame::OnSuccess)
      .Field("OnFailure", &GoalMinigame::OnFailure)
      .Method("AddHit", &GoalMinigame::AddHit)
      .Method("Fail", &GoalMinigame::Fail);
  r.Class<ZoneEnterCounter>("ZoneEnterCounter").Field("onEnter", &ZoneEnterCounter::onEnter);

  // The class is abstract, with four pure virtual hooks, so an object behind these fields is
  // always of a subclass. StartGame and EndGame are bound as methods too, and a call by name takes
  // the same path as the start or end event: flag, hook, then outgoing events. ProgressChanged is
  // not bound and is reached through its event.
  r.Class<MinigameManager>("MinigameManager")
      .Field("startMiniGameEventName", &MinigameManager::startMiniGameEventName)
      .Field("endMiniGameEventName", &MinigameManager::endMiniGameEventName)
      .Field("progressChangedEventName", &MinigameManager::progressChangedEventName)
      .Field("onCompleteOrRewardWindowClosed", &MinigameManager::onCompleteOrRewardWindowClosed)
      .Field("onGameStartedEventName", &MinigameManager::onGameStartedEventName)
      .Field("onGameEndedEventName", &MinigameManager::onGameEndedEventName)
      .Field("gameEndedActions", &MinigameManager::gameEndedActions)
      .Field("onCompletedOrRewardWindowClosedActions", &MinigameManager::onCompletedOrRewardWindowClosedActions)
      .Method("StartGame", &MinigameManager::StartGame)
      .Method("EndGame", &MinigameManager::EndGame);

  r.Class<TimerController>("TimerController")
      .Field("time", &TimerController::time)
      .Field("timerFormat", &TimerController::timerFormat)
      .Field("suffix", &TimerController::suffix)
      .Field("OnTimerEnded", &TimerController::OnTimerEnded)
      .Field("OnTimeUpdated", &TimerController::OnTimeUpdated)
      .Field("OnTimeRatioUpdated", &TimerController::OnTimeRatioUpdated)
      .Field("OnTimeUpdatedFormatted", &TimerController::OnTimeUpdatedFormatted)
      .Method("StartTimer", &TimerController::StartTimer)
      .Method("StopTimer", &TimerController::StopTimer)
      .Method("ResetTimer", &TimerController::ResetTimer);

  using Bomb = BombSequenceController;
  using Step = Bomb::BombSequenceStep;
  // Each text name is paired with the enumerator itself and not with a number, so reordering the
  // enum in C++ leaves the pairs intact. A new enumerator needs its own line here to have a name.
  r.Enum<Bomb::Sequence>("BombSequenceController.Sequence")
      .Member("BlueButton", Bomb::Sequence::BlueButton)
      .Member("GreenButton", Bomb::Sequence::GreenButton)
      .Member("OrangeButton", Bomb::Sequence::OrangeButton)
      .Member("RedButton", Bomb::Sequence::RedButton)
      .Member("GreenCable", Bomb::Sequence::GreenCable)
      .Member("RedCable", Bomb::Sequence::RedCable)
      .Member("VioletCable", Bomb::Sequence::VioletCable);
  r.Record<Step>("BombSequenceController.BombSequenceStep")
      .Field("sequence", &Step::sequence)
      .Field("sprite", &Step::sprite)
      .Field("color", &Step::color)
      .Field("rotation", &Step::rotation)
      .Field("transform", &Step::transform);
  // SetActive is bound twice, as the setter of the property "Active" and as a method, so assigning
  // the property and calling the method run the same code.
  r.Class<Bomb>("BombSequenceController")
      .Field("sequencesQty", &Bomb::sequencesQty)
      .Field("bombSequenceSteps", &Bomb::bombSequenceSteps)
      .Field("OnBombExplode", &Bomb::OnBombExplode)
      .Field("OnRightSequence", &Bomb::OnRightSequence)
      .Field("OnCurrentStepChanged", &Bomb::OnCurrentStepChanged)
      .Field("OnBombDiffused", &Bomb::OnBombDiffused)
      .Field("OnBombSequenceCreated", &Bomb::OnBombSequenceCreated)
      .Field("bombTransform", &Bomb::bombTransform)
      .Field("hintingFlashAnimationCurve", &Bomb::hintingFlashAnimationCurve)
      .Field("hintingWidth", &Bomb::hintingWidth)
      .Field("duration", &Bomb::duration)
      .Property("Active", &Bomb::Active, &Bomb::SetActive)
      .Method("UpdateBombSequenceSteps", &Bomb::UpdateBombSequenceSteps)
      .Method("SetActive", &Bomb::SetActive)
      .Method("ValidateSequence", &Bomb::ValidateSequence);

  using UI = BombSequenceUIController;
  // The cast on SetSequence selects the form taking one int32_t. A bare member name cannot be
  // resolved by the template once the method is overloaded, so the cast must follow any change to
  // that signature.
  r.Class<UI>("BombSequenceUIController")
      .Field("sequenceImages", &UI::sequenceImages)
      .Field("hiddenStepSprite", &UI::hiddenStepSprite)
      .Field("completedStepSprite", &UI::completedStepSprite)
      .Field("completedColor", &UI::completedColor)
      .Field("useHiddenStepSprite", &UI::useHiddenStepSprite)
      .Method("SetSequence", static_cast<void (UI::*)(int32_t)>(&UI::SetSequence))
      .Method("OnCurrentStepChanged", &UI::OnCurrentStepChanged)
      .Method("OnCurrentStepCompleted", &UI::OnCurrentStepCompleted)
      .Method("SetHiddenStepSprite", &UI::SetHiddenStepSprite)
      .Method("SetUseHiddenStepSprite", &UI::SetUseHiddenStepSprite);

  // The builder is kept in a named variable because TapBarFields takes it by non-const reference,
  // to which a temporary would not bind.
  auto kick = r.Class<PoliceKick_SliderController>("PoliceKick_SliderController");
  TapBarFields<PoliceKick_SliderController>(kick, [](auto&) {});
  // Unlike the kick controller, this class is registered with BaseMiniGameController as its base.
  // What the two share here is the field list, not a base class.
  auto truck = r.Class<TruckOnFireMinigame, BaseMiniGameController>("TruckOnFireMinigame");
  TapBarFields<TruckOnFireMinigame>(truck, [](auto& b) { b.Field("animationClipName", &TruckOnFireMinigame::animationClipName); });

  r.Class<ColliderClick>("ColliderClick").Field("onClick", &ColliderClick::onClick);
  r.Class<DispatchNamedEvent>("DispatchNamedEvent")
      .Field("eventName", &DispatchNamedEvent::eventName)
      .Method("Dispatch", &DispatchNamedEvent::Dispatch);
}

}  // namespace kitout

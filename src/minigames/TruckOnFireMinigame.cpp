#include "minigames/TruckOnFireMinigame.h"

#include "minigames/TapBar.h"

namespace kitout {

// Replaces the base's creation step: no subscription to the mini-game start event.
void TruckOnFireMinigame::Awake() { TapBar::Create(*this); }
void TruckOnFireMinigame::OnEnable() { TapBar::Enable(*this); }
void TruckOnFireMinigame::Start() { TapBar::Start(*this); }
void TruckOnFireMinigame::Update() { TapBar::Update(*this, animationClipName); }

}  // namespace kitout

/*
 * Forwards each lifecycle step to the shared TapBar functions, which work on this component's own
 * fields; only Update passes the animation state.
 */
#include "minigames/PoliceKick_SliderController.h"

#include "minigames/TapBar.h"

namespace kitout {

void PoliceKick_SliderController::Awake() { TapBar::Create(*this); }
void PoliceKick_SliderController::OnEnable() { TapBar::Enable(*this); }
void PoliceKick_SliderController::Start() { TapBar::Start(*this); }
void PoliceKick_SliderController::Update() { TapBar::Update(*this, kAnimationState); }

}  // namespace kitout

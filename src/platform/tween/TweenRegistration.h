#pragma once
// Designer-data registration of the tween module: the keyframed Curve and its Keyframe, the ease
// parameters, the TweenAnimation component, and the names of the Ease, CurveWrapMode, LoopType,
// RotateMode and TweenAnimation.AnimationType members.
// Call once per registry before content loads (explicit: static libraries drop static initialisers).
namespace kitout {

class TypeRegistry;

void RegisterTweenTypes(TypeRegistry& registry);

}  // namespace kitout

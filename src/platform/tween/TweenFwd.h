#pragma once
// Forward declarations of the tween module.
#include <cstdint>

namespace kitout {
enum class Ease : int32_t;
enum class LoopType : int32_t;
enum class RotateMode : int32_t;
enum class CurveWrapMode : int32_t;
struct EaseParams;
struct Keyframe;
class Curve;
class Tween;
class Sequence;
class Tweens;
class TweenSystem;
struct TweenDefaults;
class TypeRegistry;
void RegisterTweenTypes(TypeRegistry& registry);
}  // namespace kitout

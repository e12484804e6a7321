/*
 * Describes the tween module's enums, records and component to a TypeRegistry, so that data and
 * script actions can reach them by name. Everything happens in one function, which registers the
 * enums and value records first and the TweenAnimation component that uses them last. Names are
 * given as text beside the member they stand for, so a renamed or added member has to be changed
 * here by hand as well.
 */
#include "platform/tween/TweenRegistration.h"

#include <array>

#include "platform/data/TypeRegistry.h"
#include "platform/tween/Curve.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenAnimation.h"
#include "platform/tween/Tweens.h"

namespace kitout {
namespace {

// The member names of Ease in value order; texts and messages get them from the registry (EnumName).
constexpr std::array<const char*, kEaseCount> kNames = {
    "Unset",      "Linear",       "InSine",    "OutSine",    "InOutSine",  "InQuad",      "OutQuad",
    "InOutQuad",  "InCubic",      "OutCubic",  "InOutCubic", "InQuart",    "OutQuart",    "InOutQuart",
    "InQuint",    "OutQuint",     "InOutQuint", "InExpo",    "OutExpo",    "InOutExpo",   "InCirc",
    "OutCirc",    "InOutCirc",    "InElastic", "OutElastic", "InOutElastic", "InBack",    "OutBack",
    "InOutBack",  "InBounce",     "OutBounce", "InOutBounce", "Flash",     "InFlash",     "OutFlash",
    "InOutFlash"};

}  // namespace

void RegisterTweenTypes(TypeRegistry& r) {
  {
    EnumBuilder ease = r.Enum<Ease>("Ease");
    // The loop index serves as both name index and enum value, so kNames has to follow the order
    // of Ease without holes: index 24 gives "OutElastic" and Ease::OutElastic. Too few names would
    // still compile and leave null pointers at the end of the array.
    for (int32_t i = 0; i < kEaseCount; ++i) ease.Member(kNames[static_cast<size_t>(i)], static_cast<Ease>(i));
  }
  r.Enum<CurveWrapMode>("CurveWrapMode")
      .Member("Clamp", CurveWrapMode::Clamp)
      .Member("Loop", CurveWrapMode::Loop)
      .Member("PingPong", CurveWrapMode::PingPong);
  r.Enum<LoopType>("LoopType")
      .Member("Restart", LoopType::Restart)
      .Member("Yoyo", LoopType::Yoyo)
      .Member("Incremental", LoopType::Incremental);
  r.Enum<RotateMode>("RotateMode").Member("Fast", RotateMode::Fast).Member("FastBeyond360", RotateMode::FastBeyond360);

  // Keyframe fields are bound straight to the members, while Curve below goes through getters and
  // setters because setting its keys involves sorting.
  r.Record<Keyframe>("Keyframe")
      .Field("time", &Keyframe::time)
      .Field("value", &Keyframe::value)
      .Field("inTangent", &Keyframe::inTangent)
      .Field("outTangent", &Keyframe::outTangent);
  // Keys given out of order are sorted when set.
  r.Record<Curve>("Curve")
      .Property("keys", &Curve::Keys, &Curve::SetKeys)
      .Property("preWrapMode", &Curve::PreWrapMode, &Curve::SetPreWrapMode)
      .Property("postWrapMode", &Curve::PostWrapMode, &Curve::SetPostWrapMode)
      .Method("Evaluate", &Curve::Evaluate);
  // Only the two values a tween carries are registered; the default constants stay on the C++
  // side.
  r.Record<EaseParams>("EaseParams")
      .Field("overshootOrAmplitude", &EaseParams::overshootOrAmplitude)
      .Field("period", &EaseParams::period);

  using A = TweenAnimation;
  // The name carries the component's name as a prefix, matching the nesting in C++.
  r.Enum<A::AnimationType>("TweenAnimation.AnimationType")
      .Member("None", A::AnimationType::None)
      .Member("Move", A::AnimationType::Move)
      .Member("LocalMove", A::AnimationType::LocalMove)
      .Member("Rotate", A::AnimationType::Rotate)
      .Member("LocalRotate", A::AnimationType::LocalRotate)
      .Member("Scale", A::AnimationType::Scale)
      .Member("UniformScale", A::AnimationType::UniformScale);
  // Apart from autoPlay, which Start reads, and onComplete, which is invoked when the tween
  // completes, these fields are read in CreateTween. Changing one, directly or through SetDelay,
  // SetDuration or SetEndValue, leaves a tween already built as it is until CreateTween is called
  // again.
  r.Class<A>("TweenAnimation")
      .Field("animationType", &A::animationType)
      .Field("target", &A::target)
      .Field("duration", &A::duration)
      .Field("delay", &A::delay)
      .Field("easeType", &A::easeType)
      .Field("useEaseCurve", &A::useEaseCurve)
      .Field("easeCurve", &A::easeCurve)
      .Field("loops", &A::loops)
      .Field("loopType", &A::loopType)
      .Field("rotateMode", &A::rotateMode)
      .Field("isRelative", &A::isRelative)
      .Field("isRealTime", &A::isRealTime)
      .Field("autoPlay", &A::autoPlay)
      .Field("autoKill", &A::autoKill)
      .Field("endValueV3", &A::endValueV3)
      .Field("endValueFloat", &A::endValueFloat)
      .Field("onComplete", &A::onComplete)
      .Method("CreateTween", &A::CreateTween)
      .Method("Play", &A::Play)
      .Method("Pause", &A::Pause)
      .Method("TogglePause", &A::TogglePause)
      .Method("Restart", &A::Restart)
      .Method("Complete", &A::Complete)
      .Method("Kill", &A::Kill)
      .Method("SetDelay", &A::SetDelay)
      .Method("SetDuration", &A::SetDuration)
      .Method("SetEndValue", &A::SetEndValue);
}

}  // namespace kitout

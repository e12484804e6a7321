#include "platform/tween/TweenRegistration.h"

#include "platform/data/TypeRegistry.h"
#include "platform/tween/Curve.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenAnimation.h"
#include "platform/tween/Tweens.h"

namespace kitout {

void RegisterTweenTypes(TypeRegistry& r) {
  {
    EnumBuilder ease = r.Enum<Ease>("Ease");
    for (int32_t i = 0; i < kEaseCount; ++i) ease.Member(EnumName(static_cast<Ease>(i)), static_cast<Ease>(i));
  }
  r.Enum<CurveWrapMode>("CurveWrapMode")
      .Member(EnumName(CurveWrapMode::Clamp), CurveWrapMode::Clamp)
      .Member(EnumName(CurveWrapMode::Loop), CurveWrapMode::Loop)
      .Member(EnumName(CurveWrapMode::PingPong), CurveWrapMode::PingPong);
  r.Enum<LoopType>("LoopType")
      .Member(EnumName(LoopType::Restart), LoopType::Restart)
      .Member(EnumName(LoopType::Yoyo), LoopType::Yoyo)
      .Member(EnumName(LoopType::Incremental), LoopType::Incremental);
  r.Enum<RotateMode>("RotateMode")
      .Member(EnumName(RotateMode::Fast), RotateMode::Fast)
      .Member(EnumName(RotateMode::FastBeyond360), RotateMode::FastBeyond360);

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
  r.Record<EaseParams>("EaseParams")
      .Field("overshootOrAmplitude", &EaseParams::overshootOrAmplitude)
      .Field("period", &EaseParams::period);

  using A = TweenAnimation;
  {
    EnumBuilder types = r.Enum<A::AnimationType>("TweenAnimation.AnimationType");
    for (auto t : {A::AnimationType::None, A::AnimationType::Move, A::AnimationType::LocalMove,
                   A::AnimationType::Rotate, A::AnimationType::LocalRotate, A::AnimationType::Scale,
                   A::AnimationType::UniformScale})
      types.Member(EnumName(t), t);
  }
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

#include "platform/tween/TweenRegistration.h"

#include "platform/data/TypeRegistry.h"
#include "platform/tween/Curve.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"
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
}

}  // namespace kitout

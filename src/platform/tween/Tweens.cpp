/*
 * Builds tweens for transforms, punches, delayed calls and sequences, and forwards control calls
 * by target to the TweenSystem. Transform tweens and punches share one helper, which creates a
 * record and gives it a capture function, an apply function and the given vector. Capture reads
 * the transform into the record's start as a vec4, and apply writes a vec4 back, so positions,
 * scales and rotations fit the same record. Calls that create tweens use Get, while the control
 * calls use Find and do nothing when there is no system.
 */
#include "platform/tween/Tweens.h"

#include <glm/gtc/quaternion.hpp>

#include "platform/engine/Transform.h"

namespace kitout {

namespace {

using Record = TweenSystem::Record;
using Kind = TweenSystem::Kind;

// The vec4 keeps w last but glm's quaternion constructor takes it first, so the two helpers must
// stay a pair: identity becomes (0, 0, 0, 1) and returns as quat(1, 0, 0, 0).
glm::vec4 QuatToVec4(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
glm::quat Vec4ToQuat(const glm::vec4& v) { return glm::quat(v.w, v.x, v.y, v.z); }
// The cast is unchecked. It holds because MakeTransformTween, which installs these functions,
// passes a Transform as the target.
Transform* AsTransform(Object* o) { return static_cast<Transform*>(o); }

// A transform tween: the transform is the target, so the value functions receive it resolved.
Tween MakeTransformTween(Transform* transform, Kind kind, float duration, const glm::vec3& given,
                         TweenSystem::CaptureFn capture, TweenSystem::ApplyFn apply) {
  TweenSystem& system = TweenSystem::Get();
  // A null transform gives an empty handle and no record, so callers can test the result.
  if (!transform) return Tween();
  const Tween handle = system.Create(kind, duration, transform);
  Record& r = *system.Resolve(handle);
  r.components = 3;
  system.SetCapture(handle.Index(), capture);
  r.apply = apply;
  // For moves, rotations and scales this is the end value; for punches it is the swing vector. The
  // start is not read here but later, by the capture function.
  system.SetGiven(handle.Index(), glm::vec4(given, 0.0f));
  return handle;
}

// The w component is padding: 0 going in, dropped by the vec3 conversion coming out.
void CapturePosition(void*, Record& r, Object* t) { r.start = glm::vec4(AsTransform(t)->Position(), 0.0f); }
void ApplyPosition(void*, const Record&, glm::vec4 v, Object* t) { AsTransform(t)->SetPosition(glm::vec3(v)); }
void CaptureLocalPosition(void*, Record& r, Object* t) { r.start = glm::vec4(AsTransform(t)->LocalPosition(), 0.0f); }
void ApplyLocalPosition(void*, const Record&, glm::vec4 v, Object* t) {
  AsTransform(t)->SetLocalPosition(glm::vec3(v));
}
void CaptureLocalScale(void*, Record& r, Object* t) { r.start = glm::vec4(AsTransform(t)->LocalScale(), 0.0f); }
void ApplyLocalScale(void*, const Record&, glm::vec4 v, Object* t) { AsTransform(t)->SetLocalScale(glm::vec3(v)); }
void CaptureRotation(void*, Record& r, Object* t) { r.start = QuatToVec4(AsTransform(t)->Rotation()); }
void CaptureLocalRotation(void*, Record& r, Object* t) { r.start = QuatToVec4(AsTransform(t)->LocalRotation()); }
// Blending two unit quaternions component by component shortens them, so the result is normalised
// before use. Halfway between identity and 90 degrees about y, the length is about 0.92.
void ApplyRotationQuat(void*, const Record&, glm::vec4 v, Object* t) {
  AsTransform(t)->SetRotation(glm::normalize(Vec4ToQuat(v)));
}
void ApplyLocalRotationQuat(void*, const Record&, glm::vec4 v, Object* t) {
  AsTransform(t)->SetLocalRotation(glm::normalize(Vec4ToQuat(v)));
}
// The value stays in euler degrees until this point because a quaternion cannot tell 720 degrees
// from 0. On the way to (0, 720, 0) it passes 180, 360 and 540, and each becomes a rotation of its
// own.
void ApplyRotationEuler(void*, const Record&, glm::vec4 v, Object* t) {
  AsTransform(t)->SetRotation(Transform::EulerToQuat(glm::vec3(v)));
}
void ApplyLocalRotationEuler(void*, const Record&, glm::vec4 v, Object* t) {
  AsTransform(t)->SetLocalRotation(Transform::EulerToQuat(glm::vec3(v)));
}
// value = the euler offset; exactly the start rotation once the offset is back to zero.
void ApplyLocalRotationPunch(void*, const Record& r, glm::vec4 v, Object* t) {
  // Unlike the other apply functions this one needs the record, since its value is only an offset.
  // Multiplying on the right of start turns the offset about the object's own axes.
  const glm::quat start = Vec4ToQuat(r.start);
  const glm::vec3 offset(v);
  AsTransform(t)->SetLocalRotation(offset == glm::vec3(0.0f) ? start : glm::normalize(start * Transform::EulerToQuat(offset)));
}

Tween MakePunch(Transform* transform, Kind kind, const glm::vec3& punch, float duration, int32_t vibrato,
                float elasticity, TweenSystem::CaptureFn capture, TweenSystem::ApplyFn apply) {
  Tween handle = MakeTransformTween(transform, kind, duration, punch, capture, apply);
  // Vibrato and elasticity are set by index, so they need a real record; an empty handle from a
  // null transform skips this.
  if (handle) TweenSystem::Get().SetPunch(handle.Index(), vibrato, elasticity);
  return handle;
}

}  // namespace

void Tweens::Init() { TweenSystem::Get(); }

TweenDefaults& Tweens::Defaults() { return TweenSystem::Get().Defaults(); }

Tween Tweens::Move(Transform* transform, const glm::vec3& end, float duration) {
  return MakeTransformTween(transform, Kind::Value, duration, end, CapturePosition, ApplyPosition);
}

Tween Tweens::LocalMove(Transform* transform, const glm::vec3& end, float duration) {
  return MakeTransformTween(transform, Kind::Value, duration, end, CaptureLocalPosition, ApplyLocalPosition);
}

Tween Tweens::Rotate(Transform* transform, const glm::vec3& endEuler, float duration, RotateMode mode) {
  // Both modes capture the start as a quaternion. The kind and the apply function must be chosen
  // together: RotationFast delivers quaternion components, RotationFull delivers euler angles.
  return mode == RotateMode::Fast
             ? MakeTransformTween(transform, Kind::RotationFast, duration, endEuler, CaptureRotation, ApplyRotationQuat)
             : MakeTransformTween(transform, Kind::RotationFull, duration, endEuler, CaptureRotation,
                                  ApplyRotationEuler);
}

Tween Tweens::LocalRotate(Transform* transform, const glm::vec3& endEuler, float duration, RotateMode mode) {
  return mode == RotateMode::Fast ? MakeTransformTween(transform, Kind::RotationFast, duration, endEuler,
                                                       CaptureLocalRotation, ApplyLocalRotationQuat)
                                  : MakeTransformTween(transform, Kind::RotationFull, duration, endEuler,
                                                       CaptureLocalRotation, ApplyLocalRotationEuler);
}

Tween Tweens::Scale(Transform* transform, const glm::vec3& end, float duration) {
  return MakeTransformTween(transform, Kind::Value, duration, end, CaptureLocalScale, ApplyLocalScale);
}

Tween Tweens::PunchPosition(Transform* transform, const glm::vec3& punch, float duration, int32_t vibrato,
                            float elasticity) {
  // Using the local position lets a parent that moves during the punch carry the object along.
  return MakePunch(transform, Kind::Punch, punch, duration, vibrato, elasticity, CaptureLocalPosition,
                   ApplyLocalPosition);
}

Tween Tweens::PunchRotation(Transform* transform, const glm::vec3& punchEuler, float duration, int32_t vibrato,
                            float elasticity) {
  return MakePunch(transform, Kind::PunchRotation, punchEuler, duration, vibrato, elasticity, CaptureLocalRotation,
                   ApplyLocalRotationPunch);
}

Tween Tweens::PunchScale(Transform* transform, const glm::vec3& punch, float duration, int32_t vibrato,
                         float elasticity) {
  return MakePunch(transform, Kind::Punch, punch, duration, vibrato, elasticity, CaptureLocalScale, ApplyLocalScale);
}

Tween Tweens::DelayedCall(float delay, std::function<void()> fn, bool realTime) {
  TweenSystem& system = TweenSystem::Get();
  // With no target, the call is not tied to any object's lifetime. Whatever `fn` captures must
  // outlive the delay, or the handle must be killed first.
  Tween handle = system.Create(Kind::Delay, delay, nullptr);
  handle.SetRealTime(realTime).SetEase(Ease::Linear).OnComplete(std::move(fn));
  return handle;
}

Sequence Tweens::NewSequence() {
  TweenSystem& system = TweenSystem::Get();
  const Tween handle = system.Create(Kind::Sequence, 0.0f, nullptr);
  // The ease and its parameters are separate fields written directly, so both have to be replaced
  // together.
  Record& r = *system.Resolve(handle);
  r.ease = Ease::Linear;  // a timeline plays at its own pace unless eased on purpose
  r.params = EaseParams::Default(Ease::Linear);
  // The Sequence carries the same index and generation as the tween handle, so both name one
  // record.
  return Sequence(handle.Index(), handle.Generation());
}

int32_t Tweens::Kill(const Object* target, bool complete) {
  TweenSystem* system = TweenSystem::Find();
  if (!system || !target) return 0;
  // The count is taken before the kill, because afterwards the matching tweens may be gone.
  // Matching goes by object id.
  const int32_t n = system->CountTarget(target->Id());
  system->KillTarget(target->Id(), complete);
  return n;
}

int32_t Tweens::Complete(const Object* target) {
  TweenSystem* system = TweenSystem::Find();
  if (!system || !target) return 0;
  // Counted first for the same reason as in Kill: completed tweens may be removed.
  const int32_t n = system->CountTarget(target->Id());
  system->CompleteTarget(target->Id());
  return n;
}

bool Tweens::IsTweening(const Object* target) {
  TweenSystem* system = TweenSystem::Find();
  return system && target && system->CountTarget(target->Id()) > 0;
}

void Tweens::KillAll(bool complete) {
  if (TweenSystem* system = TweenSystem::Find()) system->KillAllTweens(complete);
}

void Tweens::PauseAll() {
  // Pausing and playing are the same system call with the flag reversed.
  if (TweenSystem* system = TweenSystem::Find()) system->PauseAllTweens(true);
}

void Tweens::PlayAll() {
  if (TweenSystem* system = TweenSystem::Find()) system->PauseAllTweens(false);
}

size_t Tweens::ActiveCount() {
  TweenSystem* system = TweenSystem::Find();
  return system ? system->ActiveCount() : 0;
}

}  // namespace kitout

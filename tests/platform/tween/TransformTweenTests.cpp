// Transform tweens, punches, targets and sequences.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <string>
#include <vector>

#include "platform/tween/Tweens.h"
#include "support/EngineFixture.h"

namespace kitout {
namespace {

class TransformTweenTest : public test::EngineFixture {
 protected:
  Transform* MakeTransform(const char* name = "t") { return SceneObject::Create(name)->GetTransform(); }
  // Angle in degrees between two rotations.
  static float AngleBetween(const glm::quat& a, const glm::quat& b) {
    return glm::degrees(2.0f * std::acos(std::min(1.0f, std::abs(glm::dot(a, b)))));
  }
};

TEST_F(TransformTweenTest, MovesAndScalesReachTheirEnds) {
  Transform* parent = MakeTransform("parent");
  parent->SetPosition({10, 0, 0});
  Transform* child = SceneObject::Create("child", parent)->GetTransform();
  Tweens::Move(child, {0, 5, 0}, 0.5f);  // world position
  Transform* other = MakeTransform("other");
  Tweens::LocalMove(other, {1, 2, 3}, 0.5f).SetEase(Ease::Linear);
  Tweens::Scale(other, 3.0f, 1.0f).SetEase(Ease::Linear);
  Step(15);
  EXPECT_NEAR(other->LocalPosition().y, 1.0f, 1e-4);
  EXPECT_NEAR(other->LocalScale().x, 1.5f, 1e-4);
  Step(45);
  EXPECT_EQ(child->Position(), glm::vec3(0, 5, 0));
  EXPECT_EQ(child->LocalPosition(), glm::vec3(-10, 5, 0));
  EXPECT_EQ(other->LocalPosition(), glm::vec3(1, 2, 3));
  EXPECT_EQ(other->LocalScale(), glm::vec3(3.0f));
}

TEST_F(TransformTweenTest, RotationTakesTheShortestPathOrTheFullAngles) {
  struct Case {
    float from, to;       // about y, degrees
    RotateMode mode;
    float turnedAtHalf;   // signed degrees turned at half time (linear ease)
  };
  const std::vector<Case> cases = {
      {350, 10, RotateMode::Fast, 10},            // through 0, not back through 180
      {0, 270, RotateMode::Fast, -45},            // -90 is shorter than +270
      {30, 30 + 720, RotateMode::FastBeyond360, 360},  // two full turns
      {0, -450, RotateMode::FastBeyond360, -225},
  };
  for (const auto& c : cases) {
    Transform* t = MakeTransform();
    t->SetLocalEulerAngles({0, c.from, 0});
    const glm::quat start = t->LocalRotation();
    float largestStep = 0.0f;
    glm::quat previous = start;
    Tweens::LocalRotate(t, {0, c.to, 0}, 1.0f, c.mode).SetEase(Ease::Linear).OnUpdate([&] {
      largestStep = std::max(largestStep, AngleBetween(previous, t->LocalRotation()));
      previous = t->LocalRotation();
    });
    Step(30);
    const glm::quat expectedHalf = Transform::EulerToQuat({0, c.from + c.turnedAtHalf, 0});
    EXPECT_LT(AngleBetween(t->LocalRotation(), expectedHalf), 0.05f) << c.from << " to " << c.to;
    Step(30);
    EXPECT_LT(AngleBetween(t->LocalRotation(), Transform::EulerToQuat({0, c.to, 0})), 1e-3f) << c.from << " to " << c.to;
    // Even speed: each frame turns by the total angle / 60.
    const float total = std::abs(2 * c.turnedAtHalf);
    EXPECT_NEAR(largestStep, total / 60.0f, 0.05f) << c.from << " to " << c.to;
  }
  // A world rotation under a rotated parent ends at the given world angles.
  Transform* parent = MakeTransform("parent");
  parent->SetEulerAngles({0, 90, 0});
  Transform* child = SceneObject::Create("child", parent)->GetTransform();
  Tweens::Rotate(child, {0, 45, 0}, 0.2f);
  Step(12);
  EXPECT_LT(AngleBetween(child->Rotation(), Transform::EulerToQuat({0, 45, 0})), 1e-3f);
}

TEST_F(TransformTweenTest, PunchesOscillateAroundTheStartAndEndExactlyThere) {
  enum Kind { Position, Scale, Rotation };
  struct Case {
    Kind kind;
    float elasticity;
  };
  for (const Case c : {Case{Position, 1.0f}, Case{Position, 0.0f}, Case{Scale, 1.0f}, Case{Scale, 0.5f},
                       Case{Rotation, 1.0f}, Case{Rotation, 0.0f}}) {
    Transform* t = MakeTransform();
    t->SetLocalPosition({1, 2, 3});
    t->SetLocalScale({2, 2, 2});
    t->SetLocalEulerAngles({0, 33, 0});
    const glm::vec3 startPos = t->LocalPosition(), startScale = t->LocalScale();
    const glm::quat startRot = t->LocalRotation();
    // The signed excursion along the punch direction, in units of the punch.
    auto excursion = [&] {
      switch (c.kind) {
        case Position: return (t->LocalPosition().x - startPos.x) / 0.5f;
        case Scale: return (t->LocalScale().x - startScale.x) / 0.5f;
        case Rotation: {
          const glm::quat d = glm::inverse(startRot) * t->LocalRotation();
          return glm::degrees(2.0f * std::asin(std::clamp(d.y, -1.0f, 1.0f))) / 20.0f;
        }
      }
      return 0.0f;
    };
    Tween punch;
    switch (c.kind) {
      case Position: punch = Tweens::PunchPosition(t, {0.5f, 0, 0}, 0.5f, 4, c.elasticity); break;
      case Scale: punch = Tweens::PunchScale(t, {0.5f, 0.5f, 0.5f}, 0.5f, 4, c.elasticity); break;
      case Rotation: punch = Tweens::PunchRotation(t, {0, 20, 0}, 0.5f, 4, c.elasticity); break;
    }
    punch.SetEase(Ease::Linear);
    float highest = 0.0f, lowest = 0.0f;
    int signChanges = 0;
    float last = 0.0f;
    for (int i = 0; i < 600 && punch.IsActive(); ++i) {
      engine().Step(1.0f / 600.0f);
      const float x = excursion();
      highest = std::max(highest, x);
      lowest = std::min(lowest, x);
      if ((x > 1e-4f && last < -1e-4f) || (x < -1e-4f && last > 1e-4f)) ++signChanges;
      if (std::abs(x) > 1e-4f) last = x;
    }
    const std::string what = std::to_string(c.kind) + " elasticity " + std::to_string(c.elasticity);
    EXPECT_FALSE(punch.IsActive()) << what;
    EXPECT_EQ(t->LocalPosition(), startPos) << what;
    EXPECT_EQ(t->LocalScale(), startScale) << what;
    EXPECT_EQ(t->LocalRotation(), startRot) << what;
    EXPECT_GT(highest, 0.8f) << what;  // the first swing nearly reaches the full punch
    EXPECT_LE(highest, 1.0f + 1e-4f) << what;
    if (c.elasticity == 0.0f) {
      EXPECT_GE(lowest, -1e-4f) << what;  // forward swings only
      EXPECT_EQ(signChanges, 0) << what;
    } else {
      EXPECT_LT(lowest, -0.4f * c.elasticity) << what;
      EXPECT_EQ(signChanges, 7) << what;  // 4 full swings: + - + - + - + -
    }
  }
}

TEST_F(TransformTweenTest, DestroyedTargetKillsItsTweensSilently) {
  SceneObject* o = SceneObject::Create("doomed");
  Transform* t = o->GetTransform();
  int callbacks = 0;
  Tween move = Tweens::LocalMove(t, {5, 0, 0}, 1.0f).OnComplete([&] { ++callbacks; }).OnKill([&] { ++callbacks; });
  Tween punch = Tweens::PunchScale(t, {1, 1, 1}, 1.0f).OnKill([&] { ++callbacks; });
  // A plain value tween bound to an object (the renderer of a property block, say).
  float width = 0.0f;
  Tween prop = Tweens::To(o, [&] { return width; }, [&](float v) { width = v; }, 0.05f, 1.0f);
  Step(10);
  EXPECT_TRUE(Tweens::IsTweening(t));
  Object::Destroy(o);
  Step(2);
  EXPECT_FALSE(move.IsActive());
  EXPECT_FALSE(punch.IsActive());
  EXPECT_FALSE(prop.IsActive());
  EXPECT_EQ(callbacks, 0);
  EXPECT_TRUE(log().Entries().empty());
  EXPECT_EQ(Tweens::ActiveCount(), 0u);
}

TEST_F(TransformTweenTest, KillAndCompleteByTarget) {
  Transform* a = MakeTransform("a");
  Transform* b = MakeTransform("b");
  Tweens::LocalMove(a, {1, 0, 0}, 1.0f);
  Tweens::Scale(a, 2.0f, 1.0f);
  Tween other = Tweens::LocalMove(b, {1, 0, 0}, 1.0f);
  Step(10);
  // Stop any running scale animation at its end value, then start a new one.
  EXPECT_EQ(Tweens::Kill(a, true), 2);
  EXPECT_EQ(a->LocalPosition(), glm::vec3(1, 0, 0));
  EXPECT_EQ(a->LocalScale(), glm::vec3(2.0f));
  EXPECT_FALSE(Tweens::IsTweening(a));
  EXPECT_TRUE(other.IsPlaying());
  EXPECT_EQ(Tweens::Kill(b), 1);
  EXPECT_LT(b->LocalPosition().x, 1.0f);
  // Completing keeps a tween without auto-kill, completed at its end.
  Tween kept = Tweens::LocalMove(b, {0, 3, 0}, 1.0f).SetAutoKill(false);
  Step();
  EXPECT_EQ(Tweens::Complete(b), 1);
  EXPECT_EQ(b->LocalPosition(), glm::vec3(0, 3, 0));
  EXPECT_TRUE(kept.IsComplete());
  EXPECT_EQ(Tweens::Kill(nullptr), 0);
}

TEST_F(TransformTweenTest, SequencesPlaceTweensAndCallbacksOnATimeline) {
  Transform* t = MakeTransform();
  std::vector<std::string> events;
  Sequence s = Tweens::NewSequence();
  s.Append(Tweens::LocalMove(t, {1, 0, 0}, 0.5f).SetEase(Ease::Linear).OnComplete([&] { events.push_back("a"); }))
      .Append(Tweens::LocalMove(t, {1, 1, 0}, 0.5f).SetEase(Ease::Linear).OnStart([&] { events.push_back("b start"); }))
      .Join(Tweens::Scale(t, 2.0f, 0.25f).SetEase(Ease::Linear))
      .AppendCallback([&] { events.push_back("callback at 1"); })
      .InsertCallback(0.25f, [&] { events.push_back("callback at 0.25"); })
      .AppendInterval(0.5f);
  s.OnComplete([&] { events.push_back("sequence complete"); });
  EXPECT_FLOAT_EQ(s.Duration(), 1.5f);
  Step(15);
  EXPECT_NEAR(t->LocalPosition().x, 0.5f, 1e-4);
  Step(30);  // 0.75 s: the second move from (1, 0, 0) half way; the joined scale done
  EXPECT_NEAR(t->LocalPosition().x, 1.0f, 1e-5);
  EXPECT_NEAR(t->LocalPosition().y, 0.5f, 1e-4);
  EXPECT_EQ(t->LocalScale(), glm::vec3(2.0f));
  Step(45);
  EXPECT_EQ(t->LocalPosition(), glm::vec3(1, 1, 0));
  EXPECT_EQ(events, (std::vector<std::string>{"callback at 0.25", "a", "b start", "callback at 1", "sequence complete"}));
  EXPECT_FALSE(s.IsActive());
  EXPECT_EQ(Tweens::ActiveCount(), 0u);
}

TEST_F(TransformTweenTest, SequenceLoopsReplayAndKillingTheSequenceKillsItsTweens) {
  Transform* t = MakeTransform();
  int callbackRuns = 0;
  Sequence s = Tweens::NewSequence();
  Tween move = Tweens::LocalMove(t, {2, 0, 0}, 0.5f).SetEase(Ease::Linear);
  s.Append(move).AppendCallback([&] { ++callbackRuns; });
  s.SetLoops(3, LoopType::Restart);
  Step(30 + 15);  // loop 2, half way: the move restarted from its start
  EXPECT_NEAR(t->LocalPosition().x, 1.0f, 1e-4);
  EXPECT_EQ(callbackRuns, 1);
  move.Kill();  // placed tweens follow their sequence
  EXPECT_TRUE(move.IsActive());
  Step(15);
  EXPECT_EQ(callbackRuns, 2);
  s.Kill();
  EXPECT_FALSE(move.IsActive());
  const glm::vec3 at = t->LocalPosition();
  Step(30);
  EXPECT_EQ(t->LocalPosition(), at);
  // A yoyo sequence plays back to the start.
  Sequence y = Tweens::NewSequence();
  y.Append(Tweens::LocalMove(t, {0, 0, 4}, 0.5f).SetEase(Ease::Linear)).SetLoops(2, LoopType::Yoyo);
  Step(45);
  EXPECT_NEAR(t->LocalPosition().z, 2.0f, 1e-4);
  Step(15);
  EXPECT_EQ(t->LocalPosition(), at);
  // A sequence inside a sequence replays with it, its callbacks once per outer loop.
  Transform* n = MakeTransform("nested");
  int innerCalls = 0;
  Sequence inner = Tweens::NewSequence();
  inner.Append(Tweens::LocalMove(n, {1, 0, 0}, 0.5f).SetEase(Ease::Linear)).AppendCallback([&] { ++innerCalls; });
  Sequence outer = Tweens::NewSequence();
  outer.Append(inner).Append(Tweens::Scale(n, 3.0f, 0.5f).SetEase(Ease::Linear)).SetLoops(2);
  Step(60 + 15);  // outer loop 2, a quarter in: the inner move half way again, the scale back at 1
  EXPECT_NEAR(n->LocalPosition().x, 0.5f, 1e-4);
  EXPECT_EQ(n->LocalScale(), glm::vec3(1.0f));
  EXPECT_EQ(innerCalls, 1);
  Step(45);
  EXPECT_EQ(innerCalls, 2);
  EXPECT_EQ(n->LocalScale(), glm::vec3(3.0f));
  EXPECT_FALSE(inner.IsActive());
  // Placing a started tween, or into a started sequence, is refused with a warning.
  Tween running = Tweens::LocalMove(t, {1, 1, 1}, 1.0f);
  Step();
  Sequence late = Tweens::NewSequence();
  late.Append(running);
  EXPECT_TRUE(running.IsPlaying());
  EXPECT_EQ(log().Messages(LogLevel::Warning).size(), 1u);
}

}  // namespace
}  // namespace kitout

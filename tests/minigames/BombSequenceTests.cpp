// The bomb: drawing a sequence, the hint (turn and outline flash on its curve), right and wrong
// presses with each outcome reported once, and the row of step icons.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "minigames/BombSequenceController.h"
#include "minigames/BombSequenceUIController.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Image.h"
#include "support/MinigameFixture.h"

namespace kitout::test {
namespace {

using Bomb = BombSequenceController;
using Step_ = Bomb::BombSequenceStep;

// Drives a bomb and its row of step icons with hand-made scene objects and checks what they
// announce and show. MakeBomb builds an inactive bomb, fills its pool of steps and attaches
// listeners, so that enabling it draws a sequence whose events land in the shared events list. The
// tests then press through ValidateSequence, reading the next component from the front of the
// remaining steps, and clear events whenever earlier ones would blur a comparison. The icon tests
// skip the bomb and call the row's handlers directly, in the order a game would: a sequence, then
// a step shown, then completed.
class BombSequenceTest : public MinigameFixture {
 protected:
  // A bomb of `parts` components, each a box with its own outline, turned to (0, 30 × i, 0).
  Bomb* MakeBomb(int parts = 7, int qty = 5) {
    SceneObject* o = Inactive("Bomb");
    body = SceneObject::Create("Body", o->GetTransform());
    bomb = o->AddComponent<Bomb>();
    bomb->sequencesQty = qty;
    bomb->bombTransform = body->GetTransform();
    // The flash rises from 0 to its full height of 1 at half the duration and is back at 0 at the
    // end.
    bomb->hintingFlashAnimationCurve = Curve({{0, 0, 0, 0}, {0.5f, 1, 0, 0}, {1, 0, 0, 0}});
    for (int i = 0; i < parts; ++i) {
      SceneObject* part = SceneObject::Create("Part " + std::to_string(i), body->GetTransform());
      part->AddComponent<MeshRenderer>();
      Step_ step;
      step.sequence = static_cast<Bomb::Sequence>(i);
      // Each component has its own angle, 0 to 180 degrees for seven parts, so the angle of the
      // body tells which one is being hinted.
      step.rotation = {0, 30.0f * static_cast<float>(i), 0};
      step.color = {0.1f * static_cast<float>(i), 0, 0, 1};
      step.transform = part->GetTransform();
      bomb->bombSequenceSteps.push_back(step);
    }
    bomb->OnBombSequenceCreated.AddListener([this](int32_t n) { events.push_back("created:" + std::to_string(n)); });
    bomb->OnCurrentStepChanged.AddListener(
        [this](Step_ s) { events.push_back("step:" + std::to_string(static_cast<int>(s.sequence))); });
    bomb->OnRightSequence.AddListener([this] { events.push_back("right"); });
    bomb->OnBombDiffused.AddListener([this] { events.push_back("defused"); });
    bomb->OnBombExplode.AddListener([this] { events.push_back("explode"); });
    // Enabled last: the draw happens here, so the pool must be filled and the listeners attached
    // before it, or the first events would be missed.
    o->SetActive(true);
    return bomb;
  }
  // A right press moves the front of the list on, so this must be read again after each one. It
  // needs at least one remaining step.
  int32_t Expected() const { return static_cast<int32_t>(bomb->BombSequenceSteps().front().sequence); }
  // Gives 0 unless 0 is expected, then 1. The component may be absent from the drawn sequence,
  // which is still a wrong press.
  int32_t Wrong() const {
    for (int32_t i = 0; i < 7; ++i)
      if (i != Expected()) return i;
    return -1;
  }
  // Finds the part by child index, which equals its sequence value because MakeBomb creates the
  // parts under the body in that order.
  float Outline(int32_t sequence) const {
    SceneObject* part = body->GetTransform()->GetChild(static_cast<size_t>(sequence))->Owner();
    return part->GetComponent<MeshRenderer>()->EffectiveFloat(Bomb::kOutlineWidth);
  }
  size_t Count(const std::string& e) const { return static_cast<size_t>(std::count(events.begin(), events.end(), e)); }

  SceneObject* body = nullptr;
  Bomb* bomb = nullptr;
  std::vector<std::string> events;
};

TEST_F(BombSequenceTest, EnablingDrawsDistinctComponentsInRandomOrderAndAnnouncesTheFirst) {
  // Five of seven in order can be drawn in 7 × 6 × 5 × 4 × 3 = 2520 ways, so eight fair draws that
  // all agree are next to impossible.
  std::set<std::vector<int>> orders;
  for (int run = 0; run < 8; ++run) {
    events.clear();
    MakeBomb();
    ASSERT_EQ(bomb->BombSequenceSteps().size(), 5u);
    std::vector<int> order;
    for (const Step_& s : bomb->BombSequenceSteps()) order.push_back(static_cast<int>(s.sequence));
    EXPECT_EQ(std::set<int>(order.begin(), order.end()).size(), 5u) << "distinct components";
    orders.insert(order);
    EXPECT_EQ(events, (std::vector<std::string>{"created:5", "step:" + std::to_string(order[0])}));
    EXPECT_FALSE(bomb->Active());
    Object::Destroy(bomb->Owner());
    Step();
  }
  EXPECT_GT(orders.size(), 1u) << "the order is drawn at random";

  events.clear();
  MakeBomb(3, 5);
  EXPECT_EQ(bomb->BombSequenceSteps().size(), 3u) << "a short pool gives a short sequence";
  EXPECT_EQ(events.front(), "created:3");
  bomb->Owner()->SetActive(false);
  bomb->Owner()->SetActive(true);
  EXPECT_EQ(Count("created:3"), 2u) << "enabling again draws afresh";
}

TEST_F(BombSequenceTest, PressesCountOnlyWhileActiveAndTheRightOnesDefuseTheBombOnce) {
  MakeBomb();
  const int32_t first = Expected();
  bomb->ValidateSequence(first);
  EXPECT_EQ(bomb->BombSequenceSteps().size(), 5u) << "inactive: ignored";
  bomb->SetActive(true);
  // Drops the events of enabling, so that the comparison below starts with the first press.
  events.clear();
  std::vector<std::string> expected;
  for (int i = 0; i < 5; ++i) {
    const int32_t next = Expected();
    bomb->ValidateSequence(next);
    expected.push_back("right");
    // After the fifth press no step is left to announce, and Expected() would have no front to
    // read.
    if (i < 4) expected.push_back("step:" + std::to_string(Expected()));
  }
  expected.push_back("defused");
  EXPECT_EQ(events, expected) << "the last right press: right then defused, no step change";
  EXPECT_FALSE(bomb->Active());
  bomb->ValidateSequence(first);
  // Switching a defused bomb on again must not let another press count: the totals below stay at
  // one defusal and no explosion.
  bomb->SetActive(true);
  bomb->ValidateSequence(first);
  EXPECT_EQ(Count("defused"), 1u);
  EXPECT_EQ(Count("explode"), 0u);
}

struct WrongPressCase {
  int rightPressesFirst;
};

TEST_F(BombSequenceTest, AWrongPressSetsTheBombOffOnceAtAnyStep) {
  // Before the first step, in the middle, and with just the last of the five steps remaining.
  for (const WrongPressCase c : {WrongPressCase{0}, WrongPressCase{2}, WrongPressCase{4}}) {
    SCOPED_TRACE(c.rightPressesFirst);
    events.clear();
    MakeBomb();
    bomb->SetActive(true);
    for (int i = 0; i < c.rightPressesFirst; ++i) bomb->ValidateSequence(Expected());
    events.clear();
    bomb->ValidateSequence(Wrong());
    EXPECT_EQ(events, std::vector<std::string>{"explode"});
    EXPECT_FALSE(bomb->Active());
    // The explosion leaves the remaining steps in place, so Expected() can still be read here.
    bomb->ValidateSequence(Expected());
    bomb->ValidateSequence(Wrong());
    EXPECT_EQ(events, std::vector<std::string>{"explode"}) << "later presses do nothing";
    Object::Destroy(bomb->Owner());
    Step();
  }
}

TEST_F(BombSequenceTest, TheHintTurnsTheBombAndFlashesTheOutlineOnItsCurve) {
  MakeBomb();
  bomb->hintingWidth = 0.08f;
  bomb->duration = 2.0f;
  const int32_t first = Expected();
  bomb->SetActive(true);
  // 30 frames of 1/60 s make 0.5 s, and 0.5 ÷ 2 = 0.25 of the way along the curve. The expected
  // width comes from the curve itself, so it holds however the curve runs between its keys.
  Step(30, 1.0f / 60.0f);  // 0.5 s: the turn is done, the flash a quarter through
  EXPECT_NEAR(body->GetTransform()->LocalEulerAngles().y, 30.0f * static_cast<float>(first), 0.01f);
  const Curve& curve = bomb->hintingFlashAnimationCurve;
  EXPECT_NEAR(Outline(first), 0.08f * curve.Evaluate(0.25f), 1e-3f);
  Step(30, 1.0f / 60.0f);  // 1 s: the top of the curve
  EXPECT_NEAR(Outline(first), 0.08f, 1e-3f);
  Step(60, 1.0f / 60.0f);  // 2 s: back where it was
  EXPECT_NEAR(Outline(first), 0.0f, 1e-3f);

  bomb->ValidateSequence(first);
  const int32_t second = Expected();
  // One second into the new hint is again the middle of its 2 s, so the second part is at full
  // width while the first has gone back to none.
  Step(60, 1.0f / 60.0f);
  EXPECT_NEAR(body->GetTransform()->LocalEulerAngles().y, 30.0f * static_cast<float>(second), 0.01f);
  EXPECT_NEAR(Outline(second), 0.08f, 1e-3f) << "the next step flashes";
  EXPECT_NEAR(Outline(first), 0.0f, 1e-3f);
}

class BombSequenceUITest : public MinigameFixture {
 protected:
  void SetUp() override {
    MinigameFixture::SetUp();
    SceneObject* o = Inactive("Steps");
    ui = o->AddComponent<BombSequenceUIController>();
    hidden = std::make_shared<Sprite>();
    done = std::make_shared<Sprite>();
    ui->hiddenStepSprite = hidden;
    ui->completedStepSprite = done;
    ui->completedColor = {0, 1, 0, 1};
    for (int i = 0; i < 7; ++i) {
      SceneObject* frame = SceneObject::Create("Slot " + std::to_string(i), o->GetTransform());
      // The icon sits two levels below its slot, and it is the slot that the tests expect to be
      // switched on or off.
      SceneObject* holder = SceneObject::Create("Holder", frame->GetTransform());
      auto* image = SceneObject::Create("Icon", holder->GetTransform())->AddComponent<Image>();
      // Red to begin with, so that the white expected after SetSequence shows that the tint was
      // really reset.
      image->SetColor({1, 0, 0, 1});
      frames.push_back(frame);
      ui->sequenceImages.push_back(image);
    }
    o->SetActive(true);
  }
  Image* At(size_t i) const { return ui->sequenceImages[i].Get(); }
  BombSequenceUIController* ui = nullptr;
  SpritePtr hidden, done;
  std::vector<SceneObject*> frames;
};

TEST_F(BombSequenceUITest, SlotsForTheSequenceAndIconsForTheExpectedAndCompletedSteps) {
  // Five steps on seven slots: slots 0 to 4 show and 5 and 6 are switched off, yet all seven icons
  // get the hidden picture and a white tint.
  ui->SetSequence(5);
  for (size_t i = 0; i < 7; ++i) {
    EXPECT_EQ(frames[i]->ActiveSelf(), i < 5) << i;
    EXPECT_EQ(At(i)->GetSprite(), hidden);
    EXPECT_EQ(At(i)->GetColor(), colors::kWhite);
  }
  auto icon = std::make_shared<Sprite>();
  for (int step = 0; step < 3; ++step) {
    Step_ s;
    s.sprite = icon;
    s.color = {0, 0, 1, 1};
    ui->OnCurrentStepChanged(s);
    EXPECT_EQ(At(static_cast<size_t>(step))->GetSprite(), icon);
    EXPECT_EQ(At(static_cast<size_t>(step))->GetColor(), (Color{0, 0, 1, 1}));
    ui->OnCurrentStepCompleted();
    EXPECT_EQ(At(static_cast<size_t>(step))->GetSprite(), done);
    EXPECT_EQ(At(static_cast<size_t>(step))->GetColor(), (Color{0, 1, 0, 1}));
  }
  EXPECT_EQ(ui->CurrentStepIndex(), 3);
  EXPECT_EQ(At(3)->GetSprite(), hidden) << "unreached steps stay hidden";
  Step(6, 0.05f);  // the completed icon punches its scale and springs back
  Step(10, 0.05f);
  EXPECT_NEAR(At(2)->GetTransform()->LocalScale().x, 1.0f, 1e-4f);

  // A shorter sequence starts again at step 0 and switches off slot 2, while slot 0 still carries
  // the completed picture from the run above.
  ui->SetSequence(2, nullptr, false);
  EXPECT_EQ(ui->CurrentStepIndex(), 0);
  EXPECT_FALSE(frames[2]->ActiveSelf());
  EXPECT_EQ(At(0)->GetSprite(), done) << "without the hidden picture the icons keep theirs";
  // Eight completions against seven icons and a sequence of two: the index keeps counting to 8 and
  // is not held at either length.
  ui->OnCurrentStepCompleted();
  ui->OnCurrentStepCompleted();
  ui->OnCurrentStepCompleted();
  ui->OnCurrentStepCompleted();
  ui->OnCurrentStepCompleted();
  ui->OnCurrentStepCompleted();
  ui->OnCurrentStepCompleted();
  ui->OnCurrentStepCompleted();  // past the last icon: nothing to change, no fault
  EXPECT_EQ(ui->CurrentStepIndex(), 8);
}

}  // namespace
}  // namespace kitout::test

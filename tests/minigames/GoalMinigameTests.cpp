// The goal of the physics mini-games: hits counted towards success, the countdown's failure, and
// one outcome only, whichever comes first.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MiniGameFixture.h"
#include "minigames/GoalMinigame.h"

namespace kitout::test {
namespace {

// Feeds a goal with hits and countdown failures and records which outcome it announces and how its
// progress moves. Make builds a new goal and empties both records, so a table of call strings can
// be replayed case by case, each against a fresh goal. The first outcome decides the goal, and
// later calls must change neither the outcome nor the count of hits.
class GoalMinigameTest : public MiniGameFixture {
 protected:
  void SetUp() override {
    MiniGameFixture::SetUp();
    Make();
  }
  // A fresh goal whose outcomes and progress are recorded.
  void Make() {
    outcomes.clear();
    progress.clear();
    goal = SceneObject::Create("Goal")->AddComponent<GoalMinigame>();
    goal->OnSuccess.AddListener([this] { outcomes.push_back("success"); });
    goal->OnFailure.AddListener([this] { outcomes.push_back("failure"); });
    goal->OnProgress.AddListener([this](float r) { progress.push_back(r); });
  }
  GoalMinigame* goal = nullptr;
  std::vector<std::string> outcomes;
  std::vector<float> progress;
};

TEST_F(GoalMinigameTest, OneOutcomeWhicheverComesFirst) {
  struct Case {
    const char* name;
    int32_t hitsToWin;
    std::string calls;  // h = a hit, f = the countdown ran out
    std::vector<std::string> outcomes;
    int32_t hits;
  };
  const std::vector<Case> cases = {
      {"enough hits", 3, "hhh", {"success"}, 3},
      {"hits after the win are ignored", 2, "hhhh", {"success"}, 2},
      {"the countdown after the win changes nothing", 2, "hhf", {"success"}, 2},
      {"too few hits, then the countdown", 3, "hhf", {"failure"}, 2},
      {"hits after the failure are ignored", 1, "fhh", {"failure"}, 0},
      {"a goal of zero is met by the first hit", 0, "h", {"success"}, 1},
  };
  // Make replaces the goal from SetUp or from the case before, since a decided goal takes no more
  // hits.
  for (const Case& c : cases) {
    Make();
    goal->hitsToWin = c.hitsToWin;
    for (char call : c.calls) call == 'h' ? goal->AddHit() : goal->Fail();
    EXPECT_EQ(outcomes, c.outcomes) << c.name;
    // Hits after the decision are not counted: "hhhh" with a goal of 2 stays at 2, and "fhh" stays
    // at 0.
    EXPECT_EQ(goal->Hits(), c.hits) << c.name;
    EXPECT_TRUE(goal->Decided()) << c.name;
    EXPECT_EQ(goal->Succeeded(), c.outcomes.front() == "success") << c.name;
  }
}

TEST_F(GoalMinigameTest, ProgressIsTheShareOfTheGoal) {
  goal->hitsToWin = 4;
  goal->AddHit();
  goal->AddHit();
  EXPECT_FALSE(goal->Decided());
  goal->AddHit();
  goal->AddHit();
  // Hits over hitsToWin, reported once per hit. Quarters are exact in binary, so the floats can be
  // compared for equality.
  EXPECT_EQ(progress, (std::vector<float>{0.25f, 0.5f, 0.75f, 1.0f}));
}

}  // namespace
}  // namespace kitout::test

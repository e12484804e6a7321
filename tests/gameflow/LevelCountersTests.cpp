// The two level counters: "CurrentLevel" (rounded, halves to even) and "level" (truncated).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "gameflow/LevelCounters.h"
#include "gameflow/LevelsDatabase.h"
#include "gameflow/LevelsManager.h"
#include "support/GameContentFixture.h"

namespace kitout::test {
namespace {

TEST(LevelCounterConversion, RoundsHalvesToEvenAndTruncatesTowardZero) {
  struct Case {
    double number;
    int32_t rounded;
    int32_t truncated;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const Case cases[] = {
      {0.0, 0, 0},      {0.5, 0, 0},    {1.5, 2, 1},     {2.5, 2, 2},   {3.5, 4, 3},
      {2.4, 2, 2},      {2.6, 3, 2},    {2.9, 3, 2},     {-0.5, 0, 0},  {-1.5, -2, -1},
      {-2.5, -2, -2},   {-2.9, -3, -2}, {7.0, 7, 7},     {nan, 0, 0},   {1e10, INT32_MAX, INT32_MAX},
      {-1e10, INT32_MIN, INT32_MIN},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(levels::RoundHalfToEven(Value(c.number)), c.rounded) << c.number;
    EXPECT_EQ(levels::Truncate(Value(c.number)), c.truncated) << c.number;
  }
  // What the variables hold: 32-bit floats.
  EXPECT_EQ(levels::RoundHalfToEven(Value(4.5f)), 4);
  EXPECT_EQ(levels::Truncate(Value(4.5f)), 4);
  // Not a number: 0.
  for (const Value& v : {Value(), Value("3"), Value(true)}) {
    EXPECT_EQ(levels::RoundHalfToEven(v), 0);
    EXPECT_EQ(levels::Truncate(v), 0);
  }
}

class LevelCounterTest : public GameContentFixture {};

TEST_F(LevelCounterTest, EachCounterReadsItsOwnVariableWithItsOwnConversion) {
  SetNumber("CurrentLevel", 2.5f);
  SetNumber("level", 3.9f);
  EXPECT_EQ(LevelsManager::CurrentLevel(), 2);
  EXPECT_EQ(LevelsDatabase::CurrentLevel(), 3);
  SetNumber("CurrentLevel", 3.5f);
  SetNumber("level", -1.5f);
  EXPECT_EQ(LevelsManager::CurrentLevel(), 4);
  EXPECT_EQ(LevelsDatabase::CurrentLevel(), -1);
}

TEST_F(LevelCounterTest, IncreaseLevelAdvancesByOneAndNotifiesOnce) {
  auto* manager = SceneObject::Create("Levels")->AddComponent<LevelsManager>();
  int notified = 0;
  int seen = -1;
  manager->onLevelChanged.AddListener([&] { ++notified, seen = LevelsManager::CurrentLevel(); });
  SetNumber("CurrentLevel", 7.0f);
  manager->IncreaseLevel();
  EXPECT_EQ(Number("CurrentLevel"), 8.0f);
  EXPECT_EQ(notified, 1);
  EXPECT_EQ(seen, 8);  // listeners see the new value
  // A fractional counter is rounded first: 2.5 reads 2, so it becomes 3.
  SetNumber("CurrentLevel", 2.5f);
  manager->IncreaseLevel();
  EXPECT_EQ(Number("CurrentLevel"), 3.0f);
}

TEST_F(LevelCounterTest, TheCounterIsKeptForTheNextLaunchAndTheRoadLevelIsNot) {
  auto* manager = SceneObject::Create("Levels")->AddComponent<LevelsManager>();
  manager->IncreaseLevel();
  manager->IncreaseLevel();
  SetNumber("level", 4.0f);
  Step();  // the store commits at the end of the frame
  NextRun();
  EXPECT_EQ(LevelsManager::CurrentLevel(), 2);  // "CurrentLevel" is marked save in the test content
  EXPECT_EQ(LevelsDatabase::CurrentLevel(), 1);  // "level" is not
}

TEST_F(LevelCounterTest, ACounterVariableThatIsNotDefinedIsDefinedForTheRunWithAWarning) {
  // Content without the variable: the counter still advances for this run.
  m_contentRoot = std::filesystem::path(KITOUT_TEST_DATA_DIR) / "gameflow" / "Road";
  NextRun();
  ASSERT_FALSE(Globals().Has("CurrentLevel"));
  EXPECT_EQ(LevelsManager::CurrentLevel(), 0);
  SceneObject::Create("Levels")->AddComponent<LevelsManager>()->IncreaseLevel();
  EXPECT_EQ(LevelsManager::CurrentLevel(), 1);
  EXPECT_EQ(log().Messages(LogLevel::Warning),
            std::vector<std::string>{"Global variable 'CurrentLevel' is not defined; it is kept for this run only"});
}

}  // namespace
}  // namespace kitout::test

// Analytics: events queued on the main thread while the worker sends them to the JSON-lines file and,
// once it is ready, to the app-events service; the drain on a normal quit. Run under ThreadSanitizer
// by the tsan preset.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "ads/AnalyticManager.h"
#include "ads/AnalyticsActions.h"
#include "platform/script/ActionList.h"
#include "platform/services/PlatformServices.h"
#include "support/GameFixture.h"

namespace kitout::test {
namespace {

class AnalyticsTest : public GameFixture {
 protected:
  std::vector<nlohmann::json> Lines() const {
    std::vector<nlohmann::json> lines;
    std::ifstream in(tempDir() / JsonLinesAnalyticsSink::kFileName);
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    return lines;
  }
  // Waits (bounded) until the worker has taken every queued event and written `count` lines.
  bool WaitForLines(size_t count) {
    for (int i = 0; i < 5000; ++i) {
      if (Lines().size() >= count) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
  }
};

TEST_F(AnalyticsTest, EventsQueuedWhileTheWorkerSendsReachTheFileInOrder) {
  auto* analytics = SceneObject::Create("Analytics")->AddComponent<AnalyticManager>();
  ASSERT_TRUE(analytics->Working());
  std::vector<std::string> names;
  for (int i = 0; i < 200; ++i) {
    names.push_back("event" + std::to_string(i));
    if (i % 2) analytics->CustomEvent(names.back());
    else analytics->CustomEvent(names.back(), {{"level", int64_t{i}}, {"uniform", std::string("Police")}});
    if (i % 50 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));  // let passes interleave
  }
  ASSERT_TRUE(WaitForLines(names.size()));
  const auto lines = Lines();
  ASSERT_EQ(lines.size(), names.size());
  for (size_t i = 0; i < lines.size(); ++i) {
    EXPECT_EQ(lines[i]["event"], names[i]);
    EXPECT_GT(lines[i]["event_timestamp"].get<int64_t>(), 1600000000000);
    if (i % 2 == 0) {
      EXPECT_EQ(lines[i]["parameters"]["level"], static_cast<int64_t>(i));
      EXPECT_EQ(lines[i]["parameters"]["uniform"], "Police");
    } else {
      EXPECT_TRUE(lines[i]["parameters"].empty());
    }
  }
}

TEST_F(AnalyticsTest, AppEventsGetOnlyEventsSentAfterTheServiceIsReady) {
  auto appEvents = PlatformServices::Instance()->AppEvents();
  auto* analytics = SceneObject::Create("Analytics")->AddComponent<AnalyticManager>();
  analytics->CustomEvent("early");
  ASSERT_TRUE(WaitForLines(1));
  EXPECT_FALSE(analytics->isAppEventsReady());
  Step(PlatformServices::kAppEventsInitFrames + 2);
  EXPECT_TRUE(analytics->isAppEventsReady());
  analytics->CustomEvent("late");
  ASSERT_TRUE(WaitForLines(2));
  // The file is written first, then the app event: wait for that too (bounded).
  for (int i = 0; i < 5000 && appEvents->LoggedEvents().empty(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_EQ(appEvents->LoggedEvents(), std::vector<std::string>{"late"});
}

TEST_F(AnalyticsTest, NormalQuitDrainsTheQueueAndTheActionNeedsAManager) {
  ActionDispatchAnalyticsEvent dispatch;
  dispatch.eventName = "LevelStart";
  auto* list = SceneObject::Create("List")->AddComponent<ActionList>();
  list->actions.push_back(dispatch);
  EXPECT_TRUE(list->Execute());  // no manager: nothing queued, finished
  EXPECT_FALSE(list->IsRunning());

  auto* analytics = SceneObject::Create("Analytics")->AddComponent<AnalyticManager>();
  for (int i = 0; i < 50; ++i) {
    list->Execute();
    analytics->CustomEvent("LevelWin");
  }
  engine().Quit();
  EXPECT_FALSE(analytics->Working());
  EXPECT_EQ(analytics->PendingCount(), 0u);
  const auto lines = Lines();
  ASSERT_FALSE(lines.empty());
  // Repeats within one pass are sent once each, with the latest parameters.
  EXPECT_EQ(lines.back()["event"], "LevelWin");
}

TEST_F(AnalyticsTest, JsonLineHoldsNameTimestampAndParameters) {
  const std::string line = JsonLinesAnalyticsSink::Line(
      "MiniGameOutcome", {{"event_timestamp", int64_t{1700000000123}}, {"success", true}, {"name", std::string("door\"kick")}});
  EXPECT_EQ(line, R"({"event":"MiniGameOutcome","event_timestamp":1700000000123,"parameters":{"name":"door\"kick","success":true}})");
}

}  // namespace
}  // namespace kitout::test

// Action lists: instant and stepwise actions in order, done callbacks, stop, refused re-entry and runs
// on an inactive object.
#include <gtest/gtest.h>

#include "ScriptTestActions.h"
#include "platform/script/ActionList.h"
#include "platform/script/BuiltinActions.h"
#include "support/EngineFixture.h"

namespace kitout::test {
namespace {

// Collects what the actions do in one journal, so a test can compare order and timing in a single
// list. The number after @ in a line is the frame in which it was written.
class ActionListTest : public EngineFixture {
 protected:
  // Fills the list only after the component was added to an active object. A test about
  // preparation therefore builds its list by hand on an inactive one.
  ActionList* MakeList(ActionSequence actions, const char* name = "List") {
    SceneObject* o = SceneObject::Create(name);
    auto* list = o->AddComponent<ActionList>();
    list->actions = std::move(actions);
    return list;
  }
  Journal journal;
};

// Journals its preparation as well as its run.
struct PreparedAction : RecordAction {
  using RecordAction::RecordAction;
  // Uses the journal and name inherited from RecordAction, whose own run line is left as it is.
  void Prepare() override { journal->Add("prepare " + name); }
};

TEST_F(ActionListTest, WakingPreparesEveryActionOnceBranchesIncluded) {
  SceneObject* o = SceneObject::Create("List");
  // The object stays inactive while the list is filled, so the list wakes with all its actions in
  // place.
  o->SetActive(false);
  auto* list = o->AddComponent<ActionList>();
  ActionBranch branch;
  branch.actions.emplace_back(PreparedAction(&journal, "then"));
  branch.elseActions.emplace_back(PreparedAction(&journal, "else"));
  list->actions.emplace_back(PreparedAction(&journal, "first"));
  list->actions.emplace_back(std::move(branch));
  list->actions.emplace_back(RecordAction(&journal, "plain"));
  EXPECT_TRUE(journal.lines.empty()) << "nothing is prepared before the list wakes";
  o->SetActive(true);
  // Both sides of the branch are prepared, although the runs below take only the first side.
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"prepare first@0", "prepare then@0", "prepare else@0"}));
  // Emptied so that the lines below come from the runs alone; a second preparation would show up
  // among them.
  journal.lines.clear();
  list->Run();
  Step();
  list->Run();
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"first on List@0", "then on List@0", "plain on List@0",
                                                     "first on List@1", "then on List@1", "plain on List@1"}));
}

TEST_F(ActionListTest, InstantAndStepwiseActionsRunInOrderAcrossFrames) {
  // The number is how many frames a stepwise action lasts; without one it is instant. So b runs
  // from frame 1 to 3, c and the start of d share frame 3, and d ends in frame 4, where e follows
  // at once.
  ActionList* list = MakeList(Sequence({{&journal, "a"}, {&journal, "b", 2}, {&journal, "c"}, {&journal, "d", 1}, {&journal, "e"}}));
  SceneObject* target = SceneObject::Create("Target");
  int done = 0;
  Step();  // frame 1
  ASSERT_TRUE(list->Execute(target, [&] { ++done; }));
  EXPECT_TRUE(list->IsRunning());
  EXPECT_EQ(list->Target(), target);
  for (int i = 0; i < 5; ++i) Step();
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"a on Target@1", "b begins on Target@1", "b ends@3", "c on Target@3",
                                                     "d begins on Target@3", "d ends@4", "e on Target@4"}));
  EXPECT_FALSE(list->IsRunning());
  EXPECT_EQ(done, 1);
}

TEST_F(ActionListTest, AllInstantListFinishesInsideExecuteWithoutARoutine) {
  ActionList* list = MakeList(Sequence({{&journal, "a"}, {&journal, "b"}}));
  // Puts the empty entry between a and b, so b runs only if the list goes on past it.
  list->actions.insert(list->actions.begin() + 1, nullptr);  // an empty entry (dropped broken data) is skipped
  int done = 0;
  int finished = 0;
  list->onFinish.AddListener([&] { ++finished; });
  // Taken before the run, so an equal count afterwards shows that no routine was started, not even
  // a short one.
  const uint64_t routinesBefore = engine().Stats().routinesStarted;
  ASSERT_TRUE(list->Execute(nullptr, [&] { ++done; }));
  EXPECT_FALSE(list->IsRunning());
  EXPECT_EQ(done, 1);
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(engine().Stats().routinesStarted, routinesBefore);
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"a on List@0", "b on List@0"})) << "no target: the list's own object";
}

TEST_F(ActionListTest, ExecuteWhileRunningIsRefusedAndStopSkipsTheRestAndTheCallback) {
  ActionList* list = MakeList(Sequence({{&journal, "wait", 3}, {&journal, "after"}}));
  int done = 0;
  ASSERT_TRUE(list->Execute(nullptr, [&] { ++done; }));
  // A refused call must also drop its callback; if it were kept, done would jump by 100.
  EXPECT_FALSE(list->Execute(nullptr, [&] { done += 100; }));
  Step();
  list->Stop();
  EXPECT_FALSE(list->IsRunning());
  // Five more frames are longer than the wait of 3, so a run that had not really stopped would
  // show its end here.
  Step(5);
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"wait begins on List@0"}));
  EXPECT_EQ(done, 0);
  // A stopped list runs again from the start.
  ASSERT_TRUE(list->Execute());
  Step(4);
  // The second run starts in frame 1 + 5 = 6, and its full wait of 3 frames ends in frame 9. A
  // wait resumed from the first run would end earlier.
  EXPECT_EQ(journal.lines.back(), "after on List@9");
}

TEST_F(ActionListTest, DeactivatingTheObjectStopsTheRun) {
  ActionList* list = MakeList(Sequence({{&journal, "wait", 2}, {&journal, "after"}}));
  list->Execute();
  list->Owner()->SetActive(false);
  EXPECT_FALSE(list->IsRunning());
  // Switching the object on again must not resume the run, so the journal still holds only the
  // first line.
  list->Owner()->SetActive(true);
  Step(4);
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"wait begins on List@0"}));
}

TEST_F(ActionListTest, InactiveObjectRunsInstantStepsAndStopsAtTheFirstStepwiseOne) {
  ActionList* list = MakeList(Sequence({{&journal, "a"}, {&journal, "wait", 1}, {&journal, "after"}}));
  list->Owner()->SetActive(false);
  int done = 0;
  // The stepwise action does begin and writes its line; the run is dropped when it would have to
  // wait for a frame. What follows is skipped, the done callback included.
  list->Execute(nullptr, [&] { ++done; });
  Step(3);
  EXPECT_FALSE(list->IsRunning());
  EXPECT_EQ(done, 0);
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"a on List@0", "wait begins on List@0"}));
  EXPECT_EQ(log().Messages(LogLevel::Warning),
            (std::vector<std::string>{"Action list stopped: its object is inactive, so its stepwise actions cannot run."}));
}

TEST_F(ActionListTest, DoneCallbackMayStartTheNextRun) {
  ActionList* list = MakeList(Sequence({{&journal, "a", 1}}));
  int runs = 0;
  // Captures itself by reference, so it has to outlive the runs it starts. The list must no longer
  // count as running when it calls this, or the nested Execute would be refused. The third call
  // starts nothing and ends the chain.
  std::function<void()> again = [&] {
    if (++runs < 3) list->Execute(nullptr, again);
  };
  list->Execute(nullptr, again);
  Step(5);
  EXPECT_EQ(runs, 3);
  // Each new run begins in the frame in which the one before it ended.
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"a begins on List@0", "a ends@1", "a begins on List@1", "a ends@2",
                                                     "a begins on List@2", "a ends@3"}));
}

}  // namespace
}  // namespace kitout::test

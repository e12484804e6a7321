// Action lists: 1,000 lists of 5 instant actions run in one frame, against the baseline of the same
// 5,000 virtual calls of the actions' instant step in a plain loop.
#include <benchmark/benchmark.h>

#include <vector>

#include "AllocCounter.h"
#include "platform/engine/EngineAll.h"
#include "platform/script/ActionList.h"

namespace kitout {
namespace {

constexpr int kLists = 1000;
constexpr int kActionsPerList = 5;

struct CountAction : IAction {
  uint64_t* ticks = nullptr;
  bool InstantExecute(ActionContext& /*context*/) override {
    ++*ticks;
    return true;
  }
};

std::vector<ActionList*> MakeLists(uint64_t* ticks) {
  std::vector<ActionList*> lists;
  for (int i = 0; i < kLists; ++i) {
    auto* list = SceneObject::Create("list")->AddComponent<ActionList>();
    for (int k = 0; k < kActionsPerList; ++k) {
      CountAction a;
      a.ticks = ticks;
      list->actions.emplace_back(a);
    }
    lists.push_back(list);
  }
  return lists;
}

void BM_ActionList(benchmark::State& state) {
  Log::SetConsoleEnabled(false);
  Engine engine;
  uint64_t ticks = 0;
  std::vector<ActionList*> lists = MakeLists(&ticks);
  engine.Step(1.0f / 60.0f);
  for (ActionList* l : lists) l->Execute();  // warm: every buffer at its size
  const uint64_t before = bench::AllocationCount();
  for (auto _ : state) {
    for (ActionList* l : lists) l->Execute();
    benchmark::ClobberMemory();
  }
  bench::ReportAllocations(state, before);
  if (ticks != static_cast<uint64_t>(kLists * kActionsPerList) * (state.iterations() + 1)) state.SkipWithError("actions were skipped");
  state.SetItemsProcessed(state.iterations() * kLists * kActionsPerList);
}
BENCHMARK(BM_ActionList);

void BM_ActionList_Baseline(benchmark::State& state) {
  Log::SetConsoleEnabled(false);
  Engine engine;
  uint64_t ticks = 0;
  std::vector<ActionList*> lists = MakeLists(&ticks);
  std::vector<IAction*> actions;
  for (ActionList* l : lists)
    for (auto& a : l->actions) actions.push_back(a.Get());
  ActionContext context;
  // Through a volatile member pointer, so the calls stay real virtual calls as in the lists.
  bool (IAction::*volatile step)(ActionContext&) = &IAction::InstantExecute;
  for (auto _ : state) {
    for (IAction* a : actions) (a->*step)(context);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kLists * kActionsPerList);
}
BENCHMARK(BM_ActionList_Baseline);

}  // namespace
}  // namespace kitout

#pragma once
// Test actions and conditions: they write what they do into a journal, with the frame they do it in.
#include <string>
#include <vector>

#include "platform/engine/EngineAll.h"
#include "platform/script/Action.h"
#include "platform/script/Condition.h"

namespace kitout::test {

struct Journal {
  std::vector<std::string> lines;
  void Add(const std::string& what) { lines.push_back(what + "@" + std::to_string(Time::FrameCount())); }
};

// Instant when `frames` is 0; otherwise waits that many frames in its routine.
struct RecordAction : IAction {
  Journal* journal = nullptr;
  std::string name;
  int frames = 0;
  RecordAction() = default;
  RecordAction(Journal* j, std::string n, int f = 0) : journal(j), name(std::move(n)), frames(f) {}
  bool InstantExecute(ActionContext& context) override {
    SceneObject* t = context.Target();
    journal->Add(name + (frames ? " begins" : "") + (t ? " on " + t->Name() : ""));
    return frames == 0;
  }
  Routine Execute(ActionContext& /*context*/) override {
    for (int i = 0; i < frames; ++i) co_await NextFrame();
    journal->Add(name + " ends");
  }
};

struct FixedCondition : ICondition {
  bool result = true;
  explicit FixedCondition(bool r = true) : result(r) {}
  bool Check(SceneObject* /*target*/) const override { return result; }
};

inline ActionSequence Sequence(std::initializer_list<RecordAction> actions) {
  ActionSequence out;
  for (const RecordAction& a : actions) out.emplace_back(a);
  return out;
}

}  // namespace kitout::test

/*
 * Runs the frame loop and moves each component through its life: attached, awoken, enabled,
 * started, then called in its phases until it is disabled or destroyed. Hooks may change almost
 * anything while a list is being walked, so removals from the phase and start lists write nullptr
 * and additions go to the end or to a pending list. Components and scene objects store their own
 * index in these lists, and every move must update it. Destruction is queued by id and carried out
 * at the end of Step or in FlushDeferred, with ids resolved again because hooks may already have
 * freed the target.
 */
#include "platform/engine/Engine.h"

#include <algorithm>
#include <cmath>
#include <thread>

#include "platform/engine/Assert.h"
#include "platform/engine/Component.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"

namespace kitout {

Engine* Engine::s_current = nullptr;
uint64_t Engine::s_runId = 0;

namespace {
std::vector<void (*)()>& RunStartHooks() {
  // A function-local static is built on first use, so a hook can be registered from another file's
  // static initializer whatever the initialization order.
  static std::vector<void (*)()> hooks;
  return hooks;
}
}  // namespace

void Engine::AddRunStartHook(void (*hook)()) {
  auto& hooks = RunStartHooks();
  // A hook registered twice is kept once, so it runs once per run.
  if (std::find(hooks.begin(), hooks.end(), hook) == hooks.end()) hooks.push_back(hook);
}

Engine::Engine() : Engine(Settings{}) {}

Engine::Engine(Settings settings) : m_settings(settings), m_random(settings.randomSeed) {
  KITOUT_ASSERT(s_current == nullptr, "only one Engine may exist at a time");
  s_current = this;
  ++s_runId;
  m_time.fixedDeltaTime = settings.fixedDeltaTime;
  m_scenes = std::make_unique<SceneManager>(*this);
  // The first frames that destroy something take no memory for it.
  m_destroyQueue.reserve(64);
  m_destroyBatch.reserve(64);
  // Runs last, so a hook already finds Current(), the new RunId() and the scene manager in place.
  for (auto hook : RunStartHooks()) hook();
}

// Objects go before systems, so OnDisable and OnDestroy can still reach the systems they
// registered with. s_current is cleared at the very end for the same reason.
Engine::~Engine() {
  m_tearingDown = true;
  // Quit has already delivered Shutdown if it ran.
  if (!m_quit) ForEachSystem([](EngineSystem& s) { s.Shutdown(); });
  m_scenes->DestroyAll();
  ProcessDestroyQueue();
  // Whatever is left (objects never placed in a scene) goes too.
  while (!m_objects.empty()) DestroyObjectNow(m_objects.back().get());
  for (auto& t : m_tasks)
    if (t && t->root) t->root.destroy();
  m_tasks.clear();
  m_frameCallbacks.clear();
  m_pendingFrameCallbacks.clear();
  // Later systems may refer to earlier ones while they go: the last in order goes first.
  while (!m_pendingSystems.empty()) m_pendingSystems.pop_back();
  while (!m_systems.empty()) m_systems.pop_back();
  m_scenes.reset();
  s_current = nullptr;
}

// ---------------------------------------------------------------------------------------------------
// Systems

void Engine::InsertSystem(SystemSlot slot) {
  if (m_systemWalk > 0) {
    // A hook is walking m_systems: inserting now would shift the walk (a system called twice or
    // skipped). ForEachSystem merges the pending ones when the walk is over.
    m_pendingSystems.push_back(std::move(slot));
    return;
  }
  // Scans from the back and stops at the first order that is not greater, so equal orders keep the
  // order they were added in. With orders 200, 500, 500, a new 300 goes to index 1 and a new 500
  // to index 3.
  size_t at = m_systems.size();
  while (at > 0 && m_systems[at - 1].order > slot.order) --at;
  m_systems.insert(m_systems.begin() + static_cast<std::ptrdiff_t>(at), std::move(slot));
}

template <class F>
void Engine::ForEachSystem(F&& hook) {
  ++m_systemWalk;
  for (size_t i = 0; i < m_systems.size(); ++i) hook(*m_systems[i].system);
  --m_systemWalk;
  // The outer walk merges, if this one is nested.
  if (!m_pendingSystems.empty() && m_systemWalk == 0) [[unlikely]] MergePendingSystems(hook);
}

template <class F>
[[gnu::noinline]] void Engine::MergePendingSystems(F& hook) {
  // Pointers rather than indices: each insertion can shift the slots, while the systems themselves
  // stay where they are behind their unique_ptr.
  std::vector<EngineSystem*> late;
  while (!m_pendingSystems.empty()) {
    // Merged by order (stable); then the hook reaches the newcomers, in order, once each. Systems they
    // add meanwhile are merged in the next round.
    std::vector<SystemSlot> batch;
    batch.swap(m_pendingSystems);
    std::stable_sort(batch.begin(), batch.end(),
                     [](const SystemSlot& a, const SystemSlot& b) { return a.order < b.order; });
    late.clear();
    for (SystemSlot& slot : batch) {
      late.push_back(slot.system.get());
      InsertSystem(std::move(slot));
    }
    // Raised again so that a system added by one of these hooks goes to the pending list and is
    // picked up by the outer loop, instead of being inserted without getting this hook.
    ++m_systemWalk;
    for (EngineSystem* s : late) hook(*s);
    --m_systemWalk;
  }
}

// ---------------------------------------------------------------------------------------------------
// Frame callbacks

Engine::FrameCallbackId Engine::AddFrameCallback(std::function<void(Engine&)> callback) {
  // 0 reports an empty callback; real ids start at 1.
  if (!callback) return 0;
  const FrameCallbackId id = m_nextFrameCallback++;
  (m_runningFrameCallbacks ? m_pendingFrameCallbacks : m_frameCallbacks).push_back({id, std::move(callback), false});
  return id;
}

// Looks in both lists, so a callback added during the current walk can be removed before it ever
// runs. Returns false for an unknown id or one already marked as removed.
bool Engine::RemoveFrameCallback(FrameCallbackId id) {
  for (auto* list : {&m_frameCallbacks, &m_pendingFrameCallbacks}) {
    for (size_t i = 0; i < list->size(); ++i) {
      FrameCallback& cb = (*list)[i];
      if (cb.id != id || cb.removed) continue;
      if (m_runningFrameCallbacks) {
        cb.removed = true;
        m_frameCallbacksDirty = true;
      } else {
        list->erase(list->begin() + static_cast<std::ptrdiff_t>(i));
      }
      return true;
    }
  }
  return false;
}

void Engine::RunFrameCallbacks() {
  // A callback may call Step itself; the nested frame then skips the callbacks and the outer walk
  // carries on.
  if (m_frameCallbacks.empty() || m_runningFrameCallbacks) return;
  m_runningFrameCallbacks = true;
  for (size_t i = 0; i < m_frameCallbacks.size() && !m_quit; ++i)
    if (!m_frameCallbacks[i].removed) m_frameCallbacks[i].fn(*this);
  m_runningFrameCallbacks = false;
  // Marked entries are swept from both lists before the pending ones are appended, so one that was
  // added and removed in the same walk never reaches the main list.
  if (m_frameCallbacksDirty) {
    std::erase_if(m_frameCallbacks, [](const FrameCallback& cb) { return cb.removed; });
    std::erase_if(m_pendingFrameCallbacks, [](const FrameCallback& cb) { return cb.removed; });
    m_frameCallbacksDirty = false;
  }
  for (FrameCallback& cb : m_pendingFrameCallbacks) m_frameCallbacks.push_back(std::move(cb));
  m_pendingFrameCallbacks.clear();
}

// ---------------------------------------------------------------------------------------------------
// Frame loop

void Engine::Step(float dt) {
  KITOUT_ASSERT(s_current == this, "Step called on an engine that is not current");
  if (m_quit) return;
  // The negated comparison also catches NaN. A bad length still gives a full frame, only with zero
  // time.
  if (!(dt >= 0.0f) || !std::isfinite(dt)) dt = 0.0f;
  m_inFrame = true;
  TimeState& t = m_time;
  ++t.frameCount;
  t.unscaledDeltaTime = dt;
  t.unscaledTime += dt;
  // The cap applies before the time scale: with a cap of 0.1 and a scale of 2, a dt of 0.5
  // advances game time by 0.2, while unscaledTime gets the whole 0.5.
  const float scaled = std::min(dt, t.maximumDeltaTime) * t.timeScale;
  t.deltaTime = scaled;
  t.time += scaled;

  ForEachSystem([this](EngineSystem& s) { s.FeedInput(m_input); });
  m_input.BeginFrame();
  ForEachSystem([](EngineSystem& s) { s.BeginFrame(); });
  RunPendingStarts();

  // What is left over carries into the next frame: with a fixed step of 0.02, a scaled delta of
  // 0.05 on an empty accumulator runs two steps and leaves 0.01.
  m_fixedAccumulator += scaled;
  const double step = t.fixedDeltaTime;
  // The epsilon lets a step run when rounding leaves the accumulator a hair short of it. A fixed
  // step of zero or less runs none, where the loop would otherwise never end.
  while (step > 0.0 && m_fixedAccumulator + kTimeEpsilon >= step) {
    m_fixedAccumulator -= step;
    t.fixedTime += step;
    t.inFixedStep = true;
    // Code in the fixed phase reads the fixed length from deltaTime; the frame's own value is put
    // back after each step.
    t.deltaTime = t.fixedDeltaTime;
    RunPhase(Component::kFixedPhase);
    const float fixedDt = t.fixedDeltaTime;
    ForEachSystem([fixedDt](EngineSystem& s) { s.FixedStep(fixedDt); });
    t.inFixedStep = false;
    t.deltaTime = scaled;
    ++m_stats.fixedSteps;
  }
  // A step taken thanks to the epsilon can leave a tiny negative rest, which is dropped here.
  if (m_fixedAccumulator < 0.0) m_fixedAccumulator = 0.0;

  RunPendingStarts();
  RunPhase(Component::kUpdatePhase);
  RunRoutineWaiters(false);
  ForEachSystem([](EngineSystem& s) { s.AfterUpdate(); });
  RunPhase(Component::kLatePhase);
  ForEachSystem([](EngineSystem& s) { s.AfterLateUpdate(); });
  RunPhase(Component::kPostLatePhase);
  ForEachSystem([](EngineSystem& s) { s.Render(); });
  RunRoutineWaiters(true);

  // Due times are in scaled time, so a delay stands still while timeScale is 0. A due entry is
  // replaced by the last one and i stays put, so that the moved entry is checked too.
  if (!m_delayedDestroys.empty()) {
    for (size_t i = 0; i < m_delayedDestroys.size();) {
      if (m_delayedDestroys[i].second <= t.time + kTimeEpsilon) {
        m_destroyQueue.push_back(m_delayedDestroys[i].first);
        m_delayedDestroys[i] = m_delayedDestroys.back();
        m_delayedDestroys.pop_back();
      } else {
        ++i;
      }
    }
  }
  ProcessDestroyQueue();
  m_scenes->ProcessPendingLoads();
  ProcessDestroyQueue();
  ForEachSystem([](EngineSystem& s) { s.EndFrame(); });
  CompactPhases();
  // Cleared before the frame callbacks, so they may call FlushDeferred, which asserts that no
  // frame is running.
  m_inFrame = false;
  if (!m_frameCallbacks.empty()) RunFrameCallbacks();
}

bool Engine::StepSeconds(float seconds, float dt) {
  // Checked before any arithmetic: a NaN or infinite frame count has no integer value.
  if (!std::isfinite(seconds) || !std::isfinite(dt) || seconds < 0.0f || dt <= 0.0f) return false;
  // Step counts a frame longer than the maximum frame length as that long, which would make the run
  // shorter in game time than asked for; shorter frames keep every frame within the cap instead.
  double frame = dt;
  const double cap = m_time.maximumDeltaTime;
  // Splits an overlong frame into equal parts within the cap: a dt of 0.5 with a cap of 0.2 gives
  // ceil(2.5) = 3 parts of about 0.167 each.
  if (cap > 0.0 && frame > cap) frame /= std::ceil(frame / cap);
  // The small subtraction keeps a rounding error from adding a frame of almost no length: a
  // quotient of 60.0000005 gives 60 frames, 60.5 gives 61. Zero seconds gives no frames and still
  // returns true.
  const double count = std::ceil(static_cast<double>(seconds) / frame - 1e-6);
  if (count > 9.0e15) return false;  // beyond what a double counts exactly
  const auto frames = static_cast<int64_t>(count);
  double elapsed = 0.0;
  for (int64_t i = 0; i < frames && !m_quit; ++i) {
    // The last frame takes what remains: 0.25 seconds at 0.1 runs as 0.1, 0.1 and 0.05. elapsed
    // adds up the float lengths really passed to Step, so their rounding is made up there instead
    // of piling up.
    const double length = i + 1 < frames ? frame : static_cast<double>(seconds) - elapsed;
    Step(static_cast<float>(length));
    elapsed += static_cast<float>(length);
  }
  return true;
}

void Engine::RunRealtime(const std::function<bool()>& keepRunning) {
  using clock = std::chrono::steady_clock;
  m_lastRealFrame = clock::now();
  while (!m_quit && keepRunning()) {
    const int32_t fps = m_time.targetFrameRate > 0 ? m_time.targetFrameRate : 60;
    const auto frameLength = std::chrono::duration<double>(1.0 / fps);
    auto now = clock::now();
    const auto due = m_lastRealFrame + std::chrono::duration_cast<clock::duration>(frameLength);
    // The due time counts from the start of the previous frame, so the work done in that frame
    // shortens the sleep, and a late frame does not sleep at all.
    if (now < due) {
      std::this_thread::sleep_until(due);
      now = clock::now();
    }
    // The measured time, including any oversleep, is what the game advances by, not the target
    // length.
    const float dt = std::chrono::duration<float>(now - m_lastRealFrame).count();
    m_lastRealFrame = now;
    Step(dt);
  }
}

void Engine::Quit() {
  if (m_quit) return;
  // Components hear of the quit before the systems shut down, so their hooks can still use them.
  // The root list is copied and components are indexed afresh, since a hook may add to either.
  for (Scene* scene : m_scenes->LoadedScenes()) {
    for (SceneObject* root : std::vector<SceneObject*>(scene->RootObjects())) {
      root->VisitHierarchy([](SceneObject* o) {
        for (size_t i = 0; i < o->m_components.size(); ++i) {
          Component* c = o->m_components[i].get();
          if (c->m_awoken && !c->IsDestroying()) c->OnApplicationQuit();
        }
        return true;
      });
    }
  }
  if (Scene* kept = m_scenes->m_kept) {
    for (SceneObject* root : std::vector<SceneObject*>(kept->RootObjects())) {
      root->VisitHierarchy([](SceneObject* o) {
        for (size_t i = 0; i < o->m_components.size(); ++i) {
          Component* c = o->m_components[i].get();
          if (c->m_awoken && !c->IsDestroying()) c->OnApplicationQuit();
        }
        return true;
      });
    }
  }
  ForEachSystem([](EngineSystem& s) { s.Shutdown(); });
  // Step tests this flag only on entry, so a frame in which a component quits still runs its
  // remaining phases, but calls no frame callbacks.
  m_quit = true;
}

// ---------------------------------------------------------------------------------------------------
// Objects and the component lifecycle

SceneObject* Engine::NewObject(std::string name, Scene* scene) {
  auto object = std::unique_ptr<SceneObject>(new SceneObject(std::move(name), scene));
  SceneObject* raw = object.get();
  // Must equal the object's position in m_objects; FreeObject uses it to remove the object without
  // a search.
  raw->m_poolIndex = static_cast<int32_t>(m_objects.size());
  m_objects.push_back(std::move(object));
  ++m_stats.objectsCreated;
  return raw;
}

// In a batch only the id is kept, so a component freed before the batch closes simply fails to
// resolve in EndBatch. m_pendingActivation makes RefreshActive leave it alone until then.
void Engine::OnComponentAttached(Component* c) {
  if (m_batchDepth > 0) {
    c->m_pendingActivation = true;
    m_batchPending.push_back(c->Id());
    return;
  }
  // On an inactive object Awake waits until RefreshActive switches the object on.
  if (c->m_owner->m_activeInHierarchy) Awaken(c);
}

void Engine::EndBatch() {
  if (--m_batchDepth > 0) return;
  // Components created by Awake during this pass are appended and handled in the same pass.
  for (size_t i = 0; i < m_batchPending.size(); ++i) {
    auto* c = static_cast<Component*>(Object::Resolve(m_batchPending[i]));
    if (!c) continue;
    c->m_pendingActivation = false;
    // Conditions are read now, not when the component was attached; one on an inactive object is
    // left for RefreshActive, which the cleared flag now allows.
    if (!c->m_awoken && !c->IsDestroying() && c->m_owner->m_activeInHierarchy) Awaken(c);
  }
  m_batchPending.clear();
}

// m_awoken is set before the hook, so a reactivation inside Awake cannot call it again. Everything
// is checked anew afterwards, because Awake may have disabled the component, switched off its
// object or already caused it to be enabled.
void Engine::Awaken(Component* c) {
  c->m_awoken = true;
  c->Awake();
  if (c->m_enabled && !c->m_live && c->m_owner->m_activeInHierarchy && !c->IsDestroying()) EnableComponent(c);
}

// A component that has not started waits in m_pendingStarts and joins the phases only after Start,
// so no Update comes before it. The lists are filled before OnEnable, so that a disable from
// inside that hook finds them and undoes them.
void Engine::EnableComponent(Component* c) {
  c->m_live = true;
  if (c->m_started) {
    JoinPhases(c);
  } else if (c->m_startIndex < 0) {
    c->m_startIndex = static_cast<int32_t>(m_pendingStarts.size());
    m_pendingStarts.push_back(c);
  }
  c->OnEnable();
}

// Takes the component out of the lists before OnDisable runs. One disabled before its Start keeps
// m_started false and is queued again when next enabled.
void Engine::DisableComponent(Component* c) {
  c->m_live = false;
  LeavePhases(c);
  if (c->m_startIndex >= 0) {
    m_pendingStarts[c->m_startIndex] = nullptr;
    c->m_startIndex = -1;
  }
  c->OnDisable();
}

void Engine::RefreshActive(SceneObject* o) {
  Transform* parent = o->m_transform->m_parent;
  const bool active = o->m_activeSelf && (parent ? parent->Owner()->m_activeInHierarchy : true);
  // An unchanged state ends the recursion here: a child whose own switch is off stays off, and its
  // subtree is not visited.
  if (active == o->m_activeInHierarchy) return;
  o->m_activeInHierarchy = active;
  const ObjectId id = o->Id();
  if (active) {
    for (size_t i = 0; i < o->m_components.size(); ++i) {
      Component* c = o->m_components[i].get();
      if (c->m_pendingActivation || c->IsDestroying()) continue;
      if (!c->m_awoken) {
        Awaken(c);
      } else if (c->m_enabled && !c->m_live) {
        EnableComponent(c);
      }
      if (!Object::Resolve(id) || !o->m_activeInHierarchy) return;  // a hook switched it off again
    }
  } else {
    for (size_t i = 0; i < o->m_components.size(); ++i) {
      Component* c = o->m_components[i].get();
      // DisableComponent leaves routines alone, so they are stopped here, also for components that
      // were not live.
      if (c->m_routineCount) StopRoutinesOf(c);
      if (c->m_live) DisableComponent(c);
      if (o->m_activeInHierarchy) return;  // a hook switched it on again
    }
  }
  // Children after the parent; copy the list because hooks may reparent.
  const auto& kids = o->m_transform->m_children;
  for (size_t i = 0; i < kids.size(); ++i) RefreshActive(kids[i]->Owner());
}

void Engine::JoinPhases(Component* c) {
  for (int p = 0; p < Component::kPhaseCount; ++p) {
    // A set bit means the base hook has already run for this phase, so the component does not
    // override it and need not be listed.
    if ((c->m_flags & Component::kPhaseMasks[p]) || c->m_phaseIndex[p] >= 0) continue;
    c->m_phaseIndex[p] = static_cast<int32_t>(m_phases[p].size());
    m_phases[p].push_back(c);
  }
}

void Engine::LeavePhases(Component* c) {
  for (int p = 0; p < Component::kPhaseCount; ++p) {
    if (c->m_phaseIndex[p] < 0) continue;
    // Nulled rather than erased, so other components' indices and a running RunPhase stay valid;
    // CompactPhases closes the gap later.
    m_phases[p][c->m_phaseIndex[p]] = nullptr;
    c->m_phaseIndex[p] = -1;
    m_phaseDirty[p] = true;
  }
}

void Engine::RunPendingStarts() {
  // Starts may enable more components; they are appended and started in this same pass.
  for (size_t i = 0; i < m_pendingStarts.size(); ++i) {
    Component* c = m_pendingStarts[i];
    if (!c) continue;
    m_pendingStarts[i] = nullptr;
    c->m_startIndex = -1;
    if (!c->m_live || c->m_started) continue;
    // Set before the hook, so a disable and re-enable inside Start goes straight to the phases
    // instead of queuing a second Start.
    c->m_started = true;
    c->Start();
    if (c->m_live) JoinPhases(c);
  }
  m_pendingStarts.clear();
}

void Engine::RunPhase(int phase) {
  auto& list = m_phases[phase];
  if (list.empty()) return;
  const uint8_t mask = Component::kPhaseMasks[phase];
  ++m_phaseDepth;
  // Components that join during the phase run from the next frame.
  const size_t n = list.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = list[i];
    if (!c) continue;
    switch (phase) {
      case Component::kUpdatePhase: c->Update(); break;
      case Component::kFixedPhase: c->FixedUpdate(); break;
      case Component::kLatePhase: c->LateUpdate(); break;
      default: c->PostLateUpdate(); break;
    }
    // The index is looked up again instead of using i: the hook may have disabled the component,
    // making it -1, or also re-enabled it, giving it a new slot at the end.
    if ((c->m_flags & mask) && c->m_phaseIndex[phase] >= 0) {
      // The base hook ran: the component does not override it and leaves this phase for good.
      list[c->m_phaseIndex[phase]] = nullptr;
      c->m_phaseIndex[phase] = -1;
      m_phaseDirty[phase] = true;
    }
  }
  --m_phaseDepth;
}

// Closes the gaps while keeping the join order: [A, null, B, null, C] becomes [A, B, C], with B's
// index going from 2 to 1 and C's from 4 to 2. It must not run during a phase, whose loop relies
// on fixed positions.
void Engine::CompactPhases() {
  for (int p = 0; p < Component::kPhaseCount; ++p) {
    if (!m_phaseDirty[p]) continue;
    auto& list = m_phases[p];
    size_t w = 0;
    for (size_t r = 0; r < list.size(); ++r) {
      if (!list[r]) continue;
      list[w] = list[r];
      list[w]->m_phaseIndex[p] = static_cast<int32_t>(w);
      ++w;
    }
    list.resize(w);
    m_phaseDirty[p] = false;
  }
}

// ---------------------------------------------------------------------------------------------------
// Destruction

void Engine::RequestDestroy(Object* object, float delay) {
  // Null and repeated requests do nothing.
  if (!object || object->IsDestroying()) return;
  auto* sceneObject = dynamic_cast<SceneObject*>(object);
  auto* component = dynamic_cast<Component*>(object);
  if (component && dynamic_cast<Transform*>(component)) {
    Log::Error("Destroying the Transform component is not allowed; destroy its object instead.", object);
    return;
  }
  // Other kinds of object are only marked; no queue entry is made for them.
  if (!sceneObject && !component) {
    object->MarkDestroying();
    return;
  }
  if (delay > 0.0f) {
    // Not marked yet: the object lives normally until the time comes, and a request without delay
    // can still destroy it earlier. The leftover id then resolves to nothing.
    m_delayedDestroys.emplace_back(object->Id(), m_time.time + delay);
    return;
  }
  object->MarkDestroying();
  if (sceneObject) {
    // Children go with their parent.
    sceneObject->VisitHierarchy([](SceneObject* o) {
      o->MarkDestroying();
      return true;
    });
  }
  // Only the top object is queued; FreeObject takes the subtree along with it.
  m_destroyQueue.push_back(object->Id());
}

void Engine::FlushDeferred() {
  KITOUT_ASSERT(!m_inFrame, "FlushDeferred is for the top level, between frames");
  ProcessDestroyQueue();
  m_scenes->ProcessPendingLoads();
  ProcessDestroyQueue();
  CompactPhases();
}

void Engine::ProcessDestroyQueue() {
  // Hooks may destroy more; loop until nothing is left. The queue is swapped so it can grow safely.
  // The outermost call swaps with a kept batch, so the two vectors keep their capacity and a frame
  // that destroys objects allocates nothing; a nested call (a hook loading a scene) uses its own.
  std::vector<ObjectId> nested;
  std::vector<ObjectId>& batch = m_destroyDepth == 0 ? m_destroyBatch : nested;
  ++m_destroyDepth;
  // Lowers the depth on every way out, including an exception, so that the next outermost call
  // gets the kept batch again.
  struct Leave {
    int& depth;
    ~Leave() { --depth; }
  } leave{m_destroyDepth};
  while (!m_destroyQueue.empty()) {
    batch.swap(m_destroyQueue);
    for (ObjectId id : batch) {
      Object* o = Object::Resolve(id);
      // Happens, for example, when a child and then its parent's tree were both queued and the
      // tree went first.
      if (!o) continue;
      if (auto* so = dynamic_cast<SceneObject*>(o)) {
        DestroyObjectNow(so);
      } else if (auto* c = dynamic_cast<Component*>(o)) {
        DestroyComponentNow(c);
      }
    }
    batch.clear();
  }
}

// Switches off the whole subtree before DestroyHooksTree starts, so each OnDisable here comes
// before the first OnDestroy of the tree.
void Engine::DisableTree(SceneObject* o) {
  for (size_t i = 0; i < o->m_components.size(); ++i) {
    Component* c = o->m_components[i].get();
    if (c->m_routineCount) StopRoutinesOf(c);
    if (c->m_live) DisableComponent(c);
  }
  o->m_activeInHierarchy = false;
  for (Transform* child : o->m_transform->m_children) DisableTree(child->Owner());
}

void Engine::DestroyHooksTree(SceneObject* o) {
  o->MarkDestroying();
  for (size_t i = 0; i < o->m_components.size(); ++i) {
    Component* c = o->m_components[i].get();
    c->MarkDestroying();
    // A component that was never awoken gets no OnDestroy. Clearing the flag first keeps the hook
    // from being called twice.
    if (c->m_awoken) {
      c->m_awoken = false;
      c->OnDestroy();
    }
    // Comes after OnDestroy to catch routines started by that hook as well.
    if (c->m_routineCount) StopRoutinesOf(c);
  }
  for (size_t i = 0; i < o->m_transform->m_children.size(); ++i)
    DestroyHooksTree(o->m_transform->m_children[i]->Owner());
}

void Engine::DestroyObjectNow(SceneObject* o) {
  const ObjectId id = o->Id();
  if (o->m_activeInHierarchy) DisableTree(o);
  // Hooks can run a nested ProcessDestroyQueue that frees this object, so the pointer is checked
  // through its id after each round of hooks.
  if (!Object::Resolve(id)) return;
  DestroyHooksTree(o);
  if (!Object::Resolve(id)) return;
  // Detach from the hierarchy, then free the subtree.
  Transform* t = o->m_transform;
  if (t->m_parent) {
    t->DetachFromParentList();
    t->m_parent = nullptr;
  } else if (o->m_scene) {
    o->m_scene->RemoveRoot(o);
  }
  FreeObject(o);
}

// Calls no OnDestroy; DestroyHooksTree must have run before. What it does ensure is that no phase
// or start list still points into the memory about to be freed.
void Engine::FreeObject(SceneObject* o) {
  // Children first; each frees itself from the pool by swap-and-pop.
  auto& kids = o->m_transform->m_children;
  while (!kids.empty()) {
    Transform* child = kids.back();
    kids.pop_back();
    child->m_parent = nullptr;
    FreeObject(child->Owner());
  }
  for (auto& c : o->m_components) {
    if (c->m_live) DisableComponent(c.get());  // only if a hook re-enabled it
    LeavePhases(c.get());
    if (c->m_startIndex >= 0) {
      m_pendingStarts[c->m_startIndex] = nullptr;
      c->m_startIndex = -1;
    }
    if (c->m_routineCount) StopRoutinesOf(c.get());
  }
  const int32_t index = o->m_poolIndex;
  KITOUT_ASSERT(index >= 0 && static_cast<size_t>(index) < m_objects.size() && m_objects[index].get() == o,
                "scene object pool out of sync");
  // Swap-and-pop: of five objects, freeing index 1 moves the one at index 4 there and sets its
  // m_poolIndex to 1. The object is held in doomed and destroyed last, so its destructor sees a
  // consistent pool.
  std::unique_ptr<SceneObject> doomed = std::move(m_objects[index]);
  if (static_cast<size_t>(index) != m_objects.size() - 1) {
    m_objects[index] = std::move(m_objects.back());
    m_objects[index]->m_poolIndex = index;
  }
  m_objects.pop_back();
  ++m_stats.objectsDestroyed;
  doomed.reset();
}

// Same order as for a whole object: OnDisable, OnDestroy, then the list entries, which a hook may
// have filled again. The owner is read first because c may be gone after a hook.
void Engine::DestroyComponentNow(Component* c) {
  SceneObject* o = c->m_owner;
  const ObjectId id = c->Id();
  if (c->m_live) DisableComponent(c);
  if (!Object::Resolve(id)) return;
  if (c->m_awoken) {
    c->m_awoken = false;
    c->OnDestroy();
  }
  if (!Object::Resolve(id)) return;
  if (c->m_routineCount) StopRoutinesOf(c);
  LeavePhases(c);
  if (c->m_startIndex >= 0) {
    m_pendingStarts[c->m_startIndex] = nullptr;
    c->m_startIndex = -1;
  }
  o->RemoveComponent(c);
}

}  // namespace kitout

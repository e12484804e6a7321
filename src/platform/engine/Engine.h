#pragma once
// Engine: one run of the game. It owns the scene objects, the scenes, time, input, the random source,
// the routines and the systems of the other platform modules, and runs the frame loop.
//
// Frame order of Step(dt) (the manual clock; the real clock calls Step with measured lengths):
//    1. time: frame count, unscaled and scaled delta (the scaled one capped by maximumDeltaTime)
//    2. systems' FeedInput      window events and scripted input sources write this frame's input
//    3. input latch             InputState::BeginFrame: "down"/"up" edges of this frame are fixed
//    4. systems' BeginFrame     interface: canvases fitted to the screen, pointer events routed
//    5. pending Starts          components enabled since the last pass get Start
//    6. fixed steps             while a whole fixed step is accumulated: components' FixedUpdate,
//                               then systems' FixedStep (physics; contacts reported after the step)
//    7. pending Starts          again, for components enabled by the fixed steps
//    8. Update                  components
//    9. routines                resumed: waits on game/real time, NextFrame, WaitUntil
//   10. systems' AfterUpdate    tweens advance
//   11. LateUpdate             components (layout groups, game cameras)
//   12. systems' AfterLateUpdate  camera rig places the real cameras, then camera canvases follow them
//   13. PostLateUpdate         components that follow a camera (world-anchored widgets)
//   14. systems' Render        draw lists are final; the front-end draws here
//   15. end-of-frame routines  EndOfFrame waits
//   16. deferred destruction   Destroy requests (and due delayed ones), then queued scene loads and
//                              unloads, then destruction requested by those
//   17. systems' EndFrame      storage commits
//   18. frame callbacks        AddFrameCallback observers (screenshots, bots, recorders), after the
//                              frame is complete (InFrame() is false)
// Systems run each hook in their Order() (SystemOrder); components run each phase in the order they
// joined it. A phase or hook reached by something added during it runs from the next frame, except
// systems: a system added during a hook gets that hook once after the systems already there.
//
// There is one Engine at a time (Engine::Current()); tests make a fresh one per test. The platform
// modules keep their state of a run in their systems, so a new Engine starts clean; class-level state
// of game code is reset at the start of each run through AddRunStartHook or RunId().
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/Assert.h"
#include "platform/engine/Fwd.h"
#include "platform/engine/Input.h"
#include "platform/engine/Object.h"
#include "platform/engine/Random.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Time.h"

namespace kitout {

// Where a system runs among the others in every hook: lower first, equal orders in the order added.
struct SystemOrder {
  static constexpr int32_t Input = 100;
  static constexpr int32_t Physics = 200;
  static constexpr int32_t Animation = 300;
  static constexpr int32_t Tween = 400;
  static constexpr int32_t Camera = 500;
  static constexpr int32_t Ui = 600;
  static constexpr int32_t Render = 700;
  static constexpr int32_t Audio = 800;
  static constexpr int32_t Default = 1000;
  static constexpr int32_t Resources = 1100;
  static constexpr int32_t Storage = 1200;
};

// A platform module that takes part in the frame loop. Systems are called in their Order(), which is
// read once when the system is added. A system may be added during a frame (modules add theirs on
// first use): added inside a hook, it waits until the systems already there have run that hook, then
// runs it too, and takes part in every later hook in its place; no system is called twice or skipped.
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  virtual int32_t Order() const { return SystemOrder::Default; }
  // Before the input state is latched for the frame: devices and scripted sources write raw input here.
  virtual void FeedInput(InputState& /*input*/) {}
  virtual void BeginFrame() {}
  virtual void FixedStep(float /*dt*/) {}
  virtual void AfterUpdate() {}
  // After the components' LateUpdate and before their PostLateUpdate.
  virtual void AfterLateUpdate() {}
  virtual void Render() {}
  virtual void EndFrame() {}
  // Called once when the run quits (before OnApplicationQuit of the components is over) and before
  // the engine is torn down.
  virtual void Shutdown() {}
};

struct EngineStats {
  uint64_t objectsCreated = 0;
  uint64_t objectsDestroyed = 0;
  uint64_t routinesStarted = 0;
  uint64_t routineResumes = 0;
  uint64_t routinesFinished = 0;
  uint64_t fixedSteps = 0;
};

class Engine {
 public:
  struct Settings {
    uint32_t randomSeed = 0x6B69u;
    float fixedDeltaTime = 0.02f;
  };

  Engine();
  explicit Engine(Settings settings);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine* Current() { return s_current; }
  // Increases with every Engine; a cache of class-level state can store it to know it is stale.
  static uint64_t RunId() { return s_runId; }
  // Functions run at the start of every run (new Engine), to reset class-level state.
  static void AddRunStartHook(void (*hook)());

  // One frame of `dt` seconds of real time (the manual clock).
  void Step(float dt);
  // The headless clock: steps frames of `dt` until exactly `seconds` of real time have passed (the last
  // frame is shortened to the remainder). A `dt` longer than the maximum frame length is split into
  // equal frames within it, so the game time advanced (before the time scale) is `seconds` too.
  // Returns false, stepping nothing, for NaN, infinite or negative seconds, a `dt` that is not a
  // positive finite number, or more frames than can be counted.
  bool StepSeconds(float seconds, float dt = 1.0f / 60.0f);
  // The real clock: steps frames with measured lengths, sleeping to the target frame rate, while
  // keepRunning() is true and Quit has not been requested.
  void RunRealtime(const std::function<bool()>& keepRunning);

  // Destruction and scene loads are always deferred, also when requested between frames (so the
  // caller's own object never disappears under it); they happen at the end of the next frame, or
  // here. For the top level (tests, the app before its first frame), never inside a hook.
  void FlushDeferred();

  // Observers of every completed frame, on either clock (screenshots, bots, recorders). They run in the
  // order added, after the frame's EndFrame; one added during the calls runs from the next frame, one
  // removed during them is not called again. The id is never 0.
  using FrameCallbackId = uint32_t;
  FrameCallbackId AddFrameCallback(std::function<void(Engine&)> callback);
  bool RemoveFrameCallback(FrameCallbackId id);

  // Delivers OnApplicationQuit to every component and the systems' Shutdown; afterwards the run is over.
  void Quit();
  bool HasQuit() const { return m_quit; }
  bool InFrame() const { return m_inFrame; }

  TimeState& TimeData() { return m_time; }
  InputState& InputData() { return m_input; }
  RandomSource& RandomData() { return m_random; }
  SceneManager& Scenes() { return *m_scenes; }
  const EngineStats& Stats() const { return m_stats; }
  size_t SceneObjectCount() const { return m_objects.size(); }
  size_t RunningRoutineCount() const;
  // Entries of the timed-wait heaps, stale ones of stopped routines included (for diagnostics).
  size_t TimerEntryCount() const { return m_gameTimers.size() + m_realTimers.size(); }

  template <class T, class... A>
  T& AddSystem(A&&... args) {
    auto s = std::make_unique<T>(std::forward<A>(args)...);
    T& ref = *s;
    InsertSystem(SystemSlot{std::move(s), SystemTypeId<T>(), ref.Order()});
    return ref;
  }
  template <class T>
  T* GetSystem() const {
    const size_t type = SystemTypeId<T>();
    for (const SystemSlot& slot : m_systems)
      if (slot.type == type) return static_cast<T*>(slot.system.get());
    for (const SystemSlot& slot : m_pendingSystems)
      if (slot.type == type) return static_cast<T*>(slot.system.get());
    return nullptr;
  }
  // The system of type T, added (default-constructed) when there is none.
  template <class T>
  T& GetOrAddSystem() {
    if (T* s = GetSystem<T>()) return *s;
    return AddSystem<T>();
  }
  // The current engine's system of type T; nullptr without an engine or such a system.
  template <class T>
  static T* FindCurrentSystem() {
    return s_current ? s_current->GetSystem<T>() : nullptr;
  }
  // The current engine's system of type T, added on first use (modules reach their state so).
  template <class T>
  static T& CurrentSystem() {
    KITOUT_ASSERT(s_current != nullptr, "a platform module was used without a current Engine");
    return s_current->GetOrAddSystem<T>();
  }

  // While a construction batch is open, new components are not awoken; when the outermost batch
  // closes they get Awake/OnEnable in creation order. Loaders build whole trees inside a batch so
  // that every field is set before any Awake runs.
  class ConstructionBatch {
   public:
    explicit ConstructionBatch(Engine& e) : m_engine(e) { ++m_engine.m_batchDepth; }
    ~ConstructionBatch() { m_engine.EndBatch(); }
    ConstructionBatch(const ConstructionBatch&) = delete;
    ConstructionBatch& operator=(const ConstructionBatch&) = delete;

   private:
    Engine& m_engine;
  };
  bool InConstructionBatch() const { return m_batchDepth > 0; }

  // Internal to the engine module.
  void RequestDestroy(Object* object, float delay);
  RoutineHandle StartRoutine(Component* owner, Routine routine);
  void StopRoutine(RoutineHandle handle);
  void StopRoutinesOf(Component* owner);
  void BeginRoutineWait(RoutineTask* task, WaitKind kind, double seconds);

 private:
  friend class SceneObject;
  friend class Component;
  friend class SceneManager;
  friend class Transform;

  template <class T>
  static size_t SystemTypeId() {
    static const char tag = 0;
    return reinterpret_cast<size_t>(&tag);
  }

  struct SystemSlot {
    std::unique_ptr<EngineSystem> system;
    size_t type;
    int32_t order;
  };
  void InsertSystem(SystemSlot slot);
  // Runs one hook on every system in order, then on the systems added meanwhile.
  template <class F> void ForEachSystem(F&& hook);
  template <class F> void MergePendingSystems(F& hook);
  void RunFrameCallbacks();

  // Objects and lifecycle.
  SceneObject* NewObject(std::string name, Scene* scene);
  void OnComponentAttached(Component* c);
  void Awaken(Component* c);
  void EnableComponent(Component* c);
  void DisableComponent(Component* c);
  void RefreshActive(SceneObject* o);
  void JoinPhases(Component* c);
  void LeavePhases(Component* c);
  void RunPendingStarts();
  void RunPhase(int phase);
  void CompactPhases();
  void EndBatch();
  void ProcessDestroyQueue();
  void DestroyObjectNow(SceneObject* o);
  void DestroyComponentNow(Component* c);
  void FreeObject(SceneObject* o);
  void DisableTree(SceneObject* o);
  void DestroyHooksTree(SceneObject* o);

  // Routines.
  void ResumeTask(uint32_t index);
  void FinishTask(uint32_t index);
  void RunRoutineWaiters(bool endOfFrame);

  static Engine* s_current;
  static uint64_t s_runId;

  Settings m_settings;
  TimeState m_time;
  InputState m_input;
  RandomSource m_random;
  std::unique_ptr<SceneManager> m_scenes;
  std::vector<SystemSlot> m_systems;         // by order
  std::vector<SystemSlot> m_pendingSystems;  // added during a hook, merged after it
  int m_systemWalk = 0;                      // hooks being run on the systems (nesting depth)
  struct FrameCallback {
    FrameCallbackId id;
    std::function<void(Engine&)> fn;
    bool removed;
  };
  // Not resized while the callbacks run (so a running one is never moved or destroyed): additions
  // wait in the pending list, removals are marked; both are applied after the walk.
  std::vector<FrameCallback> m_frameCallbacks, m_pendingFrameCallbacks;
  FrameCallbackId m_nextFrameCallback = 1;
  bool m_frameCallbacksDirty = false;
  bool m_runningFrameCallbacks = false;
  EngineStats m_stats;

  std::vector<std::unique_ptr<SceneObject>> m_objects;
  std::vector<Component*> m_phases[4];  // by Component::Phase
  bool m_phaseDirty[4] = {false, false, false, false};
  int m_phaseDepth = 0;
  std::vector<Component*> m_pendingStarts;
  std::vector<ObjectId> m_batchPending;
  int m_batchDepth = 0;
  std::vector<ObjectId> m_destroyQueue;
  std::vector<ObjectId> m_destroyBatch;  // ProcessDestroyQueue's scratch, swapped with the queue
  int m_destroyDepth = 0;
  std::vector<std::pair<ObjectId, double>> m_delayedDestroys;

  std::vector<std::unique_ptr<RoutineTask>> m_tasks;
  std::vector<uint32_t> m_freeTasks;
  struct TimedWait {
    double until;
    uint64_t seq;
    RoutineHandle handle;
  };
  struct DueWait {
    uint64_t seq;
    RoutineHandle handle;
  };
  void PushTimer(std::vector<TimedWait>& heap, const RoutineTask& task, RoutineHandle handle);
  void CollectDueTimers(std::vector<TimedWait>& heap, double now);
  void DropStaleTimers();

  std::vector<RoutineHandle> m_frameWaiters, m_frameScratch;  // NextFrame and WaitUntil
  std::vector<RoutineHandle> m_endWaiters, m_endScratch;
  std::vector<TimedWait> m_gameTimers, m_realTimers, m_timerHold;  // min-heaps by (until, seq)
  std::vector<DueWait> m_due;
  size_t m_staleTimers = 0;  // heap entries of routines stopped while waiting
  uint64_t m_nextWaitSeq = 1;
  uint32_t m_nextTaskSerial = 1;

  double m_fixedAccumulator = 0.0;
  bool m_inFrame = false;
  bool m_quit = false;
  bool m_tearingDown = false;
  std::chrono::steady_clock::time_point m_lastRealFrame{};
};

}  // namespace kitout

#pragma once
// TweenSystem: the engine system that owns and advances every tween of a run, once per frame in
// AfterUpdate (after Update and the routines, before LateUpdate).
//
// Records live in a pool of fixed blocks (stable addresses, so callbacks may create tweens while
// others are being advanced) and are reused after a kill; a steady state of running tweens does
// not allocate. The value a tween drives is reached through a per-record function pointer bound
// at compile time to the caller's getter/setter, stored inline in the record (no std::function on
// the per-frame path; callbacks are std::function and run only on events or OnUpdate). Callables
// larger than kInlineBytes are moved to the heap once, at creation.
// When the run quits (Shutdown) every tween is removed without callbacks.
//
// Order and re-entrancy: tweens advance in creation order. A tween created during the pass first
// advances in the next frame. A kill takes effect at once (the record stops being advanced and its
// handle reads inactive, also inside callbacks); the record is recycled after the next pass.
// Main thread only.
#include <glm/glm.hpp>

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <new>
#include <type_traits>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/tween/Curve.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"

namespace kitout {

// Defaults for new tweens (settable per run through TweenSystem::Defaults()).
struct TweenDefaults {
  Ease ease = Ease::OutQuad;
  bool autoKill = true;
  bool realTime = false;
};

class TweenSystem final : public EngineSystem {
 public:
  // The current engine's system, added on first use.
  static TweenSystem& Get();
  // The current engine's system if there is one.
  static TweenSystem* Find();

  TweenSystem();
  ~TweenSystem() override;
  int32_t Order() const override { return SystemOrder::Tween; }

  void AfterUpdate() override;
  void Shutdown() override;

  // Advances every tween by these two time steps (AfterUpdate passes the frame's values).
  void Advance(float scaledDelta, float realDelta);

  TweenDefaults& Defaults() { return m_defaults; }
  size_t ActiveCount() const;  // alive top-level tweens and sequences

  // ---- Internal to the tween module (used by Tween, Sequence and Tweens) ----
  static constexpr size_t kInlineBytes = 32;
  struct Record;
  // Writes the computed value (for rotations by the shortest path a quaternion x, y, z, w; for a
  // rotation punch the euler offset from the start rotation in record.start).
  using ApplyFn = void (*)(void* storage, const Record& record, glm::vec4 value, Object* target);
  // The form for one-float values (kFloatApply).
  using ApplyFloatFn = void (*)(void* storage, float value, Object* target);
  // Reads the present value into record.start (rotations: the quaternion).
  using CaptureFn = void (*)(void* storage, Record& record, Object* target);
  using DestroyFn = void (*)(void* storage);

  enum class Kind : uint8_t { Delay, Value, RotationFast, RotationFull, Punch, PunchRotation, Sequence };

  // Laid out so that advancing a running value tween reads the first two cache lines only.
  struct alignas(64) Record {
    uint32_t generation = 0;
    uint16_t flags = 0;
    Kind kind = Kind::Delay;
    uint8_t components = 0;  // floats that the value uses (1 to 4)
    Ease ease = Ease::OutQuad;
    LoopType loopType = LoopType::Restart;
    float duration = 0.0f;
    float position = 0.0f;  // seconds into the current loop
    float delay = 0.0f;
    float delayElapsed = 0.0f;
    ObjectId target;
    EaseParams params;
    union {
      ApplyFn apply = nullptr;
      ApplyFloatFn applyFloat;  // when kFloatApply is set
    };
    int32_t loops = 1;            // -1 endless
    uint32_t parent = 0xFFFFFFFFu;  // the sequence that drives this tween (kNoParent: none)
    // Second cache line; the rest of a tween's state is in its Cold part.
    glm::vec4 start{0.0f}, change{0.0f};
    alignas(16) unsigned char storage[kInlineBytes];
  };
  static_assert(sizeof(Record) == 128);
  static constexpr uint32_t kNoParent = 0xFFFFFFFFu;

  enum Flag : uint16_t {
    kAlive = 1 << 0,
    kKilled = 1 << 1,
    kPaused = 1 << 2,
    kRealTime = 1 << 3,
    kStarted = 1 << 4,
    kCompleted = 1 << 5,
    kRelative = 1 << 6,
    kAutoKill = 1 << 7,
    kBackward = 1 << 8,
    kCurveEase = 1 << 9,
    kHasOnUpdate = 1 << 10,  // saves reading the callbacks on every update
    // A started value tween past its delay with nothing unusual: advanced by the inline path.
    // Set by the full path after an update; any option change or control clears it.
    kFastReady = 1 << 11,
    kFloatApply = 1 << 12,
    kStartPending = 1 << 13,  // restarted: OnStart fires again when the delay is over
    kFrom = 1 << 14,          // goes from the given value to the one read at the start
    kHasOnStepComplete = 1 << 15,  // loop ends of a plain tween cost nothing without the callback
  };

  // A frame that crosses more loop ends than this (a long hitch, a huge time step) plays the first
  // kMaxLoopPasses of them one by one, with their callbacks, then skips the rest of the crossed
  // loops silently and lands in the right loop at the right position. Bounds the work of one frame.
  static constexpr int kMaxLoopPasses = 64;

  // Creates a record of `kind` with the defaults; the caller fills value functions and storage.
  Tween Create(Kind kind, float duration, const Object* target);
  Record* Resolve(const Tween& handle);
  const Record* Resolve(const Tween& handle) const;

  // Stores a callable of type P in the record: inline when it fits, otherwise on the heap (once,
  // at creation). Returns the storage address the value functions receive.
  template <class P>
  void* EmplaceStorage(uint32_t index, P&& value);
  void SetCapture(uint32_t index, CaptureFn capture) { ColdOf(index).capture = capture; }
  static void SetFloatApply(Record& r, ApplyFloatFn fn) {
    r.applyFloat = fn;
    r.flags |= kFloatApply;
  }
  static void CallApply(const Record& r, void* storage, const glm::vec4& value, Object* target) {
    if (r.flags & kFloatApply) {
      r.applyFloat(storage, value.x, target);
    } else {
      r.apply(storage, r, value, target);
    }
  }
  void SetPunch(uint32_t index, int32_t vibrato, float elasticity);
  int64_t CompletedLoopsOf(uint32_t index) const { return ColdOf(index).completedLoops; }
  template <class D>
  static constexpr bool kFitsInline = sizeof(D) <= kInlineBytes && alignof(D) <= 16;
  // The callable stored by EmplaceStorage<D>, from the storage address.
  template <class D>
  static D& Stored(void* storage) {
    if constexpr (kFitsInline<D>) {
      return *std::launder(static_cast<D*>(storage));
    } else {
      D* p = nullptr;
      std::memcpy(&p, storage, sizeof(p));
      return *p;
    }
  }

  // Options and controls behind the handle API.
  // For a record just resolved from a handle (index = handle.Index()).
  void SetCurve(uint32_t index, const Curve& curve);
  void SetGiven(uint32_t index, const glm::vec4& given);
  void SetCallback(uint32_t index, int which, std::function<void()> fn);
  void Kill(uint32_t index, bool complete);
  void Complete(uint32_t index);
  void Restart(uint32_t index);
  void KillTarget(ObjectId target, bool complete);
  void CompleteTarget(ObjectId target);
  int32_t CountTarget(ObjectId target) const;
  void KillAllTweens(bool complete);
  void PauseAllTweens(bool paused);
  bool Place(uint32_t sequence, float atTime, const Tween& child);
  bool PlaceCallback(uint32_t sequence, float atTime, std::function<void()> fn);
  bool AddInterval(uint32_t sequence, float seconds);
  float LastPlacedStart(uint32_t sequence) const;
  bool IsEditableSequence(uint32_t sequence) const;

  enum Callback : int { kOnStart = 0, kOnUpdate = 1, kOnComplete = 2, kOnKill = 3, kOnStepComplete = 4 };
  static constexpr int kCallbackCount = 5;

 private:
  static constexpr float kBeforeStart = -1.0f;
  struct SequenceEntry {
    float at = 0.0f;
    uint32_t child = kNoParent;  // kNoParent: a callback entry
    uint32_t childGeneration = 0;
    std::function<void()> callback;
    uint8_t phase = 0;  // child: 0 before its range, 1 inside, 2 after
  };
  struct Cold {
    std::function<void()> callbacks[kCallbackCount];
    Curve curve;
    glm::vec4 given{0.0f};        // the end value (or offset) as given
    glm::vec4 baseStart{0.0f};    // start and end of the first loop, for restarts and increments
    glm::vec4 baseEnd{0.0f};
    std::vector<SequenceEntry> entries;
    float lastPlaced = 0.0f;
    // Where the sequence's timeline was last put (kBeforeStart: not yet this loop); callbacks fire
    // when the timeline passes them, in either direction.
    float sequenceTime = kBeforeStart;
    glm::vec4 end{0.0f};
    int64_t completedLoops = 0;
    CaptureFn capture = nullptr;
    DestroyFn destroy = nullptr;
    int32_t punchVibrato = 10;
    float punchElasticity = 1.0f;
  };
  static constexpr size_t kBlockBits = 8;
  static constexpr size_t kBlockSize = size_t{1} << kBlockBits;
  struct Block {
    Record records[kBlockSize];
    Cold cold[kBlockSize];
  };

  Record& Rec(uint32_t i) { return m_blocks[i >> kBlockBits]->records[i & (kBlockSize - 1)]; }
  const Record& Rec(uint32_t i) const { return m_blocks[i >> kBlockBits]->records[i & (kBlockSize - 1)]; }
  Cold& ColdOf(uint32_t i) { return m_blocks[i >> kBlockBits]->cold[i & (kBlockSize - 1)]; }
  const Cold& ColdOf(uint32_t i) const { return m_blocks[i >> kBlockBits]->cold[i & (kBlockSize - 1)]; }
  static bool Live(const Record& r) { return (r.flags & (kAlive | kKilled)) == kAlive; }

  void AdvancePass(float scaledDelta, float realDelta);
  void AdvanceOne(uint32_t index, float delta);
  bool StartIfNeeded(uint32_t index, Object* target);
  void ApplyLoop(uint32_t index, Object* target, int64_t loop, float within);
  void ApplyAt(uint32_t index, Object* target, float totalPosition);
  void Finish(uint32_t index, Object* target);
  void EndLoop(uint32_t index, Object* target);
  void AdvanceSequenceTo(uint32_t index, float time);
  void RewindSequence(uint32_t index);
  void GotoChild(SequenceEntry& entry, float local, bool forward);
  float TotalLength(const Record& r) const;
  float EasedFraction(uint32_t index, float t);
  void Fire(uint32_t index, int which);
  void MarkKilled(uint32_t index, bool silent);
  void Release(uint32_t index);
  void FlushReleases();
  Object* TargetOf(const Record& r, bool& gone) const;

  // Marks callbacks and passes in progress (kills then only mark; the pass releases at its end).
  struct BusyScope {
    explicit BusyScope(TweenSystem& s) : system(s) { ++system.m_busy; }
    ~BusyScope() { --system.m_busy; }
    TweenSystem& system;
  };

  std::vector<std::unique_ptr<Block>> m_blocks;
  std::vector<uint32_t> m_free;
  std::vector<uint32_t> m_active;  // alive top-level records in creation order
  std::vector<Record*> m_activeRecords;  // the same records' addresses, for the per-frame pass
  std::vector<uint32_t> m_pendingRelease;
  std::vector<std::function<void()>> m_scratchCallbacks;
  uint32_t m_recordCount = 0;
  int m_busy = 0;
  bool m_activeDirty = false;
  TweenDefaults m_defaults;
};

template <class P>
void* TweenSystem::EmplaceStorage(uint32_t index, P&& value) {
  using D = std::decay_t<P>;
  Record& r = Rec(index);
  DestroyFn& destroy = ColdOf(index).destroy;
  if constexpr (kFitsInline<D>) {
    new (r.storage) D(std::forward<P>(value));
    destroy = [](void* s) { std::launder(static_cast<D*>(s))->~D(); };
  } else {
    D* heap = new D(std::forward<P>(value));
    std::memcpy(r.storage, &heap, sizeof(heap));
    destroy = [](void* s) {
      D* p = nullptr;
      std::memcpy(&p, s, sizeof(p));
      delete p;
    };
  }
  return r.storage;
}

}  // namespace kitout

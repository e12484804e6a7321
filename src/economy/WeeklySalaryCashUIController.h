#pragma once
// WeeklySalaryCashUIController: the salary payout on the reward window's layout element.
//
// When enabled it asks the salary manager (if any) to publish the salary, then shows the figure: the
// localized format text of _targetKey with the salary variable's value in place of {0}.
// MoneyTweenText(m) runs the payout:
//   1. the figure counts from the salary to salary × m over 1 second (the tweens' default easing);
//   2. then total = floor(salary × m), count = icons / m, split = total / count (integer divisions):
//      `count` notes leave together from the element's centre towards random points inside its
//      rectangle, note i in i × 0.12 + 0.1..0.25 seconds (InCirc); on arrival each waits 0.1 s,
//      punches its scale (1.2, 0.25 s, 6 swings), waits 0.1325 s and flies in 0.6 s (InSine) to the
//      money counter (_targetTransform), where it adds `split` to the money and hides;
//   3. closeDelay seconds of real time after the last note: onMoneyDispatchLvlSkip when shouldSkip is
//      set, else onMoneyDispatchLvlComplete.
// The money paid is split × count (the remainder of the division is not paid). A multiplier below 1
// or above the number of icons makes no notes: the total is then paid at once and the end callbacks
// still run after closeDelay, so the window is never left waiting.
//
// A payout is never lost halfway: SettlePayout() (bound to the way out of the window) stops the
// count or the notes in flight and pays what is left of it at once, the end callbacks following
// after closeDelay as usual; unloading the scene settles it the same way, and a new payout first
// settles the one still running. With onePayoutPerShow set, a payout started since the window was
// last enabled makes further MoneyTweenText calls do nothing, so an offer tapped twice, or two offers
// tapped together, pay once.
// Main thread only; all timing runs on the tweens of the current engine.
#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/data/CallbackList.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/script/LocalizedString.h"
#include "platform/script/VariableReference.h"
#include "platform/tween/Tween.h"

namespace kitout {

class Camera;
class RectTransform;
class Scene;
class Text;

class WeeklySalaryCashUIController : public Component {
 public:
  std::vector<Ref<RectTransform>> _cashIconList;
  Ref<RectTransform> _targetTransform;
  Ref<Text> _figureText;
  float closeDelay = 1.0f;
  VariableReference _salaryVariable;
  LocString _targetKey;  // the tag of the figure's format text
  bool shouldSkip = false;
  std::string _Prototype;
  CallbackList<> onMoneyDispatchLvlSkip;
  CallbackList<> onMoneyDispatchLvlComplete;
  bool onePayoutPerShow = false;

  void InitializeRewardValues();
  void SetSkippableState(bool state) { shouldSkip = state; }
  void MoneyTweenText(int32_t multiplier);
  // Pays the rest of the running payout at once (nothing when none runs).
  void SettlePayout();
  // Whether a payout is counting up or has notes on their way.
  bool PayoutRunning() const { return m_phase == Phase::Counting || m_phase == Phase::Flying; }

  // Timings of the payout, seconds.
  static constexpr float kCountDuration = 1.0f;
  static constexpr float kNoteStagger = 0.12f;
  static constexpr float kNoteMinFlight = 0.1f;
  static constexpr float kNoteMaxFlight = 0.25f;
  static constexpr float kPunchDelay = 0.1f;
  static constexpr float kPunchDuration = 0.25f;
  static constexpr float kToCounterDelay = 0.1325f;
  static constexpr float kToCounterDuration = 0.6f;

  // `format` with every {0} (or {0:format}) replaced by the number: whole numbers in plain digits,
  // others with up to 7 significant digits. {{ and }} stand for braces.
  static std::string FormatFigure(const std::string& format, double value);
  // The position of element `from` in the space of element `to`, seen through `camera` (none for an
  // overlay canvas): to's anchored position + from's screen point as a local point of to.
  static glm::vec2 PositionInSpaceOf(const RectTransform* from, const RectTransform* to, const Camera* camera);

 protected:
  void Awake() override;
  void OnEnable() override;

 private:
  enum class Phase { Idle, Counting, Flying, Ended };
  // What a payout of `multiplier` pays: `count` notes of `split` each, or `total` at once without notes.
  struct Shares {
    int64_t total = 0;
    int32_t count = 0;
    int32_t split = 0;
  };

  double SalaryValue() const;
  Shares SharesOf(int32_t multiplier) const;
  void ShowFigure(double value);
  void DispatchMoney(int32_t multiplier);
  void FlyNote(RectTransform* note, int32_t index, int32_t count, int32_t split);
  void NoteArrived(RectTransform* note, bool last, int32_t split);
  void EndPayout();
  void OnSceneUnloading(Scene* scene);
  const Camera* EventCamera() const;

  int32_t m_countValue = 0;
  Phase m_phase = Phase::Idle;
  int32_t m_multiplier = 0;
  int32_t m_notesSent = 0;  // notes of the running payout, icons 0 .. m_notesSent - 1
  int32_t m_notesLeft = 0;  // ... of which still on their way
  int32_t m_split = 0;
  bool m_endScheduled = false;
  bool m_paidThisShow = false;
  Tween m_count;
};

}  // namespace kitout

/*
 * Counts a salary figure up to its multiplied value, then sends notes to a counter and pays their
 * shares into the currency controller. MoneyTweenText starts the count, whose completion calls
 * DispatchMoney; that launches each note through FlyNote, and NoteArrived pays its share. The
 * phase runs from Counting through Flying to Ended, while m_notesLeft tracks the shares still
 * unpaid. SettlePayout can cut in during either running phase and pay the rest. EndPayout then
 * schedules the closing callbacks, with m_endScheduled keeping that to once per payout.
 */
#include "economy/WeeklySalaryCashUIController.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "economy/CurrencyController.h"
#include "economy/SalaryManager.h"
#include "platform/engine/Random.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace kitout {
namespace {

std::string NumberText(double value) {
  if (!std::isfinite(value)) return std::isnan(value) ? "NaN" : (value > 0 ? "Infinity" : "-Infinity");
  // Below 1e15 a double holds whole numbers exactly and the digits fit the buffer. Everything else
  // takes the %.7g form, so 2.5 stays "2.5" and 1234567.89 becomes "1234568".
  if (value == std::floor(value) && std::fabs(value) < 1e15) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.0f", value);
    return buffer;
  }
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.7g", value);
  return buffer;
}

Tween AnchoredMove(RectTransform* element, glm::vec2 end, float duration) {
  return Tweens::To<glm::vec2>(
      element, [element] { return element->AnchoredPosition(); },
      [element](glm::vec2 p) { element->SetAnchoredPosition(p); }, end, duration);
}

// The offset of the pivot from the rectangle's minimum corner, measured from that corner's position:
// zero for every rectangle whose local rect starts at -size * pivot, as the toolkit's do.
glm::vec2 PivotDerivedOffset(const RectTransform* rect) {
  // A rectangle 100 wide with pivot 0.5 starts at x = -50, so 100 * 0.5 - 50 gives 0.
  const UiRect r = rect->Rect();
  return {r.width * rect->Pivot().x + r.x, r.height * rect->Pivot().y + r.y};
}

}  // namespace

std::string WeeklySalaryCashUIController::FormatFigure(const std::string& format, double value) {
  const std::string number = NumberText(value);
  std::string out;
  out.reserve(format.size() + number.size());
  for (size_t i = 0; i < format.size(); ++i) {
    const char c = format[i];
    // Doubled braces are tested before the placeholder, so "{{0}}" comes out as the literal text
    // "{0}".
    if ((c == '{' || c == '}') && i + 1 < format.size() && format[i + 1] == c) {
      out += c;
      ++i;
      continue;
    }
    if (c == '{' && i + 1 < format.size() && format[i + 1] == '0') {
      const size_t close = format.find('}', i + 2);
      // The search began at i + 2, so a found brace proves that format[i + 2] exists. "{0:N0}" is
      // replaced whole and its format part ignored, while "{01}" is copied unchanged.
      if (close != std::string::npos && (format[i + 2] == '}' || format[i + 2] == ':' || format[i + 2] == ',')) {
        out += number;
        i = close;
        continue;
      }
    }
    out += c;
  }
  return out;
}

glm::vec2 WeeklySalaryCashUIController::PositionInSpaceOf(const RectTransform* from, const RectTransform* to,
                                                          const Camera* camera) {
  const glm::vec2 screen =
      RectTransformUtility::WorldToScreenPoint(camera, from->GetTransform()->Position()) + PivotDerivedOffset(from);
  glm::vec2 local{0.0f};
  RectTransformUtility::ScreenPointToLocalPointInRectangle(to, screen, camera, local);
  // With both offsets zero, an anchored position of (10, 0) and a local point of (50, 20) give
  // (60, 20).
  return to->AnchoredPosition() + local - PivotDerivedOffset(to);
}

void WeeklySalaryCashUIController::Awake() {
  Tweens::Init();
  // Bound to this component: dropped once it is freed.
  SceneManager::Current().sceneUnloading.Add(this, &WeeklySalaryCashUIController::OnSceneUnloading);
}

void WeeklySalaryCashUIController::OnEnable() {
  m_paidThisShow = false;
  // The salary is published before the figure is read, otherwise the window would show the earlier
  // value.
  if (SalaryManager* salary = SalaryManager::Instance()) salary->PopulateMonetaryReward();
  InitializeRewardValues();
}

double WeeklySalaryCashUIController::SalaryValue() const {
  const Value value = _salaryVariable.Get(Owner());
  // An empty variable counts as 0 silently; a value that is not a number is reported first and
  // then counts as 0 too.
  if (value.IsNone()) return 0.0;
  const auto number = value.NumberOrNone();
  if (!number) {
    _salaryVariable.Report(_salaryVariable.Describe(Owner()) + " holds " + DescribeValueType(value) + ", not a Number");
    return 0.0;
  }
  return *number;
}

WeeklySalaryCashUIController::Shares WeeklySalaryCashUIController::SharesOf(int32_t multiplier) const {
  Shares shares;
  // The clamp comes before the cast because converting an out-of-range double is undefined.
  shares.total = static_cast<int64_t>(std::clamp(std::floor(SalaryValue() * multiplier), -2147483648.0, 2147483647.0));
  const auto icons = static_cast<int32_t>(_cashIconList.size());
  // The test also keeps a zero multiplier out of the division. A salary of 1000 with multiplier 1
  // and 12 icons gives 12 notes of 83, which is 996 paid.
  shares.count = multiplier >= 1 ? icons / multiplier : 0;
  if (shares.count > 0) shares.split = static_cast<int32_t>(shares.total / shares.count);
  return shares;
}

void WeeklySalaryCashUIController::ShowFigure(double value) {
  if (Text* figure = _figureText.Get()) figure->SetText(FormatFigure(_Prototype, value));
}

void WeeklySalaryCashUIController::InitializeRewardValues() {
  _Prototype = _targetKey.Text();
  ShowFigure(SalaryValue());
}

void WeeklySalaryCashUIController::MoneyTweenText(int32_t multiplier) {
  // Checked before settling, so an ignored call leaves the running payout undisturbed.
  if (onePayoutPerShow && m_paidThisShow) return;
  // The notes are shared: one payout at a time, the earlier one paid in full first.
  SettlePayout();
  m_paidThisShow = true;
  m_phase = Phase::Counting;
  m_multiplier = multiplier;
  m_notesSent = m_notesLeft = 0;
  m_endScheduled = false;
  // The localized text may have changed since the window was enabled, so the format is read again.
  if (std::string format = _targetKey.Text(); format != _Prototype) _Prototype = std::move(format);
  const double reward = std::floor(SalaryValue());
  m_countValue = static_cast<int32_t>(std::clamp(reward, -2147483648.0, 2147483647.0));
  // A salary of 250.7 with multiplier 3 counts from 250 to 750.
  const auto end = static_cast<int32_t>(std::clamp(reward * multiplier, -2147483648.0, 2147483647.0));
  m_count = Tweens::To<int32_t>(
                this, [this] { return m_countValue; },
                [this](int32_t v) {
                  m_countValue = v;
                  ShowFigure(v);
                },
                end, kCountDuration)
                .OnComplete([this, multiplier] { DispatchMoney(multiplier); });
}

void WeeklySalaryCashUIController::SettlePayout() {
  if (!PayoutRunning()) return;
  CurrencyController* currency = CurrencyController::Instance();
  if (m_phase == Phase::Counting) {
    // Not dispatched yet: the whole payout at once, the figure at its end.
    m_count.Kill();
    const Shares shares = SharesOf(m_multiplier);
    m_countValue = static_cast<int32_t>(std::clamp(std::floor(SalaryValue()) * m_multiplier, -2147483648.0, 2147483647.0));
    ShowFigure(m_countValue);
    // Pays the same sum as the notes would have, split times count, so settling early does not
    // change the amount. The product is formed in 64 bits.
    const int64_t due = shares.count > 0 ? static_cast<int64_t>(shares.split) * shares.count : shares.total;
    if (currency) currency->Add(static_cast<int32_t>(due), false);
  } else {
    // The notes still on their way are called back and their shares paid together.
    for (int32_t i = 0; i < m_notesSent && i < static_cast<int32_t>(_cashIconList.size()); ++i) {
      RectTransform* note = _cashIconList[static_cast<size_t>(i)].Get();
      // A note that has landed was hidden by NoteArrived and already paid, so it needs no recall.
      if (!note || !note->Owner()->ActiveSelf()) continue;
      Tweens::Kill(note);
      // A punch stopped midway would leave the note at an odd scale for the next payout.
      note->GetTransform()->SetLocalScale(glm::vec3(1.0f));
      note->Owner()->SetActive(false);
    }
    // With a split of 83 and 5 notes still out, 415 is paid.
    if (currency && m_notesLeft > 0) currency->Add(static_cast<int32_t>(static_cast<int64_t>(m_split) * m_notesLeft), false);
    m_notesLeft = 0;
  }
  m_phase = Phase::Ended;
  // The last-index note may have landed ahead of others and scheduled the end already.
  if (!m_endScheduled) EndPayout();
}

void WeeklySalaryCashUIController::OnSceneUnloading(Scene* scene) {
  // Other scenes may unload while this window stays open, so only its own counts.
  if (scene == Owner()->GetScene()) SettlePayout();
}

const Camera* WeeklySalaryCashUIController::EventCamera() const {
  Canvas* canvas = GetComponentInParent<Canvas>(true);
  Canvas* root = canvas ? canvas->RootCanvas() : nullptr;
  // The nearest canvas may be nested, so the camera comes from the root one; without a canvas the
  // result is null.
  return root ? root->EventCamera() : nullptr;
}

void WeeklySalaryCashUIController::DispatchMoney(int32_t multiplier) {
  // The salary is read again here, so a change during the count affects what is paid.
  const Shares shares = SharesOf(multiplier);
  if (shares.count <= 0) {
    m_phase = Phase::Ended;
    if (CurrencyController* currency = CurrencyController::Instance())
      currency->Add(static_cast<int32_t>(shares.total), false);
    EndPayout();
    return;
  }
  m_phase = Phase::Flying;
  m_split = shares.split;
  m_notesSent = shares.count;
  m_notesLeft = 0;
  for (int32_t i = 0; i < shares.count; ++i)
    if (RectTransform* note = _cashIconList[static_cast<size_t>(i)].Get()) {
      // Only icons that exist are counted, so the number matches the arrivals to expect.
      ++m_notesLeft;
      FlyNote(note, i, shares.count, shares.split);
    }
  if (m_notesLeft == 0) m_phase = Phase::Ended;
}

void WeeklySalaryCashUIController::FlyNote(RectTransform* note, int32_t index, int32_t count, int32_t split) {
  const RectTransform* own = RectTransform::Of(Owner());
  const UiRect area = own ? own->Rect() : UiRect{};
  const glm::vec2 point{Random::Range(area.x, area.x + area.width), Random::Range(area.y, area.y + area.height)};
  note->Owner()->SetActive(true);
  note->SetAnchoredPosition({0.0f, 0.0f});
  // The notes start together and the stagger lies in their durations: note 2 takes 0.34 to 0.49
  // seconds. Neighbours can swap, as note 0 may need 0.25 and note 1 only 0.22, so the highest
  // index is not certain to land last.
  const float flight = static_cast<float>(index) * kNoteStagger + Random::Range(kNoteMinFlight, kNoteMaxFlight);
  const bool last = index == count - 1;
  // The notes may outlive the window (they are designer-placed elements): callbacks check it is alive.
  const Ref<WeeklySalaryCashUIController> self(this);
  AnchoredMove(note, point, flight).SetEase(Ease::InCirc).OnComplete([self, note, last, split] {
    if (!self) return;
    const RectTransform* own = RectTransform::Of(self->Owner());
    const RectTransform* target = self->_targetTransform.Get();
    // Measured when the note reaches its random point, so it reflects the layout at that moment.
    // Without a rectangle or a target the note stays in place and still pays.
    const glm::vec2 counter =
        own && target ? PositionInSpaceOf(target, own, self->EventCamera()) : note->AnchoredPosition();
    Sequence arrival = Tweens::NewSequence();
    arrival.AppendInterval(kPunchDelay);
    arrival.Append(Tweens::PunchScale(note->GetTransform(), glm::vec3(1.2f), kPunchDuration, 6, 1.0f));
    arrival.AppendInterval(kToCounterDelay);
    arrival.Append(AnchoredMove(note, counter, kToCounterDuration).SetEase(Ease::InSine));
    // Ties this second leg to the note, so the Tweens::Kill(note) in SettlePayout covers it as
    // well.
    arrival.SetTarget(note);
    arrival.OnComplete([self, note, last, split] {
      if (self) self->NoteArrived(note, last, split);
    });
  });
}

void WeeklySalaryCashUIController::NoteArrived(RectTransform* note, bool last, int32_t split) {
  if (CurrencyController* currency = CurrencyController::Instance()) currency->Add(split, false);
  // The phase ends with the final outstanding share, after which SettlePayout has nothing left to
  // pay.
  if (m_notesLeft > 0 && --m_notesLeft == 0) m_phase = Phase::Ended;
  // After the last note, or after the others when the last one's icon is missing.
  if ((last || m_notesLeft == 0) && !m_endScheduled) EndPayout();
  note->Owner()->SetActive(false);
}

void WeeklySalaryCashUIController::EndPayout() {
  m_endScheduled = true;
  Tweens::DelayedCall(closeDelay, [this] {
    // Read when the delay has passed, so a change made during the wait still decides which
    // callbacks run.
    if (shouldSkip) {
      onMoneyDispatchLvlSkip.Invoke();
    } else {
      onMoneyDispatchLvlComplete.Invoke();
    }
  }, true).SetTarget(this);
}

}  // namespace kitout

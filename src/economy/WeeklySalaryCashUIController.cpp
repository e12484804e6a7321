#include "economy/WeeklySalaryCashUIController.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "economy/CurrencyController.h"
#include "economy/SalaryManager.h"
#include "platform/engine/Random.h"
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
    if ((c == '{' || c == '}') && i + 1 < format.size() && format[i + 1] == c) {
      out += c;
      ++i;
      continue;
    }
    if (c == '{' && i + 1 < format.size() && format[i + 1] == '0') {
      const size_t close = format.find('}', i + 2);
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
  return to->AnchoredPosition() + local - PivotDerivedOffset(to);
}

void WeeklySalaryCashUIController::Awake() { Tweens::Init(); }

void WeeklySalaryCashUIController::OnEnable() {
  if (SalaryManager* salary = SalaryManager::Instance()) salary->PopulateMonetaryReward();
  InitializeRewardValues();
}

double WeeklySalaryCashUIController::SalaryValue() const {
  const Value value = _salaryVariable.Get(Owner());
  if (value.IsNone()) return 0.0;
  const auto number = value.NumberOrNone();
  if (!number) {
    _salaryVariable.Report(_salaryVariable.Describe(Owner()) + " holds " + DescribeValueType(value) + ", not a Number");
    return 0.0;
  }
  return *number;
}

void WeeklySalaryCashUIController::ShowFigure(double value) {
  if (Text* figure = _figureText.Get()) figure->SetText(FormatFigure(_Prototype, value));
}

void WeeklySalaryCashUIController::InitializeRewardValues() {
  _Prototype = _targetKey.Text();
  ShowFigure(SalaryValue());
}

void WeeklySalaryCashUIController::MoneyTweenText(int32_t multiplier) {
  if (std::string format = _targetKey.Text(); format != _Prototype) _Prototype = std::move(format);
  const double reward = std::floor(SalaryValue());
  m_countValue = static_cast<int32_t>(std::clamp(reward, -2147483648.0, 2147483647.0));
  const auto end = static_cast<int32_t>(std::clamp(reward * multiplier, -2147483648.0, 2147483647.0));
  Tweens::To<int32_t>(
      this, [this] { return m_countValue; },
      [this](int32_t v) {
        m_countValue = v;
        ShowFigure(v);
      },
      end, kCountDuration)
      .OnComplete([this, multiplier] { DispatchMoney(multiplier); });
}

const Camera* WeeklySalaryCashUIController::EventCamera() const {
  Canvas* canvas = GetComponentInParent<Canvas>(true);
  Canvas* root = canvas ? canvas->RootCanvas() : nullptr;
  return root ? root->EventCamera() : nullptr;
}

void WeeklySalaryCashUIController::DispatchMoney(int32_t multiplier) {
  const double salary = SalaryValue();
  const auto total = static_cast<int64_t>(std::clamp(std::floor(salary * multiplier), -2147483648.0, 2147483647.0));
  const auto icons = static_cast<int32_t>(_cashIconList.size());
  const int32_t count = multiplier >= 1 ? icons / multiplier : 0;
  if (count <= 0) {
    if (CurrencyController* currency = CurrencyController::Instance()) currency->Add(static_cast<int32_t>(total), false);
    EndPayout();
    return;
  }
  const auto split = static_cast<int32_t>(total / count);
  for (int32_t i = 0; i < count; ++i)
    if (RectTransform* note = _cashIconList[static_cast<size_t>(i)].Get()) FlyNote(note, i, count, split);
}

void WeeklySalaryCashUIController::FlyNote(RectTransform* note, int32_t index, int32_t count, int32_t split) {
  const RectTransform* own = RectTransform::Of(Owner());
  const UiRect area = own ? own->Rect() : UiRect{};
  const glm::vec2 point{Random::Range(area.x, area.x + area.width), Random::Range(area.y, area.y + area.height)};
  note->Owner()->SetActive(true);
  note->SetAnchoredPosition({0.0f, 0.0f});
  const float flight = static_cast<float>(index) * kNoteStagger + Random::Range(kNoteMinFlight, kNoteMaxFlight);
  const bool last = index == count - 1;
  // The notes may outlive the window (they are designer-placed elements): callbacks check it is alive.
  const Ref<WeeklySalaryCashUIController> self(this);
  AnchoredMove(note, point, flight).SetEase(Ease::InCirc).OnComplete([self, note, last, split] {
    if (!self) return;
    const RectTransform* own = RectTransform::Of(self->Owner());
    const RectTransform* target = self->_targetTransform.Get();
    const glm::vec2 counter =
        own && target ? PositionInSpaceOf(target, own, self->EventCamera()) : note->AnchoredPosition();
    Sequence arrival = Tweens::NewSequence();
    arrival.AppendInterval(kPunchDelay);
    arrival.Append(Tweens::PunchScale(note->GetTransform(), glm::vec3(1.2f), kPunchDuration, 6, 1.0f));
    arrival.AppendInterval(kToCounterDelay);
    arrival.Append(AnchoredMove(note, counter, kToCounterDuration).SetEase(Ease::InSine));
    arrival.SetTarget(note);
    arrival.OnComplete([self, note, last, split] {
      if (self) self->NoteArrived(note, last, split);
    });
  });
}

void WeeklySalaryCashUIController::NoteArrived(RectTransform* note, bool last, int32_t split) {
  if (CurrencyController* currency = CurrencyController::Instance()) currency->Add(split, false);
  if (last) EndPayout();
  note->Owner()->SetActive(false);
}

void WeeklySalaryCashUIController::EndPayout() {
  Tweens::DelayedCall(closeDelay, [this] {
    if (shouldSkip) {
      onMoneyDispatchLvlSkip.Invoke();
    } else {
      onMoneyDispatchLvlComplete.Invoke();
    }
  }, true).SetTarget(this);
}

}  // namespace kitout

/*
 * Drives the sweeping meter and builds its coloured sections. Awake picks the first zone as active
 * and has the sections made; Start listens to the zones and starts an endless tween whose updates
 * call CheckZones. A zone being entered reports back through its enterEvent, which changes
 * activeZone and the label. A tap goes through InvokeInteractEvent, which ends the tween before it
 * runs the callbacks.
 */
#include "ui/BarTweenHelper.h"

#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/RectTransform.h"

namespace kitout {

namespace {

// Replaces every "{0}" of `format` by `value`.
std::string FormatOne(const std::string& format, const std::string& value) {
  std::string out;
  out.reserve(format.size() + value.size());
  for (size_t i = 0; i < format.size();) {
    // Near the end of the text compare sees only the characters left, so a lone trailing "{" is
    // copied as it is. Inserted text is not scanned again.
    if (format.compare(i, 3, "{0}") == 0) {
      out += value;
      i += 3;
    } else {
      out += format[i++];
    }
  }
  return out;
}

}  // namespace

bool BarTweenHelper::SliderZone::IsWithin(float num) {
  // For a zone from 0.2 to 0.5, a value of 0.2 is inside and 0.5 is not, so zones that share an
  // edge never both hold it. Leaving raises no event; it only lets the next entry raise one.
  if (num < min || num >= max) {
    inside = false;
    return false;
  }
  if (inside) return true;
  enterEvent.Invoke(this);
  inside = true;
  return true;
}

void BarTweenHelper::Awake() {
  Tweens::Init();
  if (!m_slider) m_slider = GetComponent<Slider>();
  if (zones.empty()) {
    Log::Error("BarTweenHelper needs at least one zone; the meter does not run.", this);
    return;
  }
  // Set before any sweep step, so CheckZones and a tap have a zone to work with from the start.
  activeZone = &zones[0];
  if (SliderImagesManager* manager = sliderManager.Get()) manager->InitializeArray(zones);
}

void BarTweenHelper::Start() {
  Slider* slider = m_slider.Get();
  if (!slider || zones.empty()) return;
  // The listener ids are stored in zone order because KilTween matches them to zones by index.
  for (SliderZone& zone : zones)
    m_enterListeners.push_back(zone.RegisterEnterEvent([this](SliderZone* z) { OnZoneEntered(z); }));
  tweener = Tweens::To<float>(
                slider, [slider] { return slider->Value(); }, [slider](float v) { slider->SetValue(v); },
                slider->MaxValue(), tweenTime)
                .SetEase(easeType)
                .SetLoops(-1, LoopType::Yoyo)
                .OnUpdate([this] { CheckZones(); });
}

void BarTweenHelper::CheckZones() {
  const Slider* slider = m_slider.Get();
  if (!slider || !activeZone) return;
  const float value = slider->Value();
  // Besides testing, this call raises enterEvent when the active zone is entered for the first
  // time or again after a gap.
  if (activeZone->IsWithin(value)) return;
  // Kept apart because OnZoneEntered changes activeZone during the loop; the zone to skip is the
  // one already tested above.
  SliderZone* previous = activeZone;
  for (SliderZone& zone : zones)
    if (&zone != previous) zone.IsWithin(value);
}

void BarTweenHelper::OnZoneEntered(SliderZone* zone) {
  activeZone = zone;
  ShowZoneText(*zone);
}

void BarTweenHelper::ShowZoneText(const SliderZone& zone) {
  if (RichText* label = currentValueText.Get()) label->SetText(FormatOne(localizationTagId.Text(), zone.textToDisplay));
}

void BarTweenHelper::Update() {
  // Mouse and touch are merged into one flag, so a tap seen as both in the same frame counts once.
  const bool tapped = Input::GetMouseButtonDown(0) ||
                      (Input::TouchCount() > 0 && Input::GetTouch(0).phase == TouchPhase::Began);
  if (tapped) InvokeInteractEvent();
}

void BarTweenHelper::InvokeInteractEvent() {
  // activeZone survives this call, so the zone the sweep stopped in can still be reported below.
  KilTween();
  if (!activeZone) return;
  activeZone->onInteract.Invoke();
  ShowZoneText(*activeZone);
  onClick.Invoke();
}

void BarTweenHelper::KilTween() {
  tweener.Kill();
  tweener = Tween();
  // Bounded by both lists, because there are no ids before Start has run or after an earlier call.
  for (size_t i = 0; i < zones.size() && i < m_enterListeners.size(); ++i) zones[i].UnRegisterEnterEvent(m_enterListeners[i]);
  m_enterListeners.clear();
}

void BarTweenHelper::PauseTween() {
  if (!tweener) return;
  if (tweener.IsPlaying()) tweener.Pause();
  else tweener.Play();
}

void SliderImageItemController::Initialize(float rectTransformWidth, const BarTweenHelper::SliderZone& zone) {
  if (Image* background = sectionImageBackground.Get()) {
    // A zone from 0.25 to 0.5 under a manager 400 wide gets 0.25 x 400 = 100.
    if (RectTransform* rect = background->Rect()) rect->SetSizeWithCurrentAnchors(0, zone.SizeRatio() * rectTransformWidth);
    background->SetColor(zone.backgroundColor);
    background->SetSprite(zone.backgroundSprite);
  }
  if (Image* icon = imageIcon.Get()) {
    icon->SetSprite(zone.iconSprite);
    icon->SetColor(zone.iconSprite ? zone.iconColor : colors::kClear);
  }
  if (RichText* label = displayText.Get()) {
    label->SetText(zone.textToDisplay);
    label->SetColor(zone.textColor);
  }
}

void SliderImagesManager::InitializeArray(std::vector<BarTweenHelper::SliderZone>& zones) {
  // Makes one empty slot per zone first, so that slot i still belongs to zone i when a section
  // could not be created.
  sliderControllers.assign(zones.size(), Ref<SliderImageItemController>());
  const RectTransform* own = RectTransform::Of(Owner());
  const float width = own ? own->Rect().width : 0.0f;
  for (size_t i = 0; i < zones.size(); ++i) {
    SliderImageItemController* section = sourceSectionTemplate.Instantiate(GetTransform());
    if (!section) continue;
    section->Initialize(width, zones[i]);
    sliderControllers[i] = section;
  }
}

void SliderImagesManager::OnDisable() {
  for (const Ref<SliderImageItemController>& section : sliderControllers)
    if (SliderImageItemController* s = section.Get()) Object::Destroy(s->Owner());
  sliderControllers.clear();
}

}  // namespace kitout

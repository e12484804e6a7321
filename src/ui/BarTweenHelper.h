#pragma once
// The timing meter: a slider that sweeps from its value to its maximum and back, forever, over
// coloured zones, until the player taps; the tap stops it and reports the zone it stopped in.
//
// A zone covers min <= value < max. After every step of the sweep the active zone is checked first;
// once it is left every other zone is checked in list order and each one entered runs its enterEvent,
// so with overlapping zones the last one entered becomes active. The zones live in the helper's list
// and are referred to by address: the list must not change size once the helper is created.
#include <string>
#include <vector>

#include "platform/data/CallbackList.h"
#include "platform/data/TemplateOf.h"
#include "platform/engine/Component.h"
#include "platform/engine/Delegate.h"
#include "platform/render/Sprite.h"
#include "platform/script/LocalizedString.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Image.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Slider.h"

namespace kitout {

class SliderImageItemController;
class SliderImagesManager;

class BarTweenHelper final : public Component {
 public:
  class SliderZone {
   public:
    std::string textToDisplay;
    Color textColor = colors::kWhite;
    float min = 0.0f;
    float max = 0.0f;
    SpritePtr backgroundSprite;
    Color backgroundColor = colors::kWhite;
    SpritePtr iconSprite;
    Color iconColor = colors::kWhite;
    Delegate<void(SliderZone*)> enterEvent;
    CallbackList<> onInteract;
    bool inside = false;

    float SizeRatio() const { return max > min ? max - min : min - max; }
    bool Inside() const { return inside; }
    const Color& BackgroundColor() const { return backgroundColor; }
    const std::string& TextToDisplay() const { return textToDisplay; }
    const Color& TextColor() const { return textColor; }
    const SpritePtr& IconSprite() const { return iconSprite; }
    const SpritePtr& BackgroundSprite() const { return backgroundSprite; }
    const Color& IconColor() const { return iconColor; }

    // Updates `inside`; entering runs enterEvent with this zone first.
    bool IsWithin(float num);
    ListenerId RegisterEnterEvent(std::function<void(SliderZone*)> onEnter) { return enterEvent.Add(std::move(onEnter)); }
    bool UnRegisterEnterEvent(ListenerId onEnter) { return enterEvent.Remove(onEnter); }
  };

  std::vector<SliderZone> zones;  // at least one
  Ref<SliderImagesManager> sliderManager;
  float tweenTime = 1.0f;
  Ease easeType = Ease::Linear;
  Ref<Slider> m_slider;  // the slider on the same object when empty
  Ref<RichText> currentValueText;
  // A format with one placeholder {0} for the zone's text.
  LocString localizationTagId;
  CallbackList<> onClick;
  Tween tweener;
  SliderZone* activeZone = nullptr;

  // The tap: stops the sweep, runs the active zone's onInteract, shows its text, then onClick.
  void InvokeInteractEvent();
  // Stops the sweep where it is and unregisters the helper from every zone.
  void KilTween();
  // Pauses the sweep, or resumes it when paused.
  void PauseTween();

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  void CheckZones();
  void OnZoneEntered(SliderZone* zone);
  void ShowZoneText(const SliderZone& zone);

  std::vector<ListenerId> m_enterListeners;
  bool m_paused = false;
};

class SliderImageItemController final : public Component {
 public:
  Ref<Image> sectionImageBackground;
  Ref<Image> imageIcon;
  Ref<RichText> displayText;

  void Initialize(float rectTransformWidth, const BarTweenHelper::SliderZone& zone);
};

class SliderImagesManager final : public Component {
 public:
  TemplateOf<SliderImageItemController> sourceSectionTemplate;
  std::vector<Ref<SliderImageItemController>> sliderControllers;  // empty: none created

  // One section per zone, as children of the manager, sized to the zone's share of its width.
  void InitializeArray(std::vector<BarTweenHelper::SliderZone>& zones);

 protected:
  // Destroys the sections; they are not made again when it is enabled.
  void OnDisable() override;
};

}  // namespace kitout

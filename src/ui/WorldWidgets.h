#pragma once
// World-anchored overlays: a progress bar with a text bubble, a picture bubble and a plain marker.
// Each follows a world object: after all movement and the cameras (PostLateUpdate) it places itself
// on the interface over the object's projected position on the main camera (found when first needed),
// measured against the root rectangle of its own hierarchy. They are handed out by pooled windows and
// return to them through onCompleted / _onDisabled.
#include <functional>
#include <string>

#include <glm/glm.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/render/Camera.h"
#include "platform/render/Sprite.h"
#include "platform/tween/Tween.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RichText.h"

namespace kitout {

// What a progress bar shows and follows.
struct CircularBarData {
  std::function<float()> Progress;  // finished at 1 or more
  float UpdateRate = 0.0f;           // seconds between polls
  Ref<Transform> TargetPosition;
  std::function<std::string()> UpdateText;
  std::function<bool()> IsVisible;
  bool showTextBubble = false;
};

// The bar's ring. It draws no fill and has no colour image, so colour updates only say so.
class UI_CircleController final : public Component {
 public:
  static constexpr float m_colorDelay = 0.15f;

  float f_valueTweenTime = 0.32f;
  bool shouldWaitForTweenToNull = false;
  std::vector<Color> ColourGradient;
  bool b_ShouldTweenColor = true;
  bool b_shouldWaitColorToNull = true;
  bool m_colorPopulated = false;

  float TweenAnimationTime() const { return f_valueTweenTime; }
  // Kept inside 0.09..0.9.
  void SetTweenAnimationTime(float seconds);

  void UpdateCircleColorGradient(float _key);
  void UpdateSliderColor(const Color& _color);
  void UpdateSliderValue(float) {}
  void ResetSlider(bool) {}
  void SetSliderMax(float) {}
  void SetCircleSprite(const SpritePtr&) {}
};

class UI_BarController final : public Component {
 public:
  Ref<UI_CircleController> circleController;
  Ref<CanvasGroup> canvasGroup;
  glm::vec2 offset{0.0f, 2.0f};  // world units added to the target's x and y
  bool bUpdateColor = false;
  Ref<RectTransform> mCanvas;
  Ref<RichText> showText;  // its parent object is the text bubble
  CircularBarData _data;
  float _deltaTime = 0.0f;
  Ref<RectTransform> _rectTransform;
  glm::vec3 _mBarInitialScale{1.0f};
  std::function<void()> onCompleted;
  Ref<Camera> _targetCamera;

  RectTransform* MainCanvas() const { return mCanvas.Get(); }
  void SetMainCanvas(RectTransform* canvas) { mCanvas = canvas; }

  void SetData(CircularBarData circularBarData);
  void SetVisible(bool visible);
  // false: initial scale back and the bar's object switched off; true: nothing.
  void SetBarVisiblityState(bool _activeState);
  void UpdateCircleColor(float val);
  void UpdateSliderValue(float) {}
  void ResetSlider(bool) {}

 protected:
  void Awake() override;
  void Update() override;
  void PostLateUpdate() override;

 private:
  void Place();
};

class UI_BubleImageController final : public Component {
 public:
  Ref<Image> backgroundImage;
  Ref<Image> targetImage;
  Ref<Image> crossOutImage;

  void SetBubbleImageData(const Color& bubbleBackgroundColor, const SpritePtr& targetImageSprite, bool isCrossActive);
};

class UI_BubbleElementController final : public Component {
 public:
  struct BubbleImageData {
    SpritePtr targetImageSprite;
    bool displayCross = false;
    float lifeTime = 0.0f;
    glm::vec2 v2_offset{0.0f};  // in the camera's right and up directions
    Color bubbleImageColor = colors::kWhite;
    Ref<Transform> TargetPosition;
  };

  std::function<void()> onCompleted;
  Ref<UI_BubleImageController> imageController;  // the one on the same object when empty
  float tweenTime = 0.845f;
  BubbleImageData _data;
  Ref<RectTransform> _rectTransform;
  Ref<RectTransform> _rootRectTransform;
  Ref<Camera> _cachedCamera;
  float _deltaTime = 0.0f;

  void SetData(const BubbleImageData& bubbleData);

 protected:
  void Awake() override;
  void Update() override;
  void PostLateUpdate() override;

 private:
  void Place();
  void Show();
  void Hide();
  Routine DeactivateAfterShrinking();
  // The pending switch-off of the last hide: a bubble shown again before it ran (taken back from its
  // pool while still shrinking) must stay on, or it would leave the pool switched off for good.
  RoutineHandle _hideRoutine;
};

class ImageAtWorldPosition final : public Component {
 public:
  Ref<Camera> _targetCamera;
  Ref<RectTransform> _rectTransform;
  Ref<RectTransform> _canvasRectTransform;
  Ref<Transform> _target;
  Ref<Image> image;
  std::function<void()> _onDisabled;
  // Designer data: the marker's centre stays at least this far (canvas units) below its canvas's top
  // edge, so a far target near the horizon does not hide under the texts at the top of the screen;
  // it follows the target down once the target shows lower. 0: exactly over the target.
  float topMargin = 0.0f;

  void Setup(const SpritePtr& sprite, const Color& color, Transform* target, std::function<void()> onDisabled);

 protected:
  void Awake() override;
  void PostLateUpdate() override;
  void OnDisable() override;

 private:
  void Place();
};

// The root rectangle of `object`'s interface hierarchy (the topmost rectangle above it), or nullptr.
RectTransform* RootRectOf(const SceneObject* object);

}  // namespace kitout

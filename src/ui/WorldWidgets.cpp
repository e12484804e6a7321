#include "ui/WorldWidgets.h"

#include <utility>
#include <algorithm>

#include "core/Extensions.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/tween/Tweens.h"

namespace kitout {

RectTransform* RootRectOf(const SceneObject* object) {
  RectTransform* root = nullptr;
  for (const Transform* t = object ? object->GetTransform() : nullptr; t; t = t->Parent())
    if (RectTransform* rect = RectTransform::Of(t->Owner())) root = rect;
  return root;
}

namespace {

Camera* CameraOrMain(Ref<Camera>& cached) {
  if (!cached) cached = Camera::Main();
  return cached.Get();
}

}  // namespace

// ---- UI_CircleController

void UI_CircleController::SetTweenAnimationTime(float seconds) { f_valueTweenTime = std::clamp(seconds, 0.09f, 0.9f); }

void UI_CircleController::UpdateCircleColorGradient(float /*_key*/) {
  if (!m_colorPopulated) Log::Info("The Color Will not be tweened because there is no Image", Owner());
}

void UI_CircleController::UpdateSliderColor(const Color& /*_color*/) {
  if (!m_colorPopulated) Log::Info("The Color Will not be tweened because there is no Image", Owner());
}

// ---- UI_BarController

void UI_BarController::Awake() {
  if (!circleController) circleController = GetComponent<UI_CircleController>();
  if (bUpdateColor) UpdateCircleColor(0.0f);
  _rectTransform = RectTransform::Of(Owner());
  mCanvas = RootRectOf(Owner());
  _mBarInitialScale = GetTransform()->LocalScale();
}

void UI_BarController::SetData(CircularBarData circularBarData) {
  _data = std::move(circularBarData);
  if (RichText* label = showText.Get()) {
    if (Transform* bubble = label->GetTransform()->Parent()) bubble->Owner()->SetActive(_data.showTextBubble);
    if (_data.UpdateText) label->SetText(_data.UpdateText());
  }
  Place();
  SetVisible(_data.IsVisible ? _data.IsVisible() : true);
}

void UI_BarController::SetVisible(bool visible) {
  if (CanvasGroup* group = canvasGroup.Get()) group->SetAlpha(visible ? 1.0f : 0.0f);
}

void UI_BarController::SetBarVisiblityState(bool _activeState) {
  if (_activeState) return;
  GetTransform()->SetLocalScale(_mBarInitialScale);
  Owner()->SetActive(false);
}

void UI_BarController::UpdateCircleColor(float val) {
  if (!bUpdateColor) return;
  if (UI_CircleController* circle = circleController.Get()) circle->UpdateCircleColorGradient(val);
}

void UI_BarController::Update() {
  _deltaTime += Time::DeltaTime();
  if (_deltaTime < _data.UpdateRate) return;
  if (RichText* label = showText.Get(); label && _data.UpdateText) label->SetText(_data.UpdateText());
  _deltaTime = 0.0f;
  const float progress = _data.Progress ? _data.Progress() : 0.0f;
  SetVisible(_data.IsVisible ? _data.IsVisible() : true);
  if (progress >= 1.0f) {
    SetBarVisiblityState(false);
    if (onCompleted) onCompleted();
  }
}

void UI_BarController::PostLateUpdate() { Place(); }

void UI_BarController::Place() {
  const Transform* target = _data.TargetPosition.Get();
  if (!target) return;
  const glm::vec3 world = target->Position() + glm::vec3(offset.x, offset.y, 0.0f);
  Extensions::SetPositionInCanvas(_rectTransform.Get(), world, CameraOrMain(_targetCamera), mCanvas.Get());
}

// ---- Bubbles

void UI_BubleImageController::SetBubbleImageData(const Color& bubbleBackgroundColor, const SpritePtr& targetImageSprite,
                                                 bool isCrossActive) {
  if (Image* bg = backgroundImage.Get()) bg->SetColor(bubbleBackgroundColor);
  if (Image* picture = targetImage.Get()) picture->SetSprite(targetImageSprite);
  if (Image* cross = crossOutImage.Get()) cross->Owner()->SetActive(isCrossActive);
}

void UI_BubbleElementController::Awake() {
  if (!imageController) imageController = GetComponent<UI_BubleImageController>();
  _cachedCamera = Camera::Main();
  _rectTransform = RectTransform::Of(Owner());
  _rootRectTransform = RootRectOf(Owner());
}

void UI_BubbleElementController::SetData(const BubbleImageData& bubbleData) {
  if (!_cachedCamera) _cachedCamera = Camera::Main();
  _data = bubbleData;
  if (UI_BubleImageController* images = imageController.Get())
    images->SetBubbleImageData(_data.bubbleImageColor, _data.targetImageSprite, _data.displayCross);
  Place();
  Show();
}

void UI_BubbleElementController::Place() {
  const Transform* target = _data.TargetPosition.Get();
  const Camera* camera = _cachedCamera.Get();
  if (!target || !camera) return;
  const Transform* view = camera->GetTransform();
  const glm::vec3 world = target->Position() + view->Right() * _data.v2_offset.x + view->Up() * _data.v2_offset.y;
  Extensions::SetPositionInCanvas(_rectTransform.Get(), world, camera, _rootRectTransform.Get());
}

void UI_BubbleElementController::Show() {
  if (_hideRoutine) StopRoutine(std::exchange(_hideRoutine, RoutineHandle()));
  Transform* t = GetTransform();
  Tweens::Kill(t, true);
  Tweens::Scale(t, 1.0f, tweenTime).SetEase(Ease::OutElastic, 1.9f);
}

void UI_BubbleElementController::Hide() {
  Transform* t = GetTransform();
  Tweens::Kill(t, true);
  Tweens::Scale(t, 0.0f, tweenTime).SetEase(Ease::InExpo);
  _hideRoutine = StartRoutine(DeactivateAfterShrinking());
}

Routine UI_BubbleElementController::DeactivateAfterShrinking() {
  co_await WaitSeconds(tweenTime);
  co_await EndOfFrame();
  Owner()->SetActive(false);
}

void UI_BubbleElementController::Update() {
  _deltaTime += Time::DeltaTime();
  if (_deltaTime < _data.lifeTime + tweenTime) return;
  _deltaTime = 0.0f;
  Hide();
  if (onCompleted) onCompleted();
}

void UI_BubbleElementController::PostLateUpdate() { Place(); }

// ---- Marker

void ImageAtWorldPosition::Awake() {
  _rectTransform = RectTransform::Of(Owner());
  _canvasRectTransform = RootRectOf(Owner());
}

void ImageAtWorldPosition::Setup(const SpritePtr& sprite, const Color& color, Transform* target,
                                 std::function<void()> onDisabled) {
  if (Image* picture = image.Get()) {
    picture->SetSprite(sprite);
    picture->SetColor(color);
  }
  _target = target;
  Place();
  _onDisabled = std::move(onDisabled);
}

void ImageAtWorldPosition::Place() {
  const Transform* target = _target.Get();
  if (!target) return;
  RectTransform* rect = _rectTransform.Get();
  const RectTransform* canvas = _canvasRectTransform.Get();
  Extensions::SetPositionInCanvas(rect, target->Position(), CameraOrMain(_targetCamera), canvas);
  if (topMargin > 0.0f && rect && canvas) {
    glm::vec2 at = rect->AnchoredPosition();
    at.y = std::min(at.y, canvas->Rect().Size().y * 0.5f - topMargin);
    rect->SetAnchoredPosition(at);
  }
}

void ImageAtWorldPosition::PostLateUpdate() { Place(); }

void ImageAtWorldPosition::OnDisable() {
  if (!_onDisabled) return;
  std::function<void()> callback = std::move(_onDisabled);
  _onDisabled = nullptr;
  callback();
}

}  // namespace kitout

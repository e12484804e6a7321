#pragma once
// Canvas: the root of an interface tree. A root canvas fits its rectangle to the screen each frame
// (through UiSystem) and scales it so that the designers' reference resolution maps onto the screen:
// scale = 2^lerp(log2(screenW / refW), log2(screenH / refH), matchWidthOrHeight).
//
// Overlay canvases live in screen space: their world units are screen pixels. Camera canvases are
// placed planeDistance in front of their camera and scaled to fill its view. World canvases are placed
// by their Transform like any object. Nested canvases take their parent's placement.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"

namespace kitout {

class Camera;
class RectTransform;

enum class RenderMode : int32_t { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };
enum class ScaleMode : int32_t { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };

class Canvas final : public Component {
 public:
  RenderMode GetRenderMode() const { return m_renderMode; }
  void SetRenderMode(RenderMode mode) { m_renderMode = mode; }
  Camera* WorldCamera() const { return m_worldCamera.Get(); }
  void SetWorldCamera(Camera* camera) { m_worldCamera = camera; }
  float PlaneDistance() const { return m_planeDistance; }
  void SetPlaneDistance(float d) { m_planeDistance = d; }
  int32_t SortingOrder() const { return m_sortingOrder; }
  void SetSortingOrder(int32_t order) { m_sortingOrder = order; }

  ScaleMode GetScaleMode() const { return m_scaleMode; }
  void SetScaleMode(ScaleMode mode) { m_scaleMode = mode; }
  const glm::vec2& ReferenceResolution() const { return m_referenceResolution; }
  // Components below 1 are raised to 1 (the scale divides by them).
  void SetReferenceResolution(glm::vec2 r);
  float MatchWidthOrHeight() const { return m_match; }
  void SetMatchWidthOrHeight(float m);
  // The scale of a constant-pixel-size canvas (and the factor applied on top of a scaled one's).
  float ConstantScaleFactor() const { return m_constantScale; }
  void SetConstantScaleFactor(float s) { m_constantScale = s > 0.0f ? s : 1.0f; }

  // The scale the canvas applies for the current screen size.
  float ScaleFactor() const;
  bool IsRootCanvas() const;
  Canvas* RootCanvas();
  // The camera that shows this canvas: none for overlay canvases (and camera canvases without one).
  Camera* EventCamera() const;
  RectTransform* Rect() const;

  // Fits a root canvas to the screen (or to its camera); nested and world canvases are left alone.
  void Refresh();

  // Enabled canvases of this run, in the order they were enabled (kept by UiSystem).
  static const std::vector<Canvas*>& ActiveCanvases();

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  Ref<Camera> m_worldCamera;
  glm::vec2 m_referenceResolution{800.0f, 600.0f};
  float m_planeDistance = 100.0f;
  float m_match = 0.0f;
  float m_constantScale = 1.0f;
  int32_t m_sortingOrder = 0;
  RenderMode m_renderMode = RenderMode::ScreenSpaceOverlay;
  ScaleMode m_scaleMode = ScaleMode::ConstantPixelSize;
};

}  // namespace kitout

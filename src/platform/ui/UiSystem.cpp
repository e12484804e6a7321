#include "platform/ui/UiSystem.h"

#include <algorithm>
#include <typeinfo>

#include "platform/engine/Input.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/RectTransform.h"

namespace kitout {
namespace {

void CollectGraphics(SceneObject* o, Canvas* canvas, Camera* camera, std::vector<UiDrawItem>& out) {
  if (!o->ActiveInHierarchy()) return;
  for (const auto& c : o->Components()) {
    // Every interface object has these two; skipping them saves most of the casts of a hit test.
    const Component& component = *c;
    const std::type_info& type = typeid(component);
    if (type == typeid(Transform) || type == typeid(RectTransform)) continue;
    if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->Enabled() && !g->IsDestroying())
      out.push_back({g, canvas, camera});
  }
  Transform* t = o->GetTransform();
  for (size_t i = 0; i < t->ChildCount(); ++i) CollectGraphics(t->GetChild(i)->Owner(), canvas, camera, out);
}

// Destroyed itself, or on an object that is being destroyed (its components are marked later).
bool Gone(const Component* c) { return c->IsDestroying() || c->Owner()->IsDestroying(); }

}  // namespace

UiSystem::UiSystem() : m_measurer(std::make_shared<FixedWidthTextMeasurer>()) {
  // Room for the game's screens, so a window or a mini-game's interface appearing mid-run (its first
  // press or drawn frame) takes no memory for the draw order.
  m_sorted.reserve(16);
  m_drawOrder.reserve(512);
}

UiSystem& UiSystem::Get() { return Engine::CurrentSystem<UiSystem>(); }
UiSystem* UiSystem::Find() { return Engine::FindCurrentSystem<UiSystem>(); }

void UiSystem::SetTextMeasurer(std::shared_ptr<const TextMeasurer> measurer) {
  m_measurer = measurer ? std::move(measurer) : std::make_shared<FixedWidthTextMeasurer>();
}

const TextMeasurer& UiSystem::TextMeasure() {
  if (const UiSystem* ui = Find()) return ui->Measurer();
  static const FixedWidthTextMeasurer fallback;
  return fallback;
}

void UiSystem::BeginFrame() {
  // By index: fitting a canvas may enable or disable others.
  const auto& list = canvases.All();
  for (size_t i = 0; i < list.size(); ++i) list[i]->Refresh();
  Route();
}

void UiSystem::AfterLateUpdate() {
  const auto& list = canvases.All();
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i]->GetRenderMode() == RenderMode::ScreenSpaceCamera) list[i]->Refresh();
}

const std::vector<UiDrawItem>& UiSystem::DrawOrder() {
  m_sorted.clear();
  for (Canvas* c : canvases.All())
    if (c->IsRootCanvas()) m_sorted.push_back(c);
  // Lowest sorting order first; equal orders keep the order they were enabled in. Insertion sort: a
  // handful of canvases, and no temporary buffer (std::stable_sort allocates one).
  for (size_t i = 1; i < m_sorted.size(); ++i)
    for (size_t j = i; j > 0 && m_sorted[j]->SortingOrder() < m_sorted[j - 1]->SortingOrder(); --j)
      std::swap(m_sorted[j], m_sorted[j - 1]);
  m_drawOrder.clear();
  for (Canvas* canvas : m_sorted) CollectGraphics(canvas->Owner(), canvas, canvas->EventCamera(), m_drawOrder);
  return m_drawOrder;
}

void UiSystem::Route() {
  InputState& in = Input::State();
  bool down = false, up = false, held = false;
  glm::vec2 position = in.MousePosition();
  int pointerId = -1;
  if (in.TouchCount() > 0) {
    Touch t = in.GetTouch(0);
    position = t.position;
    pointerId = t.fingerId;
    down = t.phase == TouchPhase::Began;
    up = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    held = !up;
  } else {
    down = in.GetMouseButtonDown(0);
    up = in.GetMouseButtonUp(0);
    held = in.GetMouseButton(0);
  }

  if (down) Press(position, pointerId);
  if (m_held && !down && held && position != m_lastPosition) Drag(position);
  if (up || (m_held && !held)) Release(position);
  m_lastPosition = position;
}

void UiSystem::Press(glm::vec2 position, int pointerId) {
  // A new press without a release (a touch that began again) ends the drag it interrupts.
  if (m_dragging) {
    m_dragging = false;
    if (auto* h = dynamic_cast<PointerHandler*>(m_pressed.Get()); h && !Gone(m_pressed.Get()))
      h->OnEndDrag({m_lastPosition, m_pressPosition, glm::vec2(0.0f), m_pointerId});
  }
  m_held = true;
  m_pressPosition = position;
  m_pointerId = pointerId;
  m_pressed.Reset();
  Component* owner = nullptr;
  if (PointerHandler* h = HandlerOf(Raycast(position), &owner)) {
    m_pressed = owner;
    h->OnPointerDown({position, position, glm::vec2(0.0f), pointerId});
  }
}

void UiSystem::Drag(glm::vec2 position) {
  Component* c = m_pressed.Get();
  auto* h = dynamic_cast<PointerHandler*>(c);
  if (!h || Gone(c) || !CanvasGroup::GroupsAllowInteraction(c->Owner())) return;
  if (!m_dragging) {
    const glm::vec2 moved = position - m_pressPosition;
    if (glm::dot(moved, moved) <= m_dragThreshold * m_dragThreshold && m_dragThreshold > 0.0f) return;
    m_dragging = true;
    h->OnBeginDrag({position, m_pressPosition, position - m_lastPosition, m_pointerId});
    // The begin handler may have destroyed its element.
    if (m_pressed.Get() != c || Gone(c)) return;
  }
  h->OnDrag({position, m_pressPosition, position - m_lastPosition, m_pointerId});
}

void UiSystem::Release(glm::vec2 position) {
  m_held = false;
  const bool dragged = m_dragging;
  m_dragging = false;
  Component* pressed = m_pressed.Get();
  m_pressed.Reset();
  if (!pressed) return;
  PointerEventData e{position, m_pressPosition, position - m_lastPosition, m_pointerId};
  auto* h = dynamic_cast<PointerHandler*>(pressed);
  if (!h) return;
  h->OnPointerUp(e);
  // The up handler may have destroyed or disabled the element; look again before clicking.
  Component* owner = nullptr;
  HandlerOf(Raycast(position), &owner);
  if (owner == pressed && !Gone(pressed)) h->OnPointerClick(e);
  if (dragged && !Gone(pressed)) h->OnEndDrag(e);
}

PointerHandler* UiSystem::HandlerOf(Graphic* graphic, Component** owner) {
  if (owner) *owner = nullptr;
  if (!graphic) return nullptr;
  for (Transform* t = graphic->GetTransform(); t; t = t->Parent())
    for (const auto& c : t->Owner()->Components())
      if (auto* h = dynamic_cast<PointerHandler*>(c.get()); h && c->Enabled() && !c->IsDestroying()) {
        if (owner) *owner = c.get();
        return h;
      }
  return nullptr;
}

Graphic* UiSystem::Raycast(glm::vec2 screenPoint) {
  // Front to back through the draw list: the first graphic that takes the pointer is on top.
  const std::vector<UiDrawItem>& items = DrawOrder();
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    Graphic* g = it->graphic;
    if (!g->RaycastTarget()) continue;
    RectTransform* rect = g->Rect();
    if (!rect || !RectTransformUtility::RectangleContainsScreenPoint(rect, screenPoint, it->camera)) continue;
    if (!CanvasGroup::GroupsBlockRaycasts(g->Owner())) continue;
    return g;
  }
  return nullptr;
}

}  // namespace kitout

/*
 * Turns the first touch, or the mouse when there is no touch, into press, drag and release
 * notifications for colliders. A press picks one collider and keeps it in m_pressed; drags and the
 * release go to that collider wherever the pointer has moved since. Each notification reaches
 * every active component on the collider's object that wants it.
 */
#include "platform/physics/PointerEvents.h"

#include <cmath>
#include <vector>

#include "platform/engine/Input.h"
#include "platform/engine/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Physics2DWorld.h"
#include "platform/physics/Physics3DWorld.h"
#include "platform/render/Camera.h"

namespace kitout {

PointerEvents& PointerEvents::Install(Engine& engine) { return engine.GetOrAddSystem<PointerEvents>(); }

// The 3D hit is found first, and its distance then limits the search through the 2D planes, so one
// nearest result comes out of both worlds. Nothing beyond the far clip plane is picked.
Component* PointerEvents::Pick(glm::vec2 screen) {
  Camera* cam = Camera::Main();
  if (!cam) return nullptr;
  const ViewRay ray = cam->ScreenPointToRay(glm::vec3(screen, 0.0f));
  const float far = cam->FarClipPlane();
  Component* best = nullptr;
  float bestDistance = far;
  if (Physics3DWorld* w3 = Physics3DWorld::Find()) {
    RaycastHit hit;
    if (w3->Raycast(ray.origin, ray.direction, hit, far, Physics::kDefaultRaycastLayers)) {
      best = hit.collider;
      bestDistance = hit.distance;
    }
  }
  // 2D colliders: the ray meets the plane of each body's depth; the nearest collider under that point
  // whose own plane it is wins. Runs on a press only, so the two small lists may allocate.
  if (Physics2DWorld* w2 = Physics2DWorld::Find(); w2 && std::abs(ray.direction.z) > 1e-6f) {
    std::vector<float> planes;
    std::vector<Collider2D*> hits;
    w2->ColliderPlanes(planes);
    for (float z : planes) {
      // A ray from z = -10 with direction z = 0.5 meets the plane z = 0 at t = 20.
      const float t = (z - ray.origin.z) / ray.direction.z;
      if (t < 0.0f || t >= bestDistance) continue;
      const glm::vec3 p = ray.GetPoint(t);
      Physics2D::OverlapPointAll(glm::vec2(p), Physics2D::kDefaultRaycastLayers, hits);
      for (Collider2D* c : hits) {
        // The overlap query ignores z, so it also returns colliders standing in other planes;
        // those are left for their own plane's turn.
        if (std::abs(c->GetTransform()->Position().z - z) > 0.5f) continue;
        best = c;
        bestDistance = t;
        break;
      }
    }
  }
  return best;
}

void PointerEvents::Send(Component* collider, uint16_t bit) {
  SceneObject* o = collider->Owner();
  // By index: a notification may add components.
  for (size_t k = 0; k < o->Components().size(); ++k) {
    Component* c = o->Components()[k].get();
    if (!c->IsActiveAndEnabled() || !c->WantsHook(bit)) continue;
    switch (bit) {
      case Component::kNoMouseDown: c->OnMouseDown(); break;
      case Component::kNoMouseDrag: c->OnMouseDrag(); break;
      case Component::kNoMouseUp: c->OnMouseUp(); break;
      default: c->OnMouseUpAsButton(); break;
    }
  }
}

void PointerEvents::BeginFrame() {
  InputState& in = Input::State();
  bool down = false, up = false, held = false;
  glm::vec2 position;
  if (in.TouchCount() > 0) {
    const Touch t = in.GetTouch(0);
    position = t.position;
    down = t.phase == TouchPhase::Began;
    up = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    held = !up;
  } else {
    position = in.MousePosition();
    down = in.GetMouseButtonDown(0);
    // The second test also ends a press whose release was never seen, such as a touch that
    // vanished without an Ended phase.
    up = in.GetMouseButtonUp(0) || (m_held && !in.GetMouseButton(0));
    held = in.GetMouseButton(0);
  }
  if (down) {
    m_held = true;
    m_pressed = Pick(position);
    if (Component* c = m_pressed.Get()) Send(c, Component::kNoMouseDown);
  } else if (m_held && held) {
    if (Component* c = m_pressed.Get(); c && c->IsActiveAndEnabled()) Send(c, Component::kNoMouseDrag);
  }
  if (up && m_held) {
    m_held = false;
    Component* c = m_pressed.Get();
    // The press is cleared before anything is sent, so the hooks run with no press pending.
    m_pressed.Reset();
    if (c && c->IsActiveAndEnabled()) {
      Send(c, Component::kNoMouseUp);
      // OnMouseUp may have switched the collider off, hence the second check. The click counts
      // only if the release is over the collider that was pressed.
      if (c->IsActiveAndEnabled() && Pick(position) == c) Send(c, Component::kNoMouseUpAsButton);
    }
  }
}

}  // namespace kitout

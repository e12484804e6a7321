/*
 * Relays a part's 2D collisions to one receiver, held as an interface pointer for the call and as
 * a component reference that shows whether it still exists.
 */
#include "minigames/Collision2DEventSender.h"

#include "platform/engine/Transform.h"
#include "platform/physics/Physics2D.h"

namespace kitout {

ICollision2DEventReceiver* Collision2DEventSender::Receiver() const {
  return m_receiverComponent.Get() ? _receiver : nullptr;
}

void Collision2DEventSender::Register(ICollision2DEventReceiver* receiver) {
  auto* component = dynamic_cast<Component*>(receiver);
  if (!component) return;
  _receiver = receiver;
  m_receiverComponent = component;
}

void Collision2DEventSender::Awake() {
  // Every level is looked at, so the receiver closest to the root wins.
  for (Transform* t = GetTransform(); t; t = t->Parent()) {
    for (const auto& c : t->Owner()->Components()) {
      // The break ends only this object's scan: each level offers its first live receiver, and
      // Register replaces the one found below.
      if (auto* receiver = dynamic_cast<ICollision2DEventReceiver*>(c.get()); receiver && !c->IsDestroying()) {
        Register(receiver);
        break;
      }
    }
  }
}

void Collision2DEventSender::OnCollisionEnter2D(const Collision2D& collision) {
  Transform* other = collision.GetTransform();
  // Two root objects both have a null parent, so a collision between them is dropped as well.
  if (other && other->Parent() == GetTransform()->Parent()) return;
  if (ICollision2DEventReceiver* receiver = Receiver()) receiver->CollisionEnter2D(collision, GetTransform());
}

}  // namespace kitout

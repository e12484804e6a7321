#pragma once
// Collision2DEventSender: sits on a part of a jointed body and passes its 2D collisions to the
// receiver above it (the ICollision2DEventReceiver closest to the root among its parents, found when
// it wakes, or one registered later). Collisions with sibling parts (same parent) are ignored, and so
// is every collision while there is no live receiver.
#include "minigames/ICollision2DEventReceiver.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace kitout {

class Collision2DEventSender : public Component {
 public:
  // The receiver as a live component, or nullptr.
  ICollision2DEventReceiver* Receiver() const;
  // Sets the receiver when it is not none (and is a component, the only kind that can receive).
  void Register(ICollision2DEventReceiver* receiver);

  void OnCollisionEnter2D(const Collision2D& collision) override;

 protected:
  void Awake() override;

 private:
  ICollision2DEventReceiver* _receiver = nullptr;
  Ref<Component> m_receiverComponent;  // the same object, to see it go
};

}  // namespace kitout

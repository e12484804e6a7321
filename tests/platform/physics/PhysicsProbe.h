#pragma once
// A component that writes every physics and pointer notification it gets into a shared journal, and
// may act on one (destroy or deactivate its object) to test changes made inside notifications.
#include <string>
#include <vector>

#include "platform/engine/EngineAll.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"

namespace kitout::test {

class PhysicsProbe final : public Component {
 public:
  enum class Act { Nothing, Destroy, Deactivate };

  std::vector<std::string>* journal = nullptr;
  std::string onEvent;  // the notification name that triggers `act`
  Act act = Act::Nothing;
  Collision2D lastCollision;

  void OnTriggerEnter2D(Collider2D* o) override { Note("TriggerEnter2D", o); }
  void OnTriggerStay2D(Collider2D* o) override { Note("TriggerStay2D", o); }
  void OnTriggerExit2D(Collider2D* o) override { Note("TriggerExit2D", o); }
  void OnCollisionEnter2D(const Collision2D& c) override { lastCollision = c; Note("CollisionEnter2D", c.collider); }
  void OnCollisionStay2D(const Collision2D& c) override { Note("CollisionStay2D", c.collider); }
  void OnCollisionExit2D(const Collision2D& c) override { Note("CollisionExit2D", c.collider); }
  void OnTriggerEnter(Collider* o) override { Note("TriggerEnter", o); }
  void OnTriggerStay(Collider* o) override { Note("TriggerStay", o); }
  void OnTriggerExit(Collider* o) override { Note("TriggerExit", o); }
  void OnMouseDown() override { Note("MouseDown", nullptr); }
  void OnMouseDrag() override { Note("MouseDrag", nullptr); }
  void OnMouseUp() override { Note("MouseUp", nullptr); }
  void OnMouseUpAsButton() override { Note("MouseUpAsButton", nullptr); }

  // Entries of the journal that start with `prefix`.
  static int Count(const std::vector<std::string>& journal, const std::string& entry) {
    int n = 0;
    for (const auto& e : journal) n += e == entry;
    return n;
  }

 private:
  void Note(const char* what, Component* other) {
    if (journal) journal->push_back(Owner()->Name() + " " + what + (other ? " " + other->Owner()->Name() : ""));
    if (onEvent != what) return;
    if (act == Act::Destroy) Object::Destroy(Owner());
    if (act == Act::Deactivate) Owner()->SetActive(false);
  }
};

}  // namespace kitout::test

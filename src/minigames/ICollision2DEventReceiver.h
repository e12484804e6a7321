#pragma once
// ICollision2DEventReceiver: told of a 2D collision of one of the parts below it; `bone` is the
// transform of the part that was hit. Implemented by components.
namespace kitout {

class Collision2D;
class Transform;

class ICollision2DEventReceiver {
 public:
  virtual void CollisionEnter2D(const Collision2D& collision, Transform* bone) = 0;

 protected:
  ~ICollision2DEventReceiver() = default;
};

}  // namespace kitout

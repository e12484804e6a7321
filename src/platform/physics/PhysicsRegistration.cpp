/*
 * Tells the type registry which names stand for the physics module's enumerations, components and
 * settings, and how each named value is read and written. Components are bound through getter and
 * setter members, so a write by name runs the same code as a call from C++. The settings asset and
 * its layer pairs are bound straight to their data members instead. Base classes and the pair
 * record are registered ahead of the classes that refer to them.
 */
#include "platform/physics/PhysicsRegistration.h"

#include "platform/data/TypeRegistry.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsSettings.h"
#include "platform/physics/RelativeJoint2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace kitout {

// The strings are what data uses to refer to these types and members, so renaming a C++ member is
// harmless as long as its string stays, while changing a string breaks the content that uses it. A
// new member has to be added here before it can be reached by name.
void RegisterPhysicsTypes(TypeRegistry& r) {
  r.Enum<RigidbodyType2D>("RigidbodyType2D")
      .Member("Dynamic", RigidbodyType2D::Dynamic).Member("Kinematic", RigidbodyType2D::Kinematic)
      .Member("Static", RigidbodyType2D::Static);
  r.Enum<RigidbodyConstraints2D>("RigidbodyConstraints2D")
      .Member("None", RigidbodyConstraints2D::None).Member("FreezePositionX", RigidbodyConstraints2D::FreezePositionX)
      .Member("FreezePositionY", RigidbodyConstraints2D::FreezePositionY)
      .Member("FreezePosition", RigidbodyConstraints2D::FreezePosition)
      .Member("FreezeRotation", RigidbodyConstraints2D::FreezeRotation)
      .Member("FreezeAll", RigidbodyConstraints2D::FreezeAll);
  r.Enum<ForceMode2D>("ForceMode2D").Member("Force", ForceMode2D::Force).Member("Impulse", ForceMode2D::Impulse);
  // Physics3DWorld::Move combines these with |, so one result can hold several, such as Below and
  // Sides for a capsule standing against a wall.
  r.Enum<CollisionFlags>("CollisionFlags")
      .Member("None", CollisionFlags::None).Member("Sides", CollisionFlags::Sides)
      .Member("Above", CollisionFlags::Above).Member("Below", CollisionFlags::Below);

  // Both velocities have setters here, unlike the velocity of CharacterController further down,
  // which can only be read.
  r.Class<Rigidbody2D>("Rigidbody2D")
      .Property("bodyType", &Rigidbody2D::BodyType, &Rigidbody2D::SetBodyType)
      .Property("mass", &Rigidbody2D::Mass, &Rigidbody2D::SetMass)
      .Property("gravityScale", &Rigidbody2D::GravityScale, &Rigidbody2D::SetGravityScale)
      .Property("drag", &Rigidbody2D::Drag, &Rigidbody2D::SetDrag)
      .Property("angularDrag", &Rigidbody2D::AngularDrag, &Rigidbody2D::SetAngularDrag)
      .Property("constraints", &Rigidbody2D::Constraints, &Rigidbody2D::SetConstraints)
      .Property("simulated", &Rigidbody2D::Simulated, &Rigidbody2D::SetSimulated)
      .Property("velocity", &Rigidbody2D::Velocity, &Rigidbody2D::SetVelocity)
      .Property("angularVelocity", &Rigidbody2D::AngularVelocity, &Rigidbody2D::SetAngularVelocity)
      .Method("WakeUp", &Rigidbody2D::WakeUp);
  // Holds what the box, circle and polygon colliders share; each of them names Collider2D as its
  // base and adds only its own shape.
  r.Class<Collider2D>("Collider2D")
      .Property("isTrigger", &Collider2D::IsTrigger, &Collider2D::SetIsTrigger)
      .Property("offset", &Collider2D::Offset, &Collider2D::SetOffset)
      .Property("friction", &Collider2D::Friction, &Collider2D::SetFriction)
      .Property("bounciness", &Collider2D::Bounciness, &Collider2D::SetBounciness);
  r.Class<BoxCollider2D, Collider2D>("BoxCollider2D").Property("size", &BoxCollider2D::Size, &BoxCollider2D::SetSize);
  r.Class<CircleCollider2D, Collider2D>("CircleCollider2D")
      .Property("radius", &CircleCollider2D::Radius, &CircleCollider2D::SetRadius);
  // Lambdas stand in for member pointers here. The getter's return type is deduced without a
  // reference, so even if Points() returns one, the caller gets a value of its own. The setter
  // takes its vector by value and moves it on into SetPoints.
  r.Class<PolygonCollider2D, Collider2D>("PolygonCollider2D")
      .Property("points", [](const PolygonCollider2D& c) { return c.Points(); },
                [](PolygonCollider2D& c, std::vector<glm::vec2> p) { c.SetPoints(std::move(p)); });
  r.Class<RelativeJoint2D>("RelativeJoint2D")
      .Property("connectedBody", &RelativeJoint2D::ConnectedBody, &RelativeJoint2D::SetConnectedBody)
      .Property("autoConfigureOffset", &RelativeJoint2D::AutoConfigureOffset, &RelativeJoint2D::SetAutoConfigureOffset)
      .Property("linearOffset", &RelativeJoint2D::LinearOffset, &RelativeJoint2D::SetLinearOffset)
      .Property("angularOffset", &RelativeJoint2D::AngularOffset, &RelativeJoint2D::SetAngularOffset)
      .Property("maxForce", &RelativeJoint2D::MaxForce, &RelativeJoint2D::SetMaxForce)
      .Property("maxTorque", &RelativeJoint2D::MaxTorque, &RelativeJoint2D::SetMaxTorque)
      .Property("correctionScale", &RelativeJoint2D::CorrectionScale, &RelativeJoint2D::SetCorrectionScale);

  // The 3D counterpart of Collider2D, with center where the 2D class has offset.
  r.Class<Collider>("Collider")
      .Property("isTrigger", &Collider::IsTrigger, &Collider::SetIsTrigger)
      .Property("center", &Collider::Center, &Collider::SetCenter);
  r.Class<BoxCollider, Collider>("BoxCollider").Property("size", &BoxCollider::Size, &BoxCollider::SetSize);
  r.Class<SphereCollider, Collider>("SphereCollider")
      .Property("radius", &SphereCollider::Radius, &SphereCollider::SetRadius);
  r.Class<CapsuleCollider, Collider>("CapsuleCollider")
      .Property("radius", &CapsuleCollider::Radius, &CapsuleCollider::SetRadius)
      .Property("height", &CapsuleCollider::Height, &CapsuleCollider::SetHeight)
      .Property("direction", &CapsuleCollider::Direction, &CapsuleCollider::SetDirection);
  // Extends CapsuleCollider, which in turn extends Collider. The last two properties have no
  // setter, which makes them read-only by name.
  r.Class<CharacterController, CapsuleCollider>("CharacterController")
      .Property("slopeLimit", &CharacterController::SlopeLimit, &CharacterController::SetSlopeLimit)
      .Property("skinWidth", &CharacterController::SkinWidth, &CharacterController::SetSkinWidth)
      .Property("minMoveDistance", &CharacterController::MinMoveDistance, &CharacterController::SetMinMoveDistance)
      .Property("isGrounded", &CharacterController::IsGrounded)
      .Property("velocity", &CharacterController::Velocity);
  // Only a getter is given, so isKinematic cannot be set by name.
  r.Class<Rigidbody>("Rigidbody").Property("isKinematic", &Rigidbody::IsKinematic);

  // Registered as PhysicsLayerPair, not under its C++ name. Its a and b are layer names, which
  // PhysicsSettings::Apply turns into numbers.
  r.Record<PhysicsSettings::LayerPair>("PhysicsLayerPair")
      .Field("a", &PhysicsSettings::LayerPair::a)
      .Field("b", &PhysicsSettings::LayerPair::b);
  // The field strings are the keys of the settings asset's JSON. Writing a field changes only the
  // asset object; gravity and ignored pairs reach the worlds when Apply runs.
  r.Class<PhysicsSettings, DataAsset>("PhysicsSettings")
      .Field("layers", &PhysicsSettings::layers)
      .Field("gravity2D", &PhysicsSettings::gravity2D)
      .Field("ignoreCollisions", &PhysicsSettings::ignoreCollisions)
      .Method("Apply", &PhysicsSettings::Apply);
}

}  // namespace kitout

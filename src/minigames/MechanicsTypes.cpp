/*
 * Describes the drag, throw, spawn, zone and aiming types to the type registry, giving each a name
 * and pointers to the members it exposes. The names are plain strings, separate from the C++
 * identifiers, so renaming a member in code leaves its registered name as it was.
 */
#include "minigames/MechanicsTypes.h"

#include "minigames/BodyPusher2D.h"
#include "minigames/Collision2DEventSender.h"
#include "minigames/DeactivateEnqueue.h"
#include "minigames/GravityChanger.h"
#include "minigames/GunAim.h"
#include "minigames/MouseDrag.h"
#include "minigames/MouseDragWithDirection.h"
#include "minigames/MoveToTarget.h"
#include "minigames/ObjectSpawner.h"
#include "minigames/OnApplyDamage.h"
#include "minigames/OnDeadAction.h"
#include "minigames/ShootObject.h"
#include "minigames/TrajectoryController.h"
#include "minigames/WeaponShooter.h"
#include "minigames/ZoneEnterDisable.h"
#include "minigames/ZoneEnterSpawn.h"
#include "platform/data/Template.h"
#include "platform/data/TypeRegistry.h"
#include "platform/render/LineRenderer.h"

namespace kitout {

// Each chain opens with a type and hangs its members on it. A field added to one of these classes
// stays unknown to the registry until it is listed here as well.
void RegisterMechanicsTypes(TypeRegistry& r) {
  r.Record<PositionDirection>("PositionDirection")
      .Field("position", &PositionDirection::position)
      .Field("direction", &PositionDirection::direction);
  r.Class<MouseDrag>("MouseDrag")
      .Field("offset", &MouseDrag::offset)
      .Field("objPosition", &MouseDrag::objPosition, true);
  r.Class<MouseDragWithDirection>("MouseDragWithDirection")
      .Field("springStiffness", &MouseDragWithDirection::springStiffness)
      .Field("springDamping", &MouseDragWithDirection::springDamping)
      .Field("springMass", &MouseDragWithDirection::springMass)
      .Field("offset", &MouseDragWithDirection::offset)
      .Field("onMouseDrag", &MouseDragWithDirection::onMouseDrag)
      .Field("onMouseRelease", &MouseDragWithDirection::onMouseRelease)
      .Field("onMouseDown", &MouseDragWithDirection::onMouseDown);
  r.Class<ShootObject>("ShootObject")
      .Field("velocityMultiplier", &ShootObject::velocityMultiplier)
      .Method("ThrowObject", &ShootObject::ThrowObject);
  // The velocity is exposed twice through the same setter: as a property with a getter, and as a
  // method that can be called by name.
  r.Class<TrajectoryController>("TrajectoryController")
      .Field("line", &TrajectoryController::line)
      .Field("resolution", &TrajectoryController::resolution)
      .Field("velocityMultiplier", &TrajectoryController::velocityMultiplier)
      .Field("linecastResolution", &TrajectoryController::linecastResolution)
      .Field("canHit", &TrajectoryController::canHit)
      .Property("Velocity", &TrajectoryController::Velocity, &TrajectoryController::SetVelocity)
      .Method("SetVelocity", &TrajectoryController::SetVelocity);
  // The nested struct is registered under its bare name, without ObjectSpawner in front, so that
  // name must not clash with another registered type.
  r.Record<ObjectSpawner::ObjectsData>("ObjectsData")
      .Field("maxQuantity", &ObjectSpawner::ObjectsData::maxQuantity)
      .Field("name", &ObjectSpawner::ObjectsData::name)
      .Field("itemTemplate", &ObjectSpawner::ObjectsData::itemTemplate);
  // Instance is passed as a function, not called, so no spawner has to exist while types are being
  // registered.
  r.Class<ObjectSpawner>("ObjectSpawner")
      .Field("objectsDataArray", &ObjectSpawner::objectsDataArray)
      .StaticValue("Instance", &ObjectSpawner::Instance);
  r.Class<ZoneEnterSpawn>("ZoneEnterSpawn")
      .Field("spawnItemName", &ZoneEnterSpawn::spawnItemName)
      .Field("spawnQty", &ZoneEnterSpawn::spawnQty)
      .Field("coolDownTime", &ZoneEnterSpawn::coolDownTime);
  r.Class<DeactivateEnqueue>("DeactivateEnqueue").Field("itemName", &DeactivateEnqueue::itemName);
  r.Class<ZoneEnterDisable>("ZoneEnterDisable");
  r.Class<BodyPusher2D>("BodyPusher2D")
      .Field("forceMagnitude", &BodyPusher2D::forceMagnitude)
      .Field("forceDirection", &BodyPusher2D::forceDirection);
  // Both fields are applied when a body enters. The gravity scale of 1 given back on exit is fixed
  // in the code and cannot be set here.
  r.Class<GravityChanger>("GravityChanger")
      .Field("gravityScale", &GravityChanger::gravityScale)
      .Field("drag", &GravityChanger::drag);
  // Registered without members: the receiver is private run-time state, set by Awake or Register.
  r.Class<Collision2DEventSender>("Collision2DEventSender");
  r.Class<MoveToTarget>("MoveToTarget")
      .Field("animationCurve", &MoveToTarget::animationCurve)
      .Field("duration", &MoveToTarget::duration)
      .Field("objectToMove", &MoveToTarget::objectToMove)
      .Method("MoveTo", &MoveToTarget::MoveTo);
  r.Class<WeaponShooter>("WeaponShooter").Field("weapon", &WeaponShooter::weapon);
  // Only the setup is exposed; the rest rotations and the current angle are run-time state that
  // Start fills in. minAngle must not be greater than maxAngle, because std::clamp requires
  // ordered bounds.
  r.Class<GunAim>("GunAim")
      .Field("weapon", &GunAim::weapon)
      .Field("alsoTurn", &GunAim::alsoTurn)
      .Field("minAngle", &GunAim::minAngle)
      .Field("maxAngle", &GunAim::maxAngle);
  r.Class<OnApplyDamage, DamageReceiver>("OnApplyDamage").Field("onDamage", &OnApplyDamage::onDamage);
  // The field onDead and the method OnDead differ only in the case of their first letter, so both
  // spellings must be kept exactly.
  r.Class<OnDeadAction>("OnDeadAction").Field("onDead", &OnDeadAction::onDead).Method("OnDead", &OnDeadAction::OnDead);
}

}  // namespace kitout

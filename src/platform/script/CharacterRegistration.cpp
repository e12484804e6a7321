/*
 * Describes the character, inventory and transition types to the type registry, tying each text
 * name to a C++ member, accessor or method. An enum comes ahead of the record or class it belongs
 * with. The names are separate strings, so renaming a C++ member does not change the name that
 * data uses, while editing a string does.
 */
#include "platform/script/CharacterRegistration.h"

#include "platform/animation/AnimationClipData.h"
#include "platform/animation/AnimationPlayer.h"
#include "platform/data/Template.h"
#include "platform/data/TypeRegistry.h"
#include "platform/script/Character.h"
#include "platform/script/CharacterAnimator.h"
#include "platform/script/CharacterEquipment.h"
#include "platform/script/Inventory.h"
#include "platform/script/ItemPickup.h"
#include "platform/script/LocalizedString.h"
#include "platform/script/SceneTransition.h"
#include "platform/script/TargetCharacter.h"
#include "platform/script/TouchStick.h"
#include "platform/ui/RectTransform.h"

namespace kitout {

void RegisterCharacterTypes(TypeRegistry& r) {
  // The nested enum gets a flat name of its own, apart from the TargetCharacter record that holds
  // it.
  r.Enum<TargetCharacter::Target>("TargetCharacterKind")
      .Member("Player", TargetCharacter::Target::Player)
      .Member("Self", TargetCharacter::Target::Self)
      .Member("Object", TargetCharacter::Target::Object);
  r.Record<TargetCharacter>("TargetCharacter")
      .Field("target", &TargetCharacter::target)
      .Field("object", &TargetCharacter::object);

  // Writes to isControllable go through SetControllable rather than to a field, and the same
  // setter is offered as a method. isGrounded has only a getter, so it is registered without a way
  // to write it.
  r.Class<Character>("Character")
      .Field("speed", &Character::speed)
      .Field("gravity", &Character::gravity)
      .Field("maxFallSpeed", &Character::maxFallSpeed)
      .Field("angularSpeed", &Character::angularSpeed)
      .Field("faceMovement", &Character::faceMovement)
      .Property("isControllable", &Character::IsControllable, &Character::SetControllable)
      .Property("isGrounded", &Character::IsGrounded)
      .Method("Stop", &Character::Stop)
      .Method("SetControllable", &Character::SetControllable)
      .Method("SetDirectionalMovement", &Character::SetDirectionalMovement)
      .StaticValue("Player", &Character::Player);
  // Names Character as its base and adds no members of its own here.
  r.Class<PlayerCharacter, Character>("PlayerCharacter");

  r.Enum<TouchStickMode>("TouchStickMode")
      .Member("Automatic", TouchStickMode::Automatic)
      .Member("ForcedOn", TouchStickMode::ForcedOn)
      .Member("ForcedOff", TouchStickMode::ForcedOff);
  r.Class<TouchStick>("TouchStick")
      .Field("mode", &TouchStick::mode)
      .Field("radius", &TouchStick::radius)
      .Field("deadZone", &TouchStick::deadZone)
      .Field("knobRange", &TouchStick::knobRange)
      .Field("knob", &TouchStick::knob);

  r.Enum<CharacterAnimationLayer>("CharacterAnimationLayer")
      .Member("Layer1", CharacterAnimationLayer::Layer1)
      .Member("Layer2", CharacterAnimationLayer::Layer2)
      .Member("Layer3", CharacterAnimationLayer::Layer3);
  // Like CharacterState and ItemCatalogue below, it names DataAsset as its base, where
  // CharacterAnimator names none.
  r.Class<AvatarMask, DataAsset>("AvatarMask").Field("bodyParts", &AvatarMask::bodyParts);
  r.Class<CharacterState, DataAsset>("CharacterState")
      .Field("clip", &CharacterState::clip)
      .Field("speed", &CharacterState::speed);
  // SetState and ChangeController are not registered; both are overloaded, so a plain member
  // pointer to either would be ambiguous.
  r.Class<CharacterAnimator>("CharacterAnimator")
      .Field("animation", &CharacterAnimator::animation)
      .Field("useSmartHeadIK", &CharacterAnimator::useSmartHeadIK)
      .Method("ResetControllerToDefault", &CharacterAnimator::ResetControllerToDefault)
      .Method("SetSmartHeadIK", &CharacterAnimator::SetSmartHeadIK);

  // The data name "template" is a C++ keyword that no member can be called, hence itemTemplate
  // behind it.
  r.Record<Item>("Item")
      .Field("uuid", &Item::uuid)
      .Field("name", &Item::name)
      .Field("description", &Item::description)
      .Field("template", &Item::itemTemplate)
      .Field("equipmentType", &Item::equipmentType);
  r.Class<ItemCatalogue, DataAsset>("ItemCatalogue")
      .Field("equipmentTypes", &ItemCatalogue::equipmentTypes)
      .Field("items", &ItemCatalogue::items);
  r.Record<ItemHolder>("ItemHolder").Field("uuid", &ItemHolder::uuid);
  r.Record<EquipmentSlot>("EquipmentSlot")
      .Field("equipmentType", &EquipmentSlot::equipmentType)
      .Field("itemID", &EquipmentSlot::itemID)
      .Field("isEquipped", &EquipmentSlot::isEquipped);
  // Changes made through these methods are announced to the inventory's listeners; writing the
  // slots field directly announces nothing.
  r.Class<CharacterEquipment>("CharacterEquipment")
      .Field("slots", &CharacterEquipment::slots)
      .Method("Equip", &CharacterEquipment::Equip)
      .Method("Unequip", &CharacterEquipment::Unequip)
      .Method("UnequipType", &CharacterEquipment::UnequipType);
  r.Class<ItemPickup>("ItemPickup")
      .Field("item", &ItemPickup::item)
      .Field("destroyOnPickup", &ItemPickup::destroyOnPickup);

  // The key is registered as a field, while text comes from a getter with no setter beside it.
  r.Record<LocString>("LocString").Field("key", &LocString::key).Property("text", &LocString::Text);

  r.Enum<ColorFade::Phase>("ColorFadePhase")
      .Member("Idle", ColorFade::Phase::Idle)
      .Member("Covering", ColorFade::Phase::Covering)
      .Member("Loading", ColorFade::Phase::Loading)
      .Member("Uncovering", ColorFade::Phase::Uncovering)
      .Member("Done", ColorFade::Phase::Done);
  // The phase has a getter only, so it is exposed for reading.
  r.Class<ColorFade>("ColorFade").Property("phase", &ColorFade::GetPhase);
}

}  // namespace kitout

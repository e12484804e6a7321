/*
 * Describes the uniform types to the registry, so that their fields, methods and instances can be
 * reached by text name. Each chain opens one type and adds its members, and the Mark calls then
 * refer to some of those fields by the same names. The names are data rather than code: the
 * compiler does not check them, and changing one cuts off whatever still uses the old text.
 */
#include "uniforms/UniformsTypes.h"

#include "platform/data/TypeRegistry.h"
#include "platform/script/ActionList.h"
#include "platform/script/LocalVariables.h"
#include "uniforms/CharacterUniformsController.h"
#include "uniforms/CollectableSpawner.h"
#include "uniforms/EnableByUniformType.h"
#include "uniforms/FirstWornPopup.h"
#include "uniforms/OutfitLook.h"
#include "uniforms/PlayerCharacterCustom.h"
#include "uniforms/UniformDisplayController.h"
#include "uniforms/UniformSelector.h"
#include "uniforms/UniformTypeAttribute.h"
#include "uniforms/UniformWornColors.h"
#include "uniforms/UniformsData.h"
#include "uniforms/UniformsTypesDatabase.h"

namespace kitout {

void RegisterUniformsTypes(TypeRegistry& r) {
  using Uniform = UniformsData::Uniform;
  // Item asserts on an index outside its range, so the indexer is given Count as well, which tells
  // where that range ends.
  r.Record<Uniform>("Uniform", "Kitout.UniformsData.Uniform")
      .Field("type", &Uniform::type)
      .Field("items", &Uniform::items)
      .Property("Count", &Uniform::Count)
      .Indexer(&Uniform::Item, &Uniform::Count)
      .Method("Contains", &Uniform::Contains);
  // Instance is handed over as a function, not called here, so the asset need not be loaded when
  // registration runs.
  r.Class<UniformsData>("UniformsData")
      .Field("uniforms", &UniformsData::uniforms)
      .StaticValue("Instance", &UniformsData::Instance);
  r.Class<UniformsTypesDatabase>("UniformsTypesDatabase")
      .Field("uniformTypes", &UniformsTypesDatabase::uniformTypes)
      .StaticValue("Instance", &UniformsTypesDatabase::Instance);

  // The same string is reachable under two names that differ only in the case of the first letter:
  // the field "uniformType" and the read-only getter "UniformType".
  r.Class<UniformSelector>("UniformSelector")
      .Field("uniformType", &UniformSelector::uniformType)
      .Field("eventName", &UniformSelector::eventName)
      .Property("UniformType", &UniformSelector::UniformType)
      .Method("DispatchSetUniformEvent", &UniformSelector::DispatchSetUniformEvent);
  r.Class<CollectableSpawner>("CollectableSpawner")
      .Field("onUniformSelectedEventName", &CollectableSpawner::onUniformSelectedEventName);
  r.Class<CharacterUniformsController>("CharacterUniformsController")
      .Field("uniformsParentNames", &CharacterUniformsController::uniformsParentNames)
      .Field("localVariables", &CharacterUniformsController::localVariables)
      .Field("onUniformSet", &CharacterUniformsController::onUniformSet)
      .Field("equippedValidItemActions", &CharacterUniformsController::equippedValidItemActions)
      .Field("equippedInvalidItemActions", &CharacterUniformsController::equippedInvalidItemActions)
      .Field("maxFailCountsVariable", &CharacterUniformsController::maxFailCountsVariable)
      .Method("ValidateEquippedItems", &CharacterUniformsController::ValidateEquippedItems)
      .Method("Failed", &CharacterUniformsController::Failed)
      .Method("UpdateReferences", &CharacterUniformsController::UpdateReferences);
  r.Class<EnableByUniformType>("EnableByUniformType")
      .Field("onUniformSet", &EnableByUniformType::onUniformSet)
      .Field("uniformType", &EnableByUniformType::uniformType)
      .Field("onSameUniformType", &EnableByUniformType::onSameUniformType);
  // The second template argument names the base class; no members of the derived class are
  // registered here.
  r.Class<PlayerCharacterCustom, PlayerCharacter>("PlayerCharacterCustom");

  // Each pair must repeat the registered type and field name letter for letter. A misspelt pair
  // still compiles, but the field it was meant for stays unmarked.
  UniformTypeAttribute::Mark("Uniform", "type");
  UniformTypeAttribute::Mark("UniformSelector", "uniformType");
  UniformTypeAttribute::Mark("EnableByUniformType", "uniformType");

  using Display = UniformDisplayController;
  // Equipped is not registered, so it is not reachable by name through this record and starts as
  // false.
  r.Record<Display::UniformItem>("UniformDisplayController.UniformItem")
      .Field("itemHolder", &Display::UniformItem::itemHolder)
      .Field("itemMeshes", &Display::UniformItem::itemMeshes);
  r.Record<Display::UniformData>("UniformDisplayController.UniformData")
      .Field("uniformType", &Display::UniformData::uniformType)
      .Field("uniformItems", &Display::UniformData::uniformItems)
      .Field("uniformDisplayObject", &Display::UniformData::uniformDisplayObject);
  // Of the methods, DisableAll and SetCurrentUniform can be called by name; the equip, unequip and
  // event handlers are not registered.
  r.Class<Display>("UniformDisplayController")
      .Field("uniformData", &Display::uniformData)
      .Field("disabledColor", &Display::disabledColor)
      .Field("enabledColor", &Display::enabledColor)
      .Field("onUniformSet", &Display::onUniformSet)
      .Field("onUniformSelected", &Display::onUniformSelected)
      .Method("DisableAll", &Display::DisableAll)
      .Method("SetCurrentUniform", &Display::SetCurrentUniform)
      .StaticValue("Instance", &Display::Instance);

  r.Record<UniformWornColors::WornColor>("UniformWornColors.WornColor")
      .Field("uniformType", &UniformWornColors::WornColor::uniformType)
      .Field("color", &UniformWornColors::WornColor::color);
  // This onUniformSet is a separate string from the fields of that name on the other types. It has
  // to equal the eventName that UniformSelector raises, or the component never hears of the
  // choice.
  r.Class<UniformWornColors>("UniformWornColors")
      .Field("onUniformSet", &UniformWornColors::onUniformSet)
      .Field("wornColors", &UniformWornColors::wornColors);
  // The full dotted name is needed, since IsMarked compares whole strings and "WornColor" alone
  // would not match.
  UniformTypeAttribute::Mark("UniformWornColors.WornColor", "uniformType");
  r.Class<OutfitLook>("OutfitLook").Field("model", &OutfitLook::model);
  r.Class<FirstWornPopup>("FirstWornPopup")
      .Field("onUniformSet", &FirstWornPopup::onUniformSet)
      .Field("keyPrefix", &FirstWornPopup::keyPrefix)
      .Field("titleTag", &FirstWornPopup::titleTag)
      .Field("descriptionTag", &FirstWornPopup::descriptionTag)
      .Field("buttonTag", &FirstWornPopup::buttonTag)
      .Field("priority", &FirstWornPopup::priority);
}

}  // namespace kitout

/*
 * Asks for a greeting pop-up when the player puts on a fitting piece of the chosen uniform for the
 * first time. OnUniformSet prepares the type and store key and re-arms m_greeted; OnEquip then
 * filters the announcements and consults the store.
 */
#include "uniforms/FirstWornPopup.h"

#include "core/EventManager.h"
#include "platform/script/Character.h"
#include "platform/script/Inventory.h"
#include "platform/storage/StorageSystem.h"
#include "ui/InfoPopup.h"
#include "uniforms/UniformEvents.h"
#include "uniforms/UniformsData.h"

namespace kitout {

void FirstWornPopup::Awake() {
  m_onEquip = Inventory::Current().eventOnEquip.Add(this, &FirstWornPopup::OnEquip);
  if (EventManager* bus = EventManager::Instance())
    bus->RegisterForEvent<&FirstWornPopup::OnUniformSet>(onUniformSet, this);
}

void FirstWornPopup::OnDestroy() {
  EventManager::UnRegisterForEvent<&FirstWornPopup::OnUniformSet>(onUniformSet, this);
  if (Inventory* inventory = Inventory::Find()) inventory->eventOnEquip.Remove(m_onEquip);
}

void FirstWornPopup::OnUniformSet(const BaseEvent& event) {
  if (const std::string* chosen = uniforms::ChosenUniformType(event, "FirstWornPopup", Owner())) {
    m_uniformType = *chosen;
    m_storeKey = keyPrefix + m_uniformType;
    // Re-armed on each choice, even of the same uniform; the stored key still stops a second
    // greeting.
    m_greeted = false;
  }
}

void FirstWornPopup::OnEquip(SceneObject* character, int32_t itemUuid) {
  if (m_uniformType.empty() || m_greeted) return;
  const Character* player = Character::Player();
  if (!player || player->Owner() != character) return;
  const UniformsData* catalogue = UniformsData::Instance();
  if (!catalogue || !catalogue->ValidateItem(m_uniformType, itemUuid)) return;
  StorageSystem* storage = StorageSystem::Current();
  if (!storage) return;
  KeyValueStore& store = storage->Store();
  const std::string& key = m_storeKey;
  // Set before the key is looked up, so the store is asked at most once per choice. The returns
  // above leave it false, so a later equip tries again, for instance when there was no storage
  // yet.
  m_greeted = true;
  if (store.HasKey(key)) return;
  store.SetInt(key, 1);

  InfoPopup::Request(InfoPopup::Make(titleTag.LocalizedText(), descriptionTag.LocalizedText(),
                                     UniformsData::PiecePictureName(m_uniformType, itemUuid), buttonTag.LocalizedText(),
                                     priority));
}

}  // namespace kitout

#pragma once
// FirstWornPopup: the first time ever that the player wears a right piece of a uniform, a pop-up
// greets the new uniform (its title and text from the texts table, the worn piece's picture from the
// interface atlas under "<uniform type>_<slot>"). The moment is kept in the key-value store under
// keyPrefix + the uniform type, so each uniform greets once across runs. The request goes through the
// pop-up window, so it waits in its queue while the run holds pop-ups back.
//
// Listens to the uniform-selected event (onUniformSet) and to the inventory's equip announcements
// from creation to destruction. Equips before a choice, of another uniform's piece or by another
// character are ignored. Main thread only.
#include <cstdint>
#include <string>

#include "localization/LocalizationData.h"
#include "platform/engine/Component.h"
#include "platform/engine/Delegate.h"

namespace kitout {

class BaseEvent;

class FirstWornPopup final : public Component {
 public:
  static constexpr const char* kDefaultKeyPrefix = "FirstWorn-";

  std::string onUniformSet;
  std::string keyPrefix = kDefaultKeyPrefix;
  LocalizationData::LocalizationTagId titleTag;
  LocalizationData::LocalizationTagId descriptionTag;
  LocalizationData::LocalizationTagId buttonTag;
  int32_t priority = 0;

  void OnEquip(SceneObject* character, int32_t itemUuid);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void OnUniformSet(const BaseEvent& event);

  std::string m_uniformType;
  std::string m_storeKey;  // keyPrefix + the uniform, made once when it is chosen (a piece worn builds nothing)
  bool m_greeted = false;  // the uniform already had its greeting (this run or before)
  ListenerId m_onEquip = 0;
};

}  // namespace kitout

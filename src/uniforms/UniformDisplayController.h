#pragma once
// UniformDisplayController: the checklist of the chosen uniform's pieces. A piece is drawn in
// disabledColor until the player character wears its item, then in enabledColor; the first equip of a
// piece (again after an unequip) punches the scale of its first mesh's node.
//
// Each equip re-colours every piece of the shown uniform from the player character's actual
// equipment (so an item of another uniform still refreshes the colours, but punches nothing); an
// unequip greys the pieces of that item. The uniform-selected event (a StringEvent with the type)
// activates the chosen entry's display and runs onUniformSelected; other displays stay as they are.
// Before any choice the first entry is the one coloured, and its display is not activated.
//
// Subscriptions (the event bus and the inventory's announcements) are made when the component is
// created and dropped when it is destroyed. An empty uniformData is a configuration error: it is
// logged and the display then does nothing. Main thread only; the punch runs on the tweens.
#include <cstdint>
#include <string>
#include <vector>

#include "core/LazySingleton.h"
#include "effects/MeshProperties.h"
#include "platform/data/CallbackList.h"
#include "platform/data/Color.h"
#include "platform/engine/Delegate.h"
#include "platform/engine/Ref.h"
#include "platform/script/Inventory.h"

namespace kitout {

class BaseEvent;

class UniformDisplayController : public LazySingleton<UniformDisplayController> {
 public:
  struct UniformItem {
    ItemHolder itemHolder;
    std::vector<MeshProperties> itemMeshes;
    bool Equipped = false;

    int32_t Uuid() const { return itemHolder.uuid; }
    void ApplyColor(const Color& color);
    void ApplyEquipAnimation() const;
  };

  struct UniformData {
    std::string uniformType;
    std::vector<UniformItem> uniformItems;
    Ref<SceneObject> uniformDisplayObject;

    const std::string& UniformType() const { return uniformType; }
    std::vector<UniformItem>& Items() { return uniformItems; }
    const std::vector<UniformItem>& Items() const { return uniformItems; }

    void ApplyColorToAllItems(const Color& color);
    void ApplyColorToItem(int32_t itemUuid, const Color& color);
    void ApplyEquipAnimationToItem(int32_t itemUuid);
    void SetItemEquipped(int32_t itemUuid, bool equipped);
    void Enable();
  };

  static constexpr float kPunchDuration = 0.2f;
  static constexpr int32_t kPunchVibrato = 10;
  static constexpr float kPunchElasticity = 1.0f;
  static constexpr const char* kNoUniforms = "UniformDisplayController: uniformData is empty; there is no uniform to show";

  std::vector<UniformData> uniformData;
  Color disabledColor = colors::kWhite;
  Color enabledColor = colors::kWhite;
  std::string onUniformSet;
  CallbackList<> onUniformSelected;

  // The uniform on display (nullptr only when uniformData is empty).
  UniformData* CurrentUniform();

  void DisableAll();
  void OnUniformSet(const BaseEvent& event);
  void SetCurrentUniform(const std::string& newUniform);
  void OnEquip(SceneObject* character, int32_t itemUuid);
  void OnUnEquip(SceneObject* character, int32_t itemUuid);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  // An index into uniformData: the entries may be reallocated by designers' data, an index stays valid.
  size_t _currentUniform = 0;
  ListenerId m_onEquip = 0;
  ListenerId m_onUnequip = 0;
};

}  // namespace kitout

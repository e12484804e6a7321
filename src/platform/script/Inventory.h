#pragma once
// The inventory: the item catalogue (designer data), item holders, the equip and unequip
// announcements of every character, and the inventory's own currency.
//
// The catalogue is the data asset at Inventory::kCataloguePath ("Inventory/Items"), loaded on first
// use (tests and tools may set another). Items are known by an integer uuid; each has a name, a
// template that is copied into the scene where the item lies (a copy with an ItemPickup equips the
// item on the character that touches it) and an equipment type naming the slot it is worn in.
// Reading the catalogue reports, with the file and JSON pointer, an item whose uuid repeats an
// earlier one (the earlier one is kept) or whose equipment type is not listed.
//
// Announcements (character object, item uuid) go to every listener; a listener added with an owner
// (Add(owner, fn), or a component's method) is dropped once its owner is freed. The currency is a
// whole number that never goes below zero; it lives for the run. Inventory is the state of one
// Engine run (added on first use). Main thread only.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/data/DataAsset.h"
#include "platform/engine/Delegate.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Ref.h"

namespace kitout {

class Template;
class Transform;

struct Item {
  int32_t uuid = 0;
  std::string name;
  std::string description;
  Template* itemTemplate = nullptr;  // "template" in content
  std::string equipmentType;         // the slot it is worn in
};

class ItemCatalogue final : public DataAsset {
 public:
  std::vector<std::string> equipmentTypes;  // the slots of every character's equipment, in order
  std::vector<Item> items;

  const Item* Find(int32_t uuid) const;
  void OnAfterLoad() override;
};

// A designer reference to one catalogue item, by uuid (0 names none).
struct ItemHolder {
  int32_t uuid = 0;
  const Item* Get() const;
  explicit operator bool() const { return Get() != nullptr; }
};

class Inventory final : public EngineSystem {
 public:
  static constexpr const char* kCataloguePath = "Inventory/Items";

  // The inventory of the running engine, added on first use.
  static Inventory& Current();
  static Inventory* Find();

  // The catalogue (loaded on first use from kCataloguePath; none when there is no such file).
  const ItemCatalogue* Catalogue();
  void SetCatalogue(ItemCatalogue* catalogue);
  const Item* FindItem(int32_t uuid);

  // A copy of the item's template at the root (or under `parent`), or nullptr for an unknown item or
  // one without a template. An ItemPickup on its root is set to the item.
  SceneObject* InstantiateItem(int32_t uuid, Transform* parent = nullptr);

  // (character object, item uuid)
  Delegate<void(SceneObject*, int32_t)> eventOnEquip;
  Delegate<void(SceneObject*, int32_t)> eventOnUnequip;

  int32_t Currency() const { return m_currency; }
  // Adds (a negative amount subtracts); the balance stays at zero or above. Announces a change.
  void AddCurrency(int32_t amount);
  // Subtracts when there is enough and returns true; otherwise changes nothing.
  bool SubtractCurrency(int32_t amount);
  Delegate<void(int32_t)> eventOnCurrencyChange;

 private:
  void SetBalance(int64_t balance);

  Ref<ItemCatalogue> m_catalogue;
  bool m_catalogueTried = false;
  int32_t m_currency = 0;
};

}  // namespace kitout

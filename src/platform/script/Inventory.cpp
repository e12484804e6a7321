/*
 * Resolves item uuids through a lazily loaded catalogue, copies item templates into the scene and
 * keeps a currency balance. Lookups from ItemHolder, FindItem and InstantiateItem all pass through
 * Catalogue(), which loads the asset at most once. Both currency methods end in SetBalance, the
 * one place that changes the balance and announces it.
 */
#include "platform/script/Inventory.h"

#include <algorithm>
#include <limits>

#include "platform/data/Concat.h"
#include "platform/data/Instantiate.h"
#include "platform/data/Resources.h"
#include "platform/data/Template.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/script/ItemPickup.h"

namespace kitout {

const Item* ItemCatalogue::Find(int32_t uuid) const {
  // Scans front to back, so the first of two items with the same uuid wins, as OnAfterLoad
  // reports.
  for (const Item& item : items)
    if (item.uuid == uuid) return &item;
  return nullptr;
}

void ItemCatalogue::OnAfterLoad() {
  const std::string file = Concat({ResourcePath(), ".asset.json"});
  for (size_t i = 0; i < items.size(); ++i) {
    const Item& item = items[i];
    const std::string at = Concat({file, "#/fields/items/", std::to_string(i)});
    // Looks at earlier entries only, so a repeat is reported at the later one: uuids 5, 7, 5 give
    // one report, at index 2, naming index 0.
    for (size_t j = 0; j < i; ++j)
      if (items[j].uuid == item.uuid) {
        Log::Error(Concat({at, "/uuid: item uuid ", std::to_string(item.uuid), " is already used by /fields/items/",
                           std::to_string(j), "; the first one is kept"}),
                   this);
        break;
      }
    // An empty type list turns this check off, and an item without a type passes it.
    if (!equipmentTypes.empty() && !item.equipmentType.empty() &&
        std::find(equipmentTypes.begin(), equipmentTypes.end(), item.equipmentType) == equipmentTypes.end())
      Log::Error(Concat({at, "/equipmentType: '", item.equipmentType, "' is not one of the equipment types"}), this);
  }
}

const Item* ItemHolder::Get() const {
  Inventory* inventory = Inventory::Find();
  // Current() needs a running engine, so without one the holder resolves to nullptr.
  if (!inventory && Engine::Current()) inventory = &Inventory::Current();
  return inventory && uuid != 0 ? inventory->FindItem(uuid) : nullptr;
}

Inventory* Inventory::Find() { return Engine::FindCurrentSystem<Inventory>(); }
Inventory& Inventory::Current() { return Engine::CurrentSystem<Inventory>(); }

const ItemCatalogue* Inventory::Catalogue() {
  if (ItemCatalogue* c = m_catalogue.Get()) return c;
  if (!m_catalogueTried) {
    // Set before loading, so a missing catalogue is not looked for again on each lookup.
    m_catalogueTried = true;
    m_catalogue = Resources::Current().Load<ItemCatalogue>(kCataloguePath);
  }
  return m_catalogue.Get();
}

void Inventory::SetCatalogue(ItemCatalogue* catalogue) {
  m_catalogue = catalogue;
  // Also covers a null catalogue: it stays unset instead of being replaced by the default asset.
  m_catalogueTried = true;
}

const Item* Inventory::FindItem(int32_t uuid) {
  const ItemCatalogue* c = Catalogue();
  return c ? c->Find(uuid) : nullptr;
}

SceneObject* Inventory::InstantiateItem(int32_t uuid, Transform* parent) {
  const Item* item = FindItem(uuid);
  if (!item || !item->itemTemplate) return nullptr;
  SceneObject* copy = Instantiate(*item->itemTemplate, parent);
  if (copy)
    if (auto* pickup = copy->GetComponent<ItemPickup>()) pickup->item.uuid = uuid;
  return copy;
}

void Inventory::SetBalance(int64_t balance) {
  // The sum arrives in 64 bits, so 2147483647 + 1 is clamped to 2147483647 instead of overflowing.
  balance = std::clamp<int64_t>(balance, 0, std::numeric_limits<int32_t>::max());
  if (balance == m_currency) return;
  m_currency = static_cast<int32_t>(balance);
  eventOnCurrencyChange.Invoke(m_currency);
}

void Inventory::AddCurrency(int32_t amount) { SetBalance(int64_t{m_currency} + amount); }

bool Inventory::SubtractCurrency(int32_t amount) {
  // A negative amount is refused because subtracting it would add currency.
  if (amount < 0 || amount > m_currency) return false;
  SetBalance(int64_t{m_currency} - amount);
  return true;
}

}  // namespace kitout

/*
 * Answers questions about uniforms by linear scans: GetUniform finds the entry of a type, and the
 * counting and validating methods then test items with Contains. OnAfterLoad reports bad entries
 * but leaves them in the lists, so the look-ups still meet holders that name no item, and Contains
 * refuses those.
 */
#include "uniforms/UniformsData.h"

#include "platform/data/Concat.h"
#include "platform/engine/Assert.h"
#include "platform/engine/Log.h"

namespace kitout {

const ItemHolder& UniformsData::Uniform::Item(int32_t index) const {
  // The test for negative values matters because the cast below would turn -1 into a huge index.
  KITOUT_ASSERT(index >= 0 && index < Count(), "Uniform::Item: index out of range");
  return items[static_cast<size_t>(index)];
}

bool UniformsData::Uniform::Contains(int32_t itemID) const {
  // The uuid is compared first; the catalogue is only asked whether a matching holder names an item.
  for (const ItemHolder& holder : items)
    if (holder.uuid == itemID && holder.Get()) return true;
  return false;
}

const UniformsData::Uniform* UniformsData::GetUniform(std::string_view uniformType) const {
  for (const Uniform& u : uniforms)
    if (u.type == uniformType) return &u;
  return nullptr;
}

// An item shared by two uniforms is credited to the earlier entry; to ask about a particular
// uniform, use ValidateItem with its type.
const UniformsData::Uniform* UniformsData::GetUniformOfItem(int32_t itemUuid) const {
  for (const Uniform& u : uniforms)
    if (u.Contains(itemUuid)) return &u;
  return nullptr;
}

bool UniformsData::PiecePictureNameInto(std::string& out, std::string_view uniformType, int32_t itemUuid) {
  // Cleared before the look-up so that a failed call leaves no name from an earlier one. For the
  // same reason uniformType must not be a view into `out`.
  out.clear();
  // The holder is a temporary, so the item it points to must not depend on the holder's lifetime.
  const Item* item = ItemHolder{itemUuid}.Get();
  if (!item) return false;
  out.append(uniformType).append("_").append(item->equipmentType);
  return true;
}

std::string UniformsData::PiecePictureName(std::string_view uniformType, int32_t itemUuid) {
  const Item* item = ItemHolder{itemUuid}.Get();
  return item ? Concat({uniformType, "_", item->equipmentType}) : std::string();
}

int32_t UniformsData::GetUniformItemsCount(std::string_view uniformType) const {
  const Uniform* u = GetUniform(uniformType);
  return u ? u->Count() : 0;
}

bool UniformsData::ValidateItem(std::string_view uniformType, int32_t itemUuid) const {
  const Uniform* u = GetUniform(uniformType);
  return u && u->Contains(itemUuid);
}

bool UniformsData::ValidateItem(std::string_view uniformType, const EquipmentSlot& item) const {
  const Uniform* u = GetUniform(uniformType);
  return u && u->Contains(item.itemID) && item.isEquipped;
}

bool UniformsData::ItemIsFromUniform(std::string_view uniformType, const EquipmentSlot& item) const {
  const Uniform* u = GetUniform(uniformType);
  return u && u->Contains(item.itemID);
}

// With uniform items 1 and 2, and slots 1 (equipped), 5 (equipped) and 7 (not equipped), the
// result is 1: only item 5 is both worn and foreign.
int32_t UniformsData::CountOfWrongItems(std::string_view uniformType, std::span<const EquipmentSlot> items) const {
  const Uniform* u = GetUniform(uniformType);
  if (!u) return 0;
  int32_t wrong = 0;
  for (const EquipmentSlot& s : items)
    if (s.isEquipped && !u->Contains(s.itemID)) ++wrong;
  return wrong;
}

// For a known type this and CountOfWrongItems add up to the number of equipped slots. For an
// unknown type both are 0, so no wrong items does not prove a right outfit.
int32_t UniformsData::ValidateItems(std::string_view uniformType, std::span<const EquipmentSlot> items) const {
  const Uniform* u = GetUniform(uniformType);
  if (!u) return 0;
  int32_t right = 0;
  for (const EquipmentSlot& s : items)
    if (s.isEquipped && u->Contains(s.itemID)) ++right;
  return right;
}

void UniformsData::OnAfterLoad() {
  const std::string file = Concat({ResourcePath(), ".asset.json#/fields/uniforms/"});
  for (size_t i = 0; i < uniforms.size(); ++i) {
    const Uniform& u = uniforms[i];
    // For example, the third item of the second uniform is reported under
    // "uniforms/1/items/2/uuid", as both indices count from 0.
    const std::string at = Concat({file, std::to_string(i)});
    if (u.type.empty()) Log::Error(Concat({at, "/type: a uniform needs a type"}), this);
    for (size_t j = 0; j < u.items.size(); ++j)
      if (!u.items[j])
        Log::Error(Concat({at, "/items/", std::to_string(j), "/uuid: no item with uuid ",
                           std::to_string(u.items[j].uuid), " in the inventory catalogue"}),
                   this);
  }
}

}  // namespace kitout

#pragma once
// UniformsData: the uniform catalogue, a designer data asset reached through Instance(). Each entry
// names a uniform type (a plain string, compared exactly and case-sensitively) and the inventory items
// that belong to it; look-ups take the first entry of a type in list order, so a repeated type is
// never seen. The catalogue judges equipment: an equipped item is right when it belongs to the chosen
// uniform, wrong otherwise; a type without an entry judges nothing (counts are 0, validations false).
//
// Reading the asset reports, with its file and JSON pointer, an entry without a type and an item
// holder that names no item of the inventory catalogue; the data is kept as it is. Read-only at run
// time. Main thread only.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/SingletonDataAsset.h"
#include "platform/script/CharacterEquipment.h"
#include "platform/script/Inventory.h"

namespace kitout {

class UniformsData final : public SingletonDataAsset<UniformsData> {
 public:
  class Uniform {
   public:
    std::string type;                // UniformTypeAttribute: one of UniformsTypesDatabase's types
    std::vector<ItemHolder> items;   // in designer order

    int32_t Count() const { return static_cast<int32_t>(items.size()); }
    // An index outside 0..Count()-1 is a programming error.
    const ItemHolder& Item(int32_t index) const;
    // True when some holder's item has uuid `itemID`.
    bool Contains(int32_t itemID) const;
  };

  std::vector<Uniform> uniforms;

  // The first entry of the type, or nullptr.
  const Uniform* GetUniform(std::string_view uniformType) const;
  // The first entry holding the item, or nullptr.
  const Uniform* GetUniformOfItem(int32_t itemUuid) const;
  // The interface's picture name of a piece: "<uniform type>_<slot>" ("Police_Head"); empty for an
  // item the inventory catalogue does not know.
  static std::string PiecePictureName(std::string_view uniformType, int32_t itemUuid);
  // The same name written into `out` (its memory kept from one call to the next); false, `out` empty,
  // for an unknown item.
  static bool PiecePictureNameInto(std::string& out, std::string_view uniformType, int32_t itemUuid);
  int32_t GetUniformItemsCount(std::string_view uniformType) const;
  // The item belongs to the uniform, worn or not.
  bool ValidateItem(std::string_view uniformType, int32_t itemUuid) const;
  // The slot holds an item of the uniform and is equipped.
  bool ValidateItem(std::string_view uniformType, const EquipmentSlot& item) const;
  // The slot holds an item of the uniform, equipped or not.
  bool ItemIsFromUniform(std::string_view uniformType, const EquipmentSlot& item) const;
  // Equipped slots whose item is not of the uniform; 0 for a type without an entry.
  int32_t CountOfWrongItems(std::string_view uniformType, std::span<const EquipmentSlot> items) const;
  // Equipped slots whose item is of the uniform; 0 for a type without an entry.
  int32_t ValidateItems(std::string_view uniformType, std::span<const EquipmentSlot> items) const;

  void OnAfterLoad() override;
};

}  // namespace kitout

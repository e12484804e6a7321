#pragma once
// A fresh engine with the platform and game types registered and Resources reading from a private
// content folder that each test fills: an inventory catalogue of uniform pieces (uuid = 100 × uniform
// + piece, pieces 1..4 worn on Head, Torso, Legs, Feet) and the uniforms catalogue.
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "core/GameModule.h"
#include "platform/PlatformModule.h"
#include "platform/data/Resources.h"
#include "platform/data/TypeRegistry.h"
#include "support/EngineFixture.h"

namespace kitout::test {

class UniformsFixture : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    RegisterPlatformTypes(TypeRegistry::Default());
    RegisterGameModule(engine());
    m_root = tempDir() / "content";
    std::filesystem::create_directories(m_root);
    m_resources = &Resources::Install(engine(), m_root);
    Write("Items/Piece.template.json", R"({"objects": [{"name": "Piece", "components": [
      {"type": "SphereCollider", "fields": {"isTrigger": true, "radius": 0.5}}, {"type": "ItemPickup"}]}]})");
  }

  void Write(std::string_view relative, std::string_view text) {
    std::filesystem::path p = m_root / std::string(relative);
    std::filesystem::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
  }

  // The inventory catalogue: for each uniform number u, items u01..u0n (n = pieces) on the template.
  void WriteItems(const std::vector<std::pair<int, int>>& uniformsAndPieces, bool withTemplate = true) {
    static const char* kSlots[] = {"Head", "Torso", "Legs", "Feet", "Head", "Torso"};
    std::string items;
    for (auto [u, pieces] : uniformsAndPieces)
      for (int i = 1; i <= pieces; ++i) {
        if (!items.empty()) items += ",\n";
        items += R"({"uuid": )" + std::to_string(u * 100 + i) + R"(, "equipmentType": ")" + kSlots[(i - 1) % 6] +
                 "\"" + (withTemplate ? R"(, "template": {"template": "Items/Piece"})" : "") + "}";
      }
    Write("Inventory/Items.asset.json", R"({"type": "ItemCatalogue", "fields": {
      "equipmentTypes": ["Head", "Torso", "Legs", "Feet"], "items": [)" + items + "]}}");
  }

  // The uniforms catalogue: entries (type, item uuids) in order.
  void WriteUniforms(const std::vector<std::pair<std::string, std::vector<int>>>& entries) {
    std::string list;
    for (const auto& [type, uuids] : entries) {
      if (!list.empty()) list += ",\n";
      std::string holders;
      for (int id : uuids) holders += (holders.empty() ? "" : ", ") + std::string(R"({"uuid": )") + std::to_string(id) + "}";
      list += R"({"type": ")" + type + R"(", "items": [)" + holders + "]}";
    }
    Write("Uniforms Data.asset.json", R"({"type": "UniformsData", "fields": {"uniforms": [)" + list + "]}}");
  }

  std::vector<std::string> Errors() const { return m_log->Messages(LogLevel::Error); }

  std::filesystem::path m_root;
  Resources* m_resources = nullptr;
};

}  // namespace kitout::test

#pragma once
// AssetList: assets a scene or template names so that they load with it (and stay loaded while it
// lives), whatever their kind: the front-end can prepare them (upload pictures, open fonts) before
// the first frame, and code can find them by resource path without loading anything mid-level.
#include <memory>
#include <string_view>
#include <vector>

#include "platform/data/Asset.h"
#include "platform/engine/Component.h"

namespace kitout {

class AssetList final : public Component {
 public:
  std::vector<std::shared_ptr<const Asset>> assets;

  // The listed asset loaded from that resource path, or nullptr.
  const Asset* Find(std::string_view resourcePath) const {
    for (const auto& a : assets)
      if (a && a->ResourcePath() == resourcePath) return a.get();
    return nullptr;
  }
};

}  // namespace kitout

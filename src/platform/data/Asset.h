#pragma once
// Asset: the base of everything Resources loads by resource path (data assets, pictures, textures,
// materials, fonts, audio clips, atlases, text files). An asset is an engine object, so designer data
// and Values refer to it by id like any object; content files name it by its resource path.
//
// Lifetime: data assets are owned by Resources for the run. The other kinds are shared (held by
// std::shared_ptr): Resources keeps each one it loaded for the run, and components that use one keep
// it alive too. A Value holds an asset weakly (by id), like any object.
#include <memory>
#include <string>

#include "platform/engine/Object.h"

namespace kitout {

class Asset : public Object, public std::enable_shared_from_this<Asset> {
 public:
  Asset() = default;
  explicit Asset(std::string name) : Object(std::move(name)) {}

  // Resource path it was loaded from ("Folder/Name", without extension); empty for one made in code.
  const std::string& ResourcePath() const { return m_resourcePath; }
  // For loaders outside Resources (tools, tests); Resources sets it on everything it loads.
  void SetResourcePath(std::string path) { m_resourcePath = std::move(path); }

 private:
  std::string m_resourcePath;
};

}  // namespace kitout

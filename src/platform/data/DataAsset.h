#pragma once
// DataAsset: the base of designer-edited data stored in content as *.asset.json. Resources loads each
// asset once per run and owns it; everyone else holds it by Ref or pointer and shares it. Register a
// data asset type with r.Class<MyData, DataAsset>("MyData") and its fields as for any class.
#include "platform/engine/Object.h"

namespace kitout {

class DataAsset : public Object {
 public:
  DataAsset() = default;
  // Resource path it was loaded from ("Folder/Name", without extension), empty for one made in code.
  const std::string& ResourcePath() const { return m_resourcePath; }

  // Called once after every field of the asset has been set from its file (rebuild look-up tables
  // here). Assets it refers to have their fields set, but may still be waiting for their own call.
  virtual void OnAfterLoad() {}

 private:
  friend class Resources;
  std::string m_resourcePath;
};

}  // namespace kitout

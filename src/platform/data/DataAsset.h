#pragma once
// DataAsset: the base of designer-edited data stored in content as *.asset.json. Resources loads each
// asset once per run and owns it; everyone else holds it by Ref or pointer and shares it. Register a
// data asset type with r.Class<MyData, DataAsset>("MyData") and its fields as for any class.
#include "platform/data/Asset.h"

namespace kitout {

class DataAsset : public Asset {
 public:
  DataAsset() = default;

  // Called once after every field of the asset has been set from its file (rebuild look-up tables
  // here). Assets it refers to have their fields set, but may still be waiting for their own call.
  virtual void OnAfterLoad() {}
};

}  // namespace kitout

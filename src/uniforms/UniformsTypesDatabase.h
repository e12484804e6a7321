#pragma once
// UniformsTypesDatabase: every valid uniform type, so that designers pick types from a list instead of
// typing them (see UniformTypeAttribute). Read only by editing tools; the game never consults it.
#include <string>
#include <vector>

#include "core/SingletonDataAsset.h"

namespace kitout {

class UniformsTypesDatabase final : public SingletonDataAsset<UniformsTypesDatabase> {
 public:
  std::vector<std::string> uniformTypes;
};

}  // namespace kitout

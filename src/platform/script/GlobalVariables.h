#pragma once
// GlobalVariables: the data asset where designers define the global variables of the game
// (content/GlobalVariables.asset.json). GlobalVariablesManager reads it when a run first uses global
// variables; a later change to the asset does not change the running values.
#include <vector>

#include "platform/data/DataAsset.h"
#include "platform/script/Variable.h"

namespace kitout {

class GlobalVariables : public DataAsset {
 public:
  std::vector<Variable> variables;
};

}  // namespace kitout

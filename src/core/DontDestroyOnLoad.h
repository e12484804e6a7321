#pragma once
// DontDestroyOnLoad: when created, keeps its scene object alive across scene loads; with
// destroyIfPresent set, an object whose name was already kept this run destroys itself instead, so
// reloading the first scene does not pile up copies.
#include <string>
#include <vector>

#include "platform/engine/Component.h"

namespace kitout {

class DontDestroyOnLoad : public Component {
 public:
  bool destroyIfPresent = false;

  // Names of the objects kept with destroyIfPresent set during this engine run.
  static std::vector<std::string>& Names();

 protected:
  void Awake() override;
};

}  // namespace kitout

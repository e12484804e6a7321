#pragma once
// UniformWornColors: the checklist's "worn" colour follows the chosen uniform. On the uniform-selected
// event (onUniformSet) the entry of that type sets the enabledColor of the scene's uniform display, so
// the pieces worn from then on take their uniform's colour; a type without an entry leaves the colour
// as it was. Listens from creation to destruction. Main thread only.
#include <string>
#include <vector>

#include "platform/data/Color.h"
#include "platform/engine/Component.h"
#include "platform/render/Color.h"

namespace kitout {

class BaseEvent;

class UniformWornColors final : public Component {
 public:
  struct WornColor {
    std::string uniformType;
    Color color = colors::kWhite;
  };

  std::string onUniformSet;
  std::vector<WornColor> wornColors;

  // The colour of the first entry of that type, or nullptr.
  const Color* ColorOf(const std::string& uniformType) const;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void OnUniformSet(const BaseEvent& event);
};

}  // namespace kitout

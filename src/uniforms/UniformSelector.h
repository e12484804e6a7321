#pragma once
// UniformSelector: one per uniform on offer in a scene (a card on the start overlay). Its
// DispatchSetUniformEvent, bound by designers to the player's choice, first tells the mini-game
// catalogue the chosen uniform (which picks that uniform's next mini-game and announces its caller
// text), then raises `eventName` on the event bus as a StringEvent carrying the uniform type under
// the argument name "UniformType". Main thread only.
#include <string>

#include "platform/engine/Component.h"

namespace kitout {

class UniformSelector : public Component {
 public:
  static constexpr const char* kArgumentName = "UniformType";

  std::string uniformType;  // UniformTypeAttribute
  std::string eventName;    // the uniform-selected event

  const std::string& UniformType() const { return uniformType; }
  void DispatchSetUniformEvent();
};

}  // namespace kitout

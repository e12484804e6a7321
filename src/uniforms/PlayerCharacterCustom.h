#pragma once
// PlayerCharacterCustom: the runner's steering. At each input step, while the character is
// controllable, it always moves forward and steers sideways: the horizontal input (the touch stick's
// x while the stick is in use, on phones or when forced on; otherwise, or while the stick reads zero, the raw "Horizontal" axis)
// makes the direction (horizontal, 0, 1), turned by the main camera's yaw when there is a main camera,
// which the locomotion then moves along. No fields of its own. Main thread only.
#include "platform/script/Character.h"

namespace kitout {

class PlayerCharacterCustom : public PlayerCharacter {
 protected:
  void UpdateInput() override;
};

}  // namespace kitout

#include "uniforms/PlayerCharacterCustom.h"

namespace kitout {

void PlayerCharacterCustom::UpdateInput() {
  const float horizontal = ReadMoveInput().x;
  SetDirectionalMovement(CameraRelative({horizontal, 0.0f, 1.0f}));
}

}  // namespace kitout

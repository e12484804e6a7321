#include "uniforms/PlayerCharacterCustom.h"

#include "platform/engine/Input.h"
#include "platform/script/TouchStick.h"

namespace kitout {

void PlayerCharacterCustom::UpdateInput() {
  float horizontal = ReadMoveInput().x;
  // A stick with no finger down reads zero: the keys still steer then (desktop builds).
  if (horizontal == 0.0f && TouchStick::InUse()) horizontal = Input::GetAxisRaw("Horizontal");
  SetDirectionalMovement(CameraRelative({horizontal, 0.0f, 1.0f}));
}

}  // namespace kitout

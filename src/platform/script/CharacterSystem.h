#pragma once
// CharacterSystem: the characters' state of one run: the player designation and the enabled touch
// sticks (in the order they were enabled). Added to the engine on first use, it goes with the run.
#include "platform/engine/EnabledList.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Ref.h"

namespace kitout {

class Character;
class TouchStick;

class CharacterSystem final : public EngineSystem {
 public:
  // The current engine's system, added on first use (there must be an Engine).
  static CharacterSystem& Get() { return Engine::CurrentSystem<CharacterSystem>(); }
  // The current engine's system if it has one.
  static CharacterSystem* Find() { return Engine::FindCurrentSystem<CharacterSystem>(); }

  Ref<Character> player;
  EnabledList<TouchStick> touchSticks;
};

}  // namespace kitout

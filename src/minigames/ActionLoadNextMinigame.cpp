/*
 * Returns true straight away without reading its context.
 */
#include "minigames/ActionLoadNextMinigame.h"

namespace kitout {

bool ActionLoadNextMinigame::InstantExecute(ActionContext& /*context*/) { return true; }

}  // namespace kitout

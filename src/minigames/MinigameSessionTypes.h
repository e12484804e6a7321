#pragma once

namespace kitout {

class TypeRegistry;

// Registers the mini-game session (spawners, controller bases, countdown), the bomb defusal
// sequence and its step display, the tap-bar mini-games and their scene helpers.
void RegisterMinigameSessionTypes(TypeRegistry& registry);

}  // namespace kitout

#pragma once
// Entry points of the game library: registration of the game's types and scenes with the platform.
// Called once per run by the app and by test fixtures (static registration is not relied on, since
// the game is a static library and the linker drops unreferenced objects).

namespace kitout {

class Engine;

// Registers the game's reflected types and built-in scenes with the current engine run.
void RegisterGameModule(Engine& engine);

}  // namespace kitout

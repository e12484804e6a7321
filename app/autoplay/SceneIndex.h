#pragma once
// SceneIndex: what the autoplay bot sees of the loaded scenes, gathered by one walk over every object
// (active or not) and kept as weak references, so a look-up between walks never touches a freed
// object. The bot walks again after a scene load and every few frames (templates placed later, pieces
// taken); looking things up by name between walks costs a hash look-up, not a walk.
// Reading only: nothing here changes the game.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/Ref.h"

namespace kitout {
class Button;
class Engine;
class ItemPickup;
class PlayerCharacterCustom;
class SceneObject;
}  // namespace kitout

namespace kitout::autoplay {

class SceneIndex {
 public:
  void Rebuild(Engine& engine);
  void Clear();

  // The first object of that name that is active in the hierarchy, or nullptr.
  SceneObject* FindActive(std::string_view name) const;
  // Every object of that name, active or not (empty references included).
  const std::vector<Ref<SceneObject>>& All(std::string_view name) const;
  // The first object of that name, active or not, or nullptr.
  SceneObject* FindAny(std::string_view name) const;
  // The first active object of that name below `root` (root included), or nullptr.
  static SceneObject* FindActiveBelow(SceneObject* root, std::string_view name);

  const std::vector<Ref<ItemPickup>>& Pickups() const { return m_pickups; }
  const std::vector<Ref<Button>>& Buttons() const { return m_buttons; }
  // The runner, when the scenes have one.
  PlayerCharacterCustom* Runner() const;
  // Roots of placed mini-games: objects whose name ends in " Mini Game".
  const std::vector<Ref<SceneObject>>& MiniGames() const { return m_miniGames; }

 private:
  // Looked up by string_view without making a string each time.
  struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_map<std::string, std::vector<Ref<SceneObject>>, NameHash, std::equal_to<>> m_byName;
  std::vector<Ref<SceneObject>> m_none;
  std::vector<Ref<ItemPickup>> m_pickups;
  std::vector<Ref<Button>> m_buttons;
  std::vector<Ref<SceneObject>> m_miniGames;
  Ref<PlayerCharacterCustom> m_runner;
};

// Where a player would touch to press `button`: the centre of its rectangle on the screen (engine
// screen points, origin bottom left), when the topmost graphic there belongs to the button and the
// button takes clicks now. False when it is covered, hidden or not interactable.
bool ButtonTapPoint(Button* button, glm::vec2& point);

// A world point as the main camera shows it on the screen; false without a main camera or behind it.
bool WorldTapPoint(const glm::vec3& world, glm::vec2& point);

}  // namespace kitout::autoplay

#pragma once
// Small components of the level scene's interface and finish, wired by designers:
//   LevelNumberLabel  writes a number variable into a label through a format ("Level {0}"), again
//                     whenever the value changes (checked each frame; no text is built while it holds)
//   EventText         writes the text argument of a bus event (a StringEvent) into a label
//   MiniGameLauncher  places the chosen uniform's current mini-game ahead of the road's finish, once
//                     per level
// Main thread only.

#include <cstdint>
#include <string>

#include <glm/glm.hpp>

#include "localization/LocalizationData.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/script/VariableReference.h"
#include "platform/ui/Text.h"

namespace kitout {

class BaseEvent;

class LevelNumberLabel final : public Component {
 public:
  Ref<Text> label;  // none: the Text on this object
  VariableReference variable;
  // "{0}" stands for the number (rounded to the nearest integer).
  std::string format = "Level {0}";
  // When set, the format is this tag's text in the current language (read at each write) instead.
  LocalizationData::LocalizationTagId formatTag;

  // Writes the label now.
  void Refresh();
  // The number last written; INT32_MIN before the first write.
  int32_t Shown() const { return m_shown; }

 protected:
  void Start() override;
  void Update() override;

 private:
  Text* Target();
  int32_t m_shown = INT32_MIN;
};

class EventText final : public Component {
 public:
  std::string eventName;
  Ref<Text> label;  // none: the Text on this object

  void OnEvent(const BaseEvent& event);

 protected:
  void Awake() override;
  void OnDestroy() override;
};

class MiniGameLauncher final : public Component {
 public:
  // From the road's finish position (where the finish chunk starts).
  glm::vec3 offset{0.0f, 0.0f, 10.0f};

  // Places the mini-game of the current uniform; a second call in the same level does nothing. No
  // mini-game chosen, or a template that does not exist, is logged as an error naming this object.
  void Launch();
  bool Launched() const { return static_cast<bool>(m_instance) || m_failed; }

 private:
  Ref<SceneObject> m_instance;
  bool m_failed = false;
};

}  // namespace kitout

/*
 * Turns the event into a type, the type into a colour and writes that colour to the display; a
 * failure at any step changes nothing. Registration and removal both use onUniformSet, so that
 * name must stay the same between Awake and OnDestroy.
 */
#include "uniforms/UniformWornColors.h"

#include "core/EventManager.h"
#include "uniforms/UniformDisplayController.h"
#include "uniforms/UniformEvents.h"

namespace kitout {

const Color* UniformWornColors::ColorOf(const std::string& uniformType) const {
  for (const WornColor& entry : wornColors)
    if (entry.uniformType == uniformType) return &entry.color;
  return nullptr;
}

void UniformWornColors::Awake() {
  if (EventManager* bus = EventManager::Instance())
    bus->RegisterForEvent<&UniformWornColors::OnUniformSet>(onUniformSet, this);
}

void UniformWornColors::OnDestroy() {
  EventManager::UnRegisterForEvent<&UniformWornColors::OnUniformSet>(onUniformSet, this);
}

void UniformWornColors::OnUniformSet(const BaseEvent& event) {
  const std::string* chosen = uniforms::ChosenUniformType(event, "UniformWornColors", Owner());
  const Color* color = chosen ? ColorOf(*chosen) : nullptr;
  UniformDisplayController* display = UniformDisplayController::Instance();
  // Only the field is written, so pieces already drawn keep their colour until the display next
  // colours them.
  if (color && display) display->enabledColor = *color;
}

}  // namespace kitout

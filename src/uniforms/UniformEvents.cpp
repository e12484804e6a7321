/*
 * Narrows a bus event to its text payload by a run-time type check, so a listener gets a pointer
 * to the type, or nullptr once the error is logged.
 */
#include "uniforms/UniformEvents.h"

#include "core/BaseEvent.h"
#include "platform/data/Concat.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"

namespace kitout::uniforms {

const std::string* ChosenUniformType(const BaseEvent& event, const char* listener, const SceneObject* owner) {
  // The result points into the event itself, so copy the string to keep it longer than the event
  // lives.
  if (const auto* e = dynamic_cast<const StringEvent*>(&event)) return &e->argument;
  Log::Error(Concat({listener, " '", owner ? owner->Name() : std::string(), "': event '", event.identifier,
                     "' does not carry a uniform type (a StringEvent)"}),
             owner);
  return nullptr;
}

}  // namespace kitout::uniforms

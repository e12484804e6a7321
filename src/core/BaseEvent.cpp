/*
 * Builds the typed events: each constructor keeps its argument and also records it as text under
 * the given name, so listeners can read either form.
 */
#include "core/BaseEvent.h"

#include <charconv>

#include "platform/engine/Object.h"

namespace kitout {

std::string FloatText(float value) {
  char buffer[32];
  // The shortest form of a float fits easily in 32 characters. to_chars writes no terminating
  // zero, so result.ptr marks the end.
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

BoolEvent::BoolEvent(std::string identifier, bool argument, const std::string& argumentName)
    : BaseEvent(std::move(identifier)), argument(argument) {
  AddParam(argumentName, argument ? "True" : "False");
}

StringEvent::StringEvent(std::string identifier, std::string argument, const std::string& argumentName)
    : BaseEvent(std::move(identifier)), argument(std::move(argument)) {
  // Needs this->: the plain name is the parameter, which has already been moved from.
  AddParam(argumentName, this->argument);
}

IntEvent::IntEvent(std::string identifier, int32_t argument, const std::string& argumentName)
    : BaseEvent(std::move(identifier)), argument(argument) {
  AddParam(argumentName, std::to_string(argument));
}

FloatEvent::FloatEvent(std::string identifier, float argument, const std::string& argumentName)
    : BaseEvent(std::move(identifier)), argument(argument) {
  AddParam(argumentName, FloatText(argument));
}

ObjectEvent::ObjectEvent(std::string identifier, Object* argument, const std::string& argumentName)
    : BaseEvent(std::move(identifier)), argument(argument) {
  AddParam(argumentName, argument ? argument->Name() : std::string("null"));
}

}  // namespace kitout

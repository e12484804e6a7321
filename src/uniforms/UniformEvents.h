#pragma once
// The payload of the uniform-selected event, as its listeners read it.
#include <string>

namespace kitout {

class BaseEvent;
class SceneObject;

namespace uniforms {
// The chosen uniform type carried by a StringEvent; any other payload is a wiring fault (an event name
// shared with another channel), logged as an error naming the listener, and gives nullptr.
const std::string* ChosenUniformType(const BaseEvent& event, const char* listener, const SceneObject* owner);
}  // namespace uniforms

}  // namespace kitout

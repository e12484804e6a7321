#pragma once
// Messages by name: calls the method named `method` on each component of `target` whose registered
// type has it, in component order, and returns how many were called. With an argument, a one-argument
// method that accepts it is preferred, else a method without argument is called; without one, only
// methods without argument are called. Objects inactive in the hierarchy receive nothing (as their
// components are asleep); disabled components do receive messages. Uses TypeRegistry::Default().
#include <cstdint>
#include <string_view>

#include "platform/data/Value.h"
#include "platform/engine/Fwd.h"

namespace kitout {

int32_t SendMessage(SceneObject* target, std::string_view method, const Value& argument = {});

}  // namespace kitout

#pragma once
// Forward declarations of the visual-scripting module (src/platform/script).
#include <cstdint>

namespace kitout {
class IAction;
class ICondition;
class IIgniter;
struct ActionContext;
class ActionList;
class ConditionList;
class Trigger;
class EventDispatcher;
class GlobalVariables;
class GlobalVariablesManager;
class LocalVariables;
class ListVariables;
struct Variable;
struct VariableReference;
enum class VariableType : int32_t;
}  // namespace kitout

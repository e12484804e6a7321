#pragma once
// Registers the visual-scripting module's designer-data types: the abstract bases IAction, ICondition
// and IIgniter (full names Kitout.Script.*), the package's own actions, conditions and trigger
// sources, variables and their references, and the components (ActionList, ConditionList, Trigger,
// LocalVariables, ListVariables) and data asset (GlobalVariables). Safe to call again.

namespace kitout {

class TypeRegistry;

void RegisterScriptTypes(TypeRegistry& registry);

}  // namespace kitout

/*
 * Describes the scripting types to the type registry, so that content can name them and their
 * fields. RegisterScriptTypes is the entry point: it takes the key codes first, then variables,
 * the abstract bases, actions and conditions, trigger sources and finally components. Each type
 * gets a short name and a full dotted one, and members are bound by pointer under a string. Those
 * strings are what content refers to: renaming a C++ member leaves content alone, while changing a
 * string does not.
 */
#include "platform/script/ScriptRegistration.h"

#include <string>

#include "platform/data/TypeRegistry.h"
#include "platform/script/ActionList.h"
#include "platform/script/BuiltinActions.h"
#include "platform/script/Condition.h"
#include "platform/script/GlobalVariables.h"
#include "platform/script/LocalVariables.h"
#include "platform/script/Trigger.h"

namespace kitout {

namespace {

// Registers one instance of ValueProperty, with the same two fields whatever T is. The short name
// also forms the full one: "NumberProperty" gives "Kitout.Script.NumberProperty".
template <class T>
void RegisterProperty(TypeRegistry& r, const char* name) {
  r.Record<ValueProperty<T>>(name, std::string("Kitout.Script.") + name)
      .Field("value", &ValueProperty<T>::value)
      .Field("variable", &ValueProperty<T>::variable);
}

void RegisterKeyCode(TypeRegistry& r) {
  // The full name has no "Script" part, unlike the other types registered here.
  auto e = r.Enum<KeyCode>("KeyCode", "Kitout.KeyCode");
  e.Member("None", KeyCode::None);
  // Relies on the letter keys having the values of lower-case ASCII letters, although their names
  // are upper case: i = 2 registers "C" with the value of 'c'.
  for (int i = 0; i < 26; ++i) e.Member(std::string(1, char('A' + i)), static_cast<KeyCode>('a' + i));
  // Digit keys have the values of the ASCII digits, so i = 7 registers "Alpha7" with the value of
  // '7'. The prefix keeps the name from being a bare number.
  for (int i = 0; i < 10; ++i) e.Member("Alpha" + std::to_string(i), static_cast<KeyCode>('0' + i));
  e.Member("Space", KeyCode::Space).Member("Return", KeyCode::Return).Member("Escape", KeyCode::Escape);
  e.Member("Backspace", KeyCode::Backspace).Member("Tab", KeyCode::Tab);
  e.Member("LeftArrow", KeyCode::LeftArrow).Member("RightArrow", KeyCode::RightArrow);
  e.Member("UpArrow", KeyCode::UpArrow).Member("DownArrow", KeyCode::DownArrow);
  e.Member("LeftShift", KeyCode::LeftShift).Member("RightShift", KeyCode::RightShift);
  e.Member("LeftControl", KeyCode::LeftControl).Member("RightControl", KeyCode::RightControl);
  // Needs F1 to F12 to be consecutive in KeyCode. The name counts from 1 and the offset from 0, so
  // i = 11 registers "F12" as F1 + 11.
  for (int i = 0; i < 12; ++i) e.Member("F" + std::to_string(i + 1), static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + i));
}

}  // namespace

// Types used as fields, such as KeyCode, VariableType and VariableReference, are registered ahead
// of the records that hold them. Keep that order when adding a type.
void RegisterScriptTypes(TypeRegistry& r) {
  RegisterKeyCode(r);

  // Variables.
  r.Enum<VariableType>("VariableType", "Kitout.Script.VariableType")
      .Member("Null", VariableType::Null)
      .Member("String", VariableType::String)
      .Member("Number", VariableType::Number)
      .Member("Bool", VariableType::Bool)
      .Member("Color", VariableType::Color)
      .Member("Vector2", VariableType::Vector2)
      .Member("Vector3", VariableType::Vector3)
      .Member("Picture", VariableType::Picture)
      .Member("Object", VariableType::Object);
  r.Enum<VariableScope>("VariableScope", "Kitout.Script.VariableScope")
      .Member("Global", VariableScope::Global)
      .Member("Local", VariableScope::Local);
  // The possible values are separate fields, from `text` to `object`, next to the `type` field,
  // rather than one field whose type varies.
  r.Record<Variable>("Variable", "Kitout.Script.Variable")
      .Field("name", &Variable::name)
      .Field("type", &Variable::type)
      .Field("save", &Variable::save)
      .Field("text", &Variable::text)
      .Field("number", &Variable::number)
      .Field("boolean", &Variable::boolean)
      .Field("color", &Variable::color)
      .Field("vector2", &Variable::vector2)
      .Field("vector3", &Variable::vector3)
      .Field("picture", &Variable::picture)
      .Field("object", &Variable::object);
  // `source` is bound with SourceLocation instead of Field, which sets it apart from the
  // designer's scope, name and object.
  r.Record<VariableReference>("VariableReference", "Kitout.Script.VariableReference")
      .Field("scope", &VariableReference::scope)
      .Field("name", &VariableReference::name)
      .Field("object", &VariableReference::object)
      .SourceLocation("source", &VariableReference::source);
  // The registered name describes the kind of value, not the C++ type: float is "Number",
  // SpritePtr is "Picture" and Ref<SceneObject> is "Object".
  RegisterProperty<float>(r, "NumberProperty");
  RegisterProperty<bool>(r, "BoolProperty");
  RegisterProperty<std::string>(r, "StringProperty");
  RegisterProperty<Color>(r, "ColorProperty");
  RegisterProperty<glm::vec2>(r, "Vector2Property");
  RegisterProperty<glm::vec3>(r, "Vector3Property");
  RegisterProperty<SpritePtr>(r, "PictureProperty");
  RegisterProperty<Ref<SceneObject>>(r, "ObjectProperty");
  // Holds a Value, the type that LocalVariables::Set accepts, so it is not tied to one kind as the
  // properties above are.
  RegisterProperty<Value>(r, "AnyProperty");
  // Names DataAsset as its base because global variables are an asset, while the local and list
  // variables below are components on scene objects.
  r.Class<GlobalVariables, DataAsset>("GlobalVariables", "Kitout.Script.GlobalVariables")
      .Field("variables", &GlobalVariables::variables);
  // The listeners are left out: they are added while the game runs and are not designer data.
  r.Class<LocalVariables>("LocalVariables", "Kitout.Script.LocalVariables")
      .Field("variables", &LocalVariables::variables)
      .Field("saveKey", &LocalVariables::saveKey);
  // The `type` set here decides for the whole list, since Awake copies it to each item. Count is a
  // property because it is computed from `items`.
  r.Class<ListVariables>("ListVariables", "Kitout.Script.ListVariables")
      .Field("type", &ListVariables::type)
      .Field("items", &ListVariables::items)
      .Property("Count", &ListVariables::Count);

  // The abstract bases. "Action" is the registry's name for a callable without arguments, so they
  // carry an I. A broken entry (an unknown subtype, a bad field) is left out with a report and the
  // rest of its file loads.
  r.Record<IAction>("IAction", "Kitout.Script.IAction").SkipBrokenEntries();
  r.Record<ICondition>("ICondition", "Kitout.Script.ICondition").SkipBrokenEntries();
  r.Record<IIgniter>("IIgniter", "Kitout.Script.IIgniter").SkipBrokenEntries();

  // Actions and conditions.
  r.Enum<VariableOperation>("VariableOperation", "Kitout.Script.VariableOperation")
      .Member("Set", VariableOperation::Set)
      .Member("Add", VariableOperation::Add)
      .Member("Multiply", VariableOperation::Multiply);
  r.Enum<VariableComparison>("VariableComparison", "Kitout.Script.VariableComparison")
      .Member("Equal", VariableComparison::Equal)
      .Member("NotEqual", VariableComparison::NotEqual)
      .Member("Less", VariableComparison::Less)
      .Member("LessOrEqual", VariableComparison::LessOrEqual)
      .Member("Greater", VariableComparison::Greater)
      .Member("GreaterOrEqual", VariableComparison::GreaterOrEqual);
  // The second template argument ties the record to its abstract base. A new action needs such an
  // entry too: without it, content naming the action has an unknown subtype, and the entry is
  // dropped from its list.
  r.Record<ActionWait, IAction>("ActionWait", "Kitout.Script.ActionWait").Field("waitTime", &ActionWait::waitTime);
  r.Record<ActionSetVariable, IAction>("ActionSetVariable", "Kitout.Script.ActionSetVariable")
      .Field("variable", &ActionSetVariable::variable)
      .Field("operation", &ActionSetVariable::operation)
      .Field("value", &ActionSetVariable::value);
  r.Record<ActionCallMethod, IAction>("ActionCallMethod", "Kitout.Script.ActionCallMethod")
      .Field("target", &ActionCallMethod::target)
      .Field("component", &ActionCallMethod::component)
      .Field("method", &ActionCallMethod::method)
      .Field("argument", &ActionCallMethod::argument);
  r.Record<ActionSetActive, IAction>("ActionSetActive", "Kitout.Script.ActionSetActive")
      .Field("object", &ActionSetActive::object)
      .Field("active", &ActionSetActive::active);
  r.Record<ActionRunActionList, IAction>("ActionRunActionList", "Kitout.Script.ActionRunActionList")
      .Field("actionList", &ActionRunActionList::actionList)
      .Field("waitToFinish", &ActionRunActionList::waitToFinish);
  r.Record<ActionBranch, IAction>("ActionBranch", "Kitout.Script.ActionBranch")
      .Field("conditions", &ActionBranch::conditions)
      .Field("actions", &ActionBranch::actions)
      .Field("elseActions", &ActionBranch::elseActions);
  r.Record<ActionLog, IAction>("ActionLog", "Kitout.Script.ActionLog")
      .Field("message", &ActionLog::message)
      .Field("value", &ActionLog::value);
  // Conditions follow the same pattern as actions, with ICondition as the base.
  r.Record<ConditionVariable, ICondition>("ConditionVariable", "Kitout.Script.ConditionVariable")
      .Field("variable", &ConditionVariable::variable)
      .Field("comparison", &ConditionVariable::comparison)
      .Field("value", &ConditionVariable::value);

  // Trigger sources.
  r.Enum<IgniterInputState>("IgniterInputState", "Kitout.Script.IgniterInputState")
      .Member("Down", IgniterInputState::Down)
      .Member("Up", IgniterInputState::Up)
      .Member("Held", IgniterInputState::Held);
  // Has no fields, but must still be registered for content to be able to name it.
  r.Record<IgniterStart, IIgniter>("IgniterStart", "Kitout.Script.IgniterStart");
  r.Record<IgniterTriggerEnter, IIgniter>("IgniterTriggerEnter", "Kitout.Script.IgniterTriggerEnter")
      .Field("tag", &IgniterTriggerEnter::tag);
  // `key` uses the names from RegisterKeyCode, such as "Alpha7" or "F12".
  r.Record<IgniterKey, IIgniter>("IgniterKey", "Kitout.Script.IgniterKey")
      .Field("key", &IgniterKey::key)
      .Field("state", &IgniterKey::state);
  // The button is a plain integer, so it has no member names as `key` does; `state` shares its
  // enum with IgniterKey.
  r.Record<IgniterMouseButton, IIgniter>("IgniterMouseButton", "Kitout.Script.IgniterMouseButton")
      .Field("button", &IgniterMouseButton::button)
      .Field("state", &IgniterMouseButton::state);
  // Only the reference is registered. The listener id and the LocalVariables reference are private
  // state of the subscription, not designer data.
  r.Record<IgniterVariableChange, IIgniter>("IgniterVariableChange", "Kitout.Script.IgniterVariableChange")
      .Field("variable", &IgniterVariableChange::variable);

  // Components.
  r.Class<ActionList>("ActionList", "Kitout.Script.ActionList")
      .Field("actions", &ActionList::actions)
      .Field("onFinish", &ActionList::onFinish)
      .Method("Execute", &ActionList::Run)
      .Method("Stop", &ActionList::Stop)
      .Property("IsRunning", &ActionList::IsRunning);
  r.Class<ConditionList>("ConditionList", "Kitout.Script.ConditionList").Field("conditions", &ConditionList::conditions);
  // "Execute" is bound to the method of that name here, whereas on ActionList the same string is
  // bound to Run.
  r.Class<Trigger>("Trigger", "Kitout.Script.Trigger")
      .Field("igniters", &Trigger::igniters)
      .Field("conditions", &Trigger::conditions)
      .Field("actions", &Trigger::actions)
      .Method("Execute", &Trigger::Execute);
}

}  // namespace kitout

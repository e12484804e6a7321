/*
 * Stores and checks the value of a designer variable. `type` alone decides which field counts: Get
 * wraps that field in a Value, and Set writes it once Fits has accepted the incoming Value. The
 * dereferences in Set rely on that check, so the two switches must change together. The two naming
 * functions supply the words for messages about wrong types.
 */
#include "platform/script/Variable.h"

#include "platform/data/ValueTraits.h"

namespace kitout {

const char* VariableTypeName(VariableType type) {
  switch (type) {
    case VariableType::Null: return "Null";
    case VariableType::String: return "String";
    case VariableType::Number: return "Number";
    case VariableType::Bool: return "Bool";
    case VariableType::Color: return "Color";
    case VariableType::Vector2: return "Vector2";
    case VariableType::Vector3: return "Vector3";
    case VariableType::Picture: return "Picture";
    case VariableType::Object: return "Object";
  }
  // Reached only by a number outside the enum.
  return "?";
}

Value Variable::Get() const {
  switch (type) {
    case VariableType::Null: return {};
    case VariableType::String: return Value(text);
    case VariableType::Number: return Value(number);
    case VariableType::Bool: return Value(boolean);
    case VariableType::Color: return Value(color);
    case VariableType::Vector2: return Value(vector2);
    case VariableType::Vector3: return Value(vector3);
    case VariableType::Picture: return picture ? Value(static_cast<const Object*>(picture.get())) : Value();
    case VariableType::Object: {
      // An object that no longer exists reads as none, the same as one that was never set.
      Object* o = object.Get();
      return o ? Value(o) : Value();
    }
  }
  return {};
}

bool Variable::Fits(VariableType type, const Value& value) {
  switch (type) {
    case VariableType::Null: return value.IsNone();
    case VariableType::String: return value.AsString() != nullptr;
    // Enum values are refused here even where IsNumber accepts them.
    case VariableType::Number: return value.IsNumber() && value.Kind() != ValueKind::Enum;
    case VariableType::Bool: return value.AsBool() != nullptr;
    case VariableType::Color: return value.AsColor() != nullptr;
    case VariableType::Vector2: return value.AsVector2() != nullptr;
    // Widening goes one way: a Vector2 fits a Vector3 variable, but a Vector2 variable takes no
    // Vector3.
    case VariableType::Vector3: return value.AsVector3() != nullptr || value.AsVector2() != nullptr;
    // An object Value with a null pointer passes; a live object must be a Sprite.
    case VariableType::Picture: return value.IsNone() || (value.Kind() == ValueKind::Object && (!value.AsObject() || value.AsObjectOf<Sprite>()));
    case VariableType::Object: return value.IsNone() || value.Kind() == ValueKind::Object;
  }
  return false;
}

namespace {
template <class T>
void Assign(T& slot, T v, bool& changed) {
  // Compared before the move, while the old value is still in the slot. A NaN number never equals
  // itself, so setting it again counts as a change each time.
  changed = !(slot == v);
  slot = std::move(v);
}
}  // namespace

bool Variable::Set(const Value& value, bool* changed) {
  // A refusal leaves `*changed` as the caller had it, so it means something only after a true
  // result.
  if (!Fits(type, value)) return false;
  bool diff = false;
  switch (type) {
    case VariableType::Null: break;
    case VariableType::String: Assign(text, *value.AsString(), diff); break;
    case VariableType::Number: Assign(number, value.ToFloat(), diff); break;
    case VariableType::Bool: Assign(boolean, *value.AsBool(), diff); break;
    case VariableType::Color: Assign(color, *value.AsColor(), diff); break;
    case VariableType::Vector2: Assign(vector2, *value.AsVector2(), diff); break;
    case VariableType::Vector3:
      // A Vector2 gets z = 0: (3, 4) is stored as (3, 4, 0) and compared in that form.
      Assign(vector3, value.AsVector3() ? *value.AsVector3() : glm::vec3(*value.AsVector2(), 0.0f), diff);
      break;
    case VariableType::Picture: {
      SpritePtr p;
      // A picture made without a shared owner cannot be held: refused like a wrong type.
      if (!ValueTraits<SpritePtr>::FromValue(value, p, nullptr)) return false;
      diff = p != picture;
      picture = std::move(p);
      break;
    }
    case VariableType::Object: {
      Ref<Object> o(value.AsObject());
      // Only identity counts: setting the same object again is no change, whatever has happened to
      // its contents.
      diff = o.Id() != object.Id();
      object = o;
      break;
    }
  }
  if (changed) *changed = diff;
  return true;
}

std::string DescribeValueType(const Value& value) {
  switch (value.Kind()) {
    case ValueKind::None: return "nothing";
    case ValueKind::Bool: return "a Bool";
    case ValueKind::String: return "a String";
    case ValueKind::Color: return "a Color";
    case ValueKind::Vector2: return "a Vector2";
    case ValueKind::Vector3: return "a Vector3";
    case ValueKind::Object: return value.AsObjectOf<Sprite>() ? "a Picture" : "an Object";
    // Numeric kinds share one name, matching the single Number type; other kinds fall back to
    // their own kind name.
    default: return value.IsNumber() ? "a Number" : std::string("a ") + ValueKindName(value.Kind());
  }
}

}  // namespace kitout

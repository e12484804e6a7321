#pragma once
// Variable: a named value of a declared type, as designers define them (global ones in the
// GlobalVariables data asset, local ones in a LocalVariables component, list items in ListVariables).
//
// The value sits in the field of its type (`number`, `text`, ...), so content files are checked by
// the reader: {"name": "level", "type": "Number", "number": 1, "save": true}. Get gives it as a Value
// (Number as a 32-bit float, Picture and Object as object references); Set takes a Value of the type
// (any number for Number) and refuses others. `save` asks for the value to be kept across runs in the
// key-value store (global variables; see GlobalVariablesManager).
#include <cstdint>
#include <string>

#include <glm/glm.hpp>

#include "platform/data/Color.h"
#include "platform/data/Value.h"
#include "platform/engine/Ref.h"
#include "platform/render/Sprite.h"

namespace kitout {

enum class VariableType : int32_t {
  Null = 0,  // untyped: holds nothing
  String = 1,
  Number = 2,
  Bool = 3,
  Color = 4,
  Vector2 = 5,
  Vector3 = 6,
  Picture = 7,
  Object = 8,
};

const char* VariableTypeName(VariableType type);

struct Variable {
  std::string name;
  VariableType type = VariableType::Null;
  bool save = false;
  std::string text;
  float number = 0.0f;
  bool boolean = false;
  Color color{1.0f, 1.0f, 1.0f, 1.0f};
  glm::vec2 vector2{0.0f};
  glm::vec3 vector3{0.0f};
  SpritePtr picture;
  Ref<Object> object;

  Value Get() const;
  // False (nothing changed) when `value` is not of the variable's type; `changed` tells whether the
  // value differs from before.
  bool Set(const Value& value, bool* changed = nullptr);
  // The kind of Value that Set takes, for messages ("a Number").
  static bool Fits(VariableType type, const Value& value);
};

// "a Number", "a String", ... or "none" and the kind of a Value, for messages about wrong types.
std::string DescribeValueType(const Value& value);

}  // namespace kitout

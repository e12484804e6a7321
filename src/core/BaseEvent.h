#pragma once
// Payloads of the event bus: BaseEvent carries the event name and the arguments in text form; each
// subclass adds one typed `argument` and records its text under the argument's name.
#include <cstdint>
#include <map>
#include <string>

#include "platform/engine/Ref.h"

namespace kitout {

class Object;

class BaseEvent {
 public:
  using Params = std::map<std::string, std::string>;

  explicit BaseEvent(std::string identifier) : identifier(std::move(identifier)) {}
  virtual ~BaseEvent() = default;
  BaseEvent(const BaseEvent&) = default;
  BaseEvent& operator=(const BaseEvent&) = default;

  // The arguments in text form, by argument name.
  virtual const Params& GenericParams() const { return _genericParams; }

  // The event name: the key under which the event is delivered or queued.
  std::string identifier;

 protected:
  void SetGenericParams(Params params) { _genericParams = std::move(params); }
  void AddParam(const std::string& argumentName, std::string text) {
    _genericParams.insert_or_assign(argumentName, std::move(text));
  }

 private:
  Params _genericParams;
};

class BoolEvent : public BaseEvent {
 public:
  BoolEvent(std::string identifier, bool argument, const std::string& argumentName);
  bool argument;
};

class StringEvent : public BaseEvent {
 public:
  StringEvent(std::string identifier, std::string argument, const std::string& argumentName);
  std::string argument;
};

class IntEvent : public BaseEvent {
 public:
  IntEvent(std::string identifier, int32_t argument, const std::string& argumentName);
  int32_t argument;
};

class FloatEvent : public BaseEvent {
 public:
  FloatEvent(std::string identifier, float argument, const std::string& argumentName);
  float argument;
};

// The argument is any engine object; its text form is the object's name, "null" for none.
class ObjectEvent : public BaseEvent {
 public:
  ObjectEvent(std::string identifier, Object* argument, const std::string& argumentName);
  Ref<Object> argument;
};

// Shortest text that reads back as the same float ("1.5", "0.1", "1e+10").
std::string FloatText(float value);

}  // namespace kitout

#pragma once
// Types registered for the data-module tests: a component with one member of every supported kind,
// records, an enum and a data asset.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/data/CallbackList.h"
#include "platform/data/DataAsset.h"
#include "platform/data/Template.h"
#include "platform/data/TypeRegistry.h"
#include "platform/engine/EngineAll.h"

namespace kitout::test {

enum class Mood : int32_t { Calm = 0, Angry = 5 };

struct Motor {
  float power = 1.0f;
  int32_t gears = 4;
  friend bool operator==(const Motor&, const Motor&) = default;
};

struct Wheel {
  float radius = 0.5f;
  Ref<SceneObject> hub;
};

// A record with a Value member, as analytics payloads carry.
struct Bag {
  int32_t n = 0;
  Value payload;
};

class TestAsset;

class Probe : public Component {
 public:
  bool flag = false;
  int32_t count = 0;
  int64_t big = 0;
  float speed = 1.0f;
  double precise = 0.0;
  std::string label;
  std::optional<std::string> note;
  glm::vec2 v2{0.0f};
  glm::vec3 v3{0.0f};
  glm::quat q{1.0f, 0.0f, 0.0f, 0.0f};
  Color color;
  Mood mood = Mood::Calm;
  std::vector<int32_t> numbers;
  std::vector<Wheel> wheels;
  std::map<std::string, float> weights;
  std::map<int32_t, std::string> names;
  Value any;
  Motor motor;
  Ref<SceneObject> target;
  Ref<Probe> other;
  Ref<Transform> place;
  Ref<Template> prefab;
  Ref<TestAsset> asset;
  CallbackList<> onDone;
  CallbackList<int32_t> onCount;

  // Seen at Awake: fields are set before any Awake runs.
  float speedAtAwake = -1.0f;
  Probe* otherAtAwake = nullptr;
  int hits = 0;
  int32_t added = 0;
  std::vector<std::string> calls;

  int32_t Count() const { return count; }
  void SetCount(int32_t c) { count = c; }
  int32_t Twice() const { return 2 * count; }
  const Wheel& WheelAt(int32_t i) const { return wheels[static_cast<size_t>(i)]; }
  void SetWheelAt(int32_t i, Wheel w) { wheels[static_cast<size_t>(i)] = std::move(w); }
  int32_t WheelCount() const { return static_cast<int32_t>(wheels.size()); }

  void Hit() { ++hits; calls.push_back("Hit"); }
  void Add(int32_t n) { added += n; calls.push_back("Add " + std::to_string(n)); }
  void Say(std::string s) { calls.push_back("Say " + s); }

 protected:
  void Awake() override {
    speedAtAwake = speed;
    otherAtAwake = other.Get();
  }
};

class OtherProbe : public Component {
 public:
  int hits = 0;
  void Hit() { ++hits; }
};

// Not registered: copies leave it out.
class Unregistered : public Component {};

class TestAsset : public DataAsset {
 public:
  int32_t value = 0;
  std::vector<Ref<TestAsset>> links;
  Ref<Template> prefab;
  int afterLoadCalls = 0;
  void OnAfterLoad() override { ++afterLoadCalls; }
};

class OtherAsset : public DataAsset {
 public:
  std::string text;
};

// Registers everything above with TypeRegistry::Default() (again is harmless).
void RegisterDataTestTypes();

}  // namespace kitout::test

#pragma once
// ContentDocument: a scene or template file after reading and checking, ready to build any number of
// times. Every type, member and reference in it has been resolved; building cannot fail on data.
//
// Values are already in the member's type, except where they refer to objects of the same document:
// those hold LocalRef values (and records around them are kept as maps of their fields; a polymorphic
// record's map also holds its actual type, as a RecordValue without data under kPolymorphicTypeKey) and
// are resolved against the objects of each build.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/data/Value.h"

namespace kitout {

struct FieldInfo;
class TypeInfo;

// Field names never start with '$' (asserted at registration), so it does not collide with them.
inline constexpr std::string_view kPolymorphicTypeKey = "$type";

struct FieldAssignment {
  const FieldInfo* field = nullptr;
  Value value;
  bool hasLocalRefs = false;
};

struct ComponentPlan {
  const TypeInfo* type = nullptr;
  bool enabled = true;
  std::vector<FieldAssignment> fields;
};

struct ObjectPlan {
  std::string name = "New Object";
  std::string tag = "Untagged";
  int32_t layer = 0;
  bool active = true;
  int32_t parent = -1;  // index of an earlier object, -1 for a root
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 scale{1.0f};
  std::vector<ComponentPlan> components;
};

struct ContentDocument {
  std::string path;  // the file, relative to the content root, for messages
  // Parents come before their children; siblings keep their order in the file.
  std::vector<ObjectPlan> objects;
  size_t componentCount = 0;
};

}  // namespace kitout

/*
 * Hands each object a table slot and a serial as it is constructed and takes the slot back in the
 * destructor. Destruction on request goes to the running engine, or only marks the object when
 * there is none.
 */
#include "platform/engine/Object.h"

#include "platform/engine/Engine.h"

namespace kitout {
namespace {
uint32_t g_nextSerial = 1;
std::vector<uint32_t>& FreeSlots() {
  static std::vector<uint32_t> free;
  return free;
}
size_t g_live = 0;
}  // namespace

std::vector<ObjectTable::Slot>& ObjectTable::Slots() {
  static std::vector<Slot> slots;
  return slots;
}

ObjectId ObjectTable::Add(Object* object) {
  auto& slots = Slots();
  auto& free = FreeSlots();
  uint32_t serial = g_nextSerial++;
  // Serial 0 means none, so the counter skips it when it wraps.
  if (g_nextSerial == 0) g_nextSerial = 1;
  uint32_t index;
  if (!free.empty()) {
    index = free.back();
    free.pop_back();
  } else {
    index = static_cast<uint32_t>(slots.size());
    slots.emplace_back();
  }
  slots[index] = Slot{object, serial};
  ++g_live;
  return ObjectId{index, serial};
}

void ObjectTable::Remove(ObjectId id) {
  auto& slots = Slots();
  // A second Remove with the same id finds the serial cleared and returns, so the index cannot
  // enter the free list twice.
  if (id.index >= slots.size() || slots[id.index].serial != id.serial) return;
  slots[id.index] = Slot{};
  FreeSlots().push_back(id.index);
  --g_live;
  ++s_freeCount;
}

size_t ObjectTable::LiveCount() { return g_live; }

Object::Object() : m_id(ObjectTable::Add(this)) {}
Object::Object(std::string name) : m_id(ObjectTable::Add(this)), m_name(std::move(name)) {}
Object::~Object() { ObjectTable::Remove(m_id); }

void Object::Destroy(Object* object, float delay) {
  if (!object) return;
  if (Engine* engine = Engine::Current()) {
    engine->RequestDestroy(object, delay);
  } else {
    object->MarkDestroying();
  }
}

}  // namespace kitout

/*
 * Drives demo scenes through small components that scene data can place once RegisterDemoTypes has
 * registered them. A Spawner's routine creates objects at its own position and gives each a Flyer,
 * which moves itself and later destroys its owner. CollectDemoReport then reads engine counters
 * and live scene objects into a plain struct, and FormatDemoReport turns that struct into text
 * without touching the engine.
 */
#include "DemoScene.h"

#include <cstdio>

#include "platform/data/TypeRegistry.h"
#include "platform/engine/EngineAll.h"
#include "platform/script/Character.h"
#include "platform/script/CharacterEquipment.h"

namespace kitout {
namespace {

class Spinner final : public Component {
 public:
  float degreesPerSecond = 90.0f;

 protected:
  // Scaling by the frame's time keeps the speed independent of frame rate: at 90 degrees per
  // second, a 0.02 s frame turns the object 1.8 degrees.
  void Update() override { GetTransform()->Rotate({0.0f, degreesPerSecond * Time::DeltaTime(), 0.0f}); }
};

class Flyer final : public Component {
 public:
  glm::vec3 velocity{0.0f, 1.0f, 0.0f};

 protected:
  void Start() override { StartRoutine(LiveThenVanish()); }
  void FixedUpdate() override { GetTransform()->Translate(velocity * Time::DeltaTime(), true); }

 private:
  // Destroying the owner also ends this component, so the destroy call has to stay the last step.
  Routine LiveThenVanish() {
    co_await WaitSeconds(1.0f);
    co_await NextFrame();
    Object::Destroy(Owner());
  }
};

class Spawner final : public Component {
 public:
  float interval = 0.25f;
  uint64_t spawned = 0;

 protected:
  void Start() override { StartRoutine(SpawnLoop()); }

 private:
  Routine SpawnOne() {
    SceneObject* o = SceneObject::Create("Flyer");
    o->GetTransform()->SetPosition(GetTransform()->Position());
    auto* f = o->AddComponent<Flyer>();
    // Replaces Flyer's default velocity: always 2 upward, with a random sideways drift of up to 1
    // on x and z.
    f->velocity = glm::vec3(Random::Range(-1.0f, 1.0f), 2.0f, Random::Range(-1.0f, 1.0f));
    ++spawned;
    co_await EndOfFrame();
  }
  Routine SpawnLoop() {
    // Each round waits for SpawnOne to finish, including its end-of-frame wait, so spawns never
    // overlap and the interval is counted from the end of the previous one.
    for (;;) {
      co_await WaitSeconds(interval);
      co_await SpawnOne();
    }
  }
};

// Keeps the character on its object moving in one direction (the character demo's player walks on its
// own, there being no one to steer it headless).
class Runner final : public Component {
 public:
  glm::vec3 direction{0.0f, 0.0f, 1.0f};

 protected:
  void Update() override {
    // Looked up anew on each update; an object without a Character is left alone.
    if (auto* c = GetComponent<Character>()) c->SetDirectionalMovement(direction);
  }
};

}  // namespace

// The component types are local to this source file, so other code reaches them through these
// registered names. Spawner's running count is not registered as a field.
void RegisterDemoTypes(TypeRegistry& registry) {
  registry.Class<Spinner>("Spinner", "Kitout.Demo.Spinner").Field("degreesPerSecond", &Spinner::degreesPerSecond);
  registry.Class<Flyer>("Flyer", "Kitout.Demo.Flyer").Field("velocity", &Flyer::velocity);
  registry.Class<Spawner>("Spawner", "Kitout.Demo.Spawner").Field("interval", &Spawner::interval);
  registry.Class<Runner>("Runner", "Kitout.Demo.Runner").Field("direction", &Runner::direction);
}

DemoReport CollectDemoReport(Engine& engine) {
  DemoReport r;
  const EngineStats& s = engine.Stats();
  r.frames = engine.TimeData().frameCount;
  r.gameSeconds = engine.TimeData().time;
  r.objectsCreated = s.objectsCreated;
  r.objectsDestroyed = s.objectsDestroyed;
  r.objectsAlive = engine.SceneObjectCount();
  r.routinesStarted = s.routinesStarted;
  r.routineResumes = s.routineResumes;
  r.fixedSteps = s.fixedSteps;
  // Reads one Spawner's count, not a sum over several; without a Spawner the report keeps 0.
  if (auto* spawner = FindObjectOfType<Spawner>()) r.spawned = spawner->spawned;
  // Found by object name, so renaming that object in the scene leaves the angle at 0.
  if (SceneObject* first = SceneObject::Find("Spinner 0")) r.spinnerAngle = first->GetTransform()->EulerAngles().y;
  if (Character* player = Character::Player()) {
    r.hasPlayer = true;
    r.playerName = player->Owner()->Name();
    r.playerPosition = player->GetTransform()->Position();
    if (auto* equipment = player->GetComponent<CharacterEquipment>())
      for (const EquipmentSlot& slot : equipment->Slots())
        if (slot.isEquipped) r.playerItems.push_back(slot.itemID);
  }
  return r;
}

std::string FormatDemoReport(const DemoReport& r) {
  char buf[512];
  // The casts make the 64-bit counters match %llu on platforms where uint64_t is a different type.
  std::snprintf(buf, sizeof buf,
                "demo: %llu frames, %.2f s of game time, %llu fixed steps\n"
                "objects: %llu created, %llu destroyed, %zu alive; %llu flyers spawned\n"
                "routines: %llu started, %llu resumes\n"
                "spinner 0 at %.1f degrees\n",
                static_cast<unsigned long long>(r.frames), r.gameSeconds, static_cast<unsigned long long>(r.fixedSteps),
                static_cast<unsigned long long>(r.objectsCreated), static_cast<unsigned long long>(r.objectsDestroyed),
                r.objectsAlive, static_cast<unsigned long long>(r.spawned),
                static_cast<unsigned long long>(r.routinesStarted), static_cast<unsigned long long>(r.routineResumes),
                r.spinnerAngle);
  // Copied out before the player line reuses the buffer.
  std::string out = buf;
  if (r.hasPlayer) {
    std::snprintf(buf, sizeof buf, "player %s at (%.2f, %.2f, %.2f), wearing", r.playerName.c_str(),
                  static_cast<double>(r.playerPosition.x), static_cast<double>(r.playerPosition.y),
                  static_cast<double>(r.playerPosition.z));
    out += buf;
    if (r.playerItems.empty()) out += " nothing";
    // Ids are appended to the string rather than the fixed buffer, so their number is not bound by
    // its size; items 3 and 7 give "wearing 3 7".
    for (int32_t id : r.playerItems) out += " " + std::to_string(id);
    out += "\n";
  }
  return out;
}

}  // namespace kitout

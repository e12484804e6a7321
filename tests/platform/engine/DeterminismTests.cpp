// A seeded headless run is reproducible: the same seed gives the same world, another seed another.
#include <gtest/gtest.h>

#include <cstring>

#include "support/EngineFixture.h"

namespace kitout {
namespace {

class Drifter : public Component {
 public:
  glm::vec3 velocity{0.0f};

 protected:
  // Draws from the shared random stream, so the order in which components start affects every
  // later draw.
  void Start() override { velocity = Random::InsideUnitSphere() * Random::Range(1.0f, 3.0f); }
  void FixedUpdate() override { GetTransform()->Translate(velocity * Time::DeltaTime(), true); }
};

// Mixes random waits, object creation and delayed destruction, so a change in scheduling order
// shows in the final world.
class Sower : public Component {
 protected:
  void Start() override { StartRoutine(Sow()); }
  Routine Sow() {
    for (int i = 0; i < 40; ++i) {
      // At most 40 waits of 0.1 s, about the 4 s that the run simulates.
      co_await WaitSeconds(Random::Range(0.01f, 0.1f));
      SceneObject* o = SceneObject::Create("d" + std::to_string(i));
      o->AddComponent<Drifter>();
      // The delay is drawn only when the first draw is 0, so even the number of draws per pass
      // depends on the seed.
      if (Random::Range(0, 4) == 0) Object::Destroy(o, Random::Range(0.1f, 0.5f));
    }
  }
};

// The engine is local to the call, so each run starts from a new one.
uint64_t RunAndHash(uint32_t seed) {
  Engine::Settings settings;
  settings.randomSeed = seed;
  Engine engine(settings);
  SceneObject::Create("sower")->AddComponent<Sower>();
  for (int i = 0; i < 240; ++i) engine.Step(1.0f / 60.0f);
  uint64_t h = 1469598103934665603ull;  // FNV-1a over names and positions in hierarchy order
  engine.Scenes().ForEachObject(
      [&](SceneObject* o) {
        const glm::vec3 p = o->GetTransform()->Position();
        // Hashing raw bytes makes even a last-bit float difference count.
        unsigned char bytes[sizeof p];
        std::memcpy(bytes, &p, sizeof p);
        for (unsigned char b : bytes) h = (h ^ b) * 1099511628211ull;
        for (char c : o->Name()) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
        return true;
      },
      true);
  return h;
}

TEST(DeterminismTest, SameSeedSameWorld) {
  Log::SetConsoleEnabled(false);
  const uint64_t a = RunAndHash(11);
  EXPECT_EQ(a, RunAndHash(11));
  EXPECT_NE(a, RunAndHash(12));
  Log::SetConsoleEnabled(true);
}

}  // namespace
}  // namespace kitout

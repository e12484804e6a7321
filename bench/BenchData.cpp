// Content loading and instantiation against plain baselines:
//   BM_SceneLoad       read, check and build a scene of 2,000 objects with 3 components each;
//   BM_SceneLoad_Baseline   parse the same JSON text alone (nlohmann DOM), the target being 3x;
//   BM_Instantiate     instantiate a 50-object template (per instantiation);
//   BM_Instantiate_Baseline build the same 50 objects and field values in code.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include "platform/data/Concat.h"
#include "platform/data/ContentDocument.h"
#include "platform/data/Instantiate.h"
#include "platform/data/Resources.h"
#include "platform/engine/EngineAll.h"

namespace kitout {
namespace {

enum class BenchLane : int32_t { Left = 0, Middle = 1, Right = 2 };

// The defaults of speed, lane and label differ from the values in the generated content, so
// loading has to write these fields.
class BenchMover final : public Component {
 public:
  float speed = 1.0f;
  glm::vec3 direction{0.0f, 0.0f, 1.0f};
  BenchLane lane = BenchLane::Middle;
  std::string label;
};
class BenchHealth final : public Component {
 public:
  int32_t hp = 100;
  bool alive = true;
  Color tint;
};
class BenchLink final : public Component {
 public:
  // Written in the content as an object id, so loading must resolve it to the built object.
  Ref<SceneObject> target;
  std::vector<float> weights;
};

// Type, field and enum names must match the strings MakeContent writes. Runs again on each call of
// a benchmark that needs it, always on the same default registry.
void RegisterBenchTypes() {
  TypeRegistry& r = TypeRegistry::Default();
  r.Enum<BenchLane>("BenchLane").Member("Left", BenchLane::Left).Member("Middle", BenchLane::Middle).Member("Right", BenchLane::Right);
  r.Class<BenchMover>("BenchMover")
      .Field("speed", &BenchMover::speed)
      .Field("direction", &BenchMover::direction)
      .Field("lane", &BenchMover::lane)
      .Field("label", &BenchMover::label);
  r.Class<BenchHealth>("BenchHealth").Field("hp", &BenchHealth::hp).Field("alive", &BenchHealth::alive).Field("tint", &BenchHealth::tint);
  r.Class<BenchLink>("BenchLink").Field("target", &BenchLink::target).Field("weights", &BenchLink::weights);
}

// `count` objects; every tenth is a root and the others hang below the last root. Object i links to
// object i-1 (the first to itself).
std::string MakeContent(int count) {
  std::string s = "{\"objects\": [\n";
  for (int i = 0; i < count; ++i) {
    const std::string n = std::to_string(i);
    // Rounds down to the last multiple of ten: object 37 gets parent 30.
    const std::string root = std::to_string(i - i % 10);
    const std::string target = std::to_string(i == 0 ? 0 : i - 1);
    s.append(Concat({"  {\"id\": \"o", n, "\", \"name\": \"Object ", n, "\", \"tag\": \"Road\""}));
    if (i % 10 != 0) s.append(Concat({", \"parent\": \"o", root, "\""}));
    // Position and hp vary with i, while the rest is constant. Object 57 gets position [1, 0, 57]
    // and hp 50 + 7 = 57.
    s.append(Concat({", \"placement\": {\"position\": [", std::to_string(i % 7), ", 0, ", n,
                     "], \"rotation\": [0, 90, 0]}, \"components\": [",
                     "{\"type\": \"BenchMover\", \"fields\": {\"speed\": 2.5, \"direction\": [0, 0, 1], \"lane\": \"Left\", "
                     "\"label\": \"mover\"}}, ",
                     "{\"type\": \"BenchHealth\", \"fields\": {\"hp\": ", std::to_string(50 + i % 50),
                     ", \"alive\": true, \"tint\": \"#FF8000\"}}, ",
                     "{\"type\": \"BenchLink\", \"fields\": {\"target\": {\"ref\": \"o", target,
                     "\"}, \"weights\": [0.25, 0.5, 0.25]}}]}"}));
    // JSON allows no comma after the last element.
    s.append(i + 1 < count ? ",\n" : "\n");
  }
  s.append("]}\n");
  return s;
}

std::string TemplateContent(int count) {
  // A template has one root: the first object; the other roots of MakeContent hang below it.
  std::string s = MakeContent(count);
  // For 50 objects this patches 10, 20, 30 and 40; object 0 stays the single root.
  for (int i = 10; i < count; i += 10) {
    const std::string n = std::to_string(i);
    // Must repeat the start of MakeContent's object text exactly, or find returns npos and the
    // insertion lands in the wrong place. The quote after the id keeps o10 from matching o100.
    const std::string from = Concat({"{\"id\": \"o", n, "\", \"name\": \"Object ", n, "\", \"tag\": \"Road\""});
    s.insert(s.find(from) + from.size(), ", \"parent\": \"o0\"");
  }
  return s;
}

void BM_SceneLoad(benchmark::State& state) {
  Log::SetConsoleEnabled(false);
  Engine engine;
  RegisterBenchTypes();
  Resources& resources = Resources::Install(engine);
  const std::string text = MakeContent(static_cast<int>(state.range(0)));
  std::string error;
  for (auto _ : state) {
    // Reading is inside the loop, so parsing and checking are timed along with the build.
    auto doc = resources.ReadDocumentText(text, "Bench.scene.json", ContentKind::Scene, error);
    Scene* scene = engine.Scenes().CreateScene("Bench");
    {
      // The inner scope closes the batch before the timer pauses, so work done when it ends is
      // measured too.
      Engine::ConstructionBatch batch(engine);
      BuildDocument(*doc, scene, nullptr);
    }
    state.PauseTiming();
    // The count covers the whole engine, which is why each scene is unloaded and the deferred work
    // flushed before the next iteration. With 2,000 objects left over, the next count would be
    // 4,000.
    const bool built = engine.SceneObjectCount() == static_cast<size_t>(state.range(0));
    engine.Scenes().UnloadScene(scene);
    engine.FlushDeferred();
    if (!built) {
      state.SkipWithError("scene did not build");
      // SkipWithError does not leave the loop by itself.
      break;
    }
    // The timer runs again before doc goes out of scope, so releasing this reference to the
    // document is timed, as the baseline times the destruction of its DOM.
    state.ResumeTiming();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
  state.counters["objects"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_SceneLoad)->Arg(2000)->Unit(benchmark::kMillisecond);

void BM_SceneLoad_Baseline(benchmark::State& state) {
  const std::string text = MakeContent(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    nlohmann::json j = nlohmann::json::parse(text);
    benchmark::DoNotOptimize(j);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_SceneLoad_Baseline)->Arg(2000)->Unit(benchmark::kMillisecond);

// Copies are destroyed every kBatch instantiations, outside the timing.
constexpr int kBatch = 64;

// Takes roots only and relies on their descendants going with them. Clearing keeps the vector's
// reserved capacity, so refilling it in the timed loop does not allocate.
void DestroyRoots(Engine& engine, std::vector<SceneObject*>& roots) {
  for (SceneObject* o : roots) Object::Destroy(o);
  roots.clear();
  engine.FlushDeferred();
}

void BM_Instantiate(benchmark::State& state) {
  Log::SetConsoleEnabled(false);
  Engine engine;
  RegisterBenchTypes();
  Resources& resources = Resources::Install(engine);
  std::string error;
  // Read once before the loop, so only instantiation is measured.
  auto doc = resources.ReadDocumentText(TemplateContent(static_cast<int>(state.range(0))), "Bench.template.json",
                                        ContentKind::Template, error);
  if (!doc) {
    state.SkipWithError(error.c_str());
    return;
  }
  Template templ("Bench", doc);
  std::vector<SceneObject*> roots;
  roots.reserve(kBatch);
  for (auto _ : state) {
    roots.push_back(Instantiate(templ));
    // Limits the live copies to 64, or 3,200 objects at 50 each. Up to 63 may remain when the loop
    // ends.
    if (roots.size() == kBatch) {
      state.PauseTiming();
      DestroyRoots(engine, roots);
      state.ResumeTiming();
    }
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Instantiate)->Arg(50)->Unit(benchmark::kMicrosecond);

// Mirrors TemplateContent by hand: hierarchy, names and field values must stay in step with it for
// the times to compare.
void BM_Instantiate_Baseline(benchmark::State& state) {
  Log::SetConsoleEnabled(false);
  Engine engine;
  const int count = static_cast<int>(state.range(0));
  std::vector<SceneObject*> roots;
  roots.reserve(kBatch);
  std::vector<SceneObject*> made(static_cast<size_t>(count));
  // Converted once outside the loop, whereas the content holds the Euler angles.
  const glm::quat rotation = Transform::EulerToQuat({0, 90, 0});
  for (auto _ : state) {
    Engine::ConstructionBatch batch(engine);
    for (int i = 0; i < count; ++i) {
      std::string name = Concat({"Object ", std::to_string(i)});
      // Picks the parent as the template does: object 0 has none, 20 hangs below 0, and 23 below
      // 20. A parent's index is lower than its child's, so it has already been made in this
      // iteration.
      SceneObject* o = i == 0 ? SceneObject::Create(std::move(name))
                              : SceneObject::Create(std::move(name),
                                                    made[static_cast<size_t>(i % 10 == 0 ? 0 : i - i % 10)]->GetTransform());
      // Stored before the link is set below, because object 0 links to itself.
      made[static_cast<size_t>(i)] = o;
      o->SetTag("Road");
      o->GetTransform()->SetLocalPositionAndRotation({float(i % 7), 0.0f, float(i)}, rotation);
      auto* m = o->AddComponent<BenchMover>();
      m->speed = 2.5f;
      m->direction = {0, 0, 1};
      m->lane = BenchLane::Left;
      m->label = "mover";
      auto* h = o->AddComponent<BenchHealth>();
      h->hp = 50 + i % 50;
      h->alive = true;
      // The same colour as #FF8000 in the content.
      h->tint = Color::FromBytes(255, 128, 0);
      auto* l = o->AddComponent<BenchLink>();
      l->target = made[static_cast<size_t>(i == 0 ? 0 : i - 1)];
      l->weights = {0.25f, 0.5f, 0.25f};
    }
    // The other objects hang below the first, so it alone is kept for destruction.
    roots.push_back(made[0]);
    if (roots.size() == kBatch) {
      state.PauseTiming();
      DestroyRoots(engine, roots);
      state.ResumeTiming();
    }
  }
  // An item is one whole copy, not one object.
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Instantiate_Baseline)->Arg(50)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kitout

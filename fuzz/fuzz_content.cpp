// Feeds arbitrary bytes to the content reader as a scene, a template and a data asset, and builds
// what reads as a scene or template into a fresh engine's scene (the fuzz types and every platform
// component), then runs a frame and tears the run down. Every input must end in objects or an error
// message, never a crash, hang or sanitizer report. Seeds: fuzz/corpus/content.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/PlatformModule.h"
#include "platform/data/CallbackList.h"
#include "platform/data/ContentReader.h"
#include "platform/data/Instantiate.h"
#include "platform/data/Resources.h"
#include "platform/engine/EngineAll.h"

namespace {

using namespace kitout;

enum class FuzzMood : int32_t { Calm = 0, Angry = 1 };
struct FuzzRecord {
  float radius = 0.0f;
  Ref<SceneObject> hub;
  std::vector<int32_t> numbers;
};
class FuzzComponent : public Component {
 public:
  int32_t count = 0;
  std::string label;
  glm::vec3 v{0.0f};
  Color color;
  FuzzMood mood = FuzzMood::Calm;
  std::vector<FuzzRecord> records;
  std::map<int32_t, std::string> names;
  Value any;
  Ref<FuzzComponent> other;
  CallbackList<int32_t> onCount;
  void Add(int32_t n) { count += n; }
};
class FuzzAsset : public DataAsset {
 public:
  std::vector<Ref<FuzzAsset>> links;
  FuzzRecord record;
};

bool Init() {
  Log::SetConsoleEnabled(false);
  TypeRegistry& r = TypeRegistry::Default();
  RegisterPlatformTypes(r);
  r.Enum<FuzzMood>("FuzzMood").Member("Calm", FuzzMood::Calm).Member("Angry", FuzzMood::Angry);
  r.Record<FuzzRecord>("FuzzRecord").Field("radius", &FuzzRecord::radius).Field("hub", &FuzzRecord::hub).Field("numbers", &FuzzRecord::numbers);
  r.Class<FuzzComponent>("FuzzComponent")
      .Field("count", &FuzzComponent::count)
      .Field("label", &FuzzComponent::label)
      .Field("v", &FuzzComponent::v)
      .Field("color", &FuzzComponent::color)
      .Field("mood", &FuzzComponent::mood)
      .Field("records", &FuzzComponent::records)
      .Field("names", &FuzzComponent::names)
      .Field("any", &FuzzComponent::any)
      .Field("other", &FuzzComponent::other)
      .Field("onCount", &FuzzComponent::onCount)
      .Method("Add", &FuzzComponent::Add);
  r.Class<FuzzAsset, DataAsset>("FuzzAsset").Field("links", &FuzzAsset::links).Field("record", &FuzzAsset::record);
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool initialised = Init();
  (void)initialised;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  Engine engine;
  // No files: asset and template paths resolve to nothing.
  Resources& resources = Resources::Install(engine, "/nonexistent-kitout-content");
  std::string error;
  const auto scene = resources.ReadDocumentText(text, "F.scene.json", ContentKind::Scene, error);
  const auto tree = resources.ReadDocumentText(text, "F.template.json", ContentKind::Template, error);
  ContentReader reader(TypeRegistry::Default(), "F.asset.json", nullptr);
  if (reader.Parse(text) && reader.ReadAssetType()) {
    std::vector<FieldAssignment> fields;
    reader.ReadAssetFields(fields);
  }
  if (scene || tree) {
    Scene* target = engine.Scenes().CreateScene("F");
    if (scene) BuildDocument(*scene, target, nullptr);
    if (tree) BuildDocument(*tree, target, nullptr);
    engine.FlushDeferred();
    engine.Step(1.0f / 60.0f);
    engine.Quit();
  }
  return 0;
}

// One offscreen frame of the portrait canvas (540 x 960, SDL's software renderer): 200 lit boxes and
// 10 labels drawn by SceneDrawer from the scene models, against the baseline of issuing the same
// triangles (projected, shaded and sorted once, before the loop) and the same cached text textures to
// SDL directly, so the ratio is the cost of the scene walk over the rasterising both pay. Both flush
// the renderer, so the measured time includes the pixels. Allocations are counted once the labels
// are cached (the first frames rasterise them).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "AllocCounter.h"
#include "draw/Geometry.h"
#include "draw/SceneDrawer.h"
#include "platform/engine/EngineAll.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "sdl/RenderTarget.h"
#include "sdl/SdlRuntime.h"
#include "sdl/SdlTextMeasurer.h"
#include "sdl/TextRenderer.h"

namespace kitout {
namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;
constexpr int kBoxes = 200;
constexpr int kLabels = 10;
constexpr int kLabelSize = 32;
const Color kSky{0.2f, 0.4f, 0.8f, 1.0f};

std::string LabelText(int i) { return "Uniform pieces " + std::to_string(i + 1) + " / 10"; }
glm::vec2 LabelTopLeft(int i) { return {20.0f, 20.0f + static_cast<float>(i) * 90.0f}; }

// The scene both variants draw: a camera over a field of 20 x 10 boxes turned so three faces show,
// and an overlay canvas of labels. Every fourth box takes its colour from a per-renderer override.
struct RenderScene {
  Engine engine;
  sdl::SdlRuntime runtime;
  std::unique_ptr<sdl::OffscreenTarget> target;
  std::unique_ptr<sdl::TextRenderer> text;
  Camera* camera = nullptr;
  std::vector<MeshRenderer*> boxes;
  bool ok = false;

  RenderScene() {
    Log::SetConsoleEnabled(false);
    if (!runtime.Ok()) return;
    std::string error;
    target = sdl::OffscreenTarget::Create(kWidth, kHeight, error);
    if (!target) return;
    text = std::make_unique<sdl::TextRenderer>(target->Renderer());
    Screen::SetSize(kWidth, kHeight);
    UiSystem::Get().SetTextMeasurer(std::make_shared<sdl::SdlTextMeasurer>(*text));

    SceneObject* cam = SceneObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->GetTransform()->SetPosition({0.0f, 9.0f, -12.0f});
    cam->GetTransform()->SetLocalEulerAngles({30.0f, 0.0f, 0.0f});
    camera = cam->AddComponent<Camera>();
    camera->SetFieldOfView(60.0f);
    camera->SetBackgroundColor(kSky);
    for (int i = 0; i < kBoxes; ++i) {
      SceneObject* o = SceneObject::Create("Box");
      const int col = i % 10, row = i / 10;
      o->GetTransform()->SetPosition({static_cast<float>(col) * 1.6f - 7.2f, 0.5f, static_cast<float>(row) * 1.6f});
      o->GetTransform()->SetLocalEulerAngles({0.0f, 20.0f + static_cast<float>(i * 7 % 50), 0.0f});
      auto* r = o->AddComponent<MeshRenderer>();
      r->SetShape(MeshShape::Box);
      const Color c{0.3f + 0.035f * static_cast<float>(col), 0.8f - 0.03f * static_cast<float>(row), 0.5f, 1.0f};
      if (i % 4 == 0) {
        MaterialPropertyBlock block;
        block.SetColor(Material::kColor, c);
        r->SetPropertyBlock(block);
      } else {
        r->GetMaterial()->SetColor(c);
      }
      boxes.push_back(r);
    }
    SceneObject* canvas = SceneObject::Create("Canvas");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<Canvas>();
    for (int i = 0; i < kLabels; ++i) {
      SceneObject* o = SceneObject::Create("Label", canvas->GetTransform());
      auto* rect = o->AddComponent<RectTransform>();
      rect->SetAnchorMin({0.0f, 1.0f});
      rect->SetAnchorMax({0.0f, 1.0f});
      rect->SetPivot({0.0f, 1.0f});
      const glm::vec2 at = LabelTopLeft(i);
      rect->SetAnchoredPosition({at.x, -at.y});
      rect->SetSizeDelta({500.0f, 60.0f});
      auto* label = o->AddComponent<Text>();
      label->SetText(LabelText(i));
      label->SetFontSize(kLabelSize);
      label->SetColor({1.0f, 1.0f, 0.2f, 1.0f});
    }
    for (int i = 0; i < 3; ++i) engine.Step(1.0f / 60.0f);  // canvases fitted, draw order built
    ok = true;
  }

  void EndFrame() {
    target->EndFrame();
    text->EndFrame();
  }
};

void BM_RenderFrame(benchmark::State& state) {
  RenderScene scene;
  if (!scene.ok) {
    state.SkipWithError("SDL could not start");
    return;
  }
  draw::SceneDrawer drawer(scene.target->Renderer(), *scene.text);
  auto frame = [&] {
    scene.target->BeginFrame();
    drawer.DrawFrame(kWidth, kHeight);
    scene.EndFrame();
  };
  for (int i = 0; i < 3; ++i) frame();  // labels rasterised, buffers sized
  const uint64_t rasterized = scene.text->Rasterizations();
  const uint64_t before = bench::AllocationCount();
  for (auto _ : state) frame();
  bench::ReportAllocations(state, before);
  state.counters["polygons"] = drawer.Stats().polygons;
  state.counters["graphics"] = drawer.Stats().graphics;
  state.counters["rasterized_in_loop"] = static_cast<double>(scene.text->Rasterizations() - rasterized);
}
BENCHMARK(BM_RenderFrame)->Unit(benchmark::kMillisecond);

// The same frame issued straight to SDL: the box faces turned towards the camera, projected, shaded
// and sorted back to front once; per frame a clear, the camera's background, one geometry call for
// every face and one textured quad per cached label.
void BM_RenderFrame_Baseline(benchmark::State& state) {
  RenderScene scene;
  if (!scene.ok) {
    state.SkipWithError("SDL could not start");
    return;
  }
  SDL_Renderer* renderer = scene.target->Renderer();
  const glm::mat4 viewProjection = scene.camera->ViewProjectionMatrix();
  const glm::vec3 eye = scene.camera->Owner()->GetTransform()->Position();
  const glm::vec3 forward = scene.camera->Owner()->GetTransform()->Forward();
  const draw::SceneLight light = draw::CurrentSceneLight();
  const draw::ShapeMesh& mesh = draw::MeshOf(MeshShape::Box);
  struct Face {
    float depth;
    SDL_Vertex v[4];
  };
  std::vector<Face> faces;
  auto channel = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  for (MeshRenderer* box : scene.boxes) {
    const glm::mat4& m = box->Owner()->GetTransform()->LocalToWorldMatrix();
    const Color base = box->EffectiveColor();
    for (const draw::Face& f : mesh.faces) {
      const glm::vec3 normal = glm::normalize(glm::mat3(m) * f.normal);
      glm::vec3 world[4], centre(0.0f);
      for (uint32_t k = 0; k < 4; ++k) centre += world[k] = glm::vec3(m * glm::vec4(mesh.points[f.first + k], 1.0f));
      centre *= 0.25f;
      if (glm::dot(normal, centre - eye) >= 0.0f) continue;
      const glm::vec3 lit = light.ambient + light.color * std::max(0.0f, glm::dot(normal, -light.direction));
      const SDL_Color c{channel(base.r * lit.r), channel(base.g * lit.g), channel(base.b * lit.b), 255};
      Face face{glm::dot(centre - eye, forward), {}};
      int left = 0, right = 0, below = 0, above = 0;  // points outside each side of the view
      for (int k = 0; k < 4; ++k) {
        const glm::vec4 clip = viewProjection * glm::vec4(world[k], 1.0f);
        left += clip.x < -clip.w;
        right += clip.x > clip.w;
        below += clip.y < -clip.w;
        above += clip.y > clip.w;
        face.v[k].position = {(clip.x / clip.w * 0.5f + 0.5f) * kWidth, (0.5f - clip.y / clip.w * 0.5f) * kHeight};
        face.v[k].color = c;
        face.v[k].tex_coord = {0.0f, 0.0f};
      }
      if (left < 4 && right < 4 && below < 4 && above < 4) faces.push_back(face);
    }
  }
  std::sort(faces.begin(), faces.end(), [](const Face& a, const Face& b) { return a.depth > b.depth; });
  std::vector<SDL_Vertex> vertices;
  std::vector<int> indices;
  for (const Face& f : faces) {
    const int first = static_cast<int>(vertices.size());
    vertices.insert(vertices.end(), f.v, f.v + 4);
    for (int k : {0, 1, 2, 0, 2, 3}) indices.push_back(first + k);
  }
  struct Label {
    SDL_Texture* texture;
    SDL_Vertex v[4];
  };
  std::vector<Label> labels;
  for (int i = 0; i < kLabels; ++i) {
    const sdl::TextTexture t = scene.text->Line(LabelText(i), "", kLabelSize);
    if (!t.texture) continue;
    const glm::vec2 p = LabelTopLeft(i);
    const float w = static_cast<float>(t.width), h = static_cast<float>(t.height);
    const SDL_Color c{255, 255, 51, 255};
    labels.push_back({t.texture,
                      {{{p.x, p.y}, c, {0, 0}}, {{p.x, p.y + h}, c, {0, 1}}, {{p.x + w, p.y + h}, c, {1, 1}},
                       {{p.x + w, p.y}, c, {1, 0}}}});
  }
  static constexpr int kQuad[6] = {0, 1, 2, 0, 2, 3};
  const SDL_Rect view{0, 0, kWidth, kHeight};
  const SDL_Color sky{channel(kSky.r), channel(kSky.g), channel(kSky.b), 255};
  auto frame = [&] {
    scene.target->BeginFrame();
    SDL_RenderSetClipRect(renderer, nullptr);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderSetClipRect(renderer, &view);
    SDL_SetRenderDrawColor(renderer, sky.r, sky.g, sky.b, 255);
    SDL_RenderFillRect(renderer, &view);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(renderer, nullptr, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                       static_cast<int>(indices.size()));
    SDL_RenderSetClipRect(renderer, nullptr);
    for (const Label& l : labels) SDL_RenderGeometry(renderer, l.texture, l.v, 4, kQuad, 6);
    scene.EndFrame();
  };
  for (int i = 0; i < 3; ++i) frame();
  const uint64_t before = bench::AllocationCount();
  for (auto _ : state) frame();
  bench::ReportAllocations(state, before);
  state.counters["polygons"] = static_cast<double>(faces.size());
  state.counters["graphics"] = static_cast<double>(labels.size());
}
BENCHMARK(BM_RenderFrame_Baseline)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kitout

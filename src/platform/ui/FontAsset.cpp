#include "platform/ui/FontAsset.h"

#include "platform/engine/Engine.h"

namespace kitout {
namespace {

std::vector<FontAssetPtr>& Fonts() {
  static std::vector<FontAssetPtr> fonts;
  static uint64_t runId = 0;
  if (runId != Engine::RunId()) {
    fonts.clear();
    runId = Engine::RunId();
  }
  return fonts;
}

}  // namespace

bool FontLibrary::Add(FontAssetPtr font) {
  if (!font || font->name.empty()) return false;
  for (auto& f : Fonts())
    if (f->name == font->name) {
      f = std::move(font);
      return true;
    }
  Fonts().push_back(std::move(font));
  return true;
}

FontAssetPtr FontLibrary::Find(std::string_view name) {
  for (const auto& f : Fonts())
    if (f->name == name) return f;
  return nullptr;
}

size_t FontLibrary::Count() { return Fonts().size(); }

}  // namespace kitout

// Feeds arbitrary bytes to the picture reader (PNG to RGBA8 pixels). A picture that reads is within
// the size limits and holds exactly four bytes per pixel. Never a crash, hang or sanitizer report.
// Seeds: fuzz/corpus/png.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "platform/data/AssetFiles.h"
#include "platform/render/Sprite.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace kitout;
  std::string why;
  const auto texture = asset_files::DecodePng("fuzz.png", std::span(data, size), why);
  if (!texture) {
    if (why.empty()) std::abort();
    return 0;
  }
  const int64_t w = texture->Width(), h = texture->Height();
  if (w < 1 || h < 1 || w > asset_files::kMaxPictureSide || h > asset_files::kMaxPictureSide ||
      texture->Pixels().size() != static_cast<size_t>(w * h * 4))
    std::abort();
  return 0;
}

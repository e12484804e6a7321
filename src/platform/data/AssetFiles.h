#pragma once
// Readers of the asset files that Resources loads (internal to Resources and its tests): each takes
// the file's bytes or text, checks everything (files are untrusted) and returns the asset, or nullptr
// with a reason. They never touch the file system except where noted.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace kitout {

class Texture;
class FontAsset;

namespace asset_files {

// Limits for untrusted files.
inline constexpr size_t kMaxPictureFileBytes = size_t{32} << 20;
inline constexpr int32_t kMaxPictureSide = 8192;
inline constexpr int64_t kMaxPicturePixels = int64_t{16} << 20;
inline constexpr size_t kMaxTextBytes = size_t{16} << 20;
inline constexpr size_t kMaxSettingsBytes = size_t{1} << 20;

// Reads a regular file of at most `maxBytes`; false with a reason ("not found", "too large", ...).
bool ReadFile(const std::filesystem::path& file, size_t maxBytes, std::string& out, std::string& why);

// A PNG file to RGBA8 pixels (any PNG colour type is converted).
std::shared_ptr<Texture> DecodePng(std::string name, std::span<const uint8_t> bytes, std::string& why);

// The generated picture shown where a picture file is missing or unreadable: a rounded rectangle in a
// colour chosen from the name, with the name's first letter or digit in white ('?' when it has none).
std::shared_ptr<Texture> MakePlaceholder(std::string_view name, int32_t size = 64);

// Picture settings from a *.picture.json sidecar or an atlas entry.
struct PictureSettings {
  glm::vec4 rect{0.0f};  // zero size: the whole texture
  glm::vec2 pivot{0.5f, 0.5f};
  float pixelsPerUnit = 100.0f;
  glm::vec4 border{0.0f};
};

// True when `text` starts with a font file signature (TrueType, OpenType or a collection); `faces`
// gets the number of faces (1 unless a collection).
bool IsFontFile(std::span<const uint8_t> head, int32_t& faces);

}  // namespace asset_files
}  // namespace kitout

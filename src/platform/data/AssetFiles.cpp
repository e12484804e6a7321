/*
 * Reads files under a size limit, decodes PNG bytes into RGBA textures and recognises font files
 * by their first bytes. Decoding goes from cheap checks to costly ones: signature, file size,
 * chunk lengths, header dimensions and only then pixels, so each step can rely on what the earlier
 * ones established. Failures come back as false or nullptr, and the reading and decoding functions
 * also put a short reason in `why`.
 */
#include "platform/data/AssetFiles.h"

#include <cstring>
#include <fstream>
#include <system_error>

#include <stb/stb_image.h>

#include "platform/render/Sprite.h"

namespace kitout::asset_files {

namespace fs = std::filesystem;

bool ReadFile(const fs::path& file, size_t maxBytes, std::string& out, std::string& why) {
  std::error_code ec;
  if (!fs::exists(file, ec)) return why = "not found", false;
  if (!fs::is_regular_file(file, ec)) return why = "not a file", false;
  const auto size = fs::file_size(file, ec);
  if (ec) return why = "cannot be read", false;
  if (size > maxBytes) return why = "too large (" + std::to_string(size) + " bytes, at most " + std::to_string(maxBytes) + ")", false;
  std::ifstream in(file, std::ios::binary);
  if (!in) return why = "cannot be opened", false;
  out.clear();
  // Read in pieces up to one byte past the limit: the file may have grown since file_size.
  char buf[65536];
  while (in && out.size() <= maxBytes) {
    in.read(buf, sizeof(buf));
    // The last read usually comes up short and sets the fail bit, but gcount still tells how many
    // bytes arrived, so they are kept before the loop tests the stream.
    out.append(buf, static_cast<size_t>(in.gcount()));
  }
  // Reaching the end of the file sets only the eof and fail bits; bad means a real read error.
  if (in.bad()) return why = "cannot be read", false;
  if (out.size() > maxBytes) return why = "too large", false;
  return true;
}

namespace {

// Every chunk's declared length must fit in the bytes that follow it: the decoder grows its buffer to
// a declared length before reading, so a few bytes claiming a gigabyte would take a gigabyte.
bool PngChunksFit(std::span<const uint8_t> bytes, std::string& why) {
  size_t at = 8;  // after the signature
  while (at < bytes.size()) {
    // A chunk takes at least 12 bytes: length, type and checksum, 4 each. This test has to come
    // first, or the subtraction in the length test below would wrap around.
    if (bytes.size() - at < 12) return why = "damaged PNG (a chunk cut short)", false;
    const uint32_t length = uint32_t(bytes[at]) << 24 | uint32_t(bytes[at + 1]) << 16 | uint32_t(bytes[at + 2]) << 8 |
                            uint32_t(bytes[at + 3]);
    if (length > bytes.size() - at - 12) return why = "damaged PNG (a chunk longer than the file)", false;
    const bool end = std::memcmp(bytes.data() + at + 4, "IEND", 4) == 0;
    // A header chunk with 13 data bytes moves `at` from 8 to 33.
    at += 12 + size_t{length};
    if (end) return true;
  }
  return why = "damaged PNG (no end chunk)", false;
}

}  // namespace

std::shared_ptr<Texture> DecodePng(std::string name, std::span<const uint8_t> bytes, std::string& why) {
  static constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (bytes.size() < sizeof(kSignature) || std::memcmp(bytes.data(), kSignature, sizeof(kSignature)) != 0)
    return why = "not a PNG file", nullptr;
  if (bytes.size() > kMaxPictureFileBytes) return why = "file too large", nullptr;
  if (!PngChunksFit(bytes, why)) return nullptr;
  // The file size limit checked above keeps this cast within int.
  const int len = static_cast<int>(bytes.size());
  int w = 0, h = 0, comp = 0;
  // The header first, so a huge declared size is refused before any pixel memory is taken.
  if (!stbi_info_from_memory(bytes.data(), len, &w, &h, &comp)) {
    const char* reason = stbi_failure_reason();
    return why = std::string("damaged PNG (") + (reason ? reason : "unreadable header") + ")", nullptr;
  }
  // 4096 x 4096 is exactly the pixel limit and passes; 8192 x 4096 respects both side limits but
  // is refused here.
  if (w <= 0 || h <= 0 || w > kMaxPictureSide || h > kMaxPictureSide || int64_t{w} * h > kMaxPicturePixels)
    return why = "picture too large (" + std::to_string(w) + " x " + std::to_string(h) + ")", nullptr;
  // Asking for 4 channels gives RGBA whatever the file holds, while `comp` reports the file's own
  // count, so the copy below uses a fixed 4.
  stbi_uc* data = stbi_load_from_memory(bytes.data(), len, &w, &h, &comp, 4);
  if (!data) {
    const char* reason = stbi_failure_reason();
    return why = std::string("damaged PNG (") + (reason ? reason : "cannot decode") + ")", nullptr;
  }
  std::vector<uint8_t> pixels(data, data + static_cast<size_t>(w) * static_cast<size_t>(h) * 4u);
  stbi_image_free(data);
  return std::make_shared<Texture>(std::move(name), w, h, std::move(pixels));
}

bool IsFontFile(std::span<const uint8_t> head, int32_t& faces) {
  if (head.size() < 4) return false;
  auto is = [&](const char* tag) { return std::memcmp(head.data(), tag, 4) == 0; };
  if (is("ttcf")) {
    if (head.size() < 12) return false;
    // The face count is a big-endian number at offset 8, which is why a collection needs 12 bytes
    // of `head` and other fonts only 4.
    const uint32_t n = uint32_t(head[8]) << 24 | uint32_t(head[9]) << 16 | uint32_t(head[10]) << 8 | uint32_t(head[11]);
    if (n == 0 || n > 1024) return false;
    faces = static_cast<int32_t>(n);
    return true;
  }
  static constexpr uint8_t kTrueType[4] = {0x00, 0x01, 0x00, 0x00};
  if (std::memcmp(head.data(), kTrueType, 4) == 0 || is("true") || is("OTTO")) {
    faces = 1;
    return true;
  }
  return false;
}

}  // namespace kitout::asset_files

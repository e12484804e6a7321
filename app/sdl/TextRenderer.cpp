/*
 * Turns lines of text into textures and measures them with the same fonts. A face name is resolved
 * to a font file, the file is opened per whole pixel size and direction, and Line keeps each
 * rendered result under its text, file, size and direction. Line stamps an entry with the current
 * frame number whenever it is used, and EndFrame advances that number and drops entries idle for
 * too long. Call EndFrame once a frame, after drawing, as it may destroy textures that Line
 * returned.
 */
#include "sdl/TextRenderer.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <system_error>

#include "platform/engine/Log.h"
#include "sdl/SdlRuntime.h"

namespace kitout::sdl {
namespace {

bool Contains(std::string_view s, std::string_view word) { return s.find(word) != std::string_view::npos; }

// The comparison is exact, so a mixed-case ending such as ".Ttf" is treated as a face name.
bool HasFontExtension(std::string_view face) {
  auto ends = [&](std::string_view ext) {
    return face.size() >= ext.size() && face.substr(face.size() - ext.size()) == ext;
  };
  return ends(".ttf") || ends(".otf") || ends(".ttc") || ends(".TTF") || ends(".OTF");
}

// Fonts are opened at whole sizes of at least 1: 17.6 becomes 18 and 0.3 becomes 1.
int WholeSize(float size) { return std::max(1, static_cast<int>(std::lround(size))); }

}  // namespace

// Hashing the view form lets Line search the cache without building strings for the key.
size_t TextRenderer::KeyHash::operator()(const KeyView& k) const {
  size_t h = std::hash<std::string_view>{}(k.text);
  h ^= std::hash<std::string_view>{}(k.file) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
  // Size and direction share one number: size 20 gives 620 left to right and 621 right to left.
  h ^= static_cast<size_t>(k.size) * 31u + (k.rtl ? 1u : 0u);
  return h;
}

TextRenderer::TextRenderer(SDL_Renderer* renderer, std::filesystem::path fontDir)
    : m_renderer(renderer), m_fontDir(std::move(fontDir)) {}

TextRenderer::~TextRenderer() {
  // The textures belong to the SDL renderer, so this object must be destroyed before it.
  for (auto& [key, entry] : m_textures)
    if (entry.texture.texture) SDL_DestroyTexture(entry.texture.texture);
  for (OpenFont& f : m_fonts)
    if (f.font) TTF_CloseFont(f.font);
}

std::filesystem::path TextRenderer::FaceFile(std::string_view face) const {
  if (HasFontExtension(face)) return std::filesystem::path(face);
  // Must be tested before "Bold", which every "SemiBold" name also contains.
  if (Contains(face, "SemiBold")) {
    std::error_code ec;
    const auto condensed = m_fontDir / "DejaVuSansCondensed-Bold.ttf";
    return std::filesystem::exists(condensed, ec) ? condensed : m_fontDir / "DejaVuSans-Bold.ttf";
  }
  if (Contains(face, "Bold")) return m_fontDir / "DejaVuSans-Bold.ttf";
  if (Contains(face, "Mono")) return m_fontDir / "DejaVuSansMono.ttf";
  return m_fontDir / "DejaVuSans.ttf";
}

// The answer is remembered per face name, so the file test in FaceFile runs once for each.
const std::string& TextRenderer::ResolvedFile(std::string_view face) {
  for (const auto& [name, file] : m_faces)
    if (name == face) return file;
  m_faces.emplace_back(std::string(face), FaceFile(face).string());
  return m_faces.back().second;
}

TTF_Font* TextRenderer::Font(const std::string& file, int size, bool rtl) {
  // Direction is a setting of the opened font itself, so left-to-right and right-to-left text need
  // separate handles.
  for (const OpenFont& f : m_fonts)
    if (f.size == size && f.rtl == rtl && f.file == file) return f.font;
  TTF_Font* font = TTF_OpenFont(file.c_str(), size);
  if (!font) {
    // Each new size tries the file again, but the warning appears once per file.
    if (std::find(m_warned.begin(), m_warned.end(), file) == m_warned.end()) {
      m_warned.push_back(file);
      Log::Warning("Text: cannot open the font " + file + " (" + TTF_GetError() + "); using the default face");
    }
    SDL_ClearError();
    const std::string fallback = (m_fontDir / "DejaVuSans.ttf").string();
    // Ends the recursion when the default face itself cannot be opened.
    if (file == fallback) return nullptr;
    font = Font(fallback, size, rtl);
  } else if (rtl) {
    // Needs SDL_ttf built with HarfBuzz; without it the line keeps its order and is only right-aligned.
    TTF_SetFontDirection(font, TTF_DIRECTION_RTL);
    SDL_ClearError();
  }
  m_fonts.push_back({file, size, rtl, font});
  return font;
}

TextTexture TextRenderer::Line(std::string_view text, std::string_view face, int pixelSize, bool rightToLeft) {
  if (text.empty() || pixelSize < 1) return {};
  const std::string& file = ResolvedFile(face);
  const KeyView view{text, file, pixelSize, rightToLeft};
  if (auto it = m_textures.find(view); it != m_textures.end()) {
    it->second.lastUsed = m_frame;
    return it->second.texture;
  }
  TTF_Font* font = Font(file, pixelSize, rightToLeft);
  TextTexture result;
  if (font) {
    const std::string line(text);
    // Rendered in white, with no colour in the key, so one texture can be tinted to different
    // colours.
    SDL_Surface* surface = TTF_RenderUTF8_Blended(font, line.c_str(), SDL_Color{255, 255, 255, 255});
    if (surface) {
      result.texture = SDL_CreateTextureFromSurface(m_renderer, surface);
      // The size is set even if the texture could not be made; test the texture pointer, not the
      // width.
      result.width = surface->w;
      result.height = surface->h;
      SDL_FreeSurface(surface);
      if (result.texture) SDL_SetTextureBlendMode(result.texture, SDL_BLENDMODE_BLEND);
      ++m_rasterizations;
    }
    SDL_ClearError();
  }
  // Failures are cached too (as an empty texture), so a line that cannot be drawn is not retried
  // every frame.
  m_textures.emplace(Key{std::string(text), file, pixelSize, rightToLeft}, Entry{result, m_frame});
  return result;
}

// Measures at the whole size and scales back: at 17.6 the font is opened at 18, and a width of 90
// becomes 90 * 17.6 / 18 = 88. Without a font the width is 0.
float TextRenderer::LineWidth(std::string_view text, std::string_view face, float size) {
  if (text.empty()) return 0.0f;
  const int whole = WholeSize(size);
  TTF_Font* font = Font(ResolvedFile(face), whole, false);
  if (!font) return 0.0f;
  m_lineBuffer.assign(text);  // keeps its capacity: measuring allocates nothing once warm
  int w = 0, h = 0;
  if (TTF_SizeUTF8(font, m_lineBuffer.c_str(), &w, &h) != 0) return 0.0f;
  return static_cast<float>(w) * size / static_cast<float>(whole);
}

float TextRenderer::LineHeight(std::string_view face, float size) {
  const int whole = WholeSize(size);
  TTF_Font* font = Font(ResolvedFile(face), whole, false);
  // With no font at all, layout still gets a usable height: size 20 gives 24.
  if (!font) return size * 1.2f;
  return static_cast<float>(TTF_FontLineSkip(font)) * size / static_cast<float>(whole);
}

void TextRenderer::EndFrame(size_t softLimit, uint64_t maxIdleFrames) {
  ++m_frame;
  // Below the limit nothing is dropped, however old. Above it only idle entries go, so the cache
  // can stay over the limit while its lines are in use.
  if (m_textures.size() <= softLimit) return;
  for (auto it = m_textures.begin(); it != m_textures.end();) {
    // An entry used in the frame just ended has an age of 1. Last used in frame 10, with m_frame
    // now 14, it is 4 old and goes if the limit is 3.
    if (m_frame - it->second.lastUsed > maxIdleFrames) {
      if (it->second.texture.texture) SDL_DestroyTexture(it->second.texture.texture);
      it = m_textures.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace kitout::sdl

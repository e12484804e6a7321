#pragma once
// TextRenderer: labels through SDL_ttf. Faces are named as the content names them and resolved to
// font files (FaceFile); fonts are opened once per (file, pixel size, direction), and each distinct
// string is rasterised once into a white texture per (string, file, pixel size, direction), then
// drawn in any colour and opacity through the texture's colour and alpha modulation, so a static
// label, and a label that only fades or changes colour, costs no rasterising per frame. Textures not
// used for a while are dropped once the cache grows large (a counter that changes every frame does
// not pile up textures).
//
// Face names: a path to a .ttf/.otf file is used as it is; otherwise the game's three font types and
// the common style words map to fonts-dejavu-core faces:
//   "OdudaRegular", "Regular", "" (the default)   DejaVuSans.ttf
//   "OdudaBold", "Bold"                           DejaVuSans-Bold.ttf
//   "OdudaSemiBold", "SemiBold"                   DejaVuSansCondensed-Bold.ttf when installed, else
//                                                 DejaVuSans-Bold.ttf
//   "Mono"                                        DejaVuSansMono.ttf
// A face that cannot be opened falls back to the default with one warning naming it.
// Main thread only; the renderer must outlive this object.
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kitout::sdl {

struct TextTexture {
  SDL_Texture* texture = nullptr;
  int width = 0;
  int height = 0;
};

class TextRenderer {
 public:
  static constexpr const char* kDefaultFontDir = "/usr/share/fonts/truetype/dejavu";

  explicit TextRenderer(SDL_Renderer* renderer, std::filesystem::path fontDir = kDefaultFontDir);
  ~TextRenderer();
  TextRenderer(const TextRenderer&) = delete;
  TextRenderer& operator=(const TextRenderer&) = delete;

  // The font file a face name stands for (see above).
  std::filesystem::path FaceFile(std::string_view face) const;

  // The cached texture of a single line (no line breaks) at a pixel size; nullptr texture for an
  // empty line or when no font can be opened. rightToLeft shapes the line from right to left.
  TextTexture Line(std::string_view text, std::string_view face, int pixelSize, bool rightToLeft = false);
  // Advance width of a line and the distance between baselines, in pixels at `size` (fractional sizes
  // scale the nearest whole size).
  float LineWidth(std::string_view text, std::string_view face, float size);
  float LineHeight(std::string_view face, float size);

  // Ends a frame: drops textures unused for `maxIdleFrames` frames once more than `softLimit` are kept.
  void EndFrame(size_t softLimit = 512, uint64_t maxIdleFrames = 120);

  size_t CachedTextures() const { return m_textures.size(); }
  // Rasterisations since creation (a static label adds one, ever).
  uint64_t Rasterizations() const { return m_rasterizations; }

 private:
  struct Key {
    std::string text;
    std::string file;
    int size;
    bool rtl;
  };
  struct KeyView {
    std::string_view text;
    std::string_view file;
    int size;
    bool rtl;
  };
  struct KeyHash {
    using is_transparent = void;
    size_t operator()(const KeyView& k) const;
    size_t operator()(const Key& k) const { return (*this)(KeyView{k.text, k.file, k.size, k.rtl}); }
  };
  struct KeyEq {
    using is_transparent = void;
    static KeyView View(const Key& k) { return {k.text, k.file, k.size, k.rtl}; }
    static KeyView View(const KeyView& k) { return k; }
    template <class A, class B> bool operator()(const A& a, const B& b) const {
      const KeyView x = View(a), y = View(b);
      return x.size == y.size && x.rtl == y.rtl && x.text == y.text && x.file == y.file;
    }
  };
  struct Entry {
    TextTexture texture;
    uint64_t lastUsed = 0;
  };
  struct OpenFont {
    std::string file;
    int size;
    bool rtl;
    TTF_Font* font;
  };
  // The resolved file of a face (cached per face name, so a frame resolves nothing).
  const std::string& ResolvedFile(std::string_view face);
  TTF_Font* Font(const std::string& file, int size, bool rtl);

  SDL_Renderer* m_renderer;
  std::filesystem::path m_fontDir;
  std::unordered_map<Key, Entry, KeyHash, KeyEq> m_textures;
  std::vector<OpenFont> m_fonts;
  std::vector<std::pair<std::string, std::string>> m_faces;  // face name -> file
  std::vector<std::string> m_warned;
  std::string m_lineBuffer;
  uint64_t m_frame = 0;
  uint64_t m_rasterizations = 0;
};

}  // namespace kitout::sdl

// Resources: the shared asset kinds (pictures, textures, materials, fonts, audio clips, atlases and
// text files). The file forms are described in docs/content-format.md.
#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <limits>
#include <system_error>

#include <nlohmann/json.hpp>

#include "platform/audio/AudioClip.h"
#include "platform/data/AssetFiles.h"
#include "platform/data/Concat.h"
#include "platform/data/JsonPointer.h"
#include "platform/data/ResourcePath.h"
#include "platform/data/Resources.h"
#include "platform/data/TextAsset.h"
#include "platform/engine/Log.h"
#include "platform/render/Material.h"
#include "platform/render/Sprite.h"
#include "platform/ui/FontAsset.h"
#include "platform/ui/SpriteAtlas.h"

namespace kitout {

namespace fs = std::filesystem;
using json = nlohmann::json;
using asset_files::PictureSettings;

namespace {

constexpr std::string_view kPng = ".png";
constexpr std::string_view kPictureSettings = ".picture.json";
constexpr std::string_view kMaterialExt = ".material.json";
constexpr std::string_view kFontExt = ".font.json";
// Order matters: ReadFont takes the first extension that has a file, so a .ttf hides an .otf of
// the same name.
constexpr std::array<std::string_view, 3> kFontFileExts = {".ttf", ".otf", ".ttc"};
constexpr std::string_view kWav = ".wav";
constexpr std::string_view kAtlasExt = ".atlas.json";
// Tried in this order by ReadText, so "notes.txt" is taken before "notes.json".
constexpr std::array<std::string_view, 3> kTextExts = {".txt", ".json", ".csv"};

// Folders searched for font files that are not in content, in order.
constexpr std::array<const char*, 5> kSystemFontFolders = {
    "/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/truetype", "/usr/share/fonts/opentype", "/usr/share/fonts",
    "/usr/local/share/fonts"};

// Gives the asset its name: "ui/icons/star" becomes "star", and a path without a slash is returned
// whole.
std::string LastPiece(std::string_view path) {
  size_t slash = path.rfind('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// The error_code form does not throw, so a path that cannot be examined counts as not being a
// file.
bool IsFile(const fs::path& p) {
  std::error_code ec;
  return fs::is_regular_file(p, ec);
}

// A view, not a copy: the string must outlive it and stay unchanged.
std::span<const uint8_t> Bytes(const std::string& s) { return {reinterpret_cast<const uint8_t*>(s.data()), s.size()}; }

// Depth as the parser's callback counts it, where the root object is 0.
constexpr int kMaxSettingsDepth = 8;

// One JSON settings file being checked: errors carry the file and the JSON pointer of the bad value.
class JsonFile {
 public:
  // `file` is used just for messages; the text is read by the caller and handed to Parse.
  explicit JsonFile(std::string file) : m_file(std::move(file)) {}

  bool Parse(const std::string& text, json& out) {
    // Settings files are shallow: deeper values are dropped while parsing (and then reported as the
    // wrong kind of value), so no file can make a deep tree. A key given twice in one object is an
    // error, as in every content file (the parser would keep the last silently); the files are small,
    // so the keys of the open objects are kept in plain lists.
    std::vector<std::vector<std::string>> open;
    std::string repeated;
    // An object reports its start at its own depth and its keys one deeper. In {"faces":
    // [{"style": "Bold"}]} the root is 0, the array 1 and the face object 2, so "style" arrives
    // with depth 3 and belongs to open[2].
    auto check = [&](int depth, json::parse_event_t event, json& parsed) {
      if (event == json::parse_event_t::object_start) {
        // Shrinking drops the lists of deeper objects already closed, and clearing forgets the
        // keys of an earlier sibling; otherwise the second face's "style" would count as a repeat
        // of the first's.
        open.resize(static_cast<size_t>(depth) + 1);
        open[static_cast<size_t>(depth)].clear();
      } else if (event == json::parse_event_t::key && depth >= 1 && static_cast<size_t>(depth) <= open.size()) {
        auto& keys = open[static_cast<size_t>(depth) - 1];
        const std::string& key = parsed.get_ref<const std::string&>();
        // The first repeat is kept and reported once parsing ends, since the callback can drop
        // values but has no error result.
        if (repeated.empty() && std::find(keys.begin(), keys.end(), key) != keys.end()) repeated = key;
        keys.push_back(key);
      }
      return depth <= kMaxSettingsDepth;
    };
    try {
      out = json::parse(text, check);
    } catch (const json::parse_error& e) {
      // The parser counts bytes from 1 while LineAndColumn is given an offset from 0; the test
      // keeps a count of 0 from wrapping around.
      m_error = Concat({m_file, ": not valid JSON at ", LineAndColumn(text, e.byte > 0 ? e.byte - 1 : 0)});
      return false;
    } catch (const std::exception&) {
      // Other exceptions, such as the one for a number too large for a double, carry no byte
      // position.
      m_error = Concat({m_file, ": not valid JSON"});
      return false;
    }
    if (!repeated.empty()) return Fail("", Concat({"duplicate key '", repeated, "'"}));
    if (!out.is_object()) return Fail("", "expected an object");
    return true;
  }
  // Returns false in every case, so a check can end with `return Fail(...)` or `|| Fail(...)`. A
  // later call replaces the message, which is why readers stop at the first failure. An empty
  // pointer names the whole file's value.
  bool Fail(std::string_view pointer, std::string_view message) {
    m_error = Concat({m_file, "#", pointer, ": ", message});
    return false;
  }
  // Every key of `j` must be one of `known`.
  bool OnlyKeys(const json& j, std::string_view at, std::initializer_list<std::string_view> known) {
    // `j` must be an object; callers check that first. A misspelled key is therefore an error
    // instead of a setting that silently does nothing.
    for (const auto& [key, v] : j.items()) {
      bool ok = false;
      for (std::string_view k : known) ok = ok || key == k;
      if (!ok) return Fail(PointerToMember(at, key), Concat({"unknown key \"", key, "\""}));
    }
    return true;
  }
  bool Number(const json& j, std::string_view at, float& out) {
    if (!j.is_number()) return Fail(at, "expected a number");
    // Checked as a double before narrowing, because converting a value beyond float's range is
    // undefined: 1e39 is a fine double but is refused here. `out` keeps its old value on failure.
    const double d = j.get<double>();
    if (!std::isfinite(d) || std::abs(d) > std::numeric_limits<float>::max()) return Fail(at, "expected a finite number");
    out = static_cast<float>(d);
    return true;
  }
  // Fills `n` floats lying next to each other, such as the members of a vector from its x on. If a
  // later element is bad, the earlier ones have already been written.
  bool Numbers(const json& j, std::string_view at, float* out, size_t n) {
    if (!j.is_array() || j.size() != n) return Fail(at, Concat({"expected ", std::to_string(n), " numbers"}));
    for (size_t i = 0; i < n; ++i)
      if (!Number(j[i], PointerToElement(at, i), out[i])) return false;
    return true;
  }
  bool Text(const json& j, std::string_view at, std::string& out) {
    if (!j.is_string()) return Fail(at, "expected a string");
    out = j.get<std::string>();
    return true;
  }
  bool Path(const json& j, std::string_view at, std::string& out) {
    // On a refused path `out` still holds the text, so callers must go by the result.
    if (!Text(j, at, out)) return false;
    if (!IsValidResourcePath(out)) return Fail(at, Concat({"path \"", out, "\" is not allowed"}));
    return true;
  }
  // An array must have exactly four numbers, alpha included; they are taken as given, with no
  // limit to the range 0 to 1.
  bool ColorValue(const json& j, std::string_view at, Color& out) {
    if (j.is_string()) {
      if (!ParseHexColor(j.get_ref<const std::string&>(), out)) return Fail(at, "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
      return true;
    }
    float c[4];
    if (!j.is_array() || j.size() != 4) return Fail(at, "expected a colour \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a]");
    if (!Numbers(j, at, c, 4)) return false;
    out = Color{c[0], c[1], c[2], c[3]};
    return true;
  }
  // rect, pivot, pixelsPerUnit and border of a picture of a `width` x `height` texture.
  bool Picture(const json& j, std::string_view at, int32_t width, int32_t height, PictureSettings& out) {
    // Members that are left out keep what `out` already held, except rect, which starts as the
    // whole texture. A failure can leave `out` half filled, so callers must then discard it.
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    out.rect = glm::vec4(0.0f, 0.0f, w, h);
    if (auto it = j.find("rect"); it != j.end()) {
      std::string rat = Concat({at, "/rect"});
      if (!Numbers(*it, rat, &out.rect.x, 4)) return false;
      // x and y are the corner, z and w the size. On a 64 x 32 texture [48, 0, 16, 32] just fits,
      // as 48 + 16 is 64, while [49, 0, 16, 32] is refused.
      const glm::vec4& r = out.rect;
      if (r.z <= 0 || r.w <= 0 || r.x < 0 || r.y < 0 || r.x + r.z > w || r.y + r.w > h)
        return Fail(rat, Concat({"the rectangle must lie inside the ", std::to_string(width), " x ", std::to_string(height),
                                 " texture and have a size"}));
    }
    // The pivot has no range check, so a point outside the picture is accepted.
    if (auto it = j.find("pivot"); it != j.end() && !Numbers(*it, Concat({at, "/pivot"}), &out.pivot.x, 2)) return false;
    if (auto it = j.find("pixelsPerUnit"); it != j.end()) {
      std::string pat = Concat({at, "/pixelsPerUnit"});
      if (!Number(*it, pat, out.pixelsPerUnit)) return false;
      if (out.pixelsPerUnit <= 0) return Fail(pat, "expected a number above 0");
    }
    // Comes after rect because borders are measured against it: in a rectangle 16 wide, left 8 and
    // right 8 fit, but 9 and 8 add up to 17 and fail.
    if (auto it = j.find("border"); it != j.end()) {
      std::string bat = Concat({at, "/border"});
      if (!Numbers(*it, bat, &out.border.x, 4)) return false;
      const glm::vec4& b = out.border;
      if (b.x < 0 || b.y < 0 || b.z < 0 || b.w < 0 || b.x + b.z > out.rect.z || b.y + b.w > out.rect.w)
        return Fail(bat, "borders (left, bottom, right, top) must be 0 or more and fit inside the rectangle");
    }
    return true;
  }
  const std::string& Error() const { return m_error; }

 private:
  std::string m_file;
  std::string m_error;
};

// Sets the resource path itself, so LoadShared, which fills in only an empty path, leaves it
// alone. Sprites inside an atlas never pass through LoadShared and would otherwise have no path.
std::shared_ptr<Sprite> MakeSprite(std::string name, std::string path, TexturePtr texture, const PictureSettings& s) {
  auto sprite = std::make_shared<Sprite>(std::move(name), std::move(texture), s.rect, s.pivot, s.pixelsPerUnit, s.border);
  sprite->SetResourcePath(std::move(path));
  return sprite;
}

}  // namespace

// These names also start the cache keys in LoadShared, so two kinds must not share one.
const char* AssetKindName(AssetKind kind) {
  switch (kind) {
    case AssetKind::Picture: return "picture";
    case AssetKind::Texture: return "texture";
    case AssetKind::Material: return "material";
    case AssetKind::Font: return "font";
    case AssetKind::AudioClip: return "audio clip";
    case AssetKind::Atlas: return "atlas";
    case AssetKind::Text: return "text";
  }
  return "asset";
}

// The casts in these loaders are unchecked. They hold because the cache key includes the kind and
// ReadShared makes the matching type for each kind; a new kind must keep both true. A null result
// stays null.
SpritePtr Resources::LoadPicture(std::string_view path) { return std::static_pointer_cast<const Sprite>(LoadShared(AssetKind::Picture, path)); }
TexturePtr Resources::LoadTexture(std::string_view path) { return std::static_pointer_cast<const Texture>(LoadShared(AssetKind::Texture, path)); }
// Unlike its neighbours this gives a material that can be changed, and it is the cached one: a
// change shows for everyone who loaded the same path.
MaterialPtr Resources::LoadMaterial(std::string_view path) { return std::static_pointer_cast<Material>(LoadShared(AssetKind::Material, path)); }
FontAssetPtr Resources::LoadFont(std::string_view path) { return std::static_pointer_cast<const FontAsset>(LoadShared(AssetKind::Font, path)); }
AudioClipPtr Resources::LoadAudioClip(std::string_view path) { return std::static_pointer_cast<const AudioClip>(LoadShared(AssetKind::AudioClip, path)); }
SpriteAtlasPtr Resources::LoadAtlas(std::string_view path) { return std::static_pointer_cast<const SpriteAtlas>(LoadShared(AssetKind::Atlas, path)); }
TextAssetPtr Resources::LoadText(std::string_view path) { return std::static_pointer_cast<const TextAsset>(LoadShared(AssetKind::Text, path)); }

// Single entry to the cache for these kinds: check the path, look it up, and read the file on a
// miss.
std::shared_ptr<Asset> Resources::LoadShared(AssetKind kind, std::string_view path) {
  // A refused path is not cached, so it is reported on each request.
  if (!IsValidResourcePath(path)) {
    Log::Error(Concat({"Resource path '", path, "' is not allowed"}));
    return nullptr;
  }
  // "picture:ui/star" and "texture:ui/star" are separate entries, although both come from the same
  // .png.
  std::string key = Concat({AssetKindName(kind), ":", path});
  if (auto it = m_shared.find(key); it != m_shared.end()) return it->second;
  // Reading may come back into this method, as a picture loads its texture, and add entries
  // meanwhile. The new entry is therefore added afterwards, and no iterator is held across the
  // call.
  std::shared_ptr<Asset> asset = ReadShared(kind, std::string(path));
  if (asset && asset->ResourcePath().empty()) asset->SetResourcePath(std::string(path));
  // Failures are kept too, so a missing or broken file is read (and reported) once per run.
  m_shared.emplace(std::move(key), asset);
  return asset;
}

// Looks for the file on disk without opening it or asking the cache, so a broken file still counts
// as existing.
bool Resources::Exists(AssetKind kind, std::string_view path) const {
  if (!IsValidResourcePath(path)) return false;
  auto has = [&](std::string_view ext) { return IsFile(m_root / Concat({path, ext})); };
  switch (kind) {
    // Both kinds need the .png; a settings file alone does not make a picture.
    case AssetKind::Picture:
    case AssetKind::Texture: return has(kPng);
    case AssetKind::Material: return has(kMaterialExt);
    case AssetKind::Font: return has(kFontExt) || has(kFontFileExts[0]) || has(kFontFileExts[1]) || has(kFontFileExts[2]);
    case AssetKind::AudioClip: return has(kWav);
    case AssetKind::Atlas: return has(kAtlasExt);
    case AssetKind::Text: return has(kTextExts[0]) || has(kTextExts[1]) || has(kTextExts[2]);
  }
  return false;
}

// Chooses the shared kind for a member declared as `type`, or returns false, leaving `kind`
// untouched, when the path belongs to a data asset or no shared kind fits the member.
bool Resources::KindForType(const TypeInfo* type, std::string_view path, AssetKind& kind) const {
  const TypeInfo* dataAsset = m_registry.FindRegistered<DataAsset>();
  // The direction of IsA matters: here the member is general enough to hold a DataAsset and such a
  // file is present, so it wins over a picture or text of the same path.
  if (dataAsset && dataAsset->IsA(type) && IsFile(m_root / Concat({path, ".asset.json"}))) return false;
  // The reverse case: the member asks for a DataAsset or a subtype, which none of the shared kinds
  // can fill.
  if (dataAsset && type->IsA(dataAsset)) return false;
  struct Candidate {
    const TypeInfo* type;
    AssetKind kind;
  };
  // The order decides between files for a general member. Picture stands before Texture, and both
  // look for the same .png, so an Asset member gets the sprite when that type is registered.
  const Candidate candidates[] = {
      {m_registry.FindRegistered<Sprite>(), AssetKind::Picture},    {m_registry.FindRegistered<Material>(), AssetKind::Material},
      {m_registry.FindRegistered<AudioClip>(), AssetKind::AudioClip}, {m_registry.FindRegistered<FontAsset>(), AssetKind::Font},
      {m_registry.FindRegistered<SpriteAtlas>(), AssetKind::Atlas},  {m_registry.FindRegistered<TextAsset>(), AssetKind::Text},
      {m_registry.FindRegistered<Texture>(), AssetKind::Texture},
  };
  // A member of one asset type takes that kind; a member of a general type (Asset, Object) takes
  // the first kind whose file is there.
  const Candidate* first = nullptr;
  int matches = 0;
  for (const Candidate& c : candidates) {
    // Types missing from the registry are skipped, as are kinds the member could not hold.
    if (!c.type || !c.type->IsA(type)) continue;
    if (!first) first = &c;
    ++matches;
  }
  if (!first) return false;
  // Several kinds fit, so the files on disk decide.
  if (matches > 1) {
    for (const Candidate& c : candidates)
      if (c.type && c.type->IsA(type) && Exists(c.kind, path)) return kind = c.kind, true;
    if (dataAsset && dataAsset->IsA(type)) return false;  // reported as a missing data asset
  }
  // With one fitting kind the file is not looked for here; a missing one shows up when it is
  // loaded. A general member that cannot hold a DataAsset also ends here if no file was found.
  kind = first->kind;
  return true;
}

// Reads from disk without touching the cache for the asset itself; LoadShared stores the result,
// null included.
std::shared_ptr<Asset> Resources::ReadShared(AssetKind kind, const std::string& path) {
  switch (kind) {
    case AssetKind::Picture: return ReadPicture(path);
    case AssetKind::Texture: return ReadTexture(path);
    case AssetKind::Material: return ReadMaterial(path);
    case AssetKind::Font: return ReadFont(path);
    case AssetKind::AudioClip: return ReadAudioClip(path);
    case AssetKind::Atlas: return ReadAtlas(path);
    case AssetKind::Text: return ReadText(path);
  }
  return nullptr;
}

std::shared_ptr<Asset> Resources::ReadTexture(const std::string& path) {
  // Reading and decoding both leave their reason in `why`, so one message below serves either
  // failure.
  const std::string file = Concat({path, kPng});
  std::string bytes, why;
  std::shared_ptr<Texture> texture;
  if (asset_files::ReadFile(m_root / file, asset_files::kMaxPictureFileBytes, bytes, why))
    texture = asset_files::DecodePng(LastPiece(path), Bytes(bytes), why);
  if (!texture) {
    // The game never shows nothing where a picture belongs.
    Log::Warning(Concat({"Picture '", file, "' ", why == "not found" ? why : Concat({"cannot be used: ", why}),
                         "; showing a placeholder"}));
    texture = asset_files::MakePlaceholder(LastPiece(path));
  }
  return texture;
}

std::shared_ptr<Asset> Resources::ReadPicture(const std::string& path) {
  // Goes through the cache, so a picture and a texture of the same path share one Texture.
  TexturePtr texture = LoadTexture(path);
  if (!texture) return nullptr;  // only for an invalid path, reported already
  PictureSettings settings;
  settings.rect = glm::vec4(0.0f, 0.0f, static_cast<float>(texture->Width()), static_cast<float>(texture->Height()));
  const std::string file = Concat({path, kPictureSettings});
  std::string text, why;
  // A placeholder has its own size, so a rect meant for the real picture could be refused for no
  // good reason; settings are not read for it.
  if (!texture->IsPlaceholder() && IsFile(m_root / file)) {
    // Settings that cannot be used are reported and the picture keeps its defaults.
    JsonFile f(file);
    json j;
    // Filled separately and copied over only on success, because Picture can fail after changing
    // some members.
    PictureSettings read;
    if (!asset_files::ReadFile(m_root / file, asset_files::kMaxSettingsBytes, text, why)) {
      Log::Error(Concat({file, ": ", why}));
    } else if (!f.Parse(text, j) || !f.OnlyKeys(j, "", {"rect", "pivot", "pixelsPerUnit", "border"}) ||
               !f.Picture(j, "", texture->Width(), texture->Height(), read)) {
      // The checks stop at the first failure, so the error belongs to whichever one refused the
      // file.
      Log::Error(f.Error());
    } else {
      settings = read;
    }
  }
  return MakeSprite(LastPiece(path), path, std::move(texture), settings);
}

std::shared_ptr<Asset> Resources::ReadMaterial(const std::string& path) {
  const std::string file = Concat({path, kMaterialExt});
  std::string text, why;
  // A missing file gives null without a message from here; a file that is there but cannot be used
  // is logged.
  if (!IsFile(m_root / file)) return nullptr;
  if (!asset_files::ReadFile(m_root / file, asset_files::kMaxSettingsBytes, text, why)) {
    Log::Error(Concat({file, ": ", why}));
    return nullptr;
  }
  JsonFile f(file);
  json j;
  if (!f.Parse(text, j) || !f.OnlyKeys(j, "", {"shader", "renderQueue", "colors", "floats", "textures"})) {
    Log::Error(f.Error());
    return nullptr;
  }
  auto material = std::make_shared<Material>(LastPiece(path));
  // Once false, the remaining sections are skipped, so the first error stays in `f` and is the one
  // logged at the end.
  bool ok = true;
  if (auto it = j.find("shader"); ok && it != j.end()) {
    std::string shader;
    // An empty name passes Text but is refused by the second half, where Fail both stores the
    // message and gives false.
    ok = f.Text(*it, "/shader", shader) && (!shader.empty() || f.Fail("/shader", "expected a shader name"));
    if (ok) material->SetShader(std::move(shader));
  }
  if (auto it = j.find("renderQueue"); ok && it != j.end()) {
    // Compared as 64-bit before narrowing, so a huge number cannot wrap into the range. 3000.0 is
    // refused too, since it is not written as an integer.
    ok = it->is_number_integer() && it->get<int64_t>() >= 0 && it->get<int64_t>() <= 5000;
    if (!ok) f.Fail("/renderQueue", "expected an integer from 0 to 5000");
    else material->SetRenderQueue(static_cast<int32_t>(it->get<int64_t>()));
  }
  // Runs `read` for each entry of one section and stops at the first bad one. Names are not
  // checked against the shader; only empty ones are refused.
  auto properties = [&](const char* key, auto&& read) {
    auto it = j.find(key);
    if (!ok || it == j.end()) return;
    const std::string at = Concat({"/", key});
    if (!it->is_object()) return void(ok = f.Fail(at, "expected an object of property names"));
    for (const auto& [name, v] : it->items()) {
      if (name.empty()) return void(ok = f.Fail(at, "a property name is empty"));
      if (!read(name, v, PointerToMember(at, name))) return void(ok = false);
    }
  };
  properties("colors", [&](const std::string& name, const json& v, const std::string& at) {
    Color c;
    if (!f.ColorValue(v, at, c)) return false;
    material->SetColor(name, c);
    return true;
  });
  properties("floats", [&](const std::string& name, const json& v, const std::string& at) {
    float x = 0;
    if (!f.Number(v, at, x)) return false;
    material->SetFloat(name, x);
    return true;
  });
  properties("textures", [&](const std::string& name, const json& v, const std::string& at) {
    // null sets the property to no texture, which differs from leaving the name out, where
    // SetTexture is not called.
    if (v.is_null()) return material->SetTexture(name, nullptr), true;
    std::string texturePath;
    if (!f.Path(v, at, texturePath)) return false;
    material->SetTexture(name, LoadTexture(texturePath));  // a missing picture shows its placeholder
    return true;
  });
  // The material may be partly filled by now; it is dropped rather than returned with half its
  // settings.
  if (!ok) {
    Log::Error(f.Error());
    return nullptr;
  }
  return material;
}

// Looks first for a font file of the same name, then for a .font.json that lists faces by style.
std::shared_ptr<Asset> Resources::ReadFont(const std::string& path) {
  // A face file: in content beside the font (or at the root), else in the system's font folders.
  auto checkFace = [&](const std::string& fileName, fs::path& found, int32_t& faces, std::string& why) {
    // For the font "fonts/ui/main" and the file "a.ttf" the places are fonts/ui/a.ttf and a.ttf
    // under the content root, then the system folders. Content comes first so a shipped font wins
    // over an installed one.
    std::vector<fs::path> places;
    const size_t slash = path.rfind('/');
    if (slash != std::string::npos) places.push_back(m_root / path.substr(0, slash) / fileName);
    places.push_back(m_root / fileName);
    for (const char* folder : kSystemFontFolders) places.push_back(fs::path(folder) / fileName);
    for (const fs::path& p : places) {
      // The first place that has the file decides: if it is not a font, the search fails there and
      // does not go on to the next folder.
      if (!IsFile(p)) continue;
      std::string head;
      std::ifstream in(p, std::ios::binary);
      // Only the first 12 bytes are read to recognise the file and count its faces. A shorter file
      // is cut to what was really read, so no padding zeros are judged.
      head.resize(12);
      in.read(head.data(), static_cast<std::streamsize>(head.size()));
      head.resize(static_cast<size_t>(in.gcount()));
      if (!asset_files::IsFontFile(Bytes(head), faces)) return why = Concat({"'", fileName, "' is not a font file"}), false;
      found = p;
      return true;
    }
    why = Concat({"no font file '", fileName, "' in content or the system's fonts"});
    return false;
  };

  for (std::string_view ext : kFontFileExts) {
    const std::string file = Concat({path, ext});
    if (!IsFile(m_root / file)) continue;
    fs::path found;
    int32_t faces = 0;
    std::string why;
    // The file's own folder is the first place searched, so the result should be this very file; a
    // match from elsewhere is refused.
    if (!checkFace(LastPiece(file), found, faces, why) || found != m_root / file) {
      Log::Error(Concat({file, ": ", why.empty() ? "not a font file" : why}));
      return nullptr;
    }
    // A bare font file gives one face, index 0. Other faces of a .ttc can be reached only by
    // listing them in a .font.json.
    return std::make_shared<FontAsset>(LastPiece(path), std::vector<FontAsset::Face>{{"Regular", found.string(), 0}});
  }

  const std::string file = Concat({path, kFontExt});
  if (!IsFile(m_root / file)) return nullptr;
  std::string text, why;
  if (!asset_files::ReadFile(m_root / file, asset_files::kMaxSettingsBytes, text, why)) {
    Log::Error(Concat({file, ": ", why}));
    return nullptr;
  }
  JsonFile f(file);
  json j;
  float lineSpacing = 1.0f;
  std::vector<FontAsset::Face> faces;
  bool ok = f.Parse(text, j) && f.OnlyKeys(j, "", {"faces", "lineSpacing"});
  if (auto it = j.find("lineSpacing"); ok && it != j.end())
    ok = f.Number(*it, "/lineSpacing", lineSpacing) && (lineSpacing > 0 || f.Fail("/lineSpacing", "expected a number above 0"));
  // find gives end() on a value that is not an object, so this lookup may run after a failed
  // Parse; `list` is used only while `ok` holds.
  auto list = j.find("faces");
  if (ok && (list == j.end() || !list->is_array() || list->empty())) ok = f.Fail("/faces", "expected a list of faces");
  for (size_t i = 0; ok && i < list->size(); ++i) {
    const json& e = (*list)[i];
    const std::string at = Concat({"/faces/", std::to_string(i)});
    FontAsset::Face face;
    std::string fileName;
    if (!e.is_object()) {
      ok = f.Fail(at, "expected an object");
      break;
    }
    ok = f.OnlyKeys(e, at, {"style", "file", "index"}) && e.contains("style") && e.contains("file");
    // OnlyKeys has already stored a message for an unknown key. An empty error means that style or
    // file is missing, which `contains` does not report.
    if (!ok && f.Error().empty()) f.Fail(at, "a face needs \"style\" and \"file\"");
    // Relies on the test above: `at` throws on a missing key, and is reached only when both are
    // present.
    ok = ok && f.Text(e.at("style"), Concat({at, "/style"}), face.style) && f.Path(e.at("file"), Concat({at, "/file"}), fileName);
    if (ok && face.style.empty()) ok = f.Fail(Concat({at, "/style"}), "expected a style name");
    // Compared with the faces accepted so far, exactly, so "Bold" and "bold" are two styles.
    for (const FontAsset::Face& other : faces)
      if (ok && other.style == face.style) ok = f.Fail(Concat({at, "/style"}), Concat({"style \"", face.style, "\" is listed twice"}));
    if (auto idx = e.find("index"); ok && idx != e.end()) {
      // A first limit that keeps the number small enough for int32; whether the file really has
      // that face is checked below, once it is found.
      ok = idx->is_number_integer() && idx->get<int64_t>() >= 0 && idx->get<int64_t>() < 1024;
      if (!ok) f.Fail(Concat({at, "/index"}), "expected a face index from 0");
      else face.index = static_cast<int32_t>(idx->get<int64_t>());
    }
    fs::path found;
    int32_t count = 0;
    if (ok && !checkFace(fileName, found, count, why)) ok = f.Fail(Concat({at, "/file"}), why);
    // Indexes start at 0, so a file with 2 faces accepts 0 and 1 and refuses 2.
    if (ok && face.index >= count)
      ok = f.Fail(Concat({at, "/index"}), Concat({"'", fileName, "' has ", std::to_string(count), " face(s)"}));
    face.file = found.string();
    if (ok) faces.push_back(std::move(face));
  }
  if (!ok) {
    Log::Error(f.Error());
    return nullptr;
  }
  return std::make_shared<FontAsset>(LastPiece(path), std::move(faces), lineSpacing);
}

std::shared_ptr<Asset> Resources::ReadAudioClip(const std::string& path) {
  const std::string file = Concat({path, kWav});
  if (!IsFile(m_root / file)) return nullptr;
  std::string bytes, why;
  // The limit is larger than the allowed sample bytes because the file also holds headers around
  // the samples.
  if (!asset_files::ReadFile(m_root / file, AudioClip::kMaxSampleBytes + 4096, bytes, why)) {
    Log::Error(Concat({file, ": ", why}));
    return nullptr;
  }
  std::shared_ptr<AudioClip> clip = AudioClip::ParseWav(LastPiece(path), Bytes(bytes), &why);
  if (!clip) {
    Log::Error(Concat({file, ": ", why}));
    return nullptr;
  }
  return clip;
}

std::shared_ptr<Asset> Resources::ReadAtlas(const std::string& path) {
  const std::string file = Concat({path, kAtlasExt});
  if (!IsFile(m_root / file)) return nullptr;
  std::string text, why;
  if (!asset_files::ReadFile(m_root / file, asset_files::kMaxSettingsBytes, text, why)) {
    Log::Error(Concat({file, ": ", why}));
    return nullptr;
  }
  JsonFile f(file);
  json j;
  bool ok = f.Parse(text, j) && f.OnlyKeys(j, "", {"texture", "pixelsPerUnit", "pictures"});
  // The atlas texture is optional: entries that name their own picture do without it, and it is
  // loaded once for all regions.
  TexturePtr texture;
  std::string texturePath;
  float pixelsPerUnit = 100.0f;
  // The assignment inside the condition records a bad path in `ok` and also keeps LoadTexture from
  // being called with it.
  if (auto it = j.find("texture"); ok && it != j.end() && (ok = f.Path(*it, "/texture", texturePath))) texture = LoadTexture(texturePath);
  if (auto it = j.find("pixelsPerUnit"); ok && it != j.end())
    ok = f.Number(*it, "/pixelsPerUnit", pixelsPerUnit) && (pixelsPerUnit > 0 || f.Fail("/pixelsPerUnit", "expected a number above 0"));
  auto list = j.find("pictures");
  // Unlike a font's faces, the list may be empty, which gives an atlas without pictures.
  if (ok && (list == j.end() || !list->is_array())) ok = f.Fail("/pictures", "expected a list of pictures");
  auto atlas = std::make_shared<SpriteAtlas>(LastPiece(path));
  for (size_t i = 0; ok && i < list->size(); ++i) {
    const json& e = (*list)[i];
    const std::string at = Concat({"/pictures/", std::to_string(i)});
    if (!e.is_object()) {
      ok = f.Fail(at, "expected an object");
      break;
    }
    std::string name, picturePath;
    SpritePtr sprite;
    // The name may be left out for a picture file, where "ui/star" becomes "star", but a region
    // has nothing to take it from and fails further down.
    if (auto n = e.find("name"); n != e.end()) ok = f.Text(*n, Concat({at, "/name"}), name);
    if (auto p = e.find("picture"); ok && p != e.end()) {
      // A picture file of its own (with its own settings).
      ok = f.OnlyKeys(e, at, {"name", "picture"}) && f.Path(*p, Concat({at, "/picture"}), picturePath);
      if (ok && name.empty()) name = LastPiece(picturePath);
      if (ok) {
        // Not null here: Path has accepted the name, and a missing image gives a placeholder. A
        // new sprite is made so it can carry the atlas's name while the cached picture keeps its
        // own; the texture is shared.
        SpritePtr own = LoadPicture(picturePath);
        sprite = MakeSprite(name, picturePath, own->GetTexture(),
                            PictureSettings{own->Rect(), own->Pivot(), own->PixelsPerUnit(), own->Border()});
      }
    } else if (ok) {
      // A region of the atlas texture.
      PictureSettings s;
      // Set before Picture runs, so the atlas's value is the default and a region's own
      // pixelsPerUnit replaces it.
      s.pixelsPerUnit = pixelsPerUnit;
      ok = f.OnlyKeys(e, at, {"name", "rect", "pivot", "pixelsPerUnit", "border"});
      if (ok && !texture) ok = f.Fail(at, "a picture needs \"picture\", or a \"texture\" for the atlas");
      // Picture would take the whole texture when rect is missing, so a forgotten rect has to be
      // caught here.
      if (ok && !e.contains("rect")) ok = f.Fail(at, "a region of the atlas texture needs \"rect\"");
      // A placeholder texture has no regions to check: keep the requested rectangles out of it.
      if (ok && texture->IsPlaceholder()) s.rect = glm::vec4(0.0f, 0.0f, static_cast<float>(texture->Width()), static_cast<float>(texture->Height()));
      else if (ok) ok = f.Picture(e, at, texture->Width(), texture->Height(), s);
      if (ok) sprite = MakeSprite(name, texturePath, texture, s);
    }
    if (ok && name.empty()) ok = f.Fail(at, "a picture needs a \"name\"");
    // Sprites are looked up by name, so a second one with the same name would be ambiguous; names
    // taken from picture files count too.
    if (ok && atlas->GetSprite(name)) ok = f.Fail(Concat({at, "/name"}), Concat({"\"", name, "\" is listed twice"}));
    if (ok) atlas->Add(std::move(sprite));
  }
  // One bad entry refuses the whole atlas, including the pictures already added.
  if (!ok) {
    Log::Error(f.Error());
    return nullptr;
  }
  return atlas;
}

std::shared_ptr<Asset> Resources::ReadText(const std::string& path) {
  for (std::string_view ext : kTextExts) {
    const std::string file = Concat({path, ext});
    // The first extension with a file decides: if that file cannot be read, the result is null and
    // the later ones are not tried.
    if (!IsFile(m_root / file)) continue;
    std::string text, why;
    if (!asset_files::ReadFile(m_root / file, asset_files::kMaxTextBytes, text, why)) {
      Log::Error(Concat({file, ": ", why}));
      return nullptr;
    }
    // Drops a UTF-8 byte order mark of three bytes, which would otherwise stick to the first word,
    // such as the first column name of a .csv.
    if (text.size() >= 3 && text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);
    // The text is kept as it is; a .json file is not parsed or checked here.
    return std::make_shared<TextAsset>(LastPiece(path), std::move(text));
  }
  return nullptr;
}

}  // namespace kitout

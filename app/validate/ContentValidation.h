#pragma once
// The validator's shared parts, for its two sources only (it includes the JSON library): the reading
// of a content folder in ContentValidator.cpp and the checks across files in DesignerDataChecks.cpp.
#include <nlohmann/json.hpp>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/data/JsonPointer.h"
#include "platform/engine/Log.h"
#include "validate/ContentValidator.h"

namespace kitout {

class Engine;
class Resources;

namespace validate_detail {

namespace fs = std::filesystem;
using json = nlohmann::json;

// Where the game looks for the data this checks (resource paths are fixed by the code that loads them).
inline constexpr const char* kMiniGamesDataFile = "Mini Games Data.asset.json";
inline constexpr const char* kGlobalVariablesFile = "GlobalVariables.asset.json";
inline constexpr const char* kDefaultVersionVariable = "DataVersion";
inline constexpr const char* kFolder = ".";

inline constexpr std::string_view kSceneExt = ".scene.json";
inline constexpr std::string_view kTemplateExt = ".template.json";
inline constexpr std::string_view kAssetExt = ".asset.json";

inline bool EndsWith(std::string_view s, std::string_view end) { return s.size() >= end.size() && s.substr(s.size() - end.size()) == end; }

inline std::string Strip(std::string_view file, std::string_view ext) { return std::string(file.substr(0, file.size() - ext.size())); }

inline std::string Quote(std::string_view s) { return "'" + std::string(s) + "'"; }

inline std::string At(const std::string& pointer, std::string_view key) { return PointerToMember(pointer, key); }
inline std::string At(const std::string& pointer, size_t index) { return PointerToElement(pointer, index); }

inline std::string NumberText(double v) {
  std::ostringstream s;
  s << v;
  return s.str();
}

// A member of an object, or nullptr when it is missing or `v` is no object.
inline const json* Member(const json& v, std::string_view key) {
  if (!v.is_object()) return nullptr;
  const auto it = v.find(key);
  return it == v.end() ? nullptr : &*it;
}
// The value of a designer field of an asset document, or nullptr when the file leaves it out.
inline const json* FieldOf(const json& doc, std::string_view name) {
  if (!doc.is_object()) return nullptr;
  const auto fields = doc.find("fields");
  if (fields == doc.end() || !fields->is_object()) return nullptr;
  const auto it = fields->find(name);
  return it == fields->end() ? nullptr : &*it;
}
inline std::string StringOr(const json* v, std::string fallback = {}) { return v && v->is_string() ? v->get<std::string>() : fallback; }
inline const json& ArrayOrEmpty(const json* v) {
  static const json kEmpty = json::array();
  return v && v->is_array() ? *v : kEmpty;
}
// Members of a record read leniently: a missing or mistyped member reads as the fallback.
inline std::string Text(const json& v, std::string_view key, std::string fallback = {}) { return StringOr(Member(v, key), std::move(fallback)); }
inline const json& List(const json& v, std::string_view key) { return ArrayOrEmpty(Member(v, key)); }

// Messages of the readers start with the file they are about; anything else is about the file
// being loaded when it was logged.
struct LogLine {
  std::string file;
  std::string pointer;
  std::string message;
  bool drop = false;
};

// One run over a folder: an engine of its own loads every file (its log captured as problems), then
// the checks read the accepted documents as JSON to name the places they report.
class Validator {
 public:
  explicit Validator(fs::path root) : m_root(std::move(root)) {}

  std::vector<ContentProblem> Run();

 private:
  struct GlobalVariable {
    std::string type;
    const json* record = nullptr;
  };
  struct TagUse {
    std::string file, pointer, tag;
  };

  void Add(std::string file, std::string pointer, std::string message);
  void Drain(const std::string& currentFile);
  LogLine Attribute(const std::string& message, const std::string& currentFile) const;
  // The file's bytes, if it is within the readers' size limit.
  bool ReadBounded(const std::string& file, std::string& text) const;
  std::optional<json> ParseFile(const std::string& file) const;

  // Reads every file (the readers' reports become problems), then runs the checks across files.
  void LoadAndCheck();
  void LoadEverything();
  void WalkReferences(const std::string& file, const json& v, const std::string& pointer, std::string_view key);
  void CheckMaterialsAndAtlases();
  void CheckComponents(const std::string& file, const json& doc);
  bool AnyAssetAt(const std::string& path) const;

  // Documents (scenes, templates, data assets) that loaded, with their asset type for data assets.
  std::vector<std::string> AssetsOfType(std::string_view type) const;
  const json* SingleAsset(std::string_view type, std::string_view what, std::string* file);

  void CheckGlobalVariables();
  void CheckUniforms();
  void CheckMiniGames();
  void CheckCatalogue();
  void CheckLevels();
  void CheckUpgrades();
  void CheckSalary();
  void CheckTexts();
  void CheckSceneNames();
  void CheckSounds();
  void CheckCalls();
  void CheckMemberPaths();
  void CheckLocalReferences();
  void CheckGlobalReference(const std::string& file, const std::string& pointer, const std::string& name,
                            std::string_view wantType);

  fs::path m_root;
  std::unique_ptr<Engine> m_engine;
  Resources* m_resources = nullptr;
  std::shared_ptr<CaptureSink> m_capture;

  std::vector<ContentProblem> m_problems;
  std::set<std::string> m_lines;                       // formatted, to drop repeats
  std::set<std::pair<std::string, std::string>> m_at;  // (file, pointer) already reported
  std::set<std::pair<std::string, std::string>> m_readerAt;  // ... by the readers, while loading
  bool m_loading = false;
  std::vector<std::string> m_files;                    // every file, relative, in path order
  std::map<std::string, json> m_docs;                  // JSON files whose reader accepted them
  std::set<std::string> m_brokenTypes;                 // asset types of data asset files that were refused
  std::map<std::string, GlobalVariable> m_globals;
  bool m_haveGlobals = false;
  std::vector<TagUse> m_tags;
  std::vector<TagUse> m_uniformTypes;
  std::vector<TagUse> m_upgradeKeys;
  std::vector<TagUse> m_globalRefs;
  std::vector<TagUse> m_soundUses;
  struct LocalUse {
    std::string file, pointer, name, object;
  };
  std::vector<LocalUse> m_localRefs;
  std::map<std::string, std::map<std::string, std::set<std::string>>> m_localNames;  // file -> id -> names
  std::vector<TagUse> m_callerTextListeners;
  struct CallUse {
    std::string file, pointer, component, method;
    bool hasArgument = false;
    std::string target;  // the id of the target object, empty for the list's target
  };
  std::vector<CallUse> m_calls;
  struct PathUse {
    std::string file, pointer;
    json target;  // {"ref": id} or {"asset": path}
    std::string path;
  };
  std::vector<PathUse> m_memberPaths;
  std::map<std::string, std::map<std::string, std::string>> m_componentOfId;  // file -> component id -> type
  std::map<std::string, std::map<std::string, std::vector<std::string>>> m_componentTypes;  // file -> id -> types
  std::map<std::string, std::set<std::string>> m_soundNames;  // file -> names of its sound managers' clips
  std::set<std::string> m_musicFiles;                         // files with a BackgroundSound
};

}  // namespace validate_detail
}  // namespace kitout

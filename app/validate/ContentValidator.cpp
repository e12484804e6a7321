/*
 * Loads each file of a content folder through the game's own readers, turns their warnings and
 * errors into problems, then checks the accepted documents against each other. Run sets up the
 * engine, the log capture and the resources; LoadEverything fills m_files and m_docs;
 * WalkReferences and CheckComponents collect names and uses from all documents for the checks that
 * follow. That order matters, because a use in one file may refer to something in another. Reports
 * go through Add, which drops repeats.
 */
#include "validate/ContentValidator.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>

#include "DemoScene.h"
#include "core/GameModule.h"
#include "platform/PlatformModule.h"
#include "platform/data/Resources.h"
#include "platform/data/TypeRegistry.h"
#include "platform/engine/EngineAll.h"
#include "validate/ContentValidation.h"

namespace kitout {

// Also serves as the identity of a problem: Add compares these lines to find repeats.
std::string FormatProblem(const ContentProblem& p) {
  if (p.pointer.empty()) return p.file + ": " + p.message;
  return p.file + ": " + p.pointer + ": " + p.message;
}

namespace validate_detail {

// Keeps a problem unless it repeats one. While loading, several different messages about one place
// are all kept; afterwards a place that a reader reported takes no more. Places match exactly, so
// a reader's report on a whole file (empty pointer) does not silence a check that points inside
// it.
void Validator::Add(std::string file, std::string pointer, std::string message) {
  ContentProblem p{std::move(file), std::move(pointer), std::move(message)};
  // A place the game's own readers reported needs no second message from the checks below.
  if (!m_loading && m_readerAt.contains({p.file, p.pointer})) return;
  if (!m_lines.insert(FormatProblem(p)).second) return;
  m_at.emplace(p.file, p.pointer);
  if (m_loading) m_readerAt.emplace(p.file, p.pointer);
  // Moved last, since the lines above still read `p`.
  m_problems.push_back(std::move(p));
}

// Works out which file and place a log message is about. For example, "ui/a.scene.json#/objects/0:
// bad" gives the file "ui/a.scene.json", the pointer "/objects/0" and the message "bad". If no
// known file starts the message, it stays whole and is charged to currentFile.
LogLine Validator::Attribute(const std::string& message, const std::string& currentFile) const {
  LogLine line{currentFile, {}, message};
  constexpr std::string_view kPicture = "Picture '";
  if (message.starts_with(kPicture)) {
    // A missing picture is reported where it is named (the reference check); an unreadable one here.
    const size_t end = message.find("' ", kPicture.size());
    // The closing quote counts only when a space follows, so an apostrophe inside the path does
    // not cut it short.
    if (end == std::string::npos) return line;
    line.file = message.substr(kPicture.size(), end - kPicture.size());
    std::string why = message.substr(end + 2);
    line.drop = why.starts_with("not found");
    constexpr std::string_view kTail = "; showing a placeholder";
    // The placeholder remark concerns the running game, so it is trimmed from the report.
    if (EndsWith(why, kTail)) why.resize(why.size() - kTail.size());
    line.message = why;
    return line;
  }
  // "<file>#<pointer>: <reason>" or "<file>: <reason>", the file being one of the folder's.
  for (size_t i = 0; i < message.size(); ++i) {
    // Each '#' or ": " is tried as the end of the file name until the text before it is a known
    // file, so a name that contains '#' itself is still found at a later position.
    if (message[i] != '#' && message.compare(i, 2, ": ") != 0) continue;
    const std::string file = message.substr(0, i);
    // The binary search needs m_files sorted, which LoadEverything does before it loads anything.
    if (file.empty() || !std::binary_search(m_files.begin(), m_files.end(), file)) continue;
    line.file = file;
    if (message[i] == '#') {
      const size_t colon = message.find(": ", i + 1);
      if (colon == std::string::npos) return line;
      line.pointer = message.substr(i + 1, colon - i - 1);
      line.message = message.substr(colon + 2);
    } else {
      line.message = message.substr(i + 2);
    }
    return line;
  }
  return line;
}

// Must run after each file is loaded and before the next, or messages that name no file would be
// charged to the wrong one. Entries below Warning are discarded.
void Validator::Drain(const std::string& currentFile) {
  for (const CaptureSink::Entry& e : m_capture->Entries()) {
    if (e.level < LogLevel::Warning) continue;
    LogLine line = Attribute(e.message, currentFile);
    if (!line.drop) Add(line.file, line.pointer, line.message);
  }
  m_capture->Clear();
}

// The size is checked before opening, so an oversized file is never read into memory.
bool Validator::ReadBounded(const std::string& file, std::string& text) const {
  std::error_code ec;
  const auto size = fs::file_size(m_root / file, ec);
  if (ec || size > ContentReader::kMaxFileBytes) return false;
  std::ifstream in(m_root / file, std::ios::binary);
  text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  // A stream that could not be opened has its fail bit set without end-of-file, so it returns
  // false here.
  return static_cast<bool>(in) || in.eof();
}

std::optional<json> Validator::ParseFile(const std::string& file) const {
  // Files of any size or shape may come here (the type of a refused asset is looked up too).
  std::string text;
  if (!ReadBounded(file, text)) return std::nullopt;
  // With exceptions turned off, invalid JSON comes back as a discarded value, which becomes
  // nullopt.
  json j = json::parse(text, nullptr, false);
  if (j.is_discarded()) return std::nullopt;
  return j;
}

// A reference does not say which kind of asset it means, so a data asset or any of the listed
// kinds at that path will do.
bool Validator::AnyAssetAt(const std::string& path) const {
  std::error_code ec;
  if (fs::is_regular_file(m_root / (path + std::string(kAssetExt)), ec)) return true;
  for (AssetKind kind : {AssetKind::Picture, AssetKind::Material, AssetKind::Font, AssetKind::AudioClip, AssetKind::Atlas,
                         AssetKind::Text})
    if (m_resources->Exists(kind, path)) return true;
  return false;
}

// Works in three passes: list the files, load each through its reader, then parse the accepted
// ones into m_docs. Fonts are held back until the file loop is over.
void Validator::LoadEverything() {
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(m_root, ec); !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
    if (it->is_regular_file(ec)) m_files.push_back(it->path().lexically_relative(m_root).generic_string());
  std::sort(m_files.begin(), m_files.end());

  Resources& r = *m_resources;
  std::set<std::string> fonts;
  for (const std::string& file : m_files) {
    bool document = false;
    // The specific endings come before the plain .json branch at the end, which would otherwise
    // load scenes and assets as texts.
    if (EndsWith(file, kSceneExt)) {
      std::string text, error;
      if (!ReadBounded(file, text)) Log::Error(file + ": larger than " + std::to_string(ContentReader::kMaxFileBytes >> 20) + " MiB");
      else if (r.ReadDocumentText(text, file, ContentKind::Scene, error)) document = true;
      else Log::Error(error);
    } else if (EndsWith(file, kTemplateExt)) {
      document = r.LoadTemplate(Strip(file, kTemplateExt)) != nullptr;
    } else if (EndsWith(file, kAssetExt)) {
      document = r.LoadAsset(Strip(file, kAssetExt)) != nullptr;
    } else if (EndsWith(file, ".png")) {
      r.LoadPicture(Strip(file, ".png"));  // the texture and the .picture.json beside it
    } else if (EndsWith(file, ".wav")) {
      r.LoadAudioClip(Strip(file, ".wav"));
    } else if (EndsWith(file, ".material.json")) {
      if (r.LoadMaterial(Strip(file, ".material.json"))) m_docs.emplace(file, json());
    } else if (EndsWith(file, ".atlas.json")) {
      if (r.LoadAtlas(Strip(file, ".atlas.json"))) m_docs.emplace(file, json());
    } else if (EndsWith(file, ".font.json")) {
      // "ui/Title.font.json" and "ui/Title.ttf" both yield "ui/Title", and the set makes sure that
      // font is loaded once.
      fonts.insert(Strip(file, ".font.json"));
    } else if (EndsWith(file, ".ttf") || EndsWith(file, ".otf") || EndsWith(file, ".ttc")) {
      fonts.insert(file.substr(0, file.rfind('.')));
    } else if (EndsWith(file, ".txt") || EndsWith(file, ".csv") ||
               (EndsWith(file, ".json") && !EndsWith(file, ".picture.json"))) {
      r.LoadText(file.substr(0, file.rfind('.')));
    }
    Drain(file);
    if (document) {
      // Only a placeholder that marks the file as accepted; the last loop fills in the content.
      m_docs.emplace(file, json());
    } else if (EndsWith(file, kAssetExt)) {
      // The asset was refused. Its type is remembered so that SingleAsset does not also report
      // that the folder has none.
      const std::optional<json> j = ParseFile(file);
      if (j && j->is_object() && j->contains("type") && (*j)["type"].is_string()) m_brokenTypes.insert((*j)["type"].get<std::string>());
    }
  }
  for (const std::string& font : fonts) {
    r.LoadFont(font);
    // Messages that name no file go to the font's .font.json, even when only a font file brought
    // the name in.
    Drain(font + ".font.json");
  }
  // A document that cannot be parsed here stays null, which Member and List read as having no
  // members.
  for (auto& [file, doc] : m_docs) {
    if (std::optional<json> j = ParseFile(file)) doc = std::move(*j);
  }
}

// Walks a document depth first, reporting missing assets and templates at once and collecting
// other uses for later checks. `pointer` grows with each level, while `key` is the nearest member
// name, which array elements take over from their array. An object that consists only of a
// reference is a leaf and ends the descent.
void Validator::WalkReferences(const std::string& file, const json& v, const std::string& pointer, std::string_view key) {
  if (v.is_object()) {
    // Requiring a single member tells a reference from a record that merely has a field called
    // "asset".
    if (v.size() == 1 && v.contains("asset") && v["asset"].is_string()) {
      const std::string path = v["asset"].get<std::string>();
      const std::string at = At(pointer, "asset");
      // A place that already has a report is not looked up again.
      if (!m_at.contains({file, at}) && !AnyAssetAt(path)) Add(file, at, "no asset file for " + Quote(path));
      return;
    }
    if (v.size() == 1 && v.contains("template") && v["template"].is_string()) {
      const std::string path = v["template"].get<std::string>();
      const std::string at = At(pointer, "template");
      std::error_code ec;
      if (!m_at.contains({file, at}) && !fs::is_regular_file(m_root / (path + std::string(kTemplateExt)), ec))
        Add(file, at, "no template file for " + Quote(path));
      return;
    }
    // A localized string ({"key": tag}) held by a field; a record's own "key" field sits under "fields".
    if (v.size() == 1 && v.contains("key") && v["key"].is_string() && key != "fields") {
      if (!v["key"].get<std::string>().empty()) m_tags.push_back({file, At(pointer, "key"), v["key"].get<std::string>()});
      return;
    }
    // A scripted method call, resolved by name only when it runs.
    if (Text(v, "type") == "ActionCallMethod" && Member(v, "fields") && v["fields"].is_object()) {
      // A JSON null argument counts as no argument. There is no return after recording the call,
      // so references nested in its fields are still walked below.
      const json& f = v["fields"];
      const json* target = Member(f, "target");
      m_calls.push_back({file, At(pointer, "fields"), Text(f, "component"), Text(f, "method"),
                         Member(f, "argument") && !f["argument"].is_null(), target ? Text(*target, "ref") : std::string()});
    }
    // A callback list entry that plays a sound by its name in the sound manager.
    if (v.contains("method") && v.contains("argument") && v["argument"].is_string() && v.contains("component") &&
        (v["component"] == "SoundManager" || v["component"] == "MavoSoundManger"))
      m_soundUses.push_back({file, At(pointer, "argument"), v["argument"].get<std::string>()});
    // A reference to a global variable: a name, no value of its own, no other scope.
    std::string lowered(key);
    // Lowercased so that "variable" and "scoreVariable" both match the search below.
    std::transform(lowered.begin(), lowered.end(), lowered.begin(), [](unsigned char c) { return std::tolower(c); });
    // Elements of a "variables" array arrive with that key, so the declarations in it are not
    // taken for references.
    if (lowered.find("variable") != std::string::npos && key != "variables" && v.contains("name") && v["name"].is_string() &&
        !v.contains("type") && (!v.contains("scope") || v["scope"] == "Global"))
      m_globalRefs.push_back({file, At(pointer, "name"), v["name"].get<std::string>()});
    // A local variable on a named object of the same file (without one: the object a list runs on).
    if (lowered.find("variable") != std::string::npos && v.contains("name") && v["name"].is_string() && Text(v, "scope") == "Local" &&
        v.contains("object") && v["object"].is_object() && v["object"].contains("ref") && v["object"]["ref"].is_string())
      m_localRefs.push_back({file, At(pointer, "name"), v["name"].get<std::string>(), v["object"]["ref"].get<std::string>()});
    for (auto it = v.begin(); it != v.end(); ++it) WalkReferences(file, it.value(), At(pointer, it.key()), it.key());
    return;
  }
  if (v.is_array()) {
    // Passes `key` on unchanged, so strings in an array are judged by the array's name.
    for (size_t i = 0; i < v.size(); ++i) WalkReferences(file, v[i], At(pointer, i), key);
    return;
  }
  if (!v.is_string()) return;
  const std::string text = v.get<std::string>();
  // Bare strings are sorted by the name of their member. An empty tagId or uniformType is recorded
  // as well, while the other names skip empty text.
  if (key == "tagId") m_tags.push_back({file, pointer, text});
  else if (key == "uniformType") m_uniformTypes.push_back({file, pointer, text});
  else if (key.find("CallerText") != std::string_view::npos && EndsWith(key, "EventName") && !text.empty())
    m_callerTextListeners.push_back({file, pointer, text});
  else if ((key == "upgradeName" || key == "m_UpgradeKeyName") && !text.empty()) m_upgradeKeys.push_back({file, pointer, text});
}

// Materials and atlases name their pictures as plain strings and are not passed to WalkReferences,
// so they are checked here. Attribute drops the reader's "not found" messages, which leaves this
// as the report of a missing picture.
void Validator::CheckMaterialsAndAtlases() {
  for (auto& [file, doc] : m_docs) {
    const auto picture = [&](const json& v, const std::string& pointer) {
      if (v.is_string() && !m_resources->Exists(AssetKind::Picture, v.get<std::string>()))
        Add(file, pointer, "no picture file for " + Quote(v.get<std::string>()));
    };
    if (EndsWith(file, ".material.json") && doc.contains("textures") && doc["textures"].is_object()) {
      for (auto it = doc["textures"].begin(); it != doc["textures"].end(); ++it)
        picture(it.value(), At("/textures", it.key()));
    } else if (EndsWith(file, ".atlas.json")) {
      if (doc.contains("texture")) picture(doc["texture"], "/texture");
      const json& pictures = List(doc, "pictures");
      // The index is needed for the pointer: the third entry is reported at "/pictures/2/picture".
      for (size_t i = 0; i < pictures.size(); ++i)
        if (pictures[i].contains("picture")) picture(pictures[i]["picture"], At(At("/pictures", i), "picture"));
    }
  }
}

// Gathers, object by object, what the later checks look up by id: local variable names, component
// types and sound names. Unknown salary source types are reported right away, since the type
// registry is all that check needs.
void Validator::CheckComponents(const std::string& file, const json& doc) {
  const json& objects = List(doc, "objects");
  for (size_t o = 0; o < objects.size(); ++o) {
    const json& components = List(objects[o], "components");
    // The local variables of the object, found by its id or the id of any of its components.
    std::set<std::string> locals;
    // The object's own id comes first and its components' ids are added below; each of them leads
    // to the same locals and types.
    std::vector<std::string> ids = {Text(objects[o], "id")};
    for (const json& component : components) {
      ids.push_back(Text(component, "id"));
      if (Text(component, "type") != "LocalVariables" || !component.contains("fields")) continue;
      for (const json& variable : ArrayOrEmpty(component["fields"].contains("variables") ? &component["fields"]["variables"] : nullptr))
        locals.insert(Text(variable, "name"));
    }
    std::vector<std::string> types;
    for (const json& component : components) {
      types.push_back(Text(component, "type"));
      // This map gives a component's own type, whereas m_componentTypes gives the types of all
      // components on the object.
      if (!Text(component, "id").empty()) m_componentOfId[file][Text(component, "id")] = types.back();
    }
    // Runs after the loops above, when `locals` and `types` are complete. Empty ids are skipped,
    // as objects without one would overwrite each other's entries.
    for (const std::string& id : ids) {
      if (id.empty()) continue;
      m_localNames[file][id] = locals;
      m_componentTypes[file][id] = types;
    }
    for (size_t c = 0; c < components.size(); ++c) {
      const json& component = components[c];
      const std::string type = Text(component, "type");
      if (type == "SoundManager" || type == "MavoSoundManger") {
        // Indexing creates the file's entry even when no clip is listed, so a file whose manager
        // has no sounds differs from a file without a manager.
        std::set<std::string>& names = m_soundNames[file];
        const json* fields = component.contains("fields") ? &component["fields"] : nullptr;
        if (fields && fields->is_object() && fields->contains("audios") && (*fields)["audios"].is_array())
          for (const json& audio : (*fields)["audios"]) names.insert(Text(audio, "audioName"));
      }
      if (type == "BackgroundSound") m_musicFiles.insert(file);
      if (type == "UpgradesController" && Member(component, "fields")) {
        // Yields a pointer such as "/objects/0/components/2/fields/driveableProperty/m_Fields".
        const std::string at = At(At(At(At(At(At("/objects", o), "components"), c), "fields"), "driveableProperty"), "m_Fields");
        const json* property = Member(component["fields"], "driveableProperty");
        const json& entries = property ? List(*property, "m_Fields") : ArrayOrEmpty(nullptr);
        for (size_t i = 0; i < entries.size(); ++i) {
          const json* target = Member(entries[i], "m_Target");
          // An entry is recorded only when it has a target, a path and an upgrade key; a partly
          // filled one is passed over.
          if (target && !Text(entries[i], "m_FieldPath").empty() && !Text(entries[i], "m_UpgradeKeyName").empty())
            m_memberPaths.push_back({file, At(At(at, i), "m_FieldPath"), *target, Text(entries[i], "m_FieldPath")});
        }
      }
      if (type != "SalaryManager") continue;
      const std::string at = At(At(At(At("/objects", o), "components"), c), "fields");
      const json* names = component.contains("fields") && component["fields"].contains("unlockableDataNames")
                              ? &component["fields"]["unlockableDataNames"]
                              : nullptr;
      // A missing list leaves `names` null, which ends the loop before its first step.
      for (size_t i = 0; names && names->is_array() && i < names->size(); ++i) {
        const std::string name = StringOr(&(*names)[i]);
        if (!m_resources->Registry().TypeExists(name))
          Add(file, At(At(at, "unlockableDataNames"), i), "no salary source type " + Quote(name) + " (it would pay 0)");
      }
    }
  }
}

// m_docs is ordered by path, so the result is too, and the first file is the same on each run.
std::vector<std::string> Validator::AssetsOfType(std::string_view type) const {
  std::vector<std::string> out;
  for (const auto& [file, doc] : m_docs)
    if (EndsWith(file, kAssetExt) && doc.is_object() && Text(doc, "type") == type) out.push_back(file);
  return out;
}

// Returns the first asset of a type by path and reports each further one. `file` is set only on
// success. The returned pointer stays valid while m_docs keeps that entry, since a std::map does
// not move its elements.
const json* Validator::SingleAsset(std::string_view type, std::string_view what, std::string* file) {
  const std::vector<std::string> files = AssetsOfType(type);
  if (files.empty()) {
    // A file of that type that its reader refused is reported already.
    if (m_brokenTypes.contains(std::string(type))) return nullptr;
    // No file can be blamed for a missing asset, so the problem is filed under the folder itself.
    Add(kFolder, {}, "no " + std::string(what) + " (an asset of type " + std::string(type) + ")");
    return nullptr;
  }
  for (size_t i = 1; i < files.size(); ++i)
    Add(files[i], "/type", "a second " + std::string(type) + " asset: the game uses only the first, " + files[0]);
  *file = files[0];
  return &m_docs.at(files[0]);
}

void Validator::LoadAndCheck() {
  // While this is set, Add remembers each reported place as one the readers covered; it must be
  // cleared before the checks start, or their own reports would count as the readers'.
  m_loading = true;
  LoadEverything();
  m_loading = false;
  // The documents passed their readers, so their shapes are the registered ones; an exception here
  // would be a fault of these checks, reported rather than ending the run.
  try {
    // The whole folder is walked before the cross-file checks run, because they need the uses and
    // names from all documents.
    for (const auto& [file, doc] : m_docs) {
      if (!EndsWith(file, kSceneExt) && !EndsWith(file, kTemplateExt) && !EndsWith(file, kAssetExt)) continue;
      WalkReferences(file, doc, "", {});
      CheckComponents(file, doc);
    }
    CheckMaterialsAndAtlases();
    CheckGlobalVariables();
    CheckUniforms();
    CheckMiniGames();
    CheckCatalogue();
    CheckLevels();
    CheckUpgrades();
    CheckSalary();
    CheckTexts();
    CheckSceneNames();
    CheckSounds();
    CheckCalls();
    CheckMemberPaths();
    CheckLocalReferences();
  } catch (const std::exception& e) {
    // Problems found before the exception are kept, and this line tells the user that the list is
    // incomplete.
    Add(kFolder, {}, std::string("the checks stopped early: ") + e.what());
  }
  Drain(kFolder);  // anything the checks' own loads logged
}

// Meant for one call per Validator: the result is moved out and the collected state is not reset.
std::vector<ContentProblem> Validator::Run() {
  m_engine = std::make_unique<Engine>();
  TypeRegistry& registry = TypeRegistry::Default();
  RegisterPlatformTypes(registry);
  RegisterDemoTypes(registry);
  RegisterGameModule(*m_engine);
  m_capture = std::make_shared<CaptureSink>();
  {
    // Every entry becomes a problem line instead; the caller's console state comes back after.
    ScopedLogConsole quiet(false);
    // Added before the resources are installed, so messages from that step are captured too.
    Log::AddSink(m_capture);
    m_resources = &Resources::Install(*m_engine, m_root);
    LoadAndCheck();
    Log::RemoveSink(m_capture);
  }
  // Cleared before the engine goes, because the resources were installed into that engine.
  m_resources = nullptr;
  m_engine.reset();
  // Compares only the file names. Being stable, the sort keeps the order of discovery within a
  // file, with the readers' reports ahead of the checks'.
  std::stable_sort(m_problems.begin(), m_problems.end(), [](const ContentProblem& a, const ContentProblem& b) { return a.file < b.file; });
  // A member is not moved implicitly on return, so without std::move the list would be copied.
  return std::move(m_problems);
}


}  // namespace validate_detail

std::vector<ContentProblem> ValidateContent(const std::filesystem::path& root) { return validate_detail::Validator(root).Run(); }

}  // namespace kitout

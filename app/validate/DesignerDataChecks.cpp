// The checks across files: what the game relies on that no single file's reader can see.
#include <algorithm>
#include <cmath>

#include "economy/UpgradesData.h"
#include "effects/MavoSoundManger.h"
#include "localization/LocalizationTags.h"
#include "platform/data/Resources.h"
#include "platform/data/Template.h"
#include "platform/data/TypeInfo.h"
#include "platform/data/TypeRegistry.h"
#include "platform/services/CultureInfo.h"
#include "validate/ContentValidation.h"

namespace kitout::validate_detail {

// Fills m_globals and sets m_haveGlobals, then checks the references collected in m_globalRefs.
// CheckGlobalReference, CheckCatalogue and CheckSalary rely on both members, so this has to run
// before CheckCatalogue and CheckSalary.
void Validator::CheckGlobalVariables() {
  // A missing file is reported against the folder. A file that is listed in m_files but has no
  // document adds nothing here. In both cases m_haveGlobals is not set, so one bad file does not
  // turn every reference to a global into a further problem.
  if (!m_docs.contains(kGlobalVariablesFile)) {
    if (std::find(m_files.begin(), m_files.end(), kGlobalVariablesFile) == m_files.end())
      Add(kFolder, {}, std::string("no global variables (") + kGlobalVariablesFile + ")");
    return;
  }
  // Must be set before the loop at the end, because CheckGlobalReference returns at once while it
  // is false.
  m_haveGlobals = true;
  const json& doc = m_docs.at(kGlobalVariablesFile);
  const json& variables = ArrayOrEmpty(FieldOf(doc, "variables"));
  std::map<std::string, std::string> first;
  for (size_t i = 0; i < variables.size(); ++i) {
    const std::string name = StringOr(variables[i].contains("name") ? &variables[i]["name"] : nullptr);
    const std::string at = At("/fields/variables", i);
    if (name.empty()) {
      Add(kGlobalVariablesFile, at, "a global variable without a name");
      continue;
    }
    // The first definition wins: a repeated name is reported with the place of the first one and
    // never reaches m_globals, so later type checks use the first definition's type.
    if (const auto [it, added] = first.emplace(name, at); !added) {
      Add(kGlobalVariablesFile, At(at, "name"), "global variable " + Quote(name) + " is defined twice (first at " + it->second + ")");
      continue;
    }
    // The record is a pointer into the document held by m_docs, not a copy. That document must
    // stay in place and unchanged for as long as m_globals is used; CheckCatalogue reads a
    // variable's text through this pointer.
    m_globals[name] = {Text(variables[i], "type", "Null"), &variables[i]};
  }
  // The collected references carry no expected type, so the empty last argument limits the check
  // to whether the name exists. Callers that know the type, such as CheckSalary, pass it
  // themselves.
  for (const TagUse& use : m_globalRefs) CheckGlobalReference(use.file, use.pointer, use.tag, {});
}

// Adds at most one problem: the name is missing, or it exists with another type. The type is
// compared as exact text, and an empty wantType skips that comparison.
void Validator::CheckGlobalReference(const std::string& file, const std::string& pointer, const std::string& name,
                                     std::string_view wantType) {
  if (!m_haveGlobals) return;
  const auto it = m_globals.find(name);
  if (it == m_globals.end()) {
    Add(file, pointer, "no global variable " + Quote(name) + " in " + kGlobalVariablesFile);
  } else if (!wantType.empty() && it->second.type != wantType) {
    Add(file, pointer, "global variable " + Quote(name) + " is a " + it->second.type + ", not a " + std::string(wantType));
  }
}

// Works in three passes: the type list gives the known names, the item catalogue gives a map from
// uuid to index and equipment type, and the uniform entries are then matched against both. Each of
// the three assets may be absent, and the checks that need an absent one are skipped so that its
// loss does not flood the report.
void Validator::CheckUniforms() {
  std::string typesFile, dataFile, itemsFile;
  const json* typesDoc = SingleAsset("UniformsTypesDatabase", "list of uniform types", &typesFile);
  const json* dataDoc = SingleAsset("UniformsData", "uniform catalogue", &dataFile);
  const json* itemsDoc = SingleAsset("ItemCatalogue", "item catalogue", &itemsFile);

  // The set answers lookups, while typeOrder keeps the listed order without empty or repeated
  // names, so that the missing entries at the end are reported in the designer's order.
  std::set<std::string> types;
  std::vector<std::string> typeOrder;
  if (typesDoc) {
    const json& list = ArrayOrEmpty(FieldOf(*typesDoc, "uniformTypes"));
    if (list.empty()) Add(typesFile, "/fields/uniformTypes", "no uniform types");
    for (size_t i = 0; i < list.size(); ++i) {
      const std::string type = StringOr(&list[i]);
      if (type.empty()) Add(typesFile, At("/fields/uniformTypes", i), "an empty uniform type");
      else if (!types.insert(type).second) Add(typesFile, At("/fields/uniformTypes", i), "uniform type " + Quote(type) + " is listed twice");
      else typeOrder.push_back(type);
    }
    // Done only when the type list exists; without it every use of a uniform type would look
    // unknown.
    for (const TagUse& use : m_uniformTypes)
      if (!types.contains(use.tag))
        Add(use.file, use.pointer, "unknown uniform type " + Quote(use.tag) + " (not in " + typesFile + ")");
  }

  // uuid -> (index in the catalogue, equipment type)
  std::map<int64_t, std::pair<size_t, std::string>> items;
  std::vector<std::string> equipmentTypes;
  // Null when the type is not registered, in which case the pickup check below is skipped instead
  // of failing every item.
  const TypeInfo* pickup = m_resources->Registry().Find("ItemPickup");
  if (itemsDoc) {
    for (const json& t : ArrayOrEmpty(FieldOf(*itemsDoc, "equipmentTypes"))) equipmentTypes.push_back(StringOr(&t));
    const json& list = ArrayOrEmpty(FieldOf(*itemsDoc, "items"));
    for (size_t i = 0; i < list.size(); ++i) {
      // Without an integer uuid there is nothing to key the item by, so it stays out of the
      // ownership checks below.
      if (!list[i].contains("uuid") || !list[i]["uuid"].is_number_integer()) continue;
      const std::string uuid = std::to_string(list[i]["uuid"].get<int64_t>());
      const json* templ = list[i].contains("template") ? &list[i]["template"] : nullptr;
      if (!templ || !templ->is_object() || !templ->contains("template")) {
        // Only a missing reference is reported here. When a template is named but cannot be
        // loaded, t is null and neither branch adds a problem.
        Add(itemsFile, At("/fields/items", i), "item " + uuid + " has no template to place");
      } else if (const Template* t = m_resources->LoadTemplate(StringOr(&(*templ)["template"])); t && pickup) {
        const auto& objects = t->Document().objects;
        // The pickup may sit on any object of the template, not just the root, and IsA also
        // accepts types derived from ItemPickup. A component plan can have a null type, hence the
        // test before the call.
        const bool found = std::any_of(objects.begin(), objects.end(), [&](const ObjectPlan& o) {
          return std::any_of(o.components.begin(), o.components.end(), [&](const ComponentPlan& c) { return c.type && c.type->IsA(pickup); });
        });
        if (!found) Add(itemsFile, At(At("/fields/items", i), "template"), "the template of item " + uuid + " has no ItemPickup: it could never be picked up");
      }
      // emplace keeps the first item of a uuid: if uuid 7 stands at index 2 and again at index 5,
      // later messages point to index 2 and use its equipment type.
      items.emplace(list[i]["uuid"].get<int64_t>(), std::make_pair(i, Text(list[i], "equipmentType")));
    }
  }

  // The item and type checks above still run without a catalogue. Going on from here would report
  // every uniform type as having no entry and every item as belonging to no uniform.
  if (!dataDoc) return;
  const json& uniforms = ArrayOrEmpty(FieldOf(*dataDoc, "uniforms"));
  std::map<std::string, size_t> entries;          // uniform type -> first entry
  std::map<int64_t, std::string> owner;           // uuid -> uniform type holding it
  for (size_t u = 0; u < uniforms.size(); ++u) {
    const std::string at = At("/fields/uniforms", u);
    const std::string type = Text(uniforms[u], "type");
    if (typesDoc && !types.contains(type))
      Add(dataFile, At(at, "type"), "unknown uniform type " + Quote(type) + " (not in " + typesFile + ")");
    // The items of a second entry are skipped together with the entry, so they gain no owner from
    // it. An item held only there is therefore also reported at the end as belonging to no
    // uniform.
    if (const auto [it, added] = entries.emplace(type, u); !added) {
      Add(dataFile, At(at, "type"), "uniform type " + Quote(type) + " has a second entry; only the first (" +
                                        At("/fields/uniforms", it->second) + ") is used");
      continue;
    }
    const json& holders = List(uniforms[u], "items");
    std::map<std::string, size_t> pieces;  // equipment type -> holder index
    for (size_t h = 0; h < holders.size(); ++h) {
      const std::string hat = At(At(at, "items"), h);
      // The shape of a holder is checked even without an item catalogue; what its uuid refers to
      // is checked only after the itemsDoc test below.
      if (!holders[h].is_object() || !holders[h].contains("uuid") || !holders[h]["uuid"].is_number_integer()) {
        Add(dataFile, hat, "an item holder without an item");
        continue;
      }
      const int64_t uuid = holders[h]["uuid"].get<int64_t>();
      if (!itemsDoc) continue;
      const auto item = items.find(uuid);
      if (item == items.end()) {
        Add(dataFile, At(hat, "uuid"), "no item with uuid " + std::to_string(uuid) + " in " + itemsFile);
        continue;
      }
      // Ownership is claimed before the piece is counted. An item already held by another uniform
      // does not fill a slot here, so a uniform whose only piece of a kind is such an item is also
      // reported as lacking that piece.
      if (const auto [it, added] = owner.emplace(uuid, type); !added) {
        // it->second is the uniform that claimed the item first. If it equals the current type,
        // the item is repeated within one uniform; otherwise two uniforms share it.
        Add(dataFile, At(hat, "uuid"), "item " + std::to_string(uuid) +
                                           (it->second == type ? " is listed twice in uniform " : " already belongs to uniform ") +
                                           Quote(it->second));
        continue;
      }
      // Two different items can have the same equipment type. The first keeps the slot, and the
      // second is reported with the place of the first.
      if (const auto [it, added] = pieces.emplace(item->second.second, h); !added)
        Add(dataFile, At(hat, "uuid"), "uniform " + Quote(type) + " has a second " + item->second.second + " piece (first at " +
                                           At(At(at, "items"), it->second) + ")");
    }
    // Together with the check for second pieces this enforces exactly one piece for each listed
    // equipment type. Without the item catalogue no piece was counted, so the test would fail for
    // every uniform.
    if (itemsDoc)
      for (const std::string& slot : equipmentTypes)
        if (!pieces.contains(slot)) Add(dataFile, At(at, "items"), "uniform " + Quote(type) + " has no " + slot + " piece");
  }
  for (const std::string& type : typeOrder)
    if (!entries.contains(type)) Add(dataFile, "/fields/uniforms", "uniform type " + Quote(type) + " has no entry");
  // The map is ordered by uuid, so these problems come in uuid order; item.first is the index in
  // the catalogue and is needed only for the pointer.
  for (const auto& [uuid, item] : items)
    if (!owner.contains(uuid))
      Add(itemsFile, At("/fields/items", item.first), "item " + std::to_string(uuid) + " belongs to no uniform of " + dataFile);
}

// Checks the rotation asset against three others: the list of uniform types, the listeners
// collected in m_callerTextListeners, and the templates its games name. Without the rotation asset
// nothing is checked.
void Validator::CheckMiniGames() {
  std::string file, typesFile;
  const json* doc = SingleAsset("MiniGamesDataAsset", "mini-game rotation", &file);
  if (!doc) return;
  std::set<std::string> listed;
  std::vector<std::string> types;
  if (const json* typesDoc = SingleAsset("UniformsTypesDatabase", "list of uniform types", &typesFile))
    for (const json& t : ArrayOrEmpty(FieldOf(*typesDoc, "uniformTypes"))) types.push_back(StringOr(&t));
  if (StringOr(FieldOf(*doc, "onMiniGameCallerTextSetEventName")).empty())
    Add(file, "/fields/onMiniGameCallerTextSetEventName", "no event name: the chosen mini-game would never be placed");
  // Whoever places or shows the chosen mini-game listens for the event the rotation raises.
  const std::string eventName = StringOr(FieldOf(*doc, "onMiniGameCallerTextSetEventName"));
  // An empty event name has already been reported once above, so the listeners are compared only
  // when there is a name to match.
  for (const TagUse& use : m_callerTextListeners)
    if (!eventName.empty() && use.tag != eventName)
      Add(use.file, use.pointer, "listens for " + Quote(use.tag) + ", but the mini-game rotation of " + file + " raises " + Quote(eventName));
  const TypeInfo* miniGame = m_resources->Registry().Find("BaseMiniGameController");
  const json& list = ArrayOrEmpty(FieldOf(*doc, "uniformTypeDataList"));
  for (size_t i = 0; i < list.size(); ++i) {
    const std::string at = At("/fields/uniformTypeDataList", i);
    const std::string type = Text(list[i], "uniformType");
    // A second rotation is skipped whole, so neither its games nor an empty list in it is
    // reported.
    if (!listed.insert(type).second) {
      Add(file, At(at, "uniformType"), "uniform type " + Quote(type) + " has a second rotation; only the first is used");
      continue;
    }
    const json& games = List(list[i], "miniGameData");
    if (games.empty()) Add(file, At(at, "miniGameData"), "the mini-game rotation of " + Quote(type) + " is empty");
    for (size_t g = 0; g < games.size(); ++g) {
      const std::string gat = At(At(at, "miniGameData"), g);
      const json* ref = games[g].contains("template") ? &games[g]["template"] : nullptr;
      // An absent reference, one that is not an object and one without a templateName all end as
      // an empty path, and share the message below.
      const std::string path = ref && ref->is_object() ? StringOr(ref->contains("templateName") ? &(*ref)["templateName"] : nullptr) : "";
      if (path.empty()) {
        Add(file, At(gat, "template"), "mini-game " + Quote(Text(games[g], "name")) + " names no template");
      } else if (const Template* t = m_resources->LoadTemplate(path); !t) {
        Add(file, At(At(gat, "template"), "templateName"), "no template " + Quote(path));
      } else if (miniGame && !t->Document().objects.empty()) {
        // Only the first object of the template counts as its root here. A controller on a child
        // does not satisfy the check, unlike ItemPickup in CheckUniforms, which may be on any
        // object. The empty test above keeps front() valid.
        const auto& root = t->Document().objects.front().components;
        if (std::none_of(root.begin(), root.end(), [&](const ComponentPlan& c) { return c.type && c.type->IsA(miniGame); }))
          Add(file, At(At(gat, "template"), "templateName"), "the root of " + Quote(path) + " has no " + miniGame->Name());
      }
    }
  }
  // types stays empty when the list of uniform types could not be obtained, so no rotation is then
  // called for.
  for (const std::string& type : types)
    if (!listed.contains(type)) Add(file, "/fields/uniformTypeDataList", "uniform type " + Quote(type) + " has no mini-game rotation");
}

// First settles which version the game would play, then checks the lists of all versions, not just
// the current one, and last the menu scene and the output variables. It reads m_globals, so
// CheckGlobalVariables must have run.
void Validator::CheckCatalogue() {
  const std::vector<std::string> files = AssetsOfType("MiniGamesData");
  for (const std::string& f : files)
    if (f != kMiniGamesDataFile) Add(f, "/type", std::string("the game reads its scene catalogue from ") + kMiniGamesDataFile + " only");
  if (!m_docs.contains(kMiniGamesDataFile)) {
    if (std::find(m_files.begin(), m_files.end(), kMiniGamesDataFile) == m_files.end())
      Add(kFolder, {}, std::string("no scene catalogue (") + kMiniGamesDataFile + ")");
    return;
  }
  const std::string file = kMiniGamesDataFile;
  const json& doc = m_docs.at(file);

  // The version whose list the game plays: a constant, or a global text variable (DataVersion by default).
  std::optional<std::string> version;
  std::string versionSource;
  const json* current = FieldOf(doc, "currentDataVersion");
  if (current && current->is_object() && current->contains("value")) {
    // A constant takes precedence: when a value is present, the variable reference is not looked
    // at.
    version = StringOr(&(*current)["value"]);
    versionSource = "its constant";
  } else {
    // These defaults apply when the field is absent or holds no variable reference. A reference
    // replaces both, so that problems point to the name the designer typed.
    std::string name = kDefaultVersionVariable;
    std::string at = "/fields/currentDataVersion";
    if (current && current->is_object() && current->contains("variable") && (*current)["variable"].is_object()) {
      const json& ref = (*current)["variable"];
      if (Text(ref, "scope", "Global") != "Global") return;  // a local variable has no value before the run
      name = Text(ref, "name");
      at = "/fields/currentDataVersion/variable/name";
    }
    // A variable of the wrong type is reported for any name, but a missing one only for the
    // default name, which is recognised by the unchanged pointer.
    const auto it = m_globals.find(name);
    if (m_haveGlobals && it != m_globals.end() && it->second.type != "String")
      Add(file, at, "global variable " + Quote(name) + " is a " + it->second.type + ", not a String");
    else if (m_haveGlobals && it == m_globals.end() && at == "/fields/currentDataVersion")
      Add(file, at, "no global variable " + Quote(name) + " in " + kGlobalVariablesFile);
    // version stays unset when the variable is not found, so the comparison with the lists below
    // is skipped and the missing variable does not cause a second problem.
    if (it != m_globals.end()) version = StringOr(it->second.record->contains("text") ? &(*it->second.record)["text"] : nullptr);
    versionSource = "global variable " + Quote(name);
  }

  const json& lists = ArrayOrEmpty(FieldOf(doc, "dataMultipleList"));
  // Maps each version to the index of its first list. The loop further down goes through this map,
  // so a repeated list is reported once and its entries are not checked.
  std::map<std::string, size_t> versions;
  std::string known;
  for (size_t i = 0; i < lists.size(); ++i) {
    const std::string v = Text(lists[i], "version");
    if (!versions.emplace(v, i).second) {
      Add(file, At(At("/fields/dataMultipleList", i), "version"), "version " + Quote(v) + " has a second list; only the first is used");
      continue;
    }
    known += (known.empty() ? "" : ", ") + Quote(v);
  }
  // end() stands for two cases here, no known version and a version without a list; the condition
  // below tests version again to report only the second.
  const auto chosen = version ? versions.find(*version) : versions.end();
  if (version && chosen == versions.end())
    Add(file, "/fields/currentDataVersion", "the current data version " + Quote(*version) + " (" + versionSource +
                                                ") names no list of /fields/dataMultipleList (versions: " +
                                                (known.empty() ? "none" : known) + ")");

  // Anything but a JSON true, including an absent field, counts as false and selects the stricter
  // check of exact unlock levels below.
  const bool randomLevels = FieldOf(doc, "randomLevels") && FieldOf(doc, "randomLevels")->is_boolean() && FieldOf(doc, "randomLevels")->get<bool>();
  for (const auto& [v, index] : versions) {
    const std::string at = At(At("/fields/dataMultipleList", index), "dataList");
    const json& entries = List(lists[index], "dataList");
    // The continue is also needed for the code below: an empty list leaves levels empty, and
    // levels.begin() could then not be read.
    if (entries.empty()) {
      Add(file, at, "the list of version " + Quote(v) + " is empty: no level would find a scene to play");
      continue;
    }
    std::map<std::string, size_t> names;
    // The distinct unlock levels of this list. With three entries that unlock at 0, 1 and 3, the
    // check without random levels asks for 0, 1 and 2 and reports level 2; with random levels the
    // smallest value, 0, is enough.
    std::set<int64_t> levels;
    for (size_t e = 0; e < entries.size(); ++e) {
      const std::string eat = At(at, e);
      const std::string name = Text(entries[e], "name");
      if (!names.emplace(name, e).second) Add(file, At(eat, "name"), "entry " + Quote(name) + " is listed twice in version " + Quote(v));
      const std::string scene = Text(entries[e], "sceneName");
      if (!scene.empty() && !m_resources->HasScene(scene)) Add(file, At(eat, "sceneName"), "no scene " + Quote(scene));
      const std::string templ = Text(entries[e], "templateName");
      if (!templ.empty() && !m_resources->LoadTemplate(templ)) Add(file, At(eat, "templateName"), "no template " + Quote(templ));
      // An entry whose unlock level is absent or not an integer counts as unlocking at level 0.
      const int64_t unlock = entries[e].contains("unlockLevel") && entries[e]["unlockLevel"].is_number_integer()
                                 ? entries[e]["unlockLevel"].get<int64_t>()
                                 : 0;
      if (unlock < 0) Add(file, At(eat, "unlockLevel"), "a negative unlock level");
      levels.insert(unlock);
    }
    // The level counter starts at 0: a new player plays what unlocks by then.
    if (randomLevels && *levels.begin() > 0)
      Add(file, at, "no entry of version " + Quote(v) + " unlocks at level 0: the first level would load the menu");
    // Without random levels, a level below the number of entries plays only what unlocks exactly then.
    for (size_t level = 0; !randomLevels && level < entries.size(); ++level)
      if (!levels.contains(static_cast<int64_t>(level)))
        Add(file, at, "no entry of version " + Quote(v) + " unlocks at level " + std::to_string(level) + ": that level would load the menu");
  }

  const std::string menu = StringOr(FieldOf(doc, "menuScene"));
  if (menu.empty() || !m_resources->HasScene(menu)) Add(file, "/fields/menuScene", "no scene " + Quote(menu));

  // The next-unlock outputs the end-of-level screens read.
  const std::pair<const char*, const char*> outputs[] = {{"currentGameToUnlockSprite", "Picture"},
                                                         {"currentGameToUnlockPercent", "Number"},
                                                         {"previousGameToUnlockPercent", "Number"},
                                                         {"currentGameToUnlockName", "String"},
                                                         {"allUnlocked", "Bool"}};
  // An output that is not set, or whose scope is not Global, is skipped. The others must name an
  // existing global variable of exactly the type paired with the field above.
  for (const auto& [field, type] : outputs) {
    const json* ref = FieldOf(doc, field);
    if (!ref || !ref->is_object() || !ref->contains("name") || ref->value("scope", "Global") != "Global") continue;
    CheckGlobalReference(file, At(At("/fields", field), "name"), StringOr(&(*ref)["name"]), type);
  }
}

// Checks the level list itself first, gathering the chunk templates it names, and then looks into
// each of those templates for the length of its road chunk.
void Validator::CheckLevels() {
  std::string file;
  const json* doc = SingleAsset("LevelsDatabase", "levels database", &file);
  if (!doc) return;
  const json& levels = ArrayOrEmpty(FieldOf(*doc, "levels"));
  // The road lays levels 1 to n - 1 of n entries.
  if (levels.size() < 2)
    Add(file, "/fields/levels", std::to_string(levels.size()) + " level entries: the road never lays the last one, so at least two are needed");
  // A set, because levels can share chunks: a template used by ten levels is opened once and its
  // bad length reported once.
  std::set<std::string> chunkFiles;
  for (size_t i = 0; i < levels.size(); ++i) {
    const json* chunks = levels[i].is_object() && levels[i].contains("chunks") ? &levels[i]["chunks"] : nullptr;
    // The last entry is exempt since it is never laid: of three entries, indexes 0 and 1 need
    // chunks and index 2 does not. Messages count from 1, pointers from 0.
    if (i + 1 < levels.size() && (!chunks || !chunks->is_array() || chunks->empty()))
      Add(file, At(At("/fields/levels", i), "chunks"), "level " + std::to_string(i + 1) + " has no road chunks");
    // The chunks of the last entry are gathered too, so their lengths are checked even though that
    // entry itself may have none.
    for (const json& chunk : ArrayOrEmpty(chunks))
      if (chunk.is_object() && chunk.contains("template")) chunkFiles.insert(StringOr(&chunk["template"]) + std::string(kTemplateExt));
  }
  // Chunks are laid one after another by their length: a chunk without one overlaps the next.
  for (const std::string& chunkFile : chunkFiles) {
    const auto doc = m_docs.find(chunkFile);
    if (doc == m_docs.end()) continue;
    const json& objects = List(doc->second, "objects");
    for (size_t o = 0; o < objects.size(); ++o) {
      // Only objects without a parent are examined; a RoadChunk component on a child object is not
      // checked.
      if (objects[o].contains("parent")) continue;
      const json& components = List(objects[o], "components");
      for (size_t c = 0; c < components.size(); ++c) {
        if (Text(components[c], "type") != "RoadChunk") continue;
        const json* length = components[c].contains("fields") && components[c]["fields"].contains("length") ? &components[c]["fields"]["length"] : nullptr;
        // A length that is absent or not a number is passed over, so only a written value of zero
        // or less is reported.
        if (length && length->is_number() && !(length->get<double>() > 0.0))
          Add(chunkFile, At(At(At(At(At("/objects", o), "components"), c), "fields"), "length"),
              "a road chunk needs a positive length (it is " + NumberText(length->get<double>()) + ")");
      }
    }
  }
}

// Reads the curves through the game's own loaded UpgradesData rather than raw JSON, so they are
// evaluated as in play. The keys found are then used to check the upgrade keys collected from
// other files.
void Validator::CheckUpgrades() {
  std::set<std::string> keys;
  std::string firstFile;
  for (const std::string& file : AssetsOfType("UpgradesData")) {
    if (firstFile.empty()) firstFile = file;
    const auto* data = m_resources->Load<UpgradesData>(Strip(file, kAssetExt));
    if (!data) continue;
    // Repeats are looked for within one asset, with the index of the first use kept for the
    // message, while keys gathers the names from all assets.
    std::map<std::string, size_t> seen;
    for (size_t i = 0; i < data->upgradeDataList.size(); ++i) {
      const UpgradesData::UpgradeTypeData& u = data->upgradeDataList[i];
      const std::string at = At("/fields/upgradeDataList", i);
      if (u.levelKey.empty()) {
        Add(file, at, "an upgrade without a level key");
        continue;
      }
      if (const auto [it, added] = seen.emplace(u.levelKey, i); !added) {
        Add(file, At(at, "levelKey"), "upgrade key " + Quote(u.levelKey) + " is used twice; only the first (" +
                                          At("/fields/upgradeDataList", it->second) + ") is read");
        continue;
      }
      // Added before the level and curve checks, so an upgrade with bad data still counts as
      // existing and the places that use its key are not reported as well.
      keys.insert(u.levelKey);
      const int32_t max = u.maxUpgradeLevels;
      // The continue also protects the sampling below, which divides by this number.
      if (max < 1) {
        Add(file, At(at, "maxUpgradeLevels"), "the maximum level must be at least 1 (levels are read at level / maximum)");
        continue;
      }
      const std::pair<const char*, const Curve*> curves[] = {{"amountCurve", &u.amountCurve}, {"upgradePriceCurve", &u.upgradePriceCurve}};
      for (const auto& [name, curve] : curves) {
        const std::string cat = At(at, name);
        // An empty curve has no first or last key, so this test must come before front() and
        // back() are read.
        if (curve->KeyCount() == 0) {
          Add(file, cat, "the curve has no keys");
          continue;
        }
        const float from = curve->Keys().front().time;
        const float to = curve->Keys().back().time;
        // The keys must span the whole range from 0 to 1. Keys from 0.2 to 1 fail, because level 0
        // is read at t = 0; keys from -1 to 2 pass.
        if (from > 0.0f || to < 1.0f) {
          Add(file, cat, "curve too short: its keys cover t = " + NumberText(from) + " to " + NumberText(to) + ", but levels 0 to " +
                             std::to_string(max) + " read it at t = 0 to 1");
          continue;
        }
        const bool price = curve == &u.upgradePriceCurve;
        // Samples every level, both ends included: a maximum of 4 reads the curve at 0, 0.25, 0.5,
        // 0.75 and 1. The cast to float avoids integer division, and each break limits a curve to
        // one problem, at its first bad level.
        for (int32_t level = 0; level <= max; ++level) {
          const float v = curve->Evaluate(static_cast<float>(level) / static_cast<float>(max));
          if (!std::isfinite(v)) {
            Add(file, cat, "the curve is not a finite number at level " + std::to_string(level));
            break;
          }
          // The sign is judged after rounding to a whole number: -0.4 rounds to negative zero,
          // which is not below 0 and passes, while -0.6 rounds to -1 and is reported. The amount
          // curve may be negative. The finite test above has to come first, since a NaN would pass
          // this comparison.
          if (price && std::nearbyint(v) < 0.0f) {
            Add(file, cat, "a negative price (" + NumberText(v) + ") at level " + std::to_string(level));
            break;
          }
        }
      }
    }
  }
  for (const TagUse& use : m_upgradeKeys)
    if (!keys.contains(use.tag))
      Add(use.file, use.pointer, "no upgrade " + Quote(use.tag) + (firstFile.empty() ? std::string(" (no UpgradesData asset)") : " in " + firstFile));
}

void Validator::CheckSalary() {
  for (const std::string& file : AssetsOfType("LevelSalarySource")) {
    const json& doc = m_docs.at(file);
    // A field that is absent or not a number takes the fallback, so the checks below work on the
    // values 200, 50 and 1 where the asset says nothing.
    const auto number = [&](const char* name, double fallback) {
      const json* v = FieldOf(doc, name);
      return v && v->is_number() ? v->get<double>() : fallback;
    };
    const double base = number("baseSalary", 200.0);
    const double perLevel = number("salaryPerLevel", 50.0);
    const double bonus = number("salaryBonus", 1.0);
    if (base <= 0.0) Add(file, "/fields/baseSalary", "the salary at level 0 would be " + NumberText(base));
    // With a base of 200 and -30 per level, 200 / 30 is about 6.67, rounded up to level 7, where
    // the sum is 200 - 210 = -10. With -50 per level the result is exactly level 4, where it is 0.
    // A perLevel of 0 never gets here, so the division is defined.
    if (perLevel < 0.0) {
      // WeekSalary = (base + perLevel * level) * bonus: it reaches 0 at this level and stays there.
      const double level = std::ceil(base / -perLevel);
      Add(file, "/fields/salaryPerLevel", "the salary falls to 0 at level " + NumberText(level));
    }
    if (!(bonus > 0.0)) Add(file, "/fields/salaryBonus", "a salary bonus of " + NumberText(bonus) + " pays nothing");
    // Without a levelVariable field the name CurrentLevel is checked, so that variable must then
    // exist as a Number.
    CheckGlobalReference(file, "/fields/levelVariable", StringOr(FieldOf(doc, "levelVariable"), "CurrentLevel"), "Number");
  }
}

// Collects the languages first, because each tag must have a text in every one of them, then
// builds the table of tags, and last looks up the tags used by the content and by the code.
void Validator::CheckTexts() {
  std::string file;
  const json* doc = SingleAsset("LocalizationData", "localization table", &file);
  if (!doc) return;
  const json& languages = ArrayOrEmpty(FieldOf(*doc, "languages"));
  if (languages.empty()) Add(file, "/fields/languages", "no languages");
  std::vector<std::pair<int64_t, std::string>> langs;  // LCID, "Name (LCID)"
  for (size_t i = 0; i < languages.size(); ++i) {
    const std::string at = At("/fields/languages", i);
    if (!languages[i].contains("Id") || !languages[i]["Id"].is_number_integer()) continue;
    const int64_t id = languages[i]["Id"].get<int64_t>();
    const std::string full = Text(languages[i], "Name") + " (" + std::to_string(id) + ")";
    // A repeated language is kept out of langs; otherwise each missing text in it would be
    // reported twice.
    if (std::any_of(langs.begin(), langs.end(), [&](const auto& l) { return l.first == id; })) {
      Add(file, At(at, "Id"), "language " + std::to_string(id) + " is listed twice");
      continue;
    }
    if (Text(languages[i], "Name").empty()) Add(file, At(at, "Name"), "language " + std::to_string(id) + " has no name");
    if (!CultureInfo::GetCultureInfo(static_cast<int32_t>(id)))
      Add(file, At(at, "Id"), "LCID " + std::to_string(id) + " is not in the culture data");
    // Reached even when the name is empty or the LCID is unknown, so texts are still required for
    // such a language.
    langs.emplace_back(id, full);
  }

  const json* dict = FieldOf(*doc, "localizationDictionary");
  // Without a dictionary both arrays are empty and so is the table, which makes every tag in use a
  // missing one below.
  const json& tags = dict ? List(*dict, "keys") : ArrayOrEmpty(nullptr);
  const json& values = dict ? List(*dict, "values") : ArrayOrEmpty(nullptr);
  const std::string dat = "/fields/localizationDictionary";
  // Tags and sets of texts are paired by index, so unequal lengths mean that some tags have no
  // texts or some texts have no tag.
  if (tags.size() != values.size())
    Add(file, dat, "the table lists " + std::to_string(tags.size()) + " tags but " + std::to_string(values.size()) + " sets of texts");
  std::map<std::string, size_t> table;
  for (size_t i = 0; i < tags.size(); ++i) {
    const std::string tag = StringOr(&tags[i]);
    if (tag.empty()) {
      Add(file, At(At(dat, "keys"), i), "an empty tag");
      continue;
    }
    // Only the first set of texts of a repeated tag is checked.
    if (const auto [it, added] = table.emplace(tag, i); !added) {
      Add(file, At(At(dat, "keys"), i), "tag " + Quote(tag) + " is listed twice (first at " + At(At(dat, "keys"), it->second) + ")");
      continue;
    }
    // A tag beyond the end of the values is already covered by the length problem above. It has
    // been entered in the table, so its uses are not reported as unknown.
    if (i >= values.size()) continue;
    const std::string vat = At(At(dat, "values"), i);
    const json& ids = List(values[i], "keys");
    const json& texts = List(values[i], "values");
    for (const auto& [id, full] : langs) {
      // Inside a set of texts, keys and values are parallel again: with keys [10, 20], language 20
      // is found at k = 1 and its text is texts[1]. A language without a key and a key without a
      // text at its index both count as missing, which also keeps texts[k] in range.
      const auto found = std::find(ids.begin(), ids.end(), json(id));
      const size_t k = static_cast<size_t>(found - ids.begin());
      if (found == ids.end() || k >= texts.size()) Add(file, vat, "tag " + Quote(tag) + " has no " + full + " text");
      else if (StringOr(&texts[k]).empty()) Add(file, At(At(vat, "values"), k), "tag " + Quote(tag) + " has an empty " + full + " text");
    }
  }
  for (const TagUse& use : m_tags)
    if (!table.contains(use.tag)) Add(use.file, use.pointer, "no text tag " + Quote(use.tag) + " in " + file);
  // These tags are used by the code itself, so no scene or asset need mention them. The problem is
  // placed at the table's keys because there is no using file to point to.
  for (const char* tag : {LocalizationTags::MilitaryStartText, LocalizationTags::NativepopupTitleText,
                          LocalizationTags::NativepopupMiddledescriptionText, LocalizationTags::NativepopupButton1settingsText,
                          LocalizationTags::NativepopupButton2settingsText, LocalizationTags::FreecoinsTitleText,
                          LocalizationTags::ButtonGetText})
    if (!table.contains(tag)) Add(file, At(dat, "keys"), "no text tag " + Quote(tag) + " (the game names it in code)");
}

// A use is judged only when both its file and its object are known in m_localNames; otherwise it
// is passed over without a problem.
void Validator::CheckLocalReferences() {
  for (const LocalUse& use : m_localRefs) {
    const auto file = m_localNames.find(use.file);
    if (file == m_localNames.end()) continue;
    const auto object = file->second.find(use.object);
    if (object != file->second.end() && !object->second.contains(use.name))
      Add(use.file, use.pointer, "no local variable " + Quote(use.name) + " on " + Quote(use.object));
  }
}

void Validator::CheckCalls() {
  const TypeRegistry& registry = m_resources->Registry();
  const TypeInfo* sceneObject = registry.Find("SceneObject");
  for (const CallUse& call : m_calls) {
    // The type must be a class: a name that resolves to another kind of type is reported as
    // unknown too.
    const TypeInfo* type = registry.Find(call.component);
    if (!type || type->Kind() != TypeKind::Class) {
      Add(call.file, At(call.pointer, "component"), "unknown type " + Quote(call.component));
      continue;
    }
    // A name can have several overloads, so the argument check below passes as soon as one of them
    // takes none. A call that does pass a constant is not matched against the argument types.
    const std::vector<const MethodInfo*> methods = type->FindMethods(call.method);
    if (methods.empty()) {
      Add(call.file, At(call.pointer, "method"), "no method " + Quote(call.method) + " on " + type->Name());
      continue;
    }
    // Without a constant the call passes nothing, so a method without argument must be there.
    if (!call.hasArgument && std::none_of(methods.begin(), methods.end(), [](const MethodInfo* m) { return !m->argType; }))
      Add(call.file, At(call.pointer, "argument"), "method " + Quote(call.method) + " of " + type->Name() + " needs an argument");
    // When the type is SceneObject or one of its bases, the object itself can receive the call, so
    // no component is looked for. A call without a target has no object to examine.
    if (call.target.empty() || (sceneObject && sceneObject->IsA(type))) continue;
    const auto file = m_componentTypes.find(call.file);
    if (file == m_componentTypes.end()) continue;
    const auto object = file->second.find(call.target);
    if (object == file->second.end()) continue;
    // A component of a derived type counts as well, since it has the methods of its base.
    const bool found = std::any_of(object->second.begin(), object->second.end(), [&](const std::string& name) {
      const TypeInfo* t = registry.Find(name);
      return t && t->IsA(type);
    });
    if (!found) Add(call.file, At(call.pointer, "target"), "object " + Quote(call.target) + " has no " + type->Name());
  }
}

// Finds the type of each target, then follows the dotted path field by field. The last field must
// be writable and hold a number; a target whose type cannot be found is skipped.
void Validator::CheckMemberPaths() {
  const TypeRegistry& registry = m_resources->Registry();
  for (const PathUse& use : m_memberPaths) {
    // The target's type: a component by its id, an object by its id, or a data asset by its path.
    const TypeInfo* type = nullptr;
    if (const std::string ref = Text(use.target, "ref"); !ref.empty()) {
      const auto& components = m_componentOfId[use.file];
      const auto it = components.find(ref);
      // An id that is not among the file's components is taken to be an object's, so the path then
      // starts at SceneObject.
      type = registry.Find(it != components.end() ? it->second : std::string("SceneObject"));
    } else if (const std::string asset = Text(use.target, "asset"); !asset.empty()) {
      const auto doc = m_docs.find(asset + std::string(kAssetExt));
      if (doc != m_docs.end()) type = registry.Find(Text(doc->second, "type"));
    }
    if (!type) continue;
    // The pieces as the upgrades controller walks them when it writes the amount.
    std::string_view rest = use.path;
    // For the path "a.b" the first round takes "a", leaves "b" in rest and moves to the type of
    // field "a". The second round takes "b" with rest empty, so the final checks apply to it. If
    // an inner field has no known type, the loop ends without a problem.
    while (type) {
      const size_t dot = rest.find('.');
      // Without a dot, find returns npos and substr takes all that is left. The piece has to be
      // cut out before rest moves on in the next line.
      const std::string piece(rest.substr(0, dot));
      rest = dot == std::string_view::npos ? std::string_view() : rest.substr(dot + 1);
      // Indexers and list counts take their index from the next piece: their elements are not checked.
      if (piece == "Item" || piece == "Count") break;
      const FieldInfo* field = type->FindField(piece);
      if (!field) {
        Add(use.file, use.pointer, "Member " + Quote(piece) + " on target " + type->Name() + " is neither a field nor property");
        break;
      }
      if (!rest.empty()) {
        type = field->type;
        continue;
      }
      // Only the last field has to be writable; those on the way to it are merely read through.
      if (!field->CanWrite()) {
        Add(use.file, use.pointer, "Property " + Quote(piece) + " on target " + type->Name() + " is readonly");
      } else if (const std::string name = field->type ? field->type->Name() : std::string();
                 !(name.starts_with("Int") || name.starts_with("UInt") || name == "Single" || name == "Double")) {
        Add(use.file, use.pointer, "member " + Quote(piece) + " of " + type->Name() + " holds a " + name + ", not the upgrade's number");
      }
      break;
    }
  }
}

void Validator::CheckSounds() {
  std::set<std::string> all;
  // The names of all sound managers together, used below for files that have no manager of their
  // own.
  for (const auto& [file, names] : m_soundNames) all.insert(names.begin(), names.end());
  for (const TagUse& use : m_soundUses) {
    // A scene plays through its own manager; a template through the manager of the scene it lands in.
    const auto own = m_soundNames.find(use.file);
    // For a template this is the lenient choice: a sound passes if any manager has it, since the
    // scene the template will land in is not known here.
    const std::set<std::string>& names = own != m_soundNames.end() ? own->second : all;
    if (!names.contains(use.tag)) Add(use.file, use.pointer, "no sound named " + Quote(use.tag) + " in the sound manager");
  }
  for (const std::string& file : m_musicFiles) {
    const auto own = m_soundNames.find(file);
    const std::string music(AudioClipName(AudioClips::MusicGamePlay));
    // A file that plays the music but has no entry in m_soundNames is not reported.
    if (own != m_soundNames.end() && !own->second.contains(music))
      Add(file, {}, "the scene plays its music, but its sound manager has no sound named " + Quote(music));
  }
}

void Validator::CheckSceneNames() {
  // LoadScene(name) takes <name>.scene.json at the root, else the first such file in path order.
  std::map<std::string, std::vector<std::string>> byName;
  // Files are grouped under their bare name, without folder and extension, and each group keeps
  // the order of m_files, which decides the winner when no such scene lies at the root.
  for (const std::string& file : m_files)
    if (EndsWith(file, kSceneExt)) byName[Strip(fs::path(file).filename().string(), kSceneExt)].push_back(file);
  for (auto& [name, files] : byName) {
    const auto root = std::find(files.begin(), files.end(), name + std::string(kSceneExt));
    // Moves the root scene to the front and keeps the order of the others: a/Main, Main, b/Main
    // becomes Main, a/Main, b/Main. files[0] is then the scene a load by name gives, and each
    // later one is reported.
    if (root != files.end()) std::rotate(files.begin(), root, root + 1);
    for (size_t i = 1; i < files.size(); ++i)
      Add(files[i], {}, "a second scene named " + Quote(name) + ": loading it by name gives " + files[0]);
  }
}

}  // namespace kitout::validate_detail

// The JSON form of the localization table. Read with nlohmann's ordered_json, so members keep the
// order the file gives them (the first must be "Tags"); a parser callback refuses a member name that
// occurs twice in one object, which the library would otherwise fold into one.
#include <nlohmann/json.hpp>

#include <unordered_set>

#include "localization/LocalizationData.h"
#include "localization/LocalizationImportGuard.h"
#include "platform/data/JsonPointer.h"

namespace kitout {

namespace {

using ojson = nlohmann::ordered_json;

// Tracks where the parser is, as a JSON pointer, and sees duplicate member names.
class DuplicateMemberCheck {
 public:
  bool operator()(int /*depth*/, ojson::parse_event_t event, ojson& parsed) {
    switch (event) {
      case ojson::parse_event_t::object_start:
        BeginValue();
        m_frames.push_back(Frame{false, 0, {}, {}});
        break;
      case ojson::parse_event_t::array_start:
        BeginValue();
        m_frames.push_back(Frame{true, 0, {}, {}});
        break;
      case ojson::parse_event_t::key: {
        Frame& f = m_frames.back();
        f.key = parsed.get<std::string>();
        if (!f.keys.insert(f.key).second)
          throw LocalizationImportError("the member '" + f.key + "' occurs twice in one object", -1, Pointer());
        break;
      }
      case ojson::parse_event_t::object_end:
      case ojson::parse_event_t::array_end:
        m_frames.pop_back();
        EndValue();
        break;
      case ojson::parse_event_t::value:
        BeginValue();
        EndValue();
        break;
    }
    return true;
  }

  // The pointer of the value being read (the member whose name was just read).
  std::string Pointer() const {
    std::string out;
    for (const Frame& f : m_frames) out += "/" + (f.array ? std::to_string(f.index) : PointerToken(f.key));
    return out;
  }

 private:
  struct Frame {
    bool array;
    size_t index;
    std::string key;
    std::unordered_set<std::string> keys;
  };
  void BeginValue() {}
  void EndValue() {
    if (!m_frames.empty() && m_frames.back().array) ++m_frames.back().index;
  }
  std::vector<Frame> m_frames;
};

// 1-based line of a byte offset.
size_t LineOf(std::string_view text, size_t offset) {
  size_t line = 1;
  for (size_t i = 0; i < offset && i < text.size(); ++i)
    if (text[i] == '\n') ++line;
  return line;
}

}  // namespace

std::string LocalizationData::DictionaryToJson() const {
  ojson array = ojson::array();
  for (const auto& [tag, texts] : localizationDictionary.dictionary) {
    ojson entry = ojson::object();
    entry[Tags] = tag;
    for (const auto& [language, text] : texts.dictionary) entry[GetLanguageNameFullName(language)] = text;
    array.push_back(std::move(entry));
  }
  return array.dump(2, ' ', false, ojson::error_handler_t::replace) + "\n";
}

void LocalizationData::JsonToDictionary() {
  if (!jsonFile) return;
  const std::string& text = jsonFile->Text();
  ojson document;
  {
    DuplicateMemberCheck check;
    try {
      document = ojson::parse(text, std::ref(check));
    } catch (const ojson::parse_error& e) {
      // nlohmann's byte is 1-based and points just past the offending character.
      const size_t offset = e.byte > 0 ? e.byte - 1 : 0;
      std::string reason = e.what();
      if (const size_t colon = reason.find("syntax error"); colon != std::string::npos) reason = reason.substr(colon);
      throw LocalizationImportError("line " + std::to_string(LineOf(text, offset)) + ": " + reason);
    } catch (const ojson::exception& e) {
      // A number beyond the range of a double, and the like: the library gives no position.
      throw LocalizationImportError(std::string("the JSON text cannot be read: ") + e.what());
    }
  }
  if (!document.is_array()) throw LocalizationImportError("expected an array of objects, one per tag", -1, "");

  LocalizationImportGuard guard(*this);
  localizationDictionary.dictionary.clear();
  for (size_t i = 0; i < document.size(); ++i) {
    const ojson& entry = document[i];
    if (!entry.is_object() || entry.size() < 2) continue;
    auto member = entry.begin();
    if (member.key() != Tags || !member.value().is_string()) continue;
    const std::string tag = member.value().get<std::string>();
    IntStringDictionary texts = IntStringDictionary::New();
    const std::string at = "/" + std::to_string(i);
    for (++member; member != entry.end(); ++member) {
      const std::string& name = member.key();
      if (name.find('(') == std::string::npos || !member.value().is_string()) continue;
      int32_t id = 0;
      try {
        GetLanguageSplit(name, id);
      } catch (const LocalizationImportError& e) {
        throw LocalizationImportError(e.what(), -1, at + "/" + PointerToken(name));
      }
      if (!texts.dictionary.try_emplace(id, member.value().get<std::string>()).second)
        throw LocalizationImportError("the language " + std::to_string(id) + " occurs twice in one object", -1,
                                      at + "/" + PointerToken(name));
    }
    if (!localizationDictionary.dictionary.try_emplace(tag, std::move(texts)).second)
      throw LocalizationImportError("the tag '" + tag + "' occurs twice", -1, at + "/" + Tags);
  }
  OnBeforeSerialize();
  guard.Commit();
}

}  // namespace kitout

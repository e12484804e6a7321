/*
 * Turns JSON text into typed plans and values, checked against a type registry, for scenes,
 * templates and data assets. Parse bounds size and nesting and builds the JSON tree; it must
 * succeed before a Read method can use that tree. ReadDocument then walks the tree twice: first it
 * collects objects, components and ids, then it converts component fields, whose references may
 * name those ids. ReadAssetType followed by ReadAssetFields does the same for a single asset.
 * Converters return false on failure and leave one message in a shared string, naming the file and
 * the JSON pointer of the spot.
 */
#include "platform/data/ContentReader.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cstdint>
#include <cmath>
#include <limits>
#include <unordered_map>
#include <unordered_set>

#include <nlohmann/json.hpp>

#include "platform/data/DataAsset.h"
#include "platform/data/JsonPointer.h"
#include "platform/data/ResourcePath.h"
#include "platform/data/Template.h"
#include "platform/data/TemplateOf.h"
#include "platform/data/TypeRegistry.h"
#include "platform/engine/Layers.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"

namespace kitout {

using json = nlohmann::json;

namespace {

// A JSON pointer kept as a chain on the stack; the text is built only when a message needs it.
struct Ptr {
  // A null parent marks the root. Each link stores the address of its parent and a view of its
  // key, so both must outlive it. A chained temporary such as a.Index(i).Key(k) is therefore good
  // only within one full expression; a Ptr kept in a variable needs its parent in a variable too.
  const Ptr* parent = nullptr;
  std::string_view key;
  size_t index = 0;
  bool isIndex = false;

  Ptr Key(std::string_view k) const { return Ptr{this, k, 0, false}; }
  Ptr Index(size_t i) const { return Ptr{this, {}, i, true}; }
  bool IsRoot() const { return parent == nullptr; }
};

// Walks from the innermost link up to the root, then writes the tokens in reverse. The root adds
// no token, so it yields an empty string, while the chain objects, 2, name yields
// "/objects/2/name".
std::string PointerText(const Ptr& p) {
  std::vector<const Ptr*> chain;
  for (const Ptr* q = &p; q && !q->IsRoot(); q = q->parent) chain.push_back(q);
  std::string out;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    out.push_back('/');
    if ((*it)->isIndex) {
      out.append(std::to_string((*it)->index));
      continue;
    }
    AppendPointerToken(out, (*it)->key);
  }
  return out;
}

// Bounds nesting before parsing, so that no later step (parser, walker, destructor) goes deep.
bool DepthWithin(std::string_view text, int maxDepth, size_t& where) {
  // Counts brackets without checking that they match; mismatches are left to the parser. On
  // failure `where` is the offset of the first bracket that goes too deep: with a limit of 2, the
  // text "[[[" fails with where = 2.
  int depth = 0;
  bool inString = false, escaped = false;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (inString) {
      // The character after a backslash is skipped, so \" does not end the string but the quote in
      // \\" does. Without this, brackets inside strings could be counted as nesting.
      if (escaped) escaped = false;
      else if (c == '\\') escaped = true;
      else if (c == '"') inString = false;
      continue;
    }
    if (c == '"') inString = true;
    else if (c == '[' || c == '{') {
      if (++depth > maxDepth) {
        where = i;
        return false;
      }
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return true;
}

// Builds the document with the library's own DOM builder and finds a key given twice in one object
// on the way (the DOM would keep the last silently), knowing the JSON pointer of where it is. A SAX
// handler rather than a parser callback: the callback form of the parser costs a third more time.
class DuplicateKeys {
 public:
  using Dom = nlohmann::detail::json_sax_dom_parser<json>;
  // Thrown out of the middle of the parse. It does not derive from std::exception, so Parse needs
  // its own catch clause for it.
  struct Found {
    std::vector<std::string> path;  // the pointer's tokens, the duplicate key last
  };

  // The second argument turns exceptions on in the DOM builder, so syntax errors leave the parse
  // as exceptions and not as a false result. The builder writes straight into `root`, which must
  // outlive this handler.
  explicit DuplicateKeys(json& root) : m_dom(root, true) {}

  // Each value event is counted first and then forwarded. The comma operator fixes that order and
  // makes the DOM builder's answer the result.
  bool null() { return Completed(), m_dom.null(); }
  bool boolean(bool v) { return Completed(), m_dom.boolean(v); }
  bool number_integer(json::number_integer_t v) { return Completed(), m_dom.number_integer(v); }
  bool number_unsigned(json::number_unsigned_t v) { return Completed(), m_dom.number_unsigned(v); }
  bool number_float(json::number_float_t v, const json::string_t& s) { return Completed(), m_dom.number_float(v, s); }
  bool string(json::string_t& v) { return Completed(), m_dom.string(v); }
  bool binary(json::binary_t& v) { return Completed(), m_dom.binary(v); }
  bool start_object(std::size_t n) { return Open(false), m_dom.start_object(n); }
  bool start_array(std::size_t n) { return Open(true), m_dom.start_array(n); }
  bool end_object() { return Close(), m_dom.end_object(); }
  bool end_array() { return Close(), m_dom.end_array(); }
  bool key(json::string_t& key) {
    // The test has to run before the key is stored, or the key would match itself. The key is
    // stored even when it is repeated, because Path takes the last stored key as its final token.
    const bool repeated = IsRepeated(key);
    m_keys.emplace_back(m_keyChars.size(), key.size());
    m_keyChars += key;
    if (repeated) throw Found{Path()};
    return m_dom.key(key);
  }
  template <class Exception>
  bool parse_error(std::size_t position, const std::string& token, const Exception& ex) {
    // As the builder was made with exceptions on, this call throws `ex` for Parse to catch.
    return m_dom.parse_error(position, token, ex);
  }

 private:
  // The keys of all open objects live in one character buffer (each frame knows where its own begin),
  // so a steady parse allocates nothing per key; objects with many keys get a set, so a huge object
  // is not quadratic.
  static constexpr size_t kLinearKeys = 16;
  // `index` counts the values begun so far in an array, so the current element is index - 1.
  // `firstKey` is the position in m_keys where this container's keys begin.
  struct Frame {
    bool isArray = false;
    size_t index = 0;
    size_t firstKey = 0;
  };
  void Open(bool isArray) {
    // Must come before the push: the new container is itself an element of the enclosing array, so
    // the enclosing frame's index has to move, not the new one's.
    Completed();
    m_frames.push_back(Frame{isArray, 0, m_keys.size()});
  }
  void Close() {
    // Drops the keys of the closing object, so that the parent's keys are again the tail of
    // m_keys. An object without keys has no entry at `first`, hence the test before the character
    // buffer is cut back.
    const size_t first = m_frames.back().firstKey;
    if (first < m_keys.size()) m_keyChars.resize(m_keys[first].first);
    m_keys.resize(first);
    // The set is filed under the current depth, so it must go before the frame is popped.
    // Otherwise the next object at this depth would inherit its keys and report false duplicates.
    m_large.erase(m_frames.size());
    m_frames.pop_back();
  }
  // A value (or a nested container, when it opens) takes the next index of the array it is in.
  void Completed() {
    if (!m_frames.empty() && m_frames.back().isArray) ++m_frames.back().index;
  }
  // Nested objects remove their keys when they close, so everything from `first` on belongs to the
  // current object. The first 16 keys are each compared with those before them; from the 17th on a
  // set answers.
  bool IsRepeated(const std::string& key) {
    const size_t first = m_frames.back().firstKey, count = m_keys.size() - first;
    if (count < kLinearKeys) {
      for (size_t i = first; i < m_keys.size(); ++i)
        if (Key(i) == key) return true;
      return false;
    }
    auto& set = m_large[m_frames.size()];
    // An empty set means that this is the first key past the linear limit, so the 16 keys already
    // stored are copied in. Later keys enter through the insert below, which keeps the set
    // complete.
    if (set.empty())
      for (size_t i = first; i < m_keys.size(); ++i) set.emplace(Key(i));
    return !set.insert(key).second;
  }
  // The pointer's tokens: array indices and, for objects, the key last read in each.
  std::vector<std::string> Path() const {
    // For {"a":[{"b":1,"b":2}]} the frames are object, array, object and the stored keys are a, b,
    // b. The outer object's last key is the one before the next frame's firstKey (a), the array
    // gives 1 - 1 = 0 and the inner object gives the last key (b), so the path is a, 0, b.
    std::vector<std::string> path;
    for (size_t f = 0; f < m_frames.size(); ++f) {
      if (m_frames[f].isArray) {
        path.push_back(std::to_string(m_frames[f].index - 1));
      } else {
        const size_t end = f + 1 < m_frames.size() ? m_frames[f + 1].firstKey : m_keys.size();
        path.emplace_back(Key(end - 1));
      }
    }
    return path;
  }
  // The view points into m_keyChars, so it must not be held while another key is appended, which
  // may move the buffer.
  std::string_view Key(size_t i) const { return std::string_view(m_keyChars).substr(m_keys[i].first, m_keys[i].second); }

  Dom m_dom;
  std::vector<Frame> m_frames;
  std::string m_keyChars;
  std::vector<std::pair<size_t, size_t>> m_keys;  // offset and length in m_keyChars
  // The depth is m_frames.size() while the object is open, so an entry belongs to one open object
  // at a time.
  std::unordered_map<size_t, std::unordered_set<std::string>> m_large;  // by frame depth
};

const char* JsonKindName(const json& j) {
  switch (j.type()) {
    case json::value_t::null: return "null";
    case json::value_t::boolean: return "a boolean";
    case json::value_t::string: return "a string";
    case json::value_t::array: return "a list";
    case json::value_t::object: return "an object";
    case json::value_t::number_float: return "a number";
    case json::value_t::number_integer:
    case json::value_t::number_unsigned: return "an integer";
    default: return "something else";
  }
}

// Where an id points: an object, or one of its listed components.
struct LocalTarget {
  // While objects are being read this holds the position in the file; ReadDocument rewrites it to
  // the final index before any reference is resolved.
  int32_t object = -1;     // index into the document's objects (final order)
  int32_t component = -1;  // -1: the object itself
};

}  // namespace

// "line L, column C" (both from 1, the column in bytes) of the byte at `offset` (from 0).
std::string LineAndColumn(std::string_view text, size_t offset) {
  offset = std::min(offset, text.size());
  size_t line = 1, lineStart = 0;
  for (size_t i = 0; i < offset; ++i) {
    if (text[i] == '\n') {
      ++line;
      lineStart = i + 1;
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(offset - lineStart + 1);
}

struct ContentReader::Impl {
  TypeRegistry& reg;
  std::string path;
  PathResolver resolver;
  json root;
  // Points at the owning reader's message string. The ContentReader constructor sets it right
  // after this object is built, and Fail writes through it without a test.
  std::string* error = nullptr;
  // Set by the Read methods before any conversion. It decides whether references by id are
  // accepted and whether the single-root rule applies.
  ContentKind kind = ContentKind::Scene;
  // Objects and components share this one table, so an id must be unique across both.
  std::unordered_map<std::string, LocalTarget> ids;
  // The document being filled, not owned here. ReadDocument sets it once the plans are in their
  // final places, since resolving an id looks at the component types of its object.
  const ContentDocument* doc = nullptr;
  const TypeInfo* objectType;
  const TypeInfo* sceneObjectType;
  const TypeInfo* transformType;
  const TypeInfo* templateType;
  const TypeInfo* dataAssetType;
  const TypeInfo* assetType;

  Impl(TypeRegistry& r, std::string p, PathResolver res)
      : reg(r),
        path(std::move(p)),
        resolver(std::move(res)),
        objectType(r.FindRegistered<Object>()),
        sceneObjectType(r.FindRegistered<SceneObject>()),
        transformType(r.FindRegistered<Transform>()),
        templateType(r.FindRegistered<Template>()),
        dataAssetType(r.FindRegistered<DataAsset>()),
        assetType(r.FindRegistered<Asset>()) {}

  // Replaces any earlier message, giving text like "file#/objects/0/name: message". It returns
  // false so that converters can fail in one statement; functions that return a pointer append ",
  // nullptr" with the comma operator.
  bool Fail(const Ptr& at, std::string_view message) {
    *error = path;
    error->append("#").append(PointerText(at)).append(": ").append(message);
    return false;
  }

  static std::string Quote(std::string_view s) {
    std::string out;
    out.reserve(s.size() + 2);
    out.push_back('\'');
    out.append(s);
    out.push_back('\'');
    return out;
  }

  // The caller does the test and passes its result as `ok`; `j` serves only to name what was
  // found. Callers that already know the value is wrong pass false to get the same wording.
  bool Expect(const json& j, bool ok, const Ptr& at, const char* what) {
    if (ok) return true;
    return Fail(at, std::string("expected ") + what + ", found " + JsonKindName(j));
  }

  bool ReadFloats(const json& j, const Ptr& at, size_t n, float* out, const char* what) {
    // The length must match exactly, so a list of the wrong size is reported with `what` as well.
    // On a later failure the first elements of `out` may already be written.
    if (!j.is_array() || j.size() != n) return Expect(j, false, at, what);
    for (size_t i = 0; i < n; ++i) {
      if (!j[i].is_number()) return Expect(j[i], false, at.Index(i), "a number");
      double d = j[i].get<double>();
      // Checked before the cast, because converting a double beyond the float range is undefined
      // behaviour.
      if (std::fabs(d) > double(FLT_MAX)) return Fail(at.Index(i), "number out of range");
      out[i] = static_cast<float>(d);
    }
    return true;
  }

  // The length of the list picks the form: three numbers are Euler angles in degrees, anything
  // else must be four quaternion components. `what` is empty in the first call because the shape
  // it would describe has just been checked.
  bool ReadQuaternion(const json& j, const Ptr& at, glm::quat& out) {
    float f[4];
    if (j.is_array() && j.size() == 3) {
      if (!ReadFloats(j, at, 3, f, "")) return false;
      out = Transform::EulerToQuat({f[0], f[1], f[2]});
      return true;
    }
    if (!ReadFloats(j, at, 4, f, "3 angles in degrees or 4 quaternion numbers [x, y, z, w]")) return false;
    // The file lists x, y, z, w, but glm's constructor takes w first, hence f[3] in front. The
    // numbers are used as written, without normalising.
    out = glm::quat(f[3], f[0], f[1], f[2]);
    return true;
  }

  bool ReadInteger(const json& j, const Ptr& at, int64_t lo, int64_t hi, int64_t& out) {
    // The parser stores integers without a minus sign as unsigned, and is_number_integer is true
    // for those as well. This test must come first, or a value above INT64_MAX would be read
    // through int64_t.
    if (j.is_number_unsigned()) {
      uint64_t u = j.get<uint64_t>();
      if (u > static_cast<uint64_t>(hi)) return Fail(at, "integer out of range");
      out = static_cast<int64_t>(u);
      return true;
    }
    if (j.is_number_integer()) {
      int64_t i = j.get<int64_t>();
      if (i < lo || i > hi) return Fail(at, "integer out of range");
      out = i;
      return true;
    }
    if (j.is_number_float()) {
      double d = j.get<double>();
      // A whole number written as a float is accepted: 3.0 becomes 3, while 3.5 is refused. As `d`
      // is whole from here on, testing against hi + 1 is the same as testing against hi: with hi =
      // 255, 255.0 passes and 256.0 fails.
      if (std::trunc(d) != d) return Fail(at, "expected an integer, found a fraction");
      // double(INT64_MAX) rounds up to 2^63, which int64 cannot hold: compare below hi + 1.
      if (d < double(lo) || d >= double(hi) + 1.0) return Fail(at, "integer out of range");
      out = static_cast<int64_t>(d);
      return true;
    }
    return Expect(j, false, at, "an integer");
  }

  bool ConvertPrimitive(const json& j, const TypeInfo* type, const Ptr& at, Value& out) {
    // HeldAs gives the storage form inside a Value, which can be wider than the member's own type;
    // the type then supplies the tighter limits.
    switch (type->HeldAs()) {
      case ValueKind::Bool:
        if (!Expect(j, j.is_boolean(), at, "a boolean")) return false;
        out = Value(j.get<bool>());
        return true;
      case ValueKind::Int32: {
        // Narrower integer types (int8, uint16, ...) are held as int32 with their own range.
        int64_t i = 0;
        // Takes the overlap of the int32 range and the type's own range. A type that spans 0 to
        // 255 gives max(-2147483648, 0) = 0 and min(2147483647, 255) = 255, so 256 is refused here
        // and not cut off later.
        if (!ReadInteger(j, at, std::max<int64_t>(std::numeric_limits<int32_t>::min(), type->IntegerMin()),
                         std::min<int64_t>(std::numeric_limits<int32_t>::max(), type->IntegerMax()), i))
          return false;
        out = Value(static_cast<int32_t>(i));
        return true;
      }
      case ValueKind::Int64: {
        int64_t i = 0;
        if (!ReadInteger(j, at, type->IntegerMin(), type->IntegerMax(), i)) return false;
        out = Value(i);
        return true;
      }
      case ValueKind::Float:
      case ValueKind::Double: {
        if (!Expect(j, j.is_number(), at, "a number")) return false;
        double d = j.get<double>();
        if (type->HeldAs() == ValueKind::Float) {
          // A number that fits a double may still be too large for a float, so it is refused
          // before the narrowing cast. A Double member takes it as it is.
          if (std::fabs(d) > double(FLT_MAX)) return Fail(at, "number out of range");
          out = Value(static_cast<float>(d));
        } else {
          out = Value(d);
        }
        return true;
      }
      case ValueKind::String:
        // Null gives an empty Value, which is distinct from an empty string; a string type that is
        // not nullable refuses it below. The comma form assigns and then returns true, an idiom
        // repeated throughout the converters.
        if (j.is_null() && type->IsNullable()) return out = Value(), true;
        if (!Expect(j, j.is_string(), at, "a string")) return false;
        out = Value(j.get_ref<const std::string&>());
        return true;
      case ValueKind::Vector2: {
        float f[2];
        if (!ReadFloats(j, at, 2, f, "2 numbers [x, y]")) return false;
        out = Value(glm::vec2(f[0], f[1]));
        return true;
      }
      case ValueKind::Vector3: {
        float f[3];
        if (!ReadFloats(j, at, 3, f, "3 numbers [x, y, z]")) return false;
        out = Value(glm::vec3(f[0], f[1], f[2]));
        return true;
      }
      case ValueKind::Quaternion: {
        glm::quat q;
        if (!ReadQuaternion(j, at, q)) return false;
        out = Value(q);
        return true;
      }
      case ValueKind::Color: {
        Color c;
        // A string must be a hex colour and anything else must be a list of four numbers. List
        // components are checked only against the float range, so values above 1 pass through.
        if (j.is_string()) {
          if (!ParseHexColor(j.get_ref<const std::string&>(), c)) return Fail(at, "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
        } else {
          float f[4];
          if (!ReadFloats(j, at, 4, f, "a colour \"#RRGGBB\", \"#RRGGBBAA\" or 4 numbers [r, g, b, a]")) return false;
          c = {f[0], f[1], f[2], f[3]};
        }
        out = Value(c);
        return true;
      }
      default: return Fail(at, "a " + type->Name() + " cannot be set from content");
    }
  }

  // Turns an id into a reference by position that fits `type`. In the result the second number is
  // a component index, -1 for the object itself or -2 for its Transform. It needs the final
  // indices in `ids` and a filled `doc`, so it works only in the second pass of ReadDocument.
  bool ResolveLocal(const std::string& id, const TypeInfo* type, const Ptr& at, Value& out) {
    auto it = ids.find(id);
    if (it == ids.end()) return Fail(at, "no object or component with id " + Quote(id));
    LocalTarget t = it->second;
    const ObjectPlan& o = doc->objects[static_cast<size_t>(t.object)];
    if (t.component < 0) {
      // An object id adapts to what the member wants: the object, then its Transform, then its
      // first component in list order that fits. With two components of a matching type, the
      // second can be reached only through an id of its own.
      if (sceneObjectType->IsA(type)) return out = Value(LocalRefValue{t.object, -1}), true;
      if (transformType->IsA(type)) return out = Value(LocalRefValue{t.object, -2}), true;
      for (size_t c = 0; c < o.components.size(); ++c)
        if (o.components[c].type->IsA(type))
          return out = Value(LocalRefValue{t.object, static_cast<int32_t>(c)}), true;
      return Fail(at, "object " + Quote(id) + " has no " + type->Name());
    }
    const TypeInfo* ct = o.components[static_cast<size_t>(t.component)].type;
    if (ct->IsA(type)) return out = Value(LocalRefValue{t.object, t.component}), true;
    // A component id can also stand for its object or that object's Transform, but only when the
    // member has exactly that type. For a shared base type the IsA test above has already picked
    // the component itself.
    if (type == sceneObjectType) return out = Value(LocalRefValue{t.object, -1}), true;
    if (type == transformType) return out = Value(LocalRefValue{t.object, -2}), true;
    return Fail(at, Quote(id) + " is a " + ct->Name() + ", not a " + type->Name());
  }

  // `local` becomes true only for an id reference. Such a value is a position in the document and
  // not yet an object, so the containers above it have to know.
  bool ConvertReference(const json& j, const TypeInfo* type, const Ptr& at, Value& out, bool& local) {
    if (j.is_null()) return out = Value(), true;
    if (!j.is_object() || j.size() != 1)
      return Fail(at, "expected null, {\"ref\": id}, {\"asset\": path} or {\"template\": path}");
    auto only = j.begin();
    const std::string& key = only.key();
    const json& v = only.value();
    Ptr vat = at.Key(key);
    if (key == "ref") {
      if (!Expect(v, v.is_string(), vat, "an id")) return false;
      // An asset has no object list for an id to point into, so this stops before ResolveLocal.
      if (kind == ContentKind::Asset) return Fail(vat, "references by id are only allowed in scenes and templates");
      local = true;
      return ResolveLocal(v.get_ref<const std::string&>(), type, vat, out);
    }
    if (key != "asset" && key != "template")
      return Fail(at, "expected null, {\"ref\": id}, {\"asset\": path} or {\"template\": path}");
    if (!Expect(v, v.is_string(), vat, "a resource path")) return false;
    const std::string& p = v.get_ref<const std::string&>();
    bool wantTemplate = key == "template";
    // The path rules are applied before the resolver is called, so a path that breaks them does
    // not reach it.
    if (!IsValidResourcePath(p)) return Fail(vat, "resource path " + Quote(p) + " is not allowed");
    if (wantTemplate && !templateType->IsA(type)) return Fail(vat, "a " + type->Name() + " cannot hold a template");
    // The member may be declared as a kind of asset or as a base of Asset, so the test goes both
    // ways. It is a rough filter; the type of the resolved object is checked below.
    if (!wantTemplate && !assetType->IsA(type) && !type->IsA(assetType))
      return Fail(vat, "a " + type->Name() + " cannot hold an asset");
    std::string why;
    // An empty resolver counts as finding nothing. The resolver can explain a failure through
    // `why`, which then replaces the general message.
    Object* o = resolver ? resolver(p, wantTemplate, type, why) : nullptr;
    if (!o) return Fail(vat, why.empty() ? "nothing at " + Quote(p) : why);
    const TypeInfo* ot = reg.TypeOfObject(o);
    // The object's actual type decides, whatever the resolver was asked for. Without this check a
    // member could receive an object of an unrelated class.
    if (!ot || !ot->IsA(type)) return Fail(vat, Quote(p) + " is a " + (ot ? ot->Name() : "?") + ", not a " + type->Name());
    out = Value(static_cast<const Object*>(o));
    return true;
  }

  bool ConvertRecord(const json& j, const TypeInfo* type, const Ptr& at, int depth, Value& out, bool& local) {
    if (!Expect(j, j.is_object(), at, "an object")) return false;
    // Fields are converted first and stored later, because the form of the result, a real record
    // or a map, is known only once each field has been seen.
    std::vector<std::pair<const FieldInfo*, Value>> values;
    values.reserve(j.size());
    bool anyLocal = false;
    for (const auto& [key, v] : j.items()) {
      Ptr kat = at.Key(key);
      const FieldInfo* f = type->FindField(key);
      if (!f) return Fail(kat, "unknown field " + Quote(key) + " on " + type->Name());
      // A source location field is refused even if it has a setter, because the reader fills it
      // itself below.
      if (f->kind == MemberKind::Indexer || !f->set || f->sourceLocation)
        return Fail(kat, Quote(key) + " of " + type->Name() + " is read-only");
      Value fv;
      bool fl = false;
      if (!Convert(v, f->type, kat, depth + 1, fv, fl)) return false;
      anyLocal |= fl;
      values.emplace_back(f, std::move(fv));
    }
    // Records where in the file this record came from, in the same "path#pointer" form as error
    // messages.
    if (const FieldInfo* source = type->SourceLocationField())
      values.emplace_back(source, Value(path + "#" + PointerText(at)));
    // One id reference at any depth below turns this record into a map. `local` is passed on, so
    // the records around it become maps as well.
    if (anyLocal) {
      // Kept as a map of its fields until the references are known (see ContentBuilder).
      auto map = std::make_shared<ValueMap>();
      for (auto& [f, v] : values) map->Set(f->name, std::move(v));
      out = Value(std::move(map));
      local = true;
      return true;
    }
    // Fields not named in the file keep whatever NewRecord gave them, since only the listed ones
    // are set.
    RecordValue rec = type->NewRecord();
    if (!rec.Data()) return Fail(at, type->Name() + " cannot be created");
    for (auto& [f, v] : values)
      if (!f->set(rec.Data(), v)) return Fail(at.Key(f->name), "value does not fit " + f->name);
    out = Value(std::move(rec));
    return true;
  }

  // A broken entry of a base that skips broken entries is logged and left empty; others fail the file.
  bool ConvertPolymorphic(const json& j, const TypeInfo* type, const Ptr& at, int depth, Value& out, bool& local) {
    if (!type->Element() || !type->Element()->SkipsBrokenEntries()) return ConvertPolymorphicEntry(j, type, at, depth, out, local);
    // Fail overwrites the shared message, so the text from before the entry is kept and put back
    // once the entry's own message has been logged.
    const std::string before = *error;
    // A separate flag, so that an entry that failed after finding an id reference does not mark
    // its container as holding one.
    bool entryLocal = false;
    if (ConvertPolymorphicEntry(j, type, at, depth, out, entryLocal)) {
      local |= entryLocal;
      return true;
    }
    Log::Error(*error + " (the entry is left out)");
    *error = before;
    // Clears anything half converted. Returning true lets the surrounding list go on, with an
    // empty value in this entry's place.
    out = Value();
    return true;
  }

  // {"type": subtype, "fields": {...}} of a registered subtype of the member's base, or null.
  bool ConvertPolymorphicEntry(const json& j, const TypeInfo* type, const Ptr& at, int depth, Value& out, bool& local) {
    if (j.is_null()) return out = Value(), true;
    if (!Expect(j, j.is_object(), at, "an object {\"type\": name, \"fields\": {...}} or null")) return false;
    const TypeInfo* base = type->Element();
    const TypeInfo* actual = nullptr;
    const json* fields = nullptr;
    // The JSON library keeps object keys sorted by name, so "fields" comes before "type" here
    // whatever the order in the file. The fields are therefore only remembered and are converted
    // once the type is known.
    for (const auto& [key, v] : j.items()) {
      Ptr kat = at.Key(key);
      if (key == "type") {
        if (!Expect(v, v.is_string(), kat, "a type name")) return false;
        const std::string& name = v.get_ref<const std::string&>();
        // Subtypes first, so a subtype is found even when another type shares its simple name.
        actual = base->FindSubtype(name);
        // The registry is asked again just for the message, to tell a type that exists but does
        // not derive from the base from a name that is unknown.
        if (!actual) {
          std::string why = reg.Find(name) ? Quote(name) + " is not a " : "unknown type " + Quote(name) + ", expected a ";
          return Fail(kat, why + base->Name());
        }
        if (!actual->IsPolymorphicRecord() || !actual->CanCreateRecord())
          return Fail(kat, Quote(name) + " cannot be created");
      } else if (key == "fields") {
        if (!Expect(v, v.is_object(), kat, "an object")) return false;
        fields = &v;
      } else {
        return Fail(kat, "unknown key " + Quote(key));
      }
    }
    if (!actual) return Fail(at, "missing 'type'");
    // An entry without "fields" is read as if it had an empty object, so the record is still
    // created and gets its source location.
    static const json kNoFields = json::object();
    bool fieldsLocal = false;
    if (!ConvertRecord(fields ? *fields : kNoFields, actual, at.Key("fields"), depth, out, fieldsLocal)) return false;
    // ConvertRecord returns a map exactly when it reports local references, so AsMap can be used
    // here. A map alone would lose the subtype, which is why the type is added under a reserved
    // key, as a record value without data.
    if (fieldsLocal) {
      // Kept as a map of its fields until the references are known; the builder needs its type too.
      out.AsMap()->Set(std::string(kPolymorphicTypeKey), Value(RecordValue(actual, nullptr)));
      local = true;
    }
    return true;
  }

  // A template reference whose root must carry a component of a given type.
  bool ConvertTemplateOf(const json& j, const TypeInfo* type, const Ptr& at, Value& out, bool& local) {
    // Converts against the general Template type first, since `type` describes a requirement on
    // the template's root and not the class of the referenced object.
    if (!ConvertReference(j, templateType, at, out, local)) return false;
    const auto* t = dynamic_cast<const Template*>(out.AsObject());
    if (!t) return true;  // null
    const TypeInfo* component = type->RequiredRootComponent();
    Ptr vat = at.Key("template");
    const std::string name = Quote(t->ResourcePath());
    // A template without a document has no root to inspect yet. The reference is refused, because
    // a missing component would otherwise go unnoticed.
    if (!t->SharedDocument()) {
      return Fail(vat, name + " is still being read (templates that refer to each other in a cycle), so its root "
                              "cannot be checked for a " + component->Name());
    }
    if (!FindRootComponent(*t, component)) return Fail(vat, "the root of " + name + " has no " + component->Name());
    return true;
  }

  // Each call becomes a map with "target", "component", "method" and, if given, "argument". Names
  // are checked against the registry here, so a misspelt method fails the file at its own pointer
  // and not later when the call runs.
  bool ConvertCallbacks(const json& j, const TypeInfo* type, const Ptr& at, int depth, Value& out, bool& local) {
    if (j.is_null()) return out = Value(), true;
    if (!Expect(j, j.is_array(), at, "a list of calls")) return false;
    auto list = std::make_shared<ValueList>();
    list->reserve(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
      const json& c = j[i];
      Ptr cat = at.Index(i);
      if (!Expect(c, c.is_object(), cat, "an object")) return false;
      for (const auto& [key, v] : c.items())
        if (key != "target" && key != "component" && key != "method" && key != "argument")
          return Fail(cat.Key(key), "unknown key " + Quote(key));
      auto comp = c.find("component");
      auto method = c.find("method");
      if (comp == c.end()) return Fail(cat, "missing 'component'");
      if (method == c.end()) return Fail(cat, "missing 'method'");
      Ptr compAt = cat.Key("component"), methodAt = cat.Key("method");
      if (!Expect(*comp, comp->is_string(), compAt, "a type name")) return false;
      if (!Expect(*method, method->is_string(), methodAt, "a method name")) return false;
      const std::string& compName = comp->get_ref<const std::string&>();
      const std::string& methodName = method->get_ref<const std::string&>();
      const TypeInfo* ct = reg.Find(compName);
      if (!ct || ct->Kind() != TypeKind::Class) return Fail(compAt, "unknown type " + Quote(compName));
      // A name can have several overloads. Which of them are usable depends on whether the call
      // carries an argument, and that is decided further down.
      std::vector<const MethodInfo*> methods = ct->FindMethods(methodName);
      if (methods.empty()) return Fail(methodAt, "no method " + Quote(methodName) + " on " + ct->Name());

      Value target;
      bool targetLocal = false;
      auto t = c.find("target");
      // A missing or null target is allowed and leaves the value empty.
      if (t != c.end() && !ConvertReference(*t, objectType, cat.Key("target"), target, targetLocal)) return false;
      if (const LocalRefValue* lr = target.AsLocalRef()) {
        // The entry calls the component of that type on the target's object: check that it is there.
        const ObjectPlan& o = doc->objects[static_cast<size_t>(lr->object)];
        // A component id names its object here.
        bool found = sceneObjectType->IsA(ct) || transformType->IsA(ct);
        for (const ComponentPlan& cp : o.components) found |= cp.type->IsA(ct);
        if (!found) {
          auto ref = t->find("ref");
          return Fail(cat.Key("target"), "object " + Quote(ref->get_ref<const std::string&>()) + " has no " + ct->Name());
        }
        // Persistent calls name their object; the component is found again when they run.
        target = Value(LocalRefValue{lr->object, -1});
      }

      auto entry = std::make_shared<ValueMap>();
      entry->Set("target", std::move(target));
      // Stores the registered name of the type that was found, not the spelling used in the file.
      entry->Set("component", Value(ct->Name()));
      entry->Set("method", Value(methodName));
      auto arg = c.find("argument");
      if (arg != c.end()) {
        // The first overload with a parameter fixes the type the constant is converted to; further
        // overloads are not tried if the conversion fails.
        const MethodInfo* m = nullptr;
        for (const MethodInfo* cand : methods)
          if (cand->argType && !m) m = cand;
        Ptr argAt = cat.Key("argument");
        if (!m) return Fail(argAt, "method " + Quote(methodName) + " of " + ct->Name() + " takes no argument");
        Value av;
        bool al = false;
        if (!Convert(*arg, m->argType, argAt, depth + 1, av, al)) return false;
        // Only the target may depend on ids. `al` is kept apart from `local`, so a reference
        // hidden inside the argument is caught here.
        if (al) return Fail(argAt, "a constant argument cannot refer to an object by id");
        entry->Set("argument", std::move(av));
      } else {
        bool ok = false;
        // Without a constant, an overload must either take nothing or take exactly the list's
        // element type. If neither exists, the call would have no value to pass, so the file has
        // to supply one.
        for (const MethodInfo* cand : methods) ok |= cand->argType == nullptr || cand->argType == type->Element();
        if (!ok)
          return Fail(methodAt, "method " + Quote(methodName) + " of " + ct->Name() + " needs a constant argument");
      }
      local |= targetLocal;
      list->push_back(Value(std::move(entry)));
    }
    out = Value(std::move(list));
    return true;
  }

  // With no declared type to follow, the JSON kind decides the type of the value. References are
  // not recognised here: {"ref": "a"} becomes an ordinary map with one entry, which is why there
  // is no `local` flag.
  bool ConvertAny(const json& j, const Ptr& at, int depth, Value& out) {
    if (depth > kMaxDepth) return Fail(at, "nested too deeply");
    switch (j.type()) {
      case json::value_t::null: out = Value(); return true;
      case json::value_t::boolean: out = Value(j.get<bool>()); return true;
      case json::value_t::number_integer: {
        int64_t i = j.get<int64_t>();
        out = i >= INT32_MIN && i <= INT32_MAX ? Value(static_cast<int32_t>(i)) : Value(i);
        return true;
      }
      case json::value_t::number_unsigned: {
        uint64_t u = j.get<uint64_t>();
        // Picks the smallest form that holds the number: 5 becomes an int32 and 3000000000 an
        // int64. Beyond INT64_MAX it becomes a double, which may round.
        out = u <= uint64_t(INT32_MAX) ? Value(static_cast<int32_t>(u))
              : u <= uint64_t(INT64_MAX) ? Value(static_cast<int64_t>(u))
                                         : Value(static_cast<double>(u));
        return true;
      }
      case json::value_t::number_float: out = Value(j.get<double>()); return true;
      case json::value_t::string: out = Value(j.get_ref<const std::string&>()); return true;
      case json::value_t::array: {
        auto list = std::make_shared<ValueList>();
        list->reserve(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
          Value v;
          if (!ConvertAny(j[i], at.Index(i), depth + 1, v)) return false;
          list->push_back(std::move(v));
        }
        out = Value(std::move(list));
        return true;
      }
      case json::value_t::object: {
        auto map = std::make_shared<ValueMap>();
        map->Reserve(j.size());
        for (const auto& [key, v] : j.items()) {
          Value item;
          if (!ConvertAny(v, at.Key(key), depth + 1, item)) return false;
          map->Set(key, std::move(item));
        }
        out = Value(std::move(map));
        return true;
      }
      default: return Fail(at, "unsupported value");
    }
  }

  // Picks the converter for a member's declared type. `out` is meaningful only when the result is
  // true. `local` is raised by converters but not lowered, so a list or map can pass the same flag
  // to each of its elements.
  bool Convert(const json& j, const TypeInfo* type, const Ptr& at, int depth, Value& out, bool& local) {
    // The converters call each other recursively and pass depth + 1 for nested values, so this one
    // test limits the whole recursion.
    if (depth > kMaxDepth) return Fail(at, "nested too deeply");
    switch (type->Kind()) {
      case TypeKind::Unregistered: return Fail(at, "the type of this member is not registered");
      case TypeKind::Primitive: return ConvertPrimitive(j, type, at, out);
      case TypeKind::Enum: {
        if (!j.is_string()) return Expect(j, false, at, ("a member name of " + type->Name()).c_str());
        // Enums are accepted by member name only; a number fails the string test above, even if it
        // matches a member's value.
        auto v = type->ParseEnum(j.get_ref<const std::string&>());
        if (!v) return Fail(at, "unknown member " + Quote(j.get_ref<const std::string&>()) + " of " + type->Name());
        out = Value(EnumValue{type, *v});
        return true;
      }
      case TypeKind::Record: return ConvertRecord(j, type, at, depth, out, local);
      case TypeKind::Class:
        // A member that demands a component on a template's root needs the extra check, so it is
        // told apart from a plain object reference first.
        if (type->RequiredRootComponent()) return ConvertTemplateOf(j, type, at, out, local);
        return ConvertReference(j, type, at, out, local);
      case TypeKind::Polymorphic: return ConvertPolymorphic(j, type, at, depth, out, local);
      case TypeKind::List: {
        // Null gives an empty Value and not a list with no elements, so the two stay
        // distinguishable; maps do the same.
        if (j.is_null()) return out = Value(), true;
        if (!Expect(j, j.is_array(), at, "a list")) return false;
        auto list = std::make_shared<ValueList>();
        list->reserve(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
          Value v;
          if (!Convert(j[i], type->Element(), at.Index(i), depth + 1, v, local)) return false;
          list->push_back(std::move(v));
        }
        out = Value(std::move(list));
        return true;
      }
      case TypeKind::Map: {
        if (j.is_null()) return out = Value(), true;
        if (!Expect(j, j.is_object(), at, "an object")) return false;
        auto map = std::make_shared<ValueMap>();
        map->Reserve(j.size());
        for (const auto& [key, v] : j.items()) {
          Ptr kat = at.Key(key);
          if (type->HasIntegerKeys()) {
            int64_t k = 0;
            auto [p, ec] = std::from_chars(key.data(), key.data() + key.size(), k);
            // from_chars stops at the first character that is not part of the number, so the end
            // must be tested too: for "12a" it reads 12 and stops before the a, and the key is
            // refused. The number is used only for this check; the map keeps the key as text.
            if (ec != std::errc() || p != key.data() + key.size()) return Fail(kat, "expected an integer key");
          }
          Value item;
          if (!Convert(v, type->Element(), kat, depth + 1, item, local)) return false;
          map->Set(key, std::move(item));
        }
        out = Value(std::move(map));
        return true;
      }
      case TypeKind::CallbackList: return ConvertCallbacks(j, type, at, depth, out, local);
      case TypeKind::Any: return ConvertAny(j, at, depth, out);
    }
    return Fail(at, "unsupported member type");
  }

  // The "fields" object of a component or asset.
  bool ConvertFields(const json& fields, const TypeInfo* type, const Ptr& at, std::vector<FieldAssignment>& out) {
    if (!Expect(fields, fields.is_object(), at, "an object")) return false;
    out.reserve(fields.size());
    for (const auto& [key, v] : fields.items()) {
      Ptr kat = at.Key(key);
      const FieldInfo* f = type->FindField(key);
      if (!f) return Fail(kat, "unknown field " + Quote(key) + " on " + type->Name());
      if (f->kind == MemberKind::Indexer || !f->set) return Fail(kat, Quote(key) + " of " + type->Name() + " is read-only");
      FieldAssignment a;
      a.field = f;
      // Nesting starts at 1 for each field. The flag is kept per field, so fields that hold id
      // references can be told from those that are complete.
      if (!Convert(v, f->type, kat, 1, a.value, a.hasLocalRefs)) return false;
      out.push_back(std::move(a));
    }
    return true;
  }

  // ---- scenes and templates ----

  struct RawObject {
    // Points into the parsed tree, which must stay unchanged until the second pass has converted
    // the fields.
    const json* j = nullptr;
    // Empty means no parent.
    std::string parentId;
    // The parent's position in the file, not its final index.
    int32_t parent = -1;
    // Stays -1 until the ordering step reaches the object, which is how parent cycles are found.
    int32_t finalIndex = -1;
    ObjectPlan plan;
    // Runs parallel to plan.components, with a null entry where a component has no "fields".
    std::vector<const json*> componentFields;
  };

  // Each part is optional; a missing one leaves the plan's existing value in place.
  bool ReadPlacement(const json& p, const Ptr& at, ObjectPlan& plan) {
    if (!Expect(p, p.is_object(), at, "an object")) return false;
    for (const auto& [key, v] : p.items()) {
      Ptr kat = at.Key(key);
      float f[3];
      if (key == "position") {
        if (!ReadFloats(v, kat, 3, f, "3 numbers [x, y, z]")) return false;
        plan.position = {f[0], f[1], f[2]};
      } else if (key == "rotation") {
        if (!ReadQuaternion(v, kat, plan.rotation)) return false;
      } else if (key == "scale") {
        if (!ReadFloats(v, kat, 3, f, "3 numbers [x, y, z]")) return false;
        plan.scale = {f[0], f[1], f[2]};
      } else {
        return Fail(kat, "unknown key " + Quote(key));
      }
    }
    return true;
  }

  bool AddId(const json& v, const Ptr& at, LocalTarget target) {
    if (!Expect(v, v.is_string(), at, "an id")) return false;
    const std::string& id = v.get_ref<const std::string&>();
    // An empty string already means "no parent" in RawObject, so an object with an empty id could
    // not be referred to as a parent.
    if (id.empty()) return Fail(at, "an id cannot be empty");
    if (!ids.emplace(id, target).second) return Fail(at, "duplicate id " + Quote(id));
    return true;
  }

  // First pass over one object. It records ids and plans but leaves component fields unconverted,
  // because they may refer to objects further down the file. `rawIndex` is the position in the
  // file.
  bool ReadObject(const json& j, const Ptr& at, int32_t rawIndex, RawObject& raw) {
    if (!Expect(j, j.is_object(), at, "an object")) return false;
    raw.j = &j;
    ObjectPlan& plan = raw.plan;
    for (const auto& [key, v] : j.items()) {
      Ptr kat = at.Key(key);
      if (key == "id") {
        if (!AddId(v, kat, {rawIndex, -1})) return false;
      } else if (key == "name") {
        if (!Expect(v, v.is_string(), kat, "a string")) return false;
        plan.name = v.get_ref<const std::string&>();
      } else if (key == "tag") {
        if (!Expect(v, v.is_string(), kat, "a string")) return false;
        plan.tag = v.get_ref<const std::string&>();
      } else if (key == "layer") {
        int64_t layer = 0;
        // A layer is either a known name or an integer from 0 to 31; a negative result from the
        // lookup means that the name is unknown.
        if (v.is_string()) {
          // A layer by name, as named in Layers.
          layer = Layers::NameToLayer(v.get_ref<const std::string&>());
          if (layer < 0) return Fail(kat, "unknown layer name '" + v.get<std::string>() + "'");
        } else if (!ReadInteger(v, kat, 0, 31, layer)) {
          return false;
        }
        plan.layer = static_cast<int32_t>(layer);
      } else if (key == "active") {
        if (!Expect(v, v.is_boolean(), kat, "a boolean")) return false;
        plan.active = v.get<bool>();
      } else if (key == "parent") {
        // An explicit null means the same as leaving the parent out: the object is a root.
        if (v.is_null()) continue;
        if (!Expect(v, v.is_string(), kat, "an id")) return false;
        raw.parentId = v.get_ref<const std::string&>();
      } else if (key == "placement") {
        if (!ReadPlacement(v, kat, plan)) return false;
      } else if (key == "components") {
        if (!Expect(v, v.is_array(), kat, "a list")) return false;
        for (size_t c = 0; c < v.size(); ++c)
          if (!ReadComponent(v[c], kat.Index(c), rawIndex, static_cast<int32_t>(c), raw)) return false;
      } else {
        return Fail(kat, "unknown key " + Quote(key));
      }
    }
    return true;
  }

  bool ReadComponent(const json& j, const Ptr& at, int32_t rawIndex, int32_t index, RawObject& raw) {
    if (!Expect(j, j.is_object(), at, "an object")) return false;
    ComponentPlan cp;
    const json* fields = nullptr;
    // Looked up before the loop so that a missing type is reported ahead of other mistakes. After
    // the loop cp.type is set, since the "type" key either gave a type or failed the file.
    auto type = j.find("type");
    if (type == j.end()) return Fail(at, "missing 'type'");
    for (const auto& [key, v] : j.items()) {
      Ptr kat = at.Key(key);
      if (key == "type") {
        if (!Expect(v, v.is_string(), kat, "a type name")) return false;
        const std::string& name = v.get_ref<const std::string&>();
        const TypeInfo* t = reg.Find(name);
        if (!t) return Fail(kat, "unknown type " + Quote(name));
        // The Transform belongs to the object itself, and references address it by -2 and not by a
        // component index, so it may not appear in the list.
        if (t == transformType) return Fail(kat, "the Transform is set by 'placement'");
        if (!t->IsComponent()) return Fail(kat, Quote(name) + " is not a component");
        if (!t->CanCreate()) return Fail(kat, Quote(name) + " cannot be created");
        cp.type = t;
      } else if (key == "id") {
        if (!AddId(v, kat, {rawIndex, index})) return false;
      } else if (key == "enabled") {
        if (!Expect(v, v.is_boolean(), kat, "a boolean")) return false;
        cp.enabled = v.get<bool>();
      } else if (key == "fields") {
        if (!Expect(v, v.is_object(), kat, "an object")) return false;
        fields = &v;
      } else {
        return Fail(kat, "unknown key " + Quote(key));
      }
    }
    // Both lists grow by one per call, which keeps them parallel. It also keeps `index`, already
    // stored with the component's id, equal to the position in the plan.
    raw.plan.components.push_back(std::move(cp));
    raw.componentFields.push_back(fields);
    return true;
  }

  std::shared_ptr<ContentDocument> ReadDocument() {
    Ptr top;
    if (!root.is_object()) return Expect(root, false, top, "an object"), nullptr;
    for (const auto& [key, v] : root.items())
      if (key != "objects") return Fail(top.Key(key), "unknown key " + Quote(key)), nullptr;
    auto objectsIt = root.find("objects");
    if (objectsIt == root.end()) return Fail(top, "missing 'objects'"), nullptr;
    const json& objects = *objectsIt;
    Ptr objectsAt = top.Key("objects");
    if (!Expect(objects, objects.is_array(), objectsAt, "a list")) return nullptr;

    // Sized once and not grown afterwards, so references to its elements stay valid.
    std::vector<RawObject> raws(objects.size());
    for (size_t i = 0; i < objects.size(); ++i)
      if (!ReadObject(objects[i], objectsAt.Index(i), static_cast<int32_t>(i), raws[i])) return nullptr;

    // Parents, then an order with parents first (depth-first from the roots, siblings in file order).
    std::vector<std::vector<int32_t>> children(raws.size());
    std::vector<int32_t> roots;
    for (size_t i = 0; i < raws.size(); ++i) {
      RawObject& r = raws[i];
      if (r.parentId.empty()) {
        roots.push_back(static_cast<int32_t>(i));
        continue;
      }
      // Done after all objects are read, so a parent may stand later in the file than its child.
      // `ids` still holds file positions at this point. An id that names a component is refused as
      // a parent.
      auto it = ids.find(r.parentId);
      Ptr oat = objectsAt.Index(i);
      Ptr pat = oat.Key("parent");
      if (it == ids.end() || it->second.component >= 0) return Fail(pat, "no object with id " + Quote(r.parentId)), nullptr;
      r.parent = it->second.object;
      children[static_cast<size_t>(r.parent)].push_back(static_cast<int32_t>(i));
    }
    // If the objects of a template are all caught in parent cycles there are no roots, so this
    // reports 0 before the cycle check is reached.
    if (kind == ContentKind::Template && roots.size() != 1)
      return Fail(objectsAt, "a template has exactly one root object, not " + std::to_string(roots.size())), nullptr;

    auto document = std::make_shared<ContentDocument>();
    document->path = path;
    document->objects.reserve(raws.size());
    std::vector<int32_t> order;
    order.reserve(raws.size());
    std::vector<int32_t> stack;
    // Pushed in reverse so that they are popped in file order; children below are handled the same
    // way. With A, B (child of C), C, D (child of A) in the file, the order becomes A, D, C, B, so
    // B at position 1 gets final index 3.
    for (auto it = roots.rbegin(); it != roots.rend(); ++it) stack.push_back(*it);
    while (!stack.empty()) {
      int32_t i = stack.back();
      stack.pop_back();
      raws[static_cast<size_t>(i)].finalIndex = static_cast<int32_t>(order.size());
      order.push_back(i);
      const auto& ch = children[static_cast<size_t>(i)];
      for (auto it = ch.rbegin(); it != ch.rend(); ++it) stack.push_back(*it);
    }
    // An object in a parent cycle, or hanging below one, cannot be reached from a root and is
    // missing from the order. The first such object in the file is the one named.
    if (order.size() != raws.size()) {
      for (size_t i = 0; i < raws.size(); ++i)
        if (raws[i].finalIndex < 0) return Fail(objectsAt.Index(i).Key("parent"), "parent cycle"), nullptr;
    }
    // Switches the ids from file positions to final indices. It must follow the parent lookup,
    // which needs file positions, and precede the field conversion, which needs final ones.
    for (auto& [id, target] : ids) target.object = raws[static_cast<size_t>(target.object)].finalIndex;
    for (int32_t i : order) {
      RawObject& r = raws[static_cast<size_t>(i)];
      // The parent was placed earlier, so its final index is smaller than the child's, and objects
      // can be built in a single pass from front to back.
      if (r.parent >= 0) r.plan.parent = raws[static_cast<size_t>(r.parent)].finalIndex;
      document->componentCount += r.plan.components.size();
      // Appending in `order` puts each plan at its finalIndex. Only the plan is moved out;
      // componentFields stays behind for the second pass.
      document->objects.push_back(std::move(r.plan));
    }
    doc = document.get();

    // Second pass: ids and plans are now final, so references can point forwards or backwards.
    // Messages still use the position in the file, while the plan is found by its final index.
    for (int32_t i : order) {
      RawObject& r = raws[static_cast<size_t>(i)];
      ObjectPlan& plan = document->objects[static_cast<size_t>(r.finalIndex)];
      Ptr oat = objectsAt.Index(static_cast<size_t>(i));
      Ptr cat = oat.Key("components");
      for (size_t c = 0; c < plan.components.size(); ++c) {
        if (!r.componentFields[c]) continue;
        // Each step has its own variable because a Ptr keeps the address of its parent; a
        // temporary in the middle would be gone by the time a message is built.
        Ptr cidx = cat.Index(c);
        Ptr fat = cidx.Key("fields");
        if (!ConvertFields(*r.componentFields[c], plan.components[c].type, fat, plan.components[c].fields)) return nullptr;
      }
    }
    return document;
  }
};

ContentReader::ContentReader(TypeRegistry& registry, std::string path, PathResolver resolver)
    : m_impl(std::make_unique<Impl>(registry, std::move(path), std::move(resolver))) {
  // Impl keeps the address of m_error, so the reader has to stay at the same address while it is
  // in use.
  m_impl->error = &m_error;
  // Registration is complete once content loads: report member types that never were registered.
  registry.ReportUnresolvedMembers();
}

// Defined here, where Impl is a complete type, because destroying the owning pointer needs its
// full definition.
ContentReader::~ContentReader() = default;

// The cheap checks on size and nesting come first, so the recursive work on the tree starts only
// with bounded input.
bool ContentReader::Parse(std::string_view text) {
  Ptr top;
  if (text.size() > kMaxFileBytes) return m_impl->Fail(top, "file larger than " + std::to_string(kMaxFileBytes >> 20) + " MiB");
  size_t where = 0;
  if (!DepthWithin(text, kMaxDepth, where))
    return m_impl->Fail(top, "nested deeper than " + std::to_string(kMaxDepth) + " levels at " + LineAndColumn(text, where));
  try {
    // Built in a local and moved into place only after the whole text has parsed, so a failure
    // does not leave a partial tree behind.
    json root;
    DuplicateKeys builder(root);
    // The result can be ignored because this handler reports errors by throwing.
    json::sax_parse(text.begin(), text.end(), &builder);
    m_impl->root = std::move(root);
  } catch (const DuplicateKeys::Found& found) {
    std::vector<Ptr> chain;
    // The capacity is needed for correctness: each Ptr points at the one before it in this vector,
    // and a reallocation would leave those addresses dangling. The extra place is for the root.
    chain.reserve(found.path.size() + 1);
    chain.push_back(top);
    for (const std::string& token : found.path) chain.push_back(chain.back().Key(token));
    return m_impl->Fail(chain.back(), "duplicate key " + Impl::Quote(found.path.back()));
  } catch (const json::parse_error& e) {
    // The parser counts the byte it stopped at from 1.
    return m_impl->Fail(top, "not valid JSON at " + LineAndColumn(text, e.byte > 0 ? e.byte - 1 : 0));
  } catch (const std::exception&) {
    // Also reached by errors that are not syntax errors, such as a number like 1e999 that is too
    // large for a double, for which no position is given.
    return m_impl->Fail(top, "not valid JSON");
  }
  return true;
}

std::shared_ptr<ContentDocument> ContentReader::ReadDocument(ContentKind kind) {
  m_impl->kind = kind;
  // Ids from an earlier read would otherwise show up as duplicates.
  m_impl->ids.clear();
  try {
    return m_impl->ReadDocument();
  } catch (const std::exception& e) {
    // The walker checks every type before reading, so this is a last line of defence.
    m_impl->Fail(Ptr{}, std::string("unreadable content: ") + e.what());
    return nullptr;
  }
}

// Checks the top level and the type but does not look into the fields. It also switches the reader
// to asset mode, in which ReadAssetFields refuses references by id, so it has to be called first.
const TypeInfo* ContentReader::ReadAssetType() {
  Impl& m = *m_impl;
  m.kind = ContentKind::Asset;
  Ptr top;
  if (!m.root.is_object()) return m.Expect(m.root, false, top, "an object"), nullptr;
  for (const auto& [key, v] : m.root.items())
    if (key != "type" && key != "fields") return m.Fail(top.Key(key), "unknown key " + Impl::Quote(key)), nullptr;
  auto type = m.root.find("type");
  if (type == m.root.end()) return m.Fail(top, "missing 'type'"), nullptr;
  Ptr tat = top.Key("type");
  if (!m.Expect(*type, type->is_string(), tat, "a type name")) return nullptr;
  const std::string& name = type->get_ref<const std::string&>();
  const TypeInfo* t = m.reg.Find(name);
  if (!t) return m.Fail(tat, "unknown type " + Impl::Quote(name)), nullptr;
  // Being an asset is not enough: the type must be a class that derives from DataAsset.
  if (t->Kind() != TypeKind::Class || !t->IsA(m.dataAssetType)) return m.Fail(tat, Impl::Quote(name) + " is not a data asset"), nullptr;
  if (!t->CanCreate()) return m.Fail(tat, Impl::Quote(name) + " cannot be created"), nullptr;
  return t;
}

bool ContentReader::ReadAssetFields(std::vector<FieldAssignment>& out) {
  Impl& m = *m_impl;
  auto type = m.root.find("type");
  // Looks the type up again from the tree, since ReadAssetType returns it without storing it.
  const TypeInfo* t = type != m.root.end() && type->is_string() ? m.reg.Find(type->get_ref<const std::string&>()) : nullptr;
  if (!t) return m.Fail(Ptr{}, "missing 'type'");
  auto fields = m.root.find("fields");
  // "fields" is optional; without it the read succeeds and `out` is left as it was.
  if (fields == m.root.end()) return true;
  try {
    return m.ConvertFields(*fields, t, Ptr{}.Key("fields"), out);
  } catch (const std::exception& e) {
    return m.Fail(Ptr{}, std::string("unreadable content: ") + e.what());
  }
}

}  // namespace kitout

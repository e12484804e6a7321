#pragma once
// ContentReader: reads one content file (JSON text) and checks it completely against the registry.
// Scenes and templates become ContentDocuments; data assets become their type and field values.
//
// A problem is reported as "<path>#<JSON pointer>: <reason>" (the pointer of the bad value, empty for
// the whole file); nothing of a broken file is used. One exception: an entry of a polymorphic member
// whose base skips broken entries (TypeInfo::SkipsBrokenEntries, such as the actions of an action list)
// is logged as an error with that form and " (the entry is left out)", and the rest of the file loads. Input is untrusted: sizes and nesting are bounded
// and no input makes the reader crash or throw.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/data/ContentDocument.h"

namespace kitout {

class Object;
class TypeInfo;
class TypeRegistry;

enum class ContentKind : uint8_t { Scene, Template, Asset };

class ContentReader {
 public:
  // Limits for untrusted files.
  static constexpr size_t kMaxFileBytes = 64u << 20;
  static constexpr int kMaxDepth = 64;

  // Finds the asset or template at a resource path for an {"asset": ...} or {"template": ...}
  // reference; `wantTemplate` says which, `type` is the member's type (which kind of asset it takes).
  // Returns nullptr and sets `why` when there is none.
  using PathResolver =
      std::function<Object*(std::string_view path, bool wantTemplate, const TypeInfo* type, std::string& why)>;

  ContentReader(TypeRegistry& registry, std::string path, PathResolver resolver);
  ~ContentReader();
  ContentReader(const ContentReader&) = delete;
  ContentReader& operator=(const ContentReader&) = delete;

  // Parses the text; false (with Error()) when it is not JSON or exceeds the limits.
  bool Parse(std::string_view text);

  // Scenes and templates (a template has exactly one root object).
  std::shared_ptr<ContentDocument> ReadDocument(ContentKind kind);

  // Data assets, in two steps so that assets referring to each other can be created first:
  // the registered type named by the file, then its field values (which may resolve other paths).
  const TypeInfo* ReadAssetType();
  bool ReadAssetFields(std::vector<FieldAssignment>& out);

  const std::string& Error() const { return m_error; }

 private:
  struct Impl;
  std::unique_ptr<Impl> m_impl;
  std::string m_error;
};

// Where the byte at `offset` (from 0) stands in `text`: "line L, column C", both from 1, the column
// in bytes. Every reader of designer JSON reports syntax errors so.
std::string LineAndColumn(std::string_view text, size_t offset);

}  // namespace kitout

/*
 * Prints a readable account of a data folder, first the saved record and then the key-value store.
 * The record's bytes are read through DataFolder, parsed into a document and walked by
 * RecordPrinter, which descends into nested classes. The store is opened read-only and listed from
 * its entries. A problem in the record sets the exit code but does not stop the store from being
 * shown. Names and values from the files pass through EscapeForDisplay on their way out.
 */
#include "platform/storage/DataShow.h"

#include <cstdio>
#include <set>
#include <string>

#include "platform/storage/DataFolder.h"
#include "platform/storage/NrbfReader.h"
#include "platform/storage/SqliteKeyValueStore.h"
#include "platform/storage/StorageSystem.h"

namespace kitout {
namespace {

// Meant for short numeric text: anything beyond 63 characters is cut off by snprintf.
std::string Format(const char* fmt, auto... args) {
  char buf[64];
  std::snprintf(buf, sizeof buf, fmt, args...);
  return buf;
}

// Picks the text form by the held type at compile time. Doubles get 17 significant digits and
// floats 9, enough to read back the same value. A date splits its 64 raw bits into 62 bits of
// ticks and a 2-bit kind, so 0x4000000000000064 prints as "100 ticks, kind 1". Signed integers
// reach the last branch.
std::string PrimitiveText(const NrbfPrimitiveValue& value) {
  return std::visit(
      [](const auto& v) -> std::string {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, bool>) return v ? "true" : "false";
        else if constexpr (std::is_same_v<T, NrbfChar>) {
          std::string utf8;
          const uint32_t c = v.value;
          // Encodes the character as UTF-8 in one, two or three bytes, which covers values up to
          // 0xFFFF. For example 0xE9 becomes C3 A9, and 0x20AC becomes E2 82 AC.
          if (c < 0x80) {
            utf8 += static_cast<char>(c);
          } else if (c < 0x800) {
            utf8 += static_cast<char>(0xC0 | (c >> 6));
            utf8 += static_cast<char>(0x80 | (c & 0x3F));
          } else {
            utf8 += static_cast<char>(0xE0 | (c >> 12));
            utf8 += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            utf8 += static_cast<char>(0x80 | (c & 0x3F));
          }
          std::string quoted(1, '\'');
          quoted += EscapeForDisplay(utf8);
          quoted += '\'';
          return quoted;
        } else if constexpr (std::is_same_v<T, NrbfDecimal>) return v.text;
        else if constexpr (std::is_same_v<T, double>) return Format("%.17g", v);
        else if constexpr (std::is_same_v<T, float>) return Format("%.9g", static_cast<double>(v));
        else if constexpr (std::is_same_v<T, NrbfTimeSpan>) return Format("%lld ticks", static_cast<long long>(v.ticks));
        else if constexpr (std::is_same_v<T, NrbfDateTime>)
          return Format("%llu ticks, kind %u", static_cast<unsigned long long>(v.raw & 0x3FFFFFFFFFFFFFFFull),
                        static_cast<unsigned>(v.raw >> 62));
        else if constexpr (std::is_same_v<T, uint8_t> || std::is_same_v<T, uint16_t> || std::is_same_v<T, uint32_t> ||
                           std::is_same_v<T, uint64_t>)
          return std::to_string(static_cast<unsigned long long>(v));
        else
          return std::to_string(static_cast<long long>(v));
      },
      value);
}

// Walks the object graph of one document. It keeps references to the document and the stream, so
// both must outlive it, and it remembers each class it has printed so that shared or circular
// references end.
class RecordPrinter {
 public:
  static constexpr int kMaxDepth = 32;

  RecordPrinter(const NrbfDocument& doc, std::ostream& out) : m_doc(doc), m_out(out) {}

  // False when a member cannot be shown (a damaged list).
  bool PrintClass(NrbfIndex index, int indent) {
    // The index must belong to a class object, as the result of AsClass is dereferenced unchecked.
    const NrbfClass& cls = *m_doc.At(index).AsClass();
    // Recorded before the members are visited, so a member pointing back at its own class is
    // reported as already shown instead of recursing.
    m_seen.insert(index);
    bool ok = true;
    for (const NrbfMember& m : cls.members) {
      m_out << std::string(static_cast<size_t>(indent), ' ') << EscapeForDisplay(m.name) << ": ";
      // PrintMember stands on the left of && so that later members are still printed after a
      // damaged one.
      ok = PrintMember(m, indent) && ok;
    }
    return ok;
  }

  const std::string& Error() const { return m_error; }

 private:
  bool PrintMember(const NrbfMember& m, int indent) {
    if (m.kind == NrbfMemberKind::Primitive) {
      const auto& v = std::get<NrbfPrimitiveValue>(m.value);
      m_out << NrbfPrimitiveName(m.primitive) << " = " << PrimitiveText(v) << "\n";
      return true;
    }
    const NrbfObject* target = nullptr;
    // Stays null when the member holds no reference, which the branches below print as "null".
    if (const auto* ref = std::get_if<NrbfRef>(&m.value)) target = &m_doc.At(ref->index);
    // Only the start of the name is compared, since assembly details follow the element type. This
    // comes before the switch, where the list would otherwise be shown as an ordinary nested class
    // with its internal fields.
    if (m.kind == NrbfMemberKind::SystemClass && m.typeName.starts_with("System.Collections.Generic.List`1[[System.Int32,")) {
      m_out << "List<Int32> = ";
      NrbfInt32List list;
      std::string error;
      if (!ReadNrbfInt32List(m_doc, m, list, error)) {
        m_out << "(damaged)\n";
        // Keeps the first problem only; later damaged lists are still marked in the output.
        if (m_error.empty()) m_error = NrbfReadError{m.offset, error}.ToString();
        return false;
      }
      if (list.isNull) {
        m_out << "null\n";
        return true;
      }
      m_out << "[";
      for (size_t i = 0; i < list.items.size(); ++i) m_out << (i ? ", " : "") << list.items[i];
      m_out << "]\n";
      return true;
    }
    switch (m.kind) {
      case NrbfMemberKind::String:
        m_out << "String = ";
        if (target)
          m_out << '"' << EscapeForDisplay(target->AsString()->value) << "\"\n";
        else
          m_out << "null\n";
        return true;
      case NrbfMemberKind::PrimitiveArray: {
        m_out << NrbfPrimitiveName(m.primitive) << "[] = ";
        if (!target) {
          m_out << "null\n";
          return true;
        }
        const NrbfArray& a = *target->AsArray();
        m_out << "[";
        for (size_t i = 0; i < a.length; ++i) m_out << (i ? ", " : "") << PrimitiveText(a.At(i));
        m_out << "]\n";
        return true;
      }
      default: {
        m_out << EscapeForDisplay(m.typeName) << " = ";
        if (!target) {
          m_out << "null\n";
          return true;
        }
        const auto index = std::get<NrbfRef>(m.value).index;
        // Tested before the depth limit, so a repeated object gets the more useful note even far
        // down.
        if (m_seen.count(index)) {
          m_out << "(shown above)\n";
          return true;
        }
        // Each level indents by 2 and the root starts at 2. A class at indent 64 may still open
        // one at 66, whose own nested classes are then refused: 32 levels below the root.
        if (indent > 2 * kMaxDepth) {
          m_out << "(nested too deep to show)\n";
          return true;
        }
        m_out << "\n";
        return PrintClass(index, indent + 2);
      }
    }
  }

  const NrbfDocument& m_doc;
  std::ostream& m_out;
  std::set<NrbfIndex> m_seen;
  std::string m_error;
};

}  // namespace

std::string EscapeForDisplay(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20 || c == 0x7F) {
      out += Format("\\x%02x", c);
    } else if (c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
               static_cast<unsigned char>(text[i + 1]) <= 0x9F) {
      out += Format("\\u%04x", static_cast<unsigned char>(text[i + 1]));  // C1 controls
      // Skips the second byte of the pair, which the escape already covers.
      ++i;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

int ShowDataFolder(const std::filesystem::path& folder, std::string_view recordFileName, std::ostream& out,
                   std::ostream& err) {
  const DataFolder data(folder);
  int exitCode = 0;
  out << "Data folder: " << EscapeForDisplay(folder.string()) << "\n";

  const std::string recordName(recordFileName);
  std::vector<uint8_t> bytes;
  std::string error;
  out << "Saved player record (" << recordName << "): ";
  switch (data.ReadFile(recordName, bytes, &error)) {
    case DataFolder::ReadStatus::Missing: out << "none\n"; break;
    case DataFolder::ReadStatus::Failed:
      out << "unreadable\n";
      err << "kitout: " << EscapeForDisplay(error) << "\n";
      exitCode = 1;
      break;
    case DataFolder::ReadStatus::Ok: {
      NrbfDocument doc;
      NrbfReader reader;
      if (!reader.Read(bytes, doc)) {
        out << "damaged\n";
        err << "kitout: " << recordName << " is damaged: " << reader.Error().ToString() << "\n";
        exitCode = 1;
        break;
      }
      // Root and printer both refer into doc, so they are used only within this case, while doc is
      // alive.
      const NrbfClass& root = *doc.Root();
      out << EscapeForDisplay(root.name) << " (library \"" << EscapeForDisplay(root.library.value_or("")) << "\")\n";
      RecordPrinter printer(doc, out);
      if (!printer.PrintClass(doc.RootIndex(), 2)) {
        err << "kitout: " << recordName << " is damaged: " << printer.Error() << "\n";
        exitCode = 1;
      }
      break;
    }
  }

  const auto storeFile = data.FilePath(StorageSystem::kKeyValueFileName);
  out << "Key-value store (" << StorageSystem::kKeyValueFileName << "): ";
  std::error_code ec;
  // Checked before opening so that a folder without a store is a normal result, not an error. The
  // error_code form keeps exists from throwing.
  if (!std::filesystem::exists(storeFile, ec)) {
    out << "none\n";
    return exitCode;
  }
  SqliteKeyValueStore::Options options;
  options.readOnly = true;
  auto store = SqliteKeyValueStore::Open(storeFile, error, options);
  if (!store) {
    out << "unreadable\n";
    err << "kitout: " << EscapeForDisplay(error) << "\n";
    return 1;
  }
  const auto entries = store->Entries();
  out << entries.size() << (entries.size() == 1 ? " key\n" : " keys\n");
  for (const auto& e : entries) {
    out << "  " << EscapeForDisplay(e.key) << ": " << KeyValueTypeName(e.type) << " = ";
    if (e.type == KeyValueType::Int)
      out << e.intValue << "\n";
    else
      out << "\"" << EscapeForDisplay(e.text) << "\"\n";
  }
  return exitCode;
}

}  // namespace kitout

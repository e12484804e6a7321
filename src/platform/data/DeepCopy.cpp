#include "platform/data/DeepCopy.h"

#include <unordered_map>
#include <vector>

#include "platform/data/TypeInfo.h"

namespace kitout {

namespace {

class Copier {
 public:
  Value Copy(const Value& v, int recordDepth) {
    std::vector<Work> work;
    Value out = CopyOne(v, work, recordDepth);
    while (!work.empty()) {
      Work w = work.back();
      work.pop_back();
      if (w.srcList) {
        w.dstList->reserve(w.srcList->size());
        for (const Value& item : *w.srcList) w.dstList->push_back(CopyOne(item, work, recordDepth));
      } else {
        w.dstMap->Reserve(w.srcMap->Size());
        for (const auto& [key, item] : *w.srcMap) w.dstMap->Set(key, CopyOne(item, work, recordDepth));
      }
    }
    return out;
  }

 private:
  struct Work {
    const ValueList* srcList = nullptr;
    ValueList* dstList = nullptr;
    const ValueMap* srcMap = nullptr;
    ValueMap* dstMap = nullptr;
  };

  // Containers are registered as visited before their contents are copied, so cycles close.
  Value CopyOne(const Value& v, std::vector<Work>& work, int recordDepth) {
    switch (v.Kind()) {
      case ValueKind::Callable: return Value();
      case ValueKind::List: {
        const ValueList* src = v.AsList();
        if (auto it = m_visited.find(src); it != m_visited.end()) return it->second;
        auto dst = std::make_shared<ValueList>();
        Value out(dst);
        m_visited.emplace(src, out);
        work.push_back({src, dst.get(), nullptr, nullptr});
        return out;
      }
      case ValueKind::Map: {
        const ValueMap* src = v.AsMap();
        if (auto it = m_visited.find(src); it != m_visited.end()) return it->second;
        auto dst = std::make_shared<ValueMap>();
        Value out(dst);
        m_visited.emplace(src, out);
        work.push_back({nullptr, nullptr, src, dst.get()});
        return out;
      }
      case ValueKind::Record: return CopyRecord(*v.AsRecord(), recordDepth);
      default: return v;
    }
  }

  // A record holds C++ members: cloning it already copied its numbers, texts, vectors and records.
  // Only members that hold Values can share lists and maps; those are copied here, each completely
  // before it is written back (writing converts it into the member at once). Other members are not
  // converted, so no object reference is resolved (which would read the engine's object table).
  Value CopyRecord(const RecordValue& rec, int depth) {
    RecordValue copy = rec;  // clones the C++ record
    if (!copy.Type() || !copy.Data() || depth > kMaxRecordDepth) return Value(std::move(copy));
    for (const FieldInfo* f : copy.Type()->AllFields()) {
      if (f->kind != MemberKind::Field || !f->get || !f->set || !HoldsValues(f->type, 0)) continue;
      f->set(copy.Data(), Copy(f->get(rec.Data()), depth + 1));
    }
    return Value(std::move(copy));
  }

  static bool HoldsValues(const TypeInfo* type, int depth) {
    if (!type || depth > 16) return false;
    switch (type->Kind()) {
      case TypeKind::Any:
      case TypeKind::Polymorphic: return true;  // some subtype may hold Values
      case TypeKind::List:
      case TypeKind::Map: return HoldsValues(type->Element(), depth + 1);
      case TypeKind::Record:
        for (const FieldInfo* f : type->AllFields())
          if (f->kind == MemberKind::Field && HoldsValues(f->type, depth + 1)) return true;
        return false;
      default: return false;
    }
  }

  static constexpr int kMaxRecordDepth = 256;
  std::unordered_map<const void*, Value> m_visited;
};

}  // namespace

Value DeepCopy(const Value& original) {
  Copier copier;
  return copier.Copy(original, 0);
}

}  // namespace kitout

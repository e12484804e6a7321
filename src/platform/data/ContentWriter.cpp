/*
 * Turns live objects into indented JSON in two passes over one Writer. Collect first gives ids to
 * the objects and registered components of a tree; Objects then emits them in collected order, so
 * a reference can name something that appears later in the file. All trees must be collected
 * before Objects runs, because references and parents are looked up among the ids known by then.
 * Field values go through Write, which follows the declared type, or WriteAny, which follows the
 * value itself. Nothing is collected for a data asset, so its object references come out as paths
 * or null.
 */
#include "platform/data/ContentWriter.h"

#include <unordered_map>

#include <nlohmann/json.hpp>

#include "platform/data/CallbackList.h"
#include "platform/data/Concat.h"
#include "platform/data/DataAsset.h"
#include "platform/data/Template.h"
#include "platform/data/TypeRegistry.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"

namespace kitout {

using ojson = nlohmann::ordered_json;

namespace {

// Packs index and serial into one map key, the index in the high 32 bits: index 2 with serial 5
// gives 0x200000005.
uint64_t Key(ObjectId id) { return (uint64_t(id.index) << 32) | id.serial; }

class Writer {
 public:
  explicit Writer(TypeRegistry& reg) : m_reg(reg) {}

  // May be called once per root, as the numbering continues: after a first tree of three objects
  // (o0 to o2) the next root becomes o3.
  void Collect(SceneObject* root) {
    root->VisitHierarchy([&](SceneObject* o) {
      std::string id = Concat({"o", std::to_string(m_objects.size())});
      m_ids.emplace(Key(o->Id()), id);
      // A reference to the Transform is written as the object; the reader gives the Transform back.
      m_ids.emplace(Key(o->GetTransform()->Id()), id);
      // Counts only components that get an id: a Transform, an unregistered component and two
      // registered ones give o0.0 and o0.1. ObjectJson must skip by the same two tests, or its
      // m_ids.at would throw.
      size_t k = 0;
      for (const auto& c : o->Components()) {
        if (c.get() == o->GetTransform() || !m_reg.TypeOfObject(c.get())) continue;
        m_ids.emplace(Key(c->Id()), Concat({id, ".", std::to_string(k++)}));
      }
      m_objects.push_back(o);
      return true;
    });
  }

  ojson Objects() {
    ojson list = ojson::array();
    for (SceneObject* o : m_objects) list.push_back(ObjectJson(o));
    return list;
  }

  ojson FieldsOf(const TypeInfo* type, const void* self) {
    ojson fields = ojson::object();
    for (const FieldInfo* f : type->AllFields()) {
      if (f->kind != MemberKind::Field || !f->get || !f->set) continue;
      ojson v;
      // A reference that cannot be expressed still counts as written, so its field appears as
      // null; only a false from Write leaves the name out.
      if (Write(f->get(self), f->type, v, 0)) fields[f->name] = std::move(v);
    }
    return fields;
  }

 private:
  ojson ObjectJson(SceneObject* o) {
    ojson j = ojson::object();
    j["id"] = m_ids.at(Key(o->Id()));
    j["name"] = o->Name();
    if (o->Tag() != "Untagged") j["tag"] = o->Tag();
    if (o->Layer() != 0) j["layer"] = o->Layer();
    if (!o->ActiveSelf()) j["active"] = false;
    Transform* t = o->GetTransform();
    // A parent outside the collected trees has no id, so the object is written as a root.
    if (t->Parent() && m_ids.count(Key(t->Parent()->Owner()->Id()))) j["parent"] = m_ids.at(Key(t->Parent()->Owner()->Id()));
    const glm::vec3& p = t->LocalPosition();
    const glm::quat& q = t->LocalRotation();
    const glm::vec3& s = t->LocalScale();
    // The rotation is stored as x, y, z, w (identity is 0, 0, 0, 1), while glm's usual quaternion
    // constructor takes w first.
    j["placement"] = {{"position", {p.x, p.y, p.z}}, {"rotation", {q.x, q.y, q.z, q.w}}, {"scale", {s.x, s.y, s.z}}};
    ojson comps = ojson::array();
    for (const auto& c : o->Components()) {
      if (c.get() == t) continue;
      const TypeInfo* type = m_reg.TypeOfObject(c.get());
      if (!type) continue;
      ojson cj = ojson::object();
      cj["type"] = type->Name();
      cj["id"] = m_ids.at(Key(c->Id()));
      if (!c->Enabled()) cj["enabled"] = false;
      // The cast goes through Object because the accessors take the address of the Object part,
      // which need not be where the derived component starts.
      ojson fields = FieldsOf(type, static_cast<const void*>(static_cast<const Object*>(c.get())));
      if (!fields.empty()) cj["fields"] = std::move(fields);
      comps.push_back(std::move(cj));
    }
    if (!comps.empty()) j["components"] = std::move(comps);
    return j;
  }

  ojson Reference(const Value& v) {
    Object* o = v.AsObject();
    if (!o) return nullptr;
    // The double braces matter: nlohmann turns a list of string-led pairs into an object, {"ref":
    // "o3"}, where single braces would give the array ["ref", "o3"].
    if (auto it = m_ids.find(Key(o->Id())); it != m_ids.end()) return {{"ref", it->second}};
    if (auto* t = dynamic_cast<Template*>(o); t && !t->ResourcePath().empty()) return {{"template", t->ResourcePath()}};
    if (auto* a = dynamic_cast<Asset*>(o); a && !a->ResourcePath().empty()) return {{"asset", a->ResourcePath()}};
    return nullptr;
  }

  // False when the value has no file form (the member is then left out).
  bool Write(const Value& v, const TypeInfo* type, ojson& out, int depth) {
    // The false climbs through the lists and maps around the value, so a member nested too deeply
    // is left out whole instead of being cut short.
    if (depth > 64) return false;
    switch (type ? type->Kind() : TypeKind::Any) {
      case TypeKind::Primitive:
        switch (v.Kind()) {
          case ValueKind::None: out = nullptr; return true;
          case ValueKind::Bool: out = *v.AsBool(); return true;
          case ValueKind::Int32: out = *v.AsInt32(); return true;
          case ValueKind::Int64: out = *v.AsInt64(); return true;
          case ValueKind::Float: out = *v.AsFloat(); return true;
          case ValueKind::Double: out = *v.AsDouble(); return true;
          case ValueKind::String: out = *v.AsString(); return true;
          case ValueKind::Vector2: out = {v.AsVector2()->x, v.AsVector2()->y}; return true;
          case ValueKind::Vector3: out = {v.AsVector3()->x, v.AsVector3()->y, v.AsVector3()->z}; return true;
          case ValueKind::Quaternion: {
            const glm::quat& q = *v.AsQuaternion();
            out = {q.x, q.y, q.z, q.w};
            return true;
          }
          case ValueKind::Color: {
            const Color& c = *v.AsColor();
            out = {c.r, c.g, c.b, c.a};
            return true;
          }
          default: return false;
        }
      case TypeKind::Enum: {
        const EnumValue* e = v.AsEnum();
        // A number without a name in the enum type has no file form.
        auto name = e ? type->EnumName(e->value) : std::nullopt;
        if (!name) return false;
        out = std::string(*name);
        return true;
      }
      case TypeKind::Record: {
        const RecordValue* r = v.AsRecord();
        if (!r || !r->Data()) return false;
        out = FieldsOf(type, r->Data());
        return true;
      }
      case TypeKind::Class: out = Reference(v); return true;
      case TypeKind::Polymorphic: return WritePolymorphic(v, type->Element(), out);
      case TypeKind::List: {
        // Set before looking for a list, so a value that holds none is written as [] and not as
        // null.
        out = ojson::array();
        if (const ValueList* l = v.AsList())
          for (const Value& item : *l) {
            ojson j;
            // One element without a file form drops the whole list, since skipping it alone would
            // shift the indices of those after it. A reference leading nowhere is no such case: it
            // becomes null and keeps its place.
            if (!Write(item, type->Element(), j, depth + 1)) return false;
            out.push_back(std::move(j));
          }
        return true;
      }
      case TypeKind::Map: {
        out = ojson::object();
        if (const ValueMap* m = v.AsMap())
          for (const auto& [k, item] : *m) {
            ojson j;
            if (!Write(item, type->Element(), j, depth + 1)) return false;
            out[k] = std::move(j);
          }
        return true;
      }
      case TypeKind::CallbackList: {
        out = ojson::array();
        const ValueList* l = v.AsList();
        if (!l) return true;
        for (const Value& item : *l) {
          // Items that are not maps are skipped. An argument that cannot be written is left out,
          // but its entry stays.
          const ValueMap* m = item.AsMap();
          if (!m) continue;
          ojson c = ojson::object();
          if (const Value* t = m->Find("target")) c["target"] = Reference(*t);
          if (const Value* t = m->Find("component")) c["component"] = t->ToText();
          if (const Value* t = m->Find("method")) c["method"] = t->ToText();
          if (const Value* a = m->Find("argument")) {
            ojson aj;
            if (Write(*a, nullptr, aj, depth + 1)) c["argument"] = std::move(aj);
          }
          out.push_back(std::move(c));
        }
        return true;
      }
      case TypeKind::Any:
      case TypeKind::Unregistered:
        return WriteAny(v, out, depth);
    }
    return false;
  }

  // {"type": name, "fields": {...}}: the simple name unless another subtype of the base shares it.
  bool WritePolymorphic(const Value& v, const TypeInfo* base, ojson& out) {
    if (v.IsNone()) return out = nullptr, true;
    const RecordValue* r = v.AsRecord();
    if (!r || !r->Type() || !r->Data()) return false;
    const TypeInfo* actual = r->Type();
    out = ojson::object();
    // The name must lead back to this very type; if FindSubtype gives anything else, or there is
    // no base, the full name is used.
    out["type"] = base && base->FindSubtype(actual->Name()) == actual ? actual->Name() : actual->FullName();
    ojson fields = FieldsOf(actual, r->Data());
    if (!fields.empty()) out["fields"] = std::move(fields);
    return true;
  }

  // Values without a declared type (Value members, constant arguments): their natural JSON form.
  bool WriteAny(const Value& v, ojson& out, int depth) {
    switch (v.Kind()) {
      case ValueKind::List: {
        out = ojson::array();
        for (const Value& item : *v.AsList()) {
          ojson j;
          if (!WriteAny(item, j, depth + 1) || depth > 64) return false;
          out.push_back(std::move(j));
        }
        return true;
      }
      case ValueKind::Map: {
        out = ojson::object();
        for (const auto& [k, item] : *v.AsMap()) {
          ojson j;
          if (!WriteAny(item, j, depth + 1) || depth > 64) return false;
          out[k] = std::move(j);
        }
        return true;
      }
      case ValueKind::Enum: {
        std::string text = v.ToText();
        out = text;
        return true;
      }
      case ValueKind::Record: return Write(v, v.AsRecord()->Type(), out, depth + 1);
      case ValueKind::Object: out = Reference(v); return true;
      // A LocalRef is a position within one ContentDocument and means nothing outside it. Either
      // kind makes the list or map around it fail too.
      case ValueKind::Callable:
      case ValueKind::LocalRef: return false;
      default:
        // Scalars share the primitive form (any primitive type selects it).
        return Write(v, m_reg.TypeOf<bool>(), out, depth + 1);
    }
  }

  TypeRegistry& m_reg;
  // An object's position here is the number in its id. The pointers are not owned, so the objects
  // must outlive the Writer's use.
  std::vector<SceneObject*> m_objects;
  std::unordered_map<uint64_t, std::string> m_ids;
};

std::string Dump(const ojson& j) {
  // Text stays UTF-8 instead of being escaped to ASCII, and invalid bytes become the replacement
  // character; nlohmann's default error handler would throw on them.
  std::string out = j.dump(2, ' ', false, ojson::error_handler_t::replace);
  out.push_back('\n');
  return out;
}

}  // namespace

std::string WriteSceneJson(const Scene& scene) {
  Writer w(TypeRegistry::Default());
  for (SceneObject* root : scene.RootObjects()) w.Collect(root);
  ojson j = ojson::object();
  j["objects"] = w.Objects();
  return Dump(j);
}

std::string WriteTemplateJson(SceneObject* root) {
  Writer w(TypeRegistry::Default());
  // A null root gives a file with an empty object list.
  if (root) w.Collect(root);
  ojson j = ojson::object();
  ojson objects = w.Objects();
  // The root of a template has no parent in its file.
  if (!objects.empty()) objects[0].erase("parent");
  j["objects"] = std::move(objects);
  return Dump(j);
}

std::string WriteAssetJson(const DataAsset& asset) {
  TypeRegistry& reg = TypeRegistry::Default();
  Writer w(reg);
  ojson j = ojson::object();
  const TypeInfo* type = reg.TypeOfObject(&asset);
  j["type"] = type ? type->Name() : "";
  if (type) j["fields"] = w.FieldsOf(type, static_cast<const void*>(static_cast<const Object*>(&asset)));
  return Dump(j);
}

}  // namespace kitout

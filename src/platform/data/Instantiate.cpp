/*
 * Builds live trees from a parsed ContentDocument (BuildDocument) or from an existing tree
 * (CopyTree), and copies single objects (CloneObject). Both tree builders first create every
 * object and component and only then set fields, so a reference may point at something created
 * later. References in a document are indices, which DocumentBuild turns into objects; references
 * in a live tree are looked up by id in CopyMap and exchanged for the copies. Both hold an
 * Engine::ConstructionBatch throughout and return an empty result when there is no current Engine.
 */
#include "platform/data/Instantiate.h"

#include <unordered_map>

#include "platform/data/ContentDocument.h"
#include "platform/data/Template.h"
#include "platform/data/TypeRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"

namespace kitout {

namespace {

// The parameter type does the work: a derived pointer is converted to Object* before it becomes
// void*, so accessors get the address of the Object part wherever it lies in the derived object.
void* SelfOf(Object* o) { return static_cast<void*>(o); }
const void* SelfOf(const Object* o) { return static_cast<const void*>(o); }

// The owner takes the component over, so the returned pointer must not be deleted. Null means that
// the factory made nothing.
Component* AttachNew(SceneObject* owner, const TypeInfo* type) {
  std::unique_ptr<Object> made = type->CreateObject();
  if (!made) return nullptr;
  // Component types register a factory that makes that component type.
  auto* c = static_cast<Component*>(made.release());
  c->SetName(owner->Name());
  owner->AddComponent(std::unique_ptr<Component>(c));
  return c;
}

// ---- documents ----

struct DocumentBuild {
  // Indexed like document.objects, and the inner lists of components like each plan's components,
  // so the indices of a LocalRefValue apply directly.
  std::vector<SceneObject*> objects;
  std::vector<std::vector<Component*>> components;

  // Component -1 is the object itself, -2 its Transform, and 0 upwards an entry of its planned
  // components: object 2 with component 1 is the second planned component of the third object.
  // Indices are not checked, so they must come from the document being built, after all its
  // objects exist.
  Value ObjectFor(const LocalRefValue& r) const {
    SceneObject* o = objects[static_cast<size_t>(r.object)];
    if (r.component == -1) return Value(static_cast<const Object*>(o));
    if (r.component == -2) return Value(static_cast<const Object*>(o->GetTransform()));
    return Value(static_cast<const Object*>(components[static_cast<size_t>(r.object)][static_cast<size_t>(r.component)]));
  }

  // Type-directed: records kept as maps of their fields become records once their references are known.
  Value Resolve(const Value& v, const TypeInfo* type) const {
    if (const LocalRefValue* r = v.AsLocalRef()) return ObjectFor(*r);
    if (const ValueList* list = v.AsList()) {
      // The element type is passed on only if the declared type really is a list; otherwise the
      // items are resolved by their shape alone and maps stay maps.
      const TypeInfo* element = type && type->Kind() == TypeKind::List ? type->Element() : nullptr;
      // A new list is filled because the document's own must stay unchanged: a template can be
      // built again, and its references must then lead to the new objects.
      auto out = std::make_shared<ValueList>();
      out->reserve(list->size());
      for (const Value& item : *list) out->push_back(Resolve(item, element));
      return Value(std::move(out));
    }
    if (const ValueMap* map = v.AsMap()) {
      const TypeInfo* recordType = type && type->Kind() == TypeKind::Record ? type : nullptr;
      if (type && type->Kind() == TypeKind::Polymorphic) {
        const Value* actual = map->Find(kPolymorphicTypeKey);  // the subtype, recorded by the reader
        if (actual && actual->AsRecord()) recordType = actual->AsRecord()->Type();
      }
      if (recordType) {
        RecordValue rec = recordType->NewRecord();
        for (const auto& [name, item] : *map) {
          const FieldInfo* f = recordType->FindField(name);
          // Names that are not settable fields are passed over, and fields the map does not
          // mention keep what NewRecord gave them.
          if (f && f->set) f->set(rec.Data(), Resolve(item, f->type));
        }
        return Value(std::move(rec));
      }
      const TypeInfo* element = type && type->Kind() == TypeKind::Map ? type->Element() : nullptr;
      auto out = std::make_shared<ValueMap>();
      out->Reserve(map->Size());
      for (const auto& [name, item] : *map) out->Set(name, Resolve(item, element));
      return Value(std::move(out));
    }
    return v;
  }
};

// ---- live copies ----

uint64_t Key(ObjectId id) { return (uint64_t(id.index) << 32) | id.serial; }

struct CopyMap {
  std::unordered_map<uint64_t, const Object*> map;

  // Points references into the copied tree at the copy. Returns true when something changed.
  bool Remap(Value& v, int depth = 0) const {
    // Also ends the walk through a list or map that contains itself.
    if (depth > 64) return false;
    switch (v.Kind()) {
      case ValueKind::Object: {
        auto it = map.find(Key(v.ObjectRefId()));
        // An object outside the copied tree stays as it is, so original and copy refer to the same
        // one.
        if (it == map.end()) return false;
        v = Value(it->second);
        return true;
      }
      case ValueKind::List: {
        bool changed = false;
        // The |= runs Remap for every item; a short-circuiting || would stop after the first
        // change and leave later references on the original.
        for (Value& item : *v.AsList()) changed |= Remap(item, depth + 1);
        return changed;
      }
      case ValueKind::Map: {
        bool changed = false;
        for (auto& [k, item] : *v.AsMap()) changed |= Remap(item, depth + 1);
        return changed;
      }
      case ValueKind::Record: {
        RecordValue* rec = v.AsRecord();
        if (!rec->Type() || !rec->Data()) return false;
        bool changed = false;
        for (const FieldInfo* f : rec->Type()->AllFields()) {
          if (f->kind != MemberKind::Field || !f->set) continue;
          Value fv = f->get(rec->Data());
          if (Remap(fv, depth + 1)) {
            f->set(rec->Data(), fv);
            changed = true;
          }
        }
        return changed;
      }
      default: return false;
    }
  }
};

// Both objects must be of `type`. Without a remap, references are carried over unchanged.
void CopyFields(const TypeInfo* type, const Object* from, Object* to, const CopyMap* remap) {
  for (const FieldInfo* f : type->AllFields()) {
    if (f->kind != MemberKind::Field || !f->set || !f->get) continue;
    Value v = f->get(SelfOf(from));
    if (remap) remap->Remap(v);
    f->set(SelfOf(to), v);
  }
}

SceneObject* CopyTree(SceneObject* original, Transform* parent, const glm::vec3* position, const glm::quat* rotation) {
  Engine* engine = Engine::Current();
  if (!original || !engine) return nullptr;
  TypeRegistry& reg = TypeRegistry::Default();
  Engine::ConstructionBatch batch(*engine);

  std::vector<SceneObject*> sources;
  // The sources are listed before any copy is made: if `parent` lies inside the original tree, a
  // walk during copying could meet the new copies.
  original->VisitHierarchy([&](SceneObject* o) {
    sources.push_back(o);
    return true;
  });
  std::unordered_map<const SceneObject*, SceneObject*> copies;
  CopyMap remap;
  std::vector<std::pair<const Component*, Component*>> componentPairs;
  for (SceneObject* src : sources) {
    SceneObject* copy;
    Transform* st = src->GetTransform();
    if (src == original) {
      copy = parent ? SceneObject::Create(src->Name(), parent) : SceneObject::CreateInScene(src->Name(), nullptr);
    } else {
      // Relies on the walk giving parents before children; at() would throw for a parent not yet
      // copied.
      copy = SceneObject::Create(src->Name(), copies.at(st->Parent()->Owner())->GetTransform());
    }
    copies.emplace(src, copy);
    copy->SetTag(src->Tag());
    copy->SetLayer(src->Layer());
    Transform* ct = copy->GetTransform();
    // A copy without a parent takes the world placement, as the original may have had a parent of
    // its own. With unrotated, unscaled parents, an original at local x 1 under a parent at x 10
    // becomes a root at 11, but under a new parent at x 20 it keeps local 1 and lands at 21.
    if (src == original && !parent) {
      ct->SetLocalPositionAndRotation(st->Position(), st->Rotation());
    } else {
      ct->SetLocalPositionAndRotation(st->LocalPosition(), st->LocalRotation());
    }
    ct->SetLocalScale(st->LocalScale());
    if (!src->ActiveSelf()) copy->SetActive(false);
    remap.map.emplace(Key(src->Id()), copy);
    remap.map.emplace(Key(st->Id()), ct);
    for (const auto& c : src->Components()) {
      // The copy already has its own Transform, which was placed above. Components being destroyed
      // get no copy and no entry in the map.
      if (c.get() == st || c->IsDestroying()) continue;
      const TypeInfo* type = reg.TypeOfObject(c.get());
      Component* made = type && type->CanCreate() ? AttachNew(copy, type) : nullptr;
      if (!made) {
        Log::Warning("Instantiate: a component of " + src->Name() + " has no registered type and was not copied", src);
        continue;
      }
      made->SetEnabled(c->Enabled());
      remap.map.emplace(Key(c->Id()), made);
      componentPairs.emplace_back(c.get(), made);
    }
  }
  // Must wait until the map is complete: a component on the first object may refer to one on the
  // last.
  for (auto& [from, to] : componentPairs) CopyFields(reg.TypeOfObject(from), from, to, &remap);

  SceneObject* root = copies.at(original);
  if (position) root->GetTransform()->SetPosition(*position);
  if (rotation) root->GetTransform()->SetRotation(*rotation);
  return root;
}

}  // namespace

std::vector<SceneObject*> BuildDocument(const ContentDocument& document, Scene* scene, Transform* parent) {
  Engine* engine = Engine::Current();
  if (!engine) return {};
  Engine::ConstructionBatch batch(*engine);
  DocumentBuild build;
  build.objects.reserve(document.objects.size());
  build.components.resize(document.objects.size());
  for (size_t i = 0; i < document.objects.size(); ++i) {
    const ObjectPlan& plan = document.objects[i];
    SceneObject* o;
    // The index reaches only objects built so far, so the document must list a parent before its
    // children. Planned roots go under `parent` if given, otherwise into `scene`.
    if (plan.parent >= 0) o = SceneObject::Create(plan.name, build.objects[static_cast<size_t>(plan.parent)]->GetTransform());
    else if (parent) o = SceneObject::Create(plan.name, parent);
    else o = SceneObject::CreateInScene(plan.name, scene);
    build.objects.push_back(o);
    if (plan.tag != o->Tag()) o->SetTag(plan.tag);
    o->SetLayer(plan.layer);
    Transform* t = o->GetTransform();
    t->SetLocalPositionAndRotation(plan.position, plan.rotation);
    if (plan.scale != glm::vec3(1.0f)) t->SetLocalScale(plan.scale);
    if (!plan.active) o->SetActive(false);
    auto& comps = build.components[i];
    comps.reserve(plan.components.size());
    for (const ComponentPlan& cp : plan.components) {
      Component* c = AttachNew(o, cp.type);
      if (!cp.enabled) c->SetEnabled(false);
      comps.push_back(c);
    }
  }
  for (size_t i = 0; i < document.objects.size(); ++i) {
    const ObjectPlan& plan = document.objects[i];
    for (size_t c = 0; c < plan.components.size(); ++c) {
      Object* self = build.components[i][c];
      for (const FieldAssignment& a : plan.components[c].fields) {
        // Only values marked as holding document references need rebuilding; the others are set
        // straight from the plan.
        if (a.hasLocalRefs) a.field->set(SelfOf(self), build.Resolve(a.value, a.field->type));
        else a.field->set(SelfOf(self), a.value);
      }
    }
  }
  // A member of a local is not moved by a plain return, so without std::move the vector would be
  // copied.
  return std::move(build.objects);
}

SceneObject* Instantiate(const Template& source, Transform* parent) {
  std::vector<SceneObject*> built = BuildDocument(source.Document(), nullptr, parent);
  // Parents come before children, so the first object is the template's root.
  return built.empty() ? nullptr : built.front();
}

SceneObject* Instantiate(const Template& source, const glm::vec3& position, const glm::quat& rotation, Transform* parent) {
  Engine* engine = Engine::Current();
  if (!engine) return nullptr;
  // Placed inside the batch so that Awake already sees the final placement.
  Engine::ConstructionBatch batch(*engine);
  // BuildDocument's own batch ends when it returns; the outer one is still open while the root is
  // placed.
  SceneObject* root = Instantiate(source, parent);
  if (root) {
    root->GetTransform()->SetPosition(position);
    root->GetTransform()->SetRotation(rotation);
  }
  return root;
}

SceneObject* Instantiate(SceneObject* original, Transform* parent) { return CopyTree(original, parent, nullptr, nullptr); }

SceneObject* Instantiate(SceneObject* original, const glm::vec3& position, const glm::quat& rotation, Transform* parent) {
  return CopyTree(original, parent, &position, &rotation);
}

// The caller owns the copy. Components are refused, since they live on an owner, and so are types
// that are unregistered or cannot be created.
std::unique_ptr<Object> CloneObject(const Object& original) {
  const TypeInfo* type = TypeRegistry::Default().TypeOfObject(&original);
  if (!type || !type->CanCreate() || type->IsComponent()) return nullptr;
  std::unique_ptr<Object> copy = type->CreateObject();
  copy->SetName(original.Name());
  CopyFields(type, &original, copy.get(), nullptr);
  return copy;
}

namespace detail {
// Matches by position, so neither tree may have changed since the copy. With a Transform, an
// unregistered component and a registered one, k is 1 after the Transform and stays 1 past the
// unregistered one, so the last maps to component 1 of the copy. A component that is not in the
// original tree gives null.
Component* CorrespondingComponent(SceneObject* original, SceneObject* copy, const Component* component) {
  // Same walk order as the copy; components that could not be copied are skipped the same way.
  TypeRegistry& reg = TypeRegistry::Default();
  std::vector<SceneObject*> a, b;
  original->VisitHierarchy([&](SceneObject* o) { a.push_back(o); return true; });
  copy->VisitHierarchy([&](SceneObject* o) { b.push_back(o); return true; });
  for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
    size_t k = 0;
    for (const auto& c : a[i]->Components()) {
      bool copied = c.get() == a[i]->GetTransform() || (reg.TypeOfObject(c.get()) && reg.TypeOfObject(c.get())->CanCreate());
      if (c.get() == component) return copied && k < b[i]->Components().size() ? b[i]->Components()[k].get() : nullptr;
      // CopyTree skips components being destroyed, so they take up no position in the copy.
      if (copied && !c->IsDestroying()) ++k;
    }
  }
  return nullptr;
}
}  // namespace detail

}  // namespace kitout

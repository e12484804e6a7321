#include "platform/data/TemplateOf.h"

#include "platform/data/ContentDocument.h"

namespace kitout {

const ComponentPlan* FindRootComponent(const Template& source, const TypeInfo* component) {
  const ContentDocument* doc = source.SharedDocument().get();
  // Objects are stored parents first, so a template's single root comes first.
  if (!doc || doc->objects.empty() || !component) return nullptr;
  for (const ComponentPlan& plan : doc->objects.front().components)
    if (plan.type && plan.type->IsA(component)) return &plan;
  return nullptr;
}

Value ReadTemplateRootField(const Template& source, const TypeInfo* component, std::string_view field) {
  const ComponentPlan* plan = FindRootComponent(source, component);
  if (!plan) return Value();
  const FieldInfo* info = plan->type->FindField(field);
  if (!info || !info->get) return Value();
  for (const FieldAssignment& a : plan->fields)
    if (a.field == info) return a.hasLocalRefs ? Value() : a.value;
  // Left out of the file: the value a new component of that type starts with.
  std::unique_ptr<Object> fresh = plan->type->CreateObject();
  return fresh ? info->get(static_cast<const void*>(fresh.get())) : Value();
}

}  // namespace kitout

#include "core/CoreTypes.h"

#include "core/DeferredCallRunner.h"
#include "core/DestroyComponents.h"
#include "core/DontDestroyOnLoad.h"
#include "core/EventManager.h"
#include "core/SerializableDictionary.h"
#include "core/State.h"
#include "core/TemplateReference.h"
#include "platform/data/TypeRegistry.h"

namespace kitout {

void RegisterCoreTypes(TypeRegistry& r) {
  // Designers bind RaiseEvent(id) in scene callbacks (for example "OnTutorialEnded").
  r.Class<EventManager>("EventManager")
      .Method("RaiseEvent", static_cast<void (EventManager::*)(const std::string&)>(&EventManager::RaiseEvent))
      .StaticValue("Instance", &EventManager::Instance);
  r.Class<DeferredCallRunner>("DeferredCallRunner").StaticValue("Instance", &DeferredCallRunner::Instance);
  r.Class<DontDestroyOnLoad>("DontDestroyOnLoad").Field("destroyIfPresent", &DontDestroyOnLoad::destroyIfPresent);
  r.Class<DestroyComponents>("DestroyComponents")
      .Field("behaviours", &DestroyComponents::behaviours)
      .Method("DestroyBehaviours", &DestroyComponents::DestroyBehaviours);
  // The root of state templates; each machine kind registers its own State type on it (State::Register).
  r.Class<StateBase, DataAsset>("StateBase");
  r.Record<TemplateReference>("TemplateReference").Field("templateName", &TemplateReference::templateName);
  // Stored form only: the owner rebuilds the map after loading (OnAfterDeserialize).
  r.Record<IntStringDictionary>("IntStringDictionary")
      .Field("keys", &IntStringDictionary::keys)
      .Field("values", &IntStringDictionary::values);
  r.Record<LocalizationDictionary>("LocalizationDictionary")
      .Field("keys", &LocalizationDictionary::keys)
      .Field("values", &LocalizationDictionary::values);
  // SimpleParticleDisctionary registers with the effects, whose templates it holds.
}

}  // namespace kitout

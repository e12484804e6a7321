#include "ads/AnalyticsActions.h"

#include "ads/AnalyticManager.h"
#include "platform/services/PlatformServices.h"

namespace kitout {

bool ActionDispatchAnalyticsEvent::InstantExecute(ActionContext& /*context*/) {
  if (AnalyticManager* analytics = AnalyticManager::Instance()) analytics->CustomEvent(eventName);
  return true;
}

void AppEventsServiceInit::Awake() {
  // The analytics manager starts the same service; a second start keeps the first completion.
  PlatformServices* services = PlatformServices::Instance();
  if (services && !services->AppEvents()->InitStarted()) services->AppEvents()->Init(nullptr);
}

void MetricsServiceInit::Awake() {
  if (PlatformServices* services = PlatformServices::Instance()) services->Metrics().Initialize();
}

}  // namespace kitout

#pragma once
// The analytics layer's script and start-up pieces:
//   ActionDispatchAnalyticsEvent  queues `eventName` on the analytics manager (none: does nothing);
//                                 finished at once
//   AppEventsServiceInit          initialises the app-events service when created
//   MetricsServiceInit            initialises the game-metrics service when created
//   PurchaseEventSender           a hook whose operation does nothing
#include <string>

#include "platform/engine/Component.h"
#include "platform/script/Action.h"

namespace kitout {

struct ActionDispatchAnalyticsEvent : IAction {
  std::string eventName;
  bool InstantExecute(ActionContext& context) override;
};

class AppEventsServiceInit final : public Component {
 protected:
  void Awake() override;
};

class MetricsServiceInit final : public Component {
 protected:
  void Awake() override;
};

class PurchaseEventSender final : public Component {
 public:
  void SendPurchaseEvent() {}
};

}  // namespace kitout

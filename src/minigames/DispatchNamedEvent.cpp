/*
 * Passes eventName and the owning object to the script dispatcher, or does nothing without one.
 */
#include "minigames/DispatchNamedEvent.h"

#include "platform/script/EventDispatcher.h"

namespace kitout {

void DispatchNamedEvent::Dispatch() {
  if (EventDispatcher* events = EventDispatcher::Instance()) events->Dispatch(eventName, Owner());
}

}  // namespace kitout

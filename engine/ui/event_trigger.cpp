/*
 * Keeps callbacks in entries by event kind and invokes those matching an incoming event.
 */
#include "engine/ui/event_trigger.h"

namespace engine {

EventTrigger::Entry& EventTrigger::EntryFor(EventTriggerType kind) {
  for (Entry& e : triggers)
    if (e.eventID == kind) return e;
  triggers.push_back({kind, {}});
  return triggers.back();
}

bool EventTrigger::HandlesEvent(EventTriggerType kind) const {
  for (const Entry& e : triggers)
    if (e.eventID == kind) return true;
  return false;
}

void EventTrigger::Fire(EventTriggerType kind, PointerEventData& data) {
  // The size is read again each round, so a matching entry added by a callback fires too.
  for (size_t i = 0; i < triggers.size(); ++i)
    if (triggers[i].eventID == kind) triggers[i].callback.Invoke(data);
}

}  // namespace engine

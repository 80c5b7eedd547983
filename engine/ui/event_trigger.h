#pragma once
// EventTrigger: pointer events wired in data instead of code — a list of (event kind, callbacks)
// entries. It answers only the kinds it has entries for, so it never hides a scroll view's drags.
#include <deque>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/ui/event_handlers.h"

namespace engine {

class EventTrigger : public Behaviour,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IInitializePotentialDragHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler,
                     public IScrollHandler {
 public:
  struct Entry {
    EventTriggerType eventID = EventTriggerType::PointerDown;
    Event<PointerEventData&> callback;
  };
  std::deque<Entry> triggers;  // a deque: callbacks may add entries while one fires

  // The entry for kind, added when missing.
  Entry& EntryFor(EventTriggerType kind);

  bool HandlesEvent(EventTriggerType kind) const override;
  void OnPointerDown(PointerEventData& data) override { Fire(EventTriggerType::PointerDown, data); }
  void OnPointerUp(PointerEventData& data) override { Fire(EventTriggerType::PointerUp, data); }
  void OnPointerClick(PointerEventData& data) override { Fire(EventTriggerType::PointerClick, data); }
  void OnInitializePotentialDrag(PointerEventData& data) override {
    Fire(EventTriggerType::InitializePotentialDrag, data);
  }
  void OnBeginDrag(PointerEventData& data) override { Fire(EventTriggerType::BeginDrag, data); }
  void OnDrag(PointerEventData& data) override { Fire(EventTriggerType::Drag, data); }
  void OnEndDrag(PointerEventData& data) override { Fire(EventTriggerType::EndDrag, data); }
  void OnScroll(PointerEventData& data) override { Fire(EventTriggerType::Scroll, data); }

 private:
  void Fire(EventTriggerType kind, PointerEventData& data);
};

}  // namespace engine

#pragma once
// The pointer-event interfaces a component implements to hear the event system. A component may
// implement several; every enabled handler of the object the event goes to is called.
#include "engine/ui/pointer_event_data.h"

namespace engine {

enum class EventTriggerType { PointerDown, PointerUp, PointerClick, InitializePotentialDrag, BeginDrag, Drag, EndDrag, Scroll };

class IEventSystemHandler {
 public:
  virtual ~IEventSystemHandler() = default;
  // Lets a catch-all handler (EventTrigger) decline kinds it has no use for, so that it does not
  // shadow an ancestor that does (a trigger inside a scroll view must not swallow its drags).
  virtual bool HandlesEvent(EventTriggerType) const { return true; }
};

class IPointerDownHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnPointerDown(PointerEventData& data) = 0;
};
class IPointerUpHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnPointerUp(PointerEventData& data) = 0;
};
class IPointerClickHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnPointerClick(PointerEventData& data) = 0;
};
class IInitializePotentialDragHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnInitializePotentialDrag(PointerEventData& data) = 0;
};
class IBeginDragHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnBeginDrag(PointerEventData& data) = 0;
};
class IDragHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnDrag(PointerEventData& data) = 0;
};
class IEndDragHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnEndDrag(PointerEventData& data) = 0;
};
class IScrollHandler : public virtual IEventSystemHandler {
 public:
  virtual void OnScroll(PointerEventData& data) = 0;
};

// Told when the navigation focus lands on a widget at or below its object (the nearest such
// object from the widget up hears it): a list brings the widget into view.
class ISelectHandler {
 public:
  virtual ~ISelectHandler() = default;
  virtual void OnSelect(GameObject& selected) = 0;
};

}  // namespace engine

/*
 * Turns the frame's touches and mouse buttons into press, drag, release and click calls on UI
 * objects. Process matches each contact to an entry in _pointers and runs Press, Move and Release
 * on it in that order, then drops the entry. Those steps find the object under the pointer with
 * Raycast, which rebuilds the layout, and reach components through GetEventHandler and Execute.
 * The press target and drag target chosen in Press are remembered in the entry, and the later
 * steps work from them.
 */
#include "engine/ui/event_system.h"

#include "engine/core/transform.h"
#include "engine/input/input_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"

namespace engine {

namespace {

// Calls (when run) or just finds the handler of kind on one component.
bool Dispatch(Component* c, EventTriggerType kind, PointerEventData& data, bool run) {
  // A component that lacks the interface arrives here as null and counts as having no handler.
  // HandlesEvent is asked on probes and real calls alike, so both give the same answer.
  auto call = [&](auto* handler, auto method) {
    if (!handler || !handler->HandlesEvent(kind)) return false;
    if (run) (handler->*method)(data);
    return true;
  };
  switch (kind) {
    case EventTriggerType::PointerDown:
      return call(dynamic_cast<IPointerDownHandler*>(c), &IPointerDownHandler::OnPointerDown);
    case EventTriggerType::PointerUp:
      return call(dynamic_cast<IPointerUpHandler*>(c), &IPointerUpHandler::OnPointerUp);
    case EventTriggerType::PointerClick:
      return call(dynamic_cast<IPointerClickHandler*>(c), &IPointerClickHandler::OnPointerClick);
    case EventTriggerType::InitializePotentialDrag:
      return call(dynamic_cast<IInitializePotentialDragHandler*>(c),
                  &IInitializePotentialDragHandler::OnInitializePotentialDrag);
    case EventTriggerType::BeginDrag:
      return call(dynamic_cast<IBeginDragHandler*>(c), &IBeginDragHandler::OnBeginDrag);
    case EventTriggerType::Drag:
      return call(dynamic_cast<IDragHandler*>(c), &IDragHandler::OnDrag);
    case EventTriggerType::EndDrag:
      return call(dynamic_cast<IEndDragHandler*>(c), &IEndDragHandler::OnEndDrag);
    case EventTriggerType::Scroll:
      return call(dynamic_cast<IScrollHandler*>(c), &IScrollHandler::OnScroll);
  }
  return false;
}

// A probe never passes the event on, so one shared blank event serves for every call.
bool HasHandler(const GameObject* go, EventTriggerType kind) {
  static PointerEventData unused;
  for (const auto& c : go->components())
    if (c->IsAlive() && c->isActiveAndEnabled() && Dispatch(c.get(), kind, unused, false)) return true;
  return false;
}

}  // namespace

bool EventSystem::IsRaycastTarget(const GameObject* go) {
  for (const auto& c : go->components()) {
    if (!c->IsAlive() || !c->enabled()) continue;
    if (const auto* g = dynamic_cast<const Graphic*>(c.get()); g && g->raycastTarget) return true;
  }
  return false;
}

// Pointer() stops at kMaxPointers entries, so with this reserve adding one never moves the others,
// which Process and the handlers refer to.
EventSystem::EventSystem(World& world) : _world(world) {
  _pointers.reserve(kMaxPointers);
  _canvases.reserve(16);
  // Input's own hook must come first: this one reads the state it builds.
  world.Service<InputSystem>();
  world.AddStageHook(Stage::Input, [this] { Process(); });
}

EventSystem* EventSystem::Current() {
  World* w = World::Current();
  return w ? &w->Service<EventSystem>() : nullptr;
}

glm::ivec2 EventSystem::screen() const { return glm::ivec2(_world.Service<InputSystem>().screenSize()); }

GameObject* EventSystem::GetEventHandler(GameObject* go, EventTriggerType kind) {
  for (; go; go = go->parent())
    if (HasHandler(go, kind)) return go;
  return nullptr;
}

// The probe comes before the call, and each component is checked again at its turn, so one
// disabled by an earlier handler of the same event is skipped.
bool EventSystem::Execute(GameObject* go, EventTriggerType kind, PointerEventData& data) {
  if (!go) return false;
  bool handled = false;
  // By index: a handler may add components to the object.
  const auto& components = go->components();
  // Components added during the event lie past n and don't hear it; the second bound covers a list
  // that has shrunk.
  const size_t n = components.size();
  for (size_t i = 0; i < n && i < components.size(); ++i) {
    Component* c = components[i].get();
    if (c->IsAlive() && c->isActiveAndEnabled() && Dispatch(c, kind, data, false)) {
      Dispatch(c, kind, data, true);
      handled = true;
    }
  }
  return handled;
}

// Only the nearest object with a handler gets the event; it does not travel further up. The object
// is returned even if its handlers change it, and is null when nobody listens.
GameObject* EventSystem::ExecuteHierarchy(GameObject* go, EventTriggerType kind, PointerEventData& data) {
  GameObject* target = GetEventHandler(go, kind);
  Execute(target, kind, data);
  return target;
}

// A contact that finds the table full gets null. Since create is true only at its start, it stays
// ignored until it is lifted, even if an entry frees up meanwhile.
PointerEventData* EventSystem::Pointer(int id, bool create) {
  for (auto& p : _pointers)
    if (p.pointerId == id) return &p;
  if (!create || static_cast<int>(_pointers.size()) >= kMaxPointers) return nullptr;
  PointerEventData& p = _pointers.emplace_back();
  p.pointerId = id;
  return &p;
}

const PointerEventData* EventSystem::FindPointer(int pointerId) const {
  for (const auto& p : _pointers)
    if (p.pointerId == pointerId) return &p;
  return nullptr;
}

// Erasing shifts the later entries, so a pointer obtained from Pointer() must not be used after
// this; Process calls it last.
void EventSystem::Remove(int id) {
  std::erase_if(_pointers, [id](const PointerEventData& p) { return p.pointerId == id; });
}

void EventSystem::Process() {
  const auto& input = _world.Service<InputSystem>();
  const auto& touches = input.touches();
  for (const Touch& t : touches) {
    PointerEventData* p = Pointer(t.fingerId, t.phase == TouchPhase::Began);
    if (!p) continue;  // went down before this system saw it
    // The delta needs the previous position, so it is taken before the position is overwritten.
    p->delta = t.phase == TouchPhase::Began ? glm::vec2(0) : t.position - p->position;
    p->position = t.position;
    if (t.phase == TouchPhase::Began) Press(*p);
    // Moving before releasing delivers the last stretch of a drag before its EndDrag.
    Move(*p);
    if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
      Release(*p, t.phase == TouchPhase::Ended);
      Remove(t.fingerId);
    }
  }
  // Platforms report a touch as a mouse press too; the mouse counts only while no finger is down.
  if (!touches.empty()) return;
  const glm::vec2 mouse = input.mousePosition();
  for (int b = 0; b < InputSystem::kMouseButtons; ++b) {
    // Button 0 becomes id -1 and button 1 id -2, so each button is a pointer with its own press
    // and drag.
    const int id = -1 - b;
    PointerEventData* p = Pointer(id, input.mouseDown(b));
    if (!p) continue;
    p->button = static_cast<PointerButton>(b);
    if (input.mouseDown(b)) {
      p->delta = glm::vec2(0);
      p->position = mouse;
      Press(*p);
    } else {
      p->delta = mouse - p->position;
      p->position = mouse;
    }
    Move(*p);
    // A button that is no longer held but reported no release is ended as well, without a click.
    if (input.mouseUp(b) || !input.mouseHeld(b)) {
      Release(*p, input.mouseUp(b));
      Remove(id);
    }
  }
}

void EventSystem::Press(PointerEventData& p) {
  p.pressPosition = p.position;
  p.eligibleForClick = true;
  p.dragging = false;
  GameObject* hit = Raycast(p.position);
  p.pointerCurrentRaycast = hit;
  p.rawPointerPress = hit;
  GameObject* pressed = ExecuteHierarchy(hit, EventTriggerType::PointerDown, p);
  // An object that hears clicks but not presses must still be remembered, or Release could not
  // match the click to it.
  if (!pressed) pressed = GetEventHandler(hit, EventTriggerType::PointerClick);
  p.pointerPress = pressed;
  // The drag target is chosen once, at the press, by its Drag handler; one that has only a
  // BeginDrag handler is not found.
  p.pointerDrag = GetEventHandler(hit, EventTriggerType::Drag);
  if (p.pointerDrag) Execute(p.pointerDrag.Get(), EventTriggerType::InitializePotentialDrag, p);
}

void EventSystem::Move(PointerEventData& p) {
  if (!p.pointerDrag) return;
  if (!p.dragging) {
    const glm::vec2 d = p.position - p.pressPosition;
    // Squared lengths avoid a root. With a threshold of 10, a travel of (6, 7) gives 85 and waits,
    // while (6, 8) gives 100 and starts the drag.
    if (d.x * d.x + d.y * d.y < pixelDragThreshold * pixelDragThreshold) return;
    Execute(p.pointerDrag.Get(), EventTriggerType::BeginDrag, p);
    // Set after the call, so BeginDrag handlers still see dragging as false.
    p.dragging = true;
  }
  // A press that became a drag of something else is over for the pressed object.
  if (p.pointerPress && p.pointerPress.Get() != p.pointerDrag.Get()) {
    Execute(p.pointerPress.Get(), EventTriggerType::PointerUp, p);
    p.pointerPress = nullptr;
  }
  // The two are still equal only when the pressed object is also the drag target; such an object
  // can be dragged and still get its click.
  if (p.pointerPress.Get() != p.pointerDrag.Get()) p.eligibleForClick = false;
  if (p.pointerDrag && (p.delta.x != 0 || p.delta.y != 0)) Execute(p.pointerDrag.Get(), EventTriggerType::Drag, p);
}

// The order is PointerUp, PointerClick, EndDrag. A click needs the nearest click handler under the
// release point to be the pressed object, so sliding off a button before letting go cancels it.
// EndDrag is sent only if the drag had begun.
void EventSystem::Release(PointerEventData& p, bool canClick) {
  GameObject* hit = Raycast(p.position);
  p.pointerCurrentRaycast = hit;
  GameObject* pressed = p.pointerPress.Get();
  if (pressed) Execute(pressed, EventTriggerType::PointerUp, p);
  if (canClick && pressed && p.eligibleForClick && pressed == GetEventHandler(hit, EventTriggerType::PointerClick))
    Execute(pressed, EventTriggerType::PointerClick, p);
  if (p.pointerDrag && p.dragging) Execute(p.pointerDrag.Get(), EventTriggerType::EndDrag, p);
  p.eligibleForClick = false;
  p.dragging = false;
  p.pointerPress = nullptr;
  p.rawPointerPress = nullptr;
  p.pointerDrag = nullptr;
}

void EventSystem::Scroll(glm::vec2 screenPosition, glm::vec2 delta) {
  // A temporary event outside _pointers, so scrolling leaves a held button's press and drag
  // untouched, although the id equals that of button 0.
  PointerEventData p;
  p.pointerId = -1;
  p.position = p.pressPosition = screenPosition;
  p.scrollDelta = delta;
  GameObject* hit = Raycast(screenPosition);
  p.pointerCurrentRaycast = hit;
  ExecuteHierarchy(hit, EventTriggerType::Scroll, p);
}

// The layout is rebuilt on each call, so a hit test sees what handlers changed earlier in the
// frame. This overwrites _layout, so nodes must not be kept across calls.
GameObject* EventSystem::Raycast(glm::vec2 point) {
  UiLayout::GatherCanvases(_world, _canvases);
  _layout.Build(_canvases, screen());
  const auto& nodes = _layout.nodes();
  // Backwards through the draw order: the first target hit is the one drawn on top.
  for (size_t i = nodes.size(); i-- > 0;) {
    const UiNode& node = nodes[i];
    if (node.blocksRaycasts && IsRaycastTarget(node.object) && UiLayout::Contains(node, point))
      return const_cast<GameObject*>(node.object);
  }
  return nullptr;
}

}  // namespace engine

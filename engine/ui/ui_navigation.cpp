#include "engine/ui/ui_navigation.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/input/input_system.h"
#include "engine/ui/event_system.h"
#include "engine/ui/pointer_event_data.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/selectable.h"

namespace engine {

namespace {

glm::vec2 Centre(const UiRect& r) { return (r.min + r.max) * 0.5f; }

UiRect Intersect(const UiRect& a, const UiRect& b) { return {glm::max(a.min, b.min), glm::min(a.max, b.max)}; }

bool Empty(const UiRect& r) { return r.max.x <= r.min.x || r.max.y <= r.min.y; }

// The enabled selectable of an object that navigation may land on, or nullptr.
const Selectable* NavigableSelectable(const GameObject* go) {
  for (const auto& c : go->components()) {
    if (!c->IsAlive() || !c->isActiveAndEnabled()) continue;
    if (const auto* s = dynamic_cast<const Selectable*>(c.get()); s && s->navigable && s->IsInteractable()) return s;
  }
  return nullptr;
}

bool IsUnder(const GameObject* go, const GameObject* ancestor) {
  for (; go; go = go->parent())
    if (go == ancestor) return true;
  return false;
}

// The scroll view whose content holds go, or nullptr.
const ScrollRect* ListAround(const GameObject* go) {
  for (const GameObject* p = go->parent(); p; p = p->parent())
    if (const auto* list = p->GetComponent<ScrollRect>(); list && list->isActiveAndEnabled() && list->content &&
                                                         IsUnder(go, list->content->gameObject()))
      return list;
  return nullptr;
}

// How well b lies the given way from a (lower is better); infinity when it does not lie that way.
float Score(const UiRect& a, const UiRect& b, int axis, float sign) {
  const glm::vec2 ca = Centre(a), cb = Centre(b);
  // Its middle lies past our edge: a widget half beside us is not "that way" (no diagonal jumps).
  const float edge = sign > 0 ? a.max[axis] : a.min[axis];
  if ((cb[axis] - edge) * sign <= 0) return std::numeric_limits<float>::infinity();
  const int other = 1 - axis;
  const float gap = std::max(0.0f, sign > 0 ? b.min[axis] - a.max[axis] : a.min[axis] - b.max[axis]);
  const float side = std::max({0.0f, b.min[other] - a.max[other], a.min[other] - b.max[other]});
  // Off to the side costs more than far ahead: a move keeps to its row or column when it can.
  // The middles only break ties (two tabs under one wide button).
  return gap + 2 * side + 0.02f * std::abs(cb[other] - ca[other]) + 0.01f * std::abs(cb[axis] - ca[axis]);
}

}  // namespace

UiNavigation::UiNavigation(World& world) : _world(world) {
  _canvases.reserve(16);
  _targets.reserve(256);
  _candidates.reserve(64);
  // The pointers go first: a tap hides the focus before the keys are read.
  world.Service<EventSystem>();
  world.AddStageHook(Stage::Input, [this] { Process(); });
}

UiNavigation* UiNavigation::Current() {
  World* w = World::Current();
  return w ? &w->Service<UiNavigation>() : nullptr;
}

void UiNavigation::Gather() {
  const glm::ivec2 screen(_world.Service<InputSystem>().screenSize());
  UiLayout::GatherCanvases(_world, _canvases);
  _layout.Build(_canvases, screen);
  const auto& nodes = _layout.nodes();
  _targets.clear();
  for (size_t i = 0; i < nodes.size(); ++i)
    if (nodes[i].blocksRaycasts && EventSystem::IsRaycastTarget(nodes[i].object)) _targets.push_back(i);
  _candidates.clear();
  const UiRect screenRect{glm::vec2(0), glm::vec2(screen)};
  for (const UiNode& node : nodes) {
    if (node.alpha <= 0 || !node.blocksRaycasts) continue;
    const Selectable* s = NavigableSelectable(node.object);
    if (!s) continue;
    const UiRect visible = Intersect(node.VisibleBounds(), screenRect);
    // Moves weigh what shows of a widget; one scrolled out of its list's view, where it would be.
    if (Reachable(node, visible))
      _candidates.push_back(
          {const_cast<GameObject*>(node.object), Empty(visible) ? node.Bounds() : visible, s->preferredFocus});
  }
}

const UiNode* UiNavigation::TopmostAt(glm::vec2 point) const {
  const auto& nodes = _layout.nodes();
  for (size_t k = _targets.size(); k-- > 0;)
    if (UiLayout::Contains(nodes[_targets[k]], point)) return &nodes[_targets[k]];
  return nullptr;
}

bool UiNavigation::Reachable(const UiNode& node, UiRect visible) const {
  auto* go = const_cast<GameObject*>(node.object);
  if (!Empty(visible)) {
    // Its middle and four points around it: a widget partly under a band or a badge still counts.
    constexpr glm::vec2 kSamples[] = {{0.5f, 0.5f}, {0.5f, 0.2f}, {0.5f, 0.8f}, {0.2f, 0.5f}, {0.8f, 0.5f}};
    for (glm::vec2 at : kSamples) {
      const UiNode* top = TopmostAt(visible.min + at * visible.size());
      if (!top) continue;
      auto* hit = const_cast<GameObject*>(top->object);
      if (EventSystem::GetEventHandler(hit, EventTriggerType::PointerClick) == go ||
          EventSystem::GetEventHandler(hit, EventTriggerType::PointerDown) == go)
        return true;
    }
    return false;
  }
  // Scrolled out of its list's view: it counts while the list's own view shows on top.
  const ScrollRect* list = ListAround(go);
  if (!list) return false;
  for (const UiNode& n : _layout.nodes()) {
    if (n.object != list->gameObject()) continue;
    const UiRect view = n.VisibleBounds();
    if (Empty(view)) return false;
    const UiNode* top = TopmostAt(Centre(view));
    return top && IsUnder(top->object, list->gameObject());
  }
  return false;
}

const UiNavigation::Candidate* UiNavigation::Find(const GameObject* go) const {
  if (!go) return nullptr;
  for (const Candidate& c : _candidates)
    if (c.object == go) return &c;
  return nullptr;
}

bool UiNavigation::StillUsable() const {
  const GameObject* go = _focused.Get();
  return go && go->activeInHierarchy() && NavigableSelectable(go);
}

void UiNavigation::SetFocus(const Candidate& c) {
  const bool changed = _focused.Get() != c.object;
  _focused = c.object;
  _bounds = c.bounds;
  if (!changed) return;
  // The nearest select handler above hears it (a list scrolls the widget into view).
  for (GameObject* go = c.object; go; go = go->parent()) {
    bool told = false;
    for (const auto& comp : go->components()) {
      if (!comp->IsAlive() || !comp->isActiveAndEnabled()) continue;
      if (auto* h = dynamic_cast<ISelectHandler*>(comp.get())) {
        h->OnSelect(*c.object);
        told = true;
      }
    }
    if (told) break;
  }
}

void UiNavigation::Fallback() {
  if (_candidates.empty()) {
    _focused = nullptr;
    return;
  }
  // Nearest to where the focus was; a screen's first focus has no such place: its top left.
  const bool anyPreferred = std::any_of(_candidates.begin(), _candidates.end(), [](auto& c) { return c.preferred; });
  const glm::vec2 from = _focused || _bounds.max.x > _bounds.min.x
                             ? Centre(_bounds)
                             : glm::vec2(0, _world.Service<InputSystem>().screenSize().y);
  const Candidate* best = nullptr;
  float bestDistance = std::numeric_limits<float>::infinity();
  for (const Candidate& c : _candidates) {
    if (anyPreferred && !c.preferred) continue;
    const glm::vec2 d = Centre(c.bounds) - from;
    const float distance = d.x * d.x + d.y * d.y;
    if (distance < bestDistance) bestDistance = distance, best = &c;
  }
  SetFocus(*best);
}

bool UiNavigation::Focus(GameObject* go) {
  Gather();
  const Candidate* c = Find(go);
  if (!c) return false;
  _visible = true;
  SetFocus(*c);
  return true;
}

bool UiNavigation::Move(Direction direction) {
  Gather();
  const Candidate* current = Find(_focused.Get());
  if (!current) {
    Fallback();
    return _focused.Get() != nullptr;
  }
  const int axis = direction == Direction::Up || direction == Direction::Down ? 1 : 0;
  const float sign = direction == Direction::Up || direction == Direction::Right ? 1.0f : -1.0f;
  const Candidate* best = nullptr;
  float bestScore = std::numeric_limits<float>::infinity();
  for (const Candidate& c : _candidates) {
    if (&c == current) continue;
    const float s = Score(current->bounds, c.bounds, axis, sign);
    if (s < bestScore) bestScore = s, best = &c;
  }
  if (!best) return false;
  SetFocus(*best);
  return true;
}

bool UiNavigation::Submit() {
  Gather();
  const Candidate* c = Find(_focused.Get());
  if (!c) return false;
  // The press a tap at its middle would make, from the handlers' point of view.
  PointerEventData data;
  data.pointerId = -100;
  data.position = data.pressPosition = Centre(c->bounds);
  data.eligibleForClick = true;
  GameObject* go = c->object;
  data.pointerPress = go;
  data.rawPointerPress = go;
  data.pointerCurrentRaycast = go;
  EventSystem::Execute(go, EventTriggerType::PointerDown, data);
  EventSystem::Execute(go, EventTriggerType::PointerUp, data);
  EventSystem::Execute(go, EventTriggerType::PointerClick, data);
  return true;
}

int UiNavigation::HeldDirection() const {
  const auto& in = _world.Service<InputSystem>();
  const float x = in.padAxis(PadAxis::LeftX), y = in.padAxis(PadAxis::LeftY);
  if (in.keyHeld(KeyCode::UpArrow) || in.padHeld(PadButton::DpadUp)) return static_cast<int>(Direction::Up);
  if (in.keyHeld(KeyCode::DownArrow) || in.padHeld(PadButton::DpadDown)) return static_cast<int>(Direction::Down);
  if (in.keyHeld(KeyCode::LeftArrow) || in.padHeld(PadButton::DpadLeft)) return static_cast<int>(Direction::Left);
  if (in.keyHeld(KeyCode::RightArrow) || in.padHeld(PadButton::DpadRight)) return static_cast<int>(Direction::Right);
  if (std::max(std::abs(x), std::abs(y)) < stickThreshold) return -1;
  if (std::abs(y) >= std::abs(x)) return static_cast<int>(y > 0 ? Direction::Up : Direction::Down);
  return static_cast<int>(x > 0 ? Direction::Right : Direction::Left);
}

void UiNavigation::UpdateBounds() {
  std::array<glm::vec2, 4> corners;
  const glm::ivec2 screen(_world.Service<InputSystem>().screenSize());
  if (!RectLayout::ScreenCorners(_focused.Get(), screen, corners)) return;
  UiRect b{corners[0], corners[0]};
  for (glm::vec2 p : corners) b = {glm::min(b.min, p), glm::max(b.max, p)};
  _bounds = b;
}

void UiNavigation::Process() {
  const auto& in = _world.Service<InputSystem>();
  bool pointer = in.mouseDown(0) || in.mouseDown(1);
  for (const Touch& t : in.touches()) pointer = pointer || t.phase == TouchPhase::Began;
  if (pointer) _visible = false;

  const double now = _world.clock().unscaledTime;
  const int held = HeldDirection();
  bool step = false;
  if (held != _held) {
    _held = held;
    step = held >= 0;
    _nextRepeat = now + repeatDelay;
  } else if (held >= 0 && now >= _nextRepeat) {
    step = true;
    _nextRepeat = now + repeatInterval;
  }
  const bool press = in.keyDown(KeyCode::Return) || in.padDown(PadButton::A) || in.padDown(PadButton::Start);

  if (!step && !press) {
    if (!_visible) return;
    if (StillUsable()) {
      UpdateBounds();
      return;
    }
    // Gone (a screen closed): the focus moves on, looking again every few frames while nothing is
    // there to take it (a run has no focusable widgets).
    if (!_focused && ++_idleFrames % 6 != 0) return;
    Gather();
    Fallback();
    return;
  }
  _idleFrames = 0;
  if (!_visible) {
    // The first press only shows where the focus is.
    _visible = true;
    Gather();
    if (!Find(_focused.Get())) Fallback();
    return;
  }
  if (step)
    Move(static_cast<Direction>(held));
  else
    Submit();
}

}  // namespace engine

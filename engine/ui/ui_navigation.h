#pragma once
// UiNavigation: the interface without a pointer. The arrow keys, a controller's d-pad or left
// stick move a focus between the widgets a pointer could press; Enter, A or Start presses the
// focused one as a tap would. A move goes to the nearest widget that way by the widgets' places
// on the screen, so every layout gets a sensible order (tabs, rows, buttons) with no wiring.
//
// The focus shows (focusVisible) from the first navigation press, which only shows it, until a
// pointer is pressed. Candidates are the active, interactable, navigable selectables that are on
// top where they show (what a tap at their middle would press); a widget scrolled out of a
// list's view counts while the list shows, and the nearest ISelectHandler above a newly focused
// widget (a list: it scrolls it into view) is told. When the focused widget goes (its screen
// closed, its row changed), the focus moves to the nearest preferred widget, else the nearest.
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/world.h"
#include "engine/ui/rect_layout.h"
#include "engine/ui/ui_layout.h"

namespace engine {

class Canvas;

class UiNavigation final : public WorldService {
 public:
  enum class Direction { Up, Down, Left, Right };

  explicit UiNavigation(World& world);
  // The current world's navigation, created on first use.
  static UiNavigation* Current();

  // Seconds a held direction waits before it repeats, and between repeats.
  float repeatDelay = 0.4f;
  float repeatInterval = 0.15f;
  // How far the stick must lean to count as a direction.
  float stickThreshold = 0.5f;

  GameObject* focused() const { return _focused.Get(); }
  bool focusVisible() const { return _visible && _focused; }
  // The focused widget's screen-aligned bounds in pixels, origin bottom-left.
  UiRect focusedBounds() const { return _bounds; }

  // Focuses a widget's object and shows the focus; false when it is no candidate now.
  bool Focus(GameObject* go);
  // A step that way and a press, as once the focus shows; false when nothing happened.
  bool Move(Direction direction);
  bool Submit();

  // The frame's work (the input step calls it, after the pointers').
  void Process();

 private:
  struct Candidate {
    GameObject* object = nullptr;
    UiRect bounds;
    bool preferred = false;
  };
  void Gather();
  bool Reachable(const UiNode& node, UiRect visible) const;
  const UiNode* TopmostAt(glm::vec2 point) const;
  const Candidate* Find(const GameObject* go) const;
  bool StillUsable() const;
  void Fallback();
  void SetFocus(const Candidate& c);
  void UpdateBounds();
  int HeldDirection() const;

  World& _world;
  Ref<GameObject> _focused;
  UiRect _bounds;
  bool _visible = false;
  std::vector<const Canvas*> _canvases;
  UiLayout _layout;
  std::vector<size_t> _targets;  // the layout's raycast targets, in draw order
  std::vector<Candidate> _candidates;
  int _held = -1;  // the Direction held, or -1
  double _nextRepeat = 0;
  int _idleFrames = 0;
};

}  // namespace engine

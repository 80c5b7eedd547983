#pragma once
// ScrollRect: a scroll view. Dragging moves content inside viewport; on release the content keeps
// its velocity and slows by decelerationRate per second (inertia). Past an end it is pulled back
// (Elastic), stopped (Clamped) or left free (Unrestricted). Positions and velocity are in the
// viewport's layout units; content is a child of the viewport. A widget focused by keyboard or
// controller navigation is scrolled into view.
#include <glm/vec2.hpp>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/rect_layout.h"

namespace engine {

class RectTransform;

class ScrollRect : public Behaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler,
                   public ISelectHandler {
 public:
  enum class MovementType { Unrestricted, Elastic, Clamped };

  RectTransform* content = nullptr;
  RectTransform* viewport = nullptr;  // nullptr: this object's own rectangle
  bool horizontal = true;
  bool vertical = true;
  MovementType movementType = MovementType::Elastic;
  float elasticity = 0.1f;  // seconds to settle back from past an end
  bool inertia = true;
  float decelerationRate = 0.135f;  // share of the velocity left after one second
  float scrollSensitivity = 1;
  glm::vec2 velocity{0.0f};
  // Fires with the normalized position whenever the content moves.
  Event<glm::vec2> onValueChanged;

  bool dragging() const { return _dragging; }
  void StopMovement() { velocity = glm::vec2(0.0f); }

  // 0 shows the left / bottom end, 1 the right / top end.
  glm::vec2 normalizedPosition();
  void SetNormalizedPosition(glm::vec2 value);
  float horizontalNormalizedPosition() { return normalizedPosition().x; }
  float verticalNormalizedPosition() { return normalizedPosition().y; }
  void SetHorizontalNormalizedPosition(float value) { SetNormalizedPosition(value, 0); }
  void SetVerticalNormalizedPosition(float value) { SetNormalizedPosition(value, 1); }

  // The viewport's rectangle and the content's bounds, both in the viewport's own space.
  UiRect viewBounds() { UpdateBounds(); return _viewBounds; }
  UiRect contentBounds() { UpdateBounds(); return _contentBounds; }

  void OnInitializePotentialDrag(PointerEventData& data) override;
  void OnBeginDrag(PointerEventData& data) override;
  void OnDrag(PointerEventData& data) override;
  void OnEndDrag(PointerEventData& data) override;
  void OnScroll(PointerEventData& data) override;
  // A widget in the content took the navigation focus: the content moves just enough to show it.
  void OnSelect(GameObject& selected) override;

 protected:
  void OnDisable() override;
  void LateUpdate() override;
  unsigned Phases() const override { return kPhaseLateUpdate; }

 private:
  RectTransform* viewRect() const;
  void UpdateBounds();
  // How far content must move back to stay within the view after moving by delta.
  glm::vec2 CalculateOffset(glm::vec2 delta) const;
  void SetNormalizedPosition(float value, int axis);
  void SetContentAnchoredPosition(glm::vec2 position);
  bool LocalCursor(const PointerEventData& data, glm::vec2& out) const;

  UiRect _viewBounds, _contentBounds;
  glm::vec2 _pointerStartLocalCursor{0.0f};
  glm::vec2 _contentStartPosition{0.0f};
  glm::vec2 _prevPosition{0.0f};
  glm::vec2 _prevNormalized{-1.0f};
  bool _dragging = false;
};

}  // namespace engine

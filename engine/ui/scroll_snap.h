#pragma once
// ScrollSnap: a paged view over a ScrollRect on the same object. Arrange() makes each child of the
// content one viewport-sized page, side by side (horizontal) or top to bottom (vertical). On
// release the view glides to the nearest page, or to the next one in the direction of a fast
// swipe; GoToPage glides there from code. onPageChanged reports each new page.
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/tween/tween.h"
#include "engine/ui/event_handlers.h"

namespace engine {

class RectTransform;
class ScrollRect;

class ScrollSnap : public Behaviour, public IBeginDragHandler, public IEndDragHandler {
 public:
  ScrollRect* scrollRect = nullptr;  // nullptr: the one on this object
  bool horizontal = true;
  int startingPage = 0;
  float transitionDuration = 0.3f;
  Ease ease = Ease::OutCubic;
  // Release speed (viewport units per second) that turns a short swipe into a page turn; 0 never.
  float swipeVelocityThreshold = 300;
  Event<int> onPageChanged;

  // Lays the pages out and shows startingPage at once.
  void Arrange();
  // Glides to page (clamped to the pages there are).
  void GoToPage(int page);
  // Shows page at once.
  void JumpToPage(int page);
  int currentPage() const { return _currentPage; }
  int pageCount() const;
  RectTransform* page(int index) const;
  bool isSnapping() const { return _snap.IsActive(); }

  void OnBeginDrag(PointerEventData& data) override;
  void OnEndDrag(PointerEventData& data) override;

 protected:
  void OnDisable() override { _snap.Kill(); }

 private:
  ScrollRect* scroll();
  RectTransform* content();
  float pageSize();
  glm::vec2 PagePosition(int page);
  int NearestPage();
  void SetCurrent(int page);

  int _currentPage = 0;
  Tween _snap;
};

}  // namespace engine

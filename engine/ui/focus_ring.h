#pragma once
// FocusRing: draws where the navigation focus is. Its object stays active under a full-screen
// rectangle of a canvas; its ring child (the look: any image) is shown around the focused widget
// while the focus shows, and glides from widget to widget.
#include "engine/core/component.h"
#include "engine/ui/rect_layout.h"

namespace engine {

class RectTransform;

class FocusRing : public Behaviour {
 public:
  RectTransform* ring = nullptr;
  float padding = 14;     // canvas units around the widget
  float glideRate = 30;   // per second; 0 jumps

 protected:
  void LateUpdate() override;
  unsigned Phases() const override { return kPhaseLateUpdate; }

 private:
  UiRect _shown;  // screen pixels
  bool _showing = false;
};

}  // namespace engine

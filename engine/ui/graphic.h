#pragma once
// Graphic: the base of drawn UI elements (images, text labels): a tint colour and whether the
// element is a target for pointer hits.
#include "engine/core/color.h"
#include "engine/core/component.h"

namespace engine {

class Graphic : public Behaviour {
 public:
  Color color = Color::White();
  bool raycastTarget = true;
};

}  // namespace engine

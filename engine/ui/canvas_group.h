#pragma once
// CanvasGroup: opacity and input switches for a whole UI subtree (the renderer multiplies the
// alphas of nested groups; the event system honours interactable and blocksRaycasts).
#include "engine/core/component.h"

namespace engine {

class CanvasGroup : public Component {
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
};

}  // namespace engine

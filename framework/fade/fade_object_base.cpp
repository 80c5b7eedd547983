/*
 * Holds the once-only capture for previews and the alpha arithmetic.
 */
#include "framework/fade/fade_object_base.h"

#include <algorithm>

namespace game {

void FadeObjectBase::FirstGetRenderOnEditor() {
  if (_getRenderOnEditor) return;
  _getRenderOnEditor = true;
  GetRenderObject();
}

// An own alpha of 0.5 at value 0.5 gives 0.25; a value of 2 counts as 1.
engine::Color FadeObjectBase::FadedColor(float value) const {
  return {StartColor.r, StartColor.g, StartColor.b, StartAlphaSelf * std::clamp(value, 0.0f, 1.0f)};
}

}  // namespace game

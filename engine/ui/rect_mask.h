#pragma once
// RectMask: clips what its descendants draw, and where they take pointer hits, to its own
// rectangle — a scroll list shows its rows only inside its viewport. Masks nest (the clip is the
// intersection); a rotated mask clips to its screen-aligned bounds.
#include "engine/core/component.h"

namespace engine {

class RectMask : public Behaviour {};

}  // namespace engine

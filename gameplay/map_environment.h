#pragma once
// MapEnvironment: a map's highlight and colour-change particle effects.
#include <vector>

#include "engine/render/particle_system.h"
#include "run/gameplay_child.h"

namespace game {

class MapEnvironment : public GameplayChild {
 public:
  std::vector<engine::ParticleSystem*> HighLightFX;
  engine::ParticleSystem* ChangeColorFX = nullptr;

  // The k-th highlight effect starts (or stops) k + 1 frames from now, so they start one frame apart.
  void ActiveHighlightFX(bool active);
  // Starts (or stops) the colour-change effect on the next frame.
  void ActiveChangeColorFX(bool active);
};

}  // namespace game

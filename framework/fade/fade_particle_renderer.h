#pragma once
// FadeParticleRenderer: fades the particle system on its own object: its start colour, and the
// particles already alive (read into Particles, recoloured and written back).
#include <vector>

#include "engine/render/particle_system.h"
#include "framework/fade/fade_object_base.h"

namespace game {

class FadeParticleRenderer : public FadeObjectBase {
 public:
  engine::ParticleSystem* MainRender = nullptr;
  // Sized once by GetRenderObject to the most particles the system can have alive.
  std::vector<engine::Particle> Particles;

  void GetRenderObject() override;
  void UpdateAlpha(float value) override;
  void UpdateAlphaOnEditor(float value) override;

  // A looping system's maximum particles; else ceil(emission rate x duration), where the rate is
  // the constant, the upper of two constants, or 0 for curves.
  static int MaxParticleCount(const engine::ParticleSystem& system);
};

}  // namespace game

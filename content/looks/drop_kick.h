#pragma once
// DropKick: a light kick of the run's camera when a drop (a highlight range) or a colour change
// begins — the lens widens a few degrees and eases back — so the music's big moments are felt.
// Off with reduced motion.
#include <vector>

#include "engine/core/component.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"

namespace game::content {

class DropKick : public engine::Behaviour {
 public:
  engine::Camera* Lens = nullptr;
  std::vector<engine::ParticleSystem*> Cues;  // a kick when one of these starts playing
  float Degrees = 5;
  float Seconds = 0.45f;

  // The lens's extra field of view at a time after the kick.
  float KickAt(float secondsSince) const;

 protected:
  void Start() override;
  void LateUpdate() override;
  unsigned Phases() const override { return engine::kPhaseLateUpdate; }

 private:
  float _baseFieldOfView = 0;
  float _since = 1e9f;
  std::vector<bool> _playing;
};

}  // namespace game::content

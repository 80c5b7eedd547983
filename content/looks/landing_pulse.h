#pragma once
// LandingPulse: on each landing, a disc of light swells under the character and fades as it
// takes off again, and a burst of sparks flies up from it, both sized by the judgement: a Perfect flares
// wide and gold, a Great less and blue, a Cool is a small white puff. It reads the landings from
// the score's counts, so the scoring knows nothing of it.
#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "gameplay/score_controller.h"

namespace game::content {

class LandingPulse : public engine::Behaviour {
 public:
  struct Strength {
    float size;        // the disc's widest, world units
    float brightness;  // of its light at the start
    int sparks;
    engine::Color color;
  };
  static const Strength& For(ScoreStatus judgement);
  static constexpr float kSeconds = 0.35f;

  ScoreController* Score = nullptr;
  engine::Transform* Character = nullptr;  // where the landings are
  engine::MeshRenderer* Glow = nullptr;    // a flat additive disc, on an object of its own
  engine::ParticleSystem* Sparks = nullptr;  // on an object of its own, pointing up

 protected:
  void LateUpdate() override;
  unsigned Phases() const override { return engine::kPhaseLateUpdate; }

 private:
  void Land(ScoreStatus judgement);
  void Fade();

  ScoreStatusCounts _seen;
  const Strength* _strength = nullptr;
  float _age = kSeconds;
  float _groundY = 0;
};

}  // namespace game::content

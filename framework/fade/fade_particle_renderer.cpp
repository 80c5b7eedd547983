/*
 * Fades a particle system in two places: the particles already alive, through a buffer sized at
 * capture, and the start colour for those emitted later.
 */
#include "framework/fade/fade_particle_renderer.h"

#include <cmath>

#include "engine/core/game_object.h"

namespace game {

int FadeParticleRenderer::MaxParticleCount(const engine::ParticleSystem& system) {
  if (system.main.loop) return system.main.maxParticles;
  const engine::MinMaxCurve& rate = system.emission.rateOverTime;
  float perSecond = 0;
  if (rate.mode == engine::CurveMode::Constant)
    perSecond = rate.constant;
  else if (rate.mode == engine::CurveMode::TwoConstants)
    perSecond = rate.constantMax;
  // Rounds up so that a fraction still gets a slot: 10 per second over 0.25 s is 2.5, hence 3.
  // Other curve modes leave the rate at 0.
  return static_cast<int>(std::ceil(perSecond * system.main.duration));
}

void FadeParticleRenderer::GetRenderObject() {
  MainRender = GetComponent<engine::ParticleSystem>();
  if (!MainRender) return;
  StartColor = MainRender->main.startColor;
  StartAlphaSelf = StartColor.a;
  const int count = MaxParticleCount(*MainRender);
  Particles.clear();
  // With a count of 0 the buffer stays empty, and UpdateAlpha then sets only the start colour.
  if (count > 0) Particles.resize(count);
}

void FadeParticleRenderer::UpdateAlpha(float value) {
  if (!MainRender) return;
  const engine::Color color = FadedColor(value);
  if (!Particles.empty()) {
    const int live = MainRender->GetParticles(Particles);
    const engine::Color32 color32 = engine::ToColor32(color);
    // Entries from live onwards are not current particles and are left alone.
    for (int i = 0; i < live; ++i) Particles[i].startColor = color32;
    MainRender->SetParticles(Particles, live);
  }
  MainRender->main.startColor = color;
}

void FadeParticleRenderer::UpdateAlphaOnEditor(float value) {
  FirstGetRenderOnEditor();
  UpdateAlpha(value);
}

}  // namespace game

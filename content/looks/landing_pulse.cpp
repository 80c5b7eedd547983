#include "content/looks/landing_pulse.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"

namespace game::content {

const LandingPulse::Strength& LandingPulse::For(ScoreStatus judgement) {
  static const Strength strengths[] = {
      {9.0f, 1.0f, 18, {1.0f, 0.82f, 0.35f, 1}},   // Perfect
      {6.5f, 0.7f, 9, {0.45f, 0.8f, 1.0f, 1}},     // Great
      {4.5f, 0.4f, 4, {0.85f, 0.85f, 0.9f, 1}},    // Cool
  };
  return strengths[std::clamp(static_cast<int>(judgement), 0, 2)];
}

void LandingPulse::LateUpdate() {
  if (Score) {
    const ScoreStatusCounts& now = Score->Counts;
    // One landing a frame at most: the best new judgement wins the frame.
    if (now.Perfect > _seen.Perfect)
      Land(ScoreStatus::Perfect);
    else if (now.Great > _seen.Great)
      Land(ScoreStatus::Great);
    else if (now.Cool > _seen.Cool)
      Land(ScoreStatus::Cool);
    _seen = now;
  }
  Fade();
}

void LandingPulse::Land(ScoreStatus judgement) {
  _strength = &For(judgement);
  _age = 0;
  if (!Glow || !Character) return;
  // On the tile's top, where the character stands at the landing.
  glm::vec3 at = Character->position();
  at.y += 0.05f;
  _groundY = at.y;
  Glow->transform()->SetPosition(at);
  if (Sparks) {
    Sparks->transform()->SetPosition(at);
    Sparks->main.startColor = _strength->color;
    Sparks->Emit(_strength->sparks);
  }
}

void LandingPulse::Fade() {
  if (!Glow) return;
  const bool showing = _strength && _age < kSeconds;
  if (Glow->enabled() != showing) Glow->SetEnabled(showing);
  if (!showing) return;
  // Under the character as it takes off again, at the height it landed on.
  if (Character) {
    glm::vec3 at = Character->position();
    at.y = _groundY;
    Glow->transform()->SetPosition(at);
  }
  const float t = _age / kSeconds;
  const float grow = 1 - (1 - t) * (1 - t) * (1 - t);  // out fast, then settles
  const float size = _strength->size * (0.55f + 0.45f * grow);
  Glow->transform()->localScale = glm::vec3(size, size, 1);
  // Added light: a darker colour is a dimmer glow.
  const float light = _strength->brightness * (1 - t);
  const engine::Color& c = _strength->color;
  Glow->material()->color = {c.r * light, c.g * light, c.b * light, 1};
  _age += engine::Time::deltaTime();
}

}  // namespace game::content

#include "content/looks/motion.h"

#include "engine/core/settings.h"
#include "songs/game_preferences.h"

namespace game::content {

bool ReducedMotion() {
  if (GamePreferences::ReducedMotion) return GamePreferences::ReducedMotion->GetValue();
  return engine::Settings::String("reducedMotion").value_or("false") == "true";
}

float ParticleShare() { return ReducedMotion() ? 0.35f : 1.0f; }

}  // namespace game::content

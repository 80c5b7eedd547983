/*
 * Starts and stops a map's particle effects through routines delayed by a few frames. Requests
 * made while the object is inactive in the hierarchy are dropped, whether they start or stop an
 * effect.
 */
#include "gameplay/map_environment.h"

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "framework/util/func_go.h"

namespace game {

namespace {
void Switch(const engine::Ref<engine::ParticleSystem>& fx, bool active) {
  if (!fx) return;
  if (active) {
    fx->gameObject()->SetActive(true);
    fx->Play(true);
  } else {
    fx->Stop(true);
  }
}
}  // namespace

void MapEnvironment::ActiveHighlightFX(bool active) {
  if (!gameObject()->activeInHierarchy()) return;
  for (size_t k = 0; k < HighLightFX.size(); ++k) {
    // The routine holds a Ref rather than the raw pointer because it runs frames later; Switch
    // tests it again then.
    engine::Ref<engine::ParticleSystem> fx(HighLightFX[k]);
    StartRoutine(KivFuncGO::JumpFrame([fx, active] { Switch(fx, active); }, static_cast<int>(k) + 1));
  }
}

void MapEnvironment::ActiveChangeColorFX(bool active) {
  if (!gameObject()->activeInHierarchy()) return;
  engine::Ref<engine::ParticleSystem> fx(ChangeColorFX);
  StartRoutine(KivFuncGO::JumpFrame([fx, active] { Switch(fx, active); }, 1));
}

}  // namespace game

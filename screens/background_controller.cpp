/*
 * Keeps one of four backdrops current and fades it on request. Awake picks the first backdrop and
 * subscribes to three events; from then on the handlers share _currentTweenUI, which
 * ChangeBackground replaces and ActiveBackground fades in or out. The particles are switched
 * through SetParticles, either along with the backdrop or by their own event.
 */
#include "screens/background_controller.h"

#include "engine/core/game_object.h"
#include "engine/render/particle_system.h"

namespace game {

void BackgroundController::Awake() {
  for (auto* tween : {TweenUIBackPop, TweenUIBackEdm, TweenUIBackMore})
    if (tween) tween->gameObject()->SetActive(false);
  if (TweenUIBackAll) TweenUIBackAll->gameObject()->SetActive(true);
  _currentTweenUI = TweenUIBackAll;
  KivEventManager::StartListening(KivEventID::UI_BackgroundActive, this, &BackgroundController::ActiveBackground);
  KivEventManager::StartListening(KivEventID::UI_BackgroundParticleActive, this,
                                  &BackgroundController::ActiveBackgroundParticle);
  KivEventManager::StartListening(KivEventID::UI_BackgroundChange, this, &BackgroundController::ChangeBackground);
}

// False without a current backdrop too, which is why ActiveBackground can call PlayReverse without
// a null test.
bool BackgroundController::IsCurrentBackgroundActive() const {
  return _currentTweenUI && _currentTweenUI->gameObject()->activeSelf();
}

void BackgroundController::SetParticles(bool active) {
  if (!BackgroundParticles) return;
  BackgroundParticles->gameObject()->SetActive(active);
  if (active)
    BackgroundParticles->Play(true);
  else
    BackgroundParticles->Stop(true);
}

void BackgroundController::ActiveBackground(const Payload& payload) {
  const bool active = PayloadAs<bool>(payload);
  // The fade starts just when the state changes, so a repeated request does not restart it; the
  // particles are set on every request.
  if (active && !IsCurrentBackgroundActive() && _currentTweenUI) _currentTweenUI->PlayForward();
  if (!active && IsCurrentBackgroundActive()) _currentTweenUI->PlayReverse();
  SetParticles(active);
}

void BackgroundController::ActiveBackgroundParticle(const Payload& payload) { SetParticles(PayloadAs<bool>(payload)); }

void BackgroundController::ChangeBackground(const Payload& payload) {
  const int index = PayloadAs<int>(payload, -1);
  KivTweenUIAlpha* const backdrops[] = {TweenUIBackAll, TweenUIBackPop, TweenUIBackEdm, TweenUIBackMore};
  // The index follows the array order, so 2 picks TweenUIBackEdm. The fallback of -1, an
  // unassigned backdrop and the current one all leave things unchanged.
  if (index < 0 || index > 3 || !backdrops[index] || backdrops[index] == _currentTweenUI) return;
  // The old backdrop starts fading out in the same call that fades the new one in.
  if (_currentTweenUI) _currentTweenUI->PlayReverse();
  _currentTweenUI = backdrops[index];
  _currentTweenUI->PlayForward();
}

}  // namespace game

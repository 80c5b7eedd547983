#pragma once
// BackgroundController: the backdrop behind the menu screens. It fades in and out when a screen
// asks for it ("UI_BackgroundActive"), switches its look with the song category tab
// ("UI_BackgroundChange") and starts or stops its particles ("UI_BackgroundParticleActive").
#include <array>

#include "framework/core/event_id.h"
#include "framework/core/event_manager.h"
#include "framework/tween/tween_ui_alpha.h"

namespace engine {
class ParticleSystem;
}

namespace game {

class BackgroundController : public engine::Behaviour {
 public:
  // One backdrop per category tab: ALL, POP, EDM, MORE.
  KivTweenUIAlpha* TweenUIBackAll = nullptr;
  KivTweenUIAlpha* TweenUIBackPop = nullptr;
  KivTweenUIAlpha* TweenUIBackEdm = nullptr;
  KivTweenUIAlpha* TweenUIBackMore = nullptr;
  engine::ParticleSystem* BackgroundParticles = nullptr;

  bool IsCurrentBackgroundActive() const;

  void ActiveBackground(const Payload& payload);
  void ActiveBackgroundParticle(const Payload& payload);
  void ChangeBackground(const Payload& payload);

 protected:
  void Awake() override;

 private:
  void SetParticles(bool active);
  KivTweenUIAlpha* _currentTweenUI = nullptr;
};

}  // namespace game

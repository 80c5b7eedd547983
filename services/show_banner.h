#pragma once
// ShowBanner: put on a screen that carries the banner. Each time it becomes active it probes the
// network; with an answer and a loaded banner it shows the banner and its backdrop, else hides
// both. The probe is answered a few frames later, so an unreachable network never holds a frame.
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"

namespace game {

class ShowBanner : public engine::Behaviour {
 public:
  static inline engine::Ref<ShowBanner> instance;  // the last one created

  engine::Ref<engine::GameObject> panelBlack;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  void Apply(bool connected);
  void Hide();

  int _probe = 0;  // answers of earlier activations are ignored
};

}  // namespace game

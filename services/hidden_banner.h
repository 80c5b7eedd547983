#pragma once
// HiddenBanner: put on a screen that must not carry the banner; each time it becomes active it
// hides the banner and the object bg that goes with it.
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"

namespace game {

class HiddenBanner : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> bg;

 protected:
  void OnEnable() override;
};

}  // namespace game

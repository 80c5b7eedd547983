#pragma once
// FirstLoading: the start-up screen of the loading scene. It makes sure a playable song is
// selected, starts loading its demo for the menu music, loads the main scene and then uncovers the
// home screen or, on the very first launch, sends the player straight into a run of that song.
#include "engine/core/routine.h"
#include "engine/core/game_object.h"
#include "framework/ui/base_ui.h"

namespace game {

class FirstLoading : public KivBaseUI {
 public:
  float DelayLoad = 1;     // seconds before the main scene is loaded
  float DelayDestroy = 1;  // seconds between hiding and unloading the loading scene

  void Initialize() override;
  void ShowOther() override;
  void HideOther() override;

 private:
  static engine::Routine StartUp(engine::Ref<FirstLoading> self, float delayLoad);
  static void OnMainSceneLoaded(engine::Ref<FirstLoading> self);
};

// HiddenStarterPanel: keeps a start-up panel that a control or event in the scene may hide. One
// instance lives for the whole game; a second destroys its own object.
class HiddenStarterPanel : public engine::Behaviour {
 public:
  static inline engine::Ref<HiddenStarterPanel> instance;
  engine::Ref<engine::GameObject> panelStarter;

  void HiddenStarter();

 protected:
  void Awake() override;
};

}  // namespace game

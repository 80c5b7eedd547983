#pragma once
// UILoading: the wait between choosing a song and its run. It makes the playing song's version
// ready (the full song when unlocked, else its demo: downloaded and loaded when it is not in
// memory, otherwise a short simulated progress), loads the gameplay scene and swaps itself for the
// gameplay display. A song that cannot be made ready shows "LOADING FAIL" and returns home.
// The bar fills to 0.7 while the song is prepared and from 0.7 to 1 while the map loads.
#include <functional>

#include "engine/core/routine.h"
#include "framework/ui/base_ui.h"

namespace engine {
class Image;
class TextLabel;
}  // namespace engine

namespace game {

class UILoading : public KivBaseUI {
 public:
  static constexpr float kSongBand = 0.7f;
  static constexpr float kFailSeconds = 1.5f;

  engine::TextLabel* LoadingText = nullptr;
  engine::Image* LoadingProgress = nullptr;
  // No pause before loading: a built-in song reaches its run within a second of the tap.
  float LoadingTimeDelay = 0;

  void ShowOther() override;
  void SetupBeforeLoading();
  void StartLoadData();
  void LoadData(std::function<void(bool)> onFinish);

 private:
  void SetProgress(float value);
  void SetStage(const char* text);
  void OnLoadFinish(bool success);
  static engine::Routine SimulateLoad(engine::Ref<UILoading> self, std::function<void(bool)> onFinish);
  static engine::Routine ReturnHome(engine::Ref<UILoading> self);
};

}  // namespace game

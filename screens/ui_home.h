#pragma once
// UIHome: the menu between runs — the top bar (coins, the buttons to the other screens, the
// preview's title and disc) over the category tabs and their song lists. Showing it starts the
// menu music for the selected song. UIHomeChild is the base of its two halves.
#include "engine/core/component.h"
#include "framework/ui/base_ui.h"

namespace game {

class HomeTop;
class HomeBottom;
class HomeOwnSongs;

class UIHome : public KivBaseUI {
 public:
  game::HomeTop* HomeTop = nullptr;
  game::HomeBottom* HomeBottom = nullptr;
  game::HomeOwnSongs* HomeOwnSongs = nullptr;

  void Initialize() override;
  void ShowOther() override;
  void HideOther() override;
  // Starts the menu music for the selected song, loading its demo first when it is not in memory.
  void PlayCurrentSong();
};

class UIHomeChild : public engine::Behaviour {
 public:
  // The home screen above this component (found once).
  UIHome* Controller();

 private:
  UIHome* _controller = nullptr;
};

}  // namespace game

#pragma once
// HomeBottom: the home screen's lower half — one tab per song category over a paged view with one
// song list per category. Choosing a tab turns to its page; swiping to a page selects its tab.
#include <string>
#include <vector>

#include "screens/ui_home.h"

namespace engine {
class ScrollSnap;
}

namespace game {

class HomeScroller;
class HomeToggleType;

class HomeBottom : public UIHomeChild {
 public:
  engine::ScrollSnap* MainScroll = nullptr;
  std::vector<HomeScroller*> HomeScrollers;
  std::vector<HomeToggleType*> HomeToggles;
  int CurrentTypeMusic = 0;

  void Initialize();
  // The lists again after the catalogue changed.
  void RebuildLists();
  // The lists again, then the MORE page with that song on its focus line.
  void ShowOwnSong(const std::string& assetID);

 private:
  void OnPageChanged(int page);
};

}  // namespace game

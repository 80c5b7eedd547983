#pragma once
// HomeScroller: builds one category's song list — a row per song of the catalogue in that
// category ("ALL": every song), in catalogue order — and hands it to its motion component.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "framework/pool/prefab.h"

namespace engine {
class GameObject;
class RectTransform;
}  // namespace engine

namespace game {

class HomeScrollerVertical;
class HomeSongInfo;

class HomeScroller : public engine::Behaviour {
 public:
  std::string Category = "ALL";
  engine::RectTransform* ScrollContent = nullptr;
  HomeScrollerVertical* Scroller = nullptr;
  // Builds one row; its root carries the HomeSongInfo.
  KivPrefab RowTemplate;
  std::vector<HomeSongInfo*> SongInfos;
  // Shown instead of an empty list (a category no song belongs to yet).
  engine::GameObject* EmptyNotice = nullptr;

  void Initialize();
  // Makes the rows again from the SongList (the player's own songs come and go).
  void Rebuild();
  // The row of the song with that id, or -1.
  int IndexOf(const std::string& assetID) const;
};

}  // namespace game

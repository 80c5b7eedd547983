/*
 * Turns the catalogue into row objects under ScrollContent, then has the motion component take
 * them in and links each row's select button to a snap. Rebuild repeats all of this from an
 * emptied list, so row pointers and indices held from before it are no longer valid.
 */
#include "screens/home_scroller.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "screens/home_scroller_vertical.h"
#include "screens/home_song_info.h"
#include "songs/song_info.h"
#include "songs/song_list.h"

namespace game {

void HomeScroller::Initialize() {
  SongList* list = engine::World::Current()->FindObjectOfType<SongList>();
  if (list && ScrollContent && RowTemplate) {
    const bool all = Category == "ALL";
    for (const auto& song : list->SongInfos) {
      if (!all && song->Category != Category) continue;
      engine::GameObject* copy = RowTemplate.Copy(ScrollContent->gameObject());
      auto* row = copy ? copy->GetComponent<HomeSongInfo>() : nullptr;
      if (!row) continue;
      // The index counts rows of this list, not songs of the catalogue: the third matching song
      // gets 2, even if it stands tenth there.
      row->Initialize(song, static_cast<int>(SongInfos.size()), "Song " + song->SongName, all ? "ALL" : Category);
      SongInfos.push_back(row);
    }
  }
  if (EmptyNotice) EmptyNotice->SetActive(SongInfos.empty());
  if (Scroller) Scroller->Initialize();
  for (HomeSongInfo* row : SongInfos)
    if (row->SelectButton && Scroller)
      row->SelectButton->onClick.AddListener([this, row] { Scroller->SnapSlowly(row->IndexInScroller); });
}

void HomeScroller::Rebuild() {
  // The motion component collects the content's children when it is initialised, so the old rows
  // must be gone before Initialize runs, not at the end of the frame.
  for (HomeSongInfo* row : SongInfos) engine::DestroyImmediate(row->gameObject());
  SongInfos.clear();
  Initialize();
}

int HomeScroller::IndexOf(const std::string& assetID) const {
  for (HomeSongInfo* row : SongInfos)
    if (row->songInfo() && row->songInfo()->AssetID == assetID) return row->IndexInScroller;
  return -1;
}

}  // namespace game

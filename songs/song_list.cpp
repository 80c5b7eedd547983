#include "songs/song_list.h"

#include <algorithm>

#include "engine/core/random.h"
#include "framework/core/event_id.h"
#include "songs/achievement_controller.h"
#include "songs/song_controller.h"

namespace game {

void SongList::LoadInAwake() {
  std::vector<std::shared_ptr<SongInfo>> first, rest;
  for (const auto& d : SongDescriptions) {
    if (!d) continue;
    auto info = std::make_shared<SongInfo>();
    info->Initialize(*d, this);
    (info->UnlockedSong->GetValue() || info->IsBuiltin ? first : rest).push_back(std::move(info));
  }
  SongInfos = std::move(first);
  SongInfos.insert(SongInfos.end(), rest.begin(), rest.end());
  for (const auto& song : SongInfos)
    if (!song->UnlockedSong->GetValue())
      KivEventManager::StartListening(std::string(KivEventID::Song_UnlockSong) + song->AssetID, this,
                                      &SongList::OnUnlockSong);
}

void SongList::OnDestroy() {
  // Downloads and loads outlive scenes; their handlers must not outlive the songs.
  for (const auto& song : SongInfos) {
    song->CancelDownloader();
    song->CancelLoader();
  }
}

std::shared_ptr<SongInfo> SongList::AddSong(const SongDescription& d) {
  // Importing the same song again replaces its entry.
  RemoveSong(d.AssetID);
  auto info = std::make_shared<SongInfo>();
  info->Initialize(d, this);
  SongInfos.push_back(info);
  return info;
}

bool SongList::RemoveSong(const std::string& assetID) {
  auto it = std::find_if(SongInfos.begin(), SongInfos.end(), [&](const auto& s) { return s->AssetID == assetID; });
  if (it == SongInfos.end()) return false;
  (*it)->CancelDownloader();
  (*it)->CancelLoader();
  SongInfos.erase(it);
  return true;
}

void SongList::OnUnlockSong(const Payload&) { AchievementController::UpdateAchievementUnlockSong(1); }

std::shared_ptr<SongInfo> SongList::GetSong(std::string_view assetID) {
  // The song of exactly that id first: "abc1" must not find "abc10" listed before it.
  for (const auto& song : Instance()->SongInfos)
    if (song->AssetID == assetID) return song;
  for (const auto& song : Instance()->SongInfos)
    if (song->AssetID.find(assetID) != std::string::npos) return song;
  return nullptr;
}

std::string SongList::GetSongName(std::string_view assetID) {
  auto song = GetSong(assetID);
  return song ? song->SongName + " - " + song->Author : "";
}

std::shared_ptr<SongInfo> SongList::GetRandomSong(std::string_view withoutID) {
  // Drawing among the songs that qualify is the same uniform draw as drawing again and again,
  // and ends even when none does.
  std::vector<std::shared_ptr<SongInfo>> candidates;
  for (const auto& song : Instance()->SongInfos)
    if (song->AssetID.find(withoutID) == std::string::npos) candidates.push_back(song);
  if (candidates.empty()) return nullptr;
  return candidates[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(candidates.size())))];
}

void SongList::ReleaseUnusedSongs() {
  if (!Instance()) return;
  for (const auto& song : Instance()->SongInfos)
    if (song != SongController::PlayingSong && song != SongController::PreviousSong) song->ReleaseLoaded();
}

}  // namespace game

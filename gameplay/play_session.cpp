/*
 * Loads and plays songs in a loop, driving the game one frame at a time through a callback. Run
 * asks Prepare to select and load a song, Prepare waits in LoadPlayingSong, and a successful load
 * leads to AutoplayRun. CreateSongObjects has to come first, since Run ends at once without a song
 * list. A refused frame sets _quit, which ends the loops.
 */
#include "gameplay/play_session.h"

#include <chrono>
#include <thread>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "songs/achievement_controller.h"
#include "songs/song_controller.h"
#include "songs/song_description.h"
#include "songs/song_info.h"
#include "songs/song_list.h"

namespace game {

namespace {

using Clock = std::chrono::steady_clock;

// Decides between the full song and its demo; a song with no UnlockedSong value counts as locked.
bool WantsFull(const SongInfo& song) { return song.UnlockedSong && song.UnlockedSong->GetValue(); }

}  // namespace

void PlaySession::CreateSongObjects() {
  engine::BuildScope scope;
  engine::GameObject::Create("Achievements")->AddComponent<AchievementController>()->GetListAchievementData();
  engine::GameObject::Create("Songs")->AddComponent<SongList>()->SongDescriptions = SongDescription::LoadCatalogue();
  engine::GameObject::Create("Song Controller")->AddComponent<SongController>();
}

std::string PlaySession::LoadPlayingSong(const Frame& frame, double maxWallSeconds, bool& quit) {
  auto song = SongController::PlayingSong;
  if (!song) return "no song selected";
  bool done = false, ok = false;
  // Captures locals by reference, so the handler must not outlive this call; the timeout and quit
  // path below removes it.
  song->OnTotalFinish += [&](bool success) {
    done = true;
    ok = success;
  };
  song->LoadDataGameplay();
  const auto start = Clock::now();
  // Loading progresses while frames run, so this loop keeps calling frame() until the handler
  // reports or the wall-clock limit passes.
  while (!done) {
    if (std::chrono::duration<double>(Clock::now() - start).count() > maxWallSeconds) break;
    if (!frame()) {
      quit = true;
      break;
    }
  }
  if (!done) {
    // Its handlers point into this frame.
    song->RemoveTotalAction();
    song->CancelDownloader();
    song->CancelLoader();
    return quit ? "quit while loading" : "loading '" + song->AssetID + "' took too long";
  }
  const bool full = WantsFull(*song);
  // A reported success is not enough: the chosen version must also be playable.
  if (!ok || !(full ? song->IsSongPlayable() : song->IsDemoPlayable()))
    return "could not load the " + std::string(full ? "full" : "demo") + " version of '" + song->AssetID + "'";
  return "";
}

bool PlaySession::Prepare(std::shared_ptr<SongInfo> song, std::string& error) {
  SongController::SetPlayingSong(song->AssetID);
  const bool full = WantsFull(*song);
  if (!(full ? song->IsSongAvailable() : song->IsDemoAvailable()))
    engine::Log::Info("downloading the " + std::string(full ? "full" : "demo") + " version of '" + song->AssetID +
                      "' from the song server");
  error = LoadPlayingSong(_frame, 120, _quit);
  // On quit there is no fallback, so the built-in song is not loaded for a game that is closing.
  if (error.empty() || _quit) return error.empty();
  // A built-in song that failed is not replaced by another one.
  if (song->IsBuiltin) return false;
  // Only the first built-in song in the list is tried; its result is final, and error then
  // describes that attempt.
  for (const auto& other : SongList::Instance()->SongInfos) {
    if (!other->IsBuiltin) continue;
    engine::Log::Warning(error + "; playing the built-in song '" + other->AssetID + "' instead");
    SongController::SetPlayingSong(other->AssetID);
    error = LoadPlayingSong(_frame, 120, _quit);
    return error.empty();
  }
  return false;
}

std::string PlaySession::Run(const std::function<void(const AutoplayResult&, double wallMs)>& onResult) {
  if (!SongList::Instance() || SongList::Instance()->SongInfos.empty()) return "the catalogue holds no song";
  auto song = SongController::PlayingSong ? SongController::PlayingSong : SongList::Instance()->SongInfos.front();
  AutoplayOptions options;
  options.frame = [this] {
    // Once a frame has refused, _quit stays set and _frame is not called again.
    if (!_quit && !_frame()) _quit = true;
    return !_quit;
  };
  int failures = 0;
  while (!_quit) {
    std::string error;
    if (Prepare(song, error)) {
      // The count covers consecutive failures to prepare. With three songs in the list, the third
      // failure in a row ends Run with its error.
      failures = 0;
      const auto start = Clock::now();
      const AutoplayResult result = AutoplayRun::PlayByHand(_world, options);
      if (result.stopped) break;
      if (result.error.empty())
        onResult(result, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
      else
        engine::Log::Warning("the run of '" + result.song + "' failed: " + result.error);
    } else if (!_quit) {
      engine::Log::Warning(error);
      // Every song failing in a row: nothing can be played.
      if (++failures >= static_cast<int>(SongList::Instance()->SongInfos.size())) return error;
    }
    // Uses the id of the song last selected, which after a fallback is the built-in one rather
    // than song. If no song comes back, the same one is tried again.
    if (auto next = SongList::GetRandomSong(SongController::PlayingSong->AssetID)) song = next;
  }
  return "";
}

}  // namespace game

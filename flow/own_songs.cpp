/*
 * Turns audio files into catalogue songs, one at a time on a worker thread, and deletes songs made
 * that way. Import queues a file and starts a worker if there is none; the worker leaves its
 * outcome in the shared state and sets done. Poll collects that outcome, joins the thread,
 * announces the result and starts the next file. The queue, the backend pointer and the thread
 * handle are not covered by the mutex, so the calls that use them belong on one thread.
 */
#include "flow/own_songs.h"

#include <deque>
#include <filesystem>
#include <mutex>
#include <optional>
#include <thread>

#include "engine/core/log.h"
#include "flow/audio_bgm_controller.h"
#include "framework/core/event_id.h"
#include "framework/core/event_manager.h"
#include "songs/song_controller.h"
#include "songs/song_list.h"

namespace game {

namespace {

struct State {
  std::mutex mutex;  // guards the fields the worker writes: status, result, error, done
  std::unique_ptr<OwnSongs::Backend> backend;
  std::deque<std::string> queue;
  std::thread worker;
  OwnSongs::Status status;
  std::optional<SongDescription> result;
  std::string error;
  bool done = false;

  void Join() {
    if (worker.joinable()) worker.join();
  }
  // Destroying a std::thread that is still joinable terminates the program, and the worker uses
  // the other members until it ends.
  ~State() { Join(); }
};

State& S() {
  static State state;
  return state;
}

std::string NameOf(const std::string& file) { return std::filesystem::path(file).filename().string(); }

void StartNext() {
  State& s = S();
  // A worker that has finished stays joinable until Poll joins it, so no new import can overwrite
  // an outcome that is still to be collected.
  if (s.worker.joinable() || s.queue.empty()) return;
  std::string file = s.queue.front();
  s.queue.pop_front();
  {
    std::lock_guard lock(s.mutex);
    // The file was popped before this, so it is not in the count: with three files waiting, queued
    // becomes 2.
    s.status = {true, NameOf(file), "decode", 0, static_cast<int>(s.queue.size())};
    s.result.reset(), s.error.clear(), s.done = false;
  }
  // The worker holds a plain pointer to the backend, which stays valid because Install joins the
  // worker before replacing it.
  s.worker = std::thread([file, backend = s.backend.get()] {
    State& st = S();
    std::optional<SongDescription> made;
    std::string error;
    try {
      made = backend->Import(file, [](const std::string& stage, float done) {
        std::lock_guard lock(S().mutex);
        S().status.stage = stage, S().status.progress = done;
      });
    } catch (const std::exception& e) {
      // An exception leaving a thread function would terminate the program, so its text is kept
      // for Poll to announce.
      error = e.what();
    }
    std::lock_guard lock(st.mutex);
    // All three are set under one lock, so whoever sees done also sees the complete outcome.
    st.result = std::move(made), st.error = error.empty() && !st.result ? "the import failed" : error, st.done = true;
  });
}

}  // namespace

void OwnSongs::Install(std::unique_ptr<Backend> backend) {
  S().Join();
  S().backend = std::move(backend);
  S().queue.clear();
  S().status = {};
}

bool OwnSongs::Available() { return S().backend != nullptr; }

void OwnSongs::Import(const std::string& file) {
  if (!Available()) {
    engine::Log::Warning("Own songs: cannot import " + file + ": this build has no importer");
    KivEventManager::EmitEvent(KivEventID::Song_ImportFailed, Payload(NameOf(file) + ": this build cannot import songs"));
    return;
  }
  engine::Log::Info("Own songs: importing " + file);
  S().queue.push_back(file);
  StartNext();
  // Locked only after StartNext, which takes the same non-recursive mutex itself. The count is
  // refreshed here because StartNext returns early, without updating it, while another import is
  // running.
  std::lock_guard lock(S().mutex);
  S().status.queued = static_cast<int>(S().queue.size());
}

OwnSongs::Status OwnSongs::Current() {
  std::lock_guard lock(S().mutex);
  return S().status;
}

void OwnSongs::Poll() {
  State& s = S();
  std::optional<SongDescription> made;
  std::string error, file;
  {
    // The outcome is moved out and the lock released before any event is sent, so a handler may
    // call Current or Import, which lock this mutex too.
    std::lock_guard lock(s.mutex);
    if (!s.done) return;
    made = std::move(s.result), error = s.error, file = s.status.file;
    s.done = false, s.status = {};
  }
  // This wait is short, as setting done is the worker's last step. It must precede StartNext,
  // which does nothing while the thread is joinable.
  s.Join();
  if (made) {
    engine::Log::Info("Own songs: imported " + file + " as " + made->AssetID);
    if (SongList::Instance()) SongList::Instance()->AddSong(*made);
    KivEventManager::EmitEvent(KivEventID::Song_Imported, Payload(made->AssetID));
  } else {
    engine::Log::Warning("Own songs: cannot import " + file + ": " + error);
    KivEventManager::EmitEvent(KivEventID::Song_ImportFailed, Payload(file + ": " + error));
  }
  StartNext();
}

bool OwnSongs::Remove(const std::string& assetID) {
  auto song = SongList::Instance() ? SongList::GetSong(assetID) : nullptr;
  // The id is compared again, so a lookup that answers with a different song counts as not found
  // and nothing is deleted.
  if (!song || song->AssetID != assetID || !song->IsImported || !Available()) {
    engine::Log::Warning("Own songs: cannot delete " + assetID + ": " + (song && song->AssetID == assetID ? "not one of your own songs" : "no such song"));
    return false;
  }
  const bool playing = SongController::PlayingSong == song;
  if (playing) AudioBGMController::StopBGMSong();
  song->CancelLoader();
  song->ReleaseLoaded();
  // Having no packages left is only logged: the catalogue row still goes and the removal is still
  // announced.
  if (!S().backend->Remove(assetID)) engine::Log::Warning("Own songs: " + assetID + " had no packages left to remove");
  SongList::Instance()->RemoveSong(assetID);
  engine::Log::Info("Own songs: deleted " + assetID);
  // PreviousSong counts as well as the playing one, so neither is left pointing at the deleted
  // song without a fall back to the default.
  if (playing || SongController::PreviousSong == song) SongController::SetDefaultSong();
  KivEventManager::EmitEvent(KivEventID::Song_Removed, Payload(assetID));
  return true;
}

}  // namespace game

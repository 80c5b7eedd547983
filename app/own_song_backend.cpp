/*
 * Connects files dropped on the window to the importer and its song library. While an
 * OwnSongsSession lives, each dropped path goes to game::OwnSongs, which has the backend installed
 * here to do the work. The backend converts the audio, adds it to the library in the data folder
 * and describes the new entry for the game.
 */
#include "app/own_song_backend.h"

#include <mutex>

#include "app/paths.h"
#include "engine/core/settings.h"
#include "engine/platform/file_drops.h"
#include "importer/song_importer.h"
#include "importer/song_library.h"
#include "songs/song_description.h"

namespace app {

namespace {

class OwnSongBackend : public game::OwnSongs::Backend {
 public:
  OwnSongBackend(std::filesystem::path folder, double maxSeconds) : _folder(std::move(folder)), _maxSeconds(maxSeconds) {}

  game::SongDescription Import(const std::string& file, const Progress& progress) override {
    static const char* const kStages[] = {"decode", "analyse", "encode"};
    // One bar over the three stages, weighted by the time each takes.
    static const float kFrom[] = {0.0f, 0.15f, 0.45f}, kShare[] = {0.15f, 0.3f, 0.55f};
    importer::ImportRequest request{file, "", "", _maxSeconds, {}};
    importer::ImportedSong song = importer::ImportSong(request, [&](importer::Stage stage, double done) {
      // The stage's number indexes all three tables, so their order must follow the enum's.
      const int s = static_cast<int>(stage);
      // Each stage starts where the one before ends: analyse at half done gives 0.15 + 0.3 * 0.5 =
      // 0.3 of the bar.
      progress(kStages[s], kFrom[s] + kShare[s] * static_cast<float>(done));
    });
    std::lock_guard lock(_libraryMutex);  // a delete may come from the main thread meanwhile
    // The description is filled from the stored entry, not the request, whose title and author are
    // left empty. The lock comes after the conversion, so a long import doesn't hold up a Remove.
    importer::LibraryEntry entry = importer::SongLibrary(_folder).Add(song);
    game::SongDescription d;
    d.AssetID = entry.id;
    d.SongName = entry.title;
    d.Author = entry.author;
    d.Category = std::string(game::SongCategory::MoreSong);
    d.IsImported = true;
    return d;
  }

  bool Remove(const std::string& assetID) override {
    std::lock_guard lock(_libraryMutex);
    return importer::SongLibrary(_folder).Remove(assetID);
  }

 private:
  std::filesystem::path _folder;
  double _maxSeconds;
  // Guards the library folder, as Import and Remove each open a SongLibrary of their own on it.
  std::mutex _libraryMutex;
};

}  // namespace

std::unique_ptr<game::OwnSongs::Backend> MakeOwnSongBackend(std::filesystem::path dataFolder, double maxSeconds) {
  return std::make_unique<OwnSongBackend>(std::move(dataFolder), maxSeconds);
}

OwnSongsSession::OwnSongsSession(engine::World& world) : _world(world) {
  // The backend goes in before the listener, so the first drop already finds it.
  game::OwnSongs::Install(MakeOwnSongBackend(DataDir(), engine::Settings::Number("importMaxSeconds").value_or(1200)));
  _listener = world.Service<engine::FileDrops>().AddListener([](const std::string& path) { game::OwnSongs::Import(path); });
}

OwnSongsSession::~OwnSongsSession() {
  // The reverse order of the constructor: drops stop first, so none can start an import while the
  // backend is being taken away.
  _world.Service<engine::FileDrops>().RemoveListener(_listener);
  game::OwnSongs::Install(nullptr);
}

}  // namespace app

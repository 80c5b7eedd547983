#pragma once
// The game's importer: what `tempotrail import` does, for files dropped on the window — the song
// goes into the data folder's library and the catalogue lists it in MORE.
#include <filesystem>
#include <memory>

#include "flow/own_songs.h"

namespace engine {
class World;
}

namespace app {

// maxSeconds: the longest audio accepted (the "importMaxSeconds" setting).
std::unique_ptr<game::OwnSongs::Backend> MakeOwnSongBackend(std::filesystem::path dataFolder, double maxSeconds);

// For the life of one world: the importer on the data folder, fed by the world's file drops.
// Leaving waits for an import that is still running.
class OwnSongsSession {
 public:
  explicit OwnSongsSession(engine::World& world);
  ~OwnSongsSession();
  OwnSongsSession(const OwnSongsSession&) = delete;
  OwnSongsSession& operator=(const OwnSongsSession&) = delete;

 private:
  engine::World& _world;
  int _listener = 0;
};

}  // namespace app

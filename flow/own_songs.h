#pragma once
// OwnSongs: the player's own songs made in the game — a dropped audio file imported on a worker
// thread (one at a time, the rest queued), and an imported song deleted. The import itself lives
// above this layer (the importer library): the front end installs a Backend that does it. The
// home screen shows Current() and calls Poll() every frame, which hands a finished import to the
// catalogue on the main thread and announces it ("Song_Imported" with the asset id, or
// "Song_ImportFailed" with the reason).
#include <functional>
#include <memory>
#include <string>

#include "songs/song_description.h"

namespace game {

class OwnSongs {
 public:
  class Backend {
   public:
    using Progress = std::function<void(const std::string& stage, float done)>;
    virtual ~Backend() = default;
    // On the worker thread: imports the file into the data folder's library and describes the
    // song made. Throws std::exception whose what() a player can read.
    virtual SongDescription Import(const std::string& file, const Progress& progress) = 0;
    // On the main thread: removes the song's packages and library entry; false when it has none.
    virtual bool Remove(const std::string& assetID) = 0;
  };

  struct Status {
    bool busy = false;
    std::string file;   // the file's name, without its folder
    std::string stage;  // what the importer is doing ("decode", "analyse", "encode")
    float progress = 0;
    int queued = 0;     // files waiting after this one
  };

  // Waits for a running import before replacing the backend; null uninstalls.
  static void Install(std::unique_ptr<Backend> backend);
  static bool Available();
  // Queues a file; a failure (no backend) is announced by the next Poll.
  static void Import(const std::string& file);
  static Status Current();
  // Main thread: finishes an import whose worker is done and starts the next.
  static void Poll();
  // Deletes one of the player's own songs: packages, library entry and catalogue row
  // ("Song_Removed" with the asset id). Its best score stays in the preferences, so importing
  // the same song again brings it back. False when it is not an imported song.
  static bool Remove(const std::string& assetID);
};

}  // namespace game

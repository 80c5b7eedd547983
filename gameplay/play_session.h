#pragma once
// PlaySession: the game until the menus exist. Runs back to back, steered by the player: the
// selected song first (a locked song as its demo, a song not on the device fetched from the song
// server first), then another song after every run; a song that cannot be had gives way to a
// built-in one.
#include <functional>
#include <memory>
#include <string>

#include "gameplay/autoplay_run.h"

namespace engine {
class World;
}

namespace game {

class SongInfo;

class PlaySession {
 public:
  // Runs one frame of the game; false when the game is quitting.
  using Frame = std::function<bool()>;

  // Builds the catalogue's objects (achievements, song list, song controller) in the current world.
  static void CreateSongObjects();
  // Makes the version of SongController::PlayingSong that the game picks playable, running frames
  // until it is; "" when it is, else why not. quit is set when a frame said so.
  static std::string LoadPlayingSong(const Frame& frame, double maxWallSeconds, bool& quit);

  PlaySession(engine::World& world, Frame frame) : _world(world), _frame(std::move(frame)) {}

  // Plays until a frame says quit; onResult sees each run that ended. "" on quitting, else why no
  // song could be played at all.
  std::string Run(const std::function<void(const AutoplayResult&, double wallMs)>& onResult);

 private:
  // Selects song and makes it playable; falls back to a built-in song. False when none could be.
  bool Prepare(std::shared_ptr<SongInfo> song, std::string& error);

  engine::World& _world;
  Frame _frame;
  bool _quit = false;
};

}  // namespace game

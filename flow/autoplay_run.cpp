/*
 * Plays one song in the gameplay scene frame by frame and totals how it went; ResultText turns the
 * totals into text. Play and PlayByHand share Run and differ only in whether a bot steers. Run
 * loops over attempts: load the scene, wait for its controller, step frames until the song
 * finishes or a revive is offered, add up the counts, unload, and go round again while revives
 * remain. What one attempt hands to the next lives in GameplayStatus.
 */
#include "flow/autoplay_run.h"

#include <cstdio>
#include <optional>

#include "arena/arena_controller.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/world.h"
#include "engine/input/input_simulator.h"
#include "framework/core/event_id.h"
#include "framework/core/event_manager.h"
#include "gameplay/gameplay_controller.h"
#include "gameplay/gameplay_scene_controller.h"
#include "gameplay/score_controller.h"
#include "run/gameplay_status.h"
#include "songs/song_controller.h"
#include "songs/song_info.h"

namespace game {

namespace {

// One frame of the world; false when the frame callback ends the run.
bool Frame(engine::World& world, const AutoplayOptions& options, AutoplayResult& result) {
  // Time is read off the world clock rather than added up from options.step, because a frame
  // callback may advance the world by a different amount.
  const double before = world.clock().realtime;
  const bool go = options.frame ? options.frame() : (world.Tick(options.step), true);
  ++result.frames;
  result.worldSeconds += world.clock().realtime - before;
  // Once set, this stays set, so after a failed wait the caller can tell a stop by the callback
  // from a wait that ran out of frames.
  result.stopped = result.stopped || !go;
  return go;
}

// Waits for an async operation by running frames; false when it takes unreasonably long.
template <class Pred>
bool RunUntil(engine::World& world, const AutoplayOptions& options, Pred done, AutoplayResult& result,
              int maxFrames = 600) {
  // The condition is tested before each frame and once more after the last, so one that already
  // holds costs no frame and one met by the last frame still counts. With maxFrames 10 it is asked
  // at most 11 times.
  for (int i = 0; i < maxFrames; ++i) {
    if (done()) return true;
    if (!Frame(world, options, result)) return false;
  }
  return done();
}

}  // namespace

AutoplayResult AutoplayRun::Play(engine::World& world, engine::InputSimulator& input, const AutoplayOptions& options) {
  return Run(world, &input, options);
}

AutoplayResult AutoplayRun::PlayByHand(engine::World& world, const AutoplayOptions& options) {
  return Run(world, nullptr, options);
}

// A null input means no bot is made. Failures come back in result.error, while a stop by the frame
// callback sets only result.stopped; either way the result holds what was gathered so far.
AutoplayResult AutoplayRun::Run(engine::World& world, engine::InputSimulator* input, const AutoplayOptions& options) {
  AutoplayResult result;
  const auto song = SongController::PlayingSong;
  if (!song) {
    result.error = "no song to play";
    return result;
  }
  result.song = song->AssetID;
  // A song without an UnlockedSong switch counts as locked and plays its demo.
  const bool unlocked = song->UnlockedSong && song->UnlockedSong->GetValue();
  result.version = unlocked ? "full" : "demo";
  if (!(unlocked ? song->RawDataSong : song->RawDataDemo)) {
    result.error = "the " + result.version + " version of '" + song->AssetID + "' is not loaded";
    return result;
  }

  // Whoever listens on the bus outlives the runs: one object for the whole autoplay.
  auto* listener = engine::GameObject::Create("Autoplay");
  engine::DontDestroyOnLoad(listener);
  bool reviveOffered = false, finishedRun = false;
  KivEventManager::StartListening(KivEventID::Gameplay_ReviveUI, listener, [&](const Payload&) { reviveOffered = true; });
  KivEventManager::StartListening(KivEventID::Gameplay_FinishUI, listener, [&](const Payload&) { finishedRun = true; });

  // Reset once, outside the loop: a revived attempt resumes from this status, and clearing it on
  // each round would lose the progress.
  GameplayStatus::Reset();
  std::optional<AutoplayBot> bot;
  if (input) bot.emplace(*input, options.skill, options.seed);
  for (;;) {
    // Cleared for each attempt; otherwise the offer that led to this revive would end the new
    // frame loop before its first frame.
    reviveOffered = finishedRun = false;
    auto load = engine::SceneManager::LoadSceneAsync(kSceneName, engine::LoadSceneMode::Additive);
    if (!load || !RunUntil(world, options, [&] { return load->isDone(); }, result)) {
      if (!result.stopped) result.error = "the gameplay scene did not load";
      break;
    }
    // The scene controller copies the template on its first frame.
    GameplayController* c = nullptr;
    // The return value is not needed, since c itself shows whether the controller turned up within
    // the 10 frames.
    RunUntil(
        world, options,
        [&] {
          auto* scene = GameplaySceneController::Instance();
          c = scene ? scene->GameplayController.Get() : nullptr;
          return c != nullptr;
        },
        result, 10);
    if (result.stopped) break;
    if (!c || !c->MainData || !c->MainData->DataTiles) {
      result.error = "the run could not be set up";
      break;
    }
    if (options.onRunSetUp) options.onRunSetUp(*c);
    // The first entry is the start tile, so 101 entries make 100 tiles to land on.
    result.tiles = std::max(0, static_cast<int>(c->MainData->DataTiles->size()) - 1);
    // A revived copy starts at a later tile, and the tiles before it were counted by earlier
    // attempts. Only the difference is added to landed: starting at 40 and ending at 65 adds 25.
    const int startTile = c->ScoreController ? c->ScoreController->TileIndex : 0;
    // Long enough for the countdown, the song from the seek time and the closing jump, with room.
    const float remaining = c->MainData->DataTiles->back().timestamp - c->SeekTime;
    // Seconds turned into frames: with 60 s left, a beat of 0.5 s and a step of 1/60 s, (60 + 5 +
    // 30) * 60 gives about 5700 frames.
    const long long budget = static_cast<long long>((remaining + c->BeatDuration * 10 + 30) / options.step);
    long long spent = 0;
    ScoreStatusCounts counts;
    // The budget binds only the bot. Without one, the loop waits for an event or for the frame
    // callback to stop it.
    while (!reviveOffered && !finishedRun && (spent < budget || !bot)) {
      // Steering comes before the frame so that the bot's input is there when the frame runs.
      if (bot) bot->Steer(*c);
      if (!Frame(world, options, result)) break;
      ++spent;
      if (options.afterFrame) options.afterFrame();
      // Copied after each frame, so the totals below use the last counts seen even if the score
      // controller is gone by then.
      if (c->ScoreController) counts = c->ScoreController->Counts;
      if (c->GameplayState == GameplayState::Playing || c->GameplayState == GameplayState::End)
        result.levelSeconds = c->PlayingTime;
    }
    // The judgement counts are summed over the attempts, but score and rank are overwritten:
    // GameplayStatus is not reset between attempts, so its latest values already stand for the
    // whole run.
    result.perfect += counts.Perfect;
    result.great += counts.Great;
    result.cool += counts.Cool;
    if (c->ScoreController) result.landed += c->ScoreController->TileIndex - startTile;
    result.score = GameplayStatus::CurrentScore;
    result.rank = GameplayStatus::CurrentRank;
    if (finishedRun) {
      result.finished = true;
      break;
    }
    if (result.stopped) break;
    // A finish and a stop have been handled above, so without a revive offer the only way here is
    // a spent budget.
    if (!reviveOffered) {
      result.error = "the run did not end";
      break;
    }
    const int missed = GameplayStatus::CurrentTileIndex + 1;
    // Unload this run; the next copy resumes from the status the revive offer stored.
    auto unload = engine::SceneManager::UnloadSceneAsync(kSceneName);
    RunUntil(world, options, [&] { return !unload || unload->isDone(); }, result);
    // Tested after the unload and before counting, so with revives at 0 the first offer ends the
    // run, and with 2 the third one does.
    if (result.revives >= options.revives) {
      result.diedAtTile = missed;
      break;
    }
    ++result.revives;
  }
  // A finish, a stop or an error leaves the loop with the scene possibly still loaded. Its unload
  // is requested here without waiting for it to complete.
  if (engine::SceneManager::GetSceneByName(kSceneName)) engine::SceneManager::UnloadSceneAsync(kSceneName);
  // Its handlers point into this frame: they must not outlive it.
  engine::DestroyImmediate(listener);
  return result;
}

std::string ResultText(const AutoplayResult& r, double wallMs) {
  // World seconds per wall second: 120 s of world time in 4000 ms gives 30. A wall time of zero
  // reports 0 instead of dividing by it.
  const double speed = wallMs > 0 ? r.worldSeconds / (wallMs / 1000.0) : 0;
  char line[512];
  std::string out;
  std::snprintf(line, sizeof line, "%s (%s): %d tiles, landed %d (Perfect %d, Great %d, Cool %d)\n", r.song.c_str(),
                r.version.c_str(), r.tiles, r.landed, r.perfect, r.great, r.cool);
  out += line;
  std::snprintf(line, sizeof line, "score %d, rank %.2f, ", r.score, r.rank);
  out += line;
  if (r.finished) {
    out += "finished";
  } else {
    std::snprintf(line, sizeof line, "died at tile %d", r.diedAtTile.value_or(-1));
    out += line;
  }
  std::snprintf(line, sizeof line, " after %d revive%s\n", r.revives, r.revives == 1 ? "" : "s");
  out += line;
  std::snprintf(line, sizeof line, "%.2f s of level, %lld frames, %.0f ms wall, %.1fx real time\n", r.levelSeconds,
                r.frames, wallMs, speed);
  out += line;
  return out;
}

}  // namespace game

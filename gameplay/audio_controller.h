#pragma once
// AudioController: the run's song and the audio clock (AudioTime) from which the gameplay
// controller derives the level clock. The clock follows the player's heard position while the
// song sounds, rises through a silent lead-in when the run starts before the audio does, and runs
// on by frame time once the clip has ended (or when there is no clip at all).
#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/tween/tween.h"
#include "level/game_music_data.h"
#include "run/gameplay_child.h"

namespace game {

enum class AudioState : int { None = 0, Playing = 1, Paused = 2 };

class AudioController : public GameplayChildBatch {
 public:
  engine::AudioSource* AudioSource = nullptr;
  float AudioTime = 0;
  float Duration = 0;
  float Volume = 1;
  bool IsInitialized = false;
  bool StartAudioTime = false;
  game::AudioState AudioState = game::AudioState::None;

  void Initialize(std::shared_ptr<const engine::AudioClip> songClip);
  void SetTime(float value);
  void SetVolume(float value);
  // Silent until the range begins, faded in to its volume at its start, faded out after its end,
  // on the level clock.
  void SetVolume(const GameMusicData::SongRange& songRange);
  void StartPlay();
  void StopPlay();
  // Holds the song at the position last heard, and lets it go on from there; the clock follows
  // the player, so it stands still in between.
  void PausePlay();
  void ResumePlay();
  bool IsLeadingIn() const { return _delayAction.IsActive(); }

  // Stepped by the gameplay controller, in the run's frame order.
  void BatchedUpdate() override;

 private:
  void StartPlayer();

  engine::Tween _delayAction;
  bool _heldPlaying = false;
};

}  // namespace game

#pragma once
// AudioController: the run's song and the audio clock (AudioTime) from which the gameplay
// controller derives the level clock. This first form keeps the clock by frame time once playback
// starts; following the player's heard position, the lead-in and the fade schedule come next.
#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "gameplay/gameplay_child.h"
#include "level/game_music_data.h"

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
  void SetVolume(const GameMusicData::SongRange& songRange);
  void StartPlay();
  void StopPlay();

  void BatchedUpdate() override;
  DeclaredMethods DeclaredBatchedMethods() const override { return DeclareBatched<AudioController>({.HasUpdate = true}); }
};

}  // namespace game

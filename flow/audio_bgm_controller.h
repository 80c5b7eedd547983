#pragma once
// AudioBGMController: the menu music. It plays the selected song's demo clip in a cycle (fade in,
// play once, pause DelayPlayTime, start again), fades it out on request, owns the music switch
// and announces previews starting and stopping, which drive the spinning discs of the menus.
// Without configured audio entries it makes its one music source itself.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/ref.h"
#include "engine/tween/tween.h"
#include "framework/audio/base_audio_controller.h"
#include "framework/core/event_manager.h"
#include "framework/prefs/prefs.h"

namespace game {

class SongInfo;

class AudioBGMController : public KivBaseAudioController<AudioBGMController> {
 public:
  float DelayPlayTime = 2.0f;
  float TimeFadeVolume = 1.0f;

  static inline std::unique_ptr<KivBoolPref> BgSoundValue;
  static inline KivAudioComponent* BgKivAudioComponent = nullptr;
  static inline std::shared_ptr<SongInfo> currentSongInfo;
  static inline engine::Tween tweenFadeVolume;
  static inline engine::Tween tweenReplaySong;
  static inline std::function<void()> actionPlaySong;

  // Starts the cycle for SongController::PlayingSong (silently when the switch is off).
  static void PlayBGMSong();
  // Fades out (when music is on) and announces the stop.
  static void StopBGMSong();
  // With true the fade-out runs whatever the switch reads (it has just been turned off).
  static void StopBGMSong(bool bgValueChanged);
  // Drops the pending fade and restart; the sound already playing goes on.
  static void StopAllAction();
  // "" means any song.
  static bool IsPlayingBGMSong(std::string_view songName);

  void OnBGSoundValueChange(const Payload& payload);

 protected:
  void LoadInAwake() override;
  void OnDestroy() override;

 private:
  static void PlayCycle();
  static void FadeOutAndStop();
  // The loaded controller: its configuration times the fades; none while there is none.
  static inline engine::Ref<AudioBGMController> _live;
};

}  // namespace game

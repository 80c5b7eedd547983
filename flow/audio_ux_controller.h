#pragma once
// AudioUXController: the interface sounds (clicks, claims, unlocks, stars) and the vibration,
// with their two on/off switches. The sounds are ours, rendered by tools/songsynth at build time
// into the shipped data folder's Sounds/ (loaded by itself when no audio entries are configured).
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/ref.h"
#include "framework/audio/base_audio_controller.h"
#include "framework/core/event_manager.h"
#include "framework/prefs/prefs.h"

namespace game {

class AudioUXController : public KivBaseAudioController<AudioUXController> {
 public:
  // The names of the interface sounds, as the entries of Audios are named.
  static constexpr std::string_view Click = "Click";
  static constexpr std::string_view Claim = "Claim";
  static constexpr std::string_view Unlock = "Unlock";
  static constexpr std::string_view Star = "Star";

  static inline std::unique_ptr<KivBoolPref> UxSoundValue;
  static inline std::unique_ptr<KivBoolPref> VibrationValue;

  // One default vibration when the vibration switch is on.
  static void PlayVibration();
  // Plays the named interface sound from its start; nothing when sounds are off or it is unknown.
  static void PlaySound(std::string_view name);
  // The four sounds from the shipped data folder's Sounds/ (an entry without its file has no clip).
  static std::vector<Audio> LoadInterfaceSounds();

  void OnUXSoundValueChange(const Payload& payload);
  void OnVibrationValueChange(const Payload& payload);

 protected:
  void LoadInAwake() override;

 private:
  static inline engine::Ref<AudioUXController> _live;
};

}  // namespace game

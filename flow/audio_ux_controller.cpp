/*
 * Plays the interface sounds by name and vibrates on request, each gated by its own saved switch.
 * LoadInAwake has to run first: it creates both switches, gives each an event name and listens to
 * that same event. PlaySound and PlayVibration are static and work through the shared switches and
 * the live instance, so they do nothing while those are unset.
 */
#include "flow/audio_ux_controller.h"

#include <string>

#include "engine/audio/audio_decoder.h"
#include "engine/core/log.h"
#include "engine/fs/file_system.h"
#include "engine/device/haptics.h"
#include "framework/core/event_id.h"

namespace game {

void AudioUXController::LoadInAwake() {
  // Configured entries are kept as they are; the shipped sounds are not mixed into them.
  if (Audios.empty()) Audios = LoadInterfaceSounds();  // unconfigured: the shipped sounds
  KivBaseAudioController::LoadInAwake();
  _live = this;
  UxSoundValue = std::make_unique<KivBoolPref>("Audio_UXSoundValue", true);
  UxSoundValue->SetupEventDispatcher(std::string(KivEventID::Audio_UXSound));
  VibrationValue = std::make_unique<KivBoolPref>("Audio_VibrationValue", true);
  VibrationValue->SetupEventDispatcher(std::string(KivEventID::Audio_Vibration));
  // The handler sets the volumes only when its event arrives, so the stored switch is applied here
  // once for the start.
  SetVolumes(UxSoundValue->GetValue());
  KivEventManager::StartListening(KivEventID::Audio_UXSound, this, &AudioUXController::OnUXSoundValueChange);
  KivEventManager::StartListening(KivEventID::Audio_Vibration, this, &AudioUXController::OnVibrationValueChange);
}

void AudioUXController::PlayVibration() {
  if (VibrationValue && VibrationValue->GetValue()) engine::Haptics::Vibrate();
}

void AudioUXController::PlaySound(std::string_view name) {
  AudioUXController* self = _live.Get();
  if (!self || !UxSoundValue || !UxSoundValue->GetValue()) return;
  // The first control with a matching name plays and ends the search; later ones with the same
  // name are not reached.
  for (KivAudioComponent* control : self->AudioControls)
    if (control->AudioName == name) return control->Play(true);
}

std::vector<Audio> AudioUXController::LoadInterfaceSounds() {
  std::vector<Audio> audios;
  for (std::string_view name : {Click, Claim, Unlock, Star}) {
    Audio audio{.Name = std::string(name), .Clip = nullptr, .Volume = 0.8f, .Pitch = 1.0f};
    const auto path = engine::FileSystem::streamingAssetsPath() / "Sounds" / (audio.Name + ".wav");
    // A file that is missing or does not decode costs a warning, not the entry: it is still added
    // with a null clip, so the result keeps one entry per name, in list order.
    if (auto bytes = engine::FileSystem::ReadAllBytes(path)) {
      std::string error;
      audio.Clip = engine::DecodeAudio(audio.Name, *bytes, error);
      if (!audio.Clip) engine::Log::Warning("Interface sound " + path.string() + ": " + error);
    } else {
      engine::Log::Warning("Interface sound missing: " + path.string());
    }
    audios.push_back(std::move(audio));
  }
  return audios;
}

// Players expect the switch to act at once, not at the next launch.
void AudioUXController::OnUXSoundValueChange(const Payload& payload) { SetVolumes(PayloadAs<bool>(payload, true)); }

// Switching vibration on vibrates once, as a sample; switching it off stays still.
void AudioUXController::OnVibrationValueChange(const Payload&) { PlayVibration(); }

}  // namespace game

/*
 * Passes the global volume through to the current audio system's mixer; without a current system,
 * reading gives 1 and setting does nothing.
 */
#include "engine/audio/audio_listener.h"

#include "engine/audio/audio_system.h"

namespace engine {

float AudioListener::volume() {
  AudioSystem* system = AudioSystem::Current();
  return system ? system->mixer().masterVolume() : 1.0f;
}

void AudioListener::SetVolume(float volume) {
  if (AudioSystem* system = AudioSystem::Current()) system->mixer().SetMasterVolume(volume);
}

}  // namespace engine

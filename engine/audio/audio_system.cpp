/*
 * Ties the mixer to an output device and turns the device's playback reports into one heard time
 * per frame. The input-stage hook pumps the device first and samples the clock after, so a report
 * made by Pump counts in the same frame. A silent device is in place from construction on, and
 * UseDevice goes back to one when the new device does not start.
 */
#include "engine/audio/audio_system.h"

#include <string>

#include "engine/audio/null_audio_device.h"
#include "engine/core/log.h"
#include "engine/core/settings.h"

namespace engine {

AudioSystem::AudioSystem(World& world) : _world(world) {
  _offsetMs = Settings::Number("audioOffsetMs").value_or(0.0);
  _device = std::make_unique<NullAudioDevice>(world.clock());
  _mixer.SetListening(false);
  _device->Start(_mixer);
  world.AddStageHook(Stage::Input, [this] {
    _device->Pump();
    Sample();
  });
}

AudioSystem::~AudioSystem() {
  if (_device) _device->Stop();
}

AudioSystem* AudioSystem::Current() {
  World* w = World::Current();
  return w ? &w->Service<AudioSystem>() : nullptr;
}

void AudioSystem::UseDevice(std::unique_ptr<AudioDevice> device) {
  if (!device) return;
  // The old device stops before its reports and measured rate are dropped, since the new one may
  // use another time base.
  _device->Stop();
  _mixer.ForgetPlayback();
  _clock.ResetRate();
  _mixer.SetListening(device->listens());
  if (device->Start(_mixer)) {
    _device = std::move(device);
    Log::Info("Audio: output on " + std::string(_device->name()));
    return;
  }
  if (!_fallbackLogged) {
    std::string line = "Audio: no sound device (the " + std::string(device->name()) + " output could not start";
    if (!device->error().empty()) line += ": " + std::string(device->error());
    line += ")";
    Log::Warning(line + "; playing silently");
    _fallbackLogged = true;
  }
  _device = std::make_unique<NullAudioDevice>(_world.clock());
  _mixer.SetListening(false);
  _device->Start(_mixer);
}

void AudioSystem::Sample() {
  const AudioMixer::Playback p = _mixer.LatestPlayback();
  if (!p.reported) return;  // nothing heard yet: the clock stays at 0
  constexpr double kRate = AudioMixer::kSampleRate;
  const HeardClock::Report report{p.heardFrames / kRate, p.timestamp, p.renderedFrames / kRate};
  _clock.SetExactDevice(_device->isExact());
  const double heard = _clock.Sample(report, _device->Now());
  // With an offset of 40 ms, a clock at 2.000 s gives a heard time of 1.960 s.
  _heardTime = heard - _offsetMs / 1000.0;
  _mixer.SetHeardFrame(_heardTime * kRate);
}

}  // namespace engine

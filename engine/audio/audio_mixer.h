#pragma once
// AudioMixer: the voices of the audio sources, summed into float stereo at 48 kHz for the output
// device, and where each voice is in its clip as heard (not as rendered).
//
// Threads: the device calls Render and ReportPlayback from its own thread; everything else is the
// main thread's. Both sides share one mutex: main-thread calls hold it for a few field updates,
// Render for one buffer (a few microseconds). Render allocates nothing and never frees a clip:
// clips are released by main-thread calls only.
//
// Mixing policy: each voice is resampled from its clip's rate to 48 kHz with linear interpolation
// (pitch scales the step), multiplied by its volume and summed; the sum times the master volume is
// clamped to [-1, 1] (an overfull mix distorts instead of wrapping; sources leave headroom).
// Mono clips feed both channels; of clips with more than two channels the first two are used.
//
// Streamed clips: while a listening device renders, each voice playing one decodes it through an
// AudioStream of its own. When nothing listens (the null device), Advance moves every voice on
// exactly as Render would, without mixing or decoding anything.
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_stream.h"

namespace engine {

class AudioMixer {
 public:
  static constexpr int kSampleRate = 48000;
  static constexpr int kChannels = 2;
  static constexpr int kMaxVoices = 128;
  using VoiceId = int;  // -1: none

  AudioMixer();

  // --- Main thread ---
  // A free voice (stopped, no clip, volume 1, pitch 1), or -1 when all are taken.
  VoiceId Acquire();
  void Release(VoiceId id);

  // Assigning a clip stops the voice and rewinds it.
  void SetClip(VoiceId id, std::shared_ptr<const AudioClip> clip);
  void SetVolume(VoiceId id, float volume);
  // Pitch below 0 counts as 0 (frozen). A change while playing continues from the heard position.
  void SetPitch(VoiceId id, float pitch);
  void SetLoop(VoiceId id, bool loop);

  // Plays from the current position; a voice already playing restarts from the beginning.
  void Play(VoiceId id);
  // Keeps the heard position, so UnPause resumes with what was last heard.
  void Pause(VoiceId id);
  void UnPause(VoiceId id);
  // Stops and rewinds to 0.
  void Stop(VoiceId id);
  // To a position in clip frames (clamped to the clip); a playing voice continues from there.
  void Seek(VoiceId id, double clipFrame);

  struct VoiceStatus {
    bool playing = false;  // true from Play until the end of the clip has been heard
    double clipFrame = 0;  // heard position in the clip, fractional
  };
  VoiceStatus Status(VoiceId id);
  // For tests and tools: waits (up to `seconds`) until a streamed voice has `frames` frames
  // decoded from where it last started, or its clip ends before. True at once without a stream.
  bool WaitForStream(VoiceId id, int64_t frames, double seconds);

  // Whether the device renders for a listener. Without one, streamed clips are not decoded.
  void SetListening(bool listening);
  bool listening() const { return _listening; }

  void SetMasterVolume(float volume);
  float masterVolume() const { return _masterVolume; }

  // The heard output position (frames since the mixer began), set by the clock once per frame.
  void SetHeardFrame(double frame) { _heardFrame = frame; }
  double heardFrame() const { return _heardFrame; }

  // The latest device report, for the clock.
  struct Playback {
    int64_t heardFrames = 0;     // rendered minus what the device still held
    int64_t renderedFrames = 0;  // at the time of the report
    double timestamp = 0;        // on the device's time base
    bool reported = false;
  };
  Playback LatestPlayback();
  // Drops the last report (a new device reports on another time base).
  void ForgetPlayback();

  // --- Device thread ---
  // Fills frames x 2 interleaved samples.
  void Render(float* out, int frames);
  // What Render does to the voices and the output position, for a device nobody listens to.
  void Advance(int frames);
  // After Render: the device still holds bufferedFrames of what it was given (not yet heard), as
  // of timestamp on its own time base.
  void ReportPlayback(int64_t bufferedFrames, double timestamp);

 private:
  enum class State : uint8_t { Free, Stopped, Playing, Paused, Ended };
  struct Voice {
    State state = State::Free;
    bool startPending = false;  // Render anchors it at its next block
    bool loop = false;
    float volume = 1;
    float pitch = 1;
    std::shared_ptr<const AudioClip> clip;
    double position = 0;  // clip frames: the next to render, or where playback resumes
    // The heard position follows from the anchor: output frame anchorOut played clip frame
    // anchorClip, and each output frame since moves the clip on by step.
    int64_t anchorOut = 0;
    double anchorClip = 0;
    double step = 1;
    int64_t renderedSinceAnchor = 0;
    int64_t endOut = 0;  // output frame where an Ended voice ran out of samples
    // A streamed clip's decoding, and the line frame of clip frame 0 of the lap being played.
    std::shared_ptr<AudioStream> stream;
    int64_t lapBase = 0;
  };

  Voice* Get(VoiceId id);
  double HeardClipFrame(const Voice& v) const;
  void Settle(Voice& v);
  // Marks the voice to start at its position at the next block, its stream with it.
  void Restart(Voice& v);
  void BeginBlock(Voice& v, int64_t blockStart);
  void MixVoice(Voice& v, float* out, int frames, int64_t blockStart);
  void MixStreamed(Voice& v, float* out, int frames, int64_t blockStart);
  void AdvanceVoice(Voice& v, int frames, int64_t blockStart);

  std::mutex _lock;
  std::vector<Voice> _voices;
  float _masterVolume = 1;
  bool _listening = true;
  double _heardFrame = 0;
  int64_t _rendered = 0;
  Playback _playback;
};

}  // namespace engine

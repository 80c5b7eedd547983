#include "engine/audio/sdl_audio_device.h"

#include <SDL.h>
#include <dlfcn.h>

#include <chrono>

#include "engine/audio/audio_mixer.h"

namespace engine {

namespace {
double SteadySeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Without a sound card, SDL's ALSA backend makes libasound print eight lines of configuration
// errors to stderr while it looks for one; the failure is reported once, in our own log. While a
// device opens, libasound's error handler (snd_lib_error_set_handler) is a silent one. libasound
// is the one SDL loads itself, so it is only looked up, never a dependency of ours.
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int err, const char* fmt, ...);
void SilentAlsaError(const char*, int, const char*, int, const char*, ...) {}

class QuietAlsa {
 public:
#ifdef __EMSCRIPTEN__
  QuietAlsa() {}  // the page's sound is Web Audio: no ALSA, and no libraries to load
#else
  QuietAlsa() {
    _library = dlopen("libasound.so.2", RTLD_LAZY | RTLD_NOLOAD);
    if (!_library) _library = dlopen("libasound.so.2", RTLD_LAZY);
    if (_library) _set = reinterpret_cast<SetHandler>(dlsym(_library, "snd_lib_error_set_handler"));
    if (_set) _set(&SilentAlsaError);
  }
  ~QuietAlsa() {
    if (_set) _set(nullptr);  // libasound's own handler again
    if (_library) dlclose(_library);
  }
#endif
  QuietAlsa(const QuietAlsa&) = delete;
  QuietAlsa& operator=(const QuietAlsa&) = delete;

 private:
  using SetHandler = int (*)(AlsaErrorHandler);
  void* _library = nullptr;
  SetHandler _set = nullptr;
};
}  // namespace

SdlAudioDevice::SdlAudioDevice() : SdlAudioDevice(SteadySeconds) {}

SdlAudioDevice::SdlAudioDevice(TimeSource now) : _now(now ? std::move(now) : TimeSource(SteadySeconds)) {}

SdlAudioDevice::~SdlAudioDevice() { Stop(); }

bool SdlAudioDevice::Start(AudioMixer& mixer) {
  Stop();
  _error.clear();
  QuietAlsa quiet;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    _error = SDL_GetError();
    return false;
  }
  _subsystem = true;
  SDL_AudioSpec want{};
  want.freq = AudioMixer::kSampleRate;
  want.format = AUDIO_F32SYS;
  want.channels = AudioMixer::kChannels;
  want.samples = kBufferFrames;
  want.callback = &SdlAudioDevice::Callback;
  want.userdata = this;
  // No allowed changes: SDL converts to whatever the hardware takes, so the mixer always renders
  // its own format and the callback always asks for 512 frames.
  SDL_AudioSpec have{};
  _mixer = &mixer;
  _device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (_device == 0) {
    _error = SDL_GetError();
    Stop();
    return false;
  }
  if (const char* d = SDL_GetCurrentAudioDriver()) _driver = d;
  SDL_PauseAudioDevice(_device, 0);
  return true;
}

void SdlAudioDevice::Stop() {
  // Closing waits for a running callback, so the mixer is untouched once this returns.
  if (_device != 0) SDL_CloseAudioDevice(_device);
  _device = 0;
  _mixer = nullptr;
  _driver.clear();
  if (_subsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  _subsystem = false;
}

void SdlAudioDevice::Callback(void* self, uint8_t* stream, int bytes) {
  auto* d = static_cast<SdlAudioDevice*>(self);
  const int frames = bytes / static_cast<int>(sizeof(float) * AudioMixer::kChannels);
  d->_mixer->Render(reinterpret_cast<float*>(stream), frames);
  // SDL says nothing about the queue behind this buffer, so what is held is the buffer itself.
  d->_mixer->ReportPlayback(frames, d->_now());
}

}  // namespace engine

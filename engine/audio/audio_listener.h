#pragma once
// AudioListener: the global volume of the current world's output (all sources at once).
namespace engine {

class AudioListener {
 public:
  static float volume();
  static void SetVolume(float volume);  // 0 silences; values above 1 amplify (and may clip)
};

}  // namespace engine

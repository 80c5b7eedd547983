#pragma once
// The interface sounds of the menus, synthesised like the songs so nothing recorded is shipped:
// a short click, a coin claim, an unlock fanfare and a star chime, each well under a second.
#include <string>
#include <vector>

#include "tools/songsynth/renderer.h"

namespace songsynth {

struct UiSound {
  std::string name;  // the file is name + ".wav"
  StereoPcm pcm;
};

std::vector<UiSound> RenderUiSounds(int sampleRate = 48000);

}  // namespace songsynth

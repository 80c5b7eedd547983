#pragma once
// Composer: turns a recipe into a composition — chords per bar, drum patterns per groove and
// section, bass lines, voiced pads, a seeded hook melody whose accents the drums reinforce.
#include "tools/songsynth/composition.h"
#include "tools/songsynth/recipe.h"

namespace songsynth {

Composition Compose(const Recipe& recipe);

}  // namespace songsynth

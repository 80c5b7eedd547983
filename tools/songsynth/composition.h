#pragma once
// Composition: a song as timed note events per voice, its sections and the moments the level is
// built from. Written by the composer, read by the renderer and the level writer alike, so the
// level follows exactly what is heard.
#include <string>
#include <vector>

#include "tools/songsynth/recipe.h"

namespace songsynth {

enum class Voice { Kick, Snare, Clap, ClosedHat, OpenHat, Crash, Riser, Bass, Pad, Lead, Arp };

// Whether a hit is one the music stresses (a tile candidate) and how strongly.
enum class Stress { None, Beat, Accent };

struct NoteEvent {
  Voice voice;
  double time;    // seconds from the start of the audio
  double length;  // seconds
  int pitch = 0;  // MIDI note; drums ignore it
  float velocity = 1;
  Stress stress = Stress::None;
  bool impact = false;  // a drop hit: kick with crash at the head of a drop phrase
};

struct Section {
  SectionKind kind;
  int firstBar;
  int bars;
  double start;  // seconds
  double end;
};

struct Composition {
  std::string title;
  std::string author;
  double tempo = 120;
  double beatSeconds = 0.5;
  double barSeconds = 2;
  std::vector<Section> sections;
  std::vector<NoteEvent> events;  // ordered by time
  double musicEnd = 0;      // end of the last bar
  double length = 0;        // audio length, with the last ring-out
  double fadeInEnd = 0;     // the audio rises from silence over [0, fadeInEnd]
  double fadeOutStart = 0;  // and falls to silence over [fadeOutStart, length]
  MoodParams mood;
  LeadSound lead = LeadSound::Saw;
  bool pumpInDrops = false;

  const Section* SectionAt(double time) const;
};

}  // namespace songsynth

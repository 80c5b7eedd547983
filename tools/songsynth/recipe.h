#pragma once
// Recipe: the few choices a song is composed from (tempo, key, chords, form, sound, seed),
// read from a small JSON file in tools/songsynth/recipes/.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace songsynth {

enum class SectionKind { Intro, Verse, Build, Drop, Break, Outro };
enum class Groove { Four, Backbeat, Halftime, Breakbeat };
enum class LeadSound { Saw, Square, Pluck, Bell };

struct SectionPlan {
  SectionKind kind;
  int bars;
};

// A chord as semitones above the key's tonic (root first).
struct Chord {
  int root = 0;
  std::vector<int> tones;  // offsets from the root
};

// How a mood colours the sound; named moods keep recipes short.
struct MoodParams {
  float brightness = 0.5f;  // filter openness of pads, bass and lead
  float reverb = 0.3f;      // send level to the room
  float pump = 0.0f;        // sidechain depth of pads and bass under the kick in drops
  float padLevel = 0.5f;
};

struct Recipe {
  std::string id;
  std::string title;
  std::string author;
  std::string category;  // "POP", "EDM" or "MORE"
  bool builtin = false;
  double tempo = 120;
  int tonic = 57;  // MIDI note of the key's tonic, in the octave below middle C
  bool minor = false;
  std::string keyName;
  std::string mood;
  MoodParams moodParams;
  Groove groove = Groove::Four;
  LeadSound lead = LeadSound::Saw;
  double swing = 0;  // 0 straight; 0.33 a triplet feel for the off-beat eighths
  std::vector<Chord> progression;       // one chord per bar, repeated
  std::vector<Chord> verseProgression;  // for verses and breaks; the main one when empty
  std::vector<SectionPlan> sections;
  std::uint64_t seed = 1;

  double BeatSeconds() const { return 60.0 / tempo; }
  int TotalBars() const;
};

// Throws std::runtime_error with a readable reason on a malformed recipe.
Recipe ParseRecipe(const std::string& jsonText);
Recipe LoadRecipe(const std::filesystem::path& path);

const char* SectionName(SectionKind kind);
bool IsCalm(SectionKind kind);

}  // namespace songsynth

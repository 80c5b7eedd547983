#pragma once
// OnsetTextBuilder: writes onset texts (header fields and marks, pieces percent-encoded so that
// separators inside names survive). SyntheticOnsetText composes a plausible level from a seed,
// for tests, benchmarks and fuzzing seeds.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class OnsetTextBuilder {
 public:
  OnsetTextBuilder(float bpm, float audioStartTime, float runDuration, std::string songName, std::string authorName);
  OnsetTextBuilder& Mark(std::string name, std::vector<std::string> columns);
  // One row of the last mark.
  OnsetTextBuilder& Row(std::vector<std::string> cells);
  std::string Build() const;

  // The shortest text that reads back as the same float.
  static std::string Number(float value);
  // Percent-encodes the separators "|&#,", "%", "+" and white space; everything else stays.
  static std::string EncodePiece(std::string_view piece);

 private:
  struct MarkText {
    std::string name;
    std::vector<std::string> columns;
    std::vector<std::string> cells;
  };
  std::string _header;
  std::vector<MarkText> _marks;
};

struct SyntheticSong {
  float seconds = 60;
  float bpm = 120;
  uint64_t seed = 1;
  float halfBeatChance = 0.1f;  // an extra onset between two beats
};

// Onsets on most beats and some half-beats, switches every few beats with some bursts on
// consecutive beats, colour changes every 16 beats, highlight ranges over drop sections, a song range.
std::string SyntheticOnsetText(const SyntheticSong& song);

}  // namespace game

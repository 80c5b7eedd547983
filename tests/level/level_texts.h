/*
 * Builds levels for the tests without hand-written onset texts. A TextRecipe is written out by
 * MakeText and parsed by MakeLevel, so a test level passes through the same parser as any other
 * text; LevelFromText takes a raw text instead. Xs and SetXs read and preset the lateral tile
 * positions around a layout step.
 */
#pragma once
// Small onset texts for the level tests.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "level/game_music_data.h"
#include "level/onset_text_builder.h"

namespace game::test {

// Empty onsets or switches still write their mark, only without rows; clear tileMark or switchMark
// to leave the mark out. Highlights have no such flag: an empty list omits theirs.
struct TextRecipe {
  float bpm = 120;
  std::vector<float> onsets{};
  std::vector<std::pair<float, int>> switches{};  // timestamp, type
  std::vector<std::pair<float, float>> highlights{};
  bool songRange = true;
  bool tileMark = true;
  bool switchMark = true;
};

inline std::string MakeText(const TextRecipe& s) {
  auto N = OnsetTextBuilder::Number;
  OnsetTextBuilder b(s.bpm, 0, 60, "Test", "Tests");
  if (s.tileMark) {
    b.Mark("Tile", {"timestamp", "action", "colorChange", "dropBeat"});
    for (float t : s.onsets) b.Row({N(t), "0", "0", "0"});
  }
  if (s.switchMark) {
    b.Mark("Switch", {"timestamp", "type"});
    for (auto [t, type] : s.switches) b.Row({N(t), std::to_string(type)});
  }
  if (!s.highlights.empty()) {
    b.Mark("High Light Range", {"timestamp", "length"});
    for (auto [t, l] : s.highlights) b.Row({N(t), N(l)});
  }
  if (s.songRange) {
    b.Mark("Song Range", {"timestamp", "scaleVolume", "startBeginLength", "length", "endStopLength"});
    b.Row({"0.5", "0.8", "1", "30", "2"});
  }
  return b.Build();
}

inline GameMusicData MakeLevel(const TextRecipe& s) { return GameMusicData(OnsetRawData::Parse(MakeText(s)).data); }

// Only the data of the parse result is used, so the text has to be one that parses.
inline GameMusicData LevelFromText(const std::string& text) { return GameMusicData(OnsetRawData::Parse(text).data); }

// Onsets every `step` seconds from `first`, `count` of them.
inline std::vector<float> Evenly(float first, float step, int count) {
  std::vector<float> out;
  // Multiplying instead of adding up keeps rounding errors from growing along the list.
  for (int i = 0; i < count; ++i) out.push_back(first + step * static_cast<float>(i));
  return out;
}

inline std::vector<float> Xs(const GameMusicData& level) {
  std::vector<float> out;
  for (const auto& t : *level.DataTiles) out.push_back(t.xPosition);
  return out;
}

// Stops at the shorter of the two lists; tiles beyond xs keep their position.
inline void SetXs(GameMusicData& level, const std::vector<float>& xs) {
  for (size_t i = 0; i < xs.size() && i < level.DataTiles->size(); ++i) (*level.DataTiles)[i].xPosition = xs[i];
}

}  // namespace game::test

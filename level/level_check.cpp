/*
 * Returns the first reason a level cannot be played, or nothing when it passes all tests. The
 * tests run in a fixed order: the tile limit from the settings, the tempo and audio start, then
 * tiles, switches, song range and highlight ranges. The order matters, as an optional part is read
 * only after it was found set. The level itself is not changed.
 */
#include "level/level_check.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/settings.h"

namespace game {

namespace {
std::string Row(size_t i) { return std::to_string(i + 1); }
}  // namespace

// Clamped to 1 and up, so a setting of 0 or -5 allows one tile; the upper bound keeps the cast to
// int in range.
int MaxTiles() {
  const long long limit = engine::Settings::Integer(kMaxTilesSetting).value_or(kDefaultMaxTiles);
  return static_cast<int>(std::clamp<long long>(limit, 1, std::numeric_limits<int>::max()));
}

std::optional<std::string> FindUnplayableReason(const GameMusicData& level) {
  // First: a run sets up memory for every tile, so a huge level is refused before that.
  if (level.TileCount() > MaxTiles())
    return "the level has " + std::to_string(level.TileCount()) + " tiles, more than the limit of " +
           std::to_string(MaxTiles()) + " (the setting \"" + kMaxTilesSetting + "\")";
  const OnsetRawData& raw = *level.RawData;
  // A tempo of 0 makes the beat infinitely long; the lengths derived from it would be useless.
  if (!(raw.Bpm() > 0) || !std::isfinite(raw.Bpm())) return "the tempo must be a positive number of beats per minute";
  if (!std::isfinite(raw.AudioStartTime())) return "the audio start time is not a number";

  if (!level.DataTiles) return "the text has no \"Tile\" mark";
  const auto& tiles = *level.DataTiles;
  for (size_t i = 1; i < tiles.size(); ++i) {
    // Tested before the order, since a comparison with NaN is false and such a row would pass the
    // next test. Tile i is reported as row i, with tile 0 counting as no row.
    if (!std::isfinite(tiles[i].timestamp)) return "\"Tile\" row " + Row(i - 1) + " has no valid time";
    if (tiles[i].timestamp < tiles[i - 1].timestamp)
      return "\"Tile\" row " + Row(i - 1) + " is earlier than the one before it (onsets must be in ascending time)";
  }

  if (!level.DataSwitches) return "the text has no \"Switch\" mark";
  if (level.DataSwitches->empty()) return "the \"Switch\" mark has no rows";
  const auto& switches = *level.DataSwitches;
  for (size_t i = 0; i < switches.size(); ++i) {
    if (!std::isfinite(switches[i].timestamp)) return "\"Switch\" row " + Row(i) + " has no valid time";
    if (switches[i].tileIndex < 1)
      return "\"Switch\" row " + Row(i) + " lies nearer to time 0 than to any onset";
  }

  if (!level.DataSongRange) return "the text has no \"Song Range\" mark";
  const OnsetRawData::Mark* songRange = raw.GetMark("Song Range");
  if (!songRange || songRange->GetValueVariableCount() == 0) return "the \"Song Range\" mark has no rows";
  const auto& r = *level.DataSongRange;
  for (float v : {r.timestamp, r.scaleVolume, r.startBeginLength, r.length, r.endStopLength})
    if (!std::isfinite(v)) return "the \"Song Range\" row has a value that is not a number";

  // Highlight ranges are optional: a level without them passes.
  if (level.DataHighLightRanges)
    for (size_t i = 0; i < level.DataHighLightRanges->size(); ++i) {
      const auto& h = (*level.DataHighLightRanges)[i];
      if (!std::isfinite(h.timestamp) || !std::isfinite(h.length))
        return "\"High Light Range\" row " + Row(i) + " has a value that is not a number";
    }
  return std::nullopt;
}

}  // namespace game

/*
 * Turns the marks of a parsed level text into tiles, switches, switch groups, the song range and
 * highlight ranges, all in the constructor. Tiles are built before switches are placed and
 * highlight ends resolved, because both look up tile indexes by time; switch groups come after the
 * switches and compare the durations of neighbouring tiles. A mark the text lacks leaves its data
 * unset, and the lookups allow for missing tiles. The last functions turn switch speeds into
 * weighted ranges and draw values from them.
 */
#include "level/game_music_data.h"

#include <algorithm>
#include <cmath>

#include "engine/core/random.h"
#include "framework/util/func_string.h"

namespace game {

namespace {

float CellFloat(const OnsetRawData::Mark& mark, const char* column, int row) {
  return KivFuncString::ParseFloat(mark.GetValue(column, row));
}

// One column of a mark, looked up once for all its rows.
struct Column {
  // Held by reference, so a Column must not outlive its mark.
  const OnsetRawData::Mark& mark;
  int index;
  Column(const OnsetRawData::Mark& m, const char* name) : mark(m), index(m.GetVariableIndex(name)) {}
  float Float(int row) const { return KivFuncString::ParseFloat(mark.GetValue(index, row)); }
  int Int(int row) const { return KivFuncString::ParseInt(mark.GetValue(index, row)); }
};

// Parsed on first use, then shared by the objects built from a null pointer, so the constructor
// can read RawData without a check.
const std::shared_ptr<const OnsetRawData>& EmptyText() {
  static const std::shared_ptr<const OnsetRawData> empty = OnsetRawData::Parse("|||||").data;
  return empty;
}

}  // namespace

// The flip chooser's running weights are 0, 0, 0.5, 1, 1: a draw above 0 and up to 0.5 gives 1,
// and a higher one up to 1 gives 2.
GameMusicData::GameMusicData(std::shared_ptr<const OnsetRawData> rawData)
    : RawData(rawData ? std::move(rawData) : EmptyText()),
      _randomFlipClamped(std::vector<int>{0, 1, 2, 3}, std::vector<float>{0.0f, 0.5f, 0.5f, 0.0f}) {
  const OnsetRawData& raw = *RawData;

  if (const auto* mark = raw.GetMark("High Light Range")) {
    DataHighLightRanges.emplace();
    const Column timestamp(*mark, "timestamp"), length(*mark, "length");
    for (int r = 0; r < mark->GetValueVariableCount(); ++r)
      DataHighLightRanges->push_back({timestamp.Float(r), length.Float(r), 0, 0});
  }

  if (const auto* mark = raw.GetMark("Song Range")) {
    // Without rows every cell reads as "" and so as 0.
    DataSongRange = SongRange{CellFloat(*mark, "timestamp", 0), CellFloat(*mark, "scaleVolume", 0),
                              CellFloat(*mark, "startBeginLength", 0), CellFloat(*mark, "length", 0),
                              CellFloat(*mark, "endStopLength", 0)};
  }

  if (const auto* mark = raw.GetMark("Tile")) {
    auto& tiles = DataTiles.emplace();
    tiles.reserve(static_cast<size_t>(mark->GetValueVariableCount()) + 1);
    // It shifts the rows by one: row r of the mark becomes tile r + 1.
    tiles.push_back(Tile{});  // the start tile
    const Column timestamp(*mark, "timestamp"), action(*mark, "action"), colorChange(*mark, "colorChange"),
        dropBeat(*mark, "dropBeat");
    for (int r = 0; r < mark->GetValueVariableCount(); ++r)
      tiles.push_back({timestamp.Float(r), action.Int(r), colorChange.Int(r), dropBeat.Int(r), 0, 0, 0});
    for (size_t i = 0; i < tiles.size(); ++i) {
      // Written as a negated >= so that a NaN time also counts as out of order and turns the
      // binary search off.
      if (i > 0 && !(tiles[i].timestamp >= tiles[i - 1].timestamp)) _tilesAscending = false;
      tiles[i].tileIndex = static_cast<int>(i);
      // A tile lasts until the next one starts; the last has no next and gets 100 beats.
      tiles[i].duration =
          i + 1 < tiles.size() ? tiles[i + 1].timestamp - tiles[i].timestamp : raw.BeatDuration() * 100;
    }
  }

  if (const auto* mark = raw.GetMark("Switch")) {
    auto& switches = DataSwitches.emplace();
    const Column timestamp(*mark, "timestamp"), type(*mark, "type");
    // Carries the search position from row to row, so switches listed in time order need not
    // search from the first tile.
    size_t from = 0;
    for (int r = 0; r < mark->GetValueVariableCount(); ++r) {
      float t = timestamp.Float(r);
      switches.push_back({t, type.Int(r), GetIndexWithTimestamp(t, from), 0});
    }
  }

  // Switch groups: runs of siblings. A list without switches has no group.
  if (DataSwitches && !DataSwitches->empty()) {
    const auto& switches = *DataSwitches;
    // Groups are inclusive index ranges that together cover the whole list. If switches 0, 1 and 2
    // are siblings in turn but 2 and 3 are not, the groups are 0-2 and 3-3.
    DataSwitchGroups.push_back({0, 0});
    for (size_t i = 0; i + 1 < switches.size(); ++i) {
      if (IsSibling(switches[i], switches[i + 1]))
        DataSwitchGroups.back().toIndex = static_cast<int>(i + 1);
      else
        DataSwitchGroups.push_back({static_cast<int>(i + 1), static_cast<int>(i + 1)});
    }
  }

  if (DataHighLightRanges)
    for (auto& h : *DataHighLightRanges) {
      h.fromTileIndex = GetIndexWithTimestamp(h.timestamp);
      h.toTileIndex = GetIndexWithTimestamp(h.timestamp + h.length);
    }
}

int GameMusicData::GetIndexWithTimestamp(float timestamp) const {
  size_t from = 0;
  return GetIndexWithTimestamp(timestamp, from);
}

// Gives the index of the tile nearest in time, clamped to the first and last tile. The position in
// from is only a starting hint: it affects speed, not the result, and is updated only by the
// search over ascending tiles.
int GameMusicData::GetIndexWithTimestamp(float timestamp, size_t& from) const {
  if (!DataTiles || DataTiles->empty()) return 0;
  const auto& tiles = *DataTiles;
  if (timestamp <= tiles.front().timestamp) return 0;
  const int last = static_cast<int>(tiles.size()) - 1;
  if (timestamp >= tiles.back().timestamp) return last;
  // The first tile at or after the time; the text should list onsets in order, but may not.
  auto atOrAfter = [&](const Tile& t) { return t.timestamp >= timestamp; };
  auto before = [&](const Tile& t) { return !atOrAfter(t); };
  auto it = tiles.end();
  if (!_tilesAscending) {
    // Without ascending times a binary search has no meaning, so this scans for the first match.
    it = std::find_if(tiles.begin(), tiles.end(), atOrAfter);
  } else {
    // Times asked in order are found by galloping on from the last answer, not from the start.
    size_t low = from < tiles.size() && before(tiles[from]) ? from : 0, step = 1, high = low + 1;
    // The step doubles until a probe is no longer before the time: from 10 it tries 11, 13, 17,
    // 25. The answer then lies between low and high.
    while (high < tiles.size() && before(tiles[high])) {
      low = high;
      step *= 2;
      high = low + step;
    }
    // The last leap may pass the end of the list, so high is clamped here.
    it = std::partition_point(tiles.begin() + static_cast<std::ptrdiff_t>(low),
                              tiles.begin() + static_cast<std::ptrdiff_t>(std::min(high, tiles.size())), before);
    from = static_cast<size_t>(it - tiles.begin());
  }
  // NaN compares false everywhere and finds no tile: take the start tile.
  if (it == tiles.end() || it == tiles.begin()) return 0;
  // The time lies between tiles i - 1 and i, and its fraction of that gap decides which is nearer.
  // With tile 3 at 1.0 s and tile 4 at 2.0 s, 1.4 s gives 3.4 and so 3; 1.5 s gives 3.5, a tie
  // that goes to the even 4.
  const int i = static_cast<int>(it - tiles.begin());
  float f = (timestamp - tiles[i - 1].timestamp) / (tiles[i].timestamp - tiles[i - 1].timestamp);
  f = f >= 0 ? std::min(f, 1.0f) : 0.0f;  // also maps a NaN (from NaN tile times) to 0
  // The default rounding mode rounds ties to even.
  return static_cast<int>(std::nearbyint(static_cast<float>(i - 1) + f));
}

// Onsets count from 1, as tile 0 is the start tile. With 6 tiles, onsets 1 to 4 give their own
// times, and 5 or more give the time of tile 4.
float GameMusicData::OnsetIndexToTime(int onsetIndex) const {
  if (onsetIndex < 1 || !DataTiles || DataTiles->empty()) return 0;
  const int count = TileCount();
  if (onsetIndex < count - 1) return (*DataTiles)[static_cast<size_t>(onsetIndex)].timestamp;
  return (*DataTiles)[static_cast<size_t>(std::max(count - 2, 0))].timestamp;
}

int GameMusicData::TileDirection(int index) const {
  if (index <= 0 || index >= TileCount()) return 0;
  float a = X(index), b = X(index - 1);
  // A sideways difference under 0.01 counts as no change, so rounding noise gives no direction.
  if (std::fabs(a - b) < 0.01f) return 0;
  return a > b ? 1 : -1;
}

bool GameMusicData::IsSibling(const Switch& s1, const Switch& s2) const {
  if (s1.tileIndex == 0 || s2.tileIndex == 0) return false;
  if (std::abs(s1.tileIndex - s2.tileIndex) != 1) return false;
  if (s1.type != s2.type) return false;
  const int count = TileCount();
  // Keeps the three tile reads below inside the list, and rules out missing tiles.
  if (s1.tileIndex < 1 || s2.tileIndex < 1 || s1.tileIndex >= count || s2.tileIndex >= count) return false;
  const auto& tiles = *DataTiles;
  // For s2 right after s1, d1 is the gap leading to s1's tile, d2 the gap between the two and d3
  // the gap after s2's tile.
  float d1 = tiles[static_cast<size_t>(s1.tileIndex - 1)].duration;
  float d2 = tiles[static_cast<size_t>(s2.tileIndex - 1)].duration;
  float d3 = tiles[static_cast<size_t>(s2.tileIndex)].duration;
  // The first two gaps must match within 15 %, while d2 need only stay under 1.25 times d3. Gaps
  // of 0.45, 0.5 and 2 pass; with 0.3 as the last, the ratio is 1.67 and they fail.
  return std::fabs(1 - d1 / d2) < 0.15f && std::fabs(d2 / d3) < 1.25f;
}

GameMusicData::BladeAutoGenerate::RandomRange GameMusicData::BladeAutoGenerate::FromSpeed(
    const TileSwitchParam::SwitchSpeed& s) {
  // A speed of 10 with a noise range of 2 becomes the range 8 to 12, weighted by randomRatio.
  return {{s.speed - s.noiseRange, s.speed + s.noiseRange}, s.randomRatio};
}

FrequencyArray<GameMusicData::BladeAutoGenerate::RandomRange> GameMusicData::BladeAutoGenerate::GetRandom(
    const std::vector<RandomRange>& ranges) {
  std::vector<FrequencyArray<RandomRange>::Element> elements;
  elements.reserve(ranges.size());
  for (const RandomRange& r : ranges) elements.push_back({r.ratio, r});
  return FrequencyArray<RandomRange>(std::move(elements));
}

FrequencyArray<GameMusicData::BladeAutoGenerate::RandomRange> GameMusicData::BladeAutoGenerate::GetRandom(
    const std::vector<TileSwitchParam::SwitchSpeed>& speeds) {
  std::vector<RandomRange> ranges;
  ranges.reserve(speeds.size());
  for (const auto& s : speeds) ranges.push_back(FromSpeed(s));
  return GetRandom(ranges);
}

float GameMusicData::BladeAutoGenerate::DrawValue(FrequencyArray<RandomRange>& chooser) {
  // Two separate draws: the first picks a range by weight, the second a point inside it. In the
  // range 8 to 12 a second draw of 0.25 gives 9.
  RandomRange r = chooser.GetRandomValue();
  return r.range.first + (r.range.second - r.range.first) * engine::Random::value();
}

}  // namespace game

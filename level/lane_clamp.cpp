// GameMusicData's last layout step: folding the drifting path back into the lane and laying the
// flip figures on steady stretches of the beat.
#include <algorithm>
#include <cmath>

#include "engine/core/random.h"
#include "level/game_music_data.h"

namespace game {

void GameMusicData::ClampXPosition(float freeTime, float range) {
  if (!DataTiles || DataTiles->empty()) return;
  std::vector<float> timestamps;
  timestamps.reserve(DataTiles->size());
  for (const Tile& t : *DataTiles) timestamps.push_back(t.timestamp);
  auto groups = FuncMusicData::Grouping(timestamps);
  auto steady = FuncMusicData::GroupFilter(groups, timestamps, RawData->BeatDuration(), 2);
  FlipClampedIndices figures = CalculateFlipClampedIndex(steady);
  ClampXPosition(freeTime, range, figures.flipClamped, figures.sideSetMid, figures.midSetMid);
}

// Walks the tiles once in index order; a flip or shift also maps all the later tiles, so their
// steps keep their widths. The stored xPosition of those tiles lags behind the pending map until
// the final settle, so positions are read and written through XAt and SetX.
void GameMusicData::ClampXPosition(float freeTime, float range, const std::vector<int>& flipClampedIndex,
                                   const std::vector<int>& sideSetMidIndex, const std::vector<int>& midSetMidIndex) {
  const int count = TileCount();
  if (count == 0) return;
  _clamping = true;
  SetX(0, std::clamp(XAt(0), -range, range));

  // Figure kind starting at each tile; the first list that names a tile wins.
  enum : unsigned char { None, FlipClamped, SideSetMid, MidSetMid };
  std::vector<unsigned char> figure(static_cast<size_t>(count), None);
  auto mark = [&](const std::vector<int>& starts, unsigned char kind) {
    for (int i : starts)
      if (i >= 0 && i < count && figure[static_cast<size_t>(i)] == None) figure[static_cast<size_t>(i)] = kind;
  };
  mark(flipClampedIndex, FlipClamped);
  mark(sideSetMidIndex, SideSetMid);
  mark(midSetMidIndex, MidSetMid);

  const auto& tiles = *DataTiles;
  for (int index = 1; index < count; ++index) {
    // Also skips a NaN timestamp, like the tiles at or before freeTime.
    if (!(tiles[static_cast<size_t>(index)].timestamp > freeTime)) continue;
    // A figure needs all of its tiles; the steady groups guarantee it, other callers may not.
    unsigned char kind = figure[static_cast<size_t>(index)];
    int length = FlipClampedTileLength(kind);
    if (kind != None && index + length <= count) {
      if (kind == FlipClamped) FlipClampedPosition(index);
      if (kind == SideSetMid) SideSetMidPosition(index);
      if (kind == MidSetMid) MidSetMidPosition(index);
      // Jumps past the figure, so its tiles are not clamped and a figure starting inside it is
      // ignored.
      index += length - 1;
      continue;
    }
    float x = XAt(index);
    if (x < -range || x > range) {
      // With range 1, an x of 1.005 is only shifted by -0.005, while 1.3 turns the path back
      // around the tile before.
      if (x < -1.01f * range || x > 1.01f * range)
        Flip(index - 1, range);
      else
        MoveXPosition(index - 1, x < 0 ? -range - x : range - x);
    }
  }
  _clamping = false;
  SettleSuffix(count);
}

GameMusicData::FlipClampedIndices GameMusicData::CalculateFlipClampedIndex(
    const std::vector<FuncMusicData::ValueGroup>& groups) {
  FlipClampedIndices out;
  int gap = GetFlipClampedCount();
  for (const auto& g : groups) {
    const int n = g.toIndex - g.fromIndex + 1;
    int idx = g.fromIndex;
    for (int k = 0; k < n; ++idx, ++k) {
      // A gap of 3 passes two tiles and tries a figure on the third; what is left of the gap
      // carries over into the next group.
      if (--gap > 0) continue;
      gap = GetFlipClampedCount();
      int kind = GetRandomFlipClampedType(n - k);
      int step = FlipClampedTileLength(kind);
      if (kind == 1) out.flipClamped.push_back(idx);
      if (kind == 2) out.sideSetMid.push_back(idx);
      if (kind == 3) out.midSetMid.push_back(idx);
      // The loop's own ++ passes one more tile: a figure of 3 at 12 covers 12 to 14, and 16 is
      // looked at next.
      idx += step;
      k += step;
    }
  }
  return out;
}

int GameMusicData::GetFlipClampedCount() const {
  float v = engine::Random::Range(_flipClampedRange.first, _flipClampedRange.second);
  int n = static_cast<int>(std::nearbyint(v));  // ties to even
  return std::clamp(n, 3, 5);
}

// maxCount is the number of tiles left in the group. Kind 0 has length 0 and so always fits; it
// means no figure, also when 20 draws were all too long.
int GameMusicData::GetRandomFlipClampedType(int maxCount) {
  for (int attempt = 0; attempt < 20; ++attempt) {
    int kind = _randomFlipClamped.GetRandomValue();
    if (FlipClampedTileLength(kind) <= maxCount) return kind;
  }
  return 0;
}

// The kinds are numbered as in the enum of ClampXPosition and the tests in
// CalculateFlipClampedIndex; change them together.
int GameMusicData::FlipClampedTileLength(int kind) {
  switch (kind) {
    case 1: return 3;
    case 2: return 4;
    case 3: return 2;
    default: return 0;
  }
}

// Puts three tiles on s, 0 and -s, then mirrors the rest around the third. Each move also shifts
// the tiles behind it, so the next distance must be read after it: a tile at 0.4 moves by 0.6, and
// so does its successor.
void GameMusicData::FlipClampedPosition(int index) {
  float s = XAt(index) >= 0 ? 1.0f : -1.0f;
  MoveXPosition(index - 1, s - XAt(index));
  MoveXPosition(index, 0 - XAt(index + 1));
  MoveXPosition(index + 1, -s - XAt(index + 2));
  Flip(index + 2);
}

void GameMusicData::SideSetMidPosition(int index) {
  for (int j = index; j < index + 4 && j < TileCount(); ++j) SetX(j, 0);
}

void GameMusicData::MidSetMidPosition(int index) {
  for (int j = index; j < index + 2 && j < TileCount(); ++j) SetX(j, 0);
}

void GameMusicData::Flip(int index, float range) {
  if (index < 0 || index + 1 >= TileCount()) return;
  float a = XAt(index), b = XAt(index + 1);
  float mirrored = a - (b - a);
  if (a >= 0) {
    // Mirroring a = 0.5, b = -1.2 would give 2.2, so a step across the lane is shortened to end on
    // the edge instead.
    if (b < -range) {
      MoveXPosition(index, -range - b);
    } else {
      Flip(index);
      if (mirrored < -range) MoveXPosition(index, -range - mirrored);
    }
  } else {
    if (b > range) {
      MoveXPosition(index, range - b);
    } else {
      Flip(index);
      if (mirrored > range) MoveXPosition(index, range - mirrored);
    }
  }
}

void GameMusicData::Flip(int index) {
  const int count = TileCount();
  if (index < 0 || index >= count) return;
  const double pivot = XAt(index);
  MapSuffix(index + 1, -1, 2 * pivot);
  if (!_clamping) SettleSuffix(count);
}

void GameMusicData::MoveXPosition(int index, float move) {
  MapSuffix(std::max(index + 1, 0), 1, move);
  if (!_clamping) SettleSuffix(TileCount());
}

float GameMusicData::XAt(int index) const {
  const float x = X(index);
  return index >= _suffix.from ? static_cast<float>(_suffix.scale * x + _suffix.offset) : x;
}

void GameMusicData::SetX(int index, float value) {
  // Settles through index first, or the pending map would later be applied to the value written
  // here.
  if (index >= _suffix.from) SettleSuffix(index + 1);
  X(index) = value;
}

void GameMusicData::MapSuffix(int first, double scale, double offset) {
  const int count = TileCount();
  if (first >= count) return;
  if (_suffix.from >= count) {
    _suffix = SuffixMap{first};
  } else if (first >= _suffix.from) {
    SettleSuffix(first);
  } else {
    // Tiles before the pending map take this step alone; a pass has at most a few of them.
    for (int j = first; j < _suffix.from; ++j) X(j) = static_cast<float>(scale * X(j) + offset);
  }
  // Composes the new step after the pending one: a flip around 0.8 (-1, 1.6) followed by a shift
  // of 0.5 gives (-1, 2.1).
  _suffix.scale *= scale;
  _suffix.offset = scale * _suffix.offset + offset;
}

void GameMusicData::SettleSuffix(int upTo) {
  const int count = TileCount();
  const int end = std::min(upTo, count);
  for (int j = _suffix.from; j < end; ++j) X(j) = static_cast<float>(_suffix.scale * X(j) + _suffix.offset);
  _suffix.from = std::max(_suffix.from, end);
  if (_suffix.from >= count) _suffix = SuffixMap{INT32_MAX};
}

}  // namespace game

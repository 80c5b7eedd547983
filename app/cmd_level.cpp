// `tempotrail level FILE [--seed N] [--json]`: parses an onset text, builds its level, runs the
// whole lateral layout as a fresh run would (seek time 0) and prints the result.
#include <charconv>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>

#include "app/commands.h"
#include "engine/assets/asset_bundle.h"
#include "engine/fs/file_system.h"
#include "level/game_music_data.h"
#include "level/level_check.h"
#include "level/level_layout.h"
#include "level/onset_raw_data.h"
#include "level/tile_switch_param.h"

namespace app {

namespace {

using game::GameMusicData;

// The float's shortest text as a double, so the JSON shows 0.1 rather than 0.10000000149011612.
double Tidy(float v) {
  // The shortest form of a float takes at most about 15 characters, so 32 leave ample room.
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  // The plainly widened value stays as the answer if the conversion to text fails.
  double d = v;
  if (ec == std::errc()) std::from_chars(buf, end, d);
  return d;
}

// One flag per tile, so both printers can look a tile up by its index. Ranges include both ends
// and are clipped to the level: with 10 tiles, a range from -1 to 2 lights tiles 0, 1 and 2.
// Overlapping ranges do no harm, and a level without ranges gives all false.
std::vector<bool> HighlightedTiles(const GameMusicData& level) {
  std::vector<bool> lit(static_cast<size_t>(level.TileCount()), false);
  if (level.DataHighLightRanges)
    for (const auto& h : *level.DataHighLightRanges)
      for (int i = std::max(h.fromTileIndex, 0); i <= h.toTileIndex && i < level.TileCount(); ++i)
        lit[static_cast<size_t>(i)] = true;
  return lit;
}

// Expects a level that has passed the playability check and been laid out. The raw data, tiles,
// switches and song range are dereferenced unchecked; only the highlight ranges may be absent.
void PrintJson(const GameMusicData& level) {
  const auto& raw = *level.RawData;
  // The ordered variant prints the keys in the order they are added here instead of sorting them.
  nlohmann::ordered_json out;
  out["bpm"] = Tidy(raw.Bpm());
  out["beatDuration"] = Tidy(raw.BeatDuration());
  out["audioStartTime"] = Tidy(raw.AudioStartTime());
  auto lit = HighlightedTiles(level);
  // This reference holds only until the next key is added, because an ordered object keeps its
  // members in a vector that may move. Each array is therefore filled before the next one is
  // started.
  auto& tiles = out["tiles"] = nlohmann::ordered_json::array();
  // The highlight flag is looked up by the tile's own tileIndex, not by its place in the list, so
  // the index must lie from 0 to TileCount() - 1.
  for (const auto& t : *level.DataTiles)
    tiles.push_back({{"tileIndex", t.tileIndex},
                     {"timestamp", Tidy(t.timestamp)},
                     {"duration", Tidy(t.duration)},
                     {"action", t.action},
                     {"colorChange", t.colorChange},
                     {"dropBeat", t.dropBeat},
                     {"highlight", static_cast<bool>(lit[static_cast<size_t>(t.tileIndex)])},
                     {"xPosition", Tidy(t.xPosition)}});
  auto& switches = out["switches"] = nlohmann::ordered_json::array();
  for (const auto& s : *level.DataSwitches)
    switches.push_back(
        {{"timestamp", Tidy(s.timestamp)}, {"type", s.type}, {"tileIndex", s.tileIndex}, {"speed", Tidy(s.speed)}});
  auto& ranges = out["highLightRanges"] = nlohmann::ordered_json::array();
  // Without ranges the key still appears, with an empty array, so readers need no special case.
  if (level.DataHighLightRanges)
    for (const auto& h : *level.DataHighLightRanges)
      ranges.push_back({{"timestamp", Tidy(h.timestamp)},
                        {"length", Tidy(h.length)},
                        {"fromTileIndex", h.fromTileIndex},
                        {"toTileIndex", h.toTileIndex}});
  const auto& r = *level.DataSongRange;
  out["songRange"] = {{"timestamp", Tidy(r.timestamp)},
                      {"scaleVolume", Tidy(r.scaleVolume)},
                      {"startBeginLength", Tidy(r.startBeginLength)},
                      {"length", Tidy(r.length)},
                      {"endStopLength", Tidy(r.endStopLength)}};
  std::printf("%s\n", out.dump(2, ' ', false, nlohmann::json::error_handler_t::replace).c_str());
}

// Has the same preconditions as PrintJson. Figures are rounded to fixed columns, so exact values
// have to be taken from the JSON.
void PrintText(const GameMusicData& level) {
  const auto& raw = *level.RawData;
  std::printf("bpm %g, beat %g s, audio start %g s: %d tiles, %zu switches\n", raw.Bpm(), raw.BeatDuration(),
              raw.AudioStartTime(), level.TileCount(), level.DataSwitches->size());
  auto lit = HighlightedTiles(level);
  std::printf("\ntile   time(s)  duration  action colour drop light  x\n");
  for (const auto& t : *level.DataTiles)
    std::printf("%4d %9.3f %9.3f %6d %6d %4d %5s %+7.3f\n", t.tileIndex, t.timestamp, t.duration, t.action,
                t.colorChange, t.dropBeat, lit[static_cast<size_t>(t.tileIndex)] ? "yes" : "-", t.xPosition);
  std::printf("\nswitch  time(s)  type  tile   speed\n");
  // Numbers the rows from 0, which matches the position of the same switch in the JSON array.
  int n = 0;
  for (const auto& s : *level.DataSwitches)
    std::printf("%6d %8.3f %5d %5d %+7.3f\n", n++, s.timestamp, s.type, s.tileIndex, s.speed);
  // Unlike the JSON, the text leaves this table out when there is nothing to list.
  if (level.DataHighLightRanges && !level.DataHighLightRanges->empty()) {
    std::printf("\nhighlight  time(s)  length  tiles\n");
    // The tile numbers are printed as stored, so a range reaching past the level shows its full
    // extent here although the light column clips it.
    for (const auto& h : *level.DataHighLightRanges)
      std::printf("%9s %8.3f %7.3f  %d-%d\n", "", h.timestamp, h.length, h.fromTileIndex, h.toTileIndex);
  }
  const auto& r = *level.DataSongRange;
  std::printf("\nsong range: from %g s for %g s at volume %g (fade in %g s, fade out %g s)\n", r.timestamp, r.length,
              r.scaleVolume, r.startBeginLength, r.endStopLength);
}

}  // namespace

// Usage errors end the command before the common options take effect. Afterwards each stage
// returns 1 with its own message on stderr, so stdout carries either a whole level or nothing.
int RunLevel(const Args& args) {
  CommonOptions common;
  std::string file;
  bool json = false;
  for (size_t i = 0; i < args.size(); ++i) {
    std::string error;
    if (ParseCommonOption(args, i, common, error)) {
      if (!error.empty()) return UsageError(error);
    } else if (args[i] == "--json") {
      // A lone dash gets past the option test below and is taken as a file name.
      json = true;
    } else if (!args[i].empty() && args[i][0] == '-' && args[i] != "-") {
      return UsageError("level: unknown option '" + args[i] + "'");
    } else if (file.empty()) {
      file = args[i];
    } else {
      return UsageError("level: only one FILE, got '" + file + "' and '" + args[i] + "'");
    }
  }
  if (file.empty()) return UsageError("level: missing FILE (an onset text or a song package)");
  if (!ApplyCommonOptionsOrSay(common)) return 1;

  std::string why;
  // The limit is that of a package because either kind of file may be given. On failure why holds
  // the end of a sentence, which the message puts after "it".
  auto text = engine::FileSystem::ReadRegularFile(file, engine::AssetBundle::MaxPackageBytes(), why);
  if (!text) {
    std::fprintf(stderr, "tempotrail: level: cannot read '%s': it %s, not an onset text or a song package\n",
                 file.c_str(), why.c_str());
    return 1;
  }
  // A song package (a zip archive) is read for its onset text.
  if (text->rfind("PK\x03\x04", 0) == 0) {
    // The kind is decided by the first four bytes, not by the file's extension.
    std::string error;
    // The bytes are moved into the bundle, so text must not be read again until it is assigned
    // below.
    auto bundle = engine::AssetBundle::OpenFromMemory(file, std::move(*text), error);
    // A bundle may open well and yet have no text entry; error is then empty and the message
    // supplies its own reason.
    if (!bundle || !bundle->TextEntry()) {
      std::fprintf(stderr, "tempotrail: level: %s: %s\n", file.c_str(), error.empty() ? "no onset text" : error.c_str());
      return 1;
    }
    // Text takes its own copy, since the bundle goes at the end of this block. From here on both
    // kinds of file follow one path.
    text = bundle->TextEntry()->bytes;
  }
  auto parsed = game::OnsetRawData::Parse(*text);
  if (!parsed) {
    std::fprintf(stderr, "tempotrail: level: %s: %s\n", file.c_str(), parsed.error.c_str());
    return 1;
  }
  GameMusicData level(parsed.data);
  // Checked before the layout, so that the layout and the printers get only levels that can be
  // played.
  if (auto reason = game::FindUnplayableReason(level)) {
    std::fprintf(stderr, "tempotrail: level: %s cannot be played: %s\n", file.c_str(), reason->c_str());
    return 1;
  }
  auto param = game::TileSwitchParam::Load();
  if (!param) {
    std::fprintf(stderr, "tempotrail: level: the layout values (%s.json) are missing or invalid\n",
                 game::TileSwitchParam::kAssetPath);
    return 1;
  }
  // Must come before printing, as the xPosition values shown are the outcome of the layout.
  game::LayOutLevel(level, *param, 0);
  if (json)
    PrintJson(level);
  else
    PrintText(level);
  return 0;
}

}  // namespace app

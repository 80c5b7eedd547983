/*
 * Renders one small song and inspects song data, handing problems back as strings or values
 * instead of asserting, so the calling test decides what fails. A text goes through ReadOnsetText
 * first, and a level it returns without an error can go on to LevelRuleBreaches. SharpestRise
 * works on raw samples and ReadZip on a finished archive, independently of the others. The only
 * state kept between calls is the rendered song.
 */
#include "tests/tools/song_checks.h"

#include <zip.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "level/level_check.h"
#include "level/onset_raw_data.h"
#include "tools/songsynth/onset_level.h"
#include "tools/songsynth/recipe.h"

namespace tt::test {

std::string ShortRecipeJson(unsigned seed) {
  return R"({"id": "Test Song", "title": "Test Song", "author": "Tests", "category": "EDM", "tempo": 120,
             "key": "A minor", "mood": "bright", "groove": "four", "lead": "saw",
             "progression": ["i", "VI", "III", "VII"],
             "sections": [["intro", 2], ["verse", 4], ["build", 2], ["drop", 4], ["break", 2], ["outro", 3]],
             "seed": )" +
         std::to_string(seed) + "}";
}

const songsynth::RenderedSong& ShortSong() {
  // Rendered on the first call and shared by later ones, so tests must treat it as read-only.
  static const songsynth::RenderedSong song = songsynth::RenderSong(songsynth::ParseRecipe(ShortRecipeJson()));
  return song;
}

// A parse failure leaves level null, while an unplayable level is returned together with its
// error, so test error rather than level.
ReadLevel ReadOnsetText(const std::string& text) {
  ReadLevel out;
  auto parsed = game::OnsetRawData::Parse(text);
  if (!parsed) {
    out.error = parsed.error;
    return out;
  }
  out.level = std::make_shared<game::GameMusicData>(parsed.data);
  if (auto why = game::FindUnplayableReason(*out.level)) out.error = *why;
  return out;
}

// Collects every breach instead of stopping at the first. The level must have at least one tile,
// switches, a song range and raw data, as these are dereferenced directly.
std::vector<std::string> LevelRuleBreaches(const game::GameMusicData& level) {
  std::vector<std::string> out;
  const auto& tiles = *level.DataTiles;
  if (tiles.size() < 10) out.push_back("fewer than ten tiles");
  if (tiles.size() > 1 && tiles[1].timestamp < songsynth::kFirstTileTime - 1e-3) out.push_back("first tile too early");
  int colorChanges = 0, dropBeats = 0;
  // Tile 0 is exempt from the per-tile rules, and spacing is first measured between tiles 1 and 2.
  for (size_t i = 1; i < tiles.size(); ++i) {
    if (i > 1 && tiles[i].timestamp - tiles[i - 1].timestamp < 0.12f)
      out.push_back("tiles " + std::to_string(i - 1) + " and " + std::to_string(i) + " within 0.12 s");
    size_t inSecond = 0;
    // The window stops 0.1 ms short of a second, so at 0.25 s spacing it counts four tiles and not
    // the fifth, exactly one second on.
    for (size_t j = i; j < tiles.size() && tiles[j].timestamp < tiles[i].timestamp + 1.0f - 1e-4f; ++j) ++inSecond;
    if (inSecond > 4) out.push_back("more than four tiles in the second from tile " + std::to_string(i));
    colorChanges += tiles[i].colorChange == 1;
    if (tiles[i].dropBeat == 1) {
      ++dropBeats;
      bool lit = false;
      // Absent highlights count as an empty list, so every drop tile is then reported.
      for (const auto& h : level.DataHighLightRanges.value_or(std::vector<game::GameMusicData::HighLightRange>{}))
        lit |= tiles[i].timestamp >= h.timestamp - 1e-3f && tiles[i].timestamp <= h.timestamp + h.length + 1e-3f;
      if (!lit) out.push_back("drop tile " + std::to_string(i) + " outside every highlight");
    }
  }
  if (colorChanges < 1 || colorChanges > songsynth::kMaxColorChanges) out.push_back("colour changes out of range");
  if (dropBeats < 1) out.push_back("no drop tile");
  std::set<int> types;
  for (const auto& s : *level.DataSwitches) types.insert(s.type);
  // An exact match: an extra type is a breach just as a missing one is.
  if (types != std::set<int>{0, 1, 2}) out.push_back("not all three switch types");
  const auto& r = *level.DataSongRange;
  if (std::fabs(r.timestamp - r.startBeginLength) > 1e-3f) out.push_back("the fade-in does not start at 0");
  // Below 1 for a file packaged as it is and turned down on playing; the game cannot turn up.
  if (!(r.scaleVolume > 0 && r.scaleVolume <= 1.0f)) out.push_back("song range volume outside (0, 1]");
  // The range's length excludes both fades: timestamp 2, length 30 and a 2 s fade-out end at 34.
  float end = r.timestamp + r.length + r.endStopLength;
  if (std::fabs(end - level.RawData->RunDuration()) > 0.01f) out.push_back("the fade-out does not end with the audio");
  if (tiles.back().timestamp > r.timestamp + r.length + 1e-3f) out.push_back("tiles inside the fade-out");
  return out;
}

Rise SharpestRise(const songsynth::StereoPcm& pcm, double t, double window) {
  const int sr = pcm.sampleRate;
  // Integer divisions: 44100 Hz gives 22, 44 and 441 samples. Below 2000 Hz the hop would be 0 and
  // the search would never advance.
  const long hop = sr / 2000, frame = sr / 1000, before = sr / 100;  // 0.5 ms steps, 1 ms frames, 10 ms history
  // A first difference mutes bass and kick bodies, whose slow waves would look like onsets in
  // millisecond frames, and keeps the broadband attack of every hit.
  auto sample = [&](long i) {
    // Positions outside the audio read as silence, so the search may overlap either end.
    if (i < 1 || i >= static_cast<long>(pcm.Frames())) return 0.0;
    auto m = [&](long k) { return 0.5 * (pcm.left[static_cast<size_t>(k)] + pcm.right[static_cast<size_t>(k)]); };
    return m(i) - m(i - 1);
  };
  auto energy = [&](long a, long n) {
    double e = 0;
    for (long i = a; i < a + n; ++i) e += sample(i) * sample(i);
    // A mean, not a sum, so that the 1 ms frame and the 10 ms history compare directly.
    return e / static_cast<double>(n);
  };
  Rise best{t, -1e9};
  for (long s = static_cast<long>((t - window) * sr); s <= static_cast<long>((t + window) * sr); s += hop) {
    // The small floor avoids dividing by zero or taking the logarithm of zero; silence against
    // silence gives 0 dB.
    double db = 10 * std::log10((energy(s, frame) + 1e-14) / (energy(s - before, before) + 1e-14));
    if (db > best.db) best = {static_cast<double>(s) / sr, db};
  }
  return best;
}

ZipContents ReadZip(const std::filesystem::path& path) {
  ZipContents out;
  int err = 0;
  zip_t* za = zip_open(path.c_str(), ZIP_RDONLY, &err);
  if (!za) {
    out.error = "cannot open " + path.string();
    return out;
  }
  for (zip_int64_t i = 0; i < zip_get_num_entries(za, 0); ++i) {
    zip_stat_t st;
    if (zip_stat_index(za, static_cast<zip_uint64_t>(i), 0, &st) != 0) continue;
    std::string bytes(st.size, '\0');
    zip_file_t* f = zip_fopen_index(za, static_cast<zip_uint64_t>(i), 0);
    if (!f || zip_fread(f, bytes.data(), st.size) != static_cast<zip_int64_t>(st.size)) out.error = "damaged entry";
    if (f) zip_fclose(f);
    // A damaged entry is still stored, so check error before trusting the bytes.
    out.bytes[st.name] = bytes;
    if (st.comp_method == ZIP_CM_STORE) out.stored.push_back(st.name);
  }
  // Releases the archive without writing anything back.
  zip_discard(za);
  return out;
}

}  // namespace tt::test

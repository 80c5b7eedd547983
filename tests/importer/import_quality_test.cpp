// The importer against our own songs: given only a shipped package's audio, it must find the
// tempo and place its tiles on the hits the composer chose (the package's own onset text).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "importer/audio_decoder.h"
#include "importer/level_maker.h"
#include "importer/music_analysis.h"
#include "level/onset_raw_data.h"
#include "tests/importer/onset_score.h"
#include "tests/tools/song_checks.h"

namespace {

namespace fs = std::filesystem;

struct ShippedSong {
  std::string name, ogg, text;
};

std::vector<ShippedSong> FullVersions() {
  std::vector<ShippedSong> out;
  for (fs::path dir : {fs::path(TT_ASSETS_DIR) / "Musics", fs::path(TT_BINARY_DIR) / "songserver"}) {
    if (!fs::is_directory(dir)) continue;
    for (const auto& e : fs::directory_iterator(dir)) {
      std::string name = e.path().filename().string();
      if (name.find(" - demo") != std::string::npos || name.ends_with(".json")) continue;
      auto zip = tt::test::ReadZip(e.path());
      ShippedSong s{name, "", ""};
      for (const auto& [entry, bytes] : zip.bytes) (entry.ends_with(".ogg") ? s.ogg : s.text) = bytes;
      if (!s.ogg.empty() && !s.text.empty()) out.push_back(s);
    }
  }
  std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
  return out;
}

std::vector<double> TrueTiles(const game::OnsetRawData& raw) {
  std::vector<double> out;
  const auto* tile = raw.GetMark("Tile");
  for (int i = 0; tile && i < tile->GetValueVariableCount(); ++i) out.push_back(std::stod(std::string(tile->GetValue("timestamp", i))));
  return out;
}

TEST(ImportQuality, TilesFollowTheComposedHitsOfEveryShippedSong) {
  auto songs = FullVersions();
  ASSERT_GE(songs.size(), 3u) << "the shipped songs are built with the tests";
  std::printf("%-28s %6s %6s %6s %8s %9s %7s\n", "song", "F", "P", "R", "median", "tempo", "tiles");
  double worstF = 1, worstMedian = 0, worstTempo = 0;
  for (const auto& s : songs) {
    auto raw = game::OnsetRawData::Parse(s.text);
    ASSERT_TRUE(raw) << s.name;
    auto audio = importer::DecodeAudioBytes(s.ogg, s.name, 3600);
    auto a = importer::Analyse(audio.pcm);
    auto sections = importer::FindSections(a.bars);
    auto x = importer::FullExcerpt(a);
    auto level = importer::MakeLevel(a, sections, x, "t", "a");
    auto read = tt::test::ReadOnsetText(songsynth::OnsetText(level));
    ASSERT_TRUE(read.error.empty()) << s.name << ": " << read.error;
    EXPECT_EQ(tt::test::LevelRuleBreaches(*read.level), std::vector<std::string>{}) << s.name;
    std::vector<double> found;
    for (const auto& t : level.tiles) found.push_back(t.time + x.from);
    auto score = tt::test::ScoreOnsets(TrueTiles(*raw.data), found, 0.05);
    double tempoError = std::fabs(a.bpm / raw.data->Bpm() - 1);
    std::printf("%-28s %6.3f %6.3f %6.3f %6.1fms %8.2f%% %7zu\n", s.name.c_str(), score.f, score.precision, score.recall,
                score.medianError * 1000, tempoError * 100, found.size());
    worstF = std::min(worstF, score.f);
    worstMedian = std::max(worstMedian, score.medianError);
    worstTempo = std::max(worstTempo, tempoError);
    // Hits the composer left soft are not always told apart from stressed ones: a floor, not the aim of 0.9.
    EXPECT_GE(score.f, 0.65) << s.name;
    EXPECT_LE(score.medianError, 0.010) << s.name;
    EXPECT_LE(tempoError, 0.01) << s.name;
  }
  std::printf("worst: F %.3f, median error %.1f ms, tempo error %.2f%%\n", worstF, worstMedian * 1000, worstTempo * 100);
}

}  // namespace

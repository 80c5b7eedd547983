// `tempotrail import FILE... [--out DIR] [--name TITLE] [--author NAME] [--json]`: turns audio
// files into song packages. Without --out they join the data folder's library, where the
// catalogue lists them; with --out the two packages of each song are written into DIR.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>

#include "app/commands.h"
#include "app/paths.h"
#include "engine/core/settings.h"
#include "importer/song_importer.h"
#include "importer/song_library.h"

namespace app {

namespace {

// An empty out, name or author means the option was not given. The author goes with each file of
// the run, while a name is accepted only for a single file.
struct ImportArgs {
  std::vector<std::string> files;
  std::string out, name, author;
  bool json = false;
  CommonOptions common;
};

// One line on the terminal redrawn in place: the stage and a bar of its progress.
class ProgressBar {
 public:
  explicit ProgressBar(bool shown) : _shown(shown) {}
  // Takes done from 0 to 1, since filled and kWidth - filled both become string lengths. At 0.5
  // the sum is 15.5, cut to 15 hashes and 15 dots, with 50% beside them.
  void Show(importer::Stage stage, double done) {
    if (!_shown) return;
    // Indexed by the stage's number, so the order must follow importer::Stage. The padding to
    // seven letters keeps the bar in the same column, and a shorter name leaves nothing of a
    // longer one behind.
    static const char* names[] = {"decode ", "analyse", "encode "};
    int filled = static_cast<int>(done * kWidth + 0.5);
    // Progress can be reported far more often than the bar moves. Skipping equal states limits the
    // writes, so the percentage also advances only with the bar, about 3 at a time.
    if (stage == _stage && filled == _filled) return;
    _stage = stage, _filled = filled;
    std::fprintf(stderr, "\r  %s [%s%s] %3d%%", names[static_cast<int>(stage)], std::string(static_cast<size_t>(filled), '#').c_str(),
                 std::string(static_cast<size_t>(kWidth - filled), '.').c_str(), static_cast<int>(done * 100 + 0.5));
    std::fflush(stderr);
  }
  void Clear() {
    // Overwrites the line with blanks and returns to its start. The 52 columns cover the 47 that
    // Show draws: 30 of bar and 17 of name, brackets, spaces and percentage.
    if (_shown && _filled >= 0) std::fprintf(stderr, "\r%*s\r", kWidth + 22, "");
    _filled = -1;
  }

 private:
  static constexpr int kWidth = 30;
  bool _shown;
  importer::Stage _stage = importer::Stage::Decode;
  // -1 means nothing is on the line: Clear then writes nothing, and the next Show draws even at
  // zero progress.
  int _filled = -1;
};

// Rounds to the nearest second before splitting, so 59.6 gives 1:00 and not 0:60. Minutes run on
// past an hour: 3725 gives 62:05.
std::string Clock(double seconds) {
  int s = static_cast<int>(seconds + 0.5);
  char buf[16];
  std::snprintf(buf, sizeof buf, "%d:%02d", s / 60, s % 60);
  return buf;
}

// Rounds for reading, for example a bpm of 120.456 to 120.46. RunImport adds the file and the time
// taken.
nlohmann::ordered_json Figures(const importer::ImportedSong& song) {
  nlohmann::ordered_json sections = nlohmann::ordered_json::array();
  for (const auto& s : song.sections)
    sections.push_back({{"kind", importer::SectionName(s.kind)}, {"start", s.start}, {"end", s.end}});
  return {{"id", song.assetId},
          {"title", song.title},
          {"author", song.author},
          {"bpm", std::round(song.analysis.bpm * 100) / 100},
          {"seconds", std::round(song.seconds * 10) / 10},
          {"tiles", song.full.level.tiles.size()},
          {"demoTiles", song.demo.level.tiles.size()},
          {"demoFrom", std::round(song.demo.excerpt.from * 100) / 100},
          {"gainDb", std::round(song.gainDb * 10) / 10},
          {"sections", sections}};
}

void PrintFigures(const importer::ImportedSong& song, const std::string& where, double wallSeconds) {
  // Indexed by the section kind's number, so the kinds must be 0 to 3 in the order printed below:
  // calm, verse, build, drop.
  int counts[4] = {};
  for (const auto& s : song.sections) ++counts[static_cast<int>(s.kind)];
  std::printf("%s: %.1f BPM, %s, %zu tiles (demo %zu from %s), %zu sections (calm %d, verse %d, build %d, drop %d)\n",
              song.assetId.c_str(), song.analysis.bpm, Clock(song.seconds).c_str(), song.full.level.tiles.size(),
              song.demo.level.tiles.size(), Clock(song.demo.excerpt.from).c_str(), song.sections.size(), counts[0], counts[1],
              counts[2], counts[3]);
  std::printf("  %s in %.2f s\n", where.c_str(), wallSeconds);
}

// Returns 0 to go on, else the exit code that RunImport hands back.
int ParseArgs(const Args& args, ImportArgs& a) {
  for (size_t i = 0; i < args.size(); ++i) {
    std::string error;
    if (ParseCommonOption(args, i, a.common, error)) {
      if (!error.empty()) return UsageError(error);
      continue;
    }
    const std::string& arg = args[i];
    if (arg == "--json") {
      a.json = true;
    } else if (arg == "--out" || arg == "--name" || arg == "--author") {
      // An empty value is refused because the fields use the empty string for "not given".
      if (i + 1 >= args.size() || args[i + 1].empty()) return UsageError("option '" + arg + "' needs a value");
      (arg == "--out" ? a.out : arg == "--name" ? a.name : a.author) = args[++i];
    } else if (arg.starts_with("--")) {
      return UsageError("unknown option '" + arg + "' for import");
    } else {
      // Only a double dash marks an option, so a name such as -take.wav counts as a file.
      a.files.push_back(arg);
    }
  }
  if (a.files.empty()) return UsageError("import needs at least one audio file");
  if (!a.name.empty() && a.files.size() > 1) return UsageError("--name names one song: give it with a single file");
  return 0;
}

}  // namespace

int RunImport(const Args& args) {
  ImportArgs a;
  if (int rc = ParseArgs(args, a)) return rc;
  if (!ApplyCommonOptionsOrSay(a.common)) return 1;
  const double maxSeconds = engine::Settings::Number("importMaxSeconds").value_or(1200);
  // With stderr redirected, or with --json, no bar is drawn, so a log gets no carriage returns.
  ProgressBar bar(!a.json && isatty(STDERR_FILENO));
  int failures = 0;
  for (const auto& file : a.files) {
    auto started = std::chrono::steady_clock::now();
    // The try block sits inside the loop so that one bad file is reported and the rest are still
    // imported; the exit code is 1 if at least one failed.
    try {
      importer::ImportRequest request{file, a.name, a.author, maxSeconds, {}};
      importer::ImportedSong song = importer::ImportSong(request, [&](importer::Stage s, double d) { bar.Show(s, d); });
      std::string where;
      if (!a.out.empty()) {
        importer::WritePackages(song, a.out);
        where = "written to " + a.out;
      } else {
        importer::SongLibrary library(DataDir());
        // Asked before Add, or the song just added could be taken for an earlier import.
        bool again = library.FindByHash(song.contentHash).has_value();
        library.Add(song);
        where = std::string(again ? "replaced in" : "added to") + " the library in " + library.PackageFolder().string();
      }
      // The bar has no newline of its own, so it must go before the result is printed on the same
      // terminal.
      bar.Clear();
      double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
      if (a.json) {
        auto j = Figures(song);
        j["file"] = file;
        j["wallSeconds"] = std::round(wall * 1000) / 1000;
        // One object per line. The replace handler swaps invalid UTF-8, possible in a file name or
        // title, for a replacement character where dump would otherwise throw.
        std::printf("%s\n", j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace).c_str());
      } else {
        PrintFigures(song, where, wall);
      }
    } catch (const std::exception& e) {
      // The failure may have come halfway through a bar; if the bar is already gone this does
      // nothing.
      bar.Clear();
      ++failures;
      // The error also goes to stdout as an object, so a reader of the JSON can match the failure
      // to its file.
      if (a.json)
        std::printf("%s\n", nlohmann::ordered_json{{"file", file}, {"error", e.what()}}.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace).c_str());
      std::fprintf(stderr, "tempotrail: %s\n", e.what());
    }
    // A piped stdout is normally buffered in blocks; flushing here hands over each song's result
    // before the next, possibly long, import.
    std::fflush(stdout);
  }
  return failures ? 1 : 0;
}

}  // namespace app

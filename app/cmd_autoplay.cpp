// `tempotrail autoplay (--song ID | --package PATH | --onset FILE) [--skill perfect|sloppy]
// [--revives N] [--seed N] [--json] [--realtime] [--window ...]`: one run played by the bot through
// simulated drags, headless on the null audio device, in fixed 1/60 s steps (paced to the clock
// with --realtime); with --window drawn by the real renderer, in real time, with SDL sound, except
// that a --screenshot run is played offline (fixed steps, null sound, only the last frames drawn).
// Unless a data folder is named, the run keeps its preferences in a temporary one.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <thread>

#include "app/commands.h"
#include "app/interrupt.h"
#include "app/paths.h"
#include "app/window_loop.h"
#include "content/scenes/gameplay_scene.h"
#include "engine/assets/asset_bundle.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/fs/file_system.h"
#include "engine/input/input_simulator.h"
#ifdef __EMSCRIPTEN__
#include "engine/platform/web/browser_page.h"
#endif
#include "engine/prefs/preference_store.h"
#include "flow/autoplay_run.h"
#include "flow/game_launch.h"
#include "songs/achievement_controller.h"
#include "songs/song_controller.h"
#include "songs/song_description.h"
#include "songs/song_info.h"
#include "songs/song_list.h"

namespace app {

namespace {

namespace fs = std::filesystem;

// "Glass Tide - demo.txt" and "Glass Tide" both name the song "Glass Tide".
std::string SongIdOfPackage(const std::string& file) {
  std::string name = fs::path(file).filename().string();
  for (std::string_view suffix : {".txt", " - demo"})
    if (name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
      name.resize(name.size() - suffix.size());
  return name;
}
constexpr double kStep = 1.0 / 60.0;

struct AutoplayArgs {
  CommonOptions common;
  std::string song, package, onset;
  game::AutoplayBot::Skill skill = game::AutoplayBot::Skill::Perfect;
  int revives = 0;
  bool json = false;
  bool realtime = false;
  bool window = false;
  bool stats = false;
  std::string screenshot;
  std::optional<double> screenshotAt;
  std::optional<glm::ivec2> size;  // the window's pixels
};

// Parses the arguments; "" when they are fine, else the message for the usage error.
std::string Parse(const Args& args, AutoplayArgs& out) {
  int sources = 0;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    std::string error;
    if (ParseCommonOption(args, i, out.common, error)) {
      if (!error.empty()) return error;
      continue;
    }
    auto value = [&](std::string& into) {
      if (i + 1 >= args.size()) return false;
      into = args[++i];
      return true;
    };
    std::string v;
    if (a == "--song" || a == "--package" || a == "--onset") {
      if (!value(v) || v.empty()) return "option '" + a + "' needs a value";
      (a == "--song" ? out.song : a == "--package" ? out.package : out.onset) = v;
      ++sources;
    } else if (a == "--skill") {
      if (!value(v)) return "option '--skill' needs a value";
      if (v == "perfect")
        out.skill = game::AutoplayBot::Skill::Perfect;
      else if (v == "sloppy")
        out.skill = game::AutoplayBot::Skill::Sloppy;
      else
        return "--skill takes perfect or sloppy, not '" + v + "'";
    } else if (a == "--revives") {
      if (!value(v)) return "option '--revives' needs a value";
      auto n = ParseInteger(v);
      if (!n || *n < 0 || *n > 1000) return "--revives takes a whole number from 0 to 1000, not '" + v + "'";
      out.revives = static_cast<int>(*n);
    } else if (a == "--json") {
      out.json = true;
    } else if (a == "--realtime") {
      out.realtime = true;
    } else if (a == "--window") {
      out.window = true;
    } else if (a == "--stats") {
      out.stats = true;
    } else if (a == "--size") {
      int w = 0, h = 0;
      char extra = 0;
      if (!value(v) || std::sscanf(v.c_str(), "%dx%d%c", &w, &h, &extra) != 2 || w < 16 || h < 16 || w > 16384 ||
          h > 16384)
        return "--size takes WIDTHxHEIGHT in pixels (16 to 16384), not '" + v + "'";
      out.size = glm::ivec2(w, h);
    } else if (a == "--screenshot") {
      if (!value(v) || v.empty()) return "option '--screenshot' needs a file name";
      out.screenshot = v;
    } else if (a == "--at") {
      if (!value(v)) return "option '--at' needs a value";
      char* end = nullptr;
      const double at = std::strtod(v.c_str(), &end);
      if (v.empty() || *end != '\0' || !(at >= 0) || at > 1e7)
        return "--at takes a number of seconds >= 0, not '" + v + "'";
      out.screenshotAt = at;
    } else if (!a.empty() && a[0] == '-') {
      return "unknown option '" + a + "'";
    } else {
      return "unexpected argument '" + a + "'";
    }
  }
  if (sources != 1) return "autoplay needs exactly one of --song ID, --package PATH or --onset FILE";
  if (out.screenshotAt && out.screenshot.empty()) return "--at needs --screenshot PATH";
  if (!out.window && (!out.screenshot.empty() || out.stats || out.size))
    return "--screenshot, --stats and --size need --window";
  return "";
}

// A temporary data folder, removed when the run is over.
struct ScratchDir {
  fs::path path;
  ScratchDir() {
    std::random_device rd;
    path = fs::temp_directory_path() / ("tempotrail-autoplay-" + std::to_string(rd()) + std::to_string(rd()));
    fs::create_directories(path);
  }
  ~ScratchDir() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
};

template <class Pred>
bool TickUntil(engine::World& world, Pred done, double maxSeconds) {
  const auto start = std::chrono::steady_clock::now();
  while (!done()) {
    if (Interrupted()) return false;
    if (std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() > maxSeconds) return false;
    world.Tick(kStep);
    // Packages open and download on worker threads: give them the time the frames stand for.
#ifdef __EMSCRIPTEN__
    engine::web::Yield(1);  // in the page the downloads move only while the browser runs
#else
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
#endif
  }
  return true;
}

// A song of the catalogue, downloaded if need be and loaded in the version the game picks.
std::string LoadCatalogueSong(engine::World& world, const std::string& id) {
  {
    engine::BuildScope scope;
    engine::GameObject::Create("Achievements")->AddComponent<game::AchievementController>()->GetListAchievementData();
    engine::GameObject::Create("Songs")->AddComponent<game::SongList>()->SongDescriptions =
        game::SongDescription::LoadCatalogue();
    engine::GameObject::Create("Song Controller")->AddComponent<game::SongController>();
  }
  world.Tick(kStep);
  auto song = game::SongList::GetSong(id);
  if (!song) return "no song '" + id + "' in the catalogue";
  game::SongController::PlayingSong = song;
  bool done = false, ok = false;
  song->OnTotalFinish += [&](bool success) {
    done = true;
    ok = success;
  };
  song->LoadDataGameplay();
  if (!TickUntil(world, [&] { return done; }, 120)) {
    // Its handlers point into this frame.
    song->RemoveTotalAction();
    song->CancelDownloader();
    song->CancelLoader();
    return "loading '" + song->AssetID + "' took too long";
  }
  const bool full = song->UnlockedSong && song->UnlockedSong->GetValue();
  if (!ok || !(full ? song->IsSongPlayable() : song->IsDemoPlayable()))
    return "could not load the " + std::string(full ? "full" : "demo") + " version of '" + song->AssetID + "'";
  return "";
}

// A song of our own from a file: it plays as the demo slot of a song that keeps nothing in the
// store; version tells which the file is.
std::shared_ptr<game::SongInfo> FileSong(const std::string& id, std::shared_ptr<engine::AudioClip> clip,
                                         std::shared_ptr<const game::OnsetRawData> raw) {
  auto song = std::make_shared<game::SongInfo>();
  song->AssetID = song->SongName = id;
  song->ClipDemo = std::move(clip);
  song->RawDataDemo = std::move(raw);
  return song;
}

std::string LoadOnset(const std::string& file, std::shared_ptr<game::SongInfo>& out) {
  std::string why;
  auto text = engine::FileSystem::ReadRegularFile(file, engine::AssetBundle::MaxPackageBytes(), why);
  if (!text) return "cannot read '" + file + "': it " + why + ", not an onset text";
  auto raw = game::SongInfo::ParsePlayableOnset(*text, fs::path(file).filename().string());
  if (!raw) return "'" + file + "' is not a playable onset text";
  out = FileSong(fs::path(file).stem().string(), nullptr, raw);
  return "";
}

std::string LoadPackage(engine::World& world, const std::string& file, std::shared_ptr<game::SongInfo>& out) {
  if (!fs::is_regular_file(file)) return "no package at '" + file + "'";
  auto open = engine::AssetBundle::LoadFromFileAsync(file);
  if (!TickUntil(world, [&] { return open->isDone(); }, 60) || !open->assetBundle())
    return "cannot open the package '" + file + "'" + (open->error().empty() ? "" : ": " + open->error());
  auto load = open->assetBundle()->LoadAllAssetsAsync();
  if (!TickUntil(world, [&] { return load->isDone(); }, 120)) return "loading '" + file + "' took too long";
  std::shared_ptr<engine::AudioClip> clip;
  std::shared_ptr<const game::OnsetRawData> raw;
  for (const auto& asset : load->allAssets()) {
    if (auto c = std::dynamic_pointer_cast<engine::AudioClip>(asset)) clip = c;
    if (auto t = std::dynamic_pointer_cast<engine::TextAsset>(asset))
      raw = game::SongInfo::ParsePlayableOnset(t->text(), fs::path(file).filename().string());
  }
  if (!clip || !raw) return "the package '" + file + "' holds no playable song";
  out = FileSong(SongIdOfPackage(file), clip, raw);
  return "";
}

void Print(const game::AutoplayResult& r, double wallMs, bool json) {
  const double speed = wallMs > 0 ? r.worldSeconds / (wallMs / 1000.0) : 0;
  if (json) {
    nlohmann::ordered_json out;
    out["song"] = r.song;
    out["version"] = r.version;
    out["tiles"] = r.tiles;
    out["landed"] = r.landed;
    out["perfect"] = r.perfect;
    out["great"] = r.great;
    out["cool"] = r.cool;
    out["score"] = r.score;
    out["rank"] = r.rank;
    out["result"] = r.finished ? "finished" : "died";
    out["diedAtTile"] = r.diedAtTile ? nlohmann::ordered_json(*r.diedAtTile) : nlohmann::ordered_json(nullptr);
    out["revives"] = r.revives;
    out["levelSeconds"] = r.levelSeconds;
    out["frames"] = r.frames;
    out["wallMs"] = wallMs;
    out["speed"] = speed;
    std::printf("%s\n", out.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace).c_str());
    return;
  }
  std::printf("%s", game::ResultText(r, wallMs).c_str());
}

int Autoplay(const Args& args) {
  AutoplayArgs a;
  if (std::string error = Parse(args, a); !error.empty()) return UsageError(error);
  std::optional<ScratchDir> scratch;
  if (a.common.dataDir.empty() && !std::getenv("TEMPOTRAIL_DATA_DIR")) {
    CatchInterrupts();  // so that the scratch folder goes on ^C and kill too
    scratch.emplace();
    a.common.dataDir = scratch->path.string();
  }
  if (!ApplyCommonOptionsOrSay(a.common)) return 1;
  engine::Log::SetQuiet(true);

  std::unique_ptr<WindowLoop> loop;
  if (a.window) {
    loop = WindowLoop::Open(a.size);
    if (!loop) return 1;
    loop->screenshot = a.screenshot;
    loop->screenshotAt = a.screenshotAt.value_or(0);
    loop->screenshotClock = LevelTime;
    // A picture needs no real time: the run goes as fast as the machine allows.
    loop->offline = !a.screenshot.empty() && !a.stats && !a.realtime;
  }
  int code = 0;
  {
    engine::World world;
    if (loop) loop->Attach(world, false);
    auto& input = engine::InputSimulator::Install(world);
    input.SetScreen({1080, 2160});
    game::content::RegisterGameplayScene();
    const auto preferences = scratch ? game::GameLaunch::Preferences::InMemory : game::GameLaunch::Preferences::InFile;
    if (std::string error = game::GameLaunch::Start(DataDir(), preferences); !error.empty()) {
      std::fprintf(stderr, "tempotrail: %s\n", error.c_str());
      return 1;
    }
    std::string error;
    if (!a.song.empty()) {
      error = LoadCatalogueSong(world, a.song);
    } else {
      std::shared_ptr<game::SongInfo> song;
      error = a.onset.empty() ? LoadPackage(world, a.package, song) : LoadOnset(a.onset, song);
      game::SongController::PlayingSong = song;
    }
    if (error.empty()) {
      game::AutoplayOptions options;
      options.skill = a.skill;
      options.revives = a.revives;
      options.seed = a.common.seed ? static_cast<uint64_t>(*a.common.seed) : std::random_device{}();
      options.step = kStep;
      const auto start = std::chrono::steady_clock::now();
      long long paced = 0;
      // The window's frames run in real time and end the run when it closes.
      if (loop)
        options.frame = [&] { return !Interrupted() && loop->Frame(); };
      else
        options.frame = [&] {
          world.Tick(kStep);
          return !Interrupted();
        };
      if (a.realtime && !loop)
        options.afterFrame = [&] {
          std::this_thread::sleep_until(start + std::chrono::microseconds(static_cast<long long>(++paced * kStep * 1e6)));
        };
      game::AutoplayResult result = game::AutoplayRun::Play(world, input, options);
      const double wallMs =
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
      if (!result.error.empty()) {
        error = result.error;
      } else if (!result.stopped) {
        // A file's version is in its name; the catalogue's is what the game picked.
        if (a.song.empty()) {
          const std::string name = fs::path(a.onset.empty() ? a.package : a.onset).filename().string();
          result.version = name.find(" - demo") != std::string::npos ? "demo" : "full";
        }
        Print(result, wallMs, a.json);
      }
    }
    if (!error.empty()) {
      std::fprintf(stderr, "tempotrail: %s\n", error.c_str());
      code = 1;
    }
    game::SongController::PlayingSong.reset();
  }
  const long long commits = engine::PreferenceStore::commits();
  engine::PreferenceStore::Close();
  if (loop) {
    if (a.stats) std::printf("%spreference commits: %lld\n", loop->StatsReport().c_str(), commits);
    if (loop->failed()) return 1;
    if (!a.screenshot.empty() && !loop->shot() && code == 0) {
      std::fprintf(stderr, "tempotrail: the run ended before the screenshot's time; nothing saved\n");
      return 1;
    }
  }
  return code;
}

}  // namespace

int RunAutoplay(const Args& args) {
  const int code = Autoplay(args);
  ReraiseInterrupt();  // after the scratch folder has gone
  return code;
}

}  // namespace app

// tempotrail: the game, and its tools as subcommands.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "app/commands.h"
#include "app/paths.h"
#include "content/scenes/scenes.h"
#include "engine/core/json_text.h"
#include "engine/core/resources.h"
#include "engine/core/settings.h"
#ifdef __EMSCRIPTEN__
#include "engine/platform/web/browser_page.h"
#endif

namespace app {

// Run looks up the first argument in this table and PrintHelp walks it twice, for the usage lines
// and for the summaries, so an entry added here can be run and shows in the help at once. The
// table is built on the first call and lives until exit, which keeps the returned reference valid
// for every caller.
const std::vector<Command>& Commands() {
  static const std::vector<Command> commands = {
      {"level", "level FILE [--seed N] [--json]", "parse an onset text (or a song package), lay out its level and print it", RunLevel},
      {"autoplay",
       "autoplay (--song ID | --package PATH | --onset FILE) [--skill perfect|sloppy] [--revives N] [--seed N]"
       " [--json] [--realtime] [--window [--size WxH] [--stats] [--screenshot PATH [--at SECONDS]]]",
       "play one run with a bot that steers through simulated drags", RunAutoplay},
#ifndef __EMSCRIPTEN__  // a page neither serves nor imports
      {"serve", "serve DIR [--port P] [--host 127.0.0.1] [--web BUILD]", "serve the song packages of DIR (and the web build) over HTTP", RunServe},
      {"import", "import FILE... [--out DIR] [--name TITLE] [--author NAME] [--json]", "turn audio files into songs of your own library", RunImport},
#endif
  };
  return commands;
}

// The variables come from the shipped settings, so the list is the one this build reads.
static void PrintEnvironment() {
  // ShippedDataDir is asked at run time, so with TEMPOTRAIL_ASSETS_DIR set the help names and
  // reads the settings file of that folder.
  const std::filesystem::path file = ShippedDataDir() / "resources" / "settings.json";
  std::printf(
      "\nEnvironment:\n"
      "  TEMPOTRAIL_DATA_DIR    the persistent data folder (as --data-dir)\n"
      "  TEMPOTRAIL_ASSETS_DIR  the shipped assets folder\n"
      "  TEMPOTRAIL_<SETTING>   overrides a setting (an empty value overrides nothing) of\n"
      "                         %s:\n",
      file.c_str());
  auto text = engine::ReadTextFile(file);
  // A file that can't be read is parsed as empty text. Whatever doesn't come out as a JSON object
  // ends the help at the heading, with no names below it.
  nlohmann::json settings = engine::ParseJson(text.value_or(""));
  if (!settings.is_object()) return;
  // Three spaces here plus the one put before each name indent every row by four.
  std::string line = "   ";
  for (const auto& item : settings.items()) {
    const std::string name = engine::Settings::EnvironmentName(item.key());
    // The test leaves out the joining space, so a row can reach 79 characters: with 50 in the row,
    // a name of 28 makes 78 and still fits, while one of 29 starts a new row.
    if (line.size() + name.size() > 78) {
      std::printf("%s\n", line.c_str());
      line = "   ";
    }
    line += " " + name;
  }
  // The loop prints a row only when the next name overflows it, so the last one is still pending
  // here.
  std::printf("%s\n", line.c_str());
}

static void PrintHelp() {
  std::printf(
      "Tempo Trail %s - hop along the beat.\n\n"
      "Usage:\n"
      "  tempotrail [--headless] [--size WxH] [--frames N] [--stats]\n"
      "             [--screenshot PATH [--at SECONDS] [--screen NAME]]\n"
      "             [--ui-log] [--ui-tree PATH] [--render-test] [--sample NAME] [--print-steering] [--drop FILE]\n"
      "             [--data-dir DIR] [--seed N]\n",
      TT_VERSION);
  for (const auto& c : Commands()) std::printf("  tempotrail %s\n", c.usage);
  std::printf(
      "\nOptions:\n"
      "  --headless       run without a window or sound device\n"
      "                   (in the window: Escape goes back, and quits on the home screen;\n"
      "                   closing the window quits; F11 toggles full screen)\n"
      "  --size WxH       the screen in pixels: the virtual one of --headless (default\n"
      "                   1080x2160) or the window's (default 540x1080)\n"
      "  --frames N       stop after N frames (a fixed 1/60 s step when headless)\n"
      "  --stats          print draw calls, triangles, frame CPU time percentiles and the\n"
      "                   audio clock error at exit\n"
      "  --screenshot PATH  save the first frame as a PNG, then quit; with --at SECONDS\n"
      "                   the frame once the run's level time reaches it (game time with\n"
      "                   --render-test)\n"
      "  --ui-log         print a line per screen shown or hidden and per accepted click\n"
      "  --ui-tree PATH   keep PATH up to date with the screen stack and every visible button:\n"
      "                   its path, text and rectangle in window pixels from the top left\n"
      "  --screen NAME    with --screenshot: --at counts the seconds the screen NAME (UIHome,\n"
      "                   UIRevive...) has been on top instead of the run's level time\n"
      "  --render-test    show a small fixed scene that exercises the renderer\n"
      "  --sample NAME    show a page of the game's look instead: 'theme' (type, panels,\n"
      "                   buttons, icons) or 'characters' (the five, idling)\n"
      "  --print-steering print a line a frame: the run's state (or paused), level time and the\n"
      "                   character's lateral position\n"
      "  --drop FILE      drop FILE on the window once the home screen shows, as a file\n"
      "                   dragged from the desktop would be (it is imported into MORE)\n"
      "  --data-dir DIR   the persistent data folder (default $XDG_DATA_HOME/tempotrail;\n"
      "                   also TEMPOTRAIL_DATA_DIR)\n"
      "  --seed N         seed the random generators (reproducible layouts)\n"
      "  --help           show this help\n"
      "  --version        show the version\n\nCommands:\n");
  // Names are padded to ten columns so that the summaries line up: "autoplay" has eight letters
  // and gets two spaces more, plus the one in the format. A name longer than ten would push its
  // own summary to the right.
  for (const auto& c : Commands()) std::printf("  %-10s %s\n", c.name, c.summary);
  PrintEnvironment();
}

}  // namespace app

// Picks what to run from the first argument alone and returns its exit code. The scenes are
// registered before anything else, so they are known whichever command or game run follows.
static int Run(int argc, char** argv) {
  game::content::RegisterScenes();
  // Drops the program name, so args[0] is the first word the user typed.
  app::Args args(argv + 1, argv + argc);
  if (!args.empty()) {
    // Help and version count only in first place: with `--seed 1 --help` the whole list goes on to
    // RunGame.
    if (args[0] == "--help" || args[0] == "-h") {
      app::PrintHelp();
      return 0;
    }
    if (args[0] == "--version") {
      std::printf("tempotrail %s\n", TT_VERSION);
      return 0;
    }
    // The comparison is of text, as args[0] is a std::string, and must match the whole name. The
    // command gets a copy of the arguments without its own name, so its parser starts at index 0.
    for (const auto& c : app::Commands())
      if (args[0] == c.name) return c.run(app::Args(args.begin() + 1, args.end()));
  }
  // No arguments, an option, or a word that names no command all end up here, with the list
  // unchanged, so it is RunGame that has to judge an unknown first word.
  return app::RunGame(args);
}

int main(int argc, char** argv) {
  // The code is held in a variable because the web build also hands it to the page before main
  // returns.
  const int code = Run(argc, argv);
#ifdef __EMSCRIPTEN__
  engine::web::ReportExit(code);
#endif
  return code;
}

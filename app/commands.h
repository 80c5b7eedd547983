#pragma once
// The subcommands of `tempotrail`. Each lives in its own cmd_*.cpp and takes the arguments after
// its name; it returns the exit code (0 done, 1 could not be done, 2 bad arguments).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app {

using Args = std::vector<std::string>;

struct Command {
  const char* name;
  const char* usage;    // one line, after "tempotrail "
  const char* summary;  // one line
  int (*run)(const Args& args);
};

const std::vector<Command>& Commands();

int RunGame(const Args& args);   // the game itself: `tempotrail [options]`
int RunLevel(const Args& args);  // `tempotrail level FILE`
int RunServe(const Args& args);  // `tempotrail serve DIR`
int RunAutoplay(const Args& args);
int RunImport(const Args& args);  // `tempotrail import FILE...`  // `tempotrail autoplay (--song ID | --package PATH | --onset FILE)`

// Prints "tempotrail: message" and a hint to stderr; returns 2.
int UsageError(std::string_view message);
// Parses a whole decimal integer; nullopt on anything else.
std::optional<long long> ParseInteger(std::string_view text);

// Command-line options shared by every command that runs a world.
struct CommonOptions {
  std::string dataDir;
  std::optional<long long> seed;
};
// Consumes a shared option at args[i] (advancing i past its value). Returns false when args[i] is
// not a shared option; sets error when it is one but malformed.
bool ParseCommonOption(const Args& args, size_t& i, CommonOptions& out, std::string& error);
// Loads settings (shipped, data folder, environment, then the command line) and the resource root.
// Returns "" or the message naming a setting whose value is unusable.
std::string ApplyCommonOptions(const CommonOptions& options);
// ApplyCommonOptions, printing its message; false when the command cannot go on.
bool ApplyCommonOptionsOrSay(const CommonOptions& options);

}  // namespace app

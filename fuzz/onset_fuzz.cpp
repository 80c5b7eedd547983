// Fuzzes the onset text parser and everything a parsed text reaches: the level build, the
// playability check and, for playable texts, the whole layout. Besides the sanitizers it checks
// the parser's shape rules.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "framework/util/random.h"
#include "level/game_music_data.h"
#include "level/level_check.h"
#include "level/level_layout.h"
#include "level/onset_raw_data.h"

namespace {

using namespace game;

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

// Built once, so all inputs are laid out with the same parameters.
const TileSwitchParam& Param() {
  static const TileSwitchParam param = [] {
    TileSwitchParam p;
    p.tileGenerateRange = 0.65f;
    p.speed = {{1.0f, 0.3f, 1}, {0, 0, 0.5f}};
    p.minSwitchDistance = 0.2f;
    p.tileNoiseXDistance = 0.3f;
    p.sameDirectionRatio = 0.45f;
    p.crossDirectionRatio.ratio = 0.3f;
    p.crossDirectionRatio.range = {1, 2};
    p.straightDirectionRatio.ratio = 0.3f;
    p.straightDirectionRatio.range = {1, 3};
    p.backBone.speed = {{0.1f, 0.05f, 1}};
    return p;
  }();
  return param;
}

size_t Count(std::string_view s, char c) {
  size_t n = 0;
  for (char x : s) n += x == c;
  return n;
}

// The marks section: the sixth "|" piece.
std::string_view MarksSection(std::string_view text) {
  // Each pass drops one piece with its bar, so "a|b|c|d|e|f&g|h" leaves "f&g|h" and the result is
  // "f&g". The caller must have counted five bars first: with none left, find gives npos, npos + 1
  // wraps to 0 and nothing is removed.
  for (int i = 0; i < 5; ++i) text.remove_prefix(text.find('|') + 1);
  return text.substr(0, text.find('|'));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  engine::LogCapture quiet;  // warnings of the layout stay off the fuzzer's output
  auto parsed = OnsetRawData::Parse(text);
  if (!parsed) {
    // Too few bars is the one accepted ground for rejection; a text with five or more must parse.
    Check(!parsed.error.empty() && Count(text, '|') < 5);
    return 0;
  }
  const OnsetRawData& raw = *parsed.data;
  Check(Count(text, '|') >= 5);
  // Separators plus one, empty pieces included: "f&&g" must give three marks, and an empty section
  // one.
  Check(raw.Marks().size() == Count(MarksSection(text), '&') + 1);
  for (const auto& mark : raw.Marks()) {
    // A piece without name variables still holds its place in the list, but must stay empty and
    // out of reach of lookup by name.
    if (mark.nameVariables.empty()) {
      Check(mark.name.empty() && mark.cells.empty() && raw.GetMark(mark.name) != &mark);
      continue;
    }
    // Cells form a full table: 3 rows under 4 name variables make 12.
    Check(mark.cells.size() == static_cast<size_t>(mark.GetValueVariableCount()) * mark.nameVariables.size());
    const auto* found = raw.GetMark(mark.name);
    // With duplicate names the lookup must give the earliest, so never a mark after this one.
    Check(found != nullptr && found->name == mark.name && found <= &mark);
  }

  GameMusicData level(parsed.data);
  Check(!level.DataTiles || level.TileCount() >= 1);
  // With no tiles the bound becomes 1, which leaves 0 as the sole index allowed.
  if (level.DataSwitches)
    for (const auto& s : *level.DataSwitches) Check(s.tileIndex >= 0 && s.tileIndex < std::max(level.TileCount(), 1));
  if (FindUnplayableReason(level)) return 0;

  // Both generators are seeded from the input's size, so replaying an input repeats the same
  // draws.
  engine::Random::InitState(size);
  KivRandom::SetSeed(size);
  LayOutLevel(level, Param(), 0);
  return 0;
}

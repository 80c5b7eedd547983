// Fuzzes the JSON data-asset loaders with arbitrary bytes as an asset file: the bounded parse
// that every JSON reader shares (assets, settings, remote configuration) and each asset class's
// reader (tuning values, rewards, achievements, the song catalogue).
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "engine/core/json_text.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "fuzz/fuzz_check.h"
#include "level/tile_switch_param.h"
#include "run/gameplay_config_fields.h"
#include "songs/achievement.h"
#include "songs/game_preference_config.h"
#include "songs/reward.h"
#include "songs/song_description.h"

namespace {

namespace fs = std::filesystem;

const fs::path& Root() {
  static const fs::path root = [] {
    fs::path r = fs::temp_directory_path() / ("tempotrail-fuzz-assets-" + std::to_string(::getpid()));
    fs::create_directories(r);
    engine::Resources::SetRoot(r);
    return r;
  }();
  return root;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  engine::LogCapture quiet;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  // What parses is bounded in depth, so writing it back never runs out of stack.
  nlohmann::json j = engine::ParseJson(text);
  if (!j.is_discarded()) j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);

  std::ofstream(Root() / "asset.json", std::ios::binary | std::ios::trunc).write(text.data(), text.size());
  engine::Resources::Load<game::TileSwitchParam>("asset");
  engine::Resources::Load<game::GameplayConfigFields>("asset");
  engine::Resources::Load<game::GamePreferenceConfig>("asset");
  engine::Resources::Load<game::RewardData>("asset");
  engine::Resources::Load<game::AchievementData>("asset");
  game::SongDescription::LoadCatalogue("asset");
  return 0;
}

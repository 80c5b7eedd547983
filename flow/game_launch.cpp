#include "flow/game_launch.h"

#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/fs/file_system.h"
#include "engine/prefs/preference_store.h"
#include "flow/scene_loader_controller.h"
#include "framework/prefs/encrypt_string.h"
#include "songs/game_preference_config.h"
#include "songs/game_preferences.h"

namespace game {

std::string GameLaunch::OpenStore(const std::filesystem::path& dataDir, Preferences preferences) {
  // Both checks come before the store is touched: nothing is written with a wrong key or
  // made-up defaults.
  if (std::string error = KivEncryptString::LoadKeyFromSettings(); !error.empty())
    return "cannot start: " + error + " (see assets/resources/settings.json)";
  if (!GamePreferenceConfig::Instance()) return "cannot start: the GamePreferenceConfig asset is missing or invalid";
  // Writes interrupted by a kill leave hidden temporaries; those of processes still running stay.
  for (const auto& folder : {dataDir, dataDir / "Musics"}) engine::FileSystem::RemoveStaleTemporaries(folder);
  if (preferences == Preferences::InMemory) {
    engine::PreferenceStore::OpenInMemory();
    return "";
  }
  // A damaged store is not fatal: the session runs on memory and the file is kept for recovery.
  engine::PreferenceStore::Open(dataDir / engine::PreferenceStore::kFileName);
  return "";
}

std::string GameLaunch::Start(const std::filesystem::path& dataDir, Preferences preferences) {
  if (std::string error = OpenStore(dataDir, preferences); !error.empty()) return error;
  engine::GameObject::Create("GamePreferences")->AddComponent<GamePreferences>();
  return "";
}

std::string GameLaunch::StartGame(const std::filesystem::path& dataDir) {
  if (std::string error = OpenStore(dataDir, Preferences::InFile); !error.empty()) return error;
  if (!engine::SceneManager::LoadScene(SceneLoaderController::LoadingScene)) return "cannot start: no launch scene";
  return "";
}

}  // namespace game

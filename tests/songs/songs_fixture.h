#pragma once
// Shared by the catalogue tests: a fresh preference store, data and shipped folders of their own,
// the configured first song, and a catalogue built as the scene builds it.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/fs/file_system.h"
#include "songs/achievement_controller.h"
#include "songs/game_preference_config.h"
#include "songs/song_controller.h"
#include "songs/song_description.h"
#include "songs/song_list.h"
#include "tests/support/prefs_fixture.h"
#include "tests/support/test_world.h"

namespace tt::test {

class SongsTest : public PrefsTest {
 protected:
  void SetUp() override {
    PrefsTest::SetUp();
    engine::FileSystem::SetPersistentDataPath(data.path());
    engine::FileSystem::SetStreamingAssetsPath(shipped.path());
    auto config = std::make_shared<game::GamePreferenceConfig>();
    config->PlayingSongID = "Neon Skyline";
    game::GamePreferenceConfig::ResetInstance(config);
    game::SongController::PlayingSong.reset();
    game::SongController::PreviousSong.reset();
    game::SongController::PlayingSongID.reset();
    game::SongController::PreviousSongID.reset();
  }
  void TearDown() override {
    game::GamePreferenceConfig::ResetInstance();
    PrefsTest::TearDown();
  }

  static std::shared_ptr<game::SongDescription> Desc(const std::string& id, bool builtin = false,
                                                     const std::string& base = "http://127.0.0.1:9/") {
    auto d = std::make_shared<game::SongDescription>();
    d->AssetID = id;
    d->SongName = id;
    d->Author = "Tester";
    d->Category = "POP";
    d->CoinUnlock = 100;
    d->IsBuiltin = builtin;
    d->SetupPathURL(base);
    return d;
  }
  // The achievements, the catalogue and the controller, in that order, as one scene load.
  void Build(std::vector<std::shared_ptr<game::SongDescription>> songs) {
    engine::BuildScope scope;
    engine::GameObject::Create("achievements")->AddComponent<game::AchievementController>()->GetListAchievementData();
    engine::GameObject::Create("songs")->AddComponent<game::SongList>()->SongDescriptions = std::move(songs);
    engine::GameObject::Create("controller")->AddComponent<game::SongController>();
  }
  static std::vector<std::string> Order() {
    std::vector<std::string> ids;
    for (const auto& s : game::SongList::Instance()->SongInfos) ids.push_back(s->AssetID);
    return ids;
  }

  TempDir data, shipped;
  TestWorld world;
};

}  // namespace tt::test

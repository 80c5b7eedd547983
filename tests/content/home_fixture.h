#pragma once
// A headless main scene with the home screen on top of the screen stack: preferences in memory,
// the shipped data folder (its built-in songs load), a catalogue of the given songs (the shipped
// one by default), the menu audio and the screen controller. Taps land on widgets by object path.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/ui/home_layout.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/game_object.h"
#include "engine/core/resources.h"
#include "engine/core/transform.h"
#include "engine/fs/file_system.h"
#include "engine/input/input.h"
#include "engine/ui/rect_layout.h"
#include "flow/audio_bgm_controller.h"
#include "flow/audio_ux_controller.h"
#include "framework/ui/base_ui_controller.h"
#include "level/onset_raw_data.h"
#include "level/onset_text_builder.h"
#include "screens/home_bottom.h"
#include "screens/home_scroller.h"
#include "screens/home_scroller_vertical.h"
#include "screens/home_song_info.h"
#include "screens/home_top.h"
#include "screens/ui_home.h"
#include "songs/achievement_controller.h"
#include "songs/game_preference_config.h"
#include "songs/game_preferences.h"
#include "songs/song_controller.h"
#include "songs/song_description.h"
#include "songs/song_list.h"
#include "tests/content/game_state.h"
#include "tests/support/prefs_fixture.h"
#include "tests/support/ui_scene.h"

namespace tt::test {

class HomeScreenTest : public PrefsTest {
 protected:
  void SetUp() override {
    PrefsTest::SetUp();
    ForgetGameState();
  }
  void TearDown() override {
    ui.reset();
    ForgetGameState();
    game::GamePreferenceConfig::ResetInstance();
    PrefsTest::TearDown();
  }

  // Builds the scene on a screen of the given pixels. firstPlay false: a returning player.
  void Build(glm::vec2 screen = {1080, 2160}, std::vector<std::shared_ptr<game::SongDescription>> songs = {},
             bool firstPlay = false, int coins = 0) {
    ui = std::make_unique<UiScene>(screen);
    engine::FileSystem::SetPersistentDataPath(data.path());
    engine::FileSystem::SetStreamingAssetsPath(AssetsDir());
    engine::Resources::SetRoot(AssetsDir() / "resources");
    game::GamePreferenceConfig::ResetInstance();
    auto config = std::make_shared<game::GamePreferenceConfig>(*game::GamePreferenceConfig::Instance());
    config->FirstPlay = firstPlay;
    config->CoinPlayer = coins;
    if (!songs.empty()) config->PlayingSongID = songs.front()->AssetID;  // the first song is selected
    game::GamePreferenceConfig::ResetInstance(config);
    if (songs.empty()) songs = game::SongDescription::LoadCatalogue();
    engine::BuildScope scope;
    engine::GameObject::Create("GamePreferences")->AddComponent<game::GamePreferences>();
    engine::GameObject::Create("Achievements")->AddComponent<game::AchievementController>()->GetListAchievementData();
    engine::GameObject::Create("SongList")->AddComponent<game::SongList>()->SongDescriptions = std::move(songs);
    engine::GameObject::Create("SongController")->AddComponent<game::SongController>();
    auto* bgm = engine::GameObject::Create("AudioBGMController")->AddComponent<game::AudioBGMController>();
    bgm->Audios = {{.Name = "Music", .Clip = nullptr, .Volume = 1.0f, .Pitch = 1.0f}};
    engine::GameObject::Create("AudioUXController")->AddComponent<game::AudioUXController>()->Audios =
        game::AudioUXController::LoadInterfaceSounds();
    auto* screens = engine::GameObject::CreateUI("Screens", ui->canvas);
    auto* rt = screens->rectTransform();
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 1};
    rt->sizeDelta = {0, 0};
    controller = screens->AddComponent<game::KivBaseUIController>();
    home = game::content::BuildHomeScreen(screens);
    controller->UIScreens = {engine::Ref<game::KivBaseUI>(home)};
    controller->StartingScreen = home;
    controller->LoadInAction = game::KivBaseUIController::LoadIn::Start;
  }

  // A song whose packages count as on the device; playable at once when given a clip.
  static std::shared_ptr<game::SongDescription> Desc(const std::string& id, const std::string& category,
                                                     int price = 100) {
    auto d = std::make_shared<game::SongDescription>();
    d->AssetID = d->SongName = id;
    d->Author = "Tester";
    d->Category = category;
    d->CoinUnlock = price;
    d->IsBuiltin = true;
    d->SetupPathURL("http://127.0.0.1:9/");
    return d;
  }
  // Every song's demo in memory (30 s of silence and a short level), so previews start at once.
  static void DemosInMemory(const std::string& except = "") {
    game::OnsetTextBuilder level(120, 0, 30, "Demo", "Tester");
    level.Mark("Tile", {"timestamp"});
    for (int beat = 1; beat <= 8; ++beat) level.Row({std::to_string(beat)});
    const auto parsed = game::OnsetRawData::Parse(level.Build());
    ASSERT_TRUE(parsed) << parsed.error;
    for (const auto& song : game::SongList::Instance()->SongInfos) {
      if (song->AssetID == except) continue;
      song->ClipDemo = std::make_shared<engine::AudioClip>("demo", 8000, 1, std::vector<float>(8000 * 30));
      song->RawDataDemo = parsed.data;
    }
  }
  // Records the emissions of the named events with their int payloads (or -1).
  void Listen(std::initializer_list<std::string> names) {
    for (const auto& name : names)
      game::KivEventManager::StartListening(name, controller, [this, name](const game::Payload& p) {
        events.emplace_back(name, game::PayloadAs<int>(p, -1));
      });
  }
  int Count(const std::string& name) const {
    int n = 0;
    for (const auto& e : events) n += e.first == name;
    return n;
  }
  static bool Playing(const std::string& song = "") { return game::AudioBGMController::IsPlayingBGMSong(song); }
  static int Coins() { return game::GamePreferences::CoinPlayer->GetValue(); }

  engine::GameObject* Find(const std::string& path) const {
    engine::GameObject* go = home->gameObject()->Find(path);
    EXPECT_TRUE(go) << "no " << path;
    return go;
  }
  game::HomeScroller* List(int page) const { return home->HomeBottom->HomeScrollers[static_cast<size_t>(page)]; }
  game::HomeSongInfo* Row(int page, const std::string& song) const {
    for (auto* row : List(page)->SongInfos)
      if (row->songInfo()->SongName == song) return row;
    ADD_FAILURE() << "no row " << song;
    return nullptr;
  }
  // Screen pixels (origin bottom-left) of an object's rectangle corners, and its centre.
  std::array<glm::vec2, 4> Corners(const engine::GameObject* go) const {
    std::array<glm::vec2, 4> c;
    EXPECT_TRUE(engine::RectLayout::ScreenCorners(go, {engine::Screen::width(), engine::Screen::height()}, c));
    return c;
  }
  glm::vec2 Centre(const engine::GameObject* go) const {
    const std::array<glm::vec2, 4> c = Corners(go);
    return (c[0] + c[2]) / 2.0f;
  }
  void Tap(const engine::GameObject* go) { ui->Tap(Centre(go)); }
  void Seconds(double s) { ui->tw.Steps(static_cast<int>(s * 60), 1.0 / 60); }

  std::vector<std::pair<std::string, int>> events;
  TempDir data;
  std::unique_ptr<UiScene> ui;
  game::KivBaseUIController* controller = nullptr;
  game::UIHome* home = nullptr;
};

}  // namespace tt::test

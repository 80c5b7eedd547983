#pragma once
// Shared by the menu-audio tests: an in-memory store, the two audio controllers built as the main
// scene builds them (one music source, the interface sounds), and songs with silent demo clips.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/world.h"
#include "flow/audio_bgm_controller.h"
#include "flow/audio_ux_controller.h"
#include "framework/core/event_manager.h"
#include "songs/song_controller.h"
#include "songs/song_info.h"
#include "tests/support/prefs_fixture.h"
#include "tests/support/test_world.h"

namespace tt::test {

class MenuAudioTest : public PrefsTest {
 protected:
  void SetUp() override {
    PrefsTest::SetUp();
    engine::BuildScope scope;
    auto* go = engine::GameObject::Create("Audio");
    bgm = go->AddComponent<game::AudioBGMController>();
    bgm->Audios = {{.Name = "BGM", .Clip = nullptr, .Volume = 0.8f, .Pitch = 1.0f}};
    bgm->DelayPlayTime = 2;
    bgm->TimeFadeVolume = 1;
    ux = engine::GameObject::Create("UX")->AddComponent<game::AudioUXController>();
    ux->Audios = {{.Name = "Click", .Clip = Clip(0.1f), .Volume = 1.0f, .Pitch = 1.0f}};
  }
  void TearDown() override {
    game::SongController::PlayingSong.reset();
    PrefsTest::TearDown();
  }
  // Silence of the given length, at a low rate to keep long clips small.
  static std::shared_ptr<engine::AudioClip> Clip(float seconds) {
    const int rate = 8000;
    return std::make_shared<engine::AudioClip>("clip", rate, 1, std::vector<float>(static_cast<size_t>(seconds * rate)));
  }
  static std::shared_ptr<game::SongInfo> Song(const std::string& id, float demoSeconds) {
    auto song = std::make_shared<game::SongInfo>();
    song->AssetID = id;
    song->SongName = id;
    if (demoSeconds > 0) song->ClipDemo = Clip(demoSeconds);
    return song;
  }
  // Records the emissions of the named events, in order.
  void Listen(std::initializer_list<std::string> names) {
    for (const auto& name : names)
      game::KivEventManager::StartListening(name, bgm, [this, name](const game::Payload&) { events.push_back(name); });
  }
  engine::AudioSource& source() { return *game::AudioBGMController::BgKivAudioComponent->AudioSource; }

  TestWorld tw;
  game::AudioBGMController* bgm = nullptr;
  game::AudioUXController* ux = nullptr;
  std::vector<std::string> events;
};

}  // namespace tt::test

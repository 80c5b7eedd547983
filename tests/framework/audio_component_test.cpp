/*
 * Checks a single sound player and the controller that builds one player per configured sound. The
 * component tests drive volume and playback directly on one player. The controller test fills the
 * sound list on an inactive host, activates it, and then reads the players that were created.
 */
#include "framework/audio/audio_component.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "framework/audio/base_audio_controller.h"
#include "tests/support/test_world.h"

using namespace game;

namespace {

// One channel at 48000 samples per second, so Tone(0.5f) holds 24000 equal samples.
std::shared_ptr<const engine::AudioClip> Tone(float seconds) {
  return std::make_shared<engine::AudioClip>("tone", 48000, 1, std::vector<float>(size_t(seconds * 48000), 0.2f));
}

class Sounds : public KivBaseAudioController<Sounds> {};

}  // namespace

TEST(KivAudioComponent, VolumeNeverRisesAboveTheConfiguredOne) {
  tt::test::TestWorld tw;
  auto* c = engine::GameObject::Create("Click")->AddComponent<KivAudioComponent>();
  c->Initialize({"Click", Tone(0.5f), 0.3f, 1, false, false});
  EXPECT_EQ(c->AudioName, "Click");
  EXPECT_FLOAT_EQ(c->AudioSource->volume(), 0.3f);
  // The configured 0.3 is the ceiling: 0.5 is cut to 0.3, while 0.1 below goes through unchanged.
  c->SetVolume(0.5f);
  EXPECT_FLOAT_EQ(c->AudioSource->volume(), 0.3f);
  c->SetVolume(0.1f);
  EXPECT_FLOAT_EQ(c->AudioSource->volume(), 0.1f);
  c->SetVolume(false);
  EXPECT_FLOAT_EQ(c->AudioSource->volume(), 0);
  // The bool form switches between silence and the configured volume, so this returns to 0.3 and
  // not to the 0.1 set earlier.
  c->SetVolume(true);
  EXPECT_FLOAT_EQ(c->AudioSource->volume(), 0.3f);
  EXPECT_FLOAT_EQ(c->ClipDuration(), 0.5f);
  c->SetClip(nullptr);
  EXPECT_FLOAT_EQ(c->ClipDuration(), -1);
}

TEST(KivAudioComponent, PlayRestartsOnlyWhenAskedTo) {
  tt::test::TestWorld tw;
  auto* c = engine::GameObject::Create("Music")->AddComponent<KivAudioComponent>();
  c->Initialize({"Music", Tone(2), 1, 1, false, false});
  EXPECT_FALSE(c->AudioSource->isPlaying());
  c->Play();
  tw.Steps(30);
  const float at = c->AudioSource->time();
  EXPECT_GT(at, 0.4f);
  c->Play();  // already playing: goes on
  tw.Step();
  EXPECT_GT(c->AudioSource->time(), at);
  c->Play(true);
  tw.Step();
  // Playback had passed 0.4 before the restart, so a time under 0.1 can only come from starting
  // over.
  EXPECT_LT(c->AudioSource->time(), 0.1f);
  c->Stop();
  EXPECT_FALSE(c->AudioSource->isPlaying());
}

TEST(KivBaseAudioController, OnePlayerPerSoundInOrderAndTheyMuteTogether) {
  tt::test::TestWorld tw;
  auto* host = engine::GameObject::Create("Sounds", nullptr);
  // The host stays inactive until Audios is filled, because activating it creates the players from
  // that list.
  host->SetActive(false);
  auto* sounds = host->AddComponent<Sounds>();
  sounds->Audios = {{"Click", Tone(0.2f), 0.5f, 1, false, false}, {"Loop", Tone(1), 0.8f, 1, true, true}};
  host->SetActive(true);
  ASSERT_EQ(sounds->AudioControls.size(), 2u);
  EXPECT_EQ(sounds->AudioControls[0]->gameObject()->name, "Click");
  EXPECT_EQ(sounds->AudioControls[1]->gameObject()->parent(), host);
  // Nothing here calls Play; the Loop entry starts by its own settings.
  EXPECT_TRUE(sounds->AudioControls[1]->AudioSource->isPlaying());
  EXPECT_TRUE(sounds->AudioControls[1]->AudioSource->loop());
  sounds->SetVolumes(false);
  EXPECT_FLOAT_EQ(sounds->AudioControls[1]->AudioSource->volume(), 0);
  sounds->SetVolumes(true);
  // Unmuting gives each player its own configured volume back, 0.5 and 0.8, not a shared one.
  EXPECT_FLOAT_EQ(sounds->AudioControls[0]->AudioSource->volume(), 0.5f);
  EXPECT_FLOAT_EQ(sounds->AudioControls[1]->AudioSource->volume(), 0.8f);
}

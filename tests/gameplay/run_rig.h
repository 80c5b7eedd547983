/*
 * Builds a whole playable scene in code and runs it frame by frame. The RunRig constructor creates
 * the objects, wires their references by hand, parses an onset text and hands the result to the
 * controller, then makes one tile per parsed tile. StartPlaying moves that finished scene into the
 * playing state, and Tick or TickUntil then advance its world. Tests reach into the scene through
 * the rig's pointers, so the constructor's order of creating, wiring and loading has to hold for
 * all of them.
 */
#pragma once
// A gameplay rig for the children's tests: a controller whose level clock the test drives, every
// child on its own object, tiles from a small onset text, a character with the six jump states.
#include <memory>
#include <string>
#include <vector>

#include "arena/arena_controller.h"
#include "arena/arena_path_controller.h"
#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/input/input_simulator.h"
#include "gameplay/action_controller.h"
#include "gameplay/audio_controller.h"
#include "gameplay/camera_controller.h"
#include "gameplay/gameplay_controller.h"
#include "gameplay/map_controller.h"
#include "gameplay/player_action_controller.h"
#include "gameplay/player_anim_controller.h"
#include "gameplay/player_controller.h"
#include "gameplay/score_controller.h"
#include "gameplay/swipe_controller.h"
#include "level/onset_text_builder.h"
#include "run/gameplay_config_fields.h"
#include "tests/support/test_world.h"

namespace tt::test {

// These are the clip lengths used by CharacterClips, so a test that times a jump should count from
// them and not from copied numbers.
inline constexpr float kJumpShort = 0.3f, kJumpNormal = 0.6f, kJumpUp = 0.25f, kJumpDown = 0.25f;

// Only the short and normal jumps name the Speed Multiplier parameter, which starts at 1; changing
// it leaves Idle and the three parts of the long jump at their own speed. Each call builds a fresh
// controller.
inline std::shared_ptr<const engine::AnimatorController> CharacterClips() {
  auto c = std::make_shared<engine::AnimatorController>();
  c->AddFloat("Speed Multiplier", 1);
  c->AddState("Idle", {"Cat Idle", 1.0f, true});
  c->AddState("Jump Short", {"Cat Jump Short", kJumpShort}, 1, "Speed Multiplier");
  c->AddState("Jump Normal", {"Cat Jump Normal", kJumpNormal}, 1, "Speed Multiplier");
  c->AddState("Jump Long Up", {"Cat Jump Long Up", kJumpUp});
  c->AddState("Jump Long In Air", {"Cat Jump Long In Air", 0.5f, true});
  c->AddState("Jump Long Down", {"Cat Jump Long Down", kJumpDown});
  return c;
}

// An onset text at 120 bpm with tiles at the given times and a song range over [from, from+length].
inline std::string LevelText(const std::vector<float>& tiles, float audioStart = 0, float rangeFrom = 0.5f,
                             float rangeLength = 10, float fadeIn = 1, float fadeOut = 2) {
  game::OnsetTextBuilder text(120, audioStart, 60, "Rig", "Tempo Trail");
  // A row gives its values in the order of the columns named by the Mark before it, so a new
  // column needs a value at the same place in each of its rows.
  text.Mark("Tile", {"timestamp", "action", "colorChange", "dropBeat"});
  for (float t : tiles) text.Row({game::OnsetTextBuilder::Number(t), "0", "0", "0"});
  text.Mark("Song Range", {"timestamp", "scaleVolume", "startBeginLength", "length", "endStopLength"});
  // The row order differs from the parameter order: the fade-in comes before the length. With the
  // defaults the row reads 0.5, 0.8, 1, 10, 2.
  text.Row({game::OnsetTextBuilder::Number(rangeFrom), "0.8", game::OnsetTextBuilder::Number(fadeIn),
            game::OnsetTextBuilder::Number(rangeLength), game::OnsetTextBuilder::Number(fadeOut)});
  return text.Build();
}

// The pointers are plain handles to components that live on their game objects; the rig itself
// deletes none of them.
struct RunRig {
  TestWorld tw;
  // This initializer uses tw, so tw has to stay declared above it: members are initialized in
  // declaration order.
  engine::InputSimulator& input = engine::InputSimulator::Install(tw.world());
  game::GameplayController* controller = nullptr;
  game::ActionController* actions = nullptr;
  game::TweenActionController* ramps = nullptr;
  game::ArenaPathController* path = nullptr;
  game::ArenaController* arena = nullptr;
  game::AudioController* audio = nullptr;
  game::SwipeController* swipe = nullptr;
  game::PlayerController* player = nullptr;
  // Easily confused with actions above: this one sits on the player, while actions belongs to the
  // timeline.
  game::PlayerActionController* action = nullptr;
  game::PlayerAnimController* anim = nullptr;
  game::ScoreController* score = nullptr;
  game::CameraController* camera = nullptr;
  game::MapController* map = nullptr;
  engine::Animator* animator = nullptr;
  engine::GameObject* body = nullptr;
  std::vector<game::TileController*> tiles;

  // The text has to parse, because the parsed data is used straight away to fill the controller.
  explicit RunRig(const std::string& onsetText) {
    // Tests that place fingers as a share of the screen width count on this 1080.
    input.SetScreen({1080, 2160});
    using engine::GameObject;
    auto* root = GameObject::Create("Gameplay");
    controller = root->AddComponent<game::GameplayController>();
    auto* timeline = GameObject::Create("Timeline", root);
    actions = timeline->AddComponent<game::ActionController>();
    ramps = timeline->AddComponent<game::TweenActionController>();
    path = GameObject::Create("Path", root)->AddComponent<game::ArenaPathController>();
    arena = GameObject::Create("Arena", root)->AddComponent<game::ArenaController>();
    // The tiles here are bare: they are looked up for judgement, not walked through their life.
    arena->SetEnabled(false);
    auto* music = GameObject::Create("Music", root);
    audio = music->AddComponent<game::AudioController>();
    audio->AudioSource = music->AddComponent<engine::AudioSource>();
    swipe = GameObject::Create("Swipe", root)->AddComponent<game::SwipeController>();
    map = GameObject::Create("Map", root)->AddComponent<game::MapController>();

    auto* character = GameObject::Create("Player", root);
    player = character->AddComponent<game::PlayerController>();
    action = character->AddComponent<game::PlayerActionController>();
    anim = character->AddComponent<game::PlayerAnimController>();
    // The player and its action controller point at each other, and nothing but these lines sets
    // the links, so both directions are needed.
    player->PlayerActionController = action;
    player->PlayerAnimController = anim;
    action->PlayerController = player;
    // Body sits between Player and Cat, so moving Body carries the cat along but leaves the trail,
    // which hangs directly on Player.
    body = GameObject::Create("Body", character);
    action->Body = body->transform();
    auto* cat = GameObject::Create("Cat", body);
    animator = cat->AddComponent<engine::Animator>();
    animator->SetController(CharacterClips());
    player->PlayerRenders.push_back({game::PlayerRenderID::Cat, cat, animator});
    player->PlayerTrailFX = GameObject::Create("Trail", character)->AddComponent<engine::ParticleSystem>();
    player->PlayerTrailFX->Stop();

    auto* words = GameObject::Create("Words", root);
    score = words->AddComponent<game::ScoreController>();
    // The group is the parent of the three words, so scaling it scales whichever word is showing.
    score->GroupTextObject = words;
    score->PerfectObject = GameObject::Create("Perfect", words);
    score->PerfectText = score->PerfectObject->AddComponent<engine::TextLabel>();
    score->GreatObject = GameObject::Create("Great", words);
    score->CoolObject = GameObject::Create("Cool", words);
    // Called only after the group and the word objects have been assigned.
    score->Initialize();

    auto* rig = GameObject::Create("Camera Rig", root);
    camera = rig->AddComponent<game::CameraController>();
    camera->CameraGameplay = rig->transform();

    controller->ActionController = actions;
    controller->TweenActionController = ramps;
    controller->ArenaPathController = path;
    controller->ArenaController = arena;
    controller->AudioController = audio;
    controller->SwipeController = swipe;
    controller->PlayerController = player;
    controller->ScoreController = score;
    controller->CameraController = camera;
    controller->MapController = map;

    auto parsed = game::OnsetRawData::Parse(onsetText);
    controller->RawData = parsed.data;
    // Built from the same parsed data that RawData holds, so the two describe one level.
    controller->MainData = std::make_shared<game::GameMusicData>(parsed.data);
    controller->BeatDuration = parsed.data->BeatDuration();
    path->Initialize();
    int i = 0;
    // The same pointer goes into the arena's list and the rig's, in data order from 0, so
    // tiles[i], arena->TileControllers[i] and Index i all mean one tile.
    for (const auto& t : *controller->MainData->DataTiles) {
      auto* tile = GameObject::Create("Tile", arena->gameObject())->AddComponent<game::TileController>();
      tile->Index = i++;
      tile->Timestamp = t.timestamp;
      tile->XPosition = t.xPosition;
      arena->TileControllers.push_back(tile);
      tiles.push_back(tile);
    }
  }

  // The run as the controller plays it: set up, then playing from the seek time on a silent clock
  // (the controller's own frame step derives the level clock from the audio clock).
  void StartPlaying() {
    // Set SeekTime before calling StartPlaying, since both clocks start from it. The swipe
    // controller is not started here; a test that steers by finger has to call its StartPlay.
    controller->PlayingTime = controller->SeekTime;
    player->Initialize();
    camera->Initialize();
    audio->Initialize(nullptr);
    // Level time 0 lies AudioStartTime into the audio: with a start time of 0.2 and a seek to 1,
    // the audio clock begins at 1.2.
    audio->SetTime(controller->SeekTime + controller->RawData->AudioStartTime());
    controller->GameplayState = game::GameplayState::Playing;
    audio->StartPlay();
    player->StartPlay();
  }
  void Tick(float dt = 1.0f / 60) { tw.Step(dt); }
  template <class Pred>
  bool TickUntil(Pred pred, int maxFrames = 10000) {
    // The condition is tested before each frame, so one that already holds costs no frame. The
    // default limit of 10000 frames is about 167 seconds of play.
    for (int i = 0; i < maxFrames; ++i) {
      if (pred()) return true;
      Tick();
    }
    // Tested once more, so that a condition met by the very last frame still counts; false means
    // the frames ran out.
    return pred();
  }
};

}  // namespace tt::test

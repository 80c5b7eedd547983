/*
 * Builds a GameplayController with its parts in code, in place of a scene, and wraps it in a rig
 * that owns the test world, the event recorder and the list of vibrations. A test constructs
 * GameplayRig, calls Start to load onset text and initialize the run, and then steps the world
 * itself or lets PlayNow step it into play. BuildTestMap can also be used alone, as it needs just
 * a parent object. The rig changes state shared by the whole process: its constructor resets the
 * config and fixes the random seed, and Start replaces the vibration hook, which the destructor
 * puts back.
 */
#pragma once
// A whole run for the gameplay tests, built like the gameplay template but from test parts: the
// ten children, a map type with four schemes, the test tile template, and a song given as onset
// text. Events the run emits are recorded.
#include <any>
#include <memory>
#include <string>
#include <vector>

#include "arena/arena_controller.h"
#include "arena/arena_path_controller.h"
#include "engine/core/game_object.h"
#include "framework/core/event_id.h"
#include "framework/core/event_manager.h"
#include "gameplay/action_controller.h"
#include "gameplay/audio_controller.h"
#include "gameplay/camera_controller.h"
#include "gameplay/gameplay_controller.h"
#include "gameplay/map_color_controller.h"
#include "gameplay/map_controller.h"
#include "gameplay/map_environment.h"
#include "gameplay/player_controller.h"
#include "gameplay/score_controller.h"
#include "gameplay/swipe_controller.h"
#include "tests/arena/arena_rig.h"

namespace game::test {

// Keeps the events in order of arrival with their payloads, so a test can look at them after the
// frames have run. The callbacks hold a pointer to the log: it must stay at the same address after
// Listen and outlive its listeners.
struct EventLog {
  struct Entry {
    std::string name;
    std::any payload;
  };
  std::vector<Entry> entries;
  engine::GameObject* owner = nullptr;

  // Listens through an owner of the test's world, so the listeners die with it.
  void Listen(std::initializer_list<std::string_view> names) {
    // Creating the owner needs a live test world, so call Listen after the world is built.
    owner = engine::GameObject::Create("Event Log");
    for (std::string_view name : names)
      KivEventManager::StartListening(name, owner, [this, n = std::string(name)](const Payload& p) {
        entries.push_back({n, p});
      });
  }
  int Count(std::string_view name) const {
    int n = 0;
    for (const auto& e : entries) n += e.name == name;
    return n;
  }
  // Gives one value for each entry of that name, in order of arrival, so its size equals Count for
  // the same name.
  std::vector<float> Floats(std::string_view name) const {
    std::vector<float> out;
    for (const auto& e : entries)
      if (e.name == name) out.push_back(PayloadAs<float>(e.payload, -99));
    return out;
  }
};

// Makes four schemes with ids 1 to 4, each with its own background object and its own road. Fades
// and scrolling can therefore be checked on one scheme without reading another's state.
inline MapColorController* BuildTestMap(engine::GameObject* parent, MapTypeID type, bool sequential) {
  auto* root = engine::GameObject::Create("Map " + std::to_string(int(type)), parent);
  auto* map = root->AddComponent<MapColorController>();
  map->MapTypeID = type;
  map->ChangeSequentially = sequential;
  // Set before the loop, because the road of every scheme is created under it.
  map->IdlePath = engine::GameObject::Create("Idle", root)->transform();
  for (int id = 1; id <= 4; ++id) {
    MapColor c;
    c.MapColorID = static_cast<MapColorID>(id);
    auto* back = engine::GameObject::Create("Back " + std::to_string(id), root);
    c.BackColorGroup = back->AddComponent<engine::CanvasGroup>();
    c.BackColorGroupObject = back;
    auto* way = engine::GameObject::Create("Way " + std::to_string(id), map->IdlePath->gameObject());
    auto* road = way->AddComponent<engine::MeshRenderer>();
    // A new material for each road, so a scroll speed found on one was set on that one.
    road->SetSharedMaterial(std::make_shared<engine::Material>("road"));
    map->MovingWays.push_back(road);
    c.WayColorGroup = way->AddComponent<FadeGroup>();
    c.WayColorGroupObject = way;
    map->MapColors.push_back(c);
  }
  auto* envObject = engine::GameObject::Create("Environment", root);
  map->MapEnvironment = envObject->AddComponent<MapEnvironment>();
  // Effects are started by the map, not by their own play-on-awake, as in the authored scene.
  auto effect = [&](const std::string& name) {
    auto* ps = engine::GameObject::Create(name, envObject)->AddComponent<engine::ParticleSystem>();
    ps->main.playOnAwake = false;
    return ps;
  };
  // With three effects a test can see them start one after another, one frame apart.
  for (int k = 0; k < 3; ++k) map->MapEnvironment->HighLightFX.push_back(effect("Highlight " + std::to_string(k)));
  map->MapEnvironment->ChangeColorFX = effect("Change");
  return map;
}

// Creates the parts and fills the controller's fields by hand; nothing is initialized here, which
// is left to Start. A null parent makes the run a root object.
inline GameplayController* BuildTestGameplay(engine::GameObject* parent, bool sequentialMap = false) {
  auto* root = engine::GameObject::Create("Gameplay", parent);
  auto* c = root->AddComponent<GameplayController>();
  // The action and the tween action controllers share this one object.
  auto* timeline = engine::GameObject::Create("Timeline", root);
  c->ActionController = timeline->AddComponent<ActionController>();
  c->TweenActionController = timeline->AddComponent<TweenActionController>();
  c->ArenaPathController = engine::GameObject::Create("Path", root)->AddComponent<ArenaPathController>();
  auto* arena = engine::GameObject::Create("Arena", root)->AddComponent<ArenaController>();
  arena->TileSwitchPrams = TileSwitchParam::Load();
  arena->TileTemplate = BuildTestTile;
  arena->TileVisualTemplate = BuildTestTileVisual;
  c->ArenaController = arena;
  c->AudioController = engine::GameObject::Create("Audio", root)->AddComponent<AudioController>();
  c->SwipeController = engine::GameObject::Create("Swipe", root)->AddComponent<SwipeController>();
  c->PlayerController = engine::GameObject::Create("Player", root)->AddComponent<PlayerController>();
  auto* camera = engine::GameObject::Create("Camera", root);
  c->CameraController = camera->AddComponent<CameraController>();
  c->CameraController->CameraGameplay = engine::GameObject::Create("Rig", camera)->transform();
  c->ScoreController = engine::GameObject::Create("Score", root)->AddComponent<ScoreController>();
  auto* mapObject = engine::GameObject::Create("Map", root);
  c->MapController = mapObject->AddComponent<MapController>();
  c->MapController->MapColorControllers.push_back(BuildTestMap(mapObject, MapTypeID::Map1, sequentialMap));
  return c;
}

// Declare one rig at a time: the config, the random seed and the vibration hook it sets belong to
// the whole process.
struct GameplayRig {
  // Declared before the world, so it is destroyed after it. The listeners end with the world while
  // the log they write to still exists.
  EventLog events;
  tt::test::TestWorld tw;
  GameplayController* controller = nullptr;
  std::vector<MapColorID> vibrations;

  explicit GameplayRig(bool sequentialMap = false) {
    GameplayConfigFields::ResetInstance();
    // Fixed before anything is built, so random choices such as the map's colours come out the
    // same on every run of a test.
    KivRandom::SetSeed(11);
    events.Listen({KivEventID::Gameplay_TimerGameplayUI, KivEventID::Gameplay_StartGameplayUI,
                   KivEventID::Gameplay_ReviveUI, KivEventID::Gameplay_FinishUI});
    // Stays open until the constructor returns, so the whole tree is built inside one scope.
    engine::BuildScope scope;
    controller = BuildTestGameplay(nullptr, sequentialMap);
  }
  ~GameplayRig() { GameplayController::PlayVibration = _vibration; }

  // Takes the hook as it was before Start replaces it. The replacement points to this rig, so
  // without the destructor's restore a later vibration would call into a destroyed object.
  std::function<void()> _vibration = GameplayController::PlayVibration;

  // The start sequence of the scene controller, from onset text and no clip.
  void Start(const std::string& onsetText, float seekTime = 0, int tileIndex = 0, int score = 0) {
    // Stores the map's colour at the moment of each vibration. It is installed before the
    // initialize calls, so vibrations during them are recorded too.
    GameplayController::PlayVibration = [this] {
      vibrations.push_back(controller->MapController ? controller->MapController->CurrentColorID : MapColorID{});
    };
    // The resume point goes in first, then the song data, then the parts that need both. The
    // defaults give a fresh run; a revived one passes its time, tile index and score.
    controller->InitializeBeforeLoad(seekTime, tileIndex, score, 0);
    controller->InitializeAudio(nullptr, OnsetRawData::Parse(onsetText).data);
    controller->InitializeAfterAll();
  }
  // Countdown over, and a finger steering: the run plays.
  void PlayNow() {
    // Steers to the centre, which the run waits for after its countdown. 400 frames are about 6.7
    // s against a countdown of 2 s; the function returns at that limit too, so the caller's checks
    // must show that the run plays.
    controller->SwipeController->SetTargetPosition(0);
    tw.StepUntil([&] { return controller->GameplayState == GameplayState::Playing; }, 400);
  }
};

}  // namespace game::test

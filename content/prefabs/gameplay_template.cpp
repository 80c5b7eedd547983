#include "content/prefabs/gameplay_template.h"

#include "arena/arena_controller.h"
#include "arena/arena_path_controller.h"
#include "content/looks/drop_kick.h"
#include "content/looks/landing_pulse.h"
#include "content/looks/map_schemes.h"
#include "content/prefabs/character_prefab.h"
#include "content/prefabs/map_prefab.h"
#include "content/prefabs/prefab_parts.h"
#include "content/prefabs/tile_prefab.h"
#include "content/ui/theme.h"
#include "engine/audio/audio_source.h"
#include "engine/render/camera.h"
#include "engine/render/render_settings.h"
#include "engine/core/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text_label.h"
#include "gameplay/action_controller.h"
#include "gameplay/audio_controller.h"
#include "gameplay/camera_controller.h"
#include "gameplay/map_controller.h"
#include "gameplay/map_environment.h"
#include "gameplay/player_action_controller.h"
#include "gameplay/player_anim_controller.h"
#include "gameplay/player_controller.h"
#include "gameplay/score_controller.h"
#include "gameplay/swipe_controller.h"

namespace game::content {

namespace {
// The camera rig rides the path; the camera sits on a child offset behind and above the
// character, pitched down. The view is wide enough for the character and the tile it hops to at
// any lane position, even on a phone's narrow 1:2 screen: the camera follows half of the
// character's lateral move (XPositionEnlarge), so with the character at one lane edge (±14.3
// world units, lane edge × ViewRange) and the next tile at the other, both stay in the frame.
// Checked over whole runs of every shipped song by the camera view test.
const glm::vec3 kCameraOffset(0, 16, -28);
constexpr float kCameraPitch = 20;  // degrees down
constexpr float kCameraFieldOfView = 76;

// A short bright wake behind the character during a Perfect streak, and the landing bursts.
const EffectLook kTrailLook{engine::Color(1.0f, 0.92f, 0.45f, 0.85f), true, 1, 50, 120, 0.45f, 0.5f};
const EffectLook kPerfectBurstLook{engine::Color(1.0f, 0.85f, 0.3f), false, 0.3f, 80, 40, 0.5f, 0.45f};
const EffectLook kGreatBurstLook{engine::Color(0.55f, 0.85f, 1.0f), false, 0.3f, 50, 25, 0.4f, 0.35f};

// The landing's flash on the tile and its sparks, sized by the judgement (LandingPulse).
void AddLandingPulse(engine::GameObject* root, ScoreController* score, engine::Transform* character) {
  auto* go = engine::GameObject::Create("Landing Pulse", root);
  auto* pulse = go->AddComponent<LandingPulse>();
  pulse->Score = score;
  pulse->Character = character;
  auto light = std::make_shared<engine::Material>("Landing Pulse");
  light->shader = "Unlit Additive";
  light->texture = "particle";
  pulse->Glow = AddMesh(go, "Glow", "quad", light, glm::vec3(0), glm::vec3(1));
  pulse->Glow->sortingOrder = kGlowSortingOrder;
  pulse->Glow->transform()->localRotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0));
  pulse->Glow->SetEnabled(false);
  auto* sparks = engine::GameObject::Create("Sparks", go);
  // The effect's cone opens along its forward axis: turned to point up.
  sparks->transform()->localRotation = glm::angleAxis(glm::radians(-90.0f), glm::vec3(1, 0, 0));
  auto* ps = sparks->AddComponent<engine::ParticleSystem>();
  ps->main.loop = false;
  ps->main.playOnAwake = false;
  ps->main.maxParticles = 48;
  ps->main.startLifetime = 0.45f;
  ps->main.startSize = 0.4f;
  ps->main.startSpeed = 8;
  ps->main.gravityModifier = 1.4f;
  ps->emission.rateOverTime = engine::MinMaxCurve::Constant(0);
  ps->shape.angle = 35;
  ps->shape.radius = 1.2f;
  ps->overLifetime.enabled = true;
  ps->overLifetime.sizeEnd = 0.3f;
  ps->renderer.blend = engine::ParticleBlend::Additive;
  pulse->Sparks = ps;
}

std::shared_ptr<const TileSwitchParam> LayoutParam() {
  static std::shared_ptr<const TileSwitchParam> param = TileSwitchParam::Load();
  return param;
}

engine::GameObject* AddWord(engine::GameObject* parent, const char* name, const char* text,
                            const engine::Color& color) {
  auto* go = engine::GameObject::CreateUI(name, parent);
  // Above the character and in the sky over the horizon, clear of the tiles coming up there.
  auto* rect = go->rectTransform();
  rect->anchorMin = rect->anchorMax = {0.5f, 0.79f};
  rect->sizeDelta = {1000, 140};
  auto* label = go->AddComponent<engine::TextLabel>();
  label->text = text;
  ui::StyleText(label, ui::TextStyle::Hud);
  label->fontSize = 76;
  label->color = color;
  label->raycastTarget = false;
  go->SetActive(false);
  return go;
}
}  // namespace

GameplayController* BuildGameplayTemplate(engine::GameObject* parent) {
  auto* root = engine::GameObject::Create("Gameplay", parent);
  auto* controller = root->AddComponent<GameplayController>();

  auto* timeline = engine::GameObject::Create("Timeline", root);
  controller->ActionController = timeline->AddComponent<ActionController>();
  controller->TweenActionController = timeline->AddComponent<TweenActionController>();

  controller->ArenaPathController = engine::GameObject::Create("Path", root)->AddComponent<ArenaPathController>();

  auto* arena = engine::GameObject::Create("Arena", root)->AddComponent<ArenaController>();
  arena->TileSwitchPrams = LayoutParam();
  arena->TileTemplate = BuildTile;
  arena->TileVisualTemplate = BuildTileVisual;
  controller->ArenaController = arena;

  auto* audioObject = engine::GameObject::Create("Audio", root);
  auto* audio = audioObject->AddComponent<AudioController>();
  audio->AudioSource = audioObject->AddComponent<engine::AudioSource>();
  controller->AudioController = audio;

  // The touch area is the whole screen below the top bar of the gameplay display.
  auto* swipeObject = engine::GameObject::CreateUI("Swipe", root);
  swipeObject->rectTransform()->anchorMin = glm::vec2(0, 0);
  swipeObject->rectTransform()->anchorMax = glm::vec2(1, 0.88f);
  swipeObject->rectTransform()->sizeDelta = glm::vec2(0);
  auto* swipe = swipeObject->AddComponent<SwipeController>();
  swipe->MoveXSmoothness = 1;
  controller->SwipeController = swipe;

  auto* playerObject = engine::GameObject::Create("Player", root);
  auto* player = playerObject->AddComponent<PlayerController>();
  auto* action = playerObject->AddComponent<PlayerActionController>();
  auto* anim = playerObject->AddComponent<PlayerAnimController>();
  player->PlayerActionController = action;
  player->PlayerAnimController = anim;
  action->PlayerController = player;
  auto* character = engine::GameObject::Create("Character", playerObject);
  player->Character = character->transform();
  // The body is what falls after a miss; the models of the five characters hang below it.
  auto* body = engine::GameObject::Create("Body", character);
  action->Body = body->transform();
  player->PlayerRenders = BuildCharacters(body);
  player->PlayerTrailFX = AddEffect(character, "Trail", kTrailLook, glm::vec3(0, 0.8f, -0.6f));
  player->PlayerTrailFX->gameObject()->SetActive(true);
  controller->PlayerController = player;

  auto* cameraObject = engine::GameObject::Create("Camera", root);
  auto* camera = cameraObject->AddComponent<CameraController>();
  auto* rig = engine::GameObject::Create("Camera Rig", cameraObject);
  auto* mainCamera = engine::GameObject::Create("Main Camera", rig);
  mainCamera->transform()->localPosition = kCameraOffset;
  mainCamera->transform()->localRotation = glm::angleAxis(glm::radians(kCameraPitch), glm::vec3(1, 0, 0));
  auto* lens = mainCamera->AddComponent<engine::Camera>();
  lens->fieldOfView = kCameraFieldOfView;
  lens->farClipPlane = 700;
  // Fog starts past the farthest tile shown (RunSpeed × StartTileDuration ahead of the character,
  // which stands 26 in front of the camera) and melts the far scenery into the horizon.
  engine::RenderSettings::fogStartDistance = 160;
  engine::RenderSettings::fogEndDistance = 460;
  camera->CameraGameplay = rig->transform();
  controller->CameraController = camera;

  auto* scoreObject = engine::GameObject::Create("Score", root);
  auto* score = scoreObject->AddComponent<ScoreController>();
  auto* words = engine::GameObject::CreateUI("Status", scoreObject);
  // The judgement words need a canvas of their own to be drawn over the run.
  words->AddComponent<engine::Canvas>()->sortingOrder = 5;
  score->GroupTextObject = words;
  score->PerfectObject = AddWord(words, "Perfect", "PERFECT", engine::Color(1.0f, 0.88f, 0.3f));
  score->GreatObject = AddWord(words, "Great", "GREAT", engine::Color(0.55f, 0.85f, 1.0f));
  score->CoolObject = AddWord(words, "Cool", "COOL", engine::Color(0.9f, 0.9f, 0.9f));
  score->PerfectText = score->PerfectObject->GetComponent<engine::TextLabel>();
  score->PerfectParticle = AddEffect(character, "Perfect Burst", kPerfectBurstLook, glm::vec3(0, 1.5f, 0));
  score->PerfectParticle->gameObject()->SetActive(true);
  score->GreatParticle = AddEffect(character, "Great Burst", kGreatBurstLook, glm::vec3(0, 1.5f, 0));
  score->GreatParticle->gameObject()->SetActive(true);
  controller->ScoreController = score;
  AddLandingPulse(root, score, character->transform());

  auto* mapObject = engine::GameObject::Create("Map", root);
  auto* map = mapObject->AddComponent<MapController>();
  auto* backdrop = engine::GameObject::CreateUI("Backdrop", mapObject);
  backdrop->rectTransform()->anchorMin = glm::vec2(0);
  backdrop->rectTransform()->anchorMax = glm::vec2(1);
  backdrop->rectTransform()->sizeDelta = glm::vec2(0);
  auto* kick = mainCamera->AddComponent<DropKick>();
  kick->Lens = lens;
  for (const MapLook& look : MapLooks()) {
    MapColorController* colors = BuildMap(mapObject, backdrop, look, lens);
    kick->Cues.push_back(colors->MapEnvironment->HighLightFX.front());
    kick->Cues.push_back(colors->MapEnvironment->ChangeColorFX);
    map->MapColorControllers.push_back(colors);
  }
  controller->MapController = map;
  return controller;
}

}  // namespace game::content

#include "content/prefabs/gameplay_template.h"

#include "arena/arena_controller.h"
#include "arena/arena_path_controller.h"
#include "content/looks/map_schemes.h"
#include "content/prefabs/map_prefab.h"
#include "content/prefabs/prefab_parts.h"
#include "content/prefabs/tile_prefab.h"
#include "engine/audio/audio_source.h"
#include "engine/core/transform.h"
#include "engine/ui/text_label.h"
#include "gameplay/action_controller.h"
#include "gameplay/audio_controller.h"
#include "gameplay/camera_controller.h"
#include "gameplay/map_controller.h"
#include "gameplay/player_controller.h"
#include "gameplay/score_controller.h"
#include "gameplay/swipe_controller.h"

namespace game::content {

namespace {
// Behind and above the character, looking down the path.
const glm::vec3 kCameraOffset(0, 11, -18);

std::shared_ptr<const TileSwitchParam> LayoutParam() {
  static std::shared_ptr<const TileSwitchParam> param = TileSwitchParam::Load();
  return param;
}

engine::GameObject* AddWord(engine::GameObject* parent, const char* name, const char* text,
                            const engine::Color& color) {
  auto* go = engine::GameObject::CreateUI(name, parent);
  auto* label = go->AddComponent<engine::TextLabel>();
  label->text = text;
  label->fontSize = 64;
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
  auto* character = engine::GameObject::Create("Character", playerObject);
  // A stand-in body until the characters are modelled.
  AddMesh(character, "Body", "sphere", SharedMaterial("Character Body", engine::Color(0.98f, 0.98f, 0.96f)),
          glm::vec3(0, 1.2f, 0), glm::vec3(2.2f));
  player->Character = character->transform();
  controller->PlayerController = player;

  auto* cameraObject = engine::GameObject::Create("Camera", root);
  auto* camera = cameraObject->AddComponent<CameraController>();
  auto* rig = engine::GameObject::Create("Camera Rig", cameraObject);
  engine::GameObject::Create("Main Camera", rig)->transform()->localPosition = kCameraOffset;
  camera->CameraGameplay = rig->transform();
  controller->CameraController = camera;

  auto* scoreObject = engine::GameObject::Create("Score", root);
  auto* score = scoreObject->AddComponent<ScoreController>();
  auto* words = engine::GameObject::CreateUI("Status", scoreObject);
  score->GroupTextObject = words;
  score->PerfectObject = AddWord(words, "Perfect", "PERFECT", engine::Color(1.0f, 0.88f, 0.3f));
  score->GreatObject = AddWord(words, "Great", "GREAT", engine::Color(0.55f, 0.85f, 1.0f));
  score->CoolObject = AddWord(words, "Cool", "COOL", engine::Color(0.9f, 0.9f, 0.9f));
  controller->ScoreController = score;

  auto* mapObject = engine::GameObject::Create("Map", root);
  auto* map = mapObject->AddComponent<MapController>();
  auto* backdrop = engine::GameObject::CreateUI("Backdrop", mapObject);
  backdrop->rectTransform()->anchorMin = glm::vec2(0);
  backdrop->rectTransform()->anchorMax = glm::vec2(1);
  backdrop->rectTransform()->sizeDelta = glm::vec2(0);
  for (const MapLook& look : MapLooks()) map->MapColorControllers.push_back(BuildMap(mapObject, backdrop, look));
  controller->MapController = map;
  return controller;
}

}  // namespace game::content

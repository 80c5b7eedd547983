/*
 * Hands the scene manager a builder that applies the motion setting and creates one controller
 * object. The controller receives the template's build function itself, so the gameplay objects
 * are not built here.
 */
#include "content/scenes/gameplay_scene.h"

#include "content/looks/motion.h"
#include "content/prefabs/gameplay_template.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "gameplay/gameplay_scene_controller.h"

namespace game::content {

void RegisterGameplayScene() {
  engine::SceneManager::RegisterBuilder(kGameplaySceneName, [](engine::Scene&) {
    ApplyMotionSetting();
    auto* scene = engine::GameObject::Create("Gameplay Scene Controller");
    scene->AddComponent<GameplaySceneController>()->GameplayControllerTemplate = BuildGameplayTemplate;
  });
}

}  // namespace game::content

#include "content/scenes/scenes.h"

#include "content/scenes/gameplay_scene.h"
#include "content/scenes/menu_scenes.h"

namespace game::content {

void RegisterScenes() {
  RegisterLoadingScene();
  RegisterMainScene();
  RegisterGameplayScene();
}

}  // namespace game::content

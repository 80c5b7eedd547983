#include "content/scenes/scenes.h"

#include "content/scenes/gameplay_scene.h"

namespace game::content {

void RegisterScenes() { RegisterGameplayScene(); }

}  // namespace game::content

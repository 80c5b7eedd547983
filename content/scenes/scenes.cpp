#include "content/scenes/scenes.h"

#include "content/scenes/gameplay_scene.h"
#include "content/ui/theme.h"

namespace game::content {

void RegisterScenes() {
  ui::InstallTheme();
  RegisterGameplayScene();
}

}  // namespace game::content

/*
 * Runs the start-up steps in order: the theme is installed before AdLook reads the palette, and
 * the scene builders are registered last.
 */
#include "content/scenes/scenes.h"

#include "content/looks/motion.h"
#include "content/scenes/gameplay_scene.h"
#include "content/scenes/menu_scenes.h"
#include "content/ui/ad_look.h"
#include "content/ui/theme.h"

namespace game::content {

void RegisterScenes() {
  ui::InstallTheme();
  engine::HouseAdPanel::look = ui::AdLook();
  InstallMotionSetting();
  RegisterLoadingScene();
  RegisterMainScene();
  RegisterGameplayScene();
}

}  // namespace game::content

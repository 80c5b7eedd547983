// The two waiting screens: the start-up splash and the loading screen before a run.
#include "content/layouts/screen_layouts.h"
#include "content/ui/banner_place.h"
#include "content/layouts/ui_kit.h"
#include "engine/ui/image.h"
#include "engine/ui/text_label.h"
#include "framework/tween/tween_ui_rotation.h"
#include "screens/first_loading.h"
#include "screens/ui_loading.h"

namespace game::content {

FirstLoading* BuildFirstLoading(engine::GameObject* parent) {
  auto* root = ui::Fill("FirstLoading", parent);
  ui::NoBanner(root);
  ui::Backdrop(root, ui::Colors().ink);  // covers the menus while they load
  ui::Label("Title", root, {0.5f, 0.5f}, {0, 220}, {1000, 200}, "TEMPO TRAIL", 140)->color = ui::Colors().gold;
  ui::Label("Tagline", root, {0.5f, 0.5f}, {0, 60}, {1000, 90}, "Hop along the beat", 56)->color = ui::Colors().textDim;
  // Anchored to the bottom edge, unlike the two centred lines above, so it keeps its distance from
  // that edge on any height. The escaped bytes are a UTF-8 ellipsis.
  ui::Label("Status", root, {0.5f, 0}, {0, 260}, {1000, 80}, "Getting ready\xE2\x80\xA6", 48)->color =
      ui::Colors().textDim;
  auto* screen = root->AddComponent<FirstLoading>();
  screen->InitializeOn = KivBaseUI::InitializeOnEvent::Awake;
  return screen;
}

UILoading* BuildUILoading(engine::GameObject* parent) {
  auto* root = ui::Fill("UILoading", parent);
  ui::NoBanner(root);
  ui::Backdrop(root, ui::Colors().ink);
  auto* screen = root->AddComponent<UILoading>();
  ui::AddScreenTransition(screen, root);
  // A record turning on a round plate while the song loads.
  auto* plate = ui::Centered("Record", root, {0.5f, 0.5f}, {0, 570}, {300, 300});
  auto* plateImage = ui::AddImage(plate, ui::Colors().panel);
  ui::StylePanel(plateImage, ui::PanelStyle::Card);
  // Half of the 300 side turns the square into a circle. It is set after StylePanel so that this
  // radius is the one that stays.
  plateImage->cornerRadius = 150;
  auto* disc = ui::Centered("Disc", plate, {0.5f, 0.5f}, {0, 0}, {210, 210});
  ui::AddIconTo(disc, ui::Icon::Disc, ui::Colors().primary)->raycastTarget = false;
  // The record is round all over: a glint on its rim shows it turn.
  auto* glint = ui::AddImage(ui::Centered("Glint", disc, {0.5f, 0.5f}, {0, 66}, {28, 28}), ui::Colors().gold);
  // Half of 28 makes a dot. Being a child of the disc, it is carried round with it, reaching 66 +
  // 14 = 80 of the disc's 105 radius.
  glint->cornerRadius = 14;
  glint->raycastTarget = false;
  auto* spin = disc->AddComponent<KivTweenUIRotation>();
  spin->FromValue = glm::vec3(0);
  // A quarter turn clockwise in each 0.4 s loop, so a full turn takes 1.6 s.
  spin->ToValue = glm::vec3(0, 0, -90);
  spin->Duration = 0.4f;
  // Constant speed hides the joins between loops; an eased curve would make the record pulse at
  // every quarter.
  spin->EaseForward = engine::Ease::Linear;
  spin->StyleForward = KivTweenStyle::Loop;
  // Each loop goes on from where the last one ended. Restarting from zero would make the glint
  // jump back a quarter turn every time.
  spin->LoopStyleForward = engine::LoopType::Incremental;
  spin->IsAutoPlay = true;
  spin->Reset();
  ui::Label("Title", root, {0.5f, 0.5f}, {0, 300}, {1000, 160}, "GET READY", 110)->color = ui::Colors().gold;
  ui::Label("Hint", root, {0.5f, 0.5f}, {0, 160}, {1000, 80}, "Drag left and right to land on the tiles", 44)->color =
      ui::Colors().textDim;
  screen->LoadingText = ui::Label("LoadingText", root, {0.5f, 0.5f}, {0, -40}, {1000, 90}, "", 60);
  // Bar returns the fill image, not its track, and leaves it at zero, so the screen holds the part
  // whose fillAmount shows the progress.
  screen->LoadingProgress = ui::Bar("LoadingBar", root, {0.5f, 0.5f}, {0, -150}, {800, 48}, ui::Colors().gold);
  return screen;
}

}  // namespace game::content

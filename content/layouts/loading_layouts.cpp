// The two waiting screens: the start-up splash and the loading screen before a run.
#include "content/layouts/screen_layouts.h"
#include "content/ui/banner_place.h"
#include "content/layouts/ui_kit.h"
#include "engine/ui/image.h"
#include "engine/ui/text_label.h"
#include "screens/first_loading.h"
#include "screens/ui_loading.h"

namespace game::content {

// None of these labels is handed to FirstLoading, so the wording set here is what the splash
// starts with, the status line included.
FirstLoading* BuildFirstLoading(engine::GameObject* parent) {
  auto* root = ui::Fill("FirstLoading", parent);
  ui::NoBanner(root);
  ui::Backdrop(root, ui::Colors().ink);  // covers the menus while they load
  ui::Label("Title", root, {0.5f, 0.5f}, {0, 220}, {1000, 200}, "TEMPO TRAIL", 140)->color = ui::Colors().gold;
  ui::Label("Tagline", root, {0.5f, 0.5f}, {0, 60}, {1000, 90}, "Hop along the beat", 56)->color = ui::Colors().textDim;
  ui::Label("Status", root, {0.5f, 0}, {0, 260}, {1000, 80}, "Getting ready\xE2\x80\xA6", 48)->color =
      ui::Colors().textDim;
  auto* screen = root->AddComponent<FirstLoading>();
  // Ties initialization to the screen's own Awake; BuildUILoading leaves this setting at its
  // default.
  screen->InitializeOn = KivBaseUI::InitializeOnEvent::Awake;
  return screen;
}

UILoading* BuildUILoading(engine::GameObject* parent) {
  auto* root = ui::Fill("UILoading", parent);
  ui::NoBanner(root);
  // Made before the labels and the bar, because later siblings draw over earlier ones and this
  // opaque fill would otherwise hide them.
  ui::Backdrop(root, ui::Colors().ink);
  auto* screen = root->AddComponent<UILoading>();
  ui::AddScreenTransition(screen, root);
  ui::Label("Title", root, {0.5f, 0.5f}, {0, 300}, {1000, 160}, "GET READY", 110)->color = ui::Colors().gold;
  ui::Label("Hint", root, {0.5f, 0.5f}, {0, 160}, {1000, 80}, "Drag left and right to land on the tiles", 44)->color =
      ui::Colors().textDim;
  // The text and the bar are the two widgets stored on the screen. The text starts empty, so
  // nothing shows above the bar until it is written.
  screen->LoadingText = ui::Label("LoadingText", root, {0.5f, 0.5f}, {0, -40}, {1000, 90}, "", 60);
  screen->LoadingProgress = ui::Bar("LoadingBar", root, {0.5f, 0.5f}, {0, -150}, {800, 48}, ui::Colors().gold);
  return screen;
}

}  // namespace game::content

// The settings screen: a card of switches (sound, music, vibration, reduced motion) under a back
// button.
#include <string>

#include "content/layouts/screen_layouts.h"
#include "content/ui/banner_place.h"
#include "content/layouts/ui_kit.h"
#include "content/ui/menu_background.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text_label.h"
#include "engine/ui/toggle.h"
#include "screens/setting_button_base.h"
#include "screens/ui_setting.h"

namespace game::content {

namespace {

constexpr glm::vec2 kTrack{220, 100};
constexpr float kDot = 84;

// A track half: a rounded image revealed from one end.
engine::Image* TrackPart(const std::string& name, engine::GameObject* track, const engine::Color& color, int origin) {
  auto* image = ui::AddImage(ui::Fill(name, track), color);
  image->type = engine::ImageType::Filled;
  image->fillMethod = engine::FillMethod::Horizontal;
  image->fillOrigin = origin;
  image->cornerRadius = kTrack.y / 2;
  image->raycastTarget = false;
  return image;
}

engine::GameObject* DotLook(const char* name, engine::GameObject* dot, const engine::Color& color) {
  auto* look = ui::Fill(name, dot);
  auto* image = ui::AddImage(look, color);
  image->cornerRadius = kDot / 2;
  image->raycastTarget = false;
  return look;
}

// One row of the card: the setting's name on the left, its switch (named after the screen's
// field, so a walk can tap it) on the right.
SettingButtonBase* SwitchRow(engine::GameObject* card, const char* name, const char* caption, float y) {
  auto* row = ui::Centered(std::string(name) + "Row", card, {0.5f, 1}, {0, y}, {820, 150});
  auto* label = ui::Label("Caption", row, {0, 0.5f}, {230, 0}, {440, 100}, caption, 56);
  label->alignment = engine::TextAlignment::Left;
  auto* track = ui::Centered(name, row, {1, 0.5f}, {-kTrack.x / 2, 0}, kTrack);
  ui::AddImage(track, engine::Color(0, 0, 0, 0));  // the whole track takes the tap
  auto* button = track->AddComponent<SettingButtonBase>();
  button->SlideOff = TrackPart("SlideOff", track, ui::Colors().locked, 1);
  button->SlideOn = TrackPart("SlideOn", track, ui::Colors().primary, 0);
  auto* dot = ui::Centered("Dot", track, {0.5f, 0.5f}, {0, 0}, {kDot, kDot});
  button->Dot = dot->rectTransform();
  button->DotOff = DotLook("DotOff", dot, ui::Colors().textDim);
  button->DotOn = DotLook("DotOn", dot, ui::Colors().text);
  button->RightDotXPosition = (kTrack.x - kDot) / 2 - 8;
  button->Toggle = track->AddComponent<engine::Toggle>();
  return button;
}

}  // namespace

UISetting* BuildUISetting(engine::GameObject* parent) {
  auto* root = ui::Fill("UISetting", parent);
  ui::Backdrop(root, ui::MenuVeil());  // over the menu backdrop
  auto* screen = root->AddComponent<UISetting>();
  ui::Label("Title", root, {0.5f, 1}, {0, -150}, {800, 140}, "SETTINGS", 96)->color = ui::Colors().gold;
  screen->ButtonBack = ui::Button("ButtonBack", root, {0, 1}, {130, -150}, {150, 150}, "", ui::ButtonStyle::Round);
  ui::AddIcon(screen->ButtonBack->gameObject(), "Icon", ui::Icon::Back, 80);
  // The card hangs under the title, the calibration button under the card.
  auto* card = ui::Centered("Card", root, {0.5f, 1}, {0, -690}, {920, 730});
  ui::StylePanel(ui::AddImage(card, ui::Colors().panel), ui::PanelStyle::Card);
  screen->ButtonSound = SwitchRow(card, "ButtonSound", "Sound", -110);
  screen->ButtonMusic = SwitchRow(card, "ButtonMusic", "Music", -280);
  screen->ButtonVibration = SwitchRow(card, "ButtonVibration", "Vibration", -450);
  screen->ButtonReducedMotion = SwitchRow(card, "ButtonReducedMotion", "Reduced motion", -620);
  screen->ButtonCalibrate = ui::Button("ButtonCalibrate", root, {0.5f, 1}, {0, -1200}, {760, 150}, "CALIBRATE TIMING",
                                       ui::ButtonStyle::Secondary);
  ui::AddScreenTransition(screen, root);
  ui::CarryBanner(root);  // the card ends well above it
  return screen;
}

}  // namespace game::content

// The timing calibration screen: the offset and its nudges at the top, the tap pad in the middle,
// the two ways to tap along and what happened at the bottom.
#include <string>

#include "content/layouts/screen_layouts.h"
#include "content/layouts/ui_kit.h"
#include "content/ui/menu_background.h"
#include "engine/audio/audio_source.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text_label.h"
#include "engine/ui/ui_effects.h"
#include "screens/ui_calibration.h"

namespace game::content {

namespace {

// The four nudges share one row, 600 below the top edge, and differ in name, caption and x. At 190
// wide and 230 apart they leave gaps of 40, and the row runs from -440 to 440. The step is not
// passed to the button, it is just caption text, so each result must go into the screen field that
// matches its caption.
engine::Button* Nudge(engine::GameObject* root, const char* name, const char* caption, float x) {
  return ui::Button(name, root, {0.5f, 1}, {x, -600}, {190, 120}, caption, ui::ButtonStyle::Secondary);
}

}  // namespace

UICalibration* BuildUICalibration(engine::GameObject* parent) {
  auto* root = ui::Fill("UICalibration", parent);
  ui::Backdrop(root, ui::MenuVeil());
  auto* screen = root->AddComponent<UICalibration>();
  screen->CanBackWhenShowing = true;
  ui::Label("Title", root, {0.5f, 1}, {0, -150}, {800, 140}, "TIMING", 96)->color = ui::Colors().gold;
  screen->BackButton = ui::Button("BackButton", root, {0, 1}, {130, -150}, {150, 150}, "", ui::ButtonStyle::Round);
  ui::AddIcon(screen->BackButton->gameObject(), "Icon", ui::Icon::Back, 80);

  ui::Label("OffsetCaption", root, {0.5f, 1}, {0, -300}, {900, 70}, "AUDIO OFFSET", 48)->color = ui::Colors().textDim;
  screen->OffsetText = ui::Label("OffsetText", root, {0.5f, 1}, {0, -430}, {900, 160}, "+0 ms", 130);
  screen->MinusTenButton = Nudge(root, "MinusTenButton", "-10", -345);
  screen->MinusOneButton = Nudge(root, "MinusOneButton", "-1", -115);
  screen->PlusOneButton = Nudge(root, "PlusOneButton", "+1", 115);
  screen->PlusTenButton = Nudge(root, "PlusTenButton", "+10", 345);
  screen->ResetButton =
      ui::Button("ResetButton", root, {0.5f, 1}, {0, -760}, {600, 120}, "DEVICE DEFAULT", ui::ButtonStyle::Quiet);

  // The pad: a card that lights up gold, with the count of taps on it; its words keep a dark edge
  // so they read on the light too.
  auto* pad = ui::Centered("TapPad", root, {0.5f, 0.5f}, {0, -170}, {640, 460});
  screen->TapPad = ui::AddImage(pad, ui::Colors().panel);
  ui::StylePanel(screen->TapPad, ui::PanelStyle::Card);
  // Created before the labels so that they draw over it. It is 20 smaller than the pad on each
  // side, which leaves the card's rim visible when it lights up.
  screen->Flash = ui::AddImage(ui::Centered("Flash", pad, {0.5f, 0.5f}, {0, 0}, {600, 420}), ui::Colors().gold);
  screen->Flash->cornerRadius = 40;
  // It lies over the pad, so it has to let presses through.
  screen->Flash->raycastTarget = false;
  // Starts invisible but keeps its gold, so raising the alpha alone lights the pad.
  screen->Flash->color.a = 0;
  auto* padText = ui::Label("PadText", pad, {0.5f, 0.5f}, {0, 30}, {560, 140}, "TAP", 110);
  screen->CountText = ui::Label("CountText", pad, {0.5f, 0.5f}, {0, -130}, {560, 80}, "", 56);
  for (engine::TextLabel* label : {padText, screen->CountText}) {
    label->raycastTarget = false;
    auto* edge = label->gameObject()->AddComponent<engine::Outline>();
    edge->effectColor = ui::Colors().ink;
    // The edge grows with the text: 5.5 for TAP at size 110, 2.8 for the count at size 56.
    edge->effectWidth = label->fontSize * 0.05f;
  }

  // Two buttons 420 wide at -230 and 230 leave a gap of 40 and line up with the outer edges of the
  // nudge row.
  screen->ListenButton =
      ui::Button("ListenButton", root, {0.5f, 0}, {-230, 430}, {420, 150}, "LISTEN", ui::ButtonStyle::Primary);
  screen->WatchButton =
      ui::Button("WatchButton", root, {0.5f, 0}, {230, 430}, {420, 150}, "WATCH", ui::ButtonStyle::Secondary);
  screen->MessageText = ui::Label("MessageText", root, {0.5f, 0}, {0, 200}, {960, 200}, "", 46);
  // Long messages break within the 960 width instead of running past it.
  screen->MessageText->wordWrap = true;
  screen->MessageText->color = ui::Colors().textDim;

  screen->ClickSource = root->AddComponent<engine::AudioSource>();
  ui::AddScreenTransition(screen, root);
  return screen;
}

}  // namespace game::content

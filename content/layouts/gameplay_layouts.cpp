// The run's screens: the display over the run and the revive offer after a miss.
#include <cmath>

#include "content/layouts/screen_layouts.h"
#include "content/ui/banner_place.h"
#include "content/layouts/ui_kit.h"
#include "engine/render/particle_system.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text_label.h"
#include "engine/ui/ui_effects.h"
#include "framework/tween/tween_ui_alpha.h"
#include "framework/tween/tween_ui_position.h"
#include "screens/ui_gameplay.h"
#include "screens/ui_pause.h"
#include "screens/ui_revive.h"

namespace game::content {

namespace {

// The drag hint: a hand swinging between two arrows, over a line that says what to do.
void BuildDragHint(UIGameplay* screen, engine::GameObject* root) {
  auto* hint = ui::Centered("HidePanel", root, {0.5f, 0.3f}, {0, 0}, {1000, 420});
  hint->AddComponent<engine::CanvasGroup>()->blocksRaycasts = false;
  // Under the hand, clear of the character standing above the hint.
  ui::Label("Text", hint, {0.5f, 0}, {0, 40}, {1000, 90}, "DRAG TO STEER", 64);
  auto* alpha = hint->AddComponent<KivTweenUIAlpha>();
  alpha->FromValue = 0;
  alpha->ToValue = 1;
  alpha->Duration = 0.3f;
  alpha->EnableBeforeForward = true;
  alpha->DisableAfterReverse = true;
  alpha->Reset();
  screen->HidePanel = alpha;
  // The arrows: chevrons that leave each end of the hand's swing and drift outwards, fading. The
  // screen starts and stops them through the parent system, which emits nothing itself.
  screen->ArrowParticles = hint->AddComponent<engine::ParticleSystem>();
  screen->ArrowParticles->emission.enabled = false;
  for (float side : {-1.0f, 1.0f}) {
    auto* arrows = ui::Centered(side < 0 ? "ArrowLeft" : "ArrowRight", hint, {0.5f, 0.4f}, {side * 300, -30}, {10, 10});
    arrows->transform()->SetLocalEulerAngles({0, 0, -90 * side});  // the chevron points up: turn it outwards
    auto* ps = arrows->AddComponent<engine::ParticleSystem>();
    ps->main.playOnAwake = false;
    ps->main.duration = 0.9f;  // one swing of the hand
    ps->main.startLifetime = 0.9f;
    ps->main.startSpeed = 130;
    ps->main.startSize = 110;
    ps->main.startColor = ui::Colors().gold;
    ps->main.maxParticles = 6;
    ps->shape.angle = 0;
    ps->emission.rateOverTime = engine::MinMaxCurve::Constant(0);
    ps->emission.bursts = {{0, 1}, {0.3f, 1}};
    ps->overLifetime.enabled = true;
    ps->overLifetime.colorEnd = {1, 1, 1, 0};
    ps->overLifetime.sizeEnd = 0.7f;
    ps->renderer.texture = ui::IconSprite(ui::Icon::Chevron);
  }
  // The hand, swinging from side to side between them.
  auto* hand = ui::Centered("Hand", hint, {0.5f, 0.4f}, {-220, -30}, {150, 150});
  ui::AddIconTo(hand, ui::Icon::Hand, ui::Colors().text)->raycastTarget = false;
  auto* move = hand->AddComponent<KivTweenUIPosition>();
  move->FromValue = {-220, -30};
  move->ToValue = {220, -30};
  move->Duration = 0.9f;
  move->EaseForward = engine::Ease::InOutSine;
  move->StyleForward = KivTweenStyle::Loop;
  move->LoopStyleForward = engine::LoopType::Yoyo;
  move->Reset();
  screen->TweenUIHand = move;
}

}  // namespace

UIGameplay* BuildUIGameplay(engine::GameObject* parent) {
  auto* root = ui::Fill("UIGameplay", parent);
  ui::NoBanner(root);
  auto* screen = root->AddComponent<UIGameplay>();
  screen->CanBackWhenShowing = true;
  ui::Label("ScoreCaption", root, {0.5f, 1}, {0, -90}, {600, 60}, "SCORE", 44)->color = ui::Colors().textDim;
  screen->ScoreText = ui::Label("ScoreText", root, {0.5f, 1}, {0, -190}, {800, 140}, "0", 120);
  screen->Timer = ui::Label("Timer", root, {0.5f, 0.5f}, {0, 200}, {400, 300}, "3", 260);
  screen->Timer->color = ui::Colors().gold;
  // Over the run it may stand on lit tiles: a dark edge keeps it readable.
  auto* edge = screen->Timer->gameObject()->AddComponent<engine::Outline>();
  edge->effectColor = ui::Colors().ink;
  edge->effectWidth = 12;
  // It pauses the run (the panel it opens offers the way home): a pause sign, not a back arrow.
  screen->BackButton = ui::Button("BackButton", root, {0, 1}, {120, -120}, {140, 140}, "", ui::ButtonStyle::Round);
  ui::AddIcon(screen->BackButton->gameObject(), "Icon", ui::Icon::Pause, 72);
  // The arrows steer in a run: the focus must not wander onto the way out. The back key is that way.
  screen->BackButton->navigable = false;
  BuildDragHint(screen, root);
  return screen;
}

UIPause* BuildUIPause(engine::GameObject* parent) {
  auto* root = ui::Fill("UIPause", parent);
  // The run stays in sight, dimmed, and no tap reaches its steering.
  ui::Backdrop(root, engine::Color(0, 0, 0, 0.6f));
  auto* screen = root->AddComponent<UIPause>();
  screen->CanBackWhenShowing = true;
  // The display stays under the panel, so resuming shows its countdown at once.
  screen->HideOldUIWhenPush = false;
  auto* card = ui::Centered("Card", root, {0.5f, 0.5f}, {0, 60}, {820, 900});
  ui::StylePanel(ui::AddImage(card, ui::Colors().panel), ui::PanelStyle::Card);
  ui::Label("Title", card, {0.5f, 1}, {0, -130}, {700, 140}, "PAUSED", 110)->color = ui::Colors().gold;
  screen->ResumeButton =
      ui::Button("ResumeButton", card, {0.5f, 1}, {0, -360}, {640, 170}, "RESUME", ui::ButtonStyle::Primary);
  screen->ResumeButton->preferredFocus = true;
  screen->RestartButton =
      ui::Button("RestartButton", card, {0.5f, 1}, {0, -570}, {640, 140}, "RESTART", ui::ButtonStyle::Secondary);
  screen->HomeButton =
      ui::Button("HomeButton", card, {0.5f, 1}, {0, -750}, {640, 140}, "HOME", ui::ButtonStyle::Secondary);
  return screen;
}

namespace {

// A star on the star bar.
engine::GameObject* Star(const std::string& name, engine::GameObject* parent, glm::vec2 anchor, glm::vec2 position,
                         float size, const engine::Color& color) {
  auto* star = ui::Centered(name, parent, anchor, position, {size, size});
  ui::AddIcon(star, "Icon", ui::Icon::Star, size, color);
  return star;
}

}  // namespace

UIRevive* BuildUIRevive(engine::GameObject* parent) {
  auto* root = ui::Fill("UIRevive", parent);
  ui::NoBanner(root);
  ui::Backdrop(root, engine::Color(0, 0, 0, 0.7f));
  // No transition: the offer's countdown starts at once, and so must its buttons.
  auto* screen = root->AddComponent<UIRevive>();
  screen->TimeWaitingRevive = 5;
  ui::Label("Title", root, {0.5f, 0.5f}, {0, 640}, {1000, 140}, "CONTINUE?", 110);
  // The star bar: how far into the song the run got.
  screen->RankFill = ui::Bar("RankBar", root, {0.5f, 0.5f}, {0, 430}, {720, 40}, ui::Colors().gold);
  for (int i = 0; i < 3; ++i) {
    const float x = -360 + 720 * UIRevive::kStarFills[i];
    Star("StarSlot" + std::to_string(i), root, {0.5f, 0.5f}, {x, 430}, 110, ui::Colors().panelLight);
    screen->BrightStars[i] = Star("Star" + std::to_string(i), root, {0.5f, 0.5f}, {x, 430}, 110, ui::Colors().gold);
  }
  // The countdown ring and the seconds left in it.
  auto* ring = ui::Centered("TimerRing", root, {0.5f, 0.5f}, {0, 80}, {380, 380});
  ui::StylePanel(ui::AddImage(ring, ui::Colors().panelLight), ui::PanelStyle::Card);
  ring->GetComponent<engine::Image>()->cornerRadius = 190;  // a round dial
  screen->TimerFill = ui::AddImage(ui::Fill("TimerFill", ring), ui::Colors().primary);
  screen->TimerFill->cornerRadius = 190;
  screen->TimerFill->type = engine::ImageType::Filled;
  screen->TimerFill->fillMethod = engine::FillMethod::Radial360;
  auto* hole = ui::Centered("Inner", ring, {0.5f, 0.5f}, {0, 0}, {300, 300});
  ui::AddImage(hole, ui::Colors().panel)->cornerRadius = 150;
  screen->TimerText = ui::Label("TimerText", ring, {0.5f, 0.5f}, {0, 0}, {300, 200}, "5", 150);
  screen->ReviveButton =
      ui::Button("ReviveButton", root, {0.5f, 0.5f}, {0, -260}, {640, 170}, "", ui::ButtonStyle::Primary);
  screen->ReviveButton->preferredFocus = true;
  screen->ReviveDirect = ui::Fill("ReviveDirect", screen->ReviveButton->gameObject());
  ui::AddLabel(screen->ReviveDirect, "REVIVE", 80, ui::Colors().text);
  screen->EndButton = ui::Button("EndButton", root, {0.5f, 0.5f}, {0, -470}, {480, 120}, "NO THANKS",
                                 ui::ButtonStyle::Secondary);
  return screen;
}

}  // namespace game::content

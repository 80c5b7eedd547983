// The end-game screen: result, stars, coins, the bonus offer, the played song's card and the way on.
#include <string>

#include "content/layouts/screen_layouts.h"
#include "content/ui/banner_place.h"
#include "content/layouts/ui_kit.h"
#include "engine/render/particle_system.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text_label.h"
#include "framework/tween/tween_ui_control.h"
#include "framework/tween/tween_ui_scale.h"
#include "framework/ui/mask_text.h"
#include "screens/song_endgame.h"
#include "screens/star_endgame.h"
#include "screens/rate_dialog.h"
#include "screens/ui_endgame.h"

namespace game::content {

namespace {

// A one-line label that slides when its text is wider than its window.
KivMaskText* MaskLabel(const std::string& name, engine::GameObject* parent, glm::vec2 anchor, glm::vec2 position,
                       glm::vec2 size, float fontSize, const engine::Color& color) {
  // The size given here is the window the text slides in. No text is set, so the label stays empty
  // until its owner fills it through the returned pointer.
  return ui::AddMaskText(ui::Centered(name, parent, anchor, position, size), fontSize, color);
}

// Index runs from 0 to 2 and gives x = -260, 0 and 260, so stars 200 wide stand 60 apart, with the
// middle one raised by 40.
StarEndgame* BuildStar(engine::GameObject* parent, int index) {
  const float x = (static_cast<float>(index) - 1) * 260;
  const float y = index == 1 ? 40 : 0;
  auto* slot = ui::Centered("Star" + std::to_string(index), parent, {0.5f, 0.5f}, {x, y}, {200, 200});
  ui::AddIcon(slot, "Empty", ui::Icon::Star, 200, ui::Colors().panelLight);
  auto* star = slot->AddComponent<StarEndgame>();
  // The gold star sits on a child of its own, so the scale from 0 to 1 moves it alone and the
  // empty star behind keeps its full size.
  star->FillObject = ui::Fill("Fill", slot);
  ui::AddIcon(star->FillObject, "Star", ui::Icon::Star, 200, ui::Colors().gold);
  star->TweenControl = ui::ScaleGroup(star->FillObject, 0, 1, 0.3f);
  star->TweenControl->DisableAfterReverse = true;
  return star;
}

// The pill hangs from the top right corner, its right edge 40 from the screen's. Inside, the coin
// ends 98 from the left and the amount's window starts at 100, so a wide balance slides beside the
// coin and not under it.
void BuildCoins(UIEndgame* screen, engine::GameObject* root) {
  auto* coins = ui::Centered("Coins", root, {1, 1}, {-230, -100}, {380, 110});
  ui::StylePanel(ui::AddImage(coins, ui::Colors().panel), ui::PanelStyle::Pill);
  ui::AddIcon(ui::Centered("Coin", coins, {0, 0.5f}, {60, 0}, {76, 76}), "CoinIcon", ui::Icon::Coin, 76);
  screen->PlayerCoin = MaskLabel("PlayerCoin", coins, {0.5f, 0.5f}, {40, 0}, {260, 90}, 60, ui::Colors().gold);
  auto* pulse = coins->AddComponent<KivTweenUIScale>();
  pulse->FromValue = glm::vec3(1);
  pulse->ToValue = glm::vec3(1.2f);
  pulse->Duration = 0.12f;
  pulse->StyleForward = KivTweenStyle::LoopWithCount;
  // Two yoyo loops are one swell to 1.2 and one return to 1. An odd count would leave the pill
  // enlarged.
  pulse->LoopCountForward = 2;
  pulse->LoopStyleForward = engine::LoopType::Yoyo;
  pulse->Reset();
  screen->CoinButtonEffect = pulse;
}

void BuildBonus(UIEndgame* screen, engine::GameObject* parent) {
  // The button's own caption is empty because three pieces share its 760 width: the words from
  // -360 to 100, the coin from 115 to 185 and the amount from 190 to 370. Widening one means
  // moving its neighbours.
  screen->BonusButton = ui::Button("BonusButton", parent, {0.5f, 0.5f}, {0, 120}, {760, 150}, "", ui::ButtonStyle::Gold);
  auto* face = screen->BonusButton->gameObject();
  ui::Label("Caption", face, {0.5f, 0.5f}, {-130, 0}, {460, 110}, "AD: x3 COINS", 54)->color = ui::Colors().ink;
  ui::AddIcon(ui::Centered("Coin", face, {0.5f, 0.5f}, {150, 0}, {70, 70}), "CoinIcon", ui::Icon::Coin, 70);
  screen->BonusCoin = ui::Label("BonusCoin", face, {0.5f, 0.5f}, {280, 0}, {180, 110}, "0", 60);
  screen->BonusCoin->color = ui::Colors().ink;
}

}  // namespace

// Demo and Full both fill the card and are both active as built, so whoever shows one has to hide
// the other. This builder stands outside the unnamed namespace and can be called from other files
// too.
SongEndgame* BuildSongCard(engine::GameObject* parent) {
  auto* root = ui::Centered("SongCard", parent, {0.5f, 0.5f}, {0, 0}, {900, 330});
  ui::StylePanel(ui::AddImage(root, ui::Colors().panel), ui::PanelStyle::Card);
  auto* card = root->AddComponent<SongEndgame>();
  // Locked: the demo's card with its unlock options.
  card->DemoObject = ui::Fill("Demo", root);
  // Texts in both versions are 620 wide and shifted left by 120, so they end at 190, clear of the
  // play button that starts at 235.
  card->SongTextDemo = MaskLabel("SongName", card->DemoObject, {0.5f, 1}, {-120, -60}, {620, 70}, 52, ui::Colors().text);
  card->AuthorTextDemo = MaskLabel("Author", card->DemoObject, {0.5f, 1}, {-120, -125}, {620, 56}, 40, ui::Colors().textDim);
  ui::Label("DemoTag", card->DemoObject, {0.5f, 1}, {-120, -185}, {620, 50}, "DEMO - unlock the full song", 36)->color =
      ui::Colors().gold;
  card->BuySongCoinButton =
      ui::Button("BuySongCoinButton", card->DemoObject, {0.5f, 0}, {-190, 70}, {420, 100}, "", ui::ButtonStyle::Gold);
  auto* price = card->BuySongCoinButton->gameObject();
  ui::Label("Caption", price, {0.5f, 0.5f}, {-95, 0}, {210, 90}, "UNLOCK", 40)->color = ui::Colors().ink;
  ui::AddIcon(ui::Centered("Coin", price, {0.5f, 0.5f}, {35, 0}, {56, 56}), "CoinIcon", ui::Icon::Coin, 56);
  card->CoinText = ui::Label("CoinText", price, {0.5f, 0.5f}, {125, 0}, {130, 90}, "0", 40);
  card->CoinText->color = ui::Colors().ink;
  // This button reaches under the play button, which works because its top is 120 above the card's
  // bottom and the play button's lower edge is at 145.
  card->BuySongAdsButton = ui::Button("BuySongAdsButton", card->DemoObject, {0.5f, 0}, {240, 70}, {380, 100},
                                      "FREE BY AD", ui::ButtonStyle::Secondary);
  // Unlocked: the full song's card.
  card->NoneDemoObject = ui::Fill("Full", root);
  // The names SongName and Author repeat those under Demo, so a lookup by path needs the parent's
  // name as well.
  card->SongText = MaskLabel("SongName", card->NoneDemoObject, {0.5f, 1}, {-120, -80}, {620, 80}, 60, ui::Colors().text);
  card->AuthorText = MaskLabel("Author", card->NoneDemoObject, {0.5f, 1}, {-120, -160}, {620, 60}, 44, ui::Colors().textDim);
  ui::Label("FullTag", card->NoneDemoObject, {0.5f, 0}, {-120, 70}, {620, 56}, "FULL SONG", 40)->color =
      ui::Colors().primary;
  // One button serves both versions: it hangs on the card itself, not on Demo or Full, so hiding
  // either leaves it in place. What changes is which of its two looks is shown.
  card->PlayButton = ui::Button("PlayButton", root, {1, 1}, {-120, -110}, {190, 150}, "", ui::ButtonStyle::Primary);
  auto* play = card->PlayButton->gameObject();
  card->DemoPlayButton = ui::Fill("DemoLook", play);
  ui::AddLabel(card->DemoPlayButton, "PLAY DEMO", 36, ui::Colors().text);
  card->NoneDemoPlayButton = ui::Fill("FullLook", play);
  ui::AddLabel(card->NoneDemoPlayButton, "REPLAY", 44, ui::Colors().text);
  return card;
}

// The rating prompt over the results: a small card on a dimmed screen (its scrim keeps presses
// off the buttons below while it shows).
RateDialog* BuildRateDialog(engine::GameObject* root) {
  auto* go = ui::Fill("RateDialog", root);
  ui::Backdrop(go, ui::Colors().scrim);
  auto* card = ui::Centered("Card", go, {0.5f, 0.5f}, {0, 80}, {880, 600});
  ui::StylePanel(ui::AddImage(card, ui::Colors().panel), ui::PanelStyle::Card);
  ui::Label("Title", card, {0.5f, 1}, {0, -110}, {800, 110}, "Enjoying Tempo Trail?", 68)->color = ui::Colors().gold;
  auto* body = ui::Label("Body", card, {0.5f, 1}, {0, -250}, {780, 130}, "Tell us with a rating in the store.", 44);
  body->color = ui::Colors().textDim;
  body->wordWrap = true;
  auto* dialog = go->AddComponent<RateDialog>();
  dialog->LaterButton = ui::Button("LaterButton", card, {0.5f, 0}, {-200, 120}, {340, 130}, "LATER", ui::ButtonStyle::Quiet);
  dialog->RateButton = ui::Button("RateButton", card, {0.5f, 0}, {200, 120}, {340, 130}, "RATE", ui::ButtonStyle::Primary);
  // The fade is on the dialog's root, so the scrim and the card appear together.
  dialog->TweenShow = ui::FadeGroup(go, 0.2f);
  // Built in full but left inactive, so neither the card nor its scrim is in the way until the
  // prompt is shown.
  go->SetActive(false);
  return dialog;
}

// Builds the widget tree and hands the screen pointers to the parts it drives. Texts such as "0"
// are placeholders. The song card is not created here, and the buttons and rating prompt start
// inactive.
UIEndgame* BuildUIEndgame(engine::GameObject* parent) {
  auto* root = ui::Fill("UIEndgame", parent);
  ui::NoBanner(root);  // its buttons fill the screen's bottom
  ui::Backdrop(root, ui::Colors().ink);
  auto* screen = root->AddComponent<UIEndgame>();
  ui::AddScreenTransition(screen, root);
  screen->PlayingSong = MaskLabel("PlayingSong", root, {0.5f, 1}, {0, -245}, {960, 110}, 76, ui::Colors().text);
  BuildCoins(screen, root);
  // Stars hang from the middle of this box and scores from its bottom. The outer stars end 160
  // above the bottom and the captions reach 150, so a taller box or larger stars need both
  // checked.
  auto* result = ui::Centered("Result", root, {0.5f, 0.5f}, {0, 560}, {1000, 520});
  for (int i = 0; i < 3; ++i) screen->Stars[i] = BuildStar(result, i);
  ui::Label("ScoreCaption", result, {0.5f, 0}, {-220, 120}, {400, 60}, "SCORE", 44)->color = ui::Colors().textDim;
  screen->CurrentScore = ui::Label("CurrentScore", result, {0.5f, 0}, {-220, 40}, {400, 110}, "0", 96);
  ui::Label("BestCaption", result, {0.5f, 0}, {220, 120}, {400, 60}, "BEST", 44)->color = ui::Colors().textDim;
  screen->BestScore = ui::Label("BestScore", result, {0.5f, 0}, {220, 40}, {400, 110}, "0", 96);
  // Stars thrown up over the result, and coins with them (played with its children).
  auto* effects = ui::Centered("EndgameParticles", result, {0.5f, 0.5f}, {0, 160}, {10, 10});
  screen->EndgameParticles = ui::Burst(effects, ui::IconSprite(ui::Icon::Star), 18, 70, ui::Colors().gold);
  // Stars spread at a wider angle than the coins below, 65 against 50. Just the star system is
  // stored on the screen, as the coins are its child.
  screen->EndgameParticles->shape.angle = 65;
  ui::Burst(ui::Centered("Coins", effects, {0.5f, 0.5f}, {0, 0}, {10, 10}), "coin", 16, 52)->shape.angle = 50;
  // The holder is 900 by 330, the card's own size, so a card centred in it fills it exactly.
  screen->SongDisplayParent = ui::Centered("SongDisplay", root, {0.5f, 0.5f}, {0, -40}, {900, 330});
  // The builder itself is stored, not a finished card, so the screen can make one under the holder
  // when it has a song to show.
  screen->SongDisplayTemplate = BuildSongCard;
  // The way on appears after the stars.
  auto* buttons = ui::Centered("Buttons", root, {0.5f, 0}, {0, 480}, {1000, 560});
  BuildBonus(screen, buttons);
  screen->HomeButton = ui::Button("HomeButton", buttons, {0.5f, 0.5f}, {-200, -120}, {360, 140}, "HOME",
                                  ui::ButtonStyle::Secondary);
  screen->NextButton = ui::Button("NextButton", buttons, {0.5f, 0.5f}, {200, -120}, {360, 140}, "NEXT SONG",
                                  ui::ButtonStyle::Primary);
  screen->NextButton->preferredFocus = true;
  screen->TweenButtons = ui::FadeGroup(buttons, 0.3f);
  // Hidden after the fade is attached. Nothing in this builder turns the group on again, so the
  // screen has to do it or the player gets no buttons.
  buttons->SetActive(false);
  // Added last so that it draws over everything else and its scrim covers the buttons too.
  screen->RatePrompt = BuildRateDialog(root);
  return screen;
}

}  // namespace game::content

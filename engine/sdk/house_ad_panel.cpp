/*
 * Builds and drives the on-screen objects of the house ads: a banner strip and a full-screen card.
 * Each is built on its first Show, kept through scene loads with DontDestroyOnLoad, and from then
 * on switched active or inactive. For the card, Show sets the format and countdown length, and
 * Update must then be fed the time left. Presses only go out through the two callbacks; the owner
 * decides whether to call Hide.
 */
#include "engine/sdk/house_ad_panel.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text_label.h"

namespace engine {

namespace {

constexpr glm::vec2 kCard{900, 1240};

// Anchors and pivot sit at the centre, so a position is the offset from the parent's centre to the
// child's, with y upwards. The card's badge, for instance, lands at (-450 + 110, 620 - 80) =
// (-340, 540).
GameObject* Child(const char* name, GameObject* parent, glm::vec2 position, glm::vec2 size) {
  GameObject* go = GameObject::CreateUI(name, parent);
  RectTransform* rt = go->rectTransform();
  rt->anchorMin = rt->anchorMax = rt->pivot = {0.5f, 0.5f};
  rt->anchoredPosition = position;
  rt->sizeDelta = size;
  return go;
}

Image* Plate(GameObject* go, const Color& color, float radius) {
  auto* image = go->AddComponent<Image>();
  image->color = color;
  image->cornerRadius = radius;
  return image;
}

TextLabel* Text(GameObject* go, const std::string& text, float size, const Color& color, const std::string& face) {
  auto* label = go->AddComponent<TextLabel>();
  label->text = text;
  label->fontSize = size;
  label->color = color;
  label->font = face;
  label->wordWrap = true;
  return label;
}

}  // namespace

void HouseBannerView::Show(float width, bool atTop) {
  if (!_root) {
    const HouseAdLook& l = HouseAdPanel::look;
    GameObject* root = GameObject::CreateUI("HouseAdBanner");
    RectTransform* rt = root->rectTransform();
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 1};
    rt->sizeDelta = {0, 0};
    // One below the full-screen panel, so an ad card covers the banner.
    root->AddComponent<Canvas>()->sortingOrder = HouseAdPanel::kSortingOrder - 1;
    GameObject* banner = Child("Banner", root, {0, 0}, {width, kHeight});
    Plate(banner, l.card, 16);
    // At width 720 the badge is centred at -290 and ends at -242; the text, 540 wide around 50,
    // starts at -220, just clear of it.
    GameObject* badge = Child("Badge", banner, {-width / 2 + 70, 0}, {96, 56});
    Plate(badge, l.badge, 28);
    Text(Child("Label", badge, {0, 0}, {96, 56}), "AD", 34, l.badgeText, l.titleFace);
    Text(Child("Text", banner, {50, 0}, {width - 180, kHeight}), "Sponsored banner", 40, l.textDim, l.textFace);
    if (World* world = World::Current()) world->DontDestroyOnLoad(root);
    _root = root;
    _banner = banner;
  }
  RectTransform* rt = _banner->rectTransform();
  // Pivot and anchor share the same edge, so with a zero offset the strip lies flush against it.
  // This is set on each call because the position may change between calls.
  rt->anchorMin = rt->anchorMax = rt->pivot = {0.5f, atTop ? 1.0f : 0.0f};
  rt->sizeDelta = {width, kHeight};
  _root->SetActive(true);
}

void HouseBannerView::Hide() {
  if (_root) _root->SetActive(false);
}

HouseAdPanel::HouseAdPanel(World& world, std::function<void()> onClose, std::function<void()> onClick)
    : _world(world), _onClose(std::move(onClose)), _onClick(std::move(onClick)) {}

// Creates the whole panel once, leaving the texts empty for Show and Update to fill. The button
// listeners capture this, so the HouseAdPanel must stay alive and at the same address as long as
// they can fire.
void HouseAdPanel::Build() {
  const HouseAdLook& l = look;
  GameObject* root = GameObject::CreateUI("HouseAdPanel");
  RectTransform* rt = root->rectTransform();
  rt->anchorMin = {0, 0};
  rt->anchorMax = {1, 1};
  rt->sizeDelta = {0, 0};
  root->AddComponent<Canvas>()->sortingOrder = kSortingOrder;
  _group = root->AddComponent<CanvasGroup>();
  root->AddComponent<Image>()->color = l.scrim;
  // A press anywhere on the ad is a click on it, and never reaches the game below.
  root->AddComponent<Button>()->onClick.AddListener([this] {
    if (_onClick) _onClick();
  });

  // Raised by 40 to leave room for the close button: the card's bottom edge is at 40 - 620 = -580,
  // and the button, centred at -680 and 140 high, starts at -610.
  GameObject* card = Child("Card", root, {0, 40}, kCard);
  Plate(card, l.card, l.cornerRadius);
  GameObject* badge = Child("Badge", card, {-kCard.x / 2 + 110, kCard.y / 2 - 80}, {140, 76});
  Plate(badge, l.badge, 38);
  Text(Child("Label", badge, {0, 0}, {140, 76}), "AD", 44, l.badgeText, l.titleFace);
  _headline = Text(Child("Headline", card, {0, kCard.y / 2 - 230}, {780, 150}), "", 72, l.text, l.titleFace);
  GameObject* art = Child("Art", card, {0, 20}, {760, 560});
  Plate(art, l.art, l.cornerRadius * 0.75f);
  if (!l.artSprite.empty()) {
    auto* picture = Child("Picture", art, {0, 0}, {320, 320})->AddComponent<Image>();
    picture->sprite = l.artSprite;
    picture->color = l.textDim;
  }
  _countdown = Text(Child("Countdown", card, {0, -kCard.y / 2 + 250}, {800, 120}), "", 44, l.textDim, l.textFace);
  _progressBar = Child("Progress", card, {0, -kCard.y / 2 + 140}, {760, 28});
  Plate(_progressBar.Get(), l.art, 14);
  // Stretched over the whole track; Update reveals it through fillAmount instead of resizing it.
  GameObject* fill = GameObject::CreateUI("Fill", _progressBar.Get());
  fill->rectTransform()->anchorMin = {0, 0};
  fill->rectTransform()->anchorMax = {1, 1};
  fill->rectTransform()->sizeDelta = {0, 0};
  _progress = fill->AddComponent<Image>();
  _progress->color = l.progress;
  _progress->type = ImageType::Filled;
  _progress->fillMethod = FillMethod::Horizontal;

  // A child of the panel itself (not the card), so scripts find it as "HouseAdPanel/CloseButton".
  GameObject* close = Child("CloseButton", root, {0, -kCard.y / 2 - 60}, {460, 140});
  Plate(close, l.button, 70);
  close->AddComponent<Button>()->onClick.AddListener([this] {
    if (_onClose) _onClose();
  });
  _closeLabel = Text(Child("Label", close, {0, 0}, {440, 140}), "", 48, l.text, l.titleFace);
  _close = close;
  _world.DontDestroyOnLoad(root);
  // A set _root is what the other methods take as the sign that every part exists.
  _root = root;
}

void HouseAdPanel::Show(AdFormat format, float closeDelaySeconds) {
  if (!_root) Build();
  _format = format;
  _delay = std::max(closeDelaySeconds, 0.0f);
  // Update skips its texts while the second is unchanged. The delay is never negative, so -2
  // cannot match and the call below writes them for the new ad.
  _shownSecond = -2;
  _headline->text = format == AdFormat::Rewarded ? "Rewarded video" : "Sponsored";
  _progressBar->SetActive(format == AdFormat::Rewarded);
  _group->blocksRaycasts = true;
  _root->SetActive(true);
  Update(_delay, false);
}

void HouseAdPanel::Hide() {
  if (!_root) return;
  _group->blocksRaycasts = false;
  _root->SetActive(false);
}

void HouseAdPanel::Update(float secondsLeft, bool rewardGranted) {
  if (!_root) return;
  const bool rewarded = _format == AdFormat::Rewarded;
  // The part already watched: with a delay of 5 and 2 seconds left the bar is at 0.6. A zero delay
  // counts as fully watched, which also avoids dividing by zero.
  if (rewarded) _progress->fillAmount = _delay > 0 ? std::clamp(1 - secondsLeft / _delay, 0.0f, 1.0f) : 1;
  // The texts change once a second, not every frame.
  const int second = static_cast<int>(std::ceil(secondsLeft));
  // Rounding up shows 4.2 seconds as 5 and holds 1 until the time has fully run out, so the text
  // reaches 0 only when the countdown does.
  if (second == _shownSecond) return;
  _shownSecond = second;
  const std::string n = std::to_string(second);
  if (rewarded) {
    _countdown->text = rewardGranted ? "Reward earned!" : "Watch to the end for your reward: " + n + " s";
    _closeLabel->text = rewardGranted || second <= 0 ? "Close" : "Skip (no reward)";
    // A rewarded video can be left at any time; the label tells the player whether that costs the
    // reward.
    _close->SetActive(true);
  } else {
    _countdown->text = second > 0 ? "You can close this ad in " + n + " s" : "Thanks for watching";
    _closeLabel->text = "Close";
    // Inactive until the countdown ends, in step with HouseAdSdk::CanClose, which refuses to close
    // these formats earlier.
    _close->SetActive(second <= 0);
  }
}

}  // namespace engine

#pragma once
// HouseAdPanel: what the house ad SDK puts on screen for a full-screen ad — a card over a dark
// scrim with an "AD" label, the ad's headline and art, a line saying how long it runs and, for a
// rewarded video, a bar of the part watched. Interstitials and app-open ads show their close
// button once the countdown ends; a rewarded video can be skipped at once, for no reward.
// The game gives it its look (colours, faces, art); the engine knows no theme.
#include <functional>
#include <string>

#include "engine/core/color.h"
#include "engine/core/ref.h"
#include "engine/sdk/ad_sdk.h"

namespace engine {

class CanvasGroup;
class GameObject;
class Image;
class TextLabel;
class World;

struct HouseAdLook {
  Color scrim{0.02f, 0.02f, 0.05f, 0.92f};
  Color card{0.16f, 0.14f, 0.33f, 1};
  Color art{0.24f, 0.21f, 0.45f, 1};
  Color badge{1.0f, 0.77f, 0.24f, 1};  // the "AD" label's plate
  Color badgeText{0.09f, 0.07f, 0.19f, 1};
  Color text = Color::White();
  Color textDim{0.77f, 0.75f, 0.92f, 1};
  Color button{0.25f, 0.72f, 0.96f, 1};
  Color progress{0.24f, 0.86f, 0.59f, 1};
  float cornerRadius = 48;
  std::string titleFace, textFace;  // faces of the UI atlas; "" its default
  std::string artSprite;            // a sprite of the UI atlas drawn on the card; "" none
};

// The banner: a strip of the given width at the bottom (or top) centre of the screen, over the
// game but under the full-screen ads.
class HouseBannerView {
 public:
  static constexpr float kHeight = 112;  // a 320 x 50 banner at 720 wide
  void Show(float width, bool atTop);
  void Hide();
  GameObject* root() const { return _root.Get(); }

 private:
  Ref<GameObject> _root, _banner;
};

class HouseAdPanel {
 public:
  static constexpr int kSortingOrder = 1000;  // over everything the game draws
  // Read when the panel is first built.
  static inline HouseAdLook look;

  // onClose: the close (or skip) button was pressed; onClick: the ad itself.
  HouseAdPanel(World& world, std::function<void()> onClose, std::function<void()> onClick);

  // Shows the panel for a new ad of that format.
  void Show(AdFormat format, float closeDelaySeconds);
  void Hide();
  // secondsLeft of the countdown; rewardGranted once a rewarded video has paid.
  void Update(float secondsLeft, bool rewardGranted);
  GameObject* root() const { return _root.Get(); }

 private:
  void Build();

  World& _world;
  std::function<void()> _onClose, _onClick;
  AdFormat _format = AdFormat::Interstitial;
  float _delay = 0;
  int _shownSecond = -2;
  Ref<GameObject> _root, _close, _progressBar;
  Ref<CanvasGroup> _group;
  Ref<TextLabel> _headline, _countdown, _closeLabel;
  Ref<Image> _progress;
};

}  // namespace engine

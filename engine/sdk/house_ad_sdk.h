#pragma once
// HouseAdSdk: the local ad SDK. Ads are the game's own full-screen panels (a close button after a
// few seconds; a rewarded ad can be skipped at once and earns its reward when the countdown ends)
// and a banner. Load delay, failure rate and fill come from the settings "adsLoadDelaySeconds",
// "adsFailureRate" and "adsFill", read at every request, so retries and gates can be exercised.
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/random.h"
#include "engine/core/ref.h"
#include "engine/core/world.h"
#include "engine/sdk/ad_sdk.h"
#include "engine/sdk/house_ad_panel.h"

namespace engine {

class GameObject;

class HouseAdSdk final : public AdSdk, public WorldService {
 public:
  static constexpr const char* kNetworkName = "House";
  static constexpr int kPanelSortingOrder = HouseAdPanel::kSortingOrder;

  explicit HouseAdSdk(World& world);

  std::string PlatformName() const override { return "HouseAds"; }
  void SetSdkInitializedCallback(std::function<void()> callback) override { _onInitialized = std::move(callback); }
  void SetSdkKey(std::string key) override { _sdkKey = std::move(key); }
  void InitializeSdk() override;
  bool IsInitialized() const override { return _initialized; }
  AdCallbacks& Callbacks(AdFormat format) override { return _callbacks[static_cast<int>(format)]; }

  void LoadAd(AdFormat format, const std::string& adUnitId) override;
  bool IsAdReady(AdFormat format, const std::string& adUnitId) const override;
  void ShowAd(AdFormat format, const std::string& adUnitId) override;

  void CreateBanner(const std::string& adUnitId, BannerPosition position) override;
  void SetBannerExtraParameter(const std::string& adUnitId, const std::string& key, const std::string& value) override;
  void SetBannerWidth(const std::string& adUnitId, float width) override;
  void SetBannerBackgroundColor(const std::string& adUnitId, Color color) override;
  void ShowBanner(const std::string& adUnitId) override;
  void HideBanner(const std::string& adUnitId) override;
  float BannerHeight() const override { return HouseBannerView::kHeight; }

  // The full-screen ad on screen.
  struct Showing {
    AdFormat format;
    std::string adUnitId;
    float secondsUntilClose = 0;
    bool rewardGranted = false;
  };
  const std::optional<Showing>& showing() const { return _showing; }
  // Whether Close would close the ad now (a rewarded ad always; others once the countdown ends).
  bool CanClose() const;
  // The panel's buttons. Close reports whether the ad closed.
  bool Close();
  void Click();

  struct Banner {
    BannerPosition position = BannerPosition::BottomCenter;
    std::map<std::string, std::string> extraParameters;
    float width = 0;
    Color backgroundColor = Color::Clear();
    bool loading = false;
    bool loaded = false;
    bool visible = false;
    bool impressionPaid = false;
  };
  const Banner* FindBanner(const std::string& adUnitId) const;

  // Every load request (banners included), in order, with the real time it was made.
  struct Request {
    AdFormat format;
    std::string adUnitId;
    double time;
  };
  const std::vector<Request>& requests() const { return _requests; }
  // The panel object (in the persistent scene) once one was made; null before.
  GameObject* panel() const { return _panel.root(); }
  // The banner's object once one was shown; null before.
  GameObject* bannerView() const { return _bannerView.root(); }

 private:
  struct Slot {
    bool loading = false;
    bool ready = false;
  };
  struct Pending {
    double due;
    std::function<void()> fn;
  };

  void Tick();
  // Delivered in the async step of the first frame whose real time reaches now + delay.
  void Post(double delay, std::function<void()> fn);
  // Draws the outcome of one load: nullopt for a fill, else the error.
  std::optional<AdError> DrawLoadOutcome();
  void StartBannerLoad(const std::string& adUnitId);
  // Shows the banner view while some loaded banner is visible.
  void UpdateBannerView();
  AdInfo Info(AdFormat format, const std::string& adUnitId) const;

  World& _world;
  std::string _sdkKey;
  std::function<void()> _onInitialized;
  bool _initialized = false;
  bool _initializing = false;
  AdCallbacks _callbacks[5];
  std::map<std::pair<int, std::string>, Slot> _slots;
  std::map<std::string, Banner> _banners;
  std::optional<Showing> _showing;
  std::vector<Pending> _pending;
  std::vector<Pending> _due;
  std::vector<Request> _requests;
  Pcg32 _random;
  double _lastRealtime = 0;
  HouseAdPanel _panel;
  HouseBannerView _bannerView;
};

}  // namespace engine

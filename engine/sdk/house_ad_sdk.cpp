/*
 * Plays the part of an ad network inside the game: settings and random draws decide load times,
 * failures and revenue, and the panel and banner view show the ads. Callers initialise first, then
 * load, then show once the ad is ready. Results are queued with Post and delivered by Tick in the
 * world's async stage, so handlers do not run inside the call that caused them. The reward is the
 * exception, called straight from Tick when the countdown ends. At most one full-screen ad is held
 * in _showing.
 */
#include "engine/sdk/house_ad_sdk.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/settings.h"
#include "engine/core/transform.h"

namespace engine {

namespace {
constexpr int kErrorNoFill = 204;
constexpr int kErrorNoNetwork = -1009;
constexpr int kErrorNotReady = -24;
constexpr int kErrorInvalidUnit = -5603;

double SettingOr(const char* key, double fallback) { return Settings::Number(key).value_or(fallback); }
}  // namespace

HouseAdSdk::HouseAdSdk(World& world) : _world(world), _random(DefaultSeed()), _panel(world, [this] { Close(); }, [this] { Click(); }) {
  // Starts from the present time, so the first Tick does not count everything since the clock
  // began as one frame.
  _lastRealtime = world.clock().realtime;
  world.AddStageHook(Stage::Async, [this] { Tick(); });
}

void HouseAdSdk::InitializeSdk() {
  // A second call while the first is pending needs no answer of its own; the queued one invokes
  // the callback.
  if (_initializing) return;
  if (_initialized) {
    // A later caller (a rebuilt ads object) hears about it too.
    Post(0, [this] {
      if (_onInitialized) _onInitialized();
    });
    return;
  }
  // Nothing is marked as started here, so a call made after a key is set can still succeed.
  if (_sdkKey.empty()) {
    Log::Error("House ads: no SDK key is set; ads stay off");
    return;
  }
  _initializing = true;
  // _initialized turns true when Tick runs this, not when InitializeSdk returns, so loads
  // requested in between are refused.
  Post(0, [this] {
    _initializing = false;
    _initialized = true;
    if (_onInitialized) _onInitialized();
  });
}

// Two draws in turn, the second only if the first passes. With uniform draws, a failure rate of
// 0.1 and a fill of 0.8 give 10% network errors, 18% no fill (0.9 * 0.2) and 72% loaded.
std::optional<AdError> HouseAdSdk::DrawLoadOutcome() {
  double failureRate = SettingOr("adsFailureRate", 0.0);
  double fill = SettingOr("adsFill", 1.0);
  if (_random.NextDouble() < failureRate) return AdError{kErrorNoNetwork, "No network connection"};
  if (_random.NextDouble() >= fill) return AdError{kErrorNoFill, "No fill"};
  return std::nullopt;
}

AdInfo HouseAdSdk::Info(AdFormat format, const std::string& adUnitId) const {
  return {kNetworkName, adUnitId, AdFormatName(format), SettingOr("adsImpressionRevenue", 0.0)};
}

void HouseAdSdk::LoadAd(AdFormat format, const std::string& adUnitId) {
  if (!_initialized) {
    Log::Warning("House ads: load requested before the SDK was initialised");
    return;
  }
  // Recorded before the checks below, so requests with an empty unit and those that join a running
  // load are listed too.
  _requests.push_back({format, adUnitId, _world.clock().realtime});
  if (adUnitId.empty()) {
    Post(0, [this, format, adUnitId] {
      if (auto& cb = Callbacks(format).onLoadFailed) cb(adUnitId, {kErrorInvalidUnit, "Invalid ad unit"});
    });
    return;
  }
  // Keyed by format and unit together, so one unit id used for two formats has two independent
  // slots.
  Slot& slot = _slots[{static_cast<int>(format), adUnitId}];
  if (slot.loading) return;  // the request in flight answers this one too
  slot.loading = true;
  Post(SettingOr("adsLoadDelaySeconds", 1.0), [this, format, adUnitId] {
    Slot& s = _slots[{static_cast<int>(format), adUnitId}];
    s.loading = false;
    auto error = DrawLoadOutcome();
    // A failed reload keeps an ad already loaded, as a real network does not take it back.
    if (!error) s.ready = true;
    const AdCallbacks& cb = Callbacks(format);
    if (error) {
      if (cb.onLoadFailed) cb.onLoadFailed(adUnitId, *error);
    } else if (cb.onLoaded) {
      cb.onLoaded(adUnitId, Info(format, adUnitId));
    }
  });
}

bool HouseAdSdk::IsAdReady(AdFormat format, const std::string& adUnitId) const {
  auto it = _slots.find({static_cast<int>(format), adUnitId});
  return _initialized && it != _slots.end() && it->second.ready;
}

void HouseAdSdk::ShowAd(AdFormat format, const std::string& adUnitId) {
  AdInfo info = Info(format, adUnitId);
  // A refusal leaves the slot untouched: an ad that was ready stays ready for a later attempt.
  if (!IsAdReady(format, adUnitId) || _showing) {
    AdError error{kErrorNotReady, _showing ? "Another ad is showing" : "Ad not ready"};
    Post(0, [this, format, adUnitId, error, info] {
      if (auto& cb = Callbacks(format).onDisplayFailed) cb(adUnitId, error, info);
    });
    return;
  }
  // Each load is good for one showing; the caller must load again for the next.
  _slots[{static_cast<int>(format), adUnitId}].ready = false;
  // The one countdown serves both as the wait before closing and as the length a rewarded video
  // must be watched.
  _showing = Showing{format, adUnitId, static_cast<float>(SettingOr("adsCloseDelaySeconds", 5.0)), false};
  _panel.Show(format, _showing->secondsUntilClose);
  Post(0, [this, format, adUnitId, info] {
    const AdCallbacks& cb = Callbacks(format);
    if (cb.onDisplayed) cb.onDisplayed(adUnitId, info);
    if (cb.onRevenuePaid) cb.onRevenuePaid(adUnitId, info);
  });
}

bool HouseAdSdk::CanClose() const {
  return _showing && (_showing->format == AdFormat::Rewarded || _showing->secondsUntilClose <= 0);
}

bool HouseAdSdk::Close() {
  if (!CanClose()) return false;
  // Copied out first, because the reset destroys them and the queued callback still needs them.
  AdFormat format = _showing->format;
  std::string adUnitId = _showing->adUnitId;
  // From here another ad may be shown, even before onHidden has been delivered. A rewarded video
  // closed early loses its reward, since Tick grants it only while _showing is set.
  _showing.reset();
  _panel.Hide();
  Post(0, [this, format, adUnitId, info = Info(format, adUnitId)] {
    if (auto& cb = Callbacks(format).onHidden) cb(adUnitId, info);
  });
  return true;
}

void HouseAdSdk::Click() {
  if (!_showing) return;
  Post(0, [this, format = _showing->format, adUnitId = _showing->adUnitId] {
    if (auto& cb = Callbacks(format).onClicked) cb(adUnitId, Info(format, adUnitId));
  });
}

void HouseAdSdk::CreateBanner(const std::string& adUnitId, BannerPosition position) {
  if (!_initialized) {
    Log::Warning("House ads: banner requested before the SDK was initialised");
    return;
  }
  // Finds or makes the entry, so a width, colour or parameter set before creation is kept.
  Banner& banner = _banners[adUnitId];
  banner.position = position;
  StartBannerLoad(adUnitId);
}

void HouseAdSdk::StartBannerLoad(const std::string& adUnitId) {
  Banner& banner = _banners[adUnitId];
  _requests.push_back({AdFormat::Banner, adUnitId, _world.clock().realtime});
  // The load already running answers this request as well.
  if (banner.loading) return;
  banner.loading = true;
  Post(SettingOr("adsLoadDelaySeconds", 1.0), [this, adUnitId] {
    Banner& b = _banners[adUnitId];
    b.loading = false;
    auto error = adUnitId.empty() ? AdError{kErrorInvalidUnit, "Invalid ad unit"} : DrawLoadOutcome();
    const AdCallbacks& cb = Callbacks(AdFormat::Banner);
    if (error) {
      // Unlike a full-screen slot, a banner whose reload fails is no longer loaded and leaves the
      // screen.
      b.loaded = false;
      UpdateBannerView();
      if (cb.onLoadFailed) cb.onLoadFailed(adUnitId, *error);
      return;
    }
    b.loaded = true;
    // Each successful load earns a new paid impression.
    b.impressionPaid = false;
    if (cb.onLoaded) cb.onLoaded(adUnitId, Info(AdFormat::Banner, adUnitId));
    // ShowBanner before the load finished could only note the wish; calling it again now puts the
    // banner up and queues its impression.
    if (b.visible) ShowBanner(adUnitId);
    UpdateBannerView();
  });
}

void HouseAdSdk::SetBannerExtraParameter(const std::string& adUnitId, const std::string& key, const std::string& value) {
  _banners[adUnitId].extraParameters[key] = value;
}

void HouseAdSdk::SetBannerWidth(const std::string& adUnitId, float width) { _banners[adUnitId].width = width; }

void HouseAdSdk::SetBannerBackgroundColor(const std::string& adUnitId, Color color) {
  _banners[adUnitId].backgroundColor = color;
}

void HouseAdSdk::ShowBanner(const std::string& adUnitId) {
  auto it = _banners.find(adUnitId);
  if (it == _banners.end()) return;
  Banner& banner = it->second;
  banner.visible = true;
  UpdateBannerView();
  // One paid impression per loaded banner, when it is first on screen.
  if (banner.loaded && !banner.impressionPaid) {
    banner.impressionPaid = true;
    Post(0, [this, adUnitId, info = Info(AdFormat::Banner, adUnitId)] {
      const AdCallbacks& cb = Callbacks(AdFormat::Banner);
      if (cb.onDisplayed) cb.onDisplayed(adUnitId, info);
      if (cb.onRevenuePaid) cb.onRevenuePaid(adUnitId, info);
    });
  }
}

void HouseAdSdk::HideBanner(const std::string& adUnitId) {
  if (auto it = _banners.find(adUnitId); it != _banners.end()) it->second.visible = false;
  UpdateBannerView();
}

void HouseAdSdk::UpdateBannerView() {
  // There is a single strip on screen, so the first banner in map order that is both visible and
  // loaded gets it. A width that is unset or not positive becomes 720.
  for (const auto& [unit, b] : _banners)
    if (b.visible && b.loaded) return _bannerView.Show(b.width > 0 ? b.width : 720, b.position == BannerPosition::TopCenter);
  _bannerView.Hide();
}

const HouseAdSdk::Banner* HouseAdSdk::FindBanner(const std::string& adUnitId) const {
  auto it = _banners.find(adUnitId);
  return it == _banners.end() ? nullptr : &it->second;
}

void HouseAdSdk::Post(double delay, std::function<void()> fn) {
  // Negative delays count as zero, which means due at the next Tick that collects the queue.
  _pending.push_back({_world.clock().realtime + std::max(0.0, delay), std::move(fn)});
}

void HouseAdSdk::Tick() {
  double now = _world.clock().realtime;
  float dt = static_cast<float>(now - _lastRealtime);
  _lastRealtime = now;

  // Callbacks posted while these run (a reload from a failure handler) wait for the next frame.
  // Both vectors keep their capacity, so a frame allocates nothing once warmed up.
  _due.clear();
  size_t kept = 0;
  // Splits the queue in one pass, keeping order: due entries move to _due and the rest slide to
  // the front. For due, waiting, due, waiting, the two waiting ones end up at 0 and 1 and kept is
  // 2. The address check avoids moving an entry onto itself.
  for (auto& p : _pending) {
    if (p.due <= now) {
      _due.push_back(std::move(p));
    } else {
      if (&_pending[kept] != &p) _pending[kept] = std::move(p);
      ++kept;
    }
  }
  _pending.erase(_pending.begin() + static_cast<std::ptrdiff_t>(kept), _pending.end());
  // Run only after _pending is settled, because a callback may Post and so grow that vector.
  for (auto& p : _due) p.fn();
  _due.clear();

  if (_showing) {
    _showing->secondsUntilClose = std::max(0.0f, _showing->secondsUntilClose - dt);
    if (_showing->format == AdFormat::Rewarded && !_showing->rewardGranted && _showing->secondsUntilClose <= 0) {
      // Set before the handler runs, so the reward is paid once per showing.
      _showing->rewardGranted = true;
      std::string unit = _showing->adUnitId;  // a handler may close the ad
      if (auto& cb = Callbacks(AdFormat::Rewarded).onRewardReceived) cb(unit, {"reward", 1}, Info(AdFormat::Rewarded, unit));
    }
    // Checked again because the reward handler may have closed the ad.
    if (_showing) _panel.Update(_showing->secondsUntilClose, _showing->rewardGranted);
  }
}

}  // namespace engine

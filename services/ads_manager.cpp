/*
 * Runs each ad format as a loop of load, show, close and load again, driven by SDK callbacks.
 * Start fills in the ids, registers the initialised callback and starts the SDK; the formats are
 * set up only once the SDK reports back. Closing an interstitial or rewarded video sets a flag,
 * and a follow-up method consumes it, runs the caller's callback and requests the next ad. Update
 * calls the same follow-ups, which do nothing once the flag is cleared. Failed loads of
 * interstitials, rewarded videos and banners are retried after a growing delay.
 */
#include "services/ads_manager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/settings.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/platform/app_lifecycle.h"
#include "engine/sdk/analytics_sdk.h"
#include "framework/util/func_go.h"
#include "services/ads_bridge.h"
#include "services/pellar_bridge.h"

namespace game {

namespace {
// SDK callbacks outlive no component: each one checks that its manager still lives.
template <class F>
auto Guard(AdsManager* manager, F f) {
  // The generic argument list lets one wrapper fit callbacks of different signatures. The
  // component is held through a Ref, which yields null once it is destroyed, and the call is then
  // dropped.
  return [self = engine::Ref<AdsManager>(manager), f](const auto&... args) {
    if (AdsManager* m = self.Get()) f(m, args...);
  };
}

// A value already set on the component wins over the setting; with neither, the field stays empty.
void FillFromSetting(std::string& field, const char* key) {
  if (field.empty()) field = engine::Settings::String(key).value_or("");
}

engine::AdSdk& Sdk() { return engine::AdSdk::Current(); }
}  // namespace

// Gives the pause timer a valid start, so a return with no recorded pause is measured from
// construction.
AdsManager::AdsManager() : _timeStartPause(wallClock()) {}

// Attempt 1 gives 2 s, attempt 3 gives 8 s, and attempt 6 and later stay at 64 s. A negative
// attempt counts as 0 and gives 1 s.
float AdsManager::RetryDelay(int attempt) {
  return std::pow(2.0f, static_cast<float>(std::min(kMaxRetryExponent, std::max(0, attempt))));
}

void AdsManager::After(float seconds, std::function<void()> action) {
  StartRoutine(KivFuncGO::DelayRoutine(std::move(action), seconds));
}

void AdsManager::Start() {
  FillFromSetting(sdkKey, "adsSdkKey");
  FillFromSetting(adUnitIdInter, "adsInterstitialUnitId");
  FillFromSetting(adUnitIdReward, "adsRewardedUnitId");
  FillFromSetting(bannerAdUnitID, "adsBannerUnitId");
  FillFromSetting(appOpenId, "adsAppOpenUnitId");

  engine::AdSdk& sdk = Sdk();
  // Registered before InitializeSdk, so an initialisation that finishes quickly still finds its
  // callback.
  sdk.SetSdkInitializedCallback(Guard(this, [](AdsManager* m) { m->OnSdkInitialized(); }));
  sdk.SetSdkKey(sdkKey);
  sdk.InitializeSdk();
  auto revenue = Guard(this, [](AdsManager* m, const std::string&, const engine::AdInfo& info) { m->OnAdRevenuePaid(info); });
  for (auto format : {engine::AdFormat::Interstitial, engine::AdFormat::Rewarded, engine::AdFormat::Banner, engine::AdFormat::MRec})
    sdk.Callbacks(format).onRevenuePaid = revenue;

  // Losing focus, minimising and the background all mean away; the pause is the first of them
  // and the return is when the last is undone.
  _lifecycle = &engine::World::Current()->Service<engine::AppLifecycle>();
  // Starts from the current state, so the listener reacts only to a change after this point.
  _away = _lifecycle->away();
  // Losing focus and then minimising raises two events but flips away() once, so the second event
  // returns early and the pause time is not overwritten.
  _lifecycleListener = _lifecycle->AddListener([this](engine::AppEvent) {
    if (_lifecycle->away() == _away) return;
    _away = _lifecycle->away();
    OnApplicationPause(_away);
  });
}

void AdsManager::OnDestroy() {
  // The listener captures a plain this pointer, so it must be removed before the component goes.
  // _lifecycle is still null if Start never ran.
  if (_lifecycle) _lifecycle->RemoveListener(_lifecycleListener);
}

void AdsManager::OnSdkInitialized() {
  InitAppOpen();
  InitBanner();
  InitInterstitial();
  InitRewarded();
}

// ---- App-open ----

void AdsManager::InitAppOpen() {
  // The cold-start window is counted from here, when the SDK has initialised, and not from the
  // launch of the game.
  timeStart = engine::Time::time();
  engine::AdCallbacks& cb = Sdk().Callbacks(engine::AdFormat::AppOpen);
  cb.onHidden = Guard(this, [](AdsManager* m, const std::string&, const engine::AdInfo&) { m->LoadAppOpen(); });
  cb.onLoaded = Guard(this, [](AdsManager* m, const std::string&, const engine::AdInfo&) {
    if (m->showAdsOpen) return;  // only the first load of a launch may show by itself
    m->showAdsOpen = true;
    m->timeLoadAds = engine::Time::time();
    // With timeStart at 2 s, an ad loaded at 10 s took 8 s and is shown; one loaded at 20 s took
    // 18 s, over the limit of 15, and is not shown over a game already in progress.
    if (m->timeLoadAds - m->timeStart <= kAppOpenColdStartSeconds) {
      Sdk().ShowAd(engine::AdFormat::AppOpen, m->appOpenId);
      engine::Log::Info("Show ads open OK");
    } else {
      m->LoadAppOpen();
      engine::Log::Info("Show ads open FAIL");
    }
  });
  LoadAppOpen();
}

void AdsManager::LoadAppOpen() { Sdk().LoadAd(engine::AdFormat::AppOpen, appOpenId); }

// Never waits for an ad: if none is ready, this return to the game only requests one for a later
// occasion.
void AdsManager::ShowAdIfReady() {
  if (Sdk().IsAdReady(engine::AdFormat::AppOpen, appOpenId))
    Sdk().ShowAd(engine::AdFormat::AppOpen, appOpenId);
  else
    LoadAppOpen();
}

void AdsManager::OnApplicationPause(bool paused) {
  if (paused) {
    _timeStartPause = wallClock();
    return;
  }
  // Converted to seconds as a double, so fractions count in the comparison, and the time away must
  // be strictly longer than the threshold.
  std::chrono::duration<double> away = wallClock() - _timeStartPause;
  if (away.count() > PellarBridge::TimeShowAOA()) ShowAdIfReady();
}

// ---- Interstitials ----

void AdsManager::InitInterstitial() {
  engine::AdCallbacks& cb = Sdk().Callbacks(engine::AdFormat::Interstitial);
  // A successful load ends the series of failures, so the next failure waits 2 s again.
  cb.onLoaded = Guard(this, [](AdsManager* m, const std::string&, const engine::AdInfo&) { m->retryAttemptInter = 0; });
  cb.onLoadFailed = Guard(this, [](AdsManager* m, const std::string&, const engine::AdError&) {
    // Counted before the delay is computed, so the first failure waits 2 s, the second 4 s and the
    // third 8 s. The lambda keeps a plain pointer and relies on After stopping with the component.
    m->retryAttemptInter += 1;
    m->After(RetryDelay(m->retryAttemptInter), [m] { m->LoadInterstitial(); });
  });
  cb.onDisplayFailed = Guard(this, [](AdsManager* m, const std::string&, const engine::AdError&, const engine::AdInfo&) {
    m->LoadInterstitial();
  });
  cb.onHidden = Guard(this, [](AdsManager* m, const std::string&, const engine::AdInfo&) {
    m->interClosedFlag = true;
    m->InterstitialFollowUp();
  });
  LoadInterstitial();
}

void AdsManager::LoadInterstitial() { Sdk().LoadAd(engine::AdFormat::Interstitial, adUnitIdInter); }

bool AdsManager::isAvailableInter() const { return Sdk().IsAdReady(engine::AdFormat::Interstitial, adUnitIdInter); }

bool AdsManager::ShowInterstitial(std::function<void()> onClose) {
  // Replaces the callback of any earlier request, even when no ad is ready. A return of false
  // means onClose has not been run, so the caller must carry on by itself.
  onInterClose = std::move(onClose);
  // Cleared before showing, so a close left over from an earlier ad cannot run the new callback.
  interClosedFlag = false;
  if (!isAvailableInter()) {
    engine::Log::Info("Ad not ready");
    return false;
  }
  engine::Log::Info("Showing");
  Sdk().ShowAd(engine::AdFormat::Interstitial, adUnitIdInter);
  return true;
}

void AdsManager::InterstitialFollowUp() {
  // Both onHidden and Update lead here; clearing the flag makes the second call for the same close
  // return at once.
  if (!interClosedFlag) return;
  interClosedFlag = false;
  // Taken out before it runs, so it runs once even if it shows the next interstitial.
  if (auto onClose = std::exchange(onInterClose, nullptr)) onClose();
  LoadInterstitial();
}

// ---- Rewarded videos ----

void AdsManager::InitRewarded() {
  engine::AdCallbacks& cb = Sdk().Callbacks(engine::AdFormat::Rewarded);
  cb.onLoaded = Guard(this, [](AdsManager* m, const std::string&, const engine::AdInfo&) { m->retryAttemptReward = 0; });
  cb.onLoadFailed = Guard(this, [](AdsManager* m, const std::string&, const engine::AdError&) {
    m->retryAttemptReward += 1;
    m->After(RetryDelay(m->retryAttemptReward), [m] { m->LoadRewardedAd(); });
  });
  cb.onDisplayFailed = Guard(this, [](AdsManager* m, const std::string&, const engine::AdError&, const engine::AdInfo&) {
    m->LoadRewardedAd();
  });
  // Earning the reward only sets the flag. No callback runs while the video is still open;
  // CheckRewardResult reads the flag at the close.
  cb.onRewardReceived = Guard(this, [](AdsManager* m, const std::string&, const engine::AdReward&, const engine::AdInfo&) {
    m->rewardCompletedFlag = true;
  });
  cb.onHidden = Guard(this, [](AdsManager* m, const std::string&, const engine::AdInfo&) {
    m->rewardClosedFlag = true;
    m->CheckRewardResult();
  });
  LoadRewardedAd();
}

void AdsManager::LoadRewardedAd() { Sdk().LoadAd(engine::AdFormat::Rewarded, adUnitIdReward); }

bool AdsManager::isAvailableVideo() const { return Sdk().IsAdReady(engine::AdFormat::Rewarded, adUnitIdReward); }

bool AdsManager::ShowReward(std::function<void()> onCompleted, std::function<void()> onFailed) {
  // Both flags are reset first, so a reward from an earlier video cannot be granted for this one.
  // When no video is ready the result is false and neither callback is run.
  rewardClosedFlag = false;
  rewardCompletedFlag = false;
  rvCompletetd = std::move(onCompleted);
  rvFailed = std::move(onFailed);
  if (!isAvailableVideo()) {
    engine::Log::Info("Ad not ready");
    return false;
  }
  engine::Log::Info("Showing");
  Sdk().ShowAd(engine::AdFormat::Rewarded, adUnitIdReward);
  return true;
}

void AdsManager::CheckRewardResult() {
  if (!rewardClosedFlag) return;
  rewardClosedFlag = false;
  // Read and cleared before the callbacks, because a callback may call ShowReward, which uses the
  // same flags. A video watched to its reward gives true and runs completed; one closed early
  // gives false and runs failed.
  bool granted = std::exchange(rewardCompletedFlag, false);
  // Both are taken out first: exactly one of them runs, once, even if it asks for another video.
  auto completed = std::exchange(rvCompletetd, nullptr);
  auto failed = std::exchange(rvFailed, nullptr);
  if (granted) {
    if (completed) completed();
  } else if (failed) {
    failed();
  }
  // Requested last, after the callback has returned, so one video is on its way for the next
  // request whatever the result was.
  LoadRewardedAd();
}

// ---- Banner ----

void AdsManager::InitBanner() {
  engine::AdCallbacks& cb = Sdk().Callbacks(engine::AdFormat::Banner);
  // isBannerLoaded follows the latest load result, and isAvailableBanner reports it to the
  // screens.
  cb.onLoaded = Guard(this, [](AdsManager* m, const std::string& adUnitId, const engine::AdInfo&) {
    m->isBannerLoaded = true;
    m->retryAttemptBanner = 0;
    engine::Log::Info("Banner Loaded:" + adUnitId);
  });
  cb.onLoadFailed = Guard(this, [](AdsManager* m, const std::string& adUnitId, const engine::AdError& error) {
    m->isBannerLoaded = false;
    m->retryAttemptBanner += 1;
    engine::Log::Info("Banner failed to load with error code: " + error.message);
    engine::Log::Info("Load Banner Fail:" + adUnitId);
    // A banner is retried by creating it again with its full set-up, unlike the other formats,
    // which only repeat the load.
    m->After(RetryDelay(m->retryAttemptBanner), [m] { m->DelayInitBanner(); });
  });
  After(kBannerCreateDelay, [this] { DelayInitBanner(); });
}

// Runs once after the initial delay and again for each retry. It prepares the banner but does not
// show it; ShowBanner does that.
void AdsManager::DelayInitBanner() {
  engine::AdSdk& sdk = Sdk();
  sdk.CreateBanner(bannerAdUnitID, engine::BannerPosition::BottomCenter);
  sdk.SetBannerExtraParameter(bannerAdUnitID, "adaptive_banner", "false");
  sdk.SetBannerWidth(bannerAdUnitID, kBannerWidth);
  sdk.SetBannerBackgroundColor(bannerAdUnitID, engine::Color(0, 0, 0, 0));
}

void AdsManager::ShowBanner() {
  // The switches are checked here as well as in AdsBridge, so a direct call to the manager obeys
  // them too. Hiding has no such check, so a banner can still be removed after ads are switched
  // off.
  if (PellarBridge::CanShowAd() == 1 && AdsBridge::CanShowAd() == 1) Sdk().ShowBanner(bannerAdUnitID);
}

void AdsManager::HidenBanner() { Sdk().HideBanner(bannerAdUnitID); }

// ---- Per frame and revenue ----

void AdsManager::Update() {
  // Picks up a close whose flag is still set; normally onHidden has already dealt with it and both
  // calls return without effect.
  CheckRewardResult();
  if (interClosedFlag) InterstitialFollowUp();
}

void AdsManager::OnAdRevenuePaid(const engine::AdInfo& info) {
  engine::AnalyticsSdk::Current().LogEvent("ad_impression", {
                                                                {"ad_platform", Sdk().PlatformName()},
                                                                {"ad_source", info.networkName},
                                                                {"ad_unit_name", info.adUnitIdentifier},
                                                                {"ad_format", info.adFormat},
                                                                {"value", info.revenue},
                                                                {"currency", std::string("USD")},
                                                            });
}

}  // namespace game

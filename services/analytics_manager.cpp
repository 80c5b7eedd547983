/*
 * Checks the analytics dependencies, logs the app-open event, then fetches the remote settings and
 * copies them into the stored preferences and the promotion badge. The steps are chained through
 * callbacks: Start leads to FetchDataAsync, then FetchComplete, and GetData runs only if the last
 * fetch succeeded. If the dependencies are not available, the chain stops and later events are
 * dropped.
 */
#include "services/analytics_manager.h"

#include <cstdint>

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/prefs/preference_store.h"
#include "services/ads_bridge.h"
#include "services/pellar_bridge.h"

namespace game {

int AnalyticsManager::RateType() { return engine::PreferenceStore::GetInt("RateType", 0); }
void AnalyticsManager::SetRateType(int value) { engine::PreferenceStore::SetInt("RateType", value); }

void AnalyticsManager::Start() {
  // The answer may arrive after this component is destroyed, so the callback holds a Ref and tests
  // it before touching any member.
  engine::Ref<AnalyticsManager> self(this);
  engine::AnalyticsSdk::Current().CheckAndFixDependenciesAsync([self](engine::DependencyStatus status) {
    if (!self) return;
    self->dependencyStatus = status;
    if (status != engine::DependencyStatus::Available) {
      // Set only on a failed check, so events logged before the answer arrives are still passed to
      // the SDK.
      self->_unavailable = true;
      engine::Log::Error(std::string("Could not resolve all analytics dependencies: ") +
                         engine::DependencyStatusName(status));
      return;
    }
    self->LogGameEvent(engine::AnalyticsSdk::kEventAppOpen);
    self->FetchDataAsync();
  });
}

void AnalyticsManager::FetchDataAsync() {
  engine::Log::Info("Fetching data...");
  engine::Ref<AnalyticsManager> self(this);
  engine::AnalyticsSdk::Current().FetchAsync(0, [self](engine::FetchTaskOutcome outcome) {
    if (self) self->FetchComplete(outcome);
  });
}

void AnalyticsManager::FetchComplete(engine::FetchTaskOutcome outcome) {
  using engine::FetchTaskOutcome;
  // The outcome only selects a log line; what happens next depends on lastFetchStatus below. On
  // failure or while pending, the stored values are left alone.
  if (outcome == FetchTaskOutcome::Canceled)
    engine::Log::Info("Fetch canceled.");
  else if (outcome == FetchTaskOutcome::Faulted)
    engine::Log::Info("Fetch encountered an error.");
  else
    engine::Log::Info("Fetch completed successfully!");

  engine::AnalyticsSdk& sdk = engine::AnalyticsSdk::Current();
  const engine::ConfigInfo& info = sdk.Info();
  switch (info.lastFetchStatus) {
    case engine::LastFetchStatus::Success:
      sdk.ActivateAsync();
      GetData();
      break;
    case engine::LastFetchStatus::Failure:
      if (info.lastFetchFailureReason == engine::FetchFailureReason::Throttled)
        engine::Log::Info("Fetch throttled until " + info.throttledEndTime);
      else
        engine::Log::Info("Fetch failed for unknown reason");
      break;
    case engine::LastFetchStatus::Pending:
      engine::Log::Info("Latest Fetch call still pending.");
      break;
  }
}

void AnalyticsManager::GetData() {
  engine::AnalyticsSdk& sdk = engine::AnalyticsSdk::Current();
  // A value that is there but not an integer ends the reading: the later values keep their stored
  // ones. A key with no value at all (neither remote nor shipped default) is skipped, so an
  // unset interval never becomes 0 seconds.
  engine::ConfigValue rate = sdk.GetValue("game_rate_dialog");
  if (rate.source != engine::ConfigValueSource::StaticValue) {
    auto value = rate.LongValue();
    // The range check protects the cast to int: 3000000000 parses as a long long but is above
    // 2147483647, so reading ends here and the interval and badge are not touched either.
    if (!value || *value < INT32_MIN || *value > INT32_MAX) return;
    SetRateType(static_cast<int>(*value));
  }
  engine::ConfigValue time = sdk.GetValue("game_time_show_ad");
  std::optional<long long> t;
  if (time.source != engine::ConfigValueSource::StaticValue) {
    t = time.LongValue();
    // Parsed before the badge is set up, so a malformed interval also leaves the badge unchanged,
    // while the rate type read above is already stored.
    if (!t) return;
  }
  if (PellarBridge::instance && PellarBridge::instance->promo) {
    PromotionManager* promo = PellarBridge::instance->promo.Get();
    // The same length serves as width and height, so the badge is square: a screen 1080 wide gives
    // 0.15 * 1080 = 162.
    float side = kBadgeScreenFraction * static_cast<float>(engine::Screen::width());
    promo->SetData(sdk.GetValue("crosspromotion_url_game").stringValue, sdk.GetValue("image_url_game").stringValue,
                   side, side);
    PellarBridge::instance->SetCrosspromotionPosition(CrossPromotionPosition::BottomLeft);
  }
  if (t) {
    // PellarBridge and AdsBridge each keep their own interval, so both are written to stay equal.
    // A remote value of 60 makes AdsBridge wait 60 s between interstitials.
    PellarBridge::SetTimeShowAds(static_cast<float>(*t));
    AdsBridge::SetTimeShowAds(static_cast<float>(*t));
  }
}

void AnalyticsManager::LogGameEvent(std::string_view name) { LogEvent(name, {}); }

void AnalyticsManager::LogEvent(std::string_view name, const std::vector<engine::AnalyticsParameter>& parameters) {
  if (_unavailable) return;
  engine::AnalyticsSdk::Current().LogEvent(name, parameters);
}

std::string AnalyticsManager::GetConfigData(std::string_view key) const {
  return engine::AnalyticsSdk::Current().GetValue(key).stringValue;
}

}  // namespace game

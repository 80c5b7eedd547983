#pragma once
// AnalyticsManager: starts the analytics service, logs the game's events and applies the remote
// settings (rating-dialog variant, interstitial interval, cross-promotion badge) once per launch.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/sdk/analytics_sdk.h"

namespace game {

class AnalyticsManager : public engine::Behaviour {
 public:
  static constexpr float kBadgeScreenFraction = 0.15f;

  engine::DependencyStatus dependencyStatus = engine::DependencyStatus::UnavailableOther;

  // Native preference entry "RateType".
  static int RateType();
  static void SetRateType(int value);

  void LogGameEvent(std::string_view name);
  void LogEvent(std::string_view name, const std::vector<engine::AnalyticsParameter>& parameters);
  std::string GetConfigData(std::string_view key) const;
  // Reads the remote values into their owners, in a fixed order (see the .cpp).
  void GetData();

 protected:
  void Start() override;

 private:
  void FetchDataAsync();
  void FetchComplete(engine::FetchTaskOutcome outcome);

  bool _unavailable = false;
};

}  // namespace game

#pragma once
// LocalAnalyticsSdk: the local analytics service. Events are appended as JSON lines to
// "analytics.jsonl" in the persistent data folder; remote configuration comes from the URL of the
// "remoteConfigUrl" setting when set, else from the JSON file of "remoteConfigFile" (relative to
// the data folder, default "remote_config.json"); shipped defaults are resources' remote_config.json.
// The setting "analyticsEnabled" = false makes the readiness check fail.
#include <filesystem>
#include <map>
#include <memory>

#include "engine/core/world.h"
#include "engine/sdk/analytics_sdk.h"

namespace engine {

class WebRequest;

class LocalAnalyticsSdk final : public AnalyticsSdk, public WorldService {
 public:
  static constexpr const char* kLogFileName = "analytics.jsonl";
  static constexpr const char* kDefaultConfigFile = "remote_config.json";

  explicit LocalAnalyticsSdk(World& world);

  void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) override;
  void LogEvent(std::string_view name, const std::vector<AnalyticsParameter>& parameters = {}) override;
  void FetchAsync(double cacheExpirationSeconds, std::function<void(FetchTaskOutcome)> done) override;
  const ConfigInfo& Info() const override { return _info; }
  void ActivateAsync(std::function<void(bool changed)> done = {}) override;
  ConfigValue GetValue(std::string_view key) const override;

  static std::filesystem::path LogFile();

 private:
  using Values = std::map<std::string, std::string, std::less<>>;
  void Tick();
  void FinishFetch(std::optional<Values> values);
  static std::optional<Values> ParseConfig(const std::string& text);

  World& _world;
  Values _defaults, _fetched, _active;
  ConfigInfo _info;
  std::function<void(FetchTaskOutcome)> _fetchDone;
  std::shared_ptr<WebRequest> _request;
  std::vector<std::function<void()>> _posted;
  std::vector<std::function<void()>> _running;
  bool _fetching = false;
  bool _warnedWrite = false;
};

}  // namespace engine

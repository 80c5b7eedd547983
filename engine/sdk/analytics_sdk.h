#pragma once
// AnalyticsSdk: what the game needs from an analytics service: a readiness check, events with
// named parameters, and remote configuration (fetch, activate, string values, fetch status).
// Continuations arrive on the main thread, in the async step of a frame.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

enum class DependencyStatus { Available, UnavailableDisabled, UnavailableInvalid, UnavailableMissing, UnavailableOther };
const char* DependencyStatusName(DependencyStatus status);

struct AnalyticsParameter {
  std::string name;
  std::variant<long long, double, std::string> value;
};

enum class FetchTaskOutcome { Completed, Canceled, Faulted };
enum class LastFetchStatus { Success, Failure, Pending };
enum class FetchFailureReason { Unknown, Error, Throttled };

struct ConfigInfo {
  LastFetchStatus lastFetchStatus = LastFetchStatus::Pending;
  FetchFailureReason lastFetchFailureReason = FetchFailureReason::Unknown;
  std::string throttledEndTime;  // when throttled
};

enum class ConfigValueSource { StaticValue, DefaultValue, RemoteValue };

struct ConfigValue {
  std::string stringValue;  // "" for a key nobody set
  ConfigValueSource source = ConfigValueSource::StaticValue;
  // The value as a whole decimal integer (64-bit), or nullopt when it is not one.
  std::optional<long long> LongValue() const;
};

class AnalyticsSdk {
 public:
  static constexpr const char* kEventAppOpen = "app_open";

  virtual ~AnalyticsSdk() = default;
  static AnalyticsSdk& Current();

  virtual void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) = 0;
  virtual void LogEvent(std::string_view name, const std::vector<AnalyticsParameter>& parameters = {}) = 0;

  virtual void FetchAsync(double cacheExpirationSeconds, std::function<void(FetchTaskOutcome)> done) = 0;
  virtual const ConfigInfo& Info() const = 0;
  // Makes the last fetched values the ones GetValue answers with; done (optional) follows later.
  virtual void ActivateAsync(std::function<void(bool changed)> done = {}) = 0;
  // The activated remote value, else the shipped default, else an empty static value.
  virtual ConfigValue GetValue(std::string_view key) const = 0;
};

}  // namespace engine

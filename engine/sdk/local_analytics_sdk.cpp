/*
 * Appends analytics events to a local file as JSON lines and serves configuration values from
 * three maps: shipped defaults, the last values fetched, and the active ones. A fetch replaces the
 * fetched map, an activation copies that map over the active one, and lookups try the active map
 * before the defaults, so a fetched value stays unseen until it is activated. Completion callbacks
 * are queued and run from Tick in the async stage, so none of them runs inside the call that was
 * given it.
 */
#include "engine/sdk/local_analytics_sdk.h"

#include <charconv>
#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/json_text.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/core/settings.h"
#include "engine/fs/file_system.h"
#include "engine/net/web_request.h"

namespace engine {

const char* DependencyStatusName(DependencyStatus status) {
  switch (status) {
    case DependencyStatus::Available: return "Available";
    case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
    case DependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
    case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
    case DependencyStatus::UnavailableOther: return "UnavailableOther";
  }
  return "UnavailableOther";
}

// Accepts only text that is an integer from end to end: "42" gives 42, while "42px", "+42", " 42",
// an empty string and a number too large for long long all give nullopt.
std::optional<long long> ConfigValue::LongValue() const {
  long long v = 0;
  const char* end = stringValue.data() + stringValue.size();
  auto [ptr, ec] = std::from_chars(stringValue.data(), end, v);
  if (stringValue.empty() || ec != std::errc() || ptr != end) return std::nullopt;
  return v;
}

AnalyticsSdk& AnalyticsSdk::Current() { return World::Current()->Service<LocalAnalyticsSdk>(); }

LocalAnalyticsSdk::LocalAnalyticsSdk(World& world) : _world(world) {
  if (auto text = Resources::LoadText(kDefaultConfigFile)) {
    if (auto values = ParseConfig(*text))
      _defaults = std::move(*values);
    else
      Log::Error("Analytics: the shipped remote configuration defaults are not a JSON object; ignored");
  }
  world.AddStageHook(Stage::Async, [this] { Tick(); });
}

// An empty path means there is no data folder. Callers test for it, because joining the name to an
// empty folder would give a path relative to the working directory.
std::filesystem::path LocalAnalyticsSdk::LogFile() {
  const auto& folder = FileSystem::persistentDataPath();
  return folder.empty() ? std::filesystem::path() : folder / kLogFileName;
}

// The status is worked out during the call and carried in the queued callback. This check also
// creates the data folder, which LogEvent does not do itself.
void LocalAnalyticsSdk::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) {
  DependencyStatus status = DependencyStatus::Available;
  // Only the exact text "false" switches analytics off; a missing setting counts as enabled.
  if (Settings::String("analyticsEnabled").value_or("true") == "false")
    status = DependencyStatus::UnavailableDisabled;
  else if (LogFile().empty() || !FileSystem::CreateDirectory(FileSystem::persistentDataPath()))
    status = DependencyStatus::UnavailableMissing;
  _posted.push_back([done = std::move(done), status] {
    if (done) done(status);
  });
}

void LocalAnalyticsSdk::LogEvent(std::string_view name, const std::vector<AnalyticsParameter>& parameters) {
  if (Settings::String("analyticsEnabled").value_or("true") == "false") return;
  std::filesystem::path file = LogFile();
  if (file.empty()) return;
  nlohmann::ordered_json line;
  auto now = std::chrono::system_clock::now().time_since_epoch();
  // Whole milliseconds divided by 1000.0 give seconds with a fraction: 1500 ms is written as 1.5.
  line["time"] = std::chrono::duration_cast<std::chrono::milliseconds>(now).count() / 1000.0;
  line["event"] = std::string(name);
  nlohmann::ordered_json params = nlohmann::ordered_json::object();
  // Each value goes in as the type its variant holds, so numbers stay unquoted. A repeated
  // parameter name overwrites the earlier value.
  for (const auto& p : parameters) std::visit([&](const auto& v) { params[p.name] = v; }, p.value);
  line["params"] = std::move(params);
  // Invalid UTF-8 in a name or value is replaced, never thrown: an event must not stop the game.
  std::string text = line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  // The file is opened for every event and closed on return. Binary mode keeps the line ending a
  // single '\n' on every platform.
  std::ofstream out(file, std::ios::app | std::ios::binary);
  out << text << '\n';
  out.flush();
  // The flag limits this to one warning, so an unwritable file does not fill the log with a line
  // per event.
  if (!out && !_warnedWrite) {
    _warnedWrite = true;
    Log::Warning("Analytics: cannot append to " + file.string());
  }
}

// Flattens the top level to strings: {"a":"x","b":3,"c":null} gives a = x and b = 3, and a nested
// object is kept as its JSON text. An empty object is a valid, empty result; only unparsable text
// or a non-object gives nullopt.
std::optional<LocalAnalyticsSdk::Values> LocalAnalyticsSdk::ParseConfig(const std::string& text) {
  nlohmann::json j = ParseJson(text);
  if (j.is_discarded() || !j.is_object()) return std::nullopt;
  Values values;
  for (auto it = j.begin(); it != j.end(); ++it) {
    // Leaving a null out lets GetValue fall through to the shipped default for that key.
    if (it.value().is_null()) continue;
    values[it.key()] = it.value().is_string() ? it.value().get<std::string>()
                                              : it.value().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  }
  return values;
}

void LocalAnalyticsSdk::FetchAsync(double, std::function<void(FetchTaskOutcome)> done) {
  if (_fetching) {
    // One fetch at a time; the later caller hears that the earlier one is still under way.
    _posted.push_back([done = std::move(done)] {
      if (done) done(FetchTaskOutcome::Canceled);
    });
    return;
  }
  _fetching = true;
  _fetchDone = std::move(done);
  _info.lastFetchStatus = LastFetchStatus::Pending;
  std::string url = Settings::String("remoteConfigUrl").value_or("");
  if (!url.empty()) {
    // The request is only started here. Tick polls it, and _fetching stays set until FinishFetch
    // has run.
    _request = WebRequest::Get(url);
    _request->SendWebRequest();
    return;
  }
  std::filesystem::path file = Settings::String("remoteConfigFile").value_or(kDefaultConfigFile);
  if (file.is_relative()) file = FileSystem::persistentDataPath() / file;
  std::optional<Values> values = Values{};  // no file: nothing remote, which is no failure
  if (FileSystem::Exists(file)) {
    auto text = FileSystem::ReadAllBytes(file);
    values = text ? ParseConfig(*text) : std::nullopt;
    if (!values) Log::Warning("Analytics: remote configuration " + file.string() + " is not a readable JSON object");
  }
  // The file is already read, but the result still goes through the queue, so both sources end in
  // FinishFetch in the async stage.
  _posted.push_back([this, values = std::move(values)]() mutable { FinishFetch(std::move(values)); });
}

// A failure changes only the status fields, so the values of the last successful fetch can still
// be activated.
void LocalAnalyticsSdk::FinishFetch(std::optional<Values> values) {
  _fetching = false;
  _request.reset();
  if (values) {
    _fetched = std::move(*values);
    _info.lastFetchStatus = LastFetchStatus::Success;
    _info.lastFetchFailureReason = FetchFailureReason::Unknown;
  } else {
    _info.lastFetchStatus = LastFetchStatus::Failure;
    _info.lastFetchFailureReason = FetchFailureReason::Error;
  }
  // The callback is moved out before it is called, so it may start another fetch that stores its
  // own. The optional still tests true although its content was moved away.
  if (auto done = std::exchange(_fetchDone, nullptr)) done(values ? FetchTaskOutcome::Completed : FetchTaskOutcome::Faulted);
}

// The new values are readable as soon as this returns; only the notice is deferred.
void LocalAnalyticsSdk::ActivateAsync(std::function<void(bool changed)> done) {
  bool changed = _active != _fetched;
  _active = _fetched;
  if (done) _posted.push_back([done = std::move(done), changed] { done(changed); });
}

ConfigValue LocalAnalyticsSdk::GetValue(std::string_view key) const {
  if (auto it = _active.find(key); it != _active.end()) return {it->second, ConfigValueSource::RemoteValue};
  if (auto it = _defaults.find(key); it != _defaults.end()) return {it->second, ConfigValueSource::DefaultValue};
  return {};
}

void LocalAnalyticsSdk::Tick() {
  if (_request && _request->isDone()) {
    std::optional<Values> values;
    if (_request->result() == WebRequestResult::Success) values = ParseConfig(_request->data());
    if (!values) Log::Warning("Analytics: remote configuration fetch from " + _request->url() + " failed");
    // Queued before the swap below, so the fetch finishes within this same tick.
    _posted.push_back([this, values = std::move(values)]() mutable { FinishFetch(std::move(values)); });
    _request.reset();
  }
  // Continuations queued while these run wait for the next frame.
  _running.swap(_posted);
  for (auto& fn : _running) fn();
  _running.clear();
}

}  // namespace engine

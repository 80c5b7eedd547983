/*
 * Turns a marker-tagged text database into two latency tables and looks a device up in such a
 * table. When authoring, FromDB calls BuildTables, which collects records by regular expression,
 * puts them in text order, folds them into devices, merges duplicates and prints one line per
 * device; FromDB then writes each table plain and compressed. At run time GetLatency decompresses
 * the stored table, finds the line by normalised model and picks the OS entry that shares the most
 * token text. Both sides must normalise models alike, or the keys stop matching. No state is kept
 * between calls.
 */
#include "framework/latency/latency_data.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <regex>
#include <set>
#include <unordered_map>

#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/device/device.h"
#include "framework/util/compress_string.h"

namespace game {

namespace {
constexpr std::string_view kWhiteSpace = " \t\r\n\f\v";

std::string_view Trim(std::string_view s, std::string_view chars = kWhiteSpace) {
  const size_t first = s.find_first_not_of(chars);
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(chars) - first + 1);
}

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

std::string LowerCopy(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(), Lower);
  return out;
}

// The whole text must be a number: from_chars accepts no leading blanks or plus sign, and trailing
// characters or a value beyond int32_t give nullopt. Callers therefore trim first.
std::optional<int32_t> ParseInt(std::string_view s) {
  int32_t value = 0;
  auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  if (ec != std::errc() || ptr != s.data() + s.size()) return std::nullopt;
  return value;
}

// Keeps empty parts, so n separators give n + 1 parts and field positions stay fixed. The parts
// are views into s, which must outlive them.
std::vector<std::string_view> Split(std::string_view s, char separator) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  for (size_t at; (at = s.find(separator, start)) != std::string_view::npos; start = at + 1)
    parts.push_back(s.substr(start, at - start));
  parts.push_back(s.substr(start));
  return parts;
}

std::vector<std::string_view> Tokens(std::string_view s) {
  std::vector<std::string_view> tokens;
  size_t start = 0;
  while (start < s.size()) {
    size_t end = s.find_first_of("][/\\ ()", start);
    if (end == std::string_view::npos) end = s.size();
    if (end > start) tokens.push_back(s.substr(start, end - start));
    start = end + 1;
  }
  return tokens;
}

int LineOf(const std::string& text, size_t position) {
  return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(position), '\n'));
}

void FindRecords(const std::string& str, const std::regex& pattern, int type,
                 std::vector<KivLatencyData::MatchType>& out) {
  for (auto it = std::sregex_iterator(str.begin(), str.end(), pattern); it != std::sregex_iterator(); ++it) {
    KivLatencyData::MatchType record;
    record.position = static_cast<size_t>(it->position(0));
    record.type = type;
    for (size_t g = 1; g < it->size(); ++g) record.groups.push_back((*it)[g].str());
    out.push_back(std::move(record));
  }
}

// Expects the lower-case normalised model at the start of the line. The Android search covers the
// OS names too, so "iphone5|Android 4|90" goes to the other table.
bool IsAppleLine(std::string_view line) {
  const bool apple = line.starts_with("iphone") || line.starts_with("ipad") || line.starts_with("ipod");
  return apple && line.find("Android") == std::string_view::npos && line.find("android") == std::string_view::npos;
}

bool WriteWhole(const std::filesystem::path& path, const std::string& text) {
  std::error_code ec;
  std::filesystem::remove(path, ec);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  // Closing flushes the buffered text, so a failure at that point still shows in the stream state
  // returned below.
  out.close();
  return static_cast<bool>(out);
}
}  // namespace

// Keeps only ASCII letters and digits: "SM-G950F" becomes "smg950f". This also keeps "|" and line
// breaks out of the table's key field.
std::string KivLatencyData::DeviceModelNormalize(std::string_view model) {
  std::string out;
  out.reserve(model.size());
  for (char c : model) {
    c = Lower(c);
    if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) out.push_back(c);
  }
  return out;
}

// The dash is tested first, so a range yields its first number: "40-60ms" is cut to "40" without
// reaching the ms branch. A text that starts with a dash leaves nothing to parse and gives
// nullopt.
std::optional<int32_t> KivLatencyData::StringToLatency(std::string_view str) {
  if (size_t dash = str.find('-'); dash != std::string_view::npos)
    str = str.substr(0, dash);
  else if (size_t ms = str.find("ms"); ms != std::string_view::npos)
    str = str.substr(0, ms);
  return ParseInt(Trim(str));
}

// Scores the length of the shorter text when the longer one contains it, else -1. An empty text is
// contained in any other and scores 0, which is why GetLatencyDataTotalFind asks for more than 0.
int KivLatencyData::CalculateEqual(std::string_view str1, std::string_view str2) {
  const bool firstLonger = str1.size() >= str2.size();
  std::string_view longer = firstLonger ? str1 : str2;
  std::string_view shorter = firstLonger ? str2 : str1;
  return longer.find(shorter) != std::string_view::npos ? static_cast<int>(shorter.size()) : -1;
}

// Sums the lengths of the distinct tokens of str2 that also occur in str1 in any letter case, so
// longer shared words weigh more. "Android OS 10 / API-29" against "Android 10" scores 7 + 2 = 9.
int KivLatencyData::CalculateSimilar(std::string_view str1, std::string_view str2) {
  std::set<std::string> known;
  for (std::string_view token : Tokens(str1)) known.insert(LowerCopy(token));
  std::set<std::string_view> counted;
  int score = 0;
  for (std::string_view token : Tokens(str2))
    if (counted.insert(token).second && known.count(LowerCopy(token))) score += static_cast<int>(token.size());
  return score;
}

std::string KivLatencyData::GetLatencyData(std::string_view str, std::string_view deviceModel) {
  const std::string key = DeviceModelNormalize(deviceModel);
  // An empty key would match the first "|" of any table and hand out some other phone's line.
  if (key.empty()) return "";
  const size_t at = str.find(key + "|");
  if (at == std::string_view::npos) return "";
  const size_t end = str.find('\n', at);
  return std::string(str.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at + 1));
}

float KivLatencyData::GetLatency(std::string_view latencyData, std::string_view deviceOS) {
  const std::vector<std::string_view> parts = Split(latencyData, '|');
  std::vector<DeviceOS> pairs;
  // Part 0 is the model and OS and millisecond pairs follow: "smg950f|9|40|10|35" gives 9 at 0.040
  // s and 10 at 0.035 s.
  for (size_t i = 1; i + 1 < parts.size(); i += 2) {
    // Trim removes the line break that GetLatencyData leaves on the last number; an unreadable
    // number counts as 0 ms.
    const int32_t ms = ParseInt(Trim(parts[i + 1])).value_or(0);
    pairs.push_back({std::string(parts[i]), static_cast<float>(ms) / 1000.0f});
  }
  if (pairs.empty()) return -1;
  int best = -1;
  float latency = -1;
  for (const DeviceOS& pair : pairs) {
    // ">=": among equal scores the last pair wins, so an unknown OS gets the line's last entry.
    if (int score = CalculateSimilar(deviceOS, pair.deviceOS); score >= best) {
      best = score;
      latency = pair.latency;
    }
  }
  return latency;
}

float KivLatencyData::GetLatency(std::string_view str, std::string_view deviceModel, std::string_view deviceOS) {
  const std::string line = GetLatencyData(str, deviceModel);
  return line.empty() ? -1 : GetLatency(line, deviceOS);
}

std::string KivLatencyData::GetLatencyDataTotalFind(std::string_view str, std::string_view deviceModel) {
  int best = 0;
  std::string_view winner;
  for (std::string_view line : Split(str, '\n')) {
    if (line.empty()) continue;
    const std::string_view model = line.substr(0, line.find('|'));
    if (int score = CalculateEqual(model, deviceModel); score > 0 && score >= best) {
      best = score;
      winner = line;
    }
  }
  return std::string(winner);
}

float KivLatencyData::GetLatencyTotalFind(std::string_view str, std::string_view deviceModel,
                                          std::string_view deviceOS) {
  const std::string line = GetLatencyDataTotalFind(str, DeviceModelNormalize(deviceModel));
  return line.empty() ? -1 : GetLatency(line, deviceOS);
}

float KivLatencyData::GetLatency() {
  const std::optional<std::string> stored = engine::Resources::LoadText("ltsa");
  const std::string table = stored ? CompressString::Decompress(Trim(*stored)) : "";
  if (table.empty()) {
    engine::Log::Warning("Latency table ltsa is missing or unreadable.");
    return -1;
  }
  return GetLatency(table, engine::Device::model(), engine::Device::operatingSystem());
}

// Merges devices of equal model into the first of them, keeping first-seen order. OS names and
// latencies are appended in the same order, so the two lists stay parallel.
void KivLatencyData::RemoveDuplicateModel(std::vector<DeviceLatency>& deviceLatencies) {
  std::vector<DeviceLatency> merged;
  std::unordered_map<std::string, size_t> firstOf;
  for (DeviceLatency& device : deviceLatencies) {
    // The map holds an index, not a pointer, because merged may reallocate as it grows. The key is
    // copied here, before the device is moved from.
    auto [it, added] = firstOf.emplace(device.deviceModel, merged.size());
    if (added) {
      merged.push_back(std::move(device));
      continue;
    }
    DeviceLatency& first = merged[it->second];
    first.deviceOS.insert(first.deviceOS.end(), device.deviceOS.begin(), device.deviceOS.end());
    first.latency.insert(first.latency.end(), device.latency.begin(), device.latency.end());
  }
  deviceLatencies = std::move(merged);
}

// Keeps the lowest latency for each exactly equal OS name: 9 at 40, 10 at 35 and 9 at 30 become 9
// at 30 and 10 at 35.
void KivLatencyData::RemoveDuplicateOS(std::vector<DeviceLatency>& deviceLatencies) {
  for (DeviceLatency& device : deviceLatencies) {
    std::vector<std::string> os;
    std::vector<int32_t> latency;
    for (size_t i = 0; i < device.deviceOS.size(); ++i) {
      auto same = std::find(os.begin(), os.end(), device.deviceOS[i]);
      if (same == os.end()) {
        os.push_back(device.deviceOS[i]);
        latency.push_back(device.latency[i]);
      } else {
        int32_t& kept = latency[static_cast<size_t>(same - os.begin())];
        kept = std::min(kept, device.latency[i]);
      }
    }
    device.deviceOS = std::move(os);
    device.latency = std::move(latency);
  }
}

std::optional<KivLatencyData::Tables> KivLatencyData::BuildTables(const std::string& str) {
  // One record per line: "." stops at line ends. OS records are greedy by design: two on one
  // line read as one whose OS text runs up to the last latency marker.
  static const std::regex kModel(R"(\[@@@@Phone Name\](.*?)\[####Phone Name\])");
  static const std::regex kOS(R"(\[@@@@PhoneOS\](.*)\[@@@@latency\](.*?)\[####PhoneOS\])");
  static const std::regex kFull(R"(\[@@@@Full\](.*?)\[@@@@OS\](.*?)\[@@@@latency\](.*?)\[####Full\])");

  std::vector<MatchType> records;
  FindRecords(str, kModel, 0, records);
  FindRecords(str, kOS, 1, records);
  FindRecords(str, kFull, 2, records);
  // The three searches ran one after another, so sorting by position restores the text order, by
  // which an OS record belongs to the device before it.
  std::stable_sort(records.begin(), records.end(),
                   [](const MatchType& a, const MatchType& b) { return a.position < b.position; });

  std::vector<DeviceLatency> devices;
  for (const MatchType& record : records) {
    const std::string_view latencyText = record.type == 0 ? "" : std::string_view(record.groups.back());
    std::optional<int32_t> latency;
    // Type 0 is exempt because its only group is the model name. One bad latency abandons the
    // whole build, so no partial table comes out.
    if (record.type != 0 && !(latency = StringToLatency(latencyText))) {
      engine::Log::Error("Latency database is malformed: latency \"" + std::string(latencyText) + "\" on line " +
                         std::to_string(LineOf(str, record.position)) + " is not a number.");
      return std::nullopt;
    }
    if (record.type == 0) {
      devices.push_back({DeviceModelNormalize(record.groups[0]), {}, {}});
    } else if (record.type == 1) {
      if (devices.empty()) {
        engine::Log::Error("Latency database is malformed: the OS record on line " +
                           std::to_string(LineOf(str, record.position)) + " comes before any device.");
        return std::nullopt;
      }
      devices.back().deviceOS.push_back(record.groups[0]);
      devices.back().latency.push_back(*latency);
    } else {
      // A full record opens a device of its own, so OS records that follow it attach to that
      // device.
      devices.push_back({DeviceModelNormalize(record.groups[0]), {record.groups[1]}, {*latency}});
    }
  }

  std::erase_if(devices, [](const DeviceLatency& d) { return Trim(d.deviceModel, " -()[]").empty(); });
  // Models go first: merging them brings repeated OS names together, which the second pass then
  // reduces.
  RemoveDuplicateModel(devices);
  RemoveDuplicateOS(devices);

  Tables tables;
  for (const DeviceLatency& device : devices) {
    std::string line = device.deviceModel;
    for (size_t i = 0; i < device.deviceOS.size(); ++i)
      line += "|" + device.deviceOS[i] + "|" + std::to_string(device.latency[i]);
    line += "\n";
    (IsAppleLine(line) ? tables.apple : tables.android) += line;
  }
  return tables;
}

bool KivLatencyData::FromDB(const std::string& str) { return FromDB(str, engine::Resources::root()); }

bool KivLatencyData::FromDB(const std::string& str, const std::filesystem::path& folder) {
  const std::optional<Tables> tables = BuildTables(str);
  if (!tables) return false;
  // No file is touched until BuildTables has succeeded. The chain stops at the first failed write,
  // and files written before it stay in place.
  const bool written = WriteWhole(folder / "ltsa_data.txt", tables->android) &&
                       WriteWhole(folder / "ltsa.txt", CompressString::Compress(tables->android)) &&
                       WriteWhole(folder / "ltsi_data.txt", tables->apple) &&
                       WriteWhole(folder / "ltsi.txt", CompressString::Compress(tables->apple));
  if (!written) {
    engine::Log::Error("Latency tables could not be written to " + folder.string() + ".");
    return false;
  }
  engine::Log::Info("Success");
  return true;
}

}  // namespace game

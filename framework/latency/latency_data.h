#pragma once
// KivLatencyData: the audio output latency of the running phone, looked up by model and
// operating system in a table of measurements, and the authoring-time builder of that table
// from a marker-tagged text database.
//
// Table: one line per device, "model|os|ms|os|ms...\n", model normalised (DeviceModelNormalize).
// The run-time table is the text resource "ltsa", compressed with CompressString.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class KivLatencyData {
 public:
  struct DeviceLatency {
    std::string deviceModel;
    std::vector<std::string> deviceOS;
    std::vector<int32_t> latency;  // milliseconds, parallel to deviceOS
  };
  struct DeviceOS {
    std::string deviceOS;
    float latency = 0;  // seconds
  };
  struct DeviceSimilar {
    std::string deviceData;
    std::string modelName;
    int point = 0;
  };
  // One record found in the raw database: where it starts and its captured fields.
  struct MatchType {
    size_t position = 0;
    std::vector<std::string> groups;
    int type = 0;  // 0 model record, 1 OS record, 2 full record
  };

  // Builds both tables from the raw database and writes "ltsa_data.txt", "ltsa.txt",
  // "ltsi_data.txt" and "ltsi.txt" into folder (the built-in resources when not given). A
  // malformed database logs an error and writes nothing; returns whether the files were written.
  static bool FromDB(const std::string& str);
  static bool FromDB(const std::string& str, const std::filesystem::path& folder);

  // Seconds of the running device from the "ltsa" resource; -1 when unknown.
  static float GetLatency();
  static float GetLatency(std::string_view str, std::string_view deviceModel, std::string_view deviceOS);
  static std::string GetLatencyData(std::string_view str, std::string_view deviceModel);
  static float GetLatency(std::string_view latencyData, std::string_view deviceOS);
  static float GetLatencyTotalFind(std::string_view str, std::string_view deviceModel, std::string_view deviceOS);
  static std::string GetLatencyDataTotalFind(std::string_view str, std::string_view deviceModel);
  static int CalculateEqual(std::string_view str1, std::string_view str2);
  static int CalculateSimilar(std::string_view str1, std::string_view str2);
  // Milliseconds of "40-60", "35ms" or "120"; nullopt when the rest is not a number.
  static std::optional<int32_t> StringToLatency(std::string_view str);
  static std::string DeviceModelNormalize(std::string_view model);
  static void RemoveDuplicateModel(std::vector<DeviceLatency>& deviceLatencies);
  static void RemoveDuplicateOS(std::vector<DeviceLatency>& deviceLatencies);

  // The two tables of a raw database as text: Android and other devices, Apple devices.
  // nullopt (and an error logged) when the database is malformed.
  struct Tables {
    std::string android;
    std::string apple;
  };
  static std::optional<Tables> BuildTables(const std::string& str);
};

}  // namespace game

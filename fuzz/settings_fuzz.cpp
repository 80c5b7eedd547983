// Fuzzes the settings loader with arbitrary bytes as the data folder's settings.json, over a
// shipped file with settings of every kind, and reads every setting back as each kind.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/log.h"
#include "engine/core/settings.h"
#include "fuzz/fuzz_check.h"

namespace {

namespace fs = std::filesystem;

const fs::path& Folder() {
  static const fs::path folder = [] {
    fs::path f = fs::temp_directory_path() / ("tempotrail-fuzz-settings-" + std::to_string(::getpid()));
    fs::create_directories(f);
    std::ofstream(f / "shipped.json")
        << R"({"randomSeed": null, "songServerUrl": "http://127.0.0.1:8765/", "adsFill": 1, "analyticsEnabled": true})";
    return f;
  }();
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  engine::LogCapture quiet;
  const fs::path file = Folder() / "settings.json";
  std::ofstream(file, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), size);
  engine::Settings::Load(Folder() / "shipped.json", file);
  for (const char* key : {"randomSeed", "songServerUrl", "adsFill", "analyticsEnabled", "a", ""}) {
    engine::Settings::String(key);
    engine::Settings::Integer(key);
    engine::Settings::Number(key);
    for (auto kind : {engine::Settings::Kind::Integer, engine::Settings::Kind::Number, engine::Settings::Kind::Boolean})
      engine::Settings::Check(key, kind);
  }
  return 0;
}

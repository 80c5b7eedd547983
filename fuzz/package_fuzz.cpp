// Fuzzes the song package loader with arbitrary bytes as the package file: the archive checks,
// the entry limits, the audio probe and, for packages that open, loading every asset.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/assets/asset_bundle.h"
#include "engine/core/log.h"
#include "fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  engine::LogCapture quiet;
  std::string error;
  auto bundle = engine::AssetBundle::OpenFromMemory("fuzz", std::string(reinterpret_cast<const char*>(data), size), error);
  fuzz::Check(bundle ? error.empty() : !error.empty());
  if (!bundle) return 0;
  fuzz::Check(bundle->TextEntry() != nullptr && bundle->GetAllAssetNames().size() == 2);
  auto load = bundle->LoadAllAssetsAsync();  // without a world it runs at once
  fuzz::Check(load->isDone() && load->allAssets().size() <= 2);
  bundle->UnloadAsync(true);
  return 0;
}

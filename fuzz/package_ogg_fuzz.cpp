// Fuzzes the audio side of the package loader: arbitrary bytes as the Ogg entry of an otherwise
// valid package (an onset text beside it), opened and loaded as a downloaded package is.
#include <zip.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/assets/asset_bundle.h"
#include "engine/core/log.h"
#include "fuzz/fuzz_check.h"

namespace {

constexpr const char* kOnset = "120|0|10|t|a|Tile#timestamp,action,colorChange,dropBeat#0.5,0,0,0";

// A stored (uncompressed) zip of the two entries, built in memory.
std::string Package(const uint8_t* ogg, size_t size) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* out = zip_source_buffer_create(nullptr, 0, 0, &error);
  fuzz::Check(out != nullptr);
  zip_source_keep(out);
  zip_t* archive = zip_open_from_source(out, ZIP_TRUNCATE, &error);
  fuzz::Check(archive != nullptr);
  auto add = [&](const char* name, const void* bytes, size_t n) {
    zip_source_t* src = zip_source_buffer(archive, bytes, n, 0);
    zip_int64_t index = zip_file_add(archive, name, src, ZIP_FL_OVERWRITE);
    fuzz::Check(index >= 0);
    zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
  };
  add("song.ogg", ogg, size);
  add("song.txt", kOnset, std::char_traits<char>::length(kOnset));
  fuzz::Check(zip_close(archive) == 0);
  std::string bytes;
  zip_stat_t st;
  if (zip_source_stat(out, &st) == 0 && zip_source_open(out) == 0) {
    bytes.resize(st.size);
    fuzz::Check(zip_source_read(out, bytes.data(), st.size) == static_cast<zip_int64_t>(st.size));
    zip_source_close(out);
  }
  zip_source_free(out);
  zip_error_fini(&error);
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  engine::LogCapture quiet;
  std::string error;
  auto bundle = engine::AssetBundle::OpenFromMemory("fuzz", Package(data, size), error);
  if (!bundle) {
    fuzz::Check(!error.empty());
    return 0;
  }
  auto load = bundle->LoadAllAssetsAsync();  // decodes the audio, at once without a world
  fuzz::Check(load->isDone());
  bundle->UnloadAsync(true);
  return 0;
}

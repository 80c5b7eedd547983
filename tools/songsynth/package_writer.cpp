/*
 * Packs one song's audio and its onset text into a zip file, as two entries that share a base
 * name. WritePackage opens the archive, has AddEntry queue both entries and commits them on
 * closing; a failure at any step becomes an exception that carries the path.
 */
#include "tools/songsynth/package_writer.h"

#include <zip.h>

#include <stdexcept>

namespace songsynth {

namespace {

// 2024-01-01 00:00: entry times never vary between builds.
constexpr time_t kEntryTime = 1704067200;

// libzip does not copy the buffer given here, so bytes must stay alive and unchanged until
// zip_close has read it.
void AddEntry(zip_t* za, const std::string& name, const std::string& bytes, bool store) {
  zip_source_t* src = zip_source_buffer(za, bytes.data(), bytes.size(), 0);
  if (!src) throw std::runtime_error(zip_strerror(za));
  zip_int64_t index = zip_file_add(za, name.c_str(), src, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
  if (index < 0) {
    // The archive takes over the source only when the add succeeds; after a failure it must be
    // freed here.
    zip_source_free(src);
    throw std::runtime_error(zip_strerror(za));
  }
  auto i = static_cast<zip_uint64_t>(index);
  if (zip_set_file_compression(za, i, store ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 0) != 0 ||
      zip_file_set_mtime(za, i, kEntryTime, 0) != 0)
    throw std::runtime_error(zip_strerror(za));
}

}  // namespace

void WritePackage(const std::filesystem::path& path, const std::string& entryName, const std::string& ogg,
                  const std::string& onsetText) {
  int error = 0;
  // libzip writes to a temporary file and renames it over `path` only in zip_close.
  zip_t* za = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (!za) {
    zip_error_t ze;
    zip_error_init_with_code(&ze, error);
    std::string why = zip_error_strerror(&ze);
    zip_error_fini(&ze);
    throw std::runtime_error("cannot create " + path.string() + ": " + why);
  }
  try {
    AddEntry(za, entryName + ".ogg", ogg, true);
    AddEntry(za, entryName + ".txt", onsetText, false);
  } catch (const std::runtime_error& e) {
    zip_discard(za);
    throw std::runtime_error("cannot write " + path.string() + ": " + e.what());
  }
  if (zip_close(za) != 0) {
    // The message belongs to the archive, so it is copied before the discard frees it.
    std::string why = zip_strerror(za);
    zip_discard(za);
    throw std::runtime_error("cannot write " + path.string() + ": " + why);
  }
}

}  // namespace songsynth

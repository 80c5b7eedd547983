#pragma once
// Song packages: a zip archive holding the version's Ogg Vorbis audio (stored, so it can be
// read in place) and its onset text, with fixed entry times so rebuilding gives the same bytes.
#include <filesystem>
#include <string>

namespace songsynth {

// entryName names both entries: entryName + ".ogg" and entryName + ".txt".
// Throws std::runtime_error when the archive cannot be written.
void WritePackage(const std::filesystem::path& path, const std::string& entryName, const std::string& ogg,
                  const std::string& onsetText);

}  // namespace songsynth

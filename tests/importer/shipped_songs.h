#pragma once
// The full versions of the songs the build generates, with their audio and their composed tiles:
// the truth the importer is measured against.
#include <string>
#include <vector>

namespace tt::test {

struct ShippedSong {
  std::string name, ogg, text;
  double bpm = 0;
  std::vector<double> tiles;  // seconds, ascending
};

// Built-in and downloadable songs, by name.
std::vector<ShippedSong> ShippedFullVersions();

}  // namespace tt::test

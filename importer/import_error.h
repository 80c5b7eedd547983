#pragma once
// ImportError: why an audio file could not become a song, in words a player can act on.
#include <functional>
#include <stdexcept>
#include <string>

namespace importer {

class ImportError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The stages a progress bar shows, with the share of each done so far (0..1).
enum class Stage { Decode, Analyse, Encode };
using ProgressSink = std::function<void(Stage stage, double done)>;

}  // namespace importer

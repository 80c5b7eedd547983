#pragma once
// aubio's phase vocoder works out the phase of every bin of every frame (an atan2f each), which
// the detectors that read magnitudes only never look at: a third of the analysis' time. The link
// wraps atan2f (cmake/dependencies.cmake); while a PhaseUnused guard lives on a thread, atan2f
// there returns 0 — everywhere else, and for the detectors that do read phase, it is exact.
namespace importer {

// Whether aubio's spectral descriptor of this name reads the phase. Names not known to read
// magnitudes only count as reading it.
bool DescriptorReadsPhase(const char* method);

class PhaseUnused {
 public:
  explicit PhaseUnused(bool unused);
  ~PhaseUnused();
  PhaseUnused(const PhaseUnused&) = delete;
  PhaseUnused& operator=(const PhaseUnused&) = delete;

 private:
  bool _before;
};

}  // namespace importer

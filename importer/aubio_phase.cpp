#include "importer/aubio_phase.h"

#include <cstring>
#include <initializer_list>

namespace {
thread_local bool tPhaseUnused = false;
}  // namespace

extern "C" float __real_atan2f(float y, float x);
extern "C" float __wrap_atan2f(float y, float x) { return tPhaseUnused ? 0.0f : __real_atan2f(y, x); }

namespace importer {

bool DescriptorReadsPhase(const char* method) {
  // "default" is hfc for onsets and spectral flux for the beat tracker.
  for (const char* magnitudeOnly : {"default", "energy", "hfc", "specdiff", "kl", "mkl", "specflux"})
    if (std::strcmp(method, magnitudeOnly) == 0) return false;
  return true;
}

PhaseUnused::PhaseUnused(bool unused) : _before(tPhaseUnused) { tPhaseUnused = unused; }
PhaseUnused::~PhaseUnused() { tPhaseUnused = _before; }

}  // namespace importer

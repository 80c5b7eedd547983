#pragma once
// Shared by the fuzz targets: a failed expectation is a crash the fuzzer keeps.
namespace fuzz {

inline void Check(bool condition) {
  if (!condition) __builtin_trap();
}

}  // namespace fuzz

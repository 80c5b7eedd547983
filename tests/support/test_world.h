#pragma once
// A headless world with a manual clock for tests: each Step runs one frame of dt seconds.
#include <filesystem>
#include <string>

#include "engine/core/world.h"

namespace tt::test {

class TestWorld {
 public:
  TestWorld();
  engine::World& world() { return _world; }
  void Step(double dt = 1.0 / 60.0);
  void Steps(int frames, double dt = 1.0 / 60.0);
  // Steps until pred holds or maxFrames pass; returns whether it held.
  template <class Pred>
  bool StepUntil(Pred pred, int maxFrames = 10000, double dt = 1.0 / 60.0) {
    for (int i = 0; i < maxFrames; ++i) {
      if (pred()) return true;
      Step(dt);
    }
    return pred();
  }

 private:
  engine::World _world;
};

// A fresh temporary folder, removed with the object.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::filesystem::path& path() const { return _path; }

 private:
  std::filesystem::path _path;
};

// The shipped data folder of the build (resources copied from assets/).
std::filesystem::path AssetsDir();

}  // namespace tt::test

/*
 * Ticks an engine world by hand with the resource root set to the build's data folder, and gives
 * tests randomly named temporary folders.
 */
#include "tests/support/test_world.h"

#include <random>

#include "engine/core/resources.h"

namespace tt::test {

TestWorld::TestWorld() { engine::Resources::SetRoot(AssetsDir() / "resources"); }

void TestWorld::Step(double dt) { _world.Tick(dt); }

void TestWorld::Steps(int frames, double dt) {
  for (int i = 0; i < frames; ++i) _world.Tick(dt);
}

TempDir::TempDir() {
  std::random_device rd;
  _path = std::filesystem::temp_directory_path() / ("tempotrail-test-" + std::to_string(rd()) + std::to_string(rd()));
  std::filesystem::create_directories(_path);
}

TempDir::~TempDir() {
  // With an error code, a failed removal does not throw out of the destructor.
  std::error_code ec;
  std::filesystem::remove_all(_path, ec);
}

std::filesystem::path AssetsDir() { return TT_ASSETS_DIR; }

}  // namespace tt::test

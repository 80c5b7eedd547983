// An offscreen window on Mesa's software rasteriser runs it on a few threads, not one per core.
#include <gtest/gtest.h>
#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/platform/window.h"
#include "engine/render/gl_api.h"

namespace {

int ThreadsNamed(const std::string& prefix) {
  int n = 0;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
    std::ifstream comm(task.path() / "comm");
    std::string name;
    if (std::getline(comm, name) && name.rfind(prefix, 0) == 0) ++n;
  }
  return n;
}

TEST(SoftwareRasteriser, RunsOnAFewThreadsWhateverTheCoreCount) {
  const int cap = engine::Window::kMaxSoftwareRasteriserThreads;
  // A developer's own setting wins over ours, and then there is nothing to check.
  if (const char* own = std::getenv("LP_NUM_THREADS"); own && std::stoi(own) != std::min(SDL_GetCPUCount(), cap))
    GTEST_SKIP() << "LP_NUM_THREADS is set to " << own;
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  std::string error;
  auto window = engine::Window::Open({.title = "test", .width = 64, .height = 64, .hidden = true}, error);
  if (!window) GTEST_SKIP() << "no OpenGL ES 3.0 context on this machine: " << error;
  const auto* renderer = reinterpret_cast<const char*>(engine::gl::GetString(GL_RENDERER));
  if (!renderer || std::string(renderer).find("llvmpipe") == std::string::npos)
    GTEST_SKIP() << "not the software rasteriser: " << (renderer ? renderer : "?");
  const int threads = ThreadsNamed("llvmpipe");
  if (SDL_GetCPUCount() > 1) EXPECT_GE(threads, 1);
  EXPECT_LE(threads, cap);
}

}  // namespace

/*
 * Saves RGBA rows as an opaque PNG, dropping alpha. The data goes to a neighbouring temporary file
 * that is renamed once complete, so a failed write leaves an earlier picture at path untouched.
 */
#include "engine/render/screenshot.h"

#include <stb_image_write.h>

namespace engine {

bool SavePng(const std::filesystem::path& path, int width, int height, const std::vector<uint8_t>& rgba,
             std::string& error) {
  if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * height * 4) {
    error = "no pixels to save";
    return false;
  }
  std::vector<uint8_t> rgb(static_cast<size_t>(width) * height * 3);
  for (size_t i = 0, n = static_cast<size_t>(width) * height; i < n; ++i)
    for (int k = 0; k < 3; ++k) rgb[i * 3 + k] = rgba[i * 4 + k];
  std::filesystem::path temp = path;
  temp += ".part";
  // This stb setting is global, so it is set here to keep the top row first whatever other code
  // chose.
  stbi_flip_vertically_on_write(0);
  if (!stbi_write_png(temp.string().c_str(), width, height, 3, rgb.data(), width * 3)) {
    error = "cannot write " + temp.string();
    return false;
  }
  std::error_code ec;
  std::filesystem::rename(temp, path, ec);
  if (ec) {
    std::filesystem::remove(temp, ec);
    error = "cannot write " + path.string();
    return false;
  }
  return true;
}

}  // namespace engine

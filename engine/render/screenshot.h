#pragma once
// Saving frames as PNG files (stb_image_write), for screenshots and tests.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

// rgba: width × height pixels, top row first. Written as RGB (the framebuffer's alpha means
// nothing on screen). Writes to a temporary name and renames, so a failure leaves no half file.
bool SavePng(const std::filesystem::path& path, int width, int height, const std::vector<uint8_t>& rgba,
             std::string& error);

}  // namespace engine

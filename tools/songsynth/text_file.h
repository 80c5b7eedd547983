#pragma once
// Whole-file reads and writes for the tool; a write goes to a temporary name first so an
// interrupted build never leaves a half-written song under its real name.
#include <filesystem>
#include <optional>
#include <string>

namespace songsynth {

std::optional<std::string> ReadFileBytes(const std::filesystem::path& path);
// Throws std::runtime_error when the file cannot be written.
void WriteFileAtomically(const std::filesystem::path& path, const std::string& bytes);

}  // namespace songsynth

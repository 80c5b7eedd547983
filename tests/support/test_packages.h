#pragma once
// Small song packages for tests: generated audio, a valid onset text, and zip archives of them.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace tt::test {

// A 16-bit PCM WAV of a sine tone.
std::string MakeWav(float seconds = 0.25f, int sampleRate = 22050, int channels = 1);
// An Ogg Vorbis file of a sine tone (encoded with vorbisenc).
std::string MakeOgg(float seconds = 0.5f, int sampleRate = 22050, int channels = 2);
// The Ogg stream `ogg` packet by packet, each passed through edit(index, bytes, granule) first (the
// granule is the packet's end position in frames), paged again with fresh checksums. Headers end
// on a page of their own.
using OggPacketEdit = std::function<void(int index, std::string& bytes, int64_t& granule)>;
std::string RewriteOgg(const std::string& ogg, const OggPacketEdit& edit);
// A first Ogg page announcing an Opus stream, and its tags page.
std::string MakeOpusHead();
// A playable onset text: 120 bpm, `tiles` tiles half a beat apart, switches and a song range.
std::string MakeOnsetText(int tiles = 16);

using ZipEntries = std::vector<std::pair<std::string, std::string>>;  // entry name, bytes
std::string MakeZip(const ZipEntries& entries);
// A package of a WAV and an onset text.
std::string MakeSongPackage(int tiles = 16);

void WriteFile(const std::filesystem::path& path, const std::string& bytes);
std::string ReadFile(const std::filesystem::path& path);

}  // namespace tt::test

/*
 * Generates song data as byte strings: WAV and Ogg tones, an onset text, and zip archives that
 * hold such pieces. WAV headers and samples are written field by field, while the Ogg functions
 * push packets through libogg stream states and collect the finished pages. MakeZip takes a detour
 * through a temporary file, which it reads back with ReadFile and then deletes.
 */
#include "tests/support/test_packages.h"

#include <unistd.h>
#include <ogg/ogg.h>
#include <zip.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "tools/songsynth/vorbis_encoder.h"

namespace tt::test {

namespace {
// Appends the low bytes of v, least significant first: 22050 (0x5622) in 4 bytes gives 22 56 00
// 00.
void PutLe(std::string& out, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}
float Tone(size_t frame, int rate) { return 0.5f * std::sin(2.0f * 3.14159265f * 440.0f * frame / rate); }
}  // namespace

std::string MakeWav(float seconds, int sampleRate, int channels) {
  // The fraction is cut off: 0.25 s at 22050 Hz is 5512 frames, which makes 11024 data bytes in
  // mono.
  const uint32_t frames = static_cast<uint32_t>(seconds * sampleRate);
  const uint32_t dataBytes = frames * channels * 2;
  std::string out = "RIFF";
  // The RIFF size leaves out its own 8-byte header: 4 bytes for "WAVE", 24 for the fmt chunk and 8
  // for the data header make 36, plus the samples.
  PutLe(out, 36 + dataBytes, 4);
  out += "WAVEfmt ";
  PutLe(out, 16, 4);
  PutLe(out, 1, 2);
  PutLe(out, channels, 2);
  PutLe(out, sampleRate, 4);
  // Bytes per second, then bytes per frame: 44100 and 2 for mono at 22050 Hz.
  PutLe(out, sampleRate * channels * 2, 4);
  PutLe(out, channels * 2, 2);
  PutLe(out, 16, 2);
  out += "data";
  PutLe(out, dataBytes, 4);
  for (uint32_t f = 0; f < frames; ++f)
    for (int c = 0; c < channels; ++c) PutLe(out, static_cast<uint16_t>(static_cast<int16_t>(Tone(f, sampleRate) * 32767)), 2);
  return out;
}

std::string MakeOgg(float seconds, int sampleRate, int channels) {
  const auto frames = static_cast<size_t>(seconds * sampleRate);
  std::vector<float> tone(frames);
  for (size_t f = 0; f < frames; ++f) tone[f] = Tone(f, sampleRate);
  // Every channel points at the same tone buffer, which therefore has to stay alive until the
  // encoder returns.
  songsynth::PlanarPcm pcm{sampleRate, frames, std::vector<const float*>(static_cast<size_t>(channels), tone.data())};
  return songsynth::EncodeOggVorbis(pcm, {}, 7);
}

namespace {
void AppendPage(std::string& out, const ogg_page& page) {
  out.append(reinterpret_cast<const char*>(page.header), static_cast<size_t>(page.header_len));
  out.append(reinterpret_cast<const char*>(page.body), static_cast<size_t>(page.body_len));
}
}  // namespace

// Unpacks the pages into packets through one stream state and repacks the edited packets through a
// second. It expects a single logical stream, since both states take the serial number of the
// first page. Input without a complete page gives an empty result.
std::string RewriteOgg(const std::string& ogg, const OggPacketEdit& edit) {
  ogg_sync_state sync;
  ogg_sync_init(&sync);
  char* buffer = ogg_sync_buffer(&sync, static_cast<long>(ogg.size()));
  std::memcpy(buffer, ogg.data(), ogg.size());
  ogg_sync_wrote(&sync, static_cast<long>(ogg.size()));
  ogg_stream_state in, out;
  bool started = false;
  std::string result;
  ogg_page page;
  int index = 0;
  while (ogg_sync_pageout(&sync, &page) == 1) {
    if (!started) {
      ogg_stream_init(&in, ogg_page_serialno(&page));
      ogg_stream_init(&out, ogg_page_serialno(&page));
      started = true;
    }
    ogg_stream_pagein(&in, &page);
    ogg_packet packet;
    while (ogg_stream_packetout(&in, &packet) == 1) {
      // The packet points into memory owned by libogg, so edit gets a copy that it can resize
      // freely.
      std::string bytes(reinterpret_cast<const char*>(packet.packet), static_cast<size_t>(packet.bytes));
      int64_t granule = packet.granulepos;
      edit(index, bytes, granule);
      // Copying the packet keeps its first and last flags and its number; only data, length and
      // granule are replaced.
      ogg_packet edited = packet;
      edited.packet = reinterpret_cast<unsigned char*>(bytes.data());
      edited.bytes = static_cast<long>(bytes.size());
      edited.granulepos = granule;
      ogg_stream_packetin(&out, &edited);
      ogg_page o;
      // Packets 0 to 2 are the Vorbis headers. Flushing after the third ends the page early, so
      // audio starts on a new one; elsewhere pageout waits until a page is worth writing.
      if (index == 2)
        while (ogg_stream_flush(&out, &o)) AppendPage(result, o);
      else
        while (ogg_stream_pageout(&out, &o)) AppendPage(result, o);
      ++index;
    }
  }
  if (started) {
    ogg_page o;
    while (ogg_stream_flush(&out, &o)) AppendPage(result, o);
    ogg_stream_clear(&in);
    ogg_stream_clear(&out);
  }
  ogg_sync_clear(&sync);
  return result;
}

std::string MakeOpusHead() {
  ogg_stream_state os;
  ogg_stream_init(&os, 3);
  std::string head = "OpusHead";
  // The explicit lengths keep the embedded zero bytes, at which a plain C string would end.
  head += std::string("\x01\x02\x38\x01\x80\xbb\x00\x00\x00\x00\x00", 11);
  std::string tags = "OpusTags";
  tags += std::string("\x04\x00\x00\x00test\x00\x00\x00\x00", 12);
  std::string result;
  for (int i = 0; i < 2; ++i) {
    std::string& bytes = i == 0 ? head : tags;
    ogg_packet p{};
    p.packet = reinterpret_cast<unsigned char*>(bytes.data());
    p.bytes = static_cast<long>(bytes.size());
    p.b_o_s = i == 0;
    p.packetno = i;
    ogg_stream_packetin(&os, &p);
    ogg_page o;
    while (ogg_stream_flush(&os, &o)) AppendPage(result, o);
  }
  ogg_stream_clear(&os);
  return result;
}

std::string MakeOnsetText(int tiles) {
  std::ostringstream s;
  s << "120|0.1|" << (tiles * 0.5f + 2) << "|Test%20Song|Test+Author|Tile#timestamp,action,colorChange,dropBeat#";
  // Tiles start at 1 s and come every 0.5 s, so 16 of them end at 8.5 s. The flags sit on fixed
  // indices: fewer than 13 tiles leave no drop beat, fewer than 9 no colour change.
  for (int i = 0; i < tiles; ++i) s << (i ? "," : "") << (1.0f + i * 0.5f) << "," << (i % 4 == 3) << "," << (i == 8) << "," << (i == 12);
  s << "&Switch#timestamp,type#1,0," << (1.0f + tiles * 0.25f) << ",2";
  // With 16 tiles the highlight runs from 5 s to 7 s and just reaches the drop tile, index 12, at
  // 7 s.
  s << "&High Light Range#timestamp,length#" << (1.0f + tiles * 0.25f) << ",2";
  s << "&Song Range#timestamp,scaleVolume,startBeginLength,length,endStopLength#0.5,1,0.5," << (tiles * 0.5f) << ",1";
  return s.str();
}

std::string MakeZip(const ZipEntries& entries) {
  static int counter = 0;
  auto path = std::filesystem::temp_directory_path() /
              ("tempotrail-zip-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + ".zip");
  int err = 0;
  zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
  if (!z) throw std::runtime_error("zip_open");
  for (const auto& [name, bytes] : entries) {
    // The final 0 leaves the buffer with the caller. libzip reads it only in zip_close, so entries
    // must stay unchanged until then.
    zip_source_t* src = zip_source_buffer(z, bytes.data(), bytes.size(), 0);
    zip_int64_t idx = zip_file_add(z, name.c_str(), src, ZIP_FL_OVERWRITE);
    if (idx < 0) throw std::runtime_error("zip_file_add");
    zip_set_file_compression(z, idx, ZIP_CM_STORE, 0);
  }
  if (zip_close(z) != 0) throw std::runtime_error("zip_close");
  std::string out = ReadFile(path);
  std::filesystem::remove(path);
  return out;
}

std::string MakeSongPackage(int tiles) {
  return MakeZip({{"song.wav", MakeWav()}, {"song.txt", MakeOnsetText(tiles)}});
}

void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A file that cannot be opened gives an empty string, the same as an empty file.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace tt::test

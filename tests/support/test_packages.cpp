#include "tests/support/test_packages.h"

#include <unistd.h>
#include <vorbis/vorbisenc.h>
#include <zip.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

namespace tt::test {

namespace {
void PutLe(std::string& out, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}
float Tone(size_t frame, int rate) { return 0.5f * std::sin(2.0f * 3.14159265f * 440.0f * frame / rate); }
}  // namespace

std::string MakeWav(float seconds, int sampleRate, int channels) {
  const uint32_t frames = static_cast<uint32_t>(seconds * sampleRate);
  const uint32_t dataBytes = frames * channels * 2;
  std::string out = "RIFF";
  PutLe(out, 36 + dataBytes, 4);
  out += "WAVEfmt ";
  PutLe(out, 16, 4);
  PutLe(out, 1, 2);
  PutLe(out, channels, 2);
  PutLe(out, sampleRate, 4);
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
  vorbis_info vi;
  vorbis_info_init(&vi);
  if (vorbis_encode_init_vbr(&vi, channels, sampleRate, 0.3f) != 0) throw std::runtime_error("vorbisenc");
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_dsp_state vd;
  vorbis_block vb;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  ogg_stream_init(&os, 7);
  std::string out;
  ogg_page og;
  ogg_packet op;
  auto flushPages = [&](bool force) {
    while (force ? ogg_stream_flush(&os, &og) : ogg_stream_pageout(&os, &og)) {
      out.append(reinterpret_cast<char*>(og.header), og.header_len);
      out.append(reinterpret_cast<char*>(og.body), og.body_len);
    }
  };
  ogg_packet header, comm, code;
  vorbis_analysis_headerout(&vd, &vc, &header, &comm, &code);
  ogg_stream_packetin(&os, &header);
  ogg_stream_packetin(&os, &comm);
  ogg_stream_packetin(&os, &code);
  flushPages(true);
  const int frames = static_cast<int>(seconds * sampleRate);
  const int block = 1024;
  auto drain = [&] {
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      while (vorbis_bitrate_flushpacket(&vd, &op)) {
        ogg_stream_packetin(&os, &op);
        flushPages(false);
      }
    }
  };
  for (int pos = 0; pos < frames; pos += block) {
    int n = std::min(block, frames - pos);
    float** buffer = vorbis_analysis_buffer(&vd, n);
    for (int i = 0; i < n; ++i)
      for (int c = 0; c < channels; ++c) buffer[c][i] = Tone(pos + i, sampleRate);
    vorbis_analysis_wrote(&vd, n);
    drain();
  }
  vorbis_analysis_wrote(&vd, 0);  // end of stream
  drain();
  flushPages(true);
  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  return out;
}

std::string MakeOnsetText(int tiles) {
  std::ostringstream s;
  s << "120|0.1|" << (tiles * 0.5f + 2) << "|Test%20Song|Test+Author|Tile#timestamp,action,colorChange,dropBeat#";
  for (int i = 0; i < tiles; ++i) s << (i ? "," : "") << (1.0f + i * 0.5f) << "," << (i % 4 == 3) << "," << (i == 8) << "," << (i == 12);
  s << "&Switch#timestamp,type#1,0," << (1.0f + tiles * 0.25f) << ",2";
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

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace tt::test

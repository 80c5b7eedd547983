#pragma once
// OggVorbisReader: decodes an Ogg Vorbis stream held in memory (libvorbisfile), for whole-clip
// decoding and for streaming. Before libvorbisfile sees the bytes, the first page and the comment
// header are checked against the size of what is there, so a damaged or hostile stream gives a
// clean error instead of trusting a length it claims.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class OggVorbisReader {
 public:
  // Frames beyond this are not a song; a header claiming more is refused.
  static constexpr int64_t kMaxFrames = 48000ll * 60 * 30;
  static constexpr int kMaxChannels = 8;

  // bytes must outlive the reader. Null with error set when the stream cannot be decoded.
  static std::unique_ptr<OggVorbisReader> Open(std::string_view bytes, std::string& error);
  ~OggVorbisReader();
  OggVorbisReader(const OggVorbisReader&) = delete;
  OggVorbisReader& operator=(const OggVorbisReader&) = delete;

  int sampleRate() const { return _sampleRate; }
  int channels() const { return _channels; }
  // The stream's length as its last page states it (checked against the size of the stream).
  int64_t frames() const { return _frames; }

  // Up to maxFrames interleaved frames into out (maxFrames x channels() floats). Returns the frames
  // written, 0 at the end of the stream, -1 when the stream is damaged here (error says so).
  long Read(float* out, long maxFrames, std::string& error);
  // Positions the next Read at frame (clamped to the stream). False when the stream cannot seek.
  bool Seek(int64_t frame);

 private:
  struct State;
  explicit OggVorbisReader(std::unique_ptr<State> state);
  std::unique_ptr<State> _state;
  int _sampleRate = 0;
  int _channels = 0;
  int64_t _frames = 0;
};

// Why the leading Ogg page does not start a Vorbis stream ("not supported: Opus", ...), or empty
// when it does. Only the first page is read.
std::string CheckOggCodec(std::string_view bytes);

}  // namespace engine

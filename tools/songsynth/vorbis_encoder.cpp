/*
 * Turns planar float samples into a complete Ogg Vorbis file held in a string, and measures what
 * that file decodes to. Samples go in by chunks, and finished packets are gathered into pages that
 * are appended to the output. The peak-limited variant closes the loop: it encodes, decodes the
 * result from memory, and repeats from the same source samples with a lower gain until the peak
 * fits or its attempts run out. Nothing is kept between calls.
 */
#include "tools/songsynth/vorbis_encoder.h"

#include <vorbis/vorbisenc.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

namespace songsynth {

namespace {

void Append(std::string& out, const ogg_page& page) {
  out.append(reinterpret_cast<const char*>(page.header), static_cast<size_t>(page.header_len));
  out.append(reinterpret_cast<const char*>(page.body), static_cast<size_t>(page.body_len));
}

}  // namespace

// The planar view only borrows the two vectors for the call. Its length comes from the left
// channel, so the right one must be at least as long.
std::string EncodeOggVorbis(const StereoPcm& pcm, const OggTags& tags, int serial, float quality) {
  return EncodeOggVorbis(PlanarPcm{pcm.sampleRate, pcm.Frames(), {pcm.left.data(), pcm.right.data()}}, tags, serial,
                         quality);
}

std::string EncodeOggVorbis(const PlanarPcm& pcm, const OggTags& tags, int serial, float quality, const FrameGain& gain) {
  const int channels = static_cast<int>(pcm.channels.size());
  vorbis_info vi;
  vorbis_info_init(&vi);
  if (channels < 1 || vorbis_encode_init_vbr(&vi, channels, pcm.sampleRate, quality) != 0) {
    vorbis_info_clear(&vi);
    throw std::runtime_error("vorbis encoder refused the format");
  }
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  if (!tags.title.empty()) vorbis_comment_add_tag(&vc, "TITLE", tags.title.c_str());
  if (!tags.artist.empty()) vorbis_comment_add_tag(&vc, "ARTIST", tags.artist.c_str());
  vorbis_dsp_state vd;
  vorbis_block vb;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  ogg_stream_init(&os, serial);

  std::string out;
  ogg_packet header, comments, codebooks;
  // These three packets must enter the stream first and in this order, since a decoder needs them
  // before any audio.
  vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
  ogg_stream_packetin(&os, &header);
  ogg_stream_packetin(&os, &comments);
  ogg_stream_packetin(&os, &codebooks);
  ogg_page page;
  // The headers end on a page of their own, as decoders expect.
  while (ogg_stream_flush(&os, &page) != 0) Append(out, page);

  // Takes out every block the encoder can form so far, so it must run after each write. Only
  // filled pages leave here; a partial one waits for more packets or the final flush.
  auto drain = [&] {
    ogg_packet packet;
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      while (vorbis_bitrate_flushpacket(&vd, &packet)) {
        ogg_stream_packetin(&os, &packet);
        while (ogg_stream_pageout(&os, &page) != 0) Append(out, page);
      }
    }
  };
  const size_t chunk = 4096;
  for (size_t at = 0; at < pcm.frames; at += chunk) {
    size_t n = std::min(chunk, pcm.frames - at);
    // This buffer belongs to the encoder, so applying the gain while filling it leaves the
    // caller's samples untouched.
    float** buffer = vorbis_analysis_buffer(&vd, static_cast<int>(n));
    if (gain) {
      for (size_t i = 0; i < n; ++i) {
        const double g = gain(at + i);
        for (int c = 0; c < channels; ++c) buffer[c][i] = static_cast<float>(pcm.channels[c][at + i] * g);
      }
    } else {
      for (int c = 0; c < channels; ++c) std::copy_n(pcm.channels[c] + at, n, buffer[c]);
    }
    vorbis_analysis_wrote(&vd, static_cast<int>(n));
    drain();
  }
  // Writing zero samples marks the end of the stream, which lets the encoder release its remaining
  // blocks. Empty input still reaches this point.
  vorbis_analysis_wrote(&vd, 0);
  drain();
  while (ogg_stream_flush(&os, &page) != 0) Append(out, page);

  // The block and the analysis state refer to structures set up before them, so they are cleared
  // in reverse, with the info last.
  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  return out;
}

namespace {

struct MemoryStream {
  const std::string* bytes;
  size_t pos = 0;
};

// Follows fread: returns whole items read, and 0 once the string is used up.
size_t ReadMemory(void* out, size_t size, size_t count, void* source) {
  auto* m = static_cast<MemoryStream*>(source);
  size_t n = std::min(size * count, m->bytes->size() - m->pos);
  std::memcpy(out, m->bytes->data() + m->pos, n);
  m->pos += n;
  return size ? n / size : 0;
}

}  // namespace

float DecodedPeak(const std::string& ogg) {
  MemoryStream stream{&ogg};
  OggVorbis_File vf;
  // Without a seek callback the stream is read once from front to back; without a close callback
  // the string stays the caller's.
  ov_callbacks callbacks{ReadMemory, nullptr, nullptr, nullptr};
  if (ov_open_callbacks(&stream, &vf, nullptr, 0, callbacks) != 0) throw std::runtime_error("not an Ogg Vorbis stream");
  float peak = 0;
  int section = 0;
  for (;;) {
    float** pcm = nullptr;
    long n = ov_read_float(&vf, &pcm, 4096, &section);
    if (n < 0) {
      ov_clear(&vf);
      throw std::runtime_error("damaged Ogg Vorbis stream");
    }
    if (n == 0) break;
    // Asked again after each read because chained streams may change their channel count.
    int channels = ov_info(&vf, -1)->channels;
    for (int c = 0; c < channels; ++c)
      for (long i = 0; i < n; ++i) peak = std::max(peak, std::fabs(pcm[c][i]));
  }
  ov_clear(&vf);
  return peak;
}

std::string EncodeOggVorbisBelow(const StereoPcm& pcm, const OggTags& tags, int serial, float ceiling) {
  return EncodeOggVorbisBelow(PlanarPcm{pcm.sampleRate, pcm.Frames(), {pcm.left.data(), pcm.right.data()}}, tags, serial,
                              ceiling);
}

std::string EncodeOggVorbisBelow(const PlanarPcm& pcm, const OggTags& tags, int serial, float ceiling, float quality,
                                 const FrameGain& gain) {
  std::string ogg = EncodeOggVorbis(pcm, tags, serial, quality, gain);
  float peak = DecodedPeak(ogg);
  double turnDown = 1;
  // Factors accumulate because each pass starts from the original mix. With a ceiling of 0.95, a
  // peak of 1.0 gives 0.931; if that still decodes to 0.96, the next factor is about 0.903. At
  // most four encodes happen in total.
  for (int attempt = 0; attempt < 3 && peak > ceiling; ++attempt) {
    // Turn down by the overshoot and a little more, since the coding noise moves with the mix.
    turnDown *= ceiling / peak * 0.98f;
    ogg = EncodeOggVorbis(pcm, tags, serial, quality, [&](size_t frame) { return turnDown * (gain ? gain(frame) : 1.0); });
    peak = DecodedPeak(ogg);
  }
  if (peak > ceiling) throw std::runtime_error("the encoded song still clips");
  return ogg;
}

}  // namespace songsynth

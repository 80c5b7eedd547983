#include "importer/song_importer.h"

#include <algorithm>
#include <cmath>
#include <future>
#include <optional>

#include "engine/audio/ogg_vorbis_reader.h"
#include "importer/audio_decoder.h"
#include "importer/loudness.h"
#include "level/game_music_data.h"
#include "level/level_check.h"
#include "level/onset_raw_data.h"
#include "tools/songsynth/package_writer.h"
#include "tools/songsynth/vorbis_encoder.h"

namespace importer {

namespace {

// Highest sample a decoded package may hold, as for our own songs (about -0.5 dBFS).
constexpr float kEncodedPeakCeiling = 0.95f;
// How far under the ceiling a mix's own peak stays before encoding (-3 dB).
constexpr double kCodingHeadroom = 0.708;
// vorbisenc's VBR quality for imports: from 0.4 up the encoder runs about a fifth faster than at
// our songs' 0.3 (its lower settings take a costlier path), for files about a tenth larger.
constexpr float kImportQuality = 0.4f;

// A stable stream serial per song and version.
int SerialOf(const std::string& hash, bool demo) {
  std::uint32_t h = 2166136261u;
  for (unsigned char ch : hash) h = (h ^ ch) * 16777619u;
  return static_cast<int>((h ^ (demo ? 0x5a5a5a5au : 0u)) & 0x7fffffff);
}

std::string FileStem(const std::filesystem::path& p) {
  std::string s = p.stem().string();
  std::replace(s.begin(), s.end(), '_', ' ');
  return s;
}

// The version's audio, faded, at our songs' loudness. Lossy coding pushes sharp peaks 2-3 dB
// above the mix's; a mix that close to the ceiling is turned down by that much before it is
// encoded, so the encoder's second pass (EncodeOggVorbisBelow) is the rare exception. The gain and
// the fades are applied as the samples go into the encoder: no copy of the mix is made.
std::string EncodeVersion(const DecodedAudio& audio, const songsynth::Excerpt& x, double gain, const songsynth::OggTags& tags,
                          int serial) {
  const songsynth::StereoPcm& pcm = audio.pcm;
  const double sr = pcm.sampleRate;
  float peak = 0;
  for (size_t i = static_cast<size_t>(x.from * sr), end = std::min(pcm.Frames(), static_cast<size_t>(x.to * sr)); i < end; ++i)
    peak = std::max({peak, std::fabs(pcm.left[i]), std::fabs(pcm.right[i])});
  const double headroom = kEncodedPeakCeiling * kCodingHeadroom;
  if (peak * gain > headroom) gain = headroom / peak;
  const size_t a = std::min(pcm.Frames(), static_cast<size_t>(std::llround(x.from * sr)));
  const size_t b = std::min(pcm.Frames(), static_cast<size_t>(std::llround(x.to * sr)));
  const double in = x.fadeInEnd - x.from, outStart = x.fadeOutStart - x.from, end = x.to - x.from;
  // Linear fades, the same ramps the version's song range describes.
  auto shape = [=](size_t frame) {
    double t = static_cast<double>(frame) / sr, g = gain;
    if (t < in) g *= t / in;
    if (t > outStart) g *= std::max(0.0, (end - t) / (end - outStart));
    return g;
  };
  // A mono file stays mono (the game plays it on both sides): half the coding.
  songsynth::PlanarPcm excerpt{pcm.sampleRate, b - a, {pcm.left.data() + a}};
  if (audio.channels != 1) excerpt.channels.push_back(pcm.right.data() + a);
  return songsynth::EncodeOggVorbisBelow(excerpt, tags, serial, kEncodedPeakCeiling, kImportQuality, shape);
}

// An Ogg Vorbis file is packaged as it is, without a second lossy coding, when the game can give
// it our songs' loudness and fades itself: the song range turns it down (it cannot turn up), fades
// it in and out, and the file holds little silence around the music. Then the full version's
// excerpt starts at the file's start; otherwise there is none.
std::optional<songsynth::Excerpt> KeptExcerpt(const DecodedAudio& audio, const SoundSpan& sound, const songsynth::Excerpt& full,
                                              double gain) {
  constexpr double kMaxLead = 1.0, kMaxTail = 5.0;  // seconds of silence the kept file may hold
  if (!audio.isOggVorbis || audio.channels > 2 || gain > 1 || full.from > kMaxLead || sound.length - full.to > kMaxTail)
    return std::nullopt;
  // The game's own reader must take it, whole, and hear the same samples at the same times as
  // the analysis did: tiles follow the decoded audio, which the game then plays.
  std::string error;
  auto reader = engine::OggVorbisReader::Open(audio.oggBytes, error);
  if (!reader || reader->sampleRate() != audio.pcm.sampleRate ||
      std::fabs(static_cast<double>(reader->frames()) - static_cast<double>(audio.pcm.Frames())) > 0.05 * audio.pcm.sampleRate)
    return std::nullopt;
  const size_t probe = std::min(audio.pcm.Frames(), static_cast<size_t>((sound.start + 1) * audio.pcm.sampleRate));
  std::vector<float> heard(4096 * static_cast<size_t>(reader->channels()));
  if (!reader->Seek(static_cast<int64_t>(probe))) return std::nullopt;
  const long n = reader->Read(heard.data(), 4096, error);
  if (n <= 0) return std::nullopt;
  for (size_t i = 0; i < static_cast<size_t>(n) && probe + i < audio.pcm.Frames(); ++i)
    if (std::fabs(heard[i * static_cast<size_t>(reader->channels())] - audio.pcm.left[probe + i]) > 1e-3f) return std::nullopt;
  songsynth::Excerpt x = full;
  x.from = 0;
  return x;
}

// The version's level, checked by the game's own reading of its text: a level it would refuse
// is never packaged.
// volume: the song range's, what the game plays the audio at.
ImportedVersion MakeVersionLevel(const ImportedSong& song, const songsynth::Excerpt& x, bool demo, double volume = 1) {
  ImportedVersion v;
  v.excerpt = x;
  v.level = MakeLevel(song.analysis, song.sections, x, song.title, song.author);
  v.level.songRange.scaleVolume = volume;
  v.onsetText = songsynth::OnsetText(v.level);
  auto parsed = game::OnsetRawData::Parse(v.onsetText);
  if (!parsed) throw ImportError("the level could not be written: " + parsed.error);
  if (auto why = game::FindUnplayableReason(game::GameMusicData(parsed.data)))
    throw ImportError(std::string("no playable level found in the ") + (demo ? "demo" : "song") + ": " + *why);
  return v;
}

}  // namespace

std::string MakeAssetId(const std::string& title, const std::string& author) {
  auto clean = [](std::string s) {
    std::string out;
    for (unsigned char c : s) {
      if (c < 0x20 || c == 0x7f) continue;
      out += (c == '/' || c == '\\') ? '-' : static_cast<char>(c);
    }
    while (!out.empty() && (out.front() == '.' || out.front() == ' ')) out.erase(out.begin());
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out.empty() ? std::string("Untitled") : out;
  };
  return clean(title) + " - " + clean(author);
}

ImportedSong ImportSong(const ImportRequest& request, const ProgressSink& progress) {
  DecodedAudio audio = DecodeAudio(request.file, request.maxSeconds, progress);
  ImportedSong song;
  song.contentHash = audio.contentHash;
  song.title = !request.title.empty() ? request.title : !audio.title.empty() ? audio.title : FileStem(request.file);
  song.author = !request.author.empty() ? request.author : !audio.artist.empty() ? audio.artist : "Unknown";
  song.assetId = MakeAssetId(song.title, song.author);
  if (audio.pcm.Seconds() < kMinSongSeconds)
    throw ImportError(request.file.string() + " is too short to play: " + std::to_string(static_cast<int>(audio.pcm.Seconds())) +
                      " s of audio, a song needs at least " + std::to_string(static_cast<int>(kMinSongSeconds)) + " s");

  const SoundSpan sound = FindSound(audio.pcm);
  if (sound.end - sound.start < kMinSongSeconds)
    throw ImportError(request.file.string() + " is too short to play: only " + std::to_string(static_cast<int>(sound.end - sound.start)) +
                      " s of it is not silence, a song needs at least " + std::to_string(static_cast<int>(kMinSongSeconds)) + " s");
  const double gain = NormalisingGain(audio.pcm);
  song.gainDb = 20 * std::log10(gain);
  const songsynth::Excerpt full = FullExcerpt(sound);
  const std::optional<songsynth::Excerpt> kept = KeptExcerpt(audio, sound, full, gain);
  // Otherwise the full version's audio needs only where the sound is: it encodes on a second
  // thread while the music is analysed and the demo is made. (Should the analysis fail, leaving
  // waits for it.)
  const songsynth::OggTags tags{song.title, song.author};
  std::future<std::string> fullOgg;
  if (!kept)
    fullOgg = std::async(std::launch::async, [&audio, full, gain, tags, serial = SerialOf(song.contentHash, false)] {
      return EncodeVersion(audio, full, gain, tags, serial);
    });

  song.analysis = Analyse(audio.pcm, request.onsets, progress);
  song.sections = FindSections(song.analysis.bars);
  song.full = kept ? MakeVersionLevel(song, *kept, false, gain) : MakeVersionLevel(song, full, false);
  song.demo = MakeVersionLevel(song, DemoExcerpt(song.analysis, song.sections), true);
  if (progress) progress(Stage::Encode, 0);
  song.demo.ogg = EncodeVersion(audio, song.demo.excerpt, gain, tags, SerialOf(song.contentHash, true));
  if (progress) progress(Stage::Encode, 0.3);
  song.full.ogg = kept ? std::move(audio.oggBytes) : fullOgg.get();
  if (progress) progress(Stage::Encode, 1);
  song.seconds = song.full.excerpt.to - song.full.excerpt.from;
  return song;
}

void WritePackages(const ImportedSong& song, const std::filesystem::path& folder) {
  const std::filesystem::path full = folder / song.assetId, demo = folder / (song.assetId + " - demo");
  try {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) throw std::runtime_error("cannot create " + folder.string() + ": " + ec.message());
    // Under temporary names first, so a failure (a full disk) never replaces a good package by
    // half of one, and the two versions appear together.
    songsynth::WritePackage(full.string() + ".importing", song.assetId, song.full.ogg, song.full.onsetText);
    songsynth::WritePackage(demo.string() + ".importing", song.assetId + " - demo", song.demo.ogg, song.demo.onsetText);
    std::filesystem::rename(full.string() + ".importing", full);
    std::filesystem::rename(demo.string() + ".importing", demo);
  } catch (const std::exception& e) {
    std::error_code ec;
    std::filesystem::remove(full.string() + ".importing", ec);
    std::filesystem::remove(demo.string() + ".importing", ec);
    throw ImportError(std::string("cannot write the song packages: ") + e.what());
  }
}

}  // namespace importer

/*
 * Assembles an onset text in the shape OnsetRawData::Parse cuts apart: five header fields and a
 * field of marks, joined by "|". The constructor fixes the header, Mark opens a table, Row appends
 * to the table opened last, and Build joins the pieces without changing the builder.
 * SyntheticOnsetText drives these calls from one seeded generator, so the order of its draws is
 * part of what a seed yields.
 */
#include "level/onset_text_builder.h"

#include <charconv>
#include <cmath>

#include "engine/core/random.h"
#include "framework/util/func_string.h"

namespace game {

OnsetTextBuilder::OnsetTextBuilder(float bpm, float audioStartTime, float runDuration, std::string songName,
                                   std::string authorName) {
  _header = Number(bpm) + "|" + Number(audioStartTime) + "|" + Number(runDuration) + "|" + EncodePiece(songName) +
            "|" + EncodePiece(authorName);
}

OnsetTextBuilder& OnsetTextBuilder::Mark(std::string name, std::vector<std::string> columns) {
  _marks.push_back({std::move(name), std::move(columns), {}});
  return *this;
}

OnsetTextBuilder& OnsetTextBuilder::Row(std::vector<std::string> cells) {
  // A row before the first Mark is dropped. Cells are kept end to end without row ends, so a row
  // needs one cell per column, or the rows after it shift when read.
  if (_marks.empty()) return *this;
  for (auto& c : cells) _marks.back().cells.push_back(std::move(c));
  return *this;
}

std::string OnsetTextBuilder::Build() const {
  std::string out = _header + "|";
  for (size_t m = 0; m < _marks.size(); ++m) {
    if (m > 0) out += '&';
    const MarkText& mark = _marks[m];
    out += EncodePiece(mark.name) + "#";
    for (size_t i = 0; i < mark.columns.size(); ++i) out += (i ? "," : "") + EncodePiece(mark.columns[i]);
    out += '#';
    for (size_t i = 0; i < mark.cells.size(); ++i) out += (i ? "," : "") + EncodePiece(mark.cells[i]);
  }
  return out;
}

std::string OnsetTextBuilder::Number(float value) {
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
  return ec == std::errc() ? std::string(buf, end) : "0";
}

std::string OnsetTextBuilder::EncodePiece(std::string_view piece) {
  using Code = KivFuncString::PercentCode;
  return KivFuncString::PercentEncode(piece, [](unsigned char c) {
    // c is unsigned, so the bytes of UTF-8 letters lie above ' ' and stay as they are; "%" and "+"
    // are encoded because the reader decodes them.
    const bool separator = c == '|' || c == '&' || c == '#' || c == ',' || c == '%' || c == '+' || c <= ' ';
    return separator ? Code::Upper : Code::Keep;
  });
}

std::string SyntheticOnsetText(const SyntheticSong& song) {
  // Its own generator: composing a text must not move the game's shared ones.
  engine::Pcg32 rng(song.seed);
  const float beat = 60.0f / song.bpm;
  const int beats = static_cast<int>(song.seconds / beat);
  auto N = OnsetTextBuilder::Number;

  OnsetTextBuilder text(song.bpm, 0.25f, song.seconds, "Synthetic " + std::to_string(song.seed), "Tempo Trail");
  std::vector<float> onsets;
  text.Mark("Tile", {"timestamp", "action", "colorChange", "dropBeat"});
  // Drops: 8-bar stretches every 32 bars after the intro.
  auto inDrop = [&](int b) { return b >= 32 && (b % 128) >= 64 && (b % 128) < 96; };
  for (int b = 1; b <= beats; ++b) {
    float t = static_cast<float>(b) * beat;
    // The half-beat is pushed before the beat itself, which keeps the onsets ascending. The
    // default chance of 0.1 accepts about one draw in ten.
    if (b > 1 && static_cast<float>(rng.Below(1000)) < song.halfBeatChance * 1000) {
      float half = t - beat / 2;
      onsets.push_back(half);
      text.Row({N(half), "0", "0", "0"});
    }
    if (rng.Below(12) == 0) continue;  // a rest
    onsets.push_back(t);
    text.Row({N(t), rng.Below(20) == 0 ? "1" : "0", b % 16 == 0 ? "1" : "0", inDrop(b) && b % 2 == 0 ? "1" : "0"});
  }

  text.Mark("Switch", {"timestamp", "type"});
  for (size_t i = 2; i < onsets.size();) {
    if (rng.Below(8) == 0) {
      // A burst of switches on consecutive onsets: a sibling group for the thinning step.
      size_t n = 4 + rng.Below(4);
      for (size_t k = 0; k < n && i < onsets.size(); ++k, ++i) text.Row({N(onsets[i]), "0"});
    } else {
      uint32_t roll = rng.Below(10);
      // Authored switches sit near an onset, not always on it.
      float jitter = (static_cast<float>(rng.Below(9)) - 4.0f) * 0.05f * beat;
      // The jitter is at most 0.2 beat, less than the 0.25 beat halfway to the closest possible
      // neighbour, so onsets[i] stays the nearest onset.
      text.Row({N(onsets[i] + jitter), roll < 6 ? "0" : (roll < 8 ? "1" : "2")});
      i += 2 + rng.Below(4);
    }
  }

  text.Mark("High Light Range", {"timestamp", "length"});
  for (int b = 64; b < beats; b += 128) text.Row({N(static_cast<float>(b) * beat), N(32 * beat)});

  text.Mark("Song Range", {"timestamp", "scaleVolume", "startBeginLength", "length", "endStopLength"});
  // Ends three beats before the song does: at 120 bpm and 60 s it starts at 0.5 and lasts 58 s.
  // Very short songs get one beat.
  text.Row({N(beat), "0.9", "1", N(std::max(song.seconds - 4 * beat, beat)), "2"});
  return text.Build();
}

}  // namespace game

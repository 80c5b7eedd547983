/*
 * Turns a recipe into a composition: timed note events for drums, bass, pads, lead and arpeggio,
 * plus the section table and the fade times. Compose runs one Builder, which lays the sections end
 * to end, draws three motifs from the seeded generator and then composes the sections in order.
 * Each section voices its pad chords first, because a voicing leans on the one before it and the
 * arpeggio reads the stored result. Drum and bass patterns are strings of sixteen steps, and swing
 * is applied when a step is turned into seconds. Events are appended in composing order and sorted
 * by time once at the end.
 */
#include "tools/songsynth/composer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "tools/songsynth/rng.h"

namespace songsynth {

// Sections are half-open, so a boundary belongs to the later one: with sections 0 to 8 and 8 to
// 16, time 8 gives the second and time 16 gives null. The pointer leads into sections and is good
// only while that vector stays unchanged.
const Section* Composition::SectionAt(double time) const {
  for (const auto& s : sections)
    if (time >= s.start && time < s.end) return &s;
  return nullptr;
}

namespace {

// Semitones above the tonic for the seven scale degrees; ScalePitch supplies the octave, so the
// index must stay within 0 to 6.
constexpr int kMajorScale[7] = {0, 2, 4, 5, 7, 9, 11};
constexpr int kMinorScale[7] = {0, 2, 3, 5, 7, 8, 10};

// One bar of drums on a sixteenth grid: 'X' stressed, 'x' plain, 'S' stressed and soft,
// 'o' soft, anything else silent. An empty pattern plays nothing.
struct DrumBar {
  const char* kick;
  const char* snare;
  const char* clap;
  const char* hat;
  const char* open;
};

constexpr DrumBar kSilent{"", "", "", "", ""};

// Patterns per groove for intro, verse, drop and break (builds are written bar by bar; outros
// reuse the intro).
struct GrooveKit {
  DrumBar intro, verse, drop, brk;
};

// The kits are function statics, so the returned reference stays valid; Drop copies its bar before
// altering it to keep these shared patterns intact.
const GrooveKit& KitOf(Groove g) {
  static const GrooveKit kFour{
      {"S.......S.......", "", "", "..o...o...o...o.", ""},
      {"X...X...X...X...", "", "....x.......x...", "o.o.o.o.o.o.o.o.", ""},
      {"X...X...X...X...", "", "....x.......x...", "o.o.o.o.o.o.o.o.", "..x...x...x...x."},
      {"S...............", "", "........S.......", "", ""}};
  static const GrooveKit kBackbeat{
      {"S.......S.......", "", "", "o.o.o.o.o.o.o.o.", ""},
      {"X.....o.X.......", "....X.......X...", "", "o.o.o.o.o.o.o.o.", ""},
      {"X.....x.X.x.....", "....X.......X...", "", "o.x.o.x.o.x.o.x.", ""},
      {"S...............", "", "........S.......", "", ""}};
  static const GrooveKit kHalftime{
      {"S.......S.......", "", "", "o.o.o.o.o.o.o.o.", ""},
      {"X.....x...X.....", "........X.......", "", "o.o.o.o.o.o.o.o.", ""},
      {"X.....X...X..x..", "........X.......", "", "o.o.o.o.o.o.o.o.", "......x.......x."},
      {"S...............", "", "........S.......", "", ""}};
  static const GrooveKit kBreakbeat{
      {"S.......S.......", "", "", "o.o.o.o.o.o.o.o.", ""},
      {"X.........x.....", "....X.......X...", "", "o.o.o.o.o.o.o.o.", ""},
      {"X.......X.x.....", "....X.......X...", "", "o.x.o.x.o.x.o.x.", ""},
      {"S...............", "", "........S.......", "", ""}};
  switch (g) {
    case Groove::Four: return kFour;
    case Groove::Backbeat: return kBackbeat;
    case Groove::Halftime: return kHalftime;
    case Groove::Breakbeat: return kBreakbeat;
  }
  return kFour;
}

// A motif note on the sixteenth grid of a two-bar phrase; pitch as scale steps from the tonic.
struct MotifNote {
  int pos;
  int len;
  int step;
  bool accent;
};

class Builder {
 public:
  explicit Builder(const Recipe& r) : _r(r), _rng(r.seed) {
    _c.title = r.title;
    _c.author = r.author;
    _c.tempo = r.tempo;
    _c.beatSeconds = r.BeatSeconds();
    // Bars are fixed at four beats; Time and the sixteen-step patterns count on the same metre.
    _c.barSeconds = 4 * _c.beatSeconds;
    _c.mood = r.moodParams;
    _c.lead = r.lead;
    _c.pumpInDrops = r.groove == Groove::Four || r.moodParams.pump >= 0.4f;
    _scale = r.minor ? kMinorScale : kMajorScale;
  }

  // Call once per Builder, since the result is moved out of _c. The recipe needs at least one
  // section, because the fade is worked out from the last one.
  Composition Build() {
    int bar = 0;
    for (const auto& plan : _r.sections) {
      Section s{plan.kind, bar, plan.bars, BarTime(bar), BarTime(bar + plan.bars)};
      _c.sections.push_back(s);
      bar += plan.bars;
    }
    _c.musicEnd = BarTime(bar);
    // The three motifs draw from the same _rng, so swapping these calls or adding a draw between
    // them changes the melodies a given seed yields.
    _hook = MakeMotif(0.5, 2);
    _verseMotif = MakeMotif(0.35, 1);
    _breakMotif = MakeMotif(0.2, 0);
    _voicing = {};
    // One slot per bar of the whole song, indexed by absolute bar number; Pads fills the slots and
    // Arp reads them.
    _barVoicing.assign(static_cast<size_t>(bar), {});
    for (size_t i = 0; i < _c.sections.size(); ++i) ComposeSection(_c.sections[i], i + 1 == _c.sections.size());
    _c.length = _c.musicEnd + 2.0;
    _c.fadeInEnd = _c.beatSeconds;
    const Section& last = _c.sections.back();
    // Songs end on a final hit two bars before the end (or on the last bar when the outro is short).
    _c.fadeOutStart = last.kind == SectionKind::Outro && last.bars >= 3 ? BarTime(last.firstBar + last.bars - 2)
                                                                          : BarTime(last.firstBar + last.bars - 1);
    // Events were added section by section and voice by voice, not by time. The stable sort keeps
    // simultaneous events in the order they were added, so the result is repeatable.
    std::stable_sort(_c.events.begin(), _c.events.end(),
                     [](const NoteEvent& a, const NoteEvent& b) { return a.time < b.time; });
    return std::move(_c);
  }

 private:
  // Seconds of a grid position: bar and sixteenth, with the off-beat eighths swung.
  double Time(int bar, double pos16) const {
    // Each half of the beat is stretched or squeezed linearly, so beats stay put while everything
    // between them moves. With swing 0.25 the off-beat falls at 2.5 sixteenths: step 1 lands at
    // 1.25, step 2 at 2.5 and step 3 at 3.25. Swing must stay below 1, or the steps of the second
    // half no longer advance.
    double beat = std::floor(pos16 / 4);
    double in = pos16 - beat * 4;  // 0..4 sixteenths within the beat
    double off = 2 + 2 * _r.swing;  // where the swung off-beat eighth falls
    double mapped = in <= 2 ? in * off / 2 : off + (in - 2) * (4 - off) / 2;
    return (bar * 4 + beat + mapped / 4) * _c.beatSeconds;
  }
  double BarTime(int bar) const { return bar * _c.barSeconds; }
  double Sixteenth() const { return _c.beatSeconds / 4; }

  const Chord& ChordAt(const Section& s, int bar) const {
    // Verses and breaks use their own progression if the recipe has one. The chord index counts
    // from the section's first bar, so every section starts on the first chord and a short
    // progression repeats; the progression used must not be empty.
    bool verseLike = s.kind == SectionKind::Verse || s.kind == SectionKind::Break;
    const auto& prog = verseLike && !_r.verseProgression.empty() ? _r.verseProgression : _r.progression;
    return prog[static_cast<size_t>(bar - s.firstBar) % prog.size()];
  }
  int ScalePitch(int step) const {
    // Floor, not integer division, keeps steps below the tonic right: step -1 gives octave -1 and
    // degree 6, which in major is one semitone under the tonic.
    int octave = static_cast<int>(std::floor(step / 7.0));
    int degree = step - octave * 7;
    return _r.tonic + 12 * octave + _scale[degree];
  }
  static bool IsChordTone(const Chord& chord, int tonic, int pitch) {
    // Compares pitch classes, so octaves do not matter. The second + 12 and % 12 are needed
    // because % keeps the sign of a negative difference.
    for (int t : chord.tones)
      if (((pitch - tonic - chord.root - t) % 12 + 12) % 12 == 0) return true;
    return false;
  }

  // A two-bar melody: notes mostly on the beat, some on the off-beat eighths, a contour of small
  // steps; up to `accents` syncopated notes become the accents the drums answer.
  std::vector<MotifNote> MakeMotif(double offbeatChance, int accents) {
    std::vector<MotifNote> notes;
    int step = 7 + _rng.Below(3) * 2;  // start on the octave, third or fifth above the tonic
    for (int pos = 0; pos < 32; pos += 2) {
      bool onBeat = pos % 4 == 0;
      // The first beat of each bar has probability 1, other beats 0.7, and the off-beat eighths
      // the caller's chance.
      double p = onBeat ? (pos % 16 == 0 ? 1.0 : 0.7) : offbeatChance;
      if (pos >= 28) p = pos == 28 ? 0.6 : 0;  // leave the phrase end room to breathe
      if (!_rng.Chance(p)) continue;
      static const int kMoves[] = {-2, -1, -1, 0, 1, 1, 2, 3, -3};
      // The moves sum to zero, so the contour has no built-in drift; the clamp then holds it
      // between scale steps 3 and 13.
      step += kMoves[_rng.Below(9)];
      step = std::clamp(step, 3, 13);
      notes.push_back({pos, 2, step, false});
    }
    for (size_t i = 0; i < notes.size(); ++i) {
      // A note lasts until the next one, at most six sixteenths: starts at 0, 4 and 16 give the
      // first two notes lengths 4 and 6.
      int next = i + 1 < notes.size() ? notes[i + 1].pos : 32;
      notes[i].len = std::min(next - notes[i].pos, 6);
    }
    std::vector<size_t> offbeats;
    for (size_t i = 0; i < notes.size(); ++i)
      if (notes[i].pos % 4 == 2) offbeats.push_back(i);
    for (int a = 0; a < accents && !offbeats.empty(); ++a) {
      size_t k = static_cast<size_t>(_rng.Below(static_cast<int>(offbeats.size())));
      notes[offbeats[k]].accent = true;
      // Removing the pick keeps one note from being accented twice; with too few off-beat notes
      // the motif simply gets fewer accents.
      offbeats.erase(offbeats.begin() + static_cast<long>(k));
    }
    return notes;
  }

  void Add(Voice v, double time, double length, int pitch, float vel, Stress stress = Stress::None,
           bool impact = false) {
    _c.events.push_back({v, time, length, pitch, vel, stress, impact});
  }

  void DrumLine(Voice v, const char* pattern, int bar, float gain) {
    // The terminator is tested first, so an empty or short pattern ends early without reading past
    // its end.
    for (int i = 0; pattern[i] && i < 16; ++i) {
      char ch = pattern[i];
      if (ch != 'X' && ch != 'x' && ch != 'S' && ch != 'o') continue;
      bool stressed = ch == 'X' || ch == 'S';
      bool drum = v == Voice::Kick || v == Voice::Snare || v == Voice::Clap;
      // Soft stressed hits stay clear enough to play to; soft plain ones sit back.
      float level = ch == 'o' ? 0.55f : ch == 'S' ? 0.75f : 1.0f;
      // Only kick, snare and clap hits can carry a beat stress; a stressed mark on a hat changes
      // nothing but its level. An 'S' at gain 0.8 sounds at 0.6.
      Add(v, Time(bar, i), v == Voice::OpenHat ? 2 * Sixteenth() : Sixteenth(), 0, gain * level,
          stressed && drum ? Stress::Beat : Stress::None);
    }
  }
  void Drums(const DrumBar& d, int bar, float gain) {
    DrumLine(Voice::Kick, d.kick, bar, gain);
    DrumLine(Voice::Snare, d.snare, bar, gain);
    DrumLine(Voice::Clap, d.clap, bar, gain);
    DrumLine(Voice::ClosedHat, d.hat, bar, gain);
    DrumLine(Voice::OpenHat, d.open, bar, gain);
  }

  // Close-position voicing of the chord, the inversion nearest to the last one and to the middle
  // of the pad register, so the chords move by small steps.
  std::vector<int> VoiceChord(const Chord& chord) {
    std::vector<int> best;
    double bestScore = 1e9;
    int n = static_cast<int>(chord.tones.size());
    // The first chord has no predecessor, so it is measured against 64 alone; later ones start
    // from 0 and sum up the mean of the last voicing.
    double prevMean = _voicing.empty() ? 64 : 0;
    for (int p : _voicing) prevMean += static_cast<double>(p) / static_cast<double>(_voicing.size());
    for (int inv = 0; inv < n; ++inv)
      for (int low = 50; low <= 66; ++low) {
        int pc = ((_r.tonic + chord.root + chord.tones[static_cast<size_t>(inv)]) % 12 + 12) % 12;
        if (low % 12 != pc) continue;
        std::vector<int> v{low};
        // Stacks the remaining tones upward, each at the nearest pitch above the one before, which
        // keeps the chord in close position.
        for (int k = 1; k < n; ++k) {
          int t = _r.tonic + chord.root + chord.tones[static_cast<size_t>((inv + k) % n)];
          int pitch = v.back() + 1;
          while (((pitch - t) % 12 + 12) % 12 != 0) ++pitch;
          v.push_back(pitch);
        }
        double mean = 0;
        for (int p : v) mean += static_cast<double>(p) / n;
        // Distance to the last chord counts in full and distance to 64 by half, which stops a long
        // progression from wandering off. For a first chord with tonic 60 and tones 0, 4, 7, the
        // notes 60, 64, 67 average 63.67 and score 0.5, beating both inversions.
        double score = std::abs(mean - prevMean) + 0.5 * std::abs(mean - 64);
        if (score < bestScore) bestScore = score, best = v;
      }
    // Remembered for the next call, so chords must be voiced in playing order.
    _voicing = best;
    return best;
  }
  int BassPitch(const Chord& chord) const {
    int pc = ((_r.tonic + chord.root) % 12 + 12) % 12;
    // Folds the root into the single octave 32 to 43: pitch class 7 gives 43, and 8 drops to 32.
    return pc < 8 ? 36 + pc : 24 + pc;
  }

  // The motif sung around `centre` (a MIDI note), whatever the key's register.
  void Melody(const std::vector<MotifNote>& motif, const Section& s, int centre, float vel, bool withAccents) {
    // Takes 15.5 semitones above the tonic as the motif's middle and shifts by whole octaves to
    // bring that nearest to centre. Tonic 48 and centre 74 give 10.5 / 12, rounded to one octave
    // up.
    int octaveShift = static_cast<int>(std::lround((centre - (_r.tonic + 15.5)) / 12.0));
    const int phraseBars = 2;
    for (int bar = s.firstBar; bar < s.firstBar + s.bars; bar += phraseBars) {
      int phrase = (bar - s.firstBar) / phraseBars;
      bool answer = phrase % 2 == 1;
      for (const auto& n : motif) {
        int b = bar + n.pos / 16;
        // Motif notes are in time order, so once one falls past the section's end the rest do too;
        // this cuts the phrase when the section has an odd number of bars.
        if (b >= s.firstBar + s.bars) break;
        // Every second phrase is an answer: its notes from the second beat of its second bar
        // onward sit two scale steps lower.
        int step = n.step + (answer && n.pos >= 20 ? -2 : 0);
        const Chord& chord = ChordAt(s, b);
        int pitch = ScalePitch(step) + 12 * octaveShift;
        // Notes on the beat land on a chord tone: nudge to the nearest one.
        if (n.pos % 4 == 0 && !IsChordTone(chord, _r.tonic, pitch)) {
          // Nearest first, and downward on a tie. Over a chord of 60, 64, 67, pitch 65 becomes 64
          // and 69 becomes 67; a pitch with no chord tone within two semitones is left alone.
          for (int d : {-1, 1, -2, 2}) {
            if (IsChordTone(chord, _r.tonic, pitch + d)) {
              pitch += d;
              break;
            }
          }
        }
        double t = Time(b, n.pos % 16);
        float v = vel * (n.pos % 4 == 0 ? 1.0f : 0.85f) * (n.accent ? 1.15f : 1.0f);
        Add(Voice::Lead, t, n.len * Sixteenth() * 0.92, pitch, v);
        if (withAccents && n.accent) {
          bool clap = _r.groove == Groove::Four || _r.groove == Groove::Breakbeat;
          // The drum shares the lead note's swung time, so the accent sounds together with the
          // melody.
          Add(clap ? Voice::Clap : Voice::Kick, t, Sixteenth(), 0, 0.8f, Stress::Accent);
        }
      }
    }
  }

  void Pads(const Section& s, float vel) {
    for (int bar = s.firstBar; bar < s.firstBar + s.bars; ++bar)
      for (int p : _barVoicing[static_cast<size_t>(bar)] = VoiceChord(ChordAt(s, bar)))
        Add(Voice::Pad, BarTime(bar), _c.barSeconds, p, vel);
  }

  void Bass(const Section& s, int bar, const char* pattern, float vel) {
    const Chord& chord = ChordAt(s, bar);
    int root = BassPitch(chord);
    for (int i = 0; pattern[i] && i < 16; ++i) {
      if (pattern[i] == '.') continue;
      int len = 1;
      while (i + len < 16 && pattern[i + len] == '-') ++len;
      if (pattern[i] == '-') continue;
      int pitch = root + (pattern[i] == 'O' ? 12 : 0);
      Add(Voice::Bass, Time(bar, i), len * Sixteenth() * 0.9, pitch, vel);
    }
  }

  void Arp(int bar, int every, float vel) {
    const std::vector<int>& chord = _barVoicing[static_cast<size_t>(bar)];
    if (chord.empty()) return;
    static const int kOrder[] = {0, 1, 2, 3, 4, 3, 2, 1};
    for (int i = 0; i < 16; i += every) {
      // Climbs and descends through five chord positions; indexes beyond the chord's size wrap to
      // its start an octave higher. A pad chord of 60, 64, 67 gives 72, 76, 79, 84, 88, 84, 79,
      // 76.
      int k = kOrder[(i / every) % 8];
      int n = static_cast<int>(chord.size());
      int pitch = chord[static_cast<size_t>(k % n)] + 12 * (1 + k / n);
      Add(Voice::Arp, Time(bar, i), every * Sixteenth() * 0.8, pitch, vel);
    }
  }

  void ComposeSection(const Section& s, bool lastSection) {
    const GrooveKit& kit = KitOf(_r.groove);
    const char* bassDrop = _r.groove == Groove::Four       ? "..X-..X-..X-..O-"
                           : _r.groove == Groove::Halftime ? "X-----X---X-----"
                                                           : "X-X-X-O-X-X-X-O-";
    const char* bassVerse = _r.groove == Groove::Four ? "X--...X-..X-..X-" : "X-----X-X-----X-";
    switch (s.kind) {
      case SectionKind::Intro:
      case SectionKind::Outro: {
        Pads(s, 0.8f * _c.mood.padLevel);
        int end = s.firstBar + s.bars;
        for (int bar = s.firstBar; bar < end; ++bar) {
          // This condition has to agree with fadeOutStart in Build, so that the fade begins on the
          // closing hit. The last two bars then hold only that hit, its ringing crash and bass,
          // and the pads.
          bool finalBars = s.kind == SectionKind::Outro && lastSection && bar >= end - 2 && s.bars >= 3;
          if (finalBars) {
            if (bar == end - 2) {
              Add(Voice::Kick, BarTime(bar), Sixteenth(), 0, 1.0f, Stress::Beat, false);
              Add(Voice::Crash, BarTime(bar), 8 * _c.beatSeconds, 0, 0.8f);
              Add(Voice::Bass, BarTime(bar), 2 * _c.barSeconds * 0.9, BassPitch(ChordAt(s, bar)), 0.7f);
            }
            continue;
          }
          bool firstIntroBar = s.kind == SectionKind::Intro && bar == s.firstBar;
          if (!firstIntroBar) Drums(kit.intro, bar, 0.85f);
          // The intro brings its parts in by stages: over four bars, pads alone, then drums from
          // the second bar and bass from the third. An outro has drums and bass from its start.
          if (bar - s.firstBar >= s.bars / 2 || s.kind == SectionKind::Outro) Bass(s, bar, "X-------X-------", 0.6f);
        }
        if (s.kind == SectionKind::Outro) Add(Voice::Crash, s.start, 4 * _c.beatSeconds, 0, 0.5f);
        break;
      }
      case SectionKind::Verse: {
        Pads(s, 0.6f * _c.mood.padLevel);
        Add(Voice::Crash, s.start, 4 * _c.beatSeconds, 0, 0.5f);
        for (int bar = s.firstBar; bar < s.firstBar + s.bars; ++bar) {
          Drums(kit.verse, bar, 0.9f);
          Bass(s, bar, bassVerse, 0.8f);
        }
        Melody(_verseMotif, s, 67, 0.6f, true);
        break;
      }
      case SectionKind::Build: {
        Pads(s, 0.55f * _c.mood.padLevel);
        Add(Voice::Riser, s.start, s.end - s.start, 0, 0.7f);
        for (int bar = s.firstBar; bar < s.firstBar + s.bars; ++bar) {
          int k = bar - s.firstBar;
          // Rises in equal steps to exactly 1.0 in the last bar; four bars give 0.7, 0.8, 0.9 and
          // 1.0.
          float gain = 0.6f + 0.4f * static_cast<float>(k + 1) / static_cast<float>(s.bars);
          bool last = k == s.bars - 1;
          double progress = static_cast<double>(k) / s.bars;
          if (!last) DrumLine(Voice::Kick, "X...X...X...X...", bar, gain);
          // The snare roll doubles its rate as the build rises; the last beat is left silent.
          // Tiles follow the roll's eighths only while they stay at most four a second.
          bool eighths = _c.beatSeconds / 2 >= 0.25;
          const char* roll = last              ? (eighths ? "XxXxXxXxXxXx...." : "XxxxXxxxXxxx....")
                             : progress >= 0.5 ? (eighths ? "X.X.X.X.X.X.X.X." : "X.x.X.x.X.x.X.x.")
                                               : "X...X...X...X...";
          DrumLine(Voice::Snare, roll, bar, gain);
          if (progress < 0.5) DrumLine(Voice::ClosedHat, "o.o.o.o.o.o.o.o.", bar, gain);
          if (!last) Bass(s, bar, "X-X-X-X-X-X-X-X-", 0.6f * gain);
          Arp(bar, 1, 0.35f * gain);
        }
        break;
      }
      case SectionKind::Drop: {
        Pads(s, 0.75f * _c.mood.padLevel);
        for (int bar = s.firstBar; bar < s.firstBar + s.bars; ++bar) {
          DrumBar d = kit.drop;
          bool phraseHead = (bar - s.firstBar) % 4 == 0;
          if (phraseHead) {
            // The first kick of each four-bar phrase is a drop hit, marked with a crash.
            Add(Voice::Kick, BarTime(bar), Sixteenth(), 0, 1.0f, Stress::Beat, true);
            Add(Voice::Crash, BarTime(bar), 8 * _c.beatSeconds, 0, 0.75f);
            // The phrase's first kick was just added by hand, so its step is blanked here and
            // d.kick emptied below; otherwise Drums would play it again. This relies on each drop
            // kick pattern starting with a hit.
            std::string rest = std::string(".") + (d.kick + 1);
            DrumLine(Voice::Kick, rest.c_str(), bar, 1.0f);
            d.kick = "";
          }
          Drums(d, bar, 1.0f);
          Bass(s, bar, bassDrop, 0.9f);
          if (_r.groove == Groove::Four) Arp(bar, 2, 0.22f);
        }
        Melody(_hook, s, 74, 0.85f, true);
        break;
      }
      case SectionKind::Break: {
        Pads(s, 1.0f * _c.mood.padLevel);
        for (int bar = s.firstBar; bar < s.firstBar + s.bars; ++bar) {
          Drums(kit.brk, bar, 0.8f);
          Bass(s, bar, "X---------------", 0.5f);
        }
        Melody(_breakMotif, s, 70, 0.45f, false);
        break;
      }
    }
  }

  // Held by reference, so the recipe must outlive the Builder.
  const Recipe& _r;
  Rng _rng;
  Composition _c;
  const int* _scale;
  std::vector<MotifNote> _hook, _verseMotif, _breakMotif;
  // The last chord voiced, carried across section borders so the pads move smoothly there too.
  std::vector<int> _voicing;
  std::vector<std::vector<int>> _barVoicing;  // pad chord of every bar
};

}  // namespace

Composition Compose(const Recipe& recipe) { return Builder(recipe).Build(); }

}  // namespace songsynth

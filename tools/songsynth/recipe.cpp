/*
 * Turns recipe JSON into a Recipe, stopping at the first value it refuses. ParseRecipe takes the
 * fields one after another and hands texts to small parsers, which either return a finished value
 * or leave through Fail. The key has to be read before the chord lists, because ParseChord picks
 * its scale by the mode that ParseKey stores. LoadRecipe wraps this for files and puts the file
 * name in front of the reason.
 */
#include "tools/songsynth/recipe.h"

#include <map>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "tools/songsynth/text_file.h"

namespace songsynth {

namespace {

using nlohmann::json;

// Declared noreturn so callers can go straight on after a check, as Need does when it dereferences
// the iterator.
[[noreturn]] void Fail(const std::string& why) { throw std::runtime_error("recipe: " + why); }

// Returns a reference into j, so j must outlive the result. A key holding null counts as present;
// rejecting it is left to the caller's type check.
const json& Need(const json& j, const char* key) {
  auto it = j.find(key);
  if (it == j.end()) Fail(std::string("missing \"") + key + "\"");
  return *it;
}

// Only the empty text is refused; a text of blanks passes.
std::string NeedString(const json& j, const char* key) {
  const json& v = Need(j, key);
  if (!v.is_string() || v.get<std::string>().empty()) Fail(std::string("\"") + key + "\" must be a non-empty text");
  return v.get<std::string>();
}

// "F# minor", "Eb major": pitch class of the tonic and the mode.
void ParseKey(const std::string& text, Recipe& r) {
  // Semitones above C. The lookup is case-sensitive, so "f# minor" is refused.
  static const std::map<char, int> kLetters = {{'C', 0}, {'D', 2}, {'E', 4}, {'F', 5}, {'G', 7}, {'A', 9}, {'B', 11}};
  // Without a space, find gives npos: the whole text becomes the note, the mode stays empty, and a
  // valid note then fails at the mode check.
  size_t space = text.find(' ');
  std::string note = text.substr(0, space);
  std::string mode = space == std::string::npos ? "" : text.substr(space + 1);
  if (note.empty() || !kLetters.count(note[0]) || note.size() > 2) Fail("bad key \"" + text + "\"");
  int pc = kLetters.at(note[0]);
  if (note.size() == 2) {
    if (note[1] == '#') pc += 1;
    else if (note[1] == 'b') pc -= 1;
    else Fail("bad key \"" + text + "\"");
  }
  if (mode == "major") r.minor = false;
  else if (mode == "minor") r.minor = true;
  else Fail("key \"" + text + "\" needs \"major\" or \"minor\"");
  // Tonics from G2 up to F#3 keep pads and bass in a comfortable register.
  pc = (pc + 12) % 12;
  // The wrap above turns Cb (-1) into 11 and B# (12) into 0. From G upward the tonic moves down an
  // octave: G gives 48 + 7 - 12 = 43, while F# stays at 48 + 6 = 54.
  r.tonic = 48 + pc - (pc >= 7 ? 12 : 0);
  r.keyName = text;
}

// A Roman numeral relative to the key: case gives the quality ("vi" minor, "IV" major),
// "b"/"#" alter the degree, suffixes "7", "maj7", "dim", "sus2", "sus4", "add9" add colour.
Chord ParseChord(const std::string& text, bool minorKey) {
  static const int kMajor[7] = {0, 2, 4, 5, 7, 9, 11};
  static const int kMinor[7] = {0, 2, 3, 5, 7, 8, 10};
  // Order matters: a numeral must come before its own prefixes, or "vii" would match as "v" with
  // "ii" left as a suffix. kDegreeOf maps each position here to its scale degree, counted from 0.
  static const char* kNumerals[7] = {"vii", "vi", "iv", "v", "iii", "ii", "i"};
  static const int kDegreeOf[7] = {6, 5, 3, 4, 2, 1, 0};
  size_t pos = 0;
  int alter = 0;
  if (pos < text.size() && (text[pos] == 'b' || text[pos] == '#')) {
    alter = text[pos] == 'b' ? -1 : 1;
    ++pos;
  }
  int degree = -1;
  bool upper = false;
  for (int k = 0; k < 7 && degree < 0; ++k) {
    std::string n = kNumerals[k];
    if (text.size() - pos < n.size()) continue;
    std::string part = text.substr(pos, n.size());
    std::string lower = part;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower != n) continue;
    bool allUpper = true, allLower = true;
    for (char c : part) (std::isupper(static_cast<unsigned char>(c)) ? allLower : allUpper) = false;
    // Mixed case never matches as a whole. "Vi" is passed over at "vi", then matches "V", and the
    // leftover "i" is refused as a suffix.
    if (!allUpper && !allLower) continue;
    degree = kDegreeOf[k];
    upper = allUpper;
    pos += n.size();
  }
  if (degree < 0) Fail("bad chord \"" + text + "\"");
  std::string suffix = text.substr(pos);
  Chord c;
  // The root is not wrapped into an octave: "bVII" in major gives 11 - 1 = 10, but "bI" gives -1
  // and "#VII" in major 12.
  c.root = (minorKey ? kMinor : kMajor)[degree] + alter;
  // Case sets only the starting third. "dim" and the sus suffixes overwrite it, so "Vsus4" and
  // "vsus4" give the same tones.
  int third = upper ? 4 : 3, fifth = 7;
  std::vector<int> extra;
  if (suffix == "dim") fifth = 6, third = 3;
  else if (suffix == "7") extra.push_back(10);  // minor or dominant seventh
  else if (suffix == "maj7") extra.push_back(11);
  else if (suffix == "sus2") third = 2;
  else if (suffix == "sus4") third = 5;
  else if (suffix == "add9") extra.push_back(14);
  else if (!suffix.empty()) Fail("bad chord suffix in \"" + text + "\"");
  // The three basic tones come first and an added one last: "V7" becomes {0, 4, 7, 10}.
  c.tones = {0, third, fifth};
  c.tones.insert(c.tones.end(), extra.begin(), extra.end());
  return c;
}

std::vector<Chord> ParseProgression(const json& j, bool minorKey) {
  if (!j.is_array() || j.empty()) Fail("a progression must be a non-empty list of chords");
  std::vector<Chord> out;
  for (const auto& c : j) {
    if (!c.is_string()) Fail("chords are texts such as \"vi\"");
    out.push_back(ParseChord(c.get<std::string>(), minorKey));
  }
  return out;
}

// Names must match exactly, in lower case. SectionName holds the reverse mapping, so a new kind
// needs an entry in both.
SectionKind ParseSection(const std::string& name) {
  static const std::map<std::string, SectionKind> kKinds = {
      {"intro", SectionKind::Intro}, {"verse", SectionKind::Verse}, {"build", SectionKind::Build},
      {"drop", SectionKind::Drop},   {"break", SectionKind::Break}, {"outro", SectionKind::Outro}};
  auto it = kKinds.find(name);
  if (it == kKinds.end()) Fail("unknown section \"" + name + "\"");
  return it->second;
}

MoodParams ParseMood(const std::string& mood) {
  // Values are positional, in the field order of MoodParams: brightness, reverb, pump, padLevel.
  // Reordering that struct would silently change every mood.
  static const std::map<std::string, MoodParams> kMoods = {
      {"euphoric", {0.75f, 0.35f, 0.55f, 0.55f}}, {"bright", {0.7f, 0.3f, 0.3f, 0.5f}},
      {"dark", {0.35f, 0.4f, 0.6f, 0.45f}},       {"dreamy", {0.4f, 0.55f, 0.2f, 0.6f}},
      {"warm", {0.5f, 0.35f, 0.15f, 0.55f}},      {"playful", {0.65f, 0.2f, 0.1f, 0.4f}},
      {"groovy", {0.55f, 0.25f, 0.25f, 0.45f}},   {"nostalgic", {0.45f, 0.45f, 0.2f, 0.55f}},
      {"smooth", {0.5f, 0.4f, 0.45f, 0.55f}},     {"energetic", {0.8f, 0.2f, 0.2f, 0.4f}}};
  auto it = kMoods.find(mood);
  if (it == kMoods.end()) Fail("unknown mood \"" + mood + "\"");
  return it->second;
}

}  // namespace

int Recipe::TotalBars() const {
  int bars = 0;
  for (const auto& s : sections) bars += s.bars;
  return bars;
}

Recipe ParseRecipe(const std::string& jsonText) {
  // With exceptions turned off, bad syntax yields a discarded value, which the next line reports
  // like other recipe errors.
  json j = json::parse(jsonText, nullptr, false);
  if (j.is_discarded() || !j.is_object()) Fail("not a JSON object");
  Recipe r;
  r.id = NeedString(j, "id");
  // WritePackages joins the id to the output folder, so a separator or ".." could move the package
  // elsewhere.
  if (r.id.find_first_of("/\\") != std::string::npos || r.id.find("..") != std::string::npos)
    Fail("the id names a file and may hold no slash or \"..\"");
  r.title = NeedString(j, "title");
  r.author = NeedString(j, "author");
  r.category = NeedString(j, "category");
  if (r.category != "POP" && r.category != "EDM" && r.category != "MORE") Fail("category must be POP, EDM or MORE");
  r.builtin = j.value("builtin", false);
  const json& tempo = Need(j, "tempo");
  if (!tempo.is_number() || tempo.get<double>() < 60 || tempo.get<double>() > 200) Fail("tempo must be 60 to 200 BPM");
  r.tempo = tempo.get<double>();
  // Sets r.minor, which both ParseProgression calls below depend on.
  ParseKey(NeedString(j, "key"), r);
  r.mood = NeedString(j, "mood");
  r.moodParams = ParseMood(r.mood);
  static const std::map<std::string, Groove> kGrooves = {
      {"four", Groove::Four}, {"backbeat", Groove::Backbeat}, {"halftime", Groove::Halftime}, {"breakbeat", Groove::Breakbeat}};
  static const std::map<std::string, LeadSound> kLeads = {
      {"saw", LeadSound::Saw}, {"square", LeadSound::Square}, {"pluck", LeadSound::Pluck}, {"bell", LeadSound::Bell}};
  std::string groove = NeedString(j, "groove"), lead = NeedString(j, "lead");
  // Checking first gives a readable message; at() alone would throw std::out_of_range.
  if (!kGrooves.count(groove)) Fail("unknown groove \"" + groove + "\"");
  if (!kLeads.count(lead)) Fail("unknown lead \"" + lead + "\"");
  r.groove = kGrooves.at(groove);
  r.lead = kLeads.at(lead);
  r.swing = j.value("swing", 0.0);
  if (r.swing < 0 || r.swing > 0.4) Fail("swing must lie in [0, 0.4]");
  r.progression = ParseProgression(Need(j, "progression"), r.minor);
  // A missing list stays empty, which stands for the main progression; a list that is present but
  // empty is an error.
  if (j.contains("verseProgression")) r.verseProgression = ParseProgression(j["verseProgression"], r.minor);
  const json& sections = Need(j, "sections");
  if (!sections.is_array() || sections.empty()) Fail("\"sections\" must be a list of [name, bars]");
  for (const auto& s : sections) {
    // The size test must precede the indexing. Bars must be written as an integer: 8 passes, 8.0
    // does not.
    if (!s.is_array() || s.size() != 2 || !s[0].is_string() || !s[1].is_number_integer() || s[1].get<int>() < 1 ||
        s[1].get<int>() > 64)
      Fail("each section is [name, bars] with 1 to 64 bars");
    r.sections.push_back({ParseSection(s[0].get<std::string>()), s[1].get<int>()});
  }
  bool hasDrop = false;
  for (const auto& s : r.sections) hasDrop |= s.kind == SectionKind::Drop;
  if (!hasDrop) Fail("a song needs at least one drop");
  const json& seed = Need(j, "seed");
  // The parser stores non-negative integers as unsigned, so 0 passes while -1 and 1.0 are refused.
  if (!seed.is_number_unsigned()) Fail("\"seed\" must be a non-negative integer");
  r.seed = seed.get<std::uint64_t>();
  return r;
}

Recipe LoadRecipe(const std::filesystem::path& path) {
  auto text = ReadFileBytes(path);
  // Thrown outside the try block, so this message keeps the full path and gets no file name
  // prefix.
  if (!text) throw std::runtime_error("cannot read " + path.string());
  try {
    return ParseRecipe(*text);
  } catch (const std::runtime_error& e) {
    throw std::runtime_error(path.filename().string() + ": " + e.what());
  }
}

const char* SectionName(SectionKind kind) {
  switch (kind) {
    case SectionKind::Intro: return "intro";
    case SectionKind::Verse: return "verse";
    case SectionKind::Build: return "build";
    case SectionKind::Drop: return "drop";
    case SectionKind::Break: return "break";
    case SectionKind::Outro: return "outro";
  }
  // Reached only by a value outside the enum. Leaving out a default case lets compilers warn about
  // an unhandled kind.
  return "?";
}

bool IsCalm(SectionKind kind) {
  return kind == SectionKind::Intro || kind == SectionKind::Break || kind == SectionKind::Outro;
}

}  // namespace songsynth

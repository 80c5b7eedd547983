#pragma once
// OnsetRawData: one song version's onset text cut into header fields and named string tables
// ("marks"). Cells stay text; their readers convert them.
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class OnsetRawData;

// The parsed data, or the reason there is none.
struct OnsetParseResult {
  std::shared_ptr<const OnsetRawData> data;
  std::string error;
  explicit operator bool() const { return data != nullptr; }
};

class OnsetRawData {
 public:
  class Mark {
   public:
    std::string name;
    std::vector<std::string> nameVariables;
    // The rows' cells end to end, nameVariables.size() to a row; they view text kept by the
    // OnsetRawData they belong to, and live as long as it does.
    std::vector<std::string_view> cells;

    int GetVariableIndex(std::string_view variableName) const;
    // "" when the mark has no such column (or no such row).
    std::string_view GetValue(std::string_view nameVariable, int index) const;
    // The same by column index, for readers that look the column up once.
    std::string_view GetValue(int column, int index) const;
    int GetValueVariableCount() const {
      return nameVariables.empty() ? 0 : static_cast<int>(cells.size() / nameVariables.size());
    }
  };

  // Never throws; a text with fewer than six "|"-separated fields gives an error instead of data.
  static OnsetParseResult Parse(std::string_view text);

  // The first mark of that name (exact, case-sensitive), or null.
  const Mark* GetMark(std::string_view markName) const;

  float Bpm() const { return _bpm; }
  float AudioStartTime() const { return _audioStartTime; }
  float RunDuration() const { return _runDuration; }
  const std::string& SongName() const { return _songName; }
  const std::string& AuthorName() const { return _authorName; }
  const std::vector<Mark>& Marks() const { return _marks; }
  float BeatDuration() const { return _beatDuration; }

 private:
  OnsetRawData() = default;
  friend struct OnsetMarkParser;

  float _bpm = 0;
  float _audioStartTime = 0;
  float _runDuration = 0;
  std::string _songName;
  std::string _authorName;
  std::vector<Mark> _marks;
  float _beatDuration = 0;
  // What the marks' cells view: the text as given, and the cells that needed decoding.
  std::string _text;
  std::deque<std::string> _decodedCells;
};

}  // namespace game

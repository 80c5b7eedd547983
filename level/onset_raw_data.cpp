#include "level/onset_raw_data.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "framework/util/func_string.h"

namespace game {

namespace {

constexpr size_t kFieldCount = 6;

// Every piece between separators, empty ones included; at most maxPieces (the rest is dropped).
template <class Fn>
void ForEachPiece(std::string_view text, char separator, Fn&& fn, size_t maxPieces = SIZE_MAX) {
  size_t from = 0;
  for (size_t count = 0; count < maxPieces; ++count) {
    size_t at = text.find(separator, from);
    fn(text.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from));
    if (at == std::string_view::npos) return;
    from = at + 1;
  }
}

// Cut first, decode after: a piece without "%" or "+" is taken as it is.
std::string Decode(std::string_view piece) {
  if (piece.find_first_of("%+") == std::string_view::npos) return std::string(piece);
  return KivFuncString::UnescapeString(piece);
}

}  // namespace

// Cuts the marks of one text into the OnsetRawData that keeps the text.
struct OnsetMarkParser {
  OnsetRawData& data;

  // The cells are laid end to end row by row; a trailing incomplete row is dropped. A body without
  // "%" or "+" needs no decoding, so its cells are views of the kept text, cut in one pass over the
  // bytes (cells are a few bytes long: a search call per cell costs more than the scan).
  void ParseCells(std::string_view body, size_t columns, std::vector<std::string_view>& cells) {
    if (columns == 0) return;
    const bool escaped = body.find('%') != std::string_view::npos || body.find('+') != std::string_view::npos;
    cells.reserve(static_cast<size_t>(std::count(body.begin(), body.end(), ',')) + 1);
    auto add = [&](std::string_view cell) {
      if (escaped && cell.find_first_of("%+") != std::string_view::npos)
        cells.push_back(data._decodedCells.emplace_back(KivFuncString::UnescapeString(cell)));
      else
        cells.push_back(cell);
    };
    const char* text = body.data();
    size_t from = 0;
    for (size_t i = 0; i < body.size(); ++i)
      if (text[i] == ',') {
        add(body.substr(from, i - from));
        from = i + 1;
      }
    add(body.substr(from));
    cells.resize(cells.size() - cells.size() % columns);
  }

  OnsetRawData::Mark ParseMark(std::string_view piece) {
    OnsetRawData::Mark mark;
    std::string_view parts[3];
    size_t count = 0;
    ForEachPiece(piece, '#', [&](std::string_view part) { parts[count++] = part; }, 3);
    if (count < 3) return mark;

    mark.name = Decode(parts[0]);
    ForEachPiece(parts[1], ',', [&](std::string_view column) { mark.nameVariables.push_back(Decode(column)); });
    ParseCells(parts[2], mark.nameVariables.size(), mark.cells);
    return mark;
  }
};

OnsetParseResult OnsetRawData::Parse(std::string_view text) {
  // Editors save texts with a byte-order mark; it is not part of the tempo.
  constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
  if (text.substr(0, kUtf8Bom.size()) == kUtf8Bom) text.remove_prefix(kUtf8Bom.size());
  std::string_view fields[kFieldCount];
  size_t count = 0;
  ForEachPiece(text, '|', [&](std::string_view piece) { fields[count++] = piece; }, kFieldCount);
  if (count < kFieldCount)
    return {nullptr, "the onset text has " + std::to_string(count) + " of the 6 fields separated by \"|\""};

  std::shared_ptr<OnsetRawData> data(new OnsetRawData());
  data->_bpm = KivFuncString::ParseFloat(Decode(fields[0]));
  data->_audioStartTime = KivFuncString::ParseFloat(Decode(fields[1]));
  data->_runDuration = KivFuncString::ParseFloat(Decode(fields[2]));
  data->_songName = Decode(fields[3]);
  data->_authorName = Decode(fields[4]);
  // The marks view the text: they cut the kept copy.
  data->_text.assign(fields[5]);
  OnsetMarkParser marks{*data};
  ForEachPiece(data->_text, '&', [&](std::string_view piece) { data->_marks.push_back(marks.ParseMark(piece)); });
  data->_beatDuration = 60.0f / data->_bpm;
  return {std::move(data), {}};
}

const OnsetRawData::Mark* OnsetRawData::GetMark(std::string_view markName) const {
  // An empty mark (a malformed piece) has no name of its own and is never found, even as "".
  for (const Mark& mark : _marks)
    if (!mark.nameVariables.empty() && mark.name == markName) return &mark;
  return nullptr;
}

int OnsetRawData::Mark::GetVariableIndex(std::string_view variableName) const {
  for (size_t i = 0; i < nameVariables.size(); ++i)
    if (nameVariables[i] == variableName) return static_cast<int>(i);
  return -1;
}

std::string_view OnsetRawData::Mark::GetValue(std::string_view nameVariable, int index) const {
  return GetValue(GetVariableIndex(nameVariable), index);
}

std::string_view OnsetRawData::Mark::GetValue(int column, int index) const {
  const size_t columns = nameVariables.size();
  if (column < 0 || static_cast<size_t>(column) >= columns || index < 0) return {};
  // Only whole rows are kept, so a cell inside the list belongs to a row that exists.
  const size_t at = static_cast<size_t>(index) * columns + static_cast<size_t>(column);
  return at < cells.size() ? cells[at] : std::string_view();
}

}  // namespace game

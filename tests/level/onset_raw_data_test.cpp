#include "level/onset_raw_data.h"

#include <gtest/gtest.h>

#include <cmath>

#include "framework/util/func_string.h"

namespace game {
namespace {

std::shared_ptr<const OnsetRawData> Parse(std::string_view text) {
  auto result = OnsetRawData::Parse(text);
  EXPECT_TRUE(result) << result.error;
  return result.data;
}

TEST(OnsetRawData, ParsesHeaderAndMarks) {
  auto data = Parse(
      "120|0.25|90|My%20Song|A+B|Tile#timestamp,action,colorChange,dropBeat#0.5,0,1,0,1.0,1,0,1&"
      "Switch#timestamp,type#0.5,2");
  EXPECT_EQ(data->Bpm(), 120.0f);
  EXPECT_EQ(data->BeatDuration(), 0.5f);
  EXPECT_EQ(data->AudioStartTime(), 0.25f);
  EXPECT_EQ(data->RunDuration(), 90.0f);
  EXPECT_EQ(data->SongName(), "My Song");
  EXPECT_EQ(data->AuthorName(), "A B");
  ASSERT_EQ(data->Marks().size(), 2u);
  const auto* tile = data->GetMark("Tile");
  ASSERT_NE(tile, nullptr);
  EXPECT_EQ(tile->GetValueVariableCount(), 2);
  EXPECT_EQ(tile->GetVariableIndex("colorChange"), 2);
  EXPECT_EQ(tile->GetVariableIndex("nope"), -1);
  EXPECT_EQ(tile->GetValue("action", 1), "1");
  EXPECT_EQ(tile->GetValue("missing", 0), "");
  const auto* sw = data->GetMark("Switch");
  ASSERT_NE(sw, nullptr);
  EXPECT_EQ(sw->GetValueVariableCount(), 1);
  EXPECT_EQ(sw->GetValue("type", 0), "2");
}

TEST(OnsetRawData, FewerThanSixFieldsIsAnError) {
  for (const char* text : {"", "120", "120|0|90|a|b", "120&0&90&a&b&c"}) {
    auto result = OnsetRawData::Parse(text);
    EXPECT_FALSE(result) << text;
    EXPECT_EQ(result.data, nullptr);
    EXPECT_NE(result.error.find("6"), std::string::npos) << result.error;
  }
}

// Texts saved by common editors start with a byte-order mark; it used to make the tempo 0.
TEST(OnsetRawData, ALeadingByteOrderMarkIsSkipped) {
  auto data = Parse("\xEF\xBB\xBF" "120|0.25|0|a|b|Tile#t#1");
  EXPECT_FLOAT_EQ(data->Bpm(), 120.0f);
  EXPECT_FLOAT_EQ(data->AudioStartTime(), 0.25f);
  // Only at the very start: elsewhere the bytes are text like any other.
  auto inner = Parse("120|0|0|\xEF\xBB\xBF" "a|b|Tile#t#1");
  EXPECT_EQ(inner->SongName(), "\xEF\xBB\xBF" "a");
}

TEST(OnsetRawData, FieldsAfterTheMarksAreIgnored) {
  auto data = Parse("120|0|0|a|b|Tile#t#1|Extra#x#9|more");
  ASSERT_EQ(data->Marks().size(), 1u);
  EXPECT_EQ(data->GetMark("Extra"), nullptr);
}

TEST(OnsetRawData, RowsAndMalformedMarks) {
  // Two columns and three cells: one row; the trailing incomplete row is dropped.
  auto data = Parse("60|0|0|||Tile#a,b#1,2,3&Tile#a,b#7,8&Tile #a#5&broken#x&&Empty##");
  EXPECT_EQ(data->BeatDuration(), 1.0f);
  ASSERT_EQ(data->Marks().size(), 6u);
  const auto* tile = data->GetMark("Tile");
  ASSERT_NE(tile, nullptr);
  ASSERT_EQ(tile->GetValueVariableCount(), 1);
  EXPECT_EQ(tile->cells, (std::vector<std::string_view>{"1", "2"}));
  EXPECT_EQ(tile->GetValue("a", 0), "1");  // the first "Tile" wins; the second is never found
  EXPECT_EQ(data->GetMark("Tile ")->GetValue("a", 0), "5");
  // "broken" has two parts only, the fourth piece is empty: both are empty marks, never found.
  EXPECT_EQ(data->GetMark("broken"), nullptr);
  EXPECT_TRUE(data->Marks()[3].name.empty());
  EXPECT_TRUE(data->Marks()[3].nameVariables.empty());
  EXPECT_TRUE(data->Marks()[4].nameVariables.empty());
  // Empty column piece: one column with the empty name; an empty cell piece: one empty cell, one row.
  const auto* empty = data->GetMark("Empty");
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty->nameVariables, (std::vector<std::string>{""}));
  EXPECT_EQ(empty->GetValueVariableCount(), 1);
}

TEST(OnsetRawData, EmptyMarksSectionHasOneEmptyMark) {
  auto data = Parse("100|0|0|||");
  ASSERT_EQ(data->Marks().size(), 1u);
  EXPECT_EQ(data->GetMark(""), nullptr);
  EXPECT_EQ(data->GetMark("Tile"), nullptr);
}

TEST(OnsetRawData, PiecesAreCutBeforeDecoding) {
  auto data = Parse("1%2C5|0|0|a%7Cb|%26|M%23x#c%2Cd,e#%2D1.5,1+5,x%2Cy,%25");
  EXPECT_EQ(data->Bpm(), 15.0f);  // "1,5": a group separator
  EXPECT_EQ(data->SongName(), "a|b");
  EXPECT_EQ(data->AuthorName(), "&");
  const auto* mark = data->GetMark("M#x");
  ASSERT_NE(mark, nullptr);
  EXPECT_EQ(mark->nameVariables, (std::vector<std::string>{"c,d", "e"}));
  ASSERT_EQ(mark->GetValueVariableCount(), 2);
  EXPECT_EQ(KivFuncString::ParseFloat(mark->GetValue("c,d", 0)), -1.5f);
  EXPECT_EQ(mark->GetValue("e", 0), "1 5");
  EXPECT_EQ(KivFuncString::ParseFloat(mark->GetValue("e", 0)), 0.0f);
  EXPECT_EQ(mark->GetValue("c,d", 1), "x,y");
  EXPECT_EQ(mark->GetValue("e", 1), "%");
}

TEST(OnsetRawData, CellConversions) {
  // A final line break stays in the last cell and still converts.
  auto data = Parse("abc|x|1e2|||Tile#timestamp,action#2.5,1.0,3,7\n");
  EXPECT_EQ(data->Bpm(), 0.0f);
  EXPECT_TRUE(std::isinf(data->BeatDuration()));
  EXPECT_EQ(data->AudioStartTime(), 0.0f);
  EXPECT_EQ(data->RunDuration(), 100.0f);
  const auto* tile = data->GetMark("Tile");
  EXPECT_EQ(KivFuncString::ParseInt(tile->GetValue("action", 0)), 0);  // "1.0" is not an integer
  EXPECT_EQ(tile->GetValue("action", 1), "7\n");
  EXPECT_EQ(KivFuncString::ParseInt(tile->GetValue("action", 1)), 7);
}

TEST(OnsetRawData, InvalidUtf8FromPercentCodesIsReplaced) {
  auto data = Parse("120|0|0|%FFok|raw\xFF|");
  EXPECT_EQ(data->SongName(), "\xEF\xBF\xBDok");
  EXPECT_EQ(data->AuthorName(), "raw\xFF");  // no "%" or "+": taken unchanged
}

}  // namespace
}  // namespace game

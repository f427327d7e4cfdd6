// Recorder texts widened into record fields, user-level names, channel counts and scale marks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "fileaccess/ReaderHelpers.h"
#include "platform/Locale.h"
#include "tests/support/CodeTables.h"

namespace ost {
namespace {

std::span<const uint8_t> Field(const char* s, size_t n) { return {reinterpret_cast<const uint8_t*>(s), n}; }

TEST(ReaderHelpers, RecorderTextsToWide) {
  char16_t out[16];
  EXPECT_EQ(ConvertRecorderTextToWide(kRecorderLanguageUtf8, Field("10^C", 5), out, true), 4);
  EXPECT_EQ(std::u16string(out), u"10\u00B0C");
  ConvertRecorderTextToWide(kRecorderLanguageUtf8, Field("10^C", 5), out, false);
  EXPECT_EQ(std::u16string(out), u"10^C");
  // A field filled to its last byte: the text ends there.
  const char full[6] = {'a', 'b', 'c', 'd', 'e', 'f'};
  EXPECT_EQ(RecorderTextToWide(1, Field(full, sizeof full), false), CString(u"abcdef"));
  // Cut to the capacity, with its terminating 0.
  char16_t small[4];
  EXPECT_EQ(ConvertRecorderTextToWide(1, full, sizeof full, small, 4, false), 3);
  EXPECT_EQ(std::u16string(small), u"abc");
  // Language codes choose the code page: 2 is 932, 0 the thread locale's.
  EXPECT_EQ(RecorderTextToWide(2, Field("\x82\xA0", 2), false), CString(u"\u3042"));
  SetThreadLocale(MAKELCID(0x0419, SORT_DEFAULT));
  EXPECT_EQ(RecorderTextToWide(kRecorderLanguageThreadLocale, Field("\xC0", 1), false), CString(u"\u0410"));
  SetThreadLocale(LOCALE_USER_DEFAULT);
  EXPECT_EQ(ConvertRecorderTextToWide(7, full, sizeof full, nullptr, 4, false), 0);
}

// Into a field the answer is the whole text's (RecorderTextToWide) cut to the field, for every
// language code, texts of bytes below 0x80 and others, with and without the degree sign.
TEST(ReaderHelpers, FieldTextsAreTheWholeTextsCut) {
  const std::string texts[] = {std::string("Line 3 ^C"),   std::string("ab\0cd", 5), std::string("full field"),
                               std::string("caf\xE9 ^"),   std::string("\x82\xA0x"), std::string("\xC3\xA9t\xE9"),
                               std::string("\x7F\x01 ~\\")};
  for (int language = 0; language <= 8; ++language) {
    for (const std::string& text : texts) {
      for (const bool degree : {false, true}) {
        for (const int capacity : {1, 4, 32}) {
          SCOPED_TRACE(testing::Message() << language << " " << text << " " << degree << " " << capacity);
          const auto field = Field(text.data(), text.size());
          std::u16string whole(RecorderTextToWide(language, field, degree).view());
          const size_t kept = std::min(whole.size(), static_cast<size_t>(capacity - 1));
          char16_t out[32];
          std::fill(std::begin(out), std::end(out), u'#');
          const int n = ConvertRecorderTextToWide(language, field, out, capacity, degree);
          // A surrogate pair is never cut: one unit fewer then.
          const bool pairCut =
              kept > 0 && kept < whole.size() && whole[kept - 1] >= 0xD800 && whole[kept - 1] <= 0xDBFF;
          EXPECT_EQ(std::u16string(out, static_cast<size_t>(n)), whole.substr(0, kept - (pairCut ? 1 : 0)));
          EXPECT_EQ(out[n], 0);
        }
      }
    }
  }
}

// Texts of bytes below 0x80 are widened in place sixteen, eight or four at a time, their last bytes
// with words that overlap the bytes before: over every short length and lengths around those
// steps, with a NUL, a byte above 0x7F or a '^' at each place, and capacities that cut the text
// anywhere, the answer is the general conversion's, cut, and nothing is written after the 0.
TEST(ReaderHelpers, AsciiTextsWidenedInPlaceMatchTheGeneralConversion) {
  for (const size_t length : {1u,  2u,  3u,  4u,  5u,  6u,  7u,  8u,  9u,  10u, 11u, 12u, 13u,
                              14u, 15u, 16u, 17u, 20u, 23u, 24u, 25u, 31u, 32u, 33u, 47u, 80u}) {
    std::string base;
    for (size_t i = 0; i < length; ++i) base.push_back(static_cast<char>(0x20 + (i * 11) % 0x5F));
    std::vector<std::string> texts = {base};
    for (size_t at = 0; at < length; ++at)
      for (const char c : {'\0', '^', '\x80', '\xFF', '\x7F', '\x01'}) {
        std::string t = base;
        t[at] = c;
        texts.push_back(t);
      }
    for (const std::string& text : texts) {
      // A buffer of the text's own size, so that a read past it is caught by the address checks.
      const std::vector<uint8_t> bytes(text.begin(), text.end());
      const std::span<const uint8_t> field(bytes);
      for (const bool degree : {false, true}) {
        const std::u16string whole(RecorderTextToWide(kRecorderLanguageUtf8, field, degree).view());
        for (const int capacity : {1, 2, 8, 9, 10, 16, 17, 32, 33, 100}) {
          SCOPED_TRACE(testing::Message() << length << " " << text << " " << degree << " " << capacity);
          char16_t out[104];
          std::fill(std::begin(out), std::end(out), u'#');
          const int n = ConvertRecorderTextToWide(kRecorderLanguageUtf8, field, out, capacity, degree);
          const size_t kept = std::min(whole.size(), static_cast<size_t>(capacity - 1));
          const bool pairCut =
              kept > 0 && kept < whole.size() && whole[kept - 1] >= 0xD800 && whole[kept - 1] <= 0xDBFF;
          ASSERT_EQ(std::u16string(out, static_cast<size_t>(n)), whole.substr(0, kept - (pairCut ? 1 : 0)));
          EXPECT_EQ(out[n], 0);
          EXPECT_TRUE(std::all_of(out + n + 1, std::end(out), [](char16_t u) { return u == u'#'; }));
        }
      }
    }
  }
}

TEST(ReaderHelpers, UserLevelNames) {
  CString name;
  const LCID japanese = MAKELCID(0x0411, SORT_DEFAULT);
  const LCID english = MAKELCID(0x0409, SORT_DEFAULT);
  const char16_t* japaneseNames[] = {u"ｱﾌﾟﾘｹｰｼｮﾝ", u"ｽｰﾊﾟｰﾊﾞｲｻﾞｰ", u"ﾏﾈｰｼﾞｬｰ", u"ﾍｯﾀﾞ1", u"ﾍｯﾀﾞ2", u"ﾍｯﾀﾞ3"};
  const char16_t* englishNames[] = {u"Application", u"Supervisor", u"Manager", u"Header1", u"Header2", u"Header3"};
  for (int i = 0; i < 6; ++i) {
    ASSERT_TRUE(GetUserLevelName(i, japanese, &name));
    EXPECT_EQ(name, CString(japaneseNames[i]));
    ASSERT_TRUE(GetUserLevelName(i, english, &name));
    EXPECT_EQ(name, CString(englishNames[i]));
  }
  EXPECT_FALSE(GetUserLevelName(6, english, &name));
  EXPECT_TRUE(name.IsEmpty());
  EXPECT_FALSE(GetUserLevelName(-1, english, &name));
}

TEST(ReaderHelpers, BitsAndCounts) {
  EXPECT_EQ(LowestSetBit(0), -1);
  EXPECT_EQ(LowestSetBit(~uint64_t{0}), -1);
  EXPECT_EQ(LowestSetBit(1), 0);
  EXPECT_EQ(LowestSetBit(0x8000000000000000ull), 63);
  EXPECT_EQ(LowestSetBit(0x30), 4);
  _SFAChannelCounts counts = {{12, -1, 3, -1, 0, 5}};
  EXPECT_EQ(SumChannelCounts(counts), 20);
}

TEST(ReaderHelpers, ScaleMarks) {
  _SFAScaleMark marks[kFaScaleMarkCount];
  SetDefaultScaleMarks(0.0, 100.0, marks);
  EXPECT_EQ(marks[0].color, 0x020000FFu);
  EXPECT_EQ(marks[0].position, 100.0);
  EXPECT_EQ(marks[1].color, 0x02FF0000u);
  EXPECT_EQ(marks[1].position, 0.0);
  EXPECT_EQ(marks[2].position, 75.0);
  EXPECT_EQ(marks[3].color, 0x02FF8000u);
  EXPECT_EQ(marks[3].position, 25.0);
  for (const auto& m : marks) EXPECT_EQ(m.shown, 0);
  const SScaleMarkValues values[kFaScaleMarkCount] = {
      {1, 42.0, 0x02123456}, {0, 1.0, 0x02000001}, {1, 7.5, 0x02ABCDEF}, {0, 2.0, 2}};
  CopyScaleMarks(values, marks);
  EXPECT_EQ(marks[0].shown, 1);
  EXPECT_EQ(marks[0].position, 42.0);
  EXPECT_EQ(marks[0].color, 0x02123456u);
  EXPECT_EQ(marks[1].shown, 0);
  EXPECT_EQ(marks[1].position, 0.0);  // not shown: the default stays
  EXPECT_EQ(marks[1].color, 0x02FF0000u);
  EXPECT_EQ(marks[2].position, 7.5);
}

// The code mappings the formats share, checked against their tables.
TEST(ReaderHelpers, SharedCodeMappings) {
  test::ExpectCodeTable({"MapTwoValuedFlag", [](int32_t v) { return MapTwoValuedFlag(v); }, {{0, 0}, {1, 1}}, -1});
  EXPECT_EQ(MapTwoValuedFlag(0xFFFFFFFFu), -1);
  for (int32_t v = -5; v <= 40; ++v) EXPECT_EQ(MapNktOperationKind(v), (v >= 1 && v <= 8) ? v : 0);
  EXPECT_EQ(MapNktOperationKind(100), 100);
}

}  // namespace
}  // namespace ost

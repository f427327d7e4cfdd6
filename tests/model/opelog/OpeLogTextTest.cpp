// Splitting detail lines, reading the numbers of their values, and finding a line by its name.
#include <gtest/gtest.h>

#include <vector>

#include "model/opelog/OpeLogText.h"
#include "tests/support/CStringPrinter.h"

namespace ost {
namespace {

// Checks the three steps from a raw detail line to a usable value: splitting it at a separator,
// reading a number from the value, and finding the line by a key in its name. A search splits line
// after line into the caller's two strings and leaves the last split there, so after a miss they
// hold data that was not asked for and the return value has to be looked at.
TEST(OpeLogText, SplitAtCharAndTab) {
  struct Case {
    const char16_t* text;
    char16_t at;
    const char16_t* before;
    const char16_t* after;
  };
  // The first separator decides, so "a>b>c" keeps "b>c" together. Without a separator the whole
  // text lands in the second part and the first is emptied.
  const Case cases[] = {
      {u"a>b>c", u'>', u"a", u"b>c"},
      {u"abc", u'>', u"", u"abc"},
      {u">x", u'>', u"", u"x"},
      {u"x>", u'>', u"x", u""},
      {u"SNKTOpeDetailError::errNo\t257", u'\t', u"SNKTOpeDetailError::errNo", u"257"},
      {u"name\t0\t>\t1", u'\t', u"name", u"0\t>\t1"},
  };
  for (const Case& c : cases) {
    CString before = u"stale", after = u"stale";
    SplitAtChar(c.text, before, after, c.at);
    EXPECT_EQ(before, CString(c.before)) << ::testing::PrintToString(CString(c.text));
    EXPECT_EQ(after, CString(c.after));
  }
  CString name = u"kept", value = u"kept";
  // An empty text is the exception: neither output is touched.
  SplitAtTab(CString(), name, value);
  EXPECT_EQ(name, CString(u"kept"));
  EXPECT_EQ(value, CString(u"kept"));
}

TEST(OpeLogText, NumbersOfValues) {
  struct Case {
    const char16_t* text;
    int32_t value;
  };
  // Leading blanks and one sign are accepted, then digits up to the first other character. "- 5"
  // gives 0 because the digits must follow the sign directly, and values out of range stop at the
  // limits instead of wrapping.
  const Case cases[] = {
      {u"257", 257},
      {u"  -12x", -12},
      {u"+7", 7},
      {u"\t 3", 3},
      {u"", 0},
      {u"abc", 0},
      {u"- 5", 0},
      {u"0\t>\t1", 0},
      {u"2147483647", INT32_MAX},
      {u"2147483648", INT32_MAX},
      {u"-2147483648", INT32_MIN},
      {u"-99999999999", INT32_MIN},
      {u"65535/2", 65535},
      {u"CH0003", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(ReadValueNumber(c.text), c.value) << ::testing::PrintToString(CString(c.text));
  EXPECT_EQ(ReadValueNumber64(u"1700000000123"), 1700000000123ll);
  EXPECT_EQ(ReadValueNumber64(u"-9223372036854775809"), INT64_MIN);
}

TEST(OpeLogText, SearchesByNameKeepTheLastSplit) {
  const std::vector<std::u16string_view> lines = {u"SNKTOpeDetailMessage::msgNo\t7", u"",
                                                  u"SNKTOpeDetailMessage::msgKind\t1", u"kind\tfirst"};
  CString name, value;
  ASSERT_TRUE(SearchSubLogs(lines, u"msgKind", KeyPlace::kAfterStart, name, value));
  EXPECT_EQ(value, CString(u"1"));
  // At position 0 only the key-anywhere search finds "kind".
  EXPECT_TRUE(SearchSubLogs(lines, u"kind", KeyPlace::kAnywhere, name, value));
  EXPECT_EQ(value, CString(u"first"));
  // The key stands at the very start of this line, which kAfterStart does not accept as a match.
  EXPECT_FALSE(SearchSubLogs(std::span(lines).last(1), u"kind", KeyPlace::kAfterStart, name, value));
  // A miss leaves the last line's value; a null key matches nothing.
  CString found;
  FindSubLogValue(lines, u"unitNo", found);
  EXPECT_EQ(found, CString(u"first"));
  FindSubLogValue(lines, nullptr, found);
  EXPECT_EQ(found, CString(u"first"));
  // An empty line keeps the split before it.
  EXPECT_FALSE(SearchSubLogs(std::span(lines).first(2), u"msgKind", KeyPlace::kAfterStart, name, value));
  EXPECT_EQ(name, CString(u"SNKTOpeDetailMessage::msgNo"));
  EXPECT_EQ(value, CString(u"7"));
}

}  // namespace
}  // namespace ost

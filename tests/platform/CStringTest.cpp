/*
 * Pins down the edge behaviour of CString: what each operation answers for negative, oversized,
 * empty and null arguments, and which characters the case and trim rules touch. Lengths and
 * positions are in UTF-16 units throughout. The editing tests change one string step by step, so
 * each expectation depends on the calls before it and the lines cannot be reordered.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/CString.h"

namespace ost {
namespace {

TEST(CString, LengthsCountUtf16Units) {
  const CString s(u"a\U0001F600b");  // one character outside the BMP: a surrogate pair
  EXPECT_EQ(s.GetLength(), 4);
  // U+1F600 less 0x10000 is 0xF600; its top ten bits are 0x3D, which gives the high surrogate
  // 0xD800 + 0x3D = 0xD83D. The string is therefore a, 0xD83D, 0xDE00, b.
  EXPECT_EQ(s.GetAt(1), 0xD83D);
  // The index equal to the length answers 0, as do indexes outside the string.
  EXPECT_EQ(s.GetAt(4), 0);
  EXPECT_EQ(s.GetAt(-1), 0);
  EXPECT_EQ(CString(u'x', 3), u"xxx");
  EXPECT_EQ(CString(u'x', -2), u"");
  EXPECT_EQ(CString(nullptr), u"");
  EXPECT_EQ(CString(u"abcdef", 3), u"abc");
  // Counting stops at the first NUL or at the limit, whichever comes first.
  EXPECT_EQ(WideLength(u"abc\0def", SIZE_MAX), 3u);
  EXPECT_EQ(WideLength(u"abcdef", 4), 4u);
}

TEST(CString, SubstringsClampTheirArguments) {
  const CString s(u"abcdef");
  // A negative start becomes 0 without shortening the count: Mid(-2, 3) is "abc", not "a". Mid(1,
  // INT32_MAX) guards the end computation, since start plus count would overflow a 32-bit int.
  const struct {
    CString got;
    const char16_t* want;
  } cases[] = {
      {s.Left(2), u"ab"},
      {s.Left(0), u""},
      {s.Left(-1), u""},
      {s.Left(99), u"abcdef"},
      {s.Right(2), u"ef"},
      {s.Right(-5), u""},
      {s.Right(99), u"abcdef"},
      {s.Mid(2), u"cdef"},
      {s.Mid(-3), u"abcdef"},
      {s.Mid(6), u""},
      {s.Mid(99), u""},
      {s.Mid(1, 3), u"bcd"},
      {s.Mid(4, 99), u"ef"},
      {s.Mid(-2, 3), u"abc"},
      {s.Mid(2, -1), u""},
      {s.Mid(99, 2), u""},
      {s.Mid(1, INT32_MAX), u"bcdef"},
  };
  for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(cases[i].got, cases[i].want) << "case " << i;
}

TEST(CString, FindAnswersMinusOneWhenAbsentOrOutOfRange) {
  const CString s(u"a.b.c");
  EXPECT_EQ(s.Find(u'.'), 1);
  // The answer counts from the beginning of the string, not from the start index given.
  EXPECT_EQ(s.Find(u'.', 2), 3);
  EXPECT_EQ(s.Find(u'.', 4), -1);
  EXPECT_EQ(s.Find(u'x'), -1);
  EXPECT_EQ(s.Find(u'a', -1), -1);
  EXPECT_EQ(s.Find(u'a', 5), -1);
  EXPECT_EQ(s.Find(u"b.c"), 2);
  EXPECT_EQ(s.Find(u"b.c", 3), -1);
  EXPECT_EQ(s.Find(u""), 0);
  // An empty text is found at the start index itself, up to and including the length 5; 6 lies
  // beyond the string.
  EXPECT_EQ(s.Find(u"", 5), 5);
  EXPECT_EQ(s.Find(u"", 6), -1);
  EXPECT_EQ(s.Find(static_cast<const char16_t*>(nullptr)), -1);
  EXPECT_EQ(s.ReverseFind(u'.'), 3);
  EXPECT_EQ(s.ReverseFind(u'x'), -1);
  // The earliest position in the string wins, not the order of the set: b is at 2 and c at 4.
  EXPECT_EQ(s.FindOneOf(u"cb"), 2);
  EXPECT_EQ(s.FindOneOf(u"xyz"), -1);
  EXPECT_EQ(s.FindOneOf(u""), -1);
  EXPECT_EQ(CString().ReverseFind(u'a'), -1);
}

TEST(CString, CompareIsOrdinalAndNoCaseFoldsLatin1) {
  EXPECT_EQ(CString(u"abc").Compare(u"abc"), 0);
  EXPECT_LT(CString(u"abc").Compare(u"abd"), 0);
  EXPECT_GT(CString(u"abc").Compare(u"ab"), 0);
  EXPECT_LT(CString(u"B").Compare(u"a"), 0);  // ordinal: upper case sorts first
  EXPECT_GT(CString(u"\u00E9").Compare(u"z"), 0);
  EXPECT_EQ(CString(u"").Compare(nullptr), 0);

  EXPECT_EQ(CString(u"Hello World").CompareNoCase(u"hELLO wORLD"), 0);
  // These Latin-1 letter pairs lie 0x20 apart, such as 0xC9 and 0xE9. 0xD7 and 0xF7 below have the
  // same distance but must stay different.
  EXPECT_EQ(CString(u"\u00C9COLE \u00C5\u00DE").CompareNoCase(u"\u00E9cole \u00E5\u00FE"), 0);
  EXPECT_NE(CString(u"\u00D7").CompareNoCase(u"\u00F7"), 0);  // signs, not letters
  EXPECT_NE(CString(u"\u0100").CompareNoCase(u"\u0101"), 0);  // outside Latin-1: not folded
  EXPECT_LT(CString(u"apple").CompareNoCase(u"BANANA"), 0);
  // '_' is 0x5F, between 'A' (0x41) and 'a' (0x61), so folding to upper case would reverse this
  // order.
  EXPECT_LT(CString(u"_").CompareNoCase(u"a"), 0);  // folds to lower case, as _wcsicmp does
  EXPECT_LT(CString(u"ab").CompareNoCase(u"ABC"), 0);
  EXPECT_GT(CString(u"abc").CompareNoCase(u"AB"), 0);
}

TEST(CString, CaseMapping) {
  CString s(u"Gr\u00FC\u00DFe \u00E0\u00FF\u00F7 ABC xyz");
  // Sharp s has no single-unit capital in Latin-1, and the capital of U+00FF is U+0178, outside
  // it. Both stay as they are, so the length never changes.
  EXPECT_EQ(s.MakeUpper(), u"GR\u00DC\u00DFE \u00C0\u00FF\u00F7 ABC XYZ");
  EXPECT_EQ(s.MakeLower(), u"gr\u00FC\u00DFe \u00E0\u00FF\u00F7 abc xyz");
}

TEST(CString, TrimRemovesAsciiWhiteSpaceAndGivenCharacters) {
  EXPECT_EQ(CString(u" \t\r\n\v\fab c \t\r\n\v\f").Trim(), u"ab c");
  EXPECT_EQ(CString(u"\u00A0x\u00A0").Trim(), u"\u00A0x\u00A0");  // no-break space stays
  EXPECT_EQ(CString(u"  x  ").TrimLeft(), u"x  ");
  EXPECT_EQ(CString(u"  x  ").TrimRight(), u"  x");
  EXPECT_EQ(CString(u"   ").Trim(), u"");
  EXPECT_EQ(CString(u"xxaxx").Trim(u'x'), u"a");
  EXPECT_EQ(CString(u"xxaxx").TrimLeft(u'x'), u"axx");
  EXPECT_EQ(CString(u"xxaxx").TrimRight(u'x'), u"xxa");
  // The argument is a set of characters, not a suffix. The two zeros go and the 4 stops the
  // trimming, so the point inside survives.
  EXPECT_EQ(CString(u"0012.3400").TrimRight(u"0."), u"0012.34");
  EXPECT_EQ(CString(u"0012.3400").TrimLeft(u"0"), u"12.3400");
  EXPECT_EQ(CString(u"abc").TrimLeft(static_cast<const char16_t*>(nullptr)), u"abc");
}

TEST(CString, ReplaceAndRemoveCount) {
  CString s(u"a-b-c");
  EXPECT_EQ(s.Replace(u'-', u'+'), 2);
  EXPECT_EQ(s, u"a+b+c");
  // Replacing a character with itself counts as no replacement, although two matches exist.
  EXPECT_EQ(s.Replace(u'+', u'+'), 0);
  EXPECT_EQ(s.Replace(u'x', u'y'), 0);

  CString t(u"aaaa");
  EXPECT_EQ(t.Replace(u"aa", u"a"), 2);  // no overlap, the result is not searched again
  EXPECT_EQ(t, u"aa");
  // Each of the two matches grows to "aa". Searching the inserted text again would find new
  // matches without end.
  EXPECT_EQ(t.Replace(u"a", u"aa"), 2);
  EXPECT_EQ(t, u"aaaa");
  // A null replacement deletes the matches, whereas a null or empty search text below matches
  // nothing.
  EXPECT_EQ(t.Replace(u"a", nullptr), 4);
  EXPECT_EQ(t, u"");
  CString caption(u" Display File (%i) ");
  EXPECT_EQ(caption.Replace(u"%i", u"Not Damaged"), 1);
  EXPECT_EQ(caption, u" Display File (Not Damaged) ");
  EXPECT_EQ(caption.Replace(u"", u"x"), 0);
  EXPECT_EQ(caption.Replace(nullptr, u"x"), 0);

  CString r(u"a,b,,c");
  EXPECT_EQ(r.Remove(u','), 3);
  EXPECT_EQ(r, u"abc");
}

TEST(CString, InsertAndDeleteAnswerTheNewLength) {
  CString s(u"abc");
  EXPECT_EQ(s.Insert(1, u'X'), 4);
  EXPECT_EQ(s, u"aXbc");
  EXPECT_EQ(s.Insert(99, u"!!"), 6);
  EXPECT_EQ(s, u"aXbc!!");
  EXPECT_EQ(s.Insert(-5, u"<"), 7);
  EXPECT_EQ(s, u"<aXbc!!");
  EXPECT_EQ(s.Insert(0, nullptr), 7);
  EXPECT_EQ(s.Delete(0), 6);
  EXPECT_EQ(s, u"aXbc!!");
  EXPECT_EQ(s.Delete(4, 99), 4);
  EXPECT_EQ(s, u"aXbc");
  // The start becomes 0 and the count stays 2, so "aX" goes. As with Mid, the negative part does
  // not use up any of the count.
  EXPECT_EQ(s.Delete(-1, 2), 2);
  EXPECT_EQ(s, u"bc");
  EXPECT_EQ(s.Delete(5, 1), 2);
  EXPECT_EQ(s.Delete(0, -1), 2);
  EXPECT_EQ(s, u"bc");
}

TEST(CString, FormatUsesTheWideRules) {
  CString s;
  // In a wide format %s takes wide text and %S narrow text, whose bytes C3 A9 are read here as
  // UTF-8 for U+00E9.
  s.Format(u"%s=%04d %S", u"key", 42, "v\xC3\xA9");
  EXPECT_EQ(s, u"key=0042 v\u00E9");
  s.AppendFormat(u" [%I64d]", int64_t{-5});
  EXPECT_EQ(s, u"key=0042 v\u00E9 [-5]");
  // The argument may be the string itself: the result is built before it is assigned.
  s.Format(u"(%s)", s.c_str());
  EXPECT_EQ(s, u"(key=0042 v\u00E9 [-5])");
  s.Format(nullptr);
  EXPECT_EQ(s, u"");
}

TEST(CString, BufferAccess) {
  CString s(u"ab");
  char16_t* buffer = s.GetBuffer(8);
  buffer[0] = u'x';
  buffer[1] = u'y';
  buffer[2] = u'z';
  buffer[3] = 0;
  // Without an argument the new length is found from the terminating zero, so the caller must have
  // written one; here it stands at index 3.
  s.ReleaseBuffer();
  EXPECT_EQ(s, u"xyz");
  s.GetBuffer(4)[1] = 0;
  // With an argument the length is taken from the caller.
  s.ReleaseBuffer(1);
  EXPECT_EQ(s, u"x");
}

}  // namespace
}  // namespace ost

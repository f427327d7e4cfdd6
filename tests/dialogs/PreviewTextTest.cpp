// The preview's hand-written texts against the formats they stand for: the decimals and the
// seconds against CString::Format over a table of values at the edges of their types, the
// templates' filling and cutting, and the preview's seconds and comment texts through a dialog.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <utility>
#include <vector>

#include "dialogs/OpenFileDialog.h"
#include "dialogs/OpenFilePreview.h"
#include "dialogs/PreviewText.h"
#include "foundation/ZoneTime.h"
#include "platform/TextCodec.h"
#include "tests/support/ScriptedFileAccess.h"
#include "tests/support/screen/PinnedFonts.h"

namespace ost {
namespace {

std::string U8(const CString& s) { return Utf16ToUtf8(s.view()); }

TEST(PreviewText, DecimalsAreWhatPrintfWrites) {
  const int64_t values[] = {0, 5, -1, 9, 10, -10, 123, 99999, INT_MIN, INT_MAX, -7};
  const struct {
    const char16_t* format;
    int width;
    bool zeroPad;
  } forms[] = {{u"%d", 0, false},  {u"%2d", 2, false}, {u"%4d", 4, false},
               {u"%04d", 4, true}, {u"%06d", 6, true}, {u"%010d", 10, true}};
  for (const auto& form : forms)
    for (const int64_t v : values) {
      CString expected;
      expected.Format(form.format, static_cast<int>(v));
      EXPECT_EQ(U8(DecimalText(v, form.width, form.zeroPad)), U8(expected)) << U8(CString(form.format)) << " " << v;
    }
  std::u16string wide;
  AppendDecimal(wide, INT64_MIN);
  EXPECT_EQ(Utf16ToUtf8(wide), "-9223372036854775808");
}

TEST(PreviewText, FieldLengthsStopAtTheFirstNulOrTheFieldsEnd) {
  // Every size up to a few groups of four, the NUL at every place or none, the other characters
  // those whose lanes could be taken for a NUL (0x8000 and above, 0x0001, 0x0100).
  for (const char16_t other : {u'a', char16_t{1}, char16_t{0x100}, char16_t{0x8000}, char16_t{0xFFFF}})
    for (size_t size = 0; size <= 13; ++size)
      for (size_t nul = 0; nul <= size; ++nul) {
        std::u16string field(size, other);
        if (nul < size) field[nul] = 0;
        if (nul + 2 < size) field[nul + 2] = 0;
        size_t expected = 0;
        while (expected < size && field[expected] != 0) ++expected;
        EXPECT_EQ(FieldLength(field.data(), size), expected) << size << " " << nul << " " << int(other);
      }
}

TEST(PreviewText, SecondsAreWhatPrintfWritesOfTheQuotient) {
  for (const int32_t ms : {0, 1, 9, 10, 999, 1000, 1500, 60000, -1, -500, -1500, 123456789, INT_MAX, INT_MIN}) {
    CString expected;
    expected.Format(u"%.3lf", ms / 1000.0);
    std::u16string text;
    AppendSecondsOfMilliseconds(text, ms);
    EXPECT_EQ(Utf16ToUtf8(text), U8(expected)) << ms;
  }
}

TEST(PreviewText, DatesAndTimesAreWhatTheZoneFormatterWrites) {
  // A zone without daylight time and one with a rule (the last Sunday of March to the last of
  // October, an hour), over instants at the edges of what the conversion takes.
  TIME_ZONE_INFORMATION plain{};
  plain.Bias = -540;
  TIME_ZONE_INFORMATION daylight{};
  daylight.Bias = -60;
  daylight.DaylightBias = -60;
  daylight.DaylightDate = SYSTEMTIME{0, 3, 0, 5, 2, 0, 0, 0};
  daylight.StandardDate = SYSTEMTIME{0, 10, 0, 5, 3, 0, 0, 0};
  const int64_t instants[] = {0,          1,          -1,           951782400,    1711846799,   1711846800,
                              1729990800, 4102444799, -11644473600, -11644473601, 910692730085, 910692730086,
                              INT64_MIN,  INT64_MAX};
  for (const TIME_ZONE_INFORMATION& zone : {plain, daylight})
    for (const int64_t seconds : instants)
      for (int order = -1; order <= 5; ++order)
        for (int months = 0; months <= 2; ++months)
          for (const int ms : {0, 7, 999, 1000, -1, INT_MIN, INT_MAX}) {
            CString expected;
            FormatDateTimeText(zone, kDateYearMonthDay, order, months, seconds, ms, expected);
            CString written(u"a text longer than any date and time it is overwritten with");
            WriteDateTimeText(UtcSecondsToLocalTime(zone, seconds), order, months, ms, written);
            ASSERT_EQ(U8(written), U8(expected)) << seconds << " " << order << " " << months << " " << ms;
          }
  // Fields no conversion gives, at the ends of their type.
  const SYSTEMTIME widest{65535, 65535, 0, 65535, 65535, 65535, 65535, 0};
  CString text;
  WriteDateTimeText(widest, 0, 1, INT_MIN, text);
  EXPECT_EQ(U8(text), "65535/65535/65535 65535:65535:65535.-2147483648");
}

TEST(PreviewText, TemplatesTakeTheirArgumentsInPlaceAndAreCutAsFormatsAre) {
  const char16_t format[] = {u'<', kTemplateArgument, u'|', kTemplateArgument + 1, u'|', kTemplateArgument, u'>', 0};
  EXPECT_EQ(U8(FillTemplate(CString(format), {u"a", u"%s"})), "<a|%s|a>");
  EXPECT_EQ(U8(FillTemplate(CString(format), {u""})), "<|\xEE\x80\x81|>") << "an argument not given stays";
  EXPECT_FALSE(HoldsEachArgumentOnce(CString(format), 1));
  EXPECT_TRUE(HoldsEachArgumentOnce(CString(format), 0));

  // A text longer than a language format's output is cut to its length, a pair kept whole.
  const char16_t one[] = {kTemplateArgument, 0};
  std::u16string longText(kLangFormatLimit + 10, u'x');
  EXPECT_EQ(FillTemplate(CString(one), {longText}).GetLength(), static_cast<int>(kLangFormatLimit));
  std::u16string paired(kLangFormatLimit - 1, u'x');
  paired += u"\xD83D\xDE00";
  EXPECT_EQ(FillTemplate(CString(one), {paired}).GetLength(), static_cast<int>(kLangFormatLimit - 1));
}

TEST(PreviewText, ThePreviewShowsTheIntervalAndTheCommentsThroughItsTemplates) {
  test::UsePinnedFonts();
  COpenFileDialog dialog(true, CString(), CString(), 0, CString(), nullptr);
  dialog.OnInitDialog();
  CScriptedFileAccess reader;
  reader.header.familyCode = 0x01010002;
  reader.causeResult = kFaOk;
  reader.batchResult = kFaOk;
  reader.batch.present = 1;
  std::vector<_SFABatchComment> comments(3, _SFABatchComment{});
  comments[1].time = {1000, 0, 1000};
  std::u16string(u"second").copy(comments[1].comment, 6);
  std::u16string(u"x%sy").copy(comments[2].comment, 4);
  reader.batchComments.Set(comments);
  for (const auto& [ms, text] :
       {std::pair{1500, "1.500 sec"}, {250, "0.250 sec"}, {-500, "-0.500 sec"}, {0, "0.000 sec"}}) {
    reader.device.scanIntervalMs = ms;
    ShowReaderPreview(dialog, reader, EOpenPreview::kRecorder);
    EXPECT_EQ(U8(dialog.Texts().samplingInterval), text);
    EXPECT_EQ(U8(dialog.Texts().comment), "\r\nsecond\r\nx%sy");
  }
}

}  // namespace
}  // namespace ost

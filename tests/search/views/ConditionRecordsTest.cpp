// The condition records the Search Open view hands the search engine, judged byte for byte by
// Python's struct module, and the lot number parsing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <time.h>

#include "model/params/Conditions.h"
#include "platform/TextCodec.h"
#include "search/views/SearchConditionRecords.h"
#include "tests/support/ToolRun.h"
#include "ui/framework/FrameworkText.h"

namespace ost {
namespace {

// Prints one line per 312-byte record of the file; "tail-dirty" when a byte past the record's
// fields is not zero, "unterminated" when a text fills its array to the end.
const char* const kJudge = R"PY(
import struct, sys
data = open(sys.argv[1], 'rb').read()
assert len(data) % 312 == 0, len(data)

def text(rec, at, units):
    raw = rec[at:at + 2 * units]
    words = struct.unpack('<%dH' % units, raw)
    if 0 not in words:
        return 'unterminated'
    n = words.index(0)
    if any(words[n:]):
        return 'dirty-text'
    return raw[:2 * n].decode('utf-16-le')

for i in range(0, len(data), 312):
    rec = data[i:i + 312]
    kind, = struct.unpack_from('<I', rec, 0)
    top = (kind >> 8) & 0xFF
    if top == 1:
        zone, s, sn, sd, e, en, ed = struct.unpack_from('<iqiiqii', rec, 4)
        sf = struct.unpack_from('<6H', rec, 40)
        ef = struct.unpack_from('<6H', rec, 56)
        ex, = struct.unpack_from('<i', rec, 72)
        line = 'time zone=%d %d+%d/%d..%d+%d/%d %s %s ex=%d' % (zone, s, sn, sd, e, en, ed,
            '-'.join(map(str, sf)), '-'.join(map(str, ef)), ex)
        used = 76
    elif top == 2:
        field, = struct.unpack_from('<i', rec, 4)
        line = 'channel %d [%s]' % (field, text(rec, 8, 80))
        used = 168
    elif top == 3:
        lot, = struct.unpack_from('<i', rec, 4)
        line = 'batch 0x%x %d [%s] [%s]' % (kind, lot, text(rec, 8, 48), text(rec, 104, 104))
        used = 312
    elif top == 4:
        line = 'signin %d' % struct.unpack_from('<i', rec, 4)
        used = 8
    elif top == 5:
        line = 'batchtext [%s] [%s]' % (text(rec, 4, 24), text(rec, 52, 104))
        used = 260
    elif top == 6:
        line = 'message [%s]' % text(rec, 4, 72)
        used = 148
    else:
        line = 'kind 0x%x' % kind
        used = 4
    if any(rec[used:]):
        line += ' tail-dirty'
    print(line)
)PY";

// Carries a form through BuildConditionRecords and StoreConditionRecord into a file that Python
// decodes at fixed offsets. A shifted field therefore shows up even if the C++ code agrees with
// itself.
class ConditionRecords : public ::testing::Test {
 protected:
  // The form holds calendar fields without a zone, and the expected lines hold fixed seconds, so
  // the zone is pinned to UTC. tzset makes the C library take up the change.
  void SetUp() override {
    const char* tz = std::getenv("TZ");
    // The value is copied at once because the setenv below may invalidate the pointer. hadTz_
    // keeps an unset variable apart from one set to an empty text, so that TearDown can restore
    // either.
    savedTz_ = tz ? tz : "";
    hadTz_ = tz != nullptr;
    setenv("TZ", "UTC", 1);
    tzset();
  }
  void TearDown() override {
    if (hadTz_) setenv("TZ", savedTz_.c_str(), 1);
    else unsetenv("TZ");
    tzset();
  }
  // The judge's lines for the records the form gives.
  std::string Judge(const SFileSearchForm& form, int zoneMode = 1) {
    UFSFileSearchCond records[kMaxConditionRecords];
    // Only the first count entries are written; a form with no condition in use would give an
    // empty file.
    const int count = BuildConditionRecords(form, zoneMode, records);
    const std::string path = dir_.path().string() + "/records.bin";
    std::ofstream out(path, std::ios::binary);
    for (int i = 0; i < count; ++i) {
      uint8_t bytes[kConditionRecordSize];
      StoreConditionRecord(records[i], bytes);
      out.write(reinterpret_cast<const char*>(bytes), sizeof bytes);
    }
    // Closing flushes the stream; without it Python could read a file cut short and stop at its
    // length check.
    out.close();
    const test::CommandResult result = test::RunPython(dir_.path().string(), kJudge, {path});
    // The script exits with an error on a wrong length or a text that is not valid UTF-16, and its
    // output then explains the failure.
    EXPECT_EQ(result.status, 0) << result.output;
    return result.output;
  }
  test::TempDir dir_;
  std::string savedTz_;
  bool hadTz_ = false;
};

SFileSearchForm TimeForm(DateFields start, DateFields end, int excluded) {
  SFileSearchForm form;
  form.timeCondUse = 1;
  form.start = start;
  form.end = end;
  form.boundaryTimeExcluded = excluded;
  return form;
}

TEST_F(ConditionRecords, TimeRangesAndFields) {
  // An included end covers its whole minute: 1714559400 becomes 1714559459 and 999/1000. With
  // bounds excluded, the start gains 1/1000 and the end falls back to 1714559399 and 999/1000. The
  // date fields are stored as entered in both cases.
  const DateFields a{2024, 5, 1, 9, 15, 0};   // 1714554900
  const DateFields b{2024, 5, 1, 10, 30, 0};  // 1714559400
  struct Case {
    SFileSearchForm form;
    int zone;
    const char* expected;
  } cases[] = {
      {TimeForm(a, b, 0), 1, "time zone=1 1714554900+0/1000..1714559459+999/1000 2024-5-1-9-15-0 2024-5-1-10-30-0 ex=0\n"},
      {TimeForm(a, b, 1), 2, "time zone=2 1714554900+1/1000..1714559399+999/1000 2024-5-1-9-15-0 2024-5-1-10-30-0 ex=1\n"},
      // The start after the end: the seconds are exchanged, the fields stay as entered.
      {TimeForm(b, a, 0), 1, "time zone=1 1714554900+0/1000..1714559459+999/1000 2024-5-1-10-30-0 2024-5-1-9-15-0 ex=0\n"},
      // Past 2038: the seconds are 64-bit.
      {TimeForm(DateFields{2038, 1, 19, 3, 14, 0}, DateFields{2040, 2, 29, 23, 59, 0}, 0), 1,
       "time zone=1 2147483640+0/1000..2214172799+999/1000 2038-1-19-3-14-0 2040-2-29-23-59-0 ex=0\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(Judge(c.form, c.zone), c.expected);
}

// The records come out in a fixed order, and a kind whose use flag is not set leaves no record, as
// the missing time line shows.
TEST_F(ConditionRecords, EveryKindInOrderWithTrimmedAndCutTexts) {
  SFileSearchForm form;
  form.chCondUse = 1;
  form.chMode = kChannelComment;
  form.chNo = u"  Flow A \t";
  form.batchCondUse = 1;
  form.batchNo = u" B-17 ";
  form.lotNo = u"007";
  form.signinCondUse = 1;
  // 9 lies above the highest mode, and the record carries 5 instead.
  form.signinStatus = 9;
  form.batchTextCondUse = 1;
  // The title array has 24 units and the description array 104. One unit is kept for the
  // terminator, so 30 becomes 23 and 110 becomes 103.
  form.batchTextTitle = CString(std::u16string(30, u'T'));
  form.batchTextDescrip = CString(std::u16string(110, u'd'));
  form.messageUse = 1;
  // Trimming comes before cutting: cut first, the space would take one of the 71 places and only
  // 70 letters would remain.
  form.messageText = CString(u" " + std::u16string(80, u'm'));
  const std::string expected = "channel 2 [Flow A]\nbatch 0x301 7 [B-17] []\nsignin 5\nbatchtext [" +
                               std::string(23, 'T') + "] [" + std::string(103, 'd') + "]\nmessage [" +
                               std::string(71, 'm') + "]\n";
  EXPECT_EQ(Judge(form), expected);
}

// Name alone gives kind 0x301, comment alone 0x302 and both 0x303. With the comment alone, the lot
// is written as 0 and the name left empty although the form holds both. Channel mode 5 falls back
// to 0.
TEST_F(ConditionRecords, BatchKindsAndChannelFields) {
  struct Case {
    int name, comment, chMode;
    const char16_t* lot;
    const char* expected;
  } cases[] = {
      {1, 0, 0, u"7a", "channel 0 [x]\nbatch 0x301 -2 [N] []\n"},
      {0, 1, 1, u"7", "channel 1 [x]\nbatch 0x302 0 [] [C]\n"},
      {1, 1, 5, u"", "channel 0 [x]\nbatch 0x303 -1 [N] [C]\n"},
      {1, 1, 2, u"2147483648", "channel 2 [x]\nbatch 0x303 -2 [N] [C]\n"},
  };
  for (const Case& c : cases) {
    SFileSearchForm form;
    form.chCondUse = 1;
    form.chMode = c.chMode;
    form.chNo = u"x";
    form.batchCondUse = c.name;
    form.batchCommentCondUse = c.comment;
    form.batchNo = u"N";
    form.batchComment = u"C";
    form.lotNo = c.lot;
    EXPECT_EQ(Judge(form), c.expected);
  }
}

// Every text is far longer than its array. The judge would report "unterminated" for a text
// without its end, and a write past a field would disturb its neighbour or the zero tail.
TEST_F(ConditionRecords, TextsPastEveryFieldStayInside) {
  const CString huge(std::u16string(10000, u'z'));
  SFileSearchForm form;
  form.chCondUse = form.batchCondUse = form.batchCommentCondUse = form.batchTextCondUse = form.messageUse = 1;
  // As a lot number this text holds no digits, so it becomes -2 in the expected batch line.
  form.chNo = form.batchNo = form.lotNo = form.batchComment = huge;
  form.batchTextTitle = form.batchTextDescrip = form.messageText = huge;
  auto run = [](int n) { return std::string(static_cast<size_t>(n), 'z'); };
  EXPECT_EQ(Judge(form), "channel 0 [" + run(79) + "]\nbatch 0x303 -2 [" + run(47) + "] [" + run(103) +
                             "]\nbatchtext [" + run(23) + "] [" + run(103) + "]\nmessage [" + run(71) + "]\n");
  // A cut never leaves the first half of a surrogate pair at the end.
  SFileSearchForm pair;
  pair.batchTextCondUse = 1;
  // 22 letters and a surrogate pair make 24 units for 23 places. A plain cut would keep half the
  // pair, which Python's decoder rejects, so the whole character is dropped and 22 letters remain.
  pair.batchTextTitle = CString(std::u16string(22, u'a') + u"\U0001F600");
  EXPECT_EQ(Judge(pair), "batchtext [" + std::string(22, 'a') + "] []\n");
}

// Empty text gives -1, and anything but plain digits that fit 32 bits gives -2. Blanks are not
// trimmed here, and a typed "-1" is refused, so it cannot pass for the empty case. The run of
// twenty nines overflows even 64 bits.
TEST(LotNumber, Texts) {
  struct Case {
    const char16_t* text;
    int value;
  } cases[] = {{u"", -1},          {u"007", 7},           {u"7a", -2},         {u"2147483647", 2147483647},
               {u"2147483648", -2}, {u"99999999999999999999", -2}, {u" 7", -2}, {u"-1", -2}, {u"0", 0}};
  for (const Case& c : cases) EXPECT_EQ(ParseLotNumber(c.text), c.value) << Utf16ToUtf8(c.text);
}

TEST_F(ConditionRecords, FormAndStoredConditionsRoundTrip) {
  CFileSearchCondManager manager;
  SFileSearchForm form;
  form.folder = u"/data/run";
  form.recursive = 1;
  form.timeCondUse = 1;
  form.start = DateFields{2024, 5, 1, 9, 15, 0};
  form.end = DateFields{2024, 5, 1, 10, 30, 0};
  form.lotNo = u"12";
  form.signinStatus = 4;
  form.dualIntervalMode = 1;
  SaveConditionForm(form, manager);
  EXPECT_EQ(manager.GetStartTime(), 1714554900);
  EXPECT_EQ(manager.GetEndTime(), 1714559400);
  // Loading into a fresh form proves that the values come from the manager and not from the form
  // that was saved.
  SFileSearchForm back;
  LoadConditionForm(manager, back);
  EXPECT_EQ(back.folder, CString(u"/data/run"));
  EXPECT_EQ(back.start.hour, 9);
  EXPECT_EQ(back.end.minute, 30);
  EXPECT_EQ(back.lotNo, CString(u"12"));
  EXPECT_EQ(back.signinStatus, 4);
  EXPECT_EQ(back.dualIntervalMode, 1);
  // Fields no control offers are refused and change nothing.
  const DateFields bad[] = {{1969, 12, 31, 23, 59, 0}, {2024, 13, 1, 0, 0, 0}, {2024, 0, 1, 0, 0, 0},
                            {2024, 1, 32, 0, 0, 0},    {2024, 1, 0, 0, 0, 0},   {2024, 1, 1, 24, 0, 0},
                            {2024, 1, 1, 0, 60, 0}};
  for (const DateFields& f : bad) {
    SFileSearchForm wrong = form;
    wrong.end = f;
    // The folder is changed as well, though it is valid. That the manager keeps the old one shows
    // that the dates are checked before anything is stored.
    wrong.folder = u"/other";
    EXPECT_THROW(SaveConditionForm(wrong, manager), CGException);
    EXPECT_EQ(manager.GetFolder(), CString(u"/data/run"));
  }
}

}  // namespace
}  // namespace ost

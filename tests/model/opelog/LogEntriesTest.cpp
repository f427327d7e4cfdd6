// The entry and detail-line nodes: records kept byte for byte, the list keys, the creators with
// the object stock, the detail lines of both families, and the time texts of detail lines
// through the data document above them.
#include <gtest/gtest.h>

#include <cstring>

#include "fileaccess/opelog/DetailRecords.h"
#include "model/document/DataDoc.h"
#include "model/opelog/KtLog.h"
#include "model/opelog/TqLog.h"
#include "tests/model/opelog/OpeLogTestSupport.h"
#include "ui/framework/FrameworkText.h"
#include "ui/framework/RootMaster.h"

namespace ost {
namespace {

using test::OpeLogRecord;

// Builds operation-log entries under a plain parent node, hangs detail lines below them and checks
// the texts, keys and counts they report. A record or raw line goes in through a creator function,
// and the answers come back through CString outputs, so many checks fill the output first to tell
// "cleared" from "left alone". Entry texts can depend on the child lines, and line texts on a
// document higher up the tree, so the nodes must be linked before a text is asked for. The
// managers of the root are created before each test body runs.
class LogEntries : public ::testing::Test {
 protected:
  void SetUp() override { master_.CreateManagers(); }

  // Must stay declared before manager_, whose constructor takes its address; the reverse order of
  // destruction then also ends the child before the root.
  CGRootMaster master_;
  CGCore manager_{&master_, 1};
};

TEST_F(LogEntries, RecordsAreKeptByteForByte) {
  _SFAOperationLog r;
  std::memset(&r, 0x5A, sizeof r);  // padding included
  r.operationCode = 0x120301;
  CGTqLogVX1* entry = CreateTqLogVX1(&manager_, 7, &r);
  ASSERT_NE(entry, nullptr);
  EXPECT_STREQ(entry->GetClassDesc()->name, "CGTqLogVX1");
  // The base is compared by address: a class description is a single static object, so an equal
  // copy would not pass.
  EXPECT_EQ(entry->GetClassDesc()->base, &CGGenericLog::kClassDesc);
  EXPECT_EQ(entry->GetId(), 7);
  _SFAOperationLog back;
  entry->GetRecord(&back);
  EXPECT_EQ(std::memcmp(&back, &r, sizeof r), 0);
  EXPECT_EQ(entry->GetCode(), 0x120301);
  // 32 user units without a terminating zero are read no further.
  EXPECT_EQ(entry->GetUserNameBuffer().size(), 32u);
  CString user;
  entry->GetUserName(user);
  EXPECT_EQ(user.GetLength(), 32);

  CGKtLogKtp* zero = CreateKtLogKtp(&manager_, 8, nullptr);
  ASSERT_NE(zero, nullptr);
  // back still holds the 0x5A bytes of the first entry, so a byte that GetRecord left unwritten
  // would show up in the comparison below.
  zero->GetRecord(&back);
  _SFAOperationLog zeros;
  // Zeroed as raw memory and not by initialisation, because memcmp also looks at padding, which an
  // initialiser need not set.
  std::memset(&zeros, 0, sizeof zeros);
  EXPECT_EQ(std::memcmp(&back, &zeros, sizeof zeros), 0);
  EXPECT_EQ(CGGenericSubLog::GetErrorTableSize(), 398);
}

TEST_F(LogEntries, ListKeys) {
  // The arguments after the code are factor and number: a has factor 1 and number 5, b has factor
  // 5 and number 9.
  _SFAOperationLog a = OpeLogRecord(MakeDetailCode(1, 3, 19), 1, 5), b = OpeLogRecord(MakeDetailCode(0, 2, 0), 5, 9);
  a.time = SFATime{-10, 0, 1000};  // before 1970: the seconds compare unsigned, so it sorts late
  b.time = SFATime{1700000000, 500, 1000};
  std::u16string(u"bob").copy(a.user, 3);
  std::u16string(u"Bob").copy(b.user, 3);
  const CGTqLogVX1* x = CreateTqLogVX1(&manager_, 0, &a);
  const CGTqLogVX1* y = CreateTqLogVX1(&manager_, 0, &b);
  // The number key returns the difference itself, 5 - 9 = -4, while the other keys below give -1,
  // 0 or 1. Callers may rely on the sign alone.
  EXPECT_EQ(x->Compare(*y, kLogKeyNumber), -4);
  EXPECT_EQ(x->Compare(*y, kLogKeyTime), 1);
  EXPECT_EQ(x->Compare(*y, kLogKeyUser), 1);        // 'b' after 'B': code units, no case folding
  EXPECT_EQ(x->Compare(*y, kLogKeyFactor), -1);     // "OPERATE" before "SYSTEM"
  EXPECT_EQ(x->Compare(*y, kLogKeyOperation), -1);  // "MemStart" before "PowerOn"
  EXPECT_EQ(x->Compare(*x, kLogKeyOperation), 0);
  // 5 is not a known key, so two different entries compare as equal instead of failing.
  EXPECT_EQ(x->Compare(*y, 5), 0);
  b.time = SFATime{-10, 7, 1000};
  const CGTqLogVX1* z = CreateTqLogVX1(&manager_, 0, &b);
  EXPECT_EQ(x->Compare(*z, kLogKeyTime), -1);  // same seconds: the milliseconds decide
  int seconds = 0, ms = 0;
  x->GetTimeParts(seconds, ms);
  // The parts come back signed even though the time key compares the seconds unsigned.
  EXPECT_EQ(seconds, -10);
}

TEST_F(LogEntries, TqEntriesReadTheirDetailLines) {
  // The last argument is the batch mask: 0x0004 has bit 2 set, which GetBatchNumber below reports
  // as 3, counting from 1.
  const _SFAOperationLog r = OpeLogRecord(MakeDetailCode(1, 3, 18), 3, 1, 0x0004);
  CGTqLogVX1* entry = CreateTqLogVX1(&manager_, 0, &r);
  CreateTqSubLogVX1(entry, 0, u"SNKTOpeDetailMessage::msgNo\t7");
  CreateTqSubLogVX1(entry, 1, u"SNKTOpeDetailMessage::isMsgAppend\t0");
  CreateTqSubLogVX1(entry, 2, u"SNKTOpeDetailMessage::msgKind\t1");
  CString text;
  // The operation text is put together from the child lines, so they have to exist by now: msgNo 7
  // becomes the two digits "07" at the end.
  entry->GetOperationText(text);
  EXPECT_EQ(text, CString(u"MessageF07"));
  entry->GetFactorText(text);
  EXPECT_EQ(text, CString(u"COMMU"));
  EXPECT_EQ(entry->GetBatchNumber(), 3);
  // The code asked about is the argument, not the entry's own code, which ends in 18 here.
  EXPECT_TRUE(entry->HasBatchNumber(MakeDetailCode(1, 3, 19)));
  EXPECT_FALSE(entry->HasBatchNumber(MakeDetailCode(2, 3, 42)));
  EXPECT_EQ(entry->GetSubLineCount(), 3);
}

TEST_F(LogEntries, AnEntryFromTheStockShowsOnlyItsNewLines) {
  const _SFAOperationLog first = OpeLogRecord(MakeDetailCode(0, 0, 11), 1, 1);
  CGTqLogVX1* entry = CreateTqLogVX1(&manager_, 1, &first);
  CreateTqSubLogVX1(entry, 0, u"SNKTOpeDetailError::errNo\t5");
  CreateTqSubLogVX1(entry, 1, u"SNKTOpeDetailError::errNo\t6");
  // Disposing unlinks the entry from its parent and parks it for reuse instead of freeing it. The
  // old pointer is used below just for comparing addresses.
  entry->Dispose();
  EXPECT_EQ(manager_.GetChildCount(), 0);

  const _SFAOperationLog second = OpeLogRecord(MakeDetailCode(0, 0, 11), 1, 2);
  CGTqLogVX1* again = CreateTqLogVX1(&manager_, 9, &second);
  // The creator hands out the very object parked above, so it has to replace the id and record and
  // drop the old lines; anything it forgot would leak from the first entry into the second.
  EXPECT_EQ(again, entry);
  EXPECT_EQ(again->GetId(), 9);
  EXPECT_EQ(again->GetLogNumber(), 2);
  EXPECT_EQ(again->GetChildCount(), 0);
  CGTqSubLogVX1* line = CreateTqSubLogVX1(again, 0, u"SNKTOpeDetailError::errNo\t257");
  CString text;
  // With a line left over from before, this would read "Error5" or "Error6" instead of 257.
  again->GetOperationText(text);
  EXPECT_EQ(text, CString(u"Error257"));
  EXPECT_EQ(again->GetChildCount(), 1);
  // The old lines went back to the stock: the next line reuses one of them.
  CGTqSubLogVX1* reused = CreateTqSubLogVX1(again, 1, u"SNKTOpeDetailADCalib::unitNo\t3");
  EXPECT_NE(reused, line);
  reused->GetColumnText(text, 0);
  // A reused line has held an errNo text before, so both its display text and its line count must
  // come from the new raw text.
  EXPECT_EQ(text, CString(u"Unit\t3"));
  EXPECT_EQ(reused->GetLineCount(), 1);
}

TEST_F(LogEntries, TqDetailLines) {
  // A null record still gives an entry that can carry lines.
  CGTqLogVX1* entry = CreateTqLogVX1(&manager_, 0, nullptr);
  // The value 3 has two bits set and so gives two display lines, the second starting with a tab in
  // place of the label.
  CGTqSubLogVX1* folder = CreateTqSubLogVX1(entry, 0, u"SNKTOpeDetailSepaInit::kind\t3");
  EXPECT_STREQ(folder->GetClassDesc()->name, "CGTqSubLogVX1");
  EXPECT_EQ(folder->GetLineCount(), 2);
  CString out = u"stale";
  folder->GetLine(1, out);
  EXPECT_EQ(out, CString(u"\tRecord Channel"));
  // An index past either end empties the output, unlike an unknown column further down, which
  // leaves it untouched.
  for (int outside : {2, -1}) {
    out = u"stale";
    folder->GetLine(outside, out);
    EXPECT_EQ(out, CString()) << outside;
  }
  // Column 1 is the one-line form: tabs and line feeds each become a space, which is why two
  // spaces stand before "Record Channel" (a line feed followed by a tab).
  folder->GetColumnText(out, 1);
  EXPECT_EQ(out, CString(u"Initialize type Display Group  Record Channel"));
  out = u"kept";
  folder->GetColumnText(out, 2);
  EXPECT_EQ(out, CString(u"kept"));
  CString raw;
  GetSubLogRawText(*folder, raw);
  EXPECT_EQ(raw, CString(u"SNKTOpeDetailSepaInit::kind\t3"));

  CGTqSubLogVX1* empty = CreateTqSubLogVX1(entry, 1, nullptr);
  empty->GetColumnText(out, 0);
  EXPECT_EQ(out, CString());
  EXPECT_EQ(empty->GetLineCount(), 0);
  // A field missing from the table shows its raw text in the column but counts as no display line.
  CGTqSubLogVX1* unknown = CreateTqSubLogVX1(entry, 2, u"SNKTOpeDetailNew::field\t1");
  unknown->GetColumnText(out, 0);
  EXPECT_EQ(out, CString(u"SNKTOpeDetailNew::field\t1"));
  EXPECT_EQ(unknown->GetLineCount(), 0);
  // The sum of the display lines, 2 + 0 + 0, not the number of child nodes, which is three.
  EXPECT_EQ(entry->GetSubLineCount(), 2);
}

TEST_F(LogEntries, KtEntriesAndLines) {
  _SFAOperationLog r = OpeLogRecord(0x30004, 3);
  // Offsets count from the start of the record: the 16-bit value at 104 becomes "CH012", the one
  // at 106 "Lvl3".
  test::PutParam16(r, 104, 12);
  test::PutParam16(r, 106, 3);
  CGKtLogVX1* entry = CreateKtLogVX1(&manager_, 0, &r);
  EXPECT_STREQ(entry->GetClassDesc()->name, "CGKtLogVX1");
  CString text;
  entry->GetOperationText(text);
  EXPECT_EQ(text, CString(u"Alarm Ack[CH012/Lvl3]"));
  EXPECT_EQ(entry->GetBatchNumber(), -1);
  struct Case {
    const char16_t* raw;
    const char16_t* shown;
  };
  // Exactly one closing CR LF pair is removed. Two pairs lose just the last, and a lone CR or LF
  // stays.
  const Case cases[] = {
      {u"Set point 1\r\n", u"Set point 1"},
      {u"a\r\n\r\n", u"a\r\n"},
      {u"a\n", u"a\n"},
      {u"a\r", u"a\r"},
      {u"\r\n", u""},
  };
  for (const Case& c : cases) {
    CGKtSubLogVX1* line = CreateKtSubLogVX1(entry, 0, c.raw);
    CString col0, col1, l0, l5;
    line->GetColumnText(col0, 0);
    line->GetColumnText(col1, 1);
    line->GetLine(0, l0);
    // These lines ignore the index: 5 gives the same text as 0, where a TQ line would give an
    // empty one.
    line->GetLine(5, l5);
    EXPECT_EQ(col0, CString(c.shown));
    EXPECT_EQ(col1, CString(c.shown));
    EXPECT_EQ(l0, CString(c.shown));
    EXPECT_EQ(l5, CString(c.shown));
    EXPECT_EQ(line->GetLineCount(), 1);
    CString kept = u"kept";
    line->GetColumnText(kept, 2);
    EXPECT_EQ(kept, CString(u"kept"));
  }
  // Each of the five nodes counts as one line, even the one whose shown text is empty.
  EXPECT_EQ(entry->GetSubLineCount(), 5);

  _SFAOperationLog ktp = OpeLogRecord(3, 4, -100);
  _SFAOperationLog ktpOther = OpeLogRecord(3, 0, 500);
  const CGKtLogKtp* pc = CreateKtLogKtp(&manager_, 0, &ktp);
  const CGKtLogKtp* key = CreateKtLogKtp(&manager_, 0, &ktpOther);
  // No difference here, unlike the TQ entries: -100 against 500 gives 1, where a subtraction would
  // give -600.
  EXPECT_EQ(pc->Compare(*key, kLogKeyNumber), 1);
  pc->GetFactorText(text);
  EXPECT_EQ(text, CString(u"PC Software"));
  text = u"as passed";
  // The assignment yields ktp itself, so its address can be passed on. Code 60 has no text for
  // this class, and the caller's string must survive.
  CreateKtLogKtp(&manager_, 0, &(ktp = OpeLogRecord(60)))->GetOperationText(text);
  EXPECT_EQ(text, CString(u"as passed"));
}

TEST_F(LogEntries, DetailTimesUseTheDocumentAboveTheLine) {
  CGDataDoc doc(&master_, 0);
  doc.Script().zone = {};
  doc.Script().zone.Bias = -540;  // a zone of its own: UTC + 9 hours, no daylight time
  // A plain node between document and entry, so the document has to be searched for upwards and is
  // not simply the entry's parent.
  CGCore logs(&doc, 0);
  CGTqLogVX1* entry = CreateTqLogVX1(&logs, 0, nullptr);
  CGTqSubLogVX1* time = CreateTqSubLogVX1(entry, 0, u"SNKTOpeDetailMessage::time\t1700000000:5:1000");
  CGTqSubLogVX1* date = CreateTqSubLogVX1(entry, 1, u"SNKTOpeDetailModuleCalib::date\t1700000000");
  // Order and month style are global settings. They are saved here and put back below, and the
  // checks in between are EXPECTs, because a failing ASSERT would leave the function before the
  // restore.
  const int order = CGGetDateOrder(), style = CGGetMonthStyle();
  CGSetDateOrder(2);
  CGSetMonthStyle(1);
  CString text;
  time->GetColumnText(text, 0);
  // 1700000000 is 14 November 2023 22:13:20 UTC; nine hours more cross midnight into the 15th. The
  // 5 after the colon is the milliseconds, shown as .005.
  EXPECT_EQ(text, CString(u"Data time\t15/NOV/2023 07:13:20.005"));
  date->GetColumnText(text, 0);
  EXPECT_EQ(text, CString(u"Calibration date\t15/NOV/2023"));
  CGSetDateOrder(order);
  CGSetMonthStyle(style);
  // Without a document above, the time stays as read and the date is empty.
  CGTqLogVX1* lone = CreateTqLogVX1(&manager_, 0, nullptr);
  CreateTqSubLogVX1(lone, 0, u"SNKTOpeDetailMessage::time\t1700000000:5:1000")->GetColumnText(text, 0);
  EXPECT_EQ(text, CString(u"Data time\t1700000000:5:1000"));
}

}  // namespace
}  // namespace ost

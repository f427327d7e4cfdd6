/*
 * Checks the reading of comma files from single tokens up to whole trees. CKtTextFile is tried
 * token by token, with the code that tells what ended each one; CKtManualFile and CKtReportFile
 * are then given complete files, and the tree they build is taken over through a Detach call into
 * a unique_ptr. Shape and Records flatten such a tree into vectors, so that expectations compare
 * as plain values. The two readers treat damage differently: a broken line in a manual file
 * refuses the whole file, while a broken record in a report ends the reading and keeps what came
 * before.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/Locale.h"
#include "platform/TextCodec.h"
#include "reports/kt/KtManRptFile.h"
#include "tests/support/KtCommaFileBuilder.h"
#include "tests/support/TempFolder.h"
#include "tests/support/ToolRun.h"

namespace ost {
namespace {

using test::KtCommaFileBuilder;
using F = KtCommaFileBuilder::Fields;

// Each test reads with a locale of its choice (en-US unless it sets another) and its own folder.
class KtReaders : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder_.ok());
    // Saved before UseLocale replaces it, since TearDown restores from this field.
    saved_ = GetSystemDefaultLangID();
    UseLocale(0x0409);
  }
  void TearDown() override {
    SetSystemDefaultLangID(saved_);
    SetThreadLocale(LOCALE_USER_DEFAULT);
  }
  // Changes the system language and the thread's locale together. A test that needs another
  // language calls it before it reads a file, as names and units are decoded while reading.
  static void UseLocale(LANGID id) {
    SetSystemDefaultLangID(id);
    SetThreadLocale(LOCALE_USER_DEFAULT);
  }
  // The default name is the same on each call, so a file that must exist beside an earlier one
  // needs a name of its own.
  CString Write(const std::string& bytes, const std::string& name = "f.kmn") {
    const std::string path = folder_.path() + "/" + name;
    KtCommaFileBuilder b;
    b.Raw(bytes);
    EXPECT_TRUE(b.WriteTo(path));
    return CString(Utf8ToUtf16(path));
  }

  test::TempFolder folder_{"ktread"};
  LANGID saved_ = 0;
};

// n must not be negative: the cast would turn it into an enormous length.
std::string Many(char c, int n) { return std::string(static_cast<size_t>(n), c); }

// The number ReadToken answers tells what ended the token: 1 the end of the file, 2 a CR LF, 3 a
// comma, 4 a blank, and 0 a token that breaks the rules. In "  a b ,c" the two lead blanks are
// skipped, "a" and "b" each end at a blank, the comma that follows at once gives an empty token
// with 3, and "c" ends with the file.
TEST_F(KtReaders, TokensAndWhatEndsThem) {
  using Tokens = std::vector<std::pair<std::string, int>>;
  struct Case {
    const char* what;
    std::string bytes;
    // Expected text and code of successive reads. A list ends at its first 0, so nothing is
    // claimed about reading on after a malformed token.
    Tokens tokens;
  };
  const std::string longToken = Many('X', 2000);
  // In the buffer case 1,022 Z bytes and a comma fill 1,023 places, so "a" is the last byte of the
  // first 1,024 and "b" the first byte after them. The 2,000-byte cases check that the surplus is
  // consumed: otherwise the next token would be the remaining X bytes instead of "next".
  const Case cases[] = {
      {"comma, line end, end of file", "abc,def\r\nxyz", {{"abc", 3}, {"def", 2}, {"xyz", 1}}},
      {"blanks end a token and lead blanks are skipped", "  a b ,c", {{"a", 4}, {"b", 4}, {"", 3}, {"c", 1}}},
      {"an empty file", "", {{"", 1}}},
      {"an empty line", "\r\n", {{"", 2}, {"", 1}}},
      {"a quoted token holds commas, blanks and CR LF", "\"x, y\r\nz\" ,w\r\n", {{"x, y\r\nz", 3}, {"w", 2}, {"", 1}}},
      {"a quoted token ends the line", "\"q\"\r\n", {{"q", 2}}},
      {"a quoted token at the end of the file", "\"q\"", {{"q", 1}}},
      {"a doubled quote ends the token at the first quote", "\"a\"\"b\",c", {{"a", 0}}},
      {"a quoted token not followed by a separator", "\"a\"x", {{"a", 0}}},
      {"a quoted token followed by a lone CR", "\"a\"\rx", {{"a", 0}}},
      {"the end of the file inside quotes", "\"abc", {{"abc", 0}}},
      {"a CR without LF", "a\rb", {{"a", 0}}},
      {"a stray quote", "a\"b,c", {{"a", 0}}},
      {"tabs are ordinary characters", "a\tb,c", {{"a\tb", 3}, {"c", 1}}},
      {"a 2,000-byte token is cut and read to its end", longToken + ",next\r\n",
       {{Many('X', kKtTokenBytes), 3}, {"next", 2}}},
      {"a 2,000-byte quoted token is cut and read to its end", "\"" + longToken + "\"\r\nn",
       {{Many('X', kKtTokenBytes), 2}, {"n", 1}}},
      {"a token of exactly 1,023 bytes", Many('Y', 1023) + "\r\n", {{Many('Y', 1023), 2}}},
      {"a token across the 1,024-byte buffer", Many('Z', 1022) + ",ab,cd", {{Many('Z', 1022), 3}, {"ab", 3}, {"cd", 1}}},
  };
  for (const Case& c : cases) {
    CKtTextFile file;
    ASSERT_EQ(file.Open(Write(c.bytes)), 1) << c.what;
    // Another file is offered while the first is open. The refusal must leave the first one in
    // place, which the tokens read below confirm.
    EXPECT_EQ(file.Open(Write(c.bytes, "other")), 0) << c.what << ": a second open";
    // One string serves all reads of a case, so ReadToken has to replace its content: after "abc"
    // the second read must leave "def", not "abcdef".
    std::string token;
    for (const auto& [text, code] : c.tokens) {
      EXPECT_EQ(file.ReadToken(token), code) << c.what << " at " << text.substr(0, 20);
      // The text is compared for malformed tokens too: what stood before the break, such as "a" in
      // a"b, is still handed out.
      EXPECT_EQ(token, text) << c.what;
    }
    EXPECT_EQ(file.Close(), 1) << c.what;
    EXPECT_EQ(file.Close(), 0) << c.what;
  }
  // A read that fails (the process's own memory at address 0 reads as an I/O error).
  CKtTextFile failing;
  // Where this path cannot be opened the checks inside are passed over, so the test does not
  // depend on it.
  if (failing.Open(u"/proc/self/mem")) {
    EXPECT_EQ(failing.ReadChar(), kKtCharReadError);
    std::string token;
    EXPECT_EQ(failing.ReadToken(token), kKtTokenMalformed);
  }
  CKtTextFile missing;
  EXPECT_EQ(missing.Open(Write("", "x") + u".none"), 0);
  // On Linux a folder can be opened for reading, so a successful open call would not be enough to
  // tell it from a file.
  EXPECT_EQ(missing.Open(CString(Utf8ToUtf16(folder_.path()))), 0) << "a folder";
}

// The plain copy of one block. names and units run in parallel by channel; in a sample row the
// values start at index 2.
struct ManualBlockShape {
  std::vector<std::u16string> names;
  std::vector<std::u16string> units;
  std::vector<std::vector<std::u16string>> samples;  // date, time, values
};

// Copies the text out of the tree, so the result stays valid after the tree is deleted. A null
// root gives an empty vector, and children of another class are passed over.
std::vector<ManualBlockShape> Shape(CGCore* root) {
  std::vector<ManualBlockShape> blocks;
  for (CGCore* b = root ? root->GetFirstChild() : nullptr; b; b = b->GetNextSibling()) {
    auto* block = CGCast<CGKtManualBlock>(b);
    if (!block) continue;
    ManualBlockShape shape;
    for (int i = 0; i < block->GetChannelCount(); ++i) {
      shape.names.emplace_back(block->GetChannelName(i));
      shape.units.emplace_back(block->GetUnit(i));
    }
    for (int s = 0; s < block->GetSampleCount(); ++s) {
      const CGKtManualData* sample = block->GetSample(s);
      std::vector<std::u16string> row{sample->GetDate(), sample->GetTime()};
      // Counts by the sample's own channels, not the block's, so a sample of another width would
      // show as a row of another length.
      for (int i = 0; i < sample->GetChannelCount(); ++i) row.emplace_back(sample->GetValue(i));
      shape.samples.push_back(row);
    }
    blocks.push_back(shape);
  }
  return blocks;
}

TEST_F(KtReaders, ManualSampleFiles) {
  // Makes a new builder on each call, so the lines one case adds cannot reach the next.
  auto base = [] {
    KtCommaFileBuilder b;
    b.ManualHeader(u"Title", u"S1", u"Msg").Block({u"A", u"B"}, {u"u1", u"u2"});
    return b;
  };
  struct Case {
    const char* what;
    std::string bytes;
    int result;
    // Left at 0 for refused files, where there is no tree to count in.
    size_t blocks = 0;
  };
  // Three rules show in these rows. A date must end with a blank and a time with a comma: in "d t
  // x,1,2" the time ends with a blank, so the file is refused. The values must match the channels
  // in number. So must the units, except that a unit line holding nothing but its label is
  // accepted and leaves the units empty.
  const Case cases[] = {
      {"two blocks", test::SampleKtManualFile(), 1, 2},
      {"a block without samples", base().Bytes(), 1, 1},
      {"a file ending in an empty line", base().Sample(u"d", u"t", {u"1", u"2"}).EmptyLine().Bytes(), 0},
      {"a file without its last CR LF", base().Sample(u"d", u"t", {u"1", u"2"}).CutLastLineEnd().Bytes(), 0},
      {"text after the last line end", base().Sample(u"d", u"t", {u"1", u"2"}).Raw("junk").Bytes(), 0},
      {"a non-empty line of one token ends no block", base().Line({u"junk"}).Bytes(), 0},
      {"a sample with fewer values", base().Sample(u"d", u"t", {u"1"}).Bytes(), 0},
      {"a sample with more values", base().Sample(u"d", u"t", {u"1", u"2", u"3"}).Bytes(), 0},
      {"a sample whose date ends with a comma", base().Line({u"d", u"1", u"2"}).Bytes(), 0},
      {"a sample whose time ends with a blank", base().Raw("d t x,1,2\r\n").Bytes(), 0},
      {"units fewer than channels", KtCommaFileBuilder().ManualHeader(u"T", u"S", u"M").Block({u"A", u"B"}, {u"u"}).Bytes(), 0},
      {"units more than channels",
       KtCommaFileBuilder().ManualHeader(u"T", u"S", u"M").Block({u"A"}, {u"u", u"v"}).Bytes(), 0},
      {"a unit line alone leaves the units empty",
       KtCommaFileBuilder().ManualHeader(u"T", u"S", u"M").Line({u"CH/TAG", u"A"}).Line({u"UNIT"}).Bytes(), 1, 1},
      {"a unit line of another label",
       KtCommaFileBuilder().ManualHeader(u"T", u"S", u"M").Line({u"CH/TAG", u"A"}).Line({u"UNITS?", u"u"}).Bytes(), 1, 1},
      {"a unit line whose label is no UNIT",
       KtCommaFileBuilder().ManualHeader(u"T", u"S", u"M").Line({u"CH/TAG", u"A"}).Line({u"XX", u"u"}).Bytes(), 0},
      {"a channel line of another label",
       KtCommaFileBuilder().ManualHeader(u"T", u"S", u"M").Line({u"TAGS", u"A"}).Line({u"UNIT", u"u"}).Bytes(), 0},
      {"CH/TAGX is a channel line",
       KtCommaFileBuilder().ManualHeader(u"T", u"S", u"M").Line({u"CH/TAGX", u"A"}).Line({u"UNIT", u"u"}).Bytes(), 1, 1},
      {"a title that ends with a comma", KtCommaFileBuilder().Line({u"T", u"x"}).Bytes(), 0},
      {"a serial-number line without its label", KtCommaFileBuilder().Line({u"T"}).Line({u"S"}).Bytes(), 0},
      {"a header alone", KtCommaFileBuilder().ManualHeader(u"T", u"S", u"M").Bytes(), 0},
  };
  for (const Case& c : cases) {
    // A new reader for each file, so a title or tree from one case cannot help the next.
    CKtManualFile file;
    EXPECT_EQ(file.Read(Write(c.bytes)), c.result) << c.what;
    // Called after refused files as well; it then answers null, so a half-built tree is never
    // handed out.
    std::unique_ptr<CGCore> root(file.DetachBlocks());
    EXPECT_EQ(root != nullptr, c.result == 1) << c.what;
    if (root) {
      EXPECT_EQ(Shape(root.get()).size(), c.blocks) << c.what;
    }
  }
  CKtManualFile missing;
  EXPECT_EQ(missing.Read(Write("", "m") + u".none"), 0);
}

TEST_F(KtReaders, ManualSampleContents) {
  // The second block is opened by "CH/TAG" alone. For the third, the empty line stands in the
  // place of the channel line and "none" in that of the unit line; with neither names nor units to
  // match, the block is accepted and takes its sample.
  KtCommaFileBuilder b;
  b.ManualHeader(u"A title longer than thirty-one characters", u"SERIAL-0123456789", u"Message")
      .Block({u"TAG-001", u"A name of more than 16"}, {u"degC", u"unit^long"})
      .Sample(u"2024/03/05", u"10:00:00", {u"12.5^", u"a value of 16 chars"})
      .EndBlock()
      .Line({u"CH/TAG"})
      .Line({u"UNIT"})
      .Sample(u"2024/03/06", u"08:00:00", {})
      .EndBlock()
      .EmptyLine()
      .Line({u"none"})
      .Sample(u"d", u"t", {});
  CKtManualFile file;
  ASSERT_EQ(file.Read(Write(b.Bytes())), 1);
  // Header texts are cut, not refused, when they are too long: the title keeps 31 characters, its
  // last one here being the blank, and the serial number 16 of the 17 given, losing the final 9.
  EXPECT_EQ(std::u16string(file.GetTitle()), u"A title longer than thirty-one ");
  EXPECT_EQ(std::u16string(file.GetSerialNo()), u"SERIAL-012345678");
  EXPECT_EQ(std::u16string(file.GetFileMessage()), u"Message");
  std::unique_ptr<CGCore> root(file.DetachBlocks());
  ASSERT_TRUE(root);
  // The first call passed the tree to the caller, so the reader has nothing left to give; a second
  // owner would delete it twice.
  EXPECT_EQ(file.DetachBlocks(), nullptr);
  const std::vector<ManualBlockShape> blocks = Shape(root.get());
  ASSERT_EQ(blocks.size(), 3u);
  // Channel names keep 16 characters and units 8. In a unit "^" becomes U+FF9F and counts as one
  // of them: "unit^long" gives four letters, the sign and "lon".
  EXPECT_EQ(blocks[0].names, (std::vector<std::u16string>{u"TAG-001", u"A name of more t"}));
  EXPECT_EQ(blocks[0].units, (std::vector<std::u16string>{u"degC", u"unit\uFF9Flon"}));
  ASSERT_EQ(blocks[0].samples.size(), 1u);
  // Values keep 15 characters, so "a value of 16 chars" ends at its "c", and unlike names and
  // units they keep "^" as it stands.
  EXPECT_EQ(blocks[0].samples[0],
            (std::vector<std::u16string>{u"2024/03/05", u"10:00:00", u"12.5^", u"a value of 16 c"}));
  // "CH/TAG" alone, and an empty line, open blocks without channels.
  EXPECT_TRUE(blocks[1].names.empty());
  EXPECT_EQ(blocks[1].samples, (std::vector<std::vector<std::u16string>>{{u"2024/03/06", u"08:00:00"}}));
  EXPECT_TRUE(blocks[2].names.empty());
  EXPECT_EQ(blocks[2].samples, (std::vector<std::vector<std::u16string>>{{u"d", u"t"}}));
}

TEST_F(KtReaders, BlockLinesOfManyNames) {
  // One count at the edge, the next one, and one well past it. The 256 names T0 to T255 with their
  // commas take 30 + 360 + 780 = 1,170 bytes, so the line also runs over the 1,024-byte buffer.
  for (int names : {256, 257, 300}) {
    F tags, units, values;
    for (int i = 0; i < names; ++i) {
      tags.push_back(u"T" + Utf8ToUtf16(std::to_string(i)));
      units.push_back(u"u");
      values.push_back(u"1");
    }
    KtCommaFileBuilder b;
    b.ManualHeader(u"T", u"S", u"M").Block(tags, units).Sample(u"d", u"t", values);
    CKtManualFile file;
    // A line with too many names refuses the file; it is not shortened to the names that fit.
    EXPECT_EQ(file.Read(Write(b.Bytes())), names <= kKtMaxBlockChannels ? 1 : 0) << names;
    std::unique_ptr<CGCore> root(file.DetachBlocks());
    if (root) {
      const auto blocks = Shape(root.get());
      ASSERT_EQ(blocks.size(), 1u);
      // Reached for 256 names, whose last one is T255; the refused counts leave root null.
      EXPECT_EQ(blocks[0].names.back(), u"T255");
    }
  }
}

// One record's status words and each kind's values, channel by channel.
struct RecordShape {
  std::u16string date, time;
  std::vector<int> status;
  // Kinds by row, in the order of the file, while values is indexed by kind. Two rows of one kind
  // are therefore two entries here but share one entry there.
  std::vector<int> kinds;
  std::vector<std::vector<std::u16string>> values;  // [kind][channel]
};

// Flattens the records in tree order. A null root gives an empty vector, so a refused file and a
// report without records look alike here; callers check the root itself.
std::vector<RecordShape> Records(CGCore* root) {
  std::vector<RecordShape> out;
  for (CGCore* n = root ? root->GetFirstChild() : nullptr; n; n = n->GetNextSibling()) {
    auto* r = CGCast<CGKtReportData>(n);
    if (!r) continue;
    RecordShape s{r->GetDate(), r->GetTime(), {}, {}, {}};
    for (int c = 0; c < r->GetChannelCount(); ++c) s.status.push_back(r->GetStatus(c));
    for (int row = 0; row < r->GetRowCount(); ++row) s.kinds.push_back(r->GetRowKind(row));
    // Asks for every kind, also those the record has no row for, which come back as empty texts.
    for (int k = 0; k < kKtKindCount; ++k) {
      s.values.emplace_back();
      for (int c = 0; c < r->GetChannelCount(); ++c) s.values.back().emplace_back(r->GetValueText(k, c));
    }
    out.push_back(s);
  }
  return out;
}

TEST_F(KtReaders, ReportFiles) {
  // Varies the names while the two units stay, so base({}) is a report whose unit line has entries
  // and whose channel line has none.
  auto base = [](const F& names = {u"A", u"B"}) {
    KtCommaFileBuilder b;
    b.ReportHeader(u"Daily Report", u"2024/03/05", u"00:00:00", u"S1", u"Msg").Channels(names, {u"u", u"v"});
    return b;
  };
  // Four rows, the number a record holds; the cases below cut or misplace parts around them.
  const std::vector<KtCommaFileBuilder::Row> rows{
      {u"AVE", {u"1", u"2"}}, {u"MAX", {u"3", u"4"}}, {u"MIN", {u"5", u"6"}}, {u"SUM", {u"7", u"8"}}};
  struct Case {
    const char* what;
    std::string bytes;
    int result;
    // Counts begun records, not complete ones: a record stopped in its status line or after its
    // empty line is still in the tree.
    size_t records = 0;
  };
  // Damage up to the channel and unit lines refuses the file; damage further on ends the reading
  // with result 1. With "E", "O", "P" for two channels the comma after "O" stops it, so the second
  // record is never reached and the count is 1. With "E" alone the reading goes on and the count
  // is 2. A line "x" where the empty line before a record belongs gives 0 records.
  const Case cases[] = {
      {"three records", test::SampleKtReportFile(3), 1, 3},
      {"no records", base().Bytes(), 1, 0},
      {"no records and no last line end", base().CutLastLineEnd().Bytes(), 1, 0},
      {"a CH/TAG line without a channel", base({}).Bytes(), 0},
      {"CH/TAGX is a channel line",
       KtCommaFileBuilder().ReportHeader(u"T", u"d", u"t", u"S", u"M").Line({u"CH/TAGX", u"A"}).Line({u"U", u"u"}).Bytes(),
       1, 0},
      {"no CH/TAG line", KtCommaFileBuilder().ReportHeader(u"T", u"d", u"t", u"S", u"M").Line({u"X", u"A"}).Bytes(), 0},
      {"a title line without its start date",
       KtCommaFileBuilder().Line({u"T", u"Start"}).Line({u"Serial No.", u"S"}).Line({u"File Message", u"M"})
           .Channels({u"A"}, {u"u"}).Bytes(), 0},
      {"a file-message line without its label",
       KtCommaFileBuilder().Line({u"T", u"Start", u"d t"}).Line({u"Serial No.", u"S"}).Line({u"M"})
           .Channels({u"A"}, {u"u"}).Bytes(), 0},
      {"a malformed channel name",
       KtCommaFileBuilder().ReportHeader(u"T", u"d", u"t", u"S", u"M").Raw("CH/TAG,A,\"B\"x\r\nUNIT,u,v\r\n").Bytes(), 0},
      {"a record cut in its last row",
       base().Record(u"d1", u"t1", {u"E", u"O"}, rows).Record(u"d2", u"t2", {u"P", u"C"}, rows).CutLastLineEnd().Bytes(),
       1, 2},
      {"a record cut in its status line", base().Record(u"d1", u"t1", {u"E", u"O"}, rows).Raw("\r\nd2 t2,E").Bytes(), 1, 2},
      {"a record cut after its empty line", base().Record(u"d1", u"t1", {u"E", u"O"}, rows).EmptyLine().Bytes(), 1, 2},
      {"a record whose date ends with a comma", base().Raw("\r\nd1,t1,E,O\r\n").Bytes(), 1, 1},
      {"a comma after the last status stops the reading",
       base().Record(u"d1", u"t1", {u"E", u"O", u"P"}, rows).Record(u"d2", u"t2", {u"E", u"O"}, rows).Bytes(), 1, 1},
      {"fewer statuses than channels are accepted",
       base().Record(u"d1", u"t1", {u"E"}, rows).Record(u"d2", u"t2", {u"E", u"O"}, rows).Bytes(), 1, 2},
      {"a non-empty line before the first record", base().Line({u"x"}).Record(u"d1", u"t1", {u"E"}, rows).Bytes(), 1, 0},
  };
  for (const Case& c : cases) {
    CKtReportFile file;
    EXPECT_EQ(file.Read(Write(c.bytes, "f.kdr")), c.result) << c.what;
    std::unique_ptr<CGCore> root(file.DetachRecords());
    // An accepted report has a root even with no records under it, so null means "refused" and
    // nothing else.
    EXPECT_EQ(root != nullptr, c.result == 1) << c.what;
    if (root) {
      EXPECT_EQ(Records(root.get()).size(), c.records) << c.what;
    }
  }
}

TEST_F(KtReaders, ReportContents) {
  // The row labels are longer than the kinds they stand for: "AVERAGE", "MAXIMUM" and "INSTANT"
  // are taken as AVE, MAX and INST, while "X" matches no kind.
  KtCommaFileBuilder b;
  b.ReportHeader(u"Daily^Report", u"2024/03/05", u"00:00:00", u"S1", u"Msg")
      .Channels({u"CH^1", u"A name of more than 16", u"C"}, {u"deg^C", u"unit-long", u"u"})
      .Record(u"2024/03/05", u"01:00:00", {u"E", u"xOyB", u"EOPCB"},
              {{u"AVERAGE", {u"1^", u"2", u"3"}},
               {u"MAXIMUM", {u"4", u"5", u"6"}},
               {u"X", {u"7", u"8", u"9"}},
               {u"INSTANT", {u"10", u"11", u"12"}}})
      .Record(u"2024/03/05", u"02:00:00", {u"", u"P"},
              {{u"SUM", {u"a", u"b", u"c"}}, {u"SUM", {u"d"}}, {u"MIN", {u"e", u"f", u"g"}}})
      .Raw("INST");  // the fourth row's label meets the end of the file: the reading stops
  CKtReportFile file;
  ASSERT_EQ(file.Read(Write(b.Bytes(), "r.kdr")), 1);
  EXPECT_EQ(std::u16string(file.GetTitle()), u"Daily\uFF9FReport");
  EXPECT_EQ(std::u16string(file.GetStartDate()), u"2024/03/05");
  EXPECT_EQ(std::u16string(file.GetStartTime()), u"00:00:00");
  EXPECT_EQ(std::u16string(file.GetSerialNo()), u"S1");
  EXPECT_EQ(std::u16string(file.GetFileMessage()), u"Msg");
  ASSERT_EQ(file.GetChannelCount(), 3);
  EXPECT_EQ(std::u16string(file.GetChannelName(0)), u"CH\uFF9F1");
  // Cut to 16 characters, and the unit "unit-long" below to 8, as in manual files.
  EXPECT_EQ(std::u16string(file.GetChannelName(1)), u"A name of more t");
  EXPECT_EQ(std::u16string(file.GetUnit(0)), u"deg\uFF9FC");
  EXPECT_EQ(std::u16string(file.GetUnit(1)), u"unit-lon");
  EXPECT_EQ(std::u16string(file.GetChannelName(3)), u"");
  std::unique_ptr<CGCore> root(file.DetachRecords());
  const auto records = Records(root.get());
  ASSERT_EQ(records.size(), 2u);
  const RecordShape& r0 = records[0];
  EXPECT_EQ(r0.date, u"2024/03/05");
  EXPECT_EQ(r0.time, u"01:00:00");
  // Each known letter adds a bit: E 1, O 2, P 4, C 8, B 16. In "xOyB" the letters x and y add
  // nothing, which leaves 2 | 16 = 18; "EOPCB" sets all five, 31.
  EXPECT_EQ(r0.status, (std::vector<int>{1, 2 | 16, 31}));
  // The third row's label is unknown: it keeps its place in the order as kKtKindNone, and the INST
  // row after it is still read as the fourth.
  EXPECT_EQ(r0.kinds, (std::vector<int>{kKtKindAve, kKtKindMax, kKtKindNone, kKtKindInst}));
  EXPECT_EQ(r0.values[kKtKindAve], (std::vector<std::u16string>{u"1^", u"2", u"3"}));
  EXPECT_EQ(r0.values[kKtKindMax], (std::vector<std::u16string>{u"4", u"5", u"6"}));
  EXPECT_EQ(r0.values[kKtKindMin], (std::vector<std::u16string>{u"", u"", u""}));  // the X row keeps nothing
  EXPECT_EQ(r0.values[kKtKindInst], (std::vector<std::u16string>{u"10", u"11", u"12"}));
  // The cut record keeps what it read: a later SUM row overwrites the earlier one's values
  // channel by channel, the row never read stays AVE.
  const RecordShape& r1 = records[1];
  // Two statuses were given for three channels, the first of them empty. The third channel stays
  // at 0.
  EXPECT_EQ(r1.status, (std::vector<int>{0, 4, 0}));
  EXPECT_EQ(r1.kinds, (std::vector<int>{kKtKindSum, kKtKindSum, kKtKindMin, kKtKindAve}));
  // The second SUM row has one value, "d", for channel 0; "b" and "c" of channels 1 and 2 remain
  // from the first SUM row.
  EXPECT_EQ(r1.values[kKtKindSum], (std::vector<std::u16string>{u"d", u"b", u"c"}));
  EXPECT_EQ(r1.values[kKtKindMin], (std::vector<std::u16string>{u"e", u"f", u"g"}));
  // Needs no reader object: it goes from a path to a count, and -1 for a file that cannot be
  // opened stays apart from a real count.
  EXPECT_EQ(CKtReportFile::CountChannels(Write(b.Bytes(), "r.kdr")), 3);
  EXPECT_EQ(CKtReportFile::CountChannels(Write("", "x") + u".none"), -1);
}

// Names and units of CP932 bytes under a Japanese locale decode as Python's cp932 codec decodes
// them ("^" as U+FF9F); values keep their "^".
TEST_F(KtReaders, Cp932UnderAJapaneseLocale) {
  // Must come before the read, which decodes names and units with the locale in force.
  UseLocale(0x0411);
  const std::vector<std::string> names = {"\x93\xfa\x96\x7b", "\xb1\xb2\xb3", "\x5c\x7e^", "\x87\x40\x87\x41",
                                          "\xfa\x40\xf0\x40", "\x81\x60\x82\xa0"};
  std::string tagLine = "CH/TAG", unitLine = "UNIT", values = "2024/03/05 10:00:00";
  for (const std::string& n : names) {
    tagLine += "," + n;
    // Units are cut to four bytes and values to two and a "^", which keeps them under the lengths
    // the reader cuts at; the comparison is then about decoding alone.
    unitLine += "," + n.substr(0, 4);
    values += "," + n.substr(0, 2) + "^";
  }
  // The file is joined from raw bytes, so the texts under test are not encoded by our own code on
  // the way in.
  const std::string bytes = "\x93\xfa\x95\xf1^\r\nSerialNo.,S1\r\nFileMessage,\x83\x65\x83\x58\x83\x67\r\n" +
                            tagLine + "\r\n" + unitLine + "\r\n" + values + "\r\n";
  CKtManualFile file;
  ASSERT_EQ(file.Read(Write(bytes)), 1);
  std::unique_ptr<CGCore> root(file.DetachBlocks());
  const auto blocks = Shape(root.get());
  ASSERT_EQ(blocks.size(), 1u);
  ASSERT_EQ(blocks[0].samples.size(), 1u);

  // Python judges: each line of the program is one text as hex bytes and whether "^" becomes
  // U+FF9F; it answers the UTF-8 of the cp932 decoding.
  std::vector<std::pair<std::string, bool>> texts{{"\x93\xfa\x95\xf1^", true}, {"\x83\x65\x83\x58\x83\x67", true}};
  for (const std::string& n : names) texts.push_back({n, true});
  for (const std::string& n : names) texts.push_back({n.substr(0, 4), true});
  for (const std::string& n : names) texts.push_back({n.substr(0, 2) + "^", false});
  std::string args;
  for (const auto& [text, caret] : texts) {
    std::string hex;
    // unsigned char matters: with a signed char a byte of 0x80 or more would give a negative index
    // after the shift. Hex digits also pass through the shell without quoting.
    for (unsigned char ch : text) hex += "0123456789abcdef"[ch >> 4], hex += "0123456789abcdef"[ch & 15];
    args += " " + hex + (caret ? ":1" : ":0");
  }
  test::TempFolder py("ktpy");
  const std::string script = py.path() + "/judge.py";
  // The stream is a temporary, closed at the end of this statement, so the script is complete on
  // disk before Python starts. The doubled backslash leaves an escape for Python to resolve.
  std::ofstream(script) << "import sys\n"
                           "for a in sys.argv[1:]:\n"
                           "    h, c = a.split(':')\n"
                           "    t = bytes.fromhex(h).decode('cp932')\n"
                           "    if c == '1': t = t.replace('^', '\\uff9f')\n"
                           "    print(t.encode('utf-8').hex())\n";
  const test::CommandResult judged = test::RunCommand("/usr/bin/python3 " + script + args);
  // A missing interpreter and a text Python refuses to decode both end the test here, before an
  // empty answer could be compared.
  ASSERT_EQ(judged.status, 0);
  std::istringstream lines(judged.output);
  std::vector<std::u16string> expected;
  // Reading by words would skip an empty line; the size check below catches an answer that went
  // missing that way.
  for (std::string hex; lines >> hex;) {
    std::string utf8;
    // Turns two hex digits at a time back into one byte.
    for (size_t i = 0; i + 1 < hex.size(); i += 2) utf8 += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    expected.push_back(Utf8ToUtf16(utf8));
  }
  ASSERT_EQ(expected.size(), texts.size());
  std::vector<std::u16string> ours{file.GetTitle(), file.GetFileMessage()};
  for (const auto& n : blocks[0].names) ours.push_back(n);
  for (const auto& u : blocks[0].units) ours.push_back(u);
  // Starts at 2, past the date and the time, which are not among the texts Python was given.
  for (size_t i = 2; i < blocks[0].samples[0].size(); ++i) ours.push_back(blocks[0].samples[0][i]);
  EXPECT_EQ(ours, expected);
}

}  // namespace
}  // namespace ost

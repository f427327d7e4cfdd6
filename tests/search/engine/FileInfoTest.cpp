/*
 * These tests pin down the found-file record: a flat block of fields at fixed offsets, followed by
 * the message entries and then the channel entries. They fill a record through the setters and
 * read it back through the getters, as raw bytes or in Python, so that a mistake shared by a
 * setter and its getter still shows. The block has to be allocated before a setter has anywhere to
 * write, and the counts decide which entries can be reached. The remaining tests cover sharing one
 * block between objects, the answers without a block, duplicate detection, sort keys and time
 * fractions.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <memory>

#include "search/engine/FileInfo.h"
#include "tests/support/ToolRun.h"

namespace ost {
namespace {

struct InfoDeleter {
  void operator()(CGFileInfo* info) const { delete info; }
};
using InfoPtr = std::unique_ptr<CGFileInfo, InfoDeleter>;

// The block is sized from the counts first and the counts are written into it afterwards, because
// they are themselves fields of the record. Size and counts stay independent from then on, so a
// test can raise a count without growing the block. A failed allocation is only recorded with
// EXPECT, since a fatal gtest assertion cannot be used in a function that returns a value.
InfoPtr MakeInfo(int messages = 0, int channels = 0) {
  InfoPtr info(new CGFileInfo());
  EXPECT_EQ(info->AllocateRecord(found_record::RecordSize(messages, channels)), 1);
  info->SetMessageCount(messages);
  info->SetChannelCount(channels);
  return info;
}

// The entry is zeroed first because copy() writes no terminator. Each text is cut at 79 units,
// which leaves the last of its 80 units zero.
SFoundChannel Channel(const char16_t* name, const char16_t* tag, const char16_t* comment) {
  SFoundChannel c{};
  std::u16string_view(name).copy(c.name, 79);
  std::u16string_view(tag).copy(c.tag, 79);
  std::u16string_view(comment).copy(c.comment, 79);
  return c;
}

// Every field written through the setters lands at its offset: an independent reader of the
// dumped block (Python's struct) reads them back.
TEST(FoundRecord, FieldsSitAtTheirOffsetsAsPythonStructReadsThem) {
  InfoPtr info = MakeInfo(2, 1);
  info->SetPath(u"/data/plant/A.tsd");
  // All eight bytes differ, so a wrong offset, width or byte order changes the value that is read
  // back.
  info->SetFileTime(0x0102030405060708);
  info->SetFileKind(0x07000002);
  info->SetProcessType(1);
  info->SetDeviceType(u"KT2000");
  info->SetSerialNo(u"S1234");
  info->SetContinuation(-1);
  info->SetBatchUsed(1);
  info->SetBatchName(u"Batch");
  // The index counts from zero, so comment 2 is the third one, at 800 + 2 * 208 = 1216.
  info->SetBatchComment(2, u"third");
  info->SetTextFieldCount(3);
  info->SetTextField(1, u"T", u"X");
  info->SetLotNo(77);
  info->SetLotDigits(4);
  info->SetOrderKey(0xAABBCCDD11223344ull);
  info->SetDataCount(1000);
  info->SetFirstDataNo(-5);
  info->SetLastDataNo(994);
  info->SetStartTime(SFATime{1700000000, 250, 1000});
  info->SetStopTime(SFATime{1700000999, 0, 1});
  info->SetStartCondition(2);
  info->SetStopCondition(9);
  info->SetDamageState(1);
  info->SetSamplingInterval(1000);
  SFoundSignature sig{1, 0, u"user", u"ok", SFATime{5, 1, 2}};
  // This is the second of three entries of 152 bytes, at 7696 + 152 = 7848. It is written before
  // the signature count is set, and the output below still expects it in the block.
  info->SetSignature(sig, 1);
  info->SetSignatureCount(2);
  info->SetSeriesTag(-2);
  info->SetLoggerFamily(1);
  info->SetFenLoggerFamily(1);
  info->SetMessage(1, u"msg2");
  info->SetChannel(Channel(u"CH1", u"TAG", u"comment"), 0);

  test::TempDir dir;
  ASSERT_TRUE(dir.ok());
  const std::string path = (dir.path() / "record.bin").string();
  {
    // The enclosing braces close the stream, and so flush it, before Python opens the file.
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(info->GetRecord()), static_cast<std::streamsize>(info->GetRecordSize()));
  }
  // The '<' formats read little-endian values without padding, and text() cuts at the first zero
  // unit. The expected length follows from the layout: 8224 fixed bytes + 2 messages of 144 + 1
  // channel of 480 = 8992.
  const std::string judge = R"(
import struct, sys
b = open(sys.argv[1], 'rb').read()
def text(off, n): return b[off:off + 2 * n].decode('utf-16-le').split('\0')[0]
def i32(off): return struct.unpack_from('<i', b, off)[0]
def i64(off): return struct.unpack_from('<q', b, off)[0]
print(len(b), text(0, 260), hex(struct.unpack_from('<Q', b, 520)[0]), hex(i32(528)), i32(532), text(536, 24),
      text(584, 40), i32(664), i32(668), text(704, 48), text(800 + 2 * 208, 104), i32(1424), i32(1428),
      text(1432 + 256, 24), text(1432 + 256 + 48, 104), i32(7576), i32(7580), hex(struct.unpack_from('<Q', b, 7584)[0]),
      i32(7592), i64(7600), i64(7608), struct.unpack_from('<qii', b, 7648), struct.unpack_from('<qii', b, 7664),
      i32(7680), i32(7684), i32(7688), i32(7692), i32(7696 + 152), i32(7696 + 152 + 4), text(7696 + 152 + 8, 24),
      text(7696 + 152 + 56, 40), struct.unpack_from('<qii', b, 7696 + 152 + 136), i32(8152), i32(8156), i64(8192),
      i32(8200), i32(8204), text(8224 + 144, 72), text(8224 + 288, 80), text(8224 + 288 + 160, 80),
      text(8224 + 288 + 320, 80))
)";
  const test::CommandResult result = test::RunPython(dir.path().string(), judge, {path});
  ASSERT_EQ(result.status, 0) << result.output;
  EXPECT_EQ(result.output,
            "8992 /data/plant/A.tsd 0x102030405060708 0x7000002 1 KT2000 S1234 -1 1 Batch third 3 2 T X 77 4 "
            "0xaabbccdd11223344 1000 -5 994 (1700000000, 250, 1000) (1700000999, 0, 1) 2 9 1 1000 1 0 user ok "
            "(5, 1, 2) 2 1 -2 1 1 msg2 CH1 TAG comment\n");
}

TEST(FoundRecord, EntriesStayInsideTheRecordAndItsCounts) {
  // Without messages the first channel entry starts right after the fixed part.
  InfoPtr plain = MakeInfo(0, 1);
  plain->SetChannel(Channel(u"A", u"", u""), 0);
  EXPECT_EQ(plain->GetRecordSize(), 8224u + 480u);
  // The low byte of a UTF-16 unit comes first in the block, so a single byte is enough to find the
  // letter.
  EXPECT_EQ(plain->GetRecord()[8224], 'A');

  // Counts raised past the record's end store nothing and read nothing there.
  InfoPtr info = MakeInfo(1, 1);
  // The block holds 8224 + 144 + 480 = 8848 bytes. Message 4 would start at 8224 + 4 * 144 = 8800,
  // still inside, but would end at 8944. The check therefore has to cover the end of an entry and
  // not just its start.
  info->SetMessageCount(5);
  info->SetMessage(4, u"beyond");
  // The text is filled beforehand, so the test can tell an untouched output from one that was
  // cleared.
  CString text = u"untouched";
  info->GetMessage(4, &text);
  EXPECT_EQ(text, u"untouched");
  info->SetChannelCount(4);
  SFoundChannel out = Channel(u"keep", u"", u"");
  // Channel 2 is out of reach even if the channels are taken to begin right after the fixed part:
  // 8224 + 2 * 480 = 9184, past the 8848 bytes.
  info->SetChannel(Channel(u"far", u"", u""), 2);
  info->GetChannel(2, &out);
  EXPECT_EQ(std::u16string(out.name), u"keep");

  // A signature count above the three entries reads those three and no more.
  InfoPtr signed3 = MakeInfo();
  for (int i = 0; i < 3; ++i) signed3->SetSignature(SFoundSignature{i, i, u"u", u"t", {}}, i);
  signed3->SetSignatureCount(5);
  SFoundSignature entry{};
  entry.result = 42;
  signed3->GetSignature(2, &entry);
  EXPECT_EQ(entry.result, 2);
  entry.result = 42;
  // Without the limit of three, entry 3 would be read from 7696 + 3 * 152 = 8152, which is where
  // the signature count is stored. Other fields would then pass for a signature.
  signed3->GetSignature(3, &entry);
  EXPECT_EQ(entry.result, 42);
  signed3->SetSignatureCount(2);
  signed3->GetSignature(2, &entry);
  EXPECT_EQ(entry.result, 42) << "index 2 with a count of 2 leaves the entry untouched";

  // Texts are cut to their fields.
  info->SetMessageCount(1);
  // A message takes 144 bytes, or 72 units, and one of them is the terminator. Of the 100 letters
  // 71 remain.
  info->SetMessage(0, std::u16string(100, u'x').c_str());
  info->GetMessage(0, &text);
  EXPECT_EQ(text.GetLength(), 71);
}

TEST(FoundRecord, WithoutARecordEveryQueryGivesItsDefault) {
  CGFileInfo info;
  CString text = u"same";
  info.GetFileName(&text);
  info.GetDeviceType(&text);
  EXPECT_EQ(text, u"same");
  EXPECT_EQ(info.GetFileKind(), 0);
  EXPECT_EQ(info.GetProcessType(), -1);
  EXPECT_EQ(info.GetDamageState(), -1);
  EXPECT_EQ(info.GetSeriesTag(), -1);
  // All ones is the largest unsigned key, which is what puts a file without a record last when
  // sorting by order key.
  EXPECT_EQ(info.GetOrderKey(), ~uint64_t{0});
  info.SetPath(u"/x");  // nothing to write into
  info.GetPath(&text);
  EXPECT_EQ(text, u"same");
}

TEST(FoundRecord, SharesFreeTheRecordWithTheLastOne) {
  // These objects are held by raw pointers because each gives up its share through Dispose. A
  // smart pointer would delete them a second time.
  auto* a = new CGFileInfo();
  ASSERT_EQ(a->AllocateRecord(found_record::kFixedSize), 1);
  a->SetPath(u"/d/f.tsd");
  a->SetDuplicate(1);
  auto* b = new CGFileInfo(*a);
  CGFileInfo* c = CGFileInfo::Create();
  // The share is taken from b and not from a, so the count of 3 shows that copying and sharing
  // both join the same block. The duplicate mark set on a is visible through c as well.
  c->ShareRecord(*b);
  EXPECT_EQ(a->GetShareCount(), 3);
  EXPECT_EQ(c->IsDuplicate(), 1);
  EXPECT_EQ(c->GetRecord(), a->GetRecord());
  // The object that allocated the block goes first. The path read through c afterwards shows that
  // the block belongs to all its sharers and not to its creator.
  a->Dispose();
  b->Dispose();
  CString path;
  c->GetPath(&path);
  EXPECT_EQ(path, u"/d/f.tsd");
  EXPECT_EQ(c->GetShareCount(), 1);
  c->Dispose();  // frees the record: the sanitizer build reports a leak or a double free otherwise
  // A newly created object must carry nothing over from the disposed ones, neither a record nor
  // the duplicate mark.
  CGFileInfo* again = CGFileInfo::Create();
  EXPECT_EQ(again->GetRecord(), nullptr);
  EXPECT_EQ(again->IsDuplicate(), 0);
  delete again;
}

TEST(FoundRecord, NamesFoldersAndBackfill) {
  InfoPtr info = MakeInfo();
  struct Case {
    const char16_t* path;
    const char16_t* name;
    const char16_t* folder;
    int backfill;
  };
  // The folder keeps its trailing slash, and a path without a slash is all name with an empty
  // folder. Backfill goes by the whole extension without regard to case, so ".TseF" counts and
  // ".TSE" does not.
  const Case cases[] = {
      {u"/data/A.tsef", u"A.tsef", u"/data/", 1},
      {u"/data/A.TseF", u"A.TseF", u"/data/", 1},
      {u"/data/A.TSE", u"A.TSE", u"/data/", 0},
      {u"noslash.tsd", u"noslash.tsd", u"", 0},
  };
  for (const Case& c : cases) {
    info->SetPath(c.path);
    CString name, folder;
    info->GetFileName(&name);
    info->GetFolder(&folder);
    EXPECT_EQ(name, c.name);
    EXPECT_EQ(folder, c.folder);
    EXPECT_EQ(info->IsBackfill(), c.backfill) << std::string(name.GetLength(), ' ');
  }
}

TEST(FoundRecord, SameDataNeedsTheSameRecordingAndStretch) {
  // Recording start and file kind are the same in every record made here, so a differing result
  // can only come from the arguments.
  auto make = [](int continuation, int64_t first, int64_t last, uint8_t headerByte, const char16_t* serial) {
    InfoPtr info = MakeInfo();
    info->SetContinuation(continuation);
    info->SetFirstDataNo(first);
    info->SetLastDataNo(last);
    uint8_t header[16] = {};
    header[0] = headerByte;
    info->SetHeaderTime(header);
    uint8_t start[16] = {9};
    info->SetRecordingStart(start);
    info->SetFileKind(2);
    info->SetSerialNo(serial);
    return info;
  };
  InfoPtr a = make(-1, 1, 100, 0, u"S1");
  EXPECT_EQ(a->IsSameData(*make(-1, 1, 100, 0, u"S1")), 1);
  EXPECT_EQ(a->IsSameData(*make(-1, 1, 100, 0, u"S2")), 0) << "another serial number";
  EXPECT_EQ(a->IsSameData(*make(-1, 1, 101, 0, u"S1")), 0) << "another stretch";
  EXPECT_EQ(make(0, 1, 100, 0, u"S1")->IsSameData(*make(0, 1, 100, 0, u"S1")), 0) << "chained, zero header time";
  // For chained recordings the header time decides and the data numbers do not: 1 to 100 and 5 to
  // 9 still match. With continuation -1 a changed last number, 101 for 100, is enough to tell two
  // files apart.
  EXPECT_EQ(make(1, 1, 100, 7, u"S1")->IsSameData(*make(1, 5, 9, 7, u"S1")), 1) << "chained, same header time";
  // The copy points at the same block, so all its fields are equal. Only the identity of the block
  // can tell this case from a real duplicate.
  CGFileInfo sharer(*a);
  EXPECT_EQ(a->IsSameData(sharer), 0) << "one record is not a duplicate of itself";
}

TEST(FoundRecord, SortKeys) {
  InfoPtr a = MakeInfo();
  InfoPtr b = MakeInfo();
  // Both lambdas serve the whole test: cmp captures by reference and sees each later change to a
  // and b, and sign reduces the result because just its sign is checked.
  auto cmp = [&](int key) { return a->CompareTo(*b, key, 0); };
  auto sign = [](int v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); };

  a->SetPath(u"/d/alpha.tsd");
  b->SetPath(u"/e/BETA.tsd");
  EXPECT_EQ(sign(cmp(kSortFileName)), -1) << "names ignore case and folders";

  // Kind: display data after event data, both ways; same kinds equal.
  a->SetFileKind(2);
  b->SetFileKind(1);
  EXPECT_EQ(sign(cmp(kSortKind)), 1);
  EXPECT_EQ(sign(b->CompareTo(*a, kSortKind, 0)), -1);
  b->SetFileKind(2);
  EXPECT_EQ(sign(cmp(kSortKind)), 0);

  // Batch: without batch information first; two without equal; then name, lot, digits.
  a->SetBatchUsed(0);
  b->SetBatchUsed(1);
  b->SetBatchName(u"A");
  EXPECT_EQ(sign(cmp(kSortBatch)), -1);
  b->SetBatchUsed(0);
  EXPECT_EQ(sign(cmp(kSortBatch)), 0);
  a->SetBatchUsed(1);
  b->SetBatchUsed(1);
  a->SetBatchName(u"a");
  a->SetLotNo(2);
  b->SetLotNo(1);
  // "a" and "A" are equal without case, so the comparison moves on to the lot numbers, and 2 comes
  // after 1.
  EXPECT_EQ(sign(cmp(kSortBatch)), 1);
  a->SetBatchComment(1, u"x");
  b->SetBatchComment(1, u"Y");
  // Index 1 is the second comment. Without case x comes before y, whereas plain code units would
  // put 'Y' before 'x' and turn the result round.
  EXPECT_EQ(sign(cmp(kSortBatchComment2)), -1);

  // Signatures: a missing entry sorts first, two missing are equal.
  a->SetSignatureCount(0);
  b->SetSignatureCount(1);
  b->SetSignature(SFoundSignature{0, 1, u"bob", u"", {}}, 0);
  EXPECT_EQ(sign(cmp(kSortSignature1Result)), -1);
  EXPECT_EQ(sign(cmp(kSortSignature1User)), -1);
  EXPECT_EQ(sign(cmp(kSortSignature2Result)), 0);
  a->SetSignatureCount(1);
  a->SetSignature(SFoundSignature{0, 0, u"Carl", u"", {}}, 0);
  EXPECT_EQ(sign(cmp(kSortSignature1Result)), -1);
  EXPECT_EQ(sign(cmp(kSortSignature1User)), 1);

  // The order key is unsigned, and a file without a record counts as all ones: last.
  a->SetOrderKey(~uint64_t{0} - 1);
  b->SetOrderKey(1);
  // Read as signed, the key of a would be -2 and would sort before 1.
  EXPECT_EQ(sign(cmp(kSortOrderKey)), 1);
  CGFileInfo none;
  EXPECT_EQ(sign(a->CompareTo(none, kSortOrderKey, 0)), -1);
  EXPECT_EQ(sign(none.CompareTo(*a, kSortOrderKey, 0)), 1);

  // Times compare exactly; keys 18, 19 and unknown ones are equal.
  a->SetStartTime(SFATime{10, 1, 2});
  b->SetStartTime(SFATime{10, 499, 1000});
  // 1/2 s is later than 499/1000 s. Comparing the numerators alone, 1 with 499, would give the
  // opposite order.
  EXPECT_EQ(sign(cmp(kSortStartTime)), 1);
  EXPECT_EQ(cmp(18), 0);
  EXPECT_EQ(cmp(19), 0);
  EXPECT_EQ(cmp(99), 0);
}

TEST(FoundRecord, MillisecondDenominator) {
  struct Case {
    SFATime in;
    SFATime out;
  };
  // The factor is 1000 / denominator in whole numbers, and the numerator is multiplied by it. 1/2
  // has the factor 500 and becomes 500/1000, while 999/3000 has the factor 0 and loses its
  // fraction. The seconds stay as they are.
  const Case cases[] = {
      {{5, 1, 2}, {5, 500, 1000}},
      {{5, 3, 1000}, {5, 3, 1000}},
      {{5, 7, 0}, {5, 7, 0}},          // a zero denominator is left alone
      {{5, 999, 3000}, {5, 0, 1000}},  // whole-number division of 1000 by the denominator
  };
  for (const Case& c : cases) {
    SFATime t = c.in;
    SetMillisecondDenominator(t);
    EXPECT_EQ(t.seconds, c.out.seconds);
    EXPECT_EQ(t.numerator, c.out.numerator);
    EXPECT_EQ(t.denominator, c.out.denominator);
  }
}

}  // namespace
}  // namespace ost

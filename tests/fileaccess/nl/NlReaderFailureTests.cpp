// NL files that lack blocks, are cut, damaged or hostile: each answers with its result code or a
// bounded answer, never reads past its data, and never sizes anything by an unchecked count.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>

#include "fileaccess/blocks/BlockInput.h"
#include "fileaccess/blocks/nl/NlBlockFactory.h"
#include "platform/CFile.h"
#include "platform/TextCodec.h"
#include "tests/fileaccess/nl/NlTestSupport.h"
#include "tests/support/TempFolder.h"

namespace ost {
namespace {

using test::BlockSpec;
using test::NlFileSpec;
using test::Text;

// True selects the big-endian layout, so a test that patches raw bytes of the built file can rely
// on one byte order. Min/max data is left at its default.
NlFileSpec Realistic() { return test::RealisticNlFile(true); }

// The top-level block (or a child at any depth) with the id.
BlockSpec* Find(std::vector<BlockSpec>& blocks, uint32_t id) {
  // Depth first: a block is compared before its children, and those before its next sibling, so of
  // several blocks with one id the first in file order is found. The pointer leads into the
  // caller's own vectors and goes stale once the vector holding that block is resized.
  for (BlockSpec& b : blocks) {
    if (b.id == id) return &b;
    if (BlockSpec* c = Find(b.children, id)) return c;
  }
  return nullptr;
}

// The realistic file with one of its blocks changed by `edit`.
std::vector<uint8_t> Edited(uint32_t id, const std::function<void(BlockSpec&)>& edit, NlFileSpec spec = Realistic()) {
  // The description is turned into blocks first and patched afterwards, so an edit can make a body
  // that no NlFileSpec describes, such as one cut in the middle of a field.
  std::vector<BlockSpec> blocks = test::NlFileBlocks(spec);
  BlockSpec* b = Find(blocks, id);
  // An id that is not in the file fails the test here but does not end it: the file is then built
  // unedited, and the checks that follow may fail as a consequence.
  EXPECT_NE(b, nullptr);
  if (b) edit(*b);
  return test::BlockFileBuilder(spec.big).Build(blocks);
}

// --- opening ---------------------------------------------------------------------------------

TEST(NlReaderOpen, EmptyStrayAndCutFiles) {
  int32_t r = 0;
  test::OpenNl(std::vector<uint8_t>{}, &r);
  EXPECT_EQ(r, kFaReadFailure);
  test::OpenNl(std::vector<uint8_t>(23, 0x41), &r);
  EXPECT_EQ(r, kFaReadFailure);
  std::vector<uint8_t> file = test::BuildNlFile(Realistic());
  std::vector<uint8_t> stray = file;
  // Ten extra bytes after the last block still let the file open, while a single byte missing at
  // the end does not, as the loop below shows.
  stray.insert(stray.end(), 10, 0xEE);
  test::OpenNl(stray, &r);
  EXPECT_EQ(r, kFaOk);
  // The braced list needs one element type to be deduced, hence size_t{100} beside file.size() -
  // 1. The cuts run from one byte short of the whole file down to 30 bytes, so the data ends both
  // in the last block and near the start.
  for (size_t cut : {file.size() - 1, file.size() - 9, size_t{100}, size_t{30}}) {
    test::OpenNl(std::vector<uint8_t>(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(cut)), &r);
    EXPECT_EQ(r, kFaReadFailure) << cut;
  }
}

// Each row raises the version of one block only, so a refusal can only come from that block. The
// bound depends on the id: 0x03000200 is refused at 0x01010101, while 0x03000300 is tested at
// 0x01020101. When a bound is raised, its row here has to move with it.
TEST(NlReaderOpen, AVersionAboveItsClassBoundFailsWithOne) {
  const struct {
    uint32_t id, version;
  } rows[] = {{0x03000200, 0x01010101}, {0x03000300, 0x01020101}, {0x03003100, 0x01010101}, {0x02002300, 0x01030101},
              {0x02006300, 0x01030101}, {0x03000500, 0x01010101}, {0x03000400, 0x01020101}, {0x02005300, 0x01020101},
              {0x02006200, 0x01030101}, {0x02006100, 0x01010101}, {0x02005100, 0x01010101}, {0x02002100, 0x01010101}};
  for (const auto& row : rows) {
    int32_t r = 0;
    test::OpenNl(Edited(row.id, [&](BlockSpec& b) { b.version = row.version; }), &r);
    EXPECT_EQ(r, kFaNotSupported) << std::hex << row.id;
  }
}

// A scrambled block fails the opening itself, with a code different from the one for a version
// that is too high and from the one for a cut file, so callers can tell the three apart.
TEST(NlReaderOpen, AScrambledBlockCannotBeDecoded) {
  int32_t r = 0;
  test::OpenNl(Edited(0x03003100, [](BlockSpec& b) { b.scrambled = true; }), &r);
  EXPECT_EQ(r, kFaBadArgument);
}

// A wrong body checksum does not stop the opening. It shows only as damageState 1, a field that is
// 0 for an undamaged file, so a caller has to ask for the device information to learn of it.
TEST(NlReaderOpen, ACrcMismatchOnlyMarksTheFileDamaged) {
  int32_t r = 0;
  auto reader = test::OpenNl(Edited(0x03000300, [](BlockSpec& b) { b.badBodyCrc = true; }), &r);
  ASSERT_EQ(r, kFaOk);
  _SFADeviceInfo d;
  ASSERT_EQ(reader->GetDeviceInfo(&d), kFaOk);
  EXPECT_EQ(d.damageState, 1);
  // A reader on which Open was never called refuses with kFaBadArgument. d still holds the earlier
  // answer at this point, so only the result code is looked at.
  CNLFileAccess fresh;
  EXPECT_EQ(fresh.GetDeviceInfo(&d), kFaBadArgument);
}

TEST(NlReaderOpen, AFileThatShrinksWhileItIsReadEnds) {
  // The length is taken once when reading starts; a file cut meanwhile gives short reads that
  // end the read with a failure instead of a loop.
  test::TempFolder folder("nl_shrink");
  ASSERT_TRUE(folder.ok());
  const std::string path = folder.path() + "/shrinking.nld";
  const std::vector<uint8_t> file = test::BuildNlFile(Realistic());
  ASSERT_TRUE(test::WriteFile(path.c_str(), file));
  CFile f;
  // The handle stays open with sharing allowed, because resize_file below has to change the file
  // while input is still using it.
  ASSERT_TRUE(f.Open(Utf8ToUtf16(path).c_str(), CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary));
  CFileBlockInput input(f);
  // The file is halved only once input exists. Done earlier, this would be just another file that
  // was already short when reading began.
  std::filesystem::resize_file(path, file.size() / 2);
  std::vector<std::unique_ptr<CFileBlock>> blocks;
  int32_t damage = 0;
  // Only success is ruled out, not one particular failure, and the call has to return at all: a
  // loop waiting for the missing bytes would hang here.
  EXPECT_NE(ReadBlockSequence(input, GetNlBlockFactory(), blocks, damage), kBlockOk);
  // The reader reads the file to its end, whatever its length was, then parses the bytes.
  CNLFileAccess reader;
  EXPECT_EQ(reader.Open(Utf8ToUtf16(path).c_str()), kFaReadFailure);
}

// --- missing blocks --------------------------------------------------------------------------

TEST(NlReaderMissing, EachOperationNeedsItsBlocks) {
  // Builds the realistic file after drop has taken something out of its description, and hands
  // back the reader. The check inside states the rule for all the cases below: a missing block
  // does not fail Open, it fails the operations that need that block.
  const auto without = [](const std::function<void(NlFileSpec&)>& drop) {
    NlFileSpec s = Realistic();
    drop(s);
    int32_t r = 0;
    auto reader = test::OpenNl(s, &r);
    EXPECT_EQ(r, kFaOk);
    return reader;
  };
  _SFADeviceInfo d;
  _SFAFileHeader h;
  auto noFileInfo = without([](NlFileSpec& s) { s.fileInfo = false; });
  EXPECT_EQ(noFileInfo->GetDeviceInfo(&d), kFaBadArgument);
  EXPECT_EQ(noFileInfo->GetFileHeader(&h), kFaBadArgument);
  auto noStartStop = without([](NlFileSpec& s) { s.startStop.reset(); });
  _SFAStartStopCause cause;
  _SFAStartStopTimes times;
  EXPECT_EQ(noStartStop->GetDeviceInfo(&d), kFaBadArgument);
  EXPECT_EQ(noStartStop->GetFileHeader(&h), kFaBadArgument);
  EXPECT_EQ(noStartStop->GetStartStopCause(&cause), kFaBadArgument);
  EXPECT_EQ(noStartStop->GetStartStopTimes(&times), kFaBadArgument);
  auto noLink = without([](NlFileSpec& s) { s.link.reset(); });
  EXPECT_EQ(noLink->GetFileHeader(&h), kFaBadArgument);
  // The link block matters to the file header only, so the same reader still gives its device
  // information.
  EXPECT_EQ(noLink->GetDeviceInfo(&d), kFaOk);

  // Without the time zone: the model, message, count and interval are filled, and the display kind.
  auto noZone = without([](NlFileSpec& s) { s.timeZone = false; });
  EXPECT_EQ(noZone->GetDeviceInfo(&d), kFaBadArgument);
  EXPECT_EQ(Text(d.modelName), u"Zize Zuvovov Aradurad");
  EXPECT_EQ(Text(d.fileMessage), u"Boiler house logger");
  EXPECT_EQ(d.dataCount, 12);
  EXPECT_EQ(d.scanIntervalMs, 500);
  EXPECT_EQ(d.displayKind, 4);
  _SFATimeZone zone;
  EXPECT_EQ(noZone->GetTimeZone(&zone), kFaBadArgument);

  auto noData = without([](NlFileSpec& s) { s.dataBlock = false; });
  _SFAChannelCounts counts;
  _SFAChannelInfo info;
  _SFAMessageInfo m;
  _SFAImageInfo image;
  uint8_t values[16];
  uint16_t codes[16];
  SFATime scanTimes[4];
  int32_t read = 0;
  EXPECT_EQ(noData->GetDeviceInfo(&d), kFaBadArgument);
  EXPECT_EQ(noData->GetChannelCounts(&counts), kFaBadArgument);
  EXPECT_EQ(noData->ReadChannelValues(0, 0, 1, values, &read), kFaBadArgument);
  EXPECT_EQ(noData->ReadStatusCodes(0, 0, 1, codes, &read), kFaBadArgument);
  EXPECT_EQ(noData->ReadChannelStatusKinds(0, 0, 1, values, &read), kFaBadArgument);
  EXPECT_EQ(noData->ReadScanTimes(0, 1, scanTimes, &read), kFaBadArgument);
  EXPECT_EQ(noData->GetChannelInfo(2, &info), kFaBadArgument);
  EXPECT_EQ(Text(info.name), u"CHA005");  // the kind and name come before the data is needed
  EXPECT_EQ(noData->GetMessage(1, &m), kFaBadArgument);
  // Message 1 is the one with a user, and a user makes the cause 8. Both are already in the record
  // when the call fails for want of the data block.
  EXPECT_EQ(Text(m.user), u"alice");
  EXPECT_EQ(m.cause, 8);
  EXPECT_EQ(noData->GetImage(0, &image), kFaIndexOutOfRange);

  auto noChannels = without([](NlFileSpec& s) { s.channelsBlock = false; });
  EXPECT_EQ(noChannels->GetChannelInfo(0, &info), kFaBadArgument);
  // The samples are then read by data entry.
  EXPECT_EQ(noChannels->ReadChannelStatusKinds(0, 0, 2, values, &read), kFaOk);
  EXPECT_EQ(read, 2);

  auto noMarks = without([](NlFileSpec& s) { s.messages.reset(); });
  int32_t n = -1;
  // No messages block means zero messages and success, unlike the file comments below, whose count
  // fails without their block. n starts at -1 so that the 0 must have been written by the call.
  EXPECT_EQ(noMarks->GetMessageCount(&n), kFaOk);
  EXPECT_EQ(n, 0);
  EXPECT_EQ(noMarks->GetMessage(0, &m), kFaIndexOutOfRange);
  // The codes for a negative index depend on the messages block. With it, GetMessage(-1) gives
  // kFaIndexOutOfRange and GetImage(-1) gives kFaNotSupported; without it, both give
  // kFaBadArgument. Index 0 is out of range either way for images.
  EXPECT_EQ(noMarks->GetMessage(-1, &m), kFaBadArgument);
  EXPECT_EQ(noMarks->GetImage(-1, &image), kFaBadArgument);
  EXPECT_EQ(noMarks->ReadImageData(-1, 4, values), kFaBadArgument);

  auto noComments = without([](NlFileSpec& s) { s.comments.reset(); });
  _SFAFileComment comment;
  EXPECT_EQ(noComments->GetFileCommentCount(&n), kFaBadArgument);
  EXPECT_EQ(noComments->GetFileComment(0, &comment), kFaBadArgument);
}

TEST(NlReaderMissing, WithoutBatchDataTheRecordsAreClearedAndTheCountsMinusOne) {
  NlFileSpec s = Realistic();
  s.batch.reset();
  auto reader = test::OpenNl(s);
  _SFABatchInfo b;
  // The record is filled with a pattern first, so the zeros and the empty name checked below must
  // have been written by GetBatchInfo.
  std::memset(&b, 0x5A, sizeof b);
  EXPECT_EQ(reader->GetBatchInfo(&b), kFaOk);
  EXPECT_EQ(b.present, 0);
  EXPECT_EQ(b.lotNumber, 0);
  EXPECT_EQ(Text(b.batchName), u"");
  int32_t n = 0;
  EXPECT_EQ(reader->GetBatchCommentCount(&n), kFaOk);
  // The count is -1 and not 0, although the call succeeds. A caller that sizes a buffer by it has
  // to look at the sign first.
  EXPECT_EQ(n, -1);
  EXPECT_EQ(reader->GetTextFieldCount(&n), kFaOk);
  EXPECT_EQ(n, -1);
  _SFABatchComment c;
  _SFATextField f;
  EXPECT_EQ(reader->GetBatchComment(0, &c), kFaOk);
  // Index 30 lies beyond the 24 text fields of the full file, yet it succeeds: without batch data
  // the index is not held against a range.
  EXPECT_EQ(reader->GetTextField(30, &f), kFaOk);
}

TEST(NlReaderMissing, WithoutGroupsOneDefaultGroupOfAtMostTwentyChannels) {
  NlFileSpec s = Realistic();
  s.groups.reset();
  // Copies channel 0 until there are 25 channels, five more than the default group takes. The key
  // is made from the size before the push, so starting from 5 channels the copies get the numbers
  // 105 to 124, each different.
  while (s.channels.size() < 25) {
    test::NlChannelSpec c = s.channels[0];
    c.key = {1, static_cast<uint16_t>(100 + s.channels.size())};
    s.channels.push_back(c);
  }
  auto reader = test::OpenNl(s);
  int32_t n = 0;
  EXPECT_EQ(reader->GetGroupCount(&n), kFaOk);
  EXPECT_EQ(n, 1);
  _SFAGroupInfo g;
  ASSERT_EQ(reader->GetGroupInfo(0, &g), kFaOk);
  EXPECT_EQ(g.groupNumber, 1);
  EXPECT_EQ(g.present, 1);
  EXPECT_EQ(Text(g.name), u"GROUP 1");
  EXPECT_EQ(g.channelCount, 20);
  _SFAGroupChannelInfo place;
  EXPECT_EQ(reader->GetGroupChannel(0, 0, &place), kFaOk);
  EXPECT_EQ(place.channelNumber, 0);
  // With neither groups nor channels the default group still exists, but it is empty.
  s.channelsBlock = false;
  ASSERT_EQ(test::OpenNl(s)->GetGroupInfo(0, &g), kFaOk);
  EXPECT_EQ(g.channelCount, 0);
}

// --- damaged and hostile bodies --------------------------------------------------------------

TEST(NlReaderBodies, FixedBodiesShorterThanTheirFields) {
  // Makes an edit that cuts a body to n bytes. The inner lambda copies n because it is called
  // after the outer one has returned. resize would pad with zeros if n were larger than the body,
  // so n must stay below the full length.
  const auto cut = [](size_t n) { return [n](BlockSpec& b) { b.data.resize(n); }; };
  _SFABatchInfo batch;
  _SFAFileHeader h;
  _SFAFileComment comment;
  _SFAChannelInfo info;
  _SFAMessageInfo m;
  _SFAGroupChannelInfo place;
  int32_t n = 0;
  EXPECT_EQ(test::OpenNl(Edited(0x03003100, cut(100)))->GetBatchInfo(&batch), kFaBadArgument);
  EXPECT_EQ(batch.present, 0);
  auto shortLink = test::OpenNl(Edited(0x03000200, cut(33)));
  EXPECT_EQ(shortLink->GetFileHeader(&h), kFaBadArgument);
  EXPECT_EQ(h.linkFlag, -1);
  // Eight comments of 328 bytes make 2624 bytes, so this body is one byte short. The whole block
  // is then refused, even comment 0, whose own bytes are all there.
  auto shortComments = test::OpenNl(Edited(0x03000300, cut(8 * 328 - 1)));
  EXPECT_EQ(shortComments->GetFileCommentCount(&n), kFaBadArgument);
  EXPECT_EQ(shortComments->GetFileComment(0, &comment), kFaBadArgument);
  EXPECT_EQ(test::OpenNl(Edited(0x03000500, cut(119)))->GetChannelInfo(0, &info), kFaBadArgument);
  EXPECT_EQ(test::OpenNl(Edited(0x02006300, cut(7)))->GetChannelInfo(0, &info), kFaBadArgument);
  EXPECT_EQ(test::OpenNl(Edited(0x02002300, cut(171)))->GetMessage(0, &m), kFaBadArgument);
  // Group channel records that the body does not wholly hold are not there.
  EXPECT_EQ(test::OpenNl(Edited(0x03000400, cut(247)))->GetGroupChannel(0, 0, &place), kFaIndexOutOfRange);
  EXPECT_EQ(test::OpenNl(Edited(0x03000400, cut(0)))->GetGroupChannel(0, 0, &place), kFaIndexOutOfRange);
  // A group without its information ends the search for a group number.
  _SFAGroupInfo g;
  // Find returns the first 0x02005300, which belongs to the first group, while index 2 asks for
  // number 3, the second group. The search fails at the cut block before it gets to the group
  // wanted.
  EXPECT_EQ(test::OpenNl(Edited(0x02005300, cut(10)))->GetGroupInfo(2, &g), kFaBadArgument);
}

TEST(NlReaderBodies, TextsEndAtTheirFields) {
  NlFileSpec s = Realistic();
  (*s.messages)[3].user = std::string(24, 'U');  // fills its field: no NUL
  (*s.messages)[3].text = std::string(68, 'T');
  s.batch->name = std::string(200, 'N');
  auto reader = test::OpenNl(Edited(
      0x03003100, [](BlockSpec& b) { b.data.pop_back(); }, s));  // the name's NUL
  _SFAMessageInfo m;
  ASSERT_EQ(reader->GetMessage(3, &m), kFaOk);
  EXPECT_EQ(Text(m.user), std::u16string(24, u'U'));
  EXPECT_EQ(Text(m.text), std::u16string(68, u'T'));
  _SFABatchInfo b;
  ASSERT_EQ(reader->GetBatchInfo(&b), kFaOk);
  EXPECT_EQ(Text(b.batchName), std::u16string(47, u'N'));  // cut to the record's field
  // A string area whose last text lacks its NUL still ends at the body.
  auto open = test::OpenNl(Edited(0x02006300, [](BlockSpec& b) {
    b.data.resize(8);
    // The length 22 has to be given, since a string made from the bare literal would stop at the
    // first NUL. It counts 5 for unit, 8 for comment, each with its NUL, and 9 for the tag, and so
    // leaves out the literal's closing NUL.
    for (char ch : std::string("unit\0comment\0TAGTAGTAG", 22)) b.data.push_back(static_cast<uint8_t>(ch));
  }));
  _SFAChannelInfo info;
  ASSERT_EQ(open->GetChannelInfo(0, &info), kFaOk);
  EXPECT_EQ(Text(info.tag), u"TAGTAGTAG");
}

TEST(NlReaderBodies, ARecordSizeOfZeroHoldsNoScans) {
  auto reader = test::OpenNl(Edited(0x02007600, [](BlockSpec& b) {
    // The record size field at offset 4, in the file's (big-endian) order.
    b.data[4] = b.data[5] = b.data[6] = b.data[7] = 0;
  }));
  uint8_t values[64];
  SFATime times[4];
  int32_t read = 0, n = -1;
  // With a record size of zero no number of scans can be got by dividing by it. Scan 0 is
  // therefore already out of range for both reads, while the alarm count, having no scans to
  // compare, succeeds with 0.
  EXPECT_EQ(reader->ReadChannelValues(0, 0, 4, values, &read), kFaIndexOutOfRange);
  EXPECT_EQ(reader->ReadScanTimes(0, 4, times, &read), kFaIndexOutOfRange);
  EXPECT_EQ(reader->GetAlarmCount(&n), kFaOk);
  EXPECT_EQ(n, 0);
}

TEST(NlReaderBodies, AScanCountFarBeyondTheScansHeld) {
  NlFileSpec s = Realistic();
  // data.scans is the count the file states, recordedScans the number of scans really laid into
  // it. The reader passes the first on as dataCount and must bound its reads by the second.
  s.data.scans = INT32_MAX;
  s.recordedScans = 12;
  auto reader = test::OpenNl(s);
  _SFADeviceInfo d;
  ASSERT_EQ(reader->GetDeviceInfo(&d), kFaOk);
  // The trigger time is worked out from the stated count, which needs 64-bit arithmetic:
  // 2147483643 x 500 ms is 1073741821500 ms, far beyond 32 bits.
  EXPECT_EQ(d.dataCount, INT32_MAX);
  // 1700000100.250 s less (2147483647 - 1 - 3) x 0.5 s.
  test::ExpectTime(d.triggerTime, {626258278, 750, 0});
  std::vector<SFATime> times(16);
  int32_t read = 0;
  // The caller's buffer holds the scans there are; nothing is sized by the count asked.
  ASSERT_EQ(reader->ReadScanTimes(0, INT32_MAX, times.data(), &read), kFaOk);
  EXPECT_EQ(read, 12);
  std::vector<uint8_t> kinds(16);
  // Start 4 plus INT32_MAX would overflow a 32-bit sum. The request has to be cut to the 12 - 4 =
  // 8 scans left before any such sum is formed.
  ASSERT_EQ(reader->ReadChannelStatusKinds(0, 4, INT32_MAX, kinds.data(), &read), kFaOk);
  EXPECT_EQ(read, 8);
  int32_t n = 0;
  EXPECT_EQ(reader->GetAlarmCount(&n), kFaOk);
  EXPECT_GT(n, 0);
}

TEST(NlReaderBodies, AReferenceScanOutsideTheScansFailsTheDeviceInformation) {
  // With 12 scans the valid references are 0 to 11, so these are the nearest values on either
  // side.
  for (int64_t ref : {int64_t{-1}, int64_t{12}}) {
    NlFileSpec s = Realistic();
    s.data.refIndex = ref;
    _SFADeviceInfo d;
    EXPECT_EQ(test::OpenNl(s)->GetDeviceInfo(&d), kFaBadArgument) << ref;
    // The bad index is put into the record before it is refused, so a caller can read it although
    // the call failed.
    EXPECT_EQ(d.triggerScan, static_cast<int32_t>(ref));
  }
}

TEST(NlReaderBodies, AChannelWhoseKeyHasNoDataHasNoSamples) {
  NlFileSpec s = Realistic();
  // Only the channel list gets the new key. The data channels keep theirs, so nothing in the data
  // matches {1, 77}, although the name can still be made from it.
  s.channels[1].key = {1, 77};
  auto reader = test::OpenNl(s);
  uint8_t values[64];
  uint16_t codes[16];
  int32_t read = 0;
  _SFAChannelInfo info;
  EXPECT_EQ(reader->ReadChannelValues(1, 0, 2, values, &read), kFaIndexOutOfRange);
  EXPECT_EQ(reader->ReadStatusCodes(1, 0, 2, codes, &read), kFaIndexOutOfRange);
  EXPECT_EQ(reader->GetChannelInfo(1, &info), kFaIndexOutOfRange);
  EXPECT_EQ(Text(info.name), u"CH0077");
  // The other channels keep their own samples.
  EXPECT_EQ(reader->ReadChannelValues(0, 0, 2, values, &read), kFaOk);
  // The file is big-endian but samples are handed out in host order, hence the little-endian load.
  EXPECT_EQ(LoadLE16(values),
            static_cast<uint16_t>(s.dataChannels[test::DataChannelOf(s, s.channels[0].key)].values[0]));
}

TEST(NlReaderBodies, LogarithmicSpansAndHostileDoubles) {
  NlFileSpec s = Realistic();
  test::NlChannelDispSpec& d = s.channels[0].disp;
  s.channels[0].logFlag = 1;
  d.scaleKind = 1;
  // The plain span and the logarithmic one differ on purpose. For scale kind 1 the span reported
  // is the logarithmic one, 0.5 to 5000, while the exponents come from the plain one: log10(0.01)
  // = -2 and log10(1e5) = 5.
  d.spanLower = 0.01;
  d.spanUpper = 1e5;
  d.logLower = 0.5;
  d.logUpper = 5000;
  s.channels[1].logFlag = 1;
  s.channels[1].disp.scaleKind = 1;
  s.channels[1].disp.spanLower = -3;  // no logarithm
  s.channels[1].disp.spanUpper = std::numeric_limits<double>::infinity();
  (*s.groups)[0].places[0].zoneLower = std::numeric_limits<double>::quiet_NaN();
  (*s.groups)[0].places[0].zoneUpper = 1e300;
  auto reader = test::OpenNl(s);
  _SFAChannelInfo info;
  ASSERT_EQ(reader->GetChannelInfo(0, &info), kFaOk);
  EXPECT_EQ(info.spanLower, 0.5);
  EXPECT_EQ(info.spanUpper, 5000);
  EXPECT_EQ(info.lowerExponent, -2);
  EXPECT_EQ(info.upperExponent, 5);
  EXPECT_EQ(info.scaleKind, 3);
  ASSERT_EQ(reader->GetChannelInfo(1, &info), kFaOk);
  EXPECT_EQ(info.lowerExponent, 0);  // the logarithm of a negative value is not a number
  EXPECT_EQ(info.upperExponent, INT32_MAX);
  _SFAGroupChannelInfo place;
  ASSERT_EQ(reader->GetGroupChannel(0, 0, &place), kFaOk);
  // Casting a NaN or a too large double to an integer is undefined in C++, so such values must be
  // dealt with before the cast: NaN becomes 0, and 1e300 stops at INT32_MAX.
  EXPECT_EQ(place.zoneLower, 0);
  EXPECT_EQ(place.zoneUpper, INT32_MAX);
}

TEST(NlReaderBodies, ScaleKindsOfLogarithmicChannels) {
  // Stored kinds 0 to 3 come out two higher, and the other values tested fall back to 3. The flag
  // 9 used below shows that a log flag other than 1 also marks a channel as logarithmic.
  const struct {
    uint16_t stored;
    int32_t kind;
  } rows[] = {{0, 2}, {1, 3}, {2, 4}, {3, 5}, {4, 3}, {0xFFFF, 3}};
  for (const auto& row : rows) {
    NlFileSpec s = Realistic();
    s.channels[0].logFlag = 9;
    s.channels[0].disp.scaleKind = row.stored;
    _SFAChannelInfo info;
    ASSERT_EQ(test::OpenNl(s)->GetChannelInfo(0, &info), kFaOk);
    EXPECT_EQ(info.scaleKind, row.kind) << row.stored;
  }
}

TEST(NlReaderBodies, ByteFourOnlyFromItsVersion) {
  NlFileSpec s = Realistic();
  // The two versions are one step apart, so they pin the exact bound: below it the value stays 0,
  // from it on channel 1 gives its stored 0x41.
  s.channels[0].infoVersion = 0x01020100;
  s.channels[1].infoVersion = 0x01020101;
  auto reader = test::OpenNl(s);
  _SFAChannelInfo info;
  ASSERT_EQ(reader->GetChannelInfo(0, &info), kFaOk);
  EXPECT_EQ(info.displayValue, 0);
  ASSERT_EQ(reader->GetChannelInfo(1, &info), kFaOk);
  EXPECT_EQ(info.displayValue, 0x41);
}

TEST(NlReaderBodies, ATimeChangeBlockSetsTheCorrectionFlag) {
  NlFileSpec s = Realistic();
  std::vector<BlockSpec> blocks = test::NlFileBlocks(s);
  Find(blocks, 0x02007100)
      ->children.push_back(test::Compound(
          0x02007200, {test::Single(0x02007300, test::TimeChangeInfoBody(true, 1, 1)),
                       test::Single(0x02007400, test::TimeChangeDataBody(true, {{{100, 0, 0}, {0, 3}}}))}));
  // The builder has to use the same byte order as the bodies made above, and Realistic describes a
  // big-endian file.
  auto reader = test::OpenNl(test::BlockFileBuilder(true).Build(blocks));
  _SFAFileHeader h;
  ASSERT_EQ(reader->GetFileHeader(&h), kFaOk);
  EXPECT_EQ(h.timeCorrected, 1);
}

TEST(NlStatusCodes, TheTableOfTheFormat) {
  const struct {
    uint16_t word;
    int32_t code;
  } rows[] = {{0x0000, 0}, {0x0100, 3}, {0x0200, 1}, {0x0300, 2}, {0x0400, 7}, {0x0500, 8},  {0x0600, 5},
              {0x0700, 6}, {0x0800, 5}, {0x0900, 4}, {0x1000, 9}, {0x1100, 5}, {0x1200, 10}, {0x1300, 4},
              {0x1F00, 4}, {0x2000, 0}, {0x4000, 0}, {0x6100, 3}, {0x80FF, 0}};
  // Bits 8 to 12 alone choose the code. 0x6100 loses its top three bits, is treated as 0x0100 and
  // gives 3; 0x80FF has none of the five bits set and gives 0, so the low byte, which holds the
  // alarm bits, plays no part.
  for (const auto& row : rows) EXPECT_EQ(MapNlStatusCode(row.word), row.code) << std::hex << row.word;
}

// Where an index is passed it is 0, which is valid in this file, so the refusal is due to the null
// pointer alone. A null path is different: it counts as a file that cannot be opened.
TEST(NlReaderArguments, NullRecordsAreRefused) {
  auto reader = test::OpenNl(Realistic());
  EXPECT_EQ(reader->GetDeviceInfo(nullptr), kFaBadArgument);
  EXPECT_EQ(reader->GetFileHeader(nullptr), kFaBadArgument);
  EXPECT_EQ(reader->GetChannelInfo(0, nullptr), kFaBadArgument);
  EXPECT_EQ(reader->GetMessage(0, nullptr), kFaBadArgument);
  EXPECT_EQ(reader->GetMessageEx(0, nullptr), kFaBadArgument);
  EXPECT_EQ(reader->GetAlarmCount(nullptr), kFaBadArgument);
  EXPECT_EQ(reader->GetGroupChannel(0, 0, nullptr), kFaBadArgument);
  int32_t read = 0;
  EXPECT_EQ(reader->ReadChannelValues(0, 0, 4, nullptr, &read), kFaBadArgument);
  EXPECT_EQ(reader->ReadScanTimes(0, 4, nullptr, &read), kFaBadArgument);
  EXPECT_EQ(reader->Open(nullptr), kFaCannotOpen);
}

}  // namespace
}  // namespace ost

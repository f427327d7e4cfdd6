// The NKT reader on missing, partial, damaged and unusual files: the codes for absent blocks,
// indexes out of range, files that cannot be opened or end early, and the edge cases of times,
// models, groups and keys.
#include <dirent.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "fileaccess/blocks/nkt/NktChannelBlocks.h"
#include "fileaccess/blocks/nkt/NktDataBlocks.h"
#include "fileaccess/blocks/nkt/NktEventBlocks.h"
#include "fileaccess/blocks/nkt/NktFileBlocks.h"
#include "platform/TextCodec.h"
#include "tests/fileaccess/nkt/NktTestSupport.h"
#include "tests/support/NktReaderExercise.h"
#include "tests/support/ReaderExercise.h"
#include "tests/support/TempFolder.h"

namespace ost {
namespace {

using test::Fa;
using test::NktFileSpec;
using test::SameTime;
using test::Text;

// Open takes UTF-16 while the tests build paths in UTF-8. The result is a temporary, so its
// c_str() may be used within the same full expression but not kept.
std::u16string Wide(const std::string& s) { return Utf8ToUtf16(s); }

// The smallest file that opens: its format block and file information, without data.
NktFileSpec Minimal() {
  // Tests of scan times start from this, switch dataBlock back on and set just the data fields
  // they are about.
  NktFileSpec s;
  s.timeZone = false;
  s.channelsBlock = false;
  s.dataBlock = false;
  return s;
}

// Counts the entries of the process's descriptor folder. The number includes "." and ".." and the
// descriptor opendir itself holds, so it is good for comparing two calls and not as a count on its
// own. It is 0 when the folder cannot be opened.
int OpenFileDescriptors() {
  int n = 0;
  if (DIR* d = opendir("/proc/self/fd")) {
    while (readdir(d)) ++n;
    closedir(d);
  }
  return n;
}

// Two codes are kept apart: a path that leads to no file, or a null path, gives kFaCannotOpen,
// while a file that is there but ends before its first block header is complete gives
// kFaReadFailure.
TEST(NktReaderOpen, MissingUnreadableAndEmptyFiles) {
  test::TempFolder dir("nkt_open");
  ASSERT_TRUE(dir.ok());
  CNKTFileAccess reader;
  EXPECT_EQ(reader.Open(Wide(dir.path() + "/none.nkt").c_str()), kFaCannotOpen);
  EXPECT_EQ(reader.Open(nullptr), kFaCannotOpen);
  const std::string empty = dir.path() + "/empty.nkt";
  ASSERT_TRUE(test::WriteFile(empty.c_str(), {}));
  EXPECT_EQ(reader.Open(Wide(empty).c_str()), kFaReadFailure);
  const std::string shortHeader = dir.path() + "/short.nkt";
  ASSERT_TRUE(test::WriteFile(shortHeader.c_str(), std::vector<uint8_t>(23, 0)));
  EXPECT_EQ(reader.Open(Wide(shortHeader).c_str()), kFaReadFailure);
}

TEST(NktReaderOpen, OpenReadsTheFileAndKeepsNoHandle) {
  test::TempFolder dir("nkt_open");
  ASSERT_TRUE(dir.ok());
  const std::string path = dir.path() + "/file.nkt";
  ASSERT_TRUE(test::WriteFile(path.c_str(), test::BuildNktFile(test::RealisticNktFile(true, true))));
  const int before = OpenFileDescriptors();
  CNKTFileAccess reader;
  ASSERT_EQ(reader.Open(Wide(path).c_str()), kFaOk);
  // Compared while the reader is still open, so a handle kept until Close would show as one more
  // entry.
  EXPECT_EQ(OpenFileDescriptors(), before);
  EXPECT_EQ(std::u16string(reader.GetPath().view()), Wide(path));
  _SFAFileHeader h;
  ASSERT_EQ(reader.GetFileHeader(&h), kFaOk);
  EXPECT_EQ(h.firstScan, 1000);

  _SFAFileHeader quick;
  ASSERT_EQ(ReadNktFileHeader(Wide(path).c_str(), &quick), kFaOk);
  // The whole record is compared byte by byte, padding included. Both ways of reading the header
  // must therefore leave the same value in each byte, also in those that no field covers.
  EXPECT_EQ(0, std::memcmp(&quick, &h, sizeof h));
  EXPECT_EQ(ReadNktFileHeader(Wide(dir.path() + "/none.nkt").c_str(), &quick), kFaCannotOpen);
}

// Each operation on a file without the blocks it reads: its code, and the count it hands out.
TEST(NktReaderAbsence, EveryOperationOnAFileWithoutItsBlocks) {
  auto reader = test::OpenBytes(test::BuildNktFile(Minimal()));
  CNKTFileAccess& r = *reader;
  int32_t n = 0;
  // The count is set to 12345 before each call. This tells an operation that writes 0 or -1 from
  // one that leaves the caller's variable alone: a missing operation log leaves 12345, while a
  // missing marks block makes GetImageCount write 0, though both return kFaNotSupported.
  const auto count = [&](const std::function<int32_t(int32_t*)>& op, int32_t wantResult, int32_t wantCount) {
    n = 12345;
    EXPECT_EQ(op(&n), wantResult);
    EXPECT_EQ(n, wantCount);
  };
  _SFADeviceInfo device;
  EXPECT_EQ(r.GetDeviceInfo(&device), kFaBadArgument);
  _SFAFileHeader header;
  EXPECT_EQ(r.GetFileHeader(&header), kFaBadArgument);
  _SFAChannelCounts counts;
  EXPECT_EQ(r.GetChannelCounts(&counts), kFaBadArgument);
  _SFAStartStopCause cause;
  EXPECT_EQ(r.GetStartStopCause(&cause), kFaBadArgument);
  _SFABatchInfo batch;
  // Filled with a pattern first, so the zeros checked below must have been written by
  // GetBatchInfo.
  std::memset(&batch, 0x5A, sizeof batch);
  EXPECT_EQ(r.GetBatchInfo(&batch), kFaOk);
  EXPECT_EQ(batch.present, 0);
  EXPECT_EQ(batch.batchName[0], 0);
  // An absent batch block is reported through a count of -1 with kFaOk, not through the result
  // code. Reading item 0 afterwards also answers kFaOk.
  count([&](int32_t* c) { return r.GetBatchCommentCount(c); }, kFaOk, -1);
  count([&](int32_t* c) { return r.GetTextFieldCount(c); }, kFaOk, -1);
  _SFABatchComment comment;
  EXPECT_EQ(r.GetBatchComment(0, &comment), kFaOk);
  _SFATextField field;
  EXPECT_EQ(r.GetTextField(0, &field), kFaOk);
  uint8_t values[16];
  uint16_t codes[16];
  SFATime times[4];
  int32_t read = 0;
  EXPECT_EQ(r.ReadChannelValues(0, 0, 1, values, &read), kFaBadArgument);
  EXPECT_EQ(r.ReadChannelStatusKinds(0, 0, 1, values, &read), kFaBadArgument);
  EXPECT_EQ(r.ReadStatusCodes(0, 0, 1, codes, &read), kFaBadArgument);
  EXPECT_EQ(r.ReadStatusCodesEx(0, 0, 1, codes, &read), kFaBadArgument);
  EXPECT_EQ(r.ReadScanTimes(0, 1, times, &read), kFaBadArgument);
  count([&](int32_t* c) { return r.GetMessageCount(c); }, kFaOk, 0);
  _SFAMessageInfo message;
  EXPECT_EQ(r.GetMessage(0, &message), kFaIndexOutOfRange);
  // One default group exists even without channels. It has a name and a number, but no places.
  count([&](int32_t* c) { return r.GetGroupCount(c); }, kFaOk, 1);
  _SFAGroupInfo group;
  EXPECT_EQ(r.GetGroupInfo(0, &group), kFaOk);
  EXPECT_EQ(group.groupNumber, 1);
  EXPECT_EQ(Text(group.name), u"GROUP 1");
  EXPECT_EQ(group.channelCount, 0);
  _SFAGroupChannelInfo place;
  EXPECT_EQ(r.GetGroupChannel(0, 0, &place), kFaBadArgument);
  // The place is refused, yet the factor is already set to 1.0, so a caller that goes on to
  // multiply by it does not get zero.
  EXPECT_EQ(place.displayFactor, 1.0);
  _SFAChannelInfo channel;
  EXPECT_EQ(r.GetChannelInfo(0, &channel), kFaBadArgument);
  count([&](int32_t* c) { return r.GetAlarmCount(c); }, kFaOk, 0);
  _SFAAlarmInfo alarm;
  // Unlike GetMessage, which refuses index 0 when there are no messages, GetAlarm answers kFaOk
  // here.
  EXPECT_EQ(r.GetAlarm(0, &alarm), kFaOk);
  count([&](int32_t* c) { return r.GetOperationLogCount(c); }, kFaNotSupported, 12345);
  _SFAOperationLog log;
  EXPECT_EQ(r.GetOperationLog(0, &log), kFaNotSupported);
  char16_t detail[kFaOperationLogDetailChars];
  EXPECT_EQ(r.GetOperationLogDetail(0, 0, detail), kFaNotSupported);
  count([&](int32_t* c) { return r.GetSignatureCount(c); }, kFaNotSupported, 12345);
  _SFASignatureInfo signature;
  EXPECT_EQ(r.GetSignature(0, &signature), kFaNotSupported);
  _SFAStartStopTimes startStop;
  EXPECT_EQ(r.GetStartStopTimes(&startStop), kFaBadArgument);
  count([&](int32_t* c) { return r.GetImageCount(c); }, kFaNotSupported, 0);
  _SFAImageInfo image;
  EXPECT_EQ(r.GetImage(0, &image), kFaIndexOutOfRange);
  EXPECT_EQ(r.ReadImageData(0, 1, values), kFaIndexOutOfRange);
  EXPECT_EQ(r.ReadImageDataEx(0, 1, values), kFaIndexOutOfRange);
  _SFATimeZone zone;
  EXPECT_EQ(r.GetTimeZone(&zone), kFaBadArgument);
  count([&](int32_t* c) { return r.GetCtrlAlarmSumCount(c); }, kFaNotSupported, 0);
  count([&](int32_t* c) { return r.GetCtrlActSumCount(c); }, kFaNotSupported, 0);
  count([&](int32_t* c) { return r.GetCtrlInfoCount(c); }, kFaNotSupported, 0);
  count([&](int32_t* c) { return r.GetProgramPatternCount(c); }, kFaNotSupported, 0);
  _SFACtrlAlarmSum alarmSum;
  EXPECT_EQ(r.GetCtrlAlarmSum(0, &alarmSum), kFaNotSupported);
  _SFACtrlActSum actSum;
  EXPECT_EQ(r.GetCtrlActSum(0, &actSum), kFaNotSupported);
  _SFACtrlInfo loop;
  EXPECT_EQ(r.GetCtrlInfo(0, &loop), kFaNotSupported);
  _SFAProgPattern pattern;
  EXPECT_EQ(r.GetProgramPattern(0, &pattern), kFaNotSupported);
  // The backfill count succeeds without being written, so a caller has to set its variable
  // beforehand. The missing block shows in GetBackfillInfo, which has a code of its own for it.
  count([&](int32_t* c) { return r.GetBackfillCount(c); }, kFaOk, 12345);
  _SFABackfillInfo backfill;
  EXPECT_EQ(r.GetBackfillInfo(0, &backfill), kFaNoBackfill);
  int32_t on = 0, setting = 0, points = 0;
  EXPECT_EQ(r.GetInputCorrection(0, &on, &setting, &points), kFaBadArgument);
  EXPECT_EQ(r.GetUnitCount(&n), kFaBadArgument);
}

TEST(NktReaderAbsence, AReaderThatIsNotOpenOrClosedAnswersAsAFileWithoutBlocks) {
  // The first round uses a reader that was never opened, the second one that held a full file and
  // was closed. Both must give the same answers, so Close has to drop the blocks and whatever was
  // derived from them.
  for (bool close : {false, true}) {
    CNKTFileAccess reader;
    if (close) {
      ASSERT_EQ(reader.OpenBytes(test::BuildNktFile(test::RealisticNktFile(false, false))), kFaOk);
      reader.Close();
    }
    EXPECT_TRUE(reader.Blocks().empty());
    _SFADeviceInfo device;
    EXPECT_EQ(reader.GetDeviceInfo(&device), kFaBadArgument);
    int32_t n = -1;
    EXPECT_EQ(reader.GetMessageCount(&n), kFaOk);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(reader.GetGroupCount(&n), kFaOk);
    EXPECT_EQ(n, 1);
    // The exercise gives back a list of what went wrong, so an empty list is the pass.
    EXPECT_THAT(test::ExerciseFileAccess(reader), ::testing::IsEmpty());
    test::ExerciseEventsAndSignin(reader, reader);
  }
}

// Every cut of a file either fails to open, or falls just after a whole top-level block and
// holds exactly the blocks before it.
TEST(NktReaderDamage, EveryTruncationFailsOrKeepsWholeBlocks) {
  for (bool secured : {false, true}) {
    const NktFileSpec spec = test::RealisticNktFile(true, secured);
    const auto blocks = test::NktFileBlocks(spec);
    const auto file = test::BuildNktFile(spec);
    std::vector<size_t> ends;  // end of each top-level block
    size_t at = 0;
    for (const auto& b : blocks) {
      // Each block is built as a file of its own to learn its length, and the lengths are added up
      // to the end offsets. This holds as long as a block's size does not depend on its
      // neighbours, which the comparison with the whole file's size confirms.
      at += test::BlockFileBuilder(spec.big, spec.key).Build({b}).size();
      ends.push_back(at);
    }
    ASSERT_EQ(at, file.size());
    size_t opened = 0;
    // The full length is left out, so the end of the last block is not among the cuts.
    for (size_t cut = 0; cut < file.size(); ++cut) {
      const std::vector<uint8_t> part(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(cut));
      int32_t result = -99;
      auto reader = test::OpenBytes(part, &result);
      size_t whole = 0;
      while (whole < ends.size() && ends[whole] <= cut) ++whole;
      // Less than a header may be left over after the last whole block. With blocks that end at
      // 100 and 250, a cut at 105 has one whole block and 5 stray bytes; if the file opens, it
      // must hold exactly that one block.
      const bool atBoundary = whole > 0 && cut - ends[whole - 1] < kBlockHeaderSize;
      if (result == kFaOk) {
        ++opened;
        ASSERT_TRUE(atBoundary) << "cut " << cut;
        ASSERT_EQ(reader->Blocks().size(), whole) << "cut " << cut;
      } else if (cut < kBlockHeaderSize) {
        // With not even the first header complete, the failure has to be the read failure and not
        // some other code.
        ASSERT_EQ(result, kFaReadFailure) << "cut " << cut;
      }
      // Every 97th cut is also put through all the operations. Cut 0 is one of them, so a reader
      // whose open failed must answer too.
      if (cut % 97 == 0) {
        EXPECT_THAT(test::ExerciseFileAccess(*reader), ::testing::IsEmpty());
        test::ExerciseEventsAndSignin(*reader, *reader);
      }
    }
    // The cuts just after whole blocks do open (all but those that leave a secured file
    // without its key).
    EXPECT_GE(opened, ends.size() - 1);
  }
}

TEST(NktReaderDamage, CrcMismatchOpensAndMarksTheFileDamaged) {
  const NktFileSpec spec = test::RealisticNktFile(false, false);
  auto blocks = test::NktFileBlocks(spec);
  // Just the checksum is wrong and the body is intact. The file must still open and its fields be
  // readable, with the damage reported in damageState.
  blocks[1].badBodyCrc = true;
  auto reader = test::OpenBytes(test::BuildNktFile(spec, blocks));
  _SFADeviceInfo d;
  ASSERT_EQ(reader->GetDeviceInfo(&d), kFaOk);
  EXPECT_EQ(d.damageState, 1);
}

TEST(NktReaderDamage, ABlockOfANewerVersionFailsWithOne) {
  const NktFileSpec spec = test::RealisticNktFile(false, false);
  auto blocks = test::NktFileBlocks(spec);
  // The index relies on NktFileBlocks putting the time zone block third; a change of that order
  // would set the version of another block.
  blocks[2].version = 0x01020000;  // the time zone block accepts up to 0x01010100
  int32_t result = -99;
  test::OpenBytes(test::BuildNktFile(spec, blocks), &result);
  EXPECT_EQ(result, kFaNotSupported);
}

TEST(NktReaderKeys, SecuredWithoutEncryptionInformationOrScrambledWithoutAKey) {
  NktFileSpec spec = test::RealisticNktFile(true, true);
  auto blocks = test::NktFileBlocks(spec);
  // The file still says that it is secured, but the block that the key comes from is gone, so
  // opening has to stop.
  std::erase_if(blocks, [](const test::BlockSpec& b) { return b.id == kNktEncryptionInfoBlockId; });
  int32_t result = -99;
  test::OpenBytes(test::BuildNktFile(spec, blocks), &result);
  EXPECT_EQ(result, kFaCannotOpen);

  // Not secured, yet a body is scrambled: there is no key to read it with.
  spec = test::RealisticNktFile(true, false);
  spec.scrambled = {kNktSampleDataBlockId};
  // The same result variable is used again and is overwritten by this open.
  test::OpenBytes(test::BuildNktFile(spec), &result);
  EXPECT_EQ(result, kFaBadArgument);
}

// A model name decides two things on its own: the family code of the file header and the name
// shown in the device information. An unknown name, such as XY99 or tq10 in small letters, makes
// GetFileHeader fail, while GetDeviceInfo succeeds and shows the name as it is stored. The two
// configurator spellings share one family and one shown name.
TEST(NktReaderModels, ModelNamesAndFamilyCodes) {
  struct Case {
    const char* model;
    int32_t result;
    uint32_t family;
    const char16_t* shown;
  };
  const Case cases[] = {
      {"TQ10", kFaOk, 0x11000000, u"TQ10"},
      {"TN20", kFaOk, 0x14000000, u"TN20"},
      {"TV10", kFaOk, 0x16000000, u"TV10"},
      {"tq10", kFaBadArgument, 0, u"tq10"},
      {"zepconf", kFaOk, 0x23000000, u"ZEP Configurator"},
      {"ZEP CONFIGURATOR", kFaOk, 0x23000000, u"ZEP Configurator"},
      {"XY99", kFaBadArgument, 0, u"XY99"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.model);
    NktFileSpec spec = test::RealisticNktFile(false, false);
    spec.model = c.model;
    spec.data.kind = 0;
    auto reader = test::OpenBytes(test::BuildNktFile(spec));
    _SFAFileHeader h;
    ASSERT_EQ(reader->GetFileHeader(&h), c.result);
    if (c.result == kFaOk) {
      // Bits 0 and 16 are set on top of the family, so TQ10 gives 0x11010001.
      EXPECT_EQ(h.familyCode, c.family | 1u | 0x10000u);
    }
    _SFADeviceInfo d;
    ASSERT_EQ(reader->GetDeviceInfo(&d), kFaOk);
    EXPECT_EQ(Text(d.modelName), c.shown);
  }
}

TEST(NktReaderTimes, ScanTimesOfTheFormatExample) {
  NktFileSpec spec = Minimal();
  spec.dataBlock = true;
  spec.data.scans = 10;
  spec.data.interval = 1000;
  // The stored time is that of the last scan, and the others are counted back from it. With 10
  // scans at 1000 ms, scan 0 lies 9 seconds earlier, at 91.
  spec.data.lastTime = {100, 0, 0};
  spec.data.refIndex = 0;
  auto reader = test::OpenBytes(test::BuildNktFile(spec));
  SFATime t{};
  ASSERT_EQ(reader->TimeOfScan(0, &t), kFaOk);
  EXPECT_TRUE(SameTime(t, Fa(91, 0)));
  ASSERT_EQ(reader->TimeOfScan(9, &t), kFaOk);
  EXPECT_TRUE(SameTime(t, Fa(100, 0)));
  // Scan -95 lies 104 intervals before scan 9 and would fall at -4 seconds, which is refused.
  EXPECT_EQ(reader->TimeOfScan(-95, &t), kFaBadArgument);
}

// The second case spans nearly 10^10 ms, more than a 32-bit integer can hold, and the first scan
// number of 5000000000 does not fit one either. A product or sum done in 32 bits would give wrong
// times or numbers here.
TEST(NktReaderTimes, LongRecordingsUseSixtyFourBitArithmetic) {
  struct Case {
    int32_t scans, interval;
  };
  // 10 million scans of 1 ms, and 100 million scans of 100 ms (10^10 ms).
  for (const Case c : {Case{10000000, 1}, Case{100000000, 100}}) {
    SCOPED_TRACE(c.scans);
    NktFileSpec spec = Minimal();
    spec.dataBlock = true;
    spec.data.scans = c.scans;
    spec.data.interval = c.interval;
    spec.data.lastTime = {2000000000, 999, 0};
    spec.data.firstNumber = 5000000000ll;
    spec.recordedScans = 3;  // the records are not needed for the times
    spec.timeChanges = std::vector<test::TimeChangeSpec>{};
    spec.timeChangedFlag = 0;
    auto reader = test::OpenBytes(test::BuildNktFile(spec));
    _SFAFileHeader h;
    ASSERT_EQ(reader->GetFileHeader(&h), kFaOk);
    EXPECT_EQ(h.firstScan, 5000000000ll);
    EXPECT_EQ(h.lastScan, 5000000000ll + c.scans - 1);
    const int64_t lastMs = 2000000000ll * 1000 + 999;
    // The cast comes before the multiplication, so the product itself is 64-bit. For 10000000
    // scans of 1 ms the first scan is 9999999 ms before 2000000000.999, which is 1999990001.000.
    const int64_t firstMs = lastMs - static_cast<int64_t>(c.scans - 1) * c.interval;
    EXPECT_TRUE(SameTime(h.firstScanTime, Fa(firstMs / 1000, static_cast<int32_t>(firstMs % 1000))));
    EXPECT_TRUE(SameTime(h.lastScanTime, Fa(2000000000, 999)));
    SFATime t{};
    ASSERT_EQ(reader->TimeOfScan(c.scans - 1, &t), kFaOk);
    EXPECT_TRUE(SameTime(t, Fa(2000000000, 999)));
    const int64_t midMs = lastMs - static_cast<int64_t>(c.scans / 2) * c.interval;
    // This index lies scans / 2 intervals before the last scan, the same distance that midMs uses.
    // In the second case that is 5 * 10^9 ms, so the middle of the recording also needs the wide
    // arithmetic.
    ASSERT_EQ(reader->TimeOfScan(c.scans - 1 - c.scans / 2, &t), kFaOk);
    EXPECT_TRUE(SameTime(t, Fa(midMs / 1000, static_cast<int32_t>(midMs % 1000))));
  }
}

// The call fails, but the name, message, counts and time zone must be in the record, and the
// refused scan is handed out unchanged as triggerScan. Clearing the record on failure, or checking
// the scan before filling the rest, would break this.
TEST(NktReaderDevice, ANegativeReferenceScanFailsButKeepsWhatWasFilled) {
  NktFileSpec spec = test::RealisticNktFile(false, false);
  spec.data.refIndex = -3;
  auto reader = test::OpenBytes(test::BuildNktFile(spec));
  _SFADeviceInfo d;
  EXPECT_EQ(reader->GetDeviceInfo(&d), kFaBadArgument);
  EXPECT_EQ(Text(d.modelName), u"TQ20");
  EXPECT_EQ(Text(d.fileMessage), u"Line 4 boiler");
  EXPECT_EQ(d.dataCount, 40);
  EXPECT_EQ(d.timeZoneBias, -540);
  EXPECT_EQ(d.displayKind, 6);
  EXPECT_EQ(d.triggerScan, -3);
}

TEST(NktReaderDevice, WithoutStartStopOrDisplayInformation) {
  NktFileSpec spec = test::RealisticNktFile(false, false);
  // The time zone block is still in the file, yet bias and daylight flag stay 0 and the message is
  // empty. The data count does not depend on the display block.
  spec.displayFormat.reset();
  auto reader = test::OpenBytes(test::BuildNktFile(spec));
  _SFADeviceInfo d;
  ASSERT_EQ(reader->GetDeviceInfo(&d), kFaOk);
  EXPECT_EQ(d.fileMessage[0], 0);
  EXPECT_EQ(d.timeZoneBias, 0);
  EXPECT_EQ(d.daylightFlag, 0);
  EXPECT_EQ(d.dataCount, 40);
  // A time zone is needed only with both blocks.
  spec = test::RealisticNktFile(false, false);
  spec.timeZone = false;
  reader = test::OpenBytes(test::BuildNktFile(spec));
  EXPECT_EQ(reader->GetDeviceInfo(&d), kFaBadArgument);
}

TEST(NktReaderHeader, TimeChangesAreNeededOnlyWithStartStopInformation) {
  NktFileSpec spec = test::RealisticNktFile(false, false);
  spec.timeChanges.reset();
  auto reader = test::OpenBytes(test::BuildNktFile(spec));
  _SFAFileHeader h;
  EXPECT_EQ(reader->GetFileHeader(&h), kFaBadArgument);
  // Both blocks are now absent from the spec. The header succeeds and falls back to fixed values:
  // -1 for the recording value and the link flag, 0 for the modes, and the file's own id as the
  // recording id.
  spec.startStop.reset();
  reader = test::OpenBytes(test::BuildNktFile(spec));
  ASSERT_EQ(reader->GetFileHeader(&h), kFaOk);
  EXPECT_EQ(h.recordingValue, -1);
  EXPECT_EQ(h.recordingId, h.fileId);
  EXPECT_EQ(h.timeCorrected, 0);
  EXPECT_EQ(h.startMode, 0);
  EXPECT_EQ(h.stopMode, 0);
  EXPECT_EQ(h.startStopSecondValue, 0);
  EXPECT_EQ(h.linkFlag, -1);
  _SFAStartStopCause cause;
  // The start and stop cause has no such fallback and fails without its block.
  EXPECT_EQ(reader->GetStartStopCause(&cause), kFaBadArgument);
}

TEST(NktReaderGroups, WithoutAGroupsBlockOneDefaultGroupOfTwentyPlaces) {
  NktFileSpec spec = test::RealisticNktFile(false, false);
  spec.groups.reset();
  std::vector<test::NktChannelSpec> many;
  // The channels are copies of the first one with the keys (1,1) to (1,23), three more than the
  // default group has places.
  for (uint16_t i = 1; i <= 23; ++i) {
    test::NktChannelSpec c = spec.channels[0];
    c.key = {1, i};
    many.push_back(c);
  }
  spec.channels = many;
  auto reader = test::OpenBytes(test::BuildNktFile(spec));
  int32_t n = 0;
  ASSERT_EQ(reader->GetGroupCount(&n), kFaOk);
  EXPECT_EQ(n, 1);
  _SFAGroupInfo g;
  ASSERT_EQ(reader->GetGroupInfo(0, &g), kFaOk);
  EXPECT_EQ(g.groupNumber, 1);
  EXPECT_EQ(g.present, 1);
  EXPECT_EQ(Text(g.name), u"GROUP 1");
  // The group stops at 20 places although the file has 23 channels.
  EXPECT_EQ(g.channelCount, 20);
  // The caller walks the places it was told of; place j is channel j.
  for (int32_t place = 0; place < g.channelCount; ++place) {
    _SFAGroupChannelInfo c;
    ASSERT_EQ(reader->GetGroupChannel(0, place, &c), kFaOk);
    EXPECT_EQ(c.channelNumber, place);
    // Without group data no trip line is shown.
    for (const _SFAScaleMark& m : c.marks) EXPECT_EQ(m.shown, 0);
  }
  _SFAGroupChannelInfo c;
  // The channels have the indexes 0 to 22, so place 23 is the first one without a channel behind
  // it.
  EXPECT_EQ(reader->GetGroupChannel(0, 23, &c), kFaIndexOutOfRange);
}

// All four lines are switched on, so the position alone decides: 5 and 95 lie outside the zone and
// are hidden, 40 and 60 lie inside and are shown.
TEST(NktReaderGroups, ATripLineOutsideTheZoneIsNotShown) {
  NktFileSpec spec = test::RealisticNktFile(false, false);
  (*spec.groups)[1].info.positions = {5, 95, 40, 60};  // channel (1,2) has the zone 10 .. 90
  (*spec.groups)[1].info.on = {1, 1, 1, 1};
  auto reader = test::OpenBytes(test::BuildNktFile(spec));
  _SFAGroupChannelInfo c;
  // Indexes of the reader are not those of the spec: groups[1] of the spec is group 0 here, and
  // place 1 holds the channel with key (1,2).
  ASSERT_EQ(reader->GetGroupChannel(0, 1, &c), kFaOk);
  EXPECT_EQ(c.marks[0].shown, 0);
  EXPECT_EQ(c.marks[1].shown, 0);
  EXPECT_EQ(c.marks[2].shown, 1);
  EXPECT_EQ(c.marks[3].shown, 1);
}

TEST(NktReaderChannels, OlderLayoutsAndFileVersions) {
  // A display information block of the first layout has no logarithmic flag: a linear channel.
  NktFileSpec spec = test::RealisticNktFile(false, false);
  spec.channels[1].disp.version2 = false;  // key (1,1), logarithmic in the later layout
  auto reader = test::OpenBytes(test::BuildNktFile(spec));
  _SFAChannelInfo c;
  ASSERT_EQ(reader->GetChannelInfo(0, &c), kFaOk);
  EXPECT_EQ(c.scaleKind, 1);
  // The span limits are kept as they are stored and are not turned into exponents, since the
  // channel now counts as linear.
  EXPECT_DOUBLE_EQ(c.spanLower, 0.01);
  EXPECT_DOUBLE_EQ(c.spanUpper, 10.0);
  EXPECT_EQ(c.displayValue, 0);
  // A file information block of version 0x01010100: no channel is logarithmic.
  spec = test::RealisticNktFile(false, false);
  // This version applies to the whole file, so it overrides the logarithmic flag that a channel's
  // own display block may carry.
  spec.fileInfoVersion = 0x01010100;
  reader = test::OpenBytes(test::BuildNktFile(spec));
  ASSERT_EQ(reader->GetChannelInfo(3, &c), kFaOk);
  EXPECT_EQ(c.scaleKind, 1);
  EXPECT_EQ(c.lowerExponent, 0);
  // A channel display block of the wrong size fails the channel's operations with -1.
  spec = test::RealisticNktFile(false, false);
  auto blocks = test::NktFileBlocks(spec);
  for (auto& b : blocks)
    if (b.id == kNktChannelsBlockId) b.children[0].children[1].data.pop_back();
  reader = test::OpenBytes(test::BuildNktFile(spec, blocks));
  // One byte is missing from the display block of the first stored channel, which the reader lists
  // at index 1. The file still opens, and the channel at index 0 is not affected.
  EXPECT_EQ(reader->GetChannelInfo(1, &c), kFaBadArgument);
  ASSERT_EQ(reader->GetChannelInfo(0, &c), kFaOk);
}

TEST(NktReaderChannels, OneByteValuesAreHandedOutUnderEveryWidth) {
  // Bit 10: one byte a value, whatever the width byte and so the storage type say (no width,
  // 16-bit, 32-bit, float, 8-byte), in files of one value a scan and of minima and maxima.
  for (const int dataKind : {0, kNktMinMaxDataKind})
    for (const uint32_t width : {0u, 2u, 4u, 4u | SNKTDataScan::kFloatBit, 8u}) {
      const uint32_t format = width | SNKTDataScan::kByteValuesBit;
      SCOPED_TRACE(testing::Message() << "kind " << dataKind << " format " << format);
      NktFileSpec spec = test::RealisticNktFile(true, false);
      spec.data.kind = dataKind;
      spec.channels[1].format = format;  // key (1,1): channel index 0
      auto reader = test::OpenBytes(test::BuildNktFile(spec));
      const int m = spec.ValuesPerScan();
      // The buffer has room for 60 scans of two 8-byte values, so values written too wide would
      // still fit and show up as wrong bytes instead of running past the end. The 0xEE bytes mark
      // what was not written.
      std::vector<uint8_t> buffer(60 * 2 * 8, 0xEE);
      int32_t read = -1;
      ASSERT_EQ(reader->ReadChannelValues(0, 3, 60, buffer.data(), &read), kFaOk);
      // From scan 3 of 40 there are 37 scans left, so a request for 60 is cut short and still
      // succeeds.
      ASSERT_EQ(read, spec.data.scans - 3);
      for (int s = 0; s < read; ++s)
        for (int t = 0; t < m; ++t)
          ASSERT_EQ(buffer[static_cast<size_t>(s * m + t)], test::NktSampleValue(spec.channels[1], 1, 3 + s, t))
              << s << " " << t;
      // The first byte behind the values is untouched. With two values a scan that is byte 74, for
      // 37 scans of two bytes.
      EXPECT_EQ(buffer[static_cast<size_t>(read * m)], 0xEE);
    }
}

TEST(NktReaderChannels, ValuesOfAWidthOfNoStorageTypeAreRefusedAfterTheRangeChecks) {
  for (uint32_t format : {36u, 3u, 1u}) {
    SCOPED_TRACE(format);
    NktFileSpec spec = test::RealisticNktFile(true, false);
    spec.channels[1].format = format;  // key (1,1): channel index 0
    auto reader = test::OpenBytes(test::BuildNktFile(spec));
    std::vector<uint8_t> buffer(40 * 2 * 8, 0xEE);
    int32_t read = -1;
    // The width is refused when channel and range are valid. With a bad start scan or channel the
    // range code comes back instead, so those checks have to stay ahead of the one for the width.
    EXPECT_EQ(reader->ReadChannelValues(0, 0, 40, buffer.data(), &read), kFaNotSupported);
    // The start equals the number of scans, one past the last index.
    EXPECT_EQ(reader->ReadChannelValues(0, spec.data.scans, 1, buffer.data(), &read), kFaIndexOutOfRange);
    EXPECT_EQ(reader->ReadChannelValues(0, -1, 1, buffer.data(), &read), kFaIndexOutOfRange);
    EXPECT_EQ(reader->ReadChannelValues(9, 0, 1, buffer.data(), &read), kFaIndexOutOfRange);
    // None of the four refused calls may touch the count or the buffer, which both still hold
    // their first values.
    EXPECT_EQ(read, -1);
    EXPECT_EQ(buffer, std::vector<uint8_t>(buffer.size(), 0xEE));
    // The status of such a channel is still read.
    std::vector<uint16_t> codes(80);
    EXPECT_EQ(reader->ReadStatusCodes(0, 0, 40, codes.data(), &read), kFaOk);
    EXPECT_EQ(read, 40);
  }
}

// Message indexes run through the marks block first and the top-level messages after it. The marks
// block has three messages here and takes the indexes 0 to 2, so the two top-level ones are 3 and
// 4, and 5 is out of range.
TEST(NktReaderMessages, MarksBlockThenTopLevelMessagesAndImagesWithoutMarks) {
  NktFileSpec spec = test::RealisticNktFile(false, false);
  spec.marks->messages.push_back(spec.marks->messages[0]);
  spec.marks->messages[2].text = "third";
  spec.topMessages.push_back(spec.topMessages[0]);
  spec.topMessages[1].text = "fifth";
  auto reader = test::OpenBytes(test::BuildNktFile(spec));
  int32_t n = 0;
  ASSERT_EQ(reader->GetMessageCount(&n), kFaOk);
  EXPECT_EQ(n, 5);
  _SFAMessageInfo m;
  ASSERT_EQ(reader->GetMessage(3, &m), kFaOk);
  EXPECT_EQ(Text(m.text), u"Shift change");
  ASSERT_EQ(reader->GetMessage(4, &m), kFaOk);
  EXPECT_EQ(Text(m.text), u"fifth");
  EXPECT_EQ(reader->GetMessage(5, &m), kFaIndexOutOfRange);

  // Image blocks at the top level but no marks block: no images.
  spec = test::RealisticNktFile(false, false);
  spec.topImages = spec.marks->images;
  spec.marks.reset();
  reader = test::OpenBytes(test::BuildNktFile(spec));
  // Set to -1 so that the 0 checked next must come from the call, which writes the count even
  // though it returns kFaNotSupported.
  n = -1;
  EXPECT_EQ(reader->GetImageCount(&n), kFaNotSupported);
  EXPECT_EQ(n, 0);
  ASSERT_EQ(reader->GetMessageCount(&n), kFaOk);
  // The two messages of the marks block went with it, and the top-level one remains.
  EXPECT_EQ(n, 1);
  // A top-level message of the wrong size answers -1.
  spec = test::RealisticNktFile(false, false);
  auto blocks = test::NktFileBlocks(spec);
  for (auto& b : blocks)
    if (b.id == kNktTopMessageBlockId) b.data.resize(160);
  reader = test::OpenBytes(test::BuildNktFile(spec, blocks));
  // The unchanged spec has two messages in its marks block, so index 2 is the top-level one that
  // was resized.
  EXPECT_EQ(reader->GetMessage(2, &m), kFaBadArgument);
}

// A scan number is worked out from the data block. Without it, messages and images report a
// failure, but the fields that come from their own blocks are already filled, so a caller can
// still show the user. The scan number stays 0.
TEST(NktReaderMessages, WithoutADataBlockTheRecordIsFilledButTheScan) {
  NktFileSpec spec = test::RealisticNktFile(false, false);
  spec.dataBlock = false;
  auto reader = test::OpenBytes(test::BuildNktFile(spec));
  _SFAMessageInfo m;
  EXPECT_EQ(reader->GetMessage(1, &m), kFaBadArgument);
  EXPECT_EQ(Text(m.user), u"operator");
  EXPECT_EQ(m.scanNumber, 0);
  _SFAImageInfo im;
  EXPECT_EQ(reader->GetImage(0, &im), kFaBadArgument);
  EXPECT_EQ(Text(im.user), u"camera");
  _SFAAlarmInfo a;
  EXPECT_EQ(reader->GetAlarm(0, &a), kFaBadArgument);
  _SFACtrlAlarmSum s;
  // The control alarm summary gives another code than the alarm list above, so the two cannot
  // share one check for the missing data.
  EXPECT_EQ(reader->GetCtrlAlarmSum(0, &s), kFaNotSupported);
}

// The missing block shows in two ways: the device information succeeds and carries -1 as its
// signature flag, while the count is refused and leaves the caller's -1 as it was.
TEST(NktReaderSignatures, AFileWithoutSignInformation) {
  NktFileSpec spec = test::RealisticNktFile(false, false);
  spec.signInfo.reset();
  auto reader = test::OpenBytes(test::BuildNktFile(spec));
  _SFADeviceInfo d;
  ASSERT_EQ(reader->GetDeviceInfo(&d), kFaOk);
  EXPECT_EQ(d.signatureFlag, -1);
  int32_t n = -1;
  EXPECT_EQ(reader->GetSignatureCount(&n), kFaNotSupported);
  EXPECT_EQ(n, -1);
}

}  // namespace
}  // namespace ost

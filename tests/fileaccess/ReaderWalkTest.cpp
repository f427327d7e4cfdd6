// The reader walk of the damage tests and fuzz targets tells each rule a reader breaks.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "fileaccess/FileAccessBase.h"
#include "tests/support/ReaderExercise.h"

namespace ost {
namespace {

// A reader of one channel of one scan that breaks the rule its test names, and keeps every other.
struct BrokenReader final : CFileAccessBase {
  // The breach is fixed at construction and checked inside the overrides, so one class serves
  // every case; kNone matches no check and gives the sound reader.
  enum Breach { kNone, kRecordNotCleared, kUndocumentedCode, kStatusCode, kTooManyScans, kSourceKind };
  explicit BrokenReader(Breach b) : breach(b) {}

  int32_t Open(const char16_t*) override { return kFaOk; }
  void Close() override {}
  int32_t GetReaderFamily() override { return kFaFamilyNkt; }
  int32_t GetSourceKind() override { return breach == kSourceKind ? 7 : kFaSourceRecorder; }
  int32_t GetDeviceInfo(_SFADeviceInfo* info) override {
    ClearRecord(*info);
    // Has to agree with counts[0] = 1 below and with the channel checks, which accept channel 0
    // alone.
    info->dataCount = 1;
    return kFaOk;
  }
  int32_t GetChannelCounts(_SFAChannelCounts* counts) override {
    ClearRecord(*counts);
    counts->counts[0] = 1;
    return kFaOk;
  }
  int32_t GetChannelInfo(int32_t channel, _SFAChannelInfo* info) override {
    // Clearing comes before the channel check so that a refused call also leaves a cleared record.
    // With kRecordNotCleared, channel -1 returns with the caller's bytes untouched, while channel
    // 0 is still cleared further down.
    if (breach != kRecordNotCleared) ClearRecord(*info);
    if (channel != 0) return breach == kUndocumentedCode ? 99 : kFaIndexOutOfRange;
    ClearRecord(*info);
    return kFaOk;
  }
  int32_t ReadStatusCodes(int32_t channel, int32_t first, int32_t count, uint16_t* codes, int32_t* read) override {
    if (channel != 0 || first != 0 || count < 1) return kFaIndexOutOfRange;
    // One code is stored whatever count is. Under kTooManyScans just the reported number is wrong:
    // count 1 gives *read = 2, with nothing written past codes[0].
    codes[0] = breach == kStatusCode ? 11 : kFaStatusSkip;
    *read = breach == kTooManyScans ? count + 1 : 1;
    return kFaOk;
  }

  Breach breach;
};

TEST(ReaderWalk, TellsEachBrokenRule) {
  const struct {
    BrokenReader::Breach breach;
    const char* told;
  } cases[] = {
      {BrokenReader::kRecordNotCleared, "GetChannelInfo(-1) = 25: failed but left its record not cleared"},
      {BrokenReader::kUndocumentedCode, "GetChannelInfo(-1) = 99: answered a result code the interface does not"},
      {BrokenReader::kStatusCode, "ReadStatusCodes(0) = 0: gave a status code outside the common codes"},
      {BrokenReader::kTooManyScans, "ReadStatusCodes(0) = 0: read more scans than asked for"},
      {BrokenReader::kSourceKind, "GetSourceKind(0) = 7: answered a value outside its documented range"},
  };
  for (const auto& c : cases) {
    BrokenReader reader(c.breach);
    // Matches a prefix of at least one report, so further reports or a longer text do not fail the
    // case.
    EXPECT_THAT(test::ExerciseFileAccess(reader), ::testing::Contains(::testing::StartsWith(c.told))) << c.told;
  }
  BrokenReader sound(BrokenReader::kNone);
  // Guards the cases above: an unbroken reader that drew reports would mean they need not come
  // from the breach.
  EXPECT_THAT(test::ExerciseFileAccess(sound), ::testing::IsEmpty());
}

TEST(ReaderWalkDeathTest, TheFuzzTargetsFormAbortsOnABrokenRule) {
  BrokenReader reader(BrokenReader::kStatusCode);
  // The statement runs in a child process, whose stderr must match the text.
  EXPECT_DEATH(test::ExerciseFileAccessOrAbort(reader), "broken reader rule: ReadStatusCodes");
  BrokenReader sound(BrokenReader::kNone);
  // Runs in the test process itself, so returning at all is the check.
  test::ExerciseFileAccessOrAbort(sound);
}

}  // namespace
}  // namespace ost

// The plain KTA data file object: open checks and codes, records, samples and alarm states.
#include <gtest/gtest.h>

#include <cstring>

#include "fileaccess/older/lib/KTAFile.h"
#include "foundation/ByteOrder.h"
#include "tests/fileaccess/older/KtaTestFiles.h"
#include "tests/support/KtaImageBuilder.h"

namespace ost {
namespace {

using test::KtaImagePlan;

// Builds the plan's image in memory and opens it without touching the disk. It returns the open
// code unchecked, so each caller asserts the code it expects. Tests also call it repeatedly on one
// CKTAFile, so an open has to replace what an earlier open, failed or not, left behind.
int32_t OpenPlan(CKTAFile& file, const KtaImagePlan& plan, bool headerOnly = false) {
  return file.OpenBytes(test::BuildKtaImage(plan).bytes, headerOnly);
}

// The parameter is the byte order of the built image: true for big-endian, false for
// little-endian.
class KtaFileOrders : public ::testing::TestWithParam<bool> {};

TEST_P(KtaFileOrders, OpensFromDiskAndAnswersTheRecords) {
  test::KtaTempFolder folder;
  const KtaImagePlan plan = test::SampleKtaImage(GetParam());
  const auto path = folder.Write("data.kta", test::BuildKtaImage(plan).bytes);
  CKTAFile file;
  ASSERT_EQ(file.Open(path.c_str(), false), kKtaFileOk);
  EXPECT_EQ(file.GetCrcError(), 0);
  EXPECT_EQ(file.BigEndian(), GetParam());

  char model[9];
  file.GetModelName(model);
  EXPECT_STREQ(model, "RZ1000");
  EXPECT_EQ(file.GetChannelCount(), 4);
  int32_t m, c, e;
  file.GetChannelKindCounts(&m, &c, &e);
  EXPECT_EQ(m, 2);
  EXPECT_EQ(c, 1);
  EXPECT_EQ(e, 1);
  // FindChannel turns a channel number into its position in the channel table, so number 205 gives
  // 3, the last of four positions. A number that is not in the table gives -1, whether it lies in
  // a valid range or not.
  EXPECT_EQ(file.FindChannel(205), 3);
  EXPECT_EQ(file.FindChannel(500), -1);
  EXPECT_EQ(file.FindChannel(7), -1);
  KtaChannelRecord channel;
  EXPECT_EQ(file.GetChannel(4, &channel), kKtaFileOutOfRange);
  ASSERT_EQ(file.GetChannel(2, &channel), kKtaFileOk);
  // The literal is split because a hex escape takes in every hex digit that follows; written as
  // one string, the A would become part of the escape. The unit must come back as the raw byte
  // 0xB5 and the letter A.
  EXPECT_EQ(channel.unit,
            "\xB5"
            "A");
  EXPECT_EQ(file.GetGroupCount(), 3);
  EXPECT_EQ(file.GetPlacesPerGroup(), 16);
  EXPECT_EQ(file.GetGroupMask(), 0x7u);
  // Counts the messages in use, not the slots: the sample image has five slots, of which three are
  // filled, so index 3 is already out of range.
  EXPECT_EQ(file.GetMessageCount(), 3);
  KtaMessageRecord message;
  EXPECT_EQ(file.GetMessage(3, &message), kKtaFileOutOfRange);
  ASSERT_EQ(file.GetMessage(1, &message), kKtaFileOk);
  EXPECT_EQ(message.text, "Operator note");

  EXPECT_EQ(file.GetTextFieldCount(), 2);
  KtaTextField field;
  ASSERT_EQ(file.GetTextField(0, &field), kKtaFileOk);
  EXPECT_EQ(field.title, "Order");
  // Optional data answers an index past its end with kKtaFileMissing, while the channel and
  // message tables answer with kKtaFileOutOfRange.
  EXPECT_EQ(file.GetTextField(2, &field), kKtaFileMissing);
  char text[33];
  // Comments and alternative names are asked for by table position here, not by channel number:
  // position 0 is channel 1.
  ASSERT_EQ(file.GetChannelComment(0, text), kKtaFileOk);
  EXPECT_STREQ(text, "Furnace zone temperature");
  EXPECT_EQ(file.GetChannelComment(1, text), kKtaFileMissing);
  char name[17];
  ASSERT_EQ(file.GetChannelAltName(1, name), kKtaFileOk);
  EXPECT_STREQ(name, "Pressure");
  uint32_t value = 0;
  ASSERT_EQ(file.GetFourValue(1, &value), kKtaFileOk);
  EXPECT_EQ(value, 0xFF000022u);
  // A stored zero and an index past the end give the same code, so a caller cannot tell the two
  // apart.
  EXPECT_EQ(file.GetFourValue(2, &value), kKtaFileMissing);  // a value of 0
  EXPECT_EQ(file.GetFourValue(4, &value), kKtaFileMissing);
  std::vector<uint8_t> free;
  ASSERT_EQ(file.GetFreeText(&free), kKtaFileOk);
  EXPECT_EQ(free.size(), 20u);

  KtaSampleInfo info;
  ASSERT_EQ(file.GetSampleInfo(&info), kKtaFileOk);
  EXPECT_EQ(info.intervalMs, 2000);
  EXPECT_EQ(info.samples, 10u);
  EXPECT_EQ(file.GetAlarmCount(), 5);
}

TEST_P(KtaFileOrders, ReadsSamplesUpToTheLastOne) {
  const KtaImagePlan plan = test::SampleKtaImage(GetParam(), true, 2);
  CKTAFile file;
  ASSERT_EQ(OpenPlan(file, plan), kKtaFileOk);
  KtaChannelRecord c1;
  ASSERT_EQ(file.GetChannel(1, &c1), kKtaFileOk);
  uint8_t values[40];
  int64_t seconds[10];
  int32_t ms[10];
  // The second argument picks the half of each value pair, here the second one. Ten values of 4
  // bytes fill the 40-byte buffer exactly.
  ASSERT_EQ(file.ReadSamples(0, 1, 4, c1.valueOffset, 10, values, seconds, ms), kKtaFileOk);
  for (int i = 0; i < 10; ++i) {
    // In a pair image the values of a sample lie channel by channel, two each, so channel position
    // 1, half 1 is at 2 * 1 + 1 = 3. The little-endian load holds for the big-endian image too,
    // because the values are converted on the way out.
    EXPECT_EQ(LoadLE32(values + 4 * i), uint32_t(plan.samples[i].values[3])) << i;
    EXPECT_EQ(seconds[i], plan.samples[i].time.seconds);
    EXPECT_EQ(ms[i], plan.samples[i].time.numerator);
  }
  EXPECT_EQ(file.ReadSampleValues(9, 4, c1.valueOffset, 1, values, nullptr, nullptr), kKtaFileOk);
  // Start and count are checked together: sample 9 is the last of ten, so one value fits and two
  // do not. The stamp pointers may be null when just the values are wanted.
  EXPECT_EQ(file.ReadSampleValues(9, 4, c1.valueOffset, 2, values, nullptr, nullptr), kKtaFileOutOfRange);
  EXPECT_EQ(file.ReadSampleValues(-1, 4, c1.valueOffset, 1, values, nullptr, nullptr), kKtaFileOutOfRange);
  // A value offset that lies beyond the sample record is a failed read, not a read past it.
  EXPECT_EQ(file.ReadSampleValues(0, 4, 1000, 1, values, nullptr, nullptr), kKtaFileReadFailure);
}

TEST_P(KtaFileOrders, BothByteOrdersGiveTheSameRecords) {
  CKTAFile little, big;
  ASSERT_EQ(OpenPlan(little, test::SampleKtaImage(false)), kKtaFileOk);
  ASSERT_EQ(OpenPlan(big, test::SampleKtaImage(true)), kKtaFileOk);
  for (int32_t p = 0; p < 4; ++p) {
    KtaChannelRecord a, b;
    little.GetChannel(p, &a);
    big.GetChannel(p, &b);
    EXPECT_EQ(a.flags, b.flags);
    EXPECT_EQ(a.spanUpper, b.spanUpper);
    EXPECT_EQ(a.tag, b.tag);
    uint8_t sa[10], sb[10];
    ASSERT_EQ(little.GetAlarmStatus(a.number, 0, 10, sa), kKtaFileOk);
    ASSERT_EQ(big.GetAlarmStatus(b.number, 0, 10, sb), kKtaFileOk);
    EXPECT_EQ(std::memcmp(sa, sb, 10), 0) << p;
    uint8_t va[40], vb[40];
    ASSERT_EQ(little.ReadSampleValues(0, int32_t(a.width()), a.valueOffset, 10, va, nullptr, nullptr), kKtaFileOk);
    ASSERT_EQ(big.ReadSampleValues(0, int32_t(b.width()), b.valueOffset, 10, vb, nullptr, nullptr), kKtaFileOk);
    // Compares 10 * width bytes and no more: a 2-byte channel fills 20 of the 40 bytes, and the
    // rest of both buffers is uninitialized.
    EXPECT_EQ(std::memcmp(va, vb, 10 * a.width()), 0) << p;
  }
  KtaBatchRecord ba, bb;
  little.GetBatchRecord(&ba);
  big.GetBatchRecord(&bb);
  EXPECT_EQ(ba.comments[2].time, bb.comments[2].time);
  EXPECT_EQ(ba.lotNumber, bb.lotNumber);
}

INSTANTIATE_TEST_SUITE_P(ByteOrder, KtaFileOrders, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "BigEndian" : "LittleEndian"; });

TEST(KtaFile, OpenCodesNameTheFailingPart) {
  CKTAFile file;
  test::KtaTempFolder folder;
  EXPECT_EQ(file.Open(folder.WidePath("missing.kta").c_str(), false), kKtaFileCannotOpen);

  // The codes stand as plain numbers, so changing the value of a constant fails here even if the
  // names still match. They run from 6 to 12 in the order of the rows.
  const struct {
    const char* key;
    uint32_t version;
    int32_t code;
  } versions[] = {{"channels", 0x01010200, 6}, {"groups", 0x01000100, 7},      {"messages", 0x01000200, 8},
                  {"batch", 0x01000100, 9},    {"sampleInfo", 0x01000100, 10}, {"alarms", 0x01000200, 11},
                  {"samples", 0x01000100, 12}};
  for (const auto& v : versions) {
    KtaImagePlan plan = test::SampleKtaImage(false);
    plan.versions[v.key] = v.version;
    EXPECT_EQ(OpenPlan(file, plan), v.code) << v.key;
  }
  KtaImagePlan plan = test::SampleKtaImage(false);
  plan.version = 0x02020000;
  EXPECT_EQ(OpenPlan(file, plan), kKtaFileHeaderVersion);
  plan = test::SampleKtaImage(false);
  plan.kindWord = 0x03000002;
  EXPECT_EQ(OpenPlan(file, plan), kKtaFileBadHeader);
  plan = test::SampleKtaImage(false);
  plan.optional[2].version = 0x02000000;
  EXPECT_EQ(OpenPlan(file, plan), kKtaFileOptionalVersion);
  // Both numbers fall in the gap between the ranges 1-48 and 101-160, so they belong to no channel
  // kind.
  for (int16_t number : {49, 100}) {
    plan = test::SampleKtaImage(false);
    plan.channels[0].number = number;
    EXPECT_EQ(OpenPlan(file, plan), kKtaFileNoChannel) << number;
  }
  std::vector<uint8_t> bytes = test::BuildKtaImage(test::SampleKtaImage(false)).bytes;
  bytes.resize(bytes.size() - 1);
  EXPECT_EQ(file.OpenBytes(bytes, false), kKtaFileReadFailure);
  // The image is still one byte short, so this also fixes the order of the checks: a wrong first
  // byte is reported before the truncation is.
  bytes[0] = 'X';
  EXPECT_EQ(file.OpenBytes(bytes, false), kKtaFileBadHeader);
  EXPECT_EQ(file.OpenBytes({}, false), kKtaFileReadFailure);
}

TEST(KtaFile, ACrcMismatchIsRecordedAndTheDataStillUsed) {
  test::KtaBuiltImage image = test::BuildKtaImage(test::SampleKtaImage(true));
  // Flipping bit 0x20 changes the case of an ASCII letter, so the text stays readable and the
  // damage shows as a small d. The CRC is left as it was.
  image.bytes[image.messages + 24 + 40] ^= 0x20;  // first message text
  CKTAFile file;
  ASSERT_EQ(file.OpenBytes(image.bytes, false), kKtaFileOk);
  EXPECT_EQ(file.GetCrcError(), kKtaFileCrcError);
  KtaMessageRecord message;
  ASSERT_EQ(file.GetMessage(0, &message), kKtaFileOk);
  EXPECT_EQ(message.text, "door opened");
}

TEST(KtaFile, ALogScaleTableWithAWrongCrcIsDropped) {
  KtaImagePlan plan = test::SampleKtaImage(false);
  plan.optional.push_back(test::LogScaleSection(false, {{2, 1, 150, 300, -2, 3}}));
  // Placed after the log scale table, this section shows that a text kind the file object does not
  // use leaves the open and the table before it intact.
  plan.optional.push_back(test::ChannelTextsSection(false, 3, 24, {{0, 1, "skipped"}}));
  test::KtaBuiltImage image = test::BuildKtaImage(plan);
  CKTAFile good;
  ASSERT_EQ(good.OpenBytes(image.bytes, false), kKtaFileOk);
  KtaLogScaleRecord record;
  ASSERT_EQ(good.FindLogScale(2, &record), kKtaFileOk);
  EXPECT_EQ(record.kind, 1u);
  EXPECT_EQ(record.upperMantissa, 300);
  EXPECT_EQ(record.lowerExponent, -2);
  EXPECT_EQ(good.FindLogScale(1, &record), kKtaFileMissing);
  EXPECT_EQ(good.GetCrcError(), 0);

  // The sample plan brings five optional sections, so index 5 is the log scale table added above.
  // Unlike a damaged message table, this one is not used after a mismatch, yet the open still
  // succeeds.
  image.bytes[image.optional[5] + 24 + 16] ^= 0x01;
  CKTAFile bad;
  ASSERT_EQ(bad.OpenBytes(image.bytes, false), kKtaFileOk);
  EXPECT_EQ(bad.FindLogScale(2, &record), kKtaFileMissing);
  EXPECT_EQ(bad.GetCrcError(), kKtaFileCrcError);
  EXPECT_FALSE(bad.HasLogScaleTable());
}

TEST(KtaFile, HeaderOnlyOpenStopsAfterTheSampleInformation) {
  test::KtaBuiltImage image = test::BuildKtaImage(test::SampleKtaImage(false));
  // Cuts the image right before the alarm table. A header-only open must not need a byte beyond
  // that point.
  image.bytes.resize(image.alarms);
  CKTAFile file;
  ASSERT_EQ(file.OpenBytes(image.bytes, true), kKtaFileOk);
  KtaAlarmRecord alarm;
  EXPECT_EQ(file.GetAlarm(0, &alarm), kKtaFileNoAlarmTable);
  EXPECT_EQ(file.GetChannelCount(), 4);
  EXPECT_EQ(file.GetMessageCount(), 3);
  KtaSampleInfo info;
  EXPECT_EQ(file.GetSampleInfo(&info), kKtaFileOk);
  uint8_t values[2];
  // The sample information is loaded and promises ten samples, so the range is fine; the failure
  // comes from the absent sample data.
  EXPECT_EQ(file.ReadSampleValues(0, 2, 8, 1, values, nullptr, nullptr), kKtaFileReadFailure);
}

struct StatusCase {
  const char* what;
  uint32_t dataKind;
  std::vector<test::KtaAlarmPlan> alarms;
  int32_t channel;
  std::vector<uint8_t> expected;  // relative samples 0-4
  // Count after the open, which can be lower than the number of records written: records before
  // the first sample and those of unknown channels are left out. Two records at samples 90 and 95
  // give 0, though they still turn state 1 into 1 + 4 + 8 = 13.
  int32_t alarmCount;
};

TEST(KtaFile, AlarmStatesFollowTheLevelLists) {
  // States start from the sample image's own start states, 1 for channel 1, 2 for channel 2 and 8
  // for channel 205. Relative sample 0 is sample 100, so a record at 102 shows from the third byte
  // on. Results differ from KtaAlarmStatus on purpose of the level lists: a two-level mask changes
  // nothing here.
  const StatusCase cases[] = {
      {"every channel, level bits 1, sets all four levels",
       1,
       {test::KtaAlarmAt(-1, 102, 1, 1)},
       2,
       {2, 2, 15, 15, 15},
       1},
      {"levels 1 and 2 at once are kept but change nothing",
       1,
       {test::KtaAlarmAt(1, 102, 1, 3)},
       1,
       {1, 1, 1, 1, 1},
       1},
      {"records before the first sample count as earlier",
       1,
       {test::KtaAlarmAt(1, 90, 1, 4), test::KtaAlarmAt(1, 95, 1, 8)},
       1,
       {13, 13, 13, 13, 13},
       0},
      {"pairs: on and off at one sample set the bit",
       2,
       {test::KtaAlarmAt(1, 102, 1, 2), test::KtaAlarmAt(1, 102, 2, 2)},
       1,
       {1, 1, 3, 1, 1},
       2},
      {"ones: an off alone leaves the bit clear", 1, {test::KtaAlarmAt(1, 102, 2, 1)}, 1, {1, 1, 0, 0, 0}, 1},
      {"all four levels",
       1,
       {test::KtaAlarmAt(205, 101, 1, 15), test::KtaAlarmAt(205, 103, 2, 15)},
       205,
       {8, 15, 15, 0, 0},
       2},
      {"unknown channels are not kept", 1, {test::KtaAlarmAt(7, 101, 1, 1)}, 1, {1, 1, 1, 1, 1}, 0},
  };
  for (const StatusCase& c : cases) {
    KtaImagePlan plan = test::SampleKtaImage(false, true, c.dataKind);
    plan.alarms = c.alarms;
    CKTAFile file;
    ASSERT_EQ(OpenPlan(file, plan), kKtaFileOk) << c.what;
    uint8_t out[5];
    ASSERT_EQ(file.GetAlarmStatus(c.channel, 0, 5, out), kKtaFileOk) << c.what;
    EXPECT_EQ(std::vector<uint8_t>(out, out + 5), c.expected) << c.what;
    EXPECT_EQ(file.GetAlarmCount(), c.alarmCount) << c.what;
  }
  CKTAFile file;
  ASSERT_EQ(OpenPlan(file, test::SampleKtaImage(false)), kKtaFileOk);
  uint8_t out[11];
  EXPECT_EQ(file.GetAlarmStatus(1, 0, 11, out), kKtaFileOutOfRange);
  // The channel is given by number, and the sample image has no channel 3. GetStartStates has no
  // code to return and answers 0 for the same number.
  EXPECT_EQ(file.GetAlarmStatus(3, 0, 1, out), kKtaFileNoChannel);
  EXPECT_EQ(file.GetStartStates(205), 8);
  EXPECT_EQ(file.GetStartStates(3), 0);
}

}  // namespace
}  // namespace ost

/*
 * Builds recorder data images in memory from a KtImageSpec, loads them with LoadKtDataImage and
 * compares the answers of the query functions with the values put into the spec. A test changes
 * the spec before the image is built or patches the finished bytes; the second way leaves the
 * checksums stale, which does not stop a load. The sample image has three channels, eight rows,
 * newest data number 1008 and the sections alarms, messages, batch and groups at indexes 0 to 3,
 * which tests overwrite by index. Queries need a successful load first and otherwise report
 * kKtImageNoObject. Indexes into the data count from 0 at the oldest held row, wherever that row
 * lies in the stored ring.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "fileaccess/older/PLFile.h"
#include "fileaccess/older/lib/KtDataImage.h"
#include "foundation/RecorderTime.h"
#include "tests/fileaccess/older/KtTestTimes.h"
#include "tests/support/BlockFileBuilder.h"
#include "tests/support/KtDataImageBuilder.h"
#include "tests/support/TempFolder.h"

namespace ost {
namespace {

using test::BuildKtDataImage;
using test::KtImageSpec;
using test::SampleKtImage;

// Keeps the bytes beside the image loaded from them. Members are initialized in the order declared
// and destroyed in reverse, so bytes is filled before the constructor body loads from it and
// outlives image. The constructor checks nothing: a test must look at code before it relies on the
// answers.
struct Loaded {
  std::vector<uint8_t> bytes;
  CKtDataImage image;
  int code = -1;
  explicit Loaded(const KtImageSpec& spec) : bytes(BuildKtDataImage(spec).bytes) {
    code = LoadKtDataImage(&image, bytes);
  }
};

struct ImageCase {
  uint8_t family;
  uint8_t dataKind;
  uint16_t version;
  // The expected familyFlags. The top byte follows the family (' ' 0x05, '!' 0x06, '0' 0x07, '1'
  // 0x08) and the lowest byte is the data kind plus one; the version has no part in it.
  uint32_t flags;
};

class KtDataImageKinds : public ::testing::TestWithParam<ImageCase> {};

// Walks one sample image through nearly all queries. The last two arguments of SampleKtImage are
// the number of rows held, 8, and the physical row in which data index 0 lies, 3, so reading the
// rows in plain file order would give wrong values.
TEST_P(KtDataImageKinds, LoadsAndAnswersFromTheImage) {
  const ImageCase c = GetParam();
  const KtImageSpec spec = SampleKtImage(c.family, c.dataKind, c.version, 8, 3);
  Loaded l(spec);
  ASSERT_EQ(l.code, kKtImageOk);

  SKtDataFileInfo info;
  ASSERT_EQ(GetKtDataFileInfo(&l.image, &info), kKtImageOk);
  EXPECT_STREQ(info.identification, "SERIAL-0001");
  EXPECT_EQ(info.crcState, 0);
  EXPECT_EQ(info.held, 8);
  // The newest data number: 1000 numbers before the held data plus the 8 rows held. Alarm and
  // message numbers are turned into data indexes against it.
  EXPECT_EQ(info.header68, 1008);
  EXPECT_EQ(info.alarmCount, 1);
  EXPECT_EQ(info.messageCount, 1);
  EXPECT_EQ(info.hasBatchSection, 1);
  EXPECT_EQ(info.batchFlag, 1);
  // Summed because the sample's third channel sits at position 5 in PL images and at position 100
  // in KT-P ones, so the split over the ranges differs while the total stays 3.
  EXPECT_EQ(info.channels0to29 + info.channels30to59 + info.channels100to117, 3);
  EXPECT_STREQ(info.modelName, KtImageModelName(c.family));

  SKtFileHeader header;
  ASSERT_EQ(GetKtFileHeader(&l.image, &header), kKtImageOk);
  EXPECT_EQ(header.familyFlags, c.flags);
  EXPECT_EQ(header.firstDataNumber, 1001);
  const int64_t reference = test::LocalStandardSeconds(2010, 3, 4, 12, 0, 0);
  EXPECT_EQ(header.first.seconds, reference - 2);  // two intervals of one second before
  // Eight rows span seven intervals, so the last time is the first plus 7 seconds.
  EXPECT_EQ(header.last.seconds, reference - 2 + 7);
  uint32_t extra[3];
  GetKtExtraHeaderValues(&l.image, extra);
  // This extra value is read from version 18 on among the cases here; versions 16 and 17 report 0
  // for it.
  EXPECT_EQ(extra[0], c.version == 18 ? 11u : 0u);

  // Every series at its own width through the ring (stored from physical row 3).
  const int perChannel = c.dataKind == 1 ? 2 : 1;
  // Data kind 1 stores two series for a channel, kind 0 one. Series are numbered channel by
  // channel: with kind 1, channel 2 owns series 4 and 5.
  for (int ch = 0; ch < 3; ++ch) {
    SKtChannelInfo ci;
    ASSERT_EQ(GetKtChannelInfo(&l.image, ch, &ci), kKtImageOk);
    // Channel 1 is the one 32-bit channel of the sample. It makes the row a mix of widths, so a
    // wrong offset for it would also spoil the series of channel 2.
    EXPECT_EQ(ci.is32Bit, ch == 1);
    for (int k = 0; k < perChannel; ++k) {
      const int series = ch * perChannel + k;
      // Room for all 8 rows at the widest value, 4 bytes, whichever width the series has.
      uint8_t buffer[8 * 4] = {};
      int32_t read = 0;
      SKtTime first{};
      // Asks for 100 values from index 2. The count is cut to what is held, 8 - 2 = 6, and the
      // first time is the reference itself, because index 2 lies two intervals after the first
      // row.
      ASSERT_EQ(GetKtSampleValues(&l.image, series, 2, 100, &first, buffer, &read), kKtImageOk);
      ASSERT_EQ(read, 6);
      EXPECT_EQ(first.seconds, reference);
      for (int i = 0; i < read; ++i) {
        const int32_t expected = spec.rows[2 + i][series];
        // Values are handed out little-endian at the series' own width. The 16-bit ones pass
        // through int16_t so that negative values keep their sign when widened for the comparison.
        const int32_t got =
            ch == 1 ? static_cast<int32_t>(LoadLE32(buffer + 4 * i)) : static_cast<int16_t>(LoadLE16(buffer + 2 * i));
        EXPECT_EQ(got, expected) << "series " << series << " index " << 2 + i;
      }
    }
  }

  SKtAlarmRecord alarm;
  ASSERT_EQ(GetKtAlarmRecord(&l.image, 0, &alarm), kKtImageOk);
  EXPECT_EQ(alarm.channelIndex, 1);
  EXPECT_EQ(alarm.occurrenceIndex, 1);  // number 1002: index 1002 + 8 - 1008 - 1
  EXPECT_EQ(alarm.releaseIndex, 3);
  // The sample uses the long alarm record for KT-P families and from version 17 on, and that form
  // alone carries an acknowledgement.
  EXPECT_EQ(alarm.hasAcknowledge, IsKtpFamily(c.family) || c.version >= 17);
  uint8_t status[8];
  ASSERT_EQ(GetKtAlarmStatusBytes(&l.image, 1, 0, 8, status), 8);
  // The status byte has one bit for each alarm number, and number 1 (the second alarm) is bit 1,
  // value 2. The alarm runs from index 1 to its release index 3, which counts as still in alarm
  // for data kind 1 but not for kind 0.
  for (int i = 0; i < 8; ++i) EXPECT_EQ(status[i], (i >= 1 && i <= (c.dataKind ? 3 : 2)) ? 2 : 0) << i;

  SKtMessage message;
  ASSERT_EQ(GetKtMessage(&l.image, 0, &message), kKtImageOk);
  EXPECT_EQ(message.dataIndex, 6);
  EXPECT_STREQ(message.text, "MSG");
  EXPECT_STREQ(message.writer, "WRITER");
  EXPECT_EQ(message.group, 2);
  // An index past the last message is answered like a missing section, not as an index out of
  // range.
  EXPECT_EQ(GetKtMessage(&l.image, 1, &message), kKtImageSectionAbsent);

  SKtBatchInfo batch;
  ASSERT_EQ(GetKtBatchInfo(&l.image, &batch), kKtImageOk);
  EXPECT_STREQ(batch.startedBy, "START");
  EXPECT_STREQ(batch.batchName, "BATCH");
  EXPECT_EQ(batch.lotNumber, 42);
  EXPECT_EQ(batch.commentCount, 3);
  SKtBatchComment comment;
  ASSERT_EQ(GetKtBatchComment(&l.image, 2, &comment), kKtImageOk);
  EXPECT_STREQ(comment.text, "C3");

  SKtGroup group;
  ASSERT_EQ(GetKtGroup(&l.image, 0, &group), kKtImageOk);
  EXPECT_STREQ(group.name, "FIRST");
  EXPECT_EQ(group.usedPlaces, 2);
  SKtGroupChannel place;
  ASSERT_EQ(GetKtGroupChannel(&l.image, 0, 1, &place), kKtImageOk);
  EXPECT_EQ(place.channelIndex, 1);
  EXPECT_EQ(place.tripShown[0], 1);           // raw 500 inside 0..1000
  EXPECT_EQ(place.tripShown[1], 0);           // raw 2000 outside, though enabled
  EXPECT_DOUBLE_EQ(place.tripValue[0], 5.0);  // (1000 - 0) x 500 / 1000 x 0.01
  EXPECT_EQ(place.tripColor[0], KtColorOfIndex(3));
}

// Together the cases cover the four family bytes, both data kinds and versions 16 to 18. Family
// '0' appears with two versions and two kinds, and its flags differ by the kind alone.
INSTANTIATE_TEST_SUITE_P(Families, KtDataImageKinds,
                         ::testing::Values(ImageCase{' ', 0, 16, 0x05010001}, ImageCase{'!', 1, 16, 0x06010002},
                                           ImageCase{'0', 0, 16, 0x07010001}, ImageCase{'1', 1, 17, 0x08010002},
                                           ImageCase{'0', 1, 18, 0x07010002}));

// Gives each case one change to a good PL image and expects the code of the check that catches it.
// A failed load must also leave the image answering as if nothing had been loaded.
TEST(KtDataImage, LoadChecksInTheirOrder) {
  struct Case {
    const char* what;
    // Applied to the spec before the image is built, so the builder lays out the whole image
    // around the changed value. Null when the case has no such change.
    void (*spec)(KtImageSpec&);
    // Applied to the finished image, for values set directly in the header bytes. Null when the
    // case has no such change.
    void (*bytes)(std::vector<uint8_t>&);
    int code;
  };
  // Header numbers are big-endian: bytes 82 and 83 are the channel count, so 0xFF in byte 82 makes
  // it negative, and byte 99 is the low byte of the ring start, where 8 is one past the last of 8
  // rows. The years 38 and 79 are the refused edges of the two-digit range, 37 and 80 the accepted
  // ones beside them.
  const Case cases[] = {
      {"first byte", nullptr, [](std::vector<uint8_t>& b) { b[0] = 'x'; }, kKtImageBadFormat},
      {"variant", [](KtImageSpec& s) { s.variant = 'q'; }, nullptr, kKtImageBadFormat},
      {"signature", nullptr, [](std::vector<uint8_t>& b) { b[2] = 'Y'; }, kKtImageBadFormat},
      {"family", [](KtImageSpec& s) { s.family = '2'; }, nullptr, kKtImageBadFormat},
      {"year 38", [](KtImageSpec& s) { s.reference[0] = 38; }, nullptr, kKtImageTimeOutOfRange},
      {"year 79", [](KtImageSpec& s) { s.reference[0] = 79; }, nullptr, kKtImageTimeOutOfRange},
      {"year 37", [](KtImageSpec& s) { s.reference[0] = 37; }, nullptr, kKtImageOk},
      {"year 80", [](KtImageSpec& s) { s.reference[0] = 80; }, nullptr, kKtImageOk},
      {"version 15", nullptr, [](std::vector<uint8_t>& b) { b[9] = 15; }, kKtImageBadFormat},
      {"no channels", nullptr, [](std::vector<uint8_t>& b) { b[82] = b[83] = 0; }, kKtImageIndexOutOfRange},
      {"negative channel count", nullptr, [](std::vector<uint8_t>& b) { b[82] = 0xFF; }, kKtImageIndexOutOfRange},
      {"PL without data", [](KtImageSpec& s) { s.rows.clear(); }, nullptr, kKtImageSectionAbsent},
      {"data kind 2", [](KtImageSpec& s) { s.dataKind = 2; }, nullptr, kKtImageBadFormat},
      {"position 60 in '@'",
       [](KtImageSpec& s) {
         // The limit depends on the variant: position 60 is refused in '@', while an image of
         // variant '0' loads with a channel at position 100.
         s.variant = '@';
         s.channels[0].position = 60;
       },
       nullptr, kKtImageIndexOutOfRange},
      {"negative row size", nullptr,
       [](std::vector<uint8_t>& b) {
         // The signed big-endian row size 0xFFFC is -4.
         b[84] = 0xFF;
         b[85] = 0xFC;
       },
       kKtImageBadFormat},
      {"ring start outside", nullptr, [](std::vector<uint8_t>& b) { b[99] = 8; }, kKtImageBadFormat},
      {"rows past the end", [](KtImageSpec& s) { s.heldOverride = 50; }, nullptr, kKtImageBadFormat},
  };
  for (const Case& c : cases) {
    KtImageSpec spec = SampleKtImage(' ', 0, 16);
    if (c.spec) c.spec(spec);
    std::vector<uint8_t> bytes = BuildKtDataImage(spec).bytes;
    if (c.bytes) c.bytes(bytes);
    CKtDataImage image;
    EXPECT_EQ(LoadKtDataImage(&image, bytes), c.code) << c.what;
    SKtDataFileInfo info;
    if (c.code != kKtImageOk) {
      EXPECT_EQ(GetKtDataFileInfo(&image, &info), kKtImageNoObject) << c.what;
    }
  }
  // A KT-P image may hold no data; it reports start mode 2 while data were numbered.
  KtImageSpec empty = SampleKtImage('0', 0, 16, 0);
  // No rows are held but the newest number is 5. The same emptiness in a PL image is refused with
  // kKtImageSectionAbsent, as in the table above.
  empty.newest68 = 5;
  Loaded l(empty);
  ASSERT_EQ(l.code, kKtImageOk);
  SKtDataFileInfo info;
  GetKtDataFileInfo(&l.image, &info);
  EXPECT_EQ(info.startMode, 2);
  EXPECT_EQ(info.alarmCount, 0);
}

// A channel has a position, which gives its name and range, and an index, its place in the channel
// table. Queries take the index, while alarms and groups refer to the position, so the two must
// not be mixed up.
TEST(KtDataImage, PositionsAndTheirRanges) {
  KtImageSpec spec = SampleKtImage('0', 0, 16);
  spec.variant = '0';
  spec.channels[2].position = 100;
  Loaded l(spec);
  ASSERT_EQ(l.code, kKtImageOk);
  SKtDataFileInfo info;
  GetKtDataFileInfo(&l.image, &info);
  EXPECT_EQ(info.channels0to29, 1);
  EXPECT_EQ(info.channels30to59, 1);
  EXPECT_EQ(info.channels100to117, 1);
  // The third table entry sits at position 100. Positions outside 0 to 255 give -1 just as an
  // unused position does, so callers need one test only.
  EXPECT_EQ(KtChannelIndexAtPosition(&l.image, 100), 2);
  EXPECT_EQ(KtChannelIndexAtPosition(&l.image, 256), -1);
  EXPECT_EQ(KtChannelIndexAtPosition(&l.image, -1), -1);
  SKtChannelInfo ci;
  GetKtChannelInfo(&l.image, 2, &ci);
  // The name counts from 1: position 100 is CH101, position 0 is CH001.
  EXPECT_STREQ(ci.name, "CH101");
  EXPECT_EQ(GetKtChannelInfo(&l.image, 3, &ci), kKtImageIndexOutOfRange);
  EXPECT_EQ(GetKtChannelInfo(&l.image, -1, &ci), kKtImageIndexOutOfRange);
}

// Interval ends are points counted from 1 at the oldest held row, and a data number becomes a
// point as number - newest + held. Here 950 - 1000 + 100 = 50. The status query counts from 0, so
// point 50 is status[49].
TEST(KtDataImage, AlarmIntervalsCountFromTheNewestNumber) {
  for (uint8_t kind : {uint8_t{0}, uint8_t{1}}) {
    KtImageSpec spec = SampleKtImage(' ', kind, 16, 100, 0);
    spec.before60 = 900;  // newest 1000
    test::KtAlarmSpec a;
    a.position = 0;
    a.alarmNumber = 0;
    a.occurrenceNumber = 950;
    a.releaseNumber = 960;
    a.release = test::KtTimeOf(10, 3, 4, 13, 0, 0);
    test::KtAlarmSpec open = a;
    // Alarm number 2 is the third alarm, bit 2 of the status byte. With neither a release number
    // nor a release time it is still open, and its interval runs to the newest point.
    open.alarmNumber = 2;
    open.releaseNumber = 0;
    open.release = test::kKtNoTime;
    test::KtAlarmSpec unknown = a;
    unknown.position = 77;  // no channel there
    test::KtAlarmSpec level = a;
    level.alarmNumber = 4;  // above the four alarms
    // Section type 0 with four short records. The last two name no existing channel and no
    // existing alarm, so they must leave no interval behind.
    spec.sections[0] = {0, 4, test::KtAlarmRecords({a, open, unknown, level}, false)};
    Loaded l(spec);
    ASSERT_EQ(l.code, kKtImageOk);
    ASSERT_TRUE(l.image.hasAlarmLists);
    const auto& first = l.image.alarmLists[0][0];
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].start, 50);
    // Release number 960 is point 60. Data kind 1 counts the release row as still in alarm; kind 0
    // ends one point earlier.
    EXPECT_EQ(first[0].end, kind ? 60 : 59);
    EXPECT_EQ(l.image.alarmLists[0][2].at(0).end, 100);
    uint8_t status[100];
    ASSERT_EQ(GetKtAlarmStatusBytes(&l.image, 0, 0, 100, status), 100);
    EXPECT_EQ(status[48], 0);  // point 49: before both
    // 5 is bit 0 for alarm number 0 together with bit 2 for alarm number 2.
    EXPECT_EQ(status[49], 5);  // point 50: alarms 1 and 3
    EXPECT_EQ(status[kind ? 59 : 58], 5);
    // One point after the release the first alarm's bit is gone and the open alarm's bit, value 4,
    // remains.
    EXPECT_EQ(status[kind ? 60 : 59], 4);
    EXPECT_EQ(status[99], 4);
    // A first row equal to the held count, or a channel past the last one, yields no status bytes
    // instead of an error code.
    EXPECT_EQ(GetKtAlarmStatusBytes(&l.image, 0, 100, 5, status), 0);
    EXPECT_EQ(GetKtAlarmStatusBytes(&l.image, 3, 0, 5, status), 0);
    SKtAlarmKinds kinds;
    ASSERT_EQ(GetKtAlarmKinds(&l.image, 0, &kinds), kKtImageOk);
    EXPECT_EQ(kinds.anyInterval, 1);
    EXPECT_EQ(kinds.alarmType[0], 1);
    EXPECT_EQ(kinds.alarmType[1], 0);
  }
}

// The lists read the records in the section's own form: 64-byte records in PL version-17/18
// files and 28-byte ones in KT-P type-0 sections, the second record included.
TEST(KtDataImage, AlarmListsReadTheSectionsRecordForm) {
  struct Case {
    uint8_t family;
    uint16_t version;
    uint8_t type;
    // Long records are expected from version 17 on or when the section type is 1; version 16 with
    // type 0 has the short form, in the KT-P family too.
    bool longForm;
  };
  for (const Case c :
       {Case{' ', 17, 0, true}, Case{'!', 18, 1, true}, Case{' ', 16, 1, true}, Case{'0', 16, 0, false}}) {
    KtImageSpec spec = SampleKtImage(c.family, 1, c.version, 100, 0);
    spec.before60 = 900;  // newest 1000
    test::KtAlarmSpec a;
    a.position = 0;
    a.occurrenceNumber = 910;
    a.releaseNumber = 920;
    a.release = test::KtTimeOf(10, 3, 4, 13, 0, 0);
    test::KtAlarmSpec b = a;
    b.alarmNumber = 1;
    b.occurrenceNumber = 930;
    b.releaseNumber = 940;
    // Two alarms are needed here: the first record starts at the same place in either form, while
    // the second is found only with the right record length.
    spec.sections[0] = {c.type, 2, test::KtAlarmRecords({a, b}, c.longForm)};
    Loaded l(spec);
    ASSERT_EQ(l.code, kKtImageOk) << int(c.family) << " " << c.version;
    uint8_t status[100];
    ASSERT_EQ(GetKtAlarmStatusBytes(&l.image, 0, 0, 100, status), 100);
    // 910 - 1000 + 100 = 10, which is status[9]; in the same way 930 gives status[29].
    EXPECT_EQ(status[9], 1) << int(c.family) << " " << c.version;   // point 10: alarm 1
    EXPECT_EQ(status[29], 2) << int(c.family) << " " << c.version;  // point 30: alarm 2
    // Point 46 lies after both releases, 920 at point 20 and 940 at point 40.
    EXPECT_EQ(status[45], 0) << int(c.family) << " " << c.version;
    SKtAlarmRecord second;
    ASSERT_EQ(GetKtAlarmRecord(&l.image, 1, &second), kKtImageOk);
    EXPECT_EQ(second.alarmNumber, 1);
  }
}

// A load that leaves the alarm intervals to their first use builds, then, what the load builds,
// and answers the alarm queries as it does, whichever query comes first (channels and first rows
// out of range among them): for alarms open and released, released before the held data, at a
// position without a channel, above the four alarms, with a release number equal to the
// occurrence's, numbered 0, in short and long records, of each family, data kind and version,
// and for images without alarms.
TEST(KtDataImage, AlarmListsBuiltOnFirstUseAreThoseOfTheLoad) {
  struct Case {
    uint8_t family;
    uint8_t dataKind;
    uint16_t version;
    uint8_t type;
    bool longForm;
  };
  const Case cases[] = {{' ', 0, 16, 0, false}, {' ', 1, 16, 0, false}, {'!', 1, 17, 0, true}, {' ', 0, 18, 1, true},
                        {'0', 0, 16, 0, false}, {'1', 1, 16, 1, true},  {'0', 1, 18, 1, true}};
  test::KtAlarmSpec a;
  a.occurrenceNumber = 950;
  a.releaseNumber = 960;
  a.release = test::KtTimeOf(10, 3, 4, 13, 0, 0);
  test::KtAlarmSpec open = a;
  open.alarmNumber = 2;
  open.releaseNumber = 0;
  open.release = test::kKtNoTime;
  // Release and occurrence share one number, so for data kind 0, where an interval ends one point
  // before the release, the end would fall before the start.
  test::KtAlarmSpec same = a;
  same.alarmNumber = 1;
  same.releaseNumber = same.occurrenceNumber;
  test::KtAlarmSpec zero = a;
  zero.alarmNumber = 3;
  zero.occurrenceNumber = 0;
  // Occurred and was released in 2009, long before the held data of 2010.
  test::KtAlarmSpec early = a;
  early.release = test::KtTimeOf(9, 1, 1, 0, 0, 0);
  early.occurrence = early.release;
  test::KtAlarmSpec unknown = a;
  unknown.position = 77;
  test::KtAlarmSpec level = a;
  level.alarmNumber = 4;
  test::KtAlarmSpec second = a;
  second.position = 1;
  second.alarmType = 3;
  // A mix of all forms, then sets that are left with an early alarm, with alarms matching no
  // channel or no alarm number, and with no records. The loop below runs one step past these sets
  // to try an image without an alarm section.
  const std::vector<std::vector<test::KtAlarmSpec>> alarmSets = {
      {a, open, same, zero, early, unknown, level, second}, {early}, {unknown, level}, {}};
  // Asks for the channels from -1 up to one past the last, and records the return code as well as
  // the values. On a refusal the code alone is added, so both images must also refuse the same
  // channels.
  const auto kinds = [](const CKtDataImage& image) {
    std::vector<int32_t> v;
    for (int c = -1; c <= int(image.channels.size()); ++c) {
      SKtAlarmKinds k;
      v.push_back(GetKtAlarmKinds(&image, c, &k));
      if (v.back() == kKtImageOk)
        v.insert(v.end(), {k.alarmType[0], k.alarmType[1], k.alarmType[2], k.alarmType[3], k.anyInterval});
    }
    return v;
  };
  // The buffer is filled with 0xEE before each query, so bytes a query leaves untouched compare
  // equal and a byte written by one image alone shows up. The first rows lie before, at the start
  // of, inside, at the end of and past the 100 held rows.
  const auto status = [](const CKtDataImage& image) {
    std::vector<int32_t> v;
    for (int c = -1; c <= int(image.channels.size()); ++c)
      for (const int32_t first : {-1, 0, 48, 99, 100}) {
        uint8_t bytesOut[100];
        std::memset(bytesOut, 0xEE, sizeof bytesOut);
        v.push_back(GetKtAlarmStatusBytes(&image, c, first, 100, bytesOut));
        v.insert(v.end(), bytesOut, bytesOut + 100);
      }
    return v;
  };
  for (const Case& c : cases)
    for (size_t set = 0; set <= alarmSets.size(); ++set)
      for (const bool statusFirst : {false, true}) {
        KtImageSpec spec = SampleKtImage(c.family, c.dataKind, c.version, 100, 40);
        spec.before60 = 900;  // newest 1000
        if (set < alarmSets.size())
          spec.sections[0] = {c.type, static_cast<int32_t>(alarmSets[set].size()),
                              test::KtAlarmRecords(alarmSets[set], c.longForm)};
        else
          spec.sections.erase(spec.sections.begin());  // no alarm section at all
        const std::vector<uint8_t> bytes = BuildKtDataImage(spec).bytes;
        CKtDataImage eager;
        CKtDataImage deferred;
        // Has to be set before the load. It survives the reset a load begins with, and the check
        // after ResetKtDataImage below holds that rule.
        deferred.deferAlarmLists = true;
        ASSERT_EQ(LoadKtDataImage(&eager, bytes), kKtImageOk);
        ASSERT_EQ(LoadKtDataImage(&deferred, bytes), kKtImageOk);
        const std::string where = std::string(1, char(c.family)) + " kind " + std::to_string(c.dataKind) + " version " +
                                  std::to_string(c.version) + " set " + std::to_string(set) +
                                  (statusFirst ? " status first" : " kinds first");
        // The mixed set is the one known to give intervals in every case; without this check, two
        // images with no lists at all would also compare equal.
        if (set == 0) {
          EXPECT_TRUE(eager.hasAlarmLists) << where;
        }
        EXPECT_FALSE(deferred.hasAlarmLists) << where;
        // The work is pending exactly when there is an alarm section to build from; with no
        // section there is nothing to put off.
        EXPECT_EQ(deferred.alarmListsPending, eager.slots[kKtSlotAlarms].present) << where;
        // The first query builds them.
        if (statusFirst) {
          // In this order the status query meets the unbuilt lists; otherwise the kinds query
          // does. Both take a const image, yet the first of them builds the lists and clears the
          // pending mark, so a const image can still change here.
          EXPECT_EQ(status(deferred), status(eager)) << where;
        }
        EXPECT_EQ(kinds(deferred), kinds(eager)) << where;
        EXPECT_EQ(status(deferred), status(eager)) << where;
        EXPECT_FALSE(deferred.alarmListsPending) << where;
        // The sizes are asserted before the loops, because both lists are indexed by the sizes of
        // the eager ones.
        ASSERT_EQ(deferred.hasAlarmLists, eager.hasAlarmLists) << where;
        ASSERT_EQ(deferred.alarmLists.size(), eager.alarmLists.size()) << where;
        for (size_t ch = 0; ch < eager.alarmLists.size(); ++ch)
          for (int lv = 0; lv < kKtAlarmLevels; ++lv) {
            const auto& e = eager.alarmLists[ch][lv];
            const auto& d = deferred.alarmLists[ch][lv];
            ASSERT_EQ(d.size(), e.size()) << where << " channel " << ch << " level " << lv;
            for (size_t k = 0; k < e.size(); ++k) {
              EXPECT_EQ(d[k].position, e[k].position) << where;
              EXPECT_EQ(d[k].alarmType, e[k].alarmType) << where;
              EXPECT_EQ(d[k].start, e[k].start) << where;
              EXPECT_EQ(d[k].end, e[k].end) << where;
            }
          }
        // Building again, or after the image is reset, changes nothing.
        EnsureKtAlarmLists(&deferred);
        EXPECT_EQ(deferred.alarmLists.size(), eager.alarmLists.size()) << where;
        // A reset also drops the pending mark, so the call that follows finds nothing to build and
        // does not read records of an image that is gone.
        ResetKtDataImage(&deferred);
        EnsureKtAlarmLists(&deferred);
        EXPECT_FALSE(deferred.hasAlarmLists) << where;
        EXPECT_TRUE(deferred.deferAlarmLists) << where;
      }
}

// A new image starts as a loaded one is left by a reset (the load resets before it reads).
TEST(KtDataImage, ANewImageIsAsAResetOne) {
  const CKtDataImage fresh;
  // A version 18 image of data kind 1 fills many of the members, so a member the reset forgot
  // would differ from the fresh object.
  Loaded used(SampleKtImage(' ', 1, 18, 8, 3));
  ASSERT_EQ(used.code, kKtImageOk);
  ResetKtDataImage(&used.image);
  const CKtDataImage& reset = used.image;
  EXPECT_EQ(fresh.image.size(), reset.image.size());
  EXPECT_EQ(fresh.loaded, reset.loaded);
  EXPECT_EQ(fresh.headerBytes, reset.headerBytes);
  EXPECT_EQ(fresh.header.version, reset.header.version);
  EXPECT_EQ(fresh.header.family, reset.header.family);
  EXPECT_EQ(fresh.header.held, reset.header.held);
  for (int k = 0; k < kKtSlotCount; ++k) {
    EXPECT_EQ(fresh.slots[k].present, reset.slots[k].present) << k;
    EXPECT_EQ(fresh.slots[k].type, reset.slots[k].type) << k;
    EXPECT_EQ(fresh.slots[k].offset, reset.slots[k].offset) << k;
    EXPECT_EQ(fresh.slots[k].count, reset.slots[k].count) << k;
    EXPECT_EQ(fresh.slots[k].size, reset.slots[k].size) << k;
  }
  EXPECT_EQ(fresh.channelTableOffset, reset.channelTableOffset);
  EXPECT_EQ(fresh.positionMap, reset.positionMap);
  // An unused position is -1 and not 0, since 0 is a valid channel index.
  EXPECT_EQ(fresh.positionMap[0], -1);
  EXPECT_EQ(fresh.channels.size(), reset.channels.size());
  EXPECT_EQ(fresh.rangeCounts, reset.rangeCounts);
  EXPECT_EQ(fresh.times.interval, reset.times.interval);
  // The pairs are compared by seconds and eighths, once each for the reference, first and last
  // times.
  for (const auto& [a, b] :
       {std::pair{fresh.times.reference, reset.times.reference}, std::pair{fresh.times.first, reset.times.first},
        std::pair{fresh.times.last, reset.times.last}}) {
    EXPECT_EQ(a.seconds, b.seconds);
    EXPECT_EQ(a.eighths, b.eighths);
  }
  EXPECT_EQ(fresh.crcState, reset.crcState);
  EXPECT_EQ(fresh.hasAlarmLists, reset.hasAlarmLists);
  EXPECT_EQ(fresh.alarmLists.size(), reset.alarmLists.size());
  EXPECT_EQ(fresh.alarmListsPending, reset.alarmListsPending);
  EXPECT_EQ(fresh.BatchRecord().size(), reset.BatchRecord().size());
  EXPECT_EQ(fresh.hasShortCommentTime, reset.hasShortCommentTime);
  EXPECT_EQ(fresh.shortCommentTime.seconds, reset.shortCommentTime.seconds);
  EXPECT_EQ(fresh.shortCommentTime.eighths, reset.shortCommentTime.eighths);
  // Neither answers a query.
  SKtDataFileInfo info;
  EXPECT_EQ(GetKtDataFileInfo(&fresh, &info), kKtImageNoObject);
  // This function returns an index and no code, so -1 stands for an image that is not loaded as
  // well as for a position without a channel.
  EXPECT_EQ(KtChannelIndexAtPosition(&fresh, 0), -1);
}

TEST(KtDataImage, AlarmReleasedBeforeTheHeldDataIsLeftOut) {
  KtImageSpec spec = SampleKtImage(' ', 0, 16, 10, 0);
  test::KtAlarmSpec old;
  old.position = 0;
  old.occurrenceNumber = 0;
  old.releaseNumber = 0;
  old.release = test::KtTimeOf(9, 1, 1, 0, 0, 0);  // long before the first data
  spec.sections[0] = {0, 1, test::KtAlarmRecords({old}, false)};
  Loaded l(spec);
  ASSERT_EQ(l.code, kKtImageOk);
  // A section with records does not by itself mean there are lists: its one alarm is dropped
  // because its release time lies before the first data.
  EXPECT_FALSE(l.image.hasAlarmLists);
  uint8_t status[10];
  std::memset(status, 0xEE, sizeof status);
  // From row 4 of 10 there are 6 rows left. They must be written as 0 over the 0xEE fill even
  // though no lists exist.
  ASSERT_EQ(GetKtAlarmStatusBytes(&l.image, 0, 4, 10, status), 6);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(status[i], 0);
}

TEST(KtDataImage, TheRingWrapsFromTheLastRow) {
  // With 100 rows and the oldest in physical row 90, data index i lies in row (90 + i) modulo 100.
  KtImageSpec spec = SampleKtImage(' ', 0, 16, 100, 90);
  Loaded l(spec);
  ASSERT_EQ(l.code, kKtImageOk);
  std::vector<uint8_t> buffer(40);
  int32_t read = 0;
  SKtTime t;
  // Indexes 5 to 24 are rows 95 to 99 and then 0 to 14, so this single read crosses the wrap after
  // five values.
  ASSERT_EQ(GetKtSampleValues(&l.image, 0, 5, 20, &t, buffer.data(), &read), kKtImageOk);
  ASSERT_EQ(read, 20);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(static_cast<int16_t>(LoadLE16(&buffer[2 * i])), 100 * (5 + i));
  // Data index 15 lies in physical row 5.
  const size_t row5 = BuildKtDataImage(spec).dataOffset + 5 * size_t(l.image.header.rowSize);
  // Row 5 holds index 15, since 90 + 15 - 100 = 5, and the sample's first series is 100 times the
  // index. The file stores the value big-endian, while the query above hands it out little-endian.
  EXPECT_EQ(static_cast<int16_t>(LoadBE16(&l.bytes[row5])), 1500);
  // Never more than the held data, nothing for an index out of range.
  ASSERT_EQ(GetKtSampleValues(&l.image, 0, 98, 20, &t, buffer.data(), &read), kKtImageOk);
  EXPECT_EQ(read, 2);
  GetKtSampleValues(&l.image, 0, 100, 1, &t, buffer.data(), &read);
  EXPECT_EQ(read, 0);
  // Data kind 0 has one series for each of the three channels, so series 3 is the first that does
  // not exist.
  GetKtSampleValues(&l.image, 3, 0, 1, &t, buffer.data(), &read);
  EXPECT_EQ(read, 0);
}

// Times are whole seconds plus eighths of a second, and intervals are counted in eighths. Unit 3
// is milliseconds and unit 0 seconds: 500 ms are 4 eighths and 2 s are 16.
TEST(KtDataImage, IntervalsInEighths) {
  EXPECT_EQ(KtIntervalEighths(3, 500), 4);
  EXPECT_EQ(KtIntervalEighths(3, 100), 0);  // under one eighth: no interval, no division
  EXPECT_EQ(KtIntervalEighths(0, 2), 16);
  // 6 + 4 = 10 eighths carry into one second and 2 eighths.
  const SKtTime t = AddKtSampleIntervals({10, 6}, 4, 1);
  EXPECT_EQ(t.seconds, 11);
  EXPECT_EQ(t.eighths, 2);
  // Going back, 2 - 4 eighths borrow a second, so the eighths stay within 0 to 7 and are never
  // negative.
  const SKtTime back = AddKtSampleIntervals({10, 2}, 4, -1);
  EXPECT_EQ(back.seconds, 9);
  EXPECT_EQ(back.eighths, 6);

  KtImageSpec spec = SampleKtImage(' ', 0, 16, 4, 0);
  spec.intervalUnit = 3;
  spec.intervalValue = 500;
  // The first row lies three intervals of 4 eighths, 12 eighths in all, before the reference,
  // whose own time carries one eighth.
  spec.intervalsBefore100 = 3;
  spec.reference = test::KtTimeOf(10, 3, 4, 12, 0, 0, 1);
  Loaded l(spec);
  ASSERT_EQ(l.code, kKtImageOk);
  int64_t seconds[4];
  int32_t eighths[4], read = 0;
  ASSERT_EQ(GetKtSampleTimes(&l.image, 0, 4, seconds, eighths, &read), kKtImageOk);
  ASSERT_EQ(read, 4);
  const int64_t reference = test::LocalStandardSeconds(2010, 3, 4, 12, 0, 0);
  // -11 eighths are -2 seconds and 5 eighths, rounding the seconds down and not toward zero.
  EXPECT_EQ(seconds[0], reference - 2);  // 1/8 - 12/8 = -11/8
  EXPECT_EQ(eighths[0], 5);
  // Index 3 is the three intervals further on and so falls exactly on the reference.
  EXPECT_EQ(seconds[3], reference);
  EXPECT_EQ(eighths[3], 1);
}

TEST(KtDataImage, RowTimeStamps) {
  KtImageSpec spec = SampleKtImage(' ', 0, 16, 3, 1);
  // With stamped rows the times come from the rows themselves and not from the reference and
  // interval. The uneven stamps, one of them months later, could not result from a fixed interval.
  spec.stampedRows = 1;
  spec.stamps = {test::KtRowStamp(11, 5, 6, 7, 8, 9, 3), test::KtRowStamp(11, 5, 6, 7, 8, 10, 0),
                 test::KtRowStamp(11, 12, 31, 23, 59, 59, 7)};
  Loaded l(spec);
  ASSERT_EQ(l.code, kKtImageOk);
  int64_t seconds[3];
  int32_t eighths[3], read = 0;
  // Five times are asked for and three given. The oldest row lies in physical row 1, so the times
  // too must be read through the ring.
  ASSERT_EQ(GetKtSampleTimes(&l.image, 0, 5, seconds, eighths, &read), kKtImageOk);
  ASSERT_EQ(read, 3);
  EXPECT_EQ(seconds[0], test::LocalStandardSeconds(2011, 5, 6, 7, 8, 9));
  EXPECT_EQ(eighths[0], 3);
  EXPECT_EQ(seconds[2], test::LocalStandardSeconds(2011, 12, 31, 23, 59, 59));
  EXPECT_EQ(eighths[2], 7);
  // The values still sit behind the stamps.
  uint8_t buffer[6];
  // The first time is optional and may be null. Each value must be found past its row's stamp:
  // index 2 of the first series is 200.
  GetKtSampleValues(&l.image, 0, 0, 3, nullptr, buffer, &read);
  EXPECT_EQ(static_cast<int16_t>(LoadLE16(buffer + 4)), 200);
}

// The directory decides which sections a query can see. What is kept depends on the version, and
// when two entries fill the same slot the later one counts.
TEST(KtDataImage, DirectorySlotsByVersion) {
  // Version 17 keeps only alarm, message, batch and group sections.
  KtImageSpec v17 = SampleKtImage('1', 0, 17);
  v17.sections.push_back({48, 1, std::vector<uint8_t>(32, 0)});
  Loaded l17(v17);
  ASSERT_EQ(l17.code, kKtImageOk);
  SKtType48Record r48;
  // The entry is in the file, but version 17 passes over its type, so the query answers as if it
  // were absent.
  EXPECT_EQ(GetKtType48Record(&l17.image, 0, &r48), kKtImageSectionAbsent);

  // Version 16: a later type-64 entry replaces an earlier one.
  KtImageSpec v16 = SampleKtImage(' ', 0, 16);
  test::KtGroupSpec later;
  later.name = "LATER";
  v16.sections.push_back({64, 1, test::KtFixedGroupBlock({later})});
  // A type-48 record of 32 bytes, big-endian, with signed values at 0 and 2 and a data number at
  // 16; the remaining bytes stay zero.
  std::vector<uint8_t> r48bytes(32, 0);
  StoreBE16(r48bytes.data(), 0xFFFE);
  r48bytes[2] = 0x81;
  StoreBE32(r48bytes.data() + 16, 1004);
  v16.sections.push_back({48, 1, r48bytes});
  Loaded l16(v16);
  ASSERT_EQ(l16.code, kKtImageOk);
  SKtGroup group;
  ASSERT_EQ(GetKtGroup(&l16.image, 0, &group), kKtImageOk);
  EXPECT_STREQ(group.name, "LATER");
  // The type-64 block reports 10 groups, yet an index past them is still answered, with a default
  // name made from the index plus one and no used places.
  ASSERT_EQ(GetKtGroup(&l16.image, 10, &group), kKtImageOk);
  EXPECT_STREQ(group.name, "Group11");
  EXPECT_EQ(group.usedPlaces, 0);
  ASSERT_EQ(GetKtType48Record(&l16.image, 0, &r48), kKtImageOk);
  EXPECT_EQ(r48.value0, -2);
  EXPECT_EQ(r48.byte2, -127);
  // 1004 + 8 - 1008 - 1 = 3; the record's other number is 0 and gives -1.
  EXPECT_EQ(r48.indexA, 3);
  EXPECT_EQ(r48.indexB, -1);
  SKtDataFileInfo info;
  GetKtDataFileInfo(&l16.image, &info);
  EXPECT_EQ(info.groupCount, 10);
  EXPECT_EQ(info.type48Count, 1);
}

// A checksum that does not match is reported and not refused: crcState goes from 0 to 1 and the
// data remain readable.
TEST(KtDataImage, DamagedCrcsStillLoad) {
  for (int which : {1, 2}) {
    KtImageSpec spec = SampleKtImage(' ', 1, 16);
    (which == 1 ? spec.breakCrc1 : spec.breakCrc2) = true;
    Loaded l(spec);
    ASSERT_EQ(l.code, kKtImageOk);
    SKtDataFileInfo info;
    GetKtDataFileInfo(&l.image, &info);
    EXPECT_EQ(info.crcState, 1);
  }
}

TEST(KtDataImage, SectionsOutsideTheImageReadAsAbsent) {
  KtImageSpec spec = SampleKtImage('0', 0, 17);
  // The count in the directory is not believed beyond the bytes present, so record 0 is read while
  // record 999999 is absent.
  spec.sections[0].count = 1000000;  // alarms far past the end
  // So close to the largest 32-bit signed value that adding 16 to it would overflow, which makes
  // the range test's arithmetic part of what is checked.
  spec.sections[1].offsetOverride = 0x7FFFFFF0;
  // A negative count means no records. The group section still counts as present, so group 0 is
  // answered with its default name.
  spec.sections[3].count = -5;
  Loaded l(spec);
  ASSERT_EQ(l.code, kKtImageOk);
  SKtAlarmRecord alarm;
  EXPECT_EQ(GetKtAlarmRecord(&l.image, 0, &alarm), kKtImageOk);
  EXPECT_EQ(GetKtAlarmRecord(&l.image, 999999, &alarm), kKtImageSectionAbsent);
  // The counts passed on are those the image can hold, so no caller walks a million records.
  SKtDataFileInfo info;
  ASSERT_EQ(GetKtDataFileInfo(&l.image, &info), kKtImageOk);
  EXPECT_GT(info.alarmCount, 0);
  // Version 17 alarm records are 64 bytes long, so the image cannot hold more of them than its
  // size divided by 64.
  EXPECT_LE(info.alarmCount, int32_t(l.bytes.size() / 64));
  // The reported count and the record query must agree at the edge: the last counted record reads
  // and the next one does not.
  EXPECT_EQ(GetKtAlarmRecord(&l.image, info.alarmCount - 1, &alarm), kKtImageOk);
  EXPECT_EQ(GetKtAlarmRecord(&l.image, info.alarmCount, &alarm), kKtImageSectionAbsent);
  EXPECT_EQ(info.messageCount, 0);
  SKtMessage message;
  EXPECT_EQ(GetKtMessage(&l.image, 0, &message), kKtImageSectionAbsent);
  SKtGroup group;
  EXPECT_EQ(GetKtGroup(&l.image, 0, &group), kKtImageOk);
  EXPECT_STREQ(group.name, "Group01");
}

// Cuts a version 18 image at every length from 0 to one byte short of whole. A refusal is a valid
// outcome; an accepted cut must report a checksum mismatch, and the queries then run for their
// reads alone, with their codes ignored.
TEST(KtDataImage, EveryTruncationIsRefusedOrReadWithinBounds) {
  const std::vector<uint8_t> whole = BuildKtDataImage(SampleKtImage('1', 1, 18)).bytes;
  for (size_t n = 0; n < whole.size(); ++n) {
    // A copy of exactly n bytes, so that a read past them is caught by the sanitizers.
    std::vector<uint8_t> cut(whole.begin(), whole.begin() + static_cast<ptrdiff_t>(n));
    CKtDataImage image;
    if (LoadKtDataImage(&image, cut) != kKtImageOk) continue;
    SKtDataFileInfo info;
    GetKtDataFileInfo(&image, &info);
    EXPECT_EQ(info.crcState, 1);
    SKtMessage m;
    GetKtMessage(&image, 0, &m);
    SKtBatchComment bc;
    GetKtBatchComment(&image, 1, &bc);
  }
}

// The marker for missing data is 0x8005 in a 16-bit series and the same pattern twice, 0x80058005,
// in a 32-bit one. The width must match the one GetKtSampleValues uses for that series.
TEST(KtDataImage, NoDataValuesTakeTheSeriesWidth) {
  Loaded event(SampleKtImage(' ', 0, 16));
  uint8_t buffer[16];
  int32_t written = 0;
  std::memset(buffer, 0, sizeof buffer);
  ASSERT_EQ(FillKtNoDataValues(&event.image, 1, 2, buffer, &written), kKtImageOk);  // channel 1: 32-bit
  EXPECT_EQ(written, 2);
  EXPECT_EQ(LoadLE32(buffer + 4), 0x80058005u);
  Loaded display(SampleKtImage(' ', 1, 16));
  std::memset(buffer, 0, sizeof buffer);
  // With data kind 1, series 1 is the second series of channel 0 and therefore 16 bits wide,
  // whereas with kind 0 it was the 32-bit channel 1.
  FillKtNoDataValues(&display.image, 1, 3, buffer, &written);  // channel 0: 16-bit
  EXPECT_EQ(LoadLE16(buffer + 4), 0x8005);
  // Three 16-bit values take 6 bytes; the next two must keep the zeros set before the call.
  EXPECT_EQ(LoadLE16(buffer + 6), 0);
}

// The quick readers get the first 220 bytes alone, and must arrive at the same flags, times and
// first number as a full load.
TEST(KtDataImage, QuickHeadersAgreeWithTheLoad) {
  for (uint8_t family : {uint8_t{' '}, uint8_t{'0'}}) {
    Loaded l(SampleKtImage(family, 1, 16));
    ASSERT_EQ(l.code, kKtImageOk);
    SKtFileHeader header;
    GetKtFileHeaderEx(&l.image, &header);
    SKtQuickHeader quick, quickP;
    ASSERT_EQ(ReadKtQuickHeader(std::span(l.bytes).first(220), &quick), kKtImageOk);
    ASSERT_EQ(ReadKtpQuickHeader(std::span(l.bytes).first(220), &quickP), kKtImageOk);
    EXPECT_EQ(quick.familyFlags, header.familyFlags);
    // For KT-P families ReadKtpQuickHeader has flags of its own, 0x07040002 where the load gives
    // 0x07010002. For PL families the two agree.
    EXPECT_EQ(quickP.familyFlags, IsKtpFamily(family) ? 0x07040002u : header.familyFlags);
    EXPECT_EQ(quick.first, header.first);
    EXPECT_EQ(quick.last, header.last);
    EXPECT_EQ(quickP.firstDataNumber, header.firstDataNumber);
    EXPECT_STREQ(quick.identification, header.identification);
  }
  // The quick readers test the data kind before the channel count.
  std::vector<uint8_t> bytes = BuildKtDataImage(SampleKtImage(' ', 0, 16)).bytes;
  // Two errors are put into one header so that the code returned tells which check came first: the
  // data kind for the quick reader, the channel count for the load.
  bytes[6] = 2;
  bytes[82] = bytes[83] = 0;
  SKtQuickHeader quick;
  EXPECT_EQ(ReadKtQuickHeader(bytes, &quick), kKtImageBadFormat);
  CKtDataImage image;
  EXPECT_EQ(LoadKtDataImage(&image, bytes), kKtImageIndexOutOfRange);
}

// Takes the same image through a file on disk: CPLFile must pick this parser for it, and
// ReadPlHeaderValues must read the header values by path without that object.
TEST(KtDataImage, ThePlFileObjectParsesWithIt) {
  test::TempFolder folder("ktimage");
  ASSERT_TRUE(folder.ok());
  const std::string path = folder.path() + "/data.pds";
  ASSERT_TRUE(test::WriteFile(path.c_str(), BuildKtDataImage(SampleKtImage('!', 1, 16)).bytes));
  // Widens the path one char at a time, which is right for ASCII paths only.
  const std::u16string wide(path.begin(), path.end());
  CPLFile file;
  ASSERT_EQ(file.Load(wide.c_str()), 0);
  // Query hands the loaded parser to the lambda, and AsKtDataImage turns it into the image the
  // query functions take. A failed query gives -1, which cannot be mistaken for a channel count.
  const int channels = file.Query([](IPlDataParser& parser) {
    SKtDataFileInfo info;
    return GetKtDataFileInfo(AsKtDataImage(&parser), &info) == 0 ? info.channels0to29 + info.channels30to59 : -1;
  });
  EXPECT_EQ(channels, 3);
  SPlHeaderValues values;
  ASSERT_EQ(ReadPlHeaderValues(wide.c_str(), values), 0);
  EXPECT_EQ(values.flags, 0x06010002u);
  EXPECT_STREQ(values.serial, "SERIAL-0001");
  EXPECT_EQ(values.firstScan, 1001);
}

// The sixteen colours of the colour indexes, red in the low byte.
TEST(KtDataImage, ColourTable) {
  const uint8_t rgb[16][3] = {{255, 0, 0},     {0, 128, 0},     {0, 0, 255},     {138, 43, 226},
                              {165, 42, 42},   {255, 165, 0},   {154, 205, 50},  {173, 216, 230},
                              {238, 130, 238}, {128, 128, 128}, {0, 255, 0},     {0, 255, 255},
                              {0, 0, 139},     {255, 255, 0},   {192, 192, 192}, {128, 0, 128}};
  for (int i = 0; i < 16; ++i)
    EXPECT_EQ(KtColorOfIndex(i), uint32_t(rgb[i][0]) | uint32_t(rgb[i][1]) << 8 | uint32_t(rgb[i][2]) << 16) << i;
  KtImageSpec spec = SampleKtImage(' ', 0, 16);
  spec.channels[0].color = 12;
  Loaded l(spec);
  SKtChannelInfo ci;
  ASSERT_EQ(GetKtChannelInfo(&l.image, 0, &ci), kKtImageOk);
  // Index 12 is {0, 0, 139}; 139 is 0x8B and, as blue, goes into the third byte.
  EXPECT_EQ(ci.color, 0x8B0000u);
}

// Each message form by version, section type and variant, every field at its own offset.
TEST(KtDataImage, MessageForms) {
  // The 68-byte form applies from version 17 on or with section type 17. Otherwise version 16 has
  // 52 bytes for variant 'p' and 48 for variants '0' and '@'.
  struct Case {
    uint8_t family;
    uint16_t version;
    uint8_t type;
    uint8_t variant;
    test::KtMessageForm form;
  };
  const Case cases[] = {
      {' ', 16, 16, '0', test::KtMessageForm::b48}, {' ', 16, 16, '@', test::KtMessageForm::b48},
      {'0', 16, 16, 'p', test::KtMessageForm::b52}, {'0', 16, 17, 'p', test::KtMessageForm::b68},
      {' ', 17, 16, '0', test::KtMessageForm::b68}, {'1', 18, 16, 'p', test::KtMessageForm::b68},
  };
  for (const Case& c : cases) {
    const bool wide = c.form == test::KtMessageForm::b68;
    KtImageSpec spec = SampleKtImage(c.family, 0, c.version);
    spec.variant = c.variant;
    test::KtMessageSpec m;
    // 32 characters fill the text of the longest form completely, and the shorter forms keep the
    // first 16. The writer's 20 characters are cut to 16 in the same way.
    m.text = "0123456789ABCDEFGHIJKLMNOPQRSTUV";
    m.time = test::KtTimeOf(10, 3, 4, 12, 30, 15, 5);
    m.number = 1003;
    m.group = -3;
    m.kind = -2;
    m.further = 7;
    m.writer = "ABCDEFGHIJKLMNOPQRST";
    // The second record differs in number and group, so reading it with the length of another form
    // gives a visibly wrong group.
    test::KtMessageSpec second = m;
    second.number = 0;
    second.group = 4;
    spec.sections[1] = {c.type, 2, test::KtMessageRecords({m, second}, c.form)};
    Loaded l(spec);
    ASSERT_EQ(l.code, kKtImageOk) << int(c.type) << c.variant;
    SKtMessage out;
    ASSERT_EQ(GetKtMessage(&l.image, 0, &out), kKtImageOk);
    EXPECT_STREQ(out.text, wide ? "0123456789ABCDEFGHIJKLMNOPQRSTUV" : "0123456789ABCDEF") << int(c.type) << c.variant;
    EXPECT_EQ(out.time.seconds, test::LocalStandardSeconds(2010, 3, 4, 12, 30, 15));
    EXPECT_EQ(out.time.eighths, 5);
    EXPECT_EQ(out.dataIndex, 2);  // 1003 - 1 + 8 - 1008
    EXPECT_EQ(out.group, -3);
    EXPECT_EQ(out.kind, -2);
    // The short forms have no such field and report -1.
    EXPECT_EQ(out.further, wide ? 7 : -1);
    EXPECT_STREQ(out.writer, wide ? "ABCDEFGHIJKLMNOPQRST" : "ABCDEFGHIJKLMNOP");
    // The second record lies one record on; its number 0 converts without the zero rule.
    ASSERT_EQ(GetKtMessage(&l.image, 1, &out), kKtImageOk);
    EXPECT_EQ(out.group, 4) << int(c.type) << c.variant;
    // 0 - 1 + 8 - 1008 = -1001. For alarm records a number 0 gives index -1 instead, so the two
    // conversions must not be merged.
    EXPECT_EQ(out.dataIndex, -1001);
  }
}

// Both batch forms, with and without the batch flag, and their comments.
TEST(KtDataImage, BatchForms) {
  struct Case {
    uint16_t version;
    uint8_t type;
    bool longForm;
  };
  // Section type 33 selects the long record in version 16; in version 17 type 32 already has it.
  for (const Case c : {Case{16, 32, false}, Case{16, 33, true}, Case{17, 32, true}}) {
    SCOPED_TRACE(testing::Message() << c.version << " type " << int(c.type));
    test::KtBatchSpec b;
    b.startCause = -4;
    b.stopCause = 3;
    b.startedBy = "ABCDEFGHIJKLMNOPQRST";
    b.stoppedBy = "STOPPER";
    b.texts = {"TEXT1", "TEXT2", "TEXT3"};
    b.batchName = "NAME";
    b.lotNumber = 1234;
    // In the long form each comment has its own time and writer, so this spoils the second comment
    // alone. The short form reads just the first time and is not touched by it.
    b.times[1] = test::KtTimeOf(10, 0, 4, 13, 0, 0);  // no month: not a valid time
    KtImageSpec spec = SampleKtImage(' ', 0, c.version);
    spec.sections[2] = {c.type, 1, test::KtBatchRecord(b, c.longForm)};
    Loaded l(spec);
    ASSERT_EQ(l.code, kKtImageOk);
    SKtBatchInfo info;
    ASSERT_EQ(GetKtBatchInfo(&l.image, &info), kKtImageOk);
    EXPECT_EQ(info.startCause, -4);
    // The long form keeps all 20 characters of the name, the short one the first 16.
    EXPECT_STREQ(info.startedBy, c.longForm ? "ABCDEFGHIJKLMNOPQRST" : "ABCDEFGHIJKLMNOP");
    EXPECT_EQ(info.stopCause, 3);
    EXPECT_STREQ(info.stoppedBy, "STOPPER");
    EXPECT_EQ(info.batchFlag, 1);
    EXPECT_STREQ(info.texts[1], "TEXT2");
    EXPECT_STREQ(info.batchName, "NAME");
    EXPECT_EQ(info.lotNumber, 1234);
    EXPECT_EQ(info.commentCount, 3);
    for (int i = 0; i < 3; ++i) {
      SKtBatchComment comment;
      ASSERT_EQ(GetKtBatchComment(&l.image, i, &comment), kKtImageOk);
      EXPECT_STREQ(comment.text, b.comments[size_t(i)].c_str());
      EXPECT_STREQ(comment.writer, c.longForm ? b.writers[size_t(i)].c_str() : "W1");  // short: one for all
      const bool valid = !c.longForm || i != 1;  // the short form has one time, the first
      const int hour = c.longForm ? 12 + i : 12;
      // Long comments are an hour apart, at 12, 13 and 14 o'clock, and the one without a month
      // reads as time 0. Short comments all show 12 o'clock.
      EXPECT_EQ(comment.time.seconds, valid ? test::LocalStandardSeconds(2010, 3, 4, hour, 0, 0) : 0) << i;
      EXPECT_EQ(comment.time.eighths, 0);
    }

    // Without the batch flag: no texts, lot -1, no comments; the long form's lot needs byte 43.
    b.batchFlag = 0;
    spec.sections[2] = {c.type, 1, test::KtBatchRecord(b, c.longForm)};
    Loaded off(spec);
    ASSERT_EQ(GetKtBatchInfo(&off.image, &info), kKtImageOk);
    EXPECT_EQ(info.batchFlag, 0);
    EXPECT_STREQ(info.texts[0], "");
    EXPECT_STREQ(info.batchName, "");
    EXPECT_EQ(info.lotNumber, -1);
    EXPECT_EQ(info.commentCount, 0);
    SKtDataFileInfo fileInfo;
    GetKtDataFileInfo(&off.image, &fileInfo);
    // The section is still reported as present; the batch flag separately says whether its texts,
    // lot number and comments count.
    EXPECT_EQ(fileInfo.hasBatchSection, 1);
    EXPECT_EQ(fileInfo.batchFlag, 0);
    if (c.longForm) {
      b.batchFlag = 1;
      // In the long form the lot number has a flag of its own: without it the lot reads -1 while
      // the batch name stays.
      b.lotPresent = 0;
      spec.sections[2] = {c.type, 1, test::KtBatchRecord(b, true)};
      Loaded noLot(spec);
      ASSERT_EQ(GetKtBatchInfo(&noLot.image, &info), kKtImageOk);
      EXPECT_STREQ(info.batchName, "NAME");
      EXPECT_EQ(info.lotNumber, -1);
    }
  }
  // The first record is size / count bytes long: a second record's bytes never fill the first.
  test::KtBatchSpec b;
  std::vector<uint8_t> two = test::KtBatchRecord(b, true);
  // Two records are cut to 300 bytes each and joined, so size / count is 600 / 2 = 300. A reader
  // that went on past 300 would find bytes of the second record where the text should be.
  two.resize(300);
  std::vector<uint8_t> next = test::KtBatchRecord(b, true);
  two.insert(two.end(), next.begin(), next.begin() + 300);
  KtImageSpec spec = SampleKtImage('0', 0, 16);
  spec.sections[2] = {33, 2, two};
  Loaded l(spec);
  SKtBatchComment comment;
  ASSERT_EQ(GetKtBatchComment(&l.image, 0, &comment), kKtImageOk);
  EXPECT_STREQ(comment.writer, "W1");  // at 272, inside the first 300 bytes
  EXPECT_STREQ(comment.text, "");      // at 332, past them
}

// The short record's one comment time, converted as the image loads, is the time its bytes
// convert to wherever a comment is asked for: set, without a month or a day, an unconverted
// second, cut away by a short record, and after the image is loaded again without a batch.
TEST(KtDataImage, ShortCommentTimeAsItsBytesConvert) {
  struct Case {
    test::KtTimeBytes time;
    // The time takes bytes 214 to 221 of the record. Keeping 256 covers it, 215 leaves only the
    // year byte, and 200 leaves none of it.
    size_t keep;  // bytes of the record the directory covers
  };
  for (const Case c : {Case{test::KtTimeOf(10, 3, 4, 12, 0, 0, 3), 256}, Case{test::KtTimeOf(10, 0, 4, 12, 0, 0), 256},
                       Case{test::KtTimeOf(10, 3, 0, 12, 0, 0), 256}, Case{test::kKtNoTime, 256},
                       Case{test::KtTimeOf(99, 12, 31, 23, 59, 59, 7, 1), 256},
                       Case{test::KtTimeOf(10, 3, 4, 12, 0, 0), 215}, Case{test::KtTimeOf(10, 3, 4, 12, 0, 0), 200}}) {
    test::KtBatchSpec b;
    b.times[0] = c.time;
    std::vector<uint8_t> record = test::KtBatchRecord(b, false);
    record.resize(c.keep);
    KtImageSpec spec = SampleKtImage(' ', 0, 16);
    spec.sections[2] = {32, 1, record};
    Loaded l(spec);
    ASSERT_EQ(l.code, kKtImageOk);
    // The general conversion of the bytes the record holds (zero past its end).
    uint8_t bytes[8] = {};
    // Bytes beyond the kept part count as zero. With 215 kept, month and day become 0 and the time
    // is not valid.
    for (size_t k = 0; k < 8; ++k) bytes[k] = 214 + k < c.keep ? c.time[k] : 0;
    SKtTime expected{};
    // Bytes 1 and 2 are month and day; if either is 0 the expected time stays at zero seconds and
    // eighths.
    if (bytes[1] != 0 && bytes[2] != 0) {
      RecorderTimeRecord r = RecorderTimeFromBytes(bytes);
      const int64_t seconds = RecorderTimeToTime(r);
      // The record's marker, taken after the conversion, supplies the eighths.
      expected = {seconds, r.marker};
    }
    // Starts with the last comment, so the answer cannot depend on the first one having been asked
    // for before.
    for (int i : {2, 0, 1}) {
      SKtBatchComment comment;
      ASSERT_EQ(GetKtBatchComment(&l.image, i, &comment), kKtImageOk);
      EXPECT_EQ(comment.time.seconds, expected.seconds) << int(c.time[1]) << " " << c.keep << " " << i;
      EXPECT_EQ(comment.time.eighths, expected.eighths) << int(c.time[1]) << " " << c.keep << " " << i;
    }
    KtImageSpec without = SampleKtImage(' ', 0, 16);
    without.sections.erase(without.sections.begin() + 2);
    const std::vector<uint8_t> again = BuildKtDataImage(without).bytes;
    // Loads into the image already used. The time kept from the first load must be gone, or it
    // would outlive the batch it came from.
    ASSERT_EQ(LoadKtDataImage(&l.image, again), kKtImageOk);
    SKtBatchComment none;
    EXPECT_EQ(GetKtBatchComment(&l.image, 0, &none), kKtImageSectionAbsent);
    EXPECT_EQ(l.image.hasShortCommentTime, false);
  }
}

// Groups past the first, in both layouts, with their places and trip lines.
TEST(KtDataImage, GroupsAndTripLinesAtTheirOffsets) {
  for (const bool fixed : {true, false}) {
    SCOPED_TRACE(fixed ? "type 64" : "type 65");
    KtImageSpec spec = SampleKtImage(' ', 1, 16);
    // Raw values -100 to 900 stand for spans 10.00 to 60.00, so a trip line is 10 + 50 x (raw +
    // 100) / 1000. The raw range deliberately does not begin at 0.
    spec.channels[1].rawLow = -100;
    spec.channels[1].rawHigh = 900;
    spec.channels[1].spanLow = 1000;   // 10.00 with two decimals
    spec.channels[1].spanHigh = 6000;  // 60.00
    spec.channels[1].color = 7;
    spec.channels[1].flag43 = 9;
    // Only the fourth group is filled. Reaching it needs the right distance between groups in both
    // layouts: one block of type 64 and separate records of type 65.
    std::vector<test::KtGroupSpec> groups(4);
    test::KtGroupSpec& g = groups[3];
    g.name = "FOURTH";
    // Position 31 is channel 1 and 5 is channel 2, while 300 and 77 belong to no channel. All four
    // count as used places, because anything but -1 does.
    g.positions = {-1, -1, 31, -1, 5, -1, 300, -1, 77, -1};
    g.tripOn = {1, 0, 1, 1};
    g.tripColor = {5, 6, 13, 15};
    g.tripRaw = {400, 400, -100, 901};
    spec.sections[3] = fixed ? test::KtImageSectionSpec{64, 1, test::KtFixedGroupBlock(groups)}
                             : test::KtImageSectionSpec{65, 4, test::KtGroupRecords(groups)};
    Loaded l(spec);
    ASSERT_EQ(l.code, kKtImageOk);
    SKtGroup group;
    ASSERT_EQ(GetKtGroup(&l.image, 3, &group), kKtImageOk);
    EXPECT_STREQ(group.name, "FOURTH");
    EXPECT_EQ(group.usedPlaces, 4);
    ASSERT_EQ(GetKtGroup(&l.image, 2, &group), kKtImageOk);
    EXPECT_EQ(group.usedPlaces, 0);
    // The first index past the groups of each layout, 10 for the block and 4 for the four records,
    // still gets a default name.
    ASSERT_EQ(GetKtGroup(&l.image, fixed ? 10 : 4, &group), kKtImageOk);
    EXPECT_STREQ(group.name, fixed ? "Group11" : "Group05");

    SKtGroupChannel place;
    ASSERT_EQ(GetKtGroupChannel(&l.image, 3, 2, &place), kKtImageOk);
    EXPECT_EQ(place.channelIndex, 1);
    EXPECT_EQ(place.present, 1);
    EXPECT_DOUBLE_EQ(place.spanLow, 10.0);
    EXPECT_DOUBLE_EQ(place.spanHigh, 60.0);
    EXPECT_EQ(place.rawLow, -100);
    EXPECT_EQ(place.rawHigh, 900);
    EXPECT_EQ(place.color, KtColorOfIndex(7));
    // Any nonzero byte reads as 1; the record holds 9.
    EXPECT_EQ(place.flag43, 1);
    const int shown[4] = {1, 0, 1, 0};  // line 2 disabled; line 4 just above raw high
    const int colors[4] = {5, 6, 13, 15};
    // Raw 400 gives 10 + 50 x 500 / 1000 = 35 and raw 901 gives 60.05. The value is worked out for
    // hidden lines too, so tripShown must be consulted before drawing one.
    const double values[4] = {35.0, 35.0, 10.0, 60.05};
    for (int line = 0; line < 4; ++line) {
      EXPECT_EQ(place.tripShown[line], shown[line]) << line;
      EXPECT_EQ(place.tripColor[line], KtColorOfIndex(colors[line])) << line;
      EXPECT_NEAR(place.tripValue[line], values[line], 1e-9) << line;
    }
    // The logarithmic channel: spans 10^exponent, trip lines between the exponents.
    ASSERT_EQ(GetKtGroupChannel(&l.image, 3, 4, &place), kKtImageOk);
    EXPECT_EQ(place.channelIndex, 2);
    EXPECT_EQ(place.logarithmic, 1);
    EXPECT_DOUBLE_EQ(place.spanLow, 0.1);
    EXPECT_DOUBLE_EQ(place.spanHigh, 1000.0);
    EXPECT_NEAR(place.tripValue[0], std::pow(10.0, 0.6), 1e-9);  // (-1 x 600 + 3 x 400) / 1000
    // Empty, a position above 255, a position without a channel, a place past the ten.
    for (const int p : {0, 6, 8, 10}) {
      ASSERT_EQ(GetKtGroupChannel(&l.image, 3, p, &place), kKtImageOk);
      EXPECT_EQ(place.channelIndex, -1) << p;
      EXPECT_EQ(place.present, 0) << p;
    }
  }
  KtImageSpec none = SampleKtImage(' ', 0, 16);
  // The groups are the last section of the sample. Default names are given for indexes past the
  // groups of a present section, not when the section itself is missing.
  none.sections.pop_back();
  Loaded l(none);
  SKtGroup group;
  SKtGroupChannel place;
  EXPECT_EQ(GetKtGroup(&l.image, 0, &group), kKtImageSectionAbsent);
  EXPECT_EQ(GetKtGroupChannel(&l.image, 0, 0, &place), kKtImageSectionAbsent);
}

TEST(KtDataImage, ChannelRecordFields) {
  KtImageSpec spec = SampleKtImage('0', 0, 16);
  spec.channels[0].spanLow = -1234;
  spec.channels[0].spanHigh = 5678;
  // Three decimals turn the stored -1234 and 5678 into -1.234 and 5.678.
  spec.channels[0].decimals = 3;
  spec.channels[0].byte45 = -9;
  spec.channels[0].unit = "kPa";
  spec.channels[0].tag = "TAG-0123456789AB";
  spec.channels[2].spanLow = 7;
  spec.channels[2].spanHigh = 8;
  // Value type 4 is the logarithmic one. Its range lies in the exponents -1 and 3, and the
  // decimals are not applied to its spans.
  spec.channels[2].valueType = 4 | 0x80;  // off; the top bit is not part of the type
  Loaded l(spec);
  ASSERT_EQ(l.code, kKtImageOk);
  SKtChannelInfo ci;
  ASSERT_EQ(GetKtChannelInfo(&l.image, 0, &ci), kKtImageOk);
  EXPECT_EQ(ci.on, 1);
  EXPECT_EQ(ci.on2, 1);
  EXPECT_STREQ(ci.name, "CH001");
  EXPECT_STREQ(ci.tag, "TAG-0123456789AB");
  EXPECT_STREQ(ci.unit, "kPa");
  EXPECT_EQ(ci.decimals, 3);
  EXPECT_DOUBLE_EQ(ci.spanLow, -1.234);
  EXPECT_DOUBLE_EQ(ci.spanHigh, 5.678);
  EXPECT_EQ(ci.logarithmic, 0);
  EXPECT_EQ(ci.expLow, 0);
  EXPECT_EQ(ci.byte45, -9);
  ASSERT_EQ(GetKtChannelInfo(&l.image, 2, &ci), kKtImageOk);
  EXPECT_EQ(ci.on, 0);
  EXPECT_STREQ(ci.name, "CH101");
  EXPECT_EQ(ci.logarithmic, 1);
  EXPECT_EQ(ci.rangeKind, 3);
  EXPECT_DOUBLE_EQ(ci.spanLow, 7.0);  // logarithmic spans unscaled
  EXPECT_DOUBLE_EQ(ci.spanHigh, 8.0);
  EXPECT_EQ(ci.expLow, -1);
  EXPECT_EQ(ci.expHigh, 3);
  // Fills in the names alone. The structure still held spanHigh 8 from the query before, so the 0
  // shows that the other fields are cleared and not left over.
  ASSERT_EQ(GetKtChannelNames(&l.image, 0, &ci), kKtImageOk);
  EXPECT_STREQ(ci.tag, "TAG-0123456789AB");
  EXPECT_EQ(ci.spanHigh, 0.0);
  // The header can say that no tags were recorded; the tag text is then withheld although the
  // channel record contains it.
  spec.noTags184 = 1;
  Loaded noTags(spec);
  ASSERT_EQ(GetKtChannelInfo(&noTags.image, 0, &ci), kKtImageOk);
  EXPECT_STREQ(ci.tag, "");
  EXPECT_EQ(GetKtTagsRecorded(&noTags.image), 0);
  EXPECT_EQ(GetKtTagsRecorded(&l.image), 1);
}

TEST(KtDataImage, AlarmRecordForms) {
  for (const bool longForm : {true, false}) {
    // In version 16 the section type decides the form, so one family and version can serve both
    // rounds.
    KtImageSpec spec = SampleKtImage('0', 0, 16);  // newest 1008, held 8
    test::KtAlarmSpec a;
    a.position = 100;
    a.alarmNumber = 3;
    a.alarmType = 0xC1;
    a.occurrence = test::KtTimeOf(10, 3, 4, 11, 59, 59, 2);
    a.occurrenceNumber = 1002;
    a.release = test::KtTimeOf(10, 3, 4, 12, 0, 1, 6);
    // A release time without a release number: the time must still be read, while the index
    // becomes -1.
    a.releaseNumber = 0;
    a.acknowledge = test::KtTimeOf(10, 3, 4, 12, 0, 3, 4);
    a.acknowledgeNumber = 1005;
    a.user = "OPERATOR-NAME-ABCDEF";
    a.byte60 = -3;
    spec.sections[0] = {uint8_t(longForm ? 1 : 0), 1, test::KtAlarmRecords({a}, longForm)};
    Loaded l(spec);
    ASSERT_EQ(l.code, kKtImageOk);
    SKtAlarmRecord r;
    ASSERT_EQ(GetKtAlarmRecord(&l.image, 0, &r), kKtImageOk);
    EXPECT_EQ(r.channelIndex, 2);
    EXPECT_EQ(r.alarmNumber, 3);
    EXPECT_EQ(r.alarmType, 0xC1);
    EXPECT_EQ(r.occurrence.seconds, test::LocalStandardSeconds(2010, 3, 4, 11, 59, 59));
    EXPECT_EQ(r.occurrence.eighths, 2);
    EXPECT_EQ(r.occurrenceIndex, 1);
    EXPECT_EQ(r.release.seconds, test::LocalStandardSeconds(2010, 3, 4, 12, 0, 1));
    EXPECT_EQ(r.release.eighths, 6);
    EXPECT_EQ(r.releaseIndex, -1);  // number 0
    EXPECT_EQ(r.hasAcknowledge, longForm ? 1 : 0);
    // 1005 + 8 - 1008 - 1 = 4. The short form ends before the acknowledgement, so its index is -1,
    // its time 0 and its user name empty.
    EXPECT_EQ(r.acknowledgeIndex, longForm ? 4 : -1);
    EXPECT_EQ(r.acknowledge.seconds, longForm ? test::LocalStandardSeconds(2010, 3, 4, 12, 0, 3) : 0);
    EXPECT_EQ(r.acknowledge.eighths, longForm ? 4 : 0);
    EXPECT_STREQ(r.userName, longForm ? "OPERATOR-NAME-ABCDEF" : "");
    EXPECT_EQ(r.byte60, longForm ? -3 : -1);
    EXPECT_EQ(GetKtAlarmRecord(&l.image, 1, &r), kKtImageSectionAbsent);
    SKtAlarmKinds kinds;
    ASSERT_EQ(GetKtAlarmKinds(&l.image, 2, &kinds), kKtImageOk);
    // Types are filed under the alarm number, here 3, and the type byte is kept whole: 0xC1 is
    // neither masked nor made negative.
    EXPECT_EQ(kinds.alarmType[3], 0xC1);
    EXPECT_EQ(GetKtAlarmKinds(&l.image, 3, &kinds), kKtImageIndexOutOfRange);
  }
}

// Which released alarms count as lying entirely before the held data. The first data time is
// 11:59:58 (two one-second intervals before the reference), one interval before it 11:59:57.
TEST(KtDataImage, AlarmsBeforeTheHeldDataByFamilyAndKind) {
  struct Case {
    uint8_t family;
    uint8_t dataKind;
    int occurrenceSecond;  // of 11:59
    int releaseSecond;     // -1: not released
    bool kept;
  };
  // PL images drop an alarm released at second 57 or earlier, whichever data kind they have. KT-P
  // images look at the occurrence as well: a release at 57 is dropped with an occurrence at 57 but
  // kept with one at 58. An alarm not released is kept however early it began.
  const Case cases[] = {
      {' ', 0, 50, 57, false}, {' ', 0, 50, 58, true},  {' ', 1, 50, 57, false},
      {' ', 1, 50, 58, true},  {'0', 0, 58, 57, true},  {'0', 0, 57, 57, false},
      {'1', 1, 58, 56, true},  {'1', 1, 57, 57, false}, {' ', 0, 10, -1, true},
  };
  for (const Case& c : cases) {
    KtImageSpec spec = SampleKtImage(c.family, c.dataKind, 16, 10, 0);  // newest 1010
    test::KtAlarmSpec a;
    a.position = 0;
    a.occurrence = test::KtTimeOf(10, 3, 4, 11, 59, c.occurrenceSecond);
    a.occurrenceNumber = 1003;
    a.release = c.releaseSecond < 0 ? test::kKtNoTime : test::KtTimeOf(10, 3, 4, 11, 59, c.releaseSecond);
    a.releaseNumber = c.releaseSecond < 0 ? 0 : 1005;
    const bool longForm = IsKtpFamily(c.family);
    spec.sections[0] = {uint8_t(longForm ? 1 : 0), 1, test::KtAlarmRecords({a}, longForm)};
    Loaded l(spec);
    ASSERT_EQ(l.code, kKtImageOk);
    // hasAlarmLists is tested first, so the lists are not indexed when none were built.
    const bool kept = l.image.hasAlarmLists && l.image.alarmLists[0][0].size() == 1;
    EXPECT_EQ(kept, c.kept) << c.family << " kind " << int(c.dataKind) << " " << c.occurrenceSecond << "/"
                            << c.releaseSecond;
  }
}

TEST(KtDataImage, Type49And80Records) {
  KtImageSpec spec = SampleKtImage(' ', 0, 16);  // newest 1008, held 8
  // The records are written big-endian at fixed offsets, with the high bit set in most values so
  // that a wrong choice between signed and unsigned shows.
  ByteWriter r49(32, Endian::kBig);
  r49.u16At(0, 0xFFF0).u16At(2, 0xFFF1);
  // Eleven bytes 0xF0 to 0xFA at offsets 4 to 14. All read back as signed except the one at offset
  // 10, which must come out as 246.
  for (size_t i = 0; i < 11; ++i) r49.u8At(4 + i, uint8_t(0xF0 + i));
  r49.bytesAt(20, test::KtTimeOf(10, 3, 4, 12, 0, 7, 3)).u32At(28, 1006);
  ByteWriter r80(28, Endian::kBig);
  r80.u16At(0, 0x8001).u8At(2, 0x90).textAt(8, "EIGHTCHR", 8).textAt(17, "SECOND", 8);
  spec.sections.push_back({49, 1, r49.bytes()});
  spec.sections.push_back({80, 1, r80.bytes()});
  Loaded l(spec);
  ASSERT_EQ(l.code, kKtImageOk);
  SKtType49Record t49;
  ASSERT_EQ(GetKtType49Record(&l.image, 0, &t49), kKtImageOk);
  EXPECT_EQ(t49.value0, -16);
  EXPECT_EQ(t49.value2, 0xFFF1);
  for (int i = 0; i < 11; ++i) EXPECT_EQ(t49.bytes[i], i == 6 ? 0xF6 : int8_t(0xF0 + i)) << i;  // byte 10 unsigned
  EXPECT_EQ(t49.time.seconds, test::LocalStandardSeconds(2010, 3, 4, 12, 0, 7));
  EXPECT_EQ(t49.time.eighths, 3);
  // 1006 + 8 - 1008 - 1 = 5.
  EXPECT_EQ(t49.index, 5);
  EXPECT_EQ(GetKtType49Record(&l.image, 1, &t49), kKtImageSectionAbsent);
  SKtType80Record t80;
  ASSERT_EQ(GetKtType80Record(&l.image, 0, &t80), kKtImageOk);
  // 0x8001 as a signed 16-bit value is -32767, and the byte 0x90 is -112.
  EXPECT_EQ(t80.value0, -32767);
  EXPECT_EQ(t80.byte2, -112);
  EXPECT_STREQ(t80.text8, "EIGHTCHR");
  EXPECT_STREQ(t80.text17, "SECOND");
  SKtDataFileInfo info;
  GetKtDataFileInfo(&l.image, &info);
  EXPECT_EQ(info.type49Count, 1);
  EXPECT_EQ(info.type80Count, 1);
  EXPECT_EQ(info.type48Count, 0);
}

TEST(KtDataImage, FileInfoAndHeaderFields) {
  // Many header fields get distinct values, so a field read from a neighbour's offset cannot pass
  // by chance.
  KtImageSpec spec = SampleKtImage('1', 1, 18);
  spec.comment = "A COMMENT";
  spec.deviceText = "DEVICE";
  spec.second64 = 2222;
  spec.byte72 = 0x44;
  spec.stopMode = 3;
  spec.startMode = 5;
  spec.value88 = 0xDEADBEEF;
  spec.byte185 = 0x55;
  spec.intervalUnit = 3;
  spec.intervalValue = 1500;  // 12 eighths
  spec.intervalsBefore100 = 2;
  spec.periodCount186 = 3;
  Loaded base(spec);
  ASSERT_EQ(base.code, kKtImageOk);
  SKtDataFileInfo info;
  ASSERT_EQ(GetKtDataFileInfo(&base.image, &info), kKtImageOk);
  EXPECT_STREQ(info.comment, "A COMMENT");
  EXPECT_STREQ(info.deviceText, "DEVICE");
  EXPECT_EQ(info.header60, 1000);
  EXPECT_EQ(info.header64, 2222);
  EXPECT_EQ(info.header10, -7);
  EXPECT_EQ(info.byte72, 0x44);
  EXPECT_EQ(info.startMode, 5);
  EXPECT_EQ(info.stopMode, 3);
  EXPECT_EQ(info.tagsRecorded, 1);
  // 1500 ms are 12 eighths, reported as 1 second and 4 eighths.
  EXPECT_EQ(info.intervalSeconds, 1);
  EXPECT_EQ(info.intervalEighths, 4);
  EXPECT_EQ(info.header100, 2);
  EXPECT_EQ(info.reference.seconds, test::LocalStandardSeconds(2010, 3, 4, 12, 0, 0));
  EXPECT_EQ(info.alarmLevels, 4);
  EXPECT_EQ(info.groupCount, 2);
  EXPECT_EQ(info.placesPerGroup, 10);
  EXPECT_EQ(info.byte185, 0x55);
  EXPECT_EQ(info.periodSeconds, 180);
  EXPECT_EQ(info.reserved, 0);
  EXPECT_STREQ(info.modelName, "KT200P");
  EXPECT_EQ(info.channels0to29, 1);
  EXPECT_EQ(info.channels30to59, 1);
  EXPECT_EQ(info.channels100to117, 1);
  EXPECT_EQ(info.channels200to247, 0);
  EXPECT_EQ(info.header88, 0xDEADBEEFu);
  // The units are minute, hour, day and week, and an unknown unit gives 0 seconds. With a count of
  // 3, unit 1 gives 10800.
  const int32_t unitSeconds[5] = {60, 3600, 86400, 604800, 0};
  for (uint8_t unit = 0; unit < 5; ++unit) {
    spec.periodUnit187 = unit;
    Loaded l(spec);
    GetKtDataFileInfo(&l.image, &info);
    EXPECT_EQ(info.periodSeconds, 3 * unitSeconds[unit]) << int(unit);
  }

  SKtFileHeader header;
  ASSERT_EQ(GetKtFileHeader(&base.image, &header), kKtImageOk);
  EXPECT_EQ(header.familyFlags, 0x08010002u);
  EXPECT_EQ(header.header64, 2222);
  EXPECT_EQ(header.byte72, 0x44);
  EXPECT_EQ(header.startMode, 5);
  EXPECT_EQ(header.stopMode, 3);
  EXPECT_EQ(header.header192, 0x1234u);
  EXPECT_EQ(header.header10, -7);
  // Two intervals of 12 eighths are 24 eighths, or 3 seconds, before 12:00:00.
  EXPECT_EQ(header.first.seconds, test::LocalStandardSeconds(2010, 3, 4, 11, 59, 57));  // 24 eighths before
  EXPECT_EQ(header.last, AddKtSampleIntervals(header.first, 12, 7));

  // First data number: GetKtFileHeader gives 0 while the held count equals the newest number.
  for (const bool equal : {false, true}) {
    KtImageSpec s = SampleKtImage(' ', 0, 16);
    // Makes the newest number equal to the 8 rows held. GetKtFileHeader then reports 0, while the
    // Ex form still gives 1001, one above the 1000 stored before the data, and sets
    // heldEqualsNewest.
    if (equal) s.newest68 = 8;
    Loaded l(s);
    ASSERT_EQ(GetKtFileHeader(&l.image, &header), kKtImageOk);
    EXPECT_EQ(header.firstDataNumber, equal ? 0 : 1001);
    EXPECT_EQ(header.heldEqualsNewest, 0);
    ASSERT_EQ(GetKtFileHeaderEx(&l.image, &header), kKtImageOk);
    EXPECT_EQ(header.firstDataNumber, 1001);
    EXPECT_EQ(header.heldEqualsNewest, equal ? 1 : 0);
    SKtQuickHeader quick;
    ASSERT_EQ(ReadKtQuickHeader(l.bytes, &quick), kKtImageOk);
    EXPECT_EQ(quick.firstDataNumber, equal ? 0 : 1001);
    // Of the quick readers, ReadKtQuickHeader follows GetKtFileHeader here and ReadKtpQuickHeader
    // follows GetKtFileHeaderEx.
    ASSERT_EQ(ReadKtpQuickHeader(l.bytes, &quick), kKtImageOk);
    EXPECT_EQ(quick.firstDataNumber, 1001);
    EXPECT_EQ(quick.heldEqualsNewest, equal ? 1 : 0);
  }
}

// The quick readers make the load's checks with the load's codes, the data kind right after the
// family.
TEST(KtDataImage, QuickHeaderChecksInTheirOrder) {
  struct Case {
    const char* what;
    void (*bytes)(std::vector<uint8_t>&);
    int quick;
    int load;
  };
  // Most cases carry two errors, and the code shows which check ran first. The bytes used are 6
  // for the data kind, 9 for the version, 83 for the channel count, 95 for the held count and 108
  // for the year. The load tests the kind after the year and the held count, so those two rows
  // have different codes.
  const Case cases[] = {
      {"first byte", [](std::vector<uint8_t>& b) { b[0] = 'x'; }, kKtImageBadFormat, kKtImageBadFormat},
      {"signature", [](std::vector<uint8_t>& b) { b[3] = 'B'; }, kKtImageBadFormat, kKtImageBadFormat},
      {"family",
       [](std::vector<uint8_t>& b) {
         b[5] = '"';
         b[108] = 40;
       },
       kKtImageBadFormat, kKtImageBadFormat},
      {"kind before year",
       [](std::vector<uint8_t>& b) {
         b[6] = 2;
         b[108] = 40;
       },
       kKtImageBadFormat, kKtImageTimeOutOfRange},
      {"year before version",
       [](std::vector<uint8_t>& b) {
         b[108] = 40;
         b[9] = 19;
       },
       kKtImageTimeOutOfRange, kKtImageTimeOutOfRange},
      {"version before channels",
       [](std::vector<uint8_t>& b) {
         b[9] = 19;
         b[83] = 0;
       },
       kKtImageBadFormat, kKtImageBadFormat},
      {"channels before held",
       [](std::vector<uint8_t>& b) {
         b[83] = 0;
         b[95] = 0;
       },
       kKtImageIndexOutOfRange, kKtImageIndexOutOfRange},
      {"kind before held",
       [](std::vector<uint8_t>& b) {
         b[6] = 5;
         b[95] = 0;
       },
       kKtImageBadFormat, kKtImageSectionAbsent},
      {"PL without data", [](std::vector<uint8_t>& b) { b[95] = 0; }, kKtImageSectionAbsent, kKtImageSectionAbsent},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> bytes = BuildKtDataImage(SampleKtImage(' ', 0, 16)).bytes;
    c.bytes(bytes);
    SKtQuickHeader quick;
    // Both quick readers see just 220 bytes, so none of these checks may depend on the sections or
    // rows behind the header.
    EXPECT_EQ(ReadKtQuickHeader(std::span(bytes).first(220), &quick), c.quick) << c.what;
    EXPECT_EQ(ReadKtpQuickHeader(std::span(bytes).first(220), &quick), c.quick) << c.what;
    CKtDataImage image;
    EXPECT_EQ(LoadKtDataImage(&image, bytes), c.load) << c.what;
  }
}

}  // namespace
}  // namespace ost

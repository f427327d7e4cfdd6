/*
 * Builds small files from a KtLegacySpec, opens them through the KtLegacy functions and compares
 * the answers with what went into the spec. A test changes either the spec, so that the builder
 * lays out the file around the new value, or the finished bytes, so that one field disagrees with
 * the rest. Opening from bytes or from a path gives a handle that the getters take and
 * KtLegacyClose ends; bytes opened in memory have to outlive their handle. The last test sets file
 * detection beside the library: a file that the legacy reader or the KtDataImage loader has just
 * accepted must also be recognised by IdentifyFileKind.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "fileaccess/FileKind.h"
#include "fileaccess/frontend/FileFormats.h"
#include "fileaccess/older/lib/KtDataImage.h"
#include "fileaccess/older/lib/KtLegacyFile.h"
#include "platform/TextCodec.h"
#include "tests/fileaccess/older/KtTestTimes.h"
#include "tests/support/BlockFileBuilder.h"
#include "tests/support/KtFileBuilder.h"
#include "tests/support/TempFolder.h"

namespace ost {
namespace {

using test::BuildKtLegacyFile;
using test::KtLegacySpec;
using test::SampleKtLegacy;

// Owns both the bytes and the handle opened on them. The handle reads the bytes in place, so they
// must live as long as it does: the destructor body closes the handle first, and the vector is
// destroyed after it. A refused open leaves file null, and the destructor then passes that null to
// KtLegacyClose. The starting code of -100 is a value no test expects, so it cannot pass for a
// result.
struct Opened {
  std::vector<uint8_t> bytes;
  KtLegacyFile* file = nullptr;
  int code = -100;
  explicit Opened(const KtLegacySpec& spec) : bytes(BuildKtLegacyFile(spec)) { code = KtLegacyOpenBytes(bytes, &file); }
  ~Opened() { KtLegacyClose(file); }
};

// One file layout and the format code it must be given. The code is a character: '0' plus the data
// kind for version 1, '@' plus the data kind for version 2, so version 2 with kind 1 gives 'A'.
struct LegacyCase {
  int version;
  uint8_t dataKind;
  uint16_t code;
};

class KtLegacyVersions : public ::testing::TestWithParam<LegacyCase> {};

// Goes through the getters on one file written to disk, for both versions and both data kinds. The
// expected numbers belong to the sample spec of 6 records, 2 seconds apart, with the oldest record
// in ring slot 2; a change to SampleKtLegacy has to be followed here.
TEST_P(KtLegacyVersions, OpensAndAnswersFromTheFile) {
  const LegacyCase c = GetParam();
  const KtLegacySpec spec = SampleKtLegacy(c.version, c.dataKind, 6, 2);
  test::TempFolder folder("ktlegacy");
  ASSERT_TRUE(folder.ok());
  const std::string path = folder.path() + "/data.kt";
  ASSERT_TRUE(test::WriteFile(path.c_str(), BuildKtLegacyFile(spec)));
  // Widens the path one byte at a time, which equals a real conversion as long as the path is
  // plain ASCII.
  const std::u16string wide(path.begin(), path.end());

  KtLegacyFile* file = nullptr;
  ASSERT_EQ(KtLegacyOpen(wide.c_str(), &file), kKtLegacyOk);
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(file->formatCode, c.code);
  EXPECT_EQ(KtLegacyGetFormatCode(wide.c_str()), c.code);

  SKtLegacySummary summary;
  ASSERT_EQ(KtLegacyGetSummary(file, &summary), kKtLegacyOk);
  EXPECT_EQ(summary.type6Channels, 1);
  // The three channels are split differently by version. Version 2 counts numbers 100 to 269
  // apart, giving 1 + 1 + 1; version 1 has no such range, reports it as -1 and counts 1 + 2.
  EXPECT_EQ(summary.ordinaryChannels, c.version == 2 ? 1 : 2);
  EXPECT_EQ(summary.channels100to269, c.version == 2 ? 1 : -1);
  EXPECT_EQ(summary.records, 6);
  EXPECT_EQ(summary.intervalSeconds, 2);
  EXPECT_EQ(summary.integrity, 0);
  EXPECT_EQ(summary.alarmCount, 2);
  EXPECT_EQ(summary.messageCount, 1);
  EXPECT_EQ(summary.hasAlarmIntervals, 1);
  EXPECT_STREQ(summary.modelName, "KT100");
  const int64_t reference = test::LocalStandardSeconds(2005, 6, 7, 8, 0, 0);
  EXPECT_EQ(summary.reference.seconds, reference);

  SKtLegacyHeader header, fromPath;
  // The header calls return the data kind as a character instead of kKtLegacyOk, and it is '0' or
  // '1' in version 2 as well, where the format code is '@' or 'A'.
  EXPECT_EQ(KtLegacyGetHeader(file, &header), c.dataKind ? '1' : '0');
  EXPECT_EQ(KtLegacyReadFileHeader(wide.c_str(), &fromPath), c.dataKind ? '1' : '0');
  EXPECT_STREQ(header.text1, "SERIAL-KT");
  // The header stores the number of scans before the oldest record, 500 in the sample, so the
  // first record is scan 501.
  EXPECT_EQ(header.firstScan, 501);
  // The first record lies one interval before the reference time. Six records span five steps of 2
  // seconds, so the last one is at reference - 2 + 10, which is reference + 8.
  EXPECT_EQ(header.first.seconds, reference - 2);
  EXPECT_EQ(header.last.seconds, reference - 2 + 5 * 2);
  EXPECT_EQ(fromPath.last, header.last);
  EXPECT_EQ(header.notWrapped, 0);

  // Each series at its own width, following the ring stored from slot 2.
  const int perChannel = c.dataKind ? 2 : 1;
  // A series is one stored column. With data kind 1 a channel has two of them side by side, so
  // channel 2 owns series 4 and 5; with kind 0 the series number is the channel number.
  for (int ch = 0; ch < 3; ++ch) {
    SKtLegacyChannel channel;
    ASSERT_EQ(KtLegacyGetChannel(file, ch, &channel), kKtLegacyOk);
    EXPECT_EQ(channel.is32Bit, ch == 1);
    for (int k = 0; k < perChannel; ++k) {
      const int series = ch * perChannel + k;
      uint8_t values[6 * 4];
      int32_t read = 0;
      SKtTime first;
      // Indexes count from the oldest record, not from the ring slot, so a read of 5 from index 1
      // must give rows 1 to 5 of the spec.
      ASSERT_EQ(KtLegacyReadSamples(file, series, 1, 5, &first, values, &read), kKtLegacyOk);
      ASSERT_EQ(read, 5);
      EXPECT_EQ(first, header.first);  // the file's first record, whatever index the read starts at
      for (int i = 0; i < 5; ++i) {
        // Samples come out little-endian and packed at the channel's own width: sample i is at
        // byte 4 * i for the 32-bit channel and at 2 * i for the others. The 16-bit value goes
        // through int16_t so that a negative one keeps its sign when widened.
        const int32_t got =
            ch == 1 ? static_cast<int32_t>(LoadLE32(values + 4 * i)) : static_cast<int16_t>(LoadLE16(values + 2 * i));
        EXPECT_EQ(got, spec.rows[1 + i][series]) << series << " " << i;
      }
    }
  }
  SKtLegacyChannel log;
  KtLegacyGetChannel(file, 2, &log);
  EXPECT_EQ(log.logarithmic, 1);
  EXPECT_EQ(log.rangeKind, 3);
  EXPECT_EQ(log.expHigh, 4);
  // On a logarithmic channel the span is given as the exponent, here 4. The group call further
  // down gives the same end as the value itself, 1e4.
  EXPECT_DOUBLE_EQ(log.spanHigh, 4.0);
  SKtLegacyChannel linear;
  KtLegacyGetChannel(file, 1, &linear);
  EXPECT_STREQ(linear.name, "CH008");
  EXPECT_DOUBLE_EQ(linear.spanHigh, 10.0);
  EXPECT_EQ(linear.rangeKind, 1);
  EXPECT_EQ(KtLegacyGetChannel(file, 3, &linear), kKtLegacyFailed);

  int32_t groups = 0, slots = 0;
  KtLegacyGetGroupLimits(file, &groups, &slots);
  EXPECT_EQ(groups, c.version == 2 ? 23 : 4);
  SKtLegacyGroup group;
  KtLegacyGetGroup(file, 0, &group);
  EXPECT_STREQ(group.name, "ALPHA");
  // Slot 3 counts as used although its number belongs to no channel, so a caller going through
  // usedSlots has to expect a channelIndex of -1.
  EXPECT_EQ(group.usedSlots, 4);
  SKtLegacyGroupChannel place{};
  ASSERT_EQ(KtLegacyGetGroupChannel(file, 0, 0, &place), kKtLegacyOk);
  EXPECT_EQ(place.channelIndex, 0);
  EXPECT_EQ(place.tripOn[0], 1);               // position 50 inside 0..100
  EXPECT_DOUBLE_EQ(place.tripValue[0], 50.0);  // 50 x 1000 / 100 x 0.1
  EXPECT_EQ(place.tripColor[0], KtColorOfIndex(2));
  EXPECT_EQ(place.tripOn[1], 0);  // 200 is past the scale
  EXPECT_EQ(place.tripOn[3], 1);
  SKtLegacyGroupChannel logPlace{};
  KtLegacyGetGroupChannel(file, 0, 2, &logPlace);
  EXPECT_DOUBLE_EQ(logPlace.spanHigh, 1e4);
  // A trip on a logarithmic channel is interpolated between the exponents and then raised:
  // position 50 on a 0 to 100 scale from -2 to 4 gives (-100 + 200) / 100 = 1, hence the value 10.
  EXPECT_NEAR(logPlace.tripValue[0], std::pow(10.0, (-2.0 * 50 + 4.0 * 50) / 100), 1e-9);
  SKtLegacyGroupChannel none{};
  KtLegacyGetGroupChannel(file, 0, 3, &none);  // a number without a channel
  EXPECT_EQ(none.channelIndex, -1);

  SKtLegacyAlarm alarm;
  ASSERT_EQ(KtLegacyGetAlarm(file, 0, &alarm), kKtLegacyOk);
  EXPECT_EQ(alarm.channelIndex, 1);
  EXPECT_EQ(alarm.level, 1);
  // The onIndex and offIndex of an alarm are record indexes from 0, so positions 2 and 4 in the
  // file become 1 and 3. An alarm that never went off has offIndex -1, as the second one shows.
  EXPECT_EQ(alarm.onIndex, 1);
  EXPECT_EQ(alarm.offIndex, 3);
  ASSERT_EQ(KtLegacyGetAlarm(file, 1, &alarm), kKtLegacyOk);
  EXPECT_EQ(alarm.offIndex, -1);
  EXPECT_EQ(KtLegacyGetAlarm(file, 2, &alarm), kKtLegacyFailed);
  uint8_t status[6];
  int32_t count = 0;
  ASSERT_EQ(KtLegacyGetAlarmStatus(file, 1, 0, 6, status, &count), kKtLegacyOk);
  ASSERT_EQ(count, 6);
  // On at position 2 (index 1); off at 4 (version 2 and display data) or 3 (version 1 events).
  const int lastOn = c.version == 2 || c.dataKind == 1 ? 3 : 2;
  // Each status byte is a set of bits, one per level: level 1 sets 1 << 1 = 2, and level 3 on
  // channel 0 below sets 8.
  for (int i = 0; i < 6; ++i) EXPECT_EQ(status[i], i >= 1 && i <= lastOn ? 2 : 0) << i;
  // Asking for 6 records from index 4 runs past the end, so the count is cut to the 2 that exist,
  // indexes 4 and 5.
  ASSERT_EQ(KtLegacyGetAlarmStatus(file, 0, 4, 6, status, &count), kKtLegacyOk);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(status[0], 8);  // level 3, still on to the last record
  EXPECT_EQ(status[1], 8);

  SKtLegacyMessage message;
  ASSERT_EQ(KtLegacyGetMessage(file, 0, &message), kKtLegacyOk);
  EXPECT_EQ(message.recordIndex, 4);
  EXPECT_STREQ(message.text, "MESSAGE");
  EXPECT_EQ(message.number, 3);
  EXPECT_EQ(message.time.seconds, test::LocalStandardSeconds(2005, 6, 7, 8, 30, 0));

  SKtLegacyInfo info;
  ASSERT_EQ(KtLegacyGetInfo(file, &info), kKtLegacyOk);
  EXPECT_EQ(info.infoPresent, 1);
  EXPECT_STREQ(info.startText, "STARTER");
  EXPECT_STREQ(info.batchNumber, "B-77");
  EXPECT_EQ(info.lotNumber, 12);
  EXPECT_STREQ(info.comments[0], "COMMENT1");
  EXPECT_STREQ(info.comments[1], "");
  EXPECT_EQ(info.periodSeconds, 2 * 3600);
  EXPECT_EQ(info.tagsShown, 1);

  int64_t seconds[8];
  int32_t eighths[8], number = 0;
  // The times are cut to the records that exist in the same way, and seconds[1] is record 5, the
  // last one. A start at index 6, just past the end, fails here, whereas KtLegacyReadSamples
  // answers such a start with kKtLegacyOk and nothing read.
  ASSERT_EQ(KtLegacyGetRecordTimes(file, 4, 8, seconds, eighths, &number), kKtLegacyOk);
  EXPECT_EQ(number, 2);
  EXPECT_EQ(seconds[1], reference - 2 + 10);
  EXPECT_EQ(KtLegacyGetRecordTimes(file, 6, 1, seconds, eighths, &number), kKtLegacyFailed);
  KtLegacyClose(file);
}

INSTANTIATE_TEST_SUITE_P(Versions, KtLegacyVersions,
                         ::testing::Values(LegacyCase{1, 0, '0'}, LegacyCase{1, 1, '1'}, LegacyCase{2, 0, '@'},
                                           LegacyCase{2, 1, 'A'}));

// KtLegacyIdentifyBytes leaves its reason in formatCode when it refuses a file, while
// KtLegacyOpenBytes gives back just the result and a null handle. Both are called on the same
// bytes, so the two must agree on what is accepted.
TEST(KtLegacyFile, IdentificationCodes) {
  struct Case {
    const char* what;
    int version;
    void (*change)(std::vector<uint8_t>&);
    int result;
    int16_t code;
  };
  // Header fields are big-endian, which is why setting byte 84 to 0x80 makes the channel count
  // negative, and why a zero record count takes all of bytes 92 to 95. The bytes are changed after
  // the builder has stored its sums and nothing recomputes them. A wrong sum does not stop a file
  // from opening, so a refusal comes from the changed field itself.
  const Case cases[] = {
      {"x starts version 1", 1, [](std::vector<uint8_t>& b) { b[0] = 'x'; }, 0, '0'},
      {"x does not start version 2", 2, [](std::vector<uint8_t>& b) { b[0] = 'x'; }, 1, 1},
      {"QW100 only in version 1", 2, [](std::vector<uint8_t>& b) { b[5] = 0x80; }, 1, -4},
      {"unknown model", 1, [](std::vector<uint8_t>& b) { b[5] = 0x02; }, 1, 1},
      {"year 40", 2, [](std::vector<uint8_t>& b) { b[108] = 40; }, 1, -9},
      {"word at 8", 2, [](std::vector<uint8_t>& b) { b[9] = 1; }, 1, -4},
      {"data kind 2", 2, [](std::vector<uint8_t>& b) { b[6] = 2; }, 1, -4},
      {"no channels", 2, [](std::vector<uint8_t>& b) { b[84] = b[85] = 0; }, 1, -7},
      {"negative channel count", 2, [](std::vector<uint8_t>& b) { b[84] = 0x80; }, 1, -7},
      {"no records", 2, [](std::vector<uint8_t>& b) { b[92] = b[93] = b[94] = b[95] = 0; }, 1, -8},
      {"short", 2, [](std::vector<uint8_t>& b) { b.resize(100); }, 1, -2},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> bytes = BuildKtLegacyFile(SampleKtLegacy(c.version, 0));
    c.change(bytes);
    KtLegacyFile handle;
    EXPECT_EQ(KtLegacyIdentifyBytes(bytes, &handle), c.result) << c.what;
    // The cast reads the code as signed, so a stored 0xFFFC compares equal to -4.
    EXPECT_EQ(static_cast<int16_t>(handle.formatCode), c.code) << c.what;
    KtLegacyFile* file = nullptr;
    EXPECT_EQ(KtLegacyOpenBytes(bytes, &file), c.result) << c.what;
    EXPECT_EQ(file != nullptr, c.result == 0) << c.what;
    KtLegacyClose(file);
  }
  SKtLegacyHeader header;
  // Fills the header with 0x55 first, so that the zeros and the empty text checked below can come
  // only from the failing call clearing it.
  std::memset(static_cast<void*>(&header), 0x55, sizeof header);
  const std::vector<uint8_t> other(400, 0x20);
  EXPECT_EQ(KtLegacyReadFileHeaderBytes(other, &header), kKtLegacyFailed);
  EXPECT_STREQ(header.text1, "");
  EXPECT_EQ(header.firstScan, 0);
  EXPECT_EQ(header.last.seconds, 0);
  KtLegacyFile* file = nullptr;
  EXPECT_EQ(KtLegacyOpen(u"/nonexistent/kt/file", &file), kKtLegacyFailed);
  EXPECT_EQ(KtLegacyGetSummary(nullptr, nullptr), kKtLegacyFailed);
}

// Channel numbers start at 0 and names at 1, so number 269 is named CH270 and is the highest that
// version 2 takes. Version 1 already refuses 60. One number out of range refuses the whole file,
// not just that channel.
TEST(KtLegacyFile, ChannelNumbersByVersion) {
  KtLegacySpec v1 = SampleKtLegacy(1, 0);
  v1.channels[2].number = 60;
  v1.groups.clear();
  Opened refused(v1);
  EXPECT_EQ(refused.code, kKtLegacyFailed);
  EXPECT_EQ(refused.file, nullptr);
  KtLegacySpec v2 = SampleKtLegacy(2, 0);
  v2.channels[2].number = 269;
  Opened upper(v2);
  ASSERT_EQ(upper.code, kKtLegacyOk);
  SKtLegacyChannel channel;
  KtLegacyGetChannel(upper.file, 2, &channel);
  EXPECT_STREQ(channel.name, "CH270");
  v2.channels[2].number = 270;
  Opened outside(v2);
  EXPECT_EQ(outside.code, kKtLegacyFailed);
}

// The short header forms number a recording that never wrapped from 0 and carry no flag; the
// channel label holds the channel's label fields under a two-digit name.
TEST(KtLegacyFile, ShortHeaderAndChannelLabel) {
  for (int version : {1, 2}) {
    SCOPED_TRACE(version);
    test::TempFolder folder("ktlegacy");
    ASSERT_TRUE(folder.ok());
    for (int32_t before : {500, 0}) {
      KtLegacySpec spec = SampleKtLegacy(version, 1, 6, 2);
      spec.before60 = before;  // 0: the newest number equals the six records
      const std::string path = folder.path() + "/data.kt";
      ASSERT_TRUE(test::WriteFile(path.c_str(), BuildKtLegacyFile(spec)));
      const std::u16string wide(path.begin(), path.end());
      KtLegacyFile* file = nullptr;
      ASSERT_EQ(KtLegacyOpen(wide.c_str(), &file), kKtLegacyOk);
      SKtLegacyHeader full, shortForm, fromPath;
      ASSERT_EQ(KtLegacyGetHeader(file, &full), '1');
      ASSERT_EQ(KtLegacyGetHeaderShort(file, &shortForm), '1');
      ASSERT_EQ(KtLegacyReadFileHeaderShort(wide.c_str(), &fromPath), '1');
      // A recording has not wrapped when its newest scan number equals its record count. With 500
      // scans before, the newest is 506 against 6 records and the flag is 0; with none before, it
      // is 6 against 6 and the flag is 1.
      EXPECT_EQ(full.notWrapped, before == 0);
      EXPECT_EQ(shortForm.notWrapped, 0);
      // The short form starts at 0 when nothing came before, and at 501 after 500 earlier scans.
      // Since it carries no flag, its notWrapped stays 0 in both cases.
      EXPECT_EQ(shortForm.firstScan, before == 0 ? 0 : before + 1);
      EXPECT_EQ(fromPath.firstScan, shortForm.firstScan);
      EXPECT_EQ(shortForm.last, full.last);
      EXPECT_STREQ(fromPath.text1, full.text1);

      SKtLegacyChannel channel;
      SKtLegacyChannelLabel label;
      ASSERT_EQ(KtLegacyGetChannel(file, 0, &channel), kKtLegacyOk);
      ASSERT_EQ(KtLegacyGetChannelLabel(file, 0, &label), kKtLegacyOk);
      EXPECT_EQ(std::string(label.name), "CH" + std::string(channel.name).substr(3));  // CH001 -> CH01
      EXPECT_STREQ(label.tag, channel.tag);
      EXPECT_STREQ(label.unit, channel.unit);
      EXPECT_EQ(label.decimals, channel.decimals);
      EXPECT_EQ(label.is32Bit, channel.is32Bit);
      EXPECT_EQ(KtLegacyGetChannelLabel(file, 99, &label), kKtLegacyFailed);
      KtLegacyClose(file);
    }
    SKtLegacyHeader none;
    // The path form clears the header when the file cannot be opened; none is declared without a
    // value, so the 0 below has to come from the call.
    EXPECT_EQ(KtLegacyReadFileHeaderShort(u"/nonexistent/kt/file", &none), kKtLegacyFailed);
    EXPECT_EQ(none.firstScan, 0);
  }
}

// Ten records with the oldest in slot 7, where row r of series 0 holds 10 * r. Index i lies in
// slot (7 + i) % 10, so a read of 5 from index 8 covers slots 5 to 9, which hold rows 8, 9, 0, 1
// and 2. The read goes on round the ring and is not cut at the newest record.
TEST(KtLegacyFile, ReadingPastTheNewestFollowsTheRing) {
  KtLegacySpec spec = SampleKtLegacy(1, 0, 10, 7);
  Opened o(spec);
  ASSERT_EQ(o.code, kKtLegacyOk);
  uint8_t values[10];
  int32_t read = 0;
  ASSERT_EQ(KtLegacyReadSamples(o.file, 0, 8, 5, nullptr, values, &read), kKtLegacyOk);
  ASSERT_EQ(read, 5);
  const int16_t expected[5] = {80, 90, 0, 10, 20};  // the two newest, then the three oldest
  for (int i = 0; i < 5; ++i) EXPECT_EQ(static_cast<int16_t>(LoadLE16(values + 2 * i)), expected[i]);
  // A start equal to the record count and a series that does not exist, 3 in a file with series 0
  // to 2, are both answered with kKtLegacyOk and no samples. A caller has to look at the count as
  // well as the result.
  EXPECT_EQ(KtLegacyReadSamples(o.file, 0, 10, 1, nullptr, values, &read), kKtLegacyOk);
  EXPECT_EQ(read, 0);
  EXPECT_EQ(KtLegacyReadSamples(o.file, 3, 0, 1, nullptr, values, &read), kKtLegacyOk);
  EXPECT_EQ(read, 0);
}

TEST(KtLegacyFile, AlarmIntervalsByVersion) {
  for (int version : {1, 2}) {
    KtLegacySpec spec = SampleKtLegacy(version, 0, 30, 0);
    // With the newest sequence number equal to the 30 records, sequence numbers and positions
    // coincide: sequence 10 is position 10, index 9.
    spec.newest68 = 30;
    test::KtLegacyAlarmSpec span, single, unknown;
    span.number = 0;
    span.onSequence = 10;
    span.offSequence = 20;
    // The copy keeps channel 0 and the start at 10, then ends where it starts. Such an alarm must
    // still mark its one record in both versions, even though version 1 otherwise leaves out the
    // record at which an alarm goes off.
    single = span;
    single.level = 1;
    single.offSequence = 10;
    unknown = span;
    unknown.number = 44;  // no channel has it
    spec.alarms = {span, single, unknown};
    Opened o(spec);
    ASSERT_EQ(o.code, kKtLegacyOk);
    uint8_t status[30];
    int32_t count = 0;
    KtLegacyGetAlarmStatus(o.file, 0, 0, 30, status, &count);
    ASSERT_EQ(count, 30);
    // An alarm on at 10 and off at 20 covers 10 to 19 in version 1 and 10 to 20 in version 2. Both
    // alarms meet at position 10, where the byte is 1 | 2 = 3.
    const int last = version == 1 ? 19 : 20;
    for (int p = 1; p <= 30; ++p) {
      const uint8_t expected = uint8_t((p >= 10 && p <= last ? 1 : 0) | (p == 10 ? 2 : 0));
      EXPECT_EQ(status[p - 1], expected) << "version " << version << " position " << p;
    }
    SKtLegacyAlarm alarm;
    // An alarm with an unknown channel number is still listed, with channelIndex -1, so the
    // indexes of the alarms around it do not move.
    KtLegacyGetAlarm(o.file, 2, &alarm);
    EXPECT_EQ(alarm.channelIndex, -1);
  }
  // Every alarm skipped: no intervals, zero status bytes.
  KtLegacySpec spec = SampleKtLegacy(2, 0);
  for (auto& a : spec.alarms) a.number = 99;
  Opened o(spec);
  ASSERT_EQ(o.code, kKtLegacyOk);
  SKtLegacySummary summary;
  KtLegacyGetSummary(o.file, &summary);
  EXPECT_EQ(summary.hasAlarmIntervals, 0);
  uint8_t status[6];
  // The 0xEE fill shows that the call writes the zeros itself and does not leave the buffer as it
  // was.
  std::memset(status, 0xEE, sizeof status);
  int32_t count = 0;
  KtLegacyGetAlarmStatus(o.file, 1, 0, 6, status, &count);
  EXPECT_EQ(count, 6);
  for (uint8_t b : status) EXPECT_EQ(b, 0);
}

TEST(KtLegacyFile, GroupsWithoutRecords) {
  Opened v1(SampleKtLegacy(1, 0));
  ASSERT_EQ(v1.code, kKtLegacyOk);
  SKtLegacyGroup group;
  // Index 4 is past the 4 groups that the limits give for version 1, and still gets a name made
  // from index + 1 in two digits and no used slots.
  KtLegacyGetGroup(v1.file, 4, &group);
  EXPECT_STREQ(group.name, "Group05");
  EXPECT_EQ(group.usedSlots, 0);
  KtLegacySpec spec = SampleKtLegacy(2, 0);
  // Taking the record out of use costs the group its stored name, so index 1 falls back to
  // Group02.
  spec.groups[1].inUse = false;
  Opened v2(spec);
  ASSERT_EQ(v2.code, kKtLegacyOk);
  KtLegacyGetGroup(v2.file, 1, &group);
  EXPECT_STREQ(group.name, "Group02");
  KtLegacyGetGroup(v2.file, 22, &group);
  EXPECT_STREQ(group.name, "Group23");
  SKtLegacyGroupChannel place{};
  KtLegacyGetGroupChannel(v2.file, 1, 0, &place);  // a record not in use still places its channels
  EXPECT_EQ(place.channelIndex, 1);
  // The place still holds channel 1 from the call before, so -1 shows that the call overwrites it
  // for a group without a record.
  KtLegacyGetGroupChannel(v2.file, 5, 0, &place);
  EXPECT_EQ(place.channelIndex, -1);
  KtLegacyGetGroupChannel(v2.file, 0, 10, &place);
  EXPECT_EQ(place.channelIndex, -1);
}

// A trip's value is found by dividing by the width of the scale, which is 0 when both ends are at
// 50. The trip at position 50 still lies within 50 to 50 and so stays on, but its value must come
// out as 0 and not as infinity or NaN.
TEST(KtLegacyFile, EqualScalePositionsLeaveNoSpanToDivide) {
  KtLegacySpec spec = SampleKtLegacy(1, 0);
  spec.channels[0].scaleLow = spec.channels[0].scaleHigh = 50;
  Opened o(spec);
  ASSERT_EQ(o.code, kKtLegacyOk);
  SKtLegacyGroupChannel place{};
  KtLegacyGetGroupChannel(o.file, 0, 0, &place);
  EXPECT_EQ(place.tripOn[0], 1);
  EXPECT_TRUE(std::isfinite(place.tripValue[0]));
  EXPECT_DOUBLE_EQ(place.tripValue[0], 0.0);
}

// Stored sums decide the integrity answer, not whether the file opens: a broken header or body sum
// gives integrity 1, where an intact file gives 0.
TEST(KtLegacyFile, DamagedCrcsStillOpen) {
  for (bool header : {false, true}) {
    KtLegacySpec spec = SampleKtLegacy(2, 1);
    (header ? spec.breakHeaderCrc : spec.breakBodyCrc) = true;
    Opened o(spec);
    ASSERT_EQ(o.code, kKtLegacyOk);
    SKtLegacySummary summary;
    KtLegacyGetSummary(o.file, &summary);
    EXPECT_EQ(summary.integrity, 1);
  }
}

// Bytes held in memory are read in place and summed where they lie; a file on disk is read
// and summed block by block. Both give the same answers: intact, with a damaged header, body or
// stored sum, a body longer than one block, and cut short at every length.
TEST(KtLegacyFile, BytesInMemoryAnswerAsTheFileOnDisk) {
  test::TempFolder folder("ktlegacy");
  const std::string path = folder.path() + "/same.kt";
  // A failed ASSERT inside the lambda leaves just this call, so the loops below go on to the next
  // file. The text in what names the file in the message.
  const auto expectSame = [&](const std::vector<uint8_t>& bytes, const std::string& what) {
    ASSERT_TRUE(test::WriteFile(path.c_str(), bytes));
    KtLegacyFile *memory = nullptr, *disk = nullptr;
    const int fromMemory = KtLegacyOpenBytes(bytes, &memory);
    EXPECT_EQ(fromMemory, KtLegacyOpen(Utf8ToUtf16(path).c_str(), &disk)) << what;
    if (fromMemory == kKtLegacyOk && disk) {
      SKtLegacySummary a, b;
      // The structures are compared with memcmp, which also sees the padding between fields.
      // Without clearing both first, equal answers could differ in bytes that no getter writes.
      std::memset(static_cast<void*>(&a), 0, sizeof a);
      std::memset(static_cast<void*>(&b), 0, sizeof b);
      KtLegacyGetSummary(memory, &a);
      KtLegacyGetSummary(disk, &b);
      EXPECT_EQ(a.integrity, b.integrity) << what;
      EXPECT_EQ(0, std::memcmp(&a, &b, sizeof a)) << what;
      SKtLegacyInfo x, y;
      std::memset(static_cast<void*>(&x), 0, sizeof x);
      std::memset(static_cast<void*>(&y), 0, sizeof y);
      EXPECT_EQ(KtLegacyGetInfo(memory, &x), KtLegacyGetInfo(disk, &y)) << what;
      EXPECT_EQ(0, std::memcmp(&x, &y, sizeof x)) << what;
      SKtLegacyGroup g, h;
      std::memset(&g, 0, sizeof g);
      std::memset(&h, 0, sizeof h);
      EXPECT_EQ(KtLegacyGetGroup(memory, 0, &g), KtLegacyGetGroup(disk, 0, &h)) << what;
      EXPECT_EQ(0, std::memcmp(&g, &h, sizeof g)) << what;
    }
    KtLegacyClose(memory);
    KtLegacyClose(disk);
  };
  for (int version : {1, 2}) {
    for (int damage = 0; damage < 4; ++damage) {
      // Damage 0 is an intact file, 1 and 2 break the header or body sum, and 3 is intact but has
      // 2000 records, which makes the body longer than one block of the disk reader.
      KtLegacySpec spec = SampleKtLegacy(version, 1, damage == 3 ? 2000 : 6);
      if (damage == 1) spec.breakHeaderCrc = true;
      if (damage == 2) spec.breakBodyCrc = true;
      std::vector<uint8_t> bytes = BuildKtLegacyFile(spec);
      expectSame(bytes, "version " + std::to_string(version) + " damage " + std::to_string(damage));
      bytes.back() ^= 0x01;  // the stored sum itself
      expectSame(bytes, "version " + std::to_string(version) + " sum " + std::to_string(damage));
    }
    const std::vector<uint8_t> whole = BuildKtLegacyFile(SampleKtLegacy(version, 1));
    // Goes from the empty file upwards in steps of 7 bytes, with a file written for each length.
    // The truncation test further down goes through each length, in memory alone.
    for (size_t n = 0; n <= whole.size(); n += 7)
      expectSame(std::vector<uint8_t>(whole.begin(), whole.begin() + static_cast<ptrdiff_t>(n)),
                 "version " + std::to_string(version) + " cut " + std::to_string(n));
  }
}

TEST(KtLegacyFile, HostileGeometryIsRefused) {
  struct Case {
    const char* what;
    int version;
    void (*change)(std::vector<uint8_t>&);
  };
  // Sizes, counts and offsets that lead outside the file or the ring. A ring start of 6 is one
  // past the slots 0 to 5 of six records. Putting 0x7F in the high byte of the channel count turns
  // 3 into 0x7F03 = 32515 channels, which at 64 bytes each need about 2 MB.
  const Case cases[] = {
      {"negative record size", 1, [](std::vector<uint8_t>& b) { b[86] = 0xFF; }},
      {"zero record size", 2, [](std::vector<uint8_t>& b) { b[86] = b[87] = 0; }},
      {"ring start outside", 1, [](std::vector<uint8_t>& b) { b[99] = 6; }},
      {"negative ring start", 2, [](std::vector<uint8_t>& b) { b[96] = 0x80; }},
      {"alarm section past the end", 2, [](std::vector<uint8_t>& b) { StoreBE32(&b[208 + 8], 0x7FFFFFFF); }},
      {"channel table past the end", 1, [](std::vector<uint8_t>& b) { b[84] = 0x7F; }},
      {"negative alarm count", 1,
       [](std::vector<uint8_t>& b) {
         // The two bytes make 0xFFF0, which is -16 as a signed 16-bit number.
         b[286] = 0xFF;
         b[287] = 0xF0;
       }},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> bytes = BuildKtLegacyFile(SampleKtLegacy(c.version, 0));
    c.change(bytes);
    KtLegacyFile* file = nullptr;
    const int code = KtLegacyOpenBytes(bytes, &file);
    // The one case that must open is picked out by its text, so that text and the one in the table
    // have to be changed together.
    if (std::string(c.what) == "negative alarm count") {
      // A negative count is no alarm at all.
      ASSERT_EQ(code, kKtLegacyOk) << c.what;
      SKtLegacySummary summary;
      KtLegacyGetSummary(file, &summary);
      EXPECT_EQ(summary.alarmCount, 0);
    } else {
      EXPECT_EQ(code, kKtLegacyFailed) << c.what;
    }
    KtLegacyClose(file);
  }
  // A value offset outside the record is a damaged channel record.
  KtLegacySpec spec = SampleKtLegacy(1, 0);
  // The file opens with this channel record in it, and the damage shows when its samples are asked
  // for: the read fails and sets the count to 0.
  spec.channels[0].valueOffset = 200;
  Opened o(spec);
  ASSERT_EQ(o.code, kKtLegacyOk);
  uint8_t values[4];
  int32_t read = 0;
  EXPECT_EQ(KtLegacyReadSamples(o.file, 0, 0, 2, nullptr, values, &read), kKtLegacyFailed);
  EXPECT_EQ(read, 0);
}

// Alarm and message counts from the file: signed (below 1 is none, in both versions), and the
// message count covers only the records that lie in the file.
TEST(KtLegacyFile, SectionCountsFromTheFile) {
  // Directory entries are 16 bytes apart, with the section's offset at +4 and its count at +8, so
  // the two counts lie at 216 and 232. The positions hold only while the builder writes the alarm
  // entry first and the message entry after it.
  constexpr size_t kAlarmEntry = 208, kMessageEntry = 208 + 16;  // the sample's directory order
  struct Case {
    const char* what;
    int version;
    void (*change)(std::vector<uint8_t>&);
    int32_t alarms;    // -1: as stored
    int32_t messages;  // -1: every whole record from the message offset to the end of the file
  };
  const Case cases[] = {
      {"as stored", 2, [](std::vector<uint8_t>&) {}, 2, 1},
      {"negative alarm count", 2, [](std::vector<uint8_t>& b) { StoreBE32(&b[kAlarmEntry + 8], 0xFFFFFFF0u); }, 0, 1},
      {"negative message count", 2, [](std::vector<uint8_t>& b) { StoreBE32(&b[kMessageEntry + 8], 0x80000000u); }, 2,
       0},
      {"message count past the end", 2, [](std::vector<uint8_t>& b) { StoreBE32(&b[kMessageEntry + 8], 0x7FFFFFFF); },
       2, -1},
      {"message offset past the end", 2,
       [](std::vector<uint8_t>& b) { StoreBE32(&b[kMessageEntry + 4], uint32_t(b.size())); }, 2, 0},
      {"negative message count", 1, [](std::vector<uint8_t>& b) { StoreBE16(&b[288], 0x8001); }, 2, 0},
      {"message count past the end", 1, [](std::vector<uint8_t>& b) { StoreBE16(&b[288], 0x7FFF); }, 2, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.what) + " version " + std::to_string(c.version));
    std::vector<uint8_t> bytes = BuildKtLegacyFile(SampleKtLegacy(c.version, 0));
    // Has to be worked out before the change, because one case overwrites this very offset.
    // Version 1 has no directory: its messages follow the 320-byte header, the sample's three
    // channels and its two alarms, at 320 + 192 + 56 = 568.
    const size_t messageOffset = c.version == 2 ? LoadBE32(&bytes[kMessageEntry + 4]) : 320 + 3 * 64 + 2 * 28;
    c.change(bytes);
    KtLegacyFile* file = nullptr;
    ASSERT_EQ(KtLegacyOpenBytes(bytes, &file), kKtLegacyOk);
    SKtLegacySummary summary;
    ASSERT_EQ(KtLegacyGetSummary(file, &summary), kKtLegacyOk);
    // Message records are 48 bytes, and the division drops a last piece shorter than that.
    const int32_t messages = c.messages >= 0 ? c.messages : int32_t((bytes.size() - messageOffset) / 48);
    EXPECT_EQ(summary.alarmCount, c.alarms);
    EXPECT_EQ(summary.hasAlarmIntervals, c.alarms > 0);
    EXPECT_EQ(summary.messageCount, messages);
    SKtLegacyMessage message;
    // Reading the last message and then the one after it pins the count from both sides; with no
    // messages, index 0 itself must fail.
    if (messages > 0) {
      EXPECT_EQ(KtLegacyGetMessage(file, messages - 1, &message), kKtLegacyOk);
    }
    EXPECT_EQ(KtLegacyGetMessage(file, messages, &message), kKtLegacyFailed);
    SKtLegacyAlarm alarm;
    EXPECT_EQ(KtLegacyGetAlarm(file, 0, &alarm), c.alarms > 0 ? kKtLegacyOk : kKtLegacyFailed);
    KtLegacyClose(file);
  }
}

// The info record's parts and the header's tag and period bytes, in both versions.
TEST(KtLegacyFile, InfoRecordRules) {
  struct Case {
    const char* what;
    void (*change)(KtLegacySpec&);
    int32_t present, batch, lot, startCause;
    const char* batchNumber;
    const char* heading;
    bool commentTime;
    int32_t tagsShown, periodMode, periodSeconds;
  };
  // The rows show which answers go together. Without the info record its texts are empty and its
  // numbers -1, but the tag and period answers stay, since they come from the header. Without the
  // batch part just the lot, batch number, text fields and comments go, and the start and stop
  // causes stay. A negative period count keeps its sign, so -3 weeks is -1814400 seconds; an
  // unknown mode and unit both give 0.
  const Case cases[] = {
      {"whole", [](KtLegacySpec&) {}, 1, 1, 12, 0, "B-77", "HEAD", true, 1, 1, 2 * 3600},
      {"no info record", [](KtLegacySpec& s) { s.info.reset(); }, 0, 0, -1, -1, "", "", false, 1, 1, 2 * 3600},
      {"no batch part", [](KtLegacySpec& s) { s.info->batchPresent = 0; }, 1, 0, -1, 0, "", "", false, 1, 1, 2 * 3600},
      {"comment time without a day", [](KtLegacySpec& s) { s.info->commentTime[2] = 0; }, 1, 1, 12, 0, "B-77", "HEAD",
       false, 1, 1, 2 * 3600},
      {"empty heading", [](KtLegacySpec& s) { s.info->commentHeading = ""; }, 1, 1, 12, 0, "B-77", "", true, 1, 1,
       2 * 3600},
      {"tags hidden, weeks", [](KtLegacySpec& s) { s.tagSwitch = 1, s.periodUnit = 4, s.periodCount = -3; }, 1, 1, 12,
       0, "B-77", "HEAD", true, 0, 1, -3 * 604800},
      {"other period mode and unit", [](KtLegacySpec& s) { s.periodMode = 3, s.periodUnit = 5; }, 1, 1, 12, 0, "B-77",
       "HEAD", true, 1, 0, 0},
  };
  for (int version : {1, 2})
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + " version " + std::to_string(version));
      KtLegacySpec spec = SampleKtLegacy(version, 0);
      c.change(spec);
      Opened o(spec);
      ASSERT_EQ(o.code, kKtLegacyOk);
      SKtLegacyInfo info;
      ASSERT_EQ(KtLegacyGetInfo(o.file, &info), kKtLegacyOk);
      EXPECT_EQ(info.formatCode, o.file->formatCode);
      EXPECT_STREQ(info.text1, "SERIAL-KT");
      EXPECT_STREQ(info.text2, "DEVICE-KT");
      EXPECT_EQ(info.scanBefore, 500);
      EXPECT_EQ(info.word10, 5);
      EXPECT_EQ(info.infoPresent, c.present);
      EXPECT_EQ(info.batchPresent, c.batch);
      EXPECT_EQ(info.lotNumber, c.lot);
      EXPECT_EQ(info.startCause, c.startCause);
      EXPECT_EQ(info.stopCause, c.present ? 1 : -1);
      EXPECT_STREQ(info.stopText, c.present ? "STOPPER" : "");
      EXPECT_STREQ(info.batchNumber, c.batchNumber);
      EXPECT_STREQ(info.textFields[2], c.batch ? "F3" : "");
      EXPECT_STREQ(info.commentHeading, c.heading);
      EXPECT_STREQ(info.comments[2], c.batch ? "COMMENT3" : "");
      EXPECT_EQ(info.commentTime.seconds, c.commentTime ? test::LocalStandardSeconds(2005, 6, 7, 10, 0, 0) : 0);
      EXPECT_EQ(info.tagsShown, c.tagsShown);
      EXPECT_EQ(KtLegacyIsTagShown(o.file), c.tagsShown);
      EXPECT_EQ(info.periodMode, c.periodMode);
      EXPECT_EQ(info.periodSeconds, c.periodSeconds);
      SKtLegacyChannel channel;
      ASSERT_EQ(KtLegacyGetChannel(o.file, 0, &channel), kKtLegacyOk);
      // The tag switch reaches the channel getter too: the stored tag is still in the file, but it
      // comes back empty.
      EXPECT_STREQ(channel.tag, c.tagsShown ? "TAG" : "");
    }
}

// The results of the reads are ignored, because a cut file may either answer or fail. What counts
// is that no call reads outside the bytes, which a memory checker sees best since the vector is
// filled with exactly n of them. The whole length is left out of the loop, so each cut that opens
// must report integrity 1.
TEST(KtLegacyFile, EveryTruncationIsRefusedOrReadWithinBounds) {
  for (int version : {1, 2}) {
    const std::vector<uint8_t> whole = BuildKtLegacyFile(SampleKtLegacy(version, 1));
    for (size_t n = 0; n < whole.size(); ++n) {
      const std::vector<uint8_t> cut(whole.begin(), whole.begin() + static_cast<ptrdiff_t>(n));
      KtLegacyFile* file = nullptr;
      if (KtLegacyOpenBytes(cut, &file) != kKtLegacyOk) continue;
      uint8_t values[64];
      int32_t read = 0;
      KtLegacyReadSamples(file, 0, 0, 6, nullptr, values, &read);
      SKtLegacyInfo info;
      KtLegacyGetInfo(file, &info);
      SKtLegacyMessage message;
      KtLegacyGetMessage(file, 0, &message);
      SKtLegacySummary summary;
      KtLegacyGetSummary(file, &summary);
      EXPECT_EQ(summary.integrity, 1) << n;
      KtLegacyClose(file);
    }
  }
}

// Detection and the library agree: whatever the library reads is found as its kind.
TEST(KtFileKinds, DetectionFindsWhatTheLibraryReads) {
  for (int version : {1, 2})
    for (uint8_t kind : {uint8_t{0}, uint8_t{1}})
      for (uint8_t letter : {uint8_t{'u'}, uint8_t{'x'}}) {
        // The letter 'x' and, below, model 0x80 belong to version 1 alone. The library refuses
        // them in version 2, so there would be nothing for detection to agree with.
        if (version == 2 && letter == 'x') continue;
        for (uint8_t model : {0x00, 0x01, 0x10, 0x11, 0x40, 0x80}) {
          if (version == 2 && model == 0x80) continue;
          KtLegacySpec spec = SampleKtLegacy(version, kind);
          spec.letter = letter;
          spec.model = model;
          for (uint8_t format :
               version == 1 ? std::vector<uint8_t>{0x20, 0x21, 0x30, 0x50} : std::vector<uint8_t>{0x80}) {
            spec.formatByte = format;
            Opened o(spec);
            // Asserts that the library reads the file before detection is asked, so a mismatch
            // below points at detection. The loops give 2 x 2 x 6 x 4 = 96 files for version 1 and
            // 2 x 5 = 10 for version 2.
            ASSERT_EQ(o.code, kKtLegacyOk);
            int fileKind = -1;
            EXPECT_TRUE(IdentifyFileKind(o.bytes, &fileKind)) << version << " " << int(format);
            EXPECT_EQ(fileKind, kFileKindKt) << version << " " << int(format) << " model " << int(model);
          }
        }
      }
  // The same agreement for the KtDataImage files, 4 x 3 x 3 = 36 of them. The family byte alone
  // decides between the PL and KT-P kinds; the variant and the version must not change the answer.
  for (uint8_t family : {uint8_t{' '}, uint8_t{'!'}, uint8_t{'0'}, uint8_t{'1'}})
    for (uint8_t variant : {uint8_t{'0'}, uint8_t{'@'}, uint8_t{'p'}})
      for (uint16_t version : {16, 17, 18}) {
        test::KtImageSpec spec = test::SampleKtImage(family, 1, version);
        spec.variant = variant;
        if (variant == '@') spec.channels[2].position = 5;  // '@' allows positions 0-59 only
        const std::vector<uint8_t> bytes = test::BuildKtDataImage(spec).bytes;
        CKtDataImage image;
        ASSERT_EQ(LoadKtDataImage(&image, bytes), kKtImageOk);
        int fileKind = -1;
        uint32_t familyCode = 0;
        EXPECT_TRUE(IdentifyFileKind(bytes, &fileKind));
        EXPECT_EQ(fileKind, IsKtPlFamily(family) ? kFileKindPl : kFileKindKtp);
        EXPECT_TRUE(IdentifyFileFamily(bytes, &familyCode));
        SKtFileHeader header;
        GetKtFileHeader(&image, &header);
        // Detection takes the family code from the raw bytes and the header call takes it from the
        // loaded image, and the two must be equal.
        EXPECT_EQ(familyCode, header.familyFlags);
      }
}

}  // namespace
}  // namespace ost

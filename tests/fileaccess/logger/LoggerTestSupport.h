// What the tests of the two logger readers share: reading wide record fields, comparing times
// field by field, checking a derived alarm list, and setting the thread locale for a test.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <span>
#include <string>
#include <vector>

#include "fileaccess/IFileAccess.h"
#include "platform/Locale.h"

namespace ost::test {

inline std::u16string Text(const char16_t* field) { return std::u16string(field); }

// The same seconds, numerator and denominator: the form a reader gives, not only the value.
inline void ExpectSameTime(const SFATime& actual, const SFATime& expected) {
  EXPECT_EQ(actual.seconds, expected.seconds);
  EXPECT_EQ(actual.numerator, expected.numerator);
  EXPECT_EQ(actual.denominator, expected.denominator);
}

struct ExpectedAlarm {
  int32_t scan, channel, state, bit, type;
};

// The reader's alarm list is exactly `expected`, in order, each at the time of its scan; the
// index past the end and a negative one answer kFaIndexOutOfRange.
inline void ExpectAlarms(IFileAccess& reader, std::span<const ExpectedAlarm> expected,
                         const std::function<SFATime(int32_t scan)>& timeOfScan) {
  int32_t count = 0;
  ASSERT_EQ(reader.GetAlarmCount(&count), kFaOk);
  ASSERT_EQ(count, static_cast<int32_t>(expected.size()));
  for (int32_t i = 0; i < count; ++i) {
    _SFAAlarmInfo alarm;
    ASSERT_EQ(reader.GetAlarm(i, &alarm), kFaOk);
    const ExpectedAlarm& e = expected[static_cast<size_t>(i)];
    EXPECT_EQ(alarm.alarmIndex, i + 1);
    EXPECT_EQ(alarm.alarmValue, 0xFFFF);
    EXPECT_EQ(alarm.scanNumber, e.scan) << i;
    EXPECT_EQ(alarm.channelIndex, e.channel) << i;
    EXPECT_EQ(alarm.state, e.state) << i;
    EXPECT_EQ(alarm.alarmBit, e.bit) << i;
    EXPECT_EQ(alarm.alarmType, e.type) << i;
    EXPECT_EQ(alarm.acknowledged, -1);
    ExpectSameTime(alarm.time, timeOfScan(e.scan));
  }
  _SFAAlarmInfo alarm;
  EXPECT_EQ(reader.GetAlarm(count, &alarm), kFaIndexOutOfRange);
  EXPECT_EQ(reader.GetAlarm(-1, &alarm), kFaIndexOutOfRange);
}

// Sets the calling thread's locale for the life of the object.
class ScopedThreadLocale {
 public:
  explicit ScopedThreadLocale(uint16_t language) : before_(GetThreadLocale()) {
    ok_ = SetThreadLocale(MAKELCID(MAKELANGID(language, SUBLANG_DEFAULT), SORT_DEFAULT));
  }
  ~ScopedThreadLocale() { SetThreadLocale(before_); }
  ScopedThreadLocale(const ScopedThreadLocale&) = delete;
  ScopedThreadLocale& operator=(const ScopedThreadLocale&) = delete;
  bool ok() const { return ok_; }

 private:
  LCID before_;
  bool ok_ = false;
};

// What the logger samples of six scans (SampleFenLogFixture, SampleFenPlusFixture) lay, worked
// out by hand from their special values and state codes: the common status code of each reader
// channel at each scan. The FEN logger reader takes the sample's channels in the order of its
// tags: reader channel c reads channel record kFenLogSampleRecords[c]. The FEN32Plus reader
// keeps the records' order.
inline constexpr size_t kFenLogSampleRecords[] = {1, 0, 2};
inline const std::vector<std::vector<uint16_t>> kFenLogSampleCodes = {
    {0, 0, 0, 0, 3, 0}, {0, 0, 1, 5, 0, 10}, {0, 0, 0, 0, 0, 0}};
inline const std::vector<std::vector<uint16_t>> kFenPlusSampleCodes = {
    {0, 0, 3, 1, 0, 10}, {0, 0, 0, 0, 0, 10}, {0, 0, 0, 0, 5, 10}};

}  // namespace ost::test

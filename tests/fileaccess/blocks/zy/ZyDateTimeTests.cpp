// The Zy date records against instants worked out by hand (seconds since 1970 UTC) in a zone
// pinned for the test: Central European time with its summer time rule.
#include <gtest/gtest.h>

#include "fileaccess/blocks/zy/ZyDateTime.h"
#include "tests/platform/PosixZone.h"

namespace ost {
namespace {

struct DateCase {
  const char* what;
  uint8_t bytes[8];
  int64_t seconds;  // -1: no time
  int32_t milliseconds;
};

const DateCase kDates[] = {
    {"winter, four eighths", {25, 3, 15, 13, 45, 30, 4, 0}, 1742042730, 500},
    {"year 85 is 1985, summer time", {85, 6, 1, 12, 0, 0, 0, 1}, 486468000, 0},
    {"year 79 is 2079, seven eighths", {79, 12, 31, 23, 59, 59, 7, 0}, 3471289199, 875},
    {"year 80 is 1980", {80, 1, 1, 0, 0, 0, 0, 0}, 315529200, 0},
    {"year 0 is 2000, leap day", {0, 2, 29, 6, 30, 0, 0, 0}, 951802200, 0},
    {"summer wall time with the flag", {24, 7, 1, 12, 0, 0, 0, 1}, 1719828000, 0},
    // The flag tells the conversion which time the wall time is in: without it a summer wall
    // time is taken as standard time, an hour later.
    {"summer wall time without the flag", {24, 7, 1, 12, 0, 0, 0, 0}, 1719831600, 0},
    {"second 0x80 is invalid", {24, 7, 1, 12, 0, 0x80, 0, 0}, -1, 0},
    {"any second with bit 7 is invalid", {24, 7, 1, 12, 0, 0xBB, 3, 1}, -1, 0},
};

TEST(ZyDateTime, ConvertsThroughTheLocalZone) {
  test::ScopedTz zone("CET-1CEST,M3.5.0,M10.5.0/3");
  for (const DateCase& c : kDates) {
    SCOPED_TRACE(c.what);
    const SZyDateTime t = ZyDateTimeAt(ByteReader(c.bytes, sizeof c.bytes), 0);
    EXPECT_EQ(ZyDateTimeToSeconds(t), c.seconds);
    const SFATime fa = ZyDateTimeToFaTime(t);
    EXPECT_EQ(fa.seconds, c.seconds);
    EXPECT_EQ(fa.numerator, c.milliseconds);
    EXPECT_EQ(fa.denominator, 1000);
    int64_t ms = 0;
    EXPECT_EQ(ZyDateTimeToMilliseconds(t, ms), c.seconds != -1);
    if (c.seconds != -1) {
      EXPECT_EQ(ms, c.seconds * 1000 + c.milliseconds);
    }
  }
}

TEST(ZyDateTime, FieldsInRecordOrder) {
  const uint8_t bytes[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  const SZyDateTime t = ZyDateTimeAt(ByteReader(bytes, sizeof bytes), 0);
  EXPECT_EQ(t.year, 1);
  EXPECT_EQ(t.month, 2);
  EXPECT_EQ(t.day, 3);
  EXPECT_EQ(t.hour, 4);
  EXPECT_EQ(t.minute, 5);
  EXPECT_EQ(t.second, 6);
  EXPECT_EQ(t.eighths, 7);
  EXPECT_EQ(t.daylight, 8);
}

TEST(ZyDateTime, MillisecondsAsReaderTime) {
  struct {
    int64_t ms, seconds;
    int32_t fraction;
  } cases[] = {{0, 0, 0}, {1500, 1, 500}, {-1, -1, 999}, {-1000, -1, 0}, {-2500, -3, 500}};
  for (const auto& c : cases) {
    const SFATime t = FaTimeOfMilliseconds(c.ms);
    EXPECT_EQ(t.seconds, c.seconds) << c.ms;
    EXPECT_EQ(t.numerator, c.fraction) << c.ms;
    EXPECT_EQ(t.denominator, 1000);
  }
}

}  // namespace
}  // namespace ost

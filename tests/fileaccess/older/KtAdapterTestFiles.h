// What the tests of the KT, PL and KT-P adapters share: a builder's file written into a folder of
// its own, and the check of a channel's values read through IFileAccess at the channel's width.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "fileaccess/IFileAccess.h"
#include "foundation/ByteOrder.h"
#include "tests/support/BlockFileBuilder.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TimeValues.h"

namespace ost::test {

inline std::u16string Text(const char16_t* s) { return s; }

struct BuiltFile {
  TempFolder folder{"ktadapter"};
  std::string narrowPath;
  std::u16string path;
  BuiltFile(const std::string& name, const std::vector<uint8_t>& bytes) : narrowPath(folder.path() + "/" + name) {
    EXPECT_TRUE(WriteFile(narrowPath.c_str(), bytes));
    path.assign(narrowPath.begin(), narrowPath.end());
  }
};

// Value j of a buffer of values `width` bytes wide (2 or 4), as a signed number.
inline int32_t ValueAt(const std::vector<uint8_t>& buffer, size_t j, size_t width) {
  const uint8_t* at = buffer.data() + j * width;
  return width == 4 ? static_cast<int32_t>(LoadLE32(at)) : static_cast<int16_t>(LoadLE16(at));
}

// Reads all `scans` scans of a channel and checks each value against expected(scan, half), one
// value a scan or two (minimum, maximum), `width` bytes each, and that nothing lands behind them.
inline void ExpectChannelValues(IFileAccess& reader, int32_t channel, int32_t scans, bool display, size_t width,
                                const std::function<int32_t(int32_t scan, int half)>& expected) {
  const int perScan = display ? 2 : 1;
  std::vector<uint8_t> buffer(size_t(scans) * perScan * width + 8, 0xEE);
  int32_t read = -1;
  ASSERT_EQ(reader.ReadChannelValues(channel, 0, scans, buffer.data(), &read), kFaOk);
  EXPECT_EQ(read, scans);
  for (int32_t i = 0; i < scans; ++i)
    for (int half = 0; half < perScan; ++half)
      EXPECT_EQ(ValueAt(buffer, size_t(i) * perScan + size_t(half), width), expected(i, half))
          << "channel " << channel << " scan " << i << " half " << half;
  EXPECT_EQ(buffer[size_t(scans) * perScan * width], 0xEE);
}

// What one alarm of GetAlarm should say.
struct ExpectedAlarm {
  int32_t record;
  int32_t channel;
  int32_t state;
  int32_t bit;
  int32_t type;
  int32_t acknowledged;
  int32_t scan;
  SFATime time;
};
inline void ExpectAlarm(IFileAccess& reader, int32_t index, const ExpectedAlarm& e) {
  _SFAAlarmInfo a;
  ASSERT_EQ(reader.GetAlarm(index, &a), kFaOk) << "alarm " << index;
  EXPECT_EQ(a.alarmIndex, e.record) << "alarm " << index;
  EXPECT_EQ(a.alarmValue, 0) << "alarm " << index;
  EXPECT_EQ(a.channelIndex, e.channel) << "alarm " << index;
  EXPECT_EQ(a.state, e.state) << "alarm " << index;
  EXPECT_EQ(a.alarmBit, e.bit) << "alarm " << index;
  EXPECT_EQ(a.alarmType, e.type) << "alarm " << index;
  EXPECT_EQ(a.acknowledged, e.acknowledged) << "alarm " << index;
  EXPECT_EQ(a.scanNumber, e.scan) << "alarm " << index;
  EXPECT_TRUE(test::EqualTimes(a.time, e.time)) << "alarm " << index;
}

}  // namespace ost::test

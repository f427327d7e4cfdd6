// Builds TLOG files laid out as the format tables say: the 96-byte header, the 8-byte settings
// of the measurement and then the math channels, their 16-byte tags, the scan records of
// 12 + 2M + 4N bytes and the body CRC. Numbers are big-endian, both CRC-16 words low byte
// first. Counts, CRCs and the length can be set apart from what the file holds, to make the
// damaged and hostile files of the tests.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ost::test {

// An 8-byte record time: year of the century, month, day, hour, minute, second, eighths and
// the daylight-saving flag.
using TLogTime = std::array<uint8_t, 8>;
TLogTime TLogTimeOf(int yearOfCentury, int month, int day, int hour, int minute, int second, int eighths = 0,
                    int daylight = 0);

struct TLogChannelSpec {
  uint8_t colour = 0;     // palette index; bit 7: off
  int8_t decimals = 1;
  std::string unit = "degC";  // at most 6 bytes
  std::string tag = "TAG";    // at most 16 bytes
};

struct TLogRecordSpec {
  uint8_t timerBits = 0x01;
  TLogTime time = TLogTimeOf(24, 5, 6, 7, 8, 9);
  std::array<uint8_t, 3> flags{};
  std::vector<uint16_t> values;      // M raw values (missing ones 0)
  std::vector<uint32_t> mathValues;  // N raw values (missing ones 0)
};

struct TLogSpec {
  uint8_t family = 0x75;  // "u"; 0x78 "x"
  uint8_t group = 0x20;   // byte 1
  uint8_t model = 0x00;   // byte 5
  uint8_t fileType = 2;
  uint16_t word8 = 0x1234;
  int16_t value10 = -2;
  std::string serial = "SN0001";
  std::string message = "TLOG MESSAGE";
  TLogTime start = TLogTimeOf(24, 5, 6, 7, 0, 0);
  uint8_t noTag = 0;
  std::vector<TLogChannelSpec> channels;      // M
  std::vector<TLogChannelSpec> mathChannels;  // N
  std::vector<TLogRecordSpec> records;        // R
  // Header counts written in place of the real ones (the tables still follow the real ones).
  std::optional<int16_t> countM, countN, countR;
  bool swapHeaderCrc = false;  // the header CRC high byte first
  bool breakBodyCrc = false;   // the body CRC off by one
};

// The file's bytes.
std::vector<uint8_t> BuildTLogFile(const TLogSpec& spec);

// A file of `m` measurement and `n` math channels and `records` records that cycle through the
// three timers and a few special codes, for benchmarks and larger tests.
TLogSpec SampleTLog(int m, int n, int records);

}  // namespace ost::test

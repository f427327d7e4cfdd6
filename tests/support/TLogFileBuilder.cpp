/*
 * BuildTLogFile turns a TLogSpec into file bytes in one pass: header, header CRC, settings, tags,
 * records, body CRC. The tables append at the writer's end while the header fields go to fixed
 * offsets, so the header must be complete before the first setting. SampleTLog fills a spec by
 * fixed formulas, without randomness, so equal arguments give equal files.
 */
#include "tests/support/TLogFileBuilder.h"

#include "foundation/ByteView.h"
#include "foundation/Crc16.h"

namespace ost::test {

TLogTime TLogTimeOf(int yearOfCentury, int month, int day, int hour, int minute, int second, int eighths,
                    int daylight) {
  return {static_cast<uint8_t>(yearOfCentury), static_cast<uint8_t>(month),  static_cast<uint8_t>(day),
          static_cast<uint8_t>(hour),          static_cast<uint8_t>(minute), static_cast<uint8_t>(second),
          static_cast<uint8_t>(eighths),       static_cast<uint8_t>(daylight)};
}

namespace {

// One settings entry: two single bytes and a 6-byte unit field. The chained calls run before
// w.size() is evaluated (a C++17 rule), so the unit lands right behind the two bytes.
void Setting(ByteWriter& w, const TLogChannelSpec& c) {
  w.u8(c.colour).i8(c.decimals).textAt(w.size(), c.unit, 6);
}

}  // namespace

std::vector<uint8_t> BuildTLogFile(const TLogSpec& spec) {
  ByteWriter w(Endian::kBig);
  w.u8(spec.family).u8(spec.group).u8('Q').u8('K').u8(0).u8(spec.model).u8(spec.fileType).u8(0);
  w.u16(spec.word8).i16(spec.value10);
  w.textAt(12, spec.serial, 16);
  w.textAt(28, spec.message, 32);
  w.u32At(60, 0x01020304).u32At(64, 0).u32At(68, 0);
  // The real counts drive the record loops below, and the overrides change only the header. Each
  // list must fit an int16_t, so at most 32767 entries.
  const int16_t m = static_cast<int16_t>(spec.channels.size());
  const int16_t n = static_cast<int16_t>(spec.mathChannels.size());
  const int16_t r = static_cast<int16_t>(spec.records.size());
  w.i16At(72, spec.countM.value_or(m)).i16At(74, spec.countN.value_or(n)).u16At(76, 0);
  w.i16At(78, spec.countR.value_or(r));
  w.bytesAt(80, spec.start.data(), 8);
  w.u8At(88, spec.noTag).zerosAt(89, 5);
  // Taken over bytes 0 to 93 once the header is filled, so a header with overridden counts still
  // carries a CRC that matches it.
  const uint16_t headerCrc = Crc16Update(kCrc16Start, 94, w.buffer().data());
  w.u8At(94, static_cast<uint8_t>(spec.swapHeaderCrc ? headerCrc >> 8 : headerCrc));
  w.u8At(95, static_cast<uint8_t>(spec.swapHeaderCrc ? headerCrc : headerCrc >> 8));
  for (const auto& c : spec.channels) Setting(w, c);
  for (const auto& c : spec.mathChannels) Setting(w, c);
  for (const auto& c : spec.channels) w.textAt(w.size(), c.tag, 16);
  for (const auto& c : spec.mathChannels) w.textAt(w.size(), c.tag, 16);
  for (const auto& rec : spec.records) {
    w.u8(rec.timerBits).bytes(rec.time.data(), 8).u8(rec.flags[0]).u8(rec.flags[1]).u8(rec.flags[2]);
    // Missing values become 0 and surplus ones are dropped, so all records have one length: with m
    // = 2 and n = 1 it is 12 + 4 + 4 = 20 bytes.
    for (int i = 0; i < m; ++i) w.u16(i < static_cast<int>(rec.values.size()) ? rec.values[i] : 0);
    for (int j = 0; j < n; ++j) w.u32(j < static_cast<int>(rec.mathValues.size()) ? rec.mathValues[j] : 0);
  }
  std::vector<uint8_t> bytes = w.take();
  // Covers what follows the 96-byte header, which has its own CRC.
  uint16_t bodyCrc = Crc16Update(kCrc16Start, bytes.size() - 96, bytes.data() + 96);
  if (spec.breakBodyCrc) ++bodyCrc;
  bytes.push_back(static_cast<uint8_t>(bodyCrc));
  bytes.push_back(static_cast<uint8_t>(bodyCrc >> 8));
  return bytes;
}

TLogSpec SampleTLog(int m, int n, int records) {
  TLogSpec spec;
  for (int i = 0; i < m; ++i)
    spec.channels.push_back({static_cast<uint8_t>(i % 16), static_cast<int8_t>(i % 4), "degC",
                             "TAG" + std::to_string(i + 1)});
  for (int j = 0; j < n; ++j)
    spec.mathChannels.push_back({static_cast<uint8_t>(j % 16), 2, "kWh", "MATH" + std::to_string(j + 1)});
  static const uint16_t kSpecial16[] = {0x7FFF, 0x8001, 0x8002, 0x7F7F, 0x8006};
  static const uint32_t kSpecial32[] = {0x7FFF7FFF, 0x80018001, 0x80028002};
  spec.records.reserve(static_cast<size_t>(records));
  for (int k = 0; k < records; ++k) {
    TLogRecordSpec rec;
    // The low bits cycle through 1, 2 and 4, and every seventh record also sets bit 7: k = 0 gives
    // 0x81, k = 1 gives 0x02, k = 7 gives 0x82.
    rec.timerBits = static_cast<uint8_t>(1u << (k % 3)) | (k % 7 == 0 ? 0x80 : 0);
    // Records are one second apart: k = 3725 gives 01:02:05 on day 1.
    const int second = k % 60, minute = (k / 60) % 60, hour = (k / 3600) % 24, day = 1 + (k / 86400);
    rec.time = TLogTimeOf(24, 3, day, hour, minute, second, k % 8);
    rec.flags = {static_cast<uint8_t>(k & 3), 0, static_cast<uint8_t>((k >> 2) & 3)};
    // A special code goes to column k % 97 if the file has it: in record 1, channel 1 gets 0x8001.
    // Other values stay within -10000 to 9999; record 2, channel 0 gives 74 - 10000 = -9926.
    for (int i = 0; i < m; ++i)
      rec.values.push_back(k % 97 == i ? kSpecial16[k % 5] : static_cast<uint16_t>(static_cast<int16_t>((k * 37 + i * 11) % 20000 - 10000)));
    for (int j = 0; j < n; ++j)
      rec.mathValues.push_back(k % 89 == j ? kSpecial32[k % 3] : static_cast<uint32_t>(k * 1001 - j * 77));
    spec.records.push_back(std::move(rec));
  }
  return spec;
}

}  // namespace ost::test

/*
 * Converts between the 8-byte stamps of a KTA file and SKtaTime, and does the millisecond
 * arithmetic on such times. Decoding and encoding both branch on the form first: the epoch branch
 * honours the byte order, the packed branch ignores it. KtaTimeBefore ends in
 * KtaTimeFromMilliseconds, which brings the milliseconds into range.
 */
#include "fileaccess/older/lib/KtaTime.h"

#include <ctime>

#include "foundation/ByteView.h"
#include "foundation/RecorderTime.h"

namespace ost {

SKtaTime DecodeKtaStamp(const uint8_t* bytes, bool bigEndian, KtaTimeForm form) {
  const ByteReader stamp(bytes, kKtaStampSize, EndianOf(bigEndian));
  if (form == KtaTimeForm::Epoch) {
    const uint32_t seconds = stamp.u32At(0);
    const int16_t denominator = stamp.i16At(4);
    const int16_t numerator = stamp.i16At(6);
    const int32_t ms = denominator == 1 ? numerator * 1000 : numerator;
    return {static_cast<int64_t>(seconds), ms};
  }
  const int8_t year = stamp.i8At(0);
  std::tm fields{};
  // 24 becomes 124, which is 2024 counted from 1900; 95 stays 95 and is 1995.
  fields.tm_year = year < 80 ? year + 100 : year;
  fields.tm_mon = stamp.u8At(1) - 1;
  fields.tm_mday = stamp.u8At(2);
  fields.tm_hour = stamp.u8At(3);
  fields.tm_min = stamp.u8At(4);
  fields.tm_sec = stamp.u8At(5);
  fields.tm_isdst = 0;
  int64_t seconds = LocalTimeToSeconds(fields);
  // The fields were converted as standard time, so a stamp taken during daylight saving comes out
  // one hour late and is moved back here.
  if (stamp.u8At(7) != 0) seconds -= 3600;
  return {seconds, stamp.u8At(6) * 5};
}

void EncodeKtaStamp(SKtaTime time, bool bigEndian, KtaTimeForm form, uint8_t* stamp) {
  if (form == KtaTimeForm::Epoch) {
    ByteWriter::Over({stamp, kKtaStampSize}, EndianOf(bigEndian))
        .u32At(0, static_cast<uint32_t>(time.seconds))
        .u16At(4, 1000)
        .u16At(6, static_cast<uint16_t>(time.milliseconds));
    return;
  }
  const std::time_t seconds = static_cast<std::time_t>(time.seconds);
  std::tm fields{};
  localtime_r(&seconds, &fields);
  // The reverse of the decoder's rule: 2024 is 124 in tm_year and is stored as 24.
  const int year = fields.tm_year >= 100 ? fields.tm_year - 100 : fields.tm_year;
  stamp[0] = static_cast<uint8_t>(year);
  stamp[1] = static_cast<uint8_t>(fields.tm_mon + 1);
  stamp[2] = static_cast<uint8_t>(fields.tm_mday);
  stamp[3] = static_cast<uint8_t>(fields.tm_hour);
  stamp[4] = static_cast<uint8_t>(fields.tm_min);
  stamp[5] = static_cast<uint8_t>(fields.tm_sec);
  stamp[6] = static_cast<uint8_t>(time.milliseconds / 5);
  stamp[7] = fields.tm_isdst > 0 ? 1 : 0;
}

SKtaTime KtaTimeFromMilliseconds(int64_t totalMs) {
  int64_t seconds = totalMs / 1000;
  int64_t ms = totalMs % 1000;
  // Division truncates toward zero: -1 gives 0 s and -1 ms, corrected here to -1 s and 999 ms.
  if (ms < 0) {
    ms += 1000;
    seconds -= 1;
  }
  return {seconds, static_cast<int32_t>(ms)};
}

SKtaTime KtaTimeBefore(SKtaTime reference, int64_t intervalMs, int64_t samplesBefore) {
  const uint64_t total = static_cast<uint64_t>(reference.seconds) * 1000u +
                         static_cast<uint64_t>(static_cast<int64_t>(reference.milliseconds)) -
                         static_cast<uint64_t>(intervalMs) * static_cast<uint64_t>(samplesBefore);
  return KtaTimeFromMilliseconds(static_cast<int64_t>(total));
}

}  // namespace ost

#include "fileaccess/older/lib/KtaTime.h"

#include <ctime>

#include "foundation/ByteOrder.h"

namespace ost {

SKtaTime DecodeKtaStamp(const uint8_t* stamp, bool bigEndian, KtaTimeForm form) {
    if (form == KtaTimeForm::Epoch) {
        const uint32_t seconds = Load32(stamp, bigEndian);
        const int16_t denominator = static_cast<int16_t>(Load16(stamp + 4, bigEndian));
        const int16_t numerator = static_cast<int16_t>(Load16(stamp + 6, bigEndian));
        const int32_t ms = denominator == 1 ? numerator * 1000 : numerator;
        return {static_cast<int64_t>(seconds), ms};
    }
    const int8_t year = static_cast<int8_t>(stamp[0]);
    std::tm fields{};
    fields.tm_year = year < 80 ? year + 100 : year;
    fields.tm_mon = stamp[1] - 1;
    fields.tm_mday = stamp[2];
    fields.tm_hour = stamp[3];
    fields.tm_min = stamp[4];
    fields.tm_sec = stamp[5];
    fields.tm_isdst = 0;
    int64_t seconds = static_cast<int64_t>(std::mktime(&fields));
    if (stamp[7] != 0) seconds -= 3600;
    return {seconds, stamp[6] * 5};
}

void EncodeKtaStamp(SKtaTime time, bool bigEndian, KtaTimeForm form, uint8_t* stamp) {
    if (form == KtaTimeForm::Epoch) {
        Store32(stamp, static_cast<uint32_t>(time.seconds), bigEndian);
        Store16(stamp + 4, 1000, bigEndian);
        Store16(stamp + 6, static_cast<uint16_t>(time.milliseconds), bigEndian);
        return;
    }
    const std::time_t seconds = static_cast<std::time_t>(time.seconds);
    std::tm fields{};
    localtime_r(&seconds, &fields);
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

#include "tests/support/ReaderExercise.h"

#include <algorithm>
#include <vector>

namespace ost::test {
namespace {

// Indexes to try for a count: the edges and a few inside, bounded so that a hostile count does
// not make the walk long.
std::vector<int32_t> IndexesFor(int32_t count) {
    // The neighbours of the count saturate, so that an extreme count is no overflow here.
    const auto near = [count](int64_t d) {
        return static_cast<int32_t>(std::clamp<int64_t>(int64_t{count} + d, INT32_MIN, INT32_MAX));
    };
    std::vector<int32_t> out = {-1, 0, 1, near(-1), count, near(1), INT32_MIN, INT32_MAX};
    for (int32_t i = 2; i < std::min(count, 8); ++i) out.push_back(i);
    return out;
}

}  // namespace

void ExerciseFileAccess(IFileAccess& reader) {
    _SFADeviceInfo device;
    reader.GetDeviceInfo(&device);
    _SFAFileHeader header;
    reader.GetFileHeader(&header);
    _SFAChannelCounts counts{};
    int32_t channels = 0;
    if (reader.GetChannelCounts(&counts) == kFaOk)
        for (int32_t c : counts.counts) channels += c > 0 ? c : 0;

    const int32_t scans = std::clamp(device.dataCount, 0, 64);
    const int32_t span = scans + 3;
    // Min/max data gives two values a scan: the value and code buffers hold two for each scan.
    std::vector<uint8_t> values(static_cast<size_t>(span) * 2 * 8);
    std::vector<uint8_t> kinds(static_cast<size_t>(span));
    std::vector<uint16_t> codes(static_cast<size_t>(span) * 2);
    std::vector<SFATime> times(static_cast<size_t>(span));
    for (int32_t channel : IndexesFor(channels)) {
        _SFAChannelInfo info;
        reader.GetChannelInfo(channel, &info);
        for (int32_t first : {-2, 0, scans - 1}) {
            int32_t read = 0;
            // The value buffer holds 16 bytes a scan: more than any storage type takes.
            reader.ReadChannelValues(channel, first, span, values.data(), &read);
            reader.ReadChannelStatusKinds(channel, first, span, kinds.data(), &read);
            reader.ReadStatusCodes(channel, first, span, codes.data(), &read);
            reader.ReadStatusCodesEx(channel, first, span, codes.data(), &read);
        }
    }
    int32_t read = 0;
    reader.ReadScanTimes(-1, span, times.data(), &read);
    reader.ReadScanTimes(INT32_MAX - 1, 3, times.data(), &read);

    int32_t groups = 0;
    reader.GetGroupCount(&groups);
    for (int32_t g : IndexesFor(std::min(groups, 64))) {
        _SFAGroupInfo info;
        reader.GetGroupInfo(g, &info);
        for (int32_t p : IndexesFor(std::min(info.channelCount, 64))) {
            _SFAGroupChannelInfo place;
            reader.GetGroupChannel(g, p, &place);
        }
    }

    int32_t alarms = 0;
    reader.GetAlarmCount(&alarms);
    for (int32_t a : IndexesFor(alarms)) {
        _SFAAlarmInfo alarm;
        reader.GetAlarm(a, &alarm);
    }
    int32_t comments = 0;
    reader.GetFileCommentCount(&comments);
    for (int32_t i : IndexesFor(std::max(comments, 8))) {
        _SFAFileComment comment;
        reader.GetFileComment(i, &comment);
    }
    int32_t messages = 0;
    reader.GetMessageCount(&messages);
    _SFAMessageInfoEx message;
    reader.GetMessageEx(0, &message);
    reader.GetSourceKind();
    reader.GetTriggerMode();
    reader.GetReaderFamily();
}

}  // namespace ost::test

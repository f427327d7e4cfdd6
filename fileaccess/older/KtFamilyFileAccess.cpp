/*
 * Holds what the KT-family readers share: time conversion, group-channel records, user-level
 * titles and the reading of channel values and scan times. The two series readers take a callback
 * that does the library call, and do the allocation, the cutting to the requested count and the
 * conversion around it. Two lookups keep their results per thread and start afresh when the
 * thread's locale changes, so they need no lock.
 */
#include "fileaccess/older/KtFamilyFileAccess.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <new>
#include <vector>

#include "fileaccess/FileKind.h"
#include "fileaccess/ReaderHelpers.h"
#include "fileaccess/older/KtCodeMappings.h"
#include "foundation/RecorderText.h"
#include "platform/CodePage.h"
#include "platform/Locale.h"

namespace ost {

bool KtLanguageCodePageIsValid(int languageCode) {
  // The codes of concrete code pages; any other stands for the system's, which is not kept.
  constexpr int kCodes = 8;
  if (languageCode < 0 || languageCode >= kCodes) return false;
  struct SKept {
    LCID locale = 0;
    bool asked[kCodes] = {};
    bool valid[kCodes] = {};
  };
  thread_local SKept kept;
  const LCID locale = GetThreadLocale();
  // A new locale empties the whole table, since the code page of a language code is looked up
  // again under it. Within one locale each code is asked about once per thread.
  if (kept.locale != locale) {
    kept = SKept{};
    kept.locale = locale;
  }
  const size_t i = static_cast<size_t>(languageCode);
  if (!kept.asked[i]) {
    kept.valid[i] = IsValidCodePage(CodePageOfLanguage(languageCode));
    kept.asked[i] = true;
  }
  return kept.valid[i];
}

SFATime KtFaTime(const SKtTime& time) {
  // An eighth is 125 thousandths, so 3 gives 375/1000. A value outside 0 to 7 counts as 0, which
  // keeps the fraction below one second.
  const int32_t eighths = time.eighths >= 0 && time.eighths <= 7 ? time.eighths : 0;
  return {time.seconds, eighths * 125, 1000};
}

namespace {

// The name cut to the title, its terminator written; the units after it left as they were.
void CopyUserLevelNameOf(int index, LCID locale, char16_t (&title)[24]) {
  CString name;
  GetUserLevelName(index, locale, &name);
  const size_t n = std::min<size_t>(size_t(name.GetLength()), std::size(title) - 1);
  std::copy_n(name.c_str(), n, title);
  title[n] = 0;
}

// The user-level names with a title each (every text field asks for one).
constexpr int kKeptUserLevelNames = 6;

}  // namespace

void CopyUserLevelName(int index, char16_t (&title)[24]) {
  const LCID locale = GetThreadLocale();
  // An index outside the kept table must not reach the arrays below, so its name is made anew on
  // each call.
  if (index < 0 || index >= kKeptUserLevelNames) {
    CopyUserLevelNameOf(index, locale, title);
    return;
  }
  // The names depend on the locale alone: each thread keeps those of the locale it last asked
  // under, made once.
  struct SKept {
    LCID locale = 0;
    bool made[kKeptUserLevelNames] = {};
    char16_t titles[kKeptUserLevelNames][24] = {};
  };
  thread_local SKept kept;
  if (kept.locale != locale) {
    kept = SKept{};
    kept.locale = locale;
  }
  const size_t i = static_cast<size_t>(index);
  if (!kept.made[i]) {
    CopyUserLevelNameOf(index, locale, kept.titles[i]);
    kept.made[i] = true;
  }
  size_t n = 0;
  while (n + 1 < std::size(title) && kept.titles[i][n] != 0) ++n;
  std::copy_n(kept.titles[i], n, title);
  title[n] = 0;
}

void FillKtGroupChannel(const SKtGroupChannelValues& v, _SFAGroupChannelInfo* info) {
  ClearRecord(*info);
  info->channelNumber = v.channelIndex;
  info->displayValue = -1;
  info->displayFactor = 1.0;
  // These marks stand only for a place without a channel; for a real channel CopyScaleMarks
  // replaces them below. The early return therefore leaves a cleared record with its defaults and
  // the negative channel number.
  SetDefaultScaleMarks(v.spanLow, v.spanHigh, info->marks);
  if (v.channelIndex < 0) return;
  info->placeFlag = v.present;
  info->spanLower = v.spanLow;
  info->spanUpper = v.spanHigh;
  info->zoneLower = v.zoneLow;
  info->zoneUpper = v.zoneHigh;
  CopyScaleMarks(v.marks, info->marks);
  info->channelColor = v.color;
  info->displayFlag = v.zoneFlag != 0 ? 1 : 0;
  info->logDisplay = MapTwoValuedFlag(static_cast<uint32_t>(v.logarithmic));
}

int32_t CKtFamilyFileAccess::GetKtaFileValue(int32_t, int32_t) { return 0; }

int32_t CKtFamilyFileAccess::ReadSeriesOfChannel(uint32_t familyCode, int32_t channel, int32_t n, uint8_t* buffer,
                                                 int32_t* scansRead, const KtSeriesReader& read) {
  *scansRead = 0;
  // Event data has one series per channel, so the channel number is the series number and the
  // callback writes straight into the caller's buffer. Display data has two, which are read apart
  // and interleaved below.
  if ((familyCode & kFamilyEventData) != 0) return read(channel, buffer, scansRead);
  if ((familyCode & kFamilyDisplayData) == 0) return kFaBadArgument;
  _SFAChannelInfo info;
  if (const int32_t r = GetChannelInfo(channel, &info); r != kFaOk) return r;
  const size_t width = static_cast<size_t>(StorageTypeValueWidth(info.storageType));
  // An unknown storage type is an error, while a request for no scans succeeds with 0 read.
  if (width == 0 || n <= 0) return width == 0 ? kFaBadArgument : kFaOk;
  std::vector<uint8_t> scratch;
  try {
    scratch.resize(size_t(n) * width);
  } catch (const std::bad_alloc&) {
    return kFaBadArgument;
  }
  // Channel 3 is read as series 6 and 7. With 2-byte values, scan 1 of series 7 goes to byte (2 *
  // 1 + 1) * 2 = 6, right after its partner from series 6 at byte 4. The buffer must hold 2 * n *
  // width bytes.
  for (int32_t half = 0; half < 2; ++half) {
    int32_t got = 0;
    if (const int32_t r = read(2 * channel + half, scratch.data(), &got); r != kFaOk) return r;
    // Never more than asked for: the caller's buffer holds n pairs.
    if (got > n) got = n;
    for (size_t j = 0; j < size_t(got < 0 ? 0 : got); ++j)
      std::memcpy(buffer + (2 * j + size_t(half)) * width, scratch.data() + j * width, width);
    *scansRead = got;
  }
  return kFaOk;
}

int32_t CKtFamilyFileAccess::ReadKtScanTimes(int32_t n, SFATime* times, int32_t* scansRead, const KtTimesReader& read) {
  *scansRead = 0;
  std::vector<int64_t> seconds;
  std::vector<int32_t> eighths;
  try {
    // n sizes both arrays and must not be negative; the callback may fill up to n entries in each.
    seconds.resize(size_t(n));
    eighths.resize(size_t(n));
  } catch (const std::bad_alloc&) {
    return kFaBadArgument;
  }
  int32_t got = 0;
  if (const int32_t r = read(seconds.data(), eighths.data(), &got); r != kFaOk) return r;
  if (got > n) got = n;
  for (int32_t i = 0; i < got; ++i) times[i] = KtFaTime({seconds[size_t(i)], eighths[size_t(i)]});
  *scansRead = got < 0 ? 0 : got;
  return kFaOk;
}

int32_t CKtFamilyFileAccess::MessageScanTime(int32_t scanNumber, SFATime* time) {
  _SFAFileHeader header;
  _SFADeviceInfo device;
  if (const int32_t r = GetFileHeader(&header); r != kFaOk) return r;
  if (const int32_t r = GetDeviceInfo(&device); r != kFaOk) return r;
  // Counts back from the last scan in milliseconds. With 100 scans, an interval of 1000 ms and the
  // last scan at 500.125 s, scan 97 lies (100 - 97 - 1) * 1000 = 2000 ms earlier, at 498.125 s.
  // Scan numbers start at 0, hence the - 1. The widening to int64_t comes before the
  // multiplication, so a long recording does not overflow. The numerator is added as milliseconds
  // and so must be in thousandths.
  const int64_t total = header.lastScanTime.seconds * 1000 + header.lastScanTime.numerator -
                        (int64_t{device.dataCount} - scanNumber - 1) * device.scanIntervalMs;
  // Divided toward zero: before 1970 the fraction is negative like the seconds, the normal form
  // of a time value.
  *time = {total / 1000, static_cast<int32_t>(total % 1000), 1000};
  return kFaOk;
}

}  // namespace ost

// What the adapters of the KT, KT-P and PL files share: the operations none of the three formats
// has, the reading of a channel's values one series or two (minimum and maximum) at a time, the
// scan time of a message, and the record helpers for the older library's times, texts and group
// channels.
//
// The older library hands every time out as whole seconds since 1970 and eighths of a second; an
// SFATime gets the seconds and eighths x 125 over 1000. Texts are recorder multi-byte text,
// widened with the thread locale's code page and '^' shown as the degree sign.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "fileaccess/ReaderHelpers.h"
#include "fileaccess/older/ImplicitDataStsFileAccess.h"
#include "fileaccess/older/KtCodeMappings.h"
#include "fileaccess/older/lib/KtFields.h"

namespace ost {

// A time of the older library. Eighths outside 0-7 (the marker of a time the file leaves unset)
// give no fraction.
SFATime KtFaTime(const SKtTime& time);

// Whether the code page of a file language code (0-7, CodePageOfLanguage) is one texts can be
// converted with: the test ConvertRecorderTextToWide makes before it widens a plain text itself.
// Kept for the locale the calling thread last asked under, as the answer depends on nothing
// else; false for any other code.
bool KtLanguageCodePageIsValid(int languageCode);

// A recorder text into a fixed wide field, cut to the field, as ConvertRecorderTextToWide gives
// it for the language code. A text of bytes below 0x80 up to its end or first 0 (most of them)
// is widened here, as that conversion widens it, without asking for the code page again.
template <size_t M, size_t N>
void WidenRecorderText(int languageCode, const char (&text)[M], char16_t (&out)[N]) {
  static_assert(M > 0 && N > 0);
  size_t n = 0;
  while (n < M && text[n] != 0 && static_cast<unsigned char>(text[n]) < 0x80) ++n;
  if ((n == M || text[n] == 0) && KtLanguageCodePageIsValid(languageCode)) {
    const size_t kept = n < N - 1 ? n : N - 1;
    for (size_t i = 0; i < kept; ++i) out[i] = text[i] == '^' ? u'\u00B0' : static_cast<char16_t>(text[i]);
    out[kept] = 0;
    return;
  }
  ConvertRecorderTextToWide(languageCode, text, M, out, static_cast<int>(N), true);
}

// A library text of the KT family, in the thread locale's code page.
template <size_t M, size_t N>
void WidenKtText(const char (&text)[M], char16_t (&out)[N]) {
  WidenRecorderText(kRecorderLanguageThreadLocale, text, out);
}

// The message record from an older library's message: its 0-based number made 1-based (a
// negative one kept), the writer code as cause, the scan and written time, text and user, every
// group; the scan time and the stored group number are the caller's.
template <size_t T, size_t U>
void FillKtMessage(int32_t index, int32_t number, int32_t writerCode, int32_t scan, const SKtTime& written,
                   const char (&text)[T], const char (&user)[U], _SFAMessageInfo* out) {
  out->messageNumber = number >= 0 ? number + 1 : number;
  out->entryIndex = index;
  out->cause = MapKtStartStopCause(writerCode);
  out->scanNumber = scan;
  out->writtenTime = KtFaTime(written);
  WidenKtText(text, out->text);
  WidenKtText(user, out->user);
  out->groupMask = kFaAllGroups;
  out->entryValue = 0;
}

// The user-level name of index 0-5 (GetUserLevelName) under the thread locale, cut to the
// title of a text field.
void CopyUserLevelName(int index, char16_t (&title)[24]);

// A group channel as the older library reports it.
struct SKtGroupChannelValues {
  int32_t channelIndex;  // -1: an empty place
  int32_t present;
  double spanLow;
  double spanHigh;
  int32_t zoneLow;
  int32_t zoneHigh;
  SScaleMarkValues marks[kFaScaleMarkCount];
  uint32_t color;
  int32_t zoneFlag;
  int32_t logarithmic;
};
// The group-channel record: the default scale marks from the span, the marks the library shows
// put in their place; an empty place keeps only the defaults (display value -1, factor 1.0).
void FillKtGroupChannel(const SKtGroupChannelValues& values, _SFAGroupChannelInfo* info);

// Reads `n` values of one series of the library (a channel, or one half of its minimum/maximum
// pairs) into `out`; answers a reader result and the number read.
using KtSeriesReader = std::function<int32_t(int32_t series, uint8_t* out, int32_t* read)>;
// Fills `n` scan times as seconds and eighths; answers a reader result and the number filled.
using KtTimesReader = std::function<int32_t(int64_t* seconds, int32_t* eighths, int32_t* read)>;

class CKtFamilyFileAccess : public CImplicitDataStsFileAccess {
 public:
  // No KT, KT-P or PL file has it: 0.
  int32_t GetKtaFileValue(int32_t first, int32_t second) override;

 protected:
  // The values of `n` scans of a channel into the caller's buffer by the family code's data
  // kind: one series (the channel) straight in for one value per scan (bit 0); for a minimum
  // and a maximum per scan (bit 1) the series 2 x channel and 2 x channel + 1 read one after
  // the other and laid side by side, each value as wide as the channel's storage type says;
  // neither bit gives -1. *scansRead is the count of the (last) read.
  int32_t ReadSeriesOfChannel(uint32_t familyCode, int32_t channel, int32_t n, uint8_t* buffer, int32_t* scansRead,
                              const KtSeriesReader& read);
  // `n` scan times through the library into SFATime values; -1 when the scratch arrays cannot
  // be had.
  static int32_t ReadKtScanTimes(int32_t n, SFATime* times, int32_t* scansRead, const KtTimesReader& read);
  // The time of a scan reckoned back from the last scan: its time in milliseconds less
  // (data count - scan - 1) scan intervals; the failure of GetFileHeader or GetDeviceInfo.
  int32_t MessageScanTime(int32_t scanNumber, SFATime* time);
};

}  // namespace ost

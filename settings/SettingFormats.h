// The format words of the settings files and what loading does with each: the display record
// and mark sizes of every version, whether a range-comment list follows, and how the display
// record and the marks of each version are taken into the current records.
//
//   format words            display record          marks                      Load result
//   0x01000000-0x01000006   refused (layout of the  -                          -1
//   (the maker's older      older products' records
//   products)               is not known)
//   0x01010100, 0x01030100  converted               232-byte marks skipped     0 when the file has
//   0x02010100, 0x02030100  converted               240-byte marks skipped     marks, else 1
//   0x02040100              converted               304-byte marks widened     1
//   0x03020100-0x03080100   converted               312-byte marks             1
//   0x03090100              copied (current layout  312-byte marks             1
//                           without the analysis
//                           block)
//   0x03100100              read as it stands       312-byte marks             1
//
// Skipped marks are marks whose record layout is not known: their bytes are passed over (they
// must be in the file), the mark notes, range comments and image marks after them are read,
// and the load answers 0 (read in part) so that a caller can tell the marks were left out; the
// display record read stays in the object. Every other format word is refused with -1.
#pragma once

#include <cstdint>
#include <span>

#include "settings/RecordImage.h"
#include "settings/SettingLists.h"

namespace ost {

enum class SettingRecordRule { kCurrent, kCopied, kConverted, kRefused };
enum class SettingMarkRule { kCurrent, kWidened, kSkipped };

struct SSettingFormat {
  uint32_t formatWord;
  uint32_t displayRecordSize;
  uint32_t markRecordSize;
  bool rangeComments;  // a range-comment list follows the mark notes
  bool olderProduct;   // the older products' formats: 272-byte link header
  SettingRecordRule record;
  SettingMarkRule marks;
};

// The format of a format word; null for a word no version ever wrote.
const SSettingFormat* FindSettingFormat(uint32_t formatWord);

// The size of the display record of format 0x03090100: the current layout without its
// analysis block.
inline constexpr uint32_t kRecordSizeBeforeAnalysis = 2339592;

// Converts the display record of an older format (record rule kCopied or kConverted) into the
// first kRecordSizeBeforeAnalysis bytes of `current`: every field the older record carries is
// copied to its place, every other field takes its default. `older` holds the format's whole
// record. False when the sizes do not fit the format.
bool ConvertOlderDisplayRecord(const SSettingFormat& format, std::span<const uint8_t> older, CRecordSpan current);

// --- The maker's older products: 208-byte header, 272-byte link header -------------------

inline constexpr uint32_t kOlderHeaderSize = 208;
inline constexpr uint32_t kOlderLinkHeaderSize = 272;
inline constexpr uint32_t kOlderHeaderVersion0 = 0x01000000;
inline constexpr uint32_t kOlderHeaderVersion1 = 0x01000001;

// Tests an older header; its 8-bit texts are converted with `codePage`. True when accepted,
// with the kind and the format word the file is read with.
bool CheckOlderSettingHeader(std::span<const uint8_t, kOlderHeaderSize> header, uint32_t codePage, uint32_t* kind,
                             uint32_t* formatWord);

// The older link header as the current one; *formatWord receives the format word that
// replaces the file's for the rest of the load.
SSettingLinkHeader DecodeOlderLinkHeader(std::span<const uint8_t, kOlderLinkHeaderSize> header, uint32_t codePage,
                                         uint32_t* formatWord);

}  // namespace ost

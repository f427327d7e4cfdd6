// Small helpers shared by the readers: recorder texts widened into the records' wide fields,
// the user-level names, channel-count and scale-mark helpers, and the code mappings the formats
// share.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <utility>

#include "fileaccess/FileAccessRecords.h"
#include "platform/CString.h"
#include "platform/Locale.h"

namespace ost {

// Language codes of ConvertRecorderTextToWide (CodePageOfLanguage in foundation/RecorderText.h).
inline constexpr int kRecorderLanguageThreadLocale = 0;  // the older formats
inline constexpr int kRecorderLanguageUtf8 = 7;          // the NKT and NL block bodies

// Converts a recorder text from a field of `size` bytes (the text ends at its first 0 or at the
// field's last byte: a field filled to the end is never read past) with the code page of the
// language code into `wide`, which holds `capacity` units: at most capacity - 1 characters (a
// surrogate pair is never cut) and a 0. With `degreeSign` every '^' of the result becomes
// U+00B0. Answers the number of characters written.
int ConvertRecorderTextToWide(int languageCode, const void* text, size_t size, char16_t* wide, int capacity,
                              bool degreeSign);
inline int ConvertRecorderTextToWide(int languageCode, std::span<const uint8_t> field, char16_t* wide, int capacity,
                                     bool degreeSign) {
  return ConvertRecorderTextToWide(languageCode, field.data(), field.size(), wide, capacity, degreeSign);
}
// Into a fixed wide field of a record.
template <size_t N>
int ConvertRecorderTextToWide(int languageCode, std::span<const uint8_t> field, char16_t (&wide)[N], bool degreeSign) {
  return ConvertRecorderTextToWide(languageCode, field.data(), field.size(), wide, static_cast<int>(N), degreeSign);
}
// The same as a text of any length.
CString RecorderTextToWide(int languageCode, std::span<const uint8_t> field, bool degreeSign);

// The user-level name of index 0-5 ("Application", "Supervisor", "Manager", "Header1" to
// "Header3"; half-width katakana when the locale's primary language is Japanese). False and an
// empty text for another index.
bool GetUserLevelName(int index, LCID locale, CString* name);

// The index (0-63) of the lowest set bit; -1 for 0 and for the mask of all ones.
int LowestSetBit(uint64_t mask);
// A double truncated toward zero into an int, saturated at the ends of the range; NaN gives 0.
int32_t TruncateToInt32(double value);
// The sum of the six channel counts, each -1 counted as 0.
int32_t SumChannelCounts(const _SFAChannelCounts& counts);

// The four scale marks before a file's values apply: mark 1 colour 0x020000FF at the upper
// limit, mark 2 0x02FF0000 at the lower, mark 3 0x020080FF at upper - (upper - lower) / 4,
// mark 4 0x02FF8000 at lower + (upper - lower) / 4; none shown.
void SetDefaultScaleMarks(double lower, double upper, _SFAScaleMark (&marks)[kFaScaleMarkCount]);

// One mark as the older library reports it.
struct SScaleMarkValues {
  int32_t shown;
  double position;
  uint32_t color;
};
// Copies the shown flags, and the position and colour of each mark that is shown.
void CopyScaleMarks(const SScaleMarkValues (&values)[kFaScaleMarkCount], _SFAScaleMark (&marks)[kFaScaleMarkCount]);

// The output paired with `code` in `pairs`; `fallback` for a code not listed. The formats' code
// mappings are written as such tables.
using CodePairs = std::initializer_list<std::pair<int32_t, int32_t>>;
inline int32_t LookupCode(int32_t code, CodePairs pairs, int32_t fallback) {
  for (const auto& [from, to] : pairs) {
    if (from == code) return to;
  }
  return fallback;
}
inline bool InRange(int32_t v, int32_t low, int32_t high) { return v >= low && v <= high; }

// A two-valued flag of any width: 0->0, 1->1, else -1.
int32_t MapTwoValuedFlag(uint32_t flag);
// Operation kind of an operation-log entry (NKT and KTA): 1-8 and 100 unchanged, else 0.
int32_t MapNktOperationKind(int32_t kind);

}  // namespace ost

#include "fileaccess/ReaderHelpers.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "foundation/ByteOrder.h"
#include "foundation/RecorderText.h"
#include "platform/CodePage.h"

namespace ost {

namespace {

struct UserLevelName {
  const char16_t* japanese;  // half-width katakana
  const char16_t* english;
};

constexpr UserLevelName kUserLevelNames[] = {
    {u"\uFF71\uFF8C\uFF9F\uFF98\uFF79\uFF70\uFF7C\uFF6E\uFF9D", u"Application"},
    {u"\uFF7D\uFF70\uFF8A\uFF9F\uFF70\uFF8A\uFF9E\uFF72\uFF7B\uFF9E\uFF70", u"Supervisor"},
    {u"\uFF8F\uFF88\uFF70\uFF7C\uFF9E\uFF6C\uFF70", u"Manager"},
    {u"\uFF8D\uFF6F\uFF80\uFF9E"
     u"1",
     u"Header1"},
    {u"\uFF8D\uFF6F\uFF80\uFF9E"
     u"2",
     u"Header2"},
    {u"\uFF8D\uFF6F\uFF80\uFF9E"
     u"3",
     u"Header3"},
};

std::u16string WidenField(int languageCode, const void* text, size_t size, bool degreeSign) {
  std::u16string wide = FieldToWide(CodePageOfLanguage(languageCode), text, size);
  if (degreeSign) std::replace(wide.begin(), wide.end(), u'^', u'\u00B0');
  return wide;
}

// The place of the first byte of `w` (little-endian) that is NUL or above 0x7F, as a count of
// bytes; 8 when there is none. A byte above 0x7F has its top bit set, and the lowest byte
// flagged by (w - 0x01..01) & ~w & 0x80..80 is the first NUL (a flag above it may be a borrow's).
size_t FirstStopIn(uint64_t w) {
  constexpr uint64_t kLow = 0x0101010101010101ull, kHigh = 0x8080808080808080ull;
  const uint64_t stop = (w & kHigh) | ((w - kLow) & ~w & kHigh);
  return stop ? static_cast<size_t>(__builtin_ctzll(stop)) / 8 : 8;
}

// How many bytes from the start are below 0x80 and not NUL, up to `size`. Sixteen or eight bytes
// are tested at a time where the text holds them; the last few are tested with a word made of the
// text's last eight (or first and last four) bytes, so that nothing outside the text is read:
// the bytes already tested are moved out of it and zeros moved in, which stop the run where the
// text ends.
size_t AsciiRun(const uint8_t* bytes, size_t size) {
  size_t n = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  for (; n + 16 <= size; n += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + n));
    const auto stop = static_cast<unsigned>(_mm_movemask_epi8(v) | _mm_movemask_epi8(_mm_cmpeq_epi8(v, zero)));
    if (stop) return n + static_cast<size_t>(__builtin_ctz(stop));
  }
#endif
  for (; n + 8 <= size; n += 8) {
    const size_t at = FirstStopIn(LoadLE64(bytes + n));
    if (at < 8) return n + at;
  }
  if (n == size) return n;
  if (size >= 8) {
    // The last eight bytes, moved down past the `done` bytes already tested (1 to 7).
    const size_t done = n - (size - 8);
    return n + FirstStopIn(LoadLE64(bytes + size - 8) >> (8 * done));
  }
  if (size >= 4) {
    // Four to seven bytes: the first four and the last four, overlapping where they meet.
    return FirstStopIn(LoadLE32(bytes) | (uint64_t{LoadLE32(bytes + size - 4)} << (8 * (size - 4))));
  }
  while (n < size && bytes[n] != 0 && bytes[n] < 0x80) ++n;
  return n;
}

// Widens `n` bytes below 0x80 into `wide` (nothing written past wide[n - 1]); with `degreeSign`
// every '^' becomes U+00B0. The last few bytes are widened with the last eight (or the first and
// last four), which writes some units twice, with the same values.
void WidenAscii(const uint8_t* bytes, size_t n, char16_t* wide, bool degreeSign) {
  size_t i = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  const __m128i caret = _mm_set1_epi8('^');
  // A '^' (0x5E) xored with this is 0xB0, which widens to U+00B0.
  const __m128i toDegree = _mm_set1_epi8(static_cast<char>('^' ^ 0xB0));
  const auto degrees = [&](__m128i v) {
    return degreeSign ? _mm_xor_si128(v, _mm_and_si128(_mm_cmpeq_epi8(v, caret), toDegree)) : v;
  };
  const auto eight = [&](size_t at) {
    const __m128i v = degrees(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(bytes + at)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(wide + at), _mm_unpacklo_epi8(v, zero));
  };
  const auto four = [&](size_t at) {
    const __m128i v = degrees(_mm_cvtsi32_si128(static_cast<int>(LoadLE32(bytes + at))));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(wide + at), _mm_unpacklo_epi8(v, zero));
  };
  for (; i + 16 <= n; i += 16) {
    const __m128i v = degrees(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(wide + i), _mm_unpacklo_epi8(v, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(wide + i + 8), _mm_unpackhi_epi8(v, zero));
  }
  if (i + 8 <= n) {
    eight(i);
    i += 8;
  }
  if (i < n && n >= 8) {
    eight(n - 8);
    i = n;
  } else if (i < n && n >= 4) {
    four(0);
    four(n - 4);
    i = n;
  }
#endif
  for (; i < n; ++i) wide[i] = degreeSign && bytes[i] == '^' ? u'\u00B0' : char16_t{bytes[i]};
}

}  // namespace

int ConvertRecorderTextToWide(int languageCode, const void* text, size_t size, char16_t* wide, int capacity,
                              bool degreeSign) {
  // Most recorder texts are bytes below 0x80, which are the same characters in every code page
  // the recorders use: such a text is widened straight into the caller's field.
  if (text && size > 0 && wide && capacity > 0) {
    const auto* bytes = static_cast<const uint8_t*>(text);
    const size_t n = AsciiRun(bytes, size);
    // UTF-8 is always a valid code page; another language's is looked up.
    if ((n == size || bytes[n] == 0) &&
        (languageCode == kRecorderLanguageUtf8 || IsValidCodePage(CodePageOfLanguage(languageCode)))) {
      const size_t kept = std::min(n, static_cast<size_t>(capacity - 1));
      WidenAscii(bytes, kept, wide, degreeSign);
      wide[kept] = 0;
      return static_cast<int>(kept);
    }
  }
  return CopyToWideBuffer(WidenField(languageCode, text, size, degreeSign), wide, capacity);
}

CString RecorderTextToWide(int languageCode, std::span<const uint8_t> field, bool degreeSign) {
  return CString(WidenField(languageCode, field.data(), field.size(), degreeSign));
}

bool GetUserLevelName(int index, LCID locale, CString* name) {
  if (!name) return false;
  if (index < 0 || index >= static_cast<int>(std::size(kUserLevelNames))) {
    name->Empty();
    return false;
  }
  const bool japanese = PRIMARYLANGID(LANGIDFROMLCID(locale)) == LANG_JAPANESE;
  *name = japanese ? kUserLevelNames[index].japanese : kUserLevelNames[index].english;
  return true;
}

int LowestSetBit(uint64_t mask) {
  if (mask == 0 || mask == ~uint64_t{0}) return -1;
  return __builtin_ctzll(mask);
}

int32_t SumChannelCounts(const _SFAChannelCounts& counts) {
  int64_t sum = 0;
  for (int32_t c : counts.counts) {
    if (c != -1) sum += c;
  }
  return static_cast<int32_t>(sum);
}

int32_t TruncateToInt32(double value) {
  if (std::isnan(value)) return 0;
  if (value >= 2147483647.0) return std::numeric_limits<int32_t>::max();
  if (value <= -2147483648.0) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(value);
}

void SetDefaultScaleMarks(double lower, double upper, _SFAScaleMark (&marks)[kFaScaleMarkCount]) {
  const double quarter = (upper - lower) / 4;
  marks[0] = {0, 0x020000FF, upper};
  marks[1] = {0, 0x02FF0000, lower};
  marks[2] = {0, 0x020080FF, upper - quarter};
  marks[3] = {0, 0x02FF8000, lower + quarter};
}

void CopyScaleMarks(const SScaleMarkValues (&values)[kFaScaleMarkCount], _SFAScaleMark (&marks)[kFaScaleMarkCount]) {
  for (int i = 0; i < kFaScaleMarkCount; ++i) {
    marks[i].shown = values[i].shown;
    if (values[i].shown) {
      marks[i].position = values[i].position;
      marks[i].color = values[i].color;
    }
  }
}

int32_t MapTwoValuedFlag(uint32_t flag) { return flag <= 1 ? static_cast<int32_t>(flag) : -1; }
int32_t MapNktOperationKind(int32_t kind) { return (InRange(kind, 1, 8) || kind == 100) ? kind : 0; }

}  // namespace ost

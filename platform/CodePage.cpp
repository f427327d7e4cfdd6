#include "platform/CodePage.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <span>
#include <vector>

#include "platform/LastError.h"
#include "platform/Locale.h"
#include "platform/TextCodec.h"

namespace ost {

namespace {

struct ExtraByte {
  uint8_t byte;
  char16_t wide;
};

// Double-byte characters Windows maps and iconv rejects: the lead bytes firstLead to lastLead,
// each with the trail bytes of one or two ranges, onto consecutive characters from firstWide
// (lead by lead, trail by trail), as Windows maps its user-defined areas onto the private use
// area.
struct ExtraPairs {
  uint8_t firstLead, lastLead;
  uint8_t trailLow, trailHigh;
  uint8_t trailLow2, trailHigh2;  // a second trail range; none when trailLow2 > trailHigh2
  char16_t firstWide;

  size_t TrailsPerLead() const {
    return size_t{trailHigh} - trailLow + 1 + (trailLow2 <= trailHigh2 ? size_t{trailHigh2} - trailLow2 + 1 : 0);
  }
  size_t Count() const { return (size_t{lastLead} - firstLead + 1) * TrailsPerLead(); }
  bool Decode(uint8_t lead, uint8_t trail, char16_t& wide) const {
    if (lead < firstLead || lead > lastLead) return false;
    size_t t;
    if (trail >= trailLow && trail <= trailHigh)
      t = trail - trailLow;
    else if (trailLow2 <= trailHigh2 && trail >= trailLow2 && trail <= trailHigh2)
      t = size_t{trailHigh} - trailLow + 1 + (trail - trailLow2);
    else
      return false;
    wide = static_cast<char16_t>(firstWide + (lead - firstLead) * TrailsPerLead() + t);
    return true;
  }
  bool Encode(char16_t wide, uint8_t& lead, uint8_t& trail) const {
    if (wide < firstWide || wide - size_t{firstWide} >= Count()) return false;
    const size_t i = wide - size_t{firstWide}, perLead = TrailsPerLead(), first = size_t{trailHigh} - trailLow + 1;
    lead = static_cast<uint8_t>(firstLead + i / perLead);
    const size_t t = i % perLead;
    trail = static_cast<uint8_t>(t < first ? trailLow + t : trailLow2 + (t - first));
    return true;
  }
};

struct PageInfo {
  uint32_t codePage;
  const char* iconvName;
  bool doubleByte;
  char16_t defaultWide;
  std::span<const ExtraByte> extras;  // bytes Windows maps and iconv rejects
  std::span<const ExtraPairs> pairs;  // double-byte characters Windows maps and iconv rejects
};

constexpr ExtraByte kExtras1252[] = {{0x81, 0x0081}, {0x8D, 0x008D}, {0x8F, 0x008F}, {0x90, 0x0090}, {0x9D, 0x009D}};
constexpr ExtraByte kExtras1251[] = {{0x98, 0x0098}};
constexpr ExtraByte kExtras932[] = {{0x80, 0x0080}, {0xA0, 0xF8F0}, {0xFD, 0xF8F1}, {0xFE, 0xF8F2}, {0xFF, 0xF8F3}};
// The Windows rows of 936, 949 and 950 beyond glibc's tables, from the published definitions of
// the three code pages: the single byte 0xFF (and 0x80 of 949), the user-defined areas, and in
// 936 the positions its rows leave free, each on the private use area.
constexpr ExtraByte kExtras936[] = {{0xFF, 0xF8F5}};
constexpr ExtraByte kExtras949[] = {{0x80, 0x0080}, {0xFF, 0xF8F7}};
constexpr ExtraByte kExtras950[] = {{0xFF, 0xF8F8}};
constexpr uint8_t kNone = 0xFF, kNoneEnd = 0x00;  // an empty second trail range
constexpr ExtraPairs kPairs936[] = {
    {0xAA, 0xAF, 0xA1, 0xFE, kNone, kNoneEnd, 0xE000}, {0xF8, 0xFE, 0xA1, 0xFE, kNone, kNoneEnd, 0xE234},
    {0xA1, 0xA7, 0x40, 0x7E, 0x80, 0xA0, 0xE4C6},      {0xA2, 0xA2, 0xAB, 0xB0, kNone, kNoneEnd, 0xE766},
    {0xA2, 0xA2, 0xE3, 0xE4, kNone, kNoneEnd, 0xE76C}, {0xA2, 0xA2, 0xEF, 0xF0, kNone, kNoneEnd, 0xE76E},
    {0xA2, 0xA2, 0xFD, 0xFE, kNone, kNoneEnd, 0xE770}, {0xA4, 0xA4, 0xF4, 0xFE, kNone, kNoneEnd, 0xE772},
    {0xA5, 0xA5, 0xF7, 0xFE, kNone, kNoneEnd, 0xE77D}, {0xA6, 0xA6, 0xB9, 0xC0, kNone, kNoneEnd, 0xE785},
    {0xA6, 0xA6, 0xD9, 0xDF, kNone, kNoneEnd, 0xE78D}, {0xA6, 0xA6, 0xEC, 0xED, kNone, kNoneEnd, 0xE794},
    {0xA6, 0xA6, 0xF3, 0xF3, kNone, kNoneEnd, 0xE796}, {0xA6, 0xA6, 0xF6, 0xFE, kNone, kNoneEnd, 0xE797},
    {0xA7, 0xA7, 0xC2, 0xD0, kNone, kNoneEnd, 0xE7A0}, {0xA7, 0xA7, 0xF2, 0xFE, kNone, kNoneEnd, 0xE7AF},
    {0xA8, 0xA8, 0x96, 0xA0, kNone, kNoneEnd, 0xE7BC}, {0xA8, 0xA8, 0xBC, 0xBC, kNone, kNoneEnd, 0xE7C7},
    {0xA8, 0xA8, 0xBF, 0xBF, kNone, kNoneEnd, 0xE7C8}, {0xA8, 0xA8, 0xC1, 0xC4, kNone, kNoneEnd, 0xE7C9},
    {0xA8, 0xA8, 0xEA, 0xFE, kNone, kNoneEnd, 0xE7CD}, {0xA9, 0xA9, 0x58, 0x58, kNone, kNoneEnd, 0xE7E2},
    {0xA9, 0xA9, 0x5B, 0x5B, kNone, kNoneEnd, 0xE7E3}, {0xA9, 0xA9, 0x5D, 0x5F, kNone, kNoneEnd, 0xE7E4},
    {0xA9, 0xA9, 0x89, 0x95, kNone, kNoneEnd, 0xE7E7}, {0xA9, 0xA9, 0x97, 0xA3, kNone, kNoneEnd, 0xE7F4},
    {0xA9, 0xA9, 0xF0, 0xFE, kNone, kNoneEnd, 0xE801}, {0xD7, 0xD7, 0xFA, 0xFE, kNone, kNoneEnd, 0xE810},
    {0xFE, 0xFE, 0x50, 0x7E, kNone, kNoneEnd, 0xE815}, {0xFE, 0xFE, 0x80, 0xA0, kNone, kNoneEnd, 0xE844},
};
constexpr ExtraPairs kPairs949[] = {{0xC9, 0xC9, 0xA1, 0xFE, kNone, kNoneEnd, 0xE000},
                                    {0xFE, 0xFE, 0xA1, 0xFE, kNone, kNoneEnd, 0xE05E}};
// 0xC6A1-0xC8FE (U+F6B1-U+F848), the last of the four areas, is in glibc's table.
constexpr ExtraPairs kPairs950[] = {{0xFA, 0xFE, 0x40, 0x7E, 0xA1, 0xFE, 0xE000},
                                    {0x8E, 0xA0, 0x40, 0x7E, 0xA1, 0xFE, 0xE311},
                                    {0x81, 0x8D, 0x40, 0x7E, 0xA1, 0xFE, 0xEEB8}};

const PageInfo kPages[] = {
    {932, "CP932", true, 0x30FB, kExtras932, {}},      {936, "CP936", true, u'?', kExtras936, kPairs936},
    {949, "CP949", true, u'?', kExtras949, kPairs949}, {950, "CP950", true, u'?', kExtras950, kPairs950},
    {1251, "CP1251", false, u'?', kExtras1251, {}},    {1252, "CP1252", false, u'?', kExtras1252, {}},
};

uint32_t ResolveCodePage(uint32_t codePage) {
  if (codePage == CP_ACP) return GetACP();
  if (codePage == CP_THREAD_ACP) return AnsiCodePageOfLangID(LANGIDFROMLCID(GetThreadLocale()));
  return codePage;
}

const PageInfo* FindPage(uint32_t codePage) {
  for (const auto& p : kPages) {
    if (p.codePage == codePage) return &p;
  }
  return nullptr;
}

template <typename Match>
const ExtraByte* FindExtra(const PageInfo& page, Match match) {
  for (const auto& e : page.extras) {
    if (match(e)) return &e;
  }
  return nullptr;
}

bool InRange(uint8_t b, uint8_t low, uint8_t high) { return b >= low && b <= high; }

bool IsLeadByte(uint32_t codePage, uint8_t b) {
  switch (codePage) {
    case 932: return InRange(b, 0x81, 0x9F) || InRange(b, 0xE0, 0xFC);
    case 936:
    case 949:
    case 950: return InRange(b, 0x81, 0xFE);
    default: return false;
  }
}

bool IsTrailByte(uint32_t codePage, uint8_t b) {
  switch (codePage) {
    case 932: return InRange(b, 0x40, 0x7E) || InRange(b, 0x80, 0xFC);
    case 936: return InRange(b, 0x40, 0x7E) || InRange(b, 0x80, 0xFE);
    case 949: return InRange(b, 0x41, 0x5A) || InRange(b, 0x61, 0x7A) || InRange(b, 0x81, 0xFE);
    case 950: return InRange(b, 0x40, 0x7E) || InRange(b, 0xA1, 0xFE);
    default: return false;
  }
}

// One iconv descriptor per direction and code page for each thread: iconv_t keeps conversion
// state and must not be shared between threads.
class IconvCache {
 public:
  IconvCache() = default;
  IconvCache(const IconvCache&) = delete;
  IconvCache& operator=(const IconvCache&) = delete;
  ~IconvCache() {
    for (auto& e : entries_) {
      if (e.cd != kInvalid) iconv_close(e.cd);
    }
  }
  // A descriptor in its initial state, or kInvalid when iconv lacks the conversion.
  iconv_t Get(const char* to, const char* from) {
    for (auto& e : entries_) {
      if (e.to == to && e.from == from) {
        if (e.cd != kInvalid) iconv(e.cd, nullptr, nullptr, nullptr, nullptr);
        return e.cd;
      }
    }
    entries_.push_back({to, from, iconv_open(to, from)});
    return entries_.back().cd;
  }
  static inline const iconv_t kInvalid = reinterpret_cast<iconv_t>(-1);

 private:
  struct Entry {
    const char* to;
    const char* from;
    iconv_t cd;
  };
  std::vector<Entry> entries_;
};

thread_local IconvCache t_iconv;

enum class Step { done, stopped, unavailable };

// Runs iconv over input[pos..) and appends its output until it finishes or stops at a sequence
// it rejects; `pos` is then the offset of that sequence.
Step RunIconv(iconv_t cd, const char* input, size_t size, size_t& pos, std::string& output) {
  char chunk[1024];
  char* in = const_cast<char*>(input) + pos;
  size_t inLeft = size - pos;
  for (;;) {
    char* out = chunk;
    size_t outLeft = sizeof chunk;
    const size_t r = iconv(cd, &in, &inLeft, &out, &outLeft);
    const int err = errno;
    output.append(chunk, out - chunk);
    pos = in - input;
    if (r != static_cast<size_t>(-1)) {
      if (inLeft == 0) return Step::done;
      continue;
    }
    if (err == E2BIG) continue;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    return (err == EILSEQ || err == EINVAL) ? Step::stopped : Step::unavailable;
  }
}

void AppendUtf16Le(std::u16string& out, const std::string& bytes) {
  const size_t n = bytes.size() / 2;
  const size_t at = out.size();
  out.resize(at + n);
  for (size_t i = 0; i < n; ++i) {
    out[at + i] =
        static_cast<char16_t>(static_cast<uint8_t>(bytes[2 * i]) | (static_cast<uint8_t>(bytes[2 * i + 1]) << 8));
  }
}

// The length of the character at p[0..n) as a double-byte page reads it: a lead byte with a
// trail byte after it is two bytes, any other byte one.
size_t CharacterLength(const PageInfo& page, const uint8_t* p, size_t n) {
  return page.doubleByte && n >= 2 && IsLeadByte(page.codePage, p[0]) && IsTrailByte(page.codePage, p[1]) ? 2 : 1;
}

size_t CountCharacters(const PageInfo& page, const uint8_t* p, size_t n) {
  size_t count = 0;
  for (size_t i = 0; i < n; i += CharacterLength(page, p + i, n - i)) ++count;
  return count;
}

// Windows' own mapping of the bytes at p[0..n) that iconv rejected, and their length; 0 when
// Windows has none either.
size_t DecodeExtra(const PageInfo& page, const uint8_t* p, size_t n, char16_t& wide) {
  if (CharacterLength(page, p, n) == 2) {
    for (const ExtraPairs& e : page.pairs)
      if (e.Decode(p[0], p[1], wide)) return 2;
    return 0;
  }
  const ExtraByte* e = FindExtra(page, [b = p[0]](const ExtraByte& x) { return x.byte == b; });
  if (!e) return 0;
  wide = e->wide;
  return 1;
}

// Decodes bytes [pos, end) where iconv stopped: the rejected character gets Windows' mapping or
// the default character (false when `strict`); `pos` moves past it. A lead byte whose next byte
// is a trail byte counts as one character with it; a lead byte before any other byte, or before
// the end, is one character alone, and the next byte is read afresh.
bool DecodeRejected(const PageInfo& page, const uint8_t* bytes, size_t end, bool strict, size_t& pos,
                    std::u16string& out) {
  char16_t wide = 0;
  if (const size_t n = DecodeExtra(page, bytes + pos, end - pos, wide)) {
    out += wide;
    pos += n;
    return true;
  }
  if (strict) return false;
  out += page.defaultWide;
  pos += CharacterLength(page, bytes + pos, end - pos);
  return true;
}

// The number of leading bytes below 0x80.
size_t AsciiPrefixLength(std::string_view mb) {
  size_t n = 0;
  while (n < mb.size() && static_cast<uint8_t>(mb[n]) < 0x80) ++n;
  return n;
}

void AppendAscii(std::u16string& out, std::string_view ascii) {
  const size_t at = out.size();
  out.resize(at + ascii.size());
  for (size_t i = 0; i < ascii.size(); ++i) out[at + i] = static_cast<char16_t>(ascii[i]);
}

// Decodes a multi-byte text; false for invalid input when `strict`, or when iconv lacks the page.
//
// iconv may move past a sequence it cannot convert before it reports one (glibc's CP949 does,
// for a pair it has no character for, and then reports the next character, which is valid, or
// the end of the text): where the characters a run passed differ in number from the characters
// it gave, that run is converted again one character at a time, so each rejected character is
// seen where it is and what follows is kept.
bool DecodePage(const PageInfo& page, std::string_view mb, bool strict, std::u16string& out) {
  iconv_t cd = t_iconv.Get("UTF-16LE", page.iconvName);
  if (cd == IconvCache::kInvalid) return false;
  const auto* bytes = reinterpret_cast<const uint8_t*>(mb.data());
  // Every page maps the bytes below 0x80 onto the same characters and none of them takes part in
  // a two-byte character before a lead byte (0x81 and up) has been seen: the leading run of such
  // bytes is widened here, and iconv, which keeps no state between characters of these pages,
  // starts at the first byte that needs it.
  size_t pos = AsciiPrefixLength(mb);
  AppendAscii(out, mb.substr(0, pos));
  std::string converted;
  while (pos < mb.size()) {
    const size_t runStart = pos;
    converted.clear();
    const Step step = RunIconv(cd, mb.data(), mb.size(), pos, converted);
    if (step == Step::unavailable) return false;
    if (page.doubleByte && CountCharacters(page, bytes + runStart, pos - runStart) != converted.size() / 2) {
      for (size_t at = runStart; at < pos;) {
        const size_t n = CharacterLength(page, bytes + at, pos - at);
        size_t in = at;
        converted.clear();
        const bool converts =
            RunIconv(cd, mb.data(), at + n, in, converted) == Step::done && in == at + n && !converted.empty();
        if (converts) {
          AppendUtf16Le(out, converted);
          at += n;
        } else if (!DecodeRejected(page, bytes, pos, strict, at, out)) {
          return false;
        }
      }
      continue;  // the byte iconv stopped at is converted afresh
    }
    AppendUtf16Le(out, converted);
    if (step == Step::done || pos >= mb.size()) break;
    if (!DecodeRejected(page, bytes, mb.size(), strict, pos, out)) return false;
  }
  return true;
}

bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// Encodes a wide text; false when iconv lacks the page.
bool EncodePage(const PageInfo& page, std::u16string_view wide, const char* defaultChar, bool& usedDefault,
                std::string& out) {
  iconv_t cd = t_iconv.Get(page.iconvName, "UTF-16LE");
  if (cd == IconvCache::kInvalid) return false;
  std::string input(wide.size() * 2, '\0');
  for (size_t i = 0; i < wide.size(); ++i) {
    input[2 * i] = static_cast<char>(wide[i] & 0xFF);
    input[2 * i + 1] = static_cast<char>(wide[i] >> 8);
  }
  const std::string fallback =
      (defaultChar && *defaultChar) ? std::string(defaultChar, strnlen(defaultChar, 2)) : std::string("?");
  size_t pos = 0;
  while (pos < input.size()) {
    const Step step = RunIconv(cd, input.data(), input.size(), pos, out);
    if (step == Step::done) break;
    if (step == Step::unavailable) return false;
    size_t unit = pos / 2;
    const char16_t c = wide[unit];
    uint8_t lead = 0, trail = 0;
    if (const ExtraByte* e = FindExtra(page, [c](const ExtraByte& x) { return x.wide == c; })) {
      out += static_cast<char>(e->byte);
    } else if (std::any_of(page.pairs.begin(), page.pairs.end(),
                           [&](const ExtraPairs& p) { return p.Encode(c, lead, trail); })) {
      out += static_cast<char>(lead);
      out += static_cast<char>(trail);
    } else {
      out += fallback;
      usedDefault = true;
      if (IsHighSurrogate(c) && unit + 1 < wide.size() && IsLowSurrogate(wide[unit + 1])) ++unit;
    }
    pos = (unit + 1) * 2;
  }
  return true;
}

// Whole-text conversions behind both interfaces; false with the error code set.
bool Decode(uint32_t codePage, uint32_t flags, std::string_view mb, std::u16string& out) {
  const uint32_t cp = ResolveCodePage(codePage);
  const bool strict = (flags & MB_ERR_INVALID_CHARS) != 0;
  if (cp == CP_UTF8) {
    // A text of bytes below 0x80 is its own UTF-8 and UTF-16 form.
    if (AsciiPrefixLength(mb) == mb.size()) {
      out.clear();
      AppendAscii(out, mb);
      return true;
    }
    out = Utf8ToUtf16(mb);
    // A well-formed text survives the round trip; a replaced sequence does not.
    if (strict && Utf16ToUtf8(out) != mb) {
      SetLastError(ERROR_NO_UNICODE_TRANSLATION);
      return false;
    }
    return true;
  }
  const PageInfo* page = FindPage(cp);
  if (!page) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  if (!DecodePage(*page, mb, strict, out)) {
    SetLastError(strict ? ERROR_NO_UNICODE_TRANSLATION : ERROR_INVALID_PARAMETER);
    return false;
  }
  return true;
}

bool Encode(uint32_t codePage, uint32_t flags, std::u16string_view wide, const char* defaultChar, bool& usedDefault,
            std::string& out) {
  const uint32_t cp = ResolveCodePage(codePage);
  if (cp == CP_UTF8) {
    if ((flags & WC_ERR_INVALID_CHARS) && HasLoneSurrogate(wide)) {
      SetLastError(ERROR_NO_UNICODE_TRANSLATION);
      return false;
    }
    out = Utf16ToUtf8(wide);
    return true;
  }
  const PageInfo* page = FindPage(cp);
  if (!page || !EncodePage(*page, wide, defaultChar, usedDefault, out)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  return true;
}

}  // namespace

bool IsValidCodePage(uint32_t codePage) {
  const uint32_t cp = ResolveCodePage(codePage);
  return cp == CP_UTF8 || FindPage(cp) != nullptr;
}

bool IsDBCSLeadByteEx(uint32_t codePage, uint8_t byte) { return IsLeadByte(ResolveCodePage(codePage), byte); }

int MultiByteToWideChar(uint32_t codePage, uint32_t flags, const char* mb, int mbLength, char16_t* wide,
                        int wideLength) {
  if (!mb || mbLength == 0 || mbLength < -1 || wideLength < 0 || (wideLength > 0 && !wide)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const size_t n = mbLength == -1 ? std::strlen(mb) + 1 : static_cast<size_t>(mbLength);
  std::u16string out;
  if (!Decode(codePage, flags, std::string_view(mb, n), out)) return 0;
  if (wideLength == 0) return static_cast<int>(out.size());
  if (out.size() > static_cast<size_t>(wideLength)) {
    std::memcpy(wide, out.data(), wideLength * sizeof(char16_t));
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  std::memcpy(wide, out.data(), out.size() * sizeof(char16_t));
  return static_cast<int>(out.size());
}

int WideCharToMultiByte(uint32_t codePage, uint32_t flags, const char16_t* wide, int wideLength, char* mb, int mbLength,
                        const char* defaultChar, int* usedDefaultChar) {
  if (!wide || wideLength == 0 || wideLength < -1 || mbLength < 0 || (mbLength > 0 && !mb) ||
      (ResolveCodePage(codePage) == CP_UTF8 && (defaultChar || usedDefaultChar))) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  size_t n = static_cast<size_t>(wideLength);
  if (wideLength == -1) {
    n = 0;
    while (wide[n]) ++n;
    ++n;
  }
  std::string out;
  bool used = false;
  if (!Encode(codePage, flags, std::u16string_view(wide, n), defaultChar, used, out)) return 0;
  if (usedDefaultChar) *usedDefaultChar = used ? 1 : 0;
  if (mbLength == 0) return static_cast<int>(out.size());
  if (out.size() > static_cast<size_t>(mbLength)) {
    std::memcpy(mb, out.data(), mbLength);
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  std::memcpy(mb, out.data(), out.size());
  return static_cast<int>(out.size());
}

std::u16string MultiByteToWide(uint32_t codePage, std::string_view mb) {
  std::u16string out;
  if (!Decode(codePage, 0, mb, out)) out.clear();
  return out;
}

std::string WideToMultiByte(uint32_t codePage, std::u16string_view wide, bool* usedDefaultChar) {
  std::string out;
  bool used = false;
  if (!Encode(codePage, 0, wide, nullptr, used, out)) out.clear();
  if (usedDefaultChar) *usedDefaultChar = used;
  return out;
}

}  // namespace ost

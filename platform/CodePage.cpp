#include "platform/CodePage.h"

#include <iconv.h>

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

struct PageInfo {
  uint32_t codePage;
  const char* iconvName;
  bool doubleByte;
  char16_t defaultWide;
  std::span<const ExtraByte> extras;  // bytes Windows maps and iconv rejects
};

constexpr ExtraByte kExtras1252[] = {
    {0x81, 0x0081}, {0x8D, 0x008D}, {0x8F, 0x008F}, {0x90, 0x0090}, {0x9D, 0x009D}};
constexpr ExtraByte kExtras1251[] = {{0x98, 0x0098}};
constexpr ExtraByte kExtras932[] = {
    {0x80, 0x0080}, {0xA0, 0xF8F0}, {0xFD, 0xF8F1}, {0xFE, 0xF8F2}, {0xFF, 0xF8F3}};

const PageInfo kPages[] = {
    {932, "CP932", true, 0x30FB, kExtras932},
    {936, "CP936", true, u'?', {}},
    {949, "CP949", true, u'?', {}},
    {950, "CP950", true, u'?', {}},
    {1251, "CP1251", false, u'?', kExtras1251},
    {1252, "CP1252", false, u'?', kExtras1252},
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
    out[at + i] = static_cast<char16_t>(static_cast<uint8_t>(bytes[2 * i]) |
                                        (static_cast<uint8_t>(bytes[2 * i + 1]) << 8));
  }
}

// Decodes a multi-byte text; false for invalid input when `strict`, or when iconv lacks the page.
bool DecodePage(const PageInfo& page, std::string_view mb, bool strict, std::u16string& out) {
  iconv_t cd = t_iconv.Get("UTF-16LE", page.iconvName);
  if (cd == IconvCache::kInvalid) return false;
  const auto* bytes = reinterpret_cast<const uint8_t*>(mb.data());
  size_t pos = 0;
  std::string converted;
  while (pos < mb.size()) {
    converted.clear();
    const Step step = RunIconv(cd, mb.data(), mb.size(), pos, converted);
    AppendUtf16Le(out, converted);
    if (step == Step::done) break;
    if (step == Step::unavailable) return false;
    const uint8_t b = bytes[pos];
    if (const ExtraByte* e = FindExtra(page, [b](const ExtraByte& x) { return x.byte == b; })) {
      out += e->wide;
      ++pos;
      continue;
    }
    if (strict) return false;
    out += page.defaultWide;
    const bool pair = page.doubleByte && IsLeadByte(page.codePage, b) && pos + 1 < mb.size() &&
                      IsTrailByte(page.codePage, bytes[pos + 1]);
    pos += pair ? 2 : 1;
  }
  return true;
}

bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// Encodes a wide text; false when iconv lacks the page.
bool EncodePage(const PageInfo& page, std::u16string_view wide, const char* defaultChar,
                bool& usedDefault, std::string& out) {
  iconv_t cd = t_iconv.Get(page.iconvName, "UTF-16LE");
  if (cd == IconvCache::kInvalid) return false;
  std::string input(wide.size() * 2, '\0');
  for (size_t i = 0; i < wide.size(); ++i) {
    input[2 * i] = static_cast<char>(wide[i] & 0xFF);
    input[2 * i + 1] = static_cast<char>(wide[i] >> 8);
  }
  const std::string fallback = (defaultChar && *defaultChar)
                                   ? std::string(defaultChar, strnlen(defaultChar, 2))
                                   : std::string("?");
  size_t pos = 0;
  while (pos < input.size()) {
    const Step step = RunIconv(cd, input.data(), input.size(), pos, out);
    if (step == Step::done) break;
    if (step == Step::unavailable) return false;
    size_t unit = pos / 2;
    const char16_t c = wide[unit];
    if (const ExtraByte* e = FindExtra(page, [c](const ExtraByte& x) { return x.wide == c; })) {
      out += static_cast<char>(e->byte);
    } else {
      out += fallback;
      usedDefault = true;
      if (IsHighSurrogate(c) && unit + 1 < wide.size() && IsLowSurrogate(wide[unit + 1])) ++unit;
    }
    pos = (unit + 1) * 2;
  }
  return true;
}

bool HasLoneSurrogate(std::u16string_view wide) {
  for (size_t i = 0; i < wide.size(); ++i) {
    if (IsHighSurrogate(wide[i])) {
      if (i + 1 < wide.size() && IsLowSurrogate(wide[i + 1])) {
        ++i;
        continue;
      }
      return true;
    }
    if (IsLowSurrogate(wide[i])) return true;
  }
  return false;
}

// Whole-text conversions behind both interfaces; false with the error code set.
bool Decode(uint32_t codePage, uint32_t flags, std::string_view mb, std::u16string& out) {
  const uint32_t cp = ResolveCodePage(codePage);
  const bool strict = (flags & MB_ERR_INVALID_CHARS) != 0;
  if (cp == CP_UTF8) {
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

bool Encode(uint32_t codePage, uint32_t flags, std::u16string_view wide, const char* defaultChar,
            bool& usedDefault, std::string& out) {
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

bool IsDBCSLeadByteEx(uint32_t codePage, uint8_t byte) {
  return IsLeadByte(ResolveCodePage(codePage), byte);
}

int MultiByteToWideChar(uint32_t codePage, uint32_t flags, const char* mb, int mbLength,
                        char16_t* wide, int wideLength) {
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

int WideCharToMultiByte(uint32_t codePage, uint32_t flags, const char16_t* wide, int wideLength,
                        char* mb, int mbLength, const char* defaultChar, int* usedDefaultChar) {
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

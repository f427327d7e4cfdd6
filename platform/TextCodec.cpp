#include "platform/TextCodec.h"

#include <cstdint>
#include <cstring>

namespace ost {

namespace {

constexpr char16_t kReplacement = 0xFFFD;

bool IsContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// The range the second byte of a sequence must lie in, by lead byte. The narrower ranges after
// E0, ED, F0 and F4 are what exclude overlong forms, encoded surrogates and values past U+10FFFF
// (the table of well-formed byte sequences in the Unicode standard).
void SecondByteRange(unsigned char lead, unsigned char& low, unsigned char& high) {
  low = 0x80;
  high = 0xBF;
  if (lead == 0xE0)
    low = 0xA0;
  else if (lead == 0xED)
    high = 0x9F;
  else if (lead == 0xF0)
    low = 0x90;
  else if (lead == 0xF4)
    high = 0x8F;
}

// Number of bytes of the sequence a lead byte starts, or 0 when the byte cannot start one.
int SequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

// Writes the UTF-16 form of a code point (below U+110000) at `w`; answers the unit after it.
char16_t* PutCodePoint(char16_t* w, uint32_t cp) {
  if (cp < 0x10000) {
    *w++ = static_cast<char16_t>(cp);
  } else {
    cp -= 0x10000;
    *w++ = static_cast<char16_t>(0xD800 + (cp >> 10));
    *w++ = static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
  }
  return w;
}

// Writes the UTF-8 form of a code point (below U+110000) at `w`; answers the byte after it.
char* PutUtf8(char* w, uint32_t cp) {
  if (cp < 0x80) {
    *w++ = static_cast<char>(cp);
  } else if (cp < 0x800) {
    *w++ = static_cast<char>(0xC0 | (cp >> 6));
    *w++ = static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    *w++ = static_cast<char>(0xE0 | (cp >> 12));
    *w++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    *w++ = static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    *w++ = static_cast<char>(0xF0 | (cp >> 18));
    *w++ = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    *w++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    *w++ = static_cast<char>(0x80 | (cp & 0x3F));
  }
  return w;
}

}  // namespace

// An ill-formed sequence is replaced by one U+FFFD per maximal subpart: the longest prefix of a
// well-formed sequence that the input holds, or a single byte when not even the first byte can
// start one. Decoding then goes on at the first byte that did not fit.
std::u16string Utf8ToUtf16(std::string_view utf8) {
  std::u16string out;
  AppendUtf8ToUtf16(utf8, out);
  return out;
}

void AppendUtf8ToUtf16(std::string_view utf8, std::u16string& out) {
  // No byte gives more than one unit (a four-byte form gives two), so the text is written in
  // place and cut to its length.
  const size_t start = out.size();
  out.resize(start + utf8.size());
  char16_t* w = out.data() + start;
  const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
  const size_t n = utf8.size();
  size_t i = 0;
  while (i < n) {
    const unsigned char lead = p[i];
    const int length = SequenceLength(lead);
    if (length == 1) {
      *w++ = static_cast<char16_t>(lead);
      ++i;
      continue;
    }
    if (length == 0) {
      *w++ = kReplacement;
      ++i;
      continue;
    }
    unsigned char low, high;
    SecondByteRange(lead, low, high);
    uint32_t cp = lead & (0x7F >> length);
    int taken = 1;
    while (taken < length && i + taken < n) {
      const unsigned char b = p[i + taken];
      const bool fits = (taken == 1) ? (b >= low && b <= high) : IsContinuation(b);
      if (!fits) break;
      cp = (cp << 6) | (b & 0x3F);
      ++taken;
    }
    if (taken == length)
      w = PutCodePoint(w, cp);
    else
      *w++ = kReplacement;
    i += taken;
  }
  out.resize(static_cast<size_t>(w - out.data()));
}

std::string Utf16ToUtf8(std::u16string_view utf16) {
  // Each unit gives at most three bytes (a surrogate pair, two units, gives four); the text is
  // written in place and cut to its length, as most texts (paths above all) are plain ASCII.
  std::string out(utf16.size() * 3, '\0');
  char* w = out.data();
  const size_t n = utf16.size();
  for (size_t i = 0; i < n; ++i) {
    const char16_t u = utf16[i];
    if (u < 0x80) {
      *w++ = static_cast<char>(u);
      continue;
    }
    uint32_t cp = u;
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < n && utf16[i + 1] >= 0xDC00 && utf16[i + 1] <= 0xDFFF) {
      cp = 0x10000 + ((uint32_t(u) - 0xD800) << 10) + (uint32_t(utf16[i + 1]) - 0xDC00);
      ++i;
    } else if (u >= 0xD800 && u <= 0xDFFF) {
      cp = kReplacement;  // a surrogate without its partner
    }
    w = PutUtf8(w, cp);
  }
  out.resize(static_cast<size_t>(w - out.data()));
  return out;
}

std::u16string Utf8FieldToUtf16(const void* field, size_t size) {
  if (!field || size == 0) return {};
  const char* text = static_cast<const char*>(field);
  const void* nul = std::memchr(text, 0, size);
  const size_t length = nul ? static_cast<size_t>(static_cast<const char*>(nul) - text) : size;
  return Utf8ToUtf16(std::string_view(text, length));
}

bool HasLoneSurrogate(std::u16string_view utf16) {
  for (size_t i = 0; i < utf16.size(); ++i) {
    const char16_t c = utf16[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 && utf16[i + 1] <= 0xDFFF) {
      ++i;
      continue;
    }
    if (c >= 0xD800 && c <= 0xDFFF) return true;
  }
  return false;
}

bool PathToUtf8(std::u16string_view path, std::string& utf8) {
  utf8.clear();
  if (HasLoneSurrogate(path)) return false;
  utf8 = Utf16ToUtf8(path);
  return true;
}

}  // namespace ost

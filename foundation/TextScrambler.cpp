#include "foundation/TextScrambler.h"

#include <cstring>
#include <mutex>
#include <random>
#include <string>
#include <vector>

#include "platform/CString.h"
#include "platform/CodePage.h"

namespace ost {

namespace {

constexpr char kLowerHex[] = "0123456789abcdef";
constexpr char kUpperHex[] = "0123456789ABCDEF";

// One generator for the program's scrambling draws.
uint32_t Draw() {
  static std::mutex lock;
  static std::mt19937 generator{std::random_device{}()};
  std::lock_guard<std::mutex> guard(lock);
  return generator();
}

int HexValue(char c, bool upperOnly) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (!upperOnly && c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

uint32_t Rotate12Left(uint32_t w, unsigned r) { return ((w << r) | (w >> (12 - r))) & 0xFFF; }
uint32_t Rotate12Right(uint32_t w, unsigned r) { return ((w >> r) | (w << (12 - r))) & 0xFFF; }

void WritePrefix(char* out, char digit, size_t length) {
  out[0] = '_';
  out[1] = digit;
  out[2] = kLowerHex[(length >> 4) & 0xF];
  out[3] = kLowerHex[length & 0xF];
  out[4] = '_';
}

unsigned CheckIndex(const char* from, size_t count) {
  unsigned sum = 0;
  for (size_t i = 0; i < count; ++i) sum += static_cast<unsigned char>(from[i]);
  return sum % 64;
}

int WritePlain(const char* text, size_t n, char* out, size_t outSize) {
  if (n > kMaxPlainTextBytes || outSize <= n + 5) return -1;
  WritePrefix(out, '0', n);
  std::memcpy(out + 5, text, n);
  out[5 + n] = '\0';
  return 0;
}

void Clear(char* out, size_t outSize) {
  if (out && outSize > 0) out[0] = '\0';
}

// Decodes the data characters of a scrambled form (after the check and shift characters).
int DecodeScrambled(const char* pairs, size_t pairChars, unsigned shift, char* out, size_t outSize) {
  const unsigned rotation = shift % 4;
  uint32_t acc = 0;
  int bits = 0;
  size_t written = 0;
  size_t position = 0;
  bool terminated = false;
  for (size_t i = 0; i + 1 < pairChars; i += 2) {
    const int a = ScrambleAlphabetIndex(pairs[i]);
    const int b = ScrambleAlphabetIndex(pairs[i + 1]);
    if (a < 0 || b < 0) return -1;
    const uint32_t w = Rotate12Right(static_cast<uint32_t>(a * 64 + b), rotation);
    if ((w & 1) == 0) return -1;
    acc = ((acc << 11) | (w >> 1)) & 0x7FFFF;  // at most 7 + 11 bits are pending
    bits += 11;
    while (bits >= 8) {
      bits -= 8;
      const uint8_t byte = static_cast<uint8_t>(acc >> bits);
      if (terminated) {
        if (byte != static_cast<uint8_t>(shift & position)) return -1;
      } else {
        if (written >= outSize) return -1;
        out[written++] = static_cast<char>(byte);
        terminated = byte == 0;
      }
      ++position;
    }
  }
  return terminated ? 0 : -1;
}

}  // namespace

int ScrambleAlphabetIndex(char c) {
  const char* at = static_cast<const char*>(std::memchr(kScrambleAlphabet, c, 64));
  return (at && c != '\0') ? static_cast<int>(at - kScrambleAlphabet) : -1;
}

int ScrambleTextWithShift(const char* text, char* output, size_t outputSize, unsigned shift) {
  if (!text || !output || shift > 63) return -1;
  const size_t n = std::strlen(text);
  if (n > kMaxScrambledTextBytes) return -1;
  const size_t g = (n + 1) / 11;
  const size_t formLength = 16 * g + 23;
  if (outputSize <= formLength + 1) return -1;

  // The data bytes: the text, its terminator, then the filler.
  const size_t byteCount = 11 * (g + 1);
  std::vector<uint8_t> bytes(byteCount);
  for (size_t p = 0; p < byteCount; ++p)
    bytes[p] = p < n ? static_cast<uint8_t>(text[p]) : (p == n ? 0 : static_cast<uint8_t>(shift & p));

  WritePrefix(output, '1', formLength - 5);
  output[6] = kScrambleAlphabet[shift];
  char* pair = output + 7;
  const unsigned rotation = shift % 4;
  uint32_t acc = 0;
  int bits = 0;
  for (uint8_t byte : bytes) {
    acc = ((acc << 8) | byte) & 0x7FFFF;
    bits += 8;
    if (bits >= 11) {
      bits -= 11;
      const uint32_t v = (acc >> bits) & 0x7FF;
      const uint32_t w = Rotate12Left(2 * v + 1, rotation);
      *pair++ = kScrambleAlphabet[w >> 6];
      *pair++ = kScrambleAlphabet[w & 63];
    }
  }
  *pair = '\0';
  output[5] = kScrambleAlphabet[CheckIndex(output + 6, formLength - 6)];
  return 0;
}

int ScrambleText(const char* text, char* output, size_t outputSize, const char* mode) {
  if (!text || !output || !mode) return -1;
  if (std::strcmp(mode, kScrambleModePlain) == 0) return WritePlain(text, std::strlen(text), output, outputSize);
  if (std::strcmp(mode, kScrambleModeScrambled) != 0) return -1;
  // A new shift each time, and never the last one again, so two forms of a text always differ.
  thread_local unsigned lastShift = 64;
  unsigned shift;
  do {
    shift = Draw() % 64;
  } while (shift == lastShift);
  lastShift = shift;
  return ScrambleTextWithShift(text, output, outputSize, shift);
}

int ScrambleWideText(const char16_t* text, int length, char* output, size_t outputSize, const char* mode) {
  if (!text || !output) return -1;
  const int units = length < 0 ? static_cast<int>(WideLength(text)) : length;
  std::string converted;
  if (units > 0) {
    const int needed = WideCharToMultiByte(CP_ACP, 0, text, units, nullptr, 0, nullptr, nullptr);
    if (needed <= 0) return -1;
    converted.resize(static_cast<size_t>(needed));
    if (WideCharToMultiByte(CP_ACP, 0, text, units, converted.data(), needed, nullptr, nullptr) != needed) return -1;
  }
  if (converted.size() >= outputSize) return 1;
  return ScrambleText(converted.c_str(), output, outputSize, mode) == 0 ? 0 : 1;
}

int UnscrambleText(const char* text, char* output, size_t outputSize) {
  if (!text || !output || outputSize == 0) return -1;
  const size_t length = std::strlen(text);
  const bool marked = length >= 5 && text[0] == '_' && text[4] == '_' && text[1] >= '0' && text[1] <= '9' &&
                      HexValue(text[2], false) >= 0 && HexValue(text[3], false) >= 0 &&
                      static_cast<size_t>(HexValue(text[2], false) * 16 + HexValue(text[3], false)) + 5 == length;
  if (!marked) {
    if (length >= outputSize) {
      Clear(output, outputSize);
      return -1;
    }
    std::memcpy(output, text, length + 1);
    return 0;
  }
  const size_t l = length - 5;
  if (text[1] == '0') {
    if (l + 5 >= outputSize) {
      Clear(output, outputSize);
      return -1;
    }
    std::memcpy(output, text + 5, l);
    output[l] = '\0';
    return 0;
  }
  int result = -1;
  if (text[1] == '1' && l >= 2 && (l - 2) % 16 == 0 && text[5] == kScrambleAlphabet[CheckIndex(text + 6, l - 1)]) {
    const int shift = ScrambleAlphabetIndex(text[6]);
    if (shift >= 0) result = DecodeScrambled(text + 7, l - 2, static_cast<unsigned>(shift), output, outputSize);
  }
  if (result != 0) Clear(output, outputSize);
  return result;
}

int UnscrambleToWide(const char* text, char16_t* output, size_t outputSize) {
  if (!text || !output) return -1;
  std::vector<char> scratch(2 * outputSize + 1);
  if (UnscrambleText(text, scratch.data(), scratch.size()) != 0) {
    if (outputSize > 0) output[0] = 0;
    return -1;
  }
  const int bytes = static_cast<int>(std::strlen(scratch.data()));
  int needed = 0;
  if (bytes > 0) {
    needed = MultiByteToWideChar(CP_ACP, 0, scratch.data(), bytes, nullptr, 0);
    if (needed <= 0) {
      if (outputSize > 0) output[0] = 0;
      return -1;
    }
  }
  if (static_cast<size_t>(needed) + 1 > outputSize) {
    if (outputSize > 0) output[0] = 0;
    return 1;
  }
  if (needed > 0 && MultiByteToWideChar(CP_ACP, 0, scratch.data(), bytes, output, needed) != needed) {
    output[0] = 0;
    return -1;
  }
  output[needed] = 0;
  return 0;
}

int HexXorEncodeWithKey(char* output, size_t outputSize, const char* text, uint8_t key) {
  if (!output || !text || outputSize == 0) return -1;
  const size_t n = std::strlen(text);
  if (n == 0) {
    output[0] = '\0';
    return 0;
  }
  if (outputSize < 2 * n + 3) {
    output[0] = '\0';
    return -1;
  }
  output[0] = kUpperHex[key >> 4];
  output[1] = kUpperHex[key & 0xF];
  for (size_t i = 0; i < n; ++i) {
    const uint8_t b = static_cast<uint8_t>(static_cast<uint8_t>(text[i]) ^ static_cast<uint8_t>(key + i));
    output[2 + 2 * i] = kUpperHex[b >> 4];
    output[3 + 2 * i] = kUpperHex[b & 0xF];
  }
  output[2 * n + 2] = '\0';
  return static_cast<int>(2 * n + 2);
}

int HexXorEncode(char* output, size_t outputSize, const char* text) {
  return HexXorEncodeWithKey(output, outputSize, text, static_cast<uint8_t>(Draw()));
}

int HexXorDecode(char* output, size_t outputSize, const char* hex) {
  if (!output || !hex || outputSize == 0) return -1;
  output[0] = '\0';
  const size_t pairs = std::strlen(hex) / 2;
  if (pairs <= 1) return 0;
  const size_t n = pairs - 1;
  if (outputSize < n + 1) return -1;
  auto pairValue = [&](size_t pair) {
    const int hi = HexValue(hex[2 * pair], true), lo = HexValue(hex[2 * pair + 1], true);
    return (hi < 0 || lo < 0) ? -1 : hi * 16 + lo;
  };
  const int key = pairValue(0);
  if (key < 0) return -1;
  for (size_t i = 0; i < n; ++i) {
    const int v = pairValue(i + 1);
    if (v < 0) {
      output[0] = '\0';
      return -1;
    }
    output[i] = static_cast<char>(static_cast<uint8_t>(v) ^ static_cast<uint8_t>(key + i));
  }
  output[n] = '\0';
  return static_cast<int>(n);
}

}  // namespace ost

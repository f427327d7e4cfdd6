// Hexadecimal text of bytes and back, for test vectors written as the standards print them
// (spaces between the digits are allowed and ignored), and reproducible pseudo-random bytes.
// Header-only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ost::test {

template <class Bytes>
std::string ToHex(const Bytes& bytes) {
  static const char kDigits[] = "0123456789abcdef";
  std::string s;
  for (uint8_t b : bytes) {
    s += kDigits[b >> 4];
    s += kDigits[b & 15];
  }
  return s;
}

inline std::string ToHex(const void* data, size_t size) {
  const auto* p = static_cast<const uint8_t*>(data);
  return ToHex(std::vector<uint8_t>(p, p + size));
}

inline std::vector<uint8_t> FromHex(std::string_view text) {
  std::vector<uint8_t> out;
  int high = -1;
  for (char c : text) {
    int v;
    if (c >= '0' && c <= '9')
      v = c - '0';
    else if (c >= 'a' && c <= 'f')
      v = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
      v = c - 'A' + 10;
    else
      continue;
    if (high < 0) {
      high = v;
    } else {
      out.push_back(static_cast<uint8_t>(high << 4 | v));
      high = -1;
    }
  }
  return out;
}

// Pseudo-random bytes from a 64-bit xorshift generator: the same for the same seed.
inline std::vector<uint8_t> RandomBytes(size_t n, uint64_t seed) {
  std::vector<uint8_t> b(n);
  uint64_t x = seed;
  for (auto& v : b) {
    x ^= x << 13;
    x ^= x >> 7;
    x ^= x << 17;
    v = static_cast<uint8_t>(x >> 32);
  }
  return b;
}

inline std::vector<uint8_t> BytesOf(std::string_view text) { return {text.begin(), text.end()}; }

}  // namespace ost::test

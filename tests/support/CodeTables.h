// A code mapping checked against its table: each listed input gives its output, every other input
// from -300 to 300 gives the default. Header-only.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>

namespace ost::test {

struct CodeTable {
  const char* name;
  std::function<int32_t(int32_t)> map;
  std::map<int32_t, int32_t> listed;
  int32_t fallback;
  bool lowByte = false;  // the mapping reads the low byte only: 256 + x maps as x
};

inline void ExpectCodeTable(const CodeTable& t) {
  for (int32_t v = -300; v <= 300; ++v) {
    const int32_t key = t.lowByte ? (v & 0xFF) : v;
    auto it = t.listed.find(key);
    EXPECT_EQ(t.map(v), it == t.listed.end() ? t.fallback : it->second) << t.name << " " << v;
  }
}

}  // namespace ost::test

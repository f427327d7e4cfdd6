// Helpers of the NL reader tests: wide texts of record fields, times, and opening built files.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "fileaccess/nl/NlFileAccess.h"
#include "tests/support/NlFileBuilder.h"

namespace ost::test {

// A wide field of a record up to its zero.
template <size_t N>
std::u16string Text(const char16_t (&field)[N]) {
  return std::u16string(field, std::find(field, field + N, u'\0'));
}

inline std::u16string Wide(const std::string& ascii) { return std::u16string(ascii.begin(), ascii.end()); }

// The record time of a block time: its seconds, milliseconds over 1000.
inline void ExpectTime(const SFATime& t, const SNKTTime& expected) {
  EXPECT_EQ(t.seconds, expected.seconds);
  EXPECT_EQ(t.numerator, expected.milliseconds);
  EXPECT_EQ(t.denominator, 1000);
}

inline std::unique_ptr<CNLFileAccess> OpenNl(const std::vector<uint8_t>& bytes, int32_t* result = nullptr) {
  auto reader = std::make_unique<CNLFileAccess>();
  const int32_t r = reader->OpenBytes(bytes);
  if (result) *result = r;
  return reader;
}

inline std::unique_ptr<CNLFileAccess> OpenNl(const NlFileSpec& spec, int32_t* result = nullptr) {
  return OpenNl(BuildNlFile(spec), result);
}

// The position in NlFileSpec::dataChannels of the data entry with a channel's key.
inline size_t DataChannelOf(const NlFileSpec& spec, SNKTChannelKey key) {
  for (size_t i = 0; i < spec.dataChannels.size(); ++i)
    if (spec.dataChannels[i].key == key) return i;
  ADD_FAILURE() << "no data entry for the key";
  return 0;
}

}  // namespace ost::test

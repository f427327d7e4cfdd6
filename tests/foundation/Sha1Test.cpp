#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/Hmac.h"
#include "foundation/Sha1.h"
#include "tests/support/Hex.h"
#include "tests/support/ToolRun.h"

namespace ost {
namespace {

using test::ToHex;

std::string Sha1Hex(const std::string& s) { return ToHex(Sha1Digest(s.data(), s.size())); }

// Bytes 0, 7, 14, ... of a fixed pattern, `n` of them.
std::vector<uint8_t> Pattern(size_t n) {
  std::vector<uint8_t> b(n);
  for (size_t i = 0; i < n; ++i) b[i] = static_cast<uint8_t>(i * 7 + 3);
  return b;
}

TEST(Sha1, Fips180Examples) {
  EXPECT_EQ(Sha1Hex(""), "da39a3ee5e6b4b0d3255bfef95601890afd80709");
  EXPECT_EQ(Sha1Hex("abc"), "a9993e364706816aba3e25717850c26c9cd0d89d");
  EXPECT_EQ(Sha1Hex("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
            "84983e441c3bd26ebaae4aa1f95129e5e54670f1");
  EXPECT_EQ(Sha1Hex(std::string(1000000, 'a')), "34aa973cd4c4daa4f61eeb2bdbad27316534016f");
}

// Lengths around the block and padding edges, against Python's hashlib, hashed whole and in
// chunks of 1, 3 and 63 bytes.
TEST(Sha1, PaddingEdgesAgreeWithPythonWholeAndInChunks) {
  const std::vector<size_t> lengths = {1, 54, 55, 56, 57, 63, 64, 65, 119, 120, 127, 128, 129, 1000};
  std::ostringstream script;
  script << "import hashlib\nfor n in [";
  for (size_t n : lengths) script << n << ",";
  script << "]: print(hashlib.sha1(bytes((i*7+3)&255 for i in range(n))).hexdigest())\n";
  const auto run = test::RunCommand("/usr/bin/python3 -c " + test::ShellQuote(script.str()));
  ASSERT_EQ(run.status, 0);
  std::istringstream expected(run.output);
  for (size_t n : lengths) {
    std::string want;
    expected >> want;
    const auto data = Pattern(n);
    EXPECT_EQ(ToHex(Sha1Digest(data.data(), data.size())), want) << n;
    for (uint32_t chunk : {1u, 3u, 63u}) {
      Sha1Context c;
      Sha1Init(c);
      for (size_t pos = 0; pos < n; pos += chunk)
        Sha1Update(c, data.data() + pos, static_cast<uint32_t>(std::min<size_t>(chunk, n - pos)));
      Sha1Value d;
      Sha1Final(d, c);
      EXPECT_EQ(ToHex(d), want) << n << " in chunks of " << chunk;
    }
  }
}

// The compression alone, fed the padded block of "abc" as words, gives the digest's chaining
// values.
TEST(Sha1, CompressWordsOfOnePaddedBlockGiveTheDigest) {
  uint32_t words[16] = {0x61626380};
  words[15] = 24;
  Sha1Context c;
  Sha1Init(c);
  Sha1CompressWords(c.state, words);
  uint8_t digest[20];
  for (int i = 0; i < 5; ++i)
    for (int b = 0; b < 4; ++b) digest[4 * i + b] = static_cast<uint8_t>(c.state[i] >> (24 - 8 * b));
  EXPECT_EQ(ToHex(digest, sizeof digest), "a9993e364706816aba3e25717850c26c9cd0d89d");
}

TEST(Sha1, BitCountCarriesIntoTheHighWordAndFinalClearsTheContext) {
  Sha1Context c;
  Sha1Init(c);
  c.count[0] = 0xFFFFFFF8u;  // one byte short of 2^29 bytes
  Sha1Update(c, "x", 1);
  EXPECT_EQ(c.count[0], 0u);
  EXPECT_EQ(c.count[1], 1u);
  Sha1Value d;
  Sha1Final(d, c);
  const Sha1Context zero{};
  EXPECT_EQ(0, std::memcmp(&c, &zero, sizeof c));
}

TEST(HmacSha1, Rfc2202TestCases) {
  struct Case {
    std::vector<uint8_t> key;
    std::string data;
    std::string digest;
  };
  std::vector<uint8_t> key25;
  for (uint8_t i = 1; i <= 25; ++i) key25.push_back(i);
  const Case cases[] = {
      {std::vector<uint8_t>(20, 0x0b), "Hi There", "b617318655057264e28bc0b6fb378c8ef146be00"},
      {{'J', 'e', 'f', 'e'}, "what do ya want for nothing?", "effcdf6ae5eb2fa2d27416d5f184df9c259a7c79"},
      {std::vector<uint8_t>(20, 0xaa), std::string(50, '\xdd'), "125d7342b9ac11cd91a39af48aa17b4f63f175d3"},
      {key25, std::string(50, '\xcd'), "4c9007f4026250c6bc8414f9bf50c86c2d7235da"},
      {std::vector<uint8_t>(20, 0x0c), "Test With Truncation", "4c1a03424b55e07fe7f27be1d58bb9324a9a5a04"},
      {std::vector<uint8_t>(80, 0xaa), "Test Using Larger Than Block-Size Key - Hash Key First",
       "aa4ae5e15272d00e95705637ce8a3b55ed402112"},
      {std::vector<uint8_t>(80, 0xaa), "Test Using Larger Than Block-Size Key and Larger Than One Block-Size Data",
       "e8e99d0f45237d786d6bbaa7965c7808bbff1a91"},
  };
  int number = 1;
  for (const auto& c : cases) {
    EXPECT_EQ(ToHex(HmacSha1(c.key.data(), c.key.size(), c.data.data(), c.data.size())), c.digest)
        << "test case " << number;
    ++number;
  }
}

// Keys of 0, 64 and 65 bytes and an empty message, against Python's hmac.
TEST(HmacSha1, KeyLengthsAtTheBlockSizeAgreeWithPython) {
  const auto run = test::RunCommand(
      "/usr/bin/python3 -c " + test::ShellQuote("import hmac,hashlib\n"
                                                "for k in [0,64,65]:\n"
                                                "  key=bytes((i*7+3)&255 for i in range(k))\n"
                                                "  print(hmac.new(key,b'block-sized key',hashlib.sha1).hexdigest())\n"
                                                "print(hmac.new(b'k',b'',hashlib.sha1).hexdigest())\n"));
  ASSERT_EQ(run.status, 0);
  std::istringstream expected(run.output);
  const std::string data = "block-sized key";
  for (size_t k : {0u, 64u, 65u}) {
    std::string want;
    expected >> want;
    const auto key = Pattern(k);
    EXPECT_EQ(ToHex(HmacSha1(key.data(), key.size(), data.data(), data.size())), want) << k;
  }
  std::string want;
  expected >> want;
  EXPECT_EQ(ToHex(HmacSha1("k", 1, "", 0)), want);
}

}  // namespace
}  // namespace ost

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "foundation/Hmac.h"
#include "foundation/Md5.h"
#include "tests/support/Hex.h"
#include "tests/support/ToolRun.h"

namespace ost {
namespace {

std::string Hex(const Md5Value& d) { return test::ToHex(d); }

std::string Md5Hex(const std::string& s) { return Hex(Md5Digest(s.data(), s.size())); }

using test::RandomBytes;

// Hashes `data` in chunks whose sizes cycle through `sizes`.
Md5Value DigestInChunks(const std::vector<uint8_t>& data, const std::vector<uint32_t>& sizes) {
  Md5Context c;
  Md5Init(c);
  size_t pos = 0;
  for (size_t i = 0; pos < data.size(); ++i) {
    const uint32_t n = static_cast<uint32_t>(std::min<size_t>(sizes[i % sizes.size()], data.size() - pos));
    Md5Update(c, data.data() + pos, n);
    pos += n;
  }
  Md5Value d;
  Md5Final(d, c);
  return d;
}

TEST(Md5, Rfc1321TestSuite) {
  const std::pair<std::string, std::string> cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
  };
  for (const auto& [input, digest] : cases) EXPECT_EQ(Md5Hex(input), digest) << '"' << input << '"';
}

TEST(Md5, ChunksOfAnySizeGiveTheWholeDigest) {
  // Lengths around the padding boundaries (55, 56, 63, 64) and several blocks.
  for (size_t length : {0, 1, 55, 56, 57, 63, 64, 65, 119, 120, 128, 1000, 4099}) {
    const auto data = RandomBytes(length, 0x9E3779B97F4A7C15ull + length);
    const Md5Value whole = Md5Digest(data.data(), data.size());
    const std::vector<std::vector<uint32_t>> chunkings = {{1}, {3, 61}, {63}, {64}, {65, 0, 7}, {128, 1, 200}};
    for (const auto& sizes : chunkings) {
      EXPECT_EQ(DigestInChunks(data, sizes), whole) << "length " << length << ", first chunk " << sizes[0];
    }
  }
}

TEST(Md5, FinalClearsTheContext) {
  Md5Context c;
  Md5Init(c);
  Md5Update(c, "secret", 6);
  Md5Value d;
  Md5Final(d, c);
  const auto* bytes = reinterpret_cast<const uint8_t*>(&c);
  for (size_t i = 0; i < sizeof c; ++i) ASSERT_EQ(bytes[i], 0) << i;
}

TEST(Md5, AgreesWithMd5sumOnALargeFile) {
  if (!test::ToolAvailable("md5sum")) GTEST_SKIP() << "md5sum is not installed";
  test::TempDir dir;
  ASSERT_TRUE(dir.ok());
  const auto data = RandomBytes(10 * 1024 * 1024 + 13, 20240611);
  const auto file = dir.path() / "random.bin";
  {
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
    ASSERT_TRUE(out.good());
  }
  const auto run = test::RunCommand("md5sum " + test::ShellQuote(file.string()));
  ASSERT_EQ(run.status, 0);
  ASSERT_GE(run.output.size(), 32u);
  const std::string expected = run.output.substr(0, 32);
  EXPECT_EQ(Hex(Md5Digest(data.data(), data.size())), expected);
  EXPECT_EQ(Hex(DigestInChunks(data, {4093, 65536, 17})), expected);
}

TEST(HmacMd5, Rfc2202TestCases) {
  struct Case {
    std::vector<uint8_t> key;
    std::string data;
    std::string digest;
  };
  std::vector<uint8_t> key25;
  for (uint8_t i = 1; i <= 25; ++i) key25.push_back(i);
  const Case cases[] = {
      {std::vector<uint8_t>(16, 0x0b), "Hi There", "9294727a3638bb1c13f48ef8158bfc9d"},
      {{'J', 'e', 'f', 'e'}, "what do ya want for nothing?", "750c783e6ab0b503eaa86e310a5db738"},
      {std::vector<uint8_t>(16, 0xaa), std::string(50, '\xdd'), "56be34521d144c88dbb8c733f0e8b3f6"},
      {key25, std::string(50, '\xcd'), "697eaf0aca3a3aea3a75164746ffaa79"},
      {std::vector<uint8_t>(16, 0x0c), "Test With Truncation", "56461ef2342edc00f9bab995690efd4c"},
      {std::vector<uint8_t>(80, 0xaa), "Test Using Larger Than Block-Size Key - Hash Key First",
       "6b1ab7fe4bd7bf8f0b62e6ce61b9d0cd"},
      {std::vector<uint8_t>(80, 0xaa), "Test Using Larger Than Block-Size Key and Larger Than One Block-Size Data",
       "6f630fad67cda0ee1fb1f562db3aa53e"},
  };
  int number = 1;
  for (const auto& c : cases) {
    EXPECT_EQ(Hex(HmacMd5(c.key.data(), c.key.size(), c.data.data(), c.data.size())), c.digest)
        << "test case " << number;
    ++number;
  }
}

TEST(HmacMd5, KeyIsHashedOnlyWhenLongerThanOneBlock) {
  // A 64-byte key is not hashed first; hashing it would give the digest of a different key.
  const std::vector<uint8_t> key = RandomBytes(64, 5);
  const std::string data = "block-sized key";
  const Md5Value hashedKey = Md5Digest(key.data(), key.size());
  EXPECT_NE(HmacMd5(key.data(), key.size(), data.data(), data.size()),
            HmacMd5(hashedKey.data(), hashedKey.size(), data.data(), data.size()));
  // A 65-byte key is: it gives the same as its digest as the key.
  const std::vector<uint8_t> longKey = RandomBytes(65, 6);
  const Md5Value hashedLong = Md5Digest(longKey.data(), longKey.size());
  EXPECT_EQ(HmacMd5(longKey.data(), longKey.size(), data.data(), data.size()),
            HmacMd5(hashedLong.data(), hashedLong.size(), data.data(), data.size()));
}

}  // namespace
}  // namespace ost

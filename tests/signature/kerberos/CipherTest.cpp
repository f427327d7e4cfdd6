// MD4, DES, triple DES, AES with ciphertext stealing and RC4 against their published vectors,
// and the CBC modes against openssl.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "signature/kerberos/Aes.h"
#include "signature/kerberos/Des.h"
#include "signature/kerberos/Md4.h"
#include "signature/kerberos/Rc4.h"
#include "tests/support/Hex.h"
#include "tests/support/ToolRun.h"

namespace ost {
namespace {

using test::BytesOf;
using test::FromHex;
using test::ToHex;

// Each text is digested by one Md4Digest call and again through Md4Init, one-byte Md4Updates and
// Md4Final, so the gathering of partial blocks is checked as well as the hashing. Two lengths
// exercise the padding: 62 characters leave no room in a 64-byte block for the marker byte and the
// 8-byte length, so the padding runs into a second block, while 80 characters fill one block and
// leave 16 over.
TEST(Md4, Rfc1320TestSuiteWholeAndInChunks) {
  const std::pair<std::string, std::string> cases[] = {
      {"", "31d6cfe0d16ae931b73c59d7e0c089c0"},
      {"a", "bde52cb31de33e46245e05fbdbd6fb24"},
      {"abc", "a448017aaf21d8525fc10ae87aa6729d"},
      {"message digest", "d9130a8164549fe818874806e1c7014b"},
      {"abcdefghijklmnopqrstuvwxyz", "d79e1c308aa5bbcdeea8ed63df412da9"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "043f8582f241db351ce627e153e7f0e4"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "e33b4ddc9c38f2199c3e7b164fcc0536"},
  };
  for (const auto& [text, digest] : cases) {
    EXPECT_EQ(ToHex(Md4Digest(text.data(), text.size())), digest) << text;
    Md4Context c;
    Md4Init(c);
    // The empty text skips this loop, so Md4Final then has to work straight after Md4Init.
    for (char ch : text) Md4Update(c, &ch, 1);
    Md4Value d;
    Md4Final(d, c);
    EXPECT_EQ(ToHex(d), digest) << text << " byte by byte";
    // The whole object is compared with a zeroed one: Md4Final must clear all that the context
    // held, and a caller who wants another digest has to start again with Md4Init.
    const Md4Context zero{};
    EXPECT_EQ(0, std::memcmp(&c, &zero, sizeof c));
  }
}

// Runs openssl enc over `input` and gives its output.
std::vector<uint8_t> OpensslEnc(const std::string& cipher, const std::vector<uint8_t>& key,
                                const std::vector<uint8_t>& iv, const std::vector<uint8_t>& input) {
  // The binary input and output travel through files, so the shell sees hex digits and quoted
  // paths but no raw bytes.
  test::TempDir dir;
  const std::string in = (dir.path() / "in").string(), out = (dir.path() / "out").string();
  // The stream is a temporary, so it is flushed and closed at the end of this statement, before
  // openssl opens the file.
  std::ofstream(in, std::ios::binary).write(reinterpret_cast<const char*>(input.data()), input.size());
  // -K takes the key itself in hex, so no password derivation or salt comes in. With -nopad the
  // output is as long as the input, which therefore has to be a whole number of blocks.
  std::string command = "openssl enc -" + cipher + " -nopad -K " + ToHex(key) + " -in " + test::ShellQuote(in) +
                        " -out " + test::ShellQuote(out);
  if (!iv.empty()) command += " -iv " + ToHex(iv);
  // OpenSSL 3 keeps single DES in its legacy provider. Once a provider is named, the default one
  // is no longer loaded by itself, so both are listed. Triple DES and AES need neither option.
  if (cipher == "des-cbc") command += " -provider legacy -provider default";
  // A failed run gives an empty vector. The callers expect 16 or 64 bytes, so a missing or
  // refusing openssl fails their tests instead of passing unnoticed.
  if (test::RunCommand(command + " 2>&1").status != 0) return {};
  std::ifstream f(out, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), {});
}

// The first three parts share one block and depend on their order: it is encrypted, brought back
// to the plaintext with the flipped key, and then encrypted again by triple DES.
TEST(Des, PublishedBlocksAndTripleDesWithEqualKeys) {
  // FIPS 46-3 worked example; the same block with every parity bit flipped.
  const auto key = FromHex("133457799BBCDFF1");
  uint8_t block[8];
  std::memcpy(block, FromHex("0123456789ABCDEF").data(), 8);
  DesKeySchedule s;
  DesKeySetup(s, key.data(), kDesEncrypt);
  DesCryptBlock(s, block);
  EXPECT_EQ(ToHex(block, 8), "85e813540f0ab405");
  auto flipped = key;
  // The low bit of a DES key byte is parity and does not enter the key schedule, so 0x13 changed
  // to 0x12 must still decrypt what the original key encrypted.
  for (auto& b : flipped) b ^= 1;
  DesKeySetup(s, flipped.data(), kDesDecrypt);
  DesCryptBlock(s, block);
  EXPECT_EQ(ToHex(block, 8), "0123456789abcdef");

  // Triple DES with three equal keys is single DES.
  std::vector<uint8_t> triple;
  for (int i = 0; i < 3; ++i) triple.insert(triple.end(), key.begin(), key.end());
  Des3KeySchedule s3;
  Des3KeySetup(s3, triple.data(), kDesEncrypt);
  // Triple DES encrypts, decrypts and encrypts. With equal keys the first two steps cancel out,
  // which leaves one encryption and the same ciphertext as above.
  Des3CryptBlock(s3, block);
  EXPECT_EQ(ToHex(block, 8), "85e813540f0ab405");

  // NIST SP 800-67 example (three independent keys).
  const auto k3 = FromHex("0123456789ABCDEF 23456789ABCDEF01 456789ABCDEF0123");
  // The spelling "qufck" belongs to the published vector; correcting it would change the first
  // ciphertext block. The text is 24 characters, exactly three blocks.
  const auto plain = BytesOf("The qufck brown fox jump");
  std::vector<uint8_t> out(plain.size());
  Des3KeySetup(s3, k3.data(), kDesEncrypt);
  std::memcpy(out.data(), plain.data(), 24);
  // The blocks are encrypted independently, without chaining, as the expected value requires.
  for (int b = 0; b < 3; ++b) Des3CryptBlock(s3, out.data() + 8 * b);
  EXPECT_EQ(ToHex(out), "a826fd8ce53b855fcce21c8112256fe668d5c05dd9b6b900");
}

TEST(Des, CbcModesAgreeWithOpensslAndRoundTripInPlace) {
  const auto data = test::RandomBytes(64, 7);
  const auto iv = FromHex("0102030405060708");
  const auto key = FromHex("0123456789abcdef");
  // The three 8-byte parts differ, so using them in the wrong order would show up against openssl.
  const auto key3 = FromHex("0123456789abcdeffedcba98765432100011223344556677");
  std::vector<uint8_t> out(data.size());

  DesCbcEncrypt(data.data(), out.data(), 64, key.data(), iv.data());
  EXPECT_EQ(out, OpensslEnc("des-cbc", key, iv, data));
  // Input and output are the same buffer here. CBC needs the previous ciphertext block to recover
  // the next plaintext block, so the decryption must save it before overwriting it.
  DesCbcDecrypt(out.data(), out.data(), 64, key.data(), iv.data());
  EXPECT_EQ(out, data);

  Des3CbcEncrypt(data.data(), out.data(), 64, key3.data(), iv.data());
  EXPECT_EQ(out, OpensslEnc("des-ede3-cbc", key3, iv, data));
  Des3CbcDecrypt(out.data(), out.data(), 64, key3.data(), iv.data());
  EXPECT_EQ(out, data);

  // A length of 0 writes nothing.
  std::vector<uint8_t> untouched(8, 0xEE);
  DesCbcEncrypt(data.data(), untouched.data(), 0, key.data(), iv.data());
  EXPECT_EQ(untouched, std::vector<uint8_t>(8, 0xEE));
}

TEST(DesFixParity, SetsTheLowBitForOddParityAndKeepsTheRest) {
  std::vector<uint8_t> k = {0x00, 0x01, 0xFE, 0xFF, 0x80, 0x7F, 0x10, 0x11};
  // Bytes with an odd number of one bits stay as they are: 0x01, 0xFE, 0x80, 0x7F and 0x10. The
  // others get their low bit flipped: 0x00 becomes 0x01, 0xFF with eight ones becomes 0xFE, and
  // 0x11 with two becomes 0x10.
  DesFixParity(k.data(), k.size());
  EXPECT_EQ(ToHex(k), "0101fefe807f1010");
}

TEST(Aes, Fips197ExamplesBothDirections) {
  const auto plain = FromHex("00112233445566778899aabbccddeeff");
  const auto key = FromHex("000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f");
  const std::pair<int, std::string> cases[] = {{128, "69c4e0d86a7b0430d8cdb78070b4c55a"},
                                               {192, "dda97ca4864cdfe06eaf70a0ec0d7191"},
                                               {256, "8ea2b7ca516745bfeafc49904b496089"}};
  for (const auto& [bits, cipher] : cases) {
    AesKeySchedule s;
    // One 32-byte key serves the three sizes: the setup takes its first bits / 8 bytes, 16 for
    // AES-128. The round count follows from the size, 128 / 32 + 6 = 10, then 12 and 14.
    const int rounds = AesKeySetupEnc(s, key.data(), bits);
    EXPECT_EQ(rounds, bits / 32 + 6);
    uint8_t out[16];
    AesEncryptBlock(s, rounds, plain.data(), out);
    EXPECT_EQ(ToHex(out, 16), cipher) << bits;
    // This replaces the encryption schedule in s, so the encryption has to be finished by now. The
    // round count is the same in both directions.
    AesKeySetupDec(s, key.data(), bits);
    AesDecryptBlock(s, rounds, out, out);
    EXPECT_EQ(ToHex(out, 16), ToHex(plain)) << bits;
  }
  AesKeySchedule s;
  // An unsupported key size is reported as 0 rounds. AesCtsEncrypt refuses the same size given as
  // 20 bytes, and also 15 bytes of input, since ciphertext stealing needs at least one full block.
  EXPECT_EQ(AesKeySetupEnc(s, key.data(), 160), 0);
  uint8_t out[16];
  EXPECT_FALSE(AesCtsEncrypt(plain.data(), out, 16, key.data(), 20, plain.data()));
  EXPECT_FALSE(AesCtsEncrypt(plain.data(), out, 15, key.data(), 16, plain.data()));
}

// RFC 3962 appendix B: "chicken teriyaki", zero IV, inputs of 17 to 64 bytes.
TEST(AesCts, Rfc3962Vectors) {
  const auto key = BytesOf("chicken teriyaki");
  const auto message = BytesOf("I would like the General Gau's Chicken, please, and wonton soup.");
  const std::pair<uint32_t, std::string> cases[] = {
      {17, "c6353568f2bf8cb4d8a580362da7ff7f97"},
      {31, "fc00783e0efdb2c1d445d4c8eff7ed2297687268d6ecccc0c07b25e25ecfe5"},
      {32, "39312523a78662d5be7fcbcc98ebf5a897687268d6ecccc0c07b25e25ecfe584"},
      {47, "97687268d6ecccc0c07b25e25ecfe584b3fffd940c16a18c1b5549d2f838029e39312523a78662d5be7fcbcc98ebf5"},
      {48, "97687268d6ecccc0c07b25e25ecfe5849dad8bbb96c4cdc03bc103e1a194bbd839312523a78662d5be7fcbcc98ebf5a8"},
      {64,
       "97687268d6ecccc0c07b25e25ecfe58439312523a78662d5be7fcbcc98ebf5a84807efe836ee89a526730dbc2f7bc840"
       "9dad8bbb96c4cdc03bc103e1a194bbd8"},
  };
  const uint8_t iv[16] = {};
  for (const auto& [n, cipher] : cases) {
    std::vector<uint8_t> out(n);
    // With 17 bytes the last full cipher block comes first, followed by one byte of the block
    // before it. That byte, 97, is also how the first block of the 48-byte result begins.
    ASSERT_TRUE(AesCtsEncrypt(message.data(), out.data(), n, key.data(), key.size(), iv));
    EXPECT_EQ(ToHex(out), cipher) << n;
    ASSERT_TRUE(AesCtsDecrypt(out.data(), out.data(), n, key.data(), key.size(), iv));
    EXPECT_EQ(out, std::vector<uint8_t>(message.begin(), message.begin() + n)) << n;
  }
}

TEST(AesCts, WholeBlocksAreCbcWithTheLastTwoSwappedAsOpensslComputesIt) {
  const auto data = test::RandomBytes(64, 11);
  const auto key = FromHex("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4");
  const auto iv = FromHex("000102030405060708090a0b0c0d0e0f");
  std::vector<uint8_t> ours(64);
  ASSERT_TRUE(AesCtsEncrypt(data.data(), ours.data(), 64, key.data(), key.size(), iv.data()));
  auto cbc = OpensslEnc("aes-256-cbc", key, iv, data);
  // The swap below reaches up to byte 64, so an empty result from a failed openssl run must stop
  // the test here.
  ASSERT_EQ(cbc.size(), 64u);
  // Blocks C1 C2 C3 C4 become C1 C2 C4 C3, the order ciphertext stealing gives even when no block
  // is partial.
  std::swap_ranges(cbc.begin() + 32, cbc.begin() + 48, cbc.begin() + 48);
  EXPECT_EQ(ours, cbc);
  // 16 bytes are one CBC block.
  ASSERT_TRUE(AesCtsEncrypt(data.data(), ours.data(), 16, key.data(), key.size(), iv.data()));
  // Just the first 16 bytes are compared, as the rest of ours still holds the 64-byte result. A
  // single block has no neighbour to swap with.
  EXPECT_EQ(std::vector<uint8_t>(ours.begin(), ours.begin() + 16),
            OpensslEnc("aes-256-cbc", key, iv, std::vector<uint8_t>(data.begin(), data.begin() + 16)));
}

TEST(AesCts, EveryLengthRoundTripsInPlaceAndApartWithAnIv) {
  const auto key = FromHex("000102030405060708090a0b0c0d0e0f");
  const auto iv = FromHex("f0e0d0c0b0a090807060504030201000");
  // The range starts at the smallest accepted length and takes in each possible size of the last
  // partial block several times.
  for (uint32_t n = 16; n <= 100; ++n) {
    const auto data = test::RandomBytes(n, n);
    std::vector<uint8_t> cipher(n), back(n);
    ASSERT_TRUE(AesCtsEncrypt(data.data(), cipher.data(), n, key.data(), 16, iv.data()));
    ASSERT_TRUE(AesCtsDecrypt(cipher.data(), back.data(), n, key.data(), 16, iv.data()));
    EXPECT_EQ(back, data) << n;
    std::vector<uint8_t> inPlace = data;
    ASSERT_TRUE(AesCtsEncrypt(inPlace.data(), inPlace.data(), n, key.data(), 16, iv.data()));
    // Comparing with the result made in a separate buffer shows whether the in-place run read
    // input it had already overwritten.
    EXPECT_EQ(inPlace, cipher) << n;
    ASSERT_TRUE(AesCtsDecrypt(inPlace.data(), inPlace.data(), n, key.data(), 16, iv.data()));
    EXPECT_EQ(inPlace, data) << n;
  }
}

TEST(Rc4, KnownKeystreams) {
  const std::tuple<std::string, std::string, std::string> cases[] = {
      {"Key", "Plaintext", "bbf316e8d940af0ad3"},
      {"Wiki", "pedia", "1021bf0420"},
      {"Secret", "Attack at dawn", "4543cb48deea40ac797757fb1333"},
  };
  for (const auto& [key, plain, cipher] : cases) {
    std::vector<uint8_t> out(plain.size());
    // The call takes the key and no saved state, so the keystream starts afresh for each case, and
    // the output is as long as the input.
    Rc4Crypt(reinterpret_cast<const uint8_t*>(key.data()), key.size(), reinterpret_cast<const uint8_t*>(plain.data()),
             out.data(), plain.size());
    EXPECT_EQ(ToHex(out), cipher) << key;
  }
}

}  // namespace
}  // namespace ost

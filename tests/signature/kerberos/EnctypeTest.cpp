// The encryption-type table: sizes, round trips, integrity failures, refused ciphertexts and
// string-to-key edges.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "signature/kerberos/Enctypes.h"
#include "signature/kerberos/KrbCodes.h"
#include "signature/kerberos/KrbContext.h"
#include "signature/kerberos/Md4.h"
#include "tests/support/Hex.h"

namespace ost {
namespace {

using test::ToHex;

struct EnctypeTest : ::testing::Test {
  std::unique_ptr<KrbContext> context = std::make_unique<KrbContext>();

  std::vector<uint8_t> KeyFor(int32_t etype) { return test::RandomBytes(KrbFindEnctype(etype)->keyBytes, etype); }

  std::vector<uint8_t> Encrypt(int32_t etype, const std::vector<uint8_t>& key, uint32_t usage,
                               const std::vector<uint8_t>& plain) {
    KrbData out;
    EXPECT_EQ(
        KrbEncrypt(*context, etype, KrbView(key.data(), key.size()), usage, KrbView(plain.data(), plain.size()), out),
        kKrbOk);
    return std::vector<uint8_t>(out.data, out.data + out.length);
  }

  int Decrypt(int32_t etype, const std::vector<uint8_t>& key, uint32_t usage, const std::vector<uint8_t>& cipher,
              std::vector<uint8_t>* plain = nullptr) {
    KrbData out;
    const int rc =
        KrbDecrypt(*context, etype, KrbView(key.data(), key.size()), usage, KrbView(cipher.data(), cipher.size()), out);
    if (rc == kKrbOk && plain) plain->assign(out.data, out.data + out.length);
    return rc;
  }
};

constexpr int32_t kAllEtypes[] = {3, 16, 17, 18, 23};

TEST(Enctypes, TableLookups) {
  for (int32_t e : kAllEtypes) ASSERT_NE(KrbFindEnctype(e), nullptr) << e;
  EXPECT_EQ(KrbFindEnctype(24), nullptr);
  EXPECT_EQ(KrbChecksumTypeOf(24), 0);
  const std::pair<int32_t, int32_t> checksums[] = {{3, 8}, {16, 12}, {17, 15}, {18, 16}, {23, -138}};
  for (const auto& [etype, checksum] : checksums) {
    EXPECT_EQ(KrbChecksumTypeOf(etype), checksum);
    EXPECT_EQ(KrbFindChecksumType(checksum)->etype, etype);
  }
}

TEST_F(EnctypeTest, CiphertextSizes) {
  EXPECT_EQ(Encrypt(17, KeyFor(17), 1, {0x41}).size(), 29u);  // 16 + 1 + 12, no padding
  EXPECT_EQ(Encrypt(18, KeyFor(18), 1, {}).size(), 28u);
  EXPECT_EQ(Encrypt(16, KeyFor(16), 1, {0x41}).size(), 36u);                      // 8 + 1 rounded to 16, + 20
  EXPECT_EQ(Encrypt(3, KeyFor(3), 1, std::vector<uint8_t>(9, 1)).size(), 40u);    // 24 + 9 rounded to 40
  EXPECT_EQ(Encrypt(23, KeyFor(23), 1, std::vector<uint8_t>(9, 1)).size(), 33u);  // 16 + 8 + 9
}

TEST_F(EnctypeTest, EveryEtypeRoundTripsForEveryUsageAndLength) {
  for (int32_t etype : kAllEtypes) {
    const auto key = KeyFor(etype);
    for (uint32_t usage : {1u, 2u, 3u, 7u, 8u, 11u}) {
      for (size_t n : {0u, 1u, 7u, 8u, 15u, 16u, 17u, 100u}) {
        const auto plain = test::RandomBytes(n, n * 31 + usage);
        std::vector<uint8_t> back;
        ASSERT_EQ(Decrypt(etype, key, usage, Encrypt(etype, key, usage, plain), &back), kKrbOk) << etype;
        // The block types keep their zero padding.
        ASSERT_GE(back.size(), n);
        EXPECT_EQ(std::vector<uint8_t>(back.begin(), back.begin() + n), plain) << etype << " " << usage << " " << n;
        for (size_t i = n; i < back.size(); ++i) EXPECT_EQ(back[i], 0);
      }
    }
  }
}

TEST_F(EnctypeTest, AnyFlippedByteOrAnotherUsageFailsTheIntegrityCheck) {
  for (int32_t etype : kAllEtypes) {
    const auto key = KeyFor(etype);
    const auto cipher = Encrypt(etype, key, 7, test::RandomBytes(20, 4));
    const int expected = etype == 3 ? kKrbErrIntegrity : kKrbCryptoIntegrity;
    for (size_t i = 0; i < cipher.size(); ++i) {
      auto damaged = cipher;
      damaged[i] ^= 0x01;
      EXPECT_EQ(Decrypt(etype, key, 7, damaged), expected) << etype << " byte " << i;
    }
    // DES-CBC-MD5 takes no key usage; every other type derives its keys from it.
    if (etype != 3) {
      EXPECT_EQ(Decrypt(etype, key, 11, cipher), expected) << etype;
    }
  }
}

TEST_F(EnctypeTest, Rc4ReadsTheAsReplyUsageAsTheTgsReplyUsage) {
  const auto key = KeyFor(23);
  const auto cipher = Encrypt(23, key, 3, {1, 2, 3});
  EXPECT_EQ(Decrypt(23, key, 8, cipher), kKrbOk);
  EXPECT_EQ(Decrypt(23, key, 9, cipher), kKrbOk);
  EXPECT_EQ(Decrypt(23, key, 2, cipher), kKrbCryptoIntegrity);
}

TEST_F(EnctypeTest, ShortOrMisalignedCiphertextsAreRefusedBeforeDecryption) {
  const std::pair<int32_t, size_t> refused[] = {
      {3, 16},  {3, 23},  {3, 33},  // under 24, or not whole 8-byte blocks
      {16, 27}, {16, 37},           // under 8 + 20, or its body not whole blocks
      {17, 27}, {18, 0},            // under 16 + 12
      {23, 23},                     // under 16 + 8
  };
  for (const auto& [etype, n] : refused)
    EXPECT_EQ(Decrypt(etype, KeyFor(etype), 2, std::vector<uint8_t>(n, 0x5A)), kKrbCiphertextMalformed)
        << etype << " " << n;
  // Just long enough is decrypted (and then fails its check).
  EXPECT_EQ(Decrypt(17, KeyFor(17), 2, std::vector<uint8_t>(28, 0x5A)), kKrbCryptoIntegrity);
  EXPECT_EQ(Decrypt(3, KeyFor(3), 2, std::vector<uint8_t>(24, 0x5A)), kKrbErrIntegrity);
}

TEST_F(EnctypeTest, WrongKeyLengthsAndUnknownTypes) {
  const std::vector<uint8_t> plain = {1, 2, 3};
  const auto key16 = KeyFor(17);
  KrbData out;
  EXPECT_EQ(KrbEncrypt(*context, 18, KrbView(key16.data(), 16), 1, KrbView(plain.data(), 3), out), kKrbCryptoBadKey);
  EXPECT_EQ(KrbEncrypt(*context, 24, KrbView(key16.data(), 16), 1, KrbView(plain.data(), 3), out), kKrbCryptoNoEnctype);
  const std::vector<uint8_t> big(65500, 0);
  EXPECT_EQ(KrbEncrypt(*context, 17, KrbView(key16.data(), 16), 1, KrbView(big.data(), big.size()), out),
            kKrbEncryptBoundTooLarge);
  EXPECT_EQ(KrbDecrypt(*context, 17, KrbView(key16.data(), 16), 1, KrbView(big.data(), big.size()), out),
            kKrbDecryptBoundTooLarge);
}

TEST_F(EnctypeTest, ChecksumsHaveTheirSizesAndDependOnKeyAndUsage) {
  const std::pair<int32_t, size_t> sizes[] = {{8, 24}, {12, 20}, {15, 12}, {16, 12}, {-138, 16}};
  const auto data = test::RandomBytes(40, 2);
  for (const auto& [type, size] : sizes) {
    const int32_t etype = KrbFindChecksumType(type)->etype;
    const auto key = KeyFor(etype);
    uint8_t a[24], b[24];
    KrbData ca = KrbBuffer(a, sizeof a), cb = KrbBuffer(b, sizeof b);
    ASSERT_EQ(KrbMakeChecksum(*context, type, KrbView(key.data(), key.size()), 6, KrbView(data.data(), 40), ca),
              kKrbOk);
    EXPECT_EQ(ca.length, size) << type;
    ASSERT_EQ(KrbMakeChecksum(*context, type, KrbView(key.data(), key.size()), 10, KrbView(data.data(), 40), cb),
              kKrbOk);
    if (type != 8) {  // RSA-MD5-DES takes no key usage
      EXPECT_NE(ToHex(a, ca.length), ToHex(b, cb.length)) << type;
    }
    KrbData small = KrbBuffer(a, size - 1);
    EXPECT_NE(KrbMakeChecksum(*context, type, KrbView(key.data(), key.size()), 6, KrbView(data.data(), 40), small),
              kKrbOk)
        << type;
  }
  uint8_t c[24];
  KrbData out = KrbBuffer(c, sizeof c);
  EXPECT_EQ(KrbMakeChecksum(*context, 99, KrbView(c, 16), 6, KrbView(data.data(), 40), out), kKrbCryptoNoEnctype);
}

TEST_F(EnctypeTest, StringToKeyPreconditions) {
  uint8_t key[32];
  KrbData small = KrbBuffer(key, 16), none{};
  const KrbData password = KrbView("password", 8), salt = KrbView("EXAMPLE.COMuser", 15);
  EXPECT_EQ(KrbStringToKeyAes(*context, 18, password, salt, small), kKrbS2kOutputTooSmall);
  EXPECT_EQ(KrbStringToKeyAes(*context, 23, password, salt, small), kKrbS2kBadEtype);
  EXPECT_EQ(KrbStringToKeyAes(*context, 17, password, salt, none), kKrbS2kNoOutput);
  EXPECT_EQ(KrbStringToKeyAes(*context, 17, password, salt, small), kKrbOk);
  EXPECT_EQ(small.length, 16);
}

// RC4-HMAC keys are MD4 over UTF-16LE: the well-known key of "password"; a character outside
// Latin-1 counts as its UTF-16 unit, not as a code-page byte widened.
TEST(StringToKeyRc4, Md4OverUtf16) {
  uint8_t key[16];
  KrbData k = KrbBuffer(key, sizeof key);
  ASSERT_EQ(KrbStringToKeyRc4(u"password", k), kKrbOk);
  EXPECT_EQ(ToHex(key, 16), "8846f7eaee8fb117ad06bdd830b7586c");
  ASSERT_EQ(KrbStringToKeyRc4(u"\u20AC", k), kKrbOk);
  const uint8_t euro[2] = {0xAC, 0x20};
  EXPECT_EQ(ToHex(key, 16), ToHex(Md4Digest(euro, 2)));
  KrbData small = KrbBuffer(key, 15);
  EXPECT_EQ(KrbStringToKeyRc4(u"password", small), kKrbCryptoOutputTooSmall);
}

}  // namespace
}  // namespace ost

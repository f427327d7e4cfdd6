// n-fold, DR and DK, the triple-DES random-to-key and PBKDF2 against RFC 3961 appendix A,
// RFC 3962 appendix B and RFC 6070, with openssl and Python as independent judges.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "signature/kerberos/Enctypes.h"
#include "signature/kerberos/KeyDerivation.h"
#include "signature/kerberos/KrbCodes.h"
#include "tests/support/Hex.h"
#include "tests/support/ToolRun.h"

namespace ost {
namespace {

using test::BytesOf;
using test::FromHex;
using test::ToHex;

// Runs NFold and returns the result as hex, so a vector can be compared as one string. Lengths are
// in bytes. The status check is an EXPECT because gtest's ASSERT macros only compile in functions
// returning void; after a failure the caller still gets a string of outBytes bytes and the
// comparison runs too.
std::string Fold(const std::vector<uint8_t>& in, uint32_t outBytes) {
  std::vector<uint8_t> out(outBytes);
  EXPECT_EQ(NFold(static_cast<uint32_t>(in.size()), in.data(), outBytes, out.data()), kKrbOk);
  return ToHex(out);
}

TEST(NFold, Rfc3961Vectors) {
  // Each row is input text, output length in bytes and folded hex. The "kerberos" rows show the
  // method: 8 bytes out is the input itself, 16 appends a copy rotated right by 13 bits (7b9b...),
  // and 32 holds four copies, still without any addition. At 21 bytes the lengths only meet at
  // 168, so 21 rotated copies are summed in eight chunks with end-around carry.
  const std::tuple<std::string, uint32_t, std::string> cases[] = {
      {"012345", 8, "be072631276b1955"},
      {"password", 7, "78a07b6caf85fa"},
      {"Rough Consensus, and Running Code", 8, "bb6ed30870b7f0e0"},
      {"password", 21, "59429585e66c284b061919421d2cd1ba90a53a4477"},
      {"MASSACHVSETTS INSTITVTE OF TECHNOLOGY", 24, "db3b0d8f0b061e603282b308a50841229ad798fab9540c1b"},
      {"Q", 21, "518a54a215a8452a518a54a215a8452a518a54a215"},
      {"ba", 21, "fb25d531ae8974499f52fd92ea9857c4ba24cf297e"},
      {"kerberos", 8, "6b65726265726f73"},
      {"kerberos", 16, "6b65726265726f737b9b5b2b93132b93"},
      {"kerberos", 21, "8372c236344e5f1550cd0747e15d62ca7a5a3bcea4"},
      {"kerberos", 32, "6b65726265726f737b9b5b2b93132b935c9bdcdad95c9899c4cae4dee6d6cae4"},
  };
  for (const auto& [text, bytes, folded] : cases) EXPECT_EQ(Fold(BytesOf(text), bytes), folded) << text << " " << bytes;
}

TEST(NFold, LengthLimits) {
  // 65 bytes on both sides, so the calls one past the limit still have real memory behind the
  // lengths they name.
  const auto in = test::RandomBytes(65, 3);
  uint8_t out[65];
  // 64 bytes is the largest length accepted, for input and output alike; one more on either side
  // gives the same error code.
  EXPECT_EQ(NFold(64, in.data(), 64, out), kKrbOk);
  EXPECT_EQ(NFold(65, in.data(), 16, out), kKrbNFoldTooLong);
  EXPECT_EQ(NFold(16, in.data(), 65, out), kKrbNFoldTooLong);
  // A zero length on either side is an error of its own, not an empty result.
  EXPECT_EQ(NFold(0, in.data(), 16, out), kKrbNFoldEmpty);
  EXPECT_EQ(NFold(16, in.data(), 0, out), kKrbNFoldEmpty);
  // Folding to its own length gives the input back.
  EXPECT_EQ(Fold(std::vector<uint8_t>(in.begin(), in.begin() + 8), 8), ToHex(in.data(), 8));
}

// Looks up an enctype's table entry for the derivation calls. The etype must be one that
// KrbFindEnctype has an entry for, because the pointer is dereferenced at once.
const KrbEnctype& Row(int32_t etype) { return *KrbFindEnctype(etype); }

TEST(DeriveKey, Rfc3961TripleDesVectors) {
  // All hex. dr is the 21 bytes that DeriveRandom gives, dk the 24-byte key that DeriveKey makes
  // by spreading those same bytes over three DES keys with parity. Keeping both tells a fault in
  // the encryption chain from one in the random-to-key step.
  struct Case {
    const char* key;
    const char* constant;
    const char* dr;
    const char* dk;
  };
  const Case cases[] = {
      {"dce06b1f64c857a11c3db57c51899b2cc1791008ce973b92", "0000000155", "935079d14490a75c3093c4a6e8c3b049c71e6ee705",
       "925179d04591a79b5d3192c4a7e9c289b049c71f6ee604cd"},
      {"5e13d31c70ef765746578531cb51c15bf11ca82c97cee9f2", "00000001aa", "9f58e5a047d894101c469845d67ae3c5249ed812f2",
       "9e58e5a146d9942a101c469845d67a20e3c4259ed913f207"},
      {"98e6fd8a04a4b6859b75a176540b9752bad3ecd610a252bc", "0000000155", "12fff90c773f956d13fc2ca0d0840349dbd39908eb",
       "13fef80d763e94ec6d13fd2ca1d085070249dad39808eabf"},
      {"d3f8298ccb166438dcb9b93ee5a7629286a491f838f802fb", "6b65726265726f73",
       "2270db565d2a3d64cfbfdc5305d4f778a6de42d9da", "2370da575d2a3da864cebfdc5204d56df779a7df43d9da43"},
  };
  const KrbEnctype& des3 = Row(kEtypeDes3CbcSha1Kd);
  for (const Case& c : cases) {
    const auto key = FromHex(c.key), constant = FromHex(c.constant);
    // The random buffer is larger than the 21 bytes expected. KrbBuffer passes the capacity in as
    // the length, and the call replaces it with the number of bytes written, so r.length and
    // k.length below are results.
    uint8_t random[32], derived[24];
    KrbData r = KrbBuffer(random, sizeof random), k = KrbBuffer(derived, sizeof derived);
    ASSERT_EQ(DeriveRandom(des3, KrbView(key.data(), key.size()), KrbView(constant.data(), constant.size()), r),
              kKrbOk);
    EXPECT_EQ(ToHex(random, r.length), c.dr) << c.key;
    // The argument order differs from DeriveRandom: here the output comes before the constant.
    ASSERT_EQ(DeriveKey(des3, KrbView(key.data(), key.size()), k, KrbView(constant.data(), constant.size())), kKrbOk);
    EXPECT_EQ(ToHex(derived, k.length), c.dk) << c.key;
  }
}

TEST(DeriveKey, OutputOneByteShortIsRefusedUntouched) {
  const auto key = test::RandomBytes(16, 5);
  uint8_t out[16];
  // A known fill makes any written byte visible after the refusal.
  std::memset(out, 0xCC, sizeof out);
  // Claims 15 bytes of a 16-byte array: one too few for an AES-128 key, while a write past the
  // claimed end would still land inside the array, where the last check sees it.
  KrbData k = KrbBuffer(out, 15);
  EXPECT_EQ(DeriveKey(Row(kEtypeAes128CtsHmacSha1), KrbView(key.data(), 16), k, KrbView("kerberos", 8)),
            kKrbDeriveOutputTooSmall);
  // Sixteen bytes of 0xCC print as 32 digits 'c'; a partly written key would change some of them.
  EXPECT_EQ(ToHex(out, 16), std::string(32, 'c'));
}

TEST(Des3RandomToKey, OddParityAndTheInputReadsBack) {
  const auto in = test::RandomBytes(21, 9);
  uint8_t out[24];
  KrbData k = KrbBuffer(out, sizeof out);
  ASSERT_EQ(Des3RandomToKey(Row(16), KrbView(in.data(), 21), k), kKrbOk);
  ASSERT_EQ(k.length, 24);
  // DES keeps a parity bit in the lowest bit of each key byte, so that every byte has an odd
  // number of ones.
  for (uint8_t b : out) EXPECT_EQ(__builtin_popcount(b) % 2, 1);
  // Undoes the spreading. Seven input bytes become eight: each keeps its upper seven bits, and its
  // lowest bit moves to bit i + 1 of the eighth byte. With 93 50 79 d1 44 90 a7 from the first
  // vector above, the lowest bits 1 0 1 1 0 0 1 fill bits 1 to 7 of the eighth byte, which with
  // parity is 9b; 93 itself becomes 92.
  for (int g = 0; g < 3; ++g)
    for (int i = 0; i < 7; ++i)
      EXPECT_EQ((out[8 * g + i] & 0xFE) | ((out[8 * g + 7] >> (i + 1)) & 1), in[7 * g + i]) << g << " " << i;
  KrbData small = KrbBuffer(out, 23);
  EXPECT_EQ(Des3RandomToKey(Row(16), KrbView(in.data(), 21), small), kKrbDes3RandomOutputTooSmall);
  // k still has length 24 from the successful call, so the output has room and only the 20-byte
  // input can be the reason for the refusal.
  EXPECT_EQ(Des3RandomToKey(Row(16), KrbView(in.data(), 20), k), kKrbDes3RandomInputLength);
}

// Runs PBKDF2 with a fresh scratch and returns length bytes as hex. Password and salt go in by
// pointer and size, so embedded zero bytes count. It expects success, so tests of refused input
// must call Pbkdf2HmacSha1 directly.
std::string Pbkdf2(const std::string& password, const std::string& salt, uint32_t iterations, uint32_t length) {
  auto scratch = std::make_unique<Pbkdf2Scratch>();
  std::vector<uint8_t> out(length);
  EXPECT_EQ(Pbkdf2HmacSha1(*scratch, reinterpret_cast<const uint8_t*>(password.data()),
                           static_cast<uint32_t>(password.size()), reinterpret_cast<const uint8_t*>(salt.data()),
                           static_cast<uint32_t>(salt.size()), iterations, length, out.data()),
            kKrbOk);
  return ToHex(out);
}

TEST(Pbkdf2, Rfc6070Vectors) {
  EXPECT_EQ(Pbkdf2("password", "salt", 1, 20), "0c0420aeb2698345cf5eac70bf2d83c965ad8ee6");
  EXPECT_EQ(Pbkdf2("password", "salt", 2, 20), "ea600e44311f192490414fa62d3027f05da0c066");
  EXPECT_EQ(Pbkdf2("password", "salt", 4096, 20), "4b26e5f19ecd8cad1b1bff6b7839d8b12183b633");
  // 25 bytes need a full 20-byte SHA-1 block and five bytes of a second one.
  EXPECT_EQ(Pbkdf2("passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096, 25),
            "3d2eec4fe41c849b80c8d83662c0e44a8b291a964cf2f07038");
  // The explicit lengths keep the zero bytes; built from the literals alone, the strings would end
  // at "pass" and "sa".
  EXPECT_EQ(Pbkdf2(std::string("pass\0word", 9), std::string("sa\0lt", 5), 4096, 16),
            "56fa6aa75548099dcc37d7f03425e0c3");
  // A count of 0 is one HMAC per block, as 1 is.
  EXPECT_EQ(Pbkdf2("password", "salt", 0, 20), Pbkdf2("password", "salt", 1, 20));
}

// Python's hashlib judges: the longest salt (a KDC may name one), a partial second block, and a
// password longer than the HMAC block (hashed first) over a few iteration counts.
TEST(Pbkdf2, AgreesWithPythonAtTheSaltLimitAndForLongPasswords) {
  // The password is pasted into a Python bytes literal, so it must hold no quote, backslash or
  // non-ASCII character. The salt is given by length only and is made of 's' on both sides.
  struct Case {
    std::string password;
    size_t saltLength;
    uint32_t iterations;
    uint32_t length;
  };
  // 1024 is the longest salt accepted. A salt of 124 bytes plus the 4-byte block number makes 128,
  // exactly two SHA-1 blocks. Passwords of 65 and 200 bytes exceed the 64-byte HMAC block and are
  // hashed first, while 64 still fits as it is.
  const Case cases[] = {{"pw", 1024, 3, 32},
                        {"pw", 124, 3, 32},
                        {std::string(65, 'p'), 17, 4096, 32},
                        {std::string(200, 'q'), 0, 2, 16},
                        {std::string(64, 'r'), 5, 1, 20}};
  for (const Case& c : cases) {
    const auto run =
        test::RunCommand("/usr/bin/python3 -c " +
                         test::ShellQuote("import hashlib\nprint(hashlib.pbkdf2_hmac('sha1', b'" + c.password +
                                          "', b's'*" + std::to_string(c.saltLength) + ", " +
                                          std::to_string(c.iterations) + ", " + std::to_string(c.length) + ").hex())"));
    // Without a result from Python there is nothing to compare with, so the test stops here.
    ASSERT_EQ(run.status, 0);
    // Python's print ends its output with a newline, hence the one added to our side.
    EXPECT_EQ(Pbkdf2(c.password, std::string(c.saltLength, 's'), c.iterations, c.length) + "\n", run.output)
        << c.password.size() << " " << c.saltLength;
  }
  auto scratch = std::make_unique<Pbkdf2Scratch>();
  uint8_t out[32];
  const std::string salt1025(1025, 's');
  EXPECT_EQ(Pbkdf2HmacSha1(*scratch, reinterpret_cast<const uint8_t*>("pw"), 2,
                           reinterpret_cast<const uint8_t*>(salt1025.data()), 1025, 3, 32, out),
            kKrbPbkdf2SaltTooLong);
}

// RFC 3962 appendix B: PBKDF2 outputs and the AES keys DK(..., "kerberos") makes of them.
TEST(StringToKeyAes, Rfc3962Vectors) {
  struct Case {
    std::string password;
    std::string salt;
    uint32_t iterations;
    const char* pbkdf2;  // 32 bytes; the AES-128 case takes the first 16
    const char* key128;
    const char* key256;
  };
  // One password fills the HMAC block exactly, the other is one byte longer and so is hashed
  // first.
  const std::string x64(64, 'X'), x65(65, 'X');
  const Case cases[] = {
      {"password", "ATHENA.MIT.EDUraeburn", 1, "cdefcec8b7ca664b982e2e6156cd7b5f59d2c8fa840bb61e6a2c16e417bd1f24",
       "42263c6e89f4fc28b8df68ee09799f15", "fe697b52bc0d3ce14432ba036a92e65bbb52280990a2fa27883998d72af30161"},
      {"password", "ATHENA.MIT.EDUraeburn", 2, "01d477128c2f645847d71a3923472f251a621476bf89e470cbbb31f6cf36d338",
       "c651bf29e2300ac27fa469d693bdda13", "a2e16d16b36069c135d5e9d2e25f896102685618b95914b467c67622225824ff"},
      {"password", "ATHENA.MIT.EDUraeburn", 1200, "5c0c5e3150dfdaefbb3836c26bc9cbab7c32bb7a0b2f3feb57b8d52752fa04d3",
       "4c01cd46d632d01e6dbe230a01ed642a", "55a6ac740ad17b4846941051e1e8b0a7548d93b0ab30a8bc3ff16280382b8c2a"},
      {"password", std::string("\x12\x34\x56\x78\x78\x56\x34\x12", 8), 5,
       "d1daa78615f287e6a1c8b120d7062a493f98d203e6be49a6adf4fa574b6e64ee", "e9b23d52273747dd5c35cb55be619d8e",
       "97a4e786be20d81a382d5ebc96d5909cabcdadc87ca48f574504159f16c36e31"},
      {x64, "pass phrase equals block size", 1200, "139c30c0966bc32ba55fdbf212530ac9c5ec59f1a452f5cc9ad940fea0598ed1",
       "59d1bb789a828b1aa54ef9c2883f69ed", "89adee3608db8bc71f1bfbfe459486b05618b70cbae22092534e56c553ba4b34"},
      {x65, "pass phrase exceeds block size", 1200, "9ccad6d468770cd51b10e6a68721be611a8b4d282601db3b36be9246915ec82a",
       "cb8005dc5f90179a7f02104c0018751d", "d78c5c9cb872a8c9dad4697f0bb5b2d21496c82beb2caeda2112fceea057401b"},
      {"\xf0\x9d\x84\x9e", "EXAMPLE.COMpianist", 50, "6b9cf26d45455a43a5b8bb276a403b39e7fe37a0c41e02c281ff3069e1e94f52",
       "f149c1f2e154a73452d43e7fe62a56e5", "4b6d9839f84406df1f09cc166db4b83c571848b784a3d6bdc346589a3e393f9e"},
  };
  for (const Case& c : cases) {
    for (int32_t etype : {kEtypeAes128CtsHmacSha1, kEtypeAes256CtsHmacSha1}) {
      const uint32_t n = etype == kEtypeAes128CtsHmacSha1 ? 16 : 32;
      const std::string tkey = Pbkdf2(c.password, c.salt, c.iterations, n);
      // Two hex digits per byte: AES-128 compares the first 32 digits, AES-256 all 64. The shorter
      // output is a prefix of the longer because PBKDF2 computes its blocks independently of the
      // length asked for.
      EXPECT_EQ(tkey, std::string(c.pbkdf2).substr(0, 2 * n)) << c.salt << " " << c.iterations;
      const auto t = FromHex(tkey);
      uint8_t key[32];
      KrbData k = KrbBuffer(key, sizeof key);
      // The key is derived from our own PBKDF2 output, not the table's, so this covers the whole
      // path from password to key. The length 8 leaves out the literal's terminating zero.
      ASSERT_EQ(DeriveKey(Row(etype), KrbView(t.data(), n), k, KrbView("kerberos", 8)), kKrbOk);
      EXPECT_EQ(ToHex(key, k.length), n == 16 ? c.key128 : c.key256) << c.salt << " " << c.iterations;
    }
  }
}

}  // namespace
}  // namespace ost

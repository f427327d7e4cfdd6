#include "signature/kerberos/Enctypes.h"

#include <cstring>

#include "foundation/ByteOrder.h"
#include "foundation/Hmac.h"
#include "foundation/Md5.h"
#include "foundation/Wipe.h"
#include "platform/TextCodec.h"
#include "signature/kerberos/Aes.h"
#include "signature/kerberos/Des.h"
#include "signature/kerberos/KeyDerivation.h"
#include "signature/kerberos/KrbCodes.h"
#include "signature/kerberos/KrbContext.h"
#include "signature/kerberos/KrbRandom.h"
#include "signature/kerberos/Md4.h"
#include "signature/kerberos/Rc4.h"

namespace ost {
namespace {

constexpr uint8_t kZeroIv[16] = {};

// Equality of two byte runs in a time that does not depend on where they differ.
bool SameBytes(const uint8_t* a, const uint8_t* b, size_t n) {
  uint8_t diff = 0;
  for (size_t i = 0; i < n; ++i) diff |= a[i] ^ b[i];
  return diff == 0;
}

// A key held on the stack for the length of one operation, wiped when it goes.
struct StackKey {
  uint8_t bytes[32];
  KrbData data = KrbBuffer(bytes, sizeof bytes);
  ~StackKey() { SecureZero(bytes, sizeof bytes); }
};

// A ciphertext the row's operations cannot take: shorter than its confounder and integrity
// checksum (8 + 16 for DES-CBC-MD5 and RC4-HMAC), or not whole cipher blocks.
bool CiphertextFits(const KrbEnctype& row, uint32_t length) {
  const bool md5Integrity = row.etype == kEtypeDesCbcMd5 || row.etype == kEtypeRc4Hmac;
  const uint32_t least = md5Integrity ? 24u : uint32_t{row.confounderBytes} + row.checksumBytes;
  if (length < least) return false;
  if (row.etype == kEtypeDesCbcMd5) return length % 8 == 0;
  if (row.etype == kEtypeDes3CbcSha1Kd) return (length - row.checksumBytes) % 8 == 0;
  return true;
}

// --- Raw cipher modes with a zero IV -----------------------------------------------------------

bool Des3Encrypt(const KrbData& key, const uint8_t* in, uint8_t* out, uint32_t length) {
  if (key.length != 24) return false;
  Des3CbcEncrypt(in, out, length, key.data, kZeroIv);
  return true;
}
bool Des3Decrypt(const KrbData& key, const uint8_t* in, uint8_t* out, uint32_t length) {
  if (key.length != 24) return false;
  Des3CbcDecrypt(in, out, length, key.data, kZeroIv);
  return true;
}
bool AesCtsEncryptData(const KrbData& key, const uint8_t* in, uint8_t* out, uint32_t length) {
  return AesCtsEncrypt(in, out, length, key.data, key.length, kZeroIv);
}
bool AesCtsDecryptData(const KrbData& key, const uint8_t* in, uint8_t* out, uint32_t length) {
  return AesCtsDecrypt(in, out, length, key.data, key.length, kZeroIv);
}

// --- Simplified profile (RFC 3961 section 5.3) -------------------------------------------------

// DK(key, usage || tail): the working keys Kc (0x99), Ke (0xAA) and Ki (0x55).
int UsageKey(const KrbEnctype& row, const KrbData& key, uint32_t usage, uint8_t tail, KrbData& out) {
  uint8_t constant[5];
  StoreBE32(constant, usage);
  constant[4] = tail;
  return DeriveKey(row, key, out, KrbView(constant, 5)) == kKrbOk ? kKrbOk : kKrbCryptoBadKey;
}

int SimplifiedEncrypt(const KrbEnctype& row, const KrbData& key, uint32_t usage, const KrbData& in, KrbData& out) {
  if (key.length != row.keyBytes) return kKrbCryptoBadKey;
  const uint32_t c = row.confounderBytes, h = row.checksumBytes, unit = row.paddingUnit;
  const uint32_t padded = (c + in.length + unit - 1) / unit * unit;
  if (out.capacity < padded + h) return kKrbSimplifiedOutputTooSmall;
  if (in.length > 0) std::memmove(out.data + c, in.data, in.length);
  std::memset(out.data + c + in.length, 0, padded - c - in.length);
  if (!KrbRandomBytes(out.data, c)) return kKrbSimplifiedNoRandom;
  StackKey ki, ke;
  if (UsageKey(row, key, usage, 0x55, ki.data) != kKrbOk || UsageKey(row, key, usage, 0xAA, ke.data) != kKrbOk)
    return kKrbCryptoBadKey;
  Sha1Value mac = HmacSha1(ki.data.data, ki.data.length, out.data, padded);
  std::memcpy(out.data + padded, mac.data(), h);
  SecureZero(mac.data(), mac.size());
  if (!row.rawEncrypt(ke.data, out.data, out.data, padded)) return kKrbCryptoBadKey;
  out.length = static_cast<uint16_t>(padded + h);
  return kKrbOk;
}

int SimplifiedDecrypt(const KrbEnctype& row, const KrbData& key, uint32_t usage, const KrbData& in, KrbData& out) {
  if (key.length != row.keyBytes) return kKrbCryptoBadKey;
  if (!CiphertextFits(row, in.length)) return kKrbCiphertextMalformed;
  const uint32_t c = row.confounderBytes, h = row.checksumBytes;
  if (out.capacity < in.length) return kKrbSimplifiedDecryptOutputTooSmall;
  const uint32_t body = in.length - h;
  StackKey ki, ke;
  if (UsageKey(row, key, usage, 0x55, ki.data) != kKrbOk || UsageKey(row, key, usage, 0xAA, ke.data) != kKrbOk)
    return kKrbCryptoBadKey;
  if (!row.rawDecrypt(ke.data, in.data, out.data, body)) return kKrbCryptoBadKey;
  Sha1Value mac = HmacSha1(ki.data.data, ki.data.length, out.data, body);
  const bool same = SameBytes(mac.data(), in.data + body, h);
  SecureZero(mac.data(), mac.size());
  if (!same) return kKrbCryptoIntegrity;
  out.data += c;
  out.length = static_cast<uint16_t>(body - c);
  out.capacity = static_cast<uint16_t>(out.capacity - c);
  return kKrbOk;
}

int SimplifiedChecksum(const KrbEnctype& row, const KrbData& key, uint32_t usage, const KrbData& in, KrbData& out) {
  if (key.length != row.keyBytes) return kKrbCryptoBadKey;
  if (out.capacity < row.checksumBytes) return kKrbSimplifiedChecksumOutputTooSmall;
  StackKey kc;
  if (UsageKey(row, key, usage, 0x99, kc.data) != kKrbOk) return kKrbCryptoBadKey;
  Sha1Value mac = HmacSha1(kc.data.data, kc.data.length, in.data, in.length);
  std::memcpy(out.data, mac.data(), row.checksumBytes);
  SecureZero(mac.data(), mac.size());
  out.length = row.checksumBytes;
  return kKrbOk;
}

// --- DES-CBC-MD5 and RSA-MD5-DES (RFC 3961 sections 6.2.1 and 6.2.5) --------------------------

int DesCbcMd5Encrypt(const KrbEnctype&, const KrbData& key, uint32_t, const KrbData& in, KrbData& out) {
  if (key.length != 8) return kKrbCryptoBadKey;
  const uint32_t b = (24 + in.length + 7) / 8 * 8;
  if (out.capacity < b) return kKrbDesMd5OutputTooSmall;
  if (in.length > 0) std::memmove(out.data + 24, in.data, in.length);
  std::memset(out.data + 8, 0, 16);
  std::memset(out.data + 24 + in.length, 0, b - 24 - in.length);
  if (!KrbRandomBytes(out.data, 8)) return kKrbDesMd5NoRandom;
  const Md5Value digest = Md5Digest(out.data, b);
  std::memcpy(out.data + 8, digest.data(), 16);
  DesCbcEncrypt(out.data, out.data, b, key.data, kZeroIv);
  out.length = static_cast<uint16_t>(b);
  return kKrbOk;
}

int DesCbcMd5Decrypt(const KrbEnctype& row, const KrbData& key, uint32_t, const KrbData& in, KrbData& out) {
  if (key.length != 8) return kKrbCryptoBadKey;
  if (!CiphertextFits(row, in.length)) return kKrbCiphertextMalformed;
  if (out.capacity < in.length) return kKrbDesMd5DecryptOutputTooSmall;
  DesCbcDecrypt(in.data, out.data, in.length, key.data, kZeroIv);
  uint8_t stored[16];
  std::memcpy(stored, out.data + 8, 16);
  std::memset(out.data + 8, 0, 16);
  const Md5Value digest = Md5Digest(out.data, in.length);
  if (!SameBytes(stored, digest.data(), 16)) return kKrbErrIntegrity;
  out.data += 24;
  out.length = static_cast<uint16_t>(in.length - 24);
  out.capacity = static_cast<uint16_t>(out.capacity - 24);
  return kKrbOk;
}

int RsaMd5DesChecksum(const KrbEnctype&, const KrbData& key, uint32_t, const KrbData& in, KrbData& out) {
  if (out.capacity < 24) return kKrbRsaMd5DesOutputTooSmall;
  if (key.length != 8) return kKrbCryptoBadKey;
  uint8_t block[24];
  if (!KrbRandomBytes(block, 8)) return kKrbRsaMd5DesNoRandom;
  Md5Context md5;
  Md5Init(md5);
  Md5Update(md5, block, 8);
  Md5UpdateAll(md5, in.data, in.length);
  Md5Final(std::span<uint8_t, 16>(block + 8, 16), md5);
  uint8_t variant[8];
  for (int i = 0; i < 8; ++i) variant[i] = key.data[i] ^ 0xF0;
  DesCbcEncrypt(block, out.data, 24, variant, kZeroIv);
  SecureZero(variant, sizeof variant);
  out.length = 24;
  return kKrbOk;
}

// --- RC4-HMAC (RFC 4757) -----------------------------------------------------------------------

// The key usage as RC4-HMAC numbers it (the AS-REP part, 3, is read as 8 like the TGS-REP part),
// little-endian.
void Rc4HmacUsage(uint32_t usage, uint8_t t[4]) { StoreLE32(t, usage == 3 || usage == 9 ? 8 : usage); }

// Confounder bytes: 20 random bytes put through HMAC-SHA1 as a PRF over a fixed value.
bool Rc4HmacConfounder(uint8_t confounder[8]) {
  static constexpr uint8_t kPrfInput[20] = {'r', 'c', '4', '-', 'h', 'm', 'a', 'c', ' ', 'c',
                                            'o', 'n', 'f', 'o', 'u', 'n', 'd', 'e', 'r', 0};
  uint8_t seed[20];
  if (!KrbRandomBytes(seed, sizeof seed)) return false;
  Sha1Value prf = HmacSha1(seed, sizeof seed, kPrfInput, sizeof kPrfInput);
  std::memcpy(confounder, prf.data(), 8);
  SecureZero(seed, sizeof seed);
  SecureZero(prf.data(), prf.size());
  return true;
}

int Rc4HmacEncrypt(const KrbEnctype&, const KrbData& key, uint32_t usage, const KrbData& in, KrbData& out) {
  if (key.length != 16) return kKrbCryptoBadKey;
  if (out.capacity < in.length + 24u) return kKrbCryptoOutputTooSmall;
  uint8_t t[4];
  Rc4HmacUsage(usage, t);
  Md5Value k1 = HmacMd5(key.data, key.length, t, 4);
  // Layout: checksum (16), confounder (8), plaintext; the checksum covers the last two.
  if (in.length > 0) std::memmove(out.data + 24, in.data, in.length);
  if (!Rc4HmacConfounder(out.data + 16)) return kKrbSimplifiedNoRandom;
  const Md5Value checksum = HmacMd5(k1.data(), k1.size(), out.data + 16, in.length + 8u);
  std::memcpy(out.data, checksum.data(), 16);
  Md5Value k3 = HmacMd5(k1.data(), k1.size(), checksum.data(), checksum.size());
  Rc4Crypt(k3.data(), k3.size(), out.data + 16, out.data + 16, in.length + 8u);
  SecureZero(k1.data(), k1.size());
  SecureZero(k3.data(), k3.size());
  out.length = static_cast<uint16_t>(in.length + 24u);
  return kKrbOk;
}

int Rc4HmacDecrypt(const KrbEnctype& row, const KrbData& key, uint32_t usage, const KrbData& in, KrbData& out) {
  if (key.length != 16) return kKrbCryptoBadKey;
  if (!CiphertextFits(row, in.length)) return kKrbCiphertextMalformed;
  if (out.capacity < in.length - 16u) return kKrbCryptoOutputTooSmall;
  uint8_t t[4];
  Rc4HmacUsage(usage, t);
  Md5Value k1 = HmacMd5(key.data, key.length, t, 4);
  Md5Value k3 = HmacMd5(k1.data(), k1.size(), in.data, 16);
  const uint32_t n = in.length - 16u;
  Rc4Crypt(k3.data(), k3.size(), in.data + 16, out.data, n);
  const Md5Value checksum = HmacMd5(k1.data(), k1.size(), out.data, n);
  SecureZero(k1.data(), k1.size());
  SecureZero(k3.data(), k3.size());
  if (!SameBytes(checksum.data(), in.data, 16)) return kKrbCryptoIntegrity;
  out.data += 8;
  out.length = static_cast<uint16_t>(n - 8);
  out.capacity = static_cast<uint16_t>(out.capacity - 8);
  return kKrbOk;
}

int HmacMd5Checksum(const KrbEnctype&, const KrbData& key, uint32_t usage, const KrbData& in, KrbData& out) {
  if (key.length != 16) return kKrbCryptoBadKey;
  if (out.capacity < 16) return kKrbCryptoOutputTooSmall;
  static constexpr char kSignatureKey[] = "signaturekey";  // with its terminating zero: 13 bytes
  Md5Value ksign = HmacMd5(key.data, key.length, kSignatureKey, sizeof kSignatureKey);
  uint8_t t[4];
  Rc4HmacUsage(usage, t);
  Md5Context md5;
  Md5Init(md5);
  Md5Update(md5, t, 4);
  Md5UpdateAll(md5, in.data, in.length);
  Md5Value inner;
  Md5Final(inner, md5);
  const Md5Value mac = HmacMd5(ksign.data(), ksign.size(), inner.data(), inner.size());
  std::memcpy(out.data, mac.data(), 16);
  SecureZero(ksign.data(), ksign.size());
  out.length = 16;
  return kKrbOk;
}

constexpr KrbEnctype kEnctypes[] = {
    {kEtypeDesCbcMd5, "des-cbc-md5", kChecksumRsaMd5Des, 8, 8, 8, 24, 32, 0, 0, DesCbcMd5Encrypt, DesCbcMd5Decrypt,
     RsaMd5DesChecksum, nullptr, nullptr, nullptr},
    {kEtypeDes3CbcSha1Kd, "des3-cbc-sha1-kd", kChecksumHmacSha1Des3Kd, 24, 8, 8, 20, 64, 8, 21, SimplifiedEncrypt,
     SimplifiedDecrypt, SimplifiedChecksum, Des3Encrypt, Des3Decrypt, Des3RandomToKey},
    {kEtypeAes128CtsHmacSha1, "aes128-cts-hmac-sha1-96", kChecksumHmacSha1Aes128, 16, 16, 1, 12, 72, 16, 0,
     SimplifiedEncrypt, SimplifiedDecrypt, SimplifiedChecksum, AesCtsEncryptData, AesCtsDecryptData, AesRandomToKey},
    {kEtypeAes256CtsHmacSha1, "aes256-cts-hmac-sha1-96", kChecksumHmacSha1Aes256, 32, 16, 1, 12, 72, 16, 0,
     SimplifiedEncrypt, SimplifiedDecrypt, SimplifiedChecksum, AesCtsEncryptData, AesCtsDecryptData, AesRandomToKey},
    {kEtypeRc4Hmac, "rc4-hmac", kChecksumHmacMd5, 16, 8, 1, 16, 56, 0, 0, Rc4HmacEncrypt, Rc4HmacDecrypt,
     HmacMd5Checksum, nullptr, nullptr, nullptr},
};

}  // namespace

int AesRandomToKey(const KrbEnctype& row, const KrbData& in, KrbData& out) {
  const bool is128 = row.keyBytes == 16;
  if (out.length != row.keyBytes) return is128 ? kKrbAes128OutputLength : kKrbAes256OutputLength;
  if (in.length != row.keyBytes) return is128 ? kKrbAes128InputLength : kKrbAes256InputLength;
  std::memcpy(out.data, in.data, in.length);
  return kKrbOk;
}

const KrbEnctype* KrbFindEnctype(int32_t etype) {
  for (const KrbEnctype& row : kEnctypes)
    if (row.etype == etype) return &row;
  return nullptr;
}

const KrbEnctype* KrbFindChecksumType(int32_t checksumType) {
  for (const KrbEnctype& row : kEnctypes)
    if (row.checksumType == checksumType) return &row;
  return nullptr;
}

int32_t KrbChecksumTypeOf(int32_t etype) {
  const KrbEnctype* row = KrbFindEnctype(etype);
  return row ? row->checksumType : 0;
}

namespace {

// Runs the row's encryption or decryption into the context's crypto area, sized by the row's
// output bound.
int IntoCryptoArea(KrbContext& context, int32_t etype, const KrbData& key, uint32_t usage, const KrbData& in,
                   KrbData& result, KrbEnctype::Crypt KrbEnctype::*operation, int boundTooLarge) {
  const KrbEnctype* row = KrbFindEnctype(etype);
  if (row == nullptr) return kKrbCryptoNoEnctype;
  const uint32_t bound = uint32_t{in.length} + row->boundExtra;
  if (bound + 16 > sizeof context.crypto) return boundTooLarge;
  result = {context.crypto, static_cast<uint16_t>(bound), static_cast<uint16_t>(bound)};
  return (row->*operation)(*row, key, usage, in, result);
}

}  // namespace

int KrbEncrypt(KrbContext& context, int32_t etype, const KrbData& key, uint32_t usage, const KrbData& plain,
               KrbData& result) {
  return IntoCryptoArea(context, etype, key, usage, plain, result, &KrbEnctype::encrypt, kKrbEncryptBoundTooLarge);
}

int KrbDecrypt(KrbContext& context, int32_t etype, const KrbData& key, uint32_t usage, const KrbData& cipher,
               KrbData& result) {
  return IntoCryptoArea(context, etype, key, usage, cipher, result, &KrbEnctype::decrypt, kKrbDecryptBoundTooLarge);
}

int KrbMakeChecksum(KrbContext&, int32_t checksumType, const KrbData& key, uint32_t usage, const KrbData& data,
                    KrbData& checksum) {
  const KrbEnctype* row = KrbFindChecksumType(checksumType);
  if (row == nullptr) return kKrbCryptoNoEnctype;
  return row->checksum(*row, key, usage, data, checksum);
}

int KrbStringToKeyAes(KrbContext& context, int32_t etype, const KrbData& password, const KrbData& salt, KrbData& key) {
  return KrbStringToKeyAesIterations(context, etype, password, salt, 4096, key);
}

int KrbStringToKeyAesIterations(KrbContext& context, int32_t etype, const KrbData& password, const KrbData& salt,
                                uint32_t iterations, KrbData& key) {
  if (key.data == nullptr) return kKrbS2kNoOutput;
  if (etype != kEtypeAes128CtsHmacSha1 && etype != kEtypeAes256CtsHmacSha1) return kKrbS2kBadEtype;
  const KrbEnctype* row = KrbFindEnctype(etype);
  if (row == nullptr) return kKrbS2kNoRow;
  if (key.capacity < row->keyBytes) return kKrbS2kOutputTooSmall;
  StackKey tkey;
  if (Pbkdf2HmacSha1(context.pbkdf2, password.data, password.length, salt.data, salt.length, iterations, row->keyBytes,
                     tkey.bytes) != kKrbOk)
    return kKrbS2kPbkdf2Failed;
  tkey.data.length = row->keyBytes;
  static constexpr char kKerberos[] = "kerberos";
  return DeriveKey(*row, tkey.data, key, KrbView(kKerberos, 8));
}

int KrbStringToKeyRc4(std::u16string_view password, KrbData& key) {
  if (key.data == nullptr || key.capacity < 16) return kKrbCryptoOutputTooSmall;
  Md4Context md4;
  Md4Init(md4);
  for (char16_t unit : password) {
    uint8_t le[2];
    StoreLE16(le, static_cast<uint16_t>(unit));
    Md4Update(md4, le, 2);
  }
  Md4Final(std::span<uint8_t, 16>(key.data, 16), md4);
  key.length = 16;
  return kKrbOk;
}

}  // namespace ost

// The encryption types of the Kerberos client: one table row per etype with its sizes and
// operations, as instances of the published profiles: RFC 3961 (simplified profile over triple
// DES, DES-CBC-MD5, RSA-MD5-DES), RFC 3962 (AES with HMAC-SHA1-96) and RFC 4757 (RC4-HMAC).
//
// Etypes 17, 18 and 23 serve for password keys; 3 and 16 are accepted as session-key types.
// Received ciphertexts too short for their confounder and checksum, or not whole cipher blocks,
// are refused before anything is decrypted.
#pragma once

#include <cstdint>
#include <string_view>

#include "signature/kerberos/KrbData.h"

namespace ost {

struct KrbContext;

inline constexpr int32_t kEtypeDesCbcMd5 = 3;
inline constexpr int32_t kEtypeDes3CbcSha1Kd = 16;
inline constexpr int32_t kEtypeAes128CtsHmacSha1 = 17;
inline constexpr int32_t kEtypeAes256CtsHmacSha1 = 18;
inline constexpr int32_t kEtypeRc4Hmac = 23;

inline constexpr int32_t kChecksumRsaMd5Des = 8;
inline constexpr int32_t kChecksumHmacSha1Des3Kd = 12;
inline constexpr int32_t kChecksumHmacSha1Aes128 = 15;
inline constexpr int32_t kChecksumHmacSha1Aes256 = 16;
inline constexpr int32_t kChecksumHmacMd5 = -138;

struct KrbEnctype {
  using Crypt = int (*)(const KrbEnctype& row, const KrbData& key, uint32_t usage, const KrbData& in, KrbData& out);
  using RawCrypt = bool (*)(const KrbData& key, const uint8_t* in, uint8_t* out, uint32_t length);
  using RandomToKey = int (*)(const KrbEnctype& row, const KrbData& in, KrbData& out);

  int32_t etype;
  const char* name;
  int32_t checksumType;
  uint16_t keyBytes;
  uint16_t confounderBytes;
  uint16_t paddingUnit;
  uint16_t checksumBytes;
  uint16_t boundExtra;   // the output bound for n input bytes is n + boundExtra
  uint16_t blockBytes;   // cipher block of the key derivation (0: none)
  uint16_t randomBytes;  // DR seed length when it is not the key length (0: the key length)
  Crypt encrypt;
  Crypt decrypt;
  Crypt checksum;
  RawCrypt rawEncrypt;  // the cipher mode alone, zero IV (simplified profile and DK)
  RawCrypt rawDecrypt;
  RandomToKey randomToKey;
};

const KrbEnctype* KrbFindEnctype(int32_t etype);
const KrbEnctype* KrbFindChecksumType(int32_t checksumType);
// 3 -> 8, 16 -> 12, 17 -> 15, 18 -> 16, 23 -> -138, any other etype 0.
int32_t KrbChecksumTypeOf(int32_t etype);

// Encrypts into the context's crypto area: `result` points there afterwards.
int KrbEncrypt(KrbContext& context, int32_t etype, const KrbData& key, uint32_t usage, const KrbData& plain,
               KrbData& result);
// Decrypts into the context's crypto area; `result` points at the plaintext after the
// confounder, any padding kept.
int KrbDecrypt(KrbContext& context, int32_t etype, const KrbData& key, uint32_t usage, const KrbData& cipher,
               KrbData& result);
// The keyed checksum of `data` into `checksum` (a destination with its capacity).
int KrbMakeChecksum(KrbContext& context, int32_t checksumType, const KrbData& key, uint32_t usage, const KrbData& data,
                    KrbData& checksum);

// The AES key of a password (RFC 3962): PBKDF2-HMAC-SHA1 with 4,096 iterations, then
// DK(..., "kerberos"). The password bytes are used as given (the caller passes UTF-8); the salt is
// the realm followed by the principal's name components.
int KrbStringToKeyAes(KrbContext& context, int32_t etype, const KrbData& password, const KrbData& salt, KrbData& key);
// The same with the iteration count a KDC names for the user's key (ETYPE-INFO2).
int KrbStringToKeyAesIterations(KrbContext& context, int32_t etype, const KrbData& password, const KrbData& salt,
                                uint32_t iterations, KrbData& key);
// The RC4-HMAC key of a password (RFC 4757): MD4 over its UTF-16LE form. 16 bytes.
int KrbStringToKeyRc4(std::u16string_view password, KrbData& key);

// Random-to-key of AES: a plain copy of 16 or 32 bytes.
int AesRandomToKey(const KrbEnctype& row, const KrbData& in, KrbData& out);

}  // namespace ost

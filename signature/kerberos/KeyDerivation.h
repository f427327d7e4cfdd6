// Key derivation of the simplified profile (RFC 3961 section 5.1: n-fold, DR, DK), the
// triple-DES random-to-key (RFC 3961 section 6.3.1) and PBKDF2 with HMAC-SHA1 (RFC 2898, as
// RFC 3962 uses it). DR and DK work on a row of the encryption-type table (Enctypes.h): its
// block length, raw encryption and random-to-key.
#pragma once

#include <cstdint>

#include "signature/kerberos/KrbData.h"

namespace ost {

struct KrbEnctype;

// Folds `inLength` bytes to `outLength` bytes (both 1 to 64): 0, kKrbNFoldTooLong or
// kKrbNFoldEmpty.
int NFold(uint32_t inLength, const uint8_t* in, uint32_t outLength, uint8_t* out);

// DR(base key, constant): the row's seed length of pseudo-random bytes (21 for triple DES, else
// the base key's length). Sets `out.length`; `out` needs room for 32 bytes.
int DeriveRandom(const KrbEnctype& row, const KrbData& baseKey, const KrbData& constant, KrbData& out);
// DK(base key, constant) = random-to-key(DR(...)); the output key is as long as the base key.
// kKrbDeriveOutputTooSmall (output untouched) when it has less room.
int DeriveKey(const KrbEnctype& row, const KrbData& baseKey, KrbData& outKey, const KrbData& constant);

// 21 random bytes to a 24-byte triple-DES key: seven bytes a key plus an eighth holding their low
// bits, each byte then given odd parity.
int Des3RandomToKey(const KrbEnctype& row, const KrbData& in, KrbData& out);

// The largest salt string-to-key takes: salts come from the KDC (ETYPE-INFO2), which bounds
// them no further than the message does.
inline constexpr uint32_t kPbkdf2MaxSalt = 1024;

// The working state of PBKDF2: the HMAC key's inner and outer chaining values, each after its
// one padded key block (hashed once per password, not once per iteration), and the running
// value U of the block being made. Wiped when the derivation ends.
struct Pbkdf2Scratch {
  uint32_t inner[5];
  uint32_t outer[5];
  uint32_t u[5];
  uint32_t sum[5];
};

// PBKDF2-HMAC-SHA1 of `keyLength` bytes; kKrbPbkdf2SaltTooLong when the salt is longer than
// kPbkdf2MaxSalt. An iteration count of 0 or 1 computes one HMAC per block.
int Pbkdf2HmacSha1(Pbkdf2Scratch& scratch, const uint8_t* password, uint32_t passwordLength, const uint8_t* salt,
                   uint32_t saltLength, uint32_t iterations, uint32_t keyLength, uint8_t* out);

}  // namespace ost

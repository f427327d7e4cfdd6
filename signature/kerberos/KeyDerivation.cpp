#include "signature/kerberos/KeyDerivation.h"

#include <algorithm>
#include <cstring>

#include "foundation/ByteOrder.h"
#include "foundation/Hmac.h"
#include "foundation/Wipe.h"
#include "signature/kerberos/Des.h"
#include "signature/kerberos/Enctypes.h"
#include "signature/kerberos/KrbCodes.h"

namespace ost {
namespace {

int Lcm(uint32_t a, uint32_t b) {
  if (a == 0 || b == 0) return -1;
  uint32_t x = a, y = b;
  while (x != y) {
    if (x > y)
      x -= y;
    else
      y -= x;
  }
  return static_cast<int>(a / x * b);
}

// Rotates the whole byte string right by 13 bits.
void RotateRight13(uint8_t* bytes, uint32_t n) {
  uint8_t in[64];
  std::memcpy(in, bytes, n);
  for (uint32_t k = 0; k < n; ++k)
    bytes[k] = static_cast<uint8_t>((in[(k + 2 * n - 2) % n] << 3) | (in[(k + n - 1) % n] >> 5));
}

// a += b in ones' complement: big-endian, with the carry out of the first byte added back in.
void OnesComplementAdd(uint8_t* a, const uint8_t* b, uint32_t n) {
  unsigned carry = 0;
  for (uint32_t i = n; i-- > 0;) {
    const unsigned s = a[i] + b[i] + carry;
    a[i] = static_cast<uint8_t>(s);
    carry = s >> 8;
  }
  while (carry) {
    for (uint32_t i = n; i-- > 0 && carry;) {
      const unsigned s = a[i] + carry;
      a[i] = static_cast<uint8_t>(s);
      carry = s >> 8;
    }
  }
}

}  // namespace

int NFold(uint32_t inLength, const uint8_t* in, uint32_t outLength, uint8_t* out) {
  if (inLength > 64 || outLength > 64) return kKrbNFoldTooLong;
  const int l = Lcm(inLength, outLength);
  if (l < 0) return kKrbNFoldEmpty;
  std::memset(out, 0, outLength);
  uint8_t work[64], chunk[64];
  std::memcpy(work, in, inLength);
  uint32_t pos = 0;
  for (int c = 0; c < l / static_cast<int>(outLength); ++c) {
    for (uint32_t j = 0; j < outLength; ++j) {
      if (pos == inLength) {
        RotateRight13(work, inLength);
        pos = 0;
      }
      chunk[j] = work[pos++];
    }
    OnesComplementAdd(out, chunk, outLength);
  }
  return kKrbOk;
}

int DeriveRandom(const KrbEnctype& row, const KrbData& baseKey, const KrbData& constant, KrbData& out) {
  const uint32_t seed = row.randomBytes != 0 ? row.randomBytes : baseKey.length;
  out.length = static_cast<uint16_t>(seed);
  uint8_t input[32], output[32];
  const uint32_t b = row.blockBytes;
  const int rc = NFold(constant.length, constant.data, b, input);
  if (rc != kKrbOk) return rc;
  uint32_t have = 0;
  while (have < seed) {
    if (!row.rawEncrypt(baseKey, input, output, b)) return kKrbCryptoBadKey;
    const uint32_t take = std::min(b, seed - have);
    std::memcpy(out.data + have, output, take);
    have += take;
    std::memcpy(input, output, b);
  }
  SecureZero(output, sizeof output);
  SecureZero(input, sizeof input);
  return kKrbOk;
}

int DeriveKey(const KrbEnctype& row, const KrbData& baseKey, KrbData& outKey, const KrbData& constant) {
  if (outKey.capacity < baseKey.length) return kKrbDeriveOutputTooSmall;
  uint8_t random[32];
  KrbData r = KrbBuffer(random, sizeof random);
  int rc = DeriveRandom(row, baseKey, constant, r);
  if (rc == kKrbOk) {
    outKey.length = baseKey.length;
    rc = row.randomToKey(row, r, outKey);
  }
  SecureZero(random, sizeof random);
  return rc;
}

int Des3RandomToKey(const KrbEnctype&, const KrbData& in, KrbData& out) {
  if (out.capacity < 24) return kKrbDes3RandomOutputTooSmall;
  if (in.length != 21) return kKrbDes3RandomInputLength;
  out.length = 24;
  for (int g = 0; g < 3; ++g) {
    const uint8_t* b = in.data + 7 * g;
    uint8_t* k = out.data + 8 * g;
    uint8_t last = 0;
    for (int i = 0; i < 7; ++i) {
      k[i] = b[i];
      last |= static_cast<uint8_t>((b[i] & 1) << (i + 1));
    }
    k[7] = last;
    DesFixParity(k, 8);
  }
  return kKrbOk;
}

int Pbkdf2HmacSha1(Pbkdf2Scratch& scratch, const uint8_t* password, uint32_t passwordLength, const uint8_t* salt,
                   uint32_t saltLength, uint32_t iterations, uint32_t keyLength, uint8_t* out) {
  if (saltLength + 4 > sizeof scratch.salt) return kKrbPbkdf2SaltTooLong;
  if (saltLength > 0) std::memcpy(scratch.salt, salt, saltLength);
  uint32_t done = 0;
  for (uint32_t index = 1; done < keyLength; ++index) {
    StoreBE32(scratch.salt + saltLength, index);
    Sha1Value u = HmacSha1(password, passwordLength, scratch.salt, saltLength + 4);
    std::memcpy(scratch.block, u.data(), u.size());
    const uint32_t m = std::min<uint32_t>(keyLength - done, 20);
    std::memcpy(out + done, scratch.block, m);
    for (uint32_t i = 1; i < iterations; ++i) {
      u = HmacSha1(password, passwordLength, scratch.block, 20);
      std::memcpy(scratch.block, u.data(), u.size());
      for (uint32_t j = 0; j < m; ++j) out[done + j] ^= scratch.block[j];
    }
    SecureZero(u.data(), u.size());
    done += m;
  }
  SecureZeroObject(scratch);
  return kKrbOk;
}

}  // namespace ost

#include "signature/kerberos/KeyDerivation.h"

#include <algorithm>
#include <cstring>

#include "foundation/ByteOrder.h"
#include "foundation/Sha1.h"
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

// The HMAC key's two states: the chaining values after the key block XOR 0x36 (inner) and
// XOR 0x5C (outer). A key longer than the block is replaced by its digest first (RFC 2104).
void PrepareHmacKey(Pbkdf2Scratch& scratch, const uint8_t* key, uint32_t keyLength) {
  uint8_t block[64] = {};
  if (keyLength > sizeof block) {
    Sha1Value hashed = Sha1Digest(key, keyLength);
    std::memcpy(block, hashed.data(), hashed.size());
    SecureZero(hashed.data(), hashed.size());
  } else if (keyLength > 0) {
    std::memcpy(block, key, keyLength);
  }
  uint32_t words[16];
  for (int pass = 0; pass < 2; ++pass) {
    const uint32_t pad = pass == 0 ? 0x36363636 : 0x5C5C5C5C;
    for (int i = 0; i < 16; ++i) words[i] = LoadBE32(block + 4 * i) ^ pad;
    uint32_t* state = pass == 0 ? scratch.inner : scratch.outer;
    Sha1Context initial;
    Sha1Init(initial);
    for (int i = 0; i < 5; ++i) state[i] = initial.state[i];
    Sha1CompressWords(state, words);
  }
  SecureZero(words, sizeof words);
  SecureZero(block, sizeof block);
}

// U1 of a block: the HMAC of the salt followed by the block index, from the key states.
void FirstHmac(Pbkdf2Scratch& scratch, const uint8_t* salt, uint32_t saltLength, uint32_t index) {
  Sha1Context hash;
  for (int i = 0; i < 5; ++i) hash.state[i] = scratch.inner[i];
  hash.count[0] = 64 * 8;  // the key block went in already
  hash.count[1] = 0;
  uint8_t indexBytes[4];
  StoreBE32(indexBytes, index);
  Sha1Update(hash, salt, saltLength);
  Sha1Update(hash, indexBytes, sizeof indexBytes);
  uint8_t inner[20];
  Sha1Final(inner, hash);
  for (int i = 0; i < 5; ++i) hash.state[i] = scratch.outer[i];
  hash.count[0] = 64 * 8;
  hash.count[1] = 0;
  Sha1Update(hash, inner, sizeof inner);
  uint8_t digest[20];
  Sha1Final(digest, hash);
  for (int i = 0; i < 5; ++i) scratch.u[i] = LoadBE32(digest + 4 * i);
  SecureZero(inner, sizeof inner);
  SecureZero(digest, sizeof digest);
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
  if (saltLength > kPbkdf2MaxSalt) return kKrbPbkdf2SaltTooLong;
  PrepareHmacKey(scratch, password, passwordLength);
  // Every iteration after the first hashes a 20-byte value: one block from each key state,
  // whose padding and length (64 + 20 bytes) never change.
  uint32_t block[16] = {};
  block[5] = 0x80000000;
  block[15] = (64 + 20) * 8;
  uint32_t done = 0;
  for (uint32_t index = 1; done < keyLength; ++index) {
    FirstHmac(scratch, salt, saltLength, index);
    for (int i = 0; i < 5; ++i) scratch.sum[i] = scratch.u[i];
    for (uint32_t n = 1; n < iterations; ++n) {
      for (int i = 0; i < 5; ++i) block[i] = scratch.u[i];
      for (int i = 0; i < 5; ++i) scratch.u[i] = scratch.inner[i];
      Sha1CompressWords(scratch.u, block);
      for (int i = 0; i < 5; ++i) block[i] = scratch.u[i];
      for (int i = 0; i < 5; ++i) scratch.u[i] = scratch.outer[i];
      Sha1CompressWords(scratch.u, block);
      for (int i = 0; i < 5; ++i) scratch.sum[i] ^= scratch.u[i];
    }
    uint8_t bytes[20];
    for (int i = 0; i < 5; ++i) StoreBE32(bytes + 4 * i, scratch.sum[i]);
    const uint32_t m = std::min<uint32_t>(keyLength - done, 20);
    std::memcpy(out + done, bytes, m);
    SecureZero(bytes, sizeof bytes);
    done += m;
  }
  SecureZero(block, sizeof block);
  SecureZeroObject(scratch);
  return kKrbOk;
}

}  // namespace ost

#include "signature/kerberos/Md4.h"

#include "foundation/ByteOrder.h"
#include "foundation/HashBlocks.h"
#include "foundation/Wipe.h"

namespace ost {
namespace {

constexpr uint32_t Rotl(uint32_t x, int s) { return (x << s) | (x >> (32 - s)); }

// The three rounds of 16 steps; each step works on the registers rotated one place.
void Transform(uint32_t state[4], const uint8_t* block) {
  uint32_t x[16];
  for (int i = 0; i < 16; ++i) x[i] = LoadLE32(block + 4 * i);
  uint32_t r[4] = {state[0], state[1], state[2], state[3]};

  static constexpr int kOrder2[16] = {0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15};
  static constexpr int kOrder3[16] = {0, 8, 4, 12, 2, 10, 6, 14, 1, 9, 5, 13, 3, 11, 7, 15};
  static constexpr int kShift[3][4] = {{3, 7, 11, 19}, {3, 5, 9, 13}, {3, 9, 11, 15}};
  for (int round = 0; round < 3; ++round) {
    for (int i = 0; i < 16; ++i) {
      // Step i updates register a = r[-i mod 4] from b, c, d that follow it.
      uint32_t& a = r[(4 - i % 4) % 4];
      const uint32_t b = r[(5 - i % 4) % 4], c = r[(6 - i % 4) % 4], d = r[(7 - i % 4) % 4];
      uint32_t f;
      int k;
      uint32_t add;
      switch (round) {
        case 0:
          f = (b & c) | (~b & d);
          k = i;
          add = 0;
          break;
        case 1:
          f = (b & c) | (b & d) | (c & d);
          k = kOrder2[i];
          add = 0x5A827999;
          break;
        default:
          f = b ^ c ^ d;
          k = kOrder3[i];
          add = 0x6ED9EBA1;
          break;
      }
      a = Rotl(a + f + x[k] + add, kShift[round][i % 4]);
    }
  }
  for (int i = 0; i < 4; ++i) state[i] += r[i];
  SecureZero(x, sizeof x);
}

}  // namespace

void Md4Init(Md4Context& context) {
  context.state[0] = 0x67452301;
  context.state[1] = 0xefcdab89;
  context.state[2] = 0x98badcfe;
  context.state[3] = 0x10325476;
  context.count[0] = context.count[1] = 0;
}

void Md4Update(Md4Context& context, const void* bytes, uint32_t length) {
  hashblocks::Update(context.count, context.buffer, bytes, length,
                     [&](const uint8_t* block) { Transform(context.state, block); });
}

void Md4Final(std::span<uint8_t, 16> digest, Md4Context& context) {
  hashblocks::Pad(context.count, context.buffer, false, [&](const uint8_t* block) { Transform(context.state, block); });
  for (int i = 0; i < 4; ++i) StoreLE32(digest.data() + 4 * i, context.state[i]);
  SecureZeroObject(context);
}

Md4Value Md4Digest(const void* bytes, size_t length) {
  Md4Context context;
  Md4Init(context);
  hashblocks::UpdateAll(context.count, context.buffer, bytes, length,
                        [&](const uint8_t* block) { Transform(context.state, block); });
  Md4Value digest;
  Md4Final(digest, context);
  return digest;
}

}  // namespace ost

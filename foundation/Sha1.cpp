#include "foundation/Sha1.h"

#include "foundation/ByteOrder.h"
#include "foundation/HashBlocks.h"
#include "foundation/Wipe.h"

namespace ost {
namespace {

constexpr uint32_t Rotl(uint32_t x, int s) { return (x << s) | (x >> (32 - s)); }

// The 80 steps over one block, the message words read big-endian.
void Compress(uint32_t state[5], const uint8_t* block) {
  uint32_t w[80];
  for (int t = 0; t < 16; ++t) w[t] = LoadBE32(block + 4 * t);
  for (int t = 16; t < 80; ++t) w[t] = Rotl(w[t - 3] ^ w[t - 8] ^ w[t - 14] ^ w[t - 16], 1);

  uint32_t a = state[0], b = state[1], c = state[2], d = state[3], e = state[4];
  auto step = [&](uint32_t f, uint32_t k, uint32_t word) {
    const uint32_t temp = Rotl(a, 5) + f + e + k + word;
    e = d;
    d = c;
    c = Rotl(b, 30);
    b = a;
    a = temp;
  };
  for (int t = 0; t < 20; ++t) step((b & c) | (~b & d), 0x5A827999, w[t]);
  for (int t = 20; t < 40; ++t) step(b ^ c ^ d, 0x6ED9EBA1, w[t]);
  for (int t = 40; t < 60; ++t) step((b & c) | (b & d) | (c & d), 0x8F1BBCDC, w[t]);
  for (int t = 60; t < 80; ++t) step(b ^ c ^ d, 0xCA62C1D6, w[t]);
  state[0] += a;
  state[1] += b;
  state[2] += c;
  state[3] += d;
  state[4] += e;
}

}  // namespace

void Sha1Init(Sha1Context& context) {
  static constexpr uint32_t kInitial[5] = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0};
  for (int i = 0; i < 5; ++i) context.state[i] = kInitial[i];
  context.count[0] = context.count[1] = 0;
}

void Sha1Update(Sha1Context& context, const void* bytes, uint32_t length) {
  hashblocks::Update(context.count, context.buffer, bytes, length,
                     [&](const uint8_t* block) { Compress(context.state, block); });
}

void Sha1UpdateAll(Sha1Context& context, const void* bytes, size_t length) {
  hashblocks::UpdateAll(context.count, context.buffer, bytes, length,
                        [&](const uint8_t* block) { Compress(context.state, block); });
}

void Sha1Final(std::span<uint8_t, 20> digest, Sha1Context& context) {
  hashblocks::Pad(context.count, context.buffer, true, [&](const uint8_t* block) { Compress(context.state, block); });
  for (int i = 0; i < 5; ++i) StoreBE32(digest.data() + 4 * i, context.state[i]);
  SecureZeroObject(context);
}

Sha1Value Sha1Digest(const void* bytes, size_t length) {
  Sha1Context context;
  Sha1Init(context);
  Sha1UpdateAll(context, bytes, length);
  Sha1Value digest;
  Sha1Final(digest, context);
  return digest;
}

}  // namespace ost

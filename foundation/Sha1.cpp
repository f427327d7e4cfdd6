#include "foundation/Sha1.h"

#include <utility>

#include "foundation/ByteOrder.h"
#include "foundation/HashBlocks.h"
#include "foundation/Wipe.h"

namespace ost {
namespace {

constexpr uint32_t Rotl(uint32_t x, int s) { return (x << s) | (x >> (32 - s)); }

// One step of the 80, on a 16-word window of the message schedule: steps 16 to 79 compute
// their word from the window in place, so the schedule never exists as 80 words in memory. The
// five working variables rotate through the argument order instead of being moved.
template <int t>
inline void Step(uint32_t w[16], uint32_t a, uint32_t& b, uint32_t c, uint32_t d, uint32_t& e) {
  uint32_t word;
  if constexpr (t < 16) {
    word = w[t];
  } else {
    word = Rotl(w[(t - 3) & 15] ^ w[(t - 8) & 15] ^ w[(t - 14) & 15] ^ w[t & 15], 1);
    w[t & 15] = word;
  }
  uint32_t f, k;
  if constexpr (t < 20) {
    f = d ^ (b & (c ^ d));
    k = 0x5A827999;
  } else if constexpr (t < 40) {
    f = b ^ c ^ d;
    k = 0x6ED9EBA1;
  } else if constexpr (t < 60) {
    f = (b & c) | (d & (b | c));
    k = 0x8F1BBCDC;
  } else {
    f = b ^ c ^ d;
    k = 0xCA62C1D6;
  }
  e += Rotl(a, 5) + f + k + word;
  b = Rotl(b, 30);
}

// Five steps: afterwards the variables stand where they stood before, each moved one place.
template <int t>
inline void FiveSteps(uint32_t w[16], uint32_t& a, uint32_t& b, uint32_t& c, uint32_t& d, uint32_t& e) {
  Step<t>(w, a, b, c, d, e);
  Step<t + 1>(w, e, a, b, c, d);
  Step<t + 2>(w, d, e, a, b, c);
  Step<t + 3>(w, c, d, e, a, b);
  Step<t + 4>(w, b, c, d, e, a);
}

template <int... t>
inline void AllSteps(std::integer_sequence<int, t...>, uint32_t w[16], uint32_t& a, uint32_t& b, uint32_t& c,
                     uint32_t& d, uint32_t& e) {
  (FiveSteps<5 * t>(w, a, b, c, d, e), ...);
}

void CompressWindow(uint32_t state[5], uint32_t w[16]) {
  uint32_t a = state[0], b = state[1], c = state[2], d = state[3], e = state[4];
  AllSteps(std::make_integer_sequence<int, 16>{}, w, a, b, c, d, e);
  state[0] += a;
  state[1] += b;
  state[2] += c;
  state[3] += d;
  state[4] += e;
}

// The 80 steps over one block, the message words read big-endian.
void Compress(uint32_t state[5], const uint8_t* block) {
  uint32_t w[16];
  for (int t = 0; t < 16; ++t) w[t] = LoadBE32(block + 4 * t);
  CompressWindow(state, w);
}

}  // namespace

void Sha1CompressWords(uint32_t state[5], const uint32_t words[16]) {
  uint32_t w[16];
  for (int t = 0; t < 16; ++t) w[t] = words[t];
  CompressWindow(state, w);
}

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

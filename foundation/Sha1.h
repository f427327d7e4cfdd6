// SHA-1 message digest (FIPS 180-1); the keyed HMAC-SHA1 is in Hmac.h.
//
// Calling order as for MD5: Sha1Init, any number of Sha1Update, one Sha1Final; Sha1Final
// clears the context, which must be initialised again before reuse.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace ost {

using Sha1Value = std::array<uint8_t, 20>;

struct Sha1Context {
  uint32_t state[5];   // chaining values H0 to H4
  uint32_t count[2];   // bits hashed so far, low word first
  uint8_t buffer[64];  // the incomplete block
};

void Sha1Init(Sha1Context& context);
void Sha1Update(Sha1Context& context, const void* bytes, uint32_t length);
void Sha1UpdateAll(Sha1Context& context, const void* bytes, size_t length);
// Pads, writes the digest (the chaining values, each big-endian) and zeroes the context.
void Sha1Final(std::span<uint8_t, 20> digest, Sha1Context& context);

// The compression function alone: the chaining values after one block whose 16 message words
// are given as integers (the big-endian words of the block). For constructions that keep a
// state between messages of one fixed shape, as PBKDF2 keeps the HMAC key's.
void Sha1CompressWords(uint32_t state[5], const uint32_t words[16]);

// The digest of a buffer of any size.
Sha1Value Sha1Digest(const void* bytes, size_t length);

}  // namespace ost

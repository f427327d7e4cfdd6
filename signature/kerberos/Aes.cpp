#include "signature/kerberos/Aes.h"

#include <array>
#include <cstring>

#include "foundation/ByteOrder.h"
#include "foundation/Wipe.h"

namespace ost {
namespace {

// Multiplication in GF(2^8) modulo x^8 + x^4 + x^3 + x + 1.
constexpr uint8_t Mul(uint8_t a, uint8_t b) {
  uint8_t product = 0;
  while (b) {
    if (b & 1) product ^= a;
    a = static_cast<uint8_t>((a << 1) ^ ((a & 0x80) ? 0x1B : 0));
    b >>= 1;
  }
  return product;
}

constexpr uint8_t Inverse(uint8_t a) {  // a^254; 0 stays 0
  uint8_t result = 1;
  uint8_t power = a;
  for (int e = 254; e > 0; e >>= 1) {
    if (e & 1) result = Mul(result, power);
    power = Mul(power, power);
  }
  return a == 0 ? 0 : result;
}

constexpr uint8_t Rotl8(uint8_t x, int s) { return static_cast<uint8_t>((x << s) | (x >> (8 - s))); }

struct Tables {
  uint8_t sbox[256];
  uint8_t inverseSbox[256];
  uint32_t enc[5][256];  // [0..3] S-box with MixColumns per byte position, [4] S-box in all bytes
  uint32_t dec[5][256];
};

constexpr uint32_t Rotr32(uint32_t x, int s) { return s == 0 ? x : (x >> s) | (x << (32 - s)); }

constexpr Tables MakeTables() {
  Tables t{};
  for (int x = 0; x < 256; ++x) {
    const uint8_t b = Inverse(static_cast<uint8_t>(x));
    const uint8_t s = b ^ Rotl8(b, 1) ^ Rotl8(b, 2) ^ Rotl8(b, 3) ^ Rotl8(b, 4) ^ 0x63;
    t.sbox[x] = s;
    t.inverseSbox[s] = static_cast<uint8_t>(x);
  }
  for (int x = 0; x < 256; ++x) {
    const uint8_t s = t.sbox[x];
    const uint32_t e = (uint32_t{Mul(s, 2)} << 24) | (uint32_t{s} << 16) | (uint32_t{s} << 8) | Mul(s, 3);
    const uint8_t v = t.inverseSbox[x];
    const uint32_t d =
        (uint32_t{Mul(v, 14)} << 24) | (uint32_t{Mul(v, 9)} << 16) | (uint32_t{Mul(v, 13)} << 8) | Mul(v, 11);
    for (int k = 0; k < 4; ++k) {
      t.enc[k][x] = Rotr32(e, 8 * k);
      t.dec[k][x] = Rotr32(d, 8 * k);
    }
    t.enc[4][x] = uint32_t{s} * 0x01010101u;
    t.dec[4][x] = uint32_t{v} * 0x01010101u;
  }
  return t;
}
constexpr Tables kT = MakeTables();

uint32_t SubWord(uint32_t w) {
  return (uint32_t{kT.sbox[w >> 24]} << 24) | (uint32_t{kT.sbox[(w >> 16) & 255]} << 16) |
         (uint32_t{kT.sbox[(w >> 8) & 255]} << 8) | kT.sbox[w & 255];
}

int RoundsFor(int keyBits) {
  switch (keyBits) {
    case 128: return 10;
    case 192: return 12;
    case 256: return 14;
    default: return 0;
  }
}

// One inner round: each output word takes one byte from each input word, rotated by `order`.
template <class Table>
void Round(const Table& tab, const uint32_t s[4], uint32_t t[4], const uint32_t* key, const int order[4]) {
  for (int i = 0; i < 4; ++i) {
    t[i] = tab[0][s[i] >> 24] ^ tab[1][(s[(i + order[1]) % 4] >> 16) & 255] ^
           tab[2][(s[(i + order[2]) % 4] >> 8) & 255] ^ tab[3][s[(i + order[3]) % 4] & 255] ^ key[i];
  }
}

template <class Table>
void LastRound(const Table& tab, const uint32_t s[4], uint8_t out[16], const uint32_t* key, const int order[4]) {
  for (int i = 0; i < 4; ++i) {
    const uint32_t w = (tab[4][s[i] >> 24] & 0xFF000000u) ^
                       (tab[4][(s[(i + order[1]) % 4] >> 16) & 255] & 0x00FF0000u) ^
                       (tab[4][(s[(i + order[2]) % 4] >> 8) & 255] & 0x0000FF00u) ^
                       (tab[4][s[(i + order[3]) % 4] & 255] & 0x000000FFu) ^ key[i];
    StoreBE32(out + 4 * i, w);
  }
}

// ShiftRows picks column i + 1, i + 2, i + 3 for rows 1 to 3; its inverse i + 3, i + 2, i + 1.
constexpr int kEncOrder[4] = {0, 1, 2, 3};
constexpr int kDecOrder[4] = {0, 3, 2, 1};

template <class Table>
void CryptBlock(const Table& tab, const int order[4], const AesKeySchedule& schedule, int rounds, const uint8_t in[16],
                uint8_t out[16]) {
  uint32_t s[4], t[4];
  for (int i = 0; i < 4; ++i) s[i] = LoadBE32(in + 4 * i) ^ schedule.words[i];
  for (int r = 1; r < rounds; ++r) {
    Round(tab, s, t, schedule.words + 4 * r, order);
    std::memcpy(s, t, sizeof s);
  }
  LastRound(tab, s, out, schedule.words + 4 * rounds, order);
}

}  // namespace

int AesKeySetupEnc(AesKeySchedule& schedule, const uint8_t* key, int keyBits) {
  const int rounds = RoundsFor(keyBits);
  if (rounds == 0) return 0;
  const int nk = keyBits / 32;
  const int total = 4 * (rounds + 1);
  uint32_t* w = schedule.words;
  for (int i = 0; i < nk; ++i) w[i] = LoadBE32(key + 4 * i);
  uint8_t rcon = 1;
  for (int i = nk; i < total; ++i) {
    uint32_t temp = w[i - 1];
    if (i % nk == 0) {
      temp = SubWord((temp << 8) | (temp >> 24)) ^ (uint32_t{rcon} << 24);
      rcon = Mul(rcon, 2);
    } else if (nk > 6 && i % nk == 4) {
      temp = SubWord(temp);
    }
    w[i] = w[i - nk] ^ temp;
  }
  return rounds;
}

int AesKeySetupDec(AesKeySchedule& schedule, const uint8_t* key, int keyBits) {
  AesKeySchedule enc;
  const int rounds = AesKeySetupEnc(enc, key, keyBits);
  if (rounds == 0) return 0;
  for (int r = 0; r <= rounds; ++r) {
    for (int i = 0; i < 4; ++i) {
      uint32_t w = enc.words[4 * (rounds - r) + i];
      if (r > 0 && r < rounds) {
        // InvMixColumns of the round key: the decryption tables applied to S-box(byte) undo the
        // inverse S-box they hold.
        w = kT.dec[0][kT.sbox[w >> 24]] ^ kT.dec[1][kT.sbox[(w >> 16) & 255]] ^ kT.dec[2][kT.sbox[(w >> 8) & 255]] ^
            kT.dec[3][kT.sbox[w & 255]];
      }
      schedule.words[4 * r + i] = w;
    }
  }
  SecureZeroObject(enc);
  return rounds;
}

void AesEncryptBlock(const AesKeySchedule& schedule, int rounds, const uint8_t in[16], uint8_t out[16]) {
  CryptBlock(kT.enc, kEncOrder, schedule, rounds, in, out);
}

void AesDecryptBlock(const AesKeySchedule& schedule, int rounds, const uint8_t in[16], uint8_t out[16]) {
  CryptBlock(kT.dec, kDecOrder, schedule, rounds, in, out);
}

bool AesCtsEncrypt(const uint8_t* in, uint8_t* out, uint32_t length, const uint8_t* key, size_t keyLength,
                   const uint8_t iv[16]) {
  if (length < 16) return false;
  AesKeySchedule s;
  const int rounds = AesKeySetupEnc(s, key, static_cast<int>(keyLength * 8));
  if (rounds == 0) return false;
  uint8_t prev[16], x[16];
  std::memcpy(prev, iv, 16);
  uint32_t n = length;
  if (n == 16) {
    for (int i = 0; i < 16; ++i) x[i] = in[i] ^ prev[i];
    AesEncryptBlock(s, rounds, x, out);
  } else {
    while (n > 32) {
      for (int i = 0; i < 16; ++i) x[i] = in[i] ^ prev[i];
      AesEncryptBlock(s, rounds, x, out);
      std::memcpy(prev, out, 16);
      in += 16;
      out += 16;
      n -= 16;
    }
    const uint32_t f = n - 16;  // 1 to 16 bytes after the next full block
    for (int i = 0; i < 16; ++i) x[i] = in[i] ^ prev[i];
    AesEncryptBlock(s, rounds, x, x);
    uint8_t y[16] = {};
    std::memcpy(y, in + 16, f);
    for (int i = 0; i < 16; ++i) y[i] ^= x[i];
    AesEncryptBlock(s, rounds, y, out);
    std::memcpy(out + 16, x, f);
  }
  SecureZeroObject(s);
  return true;
}

bool AesCtsDecrypt(const uint8_t* in, uint8_t* out, uint32_t length, const uint8_t* key, size_t keyLength,
                   const uint8_t iv[16]) {
  if (length < 16) return false;
  AesKeySchedule s;
  const int rounds = AesKeySetupDec(s, key, static_cast<int>(keyLength * 8));
  if (rounds == 0) return false;
  uint8_t prev[16], c[16], x[16];
  std::memcpy(prev, iv, 16);
  uint32_t n = length;
  if (n == 16) {
    AesDecryptBlock(s, rounds, in, x);
    for (int i = 0; i < 16; ++i) out[i] = x[i] ^ prev[i];
  } else {
    while (n > 32) {
      std::memcpy(c, in, 16);
      AesDecryptBlock(s, rounds, c, x);
      for (int i = 0; i < 16; ++i) out[i] = x[i] ^ prev[i];
      std::memcpy(prev, c, 16);
      in += 16;
      out += 16;
      n -= 16;
    }
    const uint32_t f = n - 16;
    uint8_t w[16];
    AesDecryptBlock(s, rounds, in, x);  // the block the encryption wrote first
    std::memcpy(w, in + 16, f);         // the stolen tail, read before any output is written
    std::memcpy(w + f, x + f, 16 - f);
    for (uint32_t i = 0; i < f; ++i) out[16 + i] = w[i] ^ x[i];
    AesDecryptBlock(s, rounds, w, x);
    for (int i = 0; i < 16; ++i) out[i] = x[i] ^ prev[i];
  }
  SecureZeroObject(s);
  return true;
}

}  // namespace ost

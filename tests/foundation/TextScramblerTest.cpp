#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "foundation/TextScrambler.h"
#include "platform/Locale.h"

namespace ost {
namespace {

// A second encoder, written apart from the one under test: the data bytes become a string of
// '0'/'1' characters (most significant bit first), cut into 11-bit groups.
std::string ReferenceForm(const std::vector<uint8_t>& bytes, unsigned shift) {
  std::string bits;
  for (uint8_t b : bytes)
    for (int i = 7; i >= 0; --i) bits += ((b >> i) & 1) ? '1' : '0';
  std::string body(1, kScrambleAlphabet[shift]);
  for (size_t i = 0; i + 11 <= bits.size(); i += 11) {
    unsigned v = std::stoul(bits.substr(i, 11), nullptr, 2);
    unsigned w = 2 * v + 1;
    for (unsigned r = 0; r < shift % 4; ++r) w = ((w << 1) | (w >> 11)) & 0xFFF;
    body += kScrambleAlphabet[w / 64];
    body += kScrambleAlphabet[w % 64];
  }
  unsigned sum = 0;
  for (char c : body) sum += static_cast<unsigned char>(c);
  char prefix[8];
  std::snprintf(prefix, sizeof prefix, "_1%02x_", static_cast<unsigned>(body.size() + 1));
  return std::string(prefix) + kScrambleAlphabet[sum % 64] + body;
}

std::vector<uint8_t> DataBytes(const std::string& text, unsigned shift) {
  const size_t g = (text.size() + 1) / 11;
  std::vector<uint8_t> bytes(11 * (g + 1));
  for (size_t p = 0; p < bytes.size(); ++p)
    bytes[p] =
        p < text.size() ? static_cast<uint8_t>(text[p]) : (p == text.size() ? 0 : static_cast<uint8_t>(shift & p));
  return bytes;
}

std::string Scramble(const std::string& text, unsigned shift) {
  char out[512];
  EXPECT_EQ(ScrambleTextWithShift(text.c_str(), out, sizeof out, shift), 0);
  return out;
}

int Unscramble(const std::string& form, std::string& text, size_t size = 512) {
  std::vector<char> out(size, 'x');
  int r = UnscrambleText(form.c_str(), out.data(), out.size());
  text = out.data();
  return r;
}

std::string TextOfLength(size_t n) {
  std::string s;
  for (size_t i = 0; i < n; ++i) s += static_cast<char>(0x20 + (i * 37) % 0x5F);
  return s;
}

TEST(ScrambleAlphabet, SixtyFourDistinctPrintableCharacters) {
  for (int i = 0; i < 64; ++i) {
    const char c = kScrambleAlphabet[i];
    EXPECT_TRUE(c > 0x20 && c < 0x7F) << i;
    EXPECT_EQ(ScrambleAlphabetIndex(c), i);
  }
  EXPECT_EQ(ScrambleAlphabetIndex('\0'), -1);
  EXPECT_EQ(ScrambleAlphabetIndex('_'), -1);
}

TEST(TextScrambler, MatchesTheReferenceEncoder) {
  for (const std::string& text :
       {std::string(), std::string("abc"), std::string("Pass word 1"), TextOfLength(40), TextOfLength(163)})
    for (unsigned shift : {0u, 1u, 2u, 3u, 37u, 63u}) {
      const std::string form = Scramble(text, shift);
      EXPECT_EQ(form, ReferenceForm(DataBytes(text, shift), shift)) << text.size() << " " << shift;
      EXPECT_EQ(form.size(), 16 * ((text.size() + 1) / 11) + 23);
    }
}

TEST(TextScrambler, EveryLengthAndShiftComesBack) {
  for (size_t n = 0; n <= kMaxScrambledTextBytes; ++n)
    for (unsigned shift = 0; shift < 64; ++shift) {
      const std::string text = TextOfLength(n);
      std::string back;
      ASSERT_EQ(Unscramble(Scramble(text, shift), back), 0) << n << " " << shift;
      ASSERT_EQ(back, text);
    }
}

TEST(TextScrambler, EmptyTextGivesTwentyThreeCharacters) {
  const std::string form = Scramble("", 5);
  EXPECT_EQ(form.size(), 23u);
  EXPECT_EQ(form.substr(0, 5), "_112_");
}

TEST(TextScrambler, TwoFormsOfOneTextDiffer) {
  char a[64], b[64];
  ASSERT_EQ(ScrambleText("secret", a, sizeof a, kScrambleModeScrambled), 0);
  ASSERT_EQ(ScrambleText("secret", b, sizeof b, kScrambleModeScrambled), 0);
  EXPECT_STRNE(a, b);
  std::string back;
  EXPECT_EQ(Unscramble(a, back), 0);
  EXPECT_EQ(back, "secret");
  EXPECT_EQ(Unscramble(b, back), 0);
  EXPECT_EQ(back, "secret");
}

TEST(TextScrambler, ModesAndSizes) {
  char out[256];
  EXPECT_EQ(ScrambleText("abc", out, sizeof out, "plain"), 0);
  EXPECT_STREQ(out, "_003_abc");
  EXPECT_EQ(ScrambleText("abc", out, sizeof out, "Plain"), -1);
  EXPECT_EQ(ScrambleText("abc", out, sizeof out, "jx1000"), -1);
  EXPECT_EQ(ScrambleText("abc", out, sizeof out, nullptr), -1);
  // Plain needs more than n + 5 bytes; scrambled more than 16g + 24.
  EXPECT_EQ(ScrambleText("abc", out, 9, "plain"), 0);
  EXPECT_EQ(ScrambleText("abc", out, 8, "plain"), -1);
  EXPECT_EQ(ScrambleTextWithShift("abc", out, 25, 1), 0);
  EXPECT_EQ(ScrambleTextWithShift("abc", out, 24, 1), -1);
  // Longer texts than the two-digit length field holds are refused.
  std::vector<char> big(600);
  EXPECT_EQ(ScrambleTextWithShift(TextOfLength(164).c_str(), big.data(), big.size(), 1), -1);
  EXPECT_EQ(ScrambleText(TextOfLength(255).c_str(), big.data(), big.size(), "plain"), 0);
  EXPECT_EQ(ScrambleText(TextOfLength(256).c_str(), big.data(), big.size(), "plain"), -1);
}

TEST(TextUnscrambler, TextsWithoutPrefixAreCopied) {
  std::string back;
  EXPECT_EQ(Unscramble("password", back), 0);
  EXPECT_EQ(back, "password");
  EXPECT_EQ(Unscramble("_003_abcd", back), 0);  // length field does not match: not a form
  EXPECT_EQ(back, "_003_abcd");
  EXPECT_EQ(Unscramble("password", back, 8), -1);  // no room for the terminator
  EXPECT_EQ(back, "");
  EXPECT_EQ(Unscramble("_003_abc", back), 0);
  EXPECT_EQ(back, "abc");
  EXPECT_EQ(Unscramble("_0A3_" + TextOfLength(0xA3), back), 0);  // upper-case hex digits
  EXPECT_EQ(back, TextOfLength(0xA3));
  EXPECT_EQ(Unscramble("_203_abc", back), -1);  // an unknown form
}

TEST(TextUnscrambler, OneChangedCharacterFails) {
  const std::string form = Scramble("Operator 7", 22);
  for (size_t i = 5; i < form.size(); ++i)
    for (int a = 0; a < 64; ++a) {
      std::string changed = form;
      changed[i] = kScrambleAlphabet[a];
      if (changed == form) continue;
      std::string back;
      const int r = Unscramble(changed, back);
      const int delta = static_cast<unsigned char>(changed[i]) - static_cast<unsigned char>(form[i]);
      if (delta % 64 != 0) {
        EXPECT_EQ(r, -1) << i << " " << changed[i];
      }
      if (r != 0) {
        EXPECT_EQ(back, "");
      }
    }
}

TEST(TextUnscrambler, DamagedFormsFail) {
  std::string back;
  // No terminator among the data bytes.
  std::vector<uint8_t> noZero(11, 'A');
  EXPECT_EQ(Unscramble(ReferenceForm(noZero, 9), back), -1);
  // A filler byte that does not match the shift.
  std::vector<uint8_t> badFiller = DataBytes("abc", 9);
  badFiller.back() ^= 1;
  EXPECT_EQ(Unscramble(ReferenceForm(badFiller, 9), back), -1);
  // A character outside the alphabet, a length that is no whole number of groups.
  std::string form = Scramble("abc", 9);
  form[10] = '_';
  EXPECT_EQ(Unscramble(form, back), -1);
  EXPECT_EQ(Unscramble("_101_x", back), -1);
  EXPECT_EQ(Unscramble("_112_" + std::string(18, '_'), back), -1);
  // The decoded text with its terminator does not fit.
  EXPECT_EQ(Unscramble(Scramble("abcdef", 3), back, 6), -1);
  EXPECT_EQ(Unscramble(Scramble("abcdef", 3), back, 7), 0);
  EXPECT_EQ(back, "abcdef");
}

TEST(TextScrambler, WideTextsThroughTheAnsiCodePage) {
  const LANGID saved = GetSystemDefaultLangID();
  ASSERT_TRUE(SetSystemDefaultLangID(0x0411));  // Japanese: code page 932
  char form[128];
  ASSERT_EQ(ScrambleWideText(u"\u30C6\u30B9\u30C81", -1, form, sizeof form, kScrambleModeScrambled), 0);
  char narrow[32];
  ASSERT_EQ(UnscrambleText(form, narrow, sizeof narrow), 0);
  EXPECT_STREQ(narrow,
               "\x83\x65\x83\x58\x83\x67"
               "1");  // Shift-JIS bytes
  char16_t wide[8];
  ASSERT_EQ(UnscrambleToWide(form, wide, 8), 0);
  EXPECT_EQ(std::u16string(wide), u"\u30C6\u30B9\u30C81");
  EXPECT_EQ(UnscrambleToWide(form, wide, 4), 1);  // four characters and the terminator
  EXPECT_EQ(ScrambleWideText(u"\u30C6\u30B9\u30C8", 3, form, 6, "plain"), 1);
  SetSystemDefaultLangID(saved);
  EXPECT_EQ(UnscrambleToWide("_101_x", wide, 8), -1);
}

TEST(HexXorForm, KnownFormsAndRoundTrip) {
  char out[64];
  EXPECT_EQ(HexXorEncodeWithKey(out, sizeof out, "AB", 0x10), 6);
  EXPECT_STREQ(out, "105153");
  EXPECT_EQ(HexXorEncodeWithKey(out, sizeof out, "AB", 0xFF), 6);  // the key wraps to 0
  EXPECT_STREQ(out, "FFBE42");
  EXPECT_EQ(HexXorEncodeWithKey(out, sizeof out, "", 0x10), 0);
  EXPECT_STREQ(out, "");
  EXPECT_EQ(HexXorEncodeWithKey(out, 6, "AB", 0x10), -1);  // needs 7 bytes

  EXPECT_EQ(HexXorDecode(out, sizeof out, "FFBE42"), 2);
  EXPECT_STREQ(out, "AB");
  EXPECT_EQ(HexXorDecode(out, sizeof out, "FF"), 0);
  EXPECT_STREQ(out, "");
  EXPECT_EQ(HexXorDecode(out, sizeof out, "ffbe42"), -1);  // digits are upper-case
  EXPECT_EQ(HexXorDecode(out, 2, "FFBE42"), -1);

  ASSERT_EQ(HexXorEncode(out, sizeof out, "operator"), 18);
  char back[16];
  EXPECT_EQ(HexXorDecode(back, sizeof back, out), 8);
  EXPECT_STREQ(back, "operator");
}

}  // namespace
}  // namespace ost

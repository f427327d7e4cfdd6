// Recorder bytes rewritten for display and back, code pages of file languages, and the cause,
// mode and family texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>

#include "foundation/RecorderText.h"
#include "foundation/lang/LanguageManager.h"
#include "platform/Locale.h"

namespace ost {
namespace {

class RecorderTextTest : public ::testing::Test {
 protected:
  void SetUp() override { saved_ = GetSystemDefaultLangID(); }
  void TearDown() override {
    SetSystemDefaultLangID(saved_);
    SetThreadLocale(LOCALE_USER_DEFAULT);
  }
  static void Locale(LANGID id) { ASSERT_TRUE(SetThreadLocale(MAKELCID(id, SORT_DEFAULT))); }
  static std::string Convert(std::string text, uint32_t options, int ui, int kind) {
    ConvertRecorderTextEx(reinterpret_cast<uint8_t*>(text.data()), static_cast<int>(text.size()), options, ui, kind);
    return text;
  }
  LANGID saved_ = 0;
};

TEST_F(RecorderTextTest, LoggerOptionsUnderAnEnglishLocale) {
  Locale(0x0409);
  EXPECT_EQ(Convert("\xE1\xE3\xE2\xE4", kLoggerTextOptions, 2, 0), "\xB0\xB5 e");
  // Without bit 20 the blanks that end the text are cleared, up to its end.
  EXPECT_EQ(Convert(std::string("ab \xE2\0xy", 7), 0x01000002, 2, 0), std::string("ab\0\0\0xy", 7));
  EXPECT_EQ(Convert("a b", 0x01000002, 2, 0), "a b");
  // An unknown UI language: the replacement character instead of the substitutes.
  EXPECT_EQ(Convert("\xE1\xE3\xE4", kLoggerTextOptions, 0, 0), "   ");
}

TEST_F(RecorderTextTest, OlderRecorderOptionsKeepBlanksAndBytes) {
  Locale(0x0409);
  EXPECT_EQ(Convert("a\xE1\xE3{}~  ", kOlderRecorderTextOptions, 2, 0), "a\xE1\xE3{}~  ");
}

TEST_F(RecorderTextTest, JapaneseLocaleSkipsDoubleByteCharacters) {
  Locale(0x0411);
  // 0x81 0xE1 is one character of code page 932: its second byte is not rewritten.
  EXPECT_EQ(Convert("\x81\xE1\xE1", kLoggerTextOptions, 1, kRecorderTextCp932), "\x81\xE1\xDF");
  // A lead byte without its second byte stands alone.
  EXPECT_EQ(Convert("\xE3 ", kLoggerTextOptions, 1, kRecorderTextCp932), "u ");
  EXPECT_EQ(Convert("\x81\xE3", kLoggerTextOptions, 1, kRecorderTextCp932), "\x81\xE3");
  // Under a Japanese locale an English UI language is not known.
  EXPECT_EQ(Convert("\xE4", kLoggerTextOptions, 2, 0), " ");
  EXPECT_EQ(Convert("}~", 0x0100C000, 1, 0), "\xB2\xB3");
}

TEST_F(RecorderTextTest, DirectionGroupsAndSubstitutionBits) {
  Locale(0x0409);
  // Group 2 swaps the rules of 0xE4 and 0xE6.
  EXPECT_EQ(Convert("\xE4\xE6", 0x00000028, 2, 0), "e?");
  EXPECT_EQ(Convert("\xE4\xE6", 0x20000028, 2, 0), "?e");
  EXPECT_EQ(Convert("\xE1", 0x02000001, 0, 0), "^");
  EXPECT_EQ(Convert("|\xE7{", 0x00003040, 2, 0), "??\xB5");
  // Encoding: display bytes back to recorder bytes; '?' always becomes a blank.
  EXPECT_EQ(Convert("\xB0\xDF\xB5\xB2\xB3?", 0x1010C005, 2, 0), "\xE1\xE1\xE3}~ ");
  EXPECT_EQ(Convert("\xB0\xB5", 0x10001100, 2, 0), "^{");
  // The walk stops at a line feed; nothing after it changes.
  EXPECT_EQ(Convert("\xE2\n\xE2", 0x00000002, 2, 0), "?\n\xE2");
  ConvertRecorderTextEx(nullptr, 5, kLoggerTextOptions, 2, 0);  // nothing happens
}

TEST_F(RecorderTextTest, MultiByteKinds) {
  Locale(0x0409);
  const uint32_t e2 = 0x00000002;                                     // 0xE2 becomes '?'
  EXPECT_EQ(Convert("\xC3\xE2", e2, 2, kRecorderTextUtf8), "\xC3?");  // no continuation
  EXPECT_EQ(Convert("\xE2\x82\xAC\xE2", e2, 2, kRecorderTextUtf8), "\xE2\x82\xAC?");
  EXPECT_EQ(Convert("\x8F\xA1\xE2\xE2", e2, 2, kRecorderTextCp949), "\x8F\xA1\xE2?");
  EXPECT_EQ(Convert("\xB0\xE2\xE2", e2, 2, kRecorderTextCp936), "\xB0\xE2?");
  EXPECT_EQ(Convert("\x81\x40\xE2", e2, 2, kRecorderTextCp950), "\x81\x40?");
  EXPECT_EQ(Convert("\xF0\x40\xE2", e2, 2, kRecorderTextCp932), "\xF0\x40?");  // 0xF0 no lead
  EXPECT_EQ(Convert("\xF0\x40\xE2", e2, 2, kRecorderTextCp932Extended), "\xF0\x40?");
  EXPECT_EQ(Convert("\xF0\xE2", e2, 2, kRecorderTextCp932Extended), "\xF0\xE2");
}

// The shortcut for texts the walk leaves as they are gives what the full walk gives, for every
// short text over the bytes at the edges of the rules, under each option word in use and a few
// more, each multi-byte kind, known and unknown UI languages, and an English and a Japanese
// locale; and it is taken exactly where the full walk changes nothing.
TEST_F(RecorderTextTest, ShortcutAgreesWithTheFullWalk) {
  const uint8_t alphabet[] = {0x00, '\n', '\r', ' ',  'A',  'z',  '{',  '~',
                              0x7F, 0x80, 0x81, 0x8F, 0xA1, 0xE1, 0xE4, 0xFF};
  const uint32_t optionWords[] = {kOlderRecorderTextOptions,
                                  kLoggerTextOptions,
                                  kLoggerTextOptions & ~kRecorderTextKeepBlanks,
                                  0x01000000,
                                  0x00100000,
                                  0x00000000,
                                  0x00001000,
                                  0x20000028,
                                  0x1010C005};
  const int kinds[] = {kRecorderTextSingleByte,    kRecorderTextCp932, kRecorderTextCp949, kRecorderTextUtf8,
                       kRecorderTextCp932Extended, kRecorderTextCp936, kRecorderTextCp950};
  constexpr size_t n = std::size(alphabet);
  for (const LANGID locale : {LANGID{0x0409}, LANGID{0x0411}}) {
    Locale(locale);
    for (const uint32_t options : optionWords)
      for (size_t length = 0; length <= 3; ++length) {
        size_t texts = 1;
        for (size_t k = 0; k < length; ++k) texts *= n;
        for (size_t t = 0; t < texts; ++t) {
          uint8_t text[4] = {};
          for (size_t k = 0, v = t; k < length; ++k, v /= n) text[k] = alphabet[v % n];
          const int len = static_cast<int>(length);
          const bool unchanged = RecorderTextDecodeLeavesUnchanged(text, len, options);
          for (const int ui : {0, 1, 2})
            for (const int kind : kinds) {
              uint8_t quick[4], full[4];
              std::copy_n(text, 4, quick);
              std::copy_n(text, 4, full);
              ConvertRecorderTextEx(quick, len, options, ui, kind);
              ConvertRecorderTextInFull(full, len, options, ui, kind);
              ASSERT_TRUE(std::equal(quick, quick + 4, full))
                  << std::hex << "options " << options << " kind " << kind << " ui " << ui << " text " << t;
              if (unchanged) {
                ASSERT_TRUE(std::equal(full, full + 4, text)) << std::hex << options << " " << t;
              }
            }
          if (options == kOlderRecorderTextOptions || options == kLoggerTextOptions) {
            uint8_t quick[4], full[4];
            std::copy_n(text, 4, quick);
            std::copy_n(text, 4, full);
            ConvertRecorderText(quick, len, options);
            ConvertRecorderTextInFull(full, len, options, GetSystemUiLanguage(),
                                      locale == 0x0411 ? kRecorderTextCp932 : kRecorderTextSingleByte);
            ASSERT_TRUE(std::equal(quick, quick + 4, full)) << std::hex << options << " " << t;
          }
        }
      }
  }
  // The older recorders' options change no text at all, the loggers' do.
  static_assert(RecorderTextOptionsKeepEveryText(kOlderRecorderTextOptions));
  static_assert(!RecorderTextOptionsKeepEveryText(kLoggerTextOptions));
  static_assert(!RecorderTextOptionsKeepEveryText(kOlderRecorderTextOptions | kRecorderTextEncode));
  // Plain texts are the shortcut's; a substituted byte or a blank to clear is not.
  EXPECT_TRUE(
      RecorderTextDecodeLeavesUnchanged(reinterpret_cast<const uint8_t*>("CH001 \xE1"), 7, kOlderRecorderTextOptions));
  EXPECT_TRUE(RecorderTextDecodeLeavesUnchanged(reinterpret_cast<const uint8_t*>("Tank 3"), 6, kLoggerTextOptions));
  EXPECT_FALSE(RecorderTextDecodeLeavesUnchanged(reinterpret_cast<const uint8_t*>("10\xE1"), 3, kLoggerTextOptions));
  EXPECT_FALSE(RecorderTextDecodeLeavesUnchanged(reinterpret_cast<const uint8_t*>("ab "), 3, 0x01000002));
  EXPECT_FALSE(RecorderTextDecodeLeavesUnchanged(reinterpret_cast<const uint8_t*>("ab"), 2, 0x10000000));
}

TEST_F(RecorderTextTest, CodePagesOfLanguages) {
  const uint32_t expected[] = {0, 1252, 932, 949, 936, 1251, 950, 65001};
  for (int code = 1; code <= 7; ++code) EXPECT_EQ(CodePageOfLanguage(code), expected[code]);
  EXPECT_EQ(CodePageOfLanguage(9), 0u);
  const std::pair<LANGID, uint32_t> locales[] = {{0x0804, 936}, {0x0404, 950},  {0x0C04, 950},  {0x0411, 932},
                                                 {0x0412, 949}, {0x0419, 1251}, {0x0422, 1252}, {0x0407, 1252}};
  for (const auto& [id, cp] : locales) {
    Locale(id);
    EXPECT_EQ(CodePageOfLanguage(0), cp) << std::hex << id;
  }
  EXPECT_EQ(RecorderTextKindOfCodePage(932), kRecorderTextCp932);
  EXPECT_EQ(RecorderTextKindOfCodePage(1252), kRecorderTextSingleByte);
}

TEST_F(RecorderTextTest, SystemUiLanguageIsRemembered) {
  ASSERT_TRUE(SetSystemDefaultLangID(0x0C0A));
  CString name;
  uint8_t reserved = 9;
  LANGID id = 0;
  EXPECT_EQ(GetSystemUiLanguage(&name, &reserved, &id), 6);
  EXPECT_EQ(name, CString(u"Spanish"));
  EXPECT_EQ(reserved, 0);
  EXPECT_EQ(id, 0x0C0A);
  SetSystemDefaultLangID(0x0411);
  EXPECT_EQ(GetSystemUiLanguage(), 6);  // remembered
  EXPECT_EQ(GetSystemUiLanguage(&name), 1);
  SetSystemDefaultLangID(0x0412);
  EXPECT_EQ(GetSystemUiLanguage(&name), 0);
  EXPECT_EQ(name, CString(u""));
}

TEST_F(RecorderTextTest, BoundedFieldsAndCharacterTables) {
  const char full[4] = {'a', 'b', 'c', 'd'};  // filled to its last byte, no NUL
  EXPECT_EQ(FieldToWide(1252, full, sizeof full), u"abcd");
  char16_t out[3];
  EXPECT_EQ(CopyToWideBuffer(u"abcd", out, 3), 2);
  EXPECT_EQ(std::u16string(out), u"ab");
  EXPECT_EQ(CopyToWideBuffer(u"a\U0001F600", out, 3), 1);  // the pair is not cut
  const CharacterPair pairs[] = {{u'^', 0x00B0}, {u'^', u'x'}, {u'u', 0x00B5}};
  char16_t wide[16];
  EXPECT_EQ(ConvertWithCharacterTable(1252, "10^C um", 7, wide, 16, pairs), 7);
  EXPECT_EQ(std::u16string(wide), u"10\u00B0C \u00B5m");
}

TEST(CauseTexts, CausesModesAndFamilies) {
  CMLLanguageManager::DeleteInstance();
  EXPECT_EQ(StartCauseText(true, 8, u"Operator", false), CString(u"Operator"));
  EXPECT_EQ(StartCauseText(true, 8, nullptr, false), CString(u""));
  EXPECT_EQ(StartCauseText(true, 2, u"Operator", false), CString(u"[Key In]"));
  EXPECT_EQ(StartCauseText(true, 99, nullptr, true), CString(u"[Unknown]"));
  EXPECT_EQ(StartCauseText(false, 2, nullptr, false), CString(u"[None]"));
  EXPECT_EQ(StartCauseTextAuto(0, 0, 0, 11, nullptr, false), CString(u"[WEB]"));
  EXPECT_EQ(StartCauseTextAuto(0, 1, 0, 11, nullptr, false), CString(u"[None]"));
  EXPECT_EQ(StartCauseTextAuto(0, 0, 0, 10, nullptr, false), CString(u"[None]"));
  EXPECT_EQ(StartCauseTextByType(true, 8, 1, u"Op", false), CString(u"Op"));
  EXPECT_EQ(StartCauseTextByType(true, 5, 1, u"Op", false), CString(u"[Event In]"));
  EXPECT_EQ(StartCauseTextByType(true, 8, 4, u"Op", false), CString(u"[Data Count]"));
  EXPECT_EQ(StartCauseTextByType(true, 8, 6, u"Op", true), CString(u"[Running]"));
  EXPECT_EQ(StartCauseTextByType(true, 8, 9, u"Op", false), CString(u"[Unknown]"));
  EXPECT_EQ(StartCauseTextByType(false, 8, 1, u"Op", false), CString(u"[None]"));
  EXPECT_EQ(StartModeText(3, false), CString(u"Restart after Black Out"));
  EXPECT_EQ(StartModeText(9, true), CString(u"-"));
  EXPECT_EQ(StartModeText(10, false), CString(u"Unknown"));
  EXPECT_EQ(StopModeText(4, true), CString(u"Triggered Stop"));
  EXPECT_EQ(StopModeText(12, false), CString(u"Unknown"));
  EXPECT_EQ(WriterFamilyText(true, true, 0x01000000), CString(u"Viewer"));
  EXPECT_EQ(WriterFamilyText(false, true, 0x01000000), CString(u"TRIG"));
  const std::pair<uint32_t, const char16_t*> families[] = {
      {0x01, u"KT"},      {0x04, u"RZ"},      {0x06, u"PL"},      {0x07, u"KTP"}, {0x09, u"HB"}, {0x0B, u"KT-Adv."},
      {0x0D, u"RZ-Adv."}, {0x0E, u"KT-Adv."}, {0x0F, u"HB-Adv."}, {0x10, u"QW"},  {0x12, u"TQ"}, {0x14, u"TN"},
      {0x15, u"PC Soft"}, {0x21, u"PC Soft"}, {0x16, u"TV"},      {0x18, u"Zy"},  {0x20, u"Zy"}, {0x22, u"Unknown"},
      {0x23, u"Unknown"}, {0x1A, u"Unknown"}, {0x00, u"Unknown"}};
  for (const auto& [byte, text] : families)
    EXPECT_EQ(WriterFamilyText(false, false, (byte << 24) | 0x10001), CString(text)) << byte;
}

}  // namespace
}  // namespace ost

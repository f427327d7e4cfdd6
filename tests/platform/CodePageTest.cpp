// Code-page conversion against glibc's iconv as an independent judge (through python3, which
// calls the C library's iconv itself), with the Windows mappings that iconv lacks.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/CodePage.h"
#include "platform/LastError.h"
#include "platform/Locale.h"
#include "tests/support/TempFolder.h"

namespace ost {
namespace {

bool HavePython() { return std::system("python3 -c 'import ctypes' >/dev/null 2>&1") == 0; }

std::string RunCommand(const std::string& command) {
  std::string out;
  FILE* p = popen(command.c_str(), "r");
  if (!p) return out;
  char buf[65536];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  pclose(p);
  return out;
}

// For every first byte 0x80-0xFF and every second byte, prints "first second result" where the
// result is the iconv output as UTF-16BE hex, or "ERR"; then each single byte as "byte result".
const char* kJudgeScript = R"PY(
import ctypes, sys
libc = ctypes.CDLL("libc.so.6")
libc.iconv_open.restype = ctypes.c_void_p
libc.iconv_open.argtypes = [ctypes.c_char_p, ctypes.c_char_p]
libc.iconv.restype = ctypes.c_size_t
libc.iconv.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_void_p), ctypes.POINTER(ctypes.c_size_t),
                       ctypes.POINTER(ctypes.c_void_p), ctypes.POINTER(ctypes.c_size_t)]
cd = libc.iconv_open(b"UTF-16BE", sys.argv[1].encode())
def conv(b):
    libc.iconv(cd, None, None, None, None)
    inbuf = ctypes.create_string_buffer(b, len(b)); outbuf = ctypes.create_string_buffer(64)
    ip = ctypes.c_void_p(ctypes.addressof(inbuf)); op = ctypes.c_void_p(ctypes.addressof(outbuf))
    il = ctypes.c_size_t(len(b)); ol = ctypes.c_size_t(64)
    r = libc.iconv(cd, ctypes.byref(ip), ctypes.byref(il), ctypes.byref(op), ctypes.byref(ol))
    if r == ctypes.c_size_t(-1).value or il.value != 0:
        return "ERR"
    return outbuf.raw[:64 - ol.value].hex()
out = []
for b in range(256):
    out.append("%02x %s" % (b, conv(bytes([b]))))
for a in range(0x80, 0x100):
    for b in range(256):
        out.append("%02x%02x %s" % (a, b, conv(bytes([a, b]))))
print("\n".join(out))
)PY";

// The judge's answers for one code page: key "xx" or "xxyy" -> UTF-16 units, absent when
// iconv rejects the bytes.
std::map<std::string, std::u16string> Judge(const char* iconvName) {
  const test::TempFolder folder("codepage");
  const std::string script = folder.path() + "/judge.py";
  FILE* f = std::fopen(script.c_str(), "w");
  std::fputs(kJudgeScript, f);
  std::fclose(f);
  std::istringstream in(RunCommand("python3 " + script + " " + iconvName));
  std::map<std::string, std::u16string> result;
  std::string key, value;
  while (in >> key >> value) {
    if (value == "ERR") continue;
    std::u16string units;
    for (size_t i = 0; i + 4 <= value.size(); i += 4)
      units += static_cast<char16_t>(std::stoul(value.substr(i, 4), nullptr, 16));
    result[key] = units;
  }
  return result;
}

std::string Hex(uint8_t b) {
  char buf[3];
  std::snprintf(buf, sizeof buf, "%02x", b);
  return buf;
}

struct PageCase {
  uint32_t codePage;
  const char* iconvName;
  char16_t defaultChar;
  std::map<uint8_t, char16_t> windowsExtras;  // single bytes Windows maps and iconv rejects
};

const PageCase kPages[] = {
    {932, "CP932", 0x30FB, {{0x80, 0x0080}, {0xA0, 0xF8F0}, {0xFD, 0xF8F1}, {0xFE, 0xF8F2}, {0xFF, 0xF8F3}}},
    {936, "CP936", u'?', {{0xFF, 0xF8F5}}},
    {949, "CP949", u'?', {{0x80, 0x0080}, {0xFF, 0xF8F7}}},
    {950, "CP950", u'?', {{0xFF, 0xF8F8}}},
    {1251, "CP1251", u'?', {{0x98, 0x0098}}},
    {1252, "CP1252", u'?', {{0x81, 0x0081}, {0x8D, 0x008D}, {0x8F, 0x008F}, {0x90, 0x0090}, {0x9D, 0x009D}}},
};

bool IsTrail(uint32_t cp, uint8_t b) {
  switch (cp) {
    case 932: return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC);
    case 936: return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFE);
    case 949: return (b >= 0x41 && b <= 0x5A) || (b >= 0x61 && b <= 0x7A) || (b >= 0x81 && b <= 0xFE);
    case 950: return (b >= 0x40 && b <= 0x7E) || (b >= 0xA1 && b <= 0xFE);
  }
  return false;
}

// Every single byte and every pair whose first byte is 0x80-0xFF (so every lead-byte range of
// each double-byte page, with every second byte, valid or not) decodes as the judge says, or by
// the documented rule where the judge rejects the bytes: a pair of a lead and a trail byte that
// iconv rejects is one default character, or a private-use character of Windows' own that
// converts back to the same pair.
TEST(CodePage, AgreesWithIconvOnEverySingleByteAndEveryPair) {
  if (!HavePython()) GTEST_SKIP() << "python3 with ctypes is not installed";
  for (const auto& page : kPages) {
    SCOPED_TRACE(page.codePage);
    const auto judge = Judge(page.iconvName);
    ASSERT_GT(judge.size(), 200u) << "the judge gave no answers";
    auto single = [&](uint8_t b) -> std::u16string {
      auto it = judge.find(Hex(b));
      if (it != judge.end()) return it->second;
      auto extra = page.windowsExtras.find(b);
      if (extra != page.windowsExtras.end()) return std::u16string(1, extra->second);
      return std::u16string(1, page.defaultChar);
    };
    for (int b = 0; b < 256; ++b) {
      const std::string in(1, static_cast<char>(b));
      ASSERT_EQ(MultiByteToWide(page.codePage, in), single(static_cast<uint8_t>(b))) << Hex(b);
    }
    for (int a = 0x80; a < 0x100; ++a) {
      for (int b = 0; b < 256; ++b) {
        const std::string in{static_cast<char>(a), static_cast<char>(b)};
        std::u16string expected;
        auto it = judge.find(Hex(a) + Hex(b));
        if (it != judge.end()) {
          expected = it->second;
        } else if (IsDBCSLeadByteEx(page.codePage, static_cast<uint8_t>(a)) &&
                   IsTrail(page.codePage, static_cast<uint8_t>(b))) {
          expected = std::u16string(1, page.defaultChar);
          const std::u16string got = MultiByteToWide(page.codePage, in);
          if (got.size() == 1 && got[0] >= 0xE000 && got[0] <= 0xF8FF) {
            bool usedDefault = true;
            ASSERT_EQ(WideToMultiByte(page.codePage, got, &usedDefault), in) << Hex(a) << Hex(b);
            EXPECT_FALSE(usedDefault);
            continue;
          }
        } else {
          expected = single(static_cast<uint8_t>(a)) + single(static_cast<uint8_t>(b));
        }
        ASSERT_EQ(MultiByteToWide(page.codePage, in), expected) << Hex(a) << Hex(b);
      }
    }
  }
}

// Texts with a character from each lead-byte range, converted by the iconv program in both
// directions.
TEST(CodePage, SampleTextsAgreeWithTheIconvProgram) {
  if (std::system("iconv --version >/dev/null 2>&1") != 0) GTEST_SKIP() << "iconv is not installed";
  struct Sample {
    uint32_t codePage;
    const char* iconvName;
    std::u16string text;
  };
  const Sample samples[] = {
      // 0x81-0x9F and 0xE0-0xFC leads, half-width katakana, backslash and tilde as ASCII, a
      // user-defined character (lead 0xF0) and an NEC/IBM extension (lead 0xFA).
      {932, "CP932", u"A\\~ \u3042\u6F22\uFF71\u7E8A\u2460\uE000\u2170 z"},
      {936, "CP936", u"A\u4E2D\u6587\u20AC\u3000\u00B7\u9F98 z"},
      {949, "CP949", u"A\uD55C\uAE00\uAC02\u3131\u4E00 z"},
      {950, "CP950", u"A\u4E2D\u6587\u3000\u9F98\u2550 z"},
      {1251, "CP1251", u"A\u0416\u0451\u2116\u20AC z"},
      {1252, "CP1252", u"A\u00E9\u20AC\u0160\u017D\u00FF z"},
  };
  for (const auto& s : samples) {
    SCOPED_TRACE(s.codePage);
    std::string utf16le;
    for (char16_t c : s.text) {
      utf16le += static_cast<char>(c & 0xFF);
      utf16le += static_cast<char>(c >> 8);
    }
    const test::TempFolder folder("codepage");
    const std::string file = folder.path() + "/sample.txt";
    FILE* f = std::fopen(file.c_str(), "wb");
    std::fwrite(utf16le.data(), 1, utf16le.size(), f);
    std::fclose(f);
    const std::string encoded = RunCommand(std::string("iconv -f UTF-16LE -t ") + s.iconvName + " " + file);
    ASSERT_FALSE(encoded.empty());
    bool usedDefault = true;
    EXPECT_EQ(WideToMultiByte(s.codePage, s.text, &usedDefault), encoded);
    EXPECT_FALSE(usedDefault);
    EXPECT_EQ(MultiByteToWide(s.codePage, encoded), s.text);
    EXPECT_GE(encoded.size(), s.text.size());
  }
}

TEST(CodePage, InvalidSequencesFollowTheDocumentedRule) {
  struct Case {
    uint32_t codePage;
    std::string in;
    std::u16string out;
  };
  const Case cases[] = {
      {932, "a\x81", u"a\u30FB"},      // lead byte at the end
      {932, "\x81 b", u"\u30FB b"},    // lead byte before a byte that cannot follow it
      {932, "\x85\x40x", u"\u30FBx"},  // well-formed pair that names no character
      {932, "\xA0\xFD\x80", u"\uF8F0\uF8F1\u0080"},
      {936, "\x81\x7F", u"?\x7F"},
      {936, "\xFF", u"\uF8F5"},
      {949, "\x81[", u"?["},
      {950, "\x81\x80", u"?\u0080"},
      {1252, "\x81\x8D\x8F\x90\x9D", u"\u0081\u008D\u008F\u0090\u009D"},
      {1251, "\x98", u"\u0098"},
      {CP_UTF8,
       "\xC0"
       "A",
       u"\uFFFD"
       "A"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(MultiByteToWide(c.codePage, c.in), c.out);
  }
}

// Bytes below 0x80 are the same characters in every page, with a NUL inside a counted text, in
// the strict mode too; a run of them before a lead byte leaves that byte's character whole.
TEST(CodePage, AsciiRunsAreTheirOwnCharacters) {
  std::string ascii;
  std::u16string wide;
  for (int b = 0; b < 0x80; ++b) {
    ascii += static_cast<char>(b);
    wide += static_cast<char16_t>(b);
  }
  for (const uint32_t cp : {932u, 936u, 949u, 950u, 1251u, 1252u, CP_UTF8}) {
    SCOPED_TRACE(cp);
    EXPECT_EQ(MultiByteToWide(cp, ascii), wide);
    std::vector<char16_t> out(ascii.size());
    EXPECT_EQ(MultiByteToWideChar(cp, MB_ERR_INVALID_CHARS, ascii.data(), static_cast<int>(ascii.size()), out.data(),
                                  static_cast<int>(out.size())),
              static_cast<int>(ascii.size()));
    EXPECT_EQ(std::u16string(out.begin(), out.end()), wide);
  }
  struct Case {
    uint32_t codePage;
    std::string in;
    std::u16string out;
  };
  const Case cases[] = {
      {932, "Run \\~\x81\x40 end", u"Run \\~\u3000 end"},
      {932, "ab\x82\xA0", u"ab\u3042"},
      {936, "x\xC4\xE3y", u"x\u4F60y"},
      {949, "k\xB0\xA1", u"k\uAC00"},
      {950, "t\xA4\x40", u"t\u4E00"},
      {1251, "Da \xC4\xE0", u"Da \u0414\u0430"},
      {1252, "caf\xE9", u"caf\u00E9"},
      {CP_UTF8, "na\xC3\xAFve", u"na\u00EFve"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(MultiByteToWide(c.codePage, c.in), c.out);
  }
}

// Each lead and trail pair of the four double-byte pages between two ASCII letters: the pair
// is one character (its own, or one default character where the page has none) and neither
// letter is lost, however iconv reports the pair.
TEST(CodePage, EveryPairBetweenTwoLettersIsOneCharacter) {
  for (const uint32_t cp : {932u, 936u, 949u, 950u}) {
    SCOPED_TRACE(cp);
    for (int lead = 0x81; lead <= 0xFE; ++lead) {
      if (!IsDBCSLeadByteEx(cp, static_cast<uint8_t>(lead))) continue;
      for (int trail = 0x40; trail <= 0xFE; ++trail) {
        if (!IsTrail(cp, static_cast<uint8_t>(trail))) continue;
        const std::string pair{static_cast<char>(lead), static_cast<char>(trail)};
        const std::u16string alone = MultiByteToWide(cp, pair);
        ASSERT_EQ(alone.size(), 1u) << Hex(static_cast<uint8_t>(lead)) << Hex(static_cast<uint8_t>(trail));
        ASSERT_EQ(MultiByteToWide(cp, "A" + pair + "Z"), u"A" + alone + u"Z")
            << Hex(static_cast<uint8_t>(lead)) << Hex(static_cast<uint8_t>(trail));
        ASSERT_EQ(MultiByteToWide(cp, "A" + pair), u"A" + alone);
      }
    }
  }
  // The pair glibc's CP949 moves past before it reports it, twice in a row, and at the end.
  EXPECT_EQ(MultiByteToWide(949, "A\xA2\xE8\xA2\xE8Z"), u"A??Z");
  EXPECT_EQ(MultiByteToWide(949, "\xA2\xE8"), u"?");
  char16_t out[8];
  SetLastError(0);
  EXPECT_EQ(MultiByteToWideChar(949, MB_ERR_INVALID_CHARS, "A\xA2\xE8Z", 4, out, 8), 0);
  EXPECT_EQ(GetLastError(), ERROR_NO_UNICODE_TRANSLATION);
}

// Rows of the published Windows definitions of 936, 949 and 950 that glibc lacks (the first and
// last character of each user-defined area, the free positions 936 maps, the single bytes),
// in both directions; and glibc's own row of the fourth area of 950, unchanged.
TEST(CodePage, WindowsRowsOfTheChineseAndKoreanPages) {
  struct Row {
    uint32_t codePage;
    std::string bytes;
    char16_t wide;
  };
  const Row rows[] = {
      {936, "\xFF", 0xF8F5},     {936, "\xAA\xA1", 0xE000}, {936, "\xAF\xFE", 0xE233}, {936, "\xF8\xA1", 0xE234},
      {936, "\xFE\xFE", 0xE4C5}, {936, "\xA1\x40", 0xE4C6}, {936, "\xA1\x80", 0xE505}, {936, "\xA7\xA0", 0xE765},
      {936, "\xA2\xAB", 0xE766}, {936, "\xA6\xF3", 0xE796}, {936, "\xA9\xA3", 0xE800}, {936, "\xA9\xFE", 0xE80F},
      {936, "\xD7\xFA", 0xE810}, {936, "\xFE\x50", 0xE815}, {936, "\xFE\xA0", 0xE864}, {949, "\x80", 0x0080},
      {949, "\xFF", 0xF8F7},     {949, "\xC9\xA1", 0xE000}, {949, "\xC9\xFE", 0xE05D}, {949, "\xFE\xA1", 0xE05E},
      {949, "\xFE\xFE", 0xE0BB}, {950, "\xFF", 0xF8F8},     {950, "\xFA\x40", 0xE000}, {950, "\xFA\xA1", 0xE03F},
      {950, "\xFE\xFE", 0xE310}, {950, "\x8E\x40", 0xE311}, {950, "\xA0\xFE", 0xEEB7}, {950, "\x81\x40", 0xEEB8},
      {950, "\x8D\xFE", 0xF6B0}, {950, "\xC6\xA1", 0xF6B1}, {950, "\xC8\xFE", 0xF848},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.codePage << " " << std::hex << static_cast<unsigned>(r.wide));
    EXPECT_EQ(MultiByteToWide(r.codePage, "a" + r.bytes + "z"), u"a" + std::u16string(1, r.wide) + u"z");
    bool usedDefault = true;
    EXPECT_EQ(WideToMultiByte(r.codePage, u"a" + std::u16string(1, r.wide) + u"z", &usedDefault), "a" + r.bytes + "z");
    EXPECT_FALSE(usedDefault);
    char16_t out[4];
    EXPECT_EQ(
        MultiByteToWideChar(r.codePage, MB_ERR_INVALID_CHARS, r.bytes.data(), static_cast<int>(r.bytes.size()), out, 4),
        1);
  }
  // Every private-use character a page gives converts back to the bytes that gave it.
  for (const uint32_t cp : {936u, 949u, 950u}) {
    for (char16_t c = 0xE000; c <= 0xF8FF; ++c) {
      bool usedDefault = false;
      const std::string bytes = WideToMultiByte(cp, std::u16string(1, c), &usedDefault);
      if (usedDefault) continue;
      ASSERT_EQ(MultiByteToWide(cp, bytes), std::u16string(1, c)) << cp << " " << std::hex << static_cast<unsigned>(c);
    }
  }
}

TEST(CodePage, StrictModeFailsOnInvalidInputButTakesWindowsMappings) {
  char16_t out[16];
  SetLastError(0);
  EXPECT_EQ(MultiByteToWideChar(932, MB_ERR_INVALID_CHARS, "\x81 ", 2, out, 16), 0);
  EXPECT_EQ(GetLastError(), ERROR_NO_UNICODE_TRANSLATION);
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, "\xED\xA0\x80", 3, out, 16), 0);
  EXPECT_EQ(GetLastError(), ERROR_NO_UNICODE_TRANSLATION);
  EXPECT_EQ(MultiByteToWideChar(1252, MB_ERR_INVALID_CHARS, "\x81", 1, out, 16), 1);
  EXPECT_EQ(out[0], 0x0081);
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, "\xE2\x82\xAC", 3, out, 16), 1);
  EXPECT_EQ(out[0], 0x20AC);
}

TEST(CodePage, WindowsBufferRules) {
  char16_t wide[8];
  EXPECT_EQ(MultiByteToWideChar(1252, 0, "abc", -1, nullptr, 0), 4);  // NUL counted
  EXPECT_EQ(MultiByteToWideChar(1252, 0, "abc", -1, wide, 8), 4);
  EXPECT_EQ(wide[3], 0);
  SetLastError(0);
  EXPECT_EQ(MultiByteToWideChar(1252, 0, "abcdef", 6, wide, 3), 0);
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
  EXPECT_EQ(MultiByteToWideChar(1252, 0, "abc", 0, wide, 8), 0);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(MultiByteToWideChar(437, 0, "abc", 3, wide, 8), 0);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);

  char mb[8];
  int used = 0;
  EXPECT_EQ(WideCharToMultiByte(1252, 0, u"a\u4E2Db", -1, mb, 8, nullptr, &used), 4);
  EXPECT_STREQ(mb, "a?b");
  EXPECT_EQ(used, 1);
  EXPECT_EQ(WideCharToMultiByte(1252, 0, u"\U0001F600", 2, mb, 8, "*", &used), 1);  // one pair, one default
  EXPECT_EQ(mb[0], '*');
  EXPECT_EQ(WideCharToMultiByte(1252, 0, u"\u0081\u009D", 2, mb, 8, nullptr, &used), 2);
  EXPECT_EQ(std::string(mb, 2), "\x81\x9D");
  EXPECT_EQ(used, 0);
  EXPECT_EQ(WideCharToMultiByte(932, 0, u"\uF8F0\uF8F3", 2, mb, 8, nullptr, nullptr), 2);
  EXPECT_EQ(std::string(mb, 2), "\xA0\xFF");
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"a", 1, mb, 8, nullptr, &used), 0);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, u"\xD800", 1, mb, 8, nullptr, nullptr), 0);
  EXPECT_EQ(GetLastError(), ERROR_NO_UNICODE_TRANSLATION);
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"\u00E9", 1, nullptr, 0, nullptr, nullptr), 2);
}

TEST(CodePage, AnsiCodePageFollowsTheLanguageSettings) {
  const LANGID saved = GetSystemDefaultLangID();
  ASSERT_TRUE(SetSystemDefaultLangID(0x0411));
  EXPECT_EQ(GetACP(), 932u);
  EXPECT_EQ(MultiByteToWide(CP_ACP, "\x82\xA0"), u"\u3042");
  ASSERT_TRUE(SetThreadLocale(MAKELCID(0x0419, SORT_DEFAULT)));
  EXPECT_EQ(MultiByteToWide(CP_THREAD_ACP, "\xC0"), u"\u0410");
  SetSystemDefaultLangID(saved);
  SetThreadLocale(LOCALE_USER_DEFAULT);
}

}  // namespace
}  // namespace ost

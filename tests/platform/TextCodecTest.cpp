#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/TextCodec.h"

namespace ost {
namespace {

std::string Hex(const void* data, size_t size) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  const auto* p = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i < size; ++i) {
    out += digits[p[i] >> 4];
    out += digits[p[i] & 15];
  }
  return out.empty() ? "-" : out;  // "-" stands for an empty input on the command line
}

std::string Utf16LeHex(std::u16string_view s) {
  std::string bytes;
  for (char16_t u : s) {
    bytes += static_cast<char>(u & 0xFF);
    bytes += static_cast<char>(u >> 8);
  }
  return Hex(bytes.data(), bytes.size());
}

bool HavePython() { return std::system("command -v python3 >/dev/null 2>&1") == 0; }

// Asks Python to decode each input (given as hex) with the 'replace' error handler and answers
// the results as hex, one per input: "utf-8" inputs come back as UTF-16LE, "utf-16-le" ones as
// UTF-8. Python's decoders replace ill-formed input per maximal subpart, as ours must.
std::vector<std::string> PythonDecode(const char* codec, const std::vector<std::string>& inputs) {
  std::string command = std::string("python3 -c '") +
                        "import sys\n"
                        "src = sys.argv[1]\n"
                        "dst = \"utf-16-le\" if src == \"utf-8\" else \"utf-8\"\n"
                        "for h in sys.argv[2:]:\n"
                        "    b = b\"\" if h == \"-\" else bytes.fromhex(h)\n"
                        "    print(b.decode(src, \"replace\").encode(dst).hex() or \"-\")\n"
                        "' " +
                        codec;
  for (const std::string& input : inputs) command += " " + input;
  std::vector<std::string> lines;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return lines;
  std::string line;
  for (int c; (c = std::fgetc(pipe)) != EOF;) {
    if (c == '\n') {
      lines.push_back(line);
      line.clear();
    } else {
      line += static_cast<char>(c);
    }
  }
  pclose(pipe);
  return lines;
}

std::vector<std::string> Utf8Table() {
  const char* const cases[] = {
      // well-formed, including the edges of each sequence length
      "",
      "abc",
      "\x7F",
      "\xC2\x80",
      "\xDF\xBF",
      "\xE0\xA0\x80",
      "\xED\x9F\xBF",
      "\xEE\x80\x80",
      "\xEF\xBF\xBD",
      "\xEF\xBF\xBF",
      "\xF0\x90\x80\x80",
      "\xF0\x9F\x98\x80",
      "\xF4\x8F\xBF\xBF",
      "gr\xC3\xBC\xC3\x9F",
      "\xE2\x82\xAC 5",
      // stray continuation bytes and impossible lead bytes
      "\x80",
      "\xBF",
      "\x80\x80\x80",
      "\xC0",
      "\xC1",
      "\xF5",
      "\xF8\x88\x80\x80\x80",
      "\xFE",
      "\xFF",
      // overlong forms
      "\xC0\x80",
      "\xC0\xAF",
      "\xC1\xBF",
      "\xE0\x80\x80",
      "\xE0\x9F\xBF",
      "\xF0\x80\x80\x80",
      "\xF0\x8F\xBF\xBF",
      // surrogates encoded in UTF-8, alone and as a pair
      "\xED\xA0\x80",
      "\xED\xBF\xBF",
      "\xED\xA0\xBD\xED\xB8\x80",
      // past U+10FFFF
      "\xF4\x90\x80\x80",
      "\xF7\xBF\xBF\xBF",
      // truncated sequences, at the end and followed by other text
      "\xC2",
      "\xE2\x82",
      "\xF0\x9F\x98",
      "\xE2\x82\x41",
      "\xF0\x9F\x41",
      "\xC2\xC2\xA9",
      "\xF0\x9F\x98\xF0\x9F\x98\x80",
      "\xE1\x80\xE2\xF0\x91\x92\xF1\xBF\x41",
      // the example of the Unicode standard for the substitution practice
      "\x61\xF1\x80\x80\xE1\x80\xC2\x62\x80\x63\x80\xBF\x64",
  };
  std::vector<std::string> table(std::begin(cases), std::end(cases));
  table.push_back(std::string("a\0b", 3));  // a NUL inside the text is text
  return table;
}

TEST(TextCodec, Utf8DecodingMatchesPython) {
  if (!HavePython()) GTEST_SKIP() << "python3 is not installed";
  std::vector<std::string> inputs = Utf8Table();
  // Random byte strings drawn mostly from the bytes where decoders differ.
  static const unsigned char alphabet[] = {0x00, 0x41, 0x7F, 0x80, 0x8F, 0x90, 0x9F, 0xA0, 0xBF, 0xC0, 0xC1, 0xC2, 0xDF,
                                           0xE0, 0xE1, 0xEC, 0xED, 0xEE, 0xEF, 0xF0, 0xF1, 0xF3, 0xF4, 0xF5, 0xFF};
  std::mt19937 random(20240611);
  for (int i = 0; i < 400; ++i) {
    std::string s(random() % 12, '\0');
    for (char& c : s) c = static_cast<char>(alphabet[random() % std::size(alphabet)]);
    inputs.push_back(s);
  }
  std::vector<std::string> hex;
  for (const std::string& s : inputs) hex.push_back(Hex(s.data(), s.size()));
  const std::vector<std::string> expected = PythonDecode("utf-8", hex);
  ASSERT_EQ(expected.size(), inputs.size()) << "python3 did not answer every input";
  for (size_t i = 0; i < inputs.size(); ++i)
    EXPECT_EQ(Utf16LeHex(Utf8ToUtf16(inputs[i])), expected[i]) << "input " << hex[i];
}

TEST(TextCodec, Utf16EncodingMatchesPython) {
  if (!HavePython()) GTEST_SKIP() << "python3 is not installed";
  std::vector<std::u16string> inputs = {
      u"",
      u"abc",
      u"gr\u00FC\u00DF",
      u"\u20AC",
      u"\U0001F600",
      u"\U0010FFFF",
      u"\uFFFF",
      std::u16string(1, 0xD800),
      std::u16string(1, 0xDFFF),
      std::u16string{0xDC00, 0xD800},
      std::u16string{0xD83D, u'x'},
      std::u16string{u'x', 0xDE00},
      std::u16string{0xD83D, 0xD83D, 0xDE00},
      std::u16string{u'a', 0, u'b'},
  };
  static const char16_t alphabet[] = {0x0000, 0x0041, 0x00E9, 0x20AC, 0xD800, 0xDBFF,
                                      0xD83D, 0xDC00, 0xDE00, 0xDFFF, 0xFFFD, 0xFFFF};
  std::mt19937 random(7);
  for (int i = 0; i < 300; ++i) {
    std::u16string s(random() % 8, u'\0');
    for (char16_t& c : s) c = alphabet[random() % std::size(alphabet)];
    inputs.push_back(s);
  }
  std::vector<std::string> hex;
  for (const std::u16string& s : inputs) hex.push_back(Utf16LeHex(s));
  const std::vector<std::string> expected = PythonDecode("utf-16-le", hex);
  ASSERT_EQ(expected.size(), inputs.size()) << "python3 did not answer every input";
  for (size_t i = 0; i < inputs.size(); ++i) {
    const std::string utf8 = Utf16ToUtf8(inputs[i]);
    EXPECT_EQ(Hex(utf8.data(), utf8.size()), expected[i]) << "input " << hex[i];
  }
}

TEST(TextCodec, EveryScalarValueRoundTrips) {
  std::u16string all;
  for (uint32_t cp = 0; cp <= 0x10FFFF; ++cp) {
    if (cp >= 0xD800 && cp <= 0xDFFF) continue;
    if (cp < 0x10000) {
      all += static_cast<char16_t>(cp);
    } else {
      all += static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
      all += static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
    }
  }
  const std::string utf8 = Utf16ToUtf8(all);
  // 128 one-byte, 1920 two-byte, 61440 three-byte (no surrogates) and 1048576 four-byte forms
  EXPECT_EQ(utf8.size(), 128u + 1920u * 2 + 61440u * 3 + 1048576u * 4);
  EXPECT_TRUE(Utf8ToUtf16(utf8) == all);
}

TEST(TextCodec, FieldStopsAtNulAndAtItsSize) {
  const char withNul[8] = {'a', 'b', 0, 'c', 'd', 0, 0, 0};
  EXPECT_EQ(Utf8FieldToUtf16(withNul, sizeof withNul), u"ab");
  EXPECT_EQ(Utf8FieldToUtf16(withNul, 1), u"a");
  EXPECT_EQ(Utf8FieldToUtf16(withNul, 0), u"");
  EXPECT_EQ(Utf8FieldToUtf16(nullptr, 8), u"");

  // A full field has no NUL: the exact-size heap copy lets the address sanitizer see any read
  // past its end.
  const std::string full = "x\xC3\xA9y\xE2\x82";  // ends in the middle of a character
  auto field = std::make_unique<char[]>(full.size());
  std::copy(full.begin(), full.end(), field.get());
  EXPECT_EQ(Utf8FieldToUtf16(field.get(), full.size()), u"x\u00E9y\uFFFD");
  EXPECT_EQ(Utf8FieldToUtf16(field.get(), 2), u"x\uFFFD");
}

}  // namespace
}  // namespace ost

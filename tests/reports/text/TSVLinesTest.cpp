#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/CodePage.h"
#include "platform/Locale.h"
#include "platform/TextCodec.h"
#include "reports/text/TSVRecord.h"
#include "tests/support/ReportTextBuilder.h"
#include "tests/support/TempFolder.h"
#include "tests/support/ToolRun.h"

namespace ost {
namespace {

class TSVLines : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(folder_.ok()); }
  std::string Write(const std::string& bytes) {
    const std::string path = folder_.path() + "/lines.tre";
    EXPECT_TRUE(test::ReportTextBuilder(u"").Raw("").WriteTo(path));
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    return path;
  }
  // Every line of the file, as ReadAll gives them.
  std::vector<std::u16string> ReadLines(const std::string& bytes, int* code = nullptr) {
    CTSVHandlerFile handler(CString(Utf8ToUtf16(Write(bytes))));
    EXPECT_EQ(handler.Open(), kTSVOk);
    CTSVRecordList list;
    const int result = list.ReadAll(handler);
    if (code) *code = result;
    handler.Close();
    std::vector<std::u16string> lines;
    for (TSVPosition pos = list.GetHeadPosition(); pos;) lines.push_back(CTSVRecordList::GetNext(pos)->str());
    return lines;
  }
  test::TempFolder folder_{"tsvlines"};
};

TEST_F(TSVLines, LineEndsAndEncodings) {
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<std::u16string> lines;
  };
  const std::string big(1 << 20, 'x');
  const Case cases[] = {
      {"CR LF ends lines", "a\tb\r\nc\r\n", {u"a\tb", u"c"}},
      {"a lone CR or LF stays", "a\rb\r\nc\nd\r\n", {u"a\rb", u"c\nd"}},
      {"a last line without CR LF is not read", "a\r\nlast", {u"a"}},
      {"an LF-only file has no line", "a\nb\n", {}},
      {"CR LF split as CR, CR LF", "a\r\r\n", {u"a\r"}},
      {"a NUL ends the text", std::string("ab\0cd\r\nef\r\n", 11), {u"ab", u"ef"}},
      {"empty lines", "\r\n\r\n", {u"", u""}},
      {"a 1 MB line whole", big + "\r\nz\r\n", {std::u16string(big.begin(), big.end()), u"z"}},
      {"UTF-8 after the language line",
       "\xE9\r\nLanguage Code\tutf-8\r\n\xC3\xA9\r\nlanguage code\tUS-ASCII\r\n\xE9\r\n",
       {u"\u00E9", u"Language Code\tutf-8", u"\u00E9", u"language code\tUS-ASCII", u"\u00E9"}},
      {"the language line itself in the page before it", "Language Code\tUTF-8\xE9\r\n\xE9\r\n",
       {u"Language Code\tUTF-8\u00E9", u"\u00E9"}},
      {"an empty language value: ANSI", "Language Code\t\r\n\xE9\r\n", {u"Language Code\t", u"\u00E9"}},
  };
  const LANGID saved = GetSystemDefaultLangID();
  ASSERT_TRUE(SetSystemDefaultLangID(0x0409));
  for (const Case& c : cases) {
    int code = -1;
    EXPECT_EQ(ReadLines(c.bytes, &code), c.lines) << c.what;
    EXPECT_EQ(code, kTSVOk) << c.what;
  }
  SetSystemDefaultLangID(saved);
}

// The ANSI code page follows the system default language; Python's codecs judge the text.
TEST_F(TSVLines, AnsiCodePageOfTheSystemLanguage) {
  if (!test::ToolAvailable("/usr/bin/python3")) GTEST_SKIP() << "no python3";
  struct Case {
    LANGID language;
    const char* codec;
  };
  const std::string bytes = "\x93\xfa\x96\x7b\x8c\xea\xb1";  // Japanese in 932, Latin in 1252
  const LANGID saved = GetSystemDefaultLangID();
  for (const Case c : {Case{0x0411, "cp932"}, Case{0x0409, "cp1252"}}) {
    ASSERT_TRUE(SetSystemDefaultLangID(c.language));
    const std::vector<std::u16string> lines = ReadLines(bytes + "\r\nLanguage Code\tUTF-8\r\n" + bytes + "\r\n");
    ASSERT_EQ(lines.size(), 3u) << c.codec;
    const test::CommandResult judge = test::RunCommand(
        std::string("/usr/bin/python3 -c \"import sys; sys.stdout.write(bytes.fromhex('") +
        "93fa967b8ceab1" + "').decode('" + c.codec + "', 'replace'))\"");
    ASSERT_EQ(judge.status, 0);
    EXPECT_EQ(lines[0], Utf8ToUtf16(judge.output)) << c.codec;
    // After the language line the same bytes are UTF-8, and invalid there.
    EXPECT_EQ(lines[2], Utf8ToUtf16(bytes)) << c.codec;
  }
  SetSystemDefaultLangID(saved);
}

TEST(TSVRecord, Fields) {
  struct Case {
    const char16_t* text;
    int count;
    std::vector<std::u16string> fields;  // fields 0, 1, 2 ...
  };
  const Case cases[] = {
      {u"a\tb", 2, {u"a", u"b", u""}},
      {u"\tb", 2, {u"", u"b"}},
      {u"", 1, {u"", u""}},
      {u"a\t", 2, {u"a", u"", u""}},
      {u"x\t\ty", 3, {u"x", u"", u"y", u""}},
  };
  for (const Case& c : cases) {
    const CTSVRecord r(c.text);
    EXPECT_EQ(r.GetFieldCount(), c.count) << CString(c.text).str().size();
    for (size_t i = 0; i < c.fields.size(); ++i) {
      CString out = u"stale";
      r.GetField(static_cast<int>(i), out);
      EXPECT_EQ(out.str(), c.fields[i]) << i;
    }
  }
  const CTSVRecord model(u"Model\tX");
  EXPECT_TRUE(model.IsKey(u"model"));
  EXPECT_FALSE(model.IsKey(u"Mode"));
  EXPECT_FALSE(CTSVRecord(u"Data Type End\tx").IsKey(u"Data Type"));
  CTSVRecord semi(u"a;b");
  EXPECT_EQ(semi.GetField(1, u';'), u"b");
  semi.AppendField(u"c", u';');
  EXPECT_EQ(semi, u"a;b;c");
}

TEST_F(TSVLines, HeaderRecordsStopAtTheFirstOtherKey) {
  const std::string bytes = test::ReportTextBuilder(u"Report Data")
                                .Line({u"Model", u"KT"})
                                .Line({u"Ave", u"1"})
                                .Line({u"Model", u"later"})
                                .Bytes();
  CTSVHandlerFile handler(CString(Utf8ToUtf16(Write(bytes))));
  ASSERT_EQ(handler.Open(), kTSVOk);
  CTSVRecordList list;
  EXPECT_EQ(list.ReadHeaderRecords(handler), kTSVOk);
  EXPECT_EQ(list.GetCount(), 3);
  // The "Ave" line was consumed: the next line of the source is the one after it.
  CString next;
  EXPECT_EQ(handler.ReadLine(next), kTSVOk);
  EXPECT_EQ(next, u"Model\tlater");
  EXPECT_EQ(handler.ReadLine(next), kTSVEndOfFile);
}

TEST(TSVHandler, BaseAndMissingFile) {
  CTSVHandler base;
  CString out;
  uint8_t byte;
  EXPECT_EQ(base.Open(), kTSVNotProvided);
  EXPECT_EQ(base.ReadLine(out), kTSVNotProvided);
  EXPECT_EQ(base.Read(&byte, 1), kTSVNotProvided);
  CTSVHandlerFile missing(u"/nonexistent/none.tre");
  EXPECT_EQ(missing.Open(), kTSVCannotOpen);
  EXPECT_EQ(missing.Close(), kTSVOk);
}

}  // namespace
}  // namespace ost

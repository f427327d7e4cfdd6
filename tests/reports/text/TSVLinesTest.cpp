/*
 * Tests the layer below the formats: CTSVHandlerFile cuts a file into decoded lines,
 * CTSVRecordList collects them and CTSVRecord splits one into fields. Unlike the formats' Load,
 * the list functions are given a handler that is already open, so the tests call Open first. How
 * bytes become text depends on the system default language and on Language Code lines, so some
 * tests set that language or start a child process under another one.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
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
  // Each call replaces the same lines.tre, so a path returned earlier shows the newest bytes.
  std::string Write(const std::string& bytes) {
    const std::string path = folder_.path() + "/lines.tre";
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
    // GetNext returns the current record and moves pos on; pos is null after the last one, which
    // ends the loop and also covers an empty list.
    for (TSVPosition pos = list.GetHeadPosition(); pos;) lines.push_back(CTSVRecordList::GetNext(pos)->str());
    return lines;
  }
  test::TempFolder folder_{"tsvlines"};
};

// LF ends a line and takes one CR directly before it along, so "a", CR, CR, LF keeps one CR. A CR
// at the end of the file has no LF behind it and stays in the text.
TEST_F(TSVLines, LineEndsAndEncodings) {
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<std::u16string> lines;
  };
  const std::string big(1 << 20, 'x');
  // The byte E9 shows which decoding is active: it is é in code page 1252, while UTF-8 needs C3
  // A9. A Language Code line takes effect from the next line on, and US-ASCII leads back to the
  // ANSI page. The NUL case passes its length, 11, because a string built from the bare literal
  // would end at the NUL.
  const Case cases[] = {
      {"CR LF ends lines", "a\tb\r\nc\r\n", {u"a\tb", u"c"}},
      {"a lone CR stays, a lone LF ends a line", "a\rb\r\nc\nd\r\n", {u"a\rb", u"c", u"d"}},
      {"a last line without CR LF is read", "a\r\nlast", {u"a", u"last"}},
      {"an LF-only file reads as one with CR LF", "a\nb\n", {u"a", u"b"}},
      {"LF ends, last line without an end", "a\n\nb", {u"a", u"", u"b"}},
      {"a last line ending in CR keeps it", "a\r\nb\r", {u"a", u"b\r"}},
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
  // The ANSI page follows the system default language, so it is set to US English for the expected
  // 1252 text. The loop uses EXPECT, since a failed ASSERT would return before the old language is
  // put back and leave it changed for later tests in this process.
  const LANGID saved = GetSystemDefaultLangID();
  ASSERT_TRUE(SetSystemDefaultLangID(0x0409));
  for (const Case& c : cases) {
    int code = -1;
    EXPECT_EQ(ReadLines(c.bytes, &code), c.lines) << c.what;
    EXPECT_EQ(code, kTSVOk) << c.what;
  }
  SetSystemDefaultLangID(saved);
}

// Run as a child by the test below: the lines of OST_TSV_CHILD_FILE, read under the child's own
// environment, written to OST_TSV_CHILD_OUT as UTF-8, one per line.
TEST(TSVLinesChild, WriteDecodedLines) {
  const char* in = std::getenv("OST_TSV_CHILD_FILE");
  const char* out = std::getenv("OST_TSV_CHILD_OUT");
  // In a normal run of the whole test program the variables are not set and this test skips
  // itself.
  if (!in || !out) GTEST_SKIP() << "run by AnsiCodePageOfTheEnvironment";
  CTSVHandlerFile handler(CString(Utf8ToUtf16(in)));
  ASSERT_EQ(handler.Open(), kTSVOk);
  CTSVRecordList list;
  ASSERT_EQ(list.ReadAll(handler), kTSVOk);
  std::ofstream file(out, std::ios::binary);
  for (TSVPosition pos = list.GetHeadPosition(); pos;) file << Utf16ToUtf8(CTSVRecordList::GetNext(pos)->str()) << "\n";
}

// CP_ACP is the code page of the system default language, which the program takes from the
// environment it starts in: 932 under LANG=ja_JP.UTF-8, 1252 under en_US. Python's codecs judge.
TEST_F(TSVLines, AnsiCodePageOfTheEnvironment) {
  if (!test::ToolAvailable("/usr/bin/python3")) GTEST_SKIP() << "no python3";
  struct Case {
    const char* lang;
    const char* codec;
  };
  const std::string bytes = "\x93\xfa\x96\x7b\x8c\xea\xb1";  // Japanese in 932, Latin in 1252
  // The same bytes stand before and after the language line, so the ANSI page and UTF-8 are both
  // checked on them. In UTF-8 they are malformed, which also tests the replacement characters.
  const std::string in = Write(bytes + "\r\nLanguage Code\tUTF-8\r\n" + bytes + "\r\n\xC3\xA9\r\n");
  const std::string out = folder_.path() + "/decoded.txt";
  std::error_code error;
  // The link points to this test program, which is then started again so that it reads its
  // language from the new environment.
  const std::string self = std::filesystem::read_symlink("/proc/self/exe", error).string();
  ASSERT_FALSE(error);
  for (const Case c : {Case{"ja_JP.UTF-8", "cp932"}, Case{"en_US.UTF-8", "cp1252"}}) {
    // A skipped test also exits with 0, so without this the second round could pass on output left
    // by the first.
    std::filesystem::remove(out, error);
    // LC_ALL and LC_MESSAGES are removed because they take precedence over LANG.
    const test::CommandResult child = test::RunCommand(
        std::string("env -u LC_ALL -u LC_MESSAGES LANG=") + c.lang + " OST_TSV_CHILD_FILE='" + in +
        "' OST_TSV_CHILD_OUT='" + out + "' '" + self + "' --gtest_filter=TSVLinesChild.* >/dev/null");
    ASSERT_EQ(child.status, 0) << c.lang;
    std::ifstream decoded(out, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(decoded)), {});
    // Python decodes the same seven bytes, given in hex, and prints the four expected lines: the
    // bytes in the ANSI codec, the language line, the bytes as UTF-8 with replacements, and é.
    const test::CommandResult judge = test::RunCommand(
        std::string("/usr/bin/python3 -c \"import sys; b = bytes.fromhex('93fa967b8ceab1'); "
                    "sys.stdout.write(b.decode('") + c.codec +
        "') + '\\nLanguage Code\\tUTF-8\\n' + b.decode('utf-8', 'replace') + '\\n\\u00e9\\n')\"");
    ASSERT_EQ(judge.status, 0);
    EXPECT_EQ(text, judge.output) << c.lang;
  }
}

// A record has one field more than it has separators, so the empty text has one empty field and
// "a" with a trailing tab has two.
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
      // The stale text shows that GetField also clears its output for an index past the last
      // field.
      CString out = u"stale";
      r.GetField(static_cast<int>(i), out);
      EXPECT_EQ(out.str(), c.fields[i]) << i;
    }
  }
  const CTSVRecord model(u"Model\tX");
  // A key matches without regard to case but must be the whole first field; neither "Mode" nor the
  // longer "Data Type End" matches.
  EXPECT_TRUE(model.IsKey(u"model"));
  EXPECT_FALSE(model.IsKey(u"Mode"));
  EXPECT_FALSE(CTSVRecord(u"Data Type End\tx").IsKey(u"Data Type"));
  CTSVRecord semi(u"a;b");
  EXPECT_EQ(semi.GetField(1, u';'), u"b");
  semi.AppendField(u"c", u';');
  EXPECT_EQ(semi, u"a;b;c");
}

// The three records are the magic line, the kind line and "Model KT". The line that ends the
// header is read but not stored, so a caller that goes on with the same handler does not get "Ave"
// again.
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

// Read succeeds only when it can deliver the full count: after four of six bytes, a request for
// four more returns end of file with two left. Open on an open handler starts again at the first
// byte.
TEST_F(TSVLines, BlockReads) {
  CTSVHandlerFile handler(CString(Utf8ToUtf16(Write("abcdef"))));
  ASSERT_EQ(handler.Open(), kTSVOk);
  uint8_t bytes[8] = {};
  EXPECT_EQ(handler.Read(bytes, 4), kTSVOk);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes), 4), "abcd");
  EXPECT_EQ(handler.Read(bytes, 4), kTSVEndOfFile);  // only two bytes were left
  ASSERT_EQ(handler.Open(), kTSVOk);                  // opened again: from the start
  EXPECT_EQ(handler.Read(bytes, 1), kTSVOk);
  EXPECT_EQ(bytes[0], 'a');
  EXPECT_EQ(handler.Close(), kTSVOk);
  EXPECT_EQ(handler.Read(bytes, 1), kTSVReadError);  // closed
  EXPECT_EQ(handler.GetPath().Right(9), u"lines.tre");
}

// The base class answers these calls with kTSVNotProvided, so a source has to override what it
// supports. Close succeeds even when Open has failed.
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

namespace ost {
namespace {

// A read limit: the file reads as if it ended there, on every reading after each Open.
TEST(TSVLinesLimit, ALimitedSourceReadsNoFurtherThanItsLimit) {
  test::TempFolder folder("tsvlimit");
  const std::string path = folder.path() + "/limited.tre";
  std::ofstream(path, std::ios::binary) << "first\r\nsecond\r\n" << std::string(100000, 'x') << "\r\nlast\r\n";
  CTSVHandlerFile handler(CString(Utf8ToUtf16(path)));
  // The first two lines take 7 + 8 = 15 bytes, so a limit of 20 falls five bytes into the long
  // line. Those five are not returned as a short line; the third ReadLine gives end of file.
  handler.SetReadLimit(20);
  // The second round shows that Open goes back to the start and keeps the limit.
  for (int round = 0; round < 2; ++round) {
    ASSERT_EQ(handler.Open(), kTSVOk);
    CString line;
    EXPECT_EQ(handler.ReadLine(line), kTSVOk);
    EXPECT_EQ(line, CString(u"first"));
    EXPECT_EQ(handler.ReadLine(line), kTSVOk);
    EXPECT_EQ(line, CString(u"second"));
    EXPECT_EQ(handler.ReadLine(line), kTSVEndOfFile) << "the long line lies past the limit";
    handler.Close();
  }
  // Zero removes the limit, and the next Open then reaches all four lines.
  handler.SetReadLimit(0);
  ASSERT_EQ(handler.Open(), kTSVOk);
  CTSVRecordList list;
  EXPECT_EQ(list.ReadAll(handler), kTSVOk);
  EXPECT_EQ(list.GetCount(), 4) << "no limit: every line";
}

}  // namespace
}  // namespace ost

/*
 * Checks the text report writer by the bytes it leaves on disk and by the status it reports. The
 * usual path is to create a handler of one kind, Open a file in the fixture's temporary folder,
 * write cells in rising row and column order, Close, and then read the file back. Files are
 * compared only after Close, because the final line break and any buffered text are due by then.
 * One test lets Python's csv reader judge the quoting, and the last makes the file operations fail
 * one after another.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/TextCodec.h"
#include "reports/text/TextWriteHandler.h"
#include "tests/support/FileFaultLoop.h"
#include "tests/support/ToolRun.h"

namespace ost {
namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& p) { return test::ReadWholeFile(p); }

class TextWriteHandlerTest : public ::testing::Test {
 protected:
  CString Path(const std::string& name) const { return CString(Utf8ToUtf16((dir_.path() / name).string())); }
  // Counts every entry of the folder, so a temporary file left beside the target shows up as a
  // second one.
  size_t FilesInFolder() const { return static_cast<size_t>(std::distance(fs::directory_iterator(dir_.path()), {})); }
  test::TempDir dir_;
};

TEST_F(TextWriteHandlerTest, CellsBecomeLinesWithSeparatorsAndCrLf) {
  auto h = CreateTextWriteHandler(2);
  ASSERT_TRUE(h);
  EXPECT_EQ(h->GetLastError(), CTextWriteHandler::kNotOpen);
  ASSERT_TRUE(h->Open(Path("t.txt")));
  EXPECT_TRUE(h->WriteCell(0, 0, u"x", true));
  EXPECT_TRUE(h->WriteCell(0, 2, u"y", true));
  EXPECT_TRUE(h->WriteCell(3, 1, u"z", true));  // a later row starts its line, whatever the column
  EXPECT_TRUE(h->WriteCell(3, 2, u"\u00e4\U0001F600", false));
  EXPECT_TRUE(h->Close());
  EXPECT_EQ(h->GetLastError(), CTextWriteHandler::kOk);
  // Columns 0 to 2 give two tabs. The jump from row 0 to row 3 gives a single line break, and the
  // separators after z count from column 0, so column 2 again gets two.
  EXPECT_EQ(Read(dir_.path() / "t.txt"), "\xEF\xBB\xBFx\t\ty\r\nz\t\t\xC3\xA4\xF0\x9F\x98\x80\r\n");
}

TEST_F(TextWriteHandlerTest, QuotingByKind) {
  struct Case {
    int kind;
    // Without the C++ escapes the cell a"b\c becomes "a\"b\\c" in kinds 0 and 1: a backslash goes
    // before each quote and backslash. Kind 2 writes it bare, even though the cell asks for
    // quoting.
    std::string expected;
  } cases[] = {
      {0, "\"a\\\"b\\\\c\",1.5\r\n"},
      {1, "\"a\\\"b\\\\c\";1.5\r\n"},
      {2, "a\"b\\c\t1.5\r\n"},
  };
  for (const Case& c : cases) {
    auto h = CreateTextWriteHandler(c.kind);
    ASSERT_TRUE(h);
    const std::string name = "q" + std::to_string(c.kind);
    ASSERT_TRUE(h->Open(Path(name)));
    EXPECT_TRUE(h->WriteCell(0, 0, u"a\"b\\c", true));
    EXPECT_TRUE(h->WriteCell(0, 1, u"1.5", false));
    EXPECT_TRUE(h->Close());
    EXPECT_EQ(Read(dir_.path() / name), "\xEF\xBB\xBF" + c.expected) << c.kind;
  }
  EXPECT_EQ(CreateTextWriteHandler(3), nullptr);
  EXPECT_EQ(CreateTextWriteHandler(-1), nullptr);
}

TEST_F(TextWriteHandlerTest, CellsOutOfOrderAreRefusedAndWriteNothing) {
  auto h = CreateTextWriteHandler(0);
  ASSERT_TRUE(h->Open(Path("o.txt")));
  ASSERT_TRUE(h->WriteCell(1, 0, u"a", false));
  ASSERT_TRUE(h->WriteCell(1, 1, u"b", false));
  EXPECT_FALSE(h->WriteCell(1, 1, u"again", false));  // the same place twice
  EXPECT_FALSE(h->WriteCell(1, 0, u"left", false));
  EXPECT_FALSE(h->WriteCell(0, 5, u"above", false));
  // The refused cells must not move the position either: c follows b after exactly one comma.
  EXPECT_TRUE(h->WriteCell(1, 2, u"c", false));
  EXPECT_TRUE(h->Close());
  // The first cell lies in row 1, so the file begins with a line break for the skipped row 0.
  EXPECT_EQ(Read(dir_.path() / "o.txt"), "\xEF\xBB\xBF\r\na,b,c\r\n");
}

// Position (0, 0) is also where an empty file starts, so the handler has to tell "nothing written
// yet" from "first cell written".
TEST_F(TextWriteHandlerTest, TheFirstCellWrittenTwiceIsRefusedNotAppendedToItself) {
  for (int kind : {0, 2}) {
    auto h = CreateTextWriteHandler(kind);
    const std::string name = "twice" + std::to_string(kind);
    ASSERT_TRUE(h->Open(Path(name)));
    ASSERT_TRUE(h->WriteCell(0, 0, u"a", false));
    EXPECT_FALSE(h->WriteCell(0, 0, u"b", false)) << kind;
    EXPECT_TRUE(h->WriteCell(0, 1, u"c", false)) << kind;
    EXPECT_TRUE(h->Close());
    // The literal is split before the a because a is a hex digit and would otherwise be read as
    // part of the \xBF escape.
    EXPECT_EQ(Read(dir_.path() / name), std::string("\xEF\xBB\xBF"
                                                    "a") +
                                            (kind ? "\t" : ",") + "c\r\n")
        << kind;
  }
}

TEST_F(TextWriteHandlerTest, TextsUpToTheBufferLengthAreWrittenWholeAcrossFlushes) {
  auto h = CreateTextWriteHandler(2);
  ASSERT_TRUE(h->Open(Path("big.txt")));
  const CString longest(u'\u00e9', CTextWriteHandler::kBufferUnits - 1);
  // A text of kBufferUnits is one unit too long. It is refused without setting an error, so the
  // handler stays usable for the rows below.
  EXPECT_FALSE(h->Append(CString(u'a', CTextWriteHandler::kBufferUnits)));
  EXPECT_EQ(h->GetLastError(), CTextWriteHandler::kOk);
  // Pairs and two-byte characters on both sides of every flush.
  std::string expected = "\xEF\xBB\xBF";
  for (int row = 0; row < 5; ++row) {
    // A row takes kBufferUnits + 4 units: the pair 2, the tab 1, the long text kBufferUnits - 1
    // and the line break 2. Each row therefore starts four units further along relative to the
    // buffer length.
    ASSERT_TRUE(h->WriteCell(row, 0, u"\U0001F600", false));
    ASSERT_TRUE(h->WriteCell(row, 1, longest, false));
    if (row) expected += "\r\n";
    expected += "\xF0\x9F\x98\x80\t";
    for (int i = 0; i < CTextWriteHandler::kBufferUnits - 1; ++i) expected += "\xC3\xA9";
  }
  ASSERT_TRUE(h->Close());
  EXPECT_EQ(Read(dir_.path() / "big.txt"), expected + "\r\n");
}

TEST_F(TextWriteHandlerTest, PythonsCsvModuleReadsTheCellsBack) {
  // The last cell ends in a backslash: left single, it would escape the closing quote and run the
  // cell into the next one.
  const std::vector<CString> cells = {u"plain", u"a\"b\\c", u"x,y;z",        u"tab\there", u"\"\"",
                                      u"\\",    u"",        u"\u65e5\u672c", u"end\\"};
  for (int kind : {0, 1, 2}) {
    auto h = CreateTextWriteHandler(kind);
    const CString path = Path("csv" + std::to_string(kind));
    ASSERT_TRUE(h->Open(path));
    for (size_t i = 0; i < cells.size(); ++i) {
      // The tab form cannot carry a tab inside a cell.
      const CString text = kind == 2 && cells[i].Find(u'\t') >= 0 ? CString(u"no tab") : cells[i];
      ASSERT_TRUE(h->WriteCell(0, static_cast<int>(i), text, true));
    }
    ASSERT_TRUE(h->WriteCell(1, 0, u"second", true));
    ASSERT_TRUE(h->Close());
    // The reader must match the writer: quotes inside a cell are escaped by a backslash, not
    // doubled, and in the tab form quotes and backslashes are ordinary characters.
    const std::string dialect =
        kind == 2 ? "delimiter='\\t', quoting=csv.QUOTE_NONE"
                  : std::string("delimiter='") + (kind ? ";" : ",") + "', escapechar='\\\\', doublequote=False";
    const test::CommandResult r = test::RunPython(dir_.path().string(), R"(
import csv, json, sys
with open(sys.argv[1], newline='', encoding='utf-8-sig') as f:
    print(json.dumps(list(csv.reader(f, )" + dialect + R"())))
)",
                                                  {Utf16ToUtf8(path.view())});
    ASSERT_EQ(r.status, 0) << r.output;
    std::string expected = "[[";
    for (size_t i = 0; i < cells.size(); ++i) {
      const CString text = kind == 2 && cells[i].Find(u'\t') >= 0 ? CString(u"no tab") : cells[i];
      std::string json;
      // Going byte by byte is enough, since the bytes of a multi-byte UTF-8 character are all 0x80
      // or above and can't equal a quote, backslash or tab.
      for (char c : Utf16ToUtf8(text.view())) {
        if (c == '"' || c == '\\') json += '\\';
        if (c == '\t')
          json += "\\t";
        else
          json += c;
      }
      expected += (i ? ", \"" : "\"") + json + "\"";
    }
    expected += "], [\"second\"]]\n";
    // json.dumps escapes what is not ASCII.
    const std::string nonAscii = "\xE6\x97\xA5\xE6\x9C\xAC";
    // One replacement suffices because a single cell holds non-ASCII text, and it is written in
    // all three kinds.
    expected.replace(expected.find(nonAscii), nonAscii.size(), "\\u65e5\\u672c");
    EXPECT_EQ(r.output, expected) << "kind " << kind;
  }
}

TEST_F(TextWriteHandlerTest, FailuresAreReported) {
  auto h = CreateTextWriteHandler(0);
  EXPECT_FALSE(h->Close());  // never opened
  EXPECT_EQ(h->GetLastError(), CTextWriteHandler::kNotOpen);
  EXPECT_FALSE(h->Open(Path("missing/t.txt")));
  EXPECT_EQ(h->GetLastError(), CTextWriteHandler::kCannotCreate);
  // Close after a failed Open fails too and replaces kCannotCreate with kNotOpen, so the cause
  // must be read before closing.
  EXPECT_FALSE(h->Close());
  EXPECT_EQ(h->GetLastError(), CTextWriteHandler::kNotOpen);
}

// Every create, write, flush and rename fails in turn, for a full disk and a failing one: the
// old file stays whole, nothing else is left, and the status says what happened.
TEST_F(TextWriteHandlerTest, AFailureAtEveryStepLeavesTheOldFileWhole) {
  const fs::path target = dir_.path() / "old.txt";
  std::ofstream(target, std::ios::binary) << "old";
  for (int err : {ENOSPC, EIO}) {
    // Has no upper bound of its own: it ends at the first nth beyond the last file operation, when
    // the run succeeds untouched.
    for (int nth = 1;; ++nth) {
      bool ok;
      int status;
      {
        // Declared before the handler, so the handler is destroyed while the fault is still in
        // place, and both are gone before the folder is checked. The status is copied out first
        // for that reason.
        test::FileFaultAt fault(nth, err);
        auto h = CreateTextWriteHandler(1);
        ok = h->Open(CString(Utf8ToUtf16(target.string())));
        // Stops at the first failure, so the status read below belongs to the step that failed.
        for (int row = 0; ok && row < 3; ++row) ok = h->WriteCell(row, 0, CString(u'v', 300000), false);
        if (ok) ok = h->Close();
        status = h->GetLastError();
      }
      EXPECT_EQ(FilesInFolder(), 1u) << nth;
      if (ok) {
        // 3 bytes of BOM, three rows of 300000 one-byte characters and three line breaks of 2
        // bytes: 900009.
        EXPECT_EQ(Read(target).size(), 3 + 3 * 300000 + 3 * 2u);
        // Puts the old content back for the next error code, since the successful run has replaced
        // it.
        std::ofstream(target, std::ios::binary) << "old";
        break;
      }
      EXPECT_EQ(Read(target), "old") << nth;
      // A full disk has one status whichever step meets it; for EIO it depends on whether creating
      // or a later step failed.
      if (err == ENOSPC)
        EXPECT_EQ(status, CTextWriteHandler::kDiskFull) << nth;
      else
        EXPECT_TRUE(status == CTextWriteHandler::kWriteFailed || status == CTextWriteHandler::kCannotCreate)
            << nth << " status " << status;
      // Keeps a handler that never succeeds from looping forever.
      ASSERT_LT(nth, 40);
    }
  }
}

}  // namespace
}  // namespace ost

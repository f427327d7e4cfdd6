// What the copy and program-start tests share: a recording application, a memory clipboard in
// place of the system's, a list window root that answers as the test sets it, and the judge that
// reads a copied text with Python's csv module (TAB delimiter, no quoting).
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/document/DataDoc.h"
#include "model/document/DocumentPorts.h"
#include "model/transfer/TransferPorts.h"
#include "platform/TextCodec.h"
#include "platform/window/Clipboard.h"
#include "tests/support/CStringPrinter.h"
#include "tests/support/ToolRun.h"
#include "ui/framework/Core.h"

namespace ost::test {

class CRecordingApplication : public IDataDocApplication {
 public:
  CRecordingApplication() { SetDataDocApplication(this); }
  ~CRecordingApplication() override { SetDataDocApplication(nullptr); }
  int ShowErrorMessage(int code) override {
    errors.push_back(code);
    return 1;
  }
  bool IsFileServerAvailable(int kind) override { return !programs[kind].IsEmpty(); }
  CString GetFileServerExePath(int kind) override { return programs[kind]; }

  std::vector<int> errors;
  CString programs[3];
};

// The clipboard of the test: a memory clipboard installed as the system's.
class CClipboardScope {
 public:
  CClipboardScope() { SetSystemClipboard(&clipboard); }
  ~CClipboardScope() { SetSystemClipboard(nullptr); }
  // The text on the clipboard (nullopt when it holds none), read with an open and a close.
  std::optional<std::u16string> Text() {
    if (!OpenClipboard(nullptr)) return u"<not closed>";
    auto text = GetClipboardText();
    CloseClipboard();
    return text;
  }
  MemoryClipboard clipboard;
};

// The list window's root as a test sets it.
class CFakeListRoot : public CGCore, public IListWindowCopy {
  CG_CLASS(CFakeListRoot, CGCore)

 public:
  explicit CFakeListRoot(CGCore* parent = nullptr, int id = 0) : CGCore(parent, id) {}
  int GetCurrentPageId() const override { return page; }
  bool GetMarkScreenRange(int64_t& first, int64_t& second) const override {
    first = markRange[0];
    second = markRange[1];
    return hasMarkScreen;
  }
  bool GetOperationLogSelection(int& first, int& last) const override {
    first = logSelection[0];
    last = logSelection[1];
    return hasLogScreen;
  }
  bool GetImageMarkScreenRange(int64_t& first, int64_t& second) const override {
    first = imageRange[0];
    second = imageRange[1];
    return hasImageScreen;
  }

  int page = -1;
  bool hasMarkScreen = true, hasLogScreen = true, hasImageScreen = true;
  int64_t markRange[2] = {-1, -1};
  int logSelection[2] = {-1, -1};
  int64_t imageRange[2] = {-1, -1};
};

using Rows = std::vector<std::vector<std::string>>;

// The text as Python's csv module reads it with TAB as the delimiter and no quoting; the rows
// come back one a line, their cells separated by U+001F. A text ending in CR LF fails.
inline Rows PythonCsvRows(const std::u16string& text) {
  TempDir dir;
  const std::string path = (dir.path() / "copied.txt").string();
  FILE* f = std::fopen(path.c_str(), "wb");
  const std::string utf8 = Utf16ToUtf8(text);
  std::fwrite(utf8.data(), 1, utf8.size(), f);
  std::fclose(f);
  const CommandResult r = RunPython(dir.path().string(), R"(import csv, sys
data = open(sys.argv[1], encoding='utf-8', newline='').read()
if data.endswith('\r\n'):
    sys.exit('ends with CR LF')
if '\n' in data.replace('\r\n', ''):
    sys.exit('a line break other than CR LF')
rows = csv.reader(data.split('\r\n'), delimiter='\t', quoting=csv.QUOTE_NONE)
for row in rows:
    sys.stdout.write('\x1f'.join(row) + '\n')
)",
                                    {path});
  EXPECT_EQ(r.status, 0) << r.output;
  Rows rows;
  size_t start = 0;
  while (start < r.output.size()) {
    const size_t end = r.output.find('\n', start);
    const std::string line = r.output.substr(start, end - start);
    std::vector<std::string> cells;
    size_t c = 0;
    while (true) {
      const size_t sep = line.find('\x1f', c);
      cells.push_back(line.substr(c, sep == std::string::npos ? std::string::npos : sep - c));
      if (sep == std::string::npos) break;
      c = sep + 1;
    }
    rows.push_back(cells);
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return rows;
}

inline Rows PythonCsvRows(const CString& text) { return PythonCsvRows(text.str()); }

}  // namespace ost::test

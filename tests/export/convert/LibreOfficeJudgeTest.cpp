// LibreOffice, an independent reader of both workbook formats, turns the .xls and .xlsx of one
// data conversion into CSV; their data rows must read as the text conversion's do. It runs
// once for this program.
#include <gtest/gtest.h>

#include <filesystem>

#include "export/convert/Convertors.h"
#include "export/convert/FileConvertProxy.h"
#include "tests/export/convert/ConvertFixtures.h"
#include "tests/support/TmpdirScope.h"

namespace ost {
namespace {

namespace fs = std::filesystem;

TEST(LibreOfficeJudge, WorkbookDataRowsEqualTheTextConversion) {
  if (!test::ToolAvailable("soffice")) GTEST_SKIP() << "LibreOffice is not installed";
  test::TempDir out;
  test::TmpdirScope tmp;
  test::ScriptedDoc d(1, 3, false);
  d.SetAbsolute();
  // The three channels bring in different cell kinds: samples without data or under range, alarm
  // bits that cycle through 0 to 15, and values with four decimals, such as 1000 / 3 for sample 0.
  d.channel(0).status = [](int64_t n) { return n == 2 ? CG_SAMPLE_NO_DATA : n == 3 ? CG_SAMPLE_UNDER : 0; };
  d.channel(1).alarm = [](int64_t n) { return static_cast<uint8_t>(n & 0xF); };
  d.channel(2).decimals = 4;
  d.channel(2).value = [](int64_t n) { return 1000.0 / (n + 3); };
  auto path = [&](const char* name) { return CString(Utf8ToUtf16((out.path() / name).string())); };
  for (const int type : {0, 1, 2}) {
    std::unique_ptr<IConvertor> convertor = CreateConvertor(d.doc, type);
    std::vector<const CGChannel*> channels;
    for (auto& c : d.channels) channels.push_back(c.get());
    const char* name = type == 0 ? "data97.xls" : type == 1 ? "data07.xlsx" : "data.csv";
    // The range 0 to 40 includes both ends, so 41 samples are written to each file.
    ASSERT_TRUE(convertor->ConvertData(path(name), kConvertByGroup, kConvertModeAlarm, 0, 40, 1, 3, channels, 1, 1));
  }
  // A profile inside the temporary folder keeps the run apart from the user's own settings and
  // from an instance that is already open.
  const std::string profile = "-env:UserInstallation=" + test::ShellQuote("file://" + out.path().string() + "/profile");
  const std::string csv = (out.path() / "csv").string();
  // Changing into the folder lets both books go by their bare names, and the joined error stream
  // ends up in the failure message below.
  const test::CommandResult run = test::RunCommand(
      "cd " + test::ShellQuote(out.path().string()) + " && soffice " + profile + " --headless --convert-to " +
      test::ShellQuote("csv:Text - txt - csv (StarCalc):44,34,76") + " --outdir " + test::ShellQuote(csv) +
      " data97.xls data07.xlsx 2>&1");
  ASSERT_EQ(run.status, 0) << run.output;
  // Whatever stands above the "Date" heading is skipped in each file, and book rows are cut to the
  // width of the text heading, so trailing empty columns make no difference.
  const test::CommandResult r = test::RunPython(out.path().string(), R"PY(
import csv, sys
def rows(path, **kw):
    with open(path, encoding="utf-8-sig", newline="") as f:
        return [[c.strip() for c in row] for row in csv.reader(f, **kw)]
text = rows(sys.argv[1], escapechar="\\")
start = next(i for i, row in enumerate(text) if row and row[0] == "Date")
want = text[start:]
for book in sys.argv[2:]:
    got = rows(book)
    first = next(i for i, row in enumerate(got) if row and row[0] == "Date")
    got = [row[:len(want[0])] for row in got[first:]]
    print(len(got), "equal" if got == want else "differ %s %s" % (got[:3], want[:3]))
)PY",
                                                  {(out.path() / "data.csv").string(), csv + "/data97.csv", csv + "/data07.csv"});
  // One heading row and 41 data rows for each book.
  EXPECT_EQ(r.output, "42 equal\n42 equal\n");
}

}  // namespace
}  // namespace ost

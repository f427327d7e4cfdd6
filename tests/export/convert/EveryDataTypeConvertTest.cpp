// Channels of every data type the readers hand out convert with every value: a KTA file's
// floating-point math channel, whose reader hands out its values without status codes, and an
// NKT file with a channel of each value format, shown (the document's value at a data number,
// as the cursors read it) and in the .xls (by xlrd), .xlsx (by openpyxl) and text (by Python's
// csv) files of the document's convertors.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "export/convert/Convertors.h"
#include "model/data/ChannelSettings.h"
#include "model/document/DataDoc.h"
#include "model/document/DocumentCommands.h"
#include "platform/TextCodec.h"
#include "tests/export/convert/EveryTypeNktFile.h"
#include "tests/support/KtaImageBuilder.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TmpdirScope.h"
#include "tests/support/ToolRun.h"

namespace ost {
namespace {

namespace fs = std::filesystem;

TEST(EveryDataTypeConvert, AKtaFloatMathChannelIsShownAndConvertedWithEveryValue) {
  test::TmpdirScope tmp;
  test::TempFolder folder("kta_math");
  ASSERT_TRUE(folder.ok());
  // The builder's sample: channel 2 is the float math channel "MATH1" (number 101) holding
  // 1.5 x i at sample i, in group 1 with the three other channels.
  const test::KtaImagePlan plan = test::SampleKtaImage(false);
  const std::string path = folder.path() + "/math.kta";
  {
    const std::vector<uint8_t> bytes = test::BuildKtaImage(plan).bytes;
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  CGDataDoc doc;
  doc.NewDocument();
  ASSERT_EQ(doc.LoadDocument(Utf8ToUtf16(path).c_str()), 1);
  const CGKtDefaultChSetting* math = doc.GetSourceChannelSetting(2);
  ASSERT_NE(math, nullptr);
  ASSERT_EQ(math->GetDataType(), 4);
  ASSERT_EQ(math->GetChannelKind(), 1);
  const int n = static_cast<int>(plan.samples.size());
  ASSERT_EQ(doc.GetDataCount(), n);
  for (int i = 0; i < n; ++i) {
    double value = -1;
    int status = -1;
    math->GetValueAtIndex(i, value, status);
    EXPECT_EQ(status, 0) << i;
    EXPECT_EQ(value, 1.5 * i) << i;
  }

  const struct {
    int fileType;
    const char* name;
  } outputs[] = {{0, "math.xls"}, {1, "math.xlsx"}, {2, "math.csv"}};
  std::vector<std::string> args;
  for (const auto& o : outputs) {
    std::unique_ptr<IDocConvertor> convertor(CreateDocConvertor(doc, o.fileType));
    ASSERT_TRUE(convertor);
    const std::string out = folder.path() + "/" + o.name;
    ASSERT_EQ(convertor->ConvertData(CString(Utf8ToUtf16(out).c_str()), 0, 0, 0, n - 1, 1, {}, 1, 1), 1) << o.name;
    args.push_back(out);
  }
  // Each file's data rows below the "Date" heading, read in the column whose channel row names
  // the math channel's tag.
  const test::CommandResult r = test::RunPython(folder.path(), R"PY(
import csv, sys, warnings
warnings.simplefilter("ignore")
import openpyxl, xlrd
for path in sys.argv[1:]:
    if path.endswith(".xls"):
        s = xlrd.open_workbook(path).sheet_by_index(0)
        rows = [s.row_values(r) for r in range(s.nrows)]
    elif path.endswith(".xlsx"):
        rows = [list(r) for r in openpyxl.load_workbook(path).active.iter_rows(values_only=True)]
    else:
        rows = list(csv.reader(open(path, encoding="utf-8-sig", newline="")))
    head = [i for i, r in enumerate(rows) if r and r[0] == "Date"][0]
    column = [c for r in rows[:head] for c, v in enumerate(r) if isinstance(v, str) and v.strip() == "MATH1"][0]
    values = []
    for r in rows[head + 1:]:
        try:
            values.append(round(float(r[column]), 6))
        except (TypeError, ValueError):
            values.append(r[column])
    print(path.rsplit(".", 1)[1], values)
)PY",
                                                args);
  std::string want;
  for (const char* kind : {"xls", "xlsx", "csv"}) {
    want += std::string(kind) + " [";
    for (int i = 0; i < n; ++i)
      want += (i ? ", " : "") + std::to_string(1.5 * i).substr(0, std::to_string(1.5 * i).find('.') + 2);
    want += "]\n";
  }
  EXPECT_EQ(r.output, want);
}

// An NKT file with a channel of each value format (one byte a value, 16-bit, 32-bit, float,
// 64-bit) in one group: every normal sample's cell of each of the three files holds the value
// the builder wrote, judged by xlrd, openpyxl and csv.
TEST(EveryDataTypeConvert, EachNktValueFormatConvertsWithEveryValue) {
  test::TmpdirScope tmp;
  test::TempFolder folder("nkt_types");
  ASSERT_TRUE(folder.ok());
  std::vector<test::SEveryTypeSample> normal;
  const std::vector<uint8_t> bytes = test::EveryTypeNktFile(normal);
  const std::string path = folder.path() + "/types.nkt";
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  CGDataDoc doc;
  doc.NewDocument();
  ASSERT_EQ(doc.LoadDocument(Utf8ToUtf16(path).c_str()), 1);
  const int n = doc.GetDataCount();
  // "channel-name scan value decimals" of every normal sample.
  std::string expected;
  for (const test::SEveryTypeSample& e : normal) {
    CString name;
    doc.GetSourceChannelSetting(e.position)->GetLabel(0, &name);
    char line[128];
    std::snprintf(line, sizeof line, "%s %d %.17g %d\n", Utf16ToUtf8(name.view()).c_str(), e.scan, e.value, e.decimals);
    expected += line;
  }
  ASSERT_GT(normal.size(), 20u);
  const std::string expectedPath = folder.path() + "/expected.txt";
  std::ofstream(expectedPath, std::ios::binary) << expected;
  std::vector<std::string> args{expectedPath};
  for (const auto& [type, name] : {std::pair{0, "types.xls"}, std::pair{1, "types.xlsx"}, std::pair{2, "types.csv"}}) {
    std::unique_ptr<IDocConvertor> convertor(CreateDocConvertor(doc, type));
    ASSERT_TRUE(convertor);
    const std::string out = folder.path() + "/" + name;
    ASSERT_EQ(convertor->ConvertData(CString(Utf8ToUtf16(out).c_str()), 0, 0, 0, n - 1, 1, {}, 1, 1), 1) << name;
    args.push_back(out);
  }
  const test::CommandResult r = test::RunPython(folder.path(), R"PY(
import csv, sys, warnings
warnings.simplefilter("ignore")
import openpyxl, xlrd
wanted = [l.split() for l in open(sys.argv[1])]
for path in sys.argv[2:]:
    if path.endswith(".xls"):
        s = xlrd.open_workbook(path).sheet_by_index(0)
        rows = [s.row_values(r) for r in range(s.nrows)]
    elif path.endswith(".xlsx"):
        rows = [list(r) for r in openpyxl.load_workbook(path).active.iter_rows(values_only=True)]
    else:
        rows = list(csv.reader(open(path, encoding="utf-8-sig", newline="")))
    head = [i for i, r in enumerate(rows) if r and r[0] == "Date"][0]
    # The channel row: "Ch." in the column before the first channel's.
    names = [r for r in rows[:head] if "Ch." in r][-1]
    columns = {v.strip(): c for c, v in enumerate(names) if isinstance(v, str) and v.strip()}
    data = rows[head + 1:]
    bad, checked = [], 0
    for name, scan, value, decimals in wanted:
        if name not in columns:
            print(path.rsplit(".", 1)[1], "no column", name, rows[head - 6:head + 2])
            break
        cell = data[int(scan)][columns[name]]
        try:
            got = float(cell)
        except (TypeError, ValueError):
            bad.append((name, scan, cell))
            continue
        checked += 1
        # A logarithmic channel's text cell is in exponent form with four decimals.
        text = isinstance(cell, str) and "E" in cell
        allowed = 5e-5 * abs(float(value)) if text else 0.5 * 10 ** -int(decimals) + abs(float(value)) * 1e-12
        if abs(got - float(value)) > allowed:
            bad.append((name, scan, cell, value))
    print(path.rsplit(".", 1)[1], checked, bad[:4])
)PY",
                                                args);
  const std::string count = std::to_string(normal.size());
  EXPECT_EQ(r.output, "xls " + count + " []\nxlsx " + count + " []\ncsv " + count + " []\n");
}

}  // namespace
}  // namespace ost

/*
 * Runs a Python script on a converted file and returns the lines it prints, for tests to compare
 * as text. The file's extension picks the reader, with xlrd for whatever is neither .txt nor
 * .xlsx.
 */
#include "tests/tlog/TLogSheetDump.h"

#include <gtest/gtest.h>

#include "tests/support/ToolRun.h"

namespace ost::test {

// Rows count from 0, and a workbook's 12 prints as "#12.0". An empty delimiter is passed as a
// comma, so the csv reader gets a valid one. A failing script fails the calling test, yet its
// output is still returned.
std::string DumpSheet(const std::string& folder, const std::string& path, const std::string& delimiter) {
  const CommandResult r = RunPython(folder, R"PY(
import sys, csv, warnings
warnings.simplefilter("ignore")
path, delimiter = sys.argv[1], sys.argv[2]
rows = []
if path.endswith('.txt'):
    with open(path, encoding='utf-8-sig', newline='') as f:
        rows = [[c.strip() for c in r] for r in csv.reader(f, delimiter=delimiter)]
elif path.endswith('.xlsx'):
    import openpyxl
    sheet = openpyxl.load_workbook(path).worksheets[0]
    rows = [list(r) for r in sheet.iter_rows(values_only=True)]
else:
    import xlrd
    sheet = xlrd.open_workbook(path).sheet_by_index(0)
    rows = []
    for i in range(sheet.nrows):
        row = []
        for j in range(sheet.ncols):
            t = sheet.cell_type(i, j)
            row.append(None if t == xlrd.XL_CELL_EMPTY else sheet.cell_value(i, j))
        rows.append(row)
for i, row in enumerate(rows):
    cells = ['' if v is None else ('#' + repr(float(v)) if isinstance(v, (int, float)) else str(v)) for v in row]
    while cells and cells[-1] == '':
        cells.pop()
    print('%d: %s' % (i, '|'.join(cells)))
)PY",
                                    {path, delimiter.empty() ? "," : delimiter});
  EXPECT_EQ(r.status, 0) << r.output;
  return r.output;
}

}  // namespace ost::test

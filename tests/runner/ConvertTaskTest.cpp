// Convert tasks through the runner program: output names, periods and groups, the workbooks and
// text files read back by openpyxl and Python's csv module.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "fileaccess/blocks/nkt/NktDataBlocks.h"
#include "runner/PrtCvtTask.h"
#include "tests/fileaccess/nkt/NktTestSupport.h"
#include "tests/runner/RunnerProgram.h"

namespace ost {
namespace {

namespace fs = std::filesystem;

class ConvertTaskTest : public ::testing::Test {
 protected:
  void SetUp() override {
    in_ = dir_.path() / "in";
    out_ = dir_.path() / "out";
    fs::create_directories(in_);
    fs::create_directories(out_);
    task_ = dir_.path() / "task.apt";
  }
  std::string T1(const test::NktFileSpec& spec, const std::string& name = "T1.tsd") {
    const fs::path p = in_ / name;
    test::WriteBytes(p, test::BuildNktFile(spec));
    return p.string();
  }
  // Runs one task file; answers the result word of each file.
  std::string Run(const SAPTaskSetting& record, const std::vector<std::string>& files,
                  const std::string& environment = "") {
    test::WriteBytes(task_, test::TaskFileBytes(record, files));
    EXPECT_EQ(test::RunRunner("/APC=" + test::ShellQuote(task_.string()), environment), 0);
    const test::CommandResult r = test::RunPython(dir_.path().string(), R"PY(
import struct, sys
data = open(sys.argv[1], "rb").read()
(count,) = struct.unpack_from("<I", data, 2276)
print(" ".join(str(struct.unpack_from("<i", data, 2280 + 528 * i + 524)[0]) for i in range(count)))
)PY",
                                                  {task_.string()});
    return r.output;
  }
  std::vector<std::string> Outputs() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(out_)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  std::string Out(const std::string& name) const { return (out_ / name).string(); }
  test::TempDir dir_;
  fs::path in_, out_, task_;
};

// The date and time cells of a workbook's data rows (below the "Date" heading) or of its
// alarm rows, and the value of "Num. Of Converted Data" and "Converted Group".
constexpr const char* kWorkbookJudge = R"PY(
import sys, warnings, openpyxl
warnings.simplefilter("ignore")
for p in sys.argv[1:]:
    rows = list(openpyxl.load_workbook(p).active.iter_rows(values_only=True))
    heads = [i for i, r in enumerate(rows) if r[0] in ("Date", "Status")]
    data = rows[heads[0] + 1:] if heads else []
    info = {r[0]: r[2:5] for r in rows if r[0] in ("Num. Of Converted Data", "Converted Group")}
    if rows[0][0] == "Status":
        print("alarms", [(r[0], r[1], r[7], r[8]) for r in data])
    else:
        print(info["Num. Of Converted Data"][0], info["Converted Group"], [(r[0], r[1], r[3]) for r in data][:3],
              data[-1][:2])
)PY";

TEST_F(ConvertTaskTest, DataAndAlarmsWithTheSerialNumberInFront) {
  SAPTaskSetting record = test::ConvertRecord(out_);
  record.SerialNoPrefix = 1;
  EXPECT_EQ(Run(record, {T1(test::T1Spec(3600))}), "0\n");
  ASSERT_EQ(Outputs(), (std::vector<std::string>{"S1_T1_ALARM.xlsx", "S1_T1_DATA.xlsx"}));
  const test::CommandResult r =
      test::RunPython(dir_.path().string(), kWorkbookJudge, {Out("S1_T1_DATA.xlsx"), Out("S1_T1_ALARM.xlsx")});
  // The builder's first value is -500 at one decimal; its second and third samples carry the
  // statuses its formula gives them.
  EXPECT_EQ(r.output,
            "3600 (1, '-', 1) [('2024/01/01', '00:00:00', -50), ('2024/01/01', '00:00:01', 'INVALID'), "
            "('2024/01/01', '00:00:02', 'ILLEGAL')] ('2024/01/01', '00:59:59')\n"
            "alarms [('ON', 'CH0001', '2024/01/01', '00:00:02')]\n");
}

TEST_F(ConvertTaskTest, TheTextFormByPythonsCsv) {
  SAPTaskSetting record = test::ConvertRecord(out_);
  record.SerialNoPrefix = 1;
  record.OutputFormat = 1;
  record.ConvertData = 1;
  const std::string t1 = T1(test::T1Spec(5));
  const char* judge = R"PY(
import csv, sys
for p in sys.argv[2:]:
    rows = list(csv.reader(open(p, encoding="utf-8-sig", newline=""), delimiter=sys.argv[1]))
    print(len(rows), [c.strip() for c in rows[-5]], [c.strip() for c in rows[-1]])
)PY";
  EXPECT_EQ(Run(record, {t1}, "LANG=C LC_ALL= LC_MESSAGES="), "0\n");
  ASSERT_EQ(Outputs(), (std::vector<std::string>{"S1_T1_DATA.csv"}));
  test::CommandResult r = test::RunPython(dir_.path().string(), judge, {",", Out("S1_T1_DATA.csv")});
  EXPECT_EQ(r.output, "31 ['2024/01/01', '00:00:00', '0.000', '-50.0'] ['2024/01/01', '00:00:04', '0.000', 'ILLEGAL']\n");

  // A French locale: the decimal comma, so semicolons between the cells.
  fs::remove(Out("S1_T1_DATA.csv"));
  EXPECT_EQ(Run(record, {t1}, "LANG=fr_FR.UTF-8 LC_ALL= LC_MESSAGES="), "0\n");
  r = test::RunPython(dir_.path().string(), judge, {";", Out("S1_T1_DATA.csv")});
  EXPECT_EQ(r.output.substr(0, r.output.find("] [") + 1), "31 ['2024/01/01', '00:00:00', '0,000', '-50,0']");
}

// Channels of every value format an NKT file holds (16-bit, 32-bit, float, 64-bit, one byte a
// value; a two-state channel beside them) convert with every value: each normal sample's cell,
// in the workbook by openpyxl and in the text file by Python's csv, holds the value written.
TEST_F(ConvertTaskTest, EveryDataTypeConvertsWithItsValues) {
  test::NktFileSpec spec = test::T1Spec(300, "S1", "TQ20", false);
  const struct {
    uint32_t format;
    uint8_t decimals;
  } formats[] = {{2, 1}, {4, 2}, {4 | SNKTDataScan::kFloatBit, 3}, {8, 0}, {2 | SNKTDataScan::kByteValuesBit, 0},
                 {0, 0}};
  test::NktChannelSpec base = spec.channels.front();
  spec.channels.clear();
  (*spec.groups)[0].places.clear();
  for (const auto& f : formats) {
    test::NktChannelSpec c = base;
    c.key = {1, static_cast<uint16_t>(spec.channels.size() + 1)};
    c.format = f.format;
    c.decimals = f.decimals;
    spec.channels.push_back(c);
    (*spec.groups)[0].places.push_back(c.key);
  }
  // What each normal sample of the valued channels (not the two-state one) must show.
  std::string expected;
  for (size_t p = 0; p + 1 < spec.channels.size(); ++p) {
    const test::NktChannelSpec& c = spec.channels[p];
    for (int scan = 0; scan < spec.data.scans; ++scan) {
      if (test::ExpectedStatusCode(test::NktSampleStatus(static_cast<int>(p), scan, 0)) != 0) continue;
      const uint64_t raw = test::NktSampleValue(c, static_cast<int>(p), scan, 0);
      double value = 0;
      if (c.format & SNKTDataScan::kByteValuesBit)
        value = static_cast<double>(static_cast<uint8_t>(raw));
      else if (c.format & SNKTDataScan::kFloatBit)
        value = test::NktSampleFloat(static_cast<int>(p), scan, 0);
      else if ((c.format & 0xFF) == 2)
        value = static_cast<int16_t>(raw);
      else if ((c.format & 0xFF) == 4)
        value = static_cast<int32_t>(raw);
      else
        value = static_cast<double>(static_cast<int64_t>(raw));
      if (!(c.format & SNKTDataScan::kFloatBit)) value *= std::pow(10.0, -c.decimals);
      char line[96];
      std::snprintf(line, sizeof line, "%zu %d %.17g %d\n", p, scan, value, c.decimals);
      expected += line;
    }
  }
  const fs::path expectedPath = dir_.path() / "expected.txt";
  ASSERT_TRUE(test::WriteBytes(expectedPath, std::vector<uint8_t>(expected.begin(), expected.end())));
  const char* judge = R"PY(
import csv, sys, warnings
warnings.simplefilter("ignore")
kind, path = sys.argv[2], sys.argv[3]
if kind == "xlsx":
    import openpyxl
    rows = [list(r) for r in openpyxl.load_workbook(path).active.iter_rows(values_only=True)]
else:
    rows = list(csv.reader(open(path, encoding="utf-8-sig", newline="")))
head = [i for i, r in enumerate(rows) if r and r[0] == "Date"][0]
data = rows[head + 1:]
bad, checked = [], 0
for line in open(sys.argv[1]):
    p, scan, value, decimals = line.split()
    p, scan, value, decimals = int(p), int(scan), float(value), int(decimals)
    cell = data[scan][3 + p]
    try:
        got = float(cell)
    except (TypeError, ValueError):
        bad.append((p, scan, cell))
        continue
    checked += 1
    if abs(got - value) > 0.5 * 10 ** -decimals + abs(value) * 1e-12:
        bad.append((p, scan, cell, value))
print(kind, checked, bad[:5])
)PY";
  const size_t normal = static_cast<size_t>(std::count(expected.begin(), expected.end(), '\n'));
  ASSERT_GT(normal, 100u);
  SAPTaskSetting record = test::ConvertRecord(out_);
  record.ConvertData = 1;
  EXPECT_EQ(Run(record, {T1(spec)}), "0\n");
  test::CommandResult r =
      test::RunPython(dir_.path().string(), judge, {expectedPath.string(), "xlsx", Out("T1_DATA.xlsx")});
  EXPECT_EQ(r.output, "xlsx " + std::to_string(normal) + " []\n");
  record.OutputFormat = 1;
  fs::remove(Out("T1_DATA.xlsx"));
  EXPECT_EQ(Run(record, {T1(spec)}, "LANG=C LC_ALL= LC_MESSAGES="), "0\n");
  r = test::RunPython(dir_.path().string(), judge, {expectedPath.string(), "csv", Out("T1_DATA.csv")});
  EXPECT_EQ(r.output, "csv " + std::to_string(normal) + " []\n");
}

TEST_F(ConvertTaskTest, TwoPeriodsGiveTwoNumberedWorkbooks) {
  SAPTaskSetting record = test::ConvertRecord(out_);
  record.ConvertData = 1;
  record.RangeAll = 0;
  // The window is the one second of midnight; the data run from 23:59:58 to 00:00:01 two days on.
  for (int i = 0; i < 3; ++i) record.RangeStart[i] = record.RangeEnd[i] = 0;
  const int scans = 86400 + 4;
  EXPECT_EQ(Run(record, {T1(test::T1Spec(scans, "S1", "TQ20", false, test::kFixtureStart - 2))}), "0\n");
  ASSERT_EQ(Outputs(), (std::vector<std::string>{"T1_DATA.xlsx", "T1_DATA_01.xlsx"}));
  const test::CommandResult r =
      test::RunPython(dir_.path().string(), kWorkbookJudge, {Out("T1_DATA.xlsx"), Out("T1_DATA_01.xlsx")});
  EXPECT_EQ(r.output,
            "1 (1, '-', 1) [('2024/01/01', '00:00:00', 'ILLEGAL')] ('2024/01/01', '00:00:00')\n"
            "1 (1, '-', 1) [('2024/01/02', '00:00:00', 'LACK')] ('2024/01/02', '00:00:00')\n")
      << "each workbook holds its period's one sample (scans 2 and 86402, with the statuses the builder gives them)";
}

TEST_F(ConvertTaskTest, GroupRangesNamesAndWhatCannotBeFormed) {
  const std::string t1 = T1(test::T1Spec(5));
  SAPTaskSetting record = test::ConvertRecord(out_);
  record.ConvertData = 1;
  // Groups 2 to 1 are groups 1 to 2.
  record.ConvertGroupFrom = 2;
  record.ConvertGroupTo = 1;
  EXPECT_EQ(Run(record, {t1}), "0\n");
  test::CommandResult r = test::RunPython(dir_.path().string(), kWorkbookJudge, {Out("T1_DATA.xlsx")});
  EXPECT_EQ(r.output.substr(0, 14), "5 (1, '-', 2) ");
  fs::remove(Out("T1_DATA.xlsx"));

  // Only groups without channels, above group 60: nothing to convert.
  record.ConvertGroupFrom = 61;
  record.ConvertGroupTo = 70;
  record.ConvertData = 1 | 2;
  EXPECT_EQ(Run(record, {t1}), "6\n");
  EXPECT_TRUE(Outputs().empty()) << "not even the alarms";

  // A serial number with a separator and a control character; a name over 255 bytes.
  record = test::ConvertRecord(out_);
  record.ConvertData = 1;
  record.SerialNoPrefix = 1;
  const std::string odd = T1(test::T1Spec(5, "S/1\t"), "T2.tsd");
  // Forty two-byte characters of serial number, "_", a hundred of name and "_DATA.xlsx": 291
  // bytes, in a path well under 259 units.
  std::string wide, serial;
  for (int i = 0; i < 100; ++i) wide += "\xC3\xA9";
  for (int i = 0; i < 40; ++i) serial += "\xC3\xA9";
  const std::string longName = T1(test::T1Spec(5, serial), wide + ".tsd");
  EXPECT_EQ(Run(record, {odd, longName}), "0 8\n");
  EXPECT_EQ(Outputs(), (std::vector<std::string>{"S_1__T2_DATA.xlsx"}));

  // An output folder that cannot be written: no name can be reserved.
  record = test::ConvertRecord(dir_.path() / "none");
  EXPECT_EQ(Run(record, {t1}), "8\n");
}

TEST_F(ConvertTaskTest, StatisticsComeFromTheUnseenStatisticsPanel) {
  SAPTaskSetting record = test::ConvertRecord(out_);
  record.Statistics = 1;
  // The data of the period, the statistics the runner's panel calculated, then the alarms.
  EXPECT_EQ(Run(record, {T1(test::T1Spec(5))}), "0\n");
  EXPECT_EQ(Outputs(), (std::vector<std::string>{"T1_ALARM.xlsx", "T1_DATA.xlsx", "T1_STAT.xlsx"}));
  const test::CommandResult r = test::RunPython(dir_.path().string(), R"PY(
import sys, warnings, openpyxl
warnings.simplefilter("ignore")
for row in openpyxl.load_workbook(sys.argv[1]).active.iter_rows(values_only=True):
    print(row)
)PY",
                                                  {Out("T1_STAT.xlsx")});
  // The panel's caption for the group range, its section line over the period, the headings of
  // the shown columns and the channel's row (the panel's own tests judge the arithmetic).
  EXPECT_EQ(r.output,
            "('Statistics[Group1 - Group1]', None, None, None, None, None)\n"
            "('Section : 0 - 4 01/01/2024 00:00:00.000 - 01/01/2024 00:00:04.000', None, None, None, None, None)\n"
            "('Channel', 'MIN', 'MAX', 'P-P', 'Mean', 'RMS')\n"
            "('CH0001[degC]', -50, -50, 0, -50, 50)\n")
      << r.output;
}

// The operation log the document kept when it loaded is converted when asked; a file without a
// log gives no workbook for it.
TEST_F(ConvertTaskTest, TheOperationLogOfTheFileBecomesItsOwnWorkbook) {
  test::NktFileSpec spec = test::T1Spec(60);
  test::NktLogSpec log;
  for (int i = 0; i < 3; ++i) {
    test::OperationLogEntrySpec e;
    e.time.seconds = test::kFixtureStart + 10 + i;
    e.time.milliseconds = 0;
    e.detailCode = 0x0D0200;
    e.source = 3;
    e.entryId = static_cast<uint16_t>(0x0102 + i);
    e.user = "admin";
    log.entries.push_back(e);
  }
  spec.log = log;
  // Only a secured file's log is listed.
  spec.secured = true;
  SAPTaskSetting record = test::ConvertRecord(out_);
  record.ConvertData = 8;
  EXPECT_EQ(Run(record, {T1(spec)}), "0\n");
  ASSERT_EQ(Outputs(), (std::vector<std::string>{"T1_OPERATE.xlsx"}));
  const test::CommandResult r = test::RunPython(dir_.path().string(), R"PY(
import sys, warnings, openpyxl
warnings.simplefilter("ignore")
rows = list(openpyxl.load_workbook(sys.argv[1]).active.iter_rows(values_only=True))
heading = [i for i, row in enumerate(rows) if row and row[0] == "Log No."][0]
body = [row for row in rows[heading + 1:] if row and row[0] is not None]
print(len(body), body[0][1:3], body[0][4])
)PY",
                                                  {Out("T1_OPERATE.xlsx")});
  EXPECT_EQ(r.output, "3 ('2024/01/01', '00:00:10') admin\n") << r.output;

  for (const auto& e : fs::directory_iterator(out_)) fs::remove(e.path());
  EXPECT_EQ(Run(record, {T1(test::T1Spec(60), "T2.tsd")}), "0\n");
  EXPECT_TRUE(Outputs().empty());
}

TEST(MakeConvertRequest, TheJobsGroupsInOrderAndTheFormatsFileType) {
  SAPTaskSetting record{};
  record.TaskType = kTaskTypeConvert;
  record.ConvertGroupFrom = 5;
  record.ConvertGroupTo = 2;
  record.ConvertStep = 10;
  for (const auto& [format, fileType] : {std::pair{0u, 1}, std::pair{1u, 2}, std::pair{2u, -1}}) {
    record.OutputFormat = format;
    const SZezaDurarParam param(record, {u"/in/T1.tsd"});
    const SConvertRequest request = MakeConvertRequest(param);
    EXPECT_EQ(request.firstGroup, 2);
    EXPECT_EQ(request.lastGroup, 5);
    EXPECT_EQ(request.passedValue, 10);
    EXPECT_EQ(request.fileType, fileType) << format;
    EXPECT_EQ(CBasePrtCvtTask(u"/in/T1.tsd", &param).GetOutputExtension(),
              CString(format == 0 ? u".xlsx" : format == 1 ? u".csv" : u""));
  }
}

TEST(SZezaDurarParam, TheRecordsValuesUnderTheirOwnNames) {
  SAPTaskSetting record{};
  record.TaskType = kTaskTypePdf;
  record.RangeAll = 0;
  record.RangeStart[0] = 22;
  record.RangeStart[1] = 30;
  record.RangeStart[2] = 5;
  record.RangeEnd[0] = 6;
  record.SerialNoPrefix = 1;
  record.PageCombination = 1;
  record.Statistics = 1;
  record.PrintTypes = 0x10001;
  record.ConvertData = 9;
  record.OutputFormat = 1;
  SetFieldText(record.PrinterName, u"Queue");
  SetFieldText(record.OutputFolder, u"/out");
  const SZezaDurarParam p(record, {u"/in/a.tsd", u"/in/b.tsd"});
  EXPECT_EQ(p.GetTaskType(), kTaskTypePdf);
  EXPECT_TRUE(p.IsPrintTask());
  EXPECT_EQ(p.GetRangeAll(), 0);
  EXPECT_EQ(p.GetRangeStart(), 22 | (30 << 8) | (5 << 16));
  EXPECT_EQ(p.GetRangeEnd(), 6);
  EXPECT_EQ(p.GetSerialNoPrefix(), 1);
  EXPECT_EQ(p.GetPageCombination(), 1);
  EXPECT_EQ(p.GetStatistics(), 1);
  EXPECT_EQ(p.GetPrintTypes(), 0x10001);
  EXPECT_EQ(p.GetConvertData(), 9);
  EXPECT_EQ(p.GetOutputFormat(), 1);
  EXPECT_EQ(p.GetPrinterName(), CString(u"Queue"));
  EXPECT_EQ(p.GetOutputFolder(), CString(u"/out"));
  EXPECT_EQ(p.GetFileCount(), 2);
}

}  // namespace
}  // namespace ost

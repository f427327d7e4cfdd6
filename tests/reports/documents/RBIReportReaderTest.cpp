#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Locale.h"
#include "platform/TextCodec.h"
#include "reports/documents/RBIReportReader.h"
#include "reports/documents/RMCReportDocument.h"
#include "reports/documents/SumBarData.h"
#include "ui/framework/RootMaster.h"
#include "tests/support/TempFolder.h"
#include "tests/support/ToolRun.h"

namespace ost {
namespace {

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::u16string> SplitLines(const std::string& text) {
  std::vector<std::u16string> lines;
  std::string line;
  std::istringstream in(text);
  while (std::getline(in, line)) lines.push_back(Utf8ToUtf16(line));
  return lines;
}

std::vector<uint8_t> Bytes(const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); }

// The generator's files: every variant with the lines a text file of the same content has.
class RBIFiles : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder_ = new test::TempFolder("rbi");
    const char* source = std::getenv("OST_TEST_SOURCE_DIR");
    const std::string script = std::string(source ? source : ".") + "/tests/reports/make_rbi.py";
    made_ = test::RunCommand("/usr/bin/python3 " + script + " " + folder_->path()).status == 0;
  }
  static void TearDownTestSuite() { delete folder_; }
  void SetUp() override {
    ASSERT_TRUE(made_) << "make_rbi.py failed";
    saved_ = GetSystemDefaultLangID();
    SetSystemDefaultLangID(0x0409);
  }
  void TearDown() override { SetSystemDefaultLangID(saved_); }
  static std::string Path(const std::string& name) { return folder_->path() + "/" + name; }
  static std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder_->path()))
      if (e.path().extension() == ".rbi") names.push_back(e.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  static inline test::TempFolder* folder_ = nullptr;
  static inline bool made_ = false;
  LANGID saved_ = 0;
};

TEST_F(RBIFiles, LinesOfEveryVariantMatchTheGenerator) {
  const std::vector<std::string> names = Names();
  ASSERT_GE(names.size(), 10u);
  for (const std::string& name : names) {
    CRBIReportReader reader(CString(Utf8ToUtf16(Path(name + ".rbi"))));
    CTSVFormatReportData data;
    ASSERT_TRUE(reader.ReadInto(data)) << name;
    const std::vector<std::u16string> expected = SplitLines(ReadAll(Path(name + ".lines")));
    std::vector<std::u16string> got;
    for (const CString& line : reader.GetLines()) got.push_back(line.str());
    ASSERT_EQ(got.size(), expected.size()) << name;
    for (size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i], expected[i]) << name << " line " << i;
    EXPECT_EQ(data.GetRecordList().GetCount(), static_cast<int>(expected.size())) << name;
  }
}

TEST_F(RBIFiles, ParsedAsAReport) {
  CRBIReportReader reader(CString(Utf8ToUtf16(Path("v0_daily_24.rbi"))));
  CTSVFormatReportData data;
  ASSERT_TRUE(reader.ReadInto(data));
  EXPECT_EQ(data.GetInfoHeader().GetFileData(), u"File Data\tDaily+Hourly");
  EXPECT_EQ(data.GetFormatHeader().GetModel(), u"Model\tVQ");
  EXPECT_EQ(data.GetFormatHeader().GetDateFormat(), u"Date Format\tYYYY/MM/DD hh:mm:ss_nnn");
  const CTSVOperationBlockList& blocks = data.GetOperationBlockList();
  ASSERT_EQ(blocks.GetCount(), 25);
  for (int i = 0; i < 24; ++i) EXPECT_EQ(blocks.GetAt(i).GetDataType(), u"Data Type\tHourly") << i;
  EXPECT_EQ(blocks.GetAt(24).GetDataType(), u"Data Type\tDaily");
  EXPECT_FALSE(data.GetBatchTextInfo().HasBatchInfo());

  CRBIReportReader monthly(CString(Utf8ToUtf16(Path("v0_monthly.rbi"))));
  CTSVFormatReportData m;
  ASSERT_TRUE(monthly.ReadInto(m));
  EXPECT_EQ(m.GetInfoHeader().GetMathSet(), u"Math Set\tInst\tMin\tMax\tAve\tSum");

  CRBIReportReader years(CString(Utf8ToUtf16(Path("v0_years.rbi"))));
  CTSVFormatReportData y;
  ASSERT_TRUE(years.ReadInto(y));
  EXPECT_EQ(y.GetInfoHeader().GetStartTime(), u"Start Time\t1970/01/01 00:00:00");
  EXPECT_EQ(y.GetOperationBlockList().GetAt(0).GetHeader().GetTimeRow(), u"Time\t2069/12/31 23:59:58");
}

// Values and marks of the hourly variant 0 file, cell by cell.
TEST_F(RBIFiles, Variant0Values) {
  CRBIReportReader reader(CString(Utf8ToUtf16(Path("v0_hourly.rbi"))));
  CTSVFormatReportData data;
  ASSERT_TRUE(reader.ReadInto(data));
  const CTSVOperationKindDataList& lines = data.GetOperationBlockList().GetAt(0).GetKindDataList();
  std::vector<CString> rows;
  for (TSVPosition pos = lines.GetHeadPosition(); pos;) rows.push_back(*CTSVRecordList::GetNext(pos));
  ASSERT_EQ(rows.size(), 6u);
  EXPECT_EQ(rows[3], u"Ave\t\t1.234568E+11\t\t");        // 123456789 E3 with 4 decimals
  EXPECT_EQ(rows[1], u"Min\t\t123456789.0000\t\t");      // E0 stays fixed (14 characters)
  EXPECT_EQ(rows[4], u"Sum\t\t\t12345.678\t");           // 7 decimals show 3
  EXPECT_EQ(rows[5], u"Total\t\t\t\t");                  // 0x80028002: empty
  EXPECT_EQ(data.GetOperationBlockList().GetAt(0).GetHeader().GetStatusRow(), u"Status\t\tOv\t\tOvEr");
}

// Every cut of every file, and headers whose counts lie: refused, never read past the bytes.
TEST_F(RBIFiles, BadInputIsRefused) {
  for (const std::string& name : Names()) {
    const std::vector<uint8_t> whole = Bytes(ReadAll(Path(name + ".rbi")));
    for (size_t n = 0; n < whole.size(); ++n) {
      const std::vector<uint8_t> cut(whole.begin(), whole.begin() + n);
      CRBIReportReader reader(u"");
      CTSVFormatReportData data;
      ASSERT_FALSE(reader.ReadBytesInto(cut, data)) << name << " cut at " << n;
    }
  }
  const std::vector<uint8_t> good = Bytes(ReadAll(Path("v0_hourly.rbi")));
  struct Case {
    const char* what;
    size_t offset;
    uint16_t value;
  };
  const Case cases[] = {
      {"negative channel count", 12, 0xFFFF},  {"negative information count", 14, 0xFFFE},
      {"information count below C", 14, 1},    {"negative sub-row count", 18, 0x8000},
      {"channel count past the file", 12, 0x7FFF}, {"sub-row count past the file", 18, 0x7FFF},
      {"information count past the file", 14, 0x7FFF}, {"unknown variant", 6, 3},
      {"variant 0 with version 1", 10, 1},      {"wrong magic", 4, 0x4243},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> bad = good;
    bad[c.offset] = static_cast<uint8_t>(c.value);
    bad[c.offset + 1] = static_cast<uint8_t>(c.value >> 8);
    CRBIReportReader reader(u"");
    CTSVFormatReportData data;
    EXPECT_FALSE(reader.ReadBytesInto(bad, data)) << c.what;
    EXPECT_EQ(data.GetRecordList().GetCount(), 0) << c.what;
  }
  CRBIReportReader missing(u"/nonexistent/none.rbi");
  CTSVFormatReportData data;
  EXPECT_FALSE(missing.ReadInto(data));
}

}  // namespace
}  // namespace ost

namespace ost {
namespace {

// A binary report opens as a report document under the root master, by its extension.
TEST_F(RBIFiles, ReportDocumentOfABinaryFile) {
  CGRootMaster root;
  auto* doc = new CGRMCReportDocument(&root, 0, nullptr);
  ASSERT_TRUE(doc->LoadFile(CString(Utf8ToUtf16(Path("v0_daily_24.rbi")))));
  EXPECT_EQ(doc->GetParent(), &root);
  EXPECT_EQ(doc->m_model, u"VQ");
  EXPECT_EQ(doc->m_channelCount, 4);
  EXPECT_EQ(doc->m_blockKinds.size(), 25u);
  EXPECT_EQ(doc->m_kindsMask, 2 | 4);
  std::vector<unsigned> kinds;
  doc->GetReportKinds(kinds);
  EXPECT_EQ(kinds, (std::vector<unsigned>{4, 2}));
  ASSERT_EQ(doc->m_hasSum, 1);
  EXPECT_EQ(doc->GetSumBarData(2)->GetBarCount(), 24);
  EXPECT_EQ(doc->GetSumBarData(4)->GetBarCount(), 1);
  EXPECT_EQ(doc->GetBarDataContainer()->GetChildCount(), 2);
  EXPECT_FALSE(doc->HasBatchInfo());
  delete doc;
  // The same bytes under another extension are no report text file.
  const std::string copy = Path("copy.tre");
  std::filesystem::copy_file(Path("v0_daily_24.rbi"), copy, std::filesystem::copy_options::overwrite_existing);
  CGRMCReportDocument text(nullptr, 0, nullptr);
  EXPECT_FALSE(text.LoadFile(CString(Utf8ToUtf16(copy))));
}

}  // namespace
}  // namespace ost

// The print page header: the rows it draws for given file facts and header-item flags, the row
// count that sizes it, the zone offsets of a loaded document, and one printed page (pdftoppm)
// against a golden image reviewed once by eye (OST_WRITE_GOLDEN=1 writes it anew).
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <string>

#include "platform/gdi/DC.h"
#include "screens/PrintHeader.h"
#include "tests/graph/GraphFixture.h"
#include "tests/platform/gdi/GdiTestSupport.h"
#include "tests/screens/LoadedDoc.h"
#include "tests/support/CStringPrinter.h"
#include "tests/support/TempFolder.h"
#include "tests/support/screen/PinnedFonts.h"
#include "tests/support/screen/fixture/ScreenFixture.h"
#include "ui/framework/FrameworkText.h"
#include "ui/framework/Root.h"
#include "ui/framework/RootMaster.h"

namespace ost {
namespace {

using Flags = std::array<uint8_t, 72>;

Flags FlagsOn(std::initializer_list<int> indexes) {
  Flags flags{};
  for (int i : indexes) flags[static_cast<size_t>(i)] = 1;
  return flags;
}

// Facts of a file with every optional number present.
SPrintHeaderFacts FullFacts() {
  SPrintHeaderFacts f;
  f.fileName = u"plant.nkt";
  f.fileMessage = u"Line 3";
  f.recordMode = 1;
  f.deviceType = u"KT400";
  f.serialNumber = u"S1234";
  f.mathChannels = 2;
  f.communicationChannels = 3;
  f.externalChannels = 4;
  f.controlChannels1 = 5;
  f.controlChannels2 = 6;
  f.measurementChannels = 10;
  f.dataCount = 1000;
  f.samplingSeconds = 0.5;
  f.startTime = u"2023/11/14 22:13:20.000";
  f.stopTime = u"2023/11/14 22:21:39.500";
  f.hasTriggerTime = true;
  f.triggerTime = f.startTime;
  f.triggerNumber = 0;
  f.channelCount = 10;
  f.correctedCount = 0;
  f.groupName = u"Plant";
  f.printRange = u"a - b";
  f.comment = u"note";
  return f;
}

// The row counter when drawing ends: the last drawn row and the empty row that ends every block.
int RowsUsed(const std::vector<SPrintHeaderRow>& rows) {
  int last = -1;
  for (const auto& r : rows) last = std::max(last, r.row);
  return last + 2;
}

TEST(PrintHeader, SevenInformationItemsFillFourRowsThenThreeFromTheSameRow) {
  SPrintHeaderFacts f = FullFacts();
  const Flags flags = FlagsOn({0, 2, 3, 5, 6, 7, 8, 13});  // file name, then seven items
  const auto rows = CollectPrintHeaderRows(f, flags.data(), false);
  ASSERT_EQ(rows.size(), 8u);
  EXPECT_EQ(rows[0].label, CString(u"File Name"));
  const char16_t* labels[] = {u"Device Type",    u"Serial No.", u"Time Correct.", u"Starting Cond.",
                              u"Dividing Cond.", u"Meas Ch.",   u"Data Count"};
  const int expectedRow[] = {1, 2, 3, 4, 1, 2, 3};
  const int expectedColumn[] = {0, 0, 0, 0, 1, 1, 1};
  for (int i = 0; i < 7; ++i) {
    const SPrintHeaderRow& r = rows[static_cast<size_t>(i + 1)];
    EXPECT_EQ(r.label, CString(labels[i])) << i;
    EXPECT_EQ(r.row, expectedRow[i]) << i;
    EXPECT_EQ(r.column, expectedColumn[i]) << i;
  }
  EXPECT_EQ(rows[6].value, CString(u"10"));
  // File name + four table rows + the empty row.
  EXPECT_EQ(CountPrintHeaderRows(f, flags.data(), false), 6);
}

TEST(PrintHeader, InformationItemsLeaveOutAbsentNumbers) {
  SPrintHeaderFacts f = FullFacts();
  f.mathChannels = -1;
  f.controlChannels2 = -1;
  f.triggerNumber = -1;
  f.hasTriggerTime = false;
  f.recordMode = -1;
  f.internalData = -1;
  const Flags flags = FlagsOn({1, 9, 10, 11, 12, 14, 17, 18, 22});
  const auto rows = CollectPrintHeaderRows(f, flags.data(), false);
  std::vector<CString> labels;
  for (const auto& r : rows) labels.push_back(r.label);
  // The table's order puts Ext. before Comm.
  EXPECT_EQ(labels, (std::vector<CString>{u"Ext. Ch.", u"Comm Ch.", u"Sampling Int."}));
  EXPECT_EQ(rows[2].value, CString(u"0.500 sec"));
  CGSetDecimalSeparatorStyle(1);
  EXPECT_EQ(CollectPrintHeaderRows(f, flags.data(), false)[2].value, CString(u"0,500 sec"));
  CGSetDecimalSeparatorStyle(0);
}

TEST(PrintHeader, CalibrationListTwentyFourNamesToARow) {
  SPrintHeaderFacts f = FullFacts();
  f.channelCount = 40;
  f.correctedCount = 30;
  for (int i = 1; i <= 30; ++i) {
    CString name;
    name.Format(u"CH%03d", i);
    f.correctedNames.push_back(name);
  }
  const Flags flags = FlagsOn({kHeaderCalibration});
  const auto rows = CollectPrintHeaderRows(f, flags.data(), false);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].label, CString(u"Calibration Corrected Ch."));
  EXPECT_EQ(rows[1].label, CString());
  EXPECT_EQ(rows[1].value, CString(u"CH025,CH026,CH027,CH028,CH029,CH030"));
  EXPECT_EQ(rows[0].value.Left(12), CString(u"CH001,CH002,"));
  EXPECT_EQ(rows[0].value.Right(6), CString(u",CH024"));
  EXPECT_EQ(CountPrintHeaderRows(f, flags.data(), false), 3);

  // None corrected: one row "None"; a channel that cannot tell: no rows at all.
  f.correctedCount = 0;
  f.correctedNames.clear();
  const auto none = CollectPrintHeaderRows(f, flags.data(), false);
  ASSERT_EQ(none.size(), 1u);
  EXPECT_EQ(none[0].value, CString(u"None"));
  f.correctedCount = -1;
  EXPECT_TRUE(CollectPrintHeaderRows(f, flags.data(), false).empty());
  EXPECT_EQ(CountPrintHeaderRows(f, flags.data(), false), 0);
}

TEST(PrintHeader, SignatureRows) {
  SPrintHeaderFacts f = FullFacts();
  f.hasSignatures = true;
  f.signatures = {{false, u"", 0, u"ann", u"T1", u"ok"},
                  {true, u"Check", -1, u"bob", u"T2", u"late"},
                  {true, u"Approve", 1, u"cy", u"T3", u"why"}};
  struct Case {
    Flags flags;
    std::vector<std::pair<CString, CString>> rows;
  };
  const Case cases[] = {
      {FlagsOn({54, 55, 56}),
       {{u"Signature1", u"ann, T1, Pass, "}, {u"Check", u"No Sig."}, {u"Approve", u"cy, T3, Fail, "}}},
      {FlagsOn({54, 57}), {{u"Signature1", u"ann, T1, Pass, ok"}}},
      {FlagsOn({58, 59}), {{u"Check", u"No Sig."}, {u"Approve", u"why"}}},  // only the comments
  };
  for (const Case& c : cases) {
    const auto rows = CollectPrintHeaderRows(f, c.flags.data(), false);
    ASSERT_EQ(rows.size(), c.rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
      EXPECT_EQ(rows[i].label, c.rows[i].first) << i;
      EXPECT_EQ(rows[i].value, c.rows[i].second) << i;
    }
    EXPECT_EQ(CountPrintHeaderRows(f, c.flags.data(), false), static_cast<int>(c.rows.size()) + 1);
  }
}

TEST(PrintHeader, BatchCommentsAndFileComments) {
  SPrintHeaderFacts f = FullFacts();
  f.hasBatchInfo = true;
  f.batchOn = true;
  f.batchNumber = u"B-7";
  f.lotNumber = u"0042";
  f.batchComments = {{u"T0", u"mixed", u"Step"}, {u"", u"", u""}};
  f.hasFileComments = true;
  f.fileComments = {{u"", u"plain"}, {u"Title", u"text"}};
  const Flags flags = FlagsOn({25, 26, 27, 28, 60, 61});
  const auto rows = CollectPrintHeaderRows(f, flags.data(), false);
  ASSERT_EQ(rows.size(), 6u);
  EXPECT_EQ(rows[0].value, CString(u"B-7"));
  EXPECT_EQ(rows[1].value, CString(u"0042"));
  EXPECT_EQ(rows[2].label, CString(u"Comment1"));
  EXPECT_EQ(rows[2].value, CString(u"T0,mixed,Step"));
  EXPECT_EQ(rows[3].label, CString(u"Comment2"));  // selected but empty: its label alone
  EXPECT_EQ(rows[3].value, CString());
  EXPECT_EQ(rows[4].row, 5);  // after the batch block's empty row
  EXPECT_EQ(rows[4].label, CString(u"File Comment1"));
  EXPECT_EQ(rows[4].value, CString(u"plain"));
  EXPECT_EQ(rows[5].value, CString(u"Title,text"));

  // The batch function off leaves the batch rows out.
  f.batchOn = false;
  EXPECT_EQ(CollectPrintHeaderRows(f, flags.data(), false).size(), 2u);
}

// The header is sized by the row count: the rows drawn use exactly that many, but where the text
// fields follow the batch rows, which reserve an empty row they do not draw.
TEST(PrintHeader, DrawnRowsEqualTheRowCountButForTheReservedBatchRow) {
  SPrintHeaderFacts f = FullFacts();
  f.hasBatchInfo = true;
  f.batchOn = true;
  f.batchComments = {{u"", u"c", u""}};
  f.textFields = {{u"Operator", u"Kim"}, {u"", u""}, {u"Shift", u""}};
  f.hasSignatures = true;
  f.signatures = {{false, u"", 0, u"ann", u"T1", u""}};
  f.hasFileComments = true;
  f.fileComments = {{u"", u"x"}};
  struct Case {
    Flags flags;
    bool groupRows;
    int reserved;  // rows counted but not reached by the drawing
  };
  const Case cases[] = {
      {FlagsOn({0, 2, 3, 24}), true, 0},
      {FlagsOn({0, 25, 54, 60, 24}), true, 0},
      {FlagsOn({0, 25, 27, 30, 31, 32, 24}), true, 1},  // text fields right after the batch rows
      {FlagsOn({30, 32, 57}), true, 0},                 // text fields without batch rows
      {FlagsOn({25, 26, 30}), false, 1},
  };
  for (const Case& c : cases) {
    const auto rows = CollectPrintHeaderRows(f, c.flags.data(), c.groupRows);
    ASSERT_FALSE(rows.empty());
    const int count = CountPrintHeaderRows(f, c.flags.data(), c.groupRows);
    EXPECT_EQ(RowsUsed(rows) + c.reserved, count) << count;
  }
  // The text fields follow the batch rows without an empty row.
  const Flags both = FlagsOn({25, 30});
  const auto rows = CollectPrintHeaderRows(f, both.data(), false);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[1].row, 1);
  EXPECT_EQ(rows[1].label, CString(u"Operator"));
}

using HeaderDoc = test::LoadedDataDoc;

TEST(PrintHeader, ZoneOffsetsOnlyForFilesWithTheirOwnZone) {
  for (uint32_t family : {0x11u, 0x01u}) {
    HeaderDoc d(family);
    ASSERT_TRUE(d.loaded) << family;
    const bool own = d.doc.UsesFileTimeZone();
    EXPECT_EQ(own, family == 0x11u);
    const SPrintHeaderFacts facts = ReadPrintHeaderFacts(d.doc);
    for (const CString* text : {&facts.startTime, &facts.stopTime, &facts.triggerTime, &facts.printRange}) {
      EXPECT_EQ(text->Find(u" (UTC") >= 0, own) << family << " " << testing::PrintToString(*text);
    }
    EXPECT_EQ(facts.dataCount, 600);
    EXPECT_EQ(facts.fileName, CString(u"header.nkt"));
    EXPECT_TRUE(facts.hasTriggerTime);

    CGPrintHeader header(nullptr, 0, 3, true);
    EXPECT_EQ(header.GetRowCount(), 0);  // no document yet
    header.SetDocument(&d.doc);
    uint8_t* flags = d.doc.GetPrintParamRecord().GetHeaderItemFlags();
    std::fill(flags, flags + 72, 0);
    flags[0] = flags[15] = flags[16] = 1;
    // File name, the two times in one table row, the empty row; group and range, empty row.
    EXPECT_EQ(header.GetRowCount(), 6);
  }
}

// A document without files: no batch, signature or comment blocks, times of data number 0.
TEST(PrintHeader, DocumentWithoutFiles) {
  CGDataDoc doc;
  doc.NewDocument();
  const SPrintHeaderFacts facts = ReadPrintHeaderFacts(doc);
  EXPECT_FALSE(facts.hasBatchInfo);
  EXPECT_FALSE(facts.hasSignatures);
  EXPECT_FALSE(facts.hasFileComments);
  EXPECT_EQ(facts.dataCount, 0);
  CGPrintHeader header(nullptr, 0, 3, true);
  header.SetDocument(&doc);
  uint8_t* flags = doc.GetPrintParamRecord().GetHeaderItemFlags();
  std::fill(flags, flags + 72, 1);
  const int rows = header.GetRowCount();
  EXPECT_GT(rows, 0);
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  CBitmap bitmap;
  bitmap.CreateDIBSection(400, 400, 24);
  CBitmap* old = dc.SelectObject(&bitmap);
  header.SetPrintPosSize(0, 0, 400, 400);
  header.PrintDraw(&dc, nullptr);
  dc.SelectObject(old);
}

// A value too wide for its room is cut 10 pixels (at print scale 1) before the right edge and
// followed by three dots; one that fits is drawn whole.
TEST(PrintHeader, WideValuesEndWithThreeDotsBeforeTheRightEdge) {
  ASSERT_TRUE(test::UsePinnedFonts());
  CGRootMaster master;
  master.CreateManagers();
  HeaderDoc d(0x11);
  ASSERT_TRUE(d.loaded);
  uint8_t* flags = d.doc.GetPrintParamRecord().GetHeaderItemFlags();
  std::fill(flags, flags + 72, 0);
  flags[kHeaderComment] = 1;
  CGPrintHeader header(nullptr, 0, 3, false);
  header.SetDocument(&d.doc);
  header.ScalePrintLayout(1);
  constexpr int kRight = 600;
  header.SetPrintPosSize(0, 0, kRight, header.GetPrintHeight());
  struct Case {
    const char16_t* text;
    bool cut;
  };
  const Case cases[] = {{u"short", false},
                        {u"WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW", true}};
  for (const Case& c : cases) {
    d.doc.GetPrintParamRecord().SetText(c.text);
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap bitmap;
    bitmap.CreateDIBSection(kRight + 20, 40, 24);
    CBitmap* old = dc.SelectObject(&bitmap);
    dc.FillSolidRect(RECT{0, 0, kRight + 20, 40}, RGB(255, 255, 255));
    header.PrintDraw(&dc, nullptr);
    int last = -1;
    for (int x = 0; x < kRight + 20; ++x)
      for (int y = 0; y < CGGetBaseFontSize(); ++y)
        if (GetRValue(dc.GetPixel(x, y)) < 128) last = x;
    dc.SelectObject(old);
    if (c.cut) {
      EXPECT_LE(last, kRight - 10 + 5 - 1);  // the dots: three squares two pixels apart
      EXPECT_GE(last, kRight - 20);
    } else {
      EXPECT_LT(last, kRight / 2);
    }
  }
}

// A root that prints its header at the top of a page with half-inch margins.
class HeaderRoot : public CGRoot {
 public:
  HeaderRoot(CGCore* parent, CGDataDoc* doc) : CGRoot(parent, 0, 3, 1, RGB(255, 255, 255), nullptr, 0), doc_(doc) {}
  void Build() override {
    header = new CGPrintHeader(this, 1, 3, true);
    header->SetDocument(doc_);
  }
  void Print(CDC* dc, CPrintInfo* info) override {
    CGRoot::Print(dc, info);
    const int inch = dc->GetDeviceCaps(LOGPIXELSY);
    const int w = dc->GetDeviceCaps(HORZRES);
    const int h = dc->GetDeviceCaps(VERTRES);
    SetPrintRect(CGRect64(0, 0, w, h));
    scale = CGGetPrintScale();
    header->ScalePrintLayout(scale);
    header->SetPrintPosSize(inch / 2, inch / 2, w - inch, header->GetPrintHeight());
  }
  void ScalePrintLayout(int) override {}
  CGPrintHeader* header = nullptr;
  int scale = 0;

 private:
  CGDataDoc* doc_;
};

TEST(PrintHeader, PrintedPageGolden) {
  ASSERT_TRUE(test::UsePinnedFonts());
  test::ZoneScope zone("UTC");
  HeaderDoc d(0x11);
  ASSERT_TRUE(d.loaded);
  uint8_t* flags = d.doc.GetPrintParamRecord().GetHeaderItemFlags();
  std::fill(flags, flags + 72, 0);
  for (int i : {0, 2, 3, 5, 8, 13, 14, 15, 16, 19, 24}) flags[i] = 1;
  d.doc.GetPrintParamRecord().SetText(
      CString(u"A print comment long enough to be cut at the right edge of the page, "
              u"followed by more words than the page holds in one line of text"));
  test::TempFolder dir("print_header");
  test::TestScreen screen({.client = {400, 300}});
  auto* root = screen.Show<HeaderRoot>(&d.doc);
  const std::string pdf = dir.path() + "/header.pdf";
  ASSERT_EQ(screen.PrintToPdf(pdf), 1);
  EXPECT_EQ(root->header->GetPrintHeight(), root->header->GetRowCount() * CGGetBaseFontSize() * root->scale);
  EXPECT_EQ(root->scale, 5);  // 600 dpi
  const std::string page = dir.path() + "/header_page";
  test::RunCommand("pdftoppm -r 60 -png -singlefile '" + pdf + "' '" + page + "'");
  const std::string golden = test::SourceDir() + "/tests/screens/golden/print_header.png";
  if (std::getenv("OST_WRITE_GOLDEN")) {
    std::filesystem::create_directories(std::filesystem::path(golden).parent_path());
    std::filesystem::copy_file(page + ".png", golden, std::filesystem::copy_options::overwrite_existing);
    return;
  }
  const long differing = test::DifferingPixels(golden, page + ".png", 5);
  ASSERT_GE(differing, 0) << "cannot compare with " << golden;
  EXPECT_LE(differing, 60);
}

}  // namespace
}  // namespace ost

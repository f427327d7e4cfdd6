// The screens of the older recorders' manual-sample and report files: a tab per block and the
// page switch, the two report displays and their row titles, dates the file holds that cannot
// be read, the font-size sizes, the printed page header and the fit of the horizontal display on
// narrow paper (judged by pdftotext and pdfinfo), and the screens as a person sees them, each
// image reviewed once.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/gdi/DC.h"
#include "platform/gdi/GdiTypes.h"
#include "platform/gdi/Printer.h"
#include "reports/kt/KtManRptDoc.h"
#include "reports/kt/screens/KtManualRoot.h"
#include "reports/kt/screens/KtReportRoot.h"
#include "reports/kt/screens/KtRootCommon.h"
#include "reports/screens/RMVRoot.h"
#include "reports/widgets/ManualSheetGadgets.h"
#include "reports/widgets/ReportSheetGadgets.h"
#include "reports/widgets/ReportWidgetSkins.h"
#include "tests/platform/gdi/GdiTestSupport.h"
#include "tests/reports/screens/ReportScreensFixture.h"
#include "tests/support/KtCommaFileBuilder.h"
#include "tests/support/screen/fixture/ScreenFixture.h"
#include "ui/framework/FontSizeType.h"
#include "ui/framework/FrameworkText.h"
#include "ui/framework/PageController.h"
#include "ui/sheet/Sheet.h"
#include "ui/sheet/Toggles.h"
#include "ui/skin/SkinStyles.h"

namespace ost {
namespace {

using test::KtCommaFileBuilder;
using Row = KtCommaFileBuilder::Row;

bool HasTools(const char* tools) {
  // Begins as a failure, so a status that was never filled in reads as "not installed".
  int status = -1;
  test::RunCommand(std::string("command -v ") + tools + " >/dev/null 2>&1", &status);
  return status == 0;
}

// Pages count from 1; the same number as first and last restricts the output to one page. -layout
// keeps texts of one printed line together, which the check of the page header needs, and errors
// are joined to the text so a failing test shows them.
std::string PdfPageText(const std::string& pdf, int page) {
  const std::string p = std::to_string(page);
  return test::RunCommand("pdftotext -layout -f " + p + " -l " + p + " '" + pdf + "' - 2>&1");
}

int PdfPages(const std::string& pdf) {
  const std::string info = test::RunCommand("pdfinfo '" + pdf + "' 2>&1");
  const size_t at = info.find("Pages:");
  // 6 is the length of "Pages:". atoi skips the blanks after it and stops at the line end; output
  // without that word gives -1, which no real page count equals.
  return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + 6);
}

// Pads to two digits, 7 to "07" and 28 to "28", for values that are not negative. The characters
// are ASCII digits, so widening them one by one is enough.
std::u16string Two(int v) {
  const std::string s = (v < 10 ? "0" : "") + std::to_string(v);
  return std::u16string(s.begin(), s.end());
}

class KtScreens : public test::ReportScreensTest {
 protected:
  void SetUp() override {
    // The base fixture is set up first and taken down last, with the skins applied and reset
    // inside that span.
    test::ReportScreensTest::SetUp();
    CGApplyLightSkin();
    ApplyReportWidgetSkins(CGSkinStyleKind::light);
  }
  void TearDown() override {
    // The screen goes before the skins are reset and the settings change, so no live window is
    // left to draw with them.
    screen.reset();
    // The font-size mode and the decimal separator outlive a test. They are put back here and not
    // in the test bodies, which an ASSERT may leave early.
    CGFontSizeType::SetMode(0);
    CGSetDecimalSeparatorStyle(0);
    ResetReportWidgetSkins();
    test::ReportScreensTest::TearDown();
  }
  // Returns the path even if the write failed; the load that follows then reports the failure a
  // second time.
  CString WriteKt(const KtCommaFileBuilder& b, const std::string& name) {
    const std::string path = Path(name);
    EXPECT_TRUE(b.WriteTo(path));
    return CString(Utf8ToUtf16(path));
  }
  // Two blocks: two channels with three samples, then one channel with two samples.
  static KtCommaFileBuilder TwoBlocks() {
    KtCommaFileBuilder b;
    // The third sample has month 13 and day 45. It must load all the same, as the readers keep
    // dates as text and reading them as dates is left to the display.
    b.ManualHeader(u"Line 1", u"S0001", u"Boiler")
        .Block({u"TAG1", u"TAG2"}, {u"degC", u"%"})
        .Sample(u"2024/03/05", u"10:00:00", {u"12.5", u"40"})
        .Sample(u"2024/03/05", u"10:05:00", {u"13.5", u"41"})
        .Sample(u"2024/13/45", u"10:10:00", {u"14.5", u"42"})
        .EndBlock()
        .Block({u"PRESS"}, {u"kPa"})
        .Sample(u"2024/03/06", u"08:00:00", {u"101.3"})
        .Sample(u"2024/03/06", u"09:00:00", {u"99.8"});
    return b;
  }
  // Two channels; record 0 rows AVE MAX MIN INST, record 1 rows MAX AVE SUM and an unknown kind;
  // record 1's date cannot be read.
  static KtCommaFileBuilder TwoRecords() {
    KtCommaFileBuilder b;
    // February 30 passes the shape of a date and still names no day, so it tests the check of the
    // calendar and not of the format.
    b.ReportHeader(u"Daily Report", u"2024/03/05", u"00:00:00", u"S0001", u"Boiler")
        .Channels({u"TAG1", u"TAG2"}, {u"degC", u"%"})
        .Record(u"2024/03/05", u"01:00:00", {u"E", u"OB"},
                {Row{u"AVE", {u"1.5", u"2"}}, Row{u"MAX", {u"3", u"4"}}, Row{u"MIN", {u"0.5", u"1"}},
                 Row{u"INST", {u"1.25", u"3"}}})
        .Record(u"2024/02/30", u"02:00:00", {u"", u"P"},
                {Row{u"MAX", {u"9", u"8"}}, Row{u"AVE", {u"7", u"6"}}, Row{u"SUM", {u"50", u"60"}},
                 Row{u"XYZ", {u"1", u"1"}}});
    return b;
  }
  static KtCommaFileBuilder ManyRecords(int records) {
    KtCommaFileBuilder b;
    b.ReportHeader(u"Daily Report", u"2024/03/05", u"00:00:00", u"S0001", u"Boiler")
        .Channels({u"TAG1", u"TAG2", u"TAG3"}, {u"degC", u"%", u"kPa"});
    // The remainders keep days within 1 to 28 and hours within 0 to 23 for any count. Record index
    // 28 is back at 2024/03/01 with hour 28 % 24 = 4, and the printing test relies on that return
    // of the first day.
    for (int i = 0; i < records; ++i)
      b.Record(u"2024/03/" + Two(1 + i % 28), Two(i % 24) + u":00:00", {u"", u"", u""},
               {Row{u"AVE", {u"1", u"2", u"3"}}, Row{u"MAX", {u"4", u"5", u"6"}}, Row{u"MIN", {u"0", u"1", u"2"}},
                Row{u"INST", {u"1", u"2", u"3"}}});
    return b;
  }

  // Loads before it creates the root, because the tabs are built from the blocks of the loaded
  // document. The caller must check for null, in which case nothing is hosted.
  CGKtManualRoot* ShowManual(const KtCommaFileBuilder& b, const std::string& name = "line.kmn") {
    const CString path = WriteKt(b, name);
    EXPECT_NE(manual.LoadDocument(path.c_str()), 0);
    CGKtManualRoot* root = CreateKtManualRoot(&manual, 0, CG_STATE_ACTIVE, nullptr, nullptr, 0);
    if (root) screen->Host(root);
    return root;
  }
  // The report twin of ShowManual, with the same order: write, load, build, host. Both displays
  // are filled from the document as it is at the build.
  CGKtReportRoot* ShowReport(const KtCommaFileBuilder& b, const std::string& name = "day.kdr") {
    const CString path = WriteKt(b, name);
    EXPECT_NE(report.LoadDocument(path.c_str()), 0);
    CGKtReportRoot* root = CreateKtReportRoot(&report, 0, CG_STATE_ACTIVE, nullptr, nullptr, 0);
    if (root) screen->Host(root);
    return root;
  }
  // Compares a PNG with tests/reports/kt/screens/golden/<name>.png (OST_WRITE_GOLDEN=1 writes it).
  void ExpectGolden(const std::string& png, const std::string& name) {
    const std::string folder = test::SourceDir() + "/tests/reports/kt/screens/golden";
    const std::string golden = folder + "/" + name + ".png";
    if (std::getenv("OST_WRITE_GOLDEN")) {
      ASSERT_EQ(std::system(("mkdir -p '" + folder + "' && cp '" + png + "' '" + golden + "'").c_str()), 0);
      // The writing mode compares nothing: a run with the variable set accepts whatever was drawn.
      return;
    }
    const long differing = test::DifferingPixels(golden, png, 10);
    // A negative answer means the images could not be compared. It needs this check of its own,
    // since it would slip under the limit of 60 below.
    ASSERT_GE(differing, 0) << "cannot compare with " << golden;
    EXPECT_LE(differing, 60) << name << ": " << differing << " pixels differ from the golden image";
  }

  CGKtManualDoc manual{nullptr, 0, nullptr};
  CGKtReportDoc report{nullptr, 0, nullptr};
  // The last member, so it is destroyed before the documents whose screens it hosts.
  std::unique_ptr<test::TestScreen> screen =
      std::make_unique<test::TestScreen>(test::TestScreen::Options{.client = {800, 600}});
};

TEST(KtScreenRules, GeometryFitAndKindsByExtension) {
  // 600 dpi A4: the band half an inch down and a quarter inch high, the body an inch from the
  // left to half an inch from the right and the bottom.
  const SKtPageGeometry g = KtPageGeometry(600, 600, 4960, 7016);
  EXPECT_EQ(g.header.left, 600);
  EXPECT_EQ(g.header.top, 300);
  // 4960 - 300 = 4660 for the right edge. The band runs from 300 to 300 + 150 = 450, where the
  // body begins, and the body ends at 7016 - 300 = 6716.
  EXPECT_EQ(g.header.right, 4660);
  EXPECT_EQ(g.header.bottom, 450);
  EXPECT_EQ(g.body.top, 450);
  EXPECT_EQ(g.body.bottom, 6716);
  // The scale stays while the body holds 750 times it; otherwise it is the whole part of body /
  // 750, and at least 1. 3750 keeps 5, 3749 falls to 4, 2596 gives 3, and 700 would give 0 and is
  // raised to 1.
  struct Fit {
    int body, scale, expected;
  } fits[] = {{4060, 5, 5}, {3750, 5, 5}, {3749, 5, 4}, {2596, 5, 3}, {700, 5, 1}, {749, 1, 1}, {800, 1, 1}};
  for (const Fit& f : fits) EXPECT_EQ(KtFitHorizontalScale(f.body, f.scale), f.expected) << f.body << " " << f.scale;
  // The case of the extension does not matter: ".KDR" and ".kWr" are found. The manual ".kmn" and
  // an empty extension have no report ids and give 0 for both.
  struct Kind {
    const char16_t* extension;
    unsigned caption, kind;
  } kinds[] = {{u".khr", 1421, 3771}, {u".KDR", 1422, 3772}, {u".kWr", 1423, 3773},
               {u".kmr", 1424, 3774}, {u".kmn", 0, 0},       {u"", 0, 0}};
  for (const Kind& k : kinds) {
    EXPECT_EQ(KtReportCaptionId(k.extension), k.caption);
    EXPECT_EQ(KtReportKindId(k.extension), k.kind);
  }
  EXPECT_EQ(KtReportCaption(u"day", u".KDR"), CString(u"Daily Report File[day.KDR]"));
  // Another extension: the plain report title.
  EXPECT_EQ(KtReportCaption(u"day", u".txt"), CString(u"Report File[day.txt]"));
  EXPECT_EQ(KtManualCaption(u"line", u".kmn"), CString(u"Manual Sample File[line.kmn]"));
  EXPECT_EQ(KtPageHeaderTitle(3772, u"day", u".kdr"), CString(u"Daily Report [ day.kdr ]"));
  // Kind 0 has no text, but the blank that parts the kind from the bracket stays, so the title
  // starts with it.
  EXPECT_EQ(KtPageHeaderTitle(0, u"day", u".txt"), CString(u" [ day.txt ]"));
}

TEST_F(KtScreens, ManualShowsATabPerBlockAndThePageSwitchSetsTheCurrentBlock) {
  CGKtManualRoot* root = ShowManual(TwoBlocks());
  ASSERT_TRUE(root);
  CGPageController* controller = root->GetPageController();
  ASSERT_NE(controller, nullptr);
  ASSERT_EQ(controller->GetPageCount(), 2);
  // Captions count from 1 while pages and blocks count from 0, so tab "2" is page 1 and block 1.
  for (int i = 0; i < 2; ++i) {
    CString caption;
    controller->GetPage(i)->GetText(&caption);
    EXPECT_EQ(caption, CString(i == 0 ? u"1" : u"2"));
  }
  EXPECT_EQ(manual.GetCurrentBlock(), 0);
  EXPECT_EQ(controller->GetCurrentIndex(), 0);
  ASSERT_NE(root->GetSheet(0), nullptr);
  ASSERT_NE(root->GetSheet(1), nullptr);
  // A row for each sample of the tab's own block: 3 in the first, 2 in the second.
  EXPECT_EQ(root->GetSheet(0)->GetRowCount(), 3);
  EXPECT_EQ(root->GetSheet(1)->GetRowCount(), 2);

  // Block 0: the sample rows, a date that cannot be read as it stands.
  auto* line = CGCast<CGSkManualSDateTimeLine>(root->GetSheet(0)->GetRowTitleGadget());
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->GetId(), kKtManualDateTimeId);
  EXPECT_EQ(line->GetDateText(0), CString(u"2024/03/05"));
  EXPECT_EQ(line->GetTimeText(1), CString(u"10:05:00"));
  // Month 13 cannot be read, so the text of the file is shown instead of a blank or a corrected
  // date.
  EXPECT_EQ(line->GetDateText(2), CString(u"2024/13/45"));
  // The screen's children are of several classes, so the cast picks out the channel columns. The
  // pointers are used again after the refill at the end, which therefore has to change the columns
  // in place.
  std::vector<CGSkManualSChannel*> columns;
  for (CGCore* c = root->GetSheet(1)->GetScreen()->GetFirstChild(); c; c = c->GetNextSibling())
    if (auto* ch = CGCast<CGSkManualSChannel>(c)) columns.push_back(ch);
  ASSERT_EQ(columns.size(), 1u);
  EXPECT_EQ(columns[0]->GetTitleText(), CString(u"PRESS"));
  EXPECT_EQ(columns[0]->GetUnitText(), CString(u"kPa"));
  EXPECT_EQ(columns[0]->GetValueText(1), CString(u"99.8"));

  // The switch to tab 2 makes block 1 current: its sheet counts the pages.
  CDC printer;
  ASSERT_TRUE(CreatePrinterDC(printer, CString(kPdfPrinterName), DEVMODEW{}, CString(Utf8ToUtf16(Path("m.pdf")))));
  // Nothing tells the document directly: selecting the page is what has to move its current block,
  // and the way back to page 0 is tried as well.
  controller->SelectPage(controller->GetPage(1));
  EXPECT_EQ(manual.GetCurrentBlock(), 1);
  // -1 stands for the sheet of the current block, which is now the second.
  EXPECT_EQ(root->GetSheet(-1), root->GetSheet(1));
  controller->SelectPage(controller->GetPage(0));
  EXPECT_EQ(manual.GetCurrentBlock(), 0);

  // The decimal comma refills every tab.
  CGSetDecimalSeparatorStyle(1);
  manual.Notify(kRMVNotifyDecimalPoint, &manual);
  EXPECT_EQ(columns[0]->GetValueText(1), CString(u"99,8"));
}

TEST_F(KtScreens, LargeFontSizeDoublesTheSizesOnEveryTab) {
  CGKtManualRoot* root = ShowManual(TwoBlocks());
  ASSERT_TRUE(root);
  CGFontSizeType::SetMode(1);
  // SetMode records the mode; the sheets that already exist take the new sizes through this call.
  root->ApplyFontSize();
  // Both tabs are checked because one of them is not selected, and a change made to the visible
  // sheet alone would leave it at the old size.
  for (int tab = 0; tab < 2; ++tab) {
    CGSheet* sheet = root->GetSheet(tab);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->GetRowHeight(), 32);
    EXPECT_EQ(CGCast<CGPrimitive>(sheet->GetRowTitleGadget())->GetWidth(), 288);
    EXPECT_EQ(CGCast<CGPrimitive>(sheet->GetColumnTitleBar())->GetHeight(), 72);
    for (CGCore* c = sheet->GetScreen()->GetFirstChild(); c; c = c->GetNextSibling())
      if (auto* ch = CGCast<CGSkManualSChannel>(c)) {
        EXPECT_EQ(ch->GetWidth(), 224);
      }
  }
  CGFontSizeType::SetMode(0);
  root->ApplyFontSize();
  // The way back gives 16 and 144 again, half of 32 and 288, so switching the mode to and fro does
  // not let sizes drift.
  EXPECT_EQ(root->GetSheet(1)->GetRowHeight(), 16);
  EXPECT_EQ(CGCast<CGPrimitive>(root->GetSheet(1)->GetRowTitleGadget())->GetWidth(), 144);
}

TEST_F(KtScreens, ReportRowTitlesAreRecordZerosVerticallyAndEachRecordsOwnHorizontally) {
  CGKtReportRoot* root = ShowReport(TwoRecords());
  ASSERT_TRUE(root);
  CGSheet* vertical = root->GetVerticalSheet();
  CGSheet* horizontal = root->GetHorizontalSheet();
  ASSERT_NE(vertical, nullptr);
  ASSERT_NE(horizontal, nullptr);
  EXPECT_EQ(root->GetShownSheet(), vertical);
  // Both displays are built at once; the one not shown exists without the visible flag, which lets
  // the tests below read it unseen.
  EXPECT_FALSE(horizontal->GetState() & CG_STATE_VISIBLE);
  // Vertically a record takes five rows, its status and four kinds, so two records make 10.
  // Horizontally the rows are the channels, of which there are two.
  EXPECT_EQ(vertical->GetRowCount(), 10);
  EXPECT_EQ(horizontal->GetRowCount(), 2);

  auto* line = CGCast<CGReportSDateTimeLine>(vertical->GetRowTitleGadget());
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->GetStatusRowLabel(), CString(u"Status"));
  const char16_t* recordZero[] = {u"AVE", u"MAX", u"MIN", u"INST"};
  // One set of row titles serves all records of the vertical display, and it comes from record 0,
  // even where a later record has its rows in another order.
  for (int row = 0; row < 4; ++row) EXPECT_EQ(line->GetKindLabel(row), CString(recordZero[row]));
  EXPECT_EQ(line->GetDateText(0), CString(u"2024/03/05"));
  // A date that cannot be read shows as it stands.
  EXPECT_EQ(line->GetDateText(1), CString(u"2024/02/30"));
  EXPECT_EQ(line->GetTimeText(1), CString(u"02:00:00"));

  std::vector<CGReportSChannel*> channels;
  for (CGCore* c = vertical->GetScreen()->GetFirstChild(); c; c = c->GetNextSibling())
    if (auto* ch = CGCast<CGReportSChannel>(c)) channels.push_back(ch);
  ASSERT_EQ(channels.size(), 2u);
  EXPECT_EQ(channels[1]->GetChannelName(), CString(u"TAG2"));
  EXPECT_EQ(channels[1]->GetUnitText(), CString(u"%"));
  // The letters of the file as bits: "E" is 1, "OB" is 2 | 16, and the "P" of record 1 is 4.
  EXPECT_EQ(channels[0]->GetBlockStatus(0), 1);
  EXPECT_EQ(channels[1]->GetBlockStatus(0), 2 | 16);
  EXPECT_EQ(channels[1]->GetBlockStatus(1), 4);
  // Record 1's rows in its own order, under record 0's titles; the unknown kind empty.
  EXPECT_EQ(channels[0]->GetValueText(0), CString(u"1.5"));
  // Values are indexed by record times 4 plus row, without the status row. 4 + 0 is the first row
  // of record 1, its MAX of 9, which stands beside the title AVE of record 0; 4 + 2 is its SUM of
  // 50.
  EXPECT_EQ(channels[0]->GetValueText(4 + 0), CString(u"9"));
  EXPECT_EQ(channels[0]->GetValueText(4 + 2), CString(u"50"));
  EXPECT_EQ(channels[0]->GetValueText(4 + 3), CString());

  // In the horizontal display a record is one group, with its date and time as the title.
  std::vector<CGSGroup*> groups;
  for (CGCore* c = horizontal->GetScreen()->GetFirstChild(); c; c = c->GetNextSibling())
    if (auto* g = CGCast<CGSGroup>(c)) groups.push_back(g);
  ASSERT_EQ(groups.size(), 2u);
  CString title;
  groups[1]->GetText(&title);
  // The unreadable date is joined with the time as it stands; the time is not dropped with it.
  EXPECT_EQ(title, CString(u"2024/02/30 02:00:00"));
  // Here each record carries its own titles. Record 1 begins with MAX and ends with an empty title
  // for the kind that was not recognised.
  const char16_t* own[2][4] = {{u"AVE", u"MAX", u"MIN", u"INST"}, {u"MAX", u"AVE", u"SUM", u""}};
  for (int g = 0; g < 2; ++g) {
    std::vector<CGReportSValue*> values;
    CGReportSStatus* status = nullptr;
    // A group holds the four value columns and the status column side by side; the class tells
    // them apart, and the values keep the order of the rows.
    for (CGCore* c = groups[static_cast<size_t>(g)]->GetFirstChild(); c; c = c->GetNextSibling()) {
      if (auto* v = CGCast<CGReportSValue>(c)) values.push_back(v);
      if (auto* s = CGCast<CGReportSStatus>(c)) status = s;
    }
    ASSERT_EQ(values.size(), 4u);
    ASSERT_NE(status, nullptr);
    for (int row = 0; row < 4; ++row) {
      CString t;
      values[static_cast<size_t>(row)]->GetText(&t);
      EXPECT_EQ(t, CString(own[g][row])) << g << " " << row;
    }
    if (g == 1) {
      // Row 0 of record 1 is MAX, and index 1 picks its second channel, 8. The unknown kind has a
      // column but no text in it.
      EXPECT_EQ(values[0]->GetValueText(1), CString(u"8"));
      EXPECT_EQ(values[3]->GetValueText(0), CString());
      EXPECT_EQ(status->GetRowStatus(1), 4);
    }
  }
  auto* tagUnit = CGCast<CGReportSTagUnitLine>(horizontal->GetRowTitleGadget());
  ASSERT_NE(tagUnit, nullptr);
  EXPECT_EQ(tagUnit->GetTagText(0), CString(u"TAG1"));
  EXPECT_EQ(tagUnit->GetUnitText(0), CString(u"degC"));

  // The start line and the second line.
  CString start, second;
  CGCast<CGPrimitive>(root->FindById(kKtReportStartLabelId))->GetText(&start);
  CGCast<CGPrimitive>(root->FindById(kKtReportSecondLabelId))->GetText(&second);
  // The blank at the start is part of the label's text.
  EXPECT_EQ(start, CString(u" Daily Report (Start = 2024/03/05 00:00:00)"));
  EXPECT_EQ(second, CString(u" Serial No. : S0001, File Message : Boiler"));

  // The decimal comma refills both displays.
  CGSetDecimalSeparatorStyle(1);
  report.Notify(kRMVNotifyDecimalPoint, &report);
  EXPECT_EQ(channels[0]->GetValueText(0), CString(u"1,5"));
  std::vector<CGReportSValue*> first;
  for (CGCore* c = groups[0]->GetFirstChild(); c; c = c->GetNextSibling())
    if (auto* v = CGCast<CGReportSValue>(c)) first.push_back(v);
  // Index 3 is the INST column of record 0: 1.25 becomes 1,25 in a display that is hidden at this
  // moment.
  EXPECT_EQ(first[3]->GetValueText(0), CString(u"1,25"));

  // The date format switch re-formats the readable dates of both displays and the start line;
  // the date that cannot be read stays as it stands.
  CGSetDateOrder(1);
  // As with the separator, the order is changed first and then announced, so the refill sees the
  // new setting.
  report.Notify(kRMVNotifyDateFormat, &report);
  EXPECT_EQ(line->GetDateText(0), CString(u"03/05/2024"));
  EXPECT_EQ(line->GetDateText(1), CString(u"2024/02/30"));
  groups[0]->GetText(&title);
  EXPECT_EQ(title, CString(u"03/05/2024 01:00:00"));
  CGCast<CGPrimitive>(root->FindById(kKtReportStartLabelId))->GetText(&start);
  EXPECT_EQ(start, CString(u" Daily Report (Start = 03/05/2024 00:00:00)"));
}

TEST_F(KtScreens, AReportWithoutRecordsOpensWithEmptyDisplays) {
  KtCommaFileBuilder b;
  b.ReportHeader(u"Hourly Report", u"2024/03/05", u"00:00:00", u"S1", u"M").Channels({u"TAG1"}, {u"V"});
  CGKtReportRoot* root = ShowReport(b, "empty.khr");
  ASSERT_TRUE(root);
  EXPECT_EQ(root->GetVerticalSheet()->GetRowCount(), 0);
  auto* line = CGCast<CGReportSDateTimeLine>(root->GetVerticalSheet()->GetRowTitleGadget());
  ASSERT_NE(line, nullptr);
  // The four kind rows stay reserved although their titles are empty: the titles come from record
  // 0, and there is none.
  EXPECT_EQ(line->GetKindCount(), 4);
  for (int row = 0; row < 4; ++row) EXPECT_EQ(line->GetKindLabel(row), CString());
  int groups = 0;
  for (CGCore* c = root->GetHorizontalSheet()->GetScreen()->GetFirstChild(); c; c = c->GetNextSibling())
    if (CGCast<CGSGroup>(c)) ++groups;
  EXPECT_EQ(groups, 0);
  screen->Pump();
}

TEST_F(KtScreens, AFailedBuildAnswersNull) {
  const CString path = WriteKt(TwoBlocks(), "line.kmn");
  ASSERT_NE(manual.LoadDocument(path.c_str()), 0);
  // Holds for one build, which is why it is called again before the report below.
  FailNextKtBuildForTest();
  EXPECT_EQ(CreateKtManualRoot(&manual, 0, CG_STATE_ACTIVE, nullptr, nullptr, 0), nullptr);
  EXPECT_EQ(manual.GetChildCount(), 1);  // only the block tree: no half-built screen is left
  FailNextKtBuildForTest();
  EXPECT_EQ(CreateKtReportRoot(&report, 0, CG_STATE_ACTIVE, nullptr, nullptr, 0), nullptr);
}

TEST_F(KtScreens, PrintedReportCarriesItsKindFileAndPageNumbers) {
  if (!HasTools("pdfinfo pdftotext")) GTEST_SKIP() << "pdfinfo and pdftotext are not installed";
  // Four pages of the vertical display on A4: fourteen whole records a page.
  CGKtReportRoot* root = ShowReport(ManyRecords(50), "day.kdr");
  ASSERT_TRUE(root);
  const std::string pdf = Path("day.pdf");
  const int pages = screen->PrintToPdf(pdf);
  // 50 records at 14 a page fill three pages with 42 and leave 8 for the fourth.
  ASSERT_EQ(pages, 4);
  EXPECT_EQ(PdfPages(pdf), 4);
  EXPECT_EQ(root->GetLastLayoutScale(), 5);
  const std::string third = PdfPageText(pdf, 3);
  EXPECT_NE(third.find("Daily Report [ day.kdr ]"), std::string::npos) << third;
  EXPECT_NE(third.find("3/4"), std::string::npos) << third;
  // The kind and file left, the page number right, on one line.
  const std::string line = third.substr(0, third.find('\n'));
  // A missing title gives npos, the largest value, so the comparison fails then too instead of
  // passing by accident.
  EXPECT_LT(line.find("Daily Report ["), line.find("3/4")) << line;
  // A page holds whole records only: record 29 (the third page's first) starts it.
  EXPECT_NE(third.find("2024/03/01"), std::string::npos) << third;
}

TEST_F(KtScreens, PrintedManualSampleIsTheCurrentBlocksSheet) {
  if (!HasTools("pdfinfo pdftotext")) GTEST_SKIP() << "pdfinfo and pdftotext are not installed";
  CGKtManualRoot* root = ShowManual(TwoBlocks());
  ASSERT_TRUE(root);
  const std::string first = Path("block1.pdf");
  ASSERT_EQ(screen->PrintToPdf(first), 1);
  std::string text = PdfPageText(first, 1);
  EXPECT_NE(text.find("Manual [ line.kmn ]"), std::string::npos) << text;
  EXPECT_NE(text.find("1/1"), std::string::npos) << text;
  EXPECT_NE(text.find("TAG2"), std::string::npos) << text;
  // The absence matters as much as the presence: "PRESS" belongs to the other block and would show
  // that both sheets were printed.
  EXPECT_EQ(text.find("PRESS"), std::string::npos) << text;
  // After the switch to tab 2 its block prints.
  root->GetPageController()->SelectPage(root->GetPageController()->GetPage(1));
  const std::string second = Path("block2.pdf");
  ASSERT_EQ(screen->PrintToPdf(second), 1);
  text = PdfPageText(second, 1);
  EXPECT_NE(text.find("PRESS"), std::string::npos) << text;
  EXPECT_NE(text.find("99.8"), std::string::npos) << text;
  EXPECT_EQ(text.find("TAG2"), std::string::npos) << text;
}

TEST_F(KtScreens, TheHorizontalDisplayOnANarrowBodyPrintsAtBodyOver750) {
  if (!HasTools("pdfinfo pdftotext")) GTEST_SKIP() << "pdfinfo and pdftotext are not installed";
  CGKtReportRoot* root = ShowReport(TwoRecords(), "day.kdr");
  ASSERT_TRUE(root);
  // The vertical display keeps the print scale on A5.
  ASSERT_GT(screen->PrintToPdf(Path("v.pdf"), DMPAPER_A5), 0);
  EXPECT_EQ(root->GetLastLayoutScale(), 5);
  // Shown horizontally: A5's body of 3496 - 900 pixels is under 750 x 5, so 2596 / 750.
  root->GetVerticalSheet()->SetState(0);
  root->GetHorizontalSheet()->SetState(CG_STATE_ACTIVE);
  ASSERT_GT(screen->PrintToPdf(Path("h5.pdf"), DMPAPER_A5), 0);
  // 2596 / 750 is a little under 3.5 and is cut to 3. The root keeps the scale of the latest
  // print, so it has to be read before the next one.
  EXPECT_EQ(root->GetLastLayoutScale(), 3);
  const std::string text = PdfPageText(Path("h5.pdf"), 1);
  EXPECT_NE(text.find("TAG1"), std::string::npos) << text;
  // On A4 the body holds 750 x 5.
  ASSERT_GT(screen->PrintToPdf(Path("h4.pdf")), 0);
  EXPECT_EQ(root->GetLastLayoutScale(), 5);
}

TEST_F(KtScreens, GoldenScreensAndPrintedPage) {
  if (!HasTools("pdftoppm compare")) GTEST_SKIP() << "pdftoppm and compare are not installed";
  // Replaces the fixture's 800 by 600 screen, before anything is hosted, with the size the stored
  // images have.
  screen = std::make_unique<test::TestScreen>(test::TestScreen::Options{.client = {640, 400}});
  ASSERT_TRUE(ShowManual(TwoBlocks()));
  // The screen is pumped before the picture is taken, so that it shows the finished display.
  screen->Pump();
  ASSERT_TRUE(screen->WritePng(Path("manual.png")));
  ExpectGolden(Path("manual.png"), "kt_manual");

  // The report gets a screen of its own, so nothing of the manual display can appear in its image.
  screen = std::make_unique<test::TestScreen>(test::TestScreen::Options{.client = {640, 400}});
  CGKtReportRoot* root = ShowReport(TwoRecords());
  ASSERT_TRUE(root);
  screen->Pump();
  ASSERT_TRUE(screen->WritePng(Path("vertical.png")));
  ExpectGolden(Path("vertical.png"), "kt_report_vertical");
  // A click on the first heading cell shows the horizontal display.
  auto* header = CGCast<CGReportSColumn>(root->GetVerticalSheet()->GetColumnTitleBar());
  ASSERT_NE(header, nullptr);
  CGRect64 cell;
  ASSERT_TRUE(header->GetSwitchCell(&cell));
  // The cell lies in the sheet's own coordinates: the sheet's place in its parent's, whose
  // origin in the root is the sheet's origin.
  CGPoint64 origin;
  CGSheet* vertical = root->GetVerticalSheet();
  vertical->GetOriginInRoot(&origin);
  // The middle of the cell in root coordinates: the origin, plus the sheet's place, plus half the
  // sum of the cell's edges. The middle keeps the click off the borders.
  screen->Click(POINT{static_cast<int>(origin.x + vertical->Rect().left + (cell.left + cell.right) / 2),
                      static_cast<int>(origin.y + vertical->Rect().top + (cell.top + cell.bottom) / 2)});
  // The click has to work before the next image and the print, both of which take the display that
  // is shown.
  EXPECT_EQ(root->GetShownSheet(), root->GetHorizontalSheet());
  ASSERT_TRUE(screen->WritePng(Path("horizontal.png")));
  ExpectGolden(Path("horizontal.png"), "kt_report_horizontal");
  const std::string pdf = Path("h.pdf");
  ASSERT_GT(screen->PrintToPdf(pdf), 0);
  // -singlefile writes exactly "printed.png"; without it pdftoppm would add a page number to the
  // name and the comparison would not find the file.
  test::RunCommand("pdftoppm -r 60 -f 1 -l 1 -png -singlefile '" + pdf + "' '" + Path("printed") + "'");
  ExpectGolden(Path("printed.png"), "kt_report_printed");
}

}  // namespace
}  // namespace ost

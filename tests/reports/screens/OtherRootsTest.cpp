// The manual-sample, demand-monitor and integration screens built from their files: the sheets'
// shapes, the fills (dates that cannot be read shown as they stand), the channel-name modes,
// the Large sizes, the integration tabs' own widths and the page count that follows the tab.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "model/params/ZezaDurarParam.h"
#include "reports/documents/DemandReportDocument.h"
#include "reports/documents/RMCManualDoc.h"
#include "reports/documents/TRIntegrationDocument.h"
#include "reports/screens/DemandReportRoot.h"
#include "reports/screens/ManualRoot.h"
#include "reports/screens/RMVSheets.h"
#include "reports/screens/TRIntegrationRoot.h"
#include "reports/widgets/ManualSheetGadgets.h"
#include "tests/reports/screens/ReportScreensFixture.h"
#include "tests/support/CStringPrinter.h"
#include "tests/platform/gdi/GdiTestSupport.h"
#include "tests/support/screen/fixture/ScreenFixture.h"
#include "platform/gdi/Printer.h"
#include "ui/framework/FontSizeType.h"
#include "ui/framework/PageController.h"
#include "ui/sheet/Toggles.h"

namespace ost {
namespace {

using F = test::ReportFields;

// The deleter takes the base CGRMVRoot*, so a single struct serves both root types held this way,
// and R must convert to that base. The integration test doesn't use it: there the root goes to a
// TestScreen through Host and the test keeps a raw pointer.
struct RootDeleter {
  void operator()(CGRMVRoot* root) const { delete root; }
};
template <class R>
using RootPtr = std::unique_ptr<R, RootDeleter>;

using OtherRoots = test::ReportScreensTest;

// Widening char by char is enough because std::to_string of an int gives only ASCII digits and a
// minus sign. Nothing is padded: callers that build an hour as "0" + Digits(i) must keep i below
// 10, since 9 gives "09" but 10 would give "010".
std::u16string Digits(int v) {
  std::string s = std::to_string(v);
  return std::u16string(s.begin(), s.end());
}

TEST_F(OtherRoots, ManualSampleSheet) {
  // The date order is set by a free function, not on the document or the root, and comes before
  // both are built. The expected texts below depend on it: 2024/01/02 in the file reads 02/01/2024
  // on the sheet, day first.
  CGSetDateOrder(2);
  CGRMCManualDoc doc(nullptr, 0, nullptr);
  // The Tag line is one field shorter than the Ch line, and the three data lines differ in their
  // dates: month 13 with day 40, a full date and time, and a date alone.
  ASSERT_TRUE(doc.LoadFile(Write(test::ReportTextBuilder(u"Manual Sample Data")
                                     .Line({u"Model", u"M1"})
                                     .Line({u"Serial No.", u"S9"})
                                     .Line({u"Ch", u"CH001", u"CH002"})
                                     .Line({u"Ch Id", u"I1", u"I2"})
                                     .Line({u"Tag", u"A"})
                                     .Line({u"Unit", u"V", u"A"})
                                     .Line({u"2024/13/40 01:00:00", u"1.5", u"2"})
                                     .Line({u"2024/01/02 02:00:00", u"4", u"5"})
                                     .Line({u"2024/01/03", u"7", u"8"}),
                                 "m.tmn")));
  // The root is given the document's address, so the document is declared first; locals are
  // destroyed in reverse order and the root goes before it.
  RootPtr<CGRMVManualRoot> root(CreateRMVManualRoot(&doc, 0, CG_STATE_ACTIVE, nullptr, nullptr, 0));
  ASSERT_TRUE(root);
  CGSheet* sheet = root->GetSheet();
  ASSERT_NE(sheet, nullptr);
  // One row for each data line: the line with the unreadable date still counts.
  EXPECT_EQ(sheet->GetRowCount(), 3);
  auto* line = CGCast<CGSkManualSDateTimeLine>(sheet->GetRowTitleGadget());
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->GetId(), kRMVManualDateTimeId);
  // The bad date stands, the rest fills; a text of exactly 10 characters converts whole.
  EXPECT_EQ(line->GetDateText(0), u"2024/13/40 01:00:00");
  EXPECT_EQ(line->GetDateText(1), u"02/01/2024 02:00:00");
  EXPECT_EQ(line->GetDateText(2), u"03/01/2024");
  // The channel columns are picked out of the sheet's child chain by type, skipping children of
  // other kinds. They come in file order, so columns[0] is CH001 and columns[1] is CH002.
  std::vector<CGSkManualSChannel*> columns;
  for (CGCore* c = sheet->GetScreen()->GetFirstChild(); c; c = c->GetNextSibling())
    if (auto* ch = CGCast<CGSkManualSChannel>(c)) columns.push_back(ch);
  ASSERT_EQ(columns.size(), 2u);
  EXPECT_EQ(columns[1]->GetValueText(2), u"8");
  EXPECT_EQ(columns[0]->GetTitleText(), u"CH001");
  EXPECT_EQ(columns[1]->GetUnitText(), u"A");
  CString serial;
  CGCast<CGPrimitive>(root->FindById(1026))->GetText(&serial);
  EXPECT_EQ(serial, u" Serial No. : S9");
  // Mode 2: the tag row, whose missing fields the document keeps as empty texts.
  root->SetChannelNameMode(2);
  EXPECT_EQ(columns[0]->GetTitleText(), u"A");
  EXPECT_EQ(columns[1]->GetTitleText(), u"");
  // Large doubles rows, columns, the date-time column and the bars.
  CGFontSizeType::SetMode(1);
  // The font mode is static, so it is switched to Large just for this call and put back at once.
  // The sizes checked afterwards are read in mode 0, which shows that ApplyFontSizes stored them
  // in the widgets.
  root->ApplyFontSizes();
  CGFontSizeType::SetMode(0);
  EXPECT_EQ(sheet->GetRowHeight(), 32);
  EXPECT_EQ(columns[0]->GetWidth(), 224);
  EXPECT_EQ(line->GetWidth(), 288);
  EXPECT_EQ(CGCast<CGPrimitive>(sheet->GetVScrollBar())->GetWidth(), 40);
}

TEST_F(OtherRoots, DemandMonitorDisplays) {
  test::ReportTextBuilder b(u"Demand Report Data");
  b.Line({u"Serial No.", u"D1"})
      .Line({u"Start Time", u"2024/03/05 00:00:00"})
      .Line({u"Demand Group Name", u"G1", u"G2", u"G3"})
      .Line({u"Unit", u"kW", u"kW"});
  // Each value encodes its place as 10 * channel + record, so a swapped row or column shows up at
  // once: channel 2 of record 3 is 23. Record 1 carries the unreadable date.
  for (int i = 0; i < 4; ++i)
    b.Block(u"Free", i == 1 ? u"2024/13/40 01:00:00" : u"2024/03/05 0" + Digits(i) + u":00:00", u"s",
            {F{u"Inst", Digits(i), Digits(10 + i), Digits(20 + i)}});
  CGDemandReportDocument doc(nullptr, 0, nullptr);
  ASSERT_TRUE(doc.LoadFile(Write(b, "d.dre")));
  RootPtr<CGDemandReportRoot> root(CreateDemandReportRoot(&doc, 0, CG_STATE_ACTIVE, nullptr, nullptr, 0));
  ASSERT_TRUE(root);
  CGTabPage* page = root->GetPageController()->GetPage(0);
  CString caption;
  page->GetText(&caption);
  EXPECT_EQ(caption, u"Demand Monitor");
  CGSheet* vertical = RMVPageSheet(page, 1027);
  CGSheet* horizontal = RMVPageSheet(page, 1028);
  ASSERT_TRUE(vertical && horizontal);
  // Four records give eight rows, two for each, although every block has a single kind line.
  // GetValueText and GetTimeText below are indexed by record, not by row: index 3 is the 03:00:00
  // record.
  EXPECT_EQ(vertical->GetRowCount(), 8);
  ASSERT_EQ(RMVChannelColumns(vertical).size(), 3u);
  // The horizontal display turns the table round: three rows for the demand groups and four record
  // groups across.
  EXPECT_EQ(horizontal->GetRowCount(), 3);
  ASSERT_EQ(RMVRecordGroups(horizontal).size(), 4u);
  EXPECT_EQ(RMVChannelColumns(vertical)[2]->GetValueText(3), u"23");
  // The third group has no unit: empty.
  EXPECT_EQ(RMVHorizontalFirstColumn(horizontal)->GetUnitText(2), u"");
  EXPECT_EQ(RMVHorizontalFirstColumn(horizontal)->GetTagText(1), u"G2");
  EXPECT_EQ(RMVRecordGroups(horizontal)[1]->GetTitle(), u"2024/13/40 01:00:00");
  // The vertical display keeps date and time as separate texts, so even an unreadable stamp is
  // split and only its date part is expected here. The horizontal title above keeps the stamp
  // whole.
  EXPECT_EQ(RMVVerticalFirstColumn(vertical)->GetDateText(1), u"2024/13/40");
  EXPECT_EQ(RMVVerticalFirstColumn(vertical)->GetTimeText(3), u"03:00:00");
  EXPECT_EQ(RMVVerticalFirstColumn(vertical)->GetKindLabel(0), u"Inst");

  // Large doubles rows, columns and bars of both displays (327, the screen on its own).
  CGFontSizeType::SetMode(1);
  // Here the sizes change through the notification, without a direct call to ApplyFontSizes, and
  // both displays must follow, whichever is showing.
  root->OnNotify(kRMVNotifyFontLarge, &doc);
  CGFontSizeType::SetMode(0);
  EXPECT_EQ(vertical->GetRowHeight(), 32);
  EXPECT_EQ(RMVChannelColumns(vertical)[0]->GetWidth(), 240);
  EXPECT_EQ(RMVVerticalFirstColumn(vertical)->GetWidth(), 300);
  EXPECT_EQ(RMVHorizontalFirstColumn(horizontal)->GetWidth(), 320);
  EXPECT_EQ(RMVGroupStatus(RMVRecordGroups(horizontal)[0])->GetWidth(), 240);
  EXPECT_EQ(CGCast<CGPrimitive>(horizontal->GetHScrollBar())->GetHeight(), 40);
  // With the mode back at 0 the row height returns from 32 to 16, so sizes are worked out from the
  // mode and do not build up from the current ones.
  root->ApplyFontSizes();
  EXPECT_EQ(vertical->GetRowHeight(), 16);

  // No blocks: the two labels only.
  CGDemandReportDocument none(nullptr, 0, nullptr);
  ASSERT_TRUE(none.LoadFile(Write(test::ReportTextBuilder(u"Demand Report Data").Line({u"Demand Group Name", u"G1"}), "n.dre")));
  RootPtr<CGDemandReportRoot> empty(CreateDemandReportRoot(&none, 0, CG_STATE_ACTIVE, nullptr, nullptr, 0));
  ASSERT_TRUE(empty);
  // A report without records still loads and still gives a root, but that root has no page
  // controller. The page count must then be 0, even when asked with a null DC.
  EXPECT_EQ(empty->GetPageController(), nullptr);
  EXPECT_EQ(empty->GetPageCount(nullptr), 0);
}

TEST_F(OtherRoots, IntegrationTabsPerDisplayGroup) {
  test::ReportTextBuilder b(u"Integration Report Data");
  // Five channels but only two channel ids: channels 3 to 5 have no id to show in mode 1.
  b.Line({u"Ch", u"CH001", u"CH002", u"CH003", u"CH004", u"CH005"})
      .Line({u"Ch Id", u"I1", u"I2"})
      .Line({u"Tag", u"T1", u"T2", u"T3", u"T4", u"T5"})
      .Line({u"Unit", u"u1", u"u2", u"u3", u"u4", u"u5"})
      .Group(u"A", u"1", {u"CH001", u"CH002", u"CH003"}, {u"1", u"2", u"3"})
      .Group(u"A much longer group name", u"2", {u"CH001", u"CH002", u"CH003", u"CH004", u"CH005"},
             {u"1", u"2", u"3", u"4", u"5"});
  // The same scheme of 10 * channel + record: the fifth channel of the last record is 40 + 9 = 49.
  // The hour text limits this loop to ten records.
  for (int t = 0; t < 10; ++t)
    b.Block(u"Hourly", u"2024/03/05 0" + Digits(t) + u":00:00", u"s",
            {F{u"Sum", Digits(t), Digits(10 + t), Digits(20 + t), Digits(30 + t), Digits(40 + t)}});
  CGTRIntegrationDocument doc(nullptr, 0, nullptr);
  ASSERT_TRUE(doc.LoadFile(Write(b, "t.tri")));
  test::TestScreen screen({.client = {640, 400}});
  CGTRIntegrationRoot* root = CreateTRIntegrationRoot(&doc, 0, CG_STATE_ACTIVE, nullptr, nullptr, 0);
  ASSERT_TRUE(root);
  screen.Host(root);
  CGPageController* controller = root->GetPageController();
  // Each display group has its own tab with its own pair of sheets. Both show the same ten
  // records, but the columns follow the group's channel list: three on the first tab, five on the
  // second.
  ASSERT_EQ(controller->GetPageCount(), 2);
  CGTabPage* first = controller->GetPage(0);
  CGTabPage* second = controller->GetPage(1);
  EXPECT_EQ(RMVPageSheet(first, 1027)->GetRowCount(), 20);
  EXPECT_EQ(RMVChannelColumns(RMVPageSheet(first, 1027)).size(), 3u);
  EXPECT_EQ(RMVPageSheet(first, 1028)->GetRowCount(), 3);
  EXPECT_EQ(RMVRecordGroups(RMVPageSheet(first, 1028)).size(), 10u);
  EXPECT_EQ(RMVChannelColumns(RMVPageSheet(second, 1027))[4]->GetValueText(9), u"49");
  // Mode 0 shows the group's channel-id text; mode 1 a missing channel-id entry keeps it.
  CGReportSTagUnitLine* tags = RMVHorizontalFirstColumn(RMVPageSheet(second, 1028));
  EXPECT_EQ(tags->GetTagText(4), u"CH005");
  root->SetChannelNameMode(1);
  EXPECT_EQ(tags->GetTagText(0), u"I1");
  EXPECT_EQ(tags->GetTagText(4), u"CH005");
  EXPECT_EQ(tags->GetUnitText(4), u"u5");
  // Every tab as wide as its own name, also after a font-size step.
  root->ApplyFontSizes();
  // The one-letter name gives 80 and the long name more, so a width shared by both tabs would fail
  // one of these two checks.
  EXPECT_EQ(first->GetTabWidth(), 80);
  EXPECT_GT(second->GetTabWidth(), 80);
  // The page count follows the tab: the second page's horizontal display is longer... the
  // vertical displays both hold 10 items; the horizontal one of five rows differs.
  RMVPageSheet(second, 1028)->SetState(CG_STATE_ACTIVE);
  // The second page is switched to its horizontal display by setting both sheet states directly,
  // with no click; the first page is left as it was.
  RMVPageSheet(second, 1027)->SetState(0);
  CDC printer;
  ASSERT_TRUE(CreatePrinterDC(printer, CString(kPdfPrinterName), DEVMODEW{}, CString(Utf8ToUtf16(Path("t.pdf")))));
  CPrintInfo info;
  root->Print(&printer, &info);
  // Copied now because the same CPrintInfo goes to the second Print, which sets the maximum page
  // again for the newly selected tab.
  const uint32_t firstPages = info.GetMaxPage();
  controller->SetValue(1);
  root->Print(&printer, &info);
  EXPECT_GT(firstPages, 0u);
  EXPECT_EQ(info.GetMaxPage(), static_cast<uint32_t>(root->GetPageCount(&printer)));
  // The print scale belongs to neither the DC nor the root, so it is put back to 1 for whatever
  // runs next.
  CGSetPrintScale(1);
}

TEST_F(OtherRoots, ManualSamplePrintsWithTheInchLayoutAndTheJobsMode) {
  CGRMCManualDoc doc(nullptr, 0, nullptr);
  test::ReportTextBuilder b(u"Manual Sample Data");
  b.Line({u"Serial No.", u"S9"}).Line({u"Ch", u"CH001"}).Line({u"Ch Id", u"I1"}).Line({u"Tag", u"T1"});
  // 300 samples are enough to run past one printed page, which the check for at least two pages
  // needs. They share one date-time and differ only in their value.
  for (int i = 0; i < 300; ++i) b.Line({u"2024/01/02 02:00:00", Digits(i)});
  ASSERT_TRUE(doc.LoadFile(Write(b, "m.tmn")));
  RootPtr<CGRMVManualRoot> root(CreateRMVManualRoot(&doc, 0, CG_STATE_ACTIVE, nullptr, nullptr, 0));
  ASSERT_TRUE(root);
  CDC printer;
  ASSERT_TRUE(CreatePrinterDC(printer, CString(kPdfPrinterName), DEVMODEW{}, CString(Utf8ToUtf16(Path("m.pdf")))));
  SAPTaskSetting task{};
  // SetChannelNameMode is never called in this test, so the mode 1 found on the root after
  // printing can only have come from these settings.
  task.ChannelNameKind = 1;
  const SZezaDurarParam settings(task, {});
  CPrintInfo info;
  root->PrintWithParam(&printer, &info, settings);
  EXPECT_EQ(root->GetChannelNameMode(), 1);
  EXPECT_EQ(root->GetPageHeaderBand().left, 600);
  // The right edge is measured back from the printer's own width, so this check holds for any page
  // width, while the left edge is a fixed 600 device units.
  EXPECT_EQ(root->GetPageHeaderBand().right, printer.GetDeviceCaps(HORZRES) - 300);
  EXPECT_GE(info.GetMaxPage(), 2u);
  EXPECT_EQ(info.GetMaxPage(), static_cast<uint32_t>(root->GetPageCount(&printer)));
  CGSetPrintScale(1);
}

}  // namespace
}  // namespace ost

// The cursor readout as a screen builds it (skinned sheet, skinned vertical scroll bar, skinned
// screen, a header of height 20, the min/max channel line and the value columns) in Light and
// Dark, and printed at 600 dpi, each against its golden image (reviewed once by eye;
// OST_WRITE_GOLDEN=1 writes them).
#include <gtest/gtest.h>

#include "tests/ui/skin/SkinSheetSupport.h"
#include "ui/skin/SkinDigitals.h"
#include "ui/skin/SkinLines.h"

namespace ost {
namespace {

using test::SheetOptions;
using test::SheetScreen;
using SkinReadoutGolden = test::SkinSheetTest;

// The three pointers stand before s because members are initialised in declaration order. Building
// s runs the callbacks that set them; declared after s, their nullptr initialisers would wipe them
// again.
struct CursorReadout {
  CGSkSMinMaxChannelLine* line = nullptr;
  CGSkSCursorAlarmDigitals* alarms = nullptr;
  CGSkSCursorDigitals* values = nullptr;
  SheetScreen s;
  CursorReadout()
      : s(test::SkinnedSheet({.client = {480, 170},
                              .sheetRect = {0, 0, 480, 170},
                              .rows = 10,
                              .rowHeight = 20,
                              .headerHeight = 20,
                              .lineWidth = 0,
                              .print = {480, 170},
                              .columns =
                                  [this](CGSheetScreen* screen) {
                                    alarms = new CGSkSCursorAlarmDigitals(screen, 0, CG_STATE_ACTIVE, 1, 120, 1, 12,
                                                                          u"Cursor A", 1);
                                    values = new CGSkSCursorDigitals(screen, 0, CG_STATE_ACTIVE, 1, 110, 1, 12,
                                                                     u"Cursor B");
                                    alarms->SetTitleButton(1);
                                  },
                              .parts =
                                  [this](CGSheet* sheet) {
                                    line = new CGSkSMinMaxChannelLine(sheet, 0, CG_STATE_ACTIVE, 0, 216, 1, 12, u"");
                                  }})) {
    const COLORREF colors[] = {0x020000FF, 0x0200A000, 0x02FF0000, 0x0200C0C0, 0x02C000C0};
    const char16_t* names[] = {u"CH01 Temp", u"CH02 Flow", u"CH03 Level", u"CH04 Press", u"CH05 Speed"};
    // Two rows make one channel, so row / 2 picks its name and colour: rows 0 and 1 give CH01,
    // rows 8 and 9 give CH05. More than ten rows would read past both arrays.
    for (int64_t row = 0; row < 10; ++row) {
      line->SetRowText(row, CString(names[row / 2]));
      line->SetRowColor(row, colors[row / 2]);
      if (row % 2 == 0) line->SetRowSecondText(row, CString(u"degC"));
      alarms->SetRowDouble(row, 12.5 * (row + 1));
      alarms->SetRowDecimals(row, 1);
      // Rows 0, 4 and 8 are in alarm, each the even row of its pair.
      alarms->SetRowAlarmBits(row, row % 4 == 0 ? 1 : 0);
      // Runs from 1.50 in row 0 through -1.75 in row 1 to -27.75 in row 9, so the image holds both
      // signs and needs the two decimals.
      values->SetRowDouble(row, 1.5 - 3.25 * row);
      values->SetRowDecimals(row, 2);
    }
    alarms->SetRowStatus(6, 6);
    values->SetRowStatus(7, 3);
    line->SetRowState(8, CG_STATE_VISIBLE);
  }
};

TEST_F(SkinReadoutGolden, LightDarkAndPrinted) {
  test::TempFolder dir("skin_readout");
  for (CGSkinStyleKind kind : {CGSkinStyleKind::light, CGSkinStyleKind::dark}) {
    const std::string name = kind == CGSkinStyleKind::light ? "readout_light" : "readout_dark";
    // Runs while no readout exists, since the previous pass's one ended with its loop body, so
    // each style starts from reset skins.
    CGResetWidgetSkins();
    CursorReadout r;
    CGApplySkinStyle(kind);
    r.s.sheet->SetSelection(2, 3);
    // The style and the selection are set after the screen was built, so it is refreshed before
    // the picture is taken.
    r.s.Refresh();
    // Ten rows of 20 and the header need 220 pixels and the sheet has 170, so the bar must show.
    ASSERT_TRUE(CGHasState(r.s.root->vBar, CG_STATE_VISIBLE));
    const std::string png = dir.path() + "/" + name + ".png";
    ASSERT_TRUE(r.s.screen.WritePng(png));
    test::ExpectSkinGolden(png, name);
    if (kind == CGSkinStyleKind::light) {
      const std::string pdf = dir.path() + "/readout.pdf";
      ASSERT_GE(r.s.screen.PrintToPdf(pdf), 1);
      const std::string page = dir.path() + "/readout_printed";
      // Only the top left 300 by 140 pixels of page 1 are compared, at a tenth of the print
      // resolution. With -singlefile the tool adds just ".png" to the name, with no page number.
      test::RunCommand("pdftoppm -r 60 -png -singlefile -f 1 -l 1 -x 0 -y 0 -W 300 -H 140 '" + pdf + "' '" + page +
                       "'");
      test::ExpectSkinGolden(page + ".png", "readout_printed");
    }
  }
}

}  // namespace
}  // namespace ost

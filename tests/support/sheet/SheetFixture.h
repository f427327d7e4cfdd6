// A sheet on a hosted test screen: a root holding one sheet with its screen, both scroll bars,
// the column header and the line-number column, and N rows; the test adds its columns in the
// `columns` callback (their parent is the sheet screen), before the first layout.
//
//   test::SheetScreen s({.rows = 100, .columns = [](CGSheetScreen* screen) {
//     new CGSLabels(screen, 0, CG_STATE_ACTIVE, 1, 100, 1, 12, u"Name", CG_ALIGN_LEFT);
//   }});
//   s.sheet->SetSelection(2, 5);
//   s.screen.Click(s.CellPoint(column, 3));
//
// Printing lays the sheet out on a page area of `print` screen pixels times the print scale
// (the whole page when it is empty) and asks the sheet for the page count.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "tests/support/screen/fixture/ScreenFixture.h"
#include "ui/framework/Root.h"
#include "ui/sheet/ColumnHeader.h"
#include "ui/sheet/Line.h"
#include "ui/sheet/Sheet.h"

namespace ost::test {

struct SheetOptions {
  SIZE client{400, 300};
  RECT sheetRect{0, 0, 400, 300};
  int frameWidth = 1;
  int barThickness = 16;
  int64_t rows = 100;
  int rowHeight = 16;
  // false: no scroll bars; 0: no column header; 0: no line-number column.
  bool bars = true;
  int headerHeight = 20;
  int lineWidth = 50;
  int fontSize = 12;
  bool scripted = false;
  // The page area in screen pixels (times the print scale on paper); {0, 0}: the whole page.
  SIZE print{0, 0};
  std::function<void(CGSheetScreen*)> columns{};
  // Makers of the sheet (its arguments from the options) and of the header, for sheets and
  // headers of other kinds (skinned, dynamic); null: the plain ones.
  std::function<CGSheet*(CGRoot* root, const SheetOptions& options)> makeSheet{};
  std::function<CGSColumn*(CGSheet* sheet, int height)> makeHeader{};
  // Makers of the sheet screen and of the two scroll bars (before CreateParts); null: plain.
  std::function<CGSheetScreen*(CGSheet* sheet)> makeScreen{};
  std::function<CGVScrollBar*(CGSheet* sheet, int thickness)> makeVBar{};
  std::function<CGHScrollBar*(CGSheet* sheet, int thickness)> makeHBar{};
  // Parts made after the sheet's own (a title bar, a footer), before the columns.
  std::function<void(CGSheet*)> parts{};
};

class SheetRoot : public CGRoot {
 public:
  SheetRoot(CGCore* parent, const SheetOptions& options);
  void Build() override;
  // Lays the sheet out on the page area and tells the job its pages.
  void Print(CDC* dc, CPrintInfo* info) override;
  void EndPrint() override;

  SheetOptions options;
  CGSheet* sheet = nullptr;
  CGSheetScreen* sheetScreen = nullptr;
  CGVScrollBar* vBar = nullptr;
  CGHScrollBar* hBar = nullptr;
  CGSColumn* header = nullptr;
  CGSLine* line = nullptr;
};

class SheetScreen {
 public:
  explicit SheetScreen(const SheetOptions& options);
  ~SheetScreen();

  // The centre of a cell in client coordinates, as the sheet shows it now.
  POINT CellPoint(const CGSheetArray* column, int64_t row) const;
  // The centre of a column's title.
  POINT TitlePoint(const CGSheetArray* column) const;
  // Relays out and repaints the whole sheet.
  void Refresh();

  TestScreen screen;
  SheetRoot* root = nullptr;
  CGSheet* sheet = nullptr;
  CGSheetScreen* sheetScreen = nullptr;
  CGSColumn* header = nullptr;
  CGSLine* line = nullptr;
};

}  // namespace ost::test

/*
 * Builds a root with one sheet inside it, shows it on a test screen and gives tests the points to
 * click. SheetRoot owns the order of construction and the print layout; SheetScreen copies the
 * pointers that Build stored in the root, so Build must have run by the time Show returns. Press
 * and drag state lives in statics of the sheet classes, shared by all screens in the process,
 * which is why SheetScreen resets it.
 */
#include "tests/support/sheet/SheetFixture.h"

#include "platform/gdi/PrintInfo.h"
#include "ui/sheet/Lines.h"
#include "ui/sheet/SheetArray.h"

namespace ost::test {

SheetRoot::SheetRoot(CGCore* parent, const SheetOptions& o)
    : CGRoot(parent, 0, CG_STATE_ACTIVE, 1, RGB(212, 208, 200), nullptr, 1), options(o) {}

void SheetRoot::Build() {
  const RECT& r = options.sheetRect;
  sheet = options.makeSheet ? options.makeSheet(this, options)
                            : new CGSheet(this, 0, CG_STATE_ACTIVE, r.left, r.top, r.right - r.left, r.bottom - r.top,
                                          options.frameWidth, options.barThickness, options.rows, options.rowHeight);
  sheetScreen = options.makeScreen ? options.makeScreen(sheet) : new CGSheetScreen(sheet, 0, CG_STATE_ACTIVE);
  if (options.bars) {
    const int t = options.barThickness;
    vBar = options.makeVBar ? options.makeVBar(sheet, t) : new CGVScrollBar(sheet, 0, 0, 0, 0, 0, 0, t);
    hBar = options.makeHBar ? options.makeHBar(sheet, t) : new CGHScrollBar(sheet, 0, 0, 0, 0, 0, 0, t);
    vBar->CreateParts(1);
    hBar->CreateParts(1);
  }
  if (options.lineWidth > 0) {
    line = new CGSLine(sheet, 0, CG_STATE_ACTIVE, 0, options.lineWidth, 1, options.fontSize, u"No.", CG_ALIGN_CENTER, 1,
                       nullptr);
  }
  if (options.headerHeight > 0) {
    header = options.makeHeader ? options.makeHeader(sheet, options.headerHeight)
                                : new CGSColumn(sheet, 0, CG_STATE_ACTIVE, options.headerHeight);
  }
  // Called once the bars, line column and header exist, so the callback can rely on them.
  if (options.parts) options.parts(sheet);
  if (options.columns) options.columns(sheetScreen);
}

void SheetRoot::Print(CDC* dc, CPrintInfo* info) {
  CGSetPrintScale(GetPrintScale(dc));
  const int s = CGGetPrintScale();
  const RECT page = info ? info->m_rectDraw : RECT{0, 0, 1000, 1000};
  // Each axis falls back on its own: {400, 0} at scale 6 gives a width of 2400 and the full page
  // height.
  const int64_t w = options.print.cx > 0 ? int64_t{options.print.cx} * s : page.right - page.left;
  const int64_t h = options.print.cy > 0 ? int64_t{options.print.cy} * s : page.bottom - page.top;
  SetPrintRect(CGRect64(0, 0, page.right - page.left, page.bottom - page.top));
  sheet->SetPrintRect(CGRect64(0, 0, w, h));
  sheet->ScalePrintLayoutAll(s);
  // The count is taken after scaling, and a job gets at least one page.
  if (info) info->SetMaxPage(static_cast<uint32_t>(std::max(1, sheet->GetPageCount(dc))));
}

void SheetRoot::EndPrint() { sheet->SelectPrintPage(0); }

SheetScreen::SheetScreen(const SheetOptions& options)
    : screen(TestScreen::Options{.client = options.client, .scripted = options.scripted}) {
  // Reset before Show, or a press left by an earlier test would carry over.
  CGSheetArray::SetPressArmed(false);
  CGSLine::SetLastDragPoint(CGPoint64());
  CGSCheckLine::SetPressMode(false);
  root = screen.Show<SheetRoot>(options);
  sheet = root->sheet;
  sheetScreen = root->sheetScreen;
  header = root->header;
  line = root->line;
  Refresh();
}

SheetScreen::~SheetScreen() { CGSheetArray::SetPressArmed(false); }

POINT SheetScreen::CellPoint(const CGSheetArray* column, int64_t row) const {
  RECT r;
  column->GetRowRect(row, &r);
  return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

POINT SheetScreen::TitlePoint(const CGSheetArray* column) const {
  RECT c, h;
  // x comes from the column and y from the header, so this needs headerHeight above 0.
  column->GetRectInRoot(&c);
  header->GetRectInRoot(&h);
  return POINT{(c.left + c.right) / 2, (h.top + h.bottom) / 2};
}

void SheetScreen::Refresh() {
  sheet->LayoutAll();
  root->Redraw();
  screen.Pump();
}

}  // namespace ost::test

/*
 * Lays out and draws a report tab page on paper. ScalePrintLayout has to run first: it stores the
 * scaled caption font and places the first child, and PrintDraw then uses that font. Both take the
 * caption height from PrintCaptionHeight, so heading and content line up only while
 * CGGetPrintScale gives the scale used for the layout.
 */
#include "reports/widgets/ReportTabPages.h"

#include <cstdlib>

#include "ui/framework/Draw.h"
#include "ui/framework/ResourceCaches.h"
#include "ui/framework/Root.h"

namespace ost {

bool CGSkReportTabPage::IsCurrentPage() const {
  const auto* controller = CGCast<CGPageController>(GetParent());
  if (!controller) return false;
  int current = -1;
  controller->GetValue(&current);
  return current == GetIndexOfKind(&CGSkReportTabPage::kClassDesc);
}

int CGSkReportTabPage::PrintCaptionHeight(int scale) const { return std::abs(CGFont::GetHeight(GetFont())) * scale; }

void CGSkReportTabPage::ScalePrintLayout(int scale) {
  CGSkTabPage::ScalePrintLayout(scale);
  const int h = PrintCaptionHeight(scale);
  if (CGFont* font = GetFont()) {
    LOGFONTW lf = font->GetLogFont();
    // The sign of lfHeight tells character height (negative) from cell height (positive), so it is
    // kept: -12 at scale 5 becomes -60.
    lf.lfHeight = lf.lfHeight < 0 ? -h : h;
    printCaptionFont_ = CGGetFontIndirect(lf);
  }
  // The content starts below the printed caption and ends with the page's print rectangle.
  if (auto* content = CGCast<CGPrimitive>(GetFirstChild())) {
    // With h = 60 the caption takes 40 to 100 and the content starts at 160.
    const int64_t top = 2 * static_cast<int64_t>(h) + 40;
    content->SetPrintPosSize(0, top, GetPrintWidth(), GetPrintHeight() - top);
  }
}

void CGSkReportTabPage::PrintDraw(CDC* dc, CPrintInfo* info) {
  if (!dc || !IsCurrentPage()) return;
  RECT r;
  GetPrintRectInRoot(&r);
  r.top += 40;
  r.bottom = r.top + PrintCaptionHeight(CGGetPrintScale());
  CString caption;
  GetText(&caption);
  CGDrawTextInRect(dc, r, 0, CG_ALIGN_LEFT, CG_BLACK, printCaptionFont_, caption, 0);
}

void CGSkReportTabPageEx::ScalePrintLayout(int scale) {
  CGSkReportTabPage::ScalePrintLayout(scale);
  if (auto* content = CGCast<CGPrimitive>(GetFirstChild())) {
    const int64_t h = PrintCaptionHeight(scale);
    const CGRect64& placed = content->PrintRect();
    // Uses the size the base call has just set. With h = 60, scale 5 and shift 10 the top moves
    // from 160 to 110.
    content->SetPrintPosSize(0, 2 * h - static_cast<int64_t>(scale) * printShift_ + 40, placed.Width(),
                             placed.Height());
  }
}

}  // namespace ost

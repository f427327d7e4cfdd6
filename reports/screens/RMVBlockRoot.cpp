/*
 * Handles layout, notifications and printing for screens whose time blocks sit on tab pages.
 * Derived screens supply the start-time label and the sheet filling, and OnNotify decides when
 * those run. Page counting and printing both start from the controller's current page, so the tab
 * and display showing at that moment determine what is printed.
 */
#include "reports/screens/RMVBlockRoot.h"

#include <algorithm>

#include "reports/screens/RMVSheets.h"
#include "reports/widgets/ReportTabPages.h"

namespace ost {

// With scale 5 the limit is 2000: a body 1500 wide gives 1500 / 400 = 3, one 2000 wide keeps 5.
// Below 400 the division gives 0, which is raised to 1.
int RMVReducedScale(int bodyWidth, int scale, bool horizontalShown) {
  if (horizontalShown && bodyWidth < scale * 400) return std::max(1, bodyWidth / 400);
  return scale;
}

CGPageController* CGRMVBlockRoot::GetPageController() const {
  CGPrimitive* main = GetMainContainer();
  return main ? CGCast<CGPageController>(main->FindChildByClass(&CGPageController::kClassDesc)) : nullptr;
}

void CGRMVBlockRoot::Layout() {
  if (CGPrimitive* main = GetMainContainer()) main->SetPosSize(5, 5, GetWidth() - 10, GetHeight() - 10);
}

void CGRMVBlockRoot::OnNotify(int code, void* data) {
  auto* sender = static_cast<CGCore*>(data);
  switch (code) {
    case kRMVNotifyGuiStyle: Redraw(); return;
    case kRMVNotifyLanguage:
      ApplyTexts();
      ApplyFontSizes();
      ApplyFonts();
      if (LayoutAfterLanguage()) LayoutAll();
      Redraw();
      return;
    case kRMVNotifyFontNormal:
    case kRMVNotifyFontLarge: OnFontSizeNotify(); return;
    case kRMVNotifyDecimalPoint:
    case kRMVNotifyDateFormat:
      UpdateStartTimeLabel();
      RefreshSheets(sender);
      Redraw();
      return;
    default:
      UpdateStartTimeLabel();
      RefreshSheets(sender);
      CGPrimitive::OnNotify(code, data);
      if (code == kRMVNotifyActivated) {
        // RelayoutForFonts ends with its own redraw, so the other codes alone need one here.
        RelayoutForFonts();
      } else {
        Redraw();
      }
      return;
  }
}

int CGRMVBlockRoot::GetPageCount(CDC* dc) {
  CGPageController* controller = GetFirstChild() ? GetPageController() : nullptr;
  CGTabPage* page = controller ? controller->GetPage(-1) : nullptr;
  CGSheet* sheet = page ? RMVShownPageSheet(page, kRMVBlockHorizontalSheet, kRMVBlockVerticalSheet) : nullptr;
  return sheet ? sheet->GetPageCount(dc) : 0;
}

void CGRMVBlockRoot::Print(CDC* dc, CPrintInfo* info) {
  // The scale is needed first because the offset derives from it: scale 4 gives 240 - 50 = 190.
  // The body width exists only once BeginPrintGeometry has set the rectangle, so the reduced scale
  // is worked out after that.
  const int s = GetPrintScale(dc);
  BeginPrintGeometry(dc, RMVScaledOffset(s));
  CGPageController* controller = GetPageController();
  const bool horizontal = controller && RMVHorizontalShown(controller->GetPage(-1), kRMVBlockHorizontalSheet);
  ScaleTreeForPrint(RMVReducedScale(static_cast<int>(GetPrintWidth()), s, horizontal));
  if (info) info->SetMaxPage(static_cast<uint32_t>(std::max(0, GetPageCount(dc))));
}

}  // namespace ost

/*
 * Works out how an item sheet is cut into printed pages, and draws a sheet column that shows one
 * stored text per row under a two-line title. The page calculation runs after the base print
 * layout and keeps the rows of one item together on a page. The column fills its text store once,
 * at construction, and the setter, the getter and the row drawing all go by the size of that
 * store. Screen and paper have separate row and title routines, the paper ones multiplying their
 * pixel sizes by the print scale.
 */
#include "reports/widgets/ItemSheet.h"

#include <algorithm>
#include <new>

#include "reports/widgets/ReportDrawing.h"
#include "ui/framework/Draw.h"
#include "ui/framework/ResourceCaches.h"
#include "ui/framework/Root.h"

namespace ost {

namespace {

// Saturates instead of wrapping, so 3,000,000,000 becomes 2,147,483,647 and keeps its sign.
int ClampToInt(int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

}  // namespace

// ---- CGSkItemSheet

void CGSkItemSheet::ScalePrintLayoutAll(int scale) {
  // The element pass scales the sheet and its parts; the sheet's own print layout sets the
  // print row height to scale x row height.
  CGScrollManager::ScalePrintLayoutAll(scale);
  CGSheetScreen* screen = GetScreen();
  // A hidden sheet, or one with no screen, gets all-zero paging, so no page figures from an
  // earlier layout remain.
  if (!screen || !CGHasState(this, CG_STATE_VISIBLE)) {
    SetPrintPaging(0, 0, 0, 0, 0, 0);
    return;
  }
  const int64_t h = std::max(1, GetPrintRowHeight());
  // Rows per item below 1 would divide by zero; a sheet printed before its creator set them
  // counts each row as an item.
  const int64_t k = std::max(1, rowsPerItem_);
  // One row height is held back, then the count is rounded down to whole items. With print height
  // 1000, row height 30 and 3 rows per item: 33 - 1 = 32, rounded to 30 rows, a page height of
  // 900.
  const int64_t perPage = ((screen->GetPrintHeight() / h) - 1) / k * k;
  const int64_t pageHeight = std::max<int64_t>(perPage, 0) * h;
  int64_t first = 0, last = -1;
  GetPrintRowRange(&first, &last);
  const int64_t c = GetPrintRowInterval();
  int64_t down = 0;
  // A page too low for one whole item leaves pageHeight at 0. This test then keeps the page count
  // at 0 and guards the division by perPage.
  if (pageHeight > 0 && last >= first) {
    // Only every c-th row is printed: rows 0 to 9 at interval 3 give 9 / 3 + 1 = 4. The next line
    // rounds up, so 95 rows at 30 per page make 4 pages.
    const int64_t printed = (last - first) / c + 1;
    down = (printed + perPage - 1) / perPage;
  }
  SetPrintPaging(screen->GetPrintPagesAcross(), ClampToInt(down), 0, ClampToInt(pageHeight), 0, 0);
  // The last page starts (down - 1) page heights down and shows the screen's whole print
  // height: the content must reach that far, or its scroll position would be clamped back and
  // the page would start inside an item.
  const CGSize64 content = screen->GetPrintContentSize();
  // With 4 pages of 900 and a print height of 1000 this is 3 * 900 + 1000 = 3700.
  const int64_t reach = down > 0 ? CGSheetAdd(CGSheetMultiply(down - 1, pageHeight), screen->GetPrintHeight()) : 0;
  screen->SetPrintContentSize(content.cx, std::max(content.cy, reach));
}

// ---- CGSkTLogSNums

CGSkTLogSNums::CGSkTLogSNums(CGCore* parent, int id, uint32_t state, int hasRowStates, int width, int frameWidth,
                             int fontSize, const char16_t* title)
    : CGSheetArray(parent, id, state, hasRowStates, width, frameWidth, fontSize, title) {
  const int64_t rows = GetRowCount();
  if (rows > 0) {
    try {
      // A failed allocation leaves the store empty and the column still usable: rows draw nothing,
      // SetValueText ignores its input and GetValueText returns the empty string.
      values_.assign(static_cast<size_t>(rows), CString());
    } catch (const std::bad_alloc&) {
      values_.clear();
      CGShowOutOfMemory(u"TLOG column");
    } catch (const std::length_error&) {
      values_.clear();
      CGShowOutOfMemory(u"TLOG column");
    }
  }
}

void CGSkTLogSNums::SetValueText(int64_t row, const CString& text) {
  if (row >= 0 && row < static_cast<int64_t>(values_.size())) values_[static_cast<size_t>(row)] = text;
}

const CString& CGSkTLogSNums::GetValueText(int64_t row) const {
  // Static because the function returns a reference, which must stay valid after the call for rows
  // out of range.
  static const CString kEmpty;
  return row >= 0 && row < static_cast<int64_t>(values_.size()) ? values_[static_cast<size_t>(row)] : kEmpty;
}

void CGSkTLogSNums::DrawValueRow(CDC* dc, const RECT& r, int64_t row) {
  const bool sel = IsRowSelected(row);
  CGSkSheet::DrawSkinFrame(dc, r, sel, (row & 1) == 0, GetFrameWidth());
  CGSkSheet::DrawSkinText(dc, r, sel, CG_STATE_ACTIVE, 5, CG_ALIGN_RIGHT, GetFont(), GetValueText(row));
}

void CGSkTLogSNums::Draw(CDC* dc) {
  if (!dc || values_.empty()) return;
  ForEachVisibleRow([&](int64_t row, const RECT& r) { DrawValueRow(dc, r, row); });
}

// Takes any row number, so it checks range and visibility itself before asking for the row's
// rectangle.
void CGSkTLogSNums::DrawRow(CDC* dc, int64_t row) {
  if (!dc || row < 0 || row >= GetRowCount() || !HasEffectiveState(CG_STATE_VISIBLE) || values_.empty()) return;
  report_draw::ClipToVisible(dc, this);
  RECT r;
  GetRowRect(row, &r);
  DrawValueRow(dc, r, row);
}

void CGSkTLogSNums::PrintDraw(CDC* dc, CPrintInfo* info) {
  if (!dc || values_.empty()) return;
  const int s = CGGetPrintScale();
  ForEachPrintedRow([&](int64_t row, const RECT& r) {
    // Paper rows get plain black edges and text in place of the skin; the inset of 5 matches the
    // screen row, times the print scale.
    CGDrawRectEdges(dc, r, CG_EDGE_BOTTOM | CG_EDGE_RIGHT, CG_BLACK);
    CGDrawTextInRect(dc, r, 5 * s, CG_ALIGN_RIGHT, CG_BLACK, GetPrintFont(), GetValueText(row), 1);
  });
}

void CGSkTLogSNums::DrawTitle(CDC* dc, int top, int bottom) {
  if (!dc) return;
  RECT cell;
  GetRectInRoot(&cell);
  // The sheet supplies the left and right edges, the caller the vertical band of the title.
  cell.top = top;
  cell.bottom = bottom;
  const bool large = report_draw::LargeMode();
  const int b = large ? 6 : 3;
  const RECT bar{cell.left, bottom - b, cell.right, bottom};
  CGDrawFrameRect(dc, bar, 0, 1, barColour_, barColour_);
  CGDrawBorders(dc, bar, 1, barColour_, barColour_, CG_BLACK, CG_BLACK);
  const uint32_t state = GetEffectiveState();
  // An exact comparison: any further bit in the effective state also selects the second title
  // image. The text is dimmed only if the title is a button as well.
  const bool enabled = state == CG_STATE_ACTIVE;
  const SReportSTitleSkin& skin = GetTitleSkin();
  CGSkSheet::DrawNinePatch(dc, RECT{cell.left, top, cell.right, bottom - b}, skin.Title, TitleState().Images(0),
                           enabled ? 0 : 1);
  CGFont* font = CGGetFont(CGFont::GetHeight(GetFont()), skin.FontStyle, 0);
  const COLORREF color = IsTitleButton() && !enabled ? skin.DimmedTitleColor : skin.TitleColor;
  // The two text lines overlap by 2 pixels in both modes: 2 to 20 and 18 to 35, or 2 to 38 and 36
  // to 70 in large mode.
  const RECT title =
      large ? RECT{cell.left, top + 2, cell.right, top + 38} : RECT{cell.left, top + 2, cell.right, top + 20};
  const RECT second =
      large ? RECT{cell.left, top + 36, cell.right, top + 70} : RECT{cell.left, top + 18, cell.right, top + 35};
  CGDrawTextInRect(dc, title, 0, CG_ALIGN_CENTER, color, font, GetTitle(), 1);
  CGDrawTextInRect(dc, second, 0, CG_ALIGN_CENTER, color, font, subTitle_, 1);
}

void CGSkTLogSNums::PrintTitle(CDC* dc, int top, int bottom) {
  if (!dc) return;
  const int s = CGGetPrintScale();
  RECT cell;
  GetPrintRectInRoot(&cell);
  cell.top = top;
  cell.bottom = bottom;
  const RECT bar{cell.left, bottom - 6 * s, cell.right, bottom};
  CGDrawFrameRect(dc, bar, 0, 1, barColour_, barColour_);
  CGDrawRectEdges(dc, bar, CG_EDGE_TOP | CG_EDGE_BOTTOM | CG_EDGE_LEFT | CG_EDGE_RIGHT, CG_BLACK);
  CGDrawRectEdges(dc, RECT{cell.left, top, cell.right, bottom - 6 * s}, CG_EDGE_TOP | CG_EDGE_RIGHT, CG_BLACK);
  // Only the first line gets the fitted font; the second keeps the column's print font.
  CGFont* fitted = report_draw::FitFont(dc, GetPrintFont(), ClampToInt(GetWidth() * s), GetTitle());
  // This line's lower edge hangs from the bottom while the second line is placed from the top.
  // They meet exactly at a title height of 40 * s, where both edges lie at top + 17 * s.
  CGDrawTextInRect(dc, RECT{cell.left, top, cell.right, bottom - 23 * s}, 0, CG_ALIGN_CENTER, CG_BLACK, fitted,
                   GetTitle(), 1);
  CGDrawTextInRect(dc, RECT{cell.left, top + 17 * s, cell.right, top + 34 * s}, 0, CG_ALIGN_CENTER, CG_BLACK,
                   GetPrintFont(), subTitle_, 1);
}

}  // namespace ost

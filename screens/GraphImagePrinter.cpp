/*
 * Prints the pictures of an image group as numbered thumbnails. ChooseImageGrid tries every column
 * count and measures the first cell of each grid, using ImageGridCell for the rectangle and
 * FitImageInCell for the scaling. PrintDraw then uses the same two functions for each entry. The
 * gap and caption sizes must be the same in both stages, or the cells drawn would not be the ones
 * measured.
 */
#include "screens/GraphImagePrinter.h"

#include "graph/overlays/NgImageInfo.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/GdiPlus.h"
#include "ui/framework/Draw.h"
#include "ui/framework/FrameworkText.h"
#include "ui/framework/Root.h"

namespace ost {

bool ImageGridCell(const RECT& area, const SImageGrid& grid, int gap, int caption, int index, RECT* cell) {
  *cell = RECT{};
  if (grid.rows < 1 || grid.columns < 1 || index < 0) return false;
  const int column = index % grid.columns;
  const int row = index / grid.columns;
  // An area from 0 to 1000 with 3 columns and a gap of 20 leaves (1000 - 80) / 3 = 306 per cell,
  // and column 1 starts at 40 + 306 = 346. The 2 pixels lost in the division stay free at the
  // right.
  const int64_t cw = (int64_t{area.right} - int64_t{grid.columns + 1} * gap - area.left) / grid.columns;
  const int64_t ch =
      (int64_t{area.bottom} - int64_t{grid.rows + 1} * gap - int64_t{grid.rows} * caption - area.top) / grid.rows;
  if (cw <= 0 || ch <= 0) return false;
  const int64_t left = area.left + int64_t{column + 1} * gap + column * cw;
  // The caption height is part of the row pitch: with cells 346 high, a caption of 24 and a gap of
  // 20, row 1 starts at 370 + 40 = 410.
  const int64_t top = area.top + row * (ch + caption) + int64_t{row + 1} * gap;
  *cell = RECT{static_cast<int>(left), static_cast<int>(top), static_cast<int>(left + cw), static_cast<int>(top + ch)};
  return true;
}

bool FitImageInCell(float w, float h, const RECT& cell, SImagePlace* out) {
  *out = SImagePlace{};
  const float cw = static_cast<float>(cell.right - cell.left);
  const float ch = static_cast<float>(cell.bottom - cell.top);
  if (w == 0 || h == 0 || cw == 0 || ch == 0) return false;
  // Compares the two shapes without dividing. A 400 x 300 picture in a 600 x 300 cell gives 180000
  // > 120000, so the height is the limit: it stays 400 x 300 and moves 100 to the right.
  if (cw * h > ch * w) {
    out->height = ch;
    out->width = ch * w / h;
    out->left = (cw - out->width) * 0.5f + static_cast<float>(cell.left);
    out->top = static_cast<float>(cell.top);
  } else {
    out->width = cw;
    out->height = h * cw / w;
    out->left = static_cast<float>(cell.left);
    out->top = (ch - out->height) * 0.5f + static_cast<float>(cell.top);
  }
  return true;
}

SImageGrid ChooseImageGrid(int count, const RECT& area, int gap, int caption, float w0, float h0) {
  SImageGrid best;
  int bestWidth = 0;
  for (int k = count; k >= 1; --k) {
    // The rows are rounded up, so 5 pictures in 3 columns need (5 + 2) / 3 = 2 rows.
    const SImageGrid grid{(count + k - 1) / k, k};
    RECT cell;
    if (!ImageGridCell(area, grid, gap, caption, 0, &cell)) continue;
    SImagePlace place;
    if (!FitImageInCell(w0, h0, cell, &place)) continue;
    const int width = static_cast<int>(place.width);
    // Column counts run downward and only a wider result replaces the best, so a tie keeps the
    // grid with more columns. Widths are compared as whole pixels.
    if (width > bestWidth) {
      bestWidth = width;
      best = grid;
    }
  }
  return bestWidth > 0 && best.rows >= 1 && best.columns >= 1 ? best : SImageGrid{};
}

CGGraphImagePrinter::CGGraphImagePrinter(CGCore* parent, int id, uint32_t state, CGNgImageInfoGroup* images)
    : CGPrimitive(parent, id, state, 0, 0, 0, 0), images_(images) {}

const CGNgImageInfo* CGGraphImagePrinter::FirstPicture() const {
  if (!images_) return nullptr;
  for (int i = 0; i < images_->GetEntryCount(); ++i) {
    const CGNgImageInfo* entry = images_->GetEntry(i);
    if (entry && entry->GetImageWidth() > 0 && entry->GetImageHeight() > 0) return entry;
  }
  return nullptr;
}

void CGGraphImagePrinter::PrintDraw(CDC* dc, CPrintInfo* info) {
  if (!dc || !images_) return;
  const int n = images_->GetEntryCount();
  if (n <= 0) return;
  RECT area;
  GetPrintRectInRoot(&area);
  const int scale = CGGetPrintScale();
  const int gap = 20 * scale;
  const int caption = CGGetBaseFontSize() * scale;
  // The cells take the shape of the first picture there is (an entry before it may have none).
  const CGNgImageInfo* first = FirstPicture();
  const float w0 = first ? static_cast<float>(first->GetImageWidth()) : 0.0f;
  const float h0 = first ? static_cast<float>(first->GetImageHeight()) : 0.0f;
  const SImageGrid grid = ChooseImageGrid(n, area, gap, caption, w0, h0);
  // Without any decoded picture w0 and h0 are 0, no grid fits, and the page stays empty.
  if (grid.rows < 1) return;
  ClipToVisiblePrint(dc);
  CGFont* font = CGGetFont(caption, 0, 0);
  gdiplus::ImageAttributes grey;
  {
    gdiplus::ColorMatrix m;
    // Each output colour becomes 0.33 of red, green and blue together, so a pure red of 255 prints
    // as a grey of about 84.
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) m.m[i][j] = 0.33f;
    grey.SetColorMatrix(&m);
  }
  const bool colour = CGIsColorPrint();
  // The index gives both the cell and the number, so a missing entry leaves its cell empty and the
  // later numbers do not shift.
  for (int i = 0; i < n; ++i) {
    RECT cell;
    if (!ImageGridCell(area, grid, gap, caption, i, &cell)) continue;
    const CGNgImageInfo* entry = images_->GetEntry(i);
    if (!entry) continue;
    SImagePlace place;
    const float w = static_cast<float>(entry->GetImageWidth());
    const float h = static_cast<float>(entry->GetImageHeight());
    if (FitImageInCell(w, h, cell, &place) && entry->GetImage()) {
      gdiplus::Graphics g(dc);
      gdiplus::Image picture(entry->GetImagePixels());
      const gdiplus::RectF dest{place.left, place.top, place.width, place.height};
      if (colour)
        g.DrawImage(&picture, dest, 0, 0, w, h, gdiplus::UnitPixel);
      else
        g.DrawImage(&picture, dest, 0, 0, w, h, gdiplus::UnitPixel, &grey);
    }
    const int top = static_cast<int>(place.top + place.height);
    CString number;
    number.Format(u"(%d)", i + 1);
    CGDrawTextInRect(dc, RECT{cell.left, top, cell.right, top + caption}, CG_ALIGN_CENTER, CG_BLACK, font, number, 0);
  }
}

}  // namespace ost

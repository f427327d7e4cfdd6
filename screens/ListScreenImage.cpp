/*
 * Lists a document's image marks with thumbnails and links the rows to a range of data numbers.
 * Binding reads the cursors' range and builds one picture entry per mark in a group that the
 * thumbnails and the image window share. Row selection always goes by way of the range: selected
 * rows become a range, and the range then selects the rows that overlap it. Painting reads the
 * marks straight from the document and finds the pictures by the mark's key, so a mark whose entry
 * has not been built shows an empty thumbnail.
 */
#include "screens/ListScreenImage.h"

#include <algorithm>

#include "foundation/RecorderText.h"
#include "graph/overlays/NgImageInfo.h"
#include "model/document/DataDoc.h"
#include "model/document/Groups.h"
#include "graph/sources/ImageWindow.h"
#include "model/document/ImageMarks.h"
#include "model/lists/ListTexts.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/GdiPlus.h"
#include "screens/ListKinds.h"
#include "ui/framework/Draw.h"
#include "ui/framework/Root.h"

namespace ost {

namespace {

constexpr unsigned kAllGroupsText = 3408;
constexpr int kCauseByUser = 8;

// A start below 0 counts as 0, so that it cannot pass for the negative value that means no linked
// range.
int64_t StartOf(const CZRImageData& z) { return std::max<int64_t>(z.startDataNumber, 0); }

}  // namespace

// The aspect ratios are compared by cross multiplication in 64 bits, which avoids fractions and
// overflow. A 100 x 200 picture in a 300 x 100 cell gives 10000 < 60000, so the height fills the
// cell, the width becomes 100 * 100 / 200 = 50 and the left margin 125. A 400 x 100 picture in a
// 200 x 100 cell takes the other branch: full width, height 50, top margin 25. A very thin picture
// can round down to a width or height of 0.
RECT FitImageRect(int width, int height, const RECT& cell) {
  const int64_t cw = cell.right - cell.left, ch = cell.bottom - cell.top;
  if (width <= 0 || height <= 0 || cw <= 0 || ch <= 0) return RECT{0, 0, 0, 0};
  if (static_cast<int64_t>(width) * ch < static_cast<int64_t>(height) * cw) {
    const int64_t w = static_cast<int64_t>(width) * ch / height;
    const int left = static_cast<int>(cell.left + (cw - w) / 2);
    return RECT{left, cell.top, static_cast<int>(left + w), cell.bottom};
  }
  const int64_t h = static_cast<int64_t>(height) * cw / width;
  const int top = static_cast<int>(cell.top + (ch - h) / 2);
  return RECT{cell.left, top, cell.right, static_cast<int>(top + h)};
}

CGSkListScreenImage::CGSkListScreenImage(CGScrollManager* manager, int id, uint32_t state)
    : CGSkListScreen(manager, id, state), entries_(std::make_unique<CGNgImageInfoGroup>(nullptr, 0)) {}

CGSkListScreenImage::~CGSkListScreenImage() = default;

CImageDataManager* CGSkListScreenImage::Images() const {
  const CGDataDoc* doc = GetListDocument();
  return doc ? doc->GetImageDataManager() : nullptr;
}

// Returns null for a row outside the list or when there is no document, so callers can pass an
// unchecked row and test the result.
const CZRImageData* CGSkListScreenImage::GetImageOfRow(int64_t row) const {
  CImageDataManager* images = Images();
  if (!images || row < 0 || row >= images->GetImageCount()) return nullptr;
  return images->GetImage(static_cast<int>(row));
}

int64_t CGSkListScreenImage::GetRowCount() const {
  const CImageDataManager* images = Images();
  return images ? images->GetImageCount() : 0;
}

int CGSkListScreenImage::GetRowHeight() const { return GetListMeasures().RowHeight(3); }

// These are the five columns DrawCells lays out, though it draws them in the order first, second,
// 6, 7, 8. The two sets of widths have to agree.
int CGSkListScreenImage::GetContentWidth() const {
  const SListMeasures m = GetListMeasures();
  return firstWidth_ + secondWidth_ + m.Column(8) + m.Column(7) + m.Column(6);
}

bool CGSkListScreenImage::IsRowSelected(int64_t row) const {
  CImageDataManager* images = Images();
  if (!images || linkedStart_ < 0 || linkedEnd_ < 0 || row < 0 || row >= GetRowCount()) return false;
  return images->ImageOverlaps(static_cast<int>(row), linkedStart_, linkedEnd_);
}

bool CGSkListScreenImage::HasSelectedRow() const {
  for (int64_t r = 0; r < GetRowCount(); ++r)
    if (IsRowSelected(r)) return true;
  return false;
}

// The range is stored even when an end is negative, but the row selection is then left alone.
// Otherwise the rows from the first to the last overlapping one are selected, including rows
// between them that do not overlap. IsRowSelected reads the members set here, so they must be
// stored before the loop.
void CGSkListScreenImage::SetLinkedRange(int64_t first, int64_t last) {
  linkedStart_ = first;
  linkedEnd_ = last;
  if (first < 0 || last < 0) return;
  const int64_t count = GetRowCount();
  int64_t lo = -1, hi = -1;
  for (int64_t r = 0; r < count; ++r) {
    if (!IsRowSelected(r)) continue;
    if (lo < 0) lo = r;
    hi = r;
  }
  if (lo >= 0) {
    // The end passed is one past the last row: overlaps on rows 1 and 3 give 1 and 4.
    SetSelectionRows(lo, hi + 1);
    return;
  }
  // With no overlap the selection becomes an empty position. If the marks end at 100, 200 and 400
  // and the range is 250 to 300, the scan passes the first two rows and both ends are set to 2.
  // When no mark ends later, both become the row count.
  const int64_t top = std::max(first, last);
  int64_t r = 0;
  while (r < count && GetImageOfRow(r)->endDataNumber <= top) ++r;
  SetSelectionRows(r, r);
}

// A negative row or an empty list clears only the row selection and keeps the linked range. Valid
// rows are turned into the range from smallest start to largest end, and SetLinkedRange then
// selects by overlap, so more rows than were asked for can end up selected. The direction from a
// to b is not kept.
void CGSkListScreenImage::SetSelection(int64_t a, int64_t b) {
  const int64_t count = GetRowCount();
  if (count <= 0 || a < 0 || b < 0) {
    CGSkListScreen::SetSelection(-1, -1);
    return;
  }
  const int64_t r1 = ClampRow(std::min(a, b)), r2 = ClampRow(std::max(a, b));
  int64_t lo = INT64_MAX, hi = -1;
  for (int64_t r = r1; r <= r2; ++r) {
    const CZRImageData* z = GetImageOfRow(r);
    if (!z) continue;
    lo = std::min(lo, StartOf(*z));
    hi = std::max(hi, z->endDataNumber);
  }
  // No mark with a usable end was found, so the range and the selection stay as they were.
  if (hi < 0) return;
  SetLinkedRange(lo, hi);
}

void CGSkListScreenImage::BuildImageEntries() {
  // The entry the image window shows survives a rebuild: the group brings a parked entry of
  // the same key and index back with its picture.
  entries_->ParkAll();
  const int64_t count = GetRowCount();
  const CImageDataManager* images = Images();
  for (int64_t r = 0; r < count; ++r) {
    const CZRImageData* z = GetImageOfRow(r);
    if (!z || !images) continue;
    // The image number and sub-number form the key; DrawThumbnail and OnLButtonDblClk look entries
    // up by the same pair.
    entries_->AddImage(static_cast<uint64_t>(z->key.imageNumber), z->key.subNumber, z->messageKind,
                       z->picture.data(), static_cast<int64_t>(z->picture.size()),
                       images->TimeOfDataNumber(z->startDataNumber), images->TimeOfDataNumber(z->endDataNumber), 0.5);
  }
}

// Leaves the cell blank when the mark has no entry, the entry has no pixels, or the inset leaves
// no room. The picture is scaled from its full size into the fitted rectangle.
void CGSkListScreenImage::DrawThumbnail(CDC* dc, const RECT& cell, int64_t row, int inset, bool grey) {
  const CZRImageData* z = GetImageOfRow(row);
  if (!z) return;
  bool parked = false;
  const CGNgImageInfo* entry =
      entries_->FindEntry(static_cast<uint64_t>(z->key.imageNumber), z->key.subNumber, &parked);
  if (!entry || !entry->GetImagePixels()) return;
  const RECT inner{cell.left + inset, cell.top + inset, cell.right - inset, cell.bottom - inset};
  const RECT fit = FitImageRect(static_cast<int>(entry->GetImageWidth()), static_cast<int>(entry->GetImageHeight()),
                                inner);
  if (fit.right <= fit.left || fit.bottom <= fit.top) return;
  gdiplus::Graphics g(dc);
  gdiplus::Image picture(entry->GetImagePixels());
  const gdiplus::RectF dest{static_cast<float>(fit.left), static_cast<float>(fit.top),
                            static_cast<float>(fit.right - fit.left), static_cast<float>(fit.bottom - fit.top)};
  gdiplus::ImageAttributes attributes;
  // Each output channel becomes 0.33 times the sum of red, green and blue, so the three are equal
  // and the picture turns grey. Pure red at 255 gives about 84 in all three.
  if (grey) {
    gdiplus::ColorMatrix m;
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) m.m[i][j] = 0.33f;
    attributes.SetColorMatrix(&m);
  }
  g.DrawImage(&picture, dest, 0, 0, static_cast<float>(picture.GetWidth()), static_cast<float>(picture.GetHeight()),
              gdiplus::UnitPixel, grey ? &attributes : nullptr);
}

// Each column starts where the one before it ended, so the blocks depend on their order. Widths
// are scaled as they are added, which lets the same code serve the screen at scale 1 and the
// printer.
void CGSkListScreenImage::DrawCells(CDC* dc, const RECT& r, int64_t row, int scale, COLORREF color, CGFont* font,
                                    bool onPaper) {
  const CZRImageData* z = GetImageOfRow(row);
  const CGDataDoc* doc = GetListDocument();
  if (!z || !doc) return;
  const SListMeasures m = GetListMeasures();
  const int s = scale;
  RECT cell{r.left, r.top, r.left + firstWidth_ * s, r.bottom};
  const int h = r.bottom - r.top;
  const RECT startBand{cell.left, r.top + h / 6, cell.right, r.top + (h / 3) * 3 / 2};
  const RECT endBand{cell.left, r.bottom - h / 6 - h / 2, cell.right, r.bottom - h / 6};
  DrawListCell(dc, startBand, ListDataNoTime(*doc, z->startDataNumber, timeMode_), CG_ALIGN_CENTER, 4 * s, color,
               font, true);
  DrawListCell(dc, endBand, ListDataNoTime(*doc, z->endDataNumber, timeMode_), CG_ALIGN_CENTER, 4 * s, color, font,
               true);
  cell.left = cell.right;
  cell.right = cell.left + secondWidth_ * s;
  CString created;
  FormatRowTime(*doc, z->time, false, created);
  DrawListCell(dc, cell, created, CG_ALIGN_CENTER, 4 * s, color, font, true);
  cell.left = cell.right;
  cell.right = cell.left + m.Column(6) * s;
  // Grey is used only on paper, and only when printing is not in colour.
  DrawThumbnail(dc, cell, row, 2 * s, onPaper && !CGIsColorPrint());
  cell.left = cell.right;
  cell.right = cell.left + m.Column(7) * s;
  const CString user = FieldText(z->user);
  // For cause 8 the user's text stands alone; other causes get their text from StartCauseText,
  // which is given the user as well.
  DrawListCell(dc, cell, z->messageKind == kCauseByUser ? user : StartCauseText(true, z->messageKind, user, false),
               CG_ALIGN_LEFT, 4 * s, color, font);
  cell.left = cell.right;
  cell.right = cell.left + m.Column(8) * s;
  CString group;
  // A negative group means the mark belongs to all groups. Others count from 0 and are shown from
  // 1, so group 0 reads "1".
  if (z->group < 0) {
    group = LangText(kAllGroupsText);
  } else {
    group.Format(u"%d", z->group + 1);
  }
  DrawListCell(dc, cell, group, CG_ALIGN_LEFT, 4 * s, color, font);
}

void CGSkListScreenImage::DrawRowContent(CDC* dc, const RECT& r, int64_t row, bool selected) {
  DrawCells(dc, r, row, 1, GetRowTextColor(selected), GetScreenFont(), false);
}

void CGSkListScreenImage::PrintRowContent(CDC* dc, const RECT& r, int64_t row, bool selected) {
  DrawCells(dc, r, row, GetPrintScale(), kListPrintBlack, GetPrintFont(), true);
}

// The press is handled first, so the double-clicked row is also selected. A point outside the rows
// ends the work there.
void CGSkListScreenImage::OnLButtonDblClk(uint32_t flags, const CGPoint64& point) {
  OnLButtonDown(flags, point);
  bool outside = false;
  const int64_t row = RowAtPoint(point, &outside);
  CGDataDoc* doc = GetListDocument();
  const CZRImageData* z = GetImageOfRow(row);
  if (outside || !doc || !z) return;
  // The key is copied because the notifications below let other parts of the program react to the
  // group change; after them only the copy is used, not z.
  const SImageKey key = z->key;
  if (CGGroupDataManager* groups = doc->GetGroupDataManager();
      groups && z->group >= 0 && z->group != groups->GetCurrentGroupIndex()) {
    groups->SetCurrentGroupIndex(z->group);
    CGCore* self = CGGetRoot(this);
    // The screen's own root is left out of the notification, or the screen itself if it has no
    // root. Code 10 goes out before code 9.
    doc->NotifyExcept(self ? self : this, 10, doc);
    doc->NotifyExcept(self ? self : this, 9, doc);
    doc->SetModifiedFlag(true);
  }
  bool parked = false;
  // The entry is looked up after the notifications, so no entry pointer is held across them. It
  // moves to the front even if there is no window to show it.
  CGNgImageInfo* entry = entries_->FindEntry(static_cast<uint64_t>(key.imageNumber), key.subNumber, &parked);
  if (entry) entries_->MoveToFront(entry);
  CImageDataManager* images = Images();
  IImageWindow* window = images ? images->GetImageWindow() : nullptr;
  if (!window || !entry) return;
  TIME_ZONE_INFORMATION zone;
  // The window gets the document's time zone before the picture, so that it is already set when
  // the entry is shown.
  doc->GetTimeZoneInformation(zone);
  window->SetTimeZone(zone);
  entry->SetState(kNgImageOpened);
  window->Show(entry, RECT{0, 0, 0, 0});
  entry->NotifyOwner();
}

// The document must be set first, since Images and GetRowCount read it through GetListDocument.
// SetLinkedRange needs those rows to choose the selection.
void CGSkListScreenImage::Bind(CGDataDoc* doc) {
  SetListDocument(doc);
  timeMode_ = doc->GetTimeAxisParam().GetTimeDisplayMode();
  const SCursorParam& c = doc->GetDisplayParams().GetCursorParam();
  SetLinkedRange(c.GetCursorA(), c.GetCursorB());
  BuildImageEntries();
  Relayout();
}

// Codes 4, 10 and 16 run the full bind, which rebuilds the picture entries and takes the linked
// range from the cursors again. Codes 8 and 9 only move the range, so they cost no rebuild.
void CGSkListScreenImage::OnNotify(int code, void* data) {
  CGDataDoc* doc = code == kListNotifyBind && data ? static_cast<CGDataDoc*>(data) : GetListDocument();
  switch (code) {
    case kListNotifyBind:
    case 10:
    case 16:
      if (doc) Bind(doc);
      return;
    case 8:
    case 9:
      if (doc) {
        const SCursorParam& c = doc->GetDisplayParams().GetCursorParam();
        SetLinkedRange(c.GetCursorA(), c.GetCursorB());
        Relayout();
      }
      return;
    default:
      CGSkListScreen::OnNotify(code, data);
  }
}

}  // namespace ost

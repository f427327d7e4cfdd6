/*
 * Holds the drawing shared by the skinned columns, and the backgrounds, layout and title bar of
 * the skinned sheets. An image cell is filled in its plain colour, then covered by a nine-patch
 * face; a column adds its text on top. Faces without a mask are composed once per image, look and
 * size, kept in one static map and copied from there on later paints. The dynamic sheet places its
 * parts from the outside inwards, and its title bar's buttons show a column, lay the sheet out
 * again and redraw it.
 */
#include "ui/skin/SkinSheet.h"

#include <algorithm>
#include <map>
#include <memory>
#include <tuple>

#include "ui/framework/Draw.h"
#include "ui/framework/FrameworkText.h"
#include "ui/skin/Buttons.h"
#include "ui/skin/Labels.h"

namespace ost {

namespace {

// The width is the low 16 bits of the frame style: 0x00020003 gives 3.
int FrameWidthOf(const CGScrollManager* sheet) { return static_cast<int32_t>(sheet->GetFrameStyle() & 0xFFFF); }

// Layout passes pointers that may be null and uses some of them on a true answer alone, so it
// depends on null counting as not shown.
bool Shown(const CGPrimitive* e) { return CGHasState(e, CG_STATE_VISIBLE); }

void DrawSheetBack(CDC* dc, const CGPrimitive* sheet, int frameWidth, const SSkSheetBackSkin& skin) {
  if (!dc) return;
  RECT r;
  sheet->GetRectInRoot(&r);
  const COLORREF f = skin.FrameColor;
  CGFillRectWithBorders(dc, r, frameWidth, skin.BackColor, f, f, f, f);
}

}  // namespace

// ---- Composed faces

namespace {

// A memory dc with the finished face selected into it. The destructor has to put the old bitmap
// back first: the bitmap member is destroyed before the dc, and GDI does not delete a bitmap that
// is still selected.
struct ComposedFace {
  CDC dc;
  CBitmap bitmap;
  CBitmap* old = nullptr;
  ~ComposedFace() {
    if (old) dc.SelectObject(old);
  }
};

using FaceKey = std::tuple<const CBitmap*, int, int, int, int, int, int, int, int, int>;

std::map<FaceKey, std::unique_ptr<ComposedFace>>& Faces() {
  static std::map<FaceKey, std::unique_ptr<ComposedFace>> faces;
  return faces;
}

// The faces of a few dozen sizes and looks at a time are kept.
constexpr size_t kMaxFaces = 256;
// Larger faces are drawn directly each time. At the limit one face already takes 4096 x 4096 x 3
// bytes, 48 MB.
constexpr int kMaxFaceSide = 4096;

}  // namespace

// Faces are found by the bitmap's address, not its contents. After an image is replaced or changed
// the map has to be emptied, or a new bitmap at the same address would get the old faces.
void CGSkSheet::ForgetComposedFaces() { Faces().clear(); }

void CGSkSheet::DrawNinePatch(CDC* dc, const RECT& r, const SSkinFrame& e, const CGSkinImageBitmaps& bitmaps,
                              int index) {
  if (!dc) return;
  const CBitmap* image = bitmaps.Image();
  const int w = r.right - r.left, h = r.bottom - r.top;
  // A kept face is copied as a solid rectangle, which would lose the transparent parts of a masked
  // image, so those bypass the map along with missing images and empty or very large sizes.
  if (!image || bitmaps.Mask() || w <= 0 || h <= 0 || w > kMaxFaceSide || h > kMaxFaceSide) {
    CGDrawNinePatch(dc, r, image, bitmaps.Mask(), e.FrameWidth, e.FrameHeight, e.EdgeLeft, e.EdgeTop, e.EdgeRight,
                    e.EdgeBottom, index);
    return;
  }
  auto& faces = Faces();
  // The position is not part of the key, so equal cells in different rows share one face; what
  // changes the pixels, such as the look, size and edges, is.
  const FaceKey key{image, index, w, h, e.FrameWidth, e.FrameHeight, e.EdgeLeft, e.EdgeTop, e.EdgeRight, e.EdgeBottom};
  auto it = faces.find(key);
  if (it == faces.end()) {
    // Empties the whole map instead of picking a face to drop; those still in use are composed
    // again at their next paint.
    if (faces.size() >= kMaxFaces) faces.clear();
    auto face = std::make_unique<ComposedFace>();
    // If GDI gives no dc or bitmap, the cell is still drawn directly. Nothing is stored, so the
    // next paint tries again.
    if (!face->dc.CreateCompatibleDC(nullptr) || !face->bitmap.CreateDIBSection(w, h, 24)) {
      CGDrawNinePatch(dc, r, image, nullptr, e.FrameWidth, e.FrameHeight, e.EdgeLeft, e.EdgeTop, e.EdgeRight,
                      e.EdgeBottom, index);
      return;
    }
    face->old = face->dc.SelectObject(&face->bitmap);
    // Drawn at the origin and finished before it enters the map, so a face found there is
    // complete.
    CGDrawNinePatch(&face->dc, RECT{0, 0, w, h}, image, nullptr, e.FrameWidth, e.FrameHeight, e.EdgeLeft, e.EdgeTop,
                    e.EdgeRight, e.EdgeBottom, index);
    it = faces.emplace(key, std::move(face)).first;
  }
  dc->BitBlt(r.left, r.top, w, h, &it->second->dc, 0, 0, SRCCOPY);
}

// ---- Cell drawing

COLORREF CGSkSheet::CellTextColor(bool selected, uint32_t rowState) {
  const SSkSheetCellSkin& s = GetCellSkin();
  const bool enabled = CGSkRowEnabled(rowState);
  if (selected) return enabled ? s.SelectedTextColor : s.SelectedDisabledTextColor;
  return enabled ? s.TextColor : s.DisabledTextColor;
}

void CGSkSheet::DrawSkinFrame(CDC* dc, const RECT& r, bool selected, bool evenRow, int frameWidth) {
  if (!dc) return;
  const SSkSheetCellSkin& s = GetCellSkin();
  COLORREF fill;
  const SSkBorderColors* edges;
  if (!selected) {
    fill = evenRow ? s.FillColor : s.OddFillColor;
    edges = evenRow ? &s.Edges : &s.OddEdges;
  } else {
    fill = evenRow ? s.SelectedFillColor : s.SelectedOddFillColor;
    edges = evenRow ? &s.SelectedEdges : &s.SelectedOddEdges;
  }
  // The edges pointer refers into the cell skin itself, so it is valid just as long as that record
  // is left alone.
  CGFillRectWithBorders(dc, r, frameWidth, fill, edges->Left, edges->Top, edges->Right, edges->Bottom);
}

void CGSkSheet::DrawSkinText(CDC* dc, const RECT& r, bool selected, uint32_t rowState, int margin, int alignment,
                             CGFont* font, const CString& text) {
  if (!dc || text.IsEmpty()) return;
  CGDrawTextInRect(dc, r, margin, alignment, CellTextColor(selected, rowState), font, text, 1);
}

void CGSkSheet::DrawSkinImageCell(CDC* dc, const RECT& r, const SSkinFrame& entry, const CGSkinImageBitmaps& bitmaps,
                                  bool selected, uint32_t rowState, bool evenRow) {
  if (!dc) return;
  // Filled first, so the row's colour shows wherever the image leaves pixels out.
  DrawSkinFrame(dc, r, selected, evenRow, 0);
  // The strip holds eight looks: +1 disabled, +2 selected, +4 odd row. An enabled, unselected even
  // row is 0; a selected, disabled odd row is 2 + 1 + 4 = 7.
  const int index = (selected ? 2 : 0) + (CGSkRowEnabled(rowState) ? 0 : 1) + (evenRow ? 0 : 4);
  DrawNinePatch(dc, r, entry, bitmaps, index);
}

void CGSkSheet::DrawShadowText(CDC* dc, const RECT& r, const SSkSLineSkin& entry, bool selected, uint32_t rowState,
                               CGFont* font, int margin, int alignment, const CString& text) {
  if (!dc) return;
  const POINT base = selected ? POINT{entry.SelectedOffsetX, entry.SelectedOffsetY} : POINT{0, 0};
  // The shadow moves along with selected text: a selected offset of 1,1 and a shadow offset of 1,1
  // put the shadow at 2,2 and the text at 1,1. The shadow is drawn first so that the text lies
  // over it.
  const POINT shadow{base.x + entry.ShadowOffsetX, base.y + entry.ShadowOffsetY};
  CGDrawTextInRect(dc, r, margin, alignment, shadow, entry.ShadowColor, font, text, 0);
  const bool enabled = CGSkRowEnabled(rowState);
  const COLORREF color = selected ? (enabled ? entry.SelectedTextColor : entry.SelectedDisabledTextColor)
                                  : (enabled ? entry.TextColor : entry.DisabledTextColor);
  CGDrawTextInRect(dc, r, margin, alignment, base, color, font, text, 0);
}

// ---- The sheets

void CGSkSheet::Draw(CDC* dc) { DrawSheetBack(dc, this, FrameWidthOf(this), GetBackSkin()); }
void CGSkResizeSheet::Draw(CDC* dc) { DrawSheetBack(dc, this, FrameWidthOf(this), GetBackSkin()); }
void CGSkDynSheet::Draw(CDC* dc) { DrawSheetBack(dc, this, FrameWidthOf(this), GetBackSkin()); }

// The order matters, as each step takes its share from what is left. Example: 400 x 300, frame 2,
// title 20, both bars 16, header 24, row titles 50, footer 18. The header is at 2,22 and 380 wide,
// the scroll area at 52,46 with size 330 x 218, the footer at 264 to 282, where the horizontal bar
// begins.
void CGSkDynSheet::Layout() {
  const int64_t W = GetWidth(), H = GetHeight(), F = FrameWidthOf(this), T = GetBarThickness();
  int64_t x0 = F, y0 = F, w = W - 2 * F, h = H - 2 * F;
  if (CGPrimitive* bar = GetTitleBar()) {
    const int64_t hh = bar->GetHeight();
    bar->SetPosSize(F, F, W - 2 * F, hh);
    y0 = F + hh;
    h -= hh;
  }
  CGScrollBar* v = GetVScrollBar();
  CGScrollBar* hb = GetHScrollBar();
  // A hidden bar takes no room but is still given a place below. Both shares come off before
  // either bar is placed, which leaves the corner between them free.
  if (Shown(v)) w -= T;
  if (Shown(hb)) h -= T;
  CGPrimitive* header = GetColumnTitleBar();
  // Placed before the row titles take their width, so the header also spans the space above them.
  if (header) header->SetPosSize(F, y0, w, header->GetHeight());
  if (v) v->SetPosSize(W - F - T, y0, T, h);
  if (hb) hb->SetPosSize(F, H - F - T, w, T);
  CGPrimitive* rowTitle = GetRowTitleGadget();
  const int64_t rw = Shown(rowTitle) ? rowTitle->GetWidth() : 0;
  // From here x0 and w describe the columns beside the row titles, which the footer and scroll
  // area share so that they line up.
  x0 += rw;
  w -= rw;
  if (Shown(header)) {
    y0 += header->GetHeight();
    h -= header->GetHeight();
  }
  const int64_t fh = FooterHeight();
  if (CGScroll* footer = GetFooter()) {
    // Taken off before placing, so y0 + h is the footer's top, and its corner below uses the same
    // height.
    h -= fh;
    footer->SetPosSize(x0, y0 + h, w, fh);
  }
  if (CGPrimitive* corner = GetFooterCorner()) corner->SetPosSize(F, y0 + h, rw, fh);
  // In a sheet too small for its parts the remainder goes negative; the row titles and the scroll
  // area then get size 0.
  w = std::max<int64_t>(0, w);
  h = std::max<int64_t>(0, h);
  if (rowTitle) rowTitle->SetPosSize(F, y0, rowTitle->GetWidth(), h);
  if (CGScroll* screen = GetScrollArea()) screen->SetPosSize(x0, y0, w, h);
  PlaceTitleCorner(F, rw, x0);
}

// ---- The screen

void CGSkSheetScreen::Draw(CDC* dc) {
  if (!dc) return;
  RECT r;
  GetRectInRoot(&r);
  dc->FillSolidRect(r, GetBackColor());
}

// ---- The dynamic title bar

namespace {

// The column is the button's id less the base, so base + 3 shows column 3. The layout must follow
// the change and come before the redraw, which would otherwise paint the old positions.
void OnSkinShowClicked(CGPrimitive* button, int code, void* data) {
  auto* bar = CGCast<CGDynSTitleBar>(button->GetParent());
  auto* sheet = CGCast<CGDynSheet>(CGFindAncestor(bar, &CGDynSheet::kClassDesc));
  if (!bar || !sheet) return;
  sheet->ShowColumn(button->GetId() - CG_SHOW_BUTTON_ID_BASE, CG_STATE_ACTIVE);
  sheet->LayoutAll();
  sheet->Redraw();
}

}  // namespace

// Ids run on from the base in column order, which the click handler and SetShowButtonHints rely
// on. When given, hints needs count entries. A failed allocation ends the work, leaving the
// buttons made so far and no label.
void CGSkDynSTitleBar::CreateShowButtons(int count, const CString* hints, int iconWidth, int iconHeight,
                                         int imageCount, int imageId, int disabledImageId) {
  for (int i = 0; i < count; ++i) {
    auto* button = CGNew<CGSkShowButton>(this, CG_SHOW_BUTTON_ID_BASE + i, 0u, 0, 0, 18, 18, 0,
                                         (imageCount & 15) | 0x10, iconWidth, iconHeight, imageId, 0);
    if (!CGCheckAlloc(button, u" (title bar)")) return;
    button->AddEventHandler(CG_EVENT_CLICKED, &OnSkinShowClicked);
    if (hints) button->SetHintText(hints[i]);
  }
  CGCheckAlloc(CGNew<CGSkLabel>(this, 0, CG_STATE_ACTIVE, 5, 1, 150, 18, 0, 0, CG_DARK_GREY, CG_ALIGN_LEFT, 0x02FFFFFF,
                                CGGetBaseFontSize(), 0, u""),
               u" (title bar)");
}

void CGSkDynSTitleBar::SetShowButtonHints(int count, const CString* texts) {
  if (count <= 0 || !texts) return;
  for (int i = 0; i < count; ++i) {
    // An id without a button is skipped, so count may exceed the number of buttons, but texts must
    // still hold count entries.
    if (auto* e = CGCast<CGPrimitive>(FindById(CG_SHOW_BUTTON_ID_BASE + i))) e->SetHintText(texts[i]);
  }
}

void CGSkDynSTitleBar::Draw(CDC* dc) {
  if (!dc) return;
  RECT r;
  GetRectInRoot(&r);
  // The back colour goes first and shows through where the image's mask leaves it uncovered.
  dc->FillSolidRect(r, GetBackColor());
  const SSkinFrame& back = GetSkin().Back;
  const CGSkinImageBitmaps& bitmaps = SkinState().Images(0);
  CGDrawNinePatch(dc, r, bitmaps.Image(), bitmaps.Mask(), back.FrameWidth, back.FrameHeight, back.EdgeLeft,
                  back.EdgeTop, back.EdgeRight, back.EdgeBottom, 0);
}

}  // namespace ost

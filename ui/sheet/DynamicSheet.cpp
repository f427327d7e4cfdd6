/*
 * Lays out sheets that carry extra strips around the scrolling cells and keeps those strips in
 * step with the screen's horizontal position. A layout hands out the space inside the frame part
 * by part; the scroll overrides then pass the screen's x on to the footer and, beside a corner, to
 * the title bar. Hiding a column runs from the header's hide button through ShowColumn, which also
 * reveals the matching title bar button, and a click on that one goes back the same way.
 * ShowColumn only changes states, so both click handlers lay out and redraw the sheet after it.
 */
#include "ui/sheet/DynamicSheet.h"

#include <algorithm>

#include "platform/window/Cursor.h"
#include "ui/framework/Draw.h"
#include "ui/framework/FrameworkText.h"
#include "ui/framework/Root.h"
#include "ui/sheet/Line.h"

namespace ost {

namespace {

bool Shown(const CGPrimitive* e) { return CGHasState(e, CG_STATE_VISIBLE); }
// Only the low 16 bits of the frame style count as the width, so a style of 0x10002 gives 2.
int64_t FrameOf(const CGScrollManager* m) { return static_cast<int32_t>(m->GetFrameStyle() & 0xFFFF); }

}  // namespace

// ---- CGResizeSheet

void CGResizeSheet::SetFooter(CGScroll* footer) {
  footer_ = footer;
  // The role moves only if the footer holds it. Otherwise Layout would take the footer for the
  // screen and size it against itself.
  if (footer && GetScrollArea() == footer) {
    RegisterScrollArea(CGCast<CGScroll>(FindChildByClass(&CGSheetScreen::kClassDesc)));
  }
}

void CGResizeSheet::Layout() {
  // Places the parts as if there were no footer. The cuts at the end subtract from the current
  // heights, so they rely on this call having set those anew.
  CGSheet::Layout();
  if (!footer_) return;
  const int64_t f = FrameOf(this);
  const int64_t t = GetBarThickness();
  const int64_t F = footer_->GetHeight();
  // A visible scroll bar covers the frame line on its side, so it costs t - f and not t. With
  // height 200, f 2, t 16 and F 20, inner is 182 and the footer runs from 164 to 184, where the
  // bar begins.
  const int64_t inner = GetHeight() - 2 * f - (Shown(GetHScrollBar()) ? t - f : 0);
  CGPrimitive* rowTitle = GetRowTitleGadget();
  const int64_t rw = Shown(rowTitle) ? rowTitle->GetWidth() : 0;
  CGScroll* screen = GetScrollArea();
  const int64_t w = screen ? screen->GetWidth() : GetWidth() - 2 * f - rw;
  footer_->SetPosSize(f + rw, f + inner - F, w, F);
  // The clamp covers a sheet that is lower than its footer, which would otherwise give a negative
  // height.
  if (screen) screen->SetHeight(std::max<int64_t>(0, screen->GetHeight() - F));
  if (rowTitle) rowTitle->SetHeight(std::max<int64_t>(0, rowTitle->GetHeight() - F));
}

void CGResizeSheet::ScrollToX(int64_t x) {
  // Only x is taken over; the footer keeps its own vertical position.
  if (footer_) footer_->SetScrollPosition(x, footer_->GetScrollPosition().y);
  CGSheet::ScrollToX(x);
}

void CGResizeSheet::SyncScrollBars() {
  CGSheet::SyncScrollBars();
  if (footer_ && GetScrollArea()) {
    // Read after the base call, so that the footer gets the position the screen holds by then.
    footer_->SetScrollPosition(GetScrollArea()->GetScrollPosition().x, footer_->GetScrollPosition().y);
  }
}

// ---- CGDynSheet

void CGDynSheet::KeepScreenAsScrollArea(const CGPrimitive* part) {
  if (part && GetScrollArea() == part)
    RegisterScrollArea(CGCast<CGScroll>(FindChildByClass(&CGSheetScreen::kClassDesc)));
}

void CGDynSheet::RegisterTitleBar(CGPrimitive* bar) {
  titleBar_ = bar;
  KeepScreenAsScrollArea(bar);
}

void CGDynSheet::SetTitleCorner(CGPrimitive* corner) {
  titleCorner_ = corner;
  KeepScreenAsScrollArea(corner);
}

// Calls no base layout: the parts are placed here. y0 and h are the top and height of the space
// still free, and each part takes its slice in turn, so the order matters. With H 200, f 2, T 20,
// a visible 16-pixel bar below, an 18-pixel header and F 20, y0 goes 24, 42 and h goes 174, 160,
// 142, 122: the screen fills 42 to 164 and the footer 164 to 184.
void CGDynSheet::Layout() {
  const int64_t W = GetWidth(), H = GetHeight(), f = FrameOf(this), t = GetBarThickness();
  const int64_t T = titleBar_ ? titleBar_->GetHeight() : 0;
  const int64_t F = FooterHeight();
  CGScrollBar* v = GetVScrollBar();
  CGScrollBar* hb = GetHScrollBar();
  if (titleBar_) titleBar_->SetPosSize(f, f, W - 2 * f, T);
  // A title bar adds one more frame width between itself and the content, hence two above the
  // content and three off the height.
  int64_t y0 = titleBar_ ? 2 * f + T : f;
  int64_t h = titleBar_ ? H - 3 * f - T : H - 2 * f;
  int64_t vHeight = titleBar_ ? H - f - T : H;
  int64_t w = W - 2 * f;
  int64_t hWidth = W;
  if (Shown(v)) {
    w -= t - f;
    hWidth = W - t;
  }
  if (Shown(hb)) {
    h -= t - f;
    vHeight -= t;
  }
  CGPrimitive* header = GetColumnTitleBar();
  // Placed before the row title's width comes off w, so the header spans the row titles too. A
  // hidden header is placed as well but takes no height further down.
  if (header) header->SetPosSize(f, y0, w, header->GetHeight());
  if (v) v->SetPosSize(W - t, y0, t, vHeight);
  if (hb) hb->SetPosSize(0, H - t, hWidth, t);
  CGPrimitive* rowTitle = GetRowTitleGadget();
  const int64_t rw = Shown(rowTitle) ? rowTitle->GetWidth() : 0;
  w -= rw;
  const int64_t x0 = f + rw;
  if (Shown(header)) {
    y0 += header->GetHeight();
    h -= header->GetHeight();
  }
  if (CGScroll* footer = GetFooter()) footer->SetPosSize(x0, y0 + h - F, w, F);
  h -= F;
  // h has already lost the footer, so y0 + h is the footer's top edge and the corner lines up with
  // it.
  if (footerCorner_) footerCorner_->SetPosSize(f, y0 + h, rw, F);
  if (rowTitle) rowTitle->SetPosSize(f, y0, rowTitle->GetWidth(), h);
  if (CGScroll* screen = GetScrollArea()) screen->SetPosSize(x0, y0, w, h);
  // Must come last, because following the screen needs the screen's final place.
  PlaceTitleCorner(f, rw, x0);
}

void CGDynSheet::PlaceTitleCorner(int64_t frame, int64_t rowWidth, int64_t screenLeft) {
  if (!titleBar_ || !titleCorner_) return;
  const int64_t T = titleBar_->GetHeight();
  titleCorner_->SetPosSize(frame, frame, rowWidth, T);
  // Replaces the full-width placement made earlier in Layout. With width 300, frame 2 and the
  // screen at 42, the bar is 256 wide and ends at 298, just inside the frame.
  titleBar_->SetPosSize(screenLeft, frame, std::max<int64_t>(0, GetWidth() - frame - screenLeft), T);
  FollowScreenX();
}

bool CGDynSheet::FollowScreenX() {
  auto* bar = CGCast<CGScroll>(titleBar_);
  CGScroll* screen = GetScrollArea();
  if (!titleCorner_ || !bar || !screen) return false;
  // Columns dragged wider widen the buttons above them: the bar reaches as far as the columns.
  const CGSize64 content = bar->GetContentSize();
  const int64_t x = screen->GetScrollPosition().x;
  // The content must also reach x plus the bar's own width, or the bar could not stand at x: at x
  // 120 a 256-pixel bar needs 376. The old width takes part in the maximum, so the content never
  // shrinks here. The size is set before the position for the same reason.
  const int64_t reach = std::max({content.cx, screen->GetContentSize().cx, x + bar->GetWidth()});
  if (reach != content.cx) bar->SetContentSize(reach, content.cy);
  bar->SetScrollPosition(x, bar->GetScrollPosition().y);
  return true;
}

void CGDynSheet::ScrollToX(int64_t x) {
  CGResizeSheet::ScrollToX(x);
  if (!FollowScreenX()) return;
  // FollowScreenX returned true, so titleBar_ is not null here. The bar is painted first, so the
  // copy shows it at its new position.
  titleBar_->PaintToBackBuffer();
  CopyToWindow();
}

void CGDynSheet::SyncScrollBars() {
  CGResizeSheet::SyncScrollBars();
  FollowScreenX();
}

void CGDynSheet::ShowColumn(int index, uint32_t state) {
  auto* bar = CGCast<CGDynSTitleBar>(titleBar_);
  CGSheetScreen* screen = GetScreen();
  if (!bar || !screen) return;
  // The button's state is the reverse of the column's: hiding column 2 with state 0 activates
  // button 2. The two are matched by index alone.
  bar->ShowButton(index, state == 0 ? CG_STATE_ACTIVE : 0);
  auto* column = CGCast<CGSheetArray>(screen->FindChildByClass(&CGSheetArray::kClassDesc, index));
  if (!column) return;
  column->SetState(state);
  // Sent after the state change, so that handlers find the column in its new state.
  column->FireEvent(CG_EVENT_COLUMN_SHOWN);
}

// ---- CGDynSTitleBar

CGDynSTitleBar::CGDynSTitleBar(CGCore* sheet, int id, uint32_t state, int x, int y, int width, int height)
    : CGGroup(sheet, id, state, x, y, width, height, 0, 1, CG_DARK_GREY) {
  if (auto* s = CGCast<CGDynSheet>(sheet)) s->RegisterTitleBar(this);
}

CGDynSTitleBar::~CGDynSTitleBar() {
  if (auto* s = CGCast<CGDynSheet>(GetParent())) s->ForgetTitleBar(this);
}

void CGDynSTitleBar::Detach() {
  // Done before the base call, while the parent can still be reached. The sheet keeps a plain
  // pointer that would otherwise dangle; the destructor's second call is harmless, since it clears
  // only a matching pointer.
  if (auto* s = CGCast<CGDynSheet>(GetParent())) s->ForgetTitleBar(this);
  CGGroup::Detach();
}

namespace {

void OnShowClicked(CGPrimitive* button, int code, void* data) {
  auto* bar = CGCast<CGDynSTitleBar>(button->GetParent());
  auto* sheet = CGCast<CGDynSheet>(CGFindAncestor(bar, &CGDynSheet::kClassDesc));
  if (!bar || !sheet) return;
  // The button's place among the bar's icon buttons serves as the column index, so other children
  // such as the label do not disturb the count.
  sheet->ShowColumn(button->GetIndexOfKind(&CGIconButton::kClassDesc), CG_STATE_ACTIVE);
  sheet->LayoutAll();
  sheet->Redraw();
}

}  // namespace

void CGDynSTitleBar::CreateButtons(int count, const unsigned* hintIds, int iconWidth, int iconHeight, int imageCount,
                                   int imageId, int disabledImageId) {
  for (int i = 0; i < count; ++i) {
    // State 0 keeps the button hidden until its column is. Only the low four bits of imageCount
    // pass, with 0x10 added: 3 becomes 0x13.
    auto* button =
        CGNew<CGIconButton>(this, 0, 0u, 0, 0, 18, 18, 0, (imageCount & 15) | 0x10, iconWidth, iconHeight, imageId,
                            disabledImageId);
    if (!CGCheckAlloc(button, u" (title bar)")) return;
    button->AddEventHandler(CG_EVENT_CLICKED, &OnShowClicked);
    if (hintIds) button->SetHintText(hintIds[i]);
  }
  CGCheckAlloc(CGNew<CGLabel>(this, 0, CG_STATE_ACTIVE, 5, 1, 100, 18, 0, 0, CG_DARK_GREY, CG_ALIGN_LEFT, 0x02FFFFFF,
                              CGGetBaseFontSize(), 0, u""),
               u" (title bar)");
}

void CGDynSTitleBar::Layout() {
  int k = 0;
  // Walks backwards, so the last button created stands rightmost and hidden ones leave no gap. In
  // a bar 200 wide the first slot starts at 181 and the next at 163.
  for (CGCore* c = GetLastChild(); c; c = c->GetPrevSibling()) {
    auto* button = CGCast<CGIconButton>(c);
    if (!button || !(button->GetState() & CG_STATE_VISIBLE)) continue;
    ++k;
    button->SetPosSize(GetWidth() - 1 - 18 * k, GetHeight() - 17, 18, 18);
  }
}

CGIconButton* CGDynSTitleBar::Button(int index) const {
  return CGCast<CGIconButton>(FindChildByClass(&CGIconButton::kClassDesc, index));
}

CGLabel* CGDynSTitleBar::Title() const { return CGCast<CGLabel>(FindChildByClass(&CGLabel::kClassDesc)); }

void CGDynSTitleBar::SetTitleStyleBit(int bit, bool on) {
  if (CGLabel* title = Title()) {
    // The bit is compared, not masked, so each call changes one style and a sum such as 3 matches
    // none.
    if (bit == 1) title->SetBold(on);
    if (bit == 2) title->SetItalic(on);
    if (bit == 4) title->SetUnderline(on);
  }
}

void CGDynSTitleBar::SetTitleBold(bool bold) { SetTitleStyleBit(1, bold); }
void CGDynSTitleBar::SetTitleItalic(bool italic) { SetTitleStyleBit(2, italic); }
void CGDynSTitleBar::SetTitleUnderline(bool underline) { SetTitleStyleBit(4, underline); }

void CGDynSTitleBar::SetTitleText(const CString& text) {
  if (CGLabel* title = Title()) title->SetText(text);
}

void CGDynSTitleBar::GetTitleText(CString* out) const {
  if (CGLabel* title = Title()) title->GetText(out);
}

void CGDynSTitleBar::SetTitleTextColor(COLORREF color) {
  if (CGLabel* title = Title()) title->SetLabelTextColor(color);
}

void CGDynSTitleBar::SetTitleFontSize(int size) {
  if (CGLabel* title = Title()) title->SetFontSize(size);
}

void CGDynSTitleBar::ShowButton(int index, uint32_t state) {
  if (CGIconButton* button = Button(index)) button->SetState(state);
}

// ---- CGDynSColumn

void CGDynSColumn::CreateHideButton(int iconWidth, int iconHeight, int imageCount, int imageId, int disabledImageId) {
  auto* button =
      CGNew<CGIconButton>(this, 0, 0u, 0, 0, 11, 11, 0, (imageCount & 15) | 0x10, iconWidth, iconHeight, imageId,
                          disabledImageId);
  if (!CGCheckAlloc(button, u" (column header)")) return;
  button->AddEventHandler(CG_EVENT_CLICKED, &CGDynSColumn::OnHideClicked);
}

bool CGDynSColumn::CheckButton(const CGPoint64& point) {
  CGIconButton* button = HideButton();
  if (!button) return false;
  CGSheetArray* column = TitleGadgetAt(point);
  // Separator lines are sheet arrays too, so they are ruled out by class before the column is
  // asked.
  const bool wanted = column && !CGIsKindOf(column, &CGSLine::kClassDesc) && column->IsHideable();
  bool changed = false;
  if (((button->GetState() & CG_STATE_VISIBLE) != 0) != wanted) {
    button->SetState(wanted ? CG_STATE_ACTIVE : 0);
    changed = true;
  }
  if (wanted) {
    CGRect64 c, bar;
    column->GetRectInRoot(&c);
    GetRectInRoot(&bar);
    // Both rectangles are in root coordinates, which makes the result relative to the bar even
    // when the columns are scrolled. A column ending at 250 and a bar starting at 42 give 207, so
    // an 11-pixel button starts at 196.
    const int64_t right = c.right - 1 - bar.left;
    if (button->Rect().right != right || button->Rect().top != 1) {
      button->SetPosSize(right - button->GetWidth(), 1, button->GetWidth(), button->GetHeight());
      changed = true;
    }
  }
  // Runs on pointer moves, so it repaints only when the button really changed.
  if (changed) Redraw();
  return changed;
}

void CGDynSColumn::OnMouseOver(const CGPoint64& point) {
  CGIconButton* button = HideButton();
  if (!button) return;
  CheckButton(point);
  const CGPoint64 local(point.x - Rect().left, point.y - Rect().top);
  if ((button->GetState() & CG_STATE_VISIBLE) && button->Rect().PtInRect(local)) {
    // Over the button no resize may start, although it lies at the column's edge. The column
    // header's own handler is skipped, so that it cannot undo the cleared target or the arrow.
    resizeTarget_ = nullptr;
    CGSetSystemCursor(this, IDC_ARROW);
    CGSheetGadget::OnMouseOver(point);
    return;
  }
  CGSColumn::OnMouseOver(point);
}

void CGDynSColumn::OnMouseMove(uint32_t flags, const CGPoint64& point) {
  if (GetState() == CG_STATE_ACTIVE && resizeTarget_) {
    const int64_t dx = point.x - lastPoint_.x;
    int64_t minimum, maximum;
    resizeTarget_->GetWidthLimits(&minimum, &maximum);
    const int64_t width = resizeTarget_->GetWidth() + dx;
    // A refused width leaves lastPoint_ alone, so the edge waits for the pointer. With width 60
    // and minimum 50, a move of 15 to the left is refused; after 6 back, dx is -9 and the width
    // becomes 51.
    if (width >= minimum && width <= maximum) {
      resizeTarget_->ResizeBy(dx);
      lastPoint_ = point;
      if (CGSheet* sheet = GetSheet()) {
        sheet->LayoutAll();
        // Needs the new column rectangles, hence after the layout, and before the redraw so that
        // both appear together.
        CheckButton(point);
        sheet->Redraw();
      }
    }
    CGSheetGadget::OnMouseMove(flags, point);
    return;
  }
  CGSColumn::OnMouseMove(flags, point);
}

void CGDynSColumn::OnLButtonDblClk(uint32_t flags, const CGPoint64& point) {
  if (GetState() != CG_STATE_ACTIVE) return;
  CGSheet* sheet = GetSheet();
  if (resizeTarget_) {
    // Resizing by the difference lands on the default width: 130 with a default of 100 shrinks by
    // 30.
    resizeTarget_->ResizeBy(resizeTarget_->GetDefaultWidth() - resizeTarget_->GetWidth());
    if (sheet) sheet->LayoutAll();
  } else {
    CGSColumn::OnLButtonDblClk(flags, point);
  }
  CheckButton(point);
  if (sheet) sheet->Redraw();
}

void CGDynSColumn::OnMouseLeave(const CGPoint64& point) {
  if (CGIconButton* button = HideButton()) {
    button->SetState(0);
    Redraw();
  }
  CGSColumn::OnMouseLeave(point);
}

void CGDynSColumn::OnHideClicked(CGPrimitive* button, int code, void* data) {
  auto* bar = CGCast<CGDynSColumn>(CGFindAncestor(button, &CGDynSColumn::kClassDesc));
  auto* sheet = CGCast<CGDynSheet>(CGFindAncestor(bar, &CGDynSheet::kClassDesc));
  if (!bar || !sheet) return;
  // A point inside the button, converted from the bar's coordinates to the sheet's. The bottom
  // edge is exclusive, hence the - 1: a bar at (2, 24) and an 11-pixel button at (196, 1) give
  // (198, 35).
  const CGPoint64 corner(bar->Rect().left + button->Rect().left, bar->Rect().top + button->Rect().bottom - 1);
  CGSheetArray* column = bar->TitleGadgetAt(corner);
  if (!column) return;
  sheet->ShowColumn(column->GetIndexOfKind(&CGSheetArray::kClassDesc), 0);
  sheet->LayoutAll();
  // The layout may have moved another column under this point; the button then fits itself to that
  // one or disappears.
  bar->CheckButton(corner);
  sheet->Redraw();
}

// ---- CGOpeLogAddiInfoScroll

void CGOpeLogAddiInfoScroll::Draw(CDC* dc) {
  if (!dc) return;
  RECT r;
  GetRectInRoot(&r);
  dc->FillSolidRect(r, fillColor_);
}

void CGOpeLogAddiInfoScroll::Layout() {
  int64_t y = 0, width = 0;
  bool any = false;
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) {
    CGPrimitive* child = CGCast<CGPrimitive>(c);
    if (!child || !(child->GetState() & CG_STATE_VISIBLE)) continue;
    child->MoveTo(0, y);
    y += child->GetHeight() + 3;
    width = std::max(width, child->GetWidth());
    any = true;
  }
  // Takes back the gap added after the last child: heights 20 and 30 put them at 0 and 23, y ends
  // at 56 and the content is 53 high.
  SetContentSize(width, any ? y - 3 : 0);
  // Applies the unchanged position once more, now against the new content size.
  SetScrollPosition(GetScrollPosition().x, GetScrollPosition().y);
}

}  // namespace ost

/*
 * Builds the digital view from its parts and passes channels, times and settings on to them.
 * CGNgSDigital is the outer sheet: BuildParts must run first, because the setters forward to the
 * time line and the scroll area and skip a part that is absent. CGNgSDigitalScreen makes one value
 * column for each usable channel and spreads settings over the columns that exist at that moment,
 * so settings have to follow SetChannels. CGNgSColumn picks the header font and the column width,
 * draws title cells for the columns and turns a click on a title into a new current column.
 */
#include "graph/digital/NgSDigital.h"

#include <algorithm>
#include <cstdint>

#include "graph/digital/NgSheetFactory.h"
#include "platform/Locale.h"
#include "platform/window/VirtualKeys.h"
#include "ui/framework/Draw.h"
#include "ui/framework/FontSizeType.h"
#include "ui/framework/FrameworkText.h"
#include "ui/framework/ResourceCaches.h"
#include "ui/framework/Root.h"

namespace ost {

namespace {

constexpr const char16_t* kContext = u" (digital view)";
constexpr int kHeaderHeight = 42;
constexpr int kSmallHeaderFont = 10;

NgColumnClickHook g_columnClickHook = nullptr;

int TextWidth(CDC* dc, CGFont* font, const CString& text) {
  if (!dc || !font || text.IsEmpty()) return 0;
  CFont* old = dc->SelectObject(CGFont::GetFont(font));
  const int cx = dc->GetTextExtent(text).cx;
  dc->SelectObject(old);
  return cx;
}

}  // namespace

int GetDigitalTimeColumnWidth() {
  // PRIMARYLANGID drops the regional part, so each regional variant of a listed language gets the
  // same 140 pixels.
  const int language = PRIMARYLANGID(LANGIDFROMLCID(GetThreadLocale()));
  return language == 0x04 || language == 0x11 || language == 0x12 ? 140 : 125;
}

// ---- The scroll area

CGNgSDigitalScreen::CGNgSDigitalScreen(CGCore* manager, int id, uint32_t state) : CGSkSheetScreen(manager, id, state) {}

// Children of other classes are skipped. The next sibling is read after `f` returns, so `f` must
// not delete the column it gets.
template <class F>
void CGNgSDigitalScreen::ForEachValueColumn(F&& f) const {
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) {
    if (auto* column = CGCast<CGNgSData>(c)) f(column);
  }
}

CGNgSData* CGNgSDigitalScreen::GetValueColumn(int index) const {
  if (index < 0 || index >= GetChildCount()) return nullptr;
  return CGCast<CGNgSData>(GetChild(index));
}

// Deletes the old columns and makes new ones, which start with default settings: time source,
// label kind, alarm marks and shown values have to be set again afterwards, and no column is
// marked current until SetCurrentColumn is called. A count of 0 or less leaves the area empty.
void CGNgSDigitalScreen::SetChannels(int count, CGNgChannel* const* channels) {
  DeleteChildren();
  if (count <= 0 || !channels) {
    dataKind_ = 0;
    return;
  }
  // The first channel alone sets the kind that the header uses for fonts and widths; the columns
  // themselves are chosen by each channel's own kind.
  dataKind_ = channels[0] ? channels[0]->GetDataKind() : 0;
  const CGSheet* sheet = GetSheet();
  const int64_t rows = sheet ? sheet->GetRowCount() : 0;
  const int font = CGGetBaseFontSize();
  for (int i = 0; i < count; ++i) {
    CGNgChannel* channel = channels[i];
    // A skipped channel leaves no gap: for the channels A, null, B the column of B has index 1, so
    // column and channel indexes can differ.
    if (!channel) continue;
    CGNgSData* column = nullptr;
    switch (channel->GetDataKind()) {
      case kNgDataKindMinMax:
        column = CGTakeOrNew<CGNgSMinMaxData>(this, 0, kContext, CG_STATE_ACTIVE, 0, 175, 1, font);
        break;
      case 1: column = CGTakeOrNew<CGNgSNormalData>(this, 0, kContext, CG_STATE_ACTIVE, 0, 100, 1, font); break;
      default: break;
    }
    if (!column) continue;
    column->SetRowCount(rows);
    column->SetCurrent(false);
    column->SetChannel(channel);
    column->SetTitleButton(1);
    // Bind needs the channel set above, and it decides the state: for an invalid channel the
    // active state given at creation becomes 0.
    column->Bind();
  }
}

void CGNgSDigitalScreen::SetCurrentColumn(int index) {
  currentColumn_ = index;
  ForEachValueColumn([](CGNgSData* c) { c->SetCurrent(false); });
  if (CGNgSData* column = GetValueColumn(index)) column->SetCurrent(true);
}

void CGNgSDigitalScreen::SetTimeSource(CGNgTime* source) {
  ForEachValueColumn([&](CGNgSData* c) { c->SetTimeSource(source); });
}

void CGNgSDigitalScreen::SetLabelKind(int kind) {
  ForEachValueColumn([&](CGNgSData* c) {
    c->SetLabelKind(kind);
    c->Bind();
  });
}

void CGNgSDigitalScreen::SetColumnWidths(int width) {
  ForEachValueColumn([&](CGNgSData* c) { c->SetWidth(width); });
}

void CGNgSDigitalScreen::SetAlarmMarksShown(bool shown) {
  ForEachValueColumn([&](CGNgSData* c) { c->SetAlarmMarksShown(shown); });
}

void CGNgSDigitalScreen::SetValuesShown(bool shown) {
  ForEachValueColumn([&](CGNgSData* c) { c->SetValuesShown(shown); });
}

void CGNgSDigitalScreen::SetStateTextsUsed(bool used) {
  ForEachValueColumn([&](CGNgSData* c) { c->SetStateTextsUsed(used); });
}

void CGNgSDigitalScreen::SetPrintColours() {
  ForEachValueColumn([](CGNgSData* c) { c->UpdatePrintColour(); });
}

void CGNgSDigitalScreen::Draw(CDC* dc) {
  if (!dc) return;
  RECT r;
  GetRectInRoot(&r);
  // The value columns paint every cell of their rows whole: the background shows only right of
  // the last column and below the last row.
  const CGSize64 content = GetContentSize();
  const CGPoint64 scroll = GetScrollPosition();
  // The edges are worked out in 64 bits and clamped into the rectangle, so the casts to int below
  // lose nothing. With `r` from 100 to 900, a content width of 500 and no scrolling, `right` is
  // 600.
  const int64_t right = std::clamp<int64_t>(int64_t{r.left} + content.cx - scroll.x, r.left, r.right);
  const int64_t bottom =
      std::clamp<int64_t>(geometry_detail::Add(geometry_detail::Sub(r.top, scroll.y), content.cy), r.top, r.bottom);
  const COLORREF back = GetBackColor();
  if (right < r.right) dc->FillSolidRect(RECT{static_cast<int>(right), r.top, r.right, r.bottom}, back);
  if (bottom < r.bottom) {
    // Stops at `right`, since the band right of the columns was filled over its whole height
    // above.
    dc->FillSolidRect(RECT{r.left, static_cast<int>(bottom), static_cast<int>(right), r.bottom}, back);
  }
}

int CGNgSDigitalScreen::GetFirstColumnWidth() const {
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) {
    if (auto* column = CGCast<CGNgSData>(c)) return static_cast<int>(column->GetWidth());
  }
  return 0;
}

// ---- The column header

CGNgSColumn::CGNgSColumn(CGCore* sheet, int id, uint32_t state, int height) : CGSkSColumn(sheet, id, state, height) {}

void CGNgSColumn::SetColumnClickHook(NgColumnClickHook hook) { g_columnClickHook = hook; }
NgColumnClickHook CGNgSColumn::GetColumnClickHook() { return g_columnClickHook; }

int CGNgSColumn::GetHeaderFontHeight() const {
  // Windows takes a negative lfHeight as a character height, so only the magnitude counts here; 0
  // falls back to the base size.
  const int h = GetTitleFont().lfHeight < 0 ? -GetTitleFont().lfHeight : GetTitleFont().lfHeight;
  return h > 0 ? h : CGGetBaseFontSize();
}

CGFont* CGNgSColumn::NominalFont() const {
  const LOGFONTW& f = GetTitleFont();
  const char16_t* face = f.lfFaceName[0] ? reinterpret_cast<const char16_t*>(f.lfFaceName) : nullptr;
  return CGGetFontByFace(face, GetHeaderFontHeight(), GetSkin().FontStyle, 0);
}

// The font chosen by the latest GetPreferredWidth call, or the nominal one before the first; value
// columns draw their screen titles with it.
CGFont* CGNgSColumn::GetFont() const { return headerFont_ ? headerFont_ : NominalFont(); }

int CGNgSColumn::GetDataKind() const {
  const CGSheet* sheet = GetSheet();
  const auto* screen = sheet ? CGCast<CGNgSDigitalScreen>(sheet->GetScreen()) : nullptr;
  return screen ? screen->GetDataKind() : 0;
}

// Tries the nominal font on the narrowest column of the kind: two lines of 100 pixels for single
// values, one line of 175 for min/max pairs, whose lowest line goes to Min and Max. If the title
// does not fit, the same face at height 10 is returned.
CGFont* CGNgSColumn::ChooseHeaderFont(CDC* dc, const CString& title) const {
  CGFont* nominal = NominalFont();
  if (!dc || title.IsEmpty()) return nominal;
  const int kind = GetDataKind();
  bool fits = true;
  if (kind == 1) {
    fits = FitsInLines(dc, RECT{0, 0, 100, kHeaderHeight}, nominal, title, 2);
  } else if (kind == kNgDataKindMinMax) {
    fits = FitsInLines(dc, RECT{0, 0, 175, kHeaderHeight}, nominal, title, 1);
  }
  if (fits) return nominal;
  const LOGFONTW& f = GetTitleFont();
  const char16_t* face = f.lfFaceName[0] ? reinterpret_cast<const char16_t*>(f.lfFaceName) : nullptr;
  return CGGetFontByFace(face, kSmallHeaderFont, GetSkin().FontStyle, 0);
}

// Besides returning the width it sets headerFont_, which GetFont hands out for all titles, so the
// last call decides. In the Normal size a single-value title gets 100 pixels when it fits in the
// nominal font or in three lines of the smaller one, and 145 otherwise; each widened column is 45
// wider than its base.
int CGNgSColumn::GetPreferredWidth(CDC* dc, const CString& title, int valueKind) {
  CGFont* font = ChooseHeaderFont(dc, title);
  headerFont_ = font;
  const bool duration = NgIsDurationKind(valueKind);
  const bool normal = CGFontSizeType::IsNormal();
  switch (GetDataKind()) {
    case 1: {
      // Fonts are compared by pointer, which relies on the font cache returning the same object
      // for the same request.
      const bool smaller = font != NominalFont();
      if (normal) {
        if (!smaller) return duration ? 125 : 100;
        const bool fits = FitsInLines(dc, RECT{0, 0, duration ? 125 : 100, kHeaderHeight}, font, title, 3);
        return fits ? (duration ? 125 : 100) : (duration ? 170 : 145);
      }
      if (!smaller || FitsInLines(dc, RECT{0, 0, duration ? 225 : 175, kHeaderHeight}, font, title, 3)) {
        return duration ? 225 : 175;
      }
      return duration ? 270 : 220;
    }
    case kNgDataKindMinMax:
      if (normal) return duration ? 225 : 175;
      return duration ? 425 : 325;
    default: return 0;
  }
}

int CGNgSColumn::CountFittingChars(CDC* dc, CGFont* font, int width, const CString& text) {
  const int length = text.GetLength();
  if (length == 0) return 0;
  if (!dc || !font) return length;
  CFont* old = dc->SelectObject(CGFont::GetFont(font));
  int fit = 0;
  // One measure of the whole text gives the extent of every prefix.
  dc->GetTextExtentExPoint(text.c_str(), length, width, &fit, nullptr, nullptr);
  dc->SelectObject(old);
  // If not even one character fits, the whole length is returned, so callers that cut lines by
  // this count always move forward. At 10 pixels a character and a width of 45 the result is 4.
  return fit >= 1 ? std::min(fit, length) : length;
}

bool CGNgSColumn::FitsInLines(CDC* dc, const RECT& r, CGFont* font, const CString& text, int lines) {
  const int width = r.right - r.left;
  // All lines but the last are cut off, then the remainder is measured; only the width of `r`
  // counts. At width 100, 25 characters of 10 pixels leave 15 after one cut, too wide for two
  // lines, and 5 after two cuts, which fit in three.
  const int taken = lines == 2 ? 1 : lines == 3 ? 2 : 0;
  CString rest = text;
  for (int i = 0; i < taken; ++i) rest = rest.Mid(CountFittingChars(dc, font, width, rest));
  return TextWidth(dc, font, rest) <= width;
}

void CGNgSColumn::DrawSkinCell(CDC* dc, const RECT& r, bool framed, int image, CGFont* font, const CString& text,
                               POINT shadow, POINT offset, COLORREF colour) {
  if (!dc) return;
  const SSkSColumnSkin& s = GetSkin();
  // Unframed calls paint text only, which lets several title lines go over a background drawn
  // once.
  if (framed) {
    dc->FillSolidRect(r, GetBackColor());
    CGSkSheet::DrawNinePatch(dc, r, s.Title, SkinState().Images(0), image);
  }
  if (text.IsEmpty()) return;
  CGDrawTextInRect(dc, r, 0, CG_ALIGN_CENTER, shadow, s.ShadowColor, font, text, 0);
  CGDrawTextInRect(dc, r, 0, CG_ALIGN_CENTER, offset, colour, font, text, 0);
}

void CGNgSColumn::DrawTitleCell(CDC* dc, const RECT& r, bool framed, int button, uint32_t state, CGFont* font,
                                const CString& text) {
  const SSkSColumnSkin& s = GetSkin();
  // A cell counts as enabled only when `state` is exactly the active state. Only a button title
  // then takes the disabled colour; a plain one keeps TextColor and changes just its image.
  const bool enabled = state == CG_STATE_ACTIVE;
  DrawSkinCell(dc, r, framed, enabled ? 0 : 1, font, text, POINT{s.ShadowOffsetX, s.ShadowOffsetY}, POINT{0, 0},
               button && !enabled ? s.DisabledTextColor : s.TextColor);
}

void CGNgSColumn::DrawPressedTitleCell(CDC* dc, const RECT& r, bool framed, int, uint32_t, CGFont* font,
                                       const CString& text) {
  const SSkSColumnSkin& s = GetSkin();
  // Text and shadow move by the pressed offset together, so their distance stays: with both
  // offsets 1, the text is at 1 and the shadow at 2.
  DrawSkinCell(dc, r, framed, 2, font, text,
               POINT{s.PressedOffsetX + s.ShadowOffsetX, s.PressedOffsetY + s.ShadowOffsetY},
               POINT{s.PressedOffsetX, s.PressedOffsetY}, s.PressedTextColor);
}

void CGNgSColumn::DrawHoverTitleCell(CDC* dc, const RECT& r, bool framed, int, uint32_t, CGFont* font,
                                     const CString& text) {
  const SSkSColumnSkin& s = GetSkin();
  DrawSkinCell(dc, r, framed, 3, font, text, POINT{s.ShadowOffsetX, s.ShadowOffsetY}, POINT{0, 0}, s.HoverTextColor);
}

void CGNgSColumn::OnLButtonUp(uint32_t flags, const CGPoint64& point) {
  CGSheetArray* pressed = pressedTitle_;
  pressedTitle_ = nullptr;
  if (pressed) CGSheetArray::SetPressArmed(false);
  CGElementGuard guard(this);
  if (!HasEffectiveState(CG_STATE_ACTIVE)) return;
  CGSheet* sheet = GetSheet();
  auto* column = CGCast<CGNgSData>(TitleGadgetAt(point));
  auto* screen = sheet ? CGCast<CGNgSDigitalScreen>(sheet->GetScreen()) : nullptr;
  if (!column || !column->IsTitleButton() || !screen) {
    if (pressed) Redraw();
    return;
  }
  // Only a release over the title that took the press changes the current column.
  if (column == pressed) screen->SetCurrentColumn(column->GetIndex());
  if (pressed) Redraw();
  // The calls before this can run other code; if the header has gone meanwhile, `sheet` is not
  // used any more. No member is read after the hook.
  if (guard.Alive() && g_columnClickHook) g_columnClickHook(sheet);
}

// ---- The view

CGSkinState<SNgSDigitalSkin>& CGNgSDigital::SkinState() {
  static CGSkinState<SNgSDigitalSkin> state;
  return state;
}

CGNgSDigital::CGNgSDigital(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height, int frameWidth,
                           int barThickness, int64_t rowCount, int rowHeight)
    : CGSkSheet(parent, id, state, x, y, width, height, frameWidth, barThickness, rowCount, rowHeight) {}

int CGNgSDigital::BuildParts(ISheetFactory& factory) {
  const int t = GetBarThickness();
  if (CGHScrollBar* bar = factory.MakeHScrollBar(this, 0, CG_STATE_ACTIVE, 0, 0, 0, 0, t); CGCheckAlloc(bar, kContext))
    bar->CreateParts(1);
  if (CGVScrollBar* bar = factory.MakeVScrollBar(this, 0, CG_STATE_ACTIVE, 0, 0, 0, 0, t); CGCheckAlloc(bar, kContext))
    bar->CreateParts(1);
  // Kept in screen_ because the setters below forward to it; each tests it for null first.
  screen_ = factory.MakeScreen(this, 0, CG_STATE_ACTIVE);
  CGCheckAlloc(screen_, kContext);
  CGCheckAlloc(factory.MakeColumn(this, 0, CG_STATE_ACTIVE, kHeaderHeight), kContext);
  CGCheckAlloc(
      factory.MakeTimeLine(this, 0, CG_STATE_ACTIVE, 0, GetDigitalTimeColumnWidth(), 1, CGGetBaseFontSize(), nullptr),
      kContext);
  return 1;
}

CGNgSTimeLine* CGNgSDigital::GetTimeLine() const { return CGCast<CGNgSTimeLine>(GetRowTitleGadget()); }
CGNgSColumn* CGNgSDigital::GetColumnHeader() const { return CGCast<CGNgSColumn>(GetColumnTitleBar()); }

void CGNgSDigital::SetChannels(int count, CGNgChannel* const* channels) {
  if (CGNgSTimeLine* line = GetTimeLine()) line->SetChannels(count, channels);
  if (screen_) {
    screen_->SetChannels(count, channels);
    // Columns made now read the rows of the time source already set.
    screen_->SetTimeSource(timeSource_);
  }
}

void CGNgSDigital::SetTimeSource(CGNgTime* source) {
  // Stored even while there is no scroll area, so that columns made later get it.
  timeSource_ = source;
  if (CGNgSTimeLine* line = GetTimeLine()) line->SetTimeSource(source);
  if (screen_) screen_->SetTimeSource(source);
}

void CGNgSDigital::SetMarkSource(CGNgSMark* source) {
  if (CGNgSTimeLine* line = GetTimeLine()) line->SetMarkSource(source);
}

void CGNgSDigital::SetCurrentColumn(int index) {
  if (screen_) screen_->SetCurrentColumn(index);
}

int CGNgSDigital::GetCurrentColumn() const { return screen_ ? screen_->GetCurrentColumn() : -1; }

void CGNgSDigital::SetLabelKind(int kind) {
  if (screen_) screen_->SetLabelKind(kind);
}

void CGNgSDigital::SetAlarmMarksShown(bool shown) {
  if (screen_) screen_->SetAlarmMarksShown(shown);
}

void CGNgSDigital::SetValuesShown(bool shown) {
  if (screen_) screen_->SetValuesShown(shown);
}

void CGNgSDigital::SetPrintColours() {
  if (screen_) screen_->SetPrintColours();
}

void CGNgSDigital::KeepSelection(bool keep) {
  int64_t start = -1, end = -1;
  if (keep) GetSelection(&start, &end);
  SetSelection(start, end);
}

void CGNgSDigital::GetSelectionTimes(SPreciseTime& start, SPreciseTime& end) const {
  if (!timeSource_) return;
  int64_t first, last;
  GetSelection(&first, &last);
  start = timeSource_->GetTimeAt(first);
  end = timeSource_->GetTimeAt(last);
}

void CGNgSDigital::SetSelectionByTimes(const SPreciseTime& start, const SPreciseTime& end) {
  if (!timeSource_) return;
  // Counterpart of GetSelectionTimes: a selection held as times can be found again after the row
  // indexes have changed, because the times are looked up in the present source.
  SetSelection(timeSource_->GetIndexOf(start), timeSource_->GetIndexOf(end));
}

void CGNgSDigital::ScrollToTime(const SPreciseTime& time) {
  if (!timeSource_) return;
  const int64_t row = timeSource_->GetIndexOf(time);
  int64_t start, end;
  GetSelection(&start, &end);
  // A time without a row gives -1 and does not scroll; nor does the row that already ends the
  // selection.
  if (row != -1 && row != end) ScrollRowToCentre(row);
}

void CGNgSDigital::SetPrintRows(int64_t first, int64_t last) {
  printFirst_ = first;
  printLast_ = last;
}

void CGNgSDigital::GetPrintRows(int64_t& first, int64_t& last) const {
  first = printFirst_;
  last = printLast_;
}

void CGNgSDigital::GetPrintRowRange(int64_t* first, int64_t* last) const {
  const int64_t n = std::max(1, GetPrintRowInterval());
  int64_t f = printFirst_;
  int64_t l = printLast_;
  // The last row is aligned to the interval from the first as given, and only then is the
  // first raised to row 0: (-5, 20) prints 0..20 every row and 0..19 every second row.
  if (l >= f) {
    // In unsigned arithmetic: the distance between any two rows fits, and the aligned last row
    // lies between them.
    uint64_t span = static_cast<uint64_t>(l) - static_cast<uint64_t>(f);
    // For rows 3 to 12 with interval 4 the distance 9 shrinks to 8, so the last row is 11 and rows
    // 3, 7 and 11 are the ones on the grid.
    span -= span % static_cast<uint64_t>(n);
    l = static_cast<int64_t>(static_cast<uint64_t>(f) + span);
  }
  // Rows wholly below 0 give an empty range: -10 to -3 with interval 1 becomes first 0, last -3.
  f = std::max<int64_t>(f, 0);
  *first = f;
  *last = l;
}

void CGNgSDigital::Draw(CDC* dc) {
  if (!dc) return;
  RECT r;
  GetRectInRoot(&r);
  const SNgSDigitalSkin& s = GetSkin();
  const int f = static_cast<int32_t>(GetFrameStyle() & 0xFFFF);
  // The scroll area paints its own rectangle: the background goes only around it (a fill of
  // the whole view is a large part of a screenful).
  RECT area{};
  if (screen_ && CGHasState(screen_, CG_STATE_VISIBLE)) screen_->GetRectInRoot(&area);
  if (IsRectEmpty(area)) {
    CGFillRectWithBorders(dc, r, f, s.backColour, s.frameColour, s.frameColour, s.frameColour, s.frameColour);
    return;
  }
  CGDrawBorders(dc, r, f, s.frameColour, s.frameColour, s.frameColour, s.frameColour);
  RECT inner = r;
  InflateRect(&inner, -f, -f);
  // The top and bottom bands run the full width, the side bands only beside the scroll area, so no
  // pixel is filled twice. A band without extent, where the area touches the frame, is skipped.
  const RECT bands[4] = {{inner.left, inner.top, inner.right, area.top},
                         {inner.left, area.bottom, inner.right, inner.bottom},
                         {inner.left, area.top, area.left, area.bottom},
                         {area.right, area.top, inner.right, area.bottom}};
  for (const RECT& band : bands) {
    if (band.right > band.left && band.bottom > band.top) dc->FillSolidRect(band, s.backColour);
  }
}

void CGNgSDigital::Layout() {
  // The time column gets its width first, so that the base layout arranges the parts around the
  // fitted width.
  if (CGNgSTimeLine* line = GetTimeLine()) line->FitWidth();
  CGSkSheet::Layout();
}

void CGNgSDigital::OnKeyDown(uint32_t key, uint32_t repeat, uint32_t flags) {
  CGScrollBar* bar = nullptr;
  int64_t delta = 0;
  switch (key) {
    case VK_PRIOR:
    case VK_NEXT:
      bar = GetVScrollBar();
      if (bar) delta = key == VK_NEXT ? bar->GetPage() : -bar->GetPage();
      break;
    case VK_UP:
      bar = GetVScrollBar();
      delta = -GetRowHeight();
      break;
    case VK_DOWN:
      bar = GetVScrollBar();
      delta = GetRowHeight();
      break;
    case VK_LEFT:
    case VK_RIGHT: {
      bar = GetHScrollBar();
      // Without a value column the step is 0, so the bar stays where it is and the key has no
      // effect.
      const int64_t w = screen_ ? screen_->GetFirstColumnWidth() : 0;
      delta = key == VK_RIGHT ? w : -w;
      break;
    }
    default: return;
  }
  if (!bar || !CGHasState(bar, CG_STATE_VISIBLE)) return;
  const int64_t before = bar->GetPosition();
  // Saturated: near the end of a sheet of 2^63 rows the bar clamps what the sum would exceed.
  int64_t target;
  if (__builtin_add_overflow(before, delta, &target)) target = delta > 0 ? INT64_MAX : INT64_MIN;
  bar->SetValue(target);
  // SetValue may clamp, so only a real move redraws the bar and runs its action; a key held at the
  // end of the sheet causes no repaint here.
  if (bar->GetPosition() == before) return;
  bar->RedrawBar();
  bar->OnAction();
}

void CGNgSDigital::PrintDraw(CDC* dc, CPrintInfo* info) {
  CGSkSheet::PrintDraw(dc, info);
  SetPrintColours();
}

}  // namespace ost

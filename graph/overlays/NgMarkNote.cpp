/*
 * Lays out, draws, prints and edits notes pinned to times on the graph: a small icon when closed,
 * a balloon with title and wrapped text when open. The layer picks the notes whose time lies in
 * the axis range and finds the one under the pointer; each note works out its own place from its
 * record, the axis and the layer's origin. Mouse handlers write side, height and open state
 * straight into the record and then ask for a new layout. Layout must run before drawing, since it
 * measures the balloon, and printing measures again into the same height field. Skins, colours,
 * balloon width and callbacks are shared by all notes.
 */
#include "graph/overlays/NgMarkNote.h"

#include <algorithm>
#include <cmath>

#include "graph/engine/NgTAxisIF.h"
#include "graph/overlays/OverlaySupport.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/GdiPlus.h"
#include "ui/framework/Draw.h"
#include "ui/framework/DrawScopes.h"
#include "ui/framework/FontSizeType.h"
#include "ui/framework/FrameworkText.h"
#include "ui/framework/ResourceCaches.h"

namespace ost {

namespace {

// Entries 0 and 1 are the close icon and its mask, 2 and 3 its drawn width and height; 4 and 5 are
// the closed note's icon and mask, 6 and 7 its size.
SNgMarkNoteSkin g_skin[2] = {};
// As DrawFrame receives them on screen: gradient top, gradient bottom, outline, each as ARGB.
SNgMarkNoteColours g_colours[2] = {{0xFF3A3A3A, 0xFF202020, 0xFF808080}, {0xFF3A3A3A, 0xFF202020, 0xFF808080}};
int g_balloonWidth = 100;
// g_changed runs when the mouse button is released on a note, g_edited after an in-place edit has
// ended; either may be null.
NgMarkNoteCallback g_changed = nullptr;
NgMarkNoteCallback g_edited = nullptr;

int TitleRowHeight() { return CGFontSizeType::IsLarge() ? 32 : 16; }

// A fixed field read up to its first NUL, never past its end.
CString FieldText(const char16_t* field, size_t units) {
  size_t n = 0;
  while (n < units && field[n] != 0) ++n;
  return CString(field, static_cast<int>(n));
}

// Copies at most `keep` units and clears the rest of the field, so no tail of a longer old text
// survives. The last unit stays NUL in every case: a field of 10 units with keep 5 and a text of 8
// receives 5 units and 5 NULs.
void PutField(char16_t* field, size_t units, const CString& text, int keep) {
  const int n = std::min({text.GetLength(), keep, static_cast<int>(units) - 1});
  std::copy_n(text.c_str(), n, field);
  std::fill(field + n, field + units, u'\0');
}

// Besides the combining mark blocks this takes in the zero width joiner (200D) and the variation
// selectors (FE00-FE0F), so a line break never separates them from the character before.
bool IsCombining(char32_t c) {
  return (c >= 0x0300 && c <= 0x036F) || (c >= 0x1AB0 && c <= 0x1AFF) || (c >= 0x1DC0 && c <= 0x1DFF) ||
         (c >= 0x20D0 && c <= 0x20FF) || (c >= 0xFE20 && c <= 0xFE2F) || c == 0x200D || (c >= 0xFE00 && c <= 0xFE0F);
}

// The code point at i and its length in units (a lone surrogate counts as one).
char32_t CodePointAt(const char16_t* s, int n, int i, int* units) {
  const char16_t c = s[i];
  if (c >= 0xD800 && c <= 0xDBFF && i + 1 < n && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
    *units = 2;
    // Each surrogate carries ten bits: D83D DE00 gives 10000 + (3D << 10) + 200 = 1F600, all in
    // hex.
    return 0x10000 + ((static_cast<char32_t>(c) - 0xD800) << 10) + (s[i + 1] - 0xDC00);
  }
  *units = 1;
  return c;
}

// The end of the character (a code point and the combining marks after it) that starts at i.
int CharacterEnd(const char16_t* s, int n, int i) {
  int units = 1;
  CodePointAt(s, n, i, &units);
  int end = i + units;
  while (end < n) {
    const char32_t next = CodePointAt(s, n, end, &units);
    if (!IsCombining(next)) break;
    end += units;
  }
  return end;
}

// Without a device context every text measures 0, so wrapping then breaks at line feeds alone.
int TextWidth(CDC* dc, const char16_t* s, int n) {
  return dc && n > 0 ? dc->GetTextExtentPoint32(s, n).cx : 0;
}

gdiplus::Color Argb(uint32_t v) { return gdiplus::Color::FromArgb(v); }

}  // namespace

// ---- CGNgMarkNoteManager

CGNgMarkNoteManager::CGNgMarkNoteManager(CGCore* parent, int id, uint32_t state, int x, int y, int width,
                                         int height)
    : CGGroup(parent, id, state, x, y, width, height, 0, 1, 0x25E5E5E) {}

// Notes keep their vertical position relative to the layer, so this origin is what turns it into
// root coordinates, on screen or on the page.
POINT CGNgMarkNoteManager::OriginInRoot(bool print) const {
  RECT r;
  if (print)
    GetPrintRectInRoot(&r);
  else
    GetRectInRoot(&r);
  return POINT{r.left, r.top};
}

// Marks each note as shown or not before the group lays out its children. Both ends of the axis
// range count as inside; without an axis or a record a note is not shown, and `from` and `to` are
// then not looked at.
void CGNgMarkNoteManager::Layout() {
  SPreciseTime from, to;
  if (axis_) axis_->GetVisibleRange(from, to);
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) {
    auto* note = CGCast<CGNgMarkNote>(c);
    if (!note) continue;
    const SMarkNoteRecord* r = note->GetRecord();
    const bool shown = axis_ && r && !PreciseTimeLess(r->time, from) && !PreciseTimeGreater(r->time, to);
    note->SetState(shown ? CG_STATE_ACTIVE : CG_STATE_VISIBLE);
  }
  CGGroup::Layout();
}

// Remembers the note found in hit_, which the notes' own HitTest reads afterwards, so the layer
// has to be tested first. The first match in child order wins. hit_ is cleared at the start, so a
// miss leaves no old note behind.
bool CGNgMarkNoteManager::HitTest(const CGPoint64& point, uint32_t bits) const {
  hit_ = nullptr;
  if ((GetState() & bits) != bits) return false;
  // The point in root coordinates: the layer's parent coordinates moved by the layer's offset.
  const POINT origin = OriginInRoot(false);
  const POINT p{static_cast<int>(point.x - Rect().left + origin.x), static_cast<int>(point.y - Rect().top + origin.y)};
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) {
    auto* note = CGCast<CGNgMarkNote>(c);
    if (!note || !(note->GetState() & CG_STATE_VISIBLE)) continue;
    RECT b;
    int x0 = 0;
    if (!note->GetWindowRect(&b) || !note->GetTimeX(&x0)) continue;
    const int ym = (b.top + b.bottom) / 2;
    const RECT handle = note->HandleBox(x0, ym);
    // The handle sits on the time itself, beside an open balloon and outside its box, so it needs
    // its own test. A closed note has no handle.
    if (PtInRect(b, p) || (note->IsOpen() && PtInRect(handle, p))) {
      hit_ = note;
      return true;
    }
  }
  return false;
}

void CGNgMarkNoteManager::SetBackColor(COLORREF color) {
  CGGroup::SetBackColor(color);
  int i = 0;
  for (CGCore* c = GetFirstChild(); c && i < count_; c = c->GetNextSibling(), ++i)
    if (auto* note = CGCast<CGNgMarkNote>(c)) note->SetBackColor(color);
}

// Takes a disposed note from the stock if there is one, otherwise creates one. The setters below
// run in both cases, so that a reused note takes on the current colour, record and skin. When
// allocation fails the result is null and the count stays as it was.
CGNgMarkNote* CGNgMarkNoteManager::AddMarkNote(SMarkNoteRecord* record, int autoPlace) {
  auto* note = static_cast<CGNgMarkNote*>(CGTakeFromStock(&CGNgMarkNote::kClassDesc, this));
  if (!note) {
    note = CGNew<CGNgMarkNote>(this, 0, 3, 0, 0, 0, 0);
    if (!CGCheckAlloc(note, u" (mark notes)")) return nullptr;
  }
  note->SetBackColor(GetOwnBackColor());
  note->SetRecord(record);
  note->SetState(CG_STATE_ACTIVE);
  note->SetAutoPlace(autoPlace);
  note->SetSkinVariant(skinVariant_);
  ++count_;
  return note;
}

// Null records are skipped, yet autoPlace keeps the index of the record: for records A, null, B
// the flag of B is autoPlace[2]. The layer can therefore hold fewer notes than `count`. A null
// array of records just empties it.
void CGNgMarkNoteManager::SetMarkNotes(int count, SMarkNoteRecord* const* records, const int32_t* autoPlace) {
  // Cleared before the children go, or hit_ would point to a note that is no longer in the layer.
  hit_ = nullptr;
  DeleteChildren();
  count_ = 0;
  for (int i = 0; records && i < count; ++i)
    if (records[i]) AddMarkNote(records[i], autoPlace ? autoPlace[i] : 0);
}

void CGNgMarkNoteManager::SetSkinVariant(int variant) {
  skinVariant_ = variant;
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling())
    if (auto* note = CGCast<CGNgMarkNote>(c)) note->SetSkinVariant(variant);
}

// Null and notes of another parent are ignored, which keeps count_ in step with this layer's
// children and lets the callers pass on a failed lookup.
void CGNgMarkNoteManager::RemoveNote(CGNgMarkNote* note) {
  if (!note || note->GetParent() != this) return;
  if (hit_ == note) hit_ = nullptr;
  note->Dispose();
  --count_;
}

void CGNgMarkNoteManager::RemoveNoteById(int id) { RemoveNote(CGCast<CGNgMarkNote>(FindChildById(id))); }

void CGNgMarkNoteManager::RemoveNotesInRange(const SPreciseTime& start, const SPreciseTime& end) {
  for (CGCore* c = GetFirstChild(); c;) {
    // Fetched before the removal, because a disposed note can no longer be relied on to lead to
    // its sibling. Notes exactly at `start` or `end` are removed too.
    CGCore* next = c->GetNextSibling();
    auto* note = CGCast<CGNgMarkNote>(c);
    const SMarkNoteRecord* r = note ? note->GetRecord() : nullptr;
    if (r && !PreciseTimeLess(r->time, start) && !PreciseTimeGreater(r->time, end)) RemoveNote(note);
    c = next;
  }
}

void CGNgMarkNoteManager::ScalePrintLayoutAll(int scale) {
  // At least 1, since the notes multiply their gaps, margins and widths by it on paper.
  printScale_ = std::max(1, scale);
  ScalePrintLayout(scale);
}

void CGNgMarkNoteManager::PrintPaint(CDC* dc, CPrintInfo* info) {
  if (!dc || !axis_ || !(GetEffectiveState() & CG_STATE_VISIBLE)) return;
  RECT visible;
  GetVisiblePrintRect(&visible);
  if (IsRectEmpty(visible)) return;
  SPreciseTime from, to;
  axis_->GetPrintRange(from, to);
  // Runs from the last child to the first, so the first child is painted last and lies on top; it
  // is also the one HitTest finds first.
  for (CGCore* c = GetLastChild(); c; c = c->GetPrevSibling()) {
    auto* note = CGCast<CGNgMarkNote>(c);
    const SMarkNoteRecord* r = note ? note->GetRecord() : nullptr;
    if (!r || !(note->GetState() & CG_STATE_VISIBLE)) continue;
    if (PreciseTimeLess(r->time, from) || PreciseTimeGreater(r->time, to)) continue;
    note->PrintDraw(dc, info);
  }
}

// ---- CGNgMarkNote

CGNgMarkNote::CGNgMarkNote(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height)
    : CGPrimitive(parent, id, state, x, y, width, height) {
  font_ = CGMakeFontRecord(nullptr, CGGetBaseFontSize(), 0, 0);
}

void CGNgMarkNote::SetSkin(const SNgMarkNoteSkin& first, const SNgMarkNoteSkin& second) {
  g_skin[0] = first;
  g_skin[1] = second;
}
void CGNgMarkNote::SetBalloonColors(const SNgMarkNoteColours& first, const SNgMarkNoteColours& second) {
  g_colours[0] = first;
  g_colours[1] = second;
}
// The lower limit keeps the wrap width, which is 10 less than the balloon, at 10 or more.
void CGNgMarkNote::SetBalloonWidth(int width) { g_balloonWidth = std::max(20, width); }
int CGNgMarkNote::GetBalloonWidth() { return g_balloonWidth; }
void CGNgMarkNote::SetCallbacks(NgMarkNoteCallback changed, NgMarkNoteCallback edited) {
  g_changed = changed;
  g_edited = edited;
}
void CGNgMarkNote::ResetClassSettingsForTest() {
  g_skin[0] = g_skin[1] = SNgMarkNoteSkin{};
  g_colours[0] = g_colours[1] = SNgMarkNoteColours{0xFF3A3A3A, 0xFF202020, 0xFF808080};
  g_balloonWidth = 100;
  g_changed = g_edited = nullptr;
}

// Any nonzero variant takes the first entry and 0 takes the second; Colours() follows the same
// rule.
const SNgMarkNoteSkin& CGNgMarkNote::Skin() const { return g_skin[skinVariant_ ? 0 : 1]; }
const SNgMarkNoteColours& CGNgMarkNote::Colours() const { return g_colours[skinVariant_ ? 0 : 1]; }

// Lets go of the record without freeing it. The edit target is reset as well, so a late
// SetEditText or EndEdit on this note does nothing.
void CGNgMarkNote::Dispose() {
  record_ = nullptr;
  editTarget_ = 0;
  lines_.clear();
  CGPrimitive::Dispose();
}

void CGNgMarkNote::SetBackColor(COLORREF color) {
  backColour_ = color;
  textColour_ = ContrastTextColor(color);
}

// Takes over the font except for its height, which stays at the framework's base size.
void CGNgMarkNote::SetLogFont(const LOGFONTW& logFont) {
  font_ = logFont;
  font_.lfHeight = CGGetBaseFontSize();
}

CGFont* CGNgMarkNote::Font() const { return CGGetFontIndirect(font_); }

int CGNgMarkNote::FontHeight(CDC* dc) const {
  if (!dc) return std::abs(font_.lfHeight);
  draw::Selection<CFont> selection(dc, CGFont::GetFont(Font()));
  return std::max<int>(1, dc->GetTextExtentPoint32(u"Ag", 2).cy);
}

// False, with *x untouched, when there is no axis or record or when the time maps outside the
// axis; both edges count as inside. The comparison is done in 64 bits, before the value is
// narrowed to int.
bool CGNgMarkNote::GetTimeX(int* x) const {
  CGNgMarkNoteManager* layer = Layer();
  INgTAxis* axis = layer ? layer->GetTimeAxis() : nullptr;
  if (!axis || !record_) return false;
  RECT axisRect;
  axis->GetRectInRoot(&axisRect);
  const int64_t t = axis->PreciseTimeToRootX(record_->time);
  if (t < axisRect.left || t > axisRect.right) return false;
  *x = static_cast<int>(t);
  return true;
}

// Rect() mixes two origins: its x values are offsets from the time's x, its y values are relative
// to the layer. With the time at x = 300, a balloon stored at 20..120 stands at 320..420 and
// follows the axis when it scrolls.
bool CGNgMarkNote::GetWindowRect(RECT* out) const {
  int x0 = 0;
  CGNgMarkNoteManager* layer = Layer();
  if (!layer || !GetTimeX(&x0)) return false;
  const POINT origin = layer->OriginInRoot(false);
  const CGRect64& r = Rect();
  *out = RECT{static_cast<int>(r.left + x0), static_cast<int>(r.top + origin.y), static_cast<int>(r.right + x0),
              static_cast<int>(r.bottom + origin.y)};
  return true;
}

POINT CGNgMarkNote::ToRoot(const CGPoint64& point) const {
  CGNgMarkNoteManager* layer = Layer();
  const POINT origin = layer ? layer->OriginInRoot(false) : POINT{0, 0};
  return POINT{static_cast<int>(point.x + origin.x), static_cast<int>(point.y + origin.y)};
}

// PtInRect leaves out the right and bottom edges, so the box covers ym - 4 to ym + 4 and is
// centred on the pointer line.
RECT CGNgMarkNote::HandleBox(int x0, int ym) const { return RECT{x0 - 5, ym - 4, x0 + 5, ym + 5}; }

// Splits the text into lines for the font selected in dc. Empty paragraphs give empty lines, but a
// line feed at the very end adds none: "a\n\nb" gives three lines, "a\n" one. An empty text gives
// no lines at all.
std::vector<CString> CGNgMarkNote::WrapText(CDC* dc, const CString& text, int width) {
  std::vector<CString> lines;
  const char16_t* s = text.c_str();
  const int n = text.GetLength();
  int start = 0;
  while (start < n) {
    // A line feed ends a paragraph; each paragraph wraps on its own.
    int stop = start;
    while (stop < n && s[stop] != u'\n') ++stop;
    int paragraphEnd = stop;
    // Drops the carriage return of a CR LF pair, so it is neither measured nor drawn.
    if (paragraphEnd > start && s[paragraphEnd - 1] == u'\r') --paragraphEnd;
    int from = start;
    if (from == paragraphEnd) lines.emplace_back();
    while (from < paragraphEnd) {
      if (TextWidth(dc, s + from, paragraphEnd - from) < width) {
        lines.emplace_back(s + from, paragraphEnd - from);
        break;
      }
      // Cutting at whole characters keeps surrogate pairs and combining marks together, and the
      // forced first character makes the loop advance even when the width is smaller than one
      // character. The character that reaches the width still belongs to the line: at 8 pixels
      // each and a width of 90, twelve go on a line.
      int cut = CharacterEnd(s, paragraphEnd, from);  // at least one character a line
      while (cut < paragraphEnd && TextWidth(dc, s + from, cut - from) < width) cut = CharacterEnd(s, paragraphEnd, cut);
      lines.emplace_back(s + from, cut - from);
      from = cut;
    }
    start = stop + 1;
  }
  return lines;
}

// Fills lines_ and balloonHeight_ for the screen. An empty comment still counts as one line, and
// the extra 1.8 lines leave room for the title row: a font height of 13 and three lines give
// trunc(13 * 4.8) = 62.
void CGNgMarkNote::MeasureBalloon(CDC* dc) {
  const CString text = record_ ? FieldText(record_->comment, kNoteCommentUnits) : CString();
  {
    draw::Selection<CFont> selection(dc, dc ? CGFont::GetFont(Font()) : nullptr);
    // The 10 pixels are the margins, 5 on either side; Draw starts the text 5 pixels in.
    lines_ = WrapText(dc, text, g_balloonWidth - 10);
  }
  const size_t lineCount = std::max<size_t>(1, lines_.size());
  balloonHeight_ = static_cast<int>(std::trunc(FontHeight(dc) * (static_cast<double>(lineCount) + 1.8)));
}

// Places the note relative to its time and the layer. A vertical position of 1 is the top of the
// layer and 0 the bottom, and the box is centred on it: position 0.25 in a layer 200 high puts the
// centre at 150, so a balloon 60 high starts at 120.
void CGNgMarkNote::Layout() {
  CGNgMarkNoteManager* layer = Layer();
  if (!layer || !record_) return;
  const double height = static_cast<double>(layer->GetHeight());
  double v = record_->verticalPosition;
  if (!std::isfinite(v)) v = 0.5;  // the record stays as it is
  v = std::clamp(v, 0.0, 1.0);
  if (!IsOpen()) {
    const int w = Skin()[6], h = Skin()[7];
    const int y = static_cast<int>(std::floor((1 - v) * height)) - h / 2;
    SetPosSize(-w / 2, y, w, h);
    autoPlace_ = 0;
    return;
  }
  CDC* dc = CGGetBackDC(this);
  MeasureBalloon(dc);
  const int w = g_balloonWidth;
  const int h = balloonHeight_;
  const int top = static_cast<int>(std::trunc(height * (1 - v))) - h / 2;
  // Side 1 stands to the right of the time, any other value to the left, both with a gap of 20: a
  // balloon 100 wide covers 20..120 or -120..-20.
  auto place = [&](int side) { SetPosSize(side == 1 ? 20 : -w - 20, top, w, h); };
  place(record_->side);
  // Runs once per request. If the balloon sticks out of the layer the other side is tried, and the
  // record changes only when the balloon fits there; otherwise it returns to its recorded side. A
  // note whose time is off the axis counts as fitting.
  if (autoPlace_) {
    autoPlace_ = 0;
    auto fits = [&]() {
      RECT b, l;
      if (!GetWindowRect(&b)) return true;
      layer->GetRectInRoot(&l);
      return b.left >= l.left && b.right <= l.right;
    };
    if (!fits()) {
      const int other = record_->side == 1 ? 0 : 1;
      place(other);
      if (fits())
        record_->side = other;
      else
        place(record_->side);
    }
  }
}

// Clips to the whole layer, because the pointer and the handle are drawn outside the note's own
// box.
void CGNgMarkNote::GetVisibleRect(RECT* out) const {
  if (CGNgMarkNoteManager* layer = Layer())
    layer->GetVisibleRect(out);
  else
    CGPrimitive::GetVisibleRect(out);
}

void CGNgMarkNote::GetVisiblePrintRect(RECT* out) const {
  if (CGNgMarkNoteManager* layer = Layer())
    layer->GetVisiblePrintRect(out);
  else
    CGPrimitive::GetVisiblePrintRect(out);
}

// Relies on the layer's last HitTest instead of the point, so exactly the note the layer chose
// reports a hit.
bool CGNgMarkNote::HitTest(const CGPoint64& point, uint32_t bits) const {
  CGNgMarkNoteManager* layer = Layer();
  return layer && layer->hit_ == this && (GetState() & bits) == bits;
}

// Adds two figures: the closed rounded outline and, apart from it, the line under the title. The
// corner diameter is limited by the box, so a radius of 4 gives 8, but only 6 in a box 6 high.
void CGNgMarkNote::AddBalloonPath(gdiplus::GraphicsPath* path, double x, double y, double width, double height,
                                  double radius, double scale, double titleHeight) {
  const double d = std::min({2 * radius, width, height});
  const double e = d == 20 ? 21 : d;
  const float fx = static_cast<float>(x), fy = static_cast<float>(y);
  path->StartFigure();
  path->AddArc(fx, fy, static_cast<float>(d), static_cast<float>(d), 180, 90);
  path->AddArc(static_cast<float>(x + width - 1 - e), fy, static_cast<float>(e), static_cast<float>(e), 270, 90);
  path->AddArc(static_cast<float>(x + width - 1 - e), static_cast<float>(y + height - 1 - e), static_cast<float>(e),
               static_cast<float>(e), 0, 90);
  path->AddArc(fx, static_cast<float>(y + height - 1 - e), static_cast<float>(e), static_cast<float>(e), 90, 90);
  path->CloseFigure();
  path->StartFigure();
  const float lineY = static_cast<float>(y + titleHeight + 2);
  path->AddLine(static_cast<float>(x + 4 * scale), lineY, static_cast<float>(x + width - 5 * scale), lineY);
}

// Each ring after the first moves inward in two steps, first in x and then in y, drawing after
// each, so that no gaps show between the rings at the corners. The fill comes last and covers the
// full box; with an alpha of 0, as in printing, it leaves the rings and the page as they are.
void CGNgMarkNote::DrawFrame(CDC* dc, const RECT& b, int rings, uint32_t outline, uint32_t top, uint32_t bottom,
                             double radius, double scale, double titleHeight) const {
  gdiplus::Graphics g(dc);
  gdiplus::Pen pen(Argb(outline), 1.0f);
  double x = b.left, y = b.top, w = b.right - b.left, h = b.bottom - b.top;
  for (int ring = 0; ring < rings && w > 0 && h > 0; ++ring) {
    if (ring > 0) {
      x += 1, w -= 2;
      gdiplus::GraphicsPath path;
      AddBalloonPath(&path, x, y, w, h, radius, scale, titleHeight);
      g.DrawPath(&pen, &path);
      y += 1, h -= 2;
    }
    gdiplus::GraphicsPath path;
    AddBalloonPath(&path, x, y, w, h, radius, scale, titleHeight);
    g.DrawPath(&pen, &path);
  }
  gdiplus::GraphicsPath path;
  AddBalloonPath(&path, b.left, b.top, b.right - b.left, b.bottom - b.top, radius, scale, titleHeight);
  gdiplus::LinearGradientBrush brush(gdiplus::RectF{static_cast<float>(b.left), static_cast<float>(b.top),
                                                    static_cast<float>(std::max(1L, static_cast<long>(b.right - b.left))),
                                                    static_cast<float>(std::max(1L, static_cast<long>(b.bottom - b.top)))},
                                     Argb(top), Argb(bottom), gdiplus::LinearGradientModeVertical);
  g.FillPath(&brush, &path);
}

void CGNgMarkNote::Draw(CDC* dc) {
  if (!dc || !record_) return;
  // Measures again on each draw, since the text may have been edited and PrintDraw overwrites
  // balloonHeight_.
  Layout();
  RECT b;
  int x0 = 0;
  if (!GetWindowRect(&b) || !GetTimeX(&x0)) return;
  if (!IsOpen()) {
    const CGBitmap* icon = CGGetBitmap(Skin()[4]);
    const CGBitmap* mask = CGGetBitmap(Skin()[5]);
    if (CGBitmap::GetBitmap(icon))
      CGStretchMaskedBitmap(dc, CGBitmap::GetBitmap(icon), CGBitmap::GetBitmap(mask),
                            RECT{0, 0, CGBitmap::GetWidth(icon), CGBitmap::GetHeight(icon)}, b);
    return;
  }
  const COLORREF c = textColour_;
  const int ym = (b.top + b.bottom) / 2;
  const SNgMarkNoteColours& colours = Colours();
  const int rowHeight = TitleRowHeight();
  DrawFrame(dc, b, 1, colours[2], colours[0], colours[1], 4, 1, CGGetBaseFontSize());
  CGFont* font = Font();
  const CString title = FieldText(record_->title, kNoteTitleUnits);
  // Ends before the close icon. titleRect_ and textRect_ are kept in root coordinates, because a
  // double click uses them to decide which text to edit and where to open the editor.
  titleRect_ = RECT{b.left + 5, b.top, b.right - Skin()[2] - 5, b.top + rowHeight};
  {
    draw::Selection<CFont> selection(dc, CGFont::GetFont(font));
    const SIZE extent = dc->GetTextExtent(title);
    RECT row = titleRect_;
    // Narrows a copy of the row when the title is too long, leaving titleRect_ as it was. A text
    // height of 16 at base size 12 takes off 8 pixels.
    if (extent.cx > row.right - row.left) row.right -= extent.cy * 6 / std::max(1, CGGetBaseFontSize());
    CGDrawTextWithEllipsis(dc, row, c, font, title);
    const int lineHeight = FontHeight(dc);
    textRect_ = RECT{b.left + 5, titleRect_.bottom, b.right, b.bottom};
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    const COLORREF oldColour = dc->SetTextColor(c);
    int y = titleRect_.bottom;
    for (const CString& line : lines_) {
      dc->TextOut(b.left + 5, y, line);
      y += lineHeight;
    }
    dc->SetTextColor(oldColour);
    dc->SetBkMode(oldMode);
  }
  // The pointer to the time line.
  const int sign = record_->side == 1 ? 1 : -1;
  {
    CPen pen(PS_SOLID, 1, c);
    draw::Selection<CPen> selection(dc, &pen);
    // Starts at the edge of the handle and ends at the near side of the balloon: with the time at
    // 200 and side 1, from 205 to 220.
    dc->MoveTo(x0 + 5 * sign, ym);
    dc->LineTo(sign == 1 ? b.left : b.right, ym);
  }
  const POINT triangle[3] = {{x0 + 5 * sign, ym}, {x0 + 8 * sign, ym + 3}, {x0 + 8 * sign, ym - 3}};
  CGDrawFilledPolygon(dc, 3, triangle, c, c);
  // The side handle with its two arrows.
  CGFillRect3D(dc, HandleBox(x0, ym), 1, backColour_, c, c);
  const POINT left[3] = {{x0 - 3, ym}, {x0 - 1, ym - 2}, {x0 - 1, ym + 2}};
  const POINT right[3] = {{x0 + 3, ym}, {x0 + 1, ym - 2}, {x0 + 1, ym + 2}};
  CGDrawFilledPolygon(dc, 3, left, c, c);
  CGDrawFilledPolygon(dc, 3, right, c, c);
  // The close icon.
  const CGBitmap* close = CGGetBitmap(Skin()[0]);
  if (CGBitmap::GetBitmap(close)) {
    const int w = Skin()[2], h = Skin()[3];
    CGStretchMaskedBitmap(dc, CGBitmap::GetBitmap(close), CGBitmap::GetBitmap(CGGetBitmap(Skin()[1])),
                          RECT{0, 0, CGBitmap::GetWidth(close), CGBitmap::GetHeight(close)},
                          RECT{b.right - w - 5, b.top + 3, b.right - 5, b.top + 3 + h});
  }
}

// Computes the page rectangle of an open note from printWidth_ and balloonHeight_, so PrintDraw
// must set both first. False for a closed note or a time outside the printed axis.
bool CGNgMarkNote::GetPrintBalloon(RECT* out, int* x0) const {
  CGNgMarkNoteManager* layer = Layer();
  INgTAxis* axis = layer ? layer->GetTimeAxis() : nullptr;
  if (!axis || !record_ || !IsOpen()) return false;
  RECT axisPage;
  axis->GetPrintRectInRoot(&axisPage);
  const int64_t t = axis->PreciseTimeToPagePrintX(record_->time);
  if (t < axisPage.left || t > axisPage.right) return false;
  const int s = layer->GetPrintScale();
  const POINT origin = layer->OriginInRoot(true);
  // The limit keeps the product below within the range of int.
  const double height = static_cast<double>(std::min<int64_t>(layer->GetPrintHeight(), 1 << 28));
  double v = record_->verticalPosition;
  if (!std::isfinite(v)) v = 0.5;  // the record stays as it is
  v = std::clamp(v, 0.0, 1.0);
  const int h = balloonHeight_;
  const int top = origin.y + static_cast<int>(std::trunc(height * (1 - v))) - h / 2;
  const int x = static_cast<int>(t);
  // The gap grows with the print scale: at scale 4, side 0, width 400 and the time at 1000, the
  // left edge is 1000 - 80 - 400 = 520.
  const int left = record_->side == 1 ? x + 20 * s : x - 20 * s - printWidth_;
  *out = RECT{left, top, left + printWidth_, top + h};
  *x0 = x;
  return true;
}

void CGNgMarkNote::ScalePrintLayout(int scale) {
  CGNgMarkNoteManager* layer = Layer();
  RECT b;
  int x0 = 0;
  if (!layer || !GetPrintBalloon(&b, &x0)) return;
  // The print rectangle in the layer's print coordinates.
  const POINT origin = layer->OriginInRoot(true);
  SetPrintPosSize(b.left - origin.x, b.top - origin.y, b.right - b.left, b.bottom - b.top);
}

// Prints open notes only. The order matters: the font gives width, wrapping and height, these give
// the page rectangle, and only then can the print layout be stored and the balloon drawn.
void CGNgMarkNote::PrintDraw(CDC* dc, CPrintInfo* info) {
  CGNgMarkNoteManager* layer = Layer();
  if (!dc || !layer || !record_ || !IsOpen()) return;
  const int s = layer->GetPrintScale();
  const int fontSize = GetPrintFontFollowsScreen() ? CGAdjustFontSizeForLocale(CGGetBaseFontSize()) * s
                                                   : GetPrintFontSize();
  CGFont* font = CGGetFont(fontSize, 0, 0);
  // Fonts of 100 and more get a balloon of double width.
  printWidth_ = g_balloonWidth * s * (fontSize >= 100 ? 2 : 1);
  draw::Selection<CFont> selection(dc, CGFont::GetFont(font));
  const int lineHeight = std::max<int>(1, dc->GetTextExtentPoint32(u"Ag", 2).cy);
  const std::vector<CString> lines =
      WrapText(dc, FieldText(record_->comment, kNoteCommentUnits), printWidth_ - 20 * s);
  balloonHeight_ = static_cast<int>(std::trunc(lineHeight * (static_cast<double>(lines.size()) + 1.5)));
  RECT b;
  int x0 = 0;
  if (!GetPrintBalloon(&b, &x0)) return;  // the time lies outside the printed axis
  ScalePrintLayout(s);
  RECT clip;
  GetVisiblePrintRect(&clip);
  CGSetClipRect(dc, clip);
  // Three rings make a heavier outline on paper, and the transparent fill spares the page.
  DrawFrame(dc, b, 3, 0xFF000000, 0x00FFFFFF, 0x00FFFFFF, 4.0 * s, s, CGGetBaseFontSize() * s);
  const CString title = FieldText(record_->title, kNoteTitleUnits);
  RECT row{b.left + 2 * s, b.top, b.right - 5 * s, b.top + lineHeight};
  if (dc->GetTextExtent(title).cx > row.right - row.left) row.right -= lineHeight / 2;
  CGDrawTextWithEllipsis(dc, row, CG_BLACK, font, title);
  const int oldMode = dc->SetBkMode(TRANSPARENT);
  const COLORREF oldColour = dc->SetTextColor(CG_BLACK);
  int y = b.top + lineHeight + 2 * s;
  for (const CString& line : lines) {
    dc->TextOut(b.left + 2 * s, y, line);
    y += lineHeight;
  }
  dc->SetTextColor(oldColour);
  dc->SetBkMode(oldMode);
  const int ym = (b.top + b.bottom) / 2;
  const int sign = record_->side == 1 ? 1 : -1;
  if (x0 < b.left || x0 > b.right) {
    CPen pen(PS_SOLID, 1, CG_BLACK);
    draw::Selection<CPen> penSelection(dc, &pen);
    dc->MoveTo(x0, ym);
    dc->LineTo(sign == 1 ? b.left : b.right, ym);
  }
  const POINT triangle[3] = {{x0, ym}, {x0 + 3 * s * sign, ym - 3 * s}, {x0 + 3 * s * sign, ym + 3 * s}};
  CGDrawFilledPolygon(dc, 3, triangle, CG_BLACK, CG_BLACK);
}

// The first press on a closed note opens it; on an open one, only a press in the close corner has
// an effect on the record. The position and height at the press are stored as the starting point
// for a drag.
void CGNgMarkNote::OnLButtonDown(uint32_t flags, const CGPoint64& point) {
  if (!record_) return;
  const POINT p = ToRoot(point);
  RECT b;
  if (!GetWindowRect(&b)) return;
  const int old = record_->expanded;
  if (GetHeight() <= Skin()[7] || !IsOpen()) {
    record_->expanded = record_->expanded ? 0 : 1;
  } else {
    // Larger than the drawn icon: it reaches to the balloon's top and right edges and a few pixels
    // past the icon to the left and below.
    const RECT close{b.right - Skin()[2] - 8, b.top, b.right, b.top + Skin()[3] + 4};
    if (PtInRect(close, p)) record_->expanded = 0;
  }
  // Remembered until the button is released, so the press that opens or closes a note neither
  // drags it nor changes its side.
  toggled_ = old != record_->expanded;
  pressY_ = p.y;
  pressV_ = record_->verticalPosition;
}

void CGNgMarkNote::OnMouseMove(uint32_t flags, const CGPoint64& point) {
  CGNgMarkNoteManager* layer = Layer();
  if (!record_ || !layer || !IsOpen() || toggled_) return;
  const double height = static_cast<double>(layer->GetHeight());
  if (!(height >= 1)) return;  // no height to move over
  const POINT p = ToRoot(point);
  // Measured from the press, not from the last move, so rounding does not add up. Moving down
  // lowers the value: from 0.5, 20 pixels down in a layer 200 high give 0.4.
  double v = pressV_ - static_cast<double>(p.y - pressY_) / height;
  // Half the balloon's share of the layer, which keeps it inside: 60 of 200 gives 0.15, so the
  // range is 0.15..0.85. A balloon taller than the layer gives more than 0.5, and min and max then
  // put the bounds in order, as std::clamp requires.
  const double e = static_cast<double>(GetHeight()) / (2 * height);
  if (e < 1)
    v = std::clamp(v, std::min(e, 1 - e), std::max(e, 1 - e));
  v = std::clamp(v, 0.0, 1.0);
  if (!std::isfinite(v) || v == record_->verticalPosition) return;
  record_->verticalPosition = v;
  RelayoutGraph(this);
}

// Releasing on the handle, or on the far side of the time from the balloon, moves the balloon
// across. The callback runs on each release over a note with a record, whether or not anything
// changed.
void CGNgMarkNote::OnLButtonUp(uint32_t flags, const CGPoint64& point) {
  if (!record_) return;
  bool changed = toggled_;
  if (!toggled_ && IsOpen()) {
    const POINT p = ToRoot(point);
    RECT b;
    int x0 = 0;
    if (GetWindowRect(&b) && GetTimeX(&x0)) {
      const bool onHandle = PtInRect(HandleBox(x0, (b.top + b.bottom) / 2), p);
      const bool otherSide = record_->side == 1 ? p.x < x0 : p.x > x0;
      if (onHandle || otherSide) {
        record_->side = record_->side == 1 ? 0 : 1;
        changed = true;
      }
    }
  }
  toggled_ = false;
  // The new layout may destroy this note, so the guard is asked before the note is handed to the
  // callback.
  CGElementGuard guard(this);
  if (changed) RelayoutGraph(this);
  if (guard.Alive() && g_changed) g_changed(this);
}

void CGNgMarkNote::OnLButtonDblClk(uint32_t flags, const CGPoint64& point) {
  if (!record_ || !IsOpen()) return;
  const POINT p = ToRoot(point);
  RECT b;
  int x0 = 0;
  if (!GetWindowRect(&b) || !GetTimeX(&x0)) return;
  const int ym = (b.top + b.bottom) / 2;
  const int sign = record_->side == 1 ? 1 : -1;
  // The box of the small triangle Draw paints next to the handle. One is added on the right
  // because PtInRect leaves that edge out: with the time at 200 and side 0 it spans 192..196.
  const RECT pointer{std::min(x0 + 5 * sign, x0 + 8 * sign), ym - 3, std::max(x0 + 5 * sign, x0 + 8 * sign) + 1,
                     ym + 4};
  if (PtInRect(pointer, p)) {
    record_->side = record_->side == 1 ? 0 : 1;
    RelayoutGraph(this);
    return;
  }
  if (PtInRect(titleRect_, p)) {
    // Tells SetEditText where the text belongs: 1 is the title, 2 the comment, 0 means no edit is
    // open.
    editTarget_ = 1;
    OpenInPlaceTextEdit(titleRect_, Font(), FieldText(record_->title, kNoteTitleUnits), 0, 0);
  } else if (PtInRect(textRect_, p)) {
    editTarget_ = 2;
    OpenInPlaceTextEdit(textRect_, Font(), FieldText(record_->comment, kNoteCommentUnits), 0, 1);
  }
}

void CGNgMarkNote::SetEditText(const CString& text) {
  if (!record_) return;
  if (editTarget_ == 1) PutField(record_->title, kNoteTitleUnits, text, kNgNoteTitleKept);
  if (editTarget_ == 2) PutField(record_->comment, kNoteCommentUnits, text, kNgNoteTextKept);
}

// Clears the target before anything else, so a repeated call returns early and the callback runs
// once per edit. `how` has no influence here: the layout is redone and the callback told however
// the edit ended.
void CGNgMarkNote::EndEdit(int how) {
  const int target = editTarget_;
  editTarget_ = 0;
  if (target == 0) return;
  CGElementGuard guard(this);
  RelayoutGraph(this);
  if (guard.Alive() && g_edited) g_edited(this);
}

}  // namespace ost

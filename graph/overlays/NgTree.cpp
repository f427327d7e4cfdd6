/*
 * Shows a graph's legends as trees of tickable rows, on screen and on paper, and passes ticks and
 * selections on to the waveform area. Build creates the nodes and hooks up their handlers; Fill
 * then copies the texts and ticks in and keeps a pointer to the caller's table, which must stay
 * alive while the tree is used. A click flips a node's tick and fires an event, and its handler
 * goes through RunUpdate to bring the value axis and the channel states in line. The print layout
 * sets scale and rectangles first, and PrintDraw relies on both. Skins and the pending press are
 * file-wide state.
 */
#include "graph/overlays/NgTree.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "graph/engine/NgGraphIF.h"
#include "graph/engine/NgWaveformIF.h"
#include "graph/overlays/NgLegendList.h"
#include "platform/gdi/DC.h"
#include "ui/framework/Contrast.h"
#include "ui/framework/Draw.h"
#include "ui/framework/DrawScopes.h"
#include "ui/framework/FrameworkText.h"
#include "ui/framework/ResourceCaches.h"
#include "ui/framework/Root.h"
#include "ui/skin/ScrollBars.h"

namespace ost {
namespace {

// Shared by the nodes of both legends. The index is not the variant number: GetNgTreeSkin maps a
// non-zero variant to entry 0 and variant 0 to entry 1.
SNgTreeSkin g_skin[2] = {kNgTreeLightSkin, kNgTreeLightSkin};
// Where the last press on a row went down (offset from the row's left), and whether the pointer
// was last seen over the pressed row.
int64_t g_pressOffset = -1;
bool g_lastHover = false;

constexpr COLORREF kBlack = 0x2000000;

// Right and bottom are exclusive, so of two rows that touch only one contains the shared edge:
// with left 10 and right 20, x = 19 is inside and x = 20 is not.
bool InRect(const CGPoint64& p, int64_t left, int64_t top, int64_t right, int64_t bottom) {
  return p.x >= left && p.x < right && p.y >= top && p.y < bottom;
}

// Id 0 means the skin has no such image. DrawCell then draws nothing for a missing strip, while a
// missing mask is handed on as null.
const CBitmap* Bitmap(int id) { return id ? CGBitmap::GetBitmap(CGGetBitmap(id)) : nullptr; }

void DrawCell(CDC* dc, int image, int mask, int w, int h, int cell, int x, int y) {
  const CBitmap* bitmap = Bitmap(image);
  if (!bitmap) return;
  RECT r{x, y, x + w, y + h};
  CGDrawStripImageMasked(dc, &r, bitmap, Bitmap(mask), w, h, cell);
}

// The print geometry uses the print scale truncated for fonts and sizes.
int WholeScale(double scale) { return std::max(1, static_cast<int>(std::trunc(scale))); }

// Starts at the node's parent, so the node itself is not tested. The result is null outside a
// graph, and the callers fall back to a plain layout then.
INgGraph* FindGraph(const CGCore* node) {
  for (CGCore* p = node ? node->GetParent() : nullptr; p; p = p->GetParent())
    if (auto* graph = dynamic_cast<INgGraph*>(p)) return graph;
  return nullptr;
}

// Accepts a null area and a negative index and does nothing for them, so callers need not test
// either. An index without an axis is skipped as well.
void ShowYAxis(CGNgWaveformIF* area, int index, bool shown) {
  if (!area || index < 0) return;
  if (CGNgYAxis* axis = area->GetYAxisAt(index)) axis->SetState(shown ? CG_STATE_ACTIVE : 0);
}

// Only a selected channel counts. An area with just an axis selected still reports false, so
// ticking a channel may take over the selection. The area must not be null.
bool AreaHasSelection(CGNgWaveformIF* area) {
  int axis = -1, channel = -1;
  area->GetSelection(&axis, &channel);
  return channel >= 0;
}

}  // namespace

void SetNgTreeSkin(const SNgTreeSkin& first, const SNgTreeSkin& second) {
  g_skin[0] = first;
  g_skin[1] = second;
}
// A non-zero variant gives the first skin passed to SetNgTreeSkin, zero the second. The reference
// points into the shared array, so a later SetNgTreeSkin changes what it shows.
const SNgTreeSkin& GetNgTreeSkin(int variant) { return g_skin[variant ? 0 : 1]; }
void ResetNgTreeForTest() {
  g_skin[0] = g_skin[1] = kNgTreeLightSkin;
  g_pressOffset = -1;
  g_lastHover = false;
}

// ---- CGNgTreeNode

CGNgTreeNode::CGNgTreeNode(CGCore* parent, int id, uint32_t state) : CGTreeNode(parent, id, state, 0, 0, 10, 10) {
  font_ = CGGetFont(CGGetBaseFontSize(), 0, 0);
}

// Puts a reused node back to a known state. The handlers go too, so callers must add theirs after
// this has run, as Build does after NewNode. Labels and colour are left alone here and are written
// by Fill.
void CGNgTreeNode::Reset() {
  // A node from the stock still has the handlers of its last tree.
  FreeEventHandlers();
  font_ = CGGetFont(CGGetBaseFontSize(), 0, 0);
  SetState(CG_STATE_ACTIVE);
  SetRect(CGRect64(0, 0, 10, 10));
  ticked_ = 1;
  // -1 marks the width as not measured, so TextWidth can't return the width of the node's earlier
  // text.
  textWidth_ = -1;
  newRow_ = 0;
  printScale_ = 1.0;
}

void CGNgTreeNode::Draw(CDC* dc) {
  if (!(GetState() & CG_STATE_VISIBLE)) return;
  RECT r;
  GetRectInRoot(&r);
  const CGTreeScreen* screen = GetTreeScreen();
  DrawItem(dc, r, screen && screen->GetSelectedNode() == this);
}

// Takes one pixel off each side, which keeps the nodes off the one-pixel frame that the manager
// draws around the screen.
void CGNgTreeNode::GetVisibleRect(RECT* out) const {
  CGTreeNode::GetVisibleRect(out);
  out->left += 1;
  out->top += 1;
  out->right -= 1;
  out->bottom -= 1;
}

void CGNgTreeNode::SetLogFont(const LOGFONTW& logFont) {
  font_ = CGGetFontIndirect(logFont);
  textWidth_ = -1;
}

void CGNgTreeNode::SetText(const CString& text) {
  text_ = text;
  textWidth_ = -1;
}

void CGNgTreeNode::SetLabels(const CString& name, const CString& tag, const CString& comment) {
  labels_[0] = name;
  labels_[1] = tag;
  labels_[2] = comment;
  textWidth_ = -1;
}

// Kinds 0, 1 and 2 pick the name, the tag and the comment. Any other kind falls back to the node's
// own text instead of reading outside the array.
const CString& CGNgTreeNode::GetLabel(int kind) const { return (kind >= 0 && kind <= 2) ? labels_[kind] : text_; }

bool CGNgTreeNode::IsActiveAlongPath() const {
  // Compares the masked value with the whole constant, so a node that has only some of the bits of
  // the active state does not pass.
  if ((GetState() & CG_STATE_ACTIVE) != CG_STATE_ACTIVE) return false;
  return HasEffectiveState(CG_STATE_ACTIVE);
}

int CGNgTreeNode::FontHeight() const { return std::abs(CGFont::GetHeight(font_)); }

// With a back buffer the text is measured anew on each call and the result is kept. Without one
// the last measured width is returned, or an estimate if there is none. The estimate is not
// stored, so it can't pass for a measured width later. For 5 bytes of text and a font height of 12
// it is 5 * 6 + 2 = 32.
int CGNgTreeNode::TextWidth(const CString& text) {
  if (CDC* dc = CGGetBackDC(this)) {
    draw::Selection<CFont> selection(dc, CGFont::GetFont(font_));
    textWidth_ = dc->GetTextExtent(text).cx;
  } else if (textWidth_ < 0) {
    return CGTextByteLength(1, text) * (FontHeight() / 2) + 2;
  }
  return textWidth_;
}

// Splits a row by the offset from its left edge: 0 is the tick box, 1 the part between the box and
// the text, 2 the text, and -1 lies left of the row. Each limit belongs to the zone on its right.
int CGNgTreeNode::PressZone(int64_t x) {
  if (x < 0) return -1;
  if (x < kNgRowCheckZone) return 0;
  if (x < kNgRowTextZone) return 1;
  return 2;
}

void CGNgTreeNode::OnLButtonDown(uint32_t flags, const CGPoint64& point) {
  // Kept as an offset from the row, not as a position, so the release can be compared with it by
  // zone. It is stored before the base class handles the press.
  g_pressOffset = point.x - Rect().left;
  g_lastHover = true;
  CGPrimitive::OnLButtonDown(flags, point);
}

void CGNgTreeNode::OnLButtonUp(uint32_t flags, const CGPoint64& point) { CGPrimitive::OnLButtonUp(flags, point); }

// The tick is flipped before the event goes out, because the handlers read the new value from the
// node. A handler can lay out the whole area again, so callers that go on using the node
// afterwards need a CGElementGuard.
void CGNgTreeNode::OnAction() {
  ticked_ = ticked_ ? 0 : 1;
  FireEvent(CG_EVENT_VALUE_CHANGED);
}

// ---- CGNgChannelNode

void CGNgChannelNode::Reset() {
  CGNgTreeNode::Reset();
  hover_ = false;
}

// Tells the two legends apart by the tree parent: an axis node in the axis legend, the plain root
// in the channel legend. The answer shifts the click zones and changes the measured width.
bool CGNgChannelNode::InAxisLegend() const { return CGCast<CGNgAxisNode>(GetParentNode()) != nullptr; }

const CString& CGNgChannelNode::ShownText() const { return GetLabel(labelKind_); }

// A click counts only if press and release fall in the same zone of the row. The box zone flips
// the tick, the text zone selects the row if it is ticked, and the part between them does nothing.
// In the axis legend the zones start 8 pixels further right, and an offset of 5 there is in no
// zone.
void CGNgChannelNode::OnLButtonUp(uint32_t flags, const CGPoint64& point) {
  const int shift = InAxisLegend() ? 8 : 0;
  const int64_t pressed = g_pressOffset;
  // The press is used up before anything else happens, so neither a handler called below nor a
  // later release can act on it again.
  g_pressOffset = -1;
  const int64_t x = point.x - Rect().left;
  // OnAction and SelectNode run handlers that may destroy this row. The base class must be called
  // only if the row is still there.
  CGElementGuard guard(this);
  const bool inside = InRect(point, Rect().left, Rect().top, Rect().right, Rect().bottom);
  const auto zone = [shift](int64_t offset) {
    if (offset < shift) return -1;
    if (offset < shift + kNgRowCheckZone) return 0;
    if (offset >= shift + kNgRowTextZone) return 2;
    return 1;
  };
  if (inside && pressed >= 0 && zone(pressed) == zone(x)) {
    if (zone(x) == 0 && (GetState() & CG_STATE_VISIBLE)) {
      OnAction();
    } else if (zone(x) == 2 && ticked_) {
      if (CGTreeScreen* screen = GetTreeScreen()) screen->SelectNode(this);
    }
  }
  if (guard.Alive()) CGPrimitive::OnLButtonUp(flags, point);
}

void CGNgChannelNode::OnMouseMove(uint32_t flags, const CGPoint64& point) {
  // An inactive row ignores the drag and forgets the hover, so a drag that comes back to the row
  // once it is active counts as a change and redraws it.
  if (!IsActiveAlongPath()) {
    g_lastHover = false;
    return;
  }
  // Bit 0 of the flags is the left button. While it is held after a press on a row, the underline
  // follows the pointer in and out, and the row is redrawn only when the pointer crosses its edge.
  if ((flags & 1) && g_pressOffset >= 0) {
    const bool over = InRect(point, Rect().left, Rect().top, Rect().right, Rect().bottom);
    if (over != g_lastHover) {
      g_lastHover = over;
      hover_ = over;
      Redraw();
    }
  }
}

void CGNgChannelNode::OnMouseEnter(const CGPoint64& point) {
  hover_ = true;
  Redraw();
}

void CGNgChannelNode::OnMouseLeave(const CGPoint64& point) {
  hover_ = false;
  Redraw();
}

// GetParent is the screen that owns the node, not its parent in the tree, which is GetParentNode.
// The row is thus limited on paper by the screen's area and not by its own rectangle.
void CGNgChannelNode::GetVisiblePrintRect(RECT* out) const {
  if (const auto* parent = dynamic_cast<const CGPrimitive*>(GetParent())) {
    parent->GetVisiblePrintRect(out);
    return;
  }
  CGPrimitive::GetVisiblePrintRect(out);
}

// A row in the channel legend is 8 pixels narrower than one in the axis legend. With a box 13 wide
// and text 40 wide the axis legend gives 13 + 40 + 10 = 63 and the channel legend 55. DrawItem
// takes the width of the name's background from this, so the two must change together.
void CGNgChannelNode::MeasureContent(SIZE* out) {
  const SNgTreeSkin& skin = Skin();
  int width = skin.checkWidth + TextWidth(ShownText()) + 10;
  if (!InAxisLegend()) width -= 8;
  out->cx = width;
  out->cy = std::max(FontHeight(), skin.checkHeight);
}

// Draws the short stub to the row, a line down to the middle of the next visible sibling and a
// line up to 3 pixels above the row, which bridges the gap to the row before. The line down can
// end far outside this row, so the caller sets the clip rectangle first.
void CGNgChannelNode::DrawLines(CDC* dc, int x, int y, int expandState) {
  CGTreeNode* parent = GetParentNode();
  CGDrawLine(dc, x, y, x + 4, y, 1, kBlack);
  if (CGTreeNode* next = NextVisibleSibling(CG_STATE_VISIBLE)) {
    RECT nr;
    next->GetRectInRoot(&nr);
    CGDrawLine(dc, x, y, x, nr.top + (nr.bottom - nr.top) / 2, 1, kBlack);
  }
  if (parent || PrevVisibleSibling(CG_STATE_VISIBLE)) {
    RECT pr;
    GetRectInRoot(&pr);
    CGDrawLine(dc, x, pr.top - 3, x, y, 1, kBlack);
  }
  // Tree levels are 20 pixels apart. An ancestor's line passes through this row only where that
  // ancestor is a channel row and has another visible sibling further down.
  int ax = x - 20;
  for (CGTreeNode* a = parent; a; a = a->GetParentNode(), ax -= 20) {
    if (!CGCast<CGNgChannelNode>(a) || !a->NextVisibleSibling(CG_STATE_VISIBLE)) continue;
    RECT r;
    GetRectInRoot(&r);
    CGDrawLine(dc, ax, r.top, ax, r.bottom, 1, kBlack);
  }
}

void CGNgChannelNode::DrawItem(CDC* dc, const RECT& r, bool selected) {
  if (!(GetState() & CG_STATE_VISIBLE)) return;
  const SNgTreeSkin& skin = Skin();
  const CGTreeScreen* screen = GetTreeScreen();
  const bool lines = screen && screen->GetShowLines();
  const int cy = r.top + (r.bottom - r.top) / 2;
  if (lines) {
    // The connectors reach beyond the row, so drawing is cut to the screen's visible part less its
    // one-pixel frame.
    CGTreeScreen* s = GetTreeScreen();
    RECT clip;
    s->GetVisibleRect(&clip);
    clip.left += 1, clip.top += 1, clip.right -= 1, clip.bottom -= 1;
    CGSetClipRect(dc, clip);
    DrawLines(dc, r.left + 4, cy, GetExpandState());
  }
  const bool active = IsActiveAlongPath();
  const int x = lines ? r.left + 9 : r.left;
  const int boxTop = cy - skin.checkHeight / 2;
  // The strip holds four cells: 0 unticked, 1 ticked, 2 unticked and inactive, 3 ticked and
  // inactive.
  DrawCell(dc, skin.checkImage, skin.checkMask, skin.checkWidth, skin.checkHeight,
           active ? (ticked_ ? 1 : 0) : (ticked_ ? 3 : 2), x, boxTop);
  const RECT swatch{x + skin.checkWidth + 4, boxTop + 2, x + 2 * skin.checkWidth, boxTop + skin.checkHeight - 2};
  CGDrawFrameRect(dc, swatch, 1, 1, kBlack, color_);
  SIZE content{0, 0};
  MeasureContent(&content);
  RECT back{x + 2 * skin.checkWidth + 2, r.top + 1, x + 2 * skin.checkWidth + content.cx, r.top + content.cy};
  // Both corrections fit the background to the name. With a box 13 wide and text 40 wide the text
  // starts at x + 30; the background runs from x + 28 to x + 73 in the axis legend and to x + 70
  // in the channel legend, so the name has just enough room in both.
  if (lines) back.right -= skin.checkWidth + 3;
  if (!InAxisLegend()) back.right -= 11;
  const COLORREF screenBack = screen ? screen->GetBackColor() : 0x2FFFFFF;
  const COLORREF nameBack = selected ? skin.selectedBack : screenBack;
  dc->FillSolidRect(back, nameBack);
  const RECT text{x + 2 * skin.checkWidth + 4, r.top + 2, back.right, r.bottom};
  // The legend's background is the graph's, which the user chooses: a style's text colour that
  // would not read on it gives way to black or white.
  if (ticked_ && active)
    CGDrawTextInRect(dc, text, CG_ALIGN_LEFT,
                     ReadableTextColor(selected ? skin.textSelected : skin.textEnabled, nameBack), font_, ShownText(), 1);
  else
    CGDrawEngravedText(dc, text, CG_ALIGN_LEFT, screenBack, font_, ShownText());
  if (hover_)
    CGDrawLine(dc, back.left, back.bottom - 2, back.right, back.bottom - 2, 1,
               selected ? skin.hoverSelected : skin.hoverNormal);
}

// A row that won't be printed reports size 0, and PrintLayoutRow then gives it no width. The
// conditions are the same as in PrintDraw and must stay so, or the layout would leave gaps or
// cover rows.
void CGNgChannelNode::GetPrintContentSize(double scale, SIZE* out) {
  if (!ticked_ || !IsActiveAlongPath()) {
    *out = SIZE{0, 0};
    return;
  }
  const SNgTreeSkin& skin = Skin();
  const int s = WholeScale(scale);
  CGFont* font = CGGetFont(CGGetBaseFontSize() * s, 0, 0);
  int textWidth = 0, textHeight = std::abs(CGFont::GetHeight(font));
  if (CDC* dc = CGGetBackDC(this)) {
    draw::Selection<CFont> selection(dc, CGFont::GetFont(font));
    const SIZE size = dc->GetTextExtent(ShownText());
    textWidth = size.cx;
  } else {
    textWidth = CGTextByteLength(1, ShownText()) * (textHeight / 2) + 2;
  }
  // The box is printed at half its screen width. Of the 6 added units PrintDraw uses 4 as the gap
  // before the text. With a box 13 wide and s = 2 this adds 2 * (6 + 6) = 24 to the text width.
  out->cx = textWidth + s * (skin.checkWidth / 2 + 6);
  out->cy = std::max(textHeight, s * (skin.checkHeight / 2));
}

// Needs the print scale and the print rectangle that ScalePrintLayoutAll has set. On paper a
// filled square in the channel's colour replaces the tick box and the swatch; it is black when
// printing without colour.
void CGNgChannelNode::PrintDraw(CDC* dc, CPrintInfo* info) {
  if (!ticked_ || !IsActiveAlongPath()) return;
  const SNgTreeSkin& skin = Skin();
  const int s = WholeScale(printScale_);
  RECT r;
  GetPrintRectInRoot(&r);
  const CGTreeScreen* screen = GetTreeScreen();
  const bool lines = screen && screen->GetShowLines();
  const int cy = r.top + (r.bottom - r.top) / 2;
  if (lines) PrintConnectors(dc, r.left + 4 * s, cy, GetExpandState());
  const int x = lines ? r.left + 9 * s : r.left;
  const int box = s * (skin.checkWidth / 2);
  const int boxH = s * (skin.checkHeight / 2);
  const int top = r.top + (r.bottom - r.top - boxH) / 2;
  const RECT square{x, top, x + box, top + boxH};
  const COLORREF fill = CGIsColorPrint() ? color_ : kBlack;
  CGDrawFrameRect(dc, square, 0, 1, fill, fill);
  const RECT text{square.right + 4 * s, r.top, r.right, r.bottom};
  CGDrawTextInRect(dc, text, CG_ALIGN_LEFT, kBlack, CGGetFont(CGGetBaseFontSize() * s, 0, 0), ShownText(), 1);
}

// The screen's connector shapes on paper: the stub to the row, the line down to the next printed
// sibling and up to the one before (or the parent), all scaled, in black.
void CGNgChannelNode::PrintConnectors(CDC* dc, int x, int y, int expandState) {
  const int s = WholeScale(printScale_);
  CGDrawLine(dc, x, y, x + 4 * s, y, s, kBlack);
  for (CGTreeNode* next = NextVisibleSibling(CG_STATE_VISIBLE); next;
       next = next->NextVisibleSibling(CG_STATE_VISIBLE)) {
    auto* row = CGCast<CGNgTreeNode>(next);
    // Unticked siblings are not printed and get no place from the print layout, so the line must
    // pass over them to the next ticked row.
    if (!row || !row->IsTicked()) continue;
    RECT nr;
    row->GetPrintRectInRoot(&nr);
    CGDrawLine(dc, x, y, x, nr.top + (nr.bottom - nr.top) / 2, s, kBlack);
    break;
  }
  if (GetParentNode() || PrevVisibleSibling(CG_STATE_VISIBLE)) {
    RECT r;
    GetPrintRectInRoot(&r);
    CGDrawLine(dc, x, r.top - 3 * s, x, y, s, kBlack);
  }
}

// ---- CGNgAxisNode

void CGNgAxisNode::SetAxisTexts(bool ownTitle, const CString& title, const CString& unit) {
  ownTitle_ = ownTitle ? 1 : 0;
  title_ = title;
  unit_ = unit;
}

// The axis's own title wins over the labels, and a negative kind counts as the name. The unit
// follows in brackets: "Speed" with the unit "km/h" gives "Speed[km/h]". The result is a stored
// text, so this has to run again after SetAxisTexts or SetLabels, as it does in Fill.
void CGNgAxisNode::ComposeText(int labelKind) {
  CString text = ownTitle_ ? title_ : GetLabel(labelKind < 0 ? 0 : labelKind);
  if (!unit_.IsEmpty()) text += CString(u"[") + unit_ + CString(u"]");
  SetText(text);
}

// Works like a channel row's click but with other zones: the box flips the tick, and the part next
// to it opens or closes the axis if it has rows. A click on the text does nothing here, so an axis
// can't be selected by it.
void CGNgAxisNode::OnLButtonUp(uint32_t flags, const CGPoint64& point) {
  const int64_t pressed = g_pressOffset;
  g_pressOffset = -1;
  const int64_t x = point.x - Rect().left;
  const bool inside = InRect(point, Rect().left, Rect().top, Rect().right, Rect().bottom);
  CGElementGuard guard(this);
  if (inside && pressed >= 0 && PressZone(pressed) == PressZone(x)) {
    if (PressZone(x) == 0) {
      OnAction();
    } else if (PressZone(x) == 1 && GetChildNodeCount() > 0) {
      ToggleExpand();
      if (CGTreeScreen* screen = GetTreeScreen()) screen->RelayoutTree();
      // The new layout may have destroyed the node, so the event goes out only if the guard still
      // holds. OnAxisClicked passes it on to the waveform area.
      if (guard.Alive()) FireEvent(CG_EVENT_CLICKED);
    }
  }
  if (guard.Alive()) CGPrimitive::OnLButtonUp(flags, point);
}

void CGNgAxisNode::GetVisiblePrintRect(RECT* out) const {
  if (const auto* parent = dynamic_cast<const CGPrimitive*>(GetParent())) {
    parent->GetVisiblePrintRect(out);
    return;
  }
  CGPrimitive::GetVisiblePrintRect(out);
}

void CGNgAxisNode::MeasureContent(SIZE* out) {
  const SNgTreeSkin& skin = Skin();
  out->cx = TextWidth(text_) + skin.checkWidth + 6;
  out->cy = std::max(FontHeight(), skin.checkHeight);
}

// The tick box comes first, then the expander at 19 pixels and then the text. The colour of a
// ticked axis depends first on the selection and then on whether the axis is active; an unticked
// one gets engraved text.
void CGNgAxisNode::DrawItem(CDC* dc, const RECT& r, bool selected) {
  if (!(GetState() & CG_STATE_VISIBLE)) return;
  const SNgTreeSkin& skin = Skin();
  const int cy = r.top + (r.bottom - r.top) / 2;
  const bool active = IsActiveAlongPath();
  DrawCell(dc, skin.checkImage, skin.checkMask, skin.checkWidth, skin.checkHeight,
           active ? (ticked_ ? 1 : 0) : (ticked_ ? 3 : 2), r.left, cy - skin.checkHeight / 2);
  DrawCell(dc, skin.expandImage, skin.expandMask, skin.expandWidth, skin.expandHeight, IsExpanded() ? 1 : 0,
           r.left + 19, cy - skin.expandHeight / 2);
  SIZE content{0, 0};
  MeasureContent(&content);
  const CGTreeScreen* screen = GetTreeScreen();
  const COLORREF screenBack = screen ? screen->GetBackColor() : 0x2FFFFFF;
  const RECT back{r.left + skin.expandWidth + 21, r.top, r.left + skin.expandWidth + content.cx + 19, r.bottom};
  dc->FillSolidRect(back, selected ? skin.selectedBack : screenBack);
  const RECT text{r.left + skin.expandWidth + 23, r.top, back.right, r.bottom};
  if (ticked_) {
    const COLORREF color = selected ? skin.textSelected : (active ? skin.textEnabled : skin.textDisabled);
    CGDrawTextInRect(dc, text, CG_ALIGN_LEFT, color, font_, text_, 1);
  } else {
    CGDrawEngravedText(dc, text, CG_ALIGN_LEFT, screenBack, font_, text_);
  }
}

// Unlike a channel row, a ticked axis keeps its size when it is inactive, and PrintDraw follows
// the same rule. The width from the byte count stands only if there is no back buffer to measure
// in.
void CGNgAxisNode::GetPrintContentSize(double scale, SIZE* out) {
  if (!ticked_) {
    *out = SIZE{0, 0};
    return;
  }
  const SNgTreeSkin& skin = Skin();
  const int s = WholeScale(scale);
  CGFont* font = CGGetFont(CGGetBaseFontSize() * s, 0, 0);
  const int textHeight = std::abs(CGFont::GetHeight(font));
  int textWidth = CGTextByteLength(1, text_) * (textHeight / 2) + 2;
  if (CDC* dc = CGGetBackDC(this)) {
    draw::Selection<CFont> selection(dc, CGFont::GetFont(font));
    textWidth = dc->GetTextExtent(text_).cx;
  }
  out->cx = textWidth + s * (skin.checkWidth / 2 + 6);
  out->cy = std::max(textHeight, s * (skin.checkHeight / 2));
}

void CGNgAxisNode::PrintDraw(CDC* dc, CPrintInfo* info) {
  if (!ticked_) return;
  const SNgTreeSkin& skin = Skin();
  const int s = WholeScale(printScale_);
  RECT r;
  GetPrintRectInRoot(&r);
  const int box = s * (skin.checkWidth / 2), boxH = s * (skin.checkHeight / 2);
  const int top = r.top + (r.bottom - r.top - boxH) / 2;
  const RECT square{r.left, top, r.left + box, top + boxH};
  const COLORREF fill = CGIsColorPrint() ? color_ : kBlack;
  CGDrawFrameRect(dc, square, 0, 1, fill, fill);
  const RECT text{square.right + 4 * s, r.top, r.right, r.bottom};
  CGDrawTextInRect(dc, text, CG_ALIGN_LEFT, kBlack, CGGetFont(CGGetBaseFontSize() * s, 0, 0), text_, 1);
}

// ---- Screens

CGNgLegendScreenBase::CGNgLegendScreenBase(CGCore* manager, int id, uint32_t state)
    : CGTreeScreen(manager, id, state) {}

// Fills only the inside and leaves the outer pixel on each side to the frame that the manager
// draws.
void CGNgLegendScreenBase::Draw(CDC* dc) {
  RECT r;
  GetRectInRoot(&r);
  r.left += 1, r.top += 1, r.right -= 1, r.bottom -= 1;
  dc->FillSolidRect(r, back_);
}

// Runs over the owned children, which are the nodes of every tree level, so no walk down the tree
// is needed. Nodes created later get their contrast colour in NewNode from the value kept here.
void CGNgLegendScreenBase::SetBackColor(COLORREF color) {
  back_ = color;
  const COLORREF contrast = ContrastTextColor(color);
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling())
    if (auto* node = CGCast<CGNgTreeNode>(c)) node->SetContrastTextColor(contrast);
}

void CGNgLegendScreenBase::SetPrintScale(double scale) {
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling())
    if (auto* node = CGCast<CGNgTreeNode>(c)) node->SetPrintScale(scale);
}

void CGNgLegendScreenBase::SetSkinVariant(int variant) {
  skinVariant_ = variant;
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling())
    if (auto* node = CGCast<CGNgTreeNode>(c)) node->SetSkinVariant(variant);
}

// Null when the screen does not sit inside a waveform area, so callers must test it. The static
// cast holds because the search asks for exactly that class.
CGNgWaveformIF* CGNgLegendScreenBase::GetWaveformArea() const {
  return static_cast<CGNgWaveformIF*>(
      CGFindAncestor(const_cast<CGNgLegendScreenBase*>(this), &CGNgWaveformIF::kClassDesc));
}

CGNgLegendList* CGNgLegendScreenBase::GetLegendList() const {
  return static_cast<CGNgLegendList*>(
      CGFindAncestor(const_cast<CGNgLegendScreenBase*>(this), &CGNgLegendList::kClassDesc));
}

// The old root is disposed of before a new one is taken, so a pointer to it must not be kept
// across a Build. Null means that no node could be had, and Build then stops.
CGNgTreeNode* CGNgLegendScreenBase::NewRoot() {
  if (CGTreeNode* old = GetRootNode()) old->Dispose();
  auto* root = NewNode<CGNgTreeNode>(nullptr);
  if (!root) return nullptr;
  root->SetText(CString(u"List"));
  root->AttachTo(nullptr);
  return root;
}

template <class T>
T* CGNgLegendScreenBase::NewNode(CGNgTreeNode* parent) {
  T* node = CGTakeOrNew<T>(this, 0, u" (CGNgLegendScreen)", CG_STATE_ACTIVE);
  if (!node) return nullptr;
  node->Reset();
  node->SetSkinVariant(skinVariant_);
  node->SetContrastTextColor(ContrastTextColor(back_));
  if (parent) node->AttachTo(parent);
  return node;
}

// Inside a legend list the search covers the whole list, and its result is used as it comes.
// Otherwise only this screen is searched, and the offsets are added because FirstTickedRow counts
// from the screen's own start. If nothing is ticked, -1 and -1 go to the area when searching this
// screen alone.
void CGNgLegendScreenBase::MoveSelectionToFirstTicked(CGNgWaveformIF* area) {
  int axis = -1, row = -1;
  if (CGNgLegendList* list = GetLegendList()) {
    FindLegendSelection(list->GetParent() ? list->GetParent() : list, &axis, &row);
  } else if (FirstTickedRow(&axis, &row)) {
    axis = AddAxisOffset(axis);
    row = AddRowOffset(row);
  }
  area->SetSelection(axis, row);
}

// Carries one tick through to the area. The update's result says whether the selection moved, and
// only then is OnSelectionChanged called. Without an area the update still runs, but nobody is
// told.
void CGNgLegendScreenBase::RunUpdate(bool (*update)(CGNgTreeNode*), CGNgTreeNode* node) {
  CGNgWaveformIF* area = GetWaveformArea();
  CGElementGuard guard(this);
  const bool moved = update(node);
  if (!area || !guard.Alive()) return;
  area->OnLegendChanged(this, 0, 0);
  if (moved) area->OnSelectionChanged(this, 0, 0);
  area->LayoutAll();
  if (!guard.Alive()) return;
  // The layout in between may have changed what the first pass set, so the update runs again. Its
  // result is ignored here, so the selection change is reported once. An update function must
  // therefore bear being run twice for one tick.
  update(node);
  area->OnApplied(this, 0, 0);
  area->OnFinished(this, 0, 0);
  area->LayoutAll();
  area->Redraw();
}

// Has to run before rows are placed, because the layout reads the scale back from the nodes. It
// returns false for a hidden screen, and the caller then leaves the old print rectangles alone.
bool CGNgLegendScreenBase::BeginPrintLayout(int scale) {
  if (!(GetState() & CG_STATE_VISIBLE)) return false;
  double nodeScale = scale;
  INgGraph* graph = FindGraph(this);
  // At print scale 4 a shrunk legend gets 2.64.
  if (graph && graph->IsLegendShrunk()) nodeScale = scale * 0.66;
  SetPrintScale(nodeScale);
  int64_t width = 0, height = 0;
  if (const auto* parent = dynamic_cast<const CGPrimitive*>(GetParent())) {
    width = parent->GetPrintWidth() - 10;
    height = parent->GetPrintHeight();
  }
  // The screen starts 10 units in from its parent and loses that much width. A parent narrower
  // than 10, or none at all, gives width 0 and not a negative one.
  SetPrintPosSize(10, 0, std::max<int64_t>(0, width), height);
  return true;
}

namespace {

// Lays out the print rectangles of a ticked, shown chain: channel rows side by side in layout
// kinds 0 and 1 until a row starts a new print row, everything else below its predecessor.
void PrintLayoutRow(CGNgTreeNode* node, CGNgTreeNode* previous, INgGraph* graph, bool channelLegend) {
  SIZE content{0, 0};
  const double scale = node->GetPrintScale();
  node->GetPrintContentSize(scale, &content);
  // The 17 scaled units leave room for the connectors and the space after the text.
  // GetMaxPrintItemSize adds the same amount, so both must change together.
  const int64_t width = content.cx ? content.cx + static_cast<int64_t>(17 * scale) : 0;
  CGRect64 parentRect{};
  if (CGTreeNode* parent = node->GetParentNode()) parent->GetPrintRect(&parentRect);
  const int kind = graph ? graph->GetLegendLayoutKind() : kNgLegendRight;
  const bool sideBySide = CGCast<CGNgChannelNode>(node) && (kind == kNgLegendAbove || kind == kNgLegendBelow);
  int64_t x = parentRect.left + static_cast<int64_t>(4 * scale), y = parentRect.bottom;
  if (previous) {
    CGRect64 p;
    previous->GetPrintRect(&p);
    if (!sideBySide || node->IsNewRow()) {
      x = sideBySide ? x : p.left;
      y = p.bottom;
    } else if (channelLegend) {
      // The channel legend steps by the graph's item width, so its rows line up in columns. The
      // axis legend puts a row right after the one before it, whatever its width.
      int itemWidth = 0, itemHeight = 0;
      if (graph) graph->GetLegendItemSize(WholeScale(scale), itemWidth, itemHeight);
      x = p.left + itemWidth;
      y = p.top;
    } else {
      x = p.right;
      y = p.top;
    }
  }
  node->SetPrintPosSize(x, y, width, content.cy);
}

}  // namespace

// ---- CGNgAxisLegendScreen

CGNgAxisLegendScreen::CGNgAxisLegendScreen(CGCore* manager, int id, uint32_t state)
    : CGNgLegendScreenBase(manager, id, state) {
  SetShowLines(true);
}

namespace {

bool UpdateAxisRow(CGNgTreeNode* node);
bool UpdateAxisChannelRow(CGNgTreeNode* node);
bool UpdateChannelRow(CGNgTreeNode* node);

// Reached from OnAction through the value-changed event. A node that does not belong to an axis
// legend ends up with a null screen, and nothing happens.
void OnAxisChecked(CGPrimitive* element, int, void*) {
  auto* node = CGCast<CGNgTreeNode>(element);
  if (auto* screen = node ? CGCast<CGNgAxisLegendScreen>(node->GetTreeScreen()) : nullptr)
    screen->RunUpdateFor(UpdateAxisRow, node);
}
void OnAxisClicked(CGPrimitive* element, int, void*) {
  auto* node = CGCast<CGNgTreeNode>(element);
  auto* screen = node ? CGCast<CGNgLegendScreenBase>(node->GetTreeScreen()) : nullptr;
  if (CGNgWaveformIF* area = screen ? screen->GetWaveformArea() : nullptr) area->OnLegendClicked(screen, 0, 0);
}
void OnAxisChannelChecked(CGPrimitive* element, int, void*) {
  auto* node = CGCast<CGNgTreeNode>(element);
  if (auto* screen = node ? CGCast<CGNgAxisLegendScreen>(node->GetTreeScreen()) : nullptr)
    screen->RunUpdateFor(UpdateAxisChannelRow, node);
}
void OnChannelChecked(CGPrimitive* element, int, void*) {
  auto* node = CGCast<CGNgTreeNode>(element);
  if (auto* screen = node ? CGCast<CGNgChLegendScreen>(node->GetTreeScreen()) : nullptr)
    screen->RunUpdateFor(UpdateChannelRow, node);
}

// Acts only when a channel row was selected and the change did not come from SelectSilently. A
// true result from Locate is what makes the two table indexes below valid, so it must be tested
// first. The area gets its new selection before it is told of the change.
void OnAxisSelected(CGPrimitive* element, int, void*) {
  auto* screen = CGCast<CGNgAxisLegendScreen>(element);
  CGNgWaveformIF* area = screen && !screen->IsSelectingSilently() ? screen->GetWaveformArea() : nullptr;
  int axis = -1, entry = -1;
  if (!area || !screen->Locate(CGCast<CGNgTreeNode>(screen->GetSelectedNode()), &axis, &entry) || entry < 0) return;
  area->SetSelection(screen->AddAxisOffset(axis), screen->AddRowOffset(screen->GetTable()[axis].channels[entry].row));
  area->OnSelectionChanged(screen, 0, 0);
  area->LayoutAll();
  area->Redraw();
}

// The channel legend passes -1 for the axis and names the selection by its row alone. With no row
// selected, RowOf gives -1 and the area keeps its selection.
void OnRowSelected(CGPrimitive* element, int, void*) {
  auto* screen = CGCast<CGNgChLegendScreen>(element);
  CGNgWaveformIF* area = screen && !screen->IsSelectingSilently() ? screen->GetWaveformArea() : nullptr;
  if (!area) return;
  const int row = screen->RowOf(CGCast<CGNgTreeNode>(screen->GetSelectedNode()));
  if (row < 0) return;
  area->SetSelection(-1, screen->AddRowOffset(row));
  area->OnSelectionChanged(screen, 0, 0);
  area->LayoutAll();
  area->Redraw();
}

// Starts from 0, so a node whose GetValue writes nothing counts as unticked.
int Ticked(const CGTreeNode* node) {
  int v = 0;
  node->GetValue(&v);
  return v;
}

// An axis node was ticked or unticked: its rows, its value axis and its channels follow.
bool UpdateAxisRow(CGNgTreeNode* node) {
  auto* screen = CGCast<CGNgAxisLegendScreen>(node->GetTreeScreen());
  int axis = -1, entry = -1;
  if (!screen || !screen->Locate(node, &axis, &entry) || entry >= 0) return false;
  CGNgWaveformIF* area = screen->GetWaveformArea();
  SNgLegendAxisRecord& record = screen->GetTable()[axis];
  const int ticked = Ticked(node);
  bool selectedChild = false;
  int i = 0;
  for (CGTreeNode* c = node->GetFirstChildNode(); c && i < record.channelCount; ++i) {
    c->SetValue(ticked);
    record.channels[i].shown = ticked;
    if (screen->GetSelectedNode() == c) selectedChild = true;
    if (area) area->SetChannelState(screen->AddRowOffset(record.channels[i].row), ticked ? 3 : 0, 0);
    c = c->GetNextSibling();
    // The siblings may form a ring. Without this test the loop would go round again and write to
    // records that have no row when channelCount is larger than the number of rows.
    if (c == node->GetFirstChildNode()) break;
  }
  record.shown = ticked;
  if (!area) return false;
  ShowYAxis(area, screen->AddAxisOffset(axis), ticked != 0);
  if (ticked && !AreaHasSelection(area) && !screen->GetSelectedNode()) {
    area->SetSelection(screen->AddAxisOffset(axis), -1);
    return true;
  }
  if (!ticked && selectedChild) {
    screen->MoveSelection(area);
    return true;
  }
  return false;
}

// A channel row of the axis legend: its entry, its axis node, the value axis and the channel.
bool UpdateAxisChannelRow(CGNgTreeNode* node) {
  auto* screen = CGCast<CGNgAxisLegendScreen>(node->GetTreeScreen());
  int axis = -1, entry = -1;
  if (!screen || !screen->Locate(node, &axis, &entry) || entry < 0) return false;
  SNgLegendAxisRecord& record = screen->GetTable()[axis];
  const int ticked = Ticked(node);
  record.channels[entry].shown = ticked;
  CGTreeNode* axisNode = node->GetParentNode();
  bool any = false;
  CGTreeNode* first = axisNode->GetFirstChildNode();
  for (CGTreeNode* c = first; c;) {
    if (Ticked(c)) any = true;
    c = c->GetNextSibling();
    // Ends the walk when the sibling ring comes back to the first row; a plain list ends at null.
    if (c == first) break;
  }
  axisNode->SetValue(any ? 1 : 0);
  record.shown = any ? 1 : 0;
  CGNgWaveformIF* area = screen->GetWaveformArea();
  if (!area) return false;
  ShowYAxis(area, screen->AddAxisOffset(axis), any);
  const int row = record.channels[entry].row;
  area->SetChannelState(screen->AddRowOffset(row), ticked ? 3 : 0, 0);
  if (ticked && !AreaHasSelection(area) && !screen->GetSelectedNode()) {
    area->SetSelection(screen->AddAxisOffset(axis), screen->AddRowOffset(row));
    return true;
  }
  if (!ticked && screen->GetSelectedNode() == node) {
    screen->MoveSelection(area);
    return true;
  }
  return false;
}

// A row of the channel legend: its axis stays shown while another ticked row is on it.
bool UpdateChannelRow(CGNgTreeNode* node) {
  auto* screen = CGCast<CGNgChLegendScreen>(node->GetTreeScreen());
  const int row = screen ? screen->RowOf(node) : -1;
  // The tree can have more rows than the filled table, and the table may be null, so both are
  // tested before the entry is read.
  if (row < 0 || row >= screen->GetTableCount() || !screen->GetTable()) return false;
  const SNgLegendChannelEntry* entries = screen->GetTable();
  const int axis = entries[row].axis;
  const int ticked = Ticked(node);
  bool axisShown = ticked != 0;
  for (int i = 0; i < screen->GetTableCount() && !axisShown; ++i) {
    // Skips the row itself, whose own tick is already in axisShown, and rows on other axes. The
    // loop ends at the first ticked row it finds.
    if (i == row || entries[i].axis != axis) continue;
    if (const CGNgChannelNode* other = screen->GetRowNode(i)) axisShown = Ticked(other) != 0;
  }
  CGNgWaveformIF* area = screen->GetWaveformArea();
  // A legend list is given the axis number as the table has it. Without a list the screen adds its
  // own offset and switches the axis directly.
  if (CGNgLegendList* list = screen->GetLegendList())
    list->SetAxisShown(axis, axisShown ? 1 : 0);
  else
    ShowYAxis(area, screen->AddAxisOffset(axis), axisShown);
  if (!area) return false;
  area->SetChannelState(screen->AddRowOffset(row), ticked ? 3 : 0, 0);
  bool moved = false;
  if (ticked && !AreaHasSelection(area) && !screen->GetSelectedNode()) {
    area->SetSelection(-1, screen->AddRowOffset(row));
    moved = true;
  } else if (!ticked && screen->GetSelectedNode() == node) {
    screen->MoveSelection(area);
    moved = true;
  }
  // The kind itself does not change; the call is there to run the setter again after the channel
  // state has changed.
  area->SetDisplayKind(area->GetDisplayKind());
  return moved;
}

}  // namespace

// Opens RunUpdate to the event handlers and update functions of this file, which are not members.
void CGNgLegendScreenBase::RunUpdateFor(bool (*update)(CGNgTreeNode*), CGNgTreeNode* node) { RunUpdate(update, node); }
void CGNgLegendScreenBase::MoveSelection(CGNgWaveformIF* area) { MoveSelectionToFirstTicked(area); }

// While the flag is set, OnAxisSelected and OnRowSelected return at once. Without it a selection
// set by the graph would be sent straight back to the graph. This works because the event is
// handled before SelectNode returns.
void CGNgLegendScreenBase::SelectSilently(CGTreeNode* node) {
  silent_ = true;
  CGTreeScreen::SelectNode(node);
  silent_ = false;
}

// Makes the nodes only; texts, ticks and colours come from Fill. Null records leave a root without
// axes. If a node can't be had the tree stays incomplete, and Fill and ReadBack stop at the first
// one that is missing.
void CGNgAxisLegendScreen::Build(int count, SNgLegendAxisRecord* records) {
  count = std::clamp(count, 0, kNgLegendMaxAxes);
  CGNgTreeNode* root = NewRoot();
  if (!root) return;
  for (int a = 0; a < count && records; ++a) {
    auto* axisNode = NewNode<CGNgAxisNode>(root);
    if (!axisNode) return;
    axisNode->AddEventHandler(CG_EVENT_VALUE_CHANGED, OnAxisChecked);
    axisNode->AddEventHandler(CG_EVENT_CLICKED, OnAxisClicked);
    const int n = std::clamp(records[a].channelCount, 0, kNgLegendMaxChannels);
    for (int i = 0; i < n; ++i) {
      auto* row = NewNode<CGNgChannelNode>(axisNode);
      if (!row) return;
      row->AddEventHandler(CG_EVENT_VALUE_CHANGED, OnAxisChannelChecked);
    }
    // An axis is opened only after its rows have been added. Fill likewise toggles only nodes that
    // have children.
    if (records[a].expanded && !axisNode->IsExpanded()) axisNode->ToggleExpand();
  }
  if (root->GetChildNodeCount() > 0 && !root->IsExpanded()) root->ToggleExpand();
}

CGNgAxisNode* CGNgAxisLegendScreen::GetAxisNode(int axis) const {
  const CGTreeNode* root = GetRootNode();
  return root && axis >= 0 ? CGCast<CGNgAxisNode>(root->GetChildNode(axis)) : nullptr;
}

// Turns a node into table indexes; entry -1 stands for the axis itself. True guarantees that the
// axis lies within the filled table and the entry within its channel count. On false the outputs
// may already have been written and must not be used.
bool CGNgAxisLegendScreen::Locate(const CGNgTreeNode* node, int* axis, int* entry) const {
  const CGTreeNode* root = GetRootNode();
  if (!node || !root) return false;
  const CGTreeNode* axisNode = CGCast<CGNgAxisNode>(node) ? node : node->GetParentNode();
  if (!axisNode || axisNode->GetParentNode() != root) return false;
  for (int a = 0, n = root->GetChildNodeCount(); a < n; ++a) {
    if (root->GetChildNode(a) != axisNode) continue;
    if (a >= count_) return false;
    *axis = a;
    *entry = -1;
    if (node == axisNode) return true;
    for (int i = 0, m = axisNode->GetChildNodeCount(); i < m; ++i)
      if (axisNode->GetChildNode(i) == node) {
        if (i >= std::clamp(table_[a].channelCount, 0, kNgLegendMaxChannels)) return false;
        *entry = i;
        return true;
      }
    return false;
  }
  return false;
}

// The pointer is kept, not a copy: later ticks are written straight into the caller's records.
// Null records set the count to 0, so Locate finds nothing and no update touches a table.
void CGNgAxisLegendScreen::Fill(int count, SNgLegendAxisRecord* records) {
  table_ = records;
  count_ = records ? std::clamp(count, 0, kNgLegendMaxAxes) : 0;
  for (int a = 0; a < count_; ++a) {
    CGNgAxisNode* node = GetAxisNode(a);
    if (!node) break;
    const SNgLegendAxisRecord& r = records[a];
    node->SetValue(r.shown);
    // ToggleExpand only flips the state, so it is called just when record and node differ.
    if ((r.expanded != 0) != node->IsExpanded() && node->GetChildNodeCount() > 0) node->ToggleExpand();
    node->SetAxisTexts(r.titleSource == 2, CString(r.title), CString(r.unit));
    node->SetLabels(CString(r.name), CString(r.tag), CString(r.comment));
    node->SetColor(r.colour);
    // Comes after the title, the unit and the labels, because the text is put together from them.
    node->ComposeText(labelKind_);
    const int n = std::clamp(r.channelCount, 0, kNgLegendMaxChannels);
    for (int i = 0; i < n; ++i) {
      auto* row = CGCast<CGNgChannelNode>(node->GetChildNode(i));
      if (!row) break;
      const SNgLegendChannelEntry& e = r.channels[i];
      row->SetValue(e.shown);
      row->SetLabels(CString(e.name), CString(e.tag), CString(e.comment));
      row->SetColor(e.colour);
    }
  }
}

// Stops at the first missing axis and leaves the records after it as they were. The channel count
// is overwritten with the number of rows the tree really has.
void CGNgAxisLegendScreen::ReadBack(int count, SNgLegendAxisRecord* records) {
  if (!records) return;
  count = std::clamp(count, 0, kNgLegendMaxAxes);
  for (int a = 0; a < count; ++a) {
    const CGNgAxisNode* node = GetAxisNode(a);
    if (!node) break;
    SNgLegendAxisRecord& r = records[a];
    r.shown = node->IsTicked();
    r.expanded = node->IsExpanded() ? 1 : 0;
    const int n = std::min(node->GetChildNodeCount(), kNgLegendMaxChannels);
    r.channelCount = n;
    for (int i = 0; i < n; ++i) r.channels[i].shown = Ticked(node->GetChildNode(i));
  }
}

void CGNgAxisLegendScreen::SelectNode(int axis, int index) {
  CGNgAxisNode* node = GetAxisNode(axis);
  CGTreeNode* row = (node && index >= 0) ? node->GetChildNode(index) : nullptr;
  // Without an event: the selection is the graph's, set from outside.
  SelectSilently(row);
}

void CGNgAxisLegendScreen::SetChannelNameMode(int kind) {
  // Kept so that a later Fill composes the axis texts with the same kind.
  labelKind_ = kind;
  const CGTreeNode* root = GetRootNode();
  if (!root) return;
  for (int a = 0, n = root->GetChildNodeCount(); a < n; ++a) {
    auto* node = CGCast<CGNgAxisNode>(root->GetChildNode(a));
    if (!node) continue;
    node->ComposeText(kind);
    for (int i = 0, m = node->GetChildNodeCount(); i < m; ++i)
      if (auto* row = CGCast<CGNgChannelNode>(node->GetChildNode(i))) row->SetLabelKind(kind);
  }
}

// Axes and rows are counted alike: a ticked axis with two of its three rows ticked counts as 3.
int CGNgAxisLegendScreen::CountShownItems() const {
  int count = 0;
  const CGTreeNode* root = GetRootNode();
  if (!root) return 0;
  for (int a = 0, n = root->GetChildNodeCount(); a < n; ++a) {
    const CGTreeNode* node = root->GetChildNode(a);
    count += Ticked(node) ? 1 : 0;
    for (int i = 0, m = node->GetChildNodeCount(); i < m; ++i) count += Ticked(node->GetChildNode(i)) ? 1 : 0;
  }
  return count;
}

// Measures only the axis nodes, not their rows. Unticked axes add no size, but a tree with at
// least one axis still gets the 17 scaled units, for example 34 at scale 2.
void CGNgAxisLegendScreen::GetMaxPrintItemSize(double scale, SIZE* out) {
  *out = SIZE{0, 0};
  bool any = false;
  const CGTreeNode* root = GetRootNode();
  for (int a = 0, n = root ? root->GetChildNodeCount() : 0; a < n; ++a) {
    auto* node = CGCast<CGNgAxisNode>(root->GetChildNode(a));
    if (!node) continue;
    SIZE s{0, 0};
    node->GetPrintContentSize(scale, &s);
    out->cx = std::max(out->cx, s.cx);
    out->cy = std::max(out->cy, s.cy);
    any = true;
  }
  if (any) out->cx += static_cast<int>(17 * scale);
}

// Returns the row number stored in the table, which need not be the node's place under its axis.
// Rows of an unticked axis are passed over. The screen's offsets are not included;
// MoveSelectionToFirstTicked adds them.
bool CGNgAxisLegendScreen::FirstTickedRow(int* axis, int* row) const {
  const CGTreeNode* root = GetRootNode();
  if (!root || !table_) return false;
  for (int a = 0, n = std::min(root->GetChildNodeCount(), count_); a < n; ++a) {
    const CGTreeNode* node = root->GetChildNode(a);
    if (!Ticked(node)) continue;
    const int m = std::min(node->GetChildNodeCount(), std::clamp(table_[a].channelCount, 0, kNgLegendMaxChannels));
    for (int i = 0; i < m; ++i)
      if (Ticked(node->GetChildNode(i))) {
        *axis = a;
        *row = table_[a].channels[i].row;
        return true;
      }
  }
  return false;
}

void CGNgAxisLegendScreen::ScalePrintLayoutAll(int scale) {
  if (!BeginPrintLayout(scale)) return;
  CGTreeNode* root = GetRootNode();
  if (!root) return;
  auto* r = CGCast<CGNgTreeNode>(root);
  const double s = r ? r->GetPrintScale() : scale;
  // The empty root is the anchor for the first row. At scale 2 its left is -6 and its bottom is
  // -2, so PrintLayoutRow puts the first row at x = -6 + 8 = 2 and y = -2.
  root->SetPrintPosSize(static_cast<int64_t>(-3 * s), static_cast<int64_t>(-1 * s), 0, 0);
  INgGraph* graph = FindGraph(this);
  CGNgTreeNode* previous = nullptr;
  for (int a = 0, n = root->GetChildNodeCount(); a < n; ++a) {
    auto* node = CGCast<CGNgTreeNode>(root->GetChildNode(a));
    // The first axis is placed even when it is unticked. It then has size 0, takes up no room and
    // still gives the next axis a place to start from.
    if (!node || (a > 0 && (!node->IsTicked() || !node->IsActiveAlongPath()))) continue;
    PrintLayoutRow(node, previous, graph, false);
    previous = node;
    CGNgTreeNode* child = nullptr;
    for (int i = 0, m = node->GetChildNodeCount(); i < m; ++i) {
      auto* row = CGCast<CGNgTreeNode>(node->GetChildNode(i));
      if (!row || !row->IsTicked() || !row->IsActiveAlongPath()) continue;
      PrintLayoutRow(row, child, graph, false);
      child = row;
    }
  }
}

// ---- CGNgChLegendScreen

CGNgChLegendScreen::CGNgChLegendScreen(CGCore* manager, int id, uint32_t state)
    : CGNgLegendScreenBase(manager, id, state) {
  SetShowLines(false);
}

void CGNgChLegendScreen::Build(int count) {
  count = std::clamp(count, 0, kNgLegendMaxChannels);
  CGNgTreeNode* root = NewRoot();
  if (!root) return;
  for (int i = 0; i < count; ++i) {
    auto* row = NewNode<CGNgChannelNode>(root);
    if (!row) return;
    row->AddEventHandler(CG_EVENT_VALUE_CHANGED, OnChannelChecked);
  }
  if (root->GetChildNodeCount() > 0 && !root->IsExpanded()) root->ToggleExpand();
}

CGNgChannelNode* CGNgChLegendScreen::GetRowNode(int row) const {
  const CGTreeNode* root = GetRootNode();
  return root && row >= 0 ? CGCast<CGNgChannelNode>(root->GetChildNode(row)) : nullptr;
}

// Gives the place below the root, which is also the index into the filled table. It is -1 for
// null, for the root itself and for nodes of another tree.
int CGNgChLegendScreen::RowOf(const CGNgTreeNode* node) const {
  const CGTreeNode* root = GetRootNode();
  if (!node || !root || node->GetParentNode() != root) return -1;
  for (int i = 0, n = root->GetChildNodeCount(); i < n; ++i)
    if (root->GetChildNode(i) == node) return i;
  return -1;
}

// Keeps the caller's pointer, as the axis legend does. UpdateChannelRow and FirstTickedRow look up
// a row's axis there later, so the entries must stay valid and in row order.
void CGNgChLegendScreen::Fill(int count, SNgLegendChannelEntry* entries) {
  table_ = entries;
  count_ = entries ? std::clamp(count, 0, kNgLegendMaxChannels) : 0;
  for (int i = 0; i < count_; ++i) {
    CGNgChannelNode* row = GetRowNode(i);
    if (!row) break;
    row->SetValue(entries[i].shown);
    row->SetLabels(CString(entries[i].name), CString(entries[i].tag), CString(entries[i].comment));
    row->SetColor(entries[i].colour);
  }
}

void CGNgChLegendScreen::ReadBack(int count, SNgLegendChannelEntry* entries) {
  if (!entries) return;
  count = std::clamp(count, 0, kNgLegendMaxChannels);
  for (int i = 0; i < count; ++i) {
    const CGNgChannelNode* row = GetRowNode(i);
    if (!row) break;
    entries[i].shown = row->IsTicked();
  }
}

void CGNgChLegendScreen::SelectNode(int row) { SelectSilently(row >= 0 ? GetRowNode(row) : nullptr); }

void CGNgChLegendScreen::SetChannelNameMode(int kind) {
  // The loop needs no count: GetRowNode gives null after the last row, and that ends it. The other
  // loops over the rows here work the same way.
  for (int i = 0; CGNgChannelNode* row = GetRowNode(i); ++i) row->SetLabelKind(kind);
}

int CGNgChLegendScreen::CountShownItems() const {
  int count = 0;
  for (int i = 0; const CGNgChannelNode* row = GetRowNode(i); ++i) count += row->IsTicked() ? 1 : 0;
  return count;
}

void CGNgChLegendScreen::GetMaxPrintItemSize(double scale, SIZE* out) {
  *out = SIZE{0, 0};
  bool any = false;
  for (int i = 0; CGNgChannelNode* row = GetRowNode(i); ++i) {
    SIZE s{0, 0};
    row->GetPrintContentSize(scale, &s);
    out->cx = std::max(out->cx, s.cx);
    out->cy = std::max(out->cy, s.cy);
    any = true;
  }
  if (any) out->cx += static_cast<int>(17 * scale);
}

// The axis is -1 when the row has no entry in the table. The row is the plain index, without the
// screen's offset.
bool CGNgChLegendScreen::FirstTickedRow(int* axis, int* row) const {
  for (int i = 0; const CGNgChannelNode* node = GetRowNode(i); ++i)
    if (node->IsTicked()) {
      *axis = (table_ && i < count_) ? table_[i].axis : -1;
      *row = i;
      return true;
    }
  return false;
}

void CGNgChLegendScreen::ScalePrintLayoutAll(int scale) {
  if (!BeginPrintLayout(scale)) return;
  CGTreeNode* root = GetRootNode();
  if (!root) return;
  // Rows that start a new print row: the i-th ticked row (from 1) when n > 0 and i mod n == 1,
  // or every one after the first for n == 1.
  const CGNgLegendList* list = GetLegendList();
  const int perRow = list ? list->GetOption() : 1;
  int ticked = 0;
  for (int i = 0; CGNgChannelNode* row = GetRowNode(i); ++i) {
    // The flag from an earlier layout must go first, since the ticks or the rows per line may have
    // changed since then.
    row->SetNewRow(0);
    if (!row->IsTicked()) continue;
    ++ticked;
    // With 3 per line, ticked rows 4 and 7 start a new line, as 4 mod 3 and 7 mod 3 are 1. One per
    // line needs its own test because n mod 1 is always 0. An option of 0 or less never breaks the
    // line.
    if (ticked > 1 && perRow > 0 && (ticked % perRow == 1 || perRow == 1)) row->SetNewRow(1);
  }
  auto* r = CGCast<CGNgTreeNode>(root);
  const double s = r ? r->GetPrintScale() : scale;
  root->SetPrintPosSize(static_cast<int64_t>(-3 * s), static_cast<int64_t>(-1 * s), 0, 0);
  INgGraph* graph = FindGraph(this);
  CGNgTreeNode* previous = nullptr;
  for (int i = 0; CGNgChannelNode* row = GetRowNode(i); ++i) {
    if (!row->IsTicked() || !row->IsActiveAlongPath()) continue;
    PrintLayoutRow(row, previous, graph, true);
    previous = row;
  }
}

// ---- Managers

template <class Screen>
CGNgLegendManager<Screen>::CGNgLegendManager(CGCore* parent, int id, uint32_t state, int x, int y, int width,
                                             int height, int thickness)
    : CGTreeManager(parent, id, state, x, y, width, height, 0, thickness, 1, 0x2FFFFFF) {}

template <class Screen>
void CGNgLegendManager<Screen>::Draw(CDC* dc) {
  Screen* screen = GetScreen();
  if (!screen) return;
  RECT r;
  screen->GetRectInRoot(&r);
  COLORREF light = 0, dark = 0;
  CGGetHighlightShadowColors(screen->GetBackColor(), &light, &dark);
  ResolveColorClash(&light, &dark, screen->GetBackColor());
  CGDraw3DFrame(dc, r, 1, dark, light);
}

template <class Screen>
void CGNgLegendManager<Screen>::SetBackColor(COLORREF color) {
  CGTreeManager::SetBackColor(color);
  if (Screen* s = GetScreen()) s->SetBackColor(color);
}

template <class Screen>
CGScroll* CGNgLegendManager<Screen>::CreateScrollArea() {
  auto* screen = CGNew<Screen>(this, 0, CG_STATE_ACTIVE);
  if (screen) {
    // Each handler casts the element to its own screen class and returns when that fails, so the
    // wrong one would silently ignore every selection.
    if constexpr (std::is_same_v<Screen, CGNgAxisLegendScreen>)
      screen->AddEventHandler(CG_EVENT_VALUE_CHANGED, OnAxisSelected);
    else
      screen->AddEventHandler(CG_EVENT_VALUE_CHANGED, OnRowSelected);
  }
  return screen;
}

template <class Screen>
CGScrollBar* CGNgLegendManager<Screen>::CreateVScrollBar() {
  auto* bar = CGNew<CGSkVThinScrollBar>(this, 0, CG_STATE_ACTIVE, 0, 0, 0, 0, GetBarThickness());
  if (bar) bar->CreateParts(1);
  return bar;
}

template <class Screen>
CGScrollBar* CGNgLegendManager<Screen>::CreateHScrollBar() {
  auto* bar = CGNew<CGSkHThinScrollBar>(this, 0, CG_STATE_ACTIVE, 0, 0, 0, 0, GetBarThickness());
  if (bar) bar->CreateParts(1);
  return bar;
}

// The members of the template are defined in this file, so only the screen types listed here can
// be linked from elsewhere. A further screen type needs its own line here and its own handler in
// CreateScrollArea.
template class CGNgLegendManager<CGNgAxisLegendScreen>;
template class CGNgLegendManager<CGNgChLegendScreen>;

}  // namespace ost

/*
 * Keeps a tree of screen elements working: each one holds its rectangle, state bits, event
 * handlers and hint, and by default passes input, layout and print work on to its children. Points
 * travel down the tree by adding the child offset at each level, while rectangles travel up by
 * subtracting it, once for the screen and once for the print pass. Presses and hovering are
 * remembered one level at a time, so later events follow the chain the press or hover set.
 * Handlers may delete the element that calls them, so event firing and focus changes keep stack
 * records which the destructor marks.
 */
#include "ui/framework/Primitive.h"

#include <cstring>

#include "foundation/lang/LangStrings.h"
#include "platform/Locale.h"
#include "ui/framework/FrameworkText.h"
#include "ui/framework/Root.h"
#include "ui/framework/Scroll.h"

namespace ost {

// One registration, linked in registration order. The record owns its data block and frees it with
// itself.
struct CGPrimitive::Handler {
  Handler* next = nullptr;
  int code = 0;
  CGPrimitive* element = nullptr;
  CGEventCallback callback = nullptr;
  int dataSize = 0;
  unsigned char* data = nullptr;
  // Set when the handlers are freed during a running FireEvent: the record stays linked for the
  // walk but is no longer called.
  bool retired = false;
  ~Handler() { delete[] data; }
};

// One running FireEvent. The destructor marks every running one, so that none of them touches
// the element or its handler records again.
struct CGPrimitive::FireFrame {
  // The FireEvent on the same element that encloses this one; null for the outermost.
  FireFrame* outer = nullptr;
  bool elementGone = false;
};

namespace {

CGPoint64 Negated(const CGPoint64& p) { return -p; }

// Goes through the virtual GetChildOffset, so a scroll area's own offset is used in every
// coordinate walk below.
CGPoint64 ChildOffsetOf(const CGPrimitive* e) {
  CGPoint64 off;
  e->GetChildOffset(&off);
  return off;
}

CGPoint64 PrintChildOffsetOf(const CGPrimitive* e) {
  CGPoint64 off;
  e->GetPrintChildOffset(&off);
  return off;
}

CGPoint64 Plus(const CGPoint64& a, const CGPoint64& b) { return a + CGSize64(b.x, b.y); }

}  // namespace

// The additions are done in 64 bits: x = 2147483647 with width 1 gives a right edge of 2147483648
// instead of overflowing an int. The print rectangle is not derived from these values.
CGPrimitive::CGPrimitive(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height)
    : CGCore(parent, id),
      state_(state),
      rect_(x, y, static_cast<int64_t>(x) + width, static_cast<int64_t>(y) + height) {}

CGPrimitive::CGPrimitive(CGCore* parent, int id, uint32_t state, const RECT& rect)
    : CGCore(parent, id), state_(state), rect_(rect) {}

CGPrimitive::~CGPrimitive() {
  if (CGPrimitive* parent = ParentElement()) {
    parent->pressedChild_ = nullptr;
    parent->hoverChild_ = nullptr;
    if (parent->rightPressedChild_ == this) parent->rightPressedChild_ = nullptr;
  }
  // Frames and guards live on the stacks of callers still running; they are told now because the
  // lists that link them end with the element.
  for (FireFrame* f = firing_; f; f = f->outer) f->elementGone = true;
  for (CGElementGuard* g = guards_; g; g = g->next_) g->element_ = nullptr;
  // This also frees the data block of a handler that is running, so a handler that deletes its
  // element must not use its data afterwards.
  FreeHandlerList(handlers_);
  FreeHandlerList(retired_);
}

// Puts itself at the head of the element's list of guards. The list holds plain pointers into the
// guards, so a guard has to unlink itself before it goes.
CGElementGuard::CGElementGuard(CGPrimitive* element) : element_(element) {
  if (element_) {
    next_ = element_->guards_;
    element_->guards_ = this;
  }
}

CGElementGuard::~CGElementGuard() {
  // Null means that the element is gone and its list with it, or that there was none to watch;
  // either way there is nothing to unlink.
  if (!element_) return;
  // Walks the links rather than the guards, so the first guard and one in the middle are removed
  // the same way, in whatever order guards end.
  for (CGElementGuard** g = &element_->guards_; *g; g = &(*g)->next_) {
    if (*g == this) {
      *g = next_;
      break;
    }
  }
}

CGPrimitive* CGPrimitive::ParentElement() const { return CGCast<CGPrimitive>(GetParent()); }

// ---- Events

void CGPrimitive::FreeHandlerList(Handler* list) {
  while (list) {
    Handler* next = list->next;
    delete list;
    list = next;
  }
}

// A null callback is accepted: FireEvent passes over such a record, though HasEventHandler still
// reports its code.
void CGPrimitive::AddEventHandler(int code, CGEventCallback callback, int dataSize, const void* data) {
  Handler* h = new (std::nothrow) Handler;
  if (!CGCheckAlloc(h, u"")) return;
  h->code = code;
  h->element = this;
  h->callback = callback;
  if (dataSize > 0) {
    h->data = new (std::nothrow) unsigned char[static_cast<size_t>(dataSize)];
    if (CGCheckAlloc(h->data, u"")) {
      h->dataSize = dataSize;
      // A positive size without data gives the handler a zeroed block of its own to use as
      // storage.
      if (data) {
        std::memcpy(h->data, data, static_cast<size_t>(dataSize));
      } else {
        std::memset(h->data, 0, static_cast<size_t>(dataSize));
      }
    }
  }
  // Appends by walking to the last null link, which covers the empty list too. The new record lies
  // behind the last one a running FireEvent has noted, so that walk ends before it.
  Handler** tail = &handlers_;
  while (*tail) tail = &(*tail)->next;
  *tail = h;
}

int CGPrimitive::FireEvent(int code) {
  if (!handlers_) return 0;
  // The handlers that exist now; one registered by a handler runs from the next FireEvent.
  Handler* last = handlers_;
  while (last->next) last = last->next;

  // The frame goes on the element's stack of running calls, where the destructor and
  // FreeEventHandlers can find it. A handler that fires another event on the same element adds a
  // second frame on top.
  FireFrame frame;
  frame.outer = firing_;
  firing_ = &frame;
  int ran = 0;
  for (Handler* h = handlers_;; h = h->next) {
    if (!h->retired && h->code == code && h->callback) {
      ran = 1;
      // The handler gets the stored block itself, not a copy, so what it writes there is still
      // there the next time it runs.
      h->callback(h->element, code, h->data);
      if (frame.elementGone) return ran;  // the element was deleted: touch nothing of it
    }
    // Stops at the noted record, not at a null link: meanwhile handlers may have been appended
    // behind it, or FreeEventHandlers may have joined older retired records to the end.
    if (h == last) break;
  }
  firing_ = frame.outer;
  // Only the outermost call frees the retired records, because an enclosing walk may still stand
  // on one of them.
  if (!firing_) {
    FreeHandlerList(retired_);
    retired_ = nullptr;
  }
  return ran;
}

bool CGPrimitive::HasEventHandler(int code) const {
  for (const Handler* h = handlers_; h; h = h->next) {
    if (h->code == code) return true;
  }
  return false;
}

// Frees the records at once when no event is running on the element, else moves them to the
// retired list. After either, handlers_ is empty and new registrations start a fresh list.
void CGPrimitive::FreeEventHandlers() {
  if (!firing_) {
    FreeHandlerList(handlers_);
    handlers_ = nullptr;
    return;
  }
  // A running FireEvent still walks these records: retire them (their links stay as they
  // are) and free them when it returns.
  if (!handlers_) return;
  Handler* last = handlers_;
  for (Handler* h = handlers_; h; h = h->next) {
    h->retired = true;
    last = h;
  }
  // Joins the older retired records behind these: with A, B registered and C retired earlier, the
  // list becomes A, B, C. A running walk ends at its own last record and does not run on into C.
  last->next = retired_;
  retired_ = handlers_;
  handlers_ = nullptr;
}

// ---- Tree

void CGPrimitive::ForgetChildReferences(const CGPrimitive* child) {
  // Each reference is compared on its own, so one that names a sibling stays.
  if (hoverChild_ == child) hoverChild_ = nullptr;
  if (pressedChild_ == child) pressedChild_ = nullptr;
  if (rightPressedChild_ == child) rightPressedChild_ = nullptr;
}

void CGPrimitive::Detach() {
  // The parent is looked up before the base call, while the element is still linked to it. Without
  // this step the parent could route a later release or mouse move to a child it no longer has.
  if (CGPrimitive* parent = ParentElement()) parent->ForgetChildReferences(this);
  CGCore::Detach();
}

void CGPrimitive::Dispose() {
  // Goes through FreeEventHandlers so that a handler may dispose its own element: the records are
  // then retired, not freed under the running walk.
  FreeEventHandlers();
  CGCore::Dispose();
}

// ---- State

uint32_t CGPrimitive::GetEffectiveState() const {
  // Combines the stored bits, not the virtual GetState. State 7 under a parent with state 1 gives
  // 1: visible, but neither enabled nor masked. The walk ends at the first ancestor that is not an
  // element.
  uint32_t s = state_;
  for (const CGPrimitive* a = ParentElement(); a; a = a->ParentElement()) s &= a->state_;
  return s;
}

uint32_t CGGetEffectiveState(const CGPrimitive* element) { return element ? element->GetEffectiveState() : 0; }

// All the bits must be set: state 1 tested for CG_STATE_ACTIVE (3) gives 1, which is not 3, so
// false. Zero bits are true for every non-null element.
bool CGHasState(const CGPrimitive* element, uint32_t bits) { return element && (element->GetState() & bits) == bits; }

CGRoot* CGGetRoot(const CGCore* node) {
  return static_cast<CGRoot*>(CGFindAncestor(const_cast<CGCore*>(node), &CGRoot::kClassDesc));
}

void CGPrimitive::SetChildrenState(uint32_t bits) {
  for (int i = GetChildCount() - 1; i >= 0; --i) {
    if (CGPrimitive* e = CGCast<CGPrimitive>(GetChild(i))) e->SetState(bits);
  }
}

HWND CGPrimitive::GetHostWindow() const {
  const CGRoot* root = CGGetRoot(this);
  // A root that reaches this default gets null; without the comparison with this it would call
  // itself without end.
  return (root && root != this) ? root->GetHostWindow() : nullptr;
}

void CGPrimitive::ClearPressedChain() {
  // The child goes first, because clearing the own pointer would lose the way down the chain.
  if (pressedChild_) pressedChild_->ClearPressedChain();
  pressedChild_ = nullptr;
}

// The string is created at the first call, and if that fails the element simply stays without a
// hint. Setting an empty text later keeps the string, so the element still counts as having a
// hint.
void CGPrimitive::SetHintText(const CString& text) {
  if (!hintText_) {
    CString* copy = CGNew<CString>(text);
    if (!copy) return;
    hintText_.reset(copy);
    return;
  }
  *hintText_ = text;
}

void CGPrimitive::SetHintText(unsigned stringId) { SetHintText(LoadLangString(stringId)); }

// Position and size both scale: (10, 20, 30, 40) with k = 3 becomes (30, 60, 90, 120).
void CGPrimitive::ScalePrintRect(int k) {
  printRect_ = CGRect64(rect_.left * k, rect_.top * k, rect_.right * k, rect_.bottom * k);
}

// ---- Coordinates

void CGPrimitive::GetChildOffset(CGPoint64* out) const { *out = CGPoint64(-rect_.left, -rect_.top); }

void CGPrimitive::GetPrintChildOffset(CGPoint64* out) const { *out = CGPoint64(-printRect_.left, -printRect_.top); }

// The screen and the print pass walk the same way, each over its own rectangles and offsets.
CGPoint64 CGPrimitive::OriginIn(bool print) const {
  // Subtracts the child offset of every ancestor. With a parent at (10, 20) inside one at (100,
  // 50) and default offsets, the result is (110, 70). This is where the element's parent
  // coordinates begin, not the element's own corner.
  CGPoint64 origin;
  for (const CGPrimitive* a = ParentElement(); a; a = a->ParentElement()) {
    origin = Plus(origin, Negated(print ? PrintChildOffsetOf(a) : ChildOffsetOf(a)));
  }
  return origin;
}

CGRect64 CGPrimitive::RectInRoot(bool print) const {
  CGRect64 r = print ? printRect_ : rect_;
  // Continuing with that origin (110, 70), a rectangle (5, 5, 25, 15) becomes (115, 75, 135, 85).
  r.OffsetRect(OriginIn(print));
  return r;
}

CGRect64 CGPrimitive::VisibleIn(bool print) const {
  CGRect64 r = print ? printRect_ : rect_;
  // Each step first moves the rectangle into the ancestor's parent coordinates, the ones the
  // ancestor's own rectangle uses, and then cuts it there. A child (0, 0, 50, 50) in a parent
  // (100, 100, 130, 130) moves to (100, 100, 150, 150) and is cut to (100, 100, 130, 130).
  for (const CGPrimitive* a = ParentElement(); a; a = a->ParentElement()) {
    r.OffsetRect(Negated(print ? PrintChildOffsetOf(a) : ChildOffsetOf(a)));
    // Once nothing is left the answer is an empty rectangle; ancestors further up cannot bring any
    // of it back.
    if (!r.IntersectRect(r, print ? a->printRect_ : a->rect_)) return CGRect64();
  }
  return r;
}

namespace {

POINT ClippedPoint(const CGPoint64& p) {
  // Uses an empty rectangle at the point, so points clip by the same rule as rectangles: x =
  // 3000000000 becomes 2147483647.
  const RECT r = ClipToRECT(CGRect64(p.x, p.y, p.x, p.y));
  return POINT{r.left, r.top};
}

}  // namespace

void CGPrimitive::GetOriginInRoot(CGPoint64* out) const { *out = OriginIn(false); }
void CGPrimitive::GetOriginInRoot(POINT* out) const { *out = ClippedPoint(OriginIn(false)); }
void CGPrimitive::GetRectInRoot(CGRect64* out) const { *out = RectInRoot(false); }
void CGPrimitive::GetRectInRoot(RECT* out) const { *out = ClipToRECT(RectInRoot(false)); }
void CGPrimitive::GetPrintOriginInRoot(CGPoint64* out) const { *out = OriginIn(true); }
void CGPrimitive::GetPrintOriginInRoot(POINT* out) const { *out = ClippedPoint(OriginIn(true)); }
void CGPrimitive::GetPrintRectInRoot(CGRect64* out) const { *out = RectInRoot(true); }
void CGPrimitive::GetPrintRectInRoot(RECT* out) const { *out = ClipToRECT(RectInRoot(true)); }
CGRect64 CGPrimitive::GetVisibleRect64() const { return VisibleIn(false); }
CGRect64 CGPrimitive::GetVisiblePrintRect64() const { return VisibleIn(true); }

void CGPrimitive::GetVisibleRect(RECT* out) const { *out = ClipToRECT(GetVisibleRect64()); }
void CGPrimitive::GetVisiblePrintRect(RECT* out) const { *out = ClipToRECT(GetVisiblePrintRect64()); }

// ---- Geometry

int CGPrimitive::SetWidth(int64_t w) {
  rect_.right = rect_.left + w;
  return 1;
}

int CGPrimitive::SetHeight(int64_t h) {
  rect_.bottom = rect_.top + h;
  return 1;
}

void CGPrimitive::MoveTo(int64_t x, int64_t y) { rect_.MoveToXY(x, y); }

void CGPrimitive::SetSize(int64_t w, int64_t h) {
  rect_.right = rect_.left + w;
  rect_.bottom = rect_.top + h;
}

// Goes through the virtual MoveTo and SetSize, so a widget that overrides either of them also sees
// this call.
void CGPrimitive::SetPosSize(int64_t x, int64_t y, int64_t w, int64_t h) {
  MoveTo(x, y);
  SetSize(w, h);
}

void CGPrimitive::SetPrintSize(int64_t w, int64_t h) {
  printRect_.right = printRect_.left + w;
  printRect_.bottom = printRect_.top + h;
}

void CGPrimitive::SetPrintWidth(int64_t w) { printRect_.right = printRect_.left + w; }
void CGPrimitive::SetPrintHeight(int64_t h) { printRect_.bottom = printRect_.top + h; }

// Sets the rectangle directly; overrides of MovePrintTo and SetPrintSize are not called.
void CGPrimitive::SetPrintPosSize(int64_t x, int64_t y, int64_t w, int64_t h) {
  printRect_ = CGRect64(x, y, x + w, y + h);
}

void CGPrimitive::MovePrintTo(int64_t x, int64_t y) { printRect_.MoveToXY(x, y); }

// Scales sizes only and leaves the print positions alone, unlike ScalePrintRect: a child 25 wide
// with k = 4 prints 100 wide wherever it stands.
void CGPrimitive::ScaleChildrenPrintSize(int k) {
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) {
    CGPrimitive* e = CGCast<CGPrimitive>(c);
    if (e && CGHasState(e, CG_STATE_VISIBLE)) e->SetPrintSize(k * e->GetWidth(), k * e->GetHeight());
  }
}

// ---- Layout and hit tests

void CGPrimitive::LayoutAll() {
  // A hidden element skips its whole subtree. The element is laid out before its children, so
  // sizes its handler gives them are in place when their own layout runs.
  if (!(GetState() & CG_STATE_VISIBLE)) return;
  Layout();
  // By index: a layout handler may add or remove children.
  for (int i = 0; i < GetChildCount(); ++i) {
    if (CGPrimitive* e = CGCast<CGPrimitive>(GetChild(i))) e->LayoutAll();
  }
}

// Compares in the element's parent coordinates; edges that touch count as inside.
bool CGPrimitive::IsWithin(const CGRect64& r, uint32_t bits) const {
  return rect_.left >= r.left && rect_.right <= r.right && rect_.top >= r.top && rect_.bottom <= r.bottom &&
         (GetState() & bits) == bits;
}

bool CGPrimitive::HitTest(const CGPoint64& point, uint32_t bits) const {
  return rect_.PtInRect(point) && (GetState() & bits) == bits;
}

CGPrimitive* CGPrimitive::ChildAt(const CGPoint64& point, uint32_t bits) const {
  if (!GetFirstChild()) return nullptr;
  // The point is moved into child coordinates once for all children: (15, 30) in an element at
  // (10, 20) becomes (5, 10).
  const CGPoint64 p = Plus(point, ChildOffsetOf(this));
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) {
    CGPrimitive* e = CGCast<CGPrimitive>(c);
    // A child without the wanted bits does not block those beneath it, so with CG_STATE_ACTIVE a
    // click on a disabled child reaches an enabled sibling under it.
    if (e && e->HitTest(p, bits)) return e;
  }
  return nullptr;
}

// The question climbs until an element overrides it, so a plain container shows its parent's
// colour; 0 at the top.
COLORREF CGPrimitive::GetBackColor() const {
  const CGPrimitive* parent = ParentElement();
  return parent ? parent->GetBackColor() : 0;
}

void CGPrimitive::SetText(unsigned stringId) { SetText(LoadLangString(stringId)); }

// ---- Focus

bool CGPrimitive::IsFocusable() const {
  // An element is focusable here through a focusable descendant, so one without children answers
  // false. A widget that takes the focus itself overrides this together with FirstFocusable and
  // LastFocusable, which return null here for an element without children.
  if (!CGHasState(this, CG_STATE_ACTIVE)) return false;
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) {
    const CGPrimitive* e = CGCast<CGPrimitive>(c);
    if (e && e->IsFocusable()) return true;
  }
  return false;
}

CGPrimitive* CGPrimitive::FirstFocusable() {
  if (!CGHasState(this, CG_STATE_ACTIVE)) return nullptr;
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) {
    CGPrimitive* e = CGCast<CGPrimitive>(c);
    if (e && e->IsFocusable()) return e->FirstFocusable();
  }
  return nullptr;
}

CGPrimitive* CGPrimitive::LastFocusable() {
  if (!CGHasState(this, CG_STATE_ACTIVE)) return nullptr;
  for (CGCore* c = GetLastChild(); c; c = c->GetPrevSibling()) {
    CGPrimitive* e = CGCast<CGPrimitive>(c);
    if (e && e->IsFocusable()) return e->LastFocusable();
  }
  return nullptr;
}

CGPrimitive* CGPrimitive::NextFocusable() {
  CGCore* parent = GetParent();
  CGPrimitive* parentElement = ParentElement();
  // Goes round the siblings until it is back at this element, so it relies on GetNext wrapping
  // from the last to the first.
  for (CGCore* c = GetNext();; c = c->GetNext()) {
    // Reaching the first child means the siblings after this one are used up, so the parent's next
    // is tried before wrapping. From C among A, B, C the search leaves the parent, and only if
    // nothing is found there does it go on with A and B.
    if (parentElement && c == parent->GetFirstChild()) {
      if (CGPrimitive* up = parentElement->NextFocusable()) return up;
    }
    if (c == this) return nullptr;
    CGPrimitive* e = CGCast<CGPrimitive>(c);
    if (e && e->IsFocusable()) return e->FirstFocusable();
  }
}

CGPrimitive* CGPrimitive::PreviousFocusable() {
  CGCore* parent = GetParent();
  CGPrimitive* parentElement = ParentElement();
  for (CGCore* c = this;;) {
    // The mirror image, tested before the step back: when this element is the first child the
    // parent is asked at once, and only then does the search wrap to the last sibling.
    if (parentElement && c == parent->GetFirstChild()) {
      if (CGPrimitive* up = parentElement->PreviousFocusable()) return up;
    }
    c = c->GetPrev();
    if (c == this) return nullptr;
    CGPrimitive* e = CGCast<CGPrimitive>(c);
    if (e && e->IsFocusable()) return e->LastFocusable();
  }
}

void CGPrimitive::TakeFocus(CGPrimitive* previous) {
  CGElementGuard guard(this);
  OnFocusFrom(previous);
  // OnFocusFrom may run code that deletes the element; the guard keeps BeginEdit from being called
  // on it then.
  if (guard.Alive()) BeginEdit();
}

void CGPrimitive::TakeRootFocus(CGPrimitive* previous) {
  CGElementGuard guard(this);
  OnFocusFrom(previous);
  if (!guard.Alive()) return;
  if (CGRoot* root = CGGetRoot(this)) root->SetFocusElement(this, true);
}

bool CGPrimitive::TakeRootFocusQuietly() {
  CGElementGuard guard(this);
  if (CGRoot* root = CGGetRoot(this)) root->SetFocusElement(this, false);
  // Without a root nothing is moved and the answer is true, since the element still exists.
  return guard.Alive();
}

// ---- In-place editing

void CGPrimitive::EndEdit(int how) {
  if (CGGetRoot(this)) {
    PaintToBackBuffer();
    CopyToWindow();
  }
  // The event comes last, because a handler may delete the element and nothing here touches it
  // afterwards.
  FireEvent(CG_EVENT_EDIT_ENDED);
}

void CGPrimitive::BeginEdit() {
  FireEvent(CG_EVENT_EDIT_BEGINS);
  RECT r;
  GetRectInRoot(&r);
  CString text;
  GetEditText(&text);
  // State 7 has bit 4 set and opens the password edit; state 3 opens the plain one. Both go
  // through virtual methods that a widget can replace.
  if (GetState() & CG_STATE_MASKED_TEXT) {
    OpenInPlacePasswordEdit(r, GetFont(), text, 0);
  } else {
    OpenInPlaceTextEdit(r, GetFont(), text, 0, 0);
  }
}

int CGPrimitive::OpenInPlaceTextEdit(const RECT& rect, CGFont* font, const CString& text, int margin, int style) {
  CGRoot* root = CGGetRoot(this);
  return root ? root->OpenTextEdit(this, rect, font, text, margin, style) : 0;
}

int CGPrimitive::OpenInPlacePasswordEdit(const RECT& rect, CGFont* font, const CString& text, int margin) {
  CGRoot* root = CGGetRoot(this);
  return root ? root->OpenPasswordEdit(this, rect, font, text, margin) : 0;
}

int CGPrimitive::OpenInPlaceCombo(const RECT& rect, int listHeight, CGFont* font, int count, const CString* items,
                                  int itemTextCount, const int* indexMap, int selected, int dropDown) {
  CGRoot* root = CGGetRoot(this);
  return root ? root->OpenCombo(this, rect, listHeight, font, count, items, itemTextCount, indexMap, selected, dropDown)
              : 0;
}

int CGPrimitive::OpenInPlaceCalendar(const POINT& point, const SYSTEMTIME* date) {
  CGRoot* root = CGGetRoot(this);
  return root ? root->OpenCalendar(this, point, date) : 0;
}

int CGPrimitive::CommitInPlaceEdit(int how) {
  CGRoot* root = CGGetRoot(this);
  return root ? root->CommitTextEdit(how) : 0;
}

// ---- Hints

void CGPrimitive::GetStatusText(CString* out) const {
  if (!hintText_) {
    out->Empty();
    return;
  }
  // For "Save\nWrites the file" the line feed is at 4: the status text is the first 4 characters,
  // and the tooltip text below starts at 5.
  const int lf = hintText_->Find(u'\n');
  *out = lf < 0 ? *hintText_ : hintText_->Left(lf);
}

void CGPrimitive::GetTooltipText(CString* out) const {
  // A missing hint is treated like one without a line feed, so the string is not read when it is
  // null.
  const int lf = hintText_ ? hintText_->Find(u'\n') : -1;
  *out = lf < 0 ? CString() : hintText_->Mid(lf + 1);
}

void CGPrimitive::ShowHint() {
  // Without a hint the status text and tooltip target are left as they are.
  if (!hintText_) return;
  CString status;
  GetStatusText(&status);
  CGSetStatusText(this, status);
  CGSetTooltipTarget(this, this);
}

// ---- Input routing

void CGPrimitive::RouteKey(KeyHandler handler, uint32_t key, uint32_t repeat, uint32_t flags) {
  if (!CGHasState(this, CG_STATE_ACTIVE) || !GetFirstChild()) return;
  // While a child is pressed it gets the keys alone, even if it has been disabled since; its
  // siblings get none.
  if (pressedChild_) {
    (pressedChild_->*handler)(key, repeat, flags);
    return;
  }
  for (int i = 0; i < GetChildCount(); ++i) {
    CGPrimitive* e = CGCast<CGPrimitive>(GetChild(i));
    // The cast gives null for a node that is not an element, and CGHasState answers false for
    // null, so such nodes are skipped without a test of their own.
    if (CGHasState(e, CG_STATE_ACTIVE)) (e->*handler)(key, repeat, flags);
  }
}

void CGPrimitive::OnKeyDown(uint32_t key, uint32_t repeat, uint32_t flags) {
  // A pointer to a virtual method still calls the override of the child it is used on, so each
  // widget's own OnKeyDown runs.
  RouteKey(&CGPrimitive::OnKeyDown, key, repeat, flags);
}

void CGPrimitive::OnKeyUp(uint32_t key, uint32_t repeat, uint32_t flags) {
  RouteKey(&CGPrimitive::OnKeyUp, key, repeat, flags);
}

void CGPrimitive::OnLButtonDown(uint32_t flags, const CGPoint64& point) {
  // The child found here also gets the moves and the release that follow, wherever the pointer is
  // by then. A press that hits no active child sets null and so drops an earlier one.
  pressedChild_ = ActiveChildAt(point);
  if (pressedChild_) pressedChild_->OnLButtonDown(flags, Plus(point, ChildOffsetOf(this)));
}

void CGPrimitive::OnLButtonDblClk(uint32_t flags, const CGPoint64& point) {
  pressedChild_ = ActiveChildAt(point);
  if (pressedChild_) pressedChild_->OnLButtonDblClk(flags, Plus(point, ChildOffsetOf(this)));
}

void CGPrimitive::OnLButtonUp(uint32_t flags, const CGPoint64& point) {
  if (!pressedChild_) return;
  CGPrimitive* child = pressedChild_;
  // Cleared before the call, so the child's release code already finds no press here, and this
  // element is not touched after it.
  pressedChild_ = nullptr;
  child->OnLButtonUp(flags, Plus(point, ChildOffsetOf(this)));
}

void CGPrimitive::OnRButtonDown(uint32_t flags, const CGPoint64& point) {
  // Kept apart from pressedChild_, so the two buttons can be held on different children.
  rightPressedChild_ = ActiveChildAt(point);
  if (rightPressedChild_) rightPressedChild_->OnRButtonDown(flags, Plus(point, ChildOffsetOf(this)));
}

void CGPrimitive::OnRButtonDblClk(uint32_t flags, const CGPoint64& point) {
  rightPressedChild_ = ActiveChildAt(point);
  if (rightPressedChild_) rightPressedChild_->OnRButtonDblClk(flags, Plus(point, ChildOffsetOf(this)));
}

void CGPrimitive::OnRButtonUp(uint32_t flags, const CGPoint64& point) {
  if (!rightPressedChild_) return;
  rightPressedChild_->OnRButtonUp(flags, Plus(point, ChildOffsetOf(this)));
  rightPressedChild_ = nullptr;
}

void CGPrimitive::OnMouseMove(uint32_t flags, const CGPoint64& point) {
  if (pressedChild_) pressedChild_->OnMouseMove(flags, Plus(point, ChildOffsetOf(this)));
}

void CGPrimitive::OnMouseOver(const CGPoint64& point) {
  if (!CGHasState(this, CG_STATE_ACTIVE)) return;
  // Asks for visible, not active: a disabled child still gets the enter call and can show its
  // hint, but its own OnMouseOver goes no deeper.
  CGPrimitive* target = ChildAt(point, CG_STATE_VISIBLE);
  const CGPoint64 p = Plus(point, ChildOffsetOf(this));
  if (target != hoverChild_) {
    CGPrimitive* old = hoverChild_;
    hoverChild_ = target;
    // Leave has to come before enter. Leaving puts back the ready text and drops the tooltip
    // target, which would wipe out the hint the new child has just shown.
    if (old) old->OnMouseLeave(p);
    if (target) target->OnMouseEnter(p);
  }
  if (target) target->OnMouseOver(p);
}

void CGPrimitive::OnMouseEnter(const CGPoint64& point) {
  CGSetSystemCursor(this, IDC_ARROW);
  ShowHint();
}

void CGPrimitive::OnMouseLeave(const CGPoint64& point) {
  // An element without a hint changed no status text, so it resets none.
  if (hintText_) {
    CString ready;
    CGGetReadyText(GetThreadLocale(), &ready);
    CGSetStatusText(this, ready);
    CGSetTooltipTarget(this, nullptr);
  }
  // Passes the leave down the remembered chain, so that the innermost element under the mouse is
  // left too.
  if (hoverChild_) {
    CGPrimitive* child = hoverChild_;
    hoverChild_ = nullptr;
    child->OnMouseLeave(Plus(point, ChildOffsetOf(this)));
  }
}

// The search starts at the parent, so a manager that uses this default does not find itself. The
// manager's answer is dropped.
int CGPrimitive::OnMouseWheel(uint32_t flags, int delta, const CGPoint64& point) {
  // Passed on to the nearest scroll manager above (a manager answers the wheel itself).
  if (auto* manager = static_cast<CGPrimitive*>(CGFindAncestor(GetParent(), &CGScrollManager::kClassDesc)))
    manager->OnMouseWheel(flags, delta, point);
  return 0;
}

void CGPrimitive::OnTimer(int id) {
  // Timer 1 follows the chain of pressed children; other timers go to every visible child, enabled
  // or not.
  if (id == 1) {
    if (pressedChild_) pressedChild_->OnTimer(id);
    return;
  }
  // Counting down keeps the indexes still to come valid when a child removes itself in its
  // handler.
  for (int i = GetChildCount() - 1; i >= 0; --i) {
    CGPrimitive* e = CGCast<CGPrimitive>(GetChild(i));
    if (CGHasState(e, CG_STATE_VISIBLE)) e->OnTimer(id);
  }
}

void CGPrimitive::OnNotify(int code, void* data) {
  for (int i = GetChildCount() - 1; i >= 0; --i) {
    if (CGPrimitive* e = CGCast<CGPrimitive>(GetChild(i))) e->OnNotify(code, data);
  }
}

// The sender is skipped among the direct children only; one deeper in the tree is still reached
// through its ancestors' OnNotify.
void CGPrimitive::NotifyOthers(CGPrimitive* sender, int code, void* data) {
  for (int i = GetChildCount() - 1; i >= 0; --i) {
    CGPrimitive* e = CGCast<CGPrimitive>(GetChild(i));
    if (e && e != sender) e->OnNotify(code, data);
  }
}

// ---- Drag and drop

int CGPrimitive::CanAcceptDrop(CGPrimitive* dragged, const CGPoint64& point, uint32_t flags) {
  // Refers the question upward, so a plain child inside an accepting container accepts as well;
  // AcceptDrop takes the same way up to that container.
  CGPrimitive* parent = ParentElement();
  return parent ? parent->CanAcceptDrop(dragged, point, flags) : 0;
}

void CGPrimitive::AcceptDrop(CGPrimitive* dragged) {
  if (CGPrimitive* parent = ParentElement()) parent->AcceptDrop(dragged);
}

CGPrimitive* CGPrimitive::FindDropTarget(CGPrimitive* dragged, const CGPoint64& point, uint32_t flags) {
  const bool accepted = CanAcceptDrop(dragged, point, flags) != 0;
  CGPrimitive* child = ChildAt(point, CG_STATE_VISIBLE);
  if (child) {
    // The deepest element that accepts wins. This one is returned only when the child under the
    // point and everything it searches refuse.
    if (CGPrimitive* deeper = child->FindDropTarget(dragged, Plus(point, ChildOffsetOf(this)), flags)) return deeper;
  }
  return accepted ? this : nullptr;
}

// ---- Print pass

void CGPrimitive::ScalePrintLayoutAll(int scale) {
  if (!(GetState() & CG_STATE_VISIBLE)) return;
  // Sets the children's print rectangles before they go on to their own children. The print
  // rectangle of the element the pass starts from is not set here.
  ScalePrintLayout(scale);
  for (int i = 0; i < GetChildCount(); ++i) {
    if (CGPrimitive* e = CGCast<CGPrimitive>(GetChild(i))) e->ScalePrintLayoutAll(scale);
  }
}

void CGPrimitive::ScalePrintLayout(int scale) {
  // The event runs before the scaling, so changes a handler makes to the children's screen
  // rectangles are carried into print.
  FireEvent(CG_EVENT_LAYOUT);
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) {
    CGPrimitive* e = CGCast<CGPrimitive>(c);
    if (CGHasState(e, CG_STATE_VISIBLE)) e->ScalePrintRect(scale);
  }
}

// Reaches hidden children too, unlike the layout pass above.
void CGPrimitive::SetPrintFontSizeAll(int height) {
  printFontSize_ = height;
  printFontFollowsScreen_ = false;
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) {
    if (CGPrimitive* e = CGCast<CGPrimitive>(c)) e->SetPrintFontSizeAll(height);
  }
}

}  // namespace ost

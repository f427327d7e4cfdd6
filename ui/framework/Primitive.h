// CGPrimitive: the visual element. Everything the framework draws and feeds input to (widgets,
// containers, scroll areas, graph parts, and each screen's root) is one.
//
// An element adds to its tree node a rectangle in its parent's child coordinates, state bits
// (bit 1 visible, bit 2 enabled, bit 4 masked text; widgets use higher bits), a list of event
// handlers, a hint text ("status text" or "status text\ntooltip text") and the three children
// that mouse routing remembers (pressed, right-pressed, under the mouse).
//
// Coordinates: the child coordinates of an element are its parent coordinates plus
// GetChildOffset, by default (-left, -top) of its rectangle (scroll areas add their scroll
// position). Root coordinates are the host window's client coordinates. The print pass keeps a
// second, independent set (printRect, GetPrintChildOffset, ...). Rectangles are 64-bit
// throughout; the 32-bit forms clip to the 32-bit range instead of wrapping, so a far element
// can never land in view.
//
// Every operation has a working default; a widget overrides what it needs (most Draw, many
// Layout). Setters never repaint: the screen calls Redraw when a change is to be shown. What
// needs a root (Redraw, CopyToWindow, in-place editing, status and tooltip texts) does nothing
// for an element that is not under a root or whose root has no device context yet.
//
// Event handlers run in registration order. A handler may dispose or delete its element, free
// the handlers or register new ones while it runs: FireEvent walks the handlers it found when
// it started, skips the ones freed meanwhile, and stops when the element is gone; handlers
// registered meanwhile run from the next FireEvent on.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/LogFont.h"
#include "platform/MessageBox.h"
#include "platform/SystemTime.h"
#include "platform/WinTypes.h"
#include "ui/framework/Core.h"
#include "ui/framework/Geometry.h"

namespace ost {

class CDC;
class CGFont;
class CGRoot;
class ICalendarDate;
struct CPrintInfo;

// State bits the framework itself tests.
inline constexpr uint32_t CG_STATE_VISIBLE = 1;
inline constexpr uint32_t CG_STATE_ENABLED = 2;
inline constexpr uint32_t CG_STATE_ACTIVE = CG_STATE_VISIBLE | CG_STATE_ENABLED;
inline constexpr uint32_t CG_STATE_MASKED_TEXT = 4;

// Event codes fired by the framework and the generic widgets.
inline constexpr int CG_EVENT_VALUE_CHANGED = 1;
inline constexpr int CG_EVENT_CLICKED = 2;
inline constexpr int CG_EVENT_LAYOUT = 3;
inline constexpr int CG_EVENT_BEFORE_COMMIT = 7;
inline constexpr int CG_EVENT_SCROLLED = 9;
inline constexpr int CG_EVENT_DROPPED = 10;
inline constexpr int CG_EVENT_EDIT_ENDED = 11;
inline constexpr int CG_EVENT_EDIT_BEGINS = 12;

// The answer of the value getters.
inline constexpr int CG_VALUE_OK = 0;
inline constexpr int CG_VALUE_NONE = 3;

class CGPrimitive;

// Tells whether an element was deleted while the guard lived: code that calls out of an element
// (to its handlers, to other views) and goes on with it afterwards checks the guard first, since
// what it called may have deleted the element.
class CGElementGuard {
 public:
  explicit CGElementGuard(CGPrimitive* element);
  ~CGElementGuard();
  CGElementGuard(const CGElementGuard&) = delete;
  CGElementGuard& operator=(const CGElementGuard&) = delete;
  // The element, null once it was deleted (or for a null element).
  CGPrimitive* Get() const { return element_; }
  bool Alive() const { return element_ != nullptr; }

 private:
  friend class CGPrimitive;
  CGPrimitive* element_;
  CGElementGuard* next_ = nullptr;
};

// An event handler: the element it was registered on, the code, and its own copy of the data
// block given at registration (null without one).
using CGEventCallback = void (*)(CGPrimitive* element, int code, void* data);

class CGPrimitive : public CGCore {
  CG_CLASS(CGPrimitive, CGCore)

 public:
  CGPrimitive(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height);
  CGPrimitive(CGCore* parent, int id, uint32_t state, const RECT& rect);
  ~CGPrimitive() override;

  // ---- Events
  // Registers a handler with a private copy of `dataSize` bytes of `data` (none for 0 or less).
  // Out of memory: the "Out of memory." box, and the handler is not registered (or registered
  // without its data when only that copy failed).
  void AddEventHandler(int code, CGEventCallback callback, int dataSize = 0, const void* data = nullptr);
  // Calls every handler of the code in registration order; nonzero when at least one ran.
  int FireEvent(int code);
  bool HasEventHandler(int code) const;
  void FreeEventHandlers();

  // ---- State and size
  // `state` ANDed with that of every ancestor element; 0 for a null element (call it through
  // CGGetEffectiveState for a pointer that may be null).
  uint32_t GetEffectiveState() const;
  bool HasEffectiveState(uint32_t bits) const { return (GetEffectiveState() & bits) == bits; }
  int64_t GetWidth() const { return rect_.Width(); }
  int64_t GetHeight() const { return rect_.Height(); }
  int64_t GetPrintWidth() const { return printRect_.Width(); }
  int64_t GetPrintHeight() const { return printRect_.Height(); }
  CGPrimitive* GetPressedChild() const { return pressedChild_; }
  CGPrimitive* GetRightPressedChild() const { return rightPressedChild_; }
  CGPrimitive* GetHoverChild() const { return hoverChild_; }
  void SetPressedChild(CGPrimitive* child) { pressedChild_ = child; }
  void SetRightPressedChild(CGPrimitive* child) { rightPressedChild_ = child; }
  void SetHoverChild(CGPrimitive* child) { hoverChild_ = child; }
  // Clears the pressed child of the pressed child first (depth first), then its own.
  void ClearPressedChain();
  void SetHintText(const CString& text);
  void SetHintText(unsigned stringId);
  // The hint text, null until one was set.
  const CString* GetHintText() const { return hintText_.get(); }
  // printRect = rect with all four edges multiplied by k.
  void ScalePrintRect(int k);
  void SetPrintFontFollowsScreen(bool follows) { printFontFollowsScreen_ = follows; }
  bool GetPrintFontFollowsScreen() const { return printFontFollowsScreen_; }
  int GetPrintFontSize() const { return printFontSize_; }
  // The visible rectangle in 64 bits (the 32-bit form is GetVisibleRect).
  CGRect64 GetVisibleRect64() const;
  CGRect64 GetVisiblePrintRect64() const;

  // ---- Tree
  void Detach() override;
  void Dispose() override;

  // ---- State
  virtual void SetState(uint32_t bits) { state_ = bits; }
  // SetState on every child, last to first (the element's own state is unchanged).
  virtual void SetChildrenState(uint32_t bits);
  virtual uint32_t GetState() const { return state_; }
  virtual HWND GetHostWindow() const;

  // ---- Painting
  // Draws the element inside GetRectInRoot; nothing here (every visible widget overrides it).
  virtual void Draw(CDC* dc) {}
  // Paints into the root's back buffer (nothing without one).
  virtual void PaintToBackBuffer();
  // Nothing when the element or an ancestor is hidden or nothing of it is visible; otherwise
  // clips to the visible rectangle, Draw, then Paint of the children from the last to the first
  // (the first lies on top), and last the focus mark when the element has it.
  virtual void Paint(CDC* dc);
  // Fills the rectangle in root coordinates with GetBackColor.
  virtual void FillBackground(CDC* dc);
  // Copies the visible rectangle from the back buffer to the window during a drawing pass.
  virtual void CopyToWindow();
  virtual void BlitFromBackBuffer(CDC* dest, CDC* source);
  virtual void ClipToVisible(CDC* dc);
  virtual void GetVisibleRect(RECT* out) const;
  // Repaints the element at once: into the back buffer, then its visible rectangle to the
  // window. Nothing while drawing is switched off or without a root and its back buffer.
  virtual void Redraw();
  virtual void DrawDragImage(CDC* dc, int overTarget) {}
  virtual void ClipToRoot(CDC* dc);
  // Restores the area of the drag rectangle from the back buffer.
  virtual void EraseDragImage(CDC* dc);
  virtual int CanAcceptDrop(CGPrimitive* dragged, const CGPoint64& point, uint32_t flags);
  virtual void AcceptDrop(CGPrimitive* dragged);
  virtual void EndDrop() {}
  virtual CGPrimitive* FindDropTarget(CGPrimitive* dragged, const CGPoint64& point, uint32_t flags);

  // ---- Geometry
  virtual int SetWidth(int64_t w);
  virtual int SetHeight(int64_t h);
  virtual void MoveTo(int64_t x, int64_t y);
  virtual void SetSize(int64_t w, int64_t h);
  virtual void SetRect(const CGRect64& r) { rect_ = r; }
  virtual void SetPosSize(int64_t x, int64_t y, int64_t w, int64_t h);
  virtual void GetOriginInRoot(CGPoint64* out) const;
  virtual void GetOriginInRoot(POINT* out) const;
  virtual void GetRectInRoot(CGRect64* out) const;
  virtual void GetRectInRoot(RECT* out) const;
  virtual void GetRect(CGRect64* out) const { *out = rect_; }
  virtual void GetRect(RECT* out) const { *out = ClipToRECT(rect_); }
  const CGRect64& Rect() const { return rect_; }
  const CGRect64& PrintRect() const { return printRect_; }

  // ---- Layout and hit tests
  virtual void Layout() { FireEvent(CG_EVENT_LAYOUT); }
  // When the element's own state has bit 1: Layout, then LayoutAll on every child in order.
  virtual void LayoutAll();
  virtual bool IsWithin(const CGRect64& r, uint32_t bits) const;
  virtual bool HitTest(const CGPoint64& point, uint32_t bits) const;
  // The first child (in sibling order, so the topmost) hit at a point in parent coordinates.
  virtual CGPrimitive* ChildAt(const CGPoint64& point, uint32_t bits) const;
  virtual CGPrimitive* ActiveChildAt(const CGPoint64& point) const { return ChildAt(point, CG_STATE_ACTIVE); }
  virtual void GetChildOffset(CGPoint64* out) const;
  virtual int GetBorderWidth() const { return 0; }

  // ---- Colours, values, texts
  virtual int SetAlignment(int alignment) { return 0; }
  virtual void SetForeColor(COLORREF color) {}
  virtual void SetBackColor(COLORREF color) {}
  virtual COLORREF GetForeColor() const { return 0; }
  virtual COLORREF GetBackColor() const;
  virtual int SetFilled(int filled) { return 1; }
  virtual void SetValue(double value) {}
  virtual void SetValue(int64_t value) {}
  virtual void SetValue(int value) {}
  virtual void SetRange(int64_t minimum, int64_t maximum) {}
  virtual void SetRange(int minimum, int maximum) {}
  virtual void SetRange(double minimum, double maximum) {}
  virtual void SetSelectedIndex(int index) {}
  // CG_VALUE_NONE (3) here, the output untouched; elements that hold a value store it and
  // answer CG_VALUE_OK.
  virtual int GetValue(double* out) const { return CG_VALUE_NONE; }
  virtual int GetValue(int64_t* out) const { return CG_VALUE_NONE; }
  virtual int GetValue(int* out) const { return CG_VALUE_NONE; }
  virtual void SetDataSource(CGCore* source) {}
  virtual CGFont* GetFont() const { return nullptr; }
  virtual int GetResult() const { return 0; }
  virtual int SetFontSize(int size) { return 0; }
  virtual void SetLogFont(const LOGFONTW& logFont) {}
  virtual void FitFontToSize() {}
  virtual void SetLengthInCharacters(int inCharacters) {}
  virtual int GetLengthInCharacters() const { return 1; }
  virtual void SetText(const CString& text) {}
  virtual void SetText(unsigned stringId);
  // After a change of the UI language: elements whose texts are built from several strings
  // build them again in the current language (the language root passes null); ignored here.
  virtual void RefreshTexts(const void* texts) {}
  virtual void SetTexts(const CString* texts, int count) {}
  // Leaves the output as it is here; labels answer their text.
  virtual void GetText(CString* out) const {}

  // ---- Focus
  virtual bool IsFocusable() const;
  virtual CGPrimitive* NextFocusable();
  virtual CGPrimitive* PreviousFocusable();
  virtual CGPrimitive* FirstFocusable();
  virtual CGPrimitive* LastFocusable();
  virtual void OnFocusFrom(CGPrimitive* previous) {}
  // Keyboard navigation moved here from `previous` (Tab or Shift+Tab): OnFocusFrom, then
  // BeginEdit (a field opens its edit). Controls without an edit (buttons, check boxes) take the
  // root's keyboard focus instead.
  virtual void TakeFocus(CGPrimitive* previous);
  // TakeFocus of a control without an edit: OnFocusFrom, then the root's keyboard focus, shown.
  void TakeRootFocus(CGPrimitive* previous);
  // A click's move of the root's keyboard focus to the element, without the mark; false when a
  // handler ended the element on the way.
  bool TakeRootFocusQuietly();
  // Space, Enter or an arrow key while the element holds its root's keyboard focus: true when
  // the element acted on it (nothing here).
  virtual bool OnFocusKey(uint32_t key) { return false; }
  // The focus mark: the root sets it on the element holding the keyboard focus once the keyboard
  // moved the focus, and Paint draws it over the element with DrawFocusMark.
  void SetFocusMark(bool shown) { focusMark_ = shown; }
  bool HasFocusMark() const { return focusMark_; }
  // A dotted rectangle two pixels around the element (the element's own paint never covers it);
  // drawn inside the clip the caller chose.
  virtual void DrawFocusMark(CDC* dc);

  // ---- In-place editing (the root owns the controls; nothing happens without one)
  // Under a root: repaints the element and copies it to the window; then the edit-ended event.
  virtual void EndEdit(int how);
  virtual void SetEditText(const CString& text) { SetText(text); }
  virtual void GetEditText(CString* out) const { GetText(out); }
  virtual void BeginEdit();
  virtual int OpenInPlaceTextEdit(const RECT& rect, CGFont* font, const CString& text, int margin, int style);
  virtual int OpenInPlacePasswordEdit(const RECT& rect, CGFont* font, const CString& text, int margin);
  // `count` list positions over `itemTextCount` texts (see CGRoot::OpenCombo).
  virtual int OpenInPlaceCombo(const RECT& rect, int listHeight, CGFont* font, int count, const CString* items,
                               int itemTextCount, const int* indexMap, int selected, int dropDown);
  virtual int OpenInPlaceCalendar(const POINT& point, const SYSTEMTIME* date);
  virtual int CommitInPlaceEdit(int how);
  // What a month calendar does with a chosen day when this element owns it; null here (the
  // calendar element answers itself).
  virtual ICalendarDate* AsCalendarDate() { return nullptr; }

  // ---- Hints
  // The hint text up to its first line feed (all of it without one); empty without a hint.
  virtual void GetStatusText(CString* out) const;
  // The hint text after its first line feed; empty without a line feed or a hint.
  virtual void GetTooltipText(CString* out) const;

  // ---- Input (points in the receiver's parent coordinates; the defaults route to children)
  virtual void OnKeyDown(uint32_t key, uint32_t repeat, uint32_t flags);
  virtual void OnKeyUp(uint32_t key, uint32_t repeat, uint32_t flags);
  virtual void OnLButtonDown(uint32_t flags, const CGPoint64& point);
  virtual void OnLButtonUp(uint32_t flags, const CGPoint64& point);
  virtual void OnLButtonDblClk(uint32_t flags, const CGPoint64& point);
  virtual void OnMouseOver(const CGPoint64& point);
  virtual void OnMouseMove(uint32_t flags, const CGPoint64& point);
  virtual void OnRButtonDown(uint32_t flags, const CGPoint64& point);
  virtual void OnRButtonDblClk(uint32_t flags, const CGPoint64& point);
  virtual void OnRButtonUp(uint32_t flags, const CGPoint64& point);
  // OnNotify on every child element other than the sender, last to first.
  virtual void NotifyOthers(CGPrimitive* sender, int code, void* data);
  // OnNotify on every child element, last to first.
  virtual void OnNotify(int code, void* data);
  virtual void OnTimer(int id);
  virtual void ShowHint();
  virtual void OnMouseEnter(const CGPoint64& point);
  virtual void OnMouseLeave(const CGPoint64& point);
  // Passed on to the nearest scroll manager above the element; answers 0.
  virtual int OnMouseWheel(uint32_t flags, int delta, const CGPoint64& point);
  virtual void OnAction() {}
  virtual void SetDecimals(int decimals) {}
  virtual void SetExponentFormat(int exponent) {}
  virtual void GetValueFormat(CString* out) const {}
  virtual void SetImages(int bitmapId, int secondBitmapId) {}
  virtual int CanScrollByWheel(uint32_t flags, int delta, const CGPoint64& point) { return 0; }

  // ---- Print pass
  virtual void GetVisiblePrintRect(RECT* out) const;
  virtual void GetPrintRectInRoot(CGRect64* out) const;
  virtual void GetPrintRectInRoot(RECT* out) const;
  virtual void GetPrintRect(CGRect64* out) const { *out = printRect_; }
  virtual void GetPrintRect(RECT* out) const { *out = ClipToRECT(printRect_); }
  virtual void GetPrintOriginInRoot(CGPoint64* out) const;
  virtual void GetPrintOriginInRoot(POINT* out) const;
  virtual void ScalePrintLayoutAll(int scale);
  virtual void ScalePrintLayout(int scale);
  virtual void ClipToVisiblePrint(CDC* dc);
  // Nothing when hidden or nothing of it is visible on the page; otherwise PrintDraw, then the
  // children from the last to the first. No clip is selected.
  virtual void PrintPaint(CDC* dc, CPrintInfo* info);
  virtual void PrintDraw(CDC* dc, CPrintInfo* info) {}
  virtual void SetPrintSize(int64_t w, int64_t h);
  virtual void SetPrintWidth(int64_t w);
  virtual void SetPrintHeight(int64_t h);
  virtual void SetPrintPosSize(int64_t x, int64_t y, int64_t w, int64_t h);
  virtual void SetPrintRect(const CGRect64& r) { printRect_ = r; }
  virtual void MovePrintTo(int64_t x, int64_t y);
  // For every visible child: SetPrintSize (k x its width, k x its height).
  virtual void ScaleChildrenPrintSize(int k);
  virtual COLORREF GetDrawForeColor() const { return GetForeColor(); }
  virtual COLORREF GetDrawBackColor() const { return GetBackColor(); }
  virtual void GetPrintChildOffset(CGPoint64* out) const;
  virtual CGFont* FitPrintFont(CDC* dc) { return nullptr; }
  virtual int SetPrintFont(int height) { return 0; }
  // printFontSize = height and the print font no longer follows the screen, here and in every
  // child (first to last).
  virtual void SetPrintFontSizeAll(int height);

 protected:
  CGRect64& MutableRect() { return rect_; }
  CGRect64& MutablePrintRect() { return printRect_; }
  // The element's parent as an element, null when it is not one.
  CGPrimitive* ParentElement() const;

 private:
  friend class CGElementGuard;
  struct Handler;
  struct FireFrame;
  using KeyHandler = void (CGPrimitive::*)(uint32_t, uint32_t, uint32_t);
  // A key to the pressed child only, else to every shown and enabled child in order.
  void RouteKey(KeyHandler handler, uint32_t key, uint32_t repeat, uint32_t flags);
  CGPoint64 OriginIn(bool print) const;
  CGRect64 RectInRoot(bool print) const;
  CGRect64 VisibleIn(bool print) const;
  void ForgetChildReferences(const CGPrimitive* child);
  static void FreeHandlerList(Handler* list);

  uint32_t state_;
  Handler* handlers_ = nullptr;
  std::unique_ptr<CString> hintText_;
  CGPrimitive* pressedChild_ = nullptr;
  CGPrimitive* rightPressedChild_ = nullptr;
  CGPrimitive* hoverChild_ = nullptr;
  CGRect64 rect_;
  CGRect64 printRect_;
  int printFontSize_ = 0;
  bool printFontFollowsScreen_ = true;
  bool focusMark_ = false;
  // Running FireEvent calls on this element (innermost first) and the handler records freed
  // while one runs, freed when the outermost returns.
  FireFrame* firing_ = nullptr;
  Handler* retired_ = nullptr;
  // The guards watching the element.
  CGElementGuard* guards_ = nullptr;
};

// False for a null element; otherwise GetState has all the bits.
bool CGHasState(const CGPrimitive* element, uint32_t bits);
// 0 for a null element.
uint32_t CGGetEffectiveState(const CGPrimitive* element);
// The element itself when it is a root, else its nearest root ancestor; null without one.
CGRoot* CGGetRoot(const CGCore* node);

}  // namespace ost

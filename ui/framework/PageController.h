// Tabbed pages. A CGPageController stacks its CGTabPage children, all of its own size, and
// shows the current one with its content; the tabs of all shown pages lie in a row in a band
// along the top, the current one in its page's colour and the others shaded. When the row is
// wider than the controller, two arrow buttons at the right end of the band scroll it.
//
// Separate content (the usual mode): every page's first child is its content; a switch hides
// and disables every page's content and shows and enables the new page's. Shared content: one
// content element moves from the old current page to the new one.
//
// Tab widths count the caption's bytes in the configured text code page. A click on another
// tab fires 7, switches, fires 1 and repaints; the owner sets the first page with SetValue (int)
// after making the pages.
//
// Under a root with keyboard navigation (a dialog's) the row of tabs is one stop of the Tab
// order, before the current page's controls: the dotted mark lies around the current tab's
// caption, Left and Right choose the previous or next usable tab, and Ctrl+Tab and
// Ctrl+Shift+Tab anywhere in the dialog step through the pages (see StepPage). UI thread only.
#pragma once

#include <cstdint>

#include "platform/CString.h"
#include "ui/framework/Group.h"

namespace ost {

class CGTabPage;

class CGPageController : public CGGroup {
  CG_CLASS(CGPageController, CGGroup)

 public:
  CGPageController(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height, int fixedTabWidth,
                   int filled, COLORREF backColor, int sharedContent);
  CGPageController(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height, int fixedTabWidth,
                   int filled, COLORREF backColor, int brightTabs, int sharedContent);

  // The background, then the shaded tabs of the shown pages from the first one in view.
  void Draw(CDC* dc) override;
  // Draws itself, then only the current page and the arrows.
  void Paint(CDC* dc) override;
  // Tab widths, the pages' rectangles, the band, the row of tabs and the arrows; then the
  // current tab is brought into view.
  void Layout() override;
  // The arrows and extra elements, then the page of the tab under the point, else the current
  // page.
  CGPrimitive* ChildAt(const CGPoint64& point, uint32_t bits) const override;
  // Switches pages without repainting or firing.
  void SetValue(int index) override;
  using CGGroup::SetValue;
  int GetValue(int* out) const override;
  using CGGroup::GetValue;
  // A press on an arrow or extra element goes to it, on a tab switches to its page, elsewhere
  // goes to the current page.
  void OnLButtonDown(uint32_t flags, const CGPoint64& point) override;
  void OnLButtonDblClk(uint32_t flags, const CGPoint64& point) override;
  // The children hear the code; code 4 lays the controller out again.
  void OnNotify(int code, void* data) override;
  // Every page gets the controller's whole print rectangle.
  void ScalePrintLayout(int scale) override;

  // ---- Keyboard focus
  // The row of tabs is a stop when the root has keyboard navigation and a tab can be chosen.
  bool IsTabStop() const;
  bool IsFocusable() const override;
  // The row of tabs first; the last stop is the current page's last one (else the row).
  CGPrimitive* FirstFocusable() override;
  CGPrimitive* LastFocusable() override;
  // From the row of tabs, Tab goes into the current page, then on past the controller.
  CGPrimitive* NextFocusable() override;
  // The row of tabs takes its root's keyboard focus, with the mark.
  void TakeFocus(CGPrimitive* previous) override;
  // Left and Right: the previous or next usable tab, not wrapping around.
  bool OnFocusKey(uint32_t key) override;
  // The dotted mark inside the current tab, around its caption.
  void DrawFocusMark(CDC* dc) override;
  // One step (-1 back, +1 on) to the next shown and enabled page, switched to as a click on its
  // tab does and brought into view; `wrap` goes on from the last page to the first. A focus
  // inside the page left moves to the row of tabs. False when no other page can be chosen.
  bool StepPage(int direction, bool wrap);

  // The two arrow buttons (repeating every 150 ms while held) that scroll the tabs one step.
  virtual void CreateScrollButtons(int frameStyle);
  // The switch by a tab click: nothing for the current page.
  virtual void SelectPage(CGTabPage* page);
  // The page whose tab lies under a point in the controller's parent coordinates, or null.
  virtual CGTabPage* TabAt(const CGPoint64& point) const;
  virtual void EnsureTabVisible();

  // The i-th tab page, shown or not (the current one for a negative i); null when there is none.
  CGTabPage* GetPage(int index) const;
  void SetFixedTabWidth(int width) { fixedTabWidth_ = width; }
  void SetAllTabWidths(int width);
  int GetMaxNaturalTabWidth() const;
  // The number of tab pages.
  int GetPageCount() const;
  using CGGroup::GetPageCount;
  // The n-th shown page (state bit 1).
  CGTabPage* GetVisiblePage(int n) const;
  CGTabPage* GetFirstVisibleTabPage() const { return GetVisiblePage(firstVisibleTab_); }
  int CountEnabledPages() const;
  // The state of every grandchild.
  void SetAllChildrenState(uint32_t state);
  // One step of the row of tabs: left (-1) or right (+1); then repainted.
  void ScrollTabs(int direction, CGPrimitive* arrow);

  int GetCurrentIndex() const { return currentIndex_; }
  int GetFirstVisibleTab() const { return firstVisibleTab_; }
  int GetTabAreaWidth() const { return tabAreaWidth_; }
  int GetTabBandHeight() const { return tabBandHeight_; }
  int GetSharedContent() const { return sharedContent_; }
  CGPrimitive* GetScrollLeftButton() const { return scrollLeftButton_; }
  CGPrimitive* GetScrollRightButton() const { return scrollRightButton_; }

  // The tallest caption font height among the pages.
  int GetTallestCaption() const { return TallestCaption(); }

 protected:
  // For controllers that lay the row out themselves.
  void SetTabGeometry(int bandHeight, int areaWidth) {
    tabBandHeight_ = bandHeight;
    tabAreaWidth_ = areaWidth;
  }
  void SetFirstVisibleTab(int index) { firstVisibleTab_ = index; }
  int GetFixedTabWidth() const { return fixedTabWidth_; }
  // Further elements of derived controllers, painted and hit like the arrows.
  CGPrimitive* extraElement1_ = nullptr;
  CGPrimitive* extraElement2_ = nullptr;
  CGPrimitive* scrollLeftButton_ = nullptr;
  CGPrimitive* scrollRightButton_ = nullptr;

 private:
  void Press(uint32_t flags, const CGPoint64& point, bool doubleClick);
  // The visible-page index of a page (its place among the shown pages before it).
  int VisibleIndexOf(const CGTabPage* page) const;
  int TallestCaption() const;

  int sharedContent_;
  int currentIndex_ = 0;
  int firstVisibleTab_ = 0;
  int tabAreaWidth_ = 0;
  int tabBandHeight_ = 0;
  int fixedTabWidth_;
  int brightTabs_;
};

class CGTabPage : public CGGroup {
  CG_CLASS(CGTabPage, CGGroup)

 public:
  // The controller is the parent; the controller's layout gives the page its rectangle. A tab
  // width of 0 or less means the natural width, computed here from the caption.
  CGTabPage(CGCore* parent, int id, uint32_t state, int tabWidth, int filled, COLORREF backColor, COLORREF captionColor,
            int fontSize, unsigned captionId);
  CGTabPage(CGCore* parent, int id, uint32_t state, int tabWidth, int filled, COLORREF backColor, COLORREF captionColor,
            int fontSize, const CString& caption);
  // Filled, silver, a black caption.
  CGTabPage(CGCore* parent, int id, uint32_t state, int tabWidth, int fontSize, const CString& caption);

  // The current tab in the page's colour, the body and its outline.
  void Draw(CDC* dc) override;
  // The content below the band, inside a 3-pixel margin.
  void Layout() override;
  // Layout, then every child, whether the page is shown or not.
  void LayoutAll() override;
  CGFont* GetFont() const override { return captionFont_; }
  void SetLogFont(const LOGFONTW& logFont) override;
  void SetText(const CString& text) override { caption_ = text; }
  using CGGroup::SetText;
  void GetText(CString* out) const override { *out = caption_; }
  // The plain enter (cursor and hint) over the tab only.
  void OnMouseEnter(const CGPoint64& point) override;
  // While the controller's row of tabs is a stop of the Tab order: Shift+Tab out of the page's
  // first control goes to the row, Tab out of its last one to the stop after the controller.
  CGPrimitive* NextFocusable() override;
  CGPrimitive* PreviousFocusable() override;
  // The content gets the page's whole print rectangle.
  void ScalePrintLayout(int scale) override;

  virtual void DrawTab(CDC* dc, COLORREF fill, COLORREF light, COLORREF dark);
  // A point in the controller's coordinates over this page's tab (the page shown and enabled).
  virtual bool HitTab(const CGPoint64& point) const;
  // max(16, caption bytes x (font height / 2) + 7), as computed when the page was made.
  virtual int GetNaturalTabWidth() const { return naturalWidth_; }
  // (tabX of the controller's first tab in view, 0).
  virtual void GetScrollOffset(POINT* out) const;
  virtual void GetTabRect(RECT* out) const;
  // The caption in the tab: centred, or cut with three dots when too wide; engraved while
  // disabled.
  virtual void DrawTabCaption(CDC* dc, uint32_t state, const RECT& r, COLORREF fill, COLORREF color, CGFont* font,
                              const CString& text);

  void SetTabWidth(int width) { tabWidth_ = width; }
  int GetTabWidth() const { return tabWidth_; }
  void SetTabX(int x) { tabX_ = x; }
  int GetTabX() const { return tabX_; }
  int GetTabBandHeight() const;

 private:
  int ComputeNaturalWidth() const;

  COLORREF captionColor_;
  CGFont* captionFont_;
  CString caption_;
  int tabX_ = 0;
  int tabWidth_;
  int naturalWidth_ = 16;
};

}  // namespace ost

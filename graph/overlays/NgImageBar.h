// The image bar: a strip along the top of the trend graph's plot in which every image mark takes
// the span of its time range, coloured by its state (closed, shown, highlighted, opened).
// Clicking a closed span shows its picture, and a click brings the image mark to the front of
// the pictures (with Shift: to the back). On paper each image mark in the view range gets a
// black box with its number in white, so that printed pictures can be matched with the image
// mark list.
//
// CGNgGraphImageBar is the strip (a child of the image-mark band), CGNgImageBarButton one span;
// both read the entries of a CGNgImageInfoGroup and place spans with the time axis.
#pragma once

#include <array>
#include <cstdint>

#include "platform/WinTypes.h"
#include "ui/framework/Group.h"

namespace ost {

class CGNgImageInfo;
class CGNgImageInfoGroup;
class CGNgTAxis;
class INgTAxis;
class IGraphFactory;
class CGNgGraphImageBar;

// The eight bar colours: closed fill, closed arrow, shown fill, highlighted fill, the two colours
// of the opened pattern, the baseline pattern colour, and one unused.
using SNgImageBarSkin = std::array<COLORREF, 8>;
inline constexpr SNgImageBarSkin kNgImageBarDarkSkin = {0x2D7480B, 0x2FFFFFF, 0x2E1C4B5, 0x2FFA433,
                                                         0x233994C, 0x299FFB3, 0x2808080, 0};
inline constexpr SNgImageBarSkin kNgImageBarLightSkin = {0x2D7480B, 0x2FFFFFF, 0x2E1C4B5, 0x2FFA433,
                                                          0x233994C, 0x299FFB3, 0x2606060, 0};

// The bar's height on screen.
inline constexpr int kNgImageBarHeight = 5;

class CGNgImageBarButton : public CGPrimitive {
  CG_CLASS(CGNgImageBarButton, CGPrimitive)

 public:
  CGNgImageBarButton(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height)
      : CGPrimitive(parent, id, state, x, y, width, height) {}
  // Forgets entry and hook first.
  void Dispose() override;
  void OnLButtonDown(uint32_t flags, const CGPoint64& point) override;
  void OnLButtonUp(uint32_t flags, const CGPoint64& point) override;
  void OnMouseEnter(const CGPoint64& point) override;
  void OnMouseLeave(const CGPoint64& point) override;

  virtual void DrawHighlighted(CDC* dc, COLORREF color);
  virtual void DrawShown(CDC* dc, COLORREF color);
  virtual void DrawClosed(CDC* dc, COLORREF fill, COLORREF mark);
  virtual void DrawOpened(CDC* dc, COLORREF a, COLORREF b);

  void SetEntry(CGNgImageInfo* entry) { entry_ = entry; }
  CGNgImageInfo* GetEntry() const { return entry_; }
  void SetClickHook(CGNgGraphImageBar* bar) { hook_ = bar; }
  bool IsPressed() const { return pressed_ != 0; }

 private:
  // Lays out and redraws the nearest graph (the whole chart shows the state's change).
  void RedrawGraph();
  // The span's visible rectangle clipped into the context; false when empty.
  bool ClipVisible(CDC* dc, RECT* out);

  CGNgImageInfo* entry_ = nullptr;
  int pressed_ = 0;
  CGNgGraphImageBar* hook_ = nullptr;
};

class CGNgGraphImageBar : public CGGroup {
  CG_CLASS(CGNgGraphImageBar, CGGroup)

 public:
  CGNgGraphImageBar(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height);
  ~CGNgGraphImageBar() override;

  void Paint(CDC* dc) override;
  void LayoutAll() override;
  void ScalePrintLayoutAll(int scale) override;
  void PrintPaint(CDC* dc, CPrintInfo* info) override;

  // Stores the factory; with a group set, the spans are made again.
  virtual void BuildParts(IGraphFactory* factory);
  // A 1-pixel strip along the bar's bottom row in the halftone of skin colour 6 and `color`.
  virtual void DrawBaseline(CDC* dc, COLORREF color);
  // A dotted black line along the bottom of the bar's print rectangle from x1 to x2.
  virtual void PrintLine(CDC* dc, int x1, int x2);

  void SetGroup(CGNgImageInfoGroup* group);
  CGNgImageInfoGroup* GetGroup() const { return group_; }
  void Rebuild(IGraphFactory* factory, CGNgImageInfoGroup* group);
  void SetTimeAxis(CGNgTAxis* axis);
  void SetTimeAxis(INgTAxis* axis) { axis_ = axis; }
  void SetSkinFlag(int flag) { skinFlag_ = flag; }
  int GetSkinFlag() const { return skinFlag_; }
  // The number box of a span on the page (empty when it shows nothing); `text` the number.
  RECT GetNumberRect(CDC* dc, CGNgImageBarButton* span, const CString& text) const;
  // Called by a span after a click that changed the order: lay out, forget the hovered span and
  // take the release point (in the bar's child coordinates) as a pointer move.
  void OnSpanClicked(const CGPoint64& point);

  // Both skin sets (process-wide); the style switch passes its set as both.
  static void SetSkin(const SNgImageBarSkin& first, const SNgImageBarSkin& second);
  static const SNgImageBarSkin& GetSkin(int skinFlag);
  static void ResetSkinForTest();

 private:
  void MakeSpans(IGraphFactory* factory);
  // Pairs the spans with the entries in order.
  void BindEntries();
  const SNgImageBarSkin& Skin() const { return GetSkin(skinFlag_); }

  CGNgImageInfoGroup* group_ = nullptr;
  INgTAxis* axis_ = nullptr;
  bool built_ = false;
  int skinFlag_ = 1;
  int printScale_ = 1;
};

}  // namespace ost

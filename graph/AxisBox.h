// The axis selector: a row of CGAxisButton bars beside a graph's plot, one per value axis, each
// showing the vertical zone of its axis as fractions of the plot height. The box presets the
// zones (saved, full, cascade, stacked) and accepts dropped value axes.
#pragma once

#include <cstdint>

#include "ui/framework/GroupBox.h"

namespace ost {

class CGAxisButton : public CGRadioButton {
  CG_CLASS(CGAxisButton, CGRadioButton)

 public:
  CGAxisButton(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height, COLORREF color);

  // The zone from the button's rectangle within the box's zone (top T, height H); a zone
  // height of 0 keeps the zones.
  void UpdateZoneFromRect(int64_t zoneTop, int64_t zoneHeight);
  double SetZonePercent(double lower, double upper);
  // Top and height from the box's zone (top T, height H).
  void LayoutInZone(int64_t zoneTop, int64_t zoneHeight);
  void PrintLayoutInZone(int64_t zoneTop, int64_t zoneHeight);
  // 1 within the 4 pixels below the top edge, 2 within the 4 above the bottom, 3 elsewhere in
  // the button, 0 outside (a point in the box's coordinates).
  int ZoneHitTest(const CGPoint64& point) const;
  void Draw(CDC* dc) override;
  void DrawDragImage(CDC* dc, int overTarget) override;
  void OnMouseEnter(const CGPoint64& point) override;
  void OnMouseLeave(const CGPoint64& point) override;
  void OnMouseOver(const CGPoint64& point) override;
  void OnLButtonDown(uint32_t flags, const CGPoint64& point) override;
  void OnLButtonDblClk(uint32_t flags, const CGPoint64& point) override { OnLButtonDown(flags, point); }
  void OnMouseMove(uint32_t flags, const CGPoint64& point) override;
  void OnLButtonUp(uint32_t flags, const CGPoint64& point) override;
  void PrintDraw(CDC* dc, CPrintInfo* info) override;
  // The home place sunken and dark, into the back buffer.
  void DrawHomePlace(CDC* dc);
  // The box ancestor's locked flag (0 without a box).
  int IsBoxLocked() const;
  // The part a press grabbed (0 none, 1 top edge, 2 bottom edge, 3 the bar) and the press point.
  static int DraggedPart();
  static void SetDragCursors(uint32_t hover, uint32_t dragging, uint32_t overTarget);
  void SetForeColor(COLORREF color) override { color_ = color; }
  void SetBackColor(COLORREF color) override { color_ = color; }
  COLORREF GetForeColor() const override { return color_; }

  int mode = 0;
  int pinned = 0;
  double zoneTop = 0.0;
  double zoneHeight = 1.0;
  double savedTop = 0.0;
  double savedHeight = 1.0;

 private:
  bool DragsAsHandle() const { return mode == 2 && !pinned && !IsBoxLocked(); }
  class CGAxisBox* Box() const;
  void MoveFocusRect(const CGRect64& to);

  COLORREF color_;
};

class CGAxisBox : public CGRadioBox {
  CG_CLASS(CGAxisBox, CGRadioBox)

 public:
  CGAxisBox(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height, int spacing);

  void SetZoneMode(int mode);
  int GetZoneMode() const { return zoneMode_; }
  int CanAcceptDrop(CGPrimitive* dragged, const CGPoint64& point, uint32_t flags) override;
  void AcceptDrop(CGPrimitive* dragged) override;
  // The visible buttons side by side from the left margin; each within the zone.
  void Layout() override;
  // Scale k: the buttons' print places from the scaled margins and spacing; in zone mode 6 all
  // share one left. The print zone from the plot's print rectangle.
  void ScalePrintLayout(int scale) override;
  void Draw(CDC* dc) override;
  // The zone: the box's own height without a graph.
  void SetGraph(CGPrimitive* graph) { graph_ = graph; }
  int64_t GetZoneTop() const { return zoneTop_; }
  int64_t GetZoneHeight() const { return zoneHeight_; }
  int SetLocked(int locked);
  int GetLocked() const { return locked_; }
  int FirstShownButton(int index) const;

  int leftMargin = 0;
  int rightExtra = 0;
  int topOffset = 0;
  int bottomOffset = 0;

 private:
  int zoneMode_ = 1;
  int locked_ = 0;
  CGPrimitive* graph_ = nullptr;
  int64_t zoneTop_ = 0;
  int64_t zoneHeight_ = 0;
};

}  // namespace ost

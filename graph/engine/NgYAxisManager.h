// CGNgYAxisManager: the value axes of a waveform area, its children, placed in columns left of
// the plot. A zone layout gives every axis its vertical band (full, slide, auto or free zone);
// axes whose bands overlap stand side by side in separate columns, the others share one; the
// highest column stands at the left and column 0 next to the plot. A column is as wide as its
// widest labels need. The manager also applies and reads back the axes' setting records with
// the bound channels, marks the selected axis, routes the mouse to the axis under it (a hovered
// axis first) and lays the axes out on paper column by column, leaving out the columns that do
// not fit.
//
// The marker skins are process-wide (ResetMarkerSkins puts the defaults back, for tests).
#pragma once

#include <cstdint>
#include <vector>

#include "graph/engine/NgYAxis.h"
#include "graph/sources/NgDisplayRecords.h"
#include "ui/framework/Primitive.h"

namespace ost {

class CGNgChannel;
class IGraphFactory;

// The selection marker under the selected axis.
struct SNgYAxisMarkerSkin {
  uint32_t image = 0;
  uint32_t mask = 0;
  uint32_t width = 0;
  uint32_t height = 0;
};

// Display kinds: the zone layouts.
inline constexpr int kNgZoneFull = 1;
inline constexpr int kNgZoneSlide = 2;
inline constexpr int kNgZoneAuto = 3;
inline constexpr int kNgZoneFree = 4;

class CGNgYAxisManager : public CGPrimitive {
  CG_CLASS(CGNgYAxisManager, CGPrimitive)

 public:
  CGNgYAxisManager(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height);

  // The plot's top and height the bands are fractions of.
  void SetPlotArea(int64_t top, int64_t height) {
    plotTop_ = top;
    plotHeight_ = height;
  }
  void SetVisibleRange(int64_t top, int64_t height) { SetPlotArea(top, height); }
  void GetPlotArea(int64_t* top, int64_t* height) const {
    *top = plotTop_;
    *height = plotHeight_;
  }
  void SetPrintPlotArea(int64_t top, int64_t height) {
    printPlotTop_ = top;
    printPlotHeight_ = height;
  }
  void GetPrintPlotArea(int64_t* top, int64_t* height) const {
    *top = printPlotTop_;
    *height = printPlotHeight_;
  }

  // ---- Axes, channels and records
  // n hidden axes (at (50 i, 60), 40 x 120, blue), each with its parts and the click handler.
  virtual void CreateAxes(int n);
  virtual void CreateAxesWithFactory(IGraphFactory* factory, int n);
  // Not owned; the array must outlive the manager's use of it.
  void BindChannels(int count, CGNgChannel* const* channels);
  // Axes past `count` are hidden; the others take their record, their channel's texts and the
  // record's shown flag.
  void ApplyAxisSettings(int count, const SNgYAxisSetting* records);
  void GetAxisSettings(int count, SNgYAxisSetting* records) const;
  void GetAxisSetting(int index, SNgYAxisSetting& record) const;
  void CopyAxisSetting(int from, int to);
  void SetLabelKind(int kind);
  void SetOption(bool stateTexts) { stateTexts_ = stateTexts; }
  bool GetOption() const { return stateTexts_; }
  void SetSkinSet(bool first);
  bool GetSkinSet() const { return firstSkin_; }
  void SetGridDensity(int level);
  void SetAxisGridDensity(int index, int level);
  void SetScaleMode(int mode);
  void SetClip(int clip);
  void SetFreeZone(int free);
  void SetPrintLineWidth(int width);
  void SetPrintColumnCount(int limit) { printColumnLimit_ = limit; }
  int GetPrintColumnCount() const { return printColumnLimit_; }
  void SetPrintOffset(int64_t offset) { printOffset_ = offset; }
  int64_t GetPrintOffset() const { return printOffset_; }
  static void SetMarkerSkins(const SNgYAxisMarkerSkin& first, const SNgYAxisMarkerSkin& second);
  static void ResetMarkerSkins();
  static void CopyMarkerSkin(const SNgYAxisMarkerSkin& from, SNgYAxisMarkerSkin& to);
  const SNgYAxisMarkerSkin& GetMarkerSkin() const;
  void SetDisplayKind(int kind);
  int GetDisplayKind() const { return displayKind_; }
  void LayoutFullZone();
  void LayoutSlideZone();
  void LayoutAutoZone();
  void LayoutFreeZone();
  // Columns from the rectangles of the previous layout: -1 for an axis not shown.
  void AssignColumns();
  void Layout() override { LayoutColumns(); }
  void LayoutColumns();
  // LayoutColumns, then the right edge of an axis in column 0 plus 5 (5 when column 0 is empty).
  int64_t LayoutAndGetWidth();
  // The axes of column c and those of the selected axis's column exchange their columns.
  void SwapWithSelectedColumn(int c);
  int ColumnOf(int index) const;
  // The width of a column whose widest label is L characters.
  static int64_t ColumnWidth(int labelWidth, double characterWidth, bool expanded);
  int GetMaxColumn() const;
  int GetColumnLabelWidth(int column) const;
  bool ColumnHasExpandedAxis(int column) const;
  CGNgYAxis* LastAxisInColumn(int column) const;
  void UpdateLabelFormats();
  bool IsColumnFree(int position, int column, bool print = false) const;
  int FirstFreeColumn(int position, bool print = false) const;
  void AssignPrintColumns();
  void PlaceColumn(int column, int64_t x);
  void SetColumnWidth(int column, int64_t width);
  void SetColumnLabelWidth(int column, int width);
  void MoveColumnForPrint(int column, int64_t x);
  void SetPrintWidths(int64_t width);
  bool HasHoveredAxis() const;
  CGNgYAxis* HoveredAxis() const;
  void HideHeaders();

  // ---- Paper
  // Every axis 5 x scale wide on paper, then LayoutColumnsForPrint.
  void ScalePrintLayout(int scale) override;
  void ScalePrintLayoutAll(int scale) override { ScalePrintLayout(scale); }
  // Columns from the print rectangles; the selected axis's column is brought below the print
  // column limit; the columns are placed from the left; a column at or past the limit, or that
  // starts left of the print offset, is left out of the next print pass.
  virtual void LayoutColumnsForPrint(int scale);
  // The print right edge of an axis in column 0 plus 5 and that of column N (the print column
  // limit); 0 where there is no such axis.
  void GetPrintExtents(int64_t* first, int64_t* second) const;
  void PrintDraw(CDC* dc, CPrintInfo* info) override;

  // ---- Screen
  void Draw(CDC* dc) override;
  // The axes from the last to the first, a hovered one last, over the background and marker.
  void Paint(CDC* dc) override;
  CGPrimitive* ChildAt(const CGPoint64& point, uint32_t bits) const override;
  void SetBackColor(COLORREF color) override;
  COLORREF GetBackColor() const override { return backColor_; }
  int SetFontSize(int size) override;
  void OnLButtonDown(uint32_t flags, const CGPoint64& point) override;
  void OnLButtonDblClk(uint32_t flags, const CGPoint64& point) override;
  void OnLButtonUp(uint32_t flags, const CGPoint64& point) override;
  void OnMouseOver(const CGPoint64& point) override;
  void OnMouseMove(uint32_t flags, const CGPoint64& point) override;
  void OnMouseLeave(const CGPoint64& point) override;
  // The click of an axis: the waveform area above selects it and calls its hooks.
  static void OnAxisClicked(CGPrimitive* axis, int code, void* data);

  CGNgYAxis* GetAxis(int i) const;
  int GetAxisCount() const;
  void SetSelectedAxis(int i) { selected_ = i; }
  int GetSelectedAxis() const { return selected_; }

 private:
  int CountShown() const;

  int64_t plotTop_ = 0;
  int64_t plotHeight_ = 0;
  int displayKind_ = kNgZoneFull;
  int selected_ = 0;
  CGNgChannel* const* channels_ = nullptr;
  int channelCount_ = 0;
  bool stateTexts_ = false;
  bool firstSkin_ = true;
  int64_t printPlotTop_ = 0;
  int64_t printPlotHeight_ = 0;
  int printColumnLimit_ = 0;
  int64_t printOffset_ = 0;
  COLORREF backColor_ = 0x025E5E5E;
  CGNgYAxis* hovered_ = nullptr;
  CGNgYAxis* pressed_ = nullptr;
};

}  // namespace ost

// CGNgYAxis: the value axis of the trend graph: linear, logarithmic and two-state scales, the
// dense grid step of a grid density, the label format and width, the mapping of values (with
// their 4-bit value statuses) to rows on screen and paper and back; its scale strip (labels,
// ticks, axis line, the vertical title cut to fit), the grid across the plot, the hover header
// with its collapse toggle and settings button, hit zones, the band drags of the free zone
// layout, the wheel, the zoom control, printing, and one per-axis setting record in and out.
//
// Soundness rules: equal or non-finite range ends give no steps and map every value to the top
// row; a logarithmic end of 0 or less counts as the smallest normal float, so no logarithm of 0
// is taken. Labels, ticks and grid lines are drawn only where they are at most one per pixel
// row; the wheel never moves the range past +-1e16 (decades +-16).
//
// Process-wide: the two skin sets, the settings-button callback, the current hit zone and the
// point of the last press (shared by all axes); ResetClassSettings puts them back, for tests.
#pragma once

#include <cstdint>

#include "graph/Axis.h"
#include "graph/sources/NgDisplayRecords.h"

namespace ost {

// Scale kinds of the trend value axis.
inline constexpr int kNgScaleLinear = 0;
inline constexpr int kNgScaleLog = 1;
inline constexpr int kNgScaleTwoState = 2;
// Scale modes: labels at the major (or custom) step, or at the dense step.
inline constexpr int kNgScaleFixed = 1;
inline constexpr int kNgScaleDense = 2;

// The dense step of a major step for a grid density (0..4): down the 1-2-5 ladder.
double NgDenseStep(double major, int density);

// Hit zones of an axis.
inline constexpr int kNgZoneNone = 0;
inline constexpr int kNgZoneTopEdge = 1;
inline constexpr int kNgZoneBottomEdge = 2;
inline constexpr int kNgZoneBody = 3;
inline constexpr int kNgZonePick = 4;
inline constexpr int kNgZoneZoom = 5;

// Expanded states.
inline constexpr int kNgAxisCollapsed = 1;
inline constexpr int kNgAxisExpanded = 2;

// The header buttons and the cursors of one skin set.
struct SNgYAxisButtonSkin {
  uint32_t toggleOnImage = 0;
  uint32_t toggleOffImage = 0;
  uint32_t toggleWidth = 16;
  uint32_t toggleHeight = 16;
  uint32_t settingsImage = 0;
  uint32_t settingsDisabledImage = 0;
  uint32_t settingsWidth = 16;
  uint32_t settingsHeight = 16;
  uint32_t moveCursor = 0;  // 0: the system's move (all-directions) cursor
  uint32_t pickCursor = 0;  // 0: the system's hand cursor
};

// The header frame image (a strip of two cells, enabled and disabled, cut as a nine-patch), in
// the Normal and the Large font-size mode, and the grid colours of one skin set.
struct SNgYAxisFrameRegion {
  uint32_t cellWidth = 0;
  uint32_t cellHeight = 0;
  uint32_t insetX = 0;  // left and right inset of the nine-patch
  uint32_t insetY = 0;  // top and bottom inset
};
struct SNgYAxisFrameSkin {
  SNgYAxisFrameRegion normal;
  SNgYAxisFrameRegion large;
  COLORREF majorGrid = 0x02808080;
  COLORREF fineGrid = 0x02404040;
  uint32_t normalImage = 0;
  uint32_t normalMask = 0;
  uint32_t largeImage = 0;
  uint32_t largeMask = 0;
};

class CGNgZoom;
class CGTogIconButton;
class CGIconButton;
class CGNgYAxisManager;

// The settings button's click: what it opens is the display screens' (null: nothing).
using CGNgYAxisSheetCallback = void (*)(CGPrimitive* axis, int code, void* data);

class CGNgYAxis : public CGYAxis {
  CG_CLASS(CGNgYAxis, CGYAxis)

 public:
  CGNgYAxis(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height, COLORREF color);

  // ---- Parts and skins
  // Header margins (0, 2, 25, 10), the hidden zoom control, the toggle and the settings button.
  virtual void BuildParts();
  void SetHeaderMargins(int left, int right, int top, int bottom);
  void GetHeaderMargins(int* left, int* right, int* top, int* bottom) const;
  void SetSkinSet(bool first);
  bool GetSkinSet() const { return firstSkin_; }
  static void SetButtonSkins(const SNgYAxisButtonSkin& first, const SNgYAxisButtonSkin& second);
  static void SetFrameSkins(const SNgYAxisFrameSkin& first, const SNgYAxisFrameSkin& second);
  static void SetSheetCallback(CGNgYAxisSheetCallback callback);
  static void ResetClassSettings();
  const SNgYAxisButtonSkin& ButtonSkin() const;
  const SNgYAxisFrameSkin& FrameSkin() const;
  void SetHeaderState(uint32_t state, bool withSettings);
  void SyncToggle(int expandedState);
  void OnNotify(int code, void* data) override;
  CGNgZoom* GetZoom() const { return zoom_; }
  CGTogIconButton* GetToggle() const { return toggle_; }
  CGIconButton* GetSettingsButton() const { return settings_; }

  // ---- The setting record
  void ApplySetting(const SNgYAxisSetting& record);
  void GetSetting(SNgYAxisSetting& record) const;
  void SetChannelTexts(const CString& name, const CString& tag, const CString& comment);
  void SetStateTexts(const CString& zero, const CString& one);
  void SetLabelKind(int kind) { labelKind_ = kind; }
  int GetLabelKind() const { return labelKind_; }
  void SetTitleSource(int source) { titleSource_ = source; }
  void SetNameText(const CString& name) { caption_ = name; }
  void SetUnitText(const CString& unit) { title_ = unit; }
  const CString& GetNameText() const { return caption_; }
  const CString& GetUnitText() const { return title_; }
  void SetPrintEnabled(bool enabled) { printEnabled_ = enabled; }
  bool IsPrintEnabled() const { return printEnabled_; }
  // True when the width changed.
  bool SetPrintLineWidth(int width);
  int GetPrintLineWidth() const { return printLineWidth_; }
  // |upper - lower|, in decades on a logarithmic axis (0 when it cannot be taken).
  void SetReferenceSpan(double lower, double upper);
  double GetReferenceSpan() const { return referenceSpan_; }
  bool IsTwoState() const { return scaleKind_ == kNgScaleTwoState; }
  bool IsHovered() const { return hover_; }
  bool WasMoved() const { return moved_; }
  // Trips draw and hit-test on this axis (by the manager's layout and selection).
  bool ShowsTrips() const;
  CGNgYAxisManager* Manager() const;
  // The manager's plot (and print plot) top and height; outputs unchanged without one.
  void GetPlotArea(int64_t* top, int64_t* height) const;
  void GetPrintPlotArea(int64_t* top, int64_t* height) const;
  // The step of the labels and ticks: the major-or-custom step ("Fixed") or the label step.
  double GetLabelStep() const;
  double GetScaleStep() const { return scaleMode_ == kNgScaleDense ? GetLabelStep() : GetMajorOrCustomStep(); }
  int GetScaleMode() const { return scaleMode_; }

  // ---- Range, steps and format
  void SetRange(double lower, double upper) override;
  using CGYAxis::SetRange;
  virtual void SetGridDensity(int density);
  int GetGridDensity() const { return gridDensity_; }
  virtual void SetScaleMode(int mode) { scaleMode_ = mode; }
  void SetCustomStep(int on, double step) {
    customOn_ = on;
    customStep_ = step;
  }
  void UpdateLabelFormat() override;
  virtual void MakeLabelFormat();
  double GetDenseStep() const { return denseStep_; }
  double GetLowerDecade() const { return lowerDecade_; }
  double GetUpperDecade() const { return upperDecade_; }
  // The custom step (signed like the range) when it is on and coarser than the major step.
  double GetMajorOrCustomStep() const;
  void SetExpandedState(int state) { expanded_ = state; }
  // The two-state labels use the state texts (the manager's option).
  bool UsesStateTexts() const;
  int GetExpandedState() const { return expanded_; }
  void SetClip(int clip) { clip_ = clip; }
  // The band inside the plot (0 = plot top, 1 = plot bottom), and the stored band of the free
  // zone layout.
  void SetBand(double top, double bottom) {
    bandTop_ = top;
    bandBottom_ = bottom;
  }
  double GetBandTop() const { return bandTop_; }
  double GetBandBottom() const { return bandBottom_; }
  void SetStoredBand(double top, double bottom) {
    storedTop_ = top;
    storedBottom_ = bottom;
  }
  double GetStoredBandTop() const { return storedTop_; }
  double GetStoredBandBottom() const { return storedBottom_; }
  void SetFreeZone(int free) { freeZone_ = free; }
  int IsFreeZone() const { return freeZone_; }
  // Shown and enabled.
  bool IsShownAxis() const { return (GetState() & CG_STATE_ACTIVE) == CG_STATE_ACTIVE; }

  // ---- Mapping (rows in root coordinates on screen, page coordinates on paper)
  int ValueToPixelY(double value, int& status) const override;
  int ValueToPrintPixelY(double value, int& status) const override;
  void MinMaxToPixelY(double first, int firstStatus, double second, int secondStatus, int& firstRow, int& secondRow,
                      int& status) const override;
  virtual void ValuePairToPrintY(double first, int firstStatus, double second, int secondStatus, int& firstRow,
                                 int& secondRow, int& status) const;
  // Logarithmic axes map only statuses 0 and 6; anything else answers row 0 with status 3.
  virtual int ValueToYChecked(double value, int status, int& statusOut) const;
  void PixelToValue(int y, double& value) const override;

  // ---- Drawing
  // The header frame when hovered, then the scale strip (the rightmost 6 pixels).
  void Draw(CDC* dc) override;
  // Draws itself and its parts, the header reaching above the axis included.
  void Paint(CDC* dc) override;
  virtual void DrawScale(CDC* dc, const RECT& strip, COLORREF color);
  virtual void DrawTitle(CDC* dc, const RECT& strip, COLORREF color);
  virtual void DrawDragFrame(CDC* dc);
  // Fine and major grid in the skin's colours across [left, right] of the plot.
  void DrawOwnGrid(CDC* dc, int left, int right) override;
  // Only the dense-step lines, in one colour.
  void DrawGrid(CDC* dc, int left, int right, COLORREF color) override;
  void PrintOwnGrid(CDC* dc, int left, int right) override;
  void PrintGrid(CDC* dc, int left, int right, COLORREF color) override;
  void DrawDecadeLines(CDC* dc, int left, int top, int right, int bottom, double lowerDecade, double upperDecade,
                       double multiplier, int penStyle, COLORREF color) const;
  void PrintDraw(CDC* dc, CPrintInfo* info) override;
  void PrintTitle(CDC* dc, COLORREF color) override;
  void ScalePrintLayout(int scale) override;
  COLORREF GetPrintColor() const override;

  // ---- Layout and input
  void Layout() override;
  void LayoutAll() override;
  // The layout rectangle grown by the header margins.
  void GetFrameRect(CGRect64* out) const;
  bool HitTest(const CGPoint64& point, uint32_t bits) const override;
  // The colour the axis is drawn on (its area's); also its zoom control's.
  void SetBackColor(COLORREF color) override;
  int SetFontSize(int size) override;
  virtual int HitZone(const CGPoint64& point) const;
  virtual void SetZoneCursor(int zone);
  void OnLButtonDown(uint32_t flags, const CGPoint64& point) override;
  void OnLButtonUp(uint32_t flags, const CGPoint64& point) override;
  void OnLButtonDblClk(uint32_t flags, const CGPoint64& point) override { OnLButtonDown(flags, point); }
  // The pointer over the axis without a button: the zone and its cursor.
  void OnMouseOver(const CGPoint64& point) override;
  void OnMouseEnter(const CGPoint64& point) override;
  void OnMouseLeave(const CGPoint64& point) override;
  // The button held (the framework's move to the pressed element): the band drag of the free
  // zone layout.
  void OnMouseMove(uint32_t flags, const CGPoint64& point) override;
  int OnMouseWheel(uint32_t flags, int delta, const CGPoint64& point) override;
  int CanScrollByWheel(uint32_t flags, int delta, const CGPoint64& point) override;
  // The toggle's value-changed handling: collapsed <-> expanded, then the waveform area's hook.
  void ToggleExpanded();
  // Hides the header: hover off, both buttons hidden.
  void HideHeader();
  static int GetCurrentZone();

 private:
  int MapValue(double value, int& status, const CGRect64& r) const;
  void MapPair(double first, int firstStatus, double second, int secondStatus, int& firstRow, int& secondRow,
               int& status, const CGRect64& r) const;

  int gridDensity_ = 0;
  int scaleMode_ = kNgScaleFixed;
  int customOn_ = 0;
  double customStep_ = 1.0;
  double denseStep_ = 1.0;
  double lowerDecade_ = 0.0;
  double upperDecade_ = 0.0;
  int expanded_ = 0;
  int clip_ = 0;
  double bandTop_ = 0.0, bandBottom_ = 1.0;
  double storedTop_ = 0.0, storedBottom_ = 1.0;
  int freeZone_ = 0;

  int titleSource_ = 1;
  int labelKind_ = 0;
  CString channelTexts_[3];
  CString zeroText_, oneText_;
  double referenceSpan_ = 0.0;
  int marginLeft_ = 0, marginRight_ = 0, marginTop_ = 0, marginBottom_ = 0;
  bool hover_ = false;
  bool moved_ = false;
  CGRect64 dragStart_;
  CGPrimitive* previousWheelTarget_ = nullptr;
  bool printEnabled_ = true;
  bool firstSkin_ = true;
  int printLineWidth_ = 1;
  int shownFlag_ = 0;
  uint8_t legendExpanded_ = 0;
  double carried1_ = 0.0, carried2_ = 0.0;
  SNgYAxisSetting trips_;  // the trip fields and the channel index, kept for the read-back
  CGNgZoom* zoom_ = nullptr;
  // The background under the strip, once the area has given it: the strip's colour is chosen
  // to read on it.
  bool stripBackKnown_ = false;
  COLORREF stripBack_ = 0;
  CGTogIconButton* toggle_ = nullptr;
  CGIconButton* settings_ = nullptr;
  CGRect64 lastDragFrame_;
  bool dragFrameShown_ = false;

  void DrawLogLabels(CDC* dc, int x, int top, int height, COLORREF color, CGFont* font) const;
  void DrawStateLabels(CDC* dc, int x, int top, int height, COLORREF color, CGFont* font) const;
  void DrawScaleIn(CDC* dc, const RECT& strip, COLORREF color, CGFont* font, bool print);
  void DrawTitleWith(CDC* dc, const RECT& strip, COLORREF color, CGFont* font, int gapScale, int unitSize);
  void LogLines(CDC* dc, int left, int top, int right, int bottom, int penStyle, COLORREF color) const;
  void GridLines(CDC* dc, int left, int top, int right, int bottom, double step, int penStyle, COLORREF color) const;
  void DrawHeaderFrame(CDC* dc, const CGRect64& r);
  void GetDragFrame(CGRect64* out) const;
  void LoadHeaderImages();
  static void OnToggleChanged(CGPrimitive* element, int code, void* data);
  static void OnSettingsClicked(CGPrimitive* element, int code, void* data);
};

}  // namespace ost

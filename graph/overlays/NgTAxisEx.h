// CGNgTAxisEx: the trend time axis that lays its labels out once per layout and draws them from
// that list. Every label keeps its window rectangle, its text and a hint (the full date with the
// weekday and the time) that the status bar and the tooltip show while the mouse is over it.
// The label step doubles outside the Normal font size mode. The caption reads "Absolute Time" or
// "Relative Time" before the title; the span box and the caption follow the span-shown flag, and
// the date box moves up when the span is hidden. In relative mode the axis shows the time elapsed
// since the relative origin.
//
// Labels are measured in the root's back-buffer context, or in a memory context with the same
// font when there is none yet (headless runs and the runner lay out too).
//
// Soundness rules: no labels, relative labels or relative grid lines where the ticks would be
// denser than one per pixel or the step is 0 or less; fractions of a second are rounded to the
// text's digits before the time is split, so a carry reaches the seconds.
#pragma once

#include <cstdint>
#include <vector>

#include "graph/engine/NgTAxis.h"
#include "platform/CString.h"
#include "platform/SystemTime.h"
#include "ui/framework/Geometry.h"

namespace ost {

class CDC;
class CGFont;

// One label under a tick: the window rectangle of its text, the text and the hover hint.
struct _SNgTimeLabel {
  CGRect64 rect{};
  CString label;
  CString hint;
};

class CGNgTAxisEx : public CGNgTAxis {
  CG_CLASS(CGNgTAxisEx, CGNgTAxis)

 public:
  CGNgTAxisEx(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height, int snapToPixels);

  void Draw(CDC* dc) override;
  // Absolute mode: the labels of the visible span in the row at the axis's bottom - font size.
  // Relative mode leaves the list as it is.
  void Layout() override;
  // The caption text again, then the title.
  void RefreshTexts(const void* texts) override;
  // Over a label (absolute mode, shown and enabled): its hint to the status bar and tooltip;
  // elsewhere "Ready" and no tooltip target.
  void OnMouseOver(const CGPoint64& point) override;
  // Hints come only from the axis's own mouse handling.
  void ShowHint() override {}
  void PrintDraw(CDC* dc, CPrintInfo* info) override;

  void DrawGrid(CDC* dc, int top, int bottom, COLORREF color) override;
  void DrawOwnGrid(CDC* dc, int top, int bottom) override;
  void PrintGrid(CDC* dc, int top, int bottom, COLORREF color) override;
  void PrintOwnGrid(CDC* dc, int top, int bottom) override;
  void DrawGrid(CDC* dc, int top, int bottom) override { DrawOwnGrid(dc, top, bottom); }
  void GetLeftTime() override;
  void UpdateTitle() override;
  void ApplyMode() override;
  void GetVisibleTimeSpan() override;
  void GetTitleText() override;
  void SetPrintTickStep(double seconds) override;
  void SetPrintGridDensity(int density) override;

  // The label list for a span in UTC seconds and a label step, measured in `dc` with `font`
  // (window x from `left` over `width` pixels, text tops at y).
  void BuildLabels(CDC* dc, int64_t left, int y, int64_t width, double start, double end, double step,
                   CGFont* font);
  const std::vector<_SNgTimeLabel>& GetLabels() const { return labels_; }
  // The label text and the hint of a local time with a fraction in units of the step's digits
  // (hundredths below 0.1 s, tenths below 1 s, none otherwise).
  CString FormatTickLabel(const SYSTEMTIME& local, int fraction, double step) const;
  using CGNgTAxis::FormatTickLabel;
  CString FormatTickHint(const SYSTEMTIME& local, int fraction, double step) const;
  // The relative origin in UTC seconds (whole seconds plus the offset).
  double RelativeOrigin() const;
  // The label step of the screen: the major step, doubled outside the Normal font size mode.
  double ScreenLabelStep() const;
  // Where the screen draws the date box (its top-left in the window).
  POINT DateBoxPoint() const;
  // Grid lines of a relative span [s, e] (relative seconds) between left and right: majors at
  // multiples of the step, minors (when positive and unlike the step) between them; none where
  // they would be denser than one per pixel.
  void CollectRelativeGridLines(int64_t left, int64_t right, double s, double e, double step, double minor,
                                bool paper, std::vector<int64_t>* majors, std::vector<int64_t>* minors) const;
  // The printed relative labels: x and text of every label drawn.
  struct SRelativeLabel {
    int64_t x;
    CString text;
  };
  void CollectPrintRelativeLabels(CDC* dc, const CGRect64& page, double s, double e, double step, CGFont* font,
                                  std::vector<SRelativeLabel>* out) const;

 private:
  void AddLabel(CDC* dc, int64_t x, int y, double t, double step, bool withFraction);
  void DrawRelativeGridLines(CDC* dc, int64_t left, int64_t right, int top, int bottom, double s, double e,
                             double step, COLORREF majorColor, double minor, COLORREF minorColor, bool paper);
  void PrintRelativeLabels(CDC* dc, const CGRect64& page, int y, double s, double e, double step);
  void DrawCaptionEx(CDC* dc);
  void PrintCaptionEx(CDC* dc);
  void DrawPrintDateBox(CDC* dc, int x, int y, CGFont* font, double seconds);
  int PrintFontHeight() const;

  std::vector<_SNgTimeLabel> labels_;
  int captionText_ = 2;
  double printTickStepEx_ = 16.0;
  int printGridDensityEx_ = 0;
};

}  // namespace ost

// CGCircleTrendAxis: the time axis of the circular chart. One revolution is a fixed span of time;
// time runs clockwise and the newest shown sample sits at the top, where the revolution ends.
// The axis maps data indexes, times and angles, keeps the shown revolution and its tick step,
// builds its texts (mode, title, revolution length) from a class-wide 20-entry table, and draws
// its spokes, rim labels and the caption band under the chart.
//
// Without a circular graph parent it answers 0 for the data count, zero radii and a grey grid.
// UI thread only; the text table is process-wide.
#pragma once

#include <cstdint>

#include "graph/TimeAxis.h"
#include "platform/TimeZone.h"

namespace ost {

class CGCircleGraph;
class CGCircleScreen;

inline constexpr int CG_CIRCLE_TEXT_COUNT = 20;

class CGCircleTrendAxis : public CGXAxis {
  CG_CLASS(CGCircleTrendAxis, CGXAxis)

 public:
  CGCircleTrendAxis(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height, COLORREF color,
                    int unused1 = 0, int unused2 = 0);
  ~CGCircleTrendAxis() override;
  void Detach() override;

  // ---- The text table (shared by all axes)
  static void SetTexts(const CString (&texts)[CG_CIRCLE_TEXT_COUNT]);
  // Fills the table from the language strings; a revolution format whose conversions differ
  // from the built-in text's is replaced by the built-in text.
  static void LoadTexts();
  // The twenty texts as LoadTexts loads them, without setting them.
  static void LoadTableTexts(CString (&texts)[CG_CIRCLE_TEXT_COUNT]);
  // Back to the built-in English texts.
  static void ResetTexts();
  static const CString& GetTableText(int entry);
  // Re-applies the chosen mode text and title and rebuilds the revolution text (the texts and
  // count are not used: the table is the source).
  void SetTexts(const CString* texts, int count) override;
  using CGPrimitive::SetText;

  // ---- Settings
  virtual void DrawTimeGrid(CDC* dc, COLORREF color);
  virtual void DrawCaptionInRect(CDC* dc, const RECT& rect);
  virtual void DrawCaption(CDC* dc);
  virtual void UpdateTitle();
  virtual void UpdateModeText();
  virtual void PrintCaptionInRect(CDC* dc, const RECT& rect);
  virtual void IndexToAngle(int64_t index, double& angle) const;

  void SetMode(int mode) { mode_ = mode; }
  // A length of 0 or less is refused (the old one stays).
  void SetRevolutionSeconds(int seconds);
  // An interval that is not positive and finite is refused (the old one stays).
  void SetSampleInterval(double seconds);
  // t is the first sample's time (UTC seconds), f its fraction of a second.
  void SetOrigin(int64_t t, double f);
  void SetTimeZone(const TIME_ZONE_INFORMATION& zone) { zone_ = zone; }
  // The index offset is added to the screen's first index; the rotation turns every angle.
  void SetIndexOffset(int64_t offset) { indexOffset_ = offset; }
  void SetRotationOffset(double radians) { rotation_ = radians; }
  void UpdateIndexRange();
  // The shown revolution's start and end times; answers the data count - 1.
  int64_t UpdateRange();

  // ---- Mappings
  int GetPointsPerRevolution() const { return pointsPerRevolution_; }
  // (90 - (t - start) / (end - start) x 360) degrees in radians; 90 degrees for an empty span.
  static double TimeToAngle(double start, double end, double t);
  // The data index under a point of the axis's layout rectangle.
  int64_t PixelToIndex(const CGPoint64& point) const;
  int64_t GetDataCount() const;
  void GetRadii(int& outerTop, int& innerTop) const;
  void GetPrintRadii(int& outerTop, int& innerTop) const;
  void GetVisibleIndexRange(int64_t& first, int64_t& last) const override;
  void GetDataIndexRange(int64_t& first, int64_t& last) const override;
  // The shown revolution, until an owner that tiles pages answers its own page ranges.
  void GetPrintIndexRange(int64_t& first, int64_t& last) const override { GetDataIndexRange(first, last); }

  // ---- Drawing
  void Draw(CDC* dc) override;
  void PrintDraw(CDC* dc, CPrintInfo* info) override;
  void FillBackground(CDC* dc) override;
  void DrawSpokes(CDC* dc, int penStyle, int penWidth, COLORREF color, POINT centre, double start, double end,
                  double step);
  void PrintSpokes(CDC* dc, int penStyle, int penWidth, COLORREF color, POINT centre, double start, double end,
                   double step);
  void DrawLabels(CDC* dc);
  void PrintLabels(CDC* dc);
  void DrawCaptionBand(CDC* dc, const RECT& band);
  void PrintCaptionBand(CDC* dc, const RECT& band);
  COLORREF GetGridColor() const;
  // The text of a rim label at t seconds, false when the label is not drawn (before 1970).
  bool LabelText(double t, CString& out) const;
  // The label stride for a label radius and font size (0: no labels).
  int LabelStride(int radius, int fontSize) const;
  // The escapement of a label at an angle: 3.75-degree steps on the screen, whole degrees on paper.
  static int LabelEscapement(double radians, bool print);
  static void FormatElapsed(double t, CString& out);

  // ---- Fields
  int GetMode() const { return mode_; }
  int GetRevolutionSeconds() const { return revolutionSeconds_; }
  double GetSampleInterval() const { return interval_; }
  double GetOriginTimeOfDay() const { return originTimeOfDay_; }
  int64_t GetOriginMidnight() const { return originMidnight_; }
  void SetOriginMidnight(int64_t seconds) { originMidnight_ = seconds; }
  int64_t GetFirstIndex() const { return firstIndex_; }
  int64_t GetLastIndex() const { return lastIndex_; }
  const CString& GetRevolutionText() const { return revolutionText_; }
  const TIME_ZONE_INFORMATION& GetTimeZone() const { return zone_; }
  int64_t GetIndexOffset() const { return indexOffset_; }
  double GetRotationOffset() const { return rotation_; }
  void SetTickStep(double step) { tickStep_ = step; }

  CGCircleGraph* CircleGraph() const;
  CGCircleScreen* Screen() const;

 protected:
  void UpdatePointsPerRevolution();
  void UpdateRevolutionText();
  void RecomputeTickStep();
  // The newest shown index: the last index, not beyond the newest sample.
  int64_t ReferenceIndex() const;
  void DrawLabelsOn(CDC* dc, bool print);
  void DrawTextBox(CDC* dc, const RECT& box, const CString& text, COLORREF color, CGFont* font);

  int printFontSize_;
  double originTimeOfDay_ = 0;
  double interval_ = 1.0;
  int64_t originMidnight_;
  int mode_ = CG_TIME_ABSOLUTE;
  int64_t firstIndex_ = 0;
  int64_t lastIndex_ = 0;
  int pointsPerRevolution_ = 3600;
  CString revolutionText_;
  TIME_ZONE_INFORMATION zone_{};
  int revolutionSeconds_ = 3600;
  int modeEntry_ = -1;
  int titleEntry_ = -1;
  int64_t indexOffset_ = 0;
  double rotation_ = 0;
};

}  // namespace ost

// CGCircularRoot: the screen of a data document's circular window. A row of tabs, one per display
// group that holds channels; the current group's page holds the one circular chart of the root
// (element kCircleWaveformId), moved to another page and bound again when the current group
// changes. The root applies the document's display parameters to the chart, carries out the
// circular view's commands (storing each value in the document and telling the graph windows),
// follows the document's notifications, and prints the print range as one revolution per page
// for each display group of the job.
//
// The chart's report hooks are process-wide: every circular root installs the same handlers and
// each finds its root and document from the element that reports.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "screens/CircularFactory.h"
#include "screens/MultiGroupPrintRoot.h"
#include "ui/framework/UiFonts.h"

namespace ost {

class CCircleSampleChannel;
class CGNgChannel;
class CGPageController;
class SZezaDurarParam;

// The round scales of the zoom commands, ascending, in seconds.
inline constexpr int kRoundScaleSteps[] = {1,     60,    300,   600,    3600,   7200,    21600,  28800,
                                           43200, 57600, 86400, 172800, 604800, 1209600, 2419200};
inline constexpr int kRoundScaleZoomInLimit = 3600;
inline constexpr int kRoundScaleZoomOutLimit = 2419200;
// The round scale of the circular interval row the print parameters hold when theirs is none of
// the usable rows (rows below 4 are shorter than a second).
inline constexpr int kCircularIntervalDefaultRow = 16;
inline constexpr int kCircularIntervalFirstRow = 4;
inline constexpr int kCircularIntervalLastRow = 31;
// The group tabs' fixed width (Normal size).
inline constexpr int kCircularTabWidth = 64;

// The next shorter and the next longer round scale of the table around r (r itself when none).
int RoundScaleZoomIn(int r);
int RoundScaleZoomOut(int r);

// The seconds of one printed revolution for a circular interval row: the time grid table's first
// column; a row outside 4..31 counts as row 16.
double CircularRevolutionSeconds(int intervalRow);
// Pages of one group: 1 for an empty range, else ceiling(range / revolution), at most 0xFFFE.
int CircularPageCount(double rangeSeconds, double revolutionSeconds);

// The first data number of the shown revolution for cursors a and b with round scale s: n = s /
// interval (the interval at least 1 ms), e = (a + b + n) / 2, then e - perRevolution within
// [0, count - perRevolution], 0 when that is below 0.
int64_t CircularCentredStart(int64_t a, int64_t b, int roundSeconds, double intervalSeconds, int64_t perRevolution,
                             int64_t count);

// What one printed page shows: the data numbers of its revolution and the part of it drawn.
// drawFirst > drawLast draws nothing.
struct SCircularPageRange {
  int64_t revolutionFirst = 0;
  int64_t revolutionLast = -1;
  int64_t drawFirst = 0;
  int64_t drawLast = -1;
};
// The page `pageInGroup` (1-based) of a group of `groupPages` pages over the print range
// [t0, t1] (seconds since the data's number 0 at `dataStart`, interval at least 1 ms, `count`
// data). A revolution keeps the data numbers of its times, inside the data or not; its curve
// starts a sample early on a group's later pages (never before 0) so the line joins the page
// before, and only the part inside the data is drawn.
SCircularPageRange CircularPageRange(double t0, double t1, int pageInGroup, int groupPages, double revolutionSeconds,
                                     double dataStart, double intervalSeconds, int64_t count);

class CGCircularRoot : public CGMultiGroupPrintRoot {
  CG_CLASS(CGCircularRoot, CGMultiGroupPrintRoot)

 public:
  CGCircularRoot(CGCore* parent, int id, uint32_t state, HWND host, IRootHostView* view, int value);
  ~CGCircularRoot() override;

  // Texts, the report handlers, the tabs, the page header.
  void Build() override;
  // The current group's page selected and the chart placed on it (made the first time), then
  // Rebuild; a group without channels leaves the page empty.
  void BindCurrentGroup();
  // Titles, the document applied to the chart, notification 4 to the children, font sizes,
  // layout and redraw.
  void Rebuild();
  void UpdatePageTabs();
  void ApplyDocumentToWaveform();
  void ApplyFontSizeMode();
  // The chart's two cursors from the document, and the revolution chosen around them (code 9
  // keeps B in view when they lie further apart than a revolution, else A).
  void ApplyCursors(int code);

  void OnNotify(int code, void* data) override;
  void OnSize(UINT type, int cx, int cy) override;
  void Copy() override;
  void ApplyFontSize() override { ApplyUiFontToTree(this); }
  void RegisterTexts() override;

  // ---- Printing
  void ScalePrintLayout(int scale) override;
  void PrintDraw(CDC* dc, CPrintInfo* info) override;
  int GetPageCount(CDC* dc) override;
  void PrintContents(CDC* dc, CPrintInfo* info) override;
  void Print(CDC* dc, CPrintInfo* info) override;
  void EndPrint() override;
  // The printer's own resolution: the fixed page size of the print parameters is not consulted.
  int GetPrintLineWidth(CDC* dc, int code) override;
  void LayoutForPrint(CDC* dc) override;
  // The revolution and drawn range of the info's page given to the chart.
  void SetPageTimeRange(CDC* dc, CPrintInfo* info);
  // The runner's entries: a job's geometry with the task's settings, and one page of it.
  void BeginPrintWithSettings(CDC* dc, CPrintInfo* info, const SZezaDurarParam& settings);
  void PrintPageWithSettings(CDC* dc, CPrintInfo* info, int page, const SZezaDurarParam& settings);
  void ApplyZezaDurarSettings(const SZezaDurarParam& settings);

  // ---- The circular view's commands
  void SetRoundScale(int seconds);
  bool IsRoundScale(int seconds) const;
  void ZoomIn();
  void ZoomOut();
  bool CanZoomIn() const;
  bool CanZoomOut() const;
  void ToggleLegend();
  void SetLegendMode(int mode);
  void ToggleTimeGrid();
  bool IsTimeGridShown() const;
  void SetTimeGridDensity(int density);
  int GetTimeGridDensity() const;
  void SetWaveThickness(int thickness);
  void SetAlarmPosition(int position);
  int GetAlarmPosition() const;
  bool IsAlarmShown() const;
  void SetYGridDensity(int density);
  int GetYGridDensity() const;
  void SetYZoomMode(int mode);
  int GetYZoomMode() const;
  void SetScaleIntervalMode(int mode);
  int GetScaleIntervalMode() const;
  bool HasChannels() const;

  // The stored Y-axis area width of the current group, else 45 per displayed axis, at most 200.
  int GetYAxisAreaWidth() const;
  // The chart's selection, display states, channel settings, legend mode and axis-area width
  // stored in the current group; the document is marked modified.
  void StoreChannelDisplay();

  CGPageController* GetPageController() const { return pages_; }
  CGZRCircleWaveform* GetWaveform() const;
  int GetSavedRoundScale() const { return savedRoundScale_; }
  const CString& GetTitle() const { return title_; }

 private:
  void RelayoutChart();
  void NotifyGraphRoots(int code);
  // The group's channel-setting records and the channel name mode (the name commands).
  void ApplyChannelNames();
  void ApplyAlarmDisplay();
  void BindChartCursor();
  static void OnPageChanged(CGPrimitive* controller, int code, void* data);
  static void OnCursorMoved(CGPrimitive* cursor, int code, void* data);
  static void OnAxisAreaResized(CGNgCircleWaveform* area, int, int, int);
  static void OnAxisSelected(CGNgCircleWaveform* area, int, int, int);
  static void OnChannelDisplayChanged(CGNgCircleWaveform* area, int, int, int);
  static void OnChannelDisplayChanged2(CGNgCircleWaveform* area, int, int, int);
  static void OnLegendChanged(CGNgCircleWaveform* area, int kind, int, int);

  CGPageController* pages_ = nullptr;
  // What the chart's lines read: the samples of the group's channels by data number.
  std::array<std::unique_ptr<CCircleSampleChannel>, kCircleChannelCount> samples_;
  // The channels bound to the chart: the chart and its legend borrow this array while bound.
  std::array<CGNgChannel*, kCircleChannelCount> bound_{};
  int32_t savedRoundScale_ = 3600;
  CString title_;
};

// Made, built, its group bound and its cursors applied (code 9); out of memory at any step
// deletes the half-built root and answers null.
CGCircularRoot* CreateCircularRoot(CGCore* document, int id, uint32_t state, HWND host, IRootHostView* view,
                                   int value);

// The circular root's class given to the documents.
void InstallCircularRootPorts();

}  // namespace ost

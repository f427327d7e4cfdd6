// CGGraphRoot: the screen of a data document's trend-graph window. A row of tabs, one per display
// group that holds channels; the current group's page holds the one trend graph of the root (the
// colour overview over the waveform area), moved to another page and bound again when the
// current group changes. The root applies the document's display parameters to the graph when a
// group is shown, carries out the graph view's display commands, follows the document's
// notifications and stores what the user changes in the graph back into the current group.
//
// The engine's callbacks are process-wide: InstallGraphRootHooks sets them once and each finds
// its root from the element that calls.
#pragma once

#include <array>
#include <cstdint>

#include "screens/MultiGroupPrintRoot.h"
#include "screens/ViewerGraphFactory.h"

namespace ost {

class CGKtGraph;
class CGNgChannel;
class CGNgWaveform;
class SZezaDurarParam;
class CGZRRangeComment;
class CGZRComment;
class CGNgMark;
class CGNgMarkNote;
class CGPageController;
struct SNgChannelDisplayState;

// Document notifications the graph root follows besides the group change.
inline constexpr int kNotifyGroupContents = 4;
inline constexpr int kNotifyCursorsA = 8;
inline constexpr int kNotifyCursorsB = 9;
inline constexpr int kNotifySelection = 14;
inline constexpr int kNotifyRedraw = 279;
inline constexpr int kNotifyRelayout = 280;
inline constexpr int kNotifyLegend = 282;
inline constexpr int kNotifyGrids = 283;
inline constexpr int kNotifyTimeMode = 16;
inline constexpr int kNotifyStyle = 278;
inline constexpr int kNotifyMarkNotes = 281;
inline constexpr int kNotifyWaveThickness = 285;
inline constexpr int kNotifyYAxisAreaWidth = 284;
inline constexpr int kNotifyYAxisZoomMode = 286;
inline constexpr int kNotifyChannelLists = 294;
inline constexpr int kNotifyLanguage = 295;
inline constexpr int kNotifyRangeComments = 296;
inline constexpr int kNotifyTimeZone = 297;
inline constexpr int kNotifyTimeGridShown = 310;
inline constexpr int kNotifyYAxisScaleInterval = 325;
inline constexpr int kNotifyFontSizeNormal = 326;
inline constexpr int kNotifyFontSizeLarge = 327;

// The Y-axis zoom mode whose range follows the group's time range (Auto Zone).
inline constexpr int kYAxisZoomAuto = 3;

// Ids the engine gives the graph's new legend labels and time axes.
inline constexpr int kGraphLegendLabelId = 2816;
inline constexpr int kGraphTimeAxisId = 2817;

// The builder's values for the waveform area's parts.
inline constexpr int kGraphLegendWidth = 150;
inline constexpr int kGraphAxisCount = 50;
inline constexpr int kGraphPainterCount = 50;
// Fixed tab width of the group tabs (Normal size).
inline constexpr int kGraphTabWidth = 64;
// The grid-interval indexes of the time axis.
inline constexpr int kGridIndexFirst = 0;
inline constexpr int kGridIndexLast = 26;

// The channel to select: from the stored one (0 when it lies outside 0 .. count - 1) the first
// record, walking cyclically, whose shown byte is set; -1 when none is shown.
int FindFirstShownChannel(int stored, int count, const SNgChannelDisplayState* states);
// The stored Y-axis area width when it is not 0; else 45 pixels per axis, at most 200.
int ChooseYAxisAreaWidth(int stored, int axisCount);

// The grid interval for a printed span: a sixth of the span (0.05 s to 90 days), the nearer of
// the two neighbouring rows of the time grid table, the lower one at equal distance.
double PickGridInterval(double startSeconds, double endSeconds);
// A printed width in divisions of 20 mm: width / LOGPIXELSX x 1.27; 1 without a resolution.
double GetPlotDivisions(int widthPixels, int logPixelsX);
// The pages of one group in page mode: the range at the grid of the print grid row, on pages of
// the plot width's divisions (points per page in 64 bits, the interval at least 1 ms).
int GraphPrintPageCount(double rangeSeconds, int plotWidthPixels, int logPixelsX, int gridIndex,
                        double intervalSeconds);
// Printer pixels of the print font of a table index (6, 7, 7.5, 8, 9, 10, 11, 12, 14, 16, 20
// points for 0-10; an index outside is kept within): index 2 the mean of 7 and 8 points, rounded.
int GetPrintFontPixels(int index, int logPixelsY);

class CGGraphRoot : public CGMultiGroupPrintRoot {
  CG_CLASS(CGGraphRoot, CGMultiGroupPrintRoot)

 public:
  CGGraphRoot(CGCore* parent, int id, uint32_t state, HWND host, IRootHostView* view, int value, int baseFontSize);
  ~CGGraphRoot() override;

  // The tabs, the page header and the image-mark printer (BuildGraphRoot).
  void Build() override;
  // Document notifications; other codes go to the children.
  void OnNotify(int code, void* data) override;
  void OnSize(UINT type, int cx, int cy) override;
  // One page without a document, graph or plot width, outside page mode, for an empty range or
  // after a cut panel; else the pages of the print range at the print grid (GraphPrintPageCount).
  int GetPageCount(CDC* dc) override;
  void SetPanelOverflow(bool overflow) { panelOverflow_ = overflow; }
  bool GetPanelOverflow() const { return panelOverflow_; }

  // ---- Printing (GraphRootPrint.cpp)
  // The start of a job: print font, saved group, print scale, page and page-number rectangles,
  // the print parameters, then the job's page count as the dialog's maximum page.
  void Print(CDC* dc, CPrintInfo* info) override;
  // One page: its group made current, laid out, its time window, then painted.
  void PrintContents(CDC* dc, CPrintInfo* info) override;
  // The page: header, then the panels, the image strip and the graph below one another.
  void ScalePrintLayout(int scale) override;
  // The page number, the panels, then the children (PrintDraw).
  void PrintPaint(CDC* dc, CPrintInfo* info) override;
  // The children from the last to the first, the image strip after them all.
  void PrintDraw(CDC* dc, CPrintInfo* info) override;
  // The print parameters onto the root and the current group's waveform area.
  void LayoutForPrint(CDC* dc) override;
  // A print range beyond the data asks first (string 6032); false cancels the command.
  bool CheckPrintRange();
  // The time window of the info's page (whole range outside page mode or on a one-page group).
  void ApplyPageTimeWindow(CDC* dc, CPrintInfo* info);
  // The runner's job: as Print without saving the group or counting pages, then the job's
  // display settings. The settings must outlive the job.
  void BeginZezaDurar(CDC* dc, CPrintInfo* info, const SZezaDurarParam& params);
  // One page of the runner's job numbered `page`; false without print groups.
  bool PrintAutoPage(CDC* dc, CPrintInfo* info, int page);
  void ApplyZezaDurarParams(CDC* dc, const SZezaDurarParam& params);
  // The frame's statistics panel, when shown, takes the document.
  void RefreshStatisticsPanel();
  // The base font size of the running job (Normal during a job).
  int GetPrintBaseFontSize() const { return printBaseFontSize_; }
  void Copy() override;
  // The text goes to the main frame's status bar.
  void SetStatusText(const CString& text) override;
  // The framework's base font size renewed; the UI font over the whole tree.
  void ApplyFontSize() override;
  // The legend label's text ("Legend") in the root's text table; the ids the engine gives its
  // new legend labels and time axes.
  void RegisterTexts() override;
  // The marks again (their texts are the language's), then the root's texts; the time axis's
  // text is cleared.
  void ApplyLanguage() override;

  // The current group's tabs, graph and display parameters.
  void ShowGroup();
  // Cursor code 8 centres on A, 9 on B; cursor A unset clears both.
  void ApplyCursors(int code);
  // The whole data (or the part between the given times) fitted to the time axis.
  void ShowTimeRange(const SPreciseTime* start, const SPreciseTime* end, bool markModified);
  void StoreGraphYAxisToGroup();
  void StoreGraphTimeRangeToGroup();
  void RelayoutWaveform(bool redraw);
  bool GetVisibleTimeRange(SPreciseTime& start, SPreciseTime& end) const;

  // ---- The graph view's commands
  void ToggleCursorValue();
  void ToggleLegend();
  void SetLegendMode(int mode);
  void ToggleTimeGrid();
  void SetTimeGridDensity(int density);
  void ZoomIn();
  void ZoomOut();
  void ShowAll();
  void ToggleYAxisClip();
  void SetWaveThickness(int thickness);
  void SetCursorTransparency(int percent);
  void SetYAxisZoomMode(int mode);
  void SetYAxisGridDensity(int density);
  void SetYAxisScaleIntervalMode(int mode);
  bool UpdatePrintCommand() const;
  int GetTimeGridDensity() const;
  int GetYAxisGridDensity() const;
  int GetYAxisZoomMode() const;
  int GetYAxisScaleIntervalMode() const;
  // Before the image-mark display mode changes: the main frame's image window is hidden when it
  // shows this document's images.
  void HideImageWindow();
  // After the document's image marks were shown anew: the image window titles its picture again
  // when it shows one of this document's images.
  void RefreshImageWindow();

  // The current group's marks, mark notes and range comments given to the graph.
  void ShowMarks();
  void ShowMarkNotes();
  void ShowRangeComments();
  // The sizes of the parts that follow the font size mode (Normal or Large).
  void ApplyFontModeSizes();
  // The graph's image marks' time range; false without images.
  bool GetImageTimeRange(SPreciseTime& start, SPreciseTime& end) const;

  // A key-down before translation: with the in-place edit open and Ctrl held, the editing keys
  // go to the edit and every key is consumed (true).
  bool OnEditKey(uint32_t key, bool ctrlDown);

  // The trip-line click and the value-axis icon button reach every graph root through one
  // process-wide hook each; a root of another kind (the superimposed display) that shares the
  // engine registers its handlers here, which get what falls outside a trend-window root.
  // InstallSharedHooks puts this class's handlers into the engine's slots.
  using OtherRootHook = void (*)(CGPrimitive* element);
  static void SetOtherRootHooks(OtherRootHook trip, OtherRootHook yAxisButton);
  static void InstallSharedHooks();

  CGPageController* GetPageController() const { return pages_; }
  CGKtGraph* GetGraph() const;
  CGNgWaveform* GetWaveform() const;
  int GetBaseFontSize() const { return baseFontSize_; }
  // The document's graph window title as the last ShowGroup made it.
  const CString& GetTitle() const { return title_; }

 private:
  CGKtGraph* GetOrCreateGraph(CGPrimitive* page);
  void BindWaveform(CGNgWaveform* area, int groupIndex);
  // The group's range for the area's width shown and stored; byCursor uses cursors A and B.
  void ReapplyGroupTimeRange(bool byCursor);
  void ShowRange(double start, double end);
  using CGMultiGroupPrintRoot::NotifyOthers;
  void NotifyOthers(int code);
  void RedrawColourBar();
  void Refresh();
  static void OnPageChanged(CGPrimitive* controller, int code, void* data);
  // The engine's callbacks: the waveform area's selection, and its cursors moved by the user.
  static void OnSelectionChanged(CGPrimitive* sender, int a, int b);
  // After a load that showed the progress box: the keys, clicks and timer ticks queued while the
  // box was up are thrown away, so that nothing the user pressed while waiting acts late.
  static void OnAfterLongLoad(CGCore* screen);
  static void OnCursorsMoved(CGPrimitive* sender, int code, int b);
  // The job's start shared by Print and the runner (its settings null for Print).
  void BeginPrintJob(CDC* dc, const SZezaDurarParam* params);
  static void OnChannelsChangedNotifyOthers(CGPrimitive* sender, int a, int b);
  static void OnAreaApplied(CGPrimitive* sender, int a, int b);
  static void OnLegendOrAxisNode(CGPrimitive* sender, int a, int b);
  static void OnTripLabel(CGPrimitive* sender, int code, void* data);
  static void OnYAxisEdited(CGPrimitive* axis, int code, void* data);
  static void OnMarkEdit(CGPrimitive* mark, int code, void* data);
  static void OnMarkClick(CGNgMark* mark, int code, CGPrimitive* root);
  static void OnMarkNoteMoved(CGNgMarkNote* note);
  static void OnMarkNoteChanged(CGNgMarkNote* note);
  static void OnRangeCommentEndMoved(CGZRRangeComment* comment, int code, int startEnd);
  static void OnRangeCommentChanged(CGZRRangeComment* comment);
  static void OnCommentChanged(CGZRComment* label);
  static void OnSpreaderReleased(CGPrimitive* spreader, int code, void* data);
  static void OnGraphScrolled(CGPrimitive* graph, int code, void* data);
  // The colour bar's cursor: it shows the graph's range before it draws; moved by the user, the
  // graph shows the same length from its new place.
  static void OnBarCursorDrawing(CGPrimitive* cursor, int code, void* data);
  static void OnBarCursorMoved(CGPrimitive* cursor, int code, void* data);
  // The channels' display states and settings stored; the colour-bar rows follow their validity.
  void StoreChannelsAndRefreshBar();
  // The group's Y-axis area width given to the area when it differs; true when it did.
  bool ApplyYAxisAreaWidth();
  void ApplyTimeZone();

  CGPageController* pages_ = nullptr;
  // The channels the waveform area is bound to (the area reads them after binding).
  std::array<CGNgChannel*, 50> boundChannels_{};
  // The Y-axis area width the root last gave the area (a different one is the user's drag).
  int appliedAxisWidth_ = 0;
  int baseFontSize_;
  CString title_;
  bool panelOverflow_ = false;
  int printBaseFontSize_ = 0;
  const SZezaDurarParam* zezaParams_ = nullptr;
  // The page number the runner shows on the page being printed (0: the job's own).
  int pageShown_ = 0;
  CMarkTimeStrFormater formatter_;
};

// Made with the framework's base font size, built, its group shown and its cursors applied; out
// of memory at any step deletes the half-built root and answers null.
CGGraphRoot* CreateGraphRoot(CGCore* document, int id, uint32_t state, HWND host, IRootHostView* view, int value);

// The graph root's class given to the documents, and the document's ports that reach it.
void InstallGraphRootPorts();

// Tests put a recording waveform area in the graph: the maker makes the area under the graph
// container (null returns to the engine's own area).
using GraphWaveformMaker = CGNgWaveform* (*)(CGCore* graph, int width, int height);
void SetGraphWaveformMaker(GraphWaveformMaker maker);

}  // namespace ost

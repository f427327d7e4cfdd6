// CGDualGraphRoot: the screen of a superimposed display window, the root of the tree its view
// hosts. Its parent is the superimposed document (CGDualDoc); its children are the waveform area
// (CGDualWaveform, with the dual graph, its legends, axes and scroll bars) and the print header.
//
// The root binds the document's two sources and their channels to the graph, applies the
// document's settings and follows its notifications; it works out the time windows of both
// sources (DualTimeWindows.h holds the arithmetic), writes what the user changes in the graph back
// into the documents (through the graph engine's process-wide hooks, installed by every root
// built and each finding its own root from the element that fired), converts cursor times
// between the sources, carries out the window's commands and prints.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "screens/ViewerGraphFactory.h"
#include "screens/ZRRoot.h"
#include "superimposed/DualDocRoot.h"
#include "superimposed/DualPrintHeader.h"
#include "superimposed/DualTimeWindows.h"
#include "superimposed/graph/DualGraphHost.h"

namespace ost {

class CGDataDoc;
class CGDualDoc;
class CGDualWaveform;
class CGNgChannel;

// Notification codes the root follows.
inline constexpr int kDualNotifySourcesChanged = 4;
inline constexpr int kDualNotifyNameChannel = 5;
inline constexpr int kDualNotifyNameTagComment = 6;
inline constexpr int kDualNotifyNameTagNo = 7;
inline constexpr int kDualNotifyCursorA = 8;
inline constexpr int kDualNotifyCursorB = 9;
inline constexpr int kDualNotifyCheckSources = 10;
inline constexpr int kDualNotifyAlarm = 11;
inline constexpr int kDualNotifyMarks = 15;
inline constexpr int kDualNotifyTimeLabels = 16;
inline constexpr int kDualNotifyStyle = 278;
inline constexpr int kDualNotifyRedraw = 279;
inline constexpr int kDualNotifyRelayout = 280;
inline constexpr int kDualNotifyMarkNotes = 281;
inline constexpr int kDualNotifyThickness = 285;
inline constexpr int kDualNotifyTwoValue = 293;
inline constexpr int kDualNotifyLanguage = 295;
inline constexpr int kDualNotifyRangeComments = 296;
inline constexpr int kDualNotifyTimeZone = 297;
inline constexpr int kDualNotifyCandidates = 298;
inline constexpr int kDualNotifyScaleInterval = 325;
inline constexpr int kDualNotifyFontNormal = 326;
inline constexpr int kDualNotifyFontLarge = 327;
// The dual document's relay child to the cursor panel.
inline constexpr int kDualCursorRelayId = 3328;
// The root's own ids of its two waveform texts.
inline constexpr int kDualWaveformTextId0 = 2816;
inline constexpr int kDualWaveformTextId1 = 2817;

class CGDualGraphRoot : public CGZRRoot,
                        public IDualDocRoot,
                        public IDualGraphHost,
                        public IDualHeaderFactsSource {
  CG_CLASS(CGDualGraphRoot, CGZRRoot)

 public:
  CGDualGraphRoot(CGDualDoc* document, int id, uint32_t state, HWND host, IRootHostView* view, int flag);
  ~CGDualGraphRoot() override;

  // Built, given the candidate names and the document; null when memory runs out on the way.
  static CGDualGraphRoot* Create(CGDualDoc* document, int id, int state, HWND host, IRootHostView* view, int flag);

  CGDualDoc* GetDocument() const;
  CGDualWaveform* GetWaveform() const;
  CGDualPrintHeader* GetPrintHeader() const;

  // ---- Building, binding and notifications
  void BuildScreen();
  void ApplyDocument(CGDualDoc* document);
  void SetCandidateNames(int count, const CString* names) override;
  void FillGroupChoices(CGDataDoc* doc, int source);
  void RevalidateSources();
  void LoadMarks();
  void LoadMarkNotes();
  void LoadRangeComments();
  void ApplyTimeZones();
  void ApplyFontSizes();
  void ApplyUiFont();
  void RegisterLanguageTexts();
  void OnLanguageChanged();
  void OnNotify(int code, void* data) override;
  void OnSize(UINT type, int cx, int cy) override;
  void Draw(CDC* dc) override;
  int GetYAxisScaleIntervalMode() const;
  void SetYAxisScaleIntervalMode(int mode);
  bool IsRebuilding() const { return rebuild_; }
  // The Y-axis area width the root gives the area: the stored width, else 45 per channel place
  // of both groups, at most 200.
  int ChooseAxisAreaWidth() const;
  // The document's title as the last ApplyDocument took it.
  const CString& GetTitle() const { return title_; }
  // The waveform area laid out and redrawn.
  void RelayoutWaveform();

  // ---- Time windows
  // The windows as they stand (document, graph and data of both sources).
  SDualWindows ReadWindows() const;
  // Data ranges, scroll ranges and windows of the sources with data to the graph.
  void WriteWindows(const SDualWindows& windows);
  void PlaceWindows();
  void Refit();
  void RefitSynchronous(bool withCursors, bool follow, bool cursorA);
  void RefitIndividual(bool keepCentre);
  void ApplyTimeAxisMode();
  void SnapAlignOffset();
  bool GetCombinedDataRange(SPreciseTime& start, SPreciseTime& end) override;
  double GetCombinedDataSpan() const;
  bool DataRangesOverlap() const;
  double GetSmallestSampleInterval() const;
  double GetCommonSampleStep() const;
  void OnZoomIn();
  void OnZoomOut();
  void OnAll();
  void AlignWithTime();
  void AlignWithFirstData();

  // ---- Write-backs
  void GetChosenSources(SDualSource& first, SDualSource& second) override;
  bool OnSourceFileChosen(CGPrimitive* fileList) override;
  void OnSourceGroupChosen(CGPrimitive* groupList);
  void OnLegendShowAll(int source);
  void OnLegendModeToggled();
  void OnChannelsRebuilt();
  void OnYAxisChanged();
  void OnSelectionChanged();
  void OnCursorsChanged(int code);
  void OnYAxisAreaResized();
  void OnChannelStatesChanged(int source);
  void OnChannelSettingChanged();
  // A trip line dragged on the graph: its channel's setting written back to its source's group.
  void OnTripChanged(CGPrimitive* trip);
  // The value axis's icon button: the axis's channel setting reset in its source's group.
  void OnYAxisReset(CGPrimitive* axis);
  void SaveWindowStarts() override;
  void SaveAlignOffset() override;
  void SaveYAxisAreaWidth() override;
  void SaveSelection() override;
  void ShowInPlaceControls() override { CGRoot::ShowInPlaceControls(); }
  void ApplyFramePlacement(const WINDOWPLACEMENT& placement) override;
  bool GetFramePlacement(WINDOWPLACEMENT& placement) override;
  void NotifyRoot(int code) override { OnNotify(code, nullptr); }
  // Installs the root's handlers into the engine's process-wide hook slots.
  static void InstallHooks();
  // The shell's switch of the program to the current UI language (run on 326 and 327; the
  // application sets it, null: none).
  static void SetUiLanguageHook(void (*hook)());

  // ---- Cursor times
  SPreciseTime ConvertSourceTime(int from, int to, const SPreciseTime& t) const;
  void GetCursorTimes(int source, SPreciseTime& a, SPreciseTime& b) const;
  void GetCursorDataNos(int source, bool print, int64_t& na, int64_t& nb) const;
  int64_t FindCursorDataNo(int source, bool print, const SPreciseTime& t) const;
  double GetPrintSecondsPerPixel() const override;
  bool IsFirstSourceEmpty() const;
  // The graph's host side.
  double GetSnapInterval() const override { return GetCommonSampleStep(); }
  SPreciseTime ToSourceOneTime(const SPreciseTime& time) const override;

  // ---- Commands
  int GetTimeAxisMode() const;
  void SetTimeAxisMode(int mode);
  void OnSelectAll();
  void OnEraseCursor();
  void OnTimeGrid();
  void SetTimeGridDensity(int density);
  void SetYAxisZoomMode(int mode);
  void SetYAxisGridDensity(int density);
  void OnYAxisClip();
  void OnLegend();
  void SetLegendMode(int mode);
  void OnCursorValue();
  void SetCursorTransparency(int value);
  bool UpdatePrintCommand() const;

  // ---- Printing
  bool ConfirmPrintRange();
  void PrepareCursorPanelForPrint(int flag);
  // The job's start; the shown cursor panel takes its print form here, and gives it back at the
  // job's end.
  void Print(CDC* dc, CPrintInfo* info) override;
  void EndPrint() override;
  void PrintContents(CDC* dc, CPrintInfo* info) override;
  void ScalePrintLayout(int scale) override;
  void PrintPaint(CDC* dc, CPrintInfo* info) override;
  void PrintDraw(CDC* dc, CPrintInfo* info) override;
  int GetPageCount(CDC* dc) override;
  int GetPrintLineWidth(CDC* dc, int index) override;
  void SelectPrintPage(CDC* dc, CPrintInfo* info);
  double GetPrintGridDivisions(CDC* dc, int width) const;
  // The page span of the job: several pages from the grid divisions, one page the range.
  double GetPrintPageSpan() const;
  bool GetPrintOverflow() const { return printOverflow_; }
  int GetHeaderFlag() const { return headerFlag_; }
  void SetHeaderFlag(int flag) { headerFlag_ = flag; }
  SDualHeaderFacts GetHeaderFacts() const override;

 private:
  // Reports an offset change when d moved (to 4 decimals): modified, cursors cleared (code 9).
  void ReportOffsetChange(double before);
  void ApplySelection(bool fromApply);
  void GroupFixup(SDualSource sources[2]);
  int SourceOfChoice(CGPrimitive* list) const;
  // Source 0's channel-setting records: the rows (and Y axes) before source 1's.
  int SourceZeroRows() const;
  // The row's channel-setting record of the waveform area written into its source's group;
  // false when the row has no place there.
  bool WriteBackChannelSetting(int row);
  // The row of the value axis in the waveform area (numbered over both sources), -1 if none.
  int RowOfAxis(const CGCore* axis) const;
  void ApplyGridIndex(int index);

  class CDocTimeData;
  std::array<std::unique_ptr<CDocTimeData>, 2> timeData_;
  CString title_;
  bool rebuild_ = false;
  bool printOverflow_ = false;
  double printGridDivisions_ = 1;
  int headerFlag_ = 1;
  std::array<CMarkTimeStrFormater, 2> formatters_{};
  std::array<CGNgChannel*, 100> boundChannels_{};
};

}  // namespace ost

// CGDualDoc: the model of one superimposed display window. It lays the data of two sources over
// one another, each source one display group of an open data document (two documents, or two
// groups of one). It owns no sample data: it keeps which documents and groups are shown, the
// display settings of the superimposed graph, the alignment state of the two waveforms, the
// print settings, the frame's placement and the path of its settings file (".OVD").
//
// Sources are the settings layer's SDualSource: the document is the source adapter the
// superimposed document keeps for each candidate data document (GetSourceAdapter), so the
// group-assignment dialog and the settings file see the same pointers the document compares.
//
// The settings file talks to the document through GetFileView() (IDualDoc), which maps the
// file's values onto the document's: the display range times are the display positions,
// display values 1 and 2 the legend selection, value 3 the Y-axis area width, the display factor
// the alignment offset and the second time-axis value the time-axis mode.
#pragma once

#include <array>
#include <memory>
#include <span>
#include <vector>

#include "foundation/PreciseTime.h"
#include "graph/sources/NgDisplayRecords.h"
#include "graph/sources/NgMarkRecords.h"
#include "model/document/CommonDoc.h"
#include "model/document/DocumentCommands.h"
#include "model/params/DisplayParams.h"
#include "model/params/PrintParam.h"
#include "platform/CString.h"
#include "platform/WinTypes.h"
#include "settings/DualDocument.h"

namespace ost {

class CGDataDoc;
class CGZRGroupData;
class CGNgChannelAdapter;
class CDataDocDualSource;
class IDualDocRoot;

inline constexpr int kDualMaxChannels = 100;
inline constexpr int kDualSourcePlaces = 50;
// Notification codes the document sends its views.
inline constexpr int kDualNotifySources = 4;
inline constexpr int kDualNotifyTrigMarks = 15;
inline constexpr int kDualNotifyTimeBase = 16;
// The main frame's error box code of a failed settings-file write.
inline constexpr int kDualSaveFailedCode = 2;

// A range comment of a source with its start and end time.
struct SDualRangeComment {
  SPreciseTime start{-1, 0.0};
  SPreciseTime end{-1, 0.0};
  SNgRangeCommentRecord* comment = nullptr;
};

// The dialogs and services the document needs beyond the data documents' application
// (IDataDocApplication, which answers the error box, the save question, the frame's close
// request and the profile; the save dialog is the platform's SystemSaveFileDialog); the application fills it, tests
// fake it.
class IDualDocShell {
 public:
  virtual ~IDualDocShell() = default;
  // The group assignment dialog over the two sources and the candidates; true on OK. `root`
  // answers the dialog's file-choice hook (may be null).
  virtual bool RunGroupAssignment(SDualSource& first, SDualSource& second,
                                  const std::vector<IDualSourceDoc*>& documents, IDualDocRoot* root) {
    return false;
  }
  // The print settings dialog over the document's print parameters; true when accepted.
  virtual bool ShowPrintSettings(SPrintParam& param) { return false; }
  // The application-wide print colour mode.
  virtual void SetPrintColourMode(int mode) {}
  // The main frame's services the settings file needs (opening data files, placements).
  virtual IDualDocumentPort* GetDocumentPort() { return nullptr; }
};
// The shell the documents use; a quiet default until the application installs its own.
IDualDocShell& GetDualDocShell();
void SetDualDocShell(IDualDocShell* shell);  // null: the default

class CGDualDoc : public CGCommonDoc, public IDualDocument {
  CG_CLASS(CGDualDoc, CGCommonDoc)

 public:
  CGDualDoc(CGCore* parent, int id, IHostDocument* host);
  ~CGDualDoc() override;

  // ---- Sources and candidates
  // The data document of source 0 or 1 (null for other indexes or an empty source).
  CGDataDoc* GetSourceDoc(int index) const override;
  int GetSourceGroup(int index) const;
  bool GetSource(int index, SDualSource& out) const;
  void GetSources(SDualSource& first, SDualSource& second) const;
  bool HasSource(int index) const;
  bool HasAnySource() const;
  CGDataDoc* GetFirstSourceDoc() const;
  // The change rules of a new pair of sources (cursors, alignment, grid, legend selection,
  // synchronous mode without two documents). A source given through another adapter of a
  // candidate takes this document's adapter; one of a document that is no candidate is empty.
  void SetSources(const SDualSource& new0, const SDualSource& new1);
  void ClearSource(int index);

  // The open data documents with data, in the order of opening.
  std::vector<CGDataDoc*> GetCandidates() const { return candidates_; }
  // The adapters of the candidates, in the same order.
  std::vector<IDualSourceDoc*> GetCandidateAdapters() const;
  // The adapter the document keeps for a candidate (null for a document that is not one).
  IDualSourceDoc* GetSourceAdapter(const CGDataDoc* doc) const;
  // The data document behind an adapter of this document (null for a foreign one).
  CGDataDoc* GetAdapterDocument(const IDualSourceDoc* adapter) const;
  // A source for a candidate document and a group (file number its 1-based place, 0 none).
  SDualSource MakeSource(CGDataDoc* doc, int group) const;
  void CollectCandidates();
  void BuildCandidateNames();
  void SendCandidateNames();
  int GetCandidateNameCount() const { return static_cast<int>(candidateNames_.size()); }
  const CString* GetCandidateNames() const { return candidateNames_.data(); }
  // The application calls it for every data document that opens or closes.
  void OnDataDocOpenedOrClosed(CGDataDoc* doc, bool opened);

  CGZRGroupData* GetSourceGroupData(int index) const;
  void GetSourceDataRange(int index, SPreciseTime& first, SPreciseTime& last) const;
  void GetSourceGroupTimes(int index, SPreciseTime& a, SPreciseTime& b) const;
  void GetSourceStartAndSpan(int index, int pixels, SPreciseTime& start, SPreciseTime& end) const;

  // ---- Channels, marks and comments of the two groups
  void CollectChannels();
  void GetChannels(int& count, CGNgChannelAdapter* const*& channels, int& source0Count) const;
  void GetChannelInfoLists(int maxStates, SNgChannelDisplayState* states, int& stateTotal, int& stateSource0,
                           int maxSettings, SNgYAxisSetting* settings, int& settingTotal, int& settingSource0) const;
  int GetSourceChannelPlaces(int index) const;
  int GetTotalChannelPlaces() const { return GetSourceChannelPlaces(0) + GetSourceChannelPlaces(1); }
  bool IsSecondSourcePlace(int place) const { return place >= GetSourceChannelPlaces(0); }
  int GetSourceChannelCount(int index) const;
  int CountMarks(int index) const;
  int GetMarks(int index, std::vector<SNgMarkRecord>& out) const;
  int CountMarkNotes(int index) const;
  int GetMarkNotes(int index, std::span<SMarkNoteRecord*> out) const;
  int CountRangeComments(int index) const;
  int GetRangeComments(int index, std::vector<SDualRangeComment>& out) const;

  // ---- Display settings (no side effect)
  STimeAxisParam& GetTimeAxisParam() { return timeAxis_; }
  const STimeAxisParam& GetTimeAxisParam() const { return timeAxis_; }
  int GetTAxisGridShow() const { return timeAxis_.GetTAxisGridShow(); }
  void SetTAxisGridShow(int show) { timeAxis_.SetTAxisGridShow(show); }
  bool GetYAxisClip() const { return yAxisClip_; }
  void SetYAxisClip(bool clip) { yAxisClip_ = clip; }
  int GetYAxisZoomMode() const { return yAxisZoomMode_; }
  void SetYAxisZoomMode(int mode) { yAxisZoomMode_ = mode; }
  int GetYAxisGridDensity() const { return yAxisGridDensity_; }
  void SetYAxisGridDensity(int density) { yAxisGridDensity_ = density; }
  int GetChannelNameMode() const { return channelNameMode_; }
  void SetChannelNameMode(int mode) { channelNameMode_ = mode; }
  bool GetShowCursorValue() const { return showCursorValue_; }
  void SetShowCursorValue(bool show) { showCursorValue_ = show; }
  int GetCursorTransparency() const { return cursorTransparency_; }
  void SetCursorTransparency(int value) { cursorTransparency_ = value; }
  bool GetShowLegend() const { return showLegend_; }
  void SetShowLegend(bool show) { showLegend_ = show; }
  int GetLegendMode(int index) const { return index == 1 ? legendModes_[1] : legendModes_[0]; }
  void SetLegendModeAt(int index, int mode);
  void SetLegendMode(int mode) { legendModes_ = {mode, mode}; }
  bool AreLegendModesEqual() const { return legendModes_[0] == legendModes_[1]; }
  int GetShowAlarm() const { return showAlarm_; }
  void SetShowAlarm(int show) { showAlarm_ = show; }
  int GetTwoValueMode() const { return twoValueMode_; }
  void SetTwoValueMode(int mode) { twoValueMode_ = mode; }
  int GetWaveThickness() const { return waveThickness_; }
  void SetWaveThickness(int thickness) { waveThickness_ = thickness; }
  COLORREF GetForeColor() const { return foreColor_; }
  void SetForeColor(COLORREF colour) { foreColor_ = colour; }
  // 0x333333 under the dark style, else 0x02FFFFFF; stored and returned on every call.
  COLORREF GetBackColor();
  void SetBackColor(COLORREF colour) { backColor_ = colour; }
  SPreciseTime GetCursorA() const { return cursorA_; }
  void SetCursorA(const SPreciseTime& t) { cursorA_ = t; }
  SPreciseTime GetCursorB() const { return cursorB_; }
  void SetCursorB(const SPreciseTime& t) { cursorB_ = t; }
  void GetDisplayPositions(SPreciseTime& first, SPreciseTime& second) const;
  void SetDisplayPositions(const SPreciseTime& first, const SPreciseTime& second);
  double GetAlignOffset() const { return alignOffset_; }
  void SetAlignOffset(double seconds) { alignOffset_ = seconds; }
  int GetTimeAxisMode() const { return timeAxisMode_; }
  void SetTimeAxisMode(int mode) { timeAxisMode_ = mode; }
  void GetLegendSelection(int& row, int& channel) const;
  void SetLegendSelection(int row, int channel);
  int GetYAxisAreaWidth() const { return yAxisAreaWidth_; }
  void SetYAxisAreaWidth(int width) { yAxisAreaWidth_ = width; }
  bool IsRestoredFromFile() const { return restoredFromFile_; }
  bool AreDocumentsChanged() const { return documentsChanged_; }
  bool AreGroupsChanged() const { return groupsChanged_; }
  bool IsAlignmentKept() const { return alignmentKept_; }
  int GetChangedSource() const { return changedSource_; }
  void SetChangedSource(int source) { changedSource_ = source; }
  void SetChangeFlags(bool documentsChanged, bool groupsChanged, bool alignmentKept);
  void SetWindowPlacement(const WINDOWPLACEMENT& placement) { placement_ = placement; }
  const WINDOWPLACEMENT& GetWindowPlacement() const { return placement_; }
  SPrintParam& GetPrintParam() { return print_; }
  const SPrintParam& GetPrintParam() const { return print_; }
  void ResetDisplayState();

  // ---- Time scale of the superimposed graph
  double GetPixelsPerGrid(int source) const;
  double GetMaxPixelsPerGrid() const;
  double GetSecondsForPixels(double pixels) const;

  // ---- Titles, names and files
  // The display root among the children, or null.
  IDualDocRoot* GetRoot() const;
  void GetSourceLabel(const CGDataDoc* doc, CString& out, bool fallback) const;
  void GetSourcesTitle(CString& out) const;
  void GetSourcesGroupTitle(CString& out) const;
  void GetFileNameText(const CGDataDoc* doc, CString& out) const;

  // ---- Print range
  void GetPrintRange(SPreciseTime* start, SPreciseTime* end);
  void GetWholeRange(SPreciseTime& start, SPreciseTime& end) const;

  // ---- Opening, saving, parameters (see DualDocFiles.cpp)
  int OnOpenDocument(const char16_t* path);
  int CloseDocument() override;
  int Save(const char16_t* path);
  void SaveAs() override;
  int SaveModified() override;
  void SaveParameters() override;
  void LoadParameters() override;
  bool LoadSettingsFile(const char16_t* path);
  int SaveSettingsFile(const char16_t* path);
  void SetSettingsPath(const CString& path) { settingsPath_ = path; }
  const CString& GetSettingsPath() const { return settingsPath_; }
  void ApplyWindowPlacement();
  void CheckFramePlacement();
  bool GetDefaultName(CString& out) const;
  void GetDefaultFolder(CString& out) const;
  void MakeDefaultPath(CString& out) const;
  void GetSavePath(CString& out) const;
  void GetSourceFileKinds(uint32_t kinds[2]) const;
  bool IsSavedAs() const { return savedAs_ != 0; }

  // ---- Commands
  void OnGroupAssignment();
  int OnPrintSettings();
  void OnAbsoluteTime();
  void OnRelativeTime();
  void ShowTrigMarks(int flag);

  // ---- The data documents' view of the superimposed document
  void SetRefreshFlags(int documentsChanged, int groupsChanged, int alignmentKept) override {
    SetChangeFlags(documentsChanged != 0, groupsChanged != 0, alignmentKept != 0);
  }
  void SetOtherDocument(bool other) override { SetChangedSource(other ? 1 : 0); }
  void NotifyChildren(int code) override { NotifyAll(code); }
  // Every view's root with a code.
  void NotifyAll(int code) { Notify(code, nullptr); }

  // The settings file's view of the document.
  IDualDoc& GetFileView();

 private:
  class CFileView;
  void EnsureAdapter(CGDataDoc* doc);
  void DropAdapter(const CGDataDoc* doc);
  int CandidatePosition(const CGDataDoc* doc) const;
  SDualSource OwnSource(const SDualSource& source) const;

  std::vector<CGDataDoc*> candidates_;
  std::vector<std::unique_ptr<CDataDocDualSource>> adapters_;
  std::array<SDualSource, 2> sources_{};
  std::array<CGNgChannelAdapter*, kDualMaxChannels> channels_{};
  int channelCount_ = 0;
  int channelSource0Count_ = 0;
  STimeAxisParam timeAxis_;
  std::vector<CString> candidateNames_;
  COLORREF foreColor_ = 0x025E5E5E;
  COLORREF backColor_ = 0x02FFFFFF;
  bool yAxisClip_ = false;
  int yAxisZoomMode_ = 4;
  int channelNameMode_ = 0;
  int yAxisGridDensity_ = 1;
  bool showCursorValue_ = true;
  int cursorTransparency_ = 70;
  bool showLegend_ = true;
  std::array<int, 2> legendModes_{1, 1};
  SPreciseTime cursorA_{-1, 0.0};
  SPreciseTime cursorB_{-1, 0.0};
  std::array<SPreciseTime, 2> displayPositions_{SPreciseTime{-1, 0.0}, SPreciseTime{-1, 0.0}};
  int timeAxisMode_ = 1;
  int selectedRow_ = -1;
  int selectedChannel_ = -1;
  bool restoredFromFile_ = false;
  double alignOffset_ = 0.0;
  int yAxisAreaWidth_ = 0;
  bool documentsChanged_ = false;
  bool groupsChanged_ = false;
  bool alignmentKept_ = false;
  int changedSource_ = 0;
  int showAlarm_ = 0;
  int twoValueMode_ = 1;
  int waveThickness_ = 1;
  WINDOWPLACEMENT placement_{};
  int savedAs_ = 0;
  SPrintParam print_;
  CString settingsPath_;
  std::unique_ptr<CFileView> fileView_;
};

// The first superimposed document under the root master, or null.
CGDualDoc* FindDualDoc();

}  // namespace ost

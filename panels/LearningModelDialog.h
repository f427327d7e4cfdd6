// "Make a Learning Model" (dialog 210): the frame's one modeless window for choosing up to
// three learning periods of one target group of a data document, naming a model, and either
// making the model file here ("Make") or, for a file the logging program handed over, asking
// that program to make and apply it ("Execute" on the Reflect page).
//
// CGCreateLearningModelExRoot holds the two pages, the period lines (a start and an end
// calendar with hour, minute, second and millisecond fields, tied to cursors A and B), the
// three period rows and the status panel; CCreateLearningModelExDialog is the shell the frame
// makes hidden and shows for the command. The window works on the document it was opened for,
// and only while that document is still open and a data document is active: a guarded action
// that finds it gone shows message 56 and closes the window, so a closed document is never
// touched (the root compares its binding with the open documents, it does not follow it).
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "model/analysis/AnalysisFiles.h"
#include "panels/LearningPeriods.h"
#include "ui/dialog/Dialog.h"
#include "ui/skin/LangRoot.h"

namespace ost {

class CGDataDoc;
class CDocumentAnalysis;
class CGTabPage;
class CGPageController;

inline constexpr int kLearningTemplateId = 210;
inline constexpr unsigned kLearningTitleText = 1439;  // "Make a Learning Model"
inline constexpr int kLearningModelNameLimit = 32;
inline constexpr SIZE kLearningNormalSize{756, 339};
inline constexpr SIZE kLearningLargeSize{1496, 640};
inline constexpr SIZE kLearningBackBuffer{1516, 694};

// Control ids (Make page / Reflect page where there are two).
inline constexpr int kLmStatusPanelId = 2030;
inline constexpr int kLmStatusTitleId = 2031;
inline constexpr int kLmStatusTextId = 2032;
inline constexpr int kLmPagesId = 2012;
inline constexpr int kLmMakePageId = 2100;
inline constexpr int kLmReflectPageId = 2200;
inline constexpr int kLmModelNameId = 2102;
inline constexpr int kLmMakeButtonId = 2130;
inline constexpr int kLmExecuteButtonId = 2230;
inline constexpr int kLmMakeAddId = 2132;
inline constexpr int kLmReflectAddId = 2232;
inline constexpr int kLmMakeCancelId = 2131;
inline constexpr int kLmReflectCancelId = 2231;
inline constexpr int kLmMakeFileNameId = 2142;
inline constexpr int kLmReflectFileNameId = 2242;
inline constexpr int kLmProjectId = 2202;
inline constexpr int kLmMakeGroupId = 2104;
inline constexpr int kLmReflectGroupId = 2204;
// The row texts and Clear buttons of rows 1-3 on each page.
inline constexpr std::array<int, 3> kLmMakeRowIds{2144, 2147, 2150};
inline constexpr std::array<int, 3> kLmReflectRowIds{2244, 2247, 2250};
inline constexpr std::array<int, 3> kLmMakeClearIds{2145, 2148, 2151};
inline constexpr std::array<int, 3> kLmReflectClearIds{2245, 2248, 2251};
// The period line of a page: start calendar, hour, minute, second, milliseconds, then the same
// for the end.
struct SPeriodLineIds {
  int startCalendar, startHour, startMinute, startSecond, startMs;
  int endCalendar, endHour, endMinute, endSecond, endMs;
};
inline constexpr SPeriodLineIds kLmMakeLine{2110, 2111, 2113, 2114, 2115, 2116, 2117, 2119, 2120, 2121};
inline constexpr SPeriodLineIds kLmReflectLine{2210, 2211, 2213, 2214, 2215, 2216, 2217, 2219, 2220, 2221};

// Error box codes of the window.
inline constexpr int kLmErrorWriteFile = 2;
inline constexpr int kLmErrorNotTaken = 46;
inline constexpr int kLmErrorReadOnly = 50;
inline constexpr int kLmErrorOtherFile = 52;
inline constexpr int kLmErrorOtherGroup = 53;
inline constexpr int kLmErrorRowsFull = 54;
inline constexpr int kLmErrorNoPeriod = 55;
inline constexpr int kLmErrorDocumentGone = 56;
inline constexpr int kLmErrorTooFew = 57;
inline constexpr int kLmErrorTooMany = 58;
inline constexpr int64_t kLmMinSamples = 100;
inline constexpr int64_t kLmMaxSamples = 10000;
// The question strings.
inline constexpr unsigned kLmAskOverlap = 33075;
inline constexpr unsigned kLmAskOverwrite = 6000;
inline constexpr unsigned kLmAskTime = 33006;
inline constexpr unsigned kLmProductName = 802;
// The reflect request's data code.
inline constexpr int kLmReflectCode = 1120;

// What the window needs of the frame around it.
class ILearningModelHost {
 public:
  virtual ~ILearningModelHost() = default;
  // The frame's active data document (null: none).
  virtual CGDataDoc* GetActiveDataDoc() const = 0;
  // The document's one analysis (null: none).
  virtual CDocumentAnalysis* GetAnalysis(CGDataDoc& doc) = 0;
  // The command may open the window again.
  virtual void ClearOpenFlag() {}
  // The owner of the window's questions.
  virtual HWND GetMainWindow() const { return nullptr; }
  // The disk probe time (ms) the training estimate scales by, and the estimate itself.
  virtual int GetDiskProbeMs() const { return 984; }
  virtual int EstimateTrainingSeconds(int channels, int64_t samples) const {
    return EstimateAnalysisSeconds(channels, samples, GetDiskProbeMs());
  }
  // Sends the reflect request (WM_COPYDATA 1120 with the 40-byte block) and answers the
  // receiver's result; 0 when it was not taken.
  virtual LRESULT SendReflectRequest(HWND logger, const std::array<uint8_t, 16>& handOver, int32_t group, HWND view);
  // A request was taken: the document's learning request waits for the answer.
  virtual void OnReflectRequested(CGDataDoc& doc) {}
};

class CGCreateLearningModelExRoot : public CGMLLangRoot {
  CG_CLASS(CGCreateLearningModelExRoot, CGMLLangRoot)

 public:
  // Null without a dialog; the out-of-memory box (code 0) and null when the root cannot be made.
  static CGCreateLearningModelExRoot* Create(CGCore* parent, CDialog* dialog, ILearningModelHost* host);
  CGCreateLearningModelExRoot(CGCore* parent, CDialog* dialog, ILearningModelHost* host);
  ~CGCreateLearningModelExRoot() override;

  void Build() override;
  void Layout() override;
  void OnNotify(int code, void* data) override;
  void ApplyLanguage() override;
  void ApplyFontSize() override;

  // ---- Binding
  // Binds the document (its current group becomes its target group) and fills the pages; only
  // for the application's top data document.
  void BindDocument(CGDataDoc* doc);
  void SetViewWindow(HWND view) { view_ = view; }
  HWND GetViewWindow() const { return view_; }
  CGDataDoc* GetDocument() const { return doc_; }
  // The six rows "-", redrawn, the document and view forgotten.
  void Reset();
  // 0 with a bound, still open document and an active data document; else box 56 and 2.
  int CheckDocument();
  // Reset, the frame's open flag cleared and the dialog ended with IDCANCEL.
  void CloseWindow();
  // Forgets the document when it is the one bound (the document is closing).
  void OnDocumentClosed(const CGDataDoc* doc);
  void LoadFromDocument();
  void ApplyTexts();

  // ---- Periods
  void GetCursorPeriod(SYSTEMTIME& start, SYSTEMTIME& end) const;
  void SetStartFields(const SYSTEMTIME& time);
  void SetEndFields(const SYSTEMTIME& time);
  // The date-time of a page's start (end) calendar and fields; page -1 the page shown.
  SYSTEMTIME GetStartFields(int page = -1) const;
  SYSTEMTIME GetEndFields(int page = -1) const;
  void SyncPeriodFields();
  void ClampCalendarYear(bool end);
  int64_t SnapStartToSample();
  int64_t SnapEndToSample();
  int64_t TimeTextToDataNo(const CString& text) const;
  void PeriodTextToRange(const CString& text, int64_t& first, int64_t& last) const;
  CString FormatPeriodText(const SYSTEMTIME& start, const SYSTEMTIME& end) const;
  bool AddPeriodRow(const SYSTEMTIME& start, const SYSTEMTIME& end);
  void ClearPeriodRow(int row);
  int CheckAddPeriod();
  void RelabelPeriodText(int row);
  std::array<SLearningPeriod, 3> GetPeriodRanges() const;
  // A row's text (row 1-3) on a page (0 Make, 1 Reflect).
  CString GetRowText(int page, int row) const;
  // "Add period" clicked: the check, then the cursor period into both lines and a free row.
  void OnAddPeriod();
  // The start (end) fields changed: snapped, cursor A (B) moved, views told.
  void OnStartChanged();
  void OnEndChanged();

  // ---- Making and reflecting
  int MakeModel();
  int RequestReflect();
  std::string GetModelFilePath() const;
  int ConfirmOverlappingPeriods(const std::array<SLearningPeriod, 3>& ranges);
  int ConfirmOverwriteModel(const std::string& path);
  int ConfirmTrainingTime(int64_t samples);
  // The status panel shown (state 3) or hidden.
  void ShowStatusPanel(bool shown);
  // True while a model is being made: the window's actions wait.
  bool IsBusy() const { return busy_; }
  // Esc while a model is being made: the engine program is ended, the making fails (error 2).
  void StopTraining() { stop_.store(true); }

  CGPrimitive* Control(int id) const;
  CGPageController* Pages() const { return pages_; }
  int ShownPage() const;
  CDialog* GetDialog() const { return dialog_; }

 protected:
  // A fixed buffer large enough for the Large font mode.
  bool CreateBackBuffer(CDC* paintDC, SIZE size) override;

 private:
  // The count check of both actions: 0, or 3, 1, 2 after boxes 55, 57, 58.
  int CheckSampleCount(const std::array<SLearningPeriod, 3>& ranges, int64_t& samples);
  bool StillOpen(const CGDataDoc* doc) const;
  void BuildPage(CGTabPage* page, bool reflect);
  void WriteLine(const SPeriodLineIds& ids, bool end, const SYSTEMTIME& time);
  SYSTEMTIME ReadLine(const SPeriodLineIds& ids, bool end) const;
  void SetRowText(int row, const CString& text);
  void SetLabel(int id, const CString& text);
  int Ask(unsigned stringId, const CString& text);
  // The learning into the temporary model path: 0, -1 not writable, -2 no good data, 1 failed.
  int Train(CDocumentAnalysis& analysis, const std::string& part);

  CDialog* dialog_;
  ILearningModelHost* host_;
  CGDataDoc* doc_ = nullptr;
  HWND view_ = nullptr;
  CGPageController* pages_ = nullptr;
  bool laidOut_ = false;
  bool busy_ = false;
  std::atomic<bool> stop_{false};
};

class CCreateLearningModelExDialog : public CDialog {
 public:
  CCreateLearningModelExDialog(HWND frame, ILearningModelHost* host);
  ~CCreateLearningModelExDialog() override;

  // Made hidden (the frame does this once).
  bool Create();
  // The title, and the binding when the document is the top data document.
  void OpenFor(CGDataDoc* doc, HWND view);
  void NotifyRoot(int code, void* data);
  CGCreateLearningModelExRoot* GetLearningRoot() const { return root_.get(); }

 protected:
  bool OnInitDialog() override;
  void OnCancel() override;
  bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

 private:
  ILearningModelHost* host_;
  std::unique_ptr<CGCreateLearningModelExRoot> root_;
};

}  // namespace ost

// The shell's data documents: their load, analysis, commands and states.
#include "app/documents/ViewerDoc.h"

#include <new>

#include "app/documents/DocTemplates.h"
#include "app/shell/AnalysisPanels.h"
#include "app/shell/FrameHelpers.h"
#include "app/shell/FrameHost.h"
#include "app/views/ZrView.h"
#include "export/screens/ExportReport.h"
#include "model/analysis/DataDocAnalysisData.h"
#include "model/analysis/DocumentAnalysis.h"
#include "model/document/BatchGroups.h"
#include "model/document/DataDoc.h"
#include "model/document/DocumentCommands.h"
#include "model/document/DocumentPorts.h"
#include "panels/FileInfoDlg.h"

namespace ost {
namespace {

// Commands of menu 141 that the display document carries out (through its data document).
constexpr UINT kSaveDisplaySetting = 57603;
constexpr UINT kSaveDisplaySettingAs = 57604;
constexpr UINT kSaveTemplate = 30012;
constexpr UINT kLinkPreviousFile = 30021;
constexpr UINT kLinkNextFile = 30022;
constexpr UINT kLinkAllFiles = 30023;
// This id has no case of its own in OnCmdMsg; it reaches the data document through the default
// branch.
constexpr UINT kLinkDualInterval = 30024;
constexpr UINT kLoggingWaveform = 30402;
constexpr UINT kExportReport = 30559;
constexpr UINT kAboutDocument = 30571;

}  // namespace

CViewerDocBase::CViewerDocBase(SPendingDocument& pending) {
  // Only the first document made after the application was given them takes them.
  const uint32_t number = pending.number;
  const CString host = pending.hostName;
  const CString link = pending.linkFile;
  // The pending values are copied and cleared before the data document is built, so a document
  // made during that construction would find nothing left to take.
  pending = SPendingDocument{};
  // An empty host name or link path is passed as null, not as an empty string.
  data_ = std::make_unique<CGDataDoc>(nullptr, 0, this, int(number), host.IsEmpty() ? nullptr : host.c_str(),
                                      link.IsEmpty() ? nullptr : link.c_str());
  data_->NewDocument();
  AddPanelRelays(*data_);
}

namespace {

// Both pointers are borrowed and start null. An analysis is built on references to what they point
// at, so the engine and the folder must outlive the documents that use them.
struct SAnalysisRuntime {
  IAnalysisEngine* engine = nullptr;
  const CAnalysisWorkFolder* workFolder = nullptr;
};

// A function-local static is constructed on the first call, so callers do not depend on the order
// in which globals are initialised.
SAnalysisRuntime& Runtime() {
  static SAnalysisRuntime runtime;
  return runtime;
}

}  // namespace

// Both values are replaced together. An analysis that already exists keeps the engine and folder
// it was built with; only those made later see the new ones.
void SetDocumentAnalysisRuntime(IAnalysisEngine* engine, const CAnalysisWorkFolder* workFolder) {
  Runtime() = SAnalysisRuntime{engine, workFolder};
}

// The parts go in the reverse of the order in which they were built: the learning request refers
// to the analysis, the analysis to its data, and that data to the document. Resetting a part that
// was never made does nothing.
CViewerDocBase::~CViewerDocBase() {
  // The analysis reads the data document: it goes first.
  learning_.reset();
  analysis_.reset();
  analysisData_.reset();
  data_.reset();
}

// Nothing is remembered about a call that came too early: it answers null, and a later call tries
// again once the engine and folder are set. The data object is made first because the analysis
// takes a reference to it.
CDocumentAnalysis* CViewerDocBase::GetAnalysis() {
  if (!analysis_ && data_ && Runtime().engine && Runtime().workFolder) {
    analysisData_ = std::make_unique<CDataDocAnalysisData>(*data_);
    analysis_ = std::make_unique<CDocumentAnalysis>(*analysisData_, *Runtime().engine, *Runtime().workFolder);
  }
  return analysis_.get();
}

// Goes through GetAnalysis, so asking for the learning request also creates the analysis, and the
// answer is null as long as no analysis can be made.
ILearningRequest* CViewerDocBase::GetLearningRequest() {
  if (!learning_)
    if (CDocumentAnalysis* analysis = GetAnalysis()) learning_ = std::make_unique<CAnalysisLearningRequest>(*analysis);
  return learning_.get();
}

bool CViewerDocBase::OnOpenDocument(const CString& path) {
  if (!data_) return false;
  IDataDocApplication& app = GetDataDocApplication();
  // The flag is cleared before the load, so that after a false answer a set flag means memory ran
  // out in this attempt and not in an earlier one.
  app.SetOutOfMemory(false);
  try {
    return data_->LoadDocument(path.c_str()) != 0;
  } catch (const std::bad_alloc&) {
    app.SetOutOfMemory(true);
    return false;
  }
}

// A second call finds no data document and does nothing. The batch manager is told only after the
// data document has been destroyed; an empty folder in the key means there is no batch to report.
void CViewerDocBase::OnCloseDocument() {
  if (!data_) return;
  // The key outlives the document it came from.
  const SBatchKey key = data_->GetBatchKey();
  data_->CloseDocument();
  data_.reset();
  if (key.folder.IsEmpty()) return;
  if (CGBatchGroupMgr* batches = GetDataDocApplication().GetBatchGroupMgr()) batches->DocumentClosed(key);
}

// Without a data document there is nothing to save, so the answer is true and the caller may go
// on.
bool CViewerDocBase::SaveModified() { return data_ ? data_->SaveModified() != 0 : true; }

// Runs twice for one path. The shell's call finds forwarding_ false, sets it and passes the path
// to the data document; when that hands the path back, the inner call sees forwarding_ true and
// falls through to the last line, which stores it. Without the flag the two would call each other
// endlessly.
void CViewerDocBase::SetPathName(const CString& path, bool addToRecent) {
  if (data_ && !forwarding_) {
    forwarding_ = true;
    // Both the caller and addToRecent_ must agree: a caller's true with addToRecent_ at 0 is
    // passed on as false.
    data_->SetPathName(path, addToRecent && addToRecent_ != 0);
    forwarding_ = false;
    // Covers a data document that did not hand the path back while none was kept yet; the path is
    // then stored without entering the recent files.
    if (CDocument::GetPathName().IsEmpty()) CDocument::SetPathName(path, false);
    return;
  }
  CDocument::SetPathName(path, addToRecent);
}

// A null path means saving under the document's present path. The modified mark is cleared only
// after success, so a failed save leaves the document marked as changed.
bool CViewerDocBase::DoSave(const char16_t* path) {
  if (!data_) return false;
  const bool saved = data_->SaveDocument(path ? path : GetPathName().c_str()) != 0;
  if (saved) SetModifiedFlag(false);
  return saved;
}

// The base answers true only when a data document exists and has loaded, so GetDataDoc needs no
// null test here.
bool CViewerDoc::OnOpenDocument(const CString& path) {
  if (!CViewerDocBase::OnOpenDocument(path)) return false;
  GetDataDoc()->CheckFileStatus();
  return true;
}

// Gate for both OnCmdMsg and OnUpdateCmdUI: a new command must be added to this table as well, or
// its case in those switches is never reached.
bool CViewerDoc::HandlesCommand(UINT id) {
  // The document's menu commands; the others belong to its views or the frame.
  static constexpr UINT kCommands[] = {kSaveDisplaySetting,
                                       kSaveDisplaySettingAs,
                                       kSaveTemplate,
                                       kLinkPreviousFile,
                                       kLinkNextFile,
                                       kLinkAllFiles,
                                       kLinkDualInterval,
                                       kCmdPrintSettings,
                                       kCmdSelectAll,
                                       kCmdEraseCursor,
                                       kCmdNextAlarmCursorA,
                                       kCmdPrevAlarmCursorA,
                                       kCmdNextAlarmCursorB,
                                       kCmdPrevAlarmCursorB,
                                       kCmdNextMarkCursorA,
                                       kCmdPrevMarkCursorA,
                                       kCmdNextMarkCursorB,
                                       kCmdPrevMarkCursorB,
                                       kCmdAppendMark,
                                       kCmdDeleteMark,
                                       kCmdResetMark,
                                       kCmdAbsoluteTime,
                                       kCmdRelativeTime,
                                       kCmdDisplayGroupSetting,
                                       kLoggingWaveform,
                                       kCmdShowAlarm,
                                       kCmdChannelNameChannel,
                                       kCmdChannelNameTagNo,
                                       kCmdChannelNameTagComment,
                                       kCmdLoopNumber,
                                       kCmdLoopTagNo,
                                       kCmdLoopTagComment,
                                       kCmdPatternName,
                                       kCmdPatternNumber,
                                       kCmdTwoValueDigits,
                                       kCmdTwoValueLabel,
                                       kCmdConvertData,
                                       kCmdConvertAlarm,
                                       kCmdConvertMark,
                                       kCmdConvertImageMark,
                                       kCmdConvertEvent,
                                       kCmdConvertCtrlMode,
                                       kCmdConvertCtrlAlarm,
                                       kCmdConvertOperationLog,
                                       kCmdConvertStatistics,
                                       kExportReport,
                                       kAboutDocument,
                                       kCmdSettingInformation,
                                       kCmdApplySignature,
                                       kCmdAppendMarkNote,
                                       kCmdDeleteMarkNote,
                                       kCmdAppendRangeComment,
                                       kCmdDeleteRangeComment,
                                       kCmdMarkNoteNormal,
                                       kCmdMarkNoteCompact,
                                       kCmdImageMarkNormal,
                                       kCmdImageMarkCompact,
                                       kCmdImageMarkSmall,
                                       kCmdImageMarkSizeNormal,
                                       kCmdImageMarkLarge};
  for (UINT c : kCommands)
    if (c == id) return true;
  return false;
}

// A listed command answers true even when nothing was done, so false means only that the id is not
// in the table.
bool CViewerDoc::OnCmdMsg(UINT id) {
  if (!HandlesCommand(id)) return false;
  CGDataDoc* doc = GetDataDoc();
  if (!doc) return true;  // without a data document every command does nothing
  switch (id) {
    case kSaveDisplaySetting:
      // With a host name the command is swallowed without saving, in step with the disabled menu
      // item.
      if (!doc->HasHostName()) DoSave(nullptr);
      return true;
    case kSaveDisplaySettingAs: doc->SaveAs(); return true;
    case kSaveTemplate: doc->SaveTemplateCommand(); return true;
    case kLinkPreviousFile: doc->LinkPreviousCommand(); return true;
    case kLinkNextFile: doc->LinkNextCommand(); return true;
    case kLinkAllFiles: doc->LinkAll(); return true;
    case kLoggingWaveform: doc->LoggingWaveformDisplay(); return true;
    case kAboutDocument: RunFileInformation(*doc); return true;
    case kExportReport: {
      // The Export Report dialog, owned by the main window.
      const IFrameHost* frame = GetMainFrame();
      OnExportReport(*doc, frame ? frame->Window() : nullptr);
      return true;
    }
    // The remaining listed commands, such as the cursor, mark and conversion ones, are passed on
    // by their id.
    default: doc->OnDocumentCommand(int(id)); return true;
  }
}

// Works in three stages: items whose state can be given without a data document, then those that
// ask it a specific question, and last the general command state for the rest. The order lets the
// first group be disabled when there is no document.
void CViewerDoc::OnUpdateCmdUI(CCmdUI& ui) {
  if (!HandlesCommand(ui.m_nID)) return;
  const CGDataDoc* doc = GetDataDoc();
  switch (ui.m_nID) {
    case kSaveDisplaySetting:
      // A document a parent program delivered cannot save its settings.
      ui.Enable(doc && !doc->HasHostName());
      return;
    case kSaveTemplate:
    case kLinkAllFiles: ui.Enable(doc != nullptr); return;
    // Available only while the document has no download manager.
    case kLinkDualInterval: ui.Enable(doc && !doc->GetDownloadManager()); return;
    case kAboutDocument: ui.Enable(true); return;
    default: break;
  }
  if (!doc) return;  // the forwarding handlers leave the item as it is
  switch (ui.m_nID) {
    case kSaveDisplaySettingAs: ui.Enable(true); return;
    case kLinkPreviousFile: ui.Enable(doc->UpdateLinkPreviousCommand()); return;
    case kLinkNextFile: ui.Enable(doc->UpdateLinkNextCommand()); return;
    case kLoggingWaveform: ui.Enable(doc->UpdateLoggingWaveformDisplay()); return;
    // Tests the lowest bit of the kind code, so codes 1 and 3 enable the export and code 2 does
    // not.
    case kExportReport: ui.Enable((doc->GetFileKindCode() & 1) != 0); return;
    case kCmdSettingInformation: ui.Enable(doc->UpdateSettingInformationCommand()); return;
    case kCmdApplySignature: ui.Enable(doc->GetSignatureCommandState() != 0); return;
    default: break;
  }
  const SCommandState state = doc->GetCommandState(int(ui.m_nID));
  if (!state.handled) return;
  ui.Enable(state.enabled);
  // A negative value means the command has no check mark to set, so the item's mark is left alone;
  // 0 and above are passed on.
  if (state.checked >= 0) ui.SetCheck(state.checked);
}

// Takes only the number and sets the pending one to 0, so the next document cannot claim it too;
// the host name and link path stay pending.
CKtvwDefaultDoc::CKtvwDefaultDoc(SPendingDocument& pending) : number_(pending.number) { pending.number = 0; }

CKtvwDefaultDoc::~CKtvwDefaultDoc() {
  // Number 0 stands for none given, and then nothing is reported.
  if (number_ != 0) GetDataDocApplication().NotifyFrameDocumentClosed(int(number_), nullptr);
}

EMatchConfidence CMultiExtDocTemplate::MatchDocType(const CString& path, CDocument*& match) {
  match = nullptr;
  // The paths are collected in the order of Documents(), because the index that comes back is used
  // on that same list: with three open documents, index 1 picks the second. An index of -1 leaves
  // `match` null.
  std::vector<CString> openPaths;
  for (const auto& doc : Documents()) openPaths.push_back(doc->GetPathName());
  CString filter;
  GetDocString(filter, filterExt);
  int index = -1;
  // The qualified name is needed: inside the class a plain MatchDocType would find this method and
  // hide the namespace function that does the matching.
  const EMatchConfidence answer = ::ost::MatchDocType(filter, openPaths, path, index);
  if (index >= 0) match = Documents()[size_t(index)].get();
  return answer;
}

}  // namespace ost

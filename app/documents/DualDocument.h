// CDualDisplayDocument: the shell's document of a superimposed display file (template 144,
// ".OVD", menu 144). It owns the superimposed document (CGDualDoc, a child of the root master)
// and, under it, the relay (id 3328) whose owner is the frame's cursor panel root, so that every
// notification of the superimposed document reaches the panel too. The shell's open of a
// settings file reads it, opens the data files it names through the frame, builds the document
// and sets its two sources; the document's own commands (save, save as, time base, group
// assignment, print settings) are carried out here.
//
// InstallDualDisplay registers the template with the frame and gives the superimposed documents
// the frame's dialogs and services.
#pragma once

#include <memory>

#include "app/shell/FrameDocuments.h"
#include "app/views/DualGraphView.h"
#include "model/document/CommonDoc.h"
#include "settings/DualDocument.h"

namespace ost {

class CGDualDoc;
class CGRepeater;
class IFrameHost;
class CMDIClient;

inline constexpr UINT kDualDocTemplateId = 144;
inline constexpr int kDualRelayId = 3328;
// The document's own commands.
inline constexpr UINT kCmdDualSave = 57603;
inline constexpr UINT kCmdDualSaveAs = 57604;
inline constexpr UINT kCmdDualAbsoluteTime = 30201;
inline constexpr UINT kCmdDualRelativeTime = 30202;
inline constexpr UINT kCmdDualGroupAssignment = 30153;
inline constexpr UINT kCmdDualPrintSettings = 30033;

// Whether a file name keeps its path out of the recent-file list: the first three characters
// (the whole name when shorter) are "~!~" in any case, the prefix of the frame's work files.
bool IsWorkFileName(const CString& path);

class CDualDisplayDocument : public CDualDocument, public IHostDocument, public IDualGraphDocument {
 public:
  // `port` opens the data files a settings file names (the frame's).
  explicit CDualDisplayDocument(IDualDocumentPort& port);
  ~CDualDisplayDocument() override;

  CGDualDoc* GetDualGraphDoc() const override { return dual_; }
  IFrameDualDoc* GetDualDoc() const override;
  CGCommonDoc* GetFrameworkDoc() const override;
  bool HasViewRoot() const override { return hasViewRoot_; }
  void SetHasViewRoot(bool has) { hasViewRoot_ = has; }

  // The profile values, then a settings file's sources and state when the path holds one (an
  // empty work file opens a display without sources); false without a superimposed document.
  bool OnOpenDocument(const CString& path) override;
  void OnCloseDocument() override;
  bool SaveModified() override;
  // Saves under the current path without asking for another.
  bool DoFileSave();
  // A work file's name never enters the recent-file list.
  void SetPathName(const CString& path, bool addToRecent) override;
  CString GetPathName() const override { return CDocument::GetPathName(); }
  bool IsModified() const override { return CDocument::IsModified(); }
  void SetModifiedFlag(bool modified) override { CDocument::SetModifiedFlag(modified); }
  bool DoSave(const char16_t* path) override;
  // Whether the open read a settings file (the view then applies its window placement).
  bool IsLoadedFromFile() const { return loadedFromFile_; }

  bool HandlesCommand(UINT id) const override;
  bool OnCmdMsg(UINT id) override;
  void OnUpdateCmdUI(CCmdUI& ui) override;

 private:
  class CFrameView;
  IDualDocumentPort& port_;
  CGDualDoc* dual_ = nullptr;
  std::unique_ptr<CFrameView> frameView_;
  bool hasViewRoot_ = true;
  bool loadedFromFile_ = false;
  bool forwarding_ = false;
  bool calledBack_ = false;
};

// The active child's superimposed display commands (its view's, then its document's): true
// when the command is one of them (the state set / the command carried out).
bool UpdateDualDisplayCommand(const CMDIClient& client, CCmdUI& ui);
bool RunDualDisplayCommand(const CMDIClient& client, UINT id);

// Registers template 144 with the frame and installs the superimposed documents' shell (group
// assignment, print settings, the frame's data files and placements) and the cursor panel.
void InstallDualDisplay(IFrameHost& frame);

}  // namespace ost

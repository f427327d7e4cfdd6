// CViewerFrame: the viewer's main window until the MDI frame with its docking bars is built. It
// draws its menu bar, main tool bar (placeholder art) and status bar itself, so a headless
// capture shows them; holds the open data documents, each shown as a child pane titled as its
// graph window with the file's name, device type, channel and data counts and first and last
// data times; keeps the eight most recent files; and answers the messages of other processes
// (DispatchViewerMessage).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/ErrorMessage.h"
#include "app/SingleInstance.h"
#include "platform/Profile.h"
#include "platform/window/Window.h"

namespace ost {

class CGDataDoc;
class CDC;

// Results of OpenDocumentFile.
enum class EOpenResult { kOpened, kAlreadyOpen, kFailed };

inline constexpr int kRecentFileCount = 8;
inline constexpr UINT kMsgChannelReady = 0x8000 + 0x31;  // WM_APP + 0x31: the socket has a peer

class CViewerFrame : public IFrameMessageTarget {
 public:
  CViewerFrame();
  ~CViewerFrame() override;
  CViewerFrame(const CViewerFrame&) = delete;
  CViewerFrame& operator=(const CViewerFrame&) = delete;

  // Registers the window class (named MainWindowClassName()) and creates the shown window.
  bool Create(RECT placement);
  HWND Window() const { return hwnd_; }

  // Opens a data file into a new document. A path already open activates its document and adds
  // no recent entry; a folder, a missing file, an extension no template takes, or a failed load
  // posts the error box (code 3; code 0 when memory ran out).
  EOpenResult OpenDocumentFile(const CString& path, bool addToRecentFiles = true);
  // A link settings file (".lkt") opens the data file it names beside itself, which then takes
  // the link file's settings; a stored name that is not a plain file name, or leads outside the
  // link file's folder, opens nothing (code 3).
  EOpenResult OpenLinkSettings(const CString& path);
  size_t DocumentCount() const { return documents_.size(); }
  int ActiveDocument() const { return active_; }
  const std::vector<CString>& RecentFiles() const { return recent_; }
  // The document number and host name a parent program gave for the next document made (from
  // "FID=" and "HTN=" or a 1048 record); the first document constructed takes them over.
  void SetPendingDocument(uint32_t number, const CString& hostName);
  uint32_t PendingDocumentNumber() const { return pendingNumber_; }
  const CString& PendingHostName() const { return pendingHost_; }
  // A document's number from its parent (0 for none) and its host name.
  uint32_t DocumentNumber(size_t index) const;
  CString DocumentHostName(size_t index) const;
  // How messages reach the parent program ("PWH="); none: nothing is sent.
  using ParentSender = std::function<void(uint32_t message, uint32_t lParam)>;
  void SetParentSender(ParentSender sender) { toParent_ = std::move(sender); }
  // Closes a document; its number is reported to the parent as closed (0x442) unless another
  // open document keeps it.
  void CloseDocument(size_t index);
  // The text lines of a document's pane, title first.
  std::vector<CString> DocumentLines(size_t index) const;

  // The profile the frame keeps its placement and recent files in; nothing is written back when
  // `writeBack` is false (print/convert mode). Restores the placement (a minimised one as normal)
  // and the recent list.
  void UseProfile(CWinAppProfile* profile, bool writeBack);

  // Serves the socket from the message loop (watched descriptor, one connection at a time).
  void ServeChannel(CChannelServer* server);

  // The code of the last error box posted, -1 for none.
  int LastPostedError() const { return lastPostedError_; }
  bool IsClosing() const { return closing_; }

  // IFrameMessageTarget
  bool AcceptsCopyData() const override { return !closing_; }
  void OpenFromParent(const SOpenFileRecord& record) override;
  void OpenFromViewer(const SOpenFileRecord& record) override;
  void ProcessOpenFileInfo(const CString& path) override;
  void BringDocumentNumberToFront(uint32_t number) override;
  void ShowWindowRequest(int showCommand) override;
  void CloseRequest() override;
  void RegisterDocumentNumbers() override {}

 private:
  struct SDocument;
  class CApplicationPort;
  static LRESULT Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
  void Paint(CDC& dc, const RECT& client);
  void PostError(int code);
  void AddRecentFile(const CString& path);
  void OnClose();

  std::unique_ptr<CApplicationPort> port_;
  HWND hwnd_ = nullptr;
  std::vector<std::unique_ptr<SDocument>> documents_;
  int active_ = -1;
  std::vector<CString> recent_;
  CErrorMessage errors_{nullptr};
  std::unique_ptr<CPostedErrorBoxes> postedErrors_;
  CChannelServer* server_ = nullptr;
  int lastPostedError_ = -1;
  bool closing_ = false;
  int closeRetries_ = 0;
  void ReportClosedNumber(uint32_t number);
  ParentSender toParent_;
  uint32_t pendingNumber_ = 0;
  CString pendingLinkFile_;
  CString pendingHost_;
  CWinAppProfile* profile_ = nullptr;
  bool writeBack_ = false;
};

// A close while a modal window is up cancels that window and is tried again, at most this many
// times; a modal window that will not go keeps the frame open.
inline constexpr int kMaxCloseRetries = 20;

}  // namespace ost

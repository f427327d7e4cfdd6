// IFrameHost: what the views, documents and commands ask of the one main frame (CMainFrame
// implements it): its window, opening a data file, a command handler or a document template of
// their own, the superimposed display's placement, an open document by its path, and the status
// bar's text. The rooms below the frame reach it through this class only.
#pragma once

#include <functional>
#include <memory>

#include "platform/CString.h"
#include "platform/frame/DocManager.h"
#include "platform/frame/Menu.h"
#include "platform/window/Window.h"

namespace ost {

class CGCommonDoc;

// Results of OpenDocumentFile.
enum class EOpenResult { kOpened, kAlreadyOpen, kFailed };

class IFrameHost {
 public:
  virtual ~IFrameHost() = default;

  // The frame's window (null before it is made).
  virtual HWND Window() const = 0;
  // Opens a data file into a new document (CMainFrame::OpenDocumentFile).
  virtual EOpenResult OpenDocumentFile(const CString& path, bool addToRecentFiles = true) = 0;
  // An application command: a handler that runs it and, when given, one that sets its state.
  using CommandRunner = std::function<void(UINT id)>;
  using CommandStater = std::function<void(CCmdUI& ui)>;
  virtual void AddCommandHandler(UINT id, CommandRunner run, CommandStater update = {}) = 0;
  // A template beside the display documents' (CMainFrame::AddDocumentTemplate).
  virtual void AddDocumentTemplate(std::unique_ptr<CDocTemplate> docTemplate) = 0;
  // The superimposed display's child placement; false (unchanged) without one.
  virtual bool GetSuperimposedPlacement(WINDOWPLACEMENT& placement) const = 0;
  // The open document of a path other than the excluded framework document, null for none.
  virtual CDocument* FindDocumentByPath(const char16_t* path, const CGCommonDoc* excluded) const = 0;
  // The status bar's message text.
  virtual void SetStatusBarText(const CString& text) = 0;
};

}  // namespace ost

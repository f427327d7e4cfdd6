// The main frame's further documents beside the display and event documents: the TLOG
// documents, the superimposed display and the integration document. The frame knows them by
// these classes (their kinds 32 and 48, the broadcasts they hear, the commands that activate
// them); the documents themselves derive from them. Each shows in a child frame of its own that
// the frame makes when the document opens.
//
// The integration data open dialog is reached through a port as well: the command runs the one
// set, and does nothing without one.
#pragma once

#include "platform/CString.h"
#include "platform/frame/DocManager.h"
#include "platform/frame/Menu.h"
#include "platform/window/Window.h"

namespace ost {

class CGCommonDoc;
class CGDataDoc;
class CZrViewBase;

// A document of the frame with a framework document that hears the frame's broadcasts.
class CFrameChildDocument : public CDocument {
 public:
  // The framework document (null while there is none).
  virtual CGCommonDoc* GetFrameworkDoc() const { return nullptr; }
  // Told of an application-wide change (a notification code); by default the framework
  // document is notified.
  virtual void NotifyFramework(int code);
  // Whether the document has its view root, which brings its child frame forward.
  virtual bool HasViewRoot() const { return true; }
  // The view of the document's child frame, made and kept by the document (`frame` the main
  // frame's window); null: the frame shows the child empty.
  virtual CZrViewBase* MakeChildView(HWND frame) { return nullptr; }
  // The menu the frame shows while the child is active (null: the frame's own) and its id.
  virtual CMenu* GetChildMenu() { return nullptr; }
  virtual UINT GetChildMenuId() const { return 0; }
  // The commands the document (with its view) carries out and states while its child is active.
  virtual bool HandlesCommand(UINT id) const { return false; }
};

// A TLOG document (kind 32): its framework document may be a data document, which the frame's
// active-document lookups then answer.
class CKtvwTLogDoc : public CFrameChildDocument {
 public:
  CGDataDoc* GetDataDoc() const;
};

// The superimposed display's framework document, as the frame uses it.
class IFrameDualDoc {
 public:
  virtual ~IFrameDualDoc() = default;
  virtual void Notify(int code) = 0;
  // The data document of the base file (0) or the superimposed file (1), null when unset.
  virtual CGDataDoc* GetSourceDoc(int index) const = 0;
  virtual int GetYAxisGridDensity() const = 0;
  virtual int GetTimeAxisGridDensity() const = 0;
  // Both sources take the TRIG mark flag.
  virtual void SetTrigMarkShow(int flag) = 0;
};

// The superimposed display document (kind 48).
class CDualDocument : public CFrameChildDocument {
 public:
  virtual IFrameDualDoc* GetDualDoc() const = 0;
  void NotifyFramework(int code) override;
};

// The integration document (app/documents/SummationDocument.h): its open conditions tell whether a new
// open would show the same.
class CSummationDocment;

// The integration data open dialog: IDOK when the user confirms; the chosen conditions' text
// afterwards (what the open-condition manager keeps).
class IIntegrationOpenDialog {
 public:
  virtual ~IIntegrationOpenDialog() = default;
  virtual int DoModal() = 0;
  virtual CString GetConditionText() const = 0;
};

// The dialog the Integration Data Open command runs (null: none, the command does nothing).
IIntegrationOpenDialog* GetIntegrationOpenDialog();
void SetIntegrationOpenDialog(IIntegrationOpenDialog* dialog);

}  // namespace ost

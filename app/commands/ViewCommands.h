// The main frame's commands that act on the active document but open the frame's windows: the
// four views of a display or event document, the floating panels, the tool bars, the TRIG mark;
// the lookups of the active and topmost data documents; the grid buttons kept in step with the
// active document; and the bars and panels hidden and restored around a print preview.
//
// Document kinds (GetDocumentKind): 16 display data, 17 event data, 32 TLOG, 48 superimposed
// display, 128 the empty default document, 0 any other or none. Display and event commands are
// enabled for the kinds 16 to 31.
#pragma once

#include <array>
#include <vector>

#include "app/shell/FrameMenus.h"
#include "app/shell/FramePanel.h"
#include "platform/frame/DocManager.h"
#include "platform/frame/Menu.h"
#include "platform/window/Window.h"

namespace ost {

class CGDataDoc;
class CZrViewBase;
class CDisplayOptions;
class IFrameDualDoc;

inline constexpr int kDocKindNone = 0;
inline constexpr int kDocKindDisplay = 0x10;
inline constexpr int kDocKindEvent = 0x11;
inline constexpr int kDocKindTlog = 0x20;
inline constexpr int kDocKindSuperimposed = 0x30;
inline constexpr int kDocKindDefault = 0x80;

enum class EDocView { kGraph = 0, kSheet = 1, kCircular = 2, kList = 3 };

// The document's kind by the table above.
int GetDocumentKind(const CDocument* doc);

// What the commands need of the main frame.
class IViewCommandHost {
 public:
  virtual ~IViewCommandHost() = default;
  // The documents of the MDI children's active views, from the active child down the z-order.
  virtual std::vector<CDocument*> ChildDocuments() const = 0;
  // The view template of the kind makes a new child for the document; false when the
  // application registered none.
  virtual bool OpenView(EDocView kind, CDocument* doc) = 0;
  // The active child's active view window (null for none).
  virtual HWND ActiveViewWindow() const { return nullptr; }
  virtual IFramePanel* Panel(EPanel panel) const { return nullptr; }
  // 0 the main tool bar, 1 the search bar, 2 the superimposed display bar.
  virtual bool IsBarVisible(int bar) const = 0;
  virtual void ShowBar(int bar, bool show) = 0;
  virtual void ShowMenuBar(bool show) = 0;
  // The frame's accelerators detached (saved) and attached again.
  virtual void DetachAccelerators() {}
  virtual void AttachAccelerators() {}
  virtual void FocusFrame() {}
  // The view whose preview runs.
  virtual CZrViewBase* PreviewView() const { return nullptr; }
  // The drop-down grid buttons of the main bar show an item (0 the Y grid, 1 the time grid).
  virtual void SetGridButtonItem(int button, int item) {}
};

class CViewCommands {
 public:
  CViewCommands(IViewCommandHost& host, CDisplayOptions& options) : host_(host), options_(options) {}

  static bool Handles(UINT id);
  bool OnCommand(UINT id);
  void OnUpdate(CCmdUI& ui) const;

  CDocument* GetActiveChildDocument() const;
  // The active child's data document for the kinds 16, 17 and 32 (a TLOG document's data).
  CGDataDoc* GetActiveDataDoc() const;
  // The active child's superimposed display (kind 48), null for another.
  IFrameDualDoc* GetActiveSuperimposedDoc() const;
  // The first display or event document's data from the active child down.
  CGDataDoc* FindTopDataDoc() const;

  // Opens or activates a view of the active data document.
  void OnView(EDocView kind);
  void OnControl();
  void OnStatistics();
  void OnFileConfiguration();
  void OnLearningModel();
  void OnTrigMark();
  void SetTrigMarkToDocuments(int flag);
  // Idle: the grid buttons take the active data document's (or superimposed display's) densities,
  // kept without one.
  void UpdateGridButtons();

  void BeginPreviewLayout();
  void EndPreviewLayout();
  // The visible panels listed (in window order), hidden from the last with `hide`.
  void CollectAndHidePanels(bool hide);
  void ShowHiddenPanels();
  const std::vector<IFramePanel*>& HiddenPanels() const { return hidden_; }

 private:
  IViewCommandHost& host_;
  CDisplayOptions& options_;
  std::array<bool, 3> barsBeforePreview_{};
  std::vector<IFramePanel*> hidden_;
  bool acceleratorsSaved_ = false;
};

// Removes every queued key, mouse-button and wheel message of the thread.
void DropPendingInput();

}  // namespace ost

// CViewerSheetView: the sheet window of a display or event document. Its own window lies over
// the child frame's content and hosts the document's sheet root (tabs of the display groups and
// the digital sheet of the current group); the keys go to the root, and the commands of menu 143
// (the time-column formats, Copy of the data between the cursors, Print and Print Preview) are
// carried out on it.
#pragma once

#include "app/views/ZrView.h"
#include "platform/frame/Menu.h"

namespace ost {

class CGSheetRoot;
class IViewerDocument;

// The sheet window's template and menu.
inline constexpr unsigned kSheetViewTemplateId = 143;

inline constexpr UINT kCmdSheetCopy = 57634;
inline constexpr UINT kCmdSheetPrint = 57607;
inline constexpr UINT kCmdSheetPrintPreview = 57609;

// The digital view's looks follow the display style: registered with the style's skins once and
// applied for the style in force.
void InstallSheetViewSkins(int style);

// Menu 143: the display document's menu with the time-column formats under "&Time" > "&Format".
CMenu SheetViewMenu();

class CViewerSheetView : public CZrView {
 public:
  // `frame` is the main frame's window, the parent of the view's window.
  CViewerSheetView(IViewerDocument& doc, HWND frame) : doc_(doc), frame_(frame) {}
  ~CViewerSheetView() override;

  // The sheet root; running out of memory while it is built answers null (the view stays empty
  // after error 0).
  std::unique_ptr<CGZRRoot> CreateRoot(CGCore* document) override;
  bool ForwardsKeys() const override { return true; }
  CString GetWindowTitle() const override;
  // The view's window is made (and its root) the first time, else moved onto the content; the
  // root's image is drawn on the frame's context there too.
  void OnDraw(CDC& dc, const RECT& content, const SFrameLook& look) override;
  bool Place(const RECT& content) override;

  static bool Handles(UINT id);
  void OnUpdateCommand(CCmdUI& ui) const;
  bool OnCommand(UINT id);
  CGSheetRoot* GetSheetRoot() const;
  IViewerDocument& GetDocument() const { return doc_; }

 protected:
  // Builds the root for the document (std::bad_alloc when memory runs out).
  virtual CGSheetRoot* MakeSheetRoot(CGCore* document);

 private:
  IViewerDocument& doc_;
  HWND frame_;
};

}  // namespace ost

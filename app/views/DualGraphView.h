// CDualGraphView: the one view of a superimposed display document. Its own window lies over the
// child frame's content and hosts the display's root, made through the superimposed display's
// root factory; the window's commands (menu 144 but the document's own) go to the root through
// the superimposed display's command table.
#pragma once

#include "app/views/ZrView.h"
#include "platform/frame/Menu.h"

namespace ost {

class CGDualDoc;

// The superimposed display document as its view reaches it (CDualDisplayDocument).
class IDualGraphDocument {
 public:
  virtual ~IDualGraphDocument() = default;
  // The framework document, null while there is none.
  virtual CGDualDoc* GetDualGraphDoc() const = 0;
};

// Menu 144, the superimposed display window's menu, and its keys.
CMenu DualDisplayMenu();
CAcceleratorTable DualDisplayAccelerators();

class CDualGraphView : public CZrView {
 public:
  // `frame` is the main frame's window, the parent of the view's window.
  CDualGraphView(IDualGraphDocument& doc, HWND frame) : doc_(doc), frame_(frame) {}
  ~CDualGraphView() override;

  std::unique_ptr<CGZRRoot> CreateRoot(CGCore* document) override;
  CString GetWindowTitle() const override;
  // The root's image on the view's window; the first paint lays the root out for the window.
  void OnDraw(CDC& dc, const RECT& content, const SFrameLook& look) override;
  // A resize reaches the root only once a paint has reached it.
  void OnSize(UINT type, int cx, int cy) override;
  bool Place(const RECT& content) override;
  bool IsPainted() const { return painted_; }

  // The window's commands (the document's own aside).
  static bool Handles(UINT id);
  void OnUpdateCommand(CCmdUI& ui) const;
  bool OnCommand(UINT id);
  void RunPrintCommand() override { OnCommand(57607); }
  IDualGraphDocument& GetDocument() const { return doc_; }

 private:
  CGDualDoc* Dual() const;

  IDualGraphDocument& doc_;
  HWND frame_;
  bool painted_ = false;
};

}  // namespace ost

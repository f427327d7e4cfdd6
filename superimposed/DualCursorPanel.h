// The superimposed display's cursor panel as this display needs it: the main frame's window of
// the "C&ontrol" command for a superimposed display (CDualCursorDialog), its root
// (CGDualCursorRoot) and the two cursor information groups in it, one per source
// (CGCursorInfoGroup). The display prints them on its pages: each group switches its readouts
// to their print form for a source and document (flag 1) and back (0), reports its print size
// and takes the page number printed.
//
// The readouts themselves belong to the analysis panels; until they fill the groups, a group
// records what it was asked (the print form, the document, the page) and reports the print
// size set on it (its base size times the print scale).
#pragma once

#include "platform/CString.h"
#include "platform/WinTypes.h"
#include "ui/framework/Group.h"
#include "ui/framework/Root.h"

namespace ost {

class CDC;
class CGDualDoc;

class CGCursorInfoGroup : public CGGroup {
  CG_CLASS(CGCursorInfoGroup, CGGroup)

 public:
  CGCursorInfoGroup(CGCore* parent, int id, int source);

  int GetSource() const { return source_; }
  // Flag 1: the readouts take their print form for the document; 0: back to the screen form.
  virtual void PrepareForPrint(int flag, CGDualDoc* document);
  // Width and height on paper at the print scale.
  virtual SIZE GetPrintSize(int scale) const;
  // The page number being printed.
  virtual void SetPage(int page) { page_ = page; }

  void SetBasePrintSize(int width, int height) { baseSize_ = {width, height}; }
  bool IsInPrintForm() const { return printForm_ != 0; }
  CGDualDoc* GetPrintDocument() const { return printDocument_; }
  int GetPage() const { return page_; }
  int GetPrepareCount() const { return prepares_; }

 private:
  int source_;
  int printForm_ = 0;
  CGDualDoc* printDocument_ = nullptr;
  int page_ = 0;
  int prepares_ = 0;
  SIZE baseSize_{0, 0};
};

class CGDualCursorRoot : public CGRoot {
  CG_CLASS(CGDualCursorRoot, CGRoot)

 public:
  CGDualCursorRoot(CGCore* parent, int id, HWND host);

  // Source 0 or 1; null for any other.
  CGCursorInfoGroup* GetGroup(int source) const;
  // Both groups take the print form for the document (flag 1) or give it back (0).
  void SetPrintMode(int flag, CGDualDoc* document);
  // The document whose cursors the panel shows (null: none).
  CGDualDoc* GetDocument() const { return document_; }
  void SetDocument(CGDualDoc* document) { document_ = document; }
  // Through the document's relay: 4 with no data lets go of the document (it is going away).
  void OnNotify(int code, void* data) override;

 private:
  CGCursorInfoGroup* groups_[2] = {nullptr, nullptr};
  CGDualDoc* document_ = nullptr;
};

// The frame's cursor panel window: shown or not, and its root.
class CDualCursorDialog {
 public:
  CDualCursorDialog();
  ~CDualCursorDialog();
  CDualCursorDialog(const CDualCursorDialog&) = delete;
  CDualCursorDialog& operator=(const CDualCursorDialog&) = delete;

  CGDualCursorRoot* GetRoot() const { return root_; }
  bool IsShown() const { return shown_; }
  void Show(bool shown) { shown_ = shown; }

  // What the display's printing asks of the panel.
  void PrepareForPrint(int flag, CGDualDoc* document);
  SIZE GetGroupPrintSize(int source, int scale) const;
  void SetPage(int page);
  // Where the panel lies on the page (device pixels) at the print scale, and one page printed
  // there: the groups take the page number (their readouts draw themselves once filled).
  void PlaceForPrint(const RECT& rect, int scale);
  void PrintPage(CDC* dc, int page);
  const RECT& GetPrintRect() const { return printRect_; }
  int GetPrintScale() const { return printScale_; }

 private:
  CGDualCursorRoot* root_;
  bool shown_ = false;
  RECT printRect_{};
  int printScale_ = 1;
};

// The frame's panel (null while the frame has none); the display's printing and the document's
// relay reach it here.
CDualCursorDialog* GetDualCursorDialog();
void SetDualCursorDialog(CDualCursorDialog* dialog);

}  // namespace ost

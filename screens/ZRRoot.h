// CGZRRoot: the base of every display root of the viewer (graph, circular, sheet, list and the
// other documents' roots). Around the multi-language root it adds what each display root needs
// to print and to be previewed:
// - the page number "%d/%d" in the page-number rectangle of a printed page;
// - the placement of the root's MDI child frame (the parent window of the hosting view), saved
//   when a print preview starts, the child maximised for the preview, and put back at its end;
// - the print dialog with the page-range rules (PrintDialogHook) before the view's own
//   DoPreparePrinting;
// - the printer pixels of a line-width code;
// - bringing the root's child frame forward (ActivateFrame).
// Its first child (the page controller or screen that fills the window) always takes the root's
// size on a layout.
//
// The process-wide values of printing and preview live here too (UI thread only): the
// print-preview flag and the preview view, the main-window rectangle recorded when a preview
// began (CKtvwStatic), and the page range typed into the print dialog.
#pragma once

#include <cstdint>

#include "platform/WinTypes.h"
#include "platform/gdi/PrintInfo.h"
#include "ui/skin/LangRoot.h"

namespace ost {

class CDC;
class CGDataDoc;

// The MDI messages a child frame's client is sent (lParam unused).
inline constexpr UINT WM_MDIACTIVATE = 0x0222;
inline constexpr UINT WM_MDIRESTORE = 0x0223;

// The print dialog's page boxes take at most this many characters.
inline constexpr int kPrintPageBoxChars = 7;

// What a display root asks of the view that hosts it.
class IRootHostView {
 public:
  virtual ~IRootHostView() = default;
  // The view's print preparation (the print dialog): non-zero to print.
  virtual int DoPreparePrinting(CPrintInfo* info) = 0;
};

// The page range the print dialog's From and To boxes held at the last OK.
struct SPrintPageRange {
  int from = 0;
  int to = 0;
};
SPrintPageRange GetTypedPrintPageRange();

// The print dialog's check of an OK press: the From and To texts are read as numbers and kept
// as the typed page range; with the Pages choice a From of 0 or less keeps the dialog open
// (true). The hook that carries it limits both boxes to kPrintPageBoxChars characters.
bool PrintDialogHook(const SPrintDialogAnswer& answer);
SPrintDialogHook MakePrintDialogHook();

// The print-preview flag and the view whose preview runs (null: none).
int GetPrintPreviewFlag();
void SetPrintPreviewFlag(int flag);
HWND GetPreviewView();
void SetPreviewView(HWND view);

// Helpers over the main-window rectangle recorded for a preview.
class CKtvwStatic {
 public:
  virtual ~CKtvwStatic() = default;
  // The recorded rectangle becomes all zero (not recorded).
  static void ClearMainWindowRect();
  // The main window's current window rectangle is recorded.
  static void RecordMainWindowRect();
  static RECT GetRecordedMainWindowRect();
};

// True when no preview runs; during a preview false when no rectangle was recorded, else whether
// the main window's width or height now differs from the recorded one. A hosting view passes
// WM_SIZE on to its root only when this is true.
bool PreviewWindowSizeChanged();

// Printer pixels of a line-width code (codes 0-4: 0.25, 0.5, 1, 1.5, 3 times a typographic
// point of 0.352788 mm; 5 and above: 1): with a fixed page size from the stored output
// resolution, else from the printer's HORZRES / HORZSIZE (1 when HORZSIZE is 0). At least 1.
int PrintLineWidthPixels(int code, bool fixedPageSize, int outputDpi, int horzRes, int horzSizeMm);

class CGZRRoot : public CGMLLangRoot {
  CG_CLASS(CGZRRoot, CGMLLangRoot)

 public:
  // `parent` the document, `host` the view's window, `view` the view itself (may be null).
  CGZRRoot(CGCore* parent, int id, uint32_t state, HWND host, IRootHostView* view, int value);

  // The first child takes the root's size (the layout event is not fired).
  void Layout() override;
  // "%d/%d" of the current page and the job's maximum page, right-aligned and centred in the
  // page-number rectangle, black, in the framework font of base size x print scale.
  virtual void DrawPageNumber(CDC* dc, CPrintInfo* info);

  // Restores the child frame when it is minimised, then activates it (sent to the MDI client).
  virtual void ActivateFrame();
  // Sets the preview flag; saves the child frame's placement (0 without a frame), records the
  // main window's rectangle when the child restores to maximised, stores the preview view, then
  // shows the child maximised. The placement call's answer.
  virtual int BeginPrintPreview();
  // Puts the saved placement back (when there is a frame), clears the recorded rectangle and
  // the preview flag. 1 when the placement was applied.
  virtual int EndPrintPreview();
  // The print dialog with the hook, then the view's DoPreparePrinting; 0 without a view.
  virtual int PreparePrinting(CPrintInfo* info);
  // Printer pixels of a line-width code with the data document's print parameters (the
  // printer's own resolution without a data document).
  virtual int GetPrintLineWidth(CDC* dc, int code);

  void SetPageNumberRect(const RECT& r) { pageNumberRect_ = r; }
  const RECT& GetPageNumberRect() const { return pageNumberRect_; }
  const WINDOWPLACEMENT& GetSavedPlacement() const { return savedPlacement_; }
  IRootHostView* GetHostView() const { return view_; }
  using CGMLLangRoot::GetValue;
  int GetValue() const { return value_; }
  // The data document the root shows, when its parent is one.
  CGDataDoc* GetDataDoc() const;

 private:
  HWND GetChildFrame() const;

  IRootHostView* view_;
  int value_;
  RECT pageNumberRect_{};
  WINDOWPLACEMENT savedPlacement_{};
};

}  // namespace ost

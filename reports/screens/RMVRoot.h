// CGRMVRoot: the base of the screens of the tab-separated report files (manual-sample,
// demand-monitor, integration and report screens). It keeps the screen's main container, the
// document title printed at the left of every page header and the frame's placement saved
// while a print preview runs, and fixes what the four screens share:
// - creation by a factory (construct, BuildScreen, notification 4), a memory failure on the way
//   answered with null;
// - the print dialog's page-range hook (7 characters a box, From 0 or less refused with Pages);
// - the page geometry on paper: the page-header band a quarter inch high half an inch below the
//   top of the printable area, the body below it to half an inch above the bottom; the inch
//   layout starts one inch from the left and ends half an inch before the right edge, the scaled
//   layout widens both sides by an offset;
// - the page header: the document title left, "page/count" right, black;
// - the font-size steps (ApplyFontSizes, ApplyFonts) and the relayout after them.
//
// Each screen counts its own pages: nothing here is program-wide but the print-preview state
// of the display roots (screens/ZRRoot.h). UI thread only.
#pragma once

#include <cstdint>

#include "platform/CString.h"
#include "platform/WinTypes.h"
#include "platform/gdi/PrintInfo.h"
#include "screens/ZRRoot.h"
#include "ui/skin/LangRoot.h"

namespace ost {

class CDC;
class CGFont;

// Notification codes the shell and the documents send to the report screens.
inline constexpr int kRMVNotifyActivated = 4;
inline constexpr int kRMVNotifyGuiStyle = 278;
inline constexpr int kRMVNotifyDecimalPoint = 279;
inline constexpr int kRMVNotifyDateFormat = 280;
inline constexpr int kRMVNotifyLanguage = 295;
inline constexpr int kRMVNotifyFontNormal = 326;
inline constexpr int kRMVNotifyFontLarge = 327;

// The background the factories give every report screen.
inline constexpr COLORREF kRMVRootBackColor = 0x02C0C0C0;

// Where a page's header band and body lie on the printer (device units).
struct SRMVPageGeometry {
  RECT header{};
  RECT body{};
};
// px, py: LOGPIXELSX, LOGPIXELSY; w, h: HORZRES, VERTRES; `offset` widens the body and the band
// on both sides (0: the inch layout). Divisions truncate.
SRMVPageGeometry RMVPageGeometry(int px, int py, int w, int h, int offset);
// The scaled layout's offset of a print scale: (s x 120) / 2 - 50.
inline int RMVScaledOffset(int scale) { return (scale * 120) / 2 - 50; }

class CGRMVRoot : public CGMLLangRoot {
  CG_CLASS(CGRMVRoot, CGMLLangRoot)

 public:
  // `parent` the document (its notifications reach the screen), `host` the view's window, `view`
  // the view (its print preparation; may be null). The page-header flag is on.
  CGRMVRoot(CGCore* parent, int id, uint32_t state, int filled, COLORREF backColor, HWND host, IRootHostView* view,
            int flag);
  ~CGRMVRoot() override;

  // ---- Print preview around the view's own preview
  // Sets the preview flag; with a frame window saves its placement (recording the main
  // window's rectangle when the frame restores to maximised), remembers the host as the
  // preview view and shows the frame maximised.
  virtual void EnterPrintPreview();
  // The saved placement back on the frame (when there is one), the recorded rectangle and the
  // preview flag cleared.
  virtual void LeavePrintPreview();

  // ---- What each screen adds
  virtual void BuildScreen() {}
  virtual void SetChannelNameMode(int mode) {}
  // The page-range hook on the print dialog, then the view's print preparation; its answer
  // (0 without a view).
  virtual int PreparePrinting(CPrintInfo* info);
  // The root's id-to-text table (screens with localised element texts).
  virtual void BuildTextTable() {}
  // Captions, titles and labels in the current language.
  virtual void ApplyTexts() {}
  // The UI font on the whole tree.
  virtual void ApplyFonts();
  // Sizes by the font-size mode (Normal or Large).
  virtual void ApplyFontSizes() {}
  // Open in-place controls shown again, ApplyFontSizes, ApplyFonts, LayoutAll, Redraw.
  void RelayoutForFonts();

  // ---- The document title and the main container
  // Keeps a copy; printed at the left of every page header.
  void SetDocumentTitle(const CString& title) { documentTitle_ = title; }
  const CString& GetDocumentTitle() const { return documentTitle_; }
  CGPrimitive* GetMainContainer() const { return mainContainer_; }
  const WINDOWPLACEMENT& GetSavedPlacement() const { return savedPlacement_; }
  IRootHostView* GetHostView() const { return view_; }

  // ---- Framework operations the screens share
  // The back buffer dropped, the new size taken, everything laid out again.
  void OnSize(UINT type, int cx, int cy) override;
  // Nothing for page 0, else the tree's print pass.
  void PrintContents(CDC* dc, CPrintInfo* info) override;
  // The page header, when the root prints one.
  void PrintHeader(CDC* dc, CPrintInfo* info) override { PrintPageHeader(dc, info); }
  // The document title left and "%d/%d" of the current page and the page count right in the
  // header band, black, in the base font size times the print scale.
  virtual void PrintPageHeader(CDC* dc, CPrintInfo* info);
  // The main container gets the print rectangle (0, 0, body width, body height).
  void ScalePrintLayout(int scale) override;

  const RECT& GetPageHeaderBand() const { return headerBand_; }
  // The print scale and geometry of the last job this screen began.
  int GetLastPrintScale() const { return printScale_; }

  // Test hook: the next screen a factory builds fails as if memory ran out.
  static void FailNextBuildForTest();
  // The shell's re-application of the UI language (fonts and text tables application-wide,
  // every document then sending 295 and 4 to its screens), run on the font-size notifications
  // 326 and 327; the shell installs it. Without one each screen refreshes only itself.
  static void SetUiLanguageHook(void (*hook)());

 protected:
  void SetMainContainer(CGPrimitive* container) { mainContainer_ = container; }
  // Steps 1 to 3 of a print job: the Large mode's relayout, the print scale, the geometry with
  // `offset` (the header band kept, the body as the root's print rectangle). The scale.
  int BeginPrintGeometry(CDC* dc, int offset);
  // The layout scale on paper is `scale`: the tree scaled for print.
  void ScaleTreeForPrint(int scale);
  // Draws the header band with the title and "page/count".
  void DrawPageHeader(CDC* dc, int page, int count);
  // 326 and 327: the open in-place controls shown again, then the shell's language hook; without
  // one, notifications 295 and 4 (from the document) to this screen.
  void OnFontSizeNotify();
  // Throws std::bad_alloc once after FailNextBuildForTest.
  static void CheckInjectedBuildFailure();

 private:
  IRootHostView* view_;
  CGPrimitive* mainContainer_ = nullptr;
  CString documentTitle_;
  WINDOWPLACEMENT savedPlacement_{};
  RECT headerBand_{};
  int printScale_ = 1;
};

// Runs a screen's factory steps: BuildScreen, then notification 4 with the document. A memory
// failure deletes the screen and answers null.
template <class R>
R* CGRMVFinishCreate(R* root, CGCore* document) {
  if (!root) return nullptr;
  try {
    root->BuildScreen();
    root->OnNotify(kRMVNotifyActivated, document);
  } catch (const std::bad_alloc&) {
    root->Dispose();
    return nullptr;
  }
  return root;
}

}  // namespace ost

// What the screens of the older recorders' manual-sample and report files share: their captions
// and page-header kinds by the file's extension, the page geometry of a print job, the fit of the
// report's horizontal display on paper, the shell's UI-language hook of the font-size switch and
// the test hook that makes the next screen fail as if memory ran out.
#pragma once

#include "platform/CString.h"
#include "platform/WinTypes.h"
#include "screens/ZRRoot.h"

namespace ost {

// Where a page's header band and body lie on the printer (device units): px, py LOGPIXELSX and
// LOGPIXELSY, w, h HORZRES and VERTRES. The band: (px, py / 2, w - px / 2, py / 2 + py / 4); the
// body below it down to half an inch above the bottom.
struct SKtPageGeometry {
  RECT header{};
  RECT body{};
};
SKtPageGeometry KtPageGeometry(int px, int py, int w, int h);

// The horizontal display on paper: a body narrower than 750 x scale takes the scale
// body / 750 (at least 1), so that it holds 750 units; else the scale stays.
int KtFitHorizontalScale(int bodyWidth, int scale);

// The caption's string id of a report file by its extension, compared without regard to case
// (".khr" 1421, ".kdr" 1422, ".kwr" 1423, ".kmr" 1424); 0 for any other extension.
unsigned KtReportCaptionId(const CString& extension);
// The page header's kind text id of a report file by its extension (3771-3774); 0 for another.
unsigned KtReportKindId(const CString& extension);
// The root's caption: the caption string with the file name and extension; a report of another
// extension is captioned with the plain report title (1426).
CString KtManualCaption(const CString& fileName, const CString& extension);
CString KtReportCaption(const CString& fileName, const CString& extension);
// "%s [ %s%s ]" of the kind text, the file name and the extension.
CString KtPageHeaderTitle(unsigned kindId, const CString& fileName, const CString& extension);

// The font-size notifications re-apply the UI language program-wide through the shell's hook
// (every document then sends 295 and 4 to its screens); without one a screen refreshes itself.
void SetKtUiLanguageHook(void (*hook)());
void (*GetKtUiLanguageHook())();

// Test hook: the next screen a factory builds fails as if memory ran out.
void FailNextKtBuildForTest();
// Throws std::bad_alloc once after FailNextKtBuildForTest.
void CheckInjectedKtBuildFailure();

// What the older recorders' manual-sample and report screens share: their answers to the
// display-setting, language and font-size notifications of their document.
class CGKtScreenRoot : public CGZRRoot {
  CG_CLASS(CGKtScreenRoot, CGZRRoot)

 public:
  // Filled in the report screens' grey, with the page header printed.
  CGKtScreenRoot(CGCore* document, int id, uint32_t state, HWND host, IRootHostView* view, int value);

  // 278 a redraw; 279 and 280 the sheets filled again; 295 texts, font sizes and fonts again;
  // 326 and 327 the shell's language hook (without one, 295 and 4 to this screen); anything else
  // the sheets filled and the framework's handling, 4 then the fonts and a full layout.
  void OnNotify(int code, void* data) override;

  virtual void BuildTextTable() = 0;
  virtual void ApplyTexts() = 0;
  virtual void ApplyFonts() = 0;

 protected:
  // Every sheet filled from the document.
  virtual void FillFromDocument() = 0;
  // The start-time line in the current date format (screens without one have nothing to do).
  virtual void UpdateStartLabel() {}

 private:
  CGCore* screenDocument_;
};

}  // namespace ost

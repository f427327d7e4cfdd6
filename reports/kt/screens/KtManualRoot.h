// CGKtManualRoot: the screen of an older recorder's manual-sample file (.kmn). Top to bottom: the
// title line, the serial-number and file-message line, and a page controller with one tab per
// block of the file ("1", "2", ...), each tab a sheet of a row per sample: the date and time,
// then one column per channel of the block. Choosing a tab makes its block the document's
// current block, whose sheet prints and counts the pages.
//
// The screen follows the shell's display settings through notifications (decimal point and date
// format refill, language, font size, style) and prints the current tab's sheet page by page
// under the header "Manual [ name.kmn ]" and "page/count". A date the file holds that cannot be
// read shows as it stands. UI thread only.
#pragma once

#include <cstdint>

#include "platform/WinTypes.h"
#include "platform/gdi/PrintInfo.h"
#include "reports/kt/screens/KtRootCommon.h"

namespace ost {

class CDC;
class CGKtManualDoc;
class CGPageController;
class CGSheet;
class CGTabPage;

// Element ids of the manual-sample screen.
inline constexpr int kKtManualDateTimeId = 1025;
inline constexpr int kKtManualSecondLabelId = 1026;
inline constexpr int kKtManualSheetId = 2320;

class CGKtManualRoot : public CGKtScreenRoot {
  CG_CLASS(CGKtManualRoot, CGKtScreenRoot)

 public:
  CGKtManualRoot(CGKtManualDoc* document, int id, uint32_t state, HWND host, IRootHostView* view, int value);
  ~CGKtManualRoot() override;

  // The first child's print rectangle becomes (0, 0, body width, body height).
  void ScalePrintLayout(int scale) override;
  // The pages of the current tab's sheet; 0 without one.
  int GetPageCount(CDC* dc) override;
  void PrintHeader(CDC* dc, CPrintInfo* info) override { PrintPageHeader(dc, info); }
  // "Manual [ name.ext ]" left and "page/count" right in the header band.
  virtual void PrintPageHeader(CDC* dc, CPrintInfo* info);
  // Nothing for page 0, else the tree's print pass.
  void PrintContents(CDC* dc, CPrintInfo* info) override;
  // The Normal sizes when the job saved the Large mode, the print scale, the page geometry, the
  // tree laid out for print and the page count handed to the job.
  void Print(CDC* dc, CPrintInfo* info) override;
  void BuildTextTable() override;
  // The second label, the caption and every tab's date-and-time title in the current language.
  void ApplyTexts() override;
  void ApplyFonts() override;
  // The base font size of the font-size mode and the sizes of every tab for it.
  void ApplyFontSize() override;

  // Builds the screen (the factory's step); throws std::bad_alloc when memory runs out.
  void BuildScreen();
  // Every tab's sheet filled from the document.
  void FillSheets();
  void FillFromDocument() override { FillSheets(); }

  CGKtManualDoc* GetDocument() const { return document_; }
  CGPageController* GetPageController() const;
  // The sheet of a tab (the current one for a negative index), or null.
  CGSheet* GetSheet(int tab) const;
  const RECT& GetPageHeaderRect() const { return headerRect_; }

 private:
  static void OnPageChanged(CGPrimitive* element, int code, void* data);

  CGKtManualDoc* document_;
  RECT headerRect_{};
  CGPageController* controller_ = nullptr;
};

// Builds the screen, fills it and lays it out; null when it cannot be made.
CGKtManualRoot* CreateKtManualRoot(CGKtManualDoc* document, int id, uint32_t state, HWND host, IRootHostView* view,
                                   int flags);

}  // namespace ost

// CGKtTLogRoot: the screen of a TLOG document, a row of three timer tabs over one sheet. The
// sheet shows the current timer's records, one row per record: the row-header column
// (CGKtTLogSLine) with each record's date, time, data number and flags, and one value column
// (CGSkTLogSNums) per channel. The sheet lives on whichever tab is current (the pages share
// it); a tab switch saves the sheet's scroll position for the timer it leaves and the document
// shows the new timer with the position saved for it.
//
// Printing: pages of the sheet below a page header of the File Information items the user
// selected. When the sheet needs several pages across and one page down, as many such strips
// as fit are stacked on one sheet of paper. The print scale is the printer's LOGPIXELSY / 100,
// at least 1. UI thread only.
#pragma once

#include <cstdint>

#include "platform/CString.h"
#include "screens/ZRRoot.h"
#include "ui/skin/SkinLines.h"

namespace ost {

class CGFont;
class CGKtTLogDoc;
class CGSheet;
class CGSkPageController;

// Element ids.
inline constexpr int kTLogTabFirstId = 2560;
inline constexpr int kTLogRowHeaderId = 2563;

// The row header's text of a record (0-based within its timer): the date and the time texts of
// the modes, joined by a blank when both are there, then "[n]" with `digits` digits.
CString TLogRowHeaderText(const CString& date, const CString& time, int row, int digits);
// The row header's width: (f / 2) x (a + b + (1 when both) + (c, else -2) + 4), plus 28 with
// icons, at least (f / 2) x 6.
int TLogRowHeaderWidth(int f, int dateMode, int timeMode, int digits, int iconMode);
// The header's lines of the print flags: a of the nine file items, b of Timer No. and Comment;
// a + b + 2 when both or neither are there, else a + b + 1.
int TLogHeaderLines(const int* flags, int count);

class CGKtTLogSLine : public CGSkSLine {
  CG_CLASS(CGKtTLogSLine, CGSkSLine)

 public:
  CGKtTLogSLine(CGCore* sheet, int id, uint32_t state, int width, int fontSize, const char16_t* title);

  // Code 4: the width follows the document's modes, then the base.
  void OnNotify(int code, void* data) override;
  void PrintDraw(CDC* dc, CPrintInfo* info) override;
  void UpdateWidth();
  // The text of row `row` of the current timer.
  void GetRowText(int64_t row, CString* out) const override;
  CString RowText(int64_t row) const {
    CString text;
    GetRowText(row, &text);
    return text;
  }

 protected:
  void DrawCell(CDC* dc, const RECT& r, int64_t row) override;

 private:
  CGKtTLogDoc* GetDocument() const;
  void PrintRow(CDC* dc, const RECT& r, int64_t row);
};

class CGKtTLogRoot : public CGZRRoot {
  CG_CLASS(CGKtTLogRoot, CGZRRoot)

 public:
  CGKtTLogRoot(CGKtTLogDoc* document, int id, uint32_t state, HWND host, IRootHostView* view, int value);
  ~CGKtTLogRoot() override;

  // The tabs, the sheet and its columns; the first timer with records becomes current.
  void Build() override;
  // The view's first update: the open controls placed, the font size, the UI font, everything
  // laid out and redrawn.
  void InitialUpdate();
  // Before a print job from the Large font-size mode: the same steps with the Normal sizes.
  void RelayoutForPrint() { InitialUpdate(); }
  void OnNotify(int code, void* data) override;

  // Every value column from the document's current timer: shown or hidden, title, unit line,
  // colour and values.
  void FillChannelColumns();
  // Sizes by the font-size mode: tabs, row height, column header and scroll bars.
  void ApplyFontSize() override;
  void RegisterTexts() override { BuildTextTable(); }
  void ApplyLanguage() override { ApplyTexts(); }
  void BuildTextTable();
  void ApplyTexts();
  void ApplyFonts();

  // ---- Printing
  int GetPrintScale(CDC* printerDC) override;
  void ScalePrintLayout(int scale) override;
  int GetPageCount(CDC* dc) override;
  void PrintContents(CDC* dc, CPrintInfo* info) override;
  virtual void PrintPageHeader(CDC* dc, CPrintInfo* info);
  int CountHeaderLines() const;

  CGKtTLogDoc* GetDocument() const { return document_; }
  CGSkPageController* GetPageController() const;
  CGSheet* GetSheet() const;
  int GetStripHeight() const { return stripHeight_; }
  int GetStripsPerPage() const { return stripsPerPage_; }
  int GetLastPageCount() const { return lastPageCount_; }
  CGFont* GetPrintHeaderFont() const { return printHeaderFont_; }

  // The shell's re-application of the UI language, run on the font-size notifications.
  static void SetUiLanguageHook(void (*hook)());

 private:
  static void OnPageChanging(CGPrimitive* element, int code, void* data);
  static void OnPageChanged(CGPrimitive* element, int code, void* data);
  // The printable rectangle of the page inside the margins.
  RECT PrintArea(CDC* dc) const;

  CGKtTLogDoc* document_;
  CGFont* printHeaderFont_ = nullptr;
  int stripHeight_ = 0;
  int stripsPerPage_ = 1;
  int lastPageCount_ = 0;
  // The paper page whose header the current print pass draws.
  uint32_t paperPage_ = 0;
};

}  // namespace ost

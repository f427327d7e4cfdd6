// The statistics panel's root: a toolbar row above the panel row that holds the computing
// panel (CGCalculateCtrl). It takes the notifications of the top data document only, keeps the
// value columns' label switch on the document's two-value mode, follows the UI language and
// the font-size mode, copies on Ctrl+C, keeps the columns' shown states in the sheet display
// parameters under "Calculate sheet", and answers the convertor's statistics export.
#pragma once

#include <cstdint>

#include "panels/CalculateCtrl.h"
#include "platform/CString.h"
#include "ui/skin/LangRoot.h"

namespace ost {

class CGDataDoc;
class CSheetDispParamManager;

inline constexpr int kCalcToolbarRowId = 1044;
inline constexpr int kCalcPanelRowId = 1026;
inline constexpr int kCalcRecalculateButtonId = 1042;
inline constexpr int kCalcCopyButtonId = 1025;
inline constexpr int kCalcPrintButtonId = 1043;
// The command the Recalculate button sends to the main frame (recompute between the cursors).
inline constexpr unsigned kCalcStatisticsCommand = 30507;
inline constexpr char16_t kCalcSheetName[] = u"Calculate sheet";

// The client size the panel opens with in the Normal and the Large font-size mode, and its
// smallest and largest client sizes.
inline constexpr SIZE kCalcClientNormal{634, 247};
inline constexpr SIZE kCalcClientLarge{1284, 480};
inline constexpr SIZE kCalcMinClient{634, 233};
inline constexpr SIZE kCalcMaxClient{1268, 1536};
// The back buffer, made at the first paint at the largest client size whatever the window's: the
// Large mode opens 1284 wide, past the 1268 the window can be dragged to.
inline constexpr SIZE kCalcBackBufferSize{1284, 1536};

// The window title: "Statistics", with "[file:group]" for a document whose current group has
// channels and "[file]" for one whose group has none.
CString CalculateTitle(const CGDataDoc* doc);

class CGCalculateRoot : public CGMLLangRoot {
  CG_CLASS(CGCalculateRoot, CGMLLangRoot)

 public:
  CGCalculateRoot(CGCore* parent, HWND dialog);

  void Build() override;
  void Layout() override;
  void OnNotify(int code, void* data) override;
  void OnKeyDown(uint32_t key, uint32_t repeat, uint32_t flags) override;
  void RegisterTexts() override;
  void ApplyLanguage() override;
  void ApplyFontSize() override;
  // The window's new client size: the root takes it and lays out again; the back buffer stays.
  void OnSize(UINT type, int cx, int cy) override;
  // The five title cells of the sheet's title bar: a line break, then the column's name.
  void SetColumnTitles();

  // ---- Printing the panel itself (its Print button): the root inside half-inch margins under a
  // line that carries "page/pages"; the pages are the sheet's.
  void Print(CDC* dc, CPrintInfo* info) override;
  void PrintContents(CDC* dc, CPrintInfo* info) override;

  // ---- Printing after another screen's pages: the panel row takes the root's print
  // rectangle (laid out in the Normal sizes when the print saved a Large mode); the pages are
  // the sheet's, at least 1 and at most 65534.
  void ScalePrintLayout(int scale) override;
  int GetPrintPageCount(CDC* dc, int scale);
  // The print job's page on which the sheet prints its first page.
  void SetFirstPrintPage(int page);

  CGCalculateCtrl* GetPanel() const { return panel_; }
  int GetPanelFontSize() const { return fontSize_; }

  // The shown states of the five value columns: read back (the widths stay the layout's) and
  // stored, entry by entry, as {state, width} pairs of the sheet's record.
  void LoadColumnSettings(const CSheetDispParamManager& params);
  void SaveColumnSettings(CSheetDispParamManager& params) const;

  // ---- The convertor's export of the shown table
  // "Section : start - end start time - end time" of the shown texts.
  void GetSectionText(CString& text) const;
  // The channel column's title, then the title of each shown value column; at most 6.
  int GetHeadings(CString* texts, int room) const;
  int GetRowCount() const;
  // Column 0 the channel's text, column n the n-th shown value column's; nothing for others.
  void GetCellText(int64_t row, int column, CString& text) const;

 protected:
  bool CreateBackBuffer(CDC* paintDC, SIZE size) override;

 private:
  const CGCalcDigitals* ShownColumn(int n) const;
  static void OnToolbarButton(CGPrimitive* button, int code, void* data);

  int fontSize_;
  CGCalculateCtrl* panel_ = nullptr;
  CGPrimitive* toolbarRow_ = nullptr;
  CGPrimitive* panelRow_ = nullptr;
  CGPrimitive* toolButtons_[3] = {};
};

}  // namespace ost

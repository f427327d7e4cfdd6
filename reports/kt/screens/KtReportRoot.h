// CGKtReportRoot: the screen of an older recorder's report file (.khr, .kdr, .kwr, .kmr). Top to
// bottom: the start line (title and start date and time), the serial-number and file-message
// line, then two interchangeable sheets of the records:
// - the vertical display (shown first): five rows per record (a status row and four value rows),
//   the date and time first and a column per channel; every record stands under record 0's row
//   titles;
// - the horizontal display: a row per channel, the tag and unit first, and per record a group of
//   a status column and four value columns under that record's own row titles.
// The first heading cell of either display swaps them.
//
// The screen follows the shell's display settings through notifications and prints the shown
// display page by page under the header "Daily Report [ name.kdr ]" and "page/count"; a
// horizontal display whose body is narrower than 750 x the print scale prints at body / 750. A
// date the file holds that cannot be read shows as it stands. UI thread only.
#pragma once

#include <cstdint>

#include "platform/WinTypes.h"
#include "platform/gdi/PrintInfo.h"
#include "reports/kt/screens/KtRootCommon.h"

namespace ost {

class CDC;
class CGKtReportData;
class CGKtReportDoc;
class CGSGroup;
class CGSheet;

// Element ids of the report screen.
inline constexpr int kKtReportStartLabelId = 1025;
inline constexpr int kKtReportSecondLabelId = 1030;
inline constexpr int kKtReportHorizontalId = 1026;
inline constexpr int kKtReportVerticalId = 1027;
inline constexpr int kKtReportSheetScreenId = 1028;
inline constexpr int kKtReportTagUnitId = 1029;
inline constexpr int kKtReportDateTimeId = 1031;
// Value rows of a record.
inline constexpr int kKtReportValueRows = 4;

class CGKtReportRoot : public CGKtScreenRoot {
  CG_CLASS(CGKtReportRoot, CGKtScreenRoot)

 public:
  CGKtReportRoot(CGKtReportDoc* document, int id, uint32_t state, HWND host, IRootHostView* view, int value);
  ~CGKtReportRoot() override;

  // The first child at (5, 5), the root's size less 10.
  void Layout() override;
  void ScalePrintLayout(int scale) override;
  // The pages of the shown display.
  int GetPageCount(CDC* dc) override;
  void PrintHeader(CDC* dc, CPrintInfo* info) override { PrintPageHeader(dc, info); }
  // The kind and file ("Daily Report [ name.kdr ]") left and "page/count" right.
  virtual void PrintPageHeader(CDC* dc, CPrintInfo* info);
  void PrintContents(CDC* dc, CPrintInfo* info) override;
  void Print(CDC* dc, CPrintInfo* info) override;
  void BuildTextTable() override;
  // The second label, the caption, the five status texts and the table's titles.
  void ApplyTexts() override;
  void ApplyFonts() override;
  void ApplyFontSize() override;

  // Builds the screen (the factory's step); throws std::bad_alloc when memory runs out.
  void BuildScreen();
  void FillDisplays();
  void FillFromDocument() override { FillDisplays(); }
  void FillHorizontal();
  void FillVertical();
  void FillRecordGroup(CGSGroup* group, const CGKtReportData* record);
  void FillChannelColumn(int channel);
  void UpdateStartLabel() override;

  CGKtReportDoc* GetDocument() const { return document_; }
  CGSheet* GetHorizontalSheet() const;
  CGSheet* GetVerticalSheet() const;
  // The display shown (the horizontal one when it is, else the vertical one).
  CGSheet* GetShownSheet() const;
  const RECT& GetPageHeaderRect() const { return headerRect_; }
  // The layout scale of the last print job.
  int GetLastLayoutScale() const { return layoutScale_; }

 private:
  CGKtReportDoc* document_;
  RECT headerRect_{};
  int layoutScale_ = 1;
};

CGKtReportRoot* CreateKtReportRoot(CGKtReportDoc* document, int id, uint32_t state, HWND host, IRootHostView* view,
                                   int flags);

}  // namespace ost

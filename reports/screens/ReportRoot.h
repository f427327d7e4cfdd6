// CGRMVReportRoot: the screen of a report file (.tre, .kar, .rbi). Top to bottom: the header
// lines (serial number, start time), then tab pages: one per report kind of the file (Hourly,
// Daily, Weekly, Monthly, Batch, Daily Custom, Free), "All" when the file holds two kinds or
// more, "COLUMN BAR" with the column bar graph when the file carries bar data, and "Batch Info"
// for a Batch file with batch information. Every kind page and the All page hold the vertical
// display (shown first) and the horizontal display of their records.
//
// A page's kind comes from its id (1030-1038), whatever its caption reads in the current
// language. The first columns of the displays are numbered from this screen's own count (1124 +
// p horizontal, 1224 + p vertical, p from 0 for its first page), so screens opened one after
// another all find their own. A date that cannot be read shows as it stands and the fill goes
// on.
//
// Printing: the shown page's shown sheet, interactively (Print, PrintContents), and unattended
// for the runner (BeginZezaDurar, PrintAutoPage, GetPresentReportItems): the chosen report items
// one tab page after another, the header numbering the pages of the whole job.
#pragma once

#include <cstdint>

#include "reports/screens/RMVRoot.h"

namespace ost {

class CGRMVReportDocument;
class CGPageController;
class CGSheet;
class CGTabPage;
class SZezaDurarParam;

// Report kinds of the document (a record's kind, the pages' kind codes).
inline constexpr int kRMVKindFree = 1;
inline constexpr int kRMVKindHourly = 2;
inline constexpr int kRMVKindDaily = 4;
inline constexpr int kRMVKindWeekly = 8;
inline constexpr int kRMVKindMonthly = 16;
inline constexpr int kRMVKindBatch = 32;
inline constexpr int kRMVKindDailyCustom = 64;
inline constexpr int kRMVKindAll = 255;

// Page ids of the report screen.
inline constexpr int kRMVPageHourly = 1030;
inline constexpr int kRMVPageDaily = 1031;
inline constexpr int kRMVPageWeekly = 1032;
inline constexpr int kRMVPageMonthly = 1033;
inline constexpr int kRMVPageBatch = 1034;
inline constexpr int kRMVPageDailyCustom = 1035;
inline constexpr int kRMVPageFree = 1036;
inline constexpr int kRMVPageAll = 1037;
inline constexpr int kRMVPageColumnBar = 1038;
inline constexpr int kRMVPageBatchInfo = 1039;

// Report items of the unattended print (a bit set) in the order they print.
inline constexpr int kRMVItemHourly = 1;
inline constexpr int kRMVItemDaily = 2;
inline constexpr int kRMVItemWeekly = 4;
inline constexpr int kRMVItemMonthly = 8;
inline constexpr int kRMVItemBatch = 16;
inline constexpr int kRMVItemDailyCustom = 32;
inline constexpr int kRMVItemFree = 64;
inline constexpr int kRMVItemAll = 128;
inline constexpr int kRMVItemColumnBar = 256;

// The highest page number a print job can carry.
inline constexpr int kRMVMaxJobPages = 0xFFFE;
// The pages of a job's entries added up, at most kRMVMaxJobPages (a negative count adds none).
int RMVJobPageTotal(const int* pages, int count);

// The kind code of a page id: 1030-1036 their kinds, 1037 all (255), 1038 column bar (0);
// -1 for any other id.
int RMVKindOfPageId(int pageId);

// The margin offset d and the columns c of a device model (its first two characters when it is
// longer than two, compared exactly): TQ, TN, TV 60s - 50 and 6, VQ 60s - 50 and 7, else 20
// and 5.
struct SRMVModelMargins {
  int offset = 20;
  int columns = 5;
};
SRMVModelMargins RMVModelMargins(const CString& model, int scale);
// The interactive fit of the horizontal display: with w = c x 120 + 160, when the body is
// narrower than w x s the scale becomes body / w, at least 1; else s.
int RMVFitScale(int bodyWidth, int columns, int scale);

class CGRMVReportRoot : public CGRMVRoot {
  CG_CLASS(CGRMVReportRoot, CGRMVRoot)

 public:
  CGRMVReportRoot(CGRMVReportDocument* document, int id, uint32_t state, HWND host, IRootHostView* view, int flag);
  ~CGRMVReportRoot() override;

  // ---- The screen
  void BuildScreen() override;
  // Every channel labelled by the mode (0 channel, 1 tag number, 2 tag comment) in all sheets;
  // the bar graph re-reads its legend names. Laid out and redrawn.
  void SetChannelNameMode(int mode) override;
  void BuildTextTable() override;
  void ApplyTexts() override;
  void ApplyFontSizes() override;
  void Layout() override;
  void OnNotify(int code, void* data) override;

  // ---- Printing
  // 0 without a current page; the Batch Info page's table; else the shown sheet's pages; 1 for a
  // page without the sheet it asks for (COLUMN BAR).
  int GetPageCount(CDC* dc) override;
  void Print(CDC* dc, CPrintInfo* info) override;
  // The unattended print of the runner: the print list of the settings' report items, each tab
  // page's pages counted; the total (at most 0xFFFE) becomes the job's maximum page.
  virtual void BeginZezaDurar(CDC* dc, CPrintInfo* info, const SZezaDurarParam& settings);
  // The job's page info->m_nCurPage: its tab page selected, the header numbering the job, the
  // sheet printing its own page within the entry.
  virtual void PrintAutoPage(CDC* dc, CPrintInfo* info, const SZezaDurarParam& settings);
  // The report items this file can print (the item encoding above).
  virtual int GetPresentReportItems() const;

  // ---- Parts, for the view and tests
  CGRMVReportDocument* GetDocument() const { return document_; }
  CGPageController* GetPageController() const;
  // The tab page of an id (1030-1039), or null.
  CGTabPage* GetPage(int pageId) const;
  // The first-column ids of this screen's p-th kind or All page.
  static int HorizontalFirstColumnId(int p) { return 1124 + p; }
  static int VerticalFirstColumnId(int p) { return 1224 + p; }
  int GetDisplayPageCount() const { return displayPages_; }
  // The unattended print list.
  int GetAutoPrintCount() const { return autoCount_; }
  int GetAutoPrintPageCount(int entry) const { return entry >= 0 && entry < autoCount_ ? autoPages_[entry] : 0; }
  int GetAutoPrintTabIndex(int entry) const { return entry >= 0 && entry < autoCount_ ? autoTabs_[entry] : -1; }

  static int ParseStatusMarks(const CString& text);
  // A caption's tab width at a font size.
  int GetTabWidth(int stringId, int fontSize) const;
  // The kind column of the All page: the widest word of the kind names and "Batch Info".
  int GetKindColumnWidth(int fontSize) const;

 private:
  void BuildKindPage(CGCore* controller, int pageId, int captionId, int kind);
  // The data rows each record of a kind's page shows: as many as its longest block has, so
  // that blocks of different lengths each show all their own lines (a shorter block's further
  // rows stay empty); and the caption of row d, the key of the first such block that has it.
  int RowsOfKind(int kind) const;
  CString RowCaption(int kind, int d) const;
  void BuildBatchInfoPage(CGCore* controller);
  void UpdateHeaderTexts();
  void FillSheets();
  void FillHorizontal(CGSheet* sheet, int kind);
  void FillVertical(CGSheet* sheet, int kind);
  void ApplyChannelLabels(CGSheet* horizontal, CGSheet* vertical, int mode);
  void HandStatusMarkTexts();
  CString KindName(int kind) const;
  CString ChannelLabel(int channel, int mode) const;
  CString ChannelUnit(int channel) const;
  int ChannelCount() const;
  // An element of the screen by id, looked up where it lies (header line, page, Batch Info part).
  CGCore* Element(int id) const;
  // Selects the tab page of the index and scales the tree for print.
  void SelectForPrint(int tabIndex, int scale);
  int CurrentPageCount(CDC* dc);

  CGRMVReportDocument* document_;
  int displayPages_ = 0;
  int autoCount_ = 0;
  int autoTabs_[9]{};
  int autoPages_[9]{};
  int autoTotal_ = 0;
};

// Construct, build, first fill; null when memory ran out on the way.
CGRMVReportRoot* CreateRMVReportRoot(CGRMVReportDocument* document, int id, uint32_t state, HWND host,
                                     IRootHostView* view, int flag);

}  // namespace ost

// The two interchangeable displays the demand-monitor, integration and report screens show on
// each page, built and sized in one place.
//
// Vertical display: an item sheet of (n + 1) rows per record (a status row and n data rows), a
// date-and-time first column and one channel column per channel. Horizontal display: a sheet of
// one row per channel, a tag-and-unit first column and one column group per record holding a
// status column and n value columns. Both carry the report column header, whose first title
// cell switches to the other display.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "platform/CString.h"
#include "reports/widgets/ItemSheet.h"
#include "reports/widgets/ReportSheetGadgets.h"
#include "ui/skin/Containers.h"
#include "ui/skin/SkinSheet.h"

namespace ost {

class CGSGroup;

// The two display sheets: their cells are filled when the sheet is first painted or printed
// after a refresh asked for it (a big report's hidden displays and pages cost nothing until
// they are shown). RMVRunPendingFills fills every waiting sheet of a tree at once.
class CGRMVItemSheet : public CGSkItemSheet {
  CG_CLASS(CGRMVItemSheet, CGSkItemSheet)

 public:
  using CGSkItemSheet::CGSkItemSheet;
  void SetPendingFill(std::function<void()> fill) { pendingFill_ = std::move(fill); }
  void RunPendingFill();
  void Paint(CDC* dc) override;
  void PrintPaint(CDC* dc, CPrintInfo* info) override;

 private:
  std::function<void()> pendingFill_;
};

class CGRMVSheet : public CGSkSheet {
  CG_CLASS(CGRMVSheet, CGSkSheet)

 public:
  using CGSkSheet::CGSkSheet;
  void SetPendingFill(std::function<void()> fill) { pendingFill_ = std::move(fill); }
  void RunPendingFill();
  void Paint(CDC* dc) override;
  void PrintPaint(CDC* dc, CPrintInfo* info) override;

 private:
  std::function<void()> pendingFill_;
};

// The fill runs when the sheet is painted or printed (at once for another kind of sheet).
void RMVSetPendingFill(CGSheet* sheet, std::function<void()> fill);
void RMVRunPendingFills(CGCore* tree);

// Element ids of the displays on a page.
inline constexpr int kRMVHorizontalSheetId = 1026;
inline constexpr int kRMVVerticalSheetId = 1027;

// The page container of a tab page: top to bottom, filled dark grey, the last child stretched.
CGSkRowColumn* RMVMakePageContainer(CGCore* page);

// A sheet of the kind with its screen and two scroll bars (step 10, arrows and bar, 20 x 20, the
// vertical one stepping by the row height).
template <class Sheet>
Sheet* RMVMakeSheet(CGCore* parent, int id, uint32_t state, int64_t rows);

struct SRMVVerticalSpec {
  int id = kRMVVerticalSheetId;
  int firstColumnId = 0;
  int64_t records = 0;
  int n = 1;            // data rows per record
  int channels = 0;
  int fontSize = 12;
  bool withType = false;  // the first column also shows each record's kind
  int typeWidth = 0;      // the kind part's width (withType)
};
// The vertical display, shown (state 3).
CGRMVItemSheet* RMVBuildVerticalDisplay(CGCore* parent, const SRMVVerticalSpec& spec);

struct SRMVHorizontalSpec {
  int id = kRMVHorizontalSheetId;
  int firstColumnId = 0;
  int64_t channels = 0;
  int64_t groups = 0;
  int fontSize = 12;
  CString statusTitle;
  std::vector<CString> valueTitles;  // one value column per title
};
// The horizontal display, hidden (state 0).
CGRMVSheet* RMVBuildHorizontalDisplay(CGCore* parent, const SRMVHorizontalSpec& spec);

// The parts of a display, null where missing.
CGReportSDateTimeLine* RMVVerticalFirstColumn(CGSheet* sheet);
CGReportSTagUnitLine* RMVHorizontalFirstColumn(CGSheet* sheet);
// The channel columns of a vertical display and the record groups of a horizontal one, in order.
std::vector<CGReportSChannel*> RMVChannelColumns(CGSheet* sheet);
std::vector<CGSGroup*> RMVRecordGroups(CGSheet* sheet);
CGReportSStatus* RMVGroupStatus(CGSGroup* group);
std::vector<CGReportSValue*> RMVGroupValues(CGSGroup* group);

// The sizes of the font-size mode: row height and bar thickness 16 / 32, scroll bars 20 / 40,
// column header 36 / 72, value and channel columns 120 / 240, the first column `firstWidth`
// (its Normal width; doubled in Large).
void RMVApplyDisplaySizes(CGSheet* sheet, bool large, int firstWidth);

// The sheet directly under a page's container (a page holds one container), or null.
CGSheet* RMVPageSheet(CGCore* page, int id);
// The sheet of the two that a page shows (the horizontal one when shown, else the vertical).
CGSheet* RMVShownPageSheet(CGCore* page, int horizontalId = kRMVHorizontalSheetId,
                           int verticalId = kRMVVerticalSheetId);
// Whether the page shows its horizontal display.
bool RMVHorizontalShown(CGCore* page, int horizontalId = kRMVHorizontalSheetId);

// Field `index` of a tab-separated line.
CString RMVField(std::u16string_view line, int index);
// The fields of a tab-separated line, as views into it.
void RMVSplitFields(std::u16string_view line, std::vector<std::u16string_view>* fields);

}  // namespace ost

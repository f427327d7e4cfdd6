// The columns of the File List and the Link List, the text of every cell, and the rules that
// keep a list sorted when its sorted column is hidden or a stored sort no longer fits.
#pragma once

#include <utility>
#include <vector>

#include "fileaccess/FATime.h"
#include "platform/CString.h"
#include "search/engine/FileInfo.h"

namespace ost {

class CGLinkInfo;

// List types.
enum SearchListType : int { kFileList = 1, kLinkList = 2 };

// Column ids of both lists.
enum SearchListColumnId : int {
  kColFileName = 1069,
  kColDeviceType = 1070,
  kColSerialNo = 1071,
  kColKind = 1072,
  kColProcessType = 1073,
  kColCycle = 1074,
  kColDataCount = 1075,
  kColStartTime = 1076,
  kColStopTime = 1077,
  kColBatchName = 1078,
  kColBatchComment1 = 1079,
  kColBatchComment2 = 1080,
  kColBatchComment3 = 1081,
  kColStatus = 1082,
  kColDuplicate = 1083,
  kColFileMissing = 1084,
  kColSignature1 = 1085,
  kColSig1User = 1086,
  kColSignature2 = 1087,
  kColSig2User = 1088,
  kColSignature3 = 1089,
  kColSig3User = 1090,
};

struct SSearchListColumn {
  int id;
  int width;     // initial, Normal font-size mode
  int minWidth;  // the narrowest and widest the user can drag it
  int maxWidth;
  int key;       // the result tables' sort key
  bool linkListOnly;
  bool signinGroup;  // a member of the "Signin Status" grouping header
};

// The columns of the list, left to right.
std::vector<SSearchListColumn> SearchListColumns(int listType);

// The most digits a lot number is padded to: those of an int.
inline constexpr int kMaxListedLotDigits = 10;

// The interval in seconds with "%.3f", trailing zeros and then a trailing point removed, and
// "sec": 100 gives "0.1sec", 1000 "1sec".
CString FormatCycleText(int intervalMs);

// The date and "hh:mm:ss.mmm" of the time in the file's own zone (time-zone mode 1) or in the
// PC's current zone (any other mode), in the application's date format.
CString FormatSearchTime(const SFATime& time, const IFileInfo& file, int timeZoneMode);

// What a row shows of a link beyond its IFileInfo.
struct SLinkFacts {
  int duplicate = 0;
  int fileMissing = 0;
  int memberCount = 0;
  CString firstMemberName;
};
SLinkFacts LinkFactsOf(const CGLinkInfo& link);

// One row: a found file (File List), a link, or a pair of links (second set; the second link
// may be absent, and then the row is a single link).
struct SSearchRowView {
  const IFileInfo* first = nullptr;
  const IFileInfo* second = nullptr;
  SLinkFacts firstLink;
  SLinkFacts secondLink;
};

// The text of one cell of the row.
CString SearchCellText(int listType, const SSearchRowView& row, const SSearchListColumn& column, bool dualView,
                       int timeZoneMode);
// The cell texts of the row in the list's column order, each with its column id. `dualView`
// is "Show dual interval integrated link view", which blanks the signature cells with "-".
std::vector<std::pair<int, CString>> SearchRowTexts(int listType, const SSearchRowView& row, bool dualView,
                                                    int timeZoneMode);

// A top-level column of a list as its show buttons see it: a column, or the "Signin Status"
// group (memberIds not empty).
struct SShownColumn {
  int id;
  bool shown;
  std::vector<int> memberIds;
};
// The sorted column after a hide: unchanged while it (or its group) is shown; else the next
// shown column to the right (the group's first member for the group), else File Name.
int SortColumnAfterHide(const std::vector<SShownColumn>& columns, int sortedId);

// The stored sort of a list when its column id names a sortable column of that list, else
// File Name ascending (direction 1).
void StoredSortOrDefault(int listType, int storedId, int storedDirection, int& id, int& direction);

}  // namespace ost

/*
 * Turns one result row into the texts of its cells. SearchRowTexts walks the columns that
 * SearchListColumns gives for the list type and asks SearchCellText for each one, which reads the
 * row's files through IFileInfo and its link data from the SLinkFacts copies. A pair of links
 * shares one row, so each column has its own rule for joining, choosing between or blanking the
 * two values. The last two functions work on column ids alone and decide which column a list is
 * sorted by. Nothing here keeps state between calls except the constant column table.
 */
#include "search/views/SearchListCells.h"

#include <time.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "foundation/ZoneTime.h"
#include "foundation/lang/LangStrings.h"
#include "platform/TimeZone.h"
#include "resources/ResourceIds.h"
#include "search/engine/LinkInfo.h"
#include "ui/framework/FrameworkText.h"

namespace ost {
namespace {

// The cast through unsigned char keeps a byte above 0x7F from being sign-extended into a wrong
// code unit. The text must not be null.
CString Ascii(const char* text) {
  std::u16string out;
  for (const char* p = text; *p; ++p) out.push_back(static_cast<char16_t>(static_cast<unsigned char>(*p)));
  return CString(out);
}

CString Dash() { return CString(u"-"); }

// Strict, so with equal times a pair keeps the first link's time.
bool Earlier(SFATime a, SFATime b) { return (a <=> b) < 0; }

// Bit 0x2 is tested first, so a kind of 3 shows the display text. With neither bit set the cell
// stays empty.
CString KindText(int kind) {
  if (kind & 0x2) return LoadLangString(IDS_SEARCH_KIND_DISPLAY);
  if (kind & 0x1) return LoadLangString(IDS_SEARCH_KIND_EVENT);
  return CString();
}

CString ProcessText(int type) {
  if (type == 0) return LoadLangString(IDS_HDR_MODE_BATCH);
  if (type == 1) return LoadLangString(IDS_HDR_MODE_CONTINUOUS);
  return Dash();
}

CString DamageText(int state) {
  if (state == 0) return LoadLangString(IDS_HDR_NOT_DAMAGED);
  if (state == 1) return LoadLangString(IDS_HDR_DAMAGED);
  return CString();
}

CString ExistText(int exists) { return LoadLangString(exists ? IDS_HDR_EXIST : IDS_NONE); }

CString SignatureResultText(int result) {
  switch (result) {
    case -1: return LoadLangString(IDS_HDR_NO_SIGNATURE);
    case 0: return LoadLangString(IDS_HDR_SIGN_PASS);
    case 1: return LoadLangString(IDS_HDR_SIGN_FAIL);
    default: return CString();
  }
}

struct SBatch {
  int used = 0;
  CString name;
  int lot = -1;
  int digits = 0;
};

// The start time is read only because GetBatchInfo has an argument for it; nothing here uses it.
SBatch BatchOf(const IFileInfo& file) {
  SBatch b;
  SFATime start{};
  file.GetBatchInfo(&b.used, &start, &b.name, &b.lot, &b.digits);
  return b;
}

// The lot is zero-padded to the digit count, which is a minimum width: name "B" with lot 7 and 4
// digits gives "B-0007", while lot 12345 with 3 digits gives "B-12345". A negative lot or a digit
// count below 1 leaves the bare name.
CString BatchText(const SBatch& b) {
  if (!b.used) return Dash();
  CString text = b.name;
  if (b.lot >= 0 && b.digits >= 1) {
    // The digit count comes from the file: at most the digits of an int.
    const int digits = std::min(b.digits, kMaxListedLotDigits);
    // With the width held to 10, the longest text is the hyphen, 10 digits and the NUL, 12 bytes
    // in all.
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "-%0*d", digits, b.lot);
    text += Ascii(buffer);
  }
  return text;
}

CString PairName(const SLinkFacts& link) {
  CString name = link.firstMemberName;
  if (link.memberCount > 1) name += u",...";
  return name;
}

CString DecimalText(int value) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%d", value);
  return Ascii(buffer);
}

}  // namespace

// The order of the entries is the order on screen; the sort key in the fifth place does not follow
// it. The Link List gets all 22 columns, and any other list type gets the 19 that are not marked
// linkListOnly.
std::vector<SSearchListColumn> SearchListColumns(int listType) {
  static const SSearchListColumn kAll[] = {
      {kColFileName, 200, 100, 400, 0, false, false},
      {kColDeviceType, 100, 50, 150, 1, false, false},
      {kColSerialNo, 200, 100, 300, 2, false, false},
      {kColKind, 100, 50, 150, 3, false, false},
      {kColProcessType, 100, 50, 150, 4, false, false},
      {kColCycle, 100, 50, 150, 24, true, false},
      {kColDataCount, 100, 50, 150, 5, false, false},
      {kColStartTime, 150, 100, 300, 8, false, false},
      {kColStopTime, 150, 100, 300, 9, false, false},
      {kColBatchName, 100, 100, 400, 10, false, false},
      {kColBatchComment1, 100, 100, 500, 21, false, false},
      {kColBatchComment2, 100, 100, 500, 22, false, false},
      {kColBatchComment3, 100, 100, 500, 23, false, false},
      {kColStatus, 100, 50, 150, 11, false, false},
      {kColDuplicate, 100, 50, 150, 18, true, false},
      {kColFileMissing, 100, 50, 150, 19, true, false},
      {kColSignature1, 100, 50, 150, 12, false, true},
      {kColSig1User, 150, 100, 300, 13, false, true},
      {kColSignature2, 100, 50, 150, 14, false, true},
      {kColSig2User, 150, 100, 300, 15, false, true},
      {kColSignature3, 100, 50, 150, 16, false, true},
      {kColSig3User, 150, 100, 300, 17, false, true},
  };
  std::vector<SSearchListColumn> out;
  for (const SSearchListColumn& c : kAll)
    if (listType == kLinkList || !c.linkListOnly) out.push_back(c);
  return out;
}

CString FormatCycleText(int intervalMs) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.3f", intervalMs / 1000.0);
  // The zero loop stops at the decimal point, so zeros of the whole part survive: 10000 becomes
  // "10.000", then "10." and finally "10". An interval of 0 ends as "0sec".
  std::string text = buffer;
  while (!text.empty() && text.back() == '0') text.pop_back();
  if (!text.empty() && text.back() == '.') text.pop_back();
  return Ascii((text + "sec").c_str());
}

// The fraction of the second is a numerator over a denominator and is cut, not rounded, to
// milliseconds: 1 over 4 gives 250.
CString FormatSearchTime(const SFATime& time, const IFileInfo& file, int timeZoneMode) {
  TIME_ZONE_INFORMATION zone{};
  if (timeZoneMode == 1) {
    _SFATimeZone record{};
    file.GetTimeZoneRecord(0, &record);
    zone = TimeZoneFromRecord(record);
  } else {
    // Done on every call, so the C library takes up its zone setting afresh before the current
    // zone is read.
    tzset();
    GetTimeZoneInformation(&zone);
  }
  // Widening to 64 bits comes before the multiplication by 1000, which could overflow an int. A
  // denominator of 0 or less counts as no fraction, which also avoids a division by zero.
  const int ms = time.denominator > 0 ? static_cast<int>(static_cast<int64_t>(time.numerator) * 1000 / time.denominator) : 0;
  CString text;
  FormatDateTimeText(zone, kDateYearMonthDay, CGGetDateOrder(), CGGetMonthStyle(), time.seconds,
                     std::clamp(ms, 0, 999), text);
  return text;
}

// The name stays empty when the link has no members or its first one is null, though memberCount
// still holds what the link reported.
SLinkFacts LinkFactsOf(const CGLinkInfo& link) {
  SLinkFacts facts;
  facts.duplicate = link.IsDuplicate();
  facts.fileMissing = link.IsFileMissing();
  facts.memberCount = link.GetMemberCount();
  if (facts.memberCount > 0)
    if (const CGFileInfo* member = link.GetMember(0)) member->GetFileName(&facts.firstMemberName);
  return facts;
}

CString SearchCellText(int listType, const SSearchRowView& row, const SSearchListColumn& column, bool dualView,
                       int timeZoneMode) {
  CString text;
  const IFileInfo* first = row.first;
  if (!first) return text;
  // A second file counts only in the Link List, so a File List row is treated as single even if
  // its second pointer is set.
  const IFileInfo* second = listType == kLinkList ? row.second : nullptr;
  const bool pair = second != nullptr;
  switch (column.id) {
    case kColFileName:
      if (pair) {
        text = PairName(row.firstLink) + u"/" + PairName(row.secondLink);
      } else {
        first->GetFileName(&text);
      }
      break;
    case kColDeviceType: first->GetDeviceType(&text); break;
    case kColSerialNo: first->GetSerialNo(&text); break;
    case kColKind: text = KindText(first->GetFileKind()); break;
    case kColProcessType: text = ProcessText(first->GetProcessType()); break;
    case kColCycle: {
      text = FormatCycleText(first->GetSamplingInterval());
      if (pair) {
        const CString other = FormatCycleText(second->GetSamplingInterval());
        if (!other.IsEmpty()) text += CString(u" / ") + other;
      }
      break;
    }
    case kColDataCount: text = pair ? Dash() : DecimalText(first->GetDataCount()); break;
    case kColStartTime: {
      // A pair is shown as one span, from the earlier start to the later stop. Both times are
      // written in the first file's zone in mode 1, even when the time itself came from the second
      // file.
      SFATime t = first->GetStartTime();
      if (pair && Earlier(second->GetStartTime(), t)) t = second->GetStartTime();
      text = FormatSearchTime(t, *first, timeZoneMode);
      break;
    }
    case kColStopTime: {
      SFATime t = first->GetStopTime();
      if (pair && Earlier(t, second->GetStopTime())) t = second->GetStopTime();
      text = FormatSearchTime(t, *first, timeZoneMode);
      break;
    }
    case kColBatchName:
    case kColBatchComment1:
    case kColBatchComment2:
    case kColBatchComment3: {
      const SBatch batch = BatchOf(*first);
      // Only the batch names are compared. A pair with equal names shows the lot number and
      // comments of the first link.
      const bool batchesDiffer = pair && BatchOf(*second).name != batch.name;
      if (column.id == kColBatchName) {
        text = batchesDiffer ? Dash() : BatchText(batch);
        break;
      }
      if (!batch.used || batchesDiffer) {
        text = Dash();
        break;
      }
      CString comments[3];
      first->GetBatchComments(&comments[0], &comments[1], &comments[2]);
      // Relies on the three comment ids being consecutive: kColBatchComment3 is 1081, less 1079
      // gives index 2.
      text = comments[column.id - kColBatchComment1];
      break;
    }
    case kColStatus:
      // Damage in either link marks the pair as damaged. Any other state of the second link is not
      // shown; the first link's state is.
      text = (pair && second->GetDamageState() == 1) ? DamageText(1) : DamageText(first->GetDamageState());
      break;
    case kColDuplicate: text = ExistText(pair && row.secondLink.duplicate ? 1 : row.firstLink.duplicate); break;
    case kColFileMissing:
      text = ExistText(pair && row.secondLink.fileMissing ? 1 : row.firstLink.fileMissing);
      break;
    // Every other column has its own case above, and a new one needs the same, because the
    // arithmetic here holds only for the ids 1085 to 1090.
    default: {
      // The six signature cells: result and user name of signatures 1 to 3.
      const int offset = column.id - kColSignature1;
      // Result and user ids alternate, so kColSig2User, 1088, gives offset 3: index 1 is the
      // second signature, and the odd offset selects the user name.
      const int n = offset / 2;
      if (dualView || n >= first->GetSignatureCount()) {
        text = Dash();
      } else {
        SFoundSignature entry{};
        first->GetSignature(n, &entry);
        if (offset % 2 == 0) {
          text = SignatureResultText(entry.result);
        } else {
          // The name may fill all 24 units without a NUL, so the search is bounded and a full name
          // is taken whole.
          const char16_t* begin = entry.userName;
          const char16_t* end = std::find(begin, begin + 24, u'\0');
          text = CString(std::u16string(begin, end));
        }
      }
      break;
    }
  }
  return text;
}

std::vector<std::pair<int, CString>> SearchRowTexts(int listType, const SSearchRowView& row, bool dualView,
                                                    int timeZoneMode) {
  std::vector<std::pair<int, CString>> out;
  for (const SSearchListColumn& column : SearchListColumns(listType))
    out.emplace_back(column.id, SearchCellText(listType, row, column, dualView, timeZoneMode));
  return out;
}

// With columns A shown, B and C hidden and D shown, a sort on B moves to D. The search never turns
// left, so hiding the last column while sorted on it falls back to File Name. An id that matches
// no column or group member skips the search and falls back likewise.
int SortColumnAfterHide(const std::vector<SShownColumn>& columns, int sortedId) {
  size_t at = columns.size();
  for (size_t i = 0; i < columns.size(); ++i) {
    const SShownColumn& c = columns[i];
    if (c.id == sortedId || std::find(c.memberIds.begin(), c.memberIds.end(), sortedId) != c.memberIds.end()) {
      at = i;
      break;
    }
  }
  if (at < columns.size() && columns[at].shown) return sortedId;
  for (size_t i = at == columns.size() ? columns.size() : at + 1; i < columns.size(); ++i) {
    if (!columns[i].shown) continue;
    return columns[i].memberIds.empty() ? columns[i].id : columns[i].memberIds.front();
  }
  return kColFileName;
}

// A column that only the Link List has, such as kColCycle, is refused for the File List. An
// accepted sort keeps its stored direction unchecked.
void StoredSortOrDefault(int listType, int storedId, int storedDirection, int& id, int& direction) {
  for (const SSearchListColumn& c : SearchListColumns(listType)) {
    if (c.id == storedId) {
      id = storedId;
      direction = storedDirection;
      return;
    }
  }
  id = kColFileName;
  direction = 1;
}

}  // namespace ost

// The header block of a converted data file: the title rows, the selected file-information,
// batch, signature, file-comment and data-information items, and the four summary rows.
#include <array>

#include "export/convert/FileConvertProxy.h"
#include "foundation/ZoneTime.h"
#include "model/blocks/BatchInfo.h"
#include "model/blocks/FileBlockManager.h"
#include "model/blocks/FileInfo.h"
#include "model/data/ChannelSettings.h"
#include "model/document/DataDoc.h"
#include "model/params/DocumentParams.h"

namespace ost {
namespace {

using Items = std::array<uint8_t, kConvertHeaderItemCount>;

// An index outside the item table reads as off, so callers can pass computed indexes such as 30 +
// i or 60 + i without checking them first.
bool On(const uint8_t* items, int k) { return k >= 0 && k < kConvertHeaderItemCount && items[k] != 0; }

// Both ends are inclusive. The result decides whether a block of items is followed by an empty
// row.
bool AnyOn(const uint8_t* items, int from, int to) {
  for (int k = from; k <= to; ++k) {
    if (On(items, k)) return true;
  }
  return false;
}

CString DateText(const SYSTEMTIME& t) {
  CString text;
  FormatDateText(kDateYearMonthDay, 0, 0, t, text);
  return text;
}

// Whole seconds only; the callers that need the fraction write it to a cell of its own.
CString TimeText(const SYSTEMTIME& t) {
  CString text;
  text.Format(u"%02d:%02d:%02d", t.wHour, t.wMinute, t.wSecond);
  return text;
}

}  // namespace

// Fills three cells next to a label: date at column + 2, time at column + 3 and the fraction of
// the second at column + 4. 250 milliseconds become 0.250. The column + 1 cell stays free for the
// overflow of a long label.
bool CFileConvertProxy::WriteTimeCells(int row, int column, int64_t seconds, int milliseconds) {
  TIME_ZONE_INFORMATION zone;
  doc_->GetTimeZoneInformation(zone);
  const SYSTEMTIME local = UtcSecondsToLocalTime(zone, seconds);
  return WriteTextCell(row, column + 2, DateText(local)) && WriteTextCell(row, column + 3, TimeText(local)) &&
         WriteNumberCell(row, column + 4, milliseconds * 0.001, 3);
}

// Writes the block from the top down, with r as the next free row. An item that is off takes no
// row, so the rows below move up. ConvertData puts the column headings at its fixed headerRows and
// never asks where this block ended, so a row added here must be counted in headerRows too, or the
// headings land on it.
bool CFileConvertProxy::WriteDataHeader(int formatKind, int row, int c, int firstGroup, int lastGroup,
                                        int64_t rowCount, int channelCount) {
  Items flags{};
  doc_->GetHeaderItems(flags.data());
  const uint8_t* items = flags.data();
  const CString version = GetConvertVersionText();
  if (!WriteTextCell(row, c, u"QUMBRAX+ STANDARD") || !WriteTextCell(row, c + 2, version)) return false;
  if (!WriteTextCell(row + 1, c, u"Ostrevan") || !WriteTextCell(row + 1, c + 2, version)) return false;
  // The two title rows are followed by two empty ones.
  int r = row + 4;

  // Without file blocks all the info pointers stay null; the items below then fall back to an
  // empty or fixed text, or leave their row out.
  const CGFileBlockManager* blocks = doc_->HasFileBlocks() ? doc_->GetFileBlockManager() : nullptr;
  const CGBasicFileInfo* firstInfo = blocks ? blocks->GetFirstBasicInfo() : nullptr;
  const CGBasicFileInfo* lastInfo = blocks ? blocks->GetLastBasicInfo() : nullptr;
  const CGBasicFileInfo* mainInfo = blocks ? blocks->GetReferenceBasicInfo() : nullptr;
  const auto& counts = doc_->GetChannelCounts();
  // An item that is off counts as success and leaves r alone; false means a cell could not be
  // written and ends the whole header.
  auto text = [&](int k, const char16_t* label, const CString& value) {
    if (!On(items, k)) return true;
    const bool ok = WriteTextCell(r, c, label) && WriteTextCell(r, c + 2, value);
    ++r;
    return ok;
  };
  // With `present` false the row is left out even though the item is on, so a missing value never
  // shows up as a number.
  auto number = [&](int k, const char16_t* label, double value, bool present) {
    if (!On(items, k) || !present) return true;
    const bool ok = WriteTextCell(r, c, label) && WriteNumberCell(r, c + 2, value, 0);
    ++r;
    return ok;
  };
  auto timeRow = [&](int k, const char16_t* label, int64_t seconds, int ms, bool present) {
    if (!On(items, k) || !present) return true;
    const bool ok = WriteTextCell(r, c, label) && WriteTimeCells(r, c, seconds, ms);
    ++r;
    return ok;
  };

  // -1 stands for no record mode, also when there is no last file info, and drops the row; 0 is a
  // batch and other values are continuous.
  const int recordMode = lastInfo ? lastInfo->GetRecordMode() : -1;
  if (On(items, 1) && recordMode != -1 && !text(1, u"Process Type", recordMode != 0 ? u"Continuous" : u"Batch")) {
    return false;
  }
  if (!text(2, u"Device Type", doc_->GetModelName())) return false;
  if (!text(3, u"Serial No.", doc_->GetHeaderText())) return false;
  if (!text(4, u"File Message", mainInfo ? CString(mainInfo->GetDeviceText()) : CString())) return false;
  if (!text(5, u"Time Correction", blocks ? blocks->GetDamageCheckText(1) : CString(u"None"))) return false;
  if (!text(6, u"Starting Condition", firstInfo ? firstInfo->GetStartConditionText(1) : CString())) return false;
  if (!text(7, u"Dividing Condition", lastInfo ? lastInfo->GetStopConditionText(1) : CString())) return false;
  if (!number(8, u"Meas Ch.", counts[0], true) || !number(9, u"Math Ch.", counts[1], true)) return false;
  // Two counts share one row with a slash between them, 4 / 8 taking the cells c + 2 to c + 4. The
  // row needs both counts.
  if (On(items, 12) && counts[4] != -1 && counts[5] != -1) {
    if (!WriteTextCell(r, c, u"Ctrl Ch.") || !WriteNumberCell(r, c + 2, counts[4], 0) ||
        !WriteTextCell(r, c + 3, u"/") || !WriteNumberCell(r, c + 4, counts[5], 0)) {
      return false;
    }
    ++r;
  }
  // The rows follow the order of these calls and not the item numbers: 12, then 11, then 10.
  if (!number(11, u"Ext Ch.", counts[3], counts[3] != -1)) return false;
  if (!number(10, u"Comm Ch.", counts[2], counts[2] != -1)) return false;
  const int64_t dataCount = doc_->GetDataCount();
  if (!number(13, u"Data Count", static_cast<double>(dataCount), true)) return false;
  if (On(items, 14)) {
    if (!WriteTextCell(r, c, u"Sampling Interval") || !WriteNumberCell(r, c + 2, doc_->GetSamplingInterval(), 3) ||
        !WriteTextCell(r, c + 3, u"sec")) {
      return false;
    }
    ++r;
  }
  int64_t seconds = 0;
  int ms = 0;
  doc_->GetTimeOfDataNoParts(0, seconds, ms);
  if (!timeRow(15, u"Start Time", seconds, ms, true)) return false;
  // Data numbers count from 0, so the last one is the count less one: 100 data end at number 99.
  doc_->GetTimeOfDataNoParts(dataCount - 1, seconds, ms);
  if (!timeRow(16, u"Stop Time", seconds, ms, true)) return false;
  const double start = doc_->GetStartSeconds();
  // The fraction is taken off before the cast, so that the whole seconds and the milliseconds
  // describe the same instant. A start of 1000.25 with a fraction of 0.25 gives 1000 seconds and
  // 250 milliseconds. A negative start leaves the row out.
  const int64_t startSeconds = static_cast<int64_t>(start - doc_->GetStartFraction());
  if (!timeRow(17, u"Trigger Time", startSeconds, static_cast<int>(doc_->GetStartFraction() * 1000.0 + 0.5),
               startSeconds >= 0)) {
    return false;
  }
  if (!number(18, u"Trigger No.", static_cast<double>(doc_->GetFirstDataNumber()), doc_->GetFirstDataNumber() != -1)) {
    return false;
  }
  if (On(items, 19)) {
    // Three states: without file blocks nothing is known about damage, which must not read as "Not
    // Damaged".
    const int damaged = blocks ? (blocks->AnyHasDeviceFlag() ? 1 : 0) : -1;
    if (!text(19, u"Damage Check", damaged == 0 ? u"Not Damaged" : damaged == 1 ? u"Damaged" : u"Unknown")) {
      return false;
    }
  }
  if (On(items, 20) && firstInfo && firstInfo->GetStartedByKind() &&
      !text(20, u"Started by", firstInfo->GetStartedByText(1))) {
    return false;
  }
  if (On(items, 21) && lastInfo && lastInfo->GetStartedByKind() &&
      !text(21, u"Stopped by", lastInfo->GetStoppedByText(1))) {
    return false;
  }
  // The gap depends on the flags and not on the rows written: with only item 18 on and no trigger
  // number, no row appears but r still moves on by one.
  if (AnyOn(items, 1, 21)) ++r;

  // These three take r by reference and move it past their own rows, so their order here is their
  // order in the file.
  if (!WriteBatchInfo(items, r, c) || !WriteSignatures(items, r, c) || !WriteFileComments(items, r, c)) return false;

  // Data information.
  if (On(items, 22) && lastInfo && lastInfo->GetExistFlag() != -1) {
    if (!WriteTextCell(r, c, u"Int. data") ||
        !WriteTextCell(r, c + 2, lastInfo->GetExistFlag() == 1 ? u"Exist" : u"None")) {
      return false;
    }
    ++r;
  }
  if (On(items, 23)) {
    // The first source channel decides for the whole file: if its setting is missing or its
    // calibration value is -1, the row is left out.
    const CGKtDefaultChSetting* firstSetting = doc_->GetSourceChannelSetting(0);
    if (firstSetting && firstSetting->GetCalibrationValue() != -1) {
      if (!WriteTextCell(r, c, u"Calibration Corrected Ch.")) return false;
      int col = c + 2;
      const int count = doc_->GetSourceChannelCount();
      for (int i = 0; i < count; ++i) {
        const CGKtDefaultChSetting* setting = doc_->GetSourceChannelSetting(i);
        // Only values above 0 count as corrected; the others are passed over without leaving a gap
        // between the names.
        if (!setting || setting->GetCalibrationValue() <= 0) continue;
        // The names stop at the sheet's last column rather than fail the file.
        if (col >= columnLimit_) break;
        if (!WriteTextCell(r, col++, setting->GetNameText())) return false;
      }
      // The column has not moved, so no channel was listed and the row says so.
      if (col == c + 2 && !WriteTextCell(r, col, u"None")) return false;
      ++r;
    }
  }
  if (AnyOn(items, 22, 23)) ++r;

  // Summary rows.
  if (!WriteTextCell(r, c, u"Num. Of Converted Data") || !WriteNumberCell(r, c + 2, static_cast<double>(rowCount), 0)) {
    return false;
  }
  // The summary rows depend on no item flag and are written for every data file.
  if (!WriteTextCell(r + 1, c, u"Num. Of Converted Ch.") || !WriteNumberCell(r + 1, c + 2, channelCount, 0)) {
    return false;
  }
  if (!WriteTextCell(r + 2, c, u"Converted Group")) return false;
  // The range takes three cells, 1 - 4 for example. A conversion by channel, or one with a
  // negative group, keeps the label with nothing beside it.
  if (formatKind == kConvertByGroup && firstGroup >= 0 && lastGroup >= 0) {
    if (!WriteNumberCell(r + 2, c + 2, firstGroup, 0) || !WriteTextCell(r + 2, c + 3, u"-") ||
        !WriteNumberCell(r + 2, c + 4, lastGroup, 0)) {
      return false;
    }
  }
  return WriteTextCell(r + 3, c, u"Converted Format") &&
         WriteTextCell(r + 3, c + 2, formatKind == kConvertByGroup ? u"Group" : u"Channel");
}

// Answers true when there is no batch, since having nothing to write is no failure; false is kept
// for a cell that failed. r ends one row below the last row written, or where it was if no item
// applied.
bool CFileConvertProxy::WriteBatchInfo(const uint8_t* items, int& r, int c) {
  const CGFileBlockManager* blocks = doc_->HasFileBlocks() ? doc_->GetFileBlockManager() : nullptr;
  const CGBatchInfo* batch = blocks ? blocks->GetLastBatchInfo() : nullptr;
  if (!batch || !batch->IsBatchOn()) return true;
  bool any = false;
  if (On(items, 25)) {
    any = true;
    if (!WriteTextCell(r, c, u"Batch No.") ||
        !WriteTextCell(r, c + 2, CString(batch->GetBatchRecord().batchName))) {
      return false;
    }
    ++r;
  }
  if (On(items, 26)) {
    any = true;
    if (!WriteTextCell(r, c, u"Lot No.") || !WriteTextCell(r, c + 2, batch->GetLotNumberText())) return false;
    ++r;
  }
  for (int i = 0; i < batch->GetTextFieldCount(); ++i) {
    // Text fields take the items from 30 on, so the third field is item 32 with the label
    // "Description3". A field that is off takes no row, but the labels keep their numbers.
    if (!On(items, 30 + i)) continue;
    any = true;
    CString label;
    label.Format(u"%s%d", u"Description", i + 1);
    if (!WriteTextCell(r, c, label) || !WriteTextCell(r, c + 2, batch->GetTextFieldTitle(i)) ||
        !WriteTextCell(r, c + 4, batch->GetTextFieldText(i))) {
      return false;
    }
    ++r;
  }
  TIME_ZONE_INFORMATION zone;
  doc_->GetTimeZoneInformation(zone);
  for (int i = 0; i < batch->GetBatchCommentCount(); ++i) {
    if (!On(items, 27 + i)) continue;
    any = true;
    CString label;
    label.Format(u"%s%d", u"Batch Comment", i + 1);
    // Stays empty for a missing comment or a time below one second; the row is still written with
    // its label, text and title.
    CString when;
    const SFATime time = batch->GetBatchCommentTime(i);
    if (batch->HasBatchComment(i) && time.seconds >= 1) {
      const SYSTEMTIME local = UtcSecondsToLocalTime(zone, time.seconds);
      // The numerator is widened to 64 bits before the multiplication so that it does not
      // overflow. 1/4 gives 250 milliseconds, and a denominator of 0 counts as no fraction instead
      // of a division by zero.
      const int msPart = time.denominator > 0 ? static_cast<int>(int64_t{time.numerator} * 1000 / time.denominator) : 0;
      CString tod;
      FormatTimeOfDay(local, msPart, tod);
      when = DateText(local) + u" " + tod;
    }
    if (!WriteTextCell(r, c, label) || !WriteTextCell(r, c + 2, when) ||
        !WriteTextCell(r, c + 4, batch->GetBatchCommentText(i)) ||
        !WriteTextCell(r, c + 6, batch->GetBatchCommentTitle(i))) {
      return false;
    }
    ++r;
  }
  if (any) ++r;
  return true;
}

// Each level can write two parts, switched by separate items: three rows of signature under 54 + i
// and one comment row under 57 + i. Either can appear without the other.
bool CFileConvertProxy::WriteSignatures(const uint8_t* items, int& r, int c) {
  const CGFileBlockManager* blocks = doc_->HasFileBlocks() ? doc_->GetFileBlockManager() : nullptr;
  const CGSignInfo* sign = blocks ? blocks->GetLastSignInfo() : nullptr;
  if (!sign) return true;
  TIME_ZONE_INFORMATION zone;
  doc_->GetTimeZoneInformation(zone);
  bool any = false;
  for (int i = 0; i < sign->GetSignatureCount(); ++i) {
    _SFASignatureInfo s{};
    // A level that cannot be read takes no rows, even when its items are on.
    if (!sign->GetSignature(i, s)) continue;
    const CString title = s.levelNamed ? CString(s.levelName) : CString();
    // The title is kept apart from the label because the comment row builds its own fallback: an
    // unnamed first level gives "Signature1" here and "Signature1 Comment" below.
    CString label = title;
    if (label.IsEmpty()) label.Format(u"Signature%d", i + 1);
    // Result 0 is a pass and 1 a fail; any other value means the level is not signed.
    const bool signedLevel = s.result == 0 || s.result == 1;
    if (On(items, 54 + i)) {
      any = true;
      if (!WriteTextCell(r, c, label)) return false;
      if (signedLevel) {
        const SYSTEMTIME local = UtcSecondsToLocalTime(zone, s.time.seconds);
        const double fraction =
            s.time.denominator > 0 ? static_cast<double>(s.time.numerator) / s.time.denominator : 0.0;
        if (!WriteTextCell(r, c + 2, DateText(local)) || !WriteTextCell(r, c + 3, TimeText(local)) ||
            !WriteNumberCell(r, c + 4, fraction, 3) || !WriteTextCell(r + 1, c + 2, s.firstText) ||
            !WriteTextCell(r + 2, c + 2, s.result == 0 ? u"Pass" : u"Fail")) {
          return false;
        }
      } else if (!WriteTextCell(r, c + 2, u"None") || !WriteTextCell(r + 1, c + 2, u"None") ||
                 !WriteTextCell(r + 2, c + 2, u"Not signed")) {
        return false;
      }
      // Both branches fill three rows, so a level is equally high whether it is signed or not.
      r += 3;
    }
    if (On(items, 57 + i)) {
      any = true;
      CString commentLabel;
      if (!title.IsEmpty()) {
        commentLabel = title + u" Comment";
      } else {
        commentLabel.Format(u"Signature%d Comment", i + 1);
      }
      if (!WriteTextCell(r, c, commentLabel) ||
          !WriteTextCell(r, c + 2, signedLevel ? CString(s.secondText) : CString(u"None"))) {
        return false;
      }
      ++r;
    }
  }
  if (any) ++r;
  return true;
}

// File comments take the items from 60 on, the second comment being item 61. A comment block that
// is absent or not loaded writes nothing and counts as success.
bool CFileConvertProxy::WriteFileComments(const uint8_t* items, int& r, int c) {
  const CGFileBlockManager* blocks = doc_->HasFileBlocks() ? doc_->GetFileBlockManager() : nullptr;
  const CGFileComment* comments = blocks ? blocks->GetLastFileComment() : nullptr;
  if (!comments || !comments->IsLoaded()) return true;
  bool any = false;
  for (int i = 0; i < comments->GetCommentCount(); ++i) {
    if (!On(items, 60 + i)) continue;
    any = true;
    CString label;
    label.Format(u"%s%d", u"File Comment", i + 1);
    if (!WriteTextCell(r, c, label) || !WriteTextCell(r, c + 2, comments->GetCommentTitle(i)) ||
        !WriteTextCell(r, c + 4, comments->GetCommentText(i))) {
      return false;
    }
    ++r;
  }
  // One empty row parts the comments from the next block, but only when a comment was written.
  if (any) ++r;
  return true;
}

}  // namespace ost

/*
 * Prints the header of a data printout: labelled rows about the file, batch, signatures and
 * comments, with optional comment boxes at the right. ReadPrintHeaderFacts copies the document's
 * values into a plain facts structure, and CollectPrintHeaderRows turns facts and item flags into
 * positioned rows. CountPrintHeaderRows tallies the same blocks without building them, and
 * ScalePrintLayout derives the print height from it before PrintDraw draws the rows. A change to
 * which rows a block prints therefore has to be made in both functions.
 */
#include "screens/PrintHeader.h"

#include <algorithm>
#include <cmath>

#include "foundation/ZoneTime.h"
#include "foundation/lang/LangStrings.h"
#include "model/blocks/BatchInfo.h"
#include "model/blocks/FileBlock.h"
#include "model/blocks/FileBlockManager.h"
#include "model/blocks/FileInfo.h"
#include "model/blocks/MarkRecord.h"
#include "model/data/ChannelManager.h"
#include "model/data/ChannelSettings.h"
#include "model/document/DataDoc.h"
#include "model/document/Groups.h"
#include "platform/gdi/DC.h"
#include "resources/ResourceIds.h"
#include "ui/framework/Draw.h"
#include "ui/framework/FrameworkText.h"
#include "ui/framework/Root.h"

namespace ost {

namespace {

// These limits bound an index that is added to a base flag, as in kHeaderBatchComment1 + i, so
// raising one also needs that many flags in the table. The reader and the row code share them.
constexpr int kMaxBatchComments = 3;
constexpr int kMaxTextFields = 24;
constexpr int kMaxSignatures = 3;
constexpr int kMaxFileComments = 8;

// Any non-zero flag becomes exactly 1, which lets the row count add flags together as numbers of
// rows.
int On(const uint8_t* flags, int index) { return flags[index] != 0 ? 1 : 0; }

// Rounds up, so 5 items need 3 rows, the left column taking the odd one.
int CeilHalf(int n) { return (n + 1) / 2; }

CString Text(unsigned id) { return LoadLangString(id); }

CString Number(int64_t n) {
  CString s;
  s.Format(u"%lld", static_cast<long long>(n));
  return s;
}

// "%s%d": a label text followed by a 1-based number.
CString Numbered(unsigned id, int n) {
  CString s;
  s.Format(u"%s%d", Text(id).c_str(), n);
  return s;
}

CString FieldText(const char16_t* text, size_t units) {
  // Stops at the first zero or at the array's end, whichever comes first, so a fixed field filled
  // to its last unit is not read past. The units 'A', 'B', 0, 'x' give "AB".
  size_t n = 0;
  while (n < units && text[n]) ++n;
  return CString(text, static_cast<int>(n));
}

struct SInfoItem {
  unsigned label;
  CString value;
};

// The selected and present items of the information table, in table order.
std::vector<SInfoItem> InformationItems(const SPrintHeaderFacts& f, const uint8_t* flags) {
  std::vector<SInfoItem> items;
  // An item needs both its flag and a value; otherwise it is left out and the later ones move up.
  // The value argument is worked out even for an absent item, so a recordMode of -1 does produce a
  // mode text, which is then dropped.
  auto add = [&](int flag, bool present, unsigned label, CString value) {
    if (On(flags, flag) && present) items.push_back({label, std::move(value)});
  };
  add(1, f.recordMode != -1, IDS_HDR_PROCESS_TYPE,
      Text(f.recordMode == 0 ? IDS_HDR_MODE_BATCH : IDS_HDR_MODE_CONTINUOUS));
  add(2, true, IDS_HDR_DEVICE_TYPE, f.deviceType);
  add(3, true, IDS_HDR_SERIAL_NO, f.serialNumber);
  add(5, true, IDS_HDR_TIME_CORRECT, Text(f.timeCorrected ? IDS_DONE : IDS_NONE));
  add(6, true, IDS_HDR_STARTING_COND, f.startCondition);
  add(7, true, IDS_HDR_DIVIDING_COND, f.stopCondition);
  add(8, true, IDS_HDR_MEAS_CH, Number(f.measurementChannels));
  add(9, f.mathChannels != -1, IDS_HDR_MATH_CH, Number(f.mathChannels));
  // Print order is the order of these calls, not of the flag numbers: 11 comes before 10.
  add(11, f.externalChannels != -1, IDS_HDR_EXT_CH, Number(f.externalChannels));
  add(10, f.communicationChannels != -1, IDS_HDR_COMM_CH, Number(f.communicationChannels));
  {
    CString both;
    both.Format(u"%d/%d", f.controlChannels1, f.controlChannels2);
    // A single -1 in either count drops the combined item, so a half-known pair is never shown.
    add(12, f.controlChannels1 != -1 && f.controlChannels2 != -1, IDS_HDR_CTRL_CH, both);
  }
  add(13, true, IDS_DATA_COUNT, Number(f.dataCount));
  {
    CString interval;
    // A translated format is used only when its conversions are the built-in text's.
    FormatLangString(&interval, IDS_HDR_SECONDS_FORMAT, f.samplingSeconds);
    // Applied after formatting, since the number only exists as text from that point on.
    CGApplyDecimalSeparator(&interval);
    add(14, true, IDS_HDR_SAMPLING_INT, interval);
  }
  add(15, true, IDS_LIST_START_TIME, f.startTime);
  add(16, true, IDS_LIST_STOP_TIME, f.stopTime);
  add(17, f.hasTriggerTime, IDS_HDR_TRIGGER_TIME, f.triggerTime);
  add(18, f.triggerNumber != -1, IDS_HDR_TRIGGER_NO, Number(f.triggerNumber));
  add(19, true, IDS_HDR_DAMAGE_CHECK, Text(f.damaged ? IDS_HDR_DAMAGED : IDS_HDR_NOT_DAMAGED));
  add(20, f.hasStartedBy, IDS_HDR_STARTED_BY, f.startedBy);
  add(21, f.hasStoppedBy, IDS_HDR_STOPPED_BY, f.stoppedBy);
  add(22, f.internalData != -1, IDS_HDR_INTERNAL_DATA, Text(f.internalData == 1 ? IDS_HDR_EXIST : IDS_NONE));
  return items;
}

int CalibrationRowCount(const SPrintHeaderFacts& f, const uint8_t* flags) {
  // A count of -1 means unknown and prints nothing, while 0 still takes one row, which says none.
  // Otherwise the division rounds up, so one name more than a full row needs a second row.
  if (!On(flags, kHeaderCalibration) || f.correctedCount == -1) return 0;
  return f.correctedCount < 1 ? 1 : (f.correctedCount + kHeaderChannelsPerRow - 1) / kHeaderChannelsPerRow;
}

bool BatchBlockShown(const SPrintHeaderFacts& f) { return f.hasBatchInfo && f.batchOn; }

int BatchCommentCount(const SPrintHeaderFacts& f) {
  return std::min(static_cast<int>(f.batchComments.size()), kMaxBatchComments);
}

bool TextFieldShown(const SPrintHeaderFacts& f, const uint8_t* flags, int i) {
  const auto& field = f.textFields[static_cast<size_t>(i)];
  // A selected field with neither title nor text gets no row, unlike a selected batch comment,
  // whose row is printed even when empty.
  return On(flags, kHeaderTextField1 + i) && (!field.title.IsEmpty() || !field.text.IsEmpty());
}

int TextFieldCount(const SPrintHeaderFacts& f) {
  return std::min(static_cast<int>(f.textFields.size()), kMaxTextFields);
}

int SignatureCount(const SPrintHeaderFacts& f) {
  return std::min(static_cast<int>(f.signatures.size()), kMaxSignatures);
}

bool SignatureShown(const uint8_t* flags, int i) {
  // Either flag is enough for the row; which parts of the signature it shows is decided when the
  // row is built.
  return On(flags, kHeaderSignature1 + i) || On(flags, kHeaderSignatureComment1 + i);
}

int FileCommentCount(const SPrintHeaderFacts& f) {
  return std::min(static_cast<int>(f.fileComments.size()), kMaxFileComments);
}

// Block sizes before their trailing empty row, as the row count reckons them.
int TextFieldRows(const SPrintHeaderFacts& f, const uint8_t* flags) {
  // Depends on the batch information being present, not on batchOn, so text fields can print while
  // the batch block is hidden.
  if (!f.hasBatchInfo) return 0;
  int n = 0;
  for (int i = 0; i < TextFieldCount(f); ++i) n += TextFieldShown(f, flags, i) ? 1 : 0;
  return n;
}

}  // namespace

// Rows carry a row number and a column instead of a position, and a block that printed something
// is followed by an empty row. With a file name, 5 information items and no calibration, the name
// is row 0, the items fill rows 1 to 3, and the next block starts at row 5.
std::vector<SPrintHeaderRow> CollectPrintHeaderRows(const SPrintHeaderFacts& f, const uint8_t* flags,
                                                    bool printGroupRows) {
  std::vector<SPrintHeaderRow> rows;
  int row = 0;
  // Places an entry without moving on, which the two-column table needs; the line helper below
  // also advances the row.
  auto put = [&](int column, CString label, CString value) {
    rows.push_back({row, column, std::move(label), std::move(value)});
  };
  auto line = [&](CString label, CString value) {
    put(0, std::move(label), std::move(value));
    ++row;
  };

  // File block.
  const int fileStart = row;
  if (On(flags, kHeaderFileName)) line(Text(IDS_HDR_FILE_NAME), f.fileName);
  if (On(flags, kHeaderFileMessage)) line(Text(IDS_HDR_FILE_MESSAGE), f.fileMessage);
  {
    const std::vector<SInfoItem> items = InformationItems(f, flags);
    const int half = CeilHalf(static_cast<int>(items.size()));
    const int top = row;
    for (int i = 0; i < static_cast<int>(items.size()); ++i) {
      // The left column is filled first. With 5 items half is 3, so items 0 to 2 go left on rows 0
      // to 2 of the table and items 3 and 4 go right on rows 0 and 1.
      row = top + (i < half ? i : i - half);
      put(i < half ? 0 : 1, Text(items[static_cast<size_t>(i)].label), items[static_cast<size_t>(i)].value);
    }
    // Set from half because the loop ends in the right column, which may be shorter: with 5 items
    // it leaves row at top + 1, though the table takes 3 rows.
    row = top + half;
  }
  if (CalibrationRowCount(f, flags) > 0) {
    if (f.channelCount == 0 || f.correctedNames.empty()) {
      line(Text(IDS_HDR_CALIBRATION_CH), Text(IDS_NONE));
    } else {
      for (size_t first = 0; first < f.correctedNames.size(); first += kHeaderChannelsPerRow) {
        CString names;
        const size_t last = std::min(first + kHeaderChannelsPerRow, f.correctedNames.size());
        for (size_t i = first; i < last; ++i) {
          if (i > first) names += u",";
          names += f.correctedNames[i];
        }
        // Only the first row has the label; continuation rows pass an empty one. Commas join names
        // within a row and none is put at a row's end.
        line(first == 0 ? Text(IDS_HDR_CALIBRATION_CH) : CString(), names);
      }
    }
  }
  if (row > fileStart) ++row;

  // Batch block; its empty row only when no text field follows.
  const int textRows = TextFieldRows(f, flags);
  if (BatchBlockShown(f)) {
    const int start = row;
    if (On(flags, kHeaderBatchNumber)) line(Text(IDS_HDR_BATCH_NO), f.batchNumber);
    if (On(flags, kHeaderLotNumber)) line(Text(IDS_HDR_LOT_NO), f.lotNumber);
    for (int i = 0; i < BatchCommentCount(f); ++i) {
      if (!On(flags, kHeaderBatchComment1 + i)) continue;
      const auto& c = f.batchComments[static_cast<size_t>(i)];
      CString value;
      if (!c.title.IsEmpty() || !c.text.IsEmpty())
        value.Format(u"%s,%s,%s", c.time.c_str(), c.text.c_str(), c.title.c_str());
      // The number is the comment's own position, so with only comments 1 and 3 selected the
      // labels still read 1 and 3. An empty comment keeps its row with no value, because the row
      // count looks only at the flag.
      line(Numbered(IDS_HDR_BATCH_COMMENT, i + 1), value);
    }
    // Text fields follow a batch block directly, so the empty row is left to them when there are
    // any.
    if (row > start && textRows == 0) ++row;
  }

  // Text fields.
  if (f.hasBatchInfo) {
    const int start = row;
    for (int i = 0; i < TextFieldCount(f); ++i) {
      if (!TextFieldShown(f, flags, i)) continue;
      const auto& field = f.textFields[static_cast<size_t>(i)];
      line(field.title, field.text);
    }
    if (row > start) ++row;
  }

  // Signatures.
  if (f.hasSignatures) {
    const int start = row;
    for (int i = 0; i < SignatureCount(f); ++i) {
      if (!SignatureShown(flags, i)) continue;
      const auto& s = f.signatures[static_cast<size_t>(i)];
      // The level's own name is used only when it is marked as named and not empty; otherwise the
      // label is the general one with a number from 1.
      const CString label = s.named && !s.name.IsEmpty() ? s.name : Numbered(IDS_HDR_SIGNATURE, i + 1);
      CString value;
      // A status of -1 means unsigned and replaces the whole value, whichever of the two flags is
      // set. Otherwise signer, time and result depend on one flag and the comment on the other, so
      // either can stand alone.
      if (s.status == -1) {
        value = Text(IDS_HDR_NO_SIGNATURE);
      } else {
        if (On(flags, kHeaderSignature1 + i)) {
          value.Format(u"%s, %s, %s, ", s.signer.c_str(), s.time.c_str(),
                       Text(s.status == 0 ? IDS_HDR_SIGN_PASS : IDS_HDR_SIGN_FAIL).c_str());
        }
        if (On(flags, kHeaderSignatureComment1 + i)) value += s.comment;
      }
      line(label, value);
    }
    if (row > start) ++row;
  }

  // File comments.
  if (f.hasFileComments) {
    const int start = row;
    for (int i = 0; i < FileCommentCount(f); ++i) {
      if (!On(flags, kHeaderFileComment1 + i)) continue;
      const auto& c = f.fileComments[static_cast<size_t>(i)];
      CString value = c.title;
      // The comma is written only after a title, so an untitled comment does not begin with one.
      if (!c.title.IsEmpty()) value += u",";
      value += c.text;
      line(Numbered(IDS_HDR_FILE_COMMENT, i + 1), value);
    }
    if (row > start) ++row;
  }

  if (printGroupRows) {
    line(Text(IDS_HDR_PRINT_GROUP), f.groupName);
    line(Text(IDS_HDR_PRINT_RANGE), f.printRange);
  }
  if (On(flags, kHeaderComment)) line(Text(IDS_STR_COMMENT), f.comment);
  return rows;
}

// The result includes the empty row after the last block, so a header with just the comment row
// counts 2.
int CountPrintHeaderRows(const SPrintHeaderFacts& f, const uint8_t* flags, bool printGroupRows) {
  // An empty block adds nothing, not even its gap: 0 stays 0 and 3 becomes 4.
  auto withGap = [](int n) { return n > 0 ? n + 1 : 0; };
  int total = 0;
  // The information items count by half, as they share rows in two columns: 2 file rows, 5 items
  // and 1 calibration row give 2 + 3 + 1 = 6, and 7 with the gap.
  total += withGap(On(flags, kHeaderFileName) + On(flags, kHeaderFileMessage) +
                   CeilHalf(static_cast<int>(InformationItems(f, flags).size())) + CalibrationRowCount(f, flags));
  if (BatchBlockShown(f)) {
    int n = On(flags, kHeaderBatchNumber) + On(flags, kHeaderLotNumber);
    for (int i = 0; i < BatchCommentCount(f); ++i) n += On(flags, kHeaderBatchComment1 + i);
    total += withGap(n);
  }
  total += withGap(TextFieldRows(f, flags));
  if (f.hasSignatures) {
    int n = 0;
    for (int i = 0; i < SignatureCount(f); ++i) n += SignatureShown(flags, i) ? 1 : 0;
    total += withGap(n);
  }
  if (f.hasFileComments) {
    int n = 0;
    for (int i = 0; i < FileCommentCount(f); ++i) n += On(flags, kHeaderFileComment1 + i);
    total += withGap(n);
  }
  // The group, range and comment rows form one block with a single gap: all three together count
  // 4.
  total += withGap(On(flags, kHeaderComment) + (printGroupRows ? 2 : 0));
  return total;
}

// ---- Reading the document

namespace {

// A time in the document's zone; with `offset` the zone's UTC offset follows where the
// document shows the file's own zone.
CString TimeText(const CGDataDoc& doc, int64_t seconds, int milliseconds, bool offset) {
  TIME_ZONE_INFORMATION zone{};
  doc.GetTimeZoneInformation(zone);
  CString text;
  FormatDateTimeText(zone, kDateYearMonthDay, CGGetDateOrder(), CGGetMonthStyle(), seconds, milliseconds, text);
  if (offset && doc.UsesFileTimeZone()) {
    CString off;
    // In this structure Bias is in minutes and is UTC minus local time, so a zone nine hours ahead
    // of UTC has -540. It is passed on unchanged.
    FormatUtcOffset(zone.Bias, off);
    text += off;
  }
  return text;
}

CString DataNoText(const CGDataDoc& doc, int64_t n, bool offset) {
  int64_t seconds = 0;
  int ms = 0;
  doc.GetTimeOfDataNoParts(n, seconds, ms);
  return TimeText(doc, seconds, ms, offset);
}

// Whole seconds and milliseconds of a precise time, the fraction rounded (1000 carries).
void SplitTime(const SPreciseTime& t, int64_t& seconds, int& ms) {
  seconds = t.seconds;
  // A fraction that is not finite counts as 0, since converting such a value to an integer is
  // undefined. For 10 s and 0.9996 the rounding gives 1000 ms, which is returned as 11 s and 0 ms.
  double f = std::isfinite(t.fraction) ? t.fraction : 0.0;
  int64_t m = static_cast<int64_t>(std::floor(f * 1000.0 + 0.5));
  seconds += m / 1000;
  ms = static_cast<int>(m % 1000);
}

CString PrintRangeText(CGDataDoc& doc) {
  // An empty document gives 0 rather than -1, so both ends of the range then fall on data number
  // 0.
  const int64_t last = std::max<int64_t>(doc.GetDataCount() - 1, 0);
  CString start, end;
  SPrintParam& print = doc.GetPrintParam();
  switch (print.GetPrintRange()) {
    case 1: {
      const SCursorParam& cursors = doc.GetDisplayParams().GetCursorParam();
      // A negative cursor is unset and stands for its end of the data. With 500 data, both unset
      // give 0 to 499; A at 300 and B at 120 are swapped to 120 to 300.
      int64_t a = cursors.GetCursorA() < 0 ? 0 : cursors.GetCursorA();
      int64_t b = cursors.GetCursorB() < 0 ? last : cursors.GetCursorB();
      if (a > b) std::swap(a, b);
      start = DataNoText(doc, a, false);
      end = DataNoText(doc, b, false);
      break;
    }
    case 2: {
      SPreciseTime a = print.GetStartTime();
      SPreciseTime b = print.GetEndTime();
      // The start must not print after the end, so times entered the wrong way round are
      // exchanged, as the cursors are.
      if (PreciseTimeGreater(a, b)) std::swap(a, b);
      int64_t s = 0;
      int ms = 0;
      SplitTime(a, s, ms);
      start = TimeText(doc, s, ms, false);
      SplitTime(b, s, ms);
      end = TimeText(doc, s, ms, false);
      break;
    }
    default:
      start = DataNoText(doc, 0, false);
      end = DataNoText(doc, last, false);
      break;
  }
  CString text = start + u" - " + end;
  // The offset is written once, after the end time. That is why the calls above pass false, which
  // keeps it off the single times.
  if (doc.UsesFileTimeZone()) {
    TIME_ZONE_INFORMATION zone{};
    doc.GetTimeZoneInformation(zone);
    CString off;
    FormatUtcOffset(zone.Bias, off);
    text += off;
  }
  return text;
}

}  // namespace

// Parts the document lacks keep the defaults of the facts structure, and the matching has flags
// stay unset, which is how the row code knows to leave their blocks out.
SPrintHeaderFacts ReadPrintHeaderFacts(CGDataDoc& doc) {
  SPrintHeaderFacts f;
  f.fileName = doc.GetFileNamesText();
  f.deviceType = doc.GetModelName();
  f.serialNumber = doc.GetHeaderText();
  // The order of this array is fixed: measurement, mathematics, communication, external, then the
  // two control counts. A -1 in any but the first drops its item from the table.
  const auto& counts = doc.GetChannelCounts();
  f.measurementChannels = counts[0];
  f.mathChannels = counts[1];
  f.communicationChannels = counts[2];
  f.externalChannels = counts[3];
  f.controlChannels1 = counts[4];
  f.controlChannels2 = counts[5];
  f.dataCount = doc.GetDataCount();
  f.samplingSeconds = doc.GetSamplingInterval();
  const int64_t last = std::max<int64_t>(f.dataCount - 1, 0);
  f.startTime = DataNoText(doc, 0, true);
  f.stopTime = DataNoText(doc, last, true);
  {
    // The trigger time anchors the data numbers: the document's start time.
    const double fraction = doc.GetStartFraction();
    // Subtracting the fraction from a floating-point time can land just beside a whole second, so
    // the result is rounded, not cut: 100.25 with fraction 0.25 gives 100 s and 250 ms. A fraction
    // rounding to 1000 ms is carried into the seconds below.
    const auto seconds = static_cast<int64_t>(std::llround(doc.GetStartSeconds() - fraction));
    const int ms = static_cast<int>(std::llround(fraction * 1000.0));
    // A negative start counts as no trigger time and its row is dropped.
    f.hasTriggerTime = seconds >= 0;
    if (f.hasTriggerTime) f.triggerTime = TimeText(doc, seconds + ms / 1000, ms % 1000, true);
  }
  f.triggerNumber = doc.GetFirstDataNumber();

  if (const CGFileBlockManager* blocks = doc.GetFileBlockManager()) {
    for (const CGCore* node = blocks->GetFirstChild(); node; node = node->GetNextSibling()) {
      const auto* block = CGCast<CGFileBlock>(node);
      const CGBasicFileInfo* info = block ? block->GetBasicFileInfo() : nullptr;
      if (!info) continue;
      // One block with the flag set is enough for the whole document, so the loop visits every
      // block; children without basic file information are passed over.
      f.timeCorrected = f.timeCorrected || info->GetTimeCorrectionFlag() != 0;
      f.damaged = f.damaged || info->GetDeviceFlag() != 0;
    }
    // What describes the beginning comes from the first file block and what describes the end from
    // the last, since a document may consist of several blocks.
    if (const CGBasicFileInfo* first = blocks->GetFirstBasicInfo()) {
      f.startCondition = first->GetStartConditionText(1);
      f.hasStartedBy = first->GetStartedByKind() != 0;
      if (f.hasStartedBy) f.startedBy = first->GetStartedByText(1);
    }
    if (const CGBasicFileInfo* lastInfo = blocks->GetLastBasicInfo()) {
      f.fileMessage = lastInfo->GetDeviceText();
      f.recordMode = lastInfo->GetRecordMode();
      f.stopCondition = lastInfo->GetStopConditionText(1);
      f.hasStoppedBy = lastInfo->GetStartedByKind() != 0;
      if (f.hasStoppedBy) f.stoppedBy = lastInfo->GetStoppedByText(1);
      f.internalData = lastInfo->GetExistFlag();
    }
    if (const CGBatchInfo* batch = blocks->GetLastBatchInfo()) {
      f.hasBatchInfo = true;
      f.batchOn = batch->IsBatchOn();
      f.batchNumber = FieldText(batch->GetBatchRecord().batchName, std::size(batch->GetBatchRecord().batchName));
      f.lotNumber = batch->GetLotNumberText();
      for (int i = 0; i < std::min(batch->GetBatchCommentCount(), kMaxBatchComments); ++i) {
        SPrintHeaderFacts::BatchComment c;
        const SFATime t = batch->GetBatchCommentTime(i);
        // A time of 0 or less is treated as not set and the text stays empty, instead of showing
        // the start of the time scale.
        if (t.seconds > 0) c.time = TimeText(doc, t.seconds, MillisecondsOf(t), false);
        if (batch->HasBatchComment(i)) {
          c.text = batch->GetBatchCommentText(i);
          c.title = batch->GetBatchCommentTitle(i);
        }
        // Stored even when empty, so the position in the list keeps matching the comment's flag
        // and printed number. The text fields and file comments below follow the same rule.
        f.batchComments.push_back(c);
      }
      for (int i = 0; i < std::min(batch->GetTextFieldCount(), kMaxTextFields); ++i) {
        const char16_t* title = batch->GetTextFieldTitle(i);
        const char16_t* text = batch->GetTextFieldText(i);
        f.textFields.push_back({title ? CString(title) : CString(), text ? CString(text) : CString()});
      }
    }
    if (const CGSignInfo* sign = blocks->GetLastSignInfo()) {
      f.hasSignatures = true;
      for (int i = 0; i < std::min(sign->GetSignatureCount(), kMaxSignatures); ++i) {
        _SFASignatureInfo record{};
        // Preset to unsigned, so a record that GetSignature does not fill is reported as having no
        // signature; the zero from initialisation would read as a passed one.
        record.result = -1;
        sign->GetSignature(i, record);
        SPrintHeaderFacts::Signature s;
        s.named = record.levelNamed != 0;
        s.name = FieldText(record.levelName, std::size(record.levelName));
        s.status = record.result;
        s.signer = FieldText(record.firstText, std::size(record.firstText));
        s.comment = FieldText(record.secondText, std::size(record.secondText));
        s.time = TimeText(doc, record.time.seconds, MillisecondsOf(record.time), false);
        f.signatures.push_back(s);
      }
    }
    if (const CGFileComment* comments = blocks->GetLastFileComment()) {
      f.hasFileComments = true;
      for (int i = 0; i < std::min(comments->GetCommentCount(), kMaxFileComments); ++i) {
        const char16_t* title = comments->GetCommentTitle(i);
        const char16_t* text = comments->GetCommentText(i);
        f.fileComments.push_back({title ? CString(title) : CString(), text ? CString(text) : CString()});
      }
    }
  }

  if (const CGChannelManager* channels = doc.GetChannelManager()) {
    f.channelCount = channels->GetChannelCount();
    int corrected = 0;
    for (int i = 0; i < f.channelCount; ++i) {
      const CGKtDefaultChSetting* ch = channels->GetChannelSetting(i);
      const int value = ch ? ch->GetCalibrationValue() : -1;
      // One channel with no setting or an unknown value makes the whole count unknown: values 1,
      // 0, 1 give 2 names, but 1, -1, 1 give -1. The names gathered up to that point are cleared
      // after the loop, and the calibration rows disappear.
      if (value == -1) {
        corrected = -1;
        break;
      }
      if (value > 0) {
        ++corrected;
        f.correctedNames.emplace_back(ch->GetNameText());
      }
    }
    f.correctedCount = corrected;
    if (corrected == -1) f.correctedNames.clear();
  }

  if (const CGGroupDataManager* groups = doc.GetGroupDataManager())
    f.groupName = groups->GetGroupName(groups->GetCurrentGroupIndex());
  f.printRange = PrintRangeText(doc);
  f.comment = doc.GetPrintParamRecord().GetText();
  return f;
}

// ---- Comment boxes

namespace {
SPrintCommentBoxes& CommentBoxes() {
  static SPrintCommentBoxes boxes;
  return boxes;
}
}  // namespace

void SetPrintCommentBoxes(const SPrintCommentBoxes& boxes) { CommentBoxes() = boxes; }
const SPrintCommentBoxes& GetPrintCommentBoxes() { return CommentBoxes(); }

// Sizes the boxes in device dots. At 600 dots per inch, 20 mm is 20 * 600 * 10 / 254 = 472 dots,
// where 254 is an inch in tenths of a millimetre. Without titles, width or resolution the empty
// layout is returned, and its count keeps DrawPrintCommentBoxes from drawing.
SPrintCommentBoxLayout LayOutPrintCommentBoxes(const SPrintCommentBoxes& boxes, int64_t width, int dotsPerInch,
                                               int lineHeight) {
  SPrintCommentBoxLayout l;
  const int count = static_cast<int>(std::min<size_t>(boxes.titles.size(), 10));
  if (count == 0 || width <= 0 || dotsPerInch <= 0) return l;
  const int64_t mm = std::clamp(boxes.sizeMm, 10, 30);
  int64_t side = mm * dotsPerInch * 10 / 254;
  // Together the boxes take at most half the width: 3 boxes on a width of 2000 are cut from 472 to
  // 333 dots each. The check that follows catches a width so small that nothing remains.
  side = std::min<int64_t>(side, width / 2 / count);
  if (side <= 0) return l;
  l.count = count;
  l.side = static_cast<int>(side);
  l.top = lineHeight;
  // A title cell is a quarter line taller than the text: a line height of 40 gives 50.
  l.titleHeight = lineHeight + lineHeight / 4;
  return l;
}

// When the resolution is not known, 120 dots per inch for each unit of print scale are assumed, so
// a scale of 5 gives 600.
int PrintCommentBoxResolution(int dotsPerInch) { return dotsPerInch > 0 ? dotsPerInch : 120 * CGGetPrintScale(); }

// Returns the width the caller must keep clear of text: the boxes, their closing line and a gap of
// half the base font size. It is 0 when there are no boxes.
int DrawPrintCommentBoxes(CDC* dc, const RECT& header, const SPrintCommentBoxLayout& boxes, CGFont* font, int scale,
                          int baseFontSize) {
  if (boxes.count <= 0) return 0;
  const std::vector<CString>& titles = GetPrintCommentBoxes().titles;
  const int s = scale;
  const int count = std::min(boxes.count, static_cast<int>(titles.size()));
  // For a right edge of 1000, line width 2 and three boxes of side 100, the left edges are 698,
  // 798 and 898, and the last frame ends at 898 + 100 + 2 = 1000. Each frame is one line wider
  // than the side, so neighbours share a line.
  for (int i = 0; i < count; ++i) {
    // The frames' lines lie inside the header: the last one's right line ends at its edge.
    const int left = header.right - s - (boxes.count - i) * boxes.side;
    const int top = header.top + boxes.top;
    const RECT cell{left, top, left + boxes.side, top + boxes.titleHeight};
    CGDrawFrameRect(dc, RECT{left, top, left + boxes.side + s, header.top + boxes.Height() + s}, s, 0, CG_BLACK, 0);
    CGDrawLine(dc, left, cell.bottom, left + boxes.side, cell.bottom, s, CG_BLACK);
    CString title = titles[static_cast<size_t>(i)];
    SIZE size{};
    // The title is a copy because fitting shortens it in place; the room leaves out the frame line
    // on both sides.
    CGFitTextToWidth(&size, font, boxes.side - 2 * s, &title);
    CGDrawTextInRect(dc, RECT{left + s, cell.top, cell.right - s, cell.bottom}, CG_ALIGN_CENTER, CG_BLACK, font, title,
                     0);
  }
  return boxes.Width() + s + (baseFontSize / 2) * s;
}

// ---- The element

CGPrintHeader::CGPrintHeader(CGCore* parent, int id, uint32_t state, bool printGroupRows)
    : CGPrimitive(parent, id, state, 0, 0, 0, 0), printGroupRows_(printGroupRows) {}

int CGPrintHeader::GetRowCount() const {
  if (!doc_) return 0;
  return CountPrintHeaderRows(ReadPrintHeaderFacts(*doc_), doc_->GetPrintParamRecord().GetHeaderItemFlags(),
                              printGroupRows_);
}

// Both ScalePrintLayout and PrintDraw get the layout here, so the reserved height and the drawn
// boxes rest on the same calculation.
SPrintCommentBoxLayout CGPrintHeader::BoxLayout(int lineHeight) const {
  return LayOutPrintCommentBoxes(GetPrintCommentBoxes(), GetPrintWidth(), PrintCommentBoxResolution(dotsPerInch_),
                                 lineHeight);
}

void CGPrintHeader::ScalePrintLayout(int scale) {
  const int base = CGGetBaseFontSize();
  font_ = CGGetFont(base * scale, 0, 0);
  const int64_t rows = static_cast<int64_t>(GetRowCount()) * base * scale;
  // The taller of rows and boxes decides: 12 rows at base size 10 and scale 4 need 480, so boxes
  // 600 high would set the height. Without a document there are no rows and the height is 0.
  SetPrintHeight(doc_ ? std::max<int64_t>(rows, BoxLayout(base * scale).Height()) : rows);
}

void CGPrintHeader::PrintDraw(CDC* dc, CPrintInfo* info) {
  if (!doc_ || !dc) return;
  const std::vector<SPrintHeaderRow> rows = CollectPrintHeaderRows(
      ReadPrintHeaderFacts(*doc_), doc_->GetPrintParamRecord().GetHeaderItemFlags(), printGroupRows_);
  const int b = CGGetBaseFontSize();
  const int s = CGGetPrintScale();
  // Horizontal distances are measured in half font sizes times the scale. With base size 10 and
  // scale 4 the unit is 20 dots, so the colon stands 24 * 20 = 480 after the label's start and the
  // value 30 dots after the colon.
  const int h = b / 2;
  const int lineHeight = b * s;
  // Drawn before any print layout: the font of the current scale.
  CGFont* font = font_ ? font_ : CGGetFont(lineHeight, 0, 0);
  RECT r;
  GetPrintRectInRoot(&r);
  // The comment boxes at the right: each title centred in its cell, the square below it left
  // empty; the text rows end a half row before them.
  r.right -= DrawPrintCommentBoxes(dc, r, BoxLayout(lineHeight), font, s, b);
  for (const SPrintHeaderRow& row : rows) {
    const int top = r.top + row.row * lineHeight;
    const int bottom = top + lineHeight;
    // r.right has already been reduced by the comment boxes, so the second column starts from the
    // middle of the space that is left, not of the page.
    const int x = row.column == 0 ? r.left : (r.left + r.right) / 2 + 3 * h * s;
    CGDrawTextInRect(dc, RECT{x, top, r.right, bottom}, CG_ALIGN_LEFT, CG_BLACK, font, row.label, 0);
    const int colon = x + 24 * h * s;
    CGDrawTextInRect(dc, RECT{colon, top, r.right, bottom}, CG_ALIGN_LEFT, CG_BLACK, font, CString(u":"), 0);
    const int valueX = colon + (h * s) / 2 + h * s;
    CString value = row.value;
    SIZE size{};
    CGFitTextToWidth(&size, font, r.right - valueX, &value);
    // Fitting shortens the string in place, so an unchanged value is one that fits and can be
    // drawn without dots.
    if (value == row.value) {
      CGDrawTextInRect(dc, RECT{valueX, top, r.right, bottom}, CG_ALIGN_LEFT, CG_BLACK, font, value, 0);
      continue;
    }
    // Too wide: the room ends 10 x S earlier, and three dots follow the cut text.
    const int right = r.right - 10 * s;
    // Starts again from the full text, because the first fitting cut it for the wider room; the
    // narrower fit also sets size.cx, where the dots begin.
    value = row.value;
    CGFitTextToWidth(&size, font, right - valueX, &value);
    CGDrawTextInRect(dc, RECT{valueX, top, right, bottom}, CG_ALIGN_LEFT, CG_BLACK, font, value, 0);
    // The bottom of text centred in the line: with a line height of 40 and text 36 high it lies 38
    // below the top, and the dots start two scale units above that.
    const int textBottom = top + (lineHeight + size.cy) / 2;
    CGDrawEllipsisDots(dc, POINT{valueX + size.cx, textBottom - 2 * s}, CG_BLACK, s);
  }
}

}  // namespace ost

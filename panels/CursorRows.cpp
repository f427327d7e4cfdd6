/*
 * Builds, labels, fills and reads back the elements of a cursor table, keeping no state of its
 * own: the callers hold the SCursorBand and SCursorColumns that the two build functions return and
 * pass them to the other functions. Rows are packed, so assigned channels follow one another
 * without gaps whatever their places in the group. Labelling and filling must therefore use the
 * same min/max flag and the same channel order, or values land beside the wrong names. The copy
 * text is read from the elements, so it gives what they hold at that moment.
 */
#include "panels/CursorRows.h"

#include <algorithm>

#include "foundation/lang/LangStrings.h"
#include "graph/overlays/UtcTimeLabel.h"
#include "model/data/ChannelSettings.h"
#include "model/document/DataDoc.h"
#include "model/document/Groups.h"
#include "model/transfer/ClipboardText.h"
#include "panels/CursorCtrl.h"
#include "platform/TimeZone.h"
#include "platform/WideFormat.h"
#include "ui/skin/Entries.h"
#include "ui/skin/Labels.h"
#include "ui/skin/ScrollBars.h"
#include "ui/skin/SkinColumnHeader.h"
#include "ui/skin/SkinLines.h"
#include "ui/skin/SkinSheet.h"

namespace ost {
// Each element takes its place from kCursorBandPlaces by a fixed index, 0 to 11 in the order of
// SCursorBand. Reordering the places means changing the indices here too. The elements are created
// under the parent; the returned struct only points at them.
SCursorBand BuildCursorBand(CGCore* parent, int fs, const SCursorBandIds& ids, const SCursorBandStates& states) {
  SCursorBand band;
  const SCursorPlace* p = kCursorBandPlaces;
  auto label = [&](int id, int index, const CString& text) {
    const SCursorPlace& at = p[index];
    return new CGSkButtonLabel(parent, id, CG_STATE_ACTIVE, at.x, at.y, at.width, at.height, fs, text.c_str());
  };
  band.title = label(ids.title, 0, CString());
  band.headA = label(ids.headA, 1, LoadLangString(2621));
  band.headB = label(ids.headB, 2, LoadLangString(2622));
  band.headDiff = label(ids.headDiff, 3, LoadLangString(2623));
  band.numberCaption = label(ids.numberCaption, 4, LoadLangString(2604));
  band.numberA = new CGSkDigitalVolume(parent, ids.numberA, states.numbers, p[5].x, p[5].y, p[5].width, p[5].height);
  band.numberB = new CGSkDigitalVolume(parent, ids.numberB, states.numbers, p[6].x, p[6].y, p[6].width, p[6].height);
  band.numberDiff =
      new CGSkIntDigital(parent, ids.numberDiff, states.numberDiff, p[7].x, p[7].y, p[7].width, p[7].height, 0, fs);
  band.timeCaption = label(ids.timeCaption, 8, LoadLangString(2422));
  // The loop runs over the addresses of the two members so that one body fills both; comparing the
  // address tells A from B.
  for (CGTimeLabelManager** manager : {&band.timeA, &band.timeB}) {
    const bool a = manager == &band.timeA;
    const SCursorPlace& at = p[a ? 9 : 10];
    *manager = new CGTimeLabelManager(parent, a ? ids.timeA : ids.timeB, states.times, at.x, at.y, at.width, at.height);
    // A manager holds two faces of its own size: the absolute time, created active, and the time
    // span, created with state 0 and so not shown at first. CursorTimeText finds them by class and
    // relies on that state to tell which one is in use.
    new CGSkUtcTimeLabel(*manager, 0, CG_STATE_ACTIVE, 0, 0, at.width, at.height, 3);
    new CGSkSpanLabel(*manager, 0, 0, 0, 0, at.width, at.height, 3);
  }
  band.timeDiff = new CGSkSpanLabel(parent, 0, states.timeDiff, p[11].x, p[11].y, p[11].width, p[11].height, 3);
  return band;
}

std::array<CGPrimitive*, 12> CursorBandElements(const SCursorBand& band) {
  return {band.title,   band.headA,      band.headB,       band.headDiff, band.numberCaption, band.numberA,
          band.numberB, band.numberDiff, band.timeCaption, band.timeA,    band.timeB,         band.timeDiff};
}

// The sheet comes back through the reference parameter and the columns as the result. The starting
// row height is the font size plus 4, so 16 for a font size of 12.
SCursorColumns BuildCursorSheet(CGCore* parent, int fs, int height, const SCursorSheetIds& ids, CGSkDynSheet*& sheet) {
  SCursorColumns columns;
  sheet = new CGSkDynSheet(parent, ids.sheet, CG_STATE_ACTIVE, 0, kCursorSheetTop, 521, height, 1, 16, kCursorSheetRows,
                           fs + 4);
  auto* screen = new CGSkSheetScreen(sheet, 0, CG_STATE_ACTIVE);
  new CGSkVScrollBar(sheet, 0, 0, 0, 0, 0, 0, 16);
  new CGSkSColumn(sheet, 0, CG_STATE_ACTIVE, kCursorSheetTitleHeight);
  columns.channelLine =
      new CGSkSMinMaxChannelLine(sheet, 0, CG_STATE_ACTIVE, 0, 216, 1, fs, LoadLangString(2404).c_str());
  columns.valueA =
      new CGCursorAlarmValues(screen, ids.valueA, CG_STATE_ACTIVE, 1, 96, 1, fs, LoadLangString(2608).c_str(), 1);
  columns.valueB =
      new CGCursorAlarmValues(screen, ids.valueB, CG_STATE_ACTIVE, 1, 96, 1, fs, LoadLangString(2609).c_str(), 1);
  columns.valueDiff =
      new CGSkSCursorDigitals(screen, ids.valueDiff, CG_STATE_ACTIVE, 1, 96, 1, fs, LoadLangString(2610).c_str());
  for (CGSDigitals* c : {static_cast<CGSDigitals*>(columns.valueA), static_cast<CGSDigitals*>(columns.valueB),
                         static_cast<CGSDigitals*>(columns.valueDiff)})
    c->SetAllStatuses(3);
  return columns;
}

CGIntDigital* CursorNumberField(const SCursorBand& band, int which) {
  switch (which) {
    case 0: return band.numberA;
    case 1: return band.numberB;
    default: return band.numberDiff;
  }
}

bool IsCursorChannelAssigned(const CGKtChannelSetting* s) { return s && s->IsBound(); }

// Counts channels, not rows: with places 0, 3 and 7 assigned the result is 3, and min/max data
// needs 6 rows for them. The group is tested in the loop condition, so null gives 0.
int CountCursorChannels(const CGZRGroupData* group) {
  int n = 0;
  for (int place = 0; group && place < kCursorChannelPlaces; ++place)
    n += IsCursorChannelAssigned(group->GetChannelSetting(place));
  return n;
}

// Mode 0 gives the same string the channel column is built with.
CString CursorChannelTitle(int mode) {
  switch (mode) {
    case 0: return LoadLangString(2404);
    case 1: return LoadLangString(2532);
    case 2: return LoadLangString(2533);
    default: return CString();
  }
}

// The blank state is tested before the value is read, because a blank field would otherwise be
// copied as a number.
CString CursorFieldText(const CGPrimitive* field) {
  if (field->GetState() & CG_STATE_MASKED_TEXT) return CString();
  int64_t value = 0;
  field->GetValue(&value);
  return CString(FormatWide(u"%I64d", static_cast<long long>(value)));
}

CString CursorTimeText(const CGTimeLabelManager* manager, bool blankAfterDate) {
  CString text;
  auto* absolute = CGCast<CGPrimitive>(manager->FindChildByClass(&CGSkUtcTimeLabel::kClassDesc));
  auto* span = CGCast<CGPrimitive>(manager->FindChildByClass(&CGSkSpanLabel::kClassDesc));
  const bool absoluteShown = absolute && absolute->GetState() != 0;
  const CGPrimitive* face = absoluteShown ? absolute : span;
  if (face) face->GetText(&text);
  // Index 10 is the character just behind a ten-character date, so "yyyy-mm-ddThh:mm" becomes
  // "yyyy-mm-dd hh:mm". A span has no date part and stays as it is, and so does a text of ten
  // characters or fewer.
  if (blankAfterDate && absoluteShown && text.GetLength() > 10) {
    std::u16string s = text.str();
    s[10] = u' ';
    text = CString(s);
  }
  return text;
}

void SetCursorColumnsMinMax(const SCursorColumns& columns, bool minMax) {
  // The columns take the opposite flag: 1 for one row a channel, 0 for two. All four must agree,
  // since a row index means the same channel in each of them.
  const int single = minMax ? 0 : 1;
  columns.channelLine->SetSingleRow(single);
  columns.valueA->SetSingleRow(single);
  columns.valueB->SetSingleRow(single);
  columns.valueDiff->SetSingleRow(single);
}

// Only the absolute face takes a zone; a time span does not depend on one.
void SetCursorTimeZone(const SCursorBand& band, const TIME_ZONE_INFORMATION& zone) {
  for (CGTimeLabelManager* m : {band.timeA, band.timeB}) {
    if (auto* face = CGCast<CGSkUtcTimeLabel>(m->FindChildByClass(&CGSkUtcTimeLabel::kClassDesc)))
      face->SetTimeZone(zone);
  }
}

void SetCursorNumberRange(const SCursorBand& band, int64_t dataCount) {
  // With 100 data the last number is 99; with none, -1 is raised to 0, so the range is never
  // reversed. Counts beyond the int range are capped before the cast, which could otherwise turn
  // the limit negative.
  const int64_t last = std::max<int64_t>(dataCount - 1, 0);
  band.numberA->SetRange(0, static_cast<int>(std::min<int64_t>(last, INT32_MAX)));
  band.numberB->SetRange(0, static_cast<int>(std::min<int64_t>(last, INT32_MAX)));
}

namespace {

// Writes the label rows of one channel and returns the rows it takes, even when rowLimit cuts them
// off. With min/max data, row 2 and a limit of 3, only row 2 is written but 2 is returned, so the
// next channel starts at 4 and writes nothing.
int LabelCursorChannelRows(const SCursorColumns& columns, const CGKtChannelSetting* s, int mode, int64_t row,
                           bool minMax, int64_t rowLimit) {
  CString label;
  CString unit;
  s->GetLabel(mode, &label);
  s->GetUnit(&unit);
  const CString bracketed = unit.IsEmpty() ? CString() : CString(u"[") + unit + CString(u"]");
  const int rows = minMax ? 2 : 1;
  for (int k = 0; k < rows && row + k < rowLimit; ++k) {
    columns.channelLine->SetRowColor(row + k, s->GetColor());
    // A single row joins name and unit, as in "Temp[V]". With two rows the name stands alone and
    // the unit goes into the second text. A channel without a unit gets no empty brackets.
    columns.channelLine->SetRowText(row + k, minMax ? label : label + bracketed);
    if (minMax) columns.channelLine->SetRowSecondText(row + k, bracketed);
    for (CGSDigitals* c : {static_cast<CGSDigitals*>(columns.valueA), static_cast<CGSDigitals*>(columns.valueB),
                           static_cast<CGSDigitals*>(columns.valueDiff)}) {
      c->SetRowDecimals(row + k, s->GetDecimals());
      c->SetRowExpFormat(row + k, 0);
    }
  }
  return rows;
}

}  // namespace

void LabelCursorRows(const SCursorColumns& columns, const CGZRGroupData* group, int mode, bool minMax,
                     int64_t rowLimit) {
  int64_t row = 0;
  for (int place = 0; group && place < kCursorChannelPlaces; ++place) {
    const CGKtChannelSetting* s = group->GetChannelSetting(place);
    // Unassigned places are skipped without advancing the row: channels at places 0 and 3 take
    // rows 0 and 1, or rows 0-1 and 2-3 for min/max data.
    if (!IsCursorChannelAssigned(s)) continue;
    row += LabelCursorChannelRows(columns, s, mode, row, minMax, rowLimit);
  }
}

// Does not check a row limit: the caller must leave room for row, and for row + 1 with min/max
// data. Adding up the results gives the next free row.
int FillCursorChannelValues(const SCursorColumns& columns, const CGKtChannelSetting* s, int64_t a, int64_t b,
                            bool minMax, int64_t row, bool stateTextsAlways) {
  uint8_t alarmA = 0;
  uint8_t alarmB = 0;
  int alarmStatus = 0;
  // The alarm bits are read once for each cursor, so the Max and Min rows of a channel show the
  // same alarms.
  s->GetAlarmAtIndex(a, alarmA, alarmStatus);
  s->GetAlarmAtIndex(b, alarmB, alarmStatus);
  const bool labels = s->IsStepLine() != 0;
  CString zero;
  CString one;
  if (labels || stateTextsAlways) {
    s->GetState0Text(&zero);
    s->GetState1Text(&one);
  }
  auto fill = [&](int64_t r, double va, int sa, double vb, int sb) {
    columns.valueA->SetRowDouble(r, va);
    columns.valueA->SetRowStatus(r, sa);
    columns.valueA->SetRowAlarmBits(r, alarmA);
    columns.valueB->SetRowDouble(r, vb);
    columns.valueB->SetRowStatus(r, sb);
    columns.valueB->SetRowAlarmBits(r, alarmB);
    // The difference is computed even when a side is invalid; its status decides whether it
    // counts. Values 1.5 and 4.0 with status 0 give 2.5 with status 0, while no sample at A (3)
    // and a valid B give status 11.
    columns.valueDiff->SetRowDouble(r, vb - va);
    columns.valueDiff->SetRowStatus(r, CursorDifferenceStatus(sa, sb));
    for (CGCursorAlarmValues* c : {columns.valueA, columns.valueB}) {
      c->SetRowLabelFlag(r, labels ? 1 : 0);
      // The texts for 0.0 and 1.0 are written on each fill, empty ones included, so a row that now
      // belongs to another channel does not keep the old texts.
      c->SetRowReference(r, 0, 0.0, zero);
      c->SetRowReference(r, 1, 1.0, one);
    }
  };
  // A data number of -1 reads as no sample (status 3, an empty cell).
  double va = 0;
  double vb = 0;
  int sa = 3;
  int sb = 3;
  if (minMax) {
    s->GetMaxAtIndex(a, va, sa);
    s->GetMaxAtIndex(b, vb, sb);
    fill(row, va, sa, vb, sb);
    // Reset before the Min lookups, so that one which leaves its outputs untouched reads as no
    // sample and does not repeat the Max value.
    va = vb = 0;
    sa = sb = 3;
    s->GetMinAtIndex(a, va, sa);
    s->GetMinAtIndex(b, vb, sb);
    fill(row + 1, va, sa, vb, sb);
    return 2;
  }
  s->GetValueAtIndex(a, va, sa);
  s->GetValueAtIndex(b, vb, sb);
  fill(row, va, sa, vb, sb);
  return 1;
}

// The manager is given both the absolute time and the time elapsed up to n, so either of its faces
// can be shown without asking the document again.
void SetCursorTime(const CGDataDoc* doc, CGTimeLabelManager* manager, int64_t n) {
  int64_t seconds = 0;
  int ms = 0;
  doc->GetTimeOfDataNoParts(n, seconds, ms);
  int64_t elapsed = 0;
  int elapsedMs = 0;
  doc->GetCountDuration(n, elapsed, elapsedMs);
  manager->SetTimes(seconds, ms, elapsed, elapsedMs);
}

CString CursorSpanText(const CGDataDoc* doc, int64_t a, int64_t b) {
  int64_t span = 0;
  int spanMs = 0;
  doc->GetDataNoSpanMs(a, b, span, spanMs);
  return FormatCursorDuration(span, spanMs);
}

// Appends to the text without clearing it, so the caller can put its own lines first. The caller
// also gives the row count: for min/max data that is two a channel.
void AppendCursorCopyText(CString& text, const SCursorBand& band, const SCursorColumns& columns, int64_t rows,
                          bool minMax, bool blankAfterDate) {
  const CString tab(kCellSeparator);
  const CString br(kLineBreak);
  text += LoadLangString(2604) + tab + CursorFieldText(band.numberA) + tab + CursorFieldText(band.numberB) + tab +
          CursorFieldText(band.numberDiff) + br;
  // The time caption and the difference are read from their labels, so the copy follows whatever
  // those show now.
  CString caption;
  band.timeCaption->GetText(&caption);
  CString diffTime;
  band.timeDiff->GetText(&diffTime);
  text += caption + tab + CursorTimeText(band.timeA, blankAfterDate) + tab +
          CursorTimeText(band.timeB, blankAfterDate) + tab + diffTime + br;
  CString title;
  columns.channelLine->GetText(&title);
  // Min/max rows carry an extra cell with the word Max or Min, so the title line gets an extra tab
  // to keep the A, B and difference titles above their values.
  text += title + tab + (minMax ? tab : CString()) + LoadLangString(2608) + tab + LoadLangString(2609) + tab +
          LoadLangString(2610) + br;
  for (int64_t row = 0; row < rows; ++row) {
    CString cell;
    columns.channelLine->GetRowText(row, &cell);
    text += cell;
    // An even row is Max and an odd one Min, which holds because channels take two rows each from
    // row 0. A row reads "Temp[V]", Max, then the three values; without min/max data the second
    // cell is missing.
    if (minMax) text += columns.channelLine->GetRowSecondText(row) + tab + LoadLangString(row % 2 == 0 ? 1522 : 1521);
    for (const CGSDigitals* c :
         {static_cast<const CGSDigitals*>(columns.valueA), static_cast<const CGSDigitals*>(columns.valueB),
          static_cast<const CGSDigitals*>(columns.valueDiff)}) {
      cell = CString();
      c->GetRowValueText(row, &cell);
      text += tab + cell;
    }
    text += br;
  }
}

}  // namespace ost

// Builders of the report sheets the gadget tests (and the benchmarks) look at: the vertical
// display (an item sheet of blocks), the horizontal display (a row per channel, a group of
// columns per record) and the manual-sample sheet, filled with a few records of made-up values.
// Record r has the status of kStatuses[r % 3]: none, Er + Bo, all five marks.
#pragma once

#include <string>
#include <vector>

#include "reports/widgets/ItemSheet.h"
#include "reports/widgets/ManualSheetGadgets.h"
#include "reports/widgets/ReportSheetGadgets.h"
#include "ui/sheet/Toggles.h"
#include "ui/skin/ScrollBars.h"
#include "ui/skin/SkinSheet.h"

namespace ost::test {

// Each builder makes its sheet first, then the sheet's screen, the optional scroll bars, the
// row-title column and the heading row, and last the data columns, and returns raw pointers to the
// parts a test reads or changes. The gadgets hang on the parent passed in; the returned structs
// free nothing. Texts are worked out from record, channel and kind numbers, so a test can predict
// a cell. Channel 1 has an overlong name and channel 2 an empty unit, so the default three
// channels already cover both edge cases.
inline constexpr int kStatuses[] = {0, 0x11, 0x1F};

// Shared by the three builders, though not every field counts for each: only the vertical display
// reads typed, and the manual-sample sheet has no kinds.
struct ReportSheetSpec {
  RECT rect{0, 0, 400, 300};
  int kinds = 3;    // n, value rows per block
  int records = 3;  // B
  int channels = 3;
  bool typed = false;  // the first column with the records' report kinds
  bool bars = true;
  // Goes to the sheet alone; its parts keep their own states. With 0 the sheet starts hidden, as
  // the test of the display switch needs.
  uint32_t state = CG_STATE_ACTIVE;
};

// Record 2, channel 1, kind 0 gives "21.0". Texts are unique only below ten channels: channel 10
// of record 0 reads like channel 0 of record 1.
inline CString RecordValue(int record, int channel, int kind) {
  CString text;
  text.Format(u"%d.%d", 10 * record + channel, kind);
  return text;
}

// Wraps after four names, so kind 4 is "Inst" again; k must not be negative.
inline const char16_t* KindName(int k) {
  static const char16_t* const names[] = {u"Inst", u"Max", u"Min", u"Avg"};
  return names[k % 4];
}

inline void AddBars(CGSheet* sheet, bool bars) {
  if (!bars) return;
  (new CGSkVScrollBar(sheet, 0, 0, 0, 0, 0, 0, 16))->CreateParts(1);
  (new CGSkHScrollBar(sheet, 0, 0, 0, 0, 0, 0, 16))->CreateParts(1);
}

// One column per channel, in channel order; the kinds are rows, so they have no pointers here.
struct VerticalSheet {
  CGSkItemSheet* sheet = nullptr;
  CGReportSDateTimeLine* line = nullptr;
  std::vector<CGReportSChannel*> channels;
};

inline VerticalSheet MakeVerticalSheet(CGCore* parent, const ReportSheetSpec& s) {
  VerticalSheet v;
  const int n = s.kinds;
  const RECT& r = s.rect;
  // Each record takes n value rows and one status row: 3 kinds and 10 records give 40 rows. The
  // cast makes the product 64-bit.
  v.sheet = new CGSkItemSheet(parent, 1027, s.state, r.left, r.top, r.right - r.left, r.bottom - r.top, 1, 16,
                              int64_t{n + 1} * s.records, 16);
  v.sheet->SetRowsPerItem(n + 1);
  auto* screen = new CGSkSheetScreen(v.sheet, 0, CG_STATE_ACTIVE);
  AddBars(v.sheet, s.bars);
  if (s.typed) {
    // The width is the sum of the three parts set below, 98 + 60 + 70 = 228, so the two lines must
    // change together.
    auto* typed = new CGReportSDateTimeTypeLine(v.sheet, 1224, CG_STATE_VISIBLE, 0, 60 + 5 * 14 + 7 * 14, 1, 14,
                                                u"To Horizontal Display", CG_ALIGN_RIGHT, 0, nullptr, n);
    typed->SetPartWidths(7 * 14, 60, 5 * 14);
    // One, two and three words, to cover kinds that split at blanks into different numbers of
    // parts.
    const char16_t* types[] = {u"Hourly", u"Daily Custom", u"Three word kind"};
    for (int b = 0; b < s.records; ++b) typed->SetTypeText(b, types[b % 3]);
    v.line = typed;
  } else {
    v.line = new CGReportSDateTimeLine(v.sheet, 1224, CG_STATE_VISIBLE, 0, 150, 1, 14, u"To Horizontal Display",
                                       CG_ALIGN_RIGHT, 0, nullptr, n);
  }
  new CGReportSColumn(v.sheet, 0, 7, 36);
  v.line->SetStatusRowLabel(u"Status");
  for (int k = 0; k < n; ++k) v.line->SetKindLabel(k, KindName(k));
  for (int b = 0; b < s.records; ++b) {
    CString date, time;
    // Plain text, not a checked date: record 27 would read "2024/03/32".
    date.Format(u"2024/03/%02d", 5 + b);
    time.Format(u"%02d:00:00", 10 + b);
    v.line->SetDateText(b, date);
    v.line->SetTimeText(b, time);
  }
  for (int c = 0; c < s.channels; ++c) {
    auto* channel = new CGReportSChannel(screen, 0, CG_STATE_ACTIVE, 0, 120, 1, 14, u"", n);
    CString name;
    name.Format(u"CH%03d", c + 1);
    channel->SetTitleText(c == 1 ? CString(u"A channel name wider than its column") : name);
    channel->SetUnitText(c == 2 ? CString() : CString(u"m3/h"));
    for (int b = 0; b < s.records; ++b) {
      channel->SetBlockStatus(b, kStatuses[b % 3]);
      // Value indexes skip the status row: with n = 3, kind 1 of record 2 is index 7, although it
      // stands in sheet row 10.
      for (int k = 0; k < n; ++k) channel->SetValueText(int64_t{b} * n + k, RecordValue(b, c, k));
    }
    v.channels.push_back(channel);
  }
  return v;
}

// Here the channels are rows, so a pointer stands for a whole column: values[record][kind], with
// the channel given as the row.
struct HorizontalSheet {
  CGSkSheet* sheet = nullptr;
  CGReportSTagUnitLine* line = nullptr;
  std::vector<CGReportSStatus*> statuses;
  std::vector<std::vector<CGReportSValue*>> values;
};

inline HorizontalSheet MakeHorizontalSheet(CGCore* parent, const ReportSheetSpec& s) {
  HorizontalSheet h;
  const RECT& r = s.rect;
  h.sheet = new CGSkSheet(parent, 0, s.state, r.left, r.top, r.right - r.left, r.bottom - r.top, 1, 16, s.channels, 16);
  auto* screen = new CGSkSheetScreen(h.sheet, 0, CG_STATE_ACTIVE);
  AddBars(h.sheet, s.bars);
  h.line = new CGReportSTagUnitLine(h.sheet, 1124, CG_STATE_VISIBLE, 0, 160, 1, 14, u"To Vertical Display",
                                    CG_ALIGN_RIGHT, 0, nullptr);
  new CGReportSColumn(h.sheet, 0, 7, 36);
  for (int c = 0; c < s.channels; ++c) {
    CString tag;
    tag.Format(u"CH%03d", c + 1);
    h.line->SetItemText(c, c == 1 ? CString(u"A tag far too long for its cell") : tag);
    h.line->SetRowUnitText(c, c == 2 ? CString() : CString(u"m3/h"));
  }
  for (int b = 0; b < s.records; ++b) {
    CString title;
    title.Format(u"2024/03/%02d %02d:00:00", 5 + b, 10 + b);
    // Status and value columns are children of the group, not of the screen, which puts them under
    // the record's one title.
    auto* group = new CGSGroup(screen, 0, CG_STATE_ACTIVE, 0, 0, 1, 14, title.c_str(), 1);
    auto* status = new CGReportSStatus(group, 0, CG_STATE_ACTIVE, 0, 120, 1, 14, u"Status");
    h.statuses.push_back(status);
    // The record's list must exist before the loops below, which reach it through back().
    h.values.emplace_back();
    for (int k = 0; k < s.kinds; ++k) {
      auto* value = new CGReportSValue(group, 0, CG_STATE_ACTIVE, 0, 120, 1, 14, KindName(k));
      h.values.back().push_back(value);
    }
    for (int c = 0; c < s.channels; ++c) {
      status->SetRowStatus(c, kStatuses[b % 3]);
      for (int k = 0; k < s.kinds; ++k) h.values.back()[static_cast<size_t>(k)]->SetItemText(c, RecordValue(b, c, k));
    }
  }
  return h;
}

struct ManualSheet {
  CGSkSheet* sheet = nullptr;
  CGSkManualSDateTimeLine* line = nullptr;
  std::vector<CGSkManualSChannel*> channels;
};

// One row per record and one column per channel, with no status; the values are those of kind 0.
inline ManualSheet MakeManualSheet(CGCore* parent, const ReportSheetSpec& s) {
  ManualSheet m;
  const RECT& r = s.rect;
  m.sheet = new CGSkSheet(parent, 0, s.state, r.left, r.top, r.right - r.left, r.bottom - r.top, 1, 16, s.records, 16);
  auto* screen = new CGSkSheetScreen(m.sheet, 0, CG_STATE_ACTIVE);
  AddBars(m.sheet, s.bars);
  m.line = new CGSkManualSDateTimeLine(m.sheet, 1025, CG_STATE_VISIBLE, 0, 144, 1, 14, u"Date Time", CG_ALIGN_RIGHT, 0,
                                       nullptr);
  new CGSkSColumn(m.sheet, 0, 7, 36);
  for (int b = 0; b < s.records; ++b) {
    CString date;
    // The hour is a 1 followed by the record number, so it has two digits only for records 0 to 9.
    date.Format(u"2024/03/05 1%d:30:00", b);
    m.line->SetDateText(b, date);
  }
  for (int c = 0; c < s.channels; ++c) {
    auto* channel = new CGSkManualSChannel(screen, 0, CG_STATE_ACTIVE, 0, 112, 1, 14, nullptr);
    CString name;
    name.Format(u"CH%03d", c + 1);
    channel->SetTitleText(c == 1 ? CString(u"A channel label wider than 112") : name);
    channel->SetUnitText(c == 2 ? CString() : CString(u"kg"));
    for (int b = 0; b < s.records; ++b) channel->SetValueText(b, RecordValue(b, c, 0));
    m.channels.push_back(channel);
  }
  return m;
}

}  // namespace ost::test

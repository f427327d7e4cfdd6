/*
 * Shows the data numbers, times and channel values at cursors A and B with their difference, in a
 * band above a sheet. OnNotify keeps doc_ and picks how much to refresh: Rebuild sets rows and
 * labels and ends in UpdateCursors, which fills the numbers and goes on to UpdateTimes and
 * UpdateValues. A number entered in the band goes the other way: MoveCursor writes it to the
 * document and notifies with a code that OnNotify answers with UpdateCursors. A null sheet_ means
 * that Build has not run.
 */
#include "panels/CursorCtrl.h"

#include <algorithm>

#include "foundation/lang/LangStrings.h"
#include "model/data/ChannelSettings.h"
#include "model/document/DataDoc.h"
#include "model/document/DocumentPorts.h"
#include "model/document/Groups.h"
#include "model/transfer/ClipboardText.h"
#include "platform/WideFormat.h"
#include "ui/framework/Root.h"
#include "ui/skin/Entries.h"
#include "ui/skin/Labels.h"
#include "ui/skin/SkinLines.h"
#include "ui/skin/SkinSheet.h"

namespace ost {
namespace {

constexpr COLORREF kBack = 0x025E5E5E;
constexpr uint32_t kBlank = CG_STATE_VISIBLE | CG_STATE_MASKED_TEXT;
constexpr int kBandHeight = 79;  // the three band rows: 24 + 24 + 30, from y 1

// The kind of a status for the difference: 0 valid, 6 over, 7 under, 1 anything else.
int StatusKind(int status) { return status == 0 || status == 6 || status == 7 ? status : 1; }

bool HasData(const CGDataDoc* doc) {
  if (!doc || doc->GetDataCount() <= 0) return false;
  const CGGroupDataManager* groups = doc->GetGroupDataManager();
  const CGZRGroupData* group = groups ? groups->GetCurrentGroup() : nullptr;
  return group && group->HasChannels();
}

// Any element other than the A field counts as B, so this handler fits only the two number fields.
void OnNumberChanged(CGPrimitive* element, int, void* data) {
  auto* table = *static_cast<CGCursorCtrl**>(data);
  int64_t value = 0;
  element->GetValue(&value);
  table->MoveCursor(element->GetId() == kCursorNumberAId ? 0 : 1, value);
}

}  // namespace

// The status of B minus A. A value over range in B makes the difference over (6), but in A, which
// is subtracted, it makes it under (7). With A under and B over, both push upwards and the result
// is 6. When both are out on the same side, as in (6, 6), the sense is unknown and the result is
// 11.
int CursorDifferenceStatus(int statusA, int statusB) {
  const int a = StatusKind(statusA);
  const int b = StatusKind(statusB);
  if (a == 0 && b == 0) return 0;
  if (a == 0) return b == 6 ? 6 : b == 7 ? 7 : 11;  // B out of range, A valid: B's sense
  if (b == 0) return a == 6 ? 7 : a == 7 ? 6 : 11;  // A out of range, B valid: the opposite
  if (b == 6 && a == 7) return 6;
  if (b == 7 && a == 6) return 7;
  return 11;
}

// 93784 seconds and 5 milliseconds are 1 day and 7384 seconds, which gives "1 02:03:04.005"; below
// one day the day number is left out. Seconds must not be negative and milliseconds must lie in 0
// to 999, as sign and carry are not handled here.
CString FormatCursorDuration(int64_t seconds, int milliseconds) {
  const int64_t days = seconds / 86400;
  const int64_t rest = seconds % 86400;
  const int h = static_cast<int>(rest / 3600);
  const int m = static_cast<int>(rest / 60 % 60);
  const int s = static_cast<int>(rest % 60);
  const std::u16string span = days == 0 ? FormatWide(u"%02d:%02d:%02d", h, m, s)
                                        : FormatWide(u"%I64d %02d:%02d:%02d", static_cast<long long>(days), h, m, s);
  return CString(FormatWide(u"%s.%03d", span.c_str(), milliseconds));
}

CGCursorCtrl::CGCursorCtrl(CGCore* parent, int fontSize)
    : CGSkGroup(parent, kCursorCtrlId, CG_STATE_ACTIVE, 0, 0, 0, 0, 0, 1, kBack), fontSize_(fontSize) {}

void CGCursorCtrl::Build(int sheetHeight) {
  if (sheet_) return;
  const int fs = fontSize_;
  // The band: titles, data numbers, times; caption column, A, B, difference.
  band_ = BuildCursorBand(this, fs,
                          {0, 1033, 1034, 1035, 1036, kCursorNumberAId, kCursorNumberBId, kCursorNumberDiffId,
                           kCursorTimeCaptionId, kCursorTimeAId, kCursorTimeBId},
                          {kBlank, kBlank, CG_STATE_ACTIVE, CG_STATE_ACTIVE});
  CGCursorCtrl* self = this;
  band_.numberA->AddEventHandler(CG_EVENT_VALUE_CHANGED, OnNumberChanged, sizeof self, &self);
  band_.numberB->AddEventHandler(CG_EVENT_VALUE_CHANGED, OnNumberChanged, sizeof self, &self);

  columns_ = BuildCursorSheet(this, fs, sheetHeight,
                              {kCursorSheetId, kCursorValueAId, kCursorValueBId, kCursorValueDiffId}, sheet_);
}

CGIntDigital* CGCursorCtrl::GetNumberField(int which) const {
  return CursorNumberField(band_, which);
}

void CGCursorCtrl::OnNotify(int code, void* data) {
  CGCommonDoc* top = GetDataDocApplication().FindTopDataDoc();
  // Only a notification of the top document changes doc_. One from another document still runs the
  // switch below, but with the document already held.
  if (static_cast<CGCommonDoc*>(data) == top) doc_ = CGCast<CGDataDoc>(static_cast<CGCore*>(top));
  switch (code) {
    case 2: case 4: case 5: case 6: case 7: case 10: case 11: case 16: case 293: case 297:
      Rebuild(doc_);
      return;
    case 8:
    case 9:
      UpdateCursors(doc_);
      return;
    case 280:
      UpdateTimes(doc_);
      return;
    default:
      CGSkGroup::OnNotify(code, doc_);
  }
}

void CGCursorCtrl::Rebuild(CGDataDoc* doc) {
  if (!sheet_) return;
  if (!doc) {
    sheet_->SetRowCount(0);
    sheet_->LayoutAll();
    UpdateCursors(doc);
    return;
  }
  const uint32_t kind = doc->GetFileKindCode();
  // Settled before the rest because the row count, the row labels and UpdateValues all depend on
  // it.
  minMax_ = (kind & 2u) != 0;
  SetCursorColumnsMinMax(columns_, minMax_);
  const CGGroupDataManager* groups = doc->GetGroupDataManager();
  const CGZRGroupData* group = groups ? groups->GetCurrentGroup() : nullptr;
  const int n = CountCursorChannels(group);
  // Six assigned channels take 6 rows, or 12 with min/max data. When neither bit is set the row
  // count stays as it was.
  if (kind & 3u) sheet_->SetRowCount(minMax_ ? 2 * n : n);
  sheet_->LayoutAll();
  const CDisplayParamManager& params = doc->GetDisplayParams();
  const int mode = params.GetYAxisParam().GetChannelNameMode();
  columns_.channelLine->SetText(CursorChannelTitle(mode));
  const uint32_t base = params.GetTimeAxisParam().GetTimeBase();
  if (base == 0x1000) band_.timeCaption->SetText(LoadLangString(2422));
  if (base == 0x2000) band_.timeCaption->SetText(LoadLangString(2423));
  TIME_ZONE_INFORMATION zone{};
  doc->GetTimeZoneInformation(zone);
  SetCursorTimeZone(band_, zone);
  columns_.valueA->SetLabelSwitch(params.GetTwoValueMode());
  columns_.valueB->SetLabelSwitch(params.GetTwoValueMode());
  LabelCursorRows(columns_, group, mode, minMax_, INT64_MAX);
  // The range comes from the data count and is set before UpdateCursors puts values into the
  // fields.
  SetCursorNumberRange(band_, doc->GetDataCount());
  UpdateCursors(doc);
}

void CGCursorCtrl::UpdateCursors(CGDataDoc* doc) {
  if (!sheet_) return;
  // All three fields are blanked first, so each condition that fails below leaves its field blank.
  // B is shown only when A is set too.
  band_.numberA->SetState(kBlank);
  band_.numberB->SetState(kBlank);
  band_.numberDiff->SetState(kBlank);
  if (HasData(doc)) {
    const SCursorParam& c = doc->GetDisplayParams().GetCursorParam();
    const int64_t a = c.GetCursorA();
    const int64_t b = c.GetCursorB();
    if (a != -1) {
      band_.numberA->SetValue(a);
      band_.numberA->SetState(CG_STATE_ACTIVE);
      if (b != -1) {
        band_.numberB->SetValue(b);
        band_.numberB->SetState(CG_STATE_ACTIVE);
        // With A = 100 and B = 250 this is 150; it is negative when B lies before A. The field has
        // no change handler and is made visible, not active.
        band_.numberDiff->SetValue(b - a);
        band_.numberDiff->SetState(CG_STATE_VISIBLE);
      }
    }
  }
  UpdateTimes(doc);
  UpdateValues(doc);
}

void CGCursorCtrl::UpdateTimes(CGDataDoc* doc) {
  if (!sheet_) return;
  band_.timeA->SetText(CString());
  band_.timeB->SetText(CString());
  band_.timeDiff->SetText(CString());
  if (!HasData(doc)) return;
  const SCursorParam& c = doc->GetDisplayParams().GetCursorParam();
  const int64_t a = c.GetCursorA();
  const int64_t b = c.GetCursorB();
  if (a < 0) return;
  // The same time base for which Rebuild loads caption 2423; both time labels then show a span.
  const bool relative = doc->GetDisplayParams().GetTimeAxisParam().GetTimeBase() == 0x2000;
  auto set = [&](CGTimeLabelManager* m, int64_t n) {
    SetCursorTime(doc, m, n);
    m->ShowSpan(relative ? 1 : 0);
  };
  set(band_.timeA, a);
  if (b < 0) return;
  set(band_.timeB, b);
  band_.timeDiff->SetText(CursorSpanText(doc, a, b));
}

void CGCursorCtrl::UpdateValues(CGDataDoc* doc) {
  if (!sheet_ || !doc) return;
  const CDisplayParamManager& params = doc->GetDisplayParams();
  const int64_t a = params.GetCursorParam().GetCursorA();
  const int64_t b = params.GetCursorParam().GetCursorB();
  const int showAlarm = params.GetShowAlarm();
  const CGGroupDataManager* groups = doc->GetGroupDataManager();
  const CGZRGroupData* group = groups ? groups->GetCurrentGroup() : nullptr;
  int64_t r = 0;
  for (int place = 0; group && place < kCursorChannelPlaces; ++place) {
    const CGKtChannelSetting* s = group->GetChannelSetting(place);
    if (!IsCursorChannelAssigned(s)) continue;
    // r is the next free row. Unassigned places are skipped without using one, so with single rows
    // the channels at places 0 and 3 land in rows 0 and 1. The order must match the labels set by
    // LabelCursorRows.
    r += FillCursorChannelValues(columns_, s, a, b, minMax_, r, false);
  }
  columns_.valueA->SetShowAlarmMarks(showAlarm);
  columns_.valueB->SetShowAlarmMarks(showAlarm);
}

void CGCursorCtrl::MoveCursor(int which, int64_t dataNumber) {
  if (!doc_ || doc_->GetDataCount() <= 0) return;
  // A number past the data (or before it) lands on the last (or first) data number.
  dataNumber = std::clamp<int64_t>(dataNumber, 0, doc_->GetDataCount() - 1);
  SCursorParam& c = doc_->GetDisplayParams().GetCursorParam();
  if (which == 0) {
    c.SetCursorA(dataNumber);
  } else {
    c.SetCursorB(dataNumber);
  }
  doc_->SetModifiedFlag(true);
  const CGGroupDataManager* groups = doc_->GetGroupDataManager();
  const CGZRGroupData* group = groups ? groups->GetCurrentGroup() : nullptr;
  // Sent after the cursor is stored, so that a refresh reads the new position. A group without
  // channels gets no notification, though the cursor has moved.
  if (group && group->HasChannels()) doc_->Notify(which == 0 ? 8 : 9, doc_);
}

// ---- Copy

void CGCursorCtrl::BuildCopyText(CString& text) const {
  const CString tab(kCellSeparator);
  const CString br(kLineBreak);
  // The leading tab leaves the first cell empty, above the caption column. sheet_ must exist here,
  // which CopyToClipboard checks.
  text = tab + LoadLangString(2621) + tab + LoadLangString(2622) + tab + LoadLangString(2623) + br;
  AppendCursorCopyText(text, band_, columns_, sheet_->GetRowCount(), minMax_, true);
}

void CGCursorCtrl::CopyToClipboard() {
  if (!sheet_) return;
  CopyTextToClipboard([this](CString& text) {
    BuildCopyText(text);
    return true;
  });
}

// ---- Sizes

void CGCursorCtrl::Layout() {
  // The group takes its size from the sheet, down to the sheet's bottom edge, before the base
  // class lays out.
  if (sheet_) SetSize(sheet_->GetWidth(), sheet_->Rect().bottom);
  CGSkGroup::Layout();
}

void CGCursorCtrl::GetPrintSize(int64_t& width, int64_t& height) const {
  const int k = CGGetPrintScale();
  width = GetWidth() * k;
  height = 0;
  if (!doc_ || !sheet_ || !(doc_->GetFileKindCode() & 3u)) return;
  // The rows the sheet prints: one (two with min/max data) for every assigned channel, also one
  // the graph does not show, so that what prints below the table starts under its last row.
  const int64_t rows = std::max<int64_t>(sheet_->GetRowCount(), 0);
  // With 12 rows of 16 and a scale of 4 this is (79 + 20 + 192) * 4 = 1164. The early return above
  // leaves the height 0 but the width set.
  height = (kBandHeight + 20 + rows * sheet_->GetRowHeight()) * k;
}

}  // namespace ost

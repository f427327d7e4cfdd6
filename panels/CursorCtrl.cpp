#include "panels/CursorCtrl.h"

#include <algorithm>

#include "foundation/lang/LangStrings.h"
#include "graph/overlays/UtcTimeLabel.h"
#include "model/data/ChannelSettings.h"
#include "model/document/DataDoc.h"
#include "model/document/DocumentPorts.h"
#include "model/document/Groups.h"
#include "model/transfer/ClipboardText.h"
#include "platform/WideFormat.h"
#include "ui/framework/Root.h"
#include "ui/skin/Entries.h"
#include "ui/skin/Labels.h"
#include "ui/skin/ScrollBars.h"
#include "ui/skin/SkinColumnHeader.h"
#include "ui/skin/SkinLines.h"
#include "ui/skin/SkinSheet.h"

namespace ost {
namespace {

constexpr COLORREF kBack = 0x025E5E5E;
constexpr int kPlaces = 50;
constexpr int kSheetRows = 100;
constexpr uint32_t kBlank = CG_STATE_VISIBLE | CG_STATE_MASKED_TEXT;
constexpr uint32_t kBlankEditable = CG_STATE_ACTIVE | CG_STATE_MASKED_TEXT;
constexpr int kBandHeight = 79;  // the three band rows: 24 + 24 + 30, from y 1

bool Assigned(const CGKtChannelSetting* s) { return s && s->IsBound(); }

CString ChannelTitle(int mode) {
  switch (mode) {
    case 0:
      return LoadLangString(2404);
    case 1:
      return LoadLangString(2532);
    case 2:
      return LoadLangString(2533);
    default:
      return CString();
  }
}

// The kind of a status for the difference: 0 valid, 6 over, 7 under, 1 anything else.
int StatusKind(int status) { return status == 0 || status == 6 || status == 7 ? status : 1; }

bool HasData(const CGDataDoc* doc) {
  if (!doc || doc->GetDataCount() <= 0) return false;
  const CGGroupDataManager* groups = doc->GetGroupDataManager();
  const CGZRGroupData* group = groups ? groups->GetCurrentGroup() : nullptr;
  return group && group->HasChannels();
}

void OnNumberChanged(CGPrimitive* element, int, void* data) {
  auto* table = *static_cast<CGCursorCtrl**>(data);
  int64_t value = 0;
  element->GetValue(&value);
  table->MoveCursor(element->GetId() == kCursorNumberAId ? 0 : 1, value);
}

}  // namespace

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
  new CGSkButtonLabel(this, 0, CG_STATE_ACTIVE, 1, 1, 216, 24, fs, u"");
  new CGSkButtonLabel(this, 1033, CG_STATE_ACTIVE, 217, 1, 96, 24, fs, LoadLangString(2621).c_str());
  new CGSkButtonLabel(this, 1034, CG_STATE_ACTIVE, 313, 1, 96, 24, fs, LoadLangString(2622).c_str());
  new CGSkButtonLabel(this, 1035, CG_STATE_ACTIVE, 409, 1, 112, 24, fs, LoadLangString(2623).c_str());
  new CGSkButtonLabel(this, 1036, CG_STATE_ACTIVE, 1, 25, 216, 24, fs, LoadLangString(2604).c_str());
  numberA_ = new CGSkDigitalVolume(this, kCursorNumberAId, kBlank, 217, 25, 96, 24);
  numberB_ = new CGSkDigitalVolume(this, kCursorNumberBId, kBlank, 313, 25, 96, 24);
  numberDiff_ = new CGSkIntDigital(this, kCursorNumberDiffId, kBlank, 409, 25, 112, 24, 0, fs);
  timeCaption_ =
      new CGSkButtonLabel(this, kCursorTimeCaptionId, CG_STATE_ACTIVE, 1, 49, 216, 30, fs, LoadLangString(2422).c_str());
  for (CGTimeLabelManager** manager : {&timeA_, &timeB_}) {
    const bool a = manager == &timeA_;
    *manager = new CGTimeLabelManager(this, a ? kCursorTimeAId : kCursorTimeBId, CG_STATE_ACTIVE, a ? 217 : 313, 49, 96, 30);
    new CGSkUtcTimeLabel(*manager, 0, CG_STATE_ACTIVE, 0, 0, 96, 30, 3);
    new CGSkSpanLabel(*manager, 0, 0, 0, 0, 96, 30, 3);
  }
  timeDiff_ = new CGSkSpanLabel(this, 0, CG_STATE_ACTIVE, 409, 49, 112, 30, 3);
  CGCursorCtrl* self = this;
  numberA_->AddEventHandler(CG_EVENT_VALUE_CHANGED, OnNumberChanged, sizeof self, &self);
  numberB_->AddEventHandler(CG_EVENT_VALUE_CHANGED, OnNumberChanged, sizeof self, &self);

  sheet_ = new CGSkDynSheet(this, kCursorSheetId, CG_STATE_ACTIVE, 0, 80, 521, sheetHeight, 1, 16, kSheetRows, fs + 4);
  auto* screen = new CGSkSheetScreen(sheet_, 0, CG_STATE_ACTIVE);
  new CGSkVScrollBar(sheet_, 0, 0, 0, 0, 0, 0, 16);
  new CGSkSColumn(sheet_, 0, CG_STATE_ACTIVE, 20);
  channelLine_ = new CGSkSMinMaxChannelLine(sheet_, 0, CG_STATE_ACTIVE, 0, 216, 1, fs, LoadLangString(2404).c_str());
  valueA_ = new CGCursorAlarmValues(screen, kCursorValueAId, CG_STATE_ACTIVE, 1, 96, 1, fs, LoadLangString(2608).c_str(), 1);
  valueB_ = new CGCursorAlarmValues(screen, kCursorValueBId, CG_STATE_ACTIVE, 1, 96, 1, fs, LoadLangString(2609).c_str(), 1);
  valueDiff_ = new CGSkSCursorDigitals(screen, kCursorValueDiffId, CG_STATE_ACTIVE, 1, 96, 1, fs, LoadLangString(2610).c_str());
  for (CGSDigitals* c : {static_cast<CGSDigitals*>(valueA_), static_cast<CGSDigitals*>(valueB_),
                         static_cast<CGSDigitals*>(valueDiff_)})
    c->SetAllStatuses(3);
}

CGIntDigital* CGCursorCtrl::GetNumberField(int which) const {
  switch (which) {
    case 0:
      return numberA_;
    case 1:
      return numberB_;
    default:
      return numberDiff_;
  }
}

void CGCursorCtrl::OnNotify(int code, void* data) {
  CGCommonDoc* top = GetDataDocApplication().FindTopDataDoc();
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
  minMax_ = (kind & 2u) != 0;
  const int single = minMax_ ? 0 : 1;
  channelLine_->SetSingleRow(single);
  valueA_->SetSingleRow(single);
  valueB_->SetSingleRow(single);
  valueDiff_->SetSingleRow(single);
  const CGGroupDataManager* groups = doc->GetGroupDataManager();
  const CGZRGroupData* group = groups ? groups->GetCurrentGroup() : nullptr;
  int n = 0;
  for (int place = 0; group && place < kPlaces; ++place) n += Assigned(group->GetChannelSetting(place));
  if (kind & 3u) sheet_->SetRowCount(minMax_ ? 2 * n : n);
  sheet_->LayoutAll();
  const CDisplayParamManager& params = doc->GetDisplayParams();
  const int mode = params.GetYAxisParam().GetChannelNameMode();
  channelLine_->SetText(ChannelTitle(mode));
  const uint32_t base = params.GetTimeAxisParam().GetTimeBase();
  if (base == 0x1000) timeCaption_->SetText(LoadLangString(2422));
  if (base == 0x2000) timeCaption_->SetText(LoadLangString(2423));
  TIME_ZONE_INFORMATION zone{};
  doc->GetTimeZoneInformation(zone);
  for (CGTimeLabelManager* m : {timeA_, timeB_}) {
    if (auto* face = CGCast<CGSkUtcTimeLabel>(m->FindChildByClass(&CGSkUtcTimeLabel::kClassDesc))) face->SetTimeZone(zone);
  }
  valueA_->SetLabelSwitch(params.GetTwoValueMode());
  valueB_->SetLabelSwitch(params.GetTwoValueMode());
  int64_t row = 0;
  for (int place = 0; group && place < kPlaces; ++place) {
    const CGKtChannelSetting* s = group->GetChannelSetting(place);
    if (!Assigned(s)) continue;
    CString label;
    CString unit;
    s->GetLabel(mode, &label);
    s->GetUnit(&unit);
    const CString bracketed = unit.IsEmpty() ? CString() : CString(u"[") + unit + CString(u"]");
    const int rows = minMax_ ? 2 : 1;
    for (int k = 0; k < rows; ++k) {
      channelLine_->SetRowColor(row + k, s->GetColor());
      channelLine_->SetRowText(row + k, minMax_ ? label : label + bracketed);
      if (minMax_) channelLine_->SetRowSecondText(row + k, bracketed);
      for (CGSDigitals* c : {static_cast<CGSDigitals*>(valueA_), static_cast<CGSDigitals*>(valueB_),
                             static_cast<CGSDigitals*>(valueDiff_)}) {
        c->SetRowDecimals(row + k, s->GetDecimals());
        c->SetRowExpFormat(row + k, 0);
      }
    }
    row += rows;
  }
  const int64_t last = std::max<int64_t>(doc->GetDataCount() - 1, 0);
  numberA_->SetRange(0, static_cast<int>(std::min<int64_t>(last, INT32_MAX)));
  numberB_->SetRange(0, static_cast<int>(std::min<int64_t>(last, INT32_MAX)));
  UpdateCursors(doc);
}

void CGCursorCtrl::UpdateCursors(CGDataDoc* doc) {
  if (!sheet_) return;
  numberA_->SetState(kBlank);
  numberB_->SetState(kBlank);
  numberDiff_->SetState(kBlank);
  if (HasData(doc)) {
    const SCursorParam& c = doc->GetDisplayParams().GetCursorParam();
    const int64_t a = c.GetCursorA();
    const int64_t b = c.GetCursorB();
    if (a != -1) {
      numberA_->SetValue(a);
      numberA_->SetState(CG_STATE_ACTIVE);
      if (b != -1) {
        numberB_->SetValue(b);
        numberB_->SetState(CG_STATE_ACTIVE);
        numberDiff_->SetValue(b - a);
        numberDiff_->SetState(CG_STATE_VISIBLE);
      }
    }
  }
  UpdateTimes(doc);
  UpdateValues(doc);
}

void CGCursorCtrl::UpdateTimes(CGDataDoc* doc) {
  if (!sheet_) return;
  timeA_->SetText(CString());
  timeB_->SetText(CString());
  timeDiff_->SetText(CString());
  if (!HasData(doc)) return;
  const SCursorParam& c = doc->GetDisplayParams().GetCursorParam();
  const int64_t a = c.GetCursorA();
  const int64_t b = c.GetCursorB();
  if (a < 0) return;
  const bool relative = doc->GetDisplayParams().GetTimeAxisParam().GetTimeBase() == 0x2000;
  auto set = [&](CGTimeLabelManager* m, int64_t n) {
    int64_t seconds = 0;
    int ms = 0;
    doc->GetTimeOfDataNoParts(n, seconds, ms);
    int64_t elapsed = 0;
    int elapsedMs = 0;
    doc->GetCountDuration(n, elapsed, elapsedMs);
    m->SetTimes(seconds, ms, elapsed, elapsedMs);
    m->ShowSpan(relative ? 1 : 0);
  };
  set(timeA_, a);
  if (b < 0) return;
  set(timeB_, b);
  int64_t span = 0;
  int spanMs = 0;
  doc->GetDataNoSpanMs(a, b, span, spanMs);
  timeDiff_->SetText(FormatCursorDuration(span, spanMs));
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
  for (int place = 0; group && place < kPlaces; ++place) {
    const CGKtChannelSetting* s = group->GetChannelSetting(place);
    if (!Assigned(s)) continue;
    uint8_t alarmA = 0;
    uint8_t alarmB = 0;
    int alarmStatus = 0;
    s->GetAlarmAtIndex(a, alarmA, alarmStatus);
    s->GetAlarmAtIndex(b, alarmB, alarmStatus);
    auto fill = [&](int64_t row, double va, int sa, double vb, int sb) {
      valueA_->SetRowDouble(row, va);
      valueA_->SetRowStatus(row, sa);
      valueA_->SetRowAlarmBits(row, alarmA);
      valueB_->SetRowDouble(row, vb);
      valueB_->SetRowStatus(row, sb);
      valueB_->SetRowAlarmBits(row, alarmB);
      valueDiff_->SetRowDouble(row, vb - va);
      valueDiff_->SetRowStatus(row, CursorDifferenceStatus(sa, sb));
      CString zero;
      CString one;
      const bool labels = s->IsStepLine() != 0;
      if (labels) {
        s->GetState0Text(&zero);
        s->GetState1Text(&one);
      }
      for (CGCursorAlarmValues* c : {valueA_, valueB_}) {
        c->SetRowLabelFlag(row, labels ? 1 : 0);
        c->SetRowReference(row, 0, 0.0, zero);
        c->SetRowReference(row, 1, 1.0, one);
      }
    };
    double va = 0;
    double vb = 0;
    int sa = 3;
    int sb = 3;
    if (minMax_) {
      s->GetMaxAtIndex(a, va, sa);
      s->GetMaxAtIndex(b, vb, sb);
      fill(r, va, sa, vb, sb);
      va = vb = 0;
      sa = sb = 3;
      s->GetMinAtIndex(a, va, sa);
      s->GetMinAtIndex(b, vb, sb);
      fill(r + 1, va, sa, vb, sb);
      r += 2;
    } else {
      s->GetValueAtIndex(a, va, sa);
      s->GetValueAtIndex(b, vb, sb);
      fill(r, va, sa, vb, sb);
      r += 1;
    }
  }
  valueA_->SetShowAlarmMarks(showAlarm);
  valueB_->SetShowAlarmMarks(showAlarm);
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
  if (group && group->HasChannels()) doc_->Notify(which == 0 ? 8 : 9, doc_);
}

// ---- Copy

CString CGCursorCtrl::FieldText(const CGPrimitive* field) {
  if (field->GetState() & CG_STATE_MASKED_TEXT) return CString();
  int64_t value = 0;
  field->GetValue(&value);
  return CString(FormatWide(u"%I64d", static_cast<long long>(value)));
}

CString CGCursorCtrl::TimeText(int which) const {
  CGTimeLabelManager* m = which ? timeB_ : timeA_;
  CString text;
  auto* absolute = CGCast<CGPrimitive>(m->FindChildByClass(&CGSkUtcTimeLabel::kClassDesc));
  auto* span = CGCast<CGPrimitive>(m->FindChildByClass(&CGSkSpanLabel::kClassDesc));
  const bool absoluteShown = absolute && absolute->GetState() != 0;
  const CGPrimitive* face = absoluteShown ? absolute : span;
  if (face) face->GetText(&text);
  if (absoluteShown && text.GetLength() > 10) {
    std::u16string s = text.str();
    s[10] = u' ';
    text = CString(s);
  }
  return text;
}

void CGCursorCtrl::BuildCopyText(CString& text) const {
  const CString tab(kCellSeparator);
  const CString br(kLineBreak);
  CString caption;
  timeCaption_->GetText(&caption);
  CString diffTime;
  timeDiff_->GetText(&diffTime);
  CString title;
  channelLine_->GetText(&title);
  text = tab + LoadLangString(2621) + tab + LoadLangString(2622) + tab + LoadLangString(2623) + br;
  text += LoadLangString(2604) + tab + FieldText(numberA_) + tab + FieldText(numberB_) + tab + FieldText(numberDiff_) + br;
  text += caption + tab + TimeText(0) + tab + TimeText(1) + tab + diffTime + br;
  text += title + tab + (minMax_ ? tab : CString()) + LoadLangString(2608) + tab + LoadLangString(2609) + tab +
          LoadLangString(2610) + br;
  for (int64_t row = 0; row < sheet_->GetRowCount(); ++row) {
    CString cell;
    channelLine_->GetRowText(row, &cell);
    text += cell;
    if (minMax_) text += channelLine_->GetRowSecondText(row) + tab + LoadLangString(row % 2 == 0 ? 1522 : 1521);
    for (const CGSDigitals* c : {static_cast<const CGSDigitals*>(valueA_), static_cast<const CGSDigitals*>(valueB_),
                                 static_cast<const CGSDigitals*>(valueDiff_)}) {
      cell = CString();
      c->GetRowValueText(row, &cell);
      text += tab + cell;
    }
    text += br;
  }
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
  height = (kBandHeight + 20 + rows * sheet_->GetRowHeight()) * k;
}

}  // namespace ost

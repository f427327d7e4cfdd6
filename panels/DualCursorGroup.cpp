#include "panels/DualCursorGroup.h"

#include <algorithm>

#include "foundation/lang/LangStrings.h"
#include "graph/overlays/UtcTimeLabel.h"
#include "model/data/ChannelSettings.h"
#include "model/document/DataDoc.h"
#include "model/document/Groups.h"
#include "model/transfer/ClipboardText.h"
#include "platform/WideFormat.h"
#include "superimposed/DualDoc.h"
#include "superimposed/DualGraphRoot.h"
#include "ui/framework/FontSizeType.h"
#include "ui/framework/FrameworkText.h"
#include "ui/framework/Root.h"
#include "ui/framework/UiFonts.h"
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
constexpr int kSheetTop = 80;
constexpr int kTitleHeight = 20;
// Number fields: A and B blank (shown, not editable), the difference blank and enabled.
constexpr uint32_t kNumberBlank = CG_STATE_VISIBLE | CG_STATE_MASKED_TEXT;
constexpr uint32_t kDifferenceBlank = CG_STATE_ACTIVE | CG_STATE_MASKED_TEXT;
constexpr unsigned kWaveformText = 3882;

bool Assigned(const CGKtChannelSetting* s) { return s && s->IsBound(); }

int Scale() { return CGFontSizeType::IsNormal() ? 1 : 2; }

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

CString TimeCaption(uint32_t base) {
  if (base == 0x1000) return LoadLangString(2422);
  if (base == 0x2000) return LoadLangString(2423);
  return CString();
}

CString FieldText(const CGPrimitive* field) {
  if (field->GetState() & CG_STATE_MASKED_TEXT) return CString();
  int64_t value = 0;
  field->GetValue(&value);
  return CString(FormatWide(u"%I64d", static_cast<long long>(value)));
}

void OnNumberChanged(CGPrimitive* element, int, void* data) {
  auto* group = *static_cast<CGCursorInfoGroup**>(data);
  int64_t value = 0;
  element->GetValue(&value);
  group->MoveCursor(element == group->GetNumberField(0) ? 0 : 1, value);
}

}  // namespace

CGDualGraphRoot* FindDualGraphRoot(const CGDualDoc* document) {
  if (!document) return nullptr;
  return dynamic_cast<CGDualGraphRoot*>(document->GetRoot());
}

// ---- CGCursorInfoGroup

CGCursorInfoGroup::CGCursorInfoGroup(CGCore* parent, int fontSize)
    : CGSkGroup(parent, 0, CG_STATE_ACTIVE, 0, 0, 0, 0, 0, 1, kBack), fontSize_(fontSize) {}

void CGCursorInfoGroup::Build(int source) {
  if (sheet_) return;
  sourceIndex_ = source == 1 ? 1 : 0;
  const int fs = fontSize_;
  title_ = new CGSkButtonLabel(this, Id(kDualInfoTitleId), CG_STATE_ACTIVE, 1, 1, 216, 24, fs, u"");
  SetTitle(sourceIndex_);
  headA_ = new CGSkButtonLabel(this, Id(kDualInfoCursorAId), CG_STATE_ACTIVE, 217, 1, 96, 24, fs,
                               LoadLangString(2621).c_str());
  headB_ = new CGSkButtonLabel(this, Id(kDualInfoCursorBId), CG_STATE_ACTIVE, 313, 1, 96, 24, fs,
                               LoadLangString(2622).c_str());
  headDiff_ = new CGSkButtonLabel(this, Id(kDualInfoDifferenceId), CG_STATE_ACTIVE, 409, 1, 112, 24, fs,
                                  LoadLangString(2623).c_str());
  numberCaption_ = new CGSkButtonLabel(this, Id(kDualInfoNumberCaptionId), CG_STATE_ACTIVE, 1, 25, 216, 24, fs,
                                       LoadLangString(2604).c_str());
  numberA_ = new CGSkDigitalVolume(this, 0, kNumberBlank, 217, 25, 96, 24);
  numberB_ = new CGSkDigitalVolume(this, 0, kNumberBlank, 313, 25, 96, 24);
  numberDiff_ = new CGSkIntDigital(this, 0, kDifferenceBlank, 409, 25, 112, 24, 0, fs);
  timeCaption_ = new CGSkButtonLabel(this, Id(kDualInfoTimeCaptionId), CG_STATE_ACTIVE, 1, 49, 216, 30, fs,
                                     LoadLangString(2422).c_str());
  for (CGTimeLabelManager** manager : {&timeA_, &timeB_}) {
    const bool a = manager == &timeA_;
    *manager = new CGTimeLabelManager(this, 0, kNumberBlank, a ? 217 : 313, 49, 96, 30);
    new CGSkUtcTimeLabel(*manager, 0, CG_STATE_ACTIVE, 0, 0, 96, 30, 3);
    new CGSkSpanLabel(*manager, 0, 0, 0, 0, 96, 30, 3);
  }
  timeDiff_ = new CGSkSpanLabel(this, 0, kDifferenceBlank, 409, 49, 112, 30, 3);
  CGCursorInfoGroup* self = this;
  numberA_->AddEventHandler(CG_EVENT_VALUE_CHANGED, OnNumberChanged, sizeof self, &self);
  numberB_->AddEventHandler(CG_EVENT_VALUE_CHANGED, OnNumberChanged, sizeof self, &self);

  const int sheetHeight = 10 * fs + 62;
  sheet_ = new CGSkDynSheet(this, Id(kDualInfoSheetId), CG_STATE_ACTIVE, 0, kSheetTop, 521, sheetHeight, 1, 16,
                            kSheetRows, fs + 4);
  auto* screen = new CGSkSheetScreen(sheet_, 0, CG_STATE_ACTIVE);
  new CGSkVScrollBar(sheet_, 0, 0, 0, 0, 0, 0, 16);
  new CGSkSColumn(sheet_, 0, CG_STATE_ACTIVE, kTitleHeight);
  channelLine_ = new CGSkSMinMaxChannelLine(sheet_, 0, CG_STATE_ACTIVE, 0, 216, 1, fs, LoadLangString(2404).c_str());
  valueA_ = new CGCursorAlarmValues(screen, Id(kDualInfoValueAId), CG_STATE_ACTIVE, 1, 96, 1, fs,
                                    LoadLangString(2608).c_str(), 1);
  valueB_ = new CGCursorAlarmValues(screen, Id(kDualInfoValueBId), CG_STATE_ACTIVE, 1, 96, 1, fs,
                                    LoadLangString(2609).c_str(), 1);
  valueDiff_ = new CGSkSCursorDigitals(screen, Id(kDualInfoValueDiffId), CG_STATE_ACTIVE, 1, 96, 1, fs,
                                       LoadLangString(2610).c_str());
  for (CGSDigitals* c : {static_cast<CGSDigitals*>(valueA_), static_cast<CGSDigitals*>(valueB_),
                         static_cast<CGSDigitals*>(valueDiff_)})
    c->SetAllStatuses(3);
  sheet_->SetRowCount(0);
}

void CGCursorInfoGroup::SetTitle(int source) {
  if (!title_) return;
  CString text;
  if (!FormatLangString(&text, kWaveformText, source + 1)) text = CString(FormatWide(u"%d", source + 1));
  title_->SetText(text);
}

CGIntDigital* CGCursorInfoGroup::GetNumberField(int which) const {
  switch (which) {
    case 0:
      return numberA_;
    case 1:
      return numberB_;
    default:
      return numberDiff_;
  }
}

void CGCursorInfoGroup::SetSource(int source, CGDualDoc* document) {
  sourceIndex_ = source == 1 ? 1 : 0;
  document_ = document;
}

void CGCursorInfoGroup::GetSource(int& source, CGDualDoc*& document) const {
  source = sourceIndex_;
  document = document_;
}

const CGZRGroupData* CGCursorInfoGroup::GetSourceGroup(const CGDataDoc* doc) const {
  if (!doc || !document_) return nullptr;
  const CGGroupDataManager* groups = doc->GetGroupDataManager();
  return groups ? groups->GetGroup(document_->GetSourceGroup(sourceIndex_)) : nullptr;
}

CGDataDoc* CGCursorInfoGroup::SourceDoc() const { return document_ ? document_->GetSourceDoc(sourceIndex_) : nullptr; }

const CGZRGroupData* CGCursorInfoGroup::SourceGroup() const { return GetSourceGroup(SourceDoc()); }

// ---- Notifications

void CGCursorInfoGroup::Notify(int code, int source, CGDualDoc* document) {
  if (!sheet_) return;
  if (code == 295) {
    SetTitle(source);
    return;
  }
  document_ = document;
  sourceIndex_ = source == 1 ? 1 : 0;
  switch (code) {
    case 2: case 4: case 5: case 6: case 7: case 10: case 11: case 16: case 293: case 297:
      RefreshAll();
      return;
    case 8:
    case 9:
      RefreshCursors();
      return;
    case 280:
      FillCursorTimes(sourceIndex_, document_, false);
      return;
    default:
      CGSkGroup::OnNotify(code, document);
  }
}

void CGCursorInfoGroup::RefreshCursors() {
  FillCursorNumbers(sourceIndex_, document_, false);
  FillCursorTimes(sourceIndex_, document_, false);
  FillCursorValues(sourceIndex_, document_, false);
}

void CGCursorInfoGroup::SetupColumns(const CGDataDoc* doc, const CGZRGroupData* group) {
  const uint32_t kind = doc->GetFileKindCode();
  minMax_ = (kind & 2u) != 0;
  const int single = minMax_ ? 0 : 1;
  channelLine_->SetSingleRow(single);
  valueA_->SetSingleRow(single);
  valueB_->SetSingleRow(single);
  valueDiff_->SetSingleRow(single);
  if (!group) return;
  int n = 0;
  for (int place = 0; place < kPlaces; ++place) n += Assigned(group->GetChannelSetting(place));
  if (kind & 3u) sheet_->SetRowCount(minMax_ ? 2 * n : n);
  sheet_->LayoutAll();
}

void CGCursorInfoGroup::RefreshAll() {
  if (!sheet_) return;
  CGDataDoc* doc = SourceDoc();
  if (!doc) {
    sheet_->SetRowCount(0);
    sheet_->LayoutAll();
    RefreshCursors();
    sheet_->LayoutAll();
    return;
  }
  const CGZRGroupData* group = SourceGroup();
  SetupColumns(doc, group);
  const int mode = document_->GetChannelNameMode();
  channelLine_->SetText(ChannelTitle(mode));
  timeCaption_->SetText(TimeCaption(document_->GetTimeAxisParam().GetTimeBase()));
  TIME_ZONE_INFORMATION zone{};
  doc->GetTimeZoneInformation(zone);
  for (CGTimeLabelManager* m : {timeA_, timeB_}) {
    if (auto* face = CGCast<CGSkUtcTimeLabel>(m->FindChildByClass(&CGSkUtcTimeLabel::kClassDesc))) face->SetTimeZone(zone);
  }
  valueA_->SetLabelSwitch(document_->GetTwoValueMode());
  valueB_->SetLabelSwitch(document_->GetTwoValueMode());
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
    for (int k = 0; k < rows && row + k < kSheetRows; ++k) {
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
  RefreshCursors();
  sheet_->LayoutAll();
}

bool CGCursorInfoGroup::CanReadCursors(int source, CGDualDoc* document) const {
  CGDataDoc* doc = document ? document->GetSourceDoc(source) : nullptr;
  if (!doc || doc->GetDataCount() <= 0) return false;
  const CGGroupDataManager* groups = doc->GetGroupDataManager();
  const CGZRGroupData* group = groups ? groups->GetGroup(document->GetSourceGroup(source)) : nullptr;
  return group && group->HasChannels();
}

void CGCursorInfoGroup::CursorDataNos(int source, CGDualDoc* document, bool print, int64_t& na, int64_t& nb) const {
  na = nb = -1;
  if (const CGDualGraphRoot* graph = FindDualGraphRoot(document)) graph->GetCursorDataNos(source, print, na, nb);
}

void CGCursorInfoGroup::FillCursorNumbers(int source, CGDualDoc* document, bool print) {
  if (!sheet_) return;
  numberA_->SetState(kNumberBlank);
  numberB_->SetState(kNumberBlank);
  numberDiff_->SetState(kDifferenceBlank);
  if (!CanReadCursors(source, document)) return;
  int64_t na = -1, nb = -1;
  CursorDataNos(source, document, print, na, nb);
  if (na != -1) {
    numberA_->SetValue(na);
    numberA_->SetState(CG_STATE_ACTIVE);
  }
  if (nb != -1) {
    numberB_->SetValue(nb);
    numberB_->SetState(CG_STATE_ACTIVE);
  }
  if (na != -1 && nb != -1) {
    numberDiff_->SetValue(nb - na);
    numberDiff_->SetState(CG_STATE_ACTIVE);
  }
}

void CGCursorInfoGroup::FillCursorTimes(int source, CGDualDoc* document, bool print) {
  if (!sheet_) return;
  timeA_->SetText(CString());
  timeB_->SetText(CString());
  timeDiff_->SetText(CString());
  timeA_->SetState(kNumberBlank);
  timeB_->SetState(kNumberBlank);
  timeDiff_->SetState(kDifferenceBlank);
  if (!CanReadCursors(source, document)) return;
  CGDataDoc* doc = document->GetSourceDoc(source);
  int64_t na = -1, nb = -1;
  CursorDataNos(source, document, print, na, nb);
  const uint32_t base = document->GetTimeAxisParam().GetTimeBase();
  auto set = [&](CGTimeLabelManager* m, int64_t n) {
    m->SetState(CG_STATE_ACTIVE);
    int64_t seconds = 0;
    int ms = 0;
    doc->GetTimeOfDataNoParts(n, seconds, ms);
    int64_t elapsed = 0;
    int elapsedMs = 0;
    doc->GetCountDuration(n, elapsed, elapsedMs);
    m->SetTimes(seconds, ms, elapsed, elapsedMs);
    if (base == 0x1000) m->ShowSpan(0);
    if (base == 0x2000) m->ShowSpan(1);
  };
  if (na >= 0) set(timeA_, na);
  if (nb >= 0) set(timeB_, nb);
  if (na >= 0 && nb >= 0) {
    timeDiff_->SetState(CG_STATE_ACTIVE);
    int64_t span = 0;
    int spanMs = 0;
    doc->GetDataNoSpanMs(na, nb, span, spanMs);
    timeDiff_->SetText(FormatCursorDuration(span, spanMs));
  }
}

void CGCursorInfoGroup::FillCursorValues(int source, CGDualDoc* document, bool print) {
  if (!sheet_ || !document) return;
  CGDataDoc* doc = document->GetSourceDoc(source);
  const CGGroupDataManager* groups = doc ? doc->GetGroupDataManager() : nullptr;
  const CGZRGroupData* group = groups ? groups->GetGroup(document->GetSourceGroup(source)) : nullptr;
  if (!group) return;
  int64_t a = -1, b = -1;
  CursorDataNos(source, document, print, a, b);
  const int showAlarm = document->GetShowAlarm();
  int64_t r = 0;
  for (int place = 0; place < kPlaces && r < sheet_->GetRowCount(); ++place) {
    const CGKtChannelSetting* s = group->GetChannelSetting(place);
    if (!Assigned(s)) continue;
    uint8_t alarmA = 0;
    uint8_t alarmB = 0;
    int alarmStatus = 0;
    s->GetAlarmAtIndex(a, alarmA, alarmStatus);
    s->GetAlarmAtIndex(b, alarmB, alarmStatus);
    CString zero;
    CString one;
    s->GetState0Text(&zero);
    s->GetState1Text(&one);
    const int labelFlag = s->IsStepLine() ? 1 : 0;
    auto fill = [&](int64_t row, double va, int sa, double vb, int sb) {
      valueA_->SetRowDouble(row, va);
      valueA_->SetRowStatus(row, sa);
      valueA_->SetRowAlarmBits(row, alarmA);
      valueB_->SetRowDouble(row, vb);
      valueB_->SetRowStatus(row, sb);
      valueB_->SetRowAlarmBits(row, alarmB);
      valueDiff_->SetRowDouble(row, vb - va);
      valueDiff_->SetRowStatus(row, CursorDifferenceStatus(sa, sb));
      for (CGCursorAlarmValues* c : {valueA_, valueB_}) {
        c->SetRowLabelFlag(row, labelFlag);
        c->SetRowReference(row, 0, 0.0, zero);
        c->SetRowReference(row, 1, 1.0, one);
      }
    };
    // A data number of -1 reads as no sample (status 3, an empty cell).
    double va = 0, vb = 0;
    int sa = 3, sb = 3;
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

void CGCursorInfoGroup::MoveCursor(int which, int64_t dataNumber) {
  CGDualDoc* document = document_;
  CGDataDoc* doc = SourceDoc();
  // A source without data has no time to move to.
  if (!document || !doc || doc->GetDataCount() <= 0) return;
  dataNumber = std::clamp<int64_t>(dataNumber, 0, doc->GetDataCount() - 1);
  SPreciseTime t = doc->GetTimeOfDataNo(dataNumber);
  if (sourceIndex_ == 1 && document->GetSourceDoc(0)) {
    const CGDualGraphRoot* graph = FindDualGraphRoot(document);
    if (!graph) return;
    t = graph->ConvertSourceTime(1, 0, t);
  }
  if (which == 0) {
    document->SetCursorA(t);
  } else {
    document->SetCursorB(t);
  }
  document->SetModifiedFlag(true);
  if (document->HasSource(0) || document->HasSource(1)) document->Notify(which == 0 ? 8 : 9, document);
}

// ---- Copy

CString CGCursorInfoGroup::TimeText(int which) const {
  CGTimeLabelManager* m = which ? timeB_ : timeA_;
  CString text;
  auto* absolute = CGCast<CGPrimitive>(m->FindChildByClass(&CGSkUtcTimeLabel::kClassDesc));
  auto* span = CGCast<CGPrimitive>(m->FindChildByClass(&CGSkSpanLabel::kClassDesc));
  const CGPrimitive* face = absolute && absolute->GetState() != 0 ? absolute : span;
  if (face) face->GetText(&text);
  return text;
}

int64_t CGCursorInfoGroup::GetCopyText(int source, CString& out) const {
  if (!sheet_ || !document_ || !document_->GetSourceDoc(source)) return 0;
  const CString tab(kCellSeparator);
  const CString br(kLineBreak);
  CString text;
  if (source == 0) {
    text = tab + LoadLangString(2621) + tab + LoadLangString(2622) + tab + LoadLangString(2623) + br;
  } else {
    text = tab + tab + tab + br;
  }
  text += LoadLangString(2604) + tab + FieldText(numberA_) + tab + FieldText(numberB_) + tab + FieldText(numberDiff_) + br;
  CString caption;
  timeCaption_->GetText(&caption);
  CString diffTime;
  timeDiff_->GetText(&diffTime);
  text += caption + tab + TimeText(0) + tab + TimeText(1) + tab + diffTime + br;
  CString title;
  channelLine_->GetText(&title);
  text += title + tab + (minMax_ ? tab : CString()) + LoadLangString(2608) + tab + LoadLangString(2609) + tab +
          LoadLangString(2610) + br;
  const int64_t rows = minMax_ ? sheet_->GetRowCount() / 2 * 2 : sheet_->GetRowCount();
  for (int64_t row = 0; row < rows; ++row) {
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
  out += text;
  return text.GetLength();
}

// ---- Layout and print

int CGCursorInfoGroup::GridHeight() { return kSheetTop * Scale(); }

void CGCursorInfoGroup::ApplyFont() { ApplyUiFontToTree(this); }

void CGCursorInfoGroup::Layout() {
  if (sheet_) {
    const int k = Scale();
    struct SPlace {
      CGPrimitive* e;
      int x, y, w, h;
    };
    const SPlace grid[] = {{title_, 1, 1, 216, 24},         {headA_, 217, 1, 96, 24},    {headB_, 313, 1, 96, 24},
                           {headDiff_, 409, 1, 112, 24},    {numberCaption_, 1, 25, 216, 24},
                           {numberA_, 217, 25, 96, 24},     {numberB_, 313, 25, 96, 24}, {numberDiff_, 409, 25, 112, 24},
                           {timeCaption_, 1, 49, 216, 30},  {timeA_, 217, 49, 96, 30},   {timeB_, 313, 49, 96, 30},
                           {timeDiff_, 409, 49, 112, 30}};
    for (const SPlace& p : grid) {
      p.e->SetPosSize(p.x * k, p.y * k, p.w * k, p.h * k);
      p.e->SetFontSize(fontSize_);
    }
    for (CGTimeLabelManager* m : {timeA_, timeB_}) {
      for (CGCore* c = m->GetFirstChild(); c; c = c->GetNextSibling())
        if (auto* face = CGCast<CGPrimitive>(c)) face->SetPosSize(0, 0, 96 * k, 30 * k);
    }
    const int64_t sheetHeight = std::max<int64_t>(GetHeight() - (k == 1 ? 80 : 158), 0);
    sheet_->SetPosSize(0, kSheetTop * k, 521 * k, sheetHeight);
    sheet_->SetRowHeight(k == 1 ? fontSize_ + 4 : 2 * (fontSize_ + 4));
    if (auto* head = CGCast<CGPrimitive>(sheet_->FindChildByClass(&CGSkSColumn::kClassDesc)))
      head->SetHeight(kTitleHeight * k);
    channelLine_->SetWidth(216 * k);
    valueA_->SetWidth(96 * k);
    valueB_->SetWidth(96 * k);
    valueDiff_->SetWidth(96 * k);
  }
  CGSkGroup::Layout();
}

void CGCursorInfoGroup::GetPrintContentSize(int64_t& width, int64_t& height) const {
  width = height = 0;
  const CGDataDoc* doc = SourceDoc();
  if (!sheet_ || !doc) return;
  const int k = CGGetPrintScale();
  width = (headA_->GetWidth() + headB_->GetWidth() + headDiff_->GetWidth() + numberCaption_->GetWidth() / 2) * k;
  const uint32_t kind = doc->GetFileKindCode();
  const CGZRGroupData* group = SourceGroup();
  int64_t rows = 0;
  if (group && (kind & 2u)) {
    rows = 2 * int64_t{group->CountVisibleChannels()};
  } else if (group && (kind & 1u)) {
    rows = group->CountVisibleChannels();
  }
  const auto* head = CGCast<CGPrimitive>(sheet_->FindChildByClass(&CGSkSColumn::kClassDesc));
  const int64_t titleHeight = head ? head->GetHeight() : kTitleHeight;
  height = (numberA_->GetHeight() + timeA_->GetHeight() + title_->GetHeight() + titleHeight +
            rows * sheet_->GetRowHeight()) *
           k;
}

void CGCursorInfoGroup::ScalePrintLayout(int scale) {
  CGSkGroup::ScalePrintLayout(scale);
  if (!sheet_) return;
  int64_t cw = 0, ch = 0;
  GetPrintContentSize(cw, ch);
  const CGCore* parent = GetParent();
  const auto* up = CGCast<CGPrimitive>(const_cast<CGCore*>(parent));
  const int64_t height = up ? std::min(up->GetPrintHeight(), ch) : ch;
  CGRect64 own;
  GetPrintRect(&own);
  SetPrintPosSize(own.left, own.top, own.Width(), height);
  const int64_t k = std::max(scale, 1);
  const int64_t left = title_->GetWidth() * k / 2;
  const int64_t cols[3] = {headA_->GetWidth() * k, headB_->GetWidth() * k, headDiff_->GetWidth() * k};
  const int64_t rowsH[3] = {title_->GetHeight() * k, numberA_->GetHeight() * k, timeCaption_->GetHeight() * k};
  CGPrimitive* grid[3][4] = {{title_, headA_, headB_, headDiff_},
                             {numberCaption_, numberA_, numberB_, numberDiff_},
                             {timeCaption_, timeA_, timeB_, timeDiff_}};
  int64_t y = 0;
  for (int r = 0; r < 3; ++r) {
    int64_t x = 0;
    for (int c = 0; c < 4; ++c) {
      const int64_t w = c == 0 ? left : cols[c - 1];
      grid[r][c]->SetPrintPosSize(x, y, w, rowsH[r]);
      x += w;
    }
    y += rowsH[r];
  }
  for (CGTimeLabelManager* m : {timeA_, timeB_}) {
    CGRect64 rect;
    m->GetPrintRect(&rect);
    for (CGCore* c = m->GetFirstChild(); c; c = c->GetNextSibling())
      if (auto* face = CGCast<CGPrimitive>(c)) face->SetPrintPosSize(0, 0, rect.Width(), rect.Height());
  }
  sheet_->SetPrintPosSize(0, y, own.Width(), std::max<int64_t>(height - y, 0));
}

void CGCursorInfoGroup::ScalePrintLayoutAll(int scale) {
  CGSkGroup::ScalePrintLayoutAll(scale);
  if (!sheet_ || !(GetState() & CG_STATE_VISIBLE)) return;
  CGSheetScreen* screen = sheet_->GetScreen();
  if (!screen) return;
  const int64_t k = std::max(scale, 1);
  CGRect64 rect;
  sheet_->GetPrintRect(&rect);
  const int64_t pw = rect.Width();
  const int64_t ph = rect.Height();
  const auto* head = CGCast<CGPrimitive>(sheet_->FindChildByClass(&CGSkSColumn::kClassDesc));
  const int64_t th = head ? k * head->GetHeight() : 0;
  const int64_t rw = std::min(k * channelLine_->GetWidth() / 2, pw);
  channelLine_->SetPrintPosSize(0, th, rw, std::max<int64_t>(ph - th, 0));
  screen->SetPrintPosSize(rw, th, std::max<int64_t>(pw - rw, 0), std::max<int64_t>(ph - th, 0));
}

// ---- CGDualCursorGroup

CGDualCursorGroup::CGDualCursorGroup(CGCore* parent, int fontSize)
    : CGSkGroup(parent, 0, CG_STATE_ACTIVE, 0, 0, 0, 0, 0, 1, kBack), fontSize_(fontSize) {}

void CGDualCursorGroup::Build() {
  if (groups_[0]) return;
  for (int i = 0; i < 2; ++i) {
    groups_[i] = new CGCursorInfoGroup(this, fontSize_);
    groups_[i]->Build(i);
  }
}

CGCursorInfoGroup* CGDualCursorGroup::GetInfoGroup(int source) const {
  return source == 0 || source == 1 ? groups_[source] : nullptr;
}

void CGDualCursorGroup::SetPanelFontSize(int fontSize) {
  fontSize_ = fontSize;
  for (CGCursorInfoGroup* g : groups_)
    if (g) g->SetPanelFontSize(fontSize);
}

int CGDualCursorGroup::GetGroupHeight() {
  const int base = CGGetBaseFontSize();
  return CGFontSizeType::IsNormal() ? 2 * (5 * base + 31) + 80 : 4 * (5 * base + 31) + 160;
}

void CGDualCursorGroup::OnNotify(int code, void* data) {
  auto* document = CGCast<CGDualDoc>(static_cast<CGCore*>(data));
  for (int i = 0; i < 2; ++i)
    if (groups_[i]) groups_[i]->Notify(code, i, document);
}

void CGDualCursorGroup::Layout() {
  const int64_t h = (GetHeight() - 1) / 2;
  for (int i = 0; i < 2; ++i)
    if (groups_[i]) groups_[i]->SetPosSize(0, i * (h + 1), GetWidth(), std::max<int64_t>(h, 0));
  CGSkGroup::Layout();
}

void CGDualCursorGroup::GetPrintContentSizes(int64_t& w0, int64_t& h0, int64_t& w1, int64_t& h1) const {
  w0 = h0 = w1 = h1 = 0;
  if (groups_[0]) groups_[0]->GetPrintContentSize(w0, h0);
  if (groups_[1]) groups_[1]->GetPrintContentSize(w1, h1);
}

void CGDualCursorGroup::ScalePrintLayout(int scale) {
  CGSkGroup::ScalePrintLayout(scale);
  if (!groups_[0]) return;
  int64_t w0, h0, w1, h1;
  GetPrintContentSizes(w0, h0, w1, h1);
  groups_[0]->SetPrintPosSize(0, 0, w0, h0);
  if (GetPrintWidth() >= w0 + w1) {
    groups_[1]->SetPrintPosSize(w0, 0, w1, h1);
  } else {
    groups_[1]->SetPrintPosSize(0, h0, w1, h1);
  }
}

void CGDualCursorGroup::SetSheetPrintOption(int value) {
  for (CGCursorInfoGroup* g : groups_)
    if (g) g->GetSheet()->SetPrintRowInterval(value);
}

void CGDualCursorGroup::RefreshForPrint(bool print, CGDualDoc* document) {
  for (int i = 0; i < 2; ++i) {
    if (!groups_[i]) continue;
    groups_[i]->FillCursorNumbers(i, document, print);
    groups_[i]->FillCursorTimes(i, document, print);
    groups_[i]->FillCursorValues(i, document, print);
  }
}

void CGDualCursorGroup::BuildCopyText(CString& text) const {
  text = CString();
  for (int i = 0; i < 2; ++i)
    if (groups_[i]) groups_[i]->GetCopyText(i, text);
}

void CGDualCursorGroup::CopyToClipboard() {
  if (!groups_[0]) return;
  // The block is sized to the text, whatever the channels and their labels.
  CopyTextToClipboard([this](CString& text) {
    BuildCopyText(text);
    return true;
  });
}

}  // namespace ost

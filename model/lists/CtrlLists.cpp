#include "model/lists/CtrlLists.h"

#include <algorithm>
#include <iterator>

#include "foundation/lang/LangStrings.h"
#include "model/lists/ListTexts.h"
#include "resources/ResourceIds.h"
#include "ui/framework/FrameworkText.h"

namespace ost {
namespace {

// The control alarm types 0-25; the control actions name types 0-17 only.
constexpr unsigned kCtrlTypeIds[] = {
    IDS_ALARM_TYPE_OFF,     IDS_ALARM_TYPE_PVH,     IDS_ALARM_TYPE_PVL,     IDS_ALARM_TYPE_SPH,
    IDS_ALARM_TYPE_SPL,     IDS_ALARM_TYPE_DVH,     IDS_ALARM_TYPE_DVL,     IDS_ALARM_TYPE_DVO,
    IDS_ALARM_TYPE_DVI,     IDS_ALARM_TYPE_TSH,     IDS_ALARM_TYPE_TSL,     IDS_ALARM_TYPE_TSDH,
    IDS_ALARM_TYPE_TSDL,    IDS_ALARM_TYPE_TSDO,    IDS_ALARM_TYPE_TSDI,    IDS_ALARM_TYPE_OTH,
    IDS_ALARM_TYPE_OTL,     IDS_ALARM_TYPE_PVR,     IDS_ALARM_TYPE_PCTDH,   IDS_ALARM_TYPE_PCTDL,
    IDS_ALARM_TYPE_PCTDO,   IDS_ALARM_TYPE_PCTDI,   IDS_ALARM_TYPE_PCTTSDH, IDS_ALARM_TYPE_PCTTSDL,
    IDS_ALARM_TYPE_PCTTSDO, IDS_ALARM_TYPE_PCTTSDI,
};
constexpr int kActionTypeCount = 18;

CString CtrlTypeText(int type, int count) {
  return LangText(type >= 0 && type < count ? kCtrlTypeIds[type] : IDS_ALARM_TYPE_UNKNOWN);
}

constexpr unsigned kActionIds[] = {
    IDS_CTRL_ACTION_LOCAL,    IDS_CTRL_ACTION_REMOTE,     IDS_CTRL_ACTION_PROGRAM,    IDS_MODE_AUTO,
    IDS_MODE_MANUAL,          IDS_CTRL_ACTION_CASCADE,    IDS_CTRL_ACTION_RUN,        IDS_CTRL_ACTION_STOP,
    IDS_CTRL_ACTION_AT_ON,    IDS_CTRL_ACTION_AT_OFF,     IDS_CTRL_ACTION_STANDBY_ON, IDS_CTRL_ACTION_STANDBY_OFF,
    IDS_CTRL_ACTION_PROG_RUN, IDS_CTRL_ACTION_PROG_RESET, IDS_CTRL_ACTION_HOLD_ON,    IDS_CTRL_ACTION_HOLD_OFF,
    IDS_CTRL_ACTION_WAIT_ON,  IDS_CTRL_ACTION_WAIT_OFF,   IDS_CTRL_ACTION_ADVANCE,    IDS_CTRL_ACTION_PVE_ON,
    IDS_CTRL_ACTION_PVE_OFF,  IDS_CTRL_ACTION_TME_ON,     IDS_CTRL_ACTION_TME_OFF,
};

// Seconds first, then the fractions by cross-multiplication (numerators and denominators as
// unsigned 32-bit numbers, products in 64 bits); a denominator of 0 is the fraction 0.
int CompareCtrlTime(const SFATime& a, const SFATime& b) {
  if (int r = CompareValues(a.seconds, b.seconds)) return r;
  const uint64_t an = a.denominator == 0 ? 0 : static_cast<uint32_t>(a.numerator);
  const uint64_t ad = a.denominator == 0 ? 1 : static_cast<uint32_t>(a.denominator);
  const uint64_t bn = b.denominator == 0 ? 0 : static_cast<uint32_t>(b.numerator);
  const uint64_t bd = b.denominator == 0 ? 1 : static_cast<uint32_t>(b.denominator);
  return CompareValues(an * bd, bn * ad);
}

}  // namespace

// ---- Rows

CGCtrlAlarmData::CGCtrlAlarmData(CGCore* parent, int id) : CGCtrlSumData(parent, id) { ClearRecord(record_); }

void CGCtrlAlarmData::Set(const _SFACtrlAlarmSum& record, int number, int dataPosition, int positionKind) {
  record_ = record;
  number_ = number;
  dataPosition_ = dataPosition;
  positionKind_ = positionKind;
}

CString CGCtrlAlarmData::GetStateText() const {
  switch (static_cast<int16_t>(record_.state)) {
    case 1: return LangText(IDS_ALARM_STATE_ON);
    case 2: return LangText(IDS_ALARM_STATE_OFF);
    case 3: return LangText(IDS_ALARM_STATE_ACK);
    default: return CString();
  }
}

CString CGCtrlAlarmData::GetTypeText() const {
  return CtrlTypeText(static_cast<int16_t>(record_.controlType), static_cast<int>(std::size(kCtrlTypeIds)));
}

CString CGCtrlAlarmData::GetLevelText() const {
  const int bit = static_cast<int16_t>(record_.alarmBit);
  if (bit == 15) return u"ALL";
  CString text;
  if (const int level = AlarmLevelNumber(bit)) text.Format(u"L%d", level);
  return text;
}

CString CGCtrlAlarmData::GetLoopNumberText() const {
  CString text;
  text.Format(u"L%03d", GetLoopNumber());
  return text;
}

int CGCtrlAlarmData::CompareByKey(const CGCtrlAlarmData& o, int key) const {
  switch (key) {
    case 0: return CompareValues(static_cast<int16_t>(record_.state), static_cast<int16_t>(o.record_.state));
    case 1: return CompareValues(record_.entryValue, o.record_.entryValue);
    case 2: return CompareValues(static_cast<int16_t>(record_.alarmBit), static_cast<int16_t>(o.record_.alarmBit));
    case 3:
      return CompareValues(static_cast<int16_t>(record_.controlType), static_cast<int16_t>(o.record_.controlType));
    case 4: return CompareCtrlTime(record_.time, o.record_.time);
    default: return 0;
  }
}

CGCtrlActData::CGCtrlActData(CGCore* parent, int id) : CGCtrlSumData(parent, id) { ClearRecord(record_); }

void CGCtrlActData::Set(const _SFACtrlActSum& record, int number, int dataPosition, int positionKind) {
  record_ = record;
  number_ = number;
  dataPosition_ = dataPosition;
  positionKind_ = positionKind;
}

CString CGCtrlActData::GetActionText() const {
  const int code = GetActionCode();
  if (code == -1) return u"Invalid";
  if (code < 0 || code >= static_cast<int>(std::size(kActionIds))) return CString();
  return LangText(kActionIds[code]);
}

CString CGCtrlActData::GetTypeText() const { return CtrlTypeText(GetAlarmType(), kActionTypeCount); }

CString CGCtrlActData::GetLoopNumberText() const {
  CString text;
  FormatLangString(&text, IDS_CTRL_LOOP_NUMBER, GetLoopNumber());
  return text;
}

CString CGCtrlActData::GetPatternNumberText() const {
  CString text;
  FormatLangString(&text, IDS_CTRL_PATTERN_NUMBER, GetPatternNumber() + 1);
  return text;
}

CString CGCtrlActData::GetEventNumberText() const {
  CString text;
  text.Format(u"%d", GetEventNumber() + 1);
  return text;
}

CString CGCtrlActData::GetTuningText() const {
  if (GetTuningNumber() == 0) return u"R";
  CString text;
  text.Format(u"%d", GetTuningNumber());
  return text;
}

int CGCtrlActData::CompareByKey(const CGCtrlActData& o, int key) const {
  switch (key) {
    case 1: return CompareOrdinal(GetActionText(), o.GetActionText());
    case 2: return CompareCtrlTime(record_.time, o.record_.time);
    case 3: return CompareValues(GetPatternNumber(), o.GetPatternNumber());
    case 4: return CompareValues(GetLoopNumber(), o.GetLoopNumber());
    case 5: return CompareValues(GetTuningNumber(), o.GetTuningNumber());
    case 6: return CompareValues(GetEventNumber(), o.GetEventNumber());
    case 7: return CompareValues(GetAlarmType(), o.GetAlarmType());
    default: return 0;
  }
}

CGCtrlInfoData::CGCtrlInfoData(CGCore* parent, int id) : CGCore(parent, id) { ClearRecord(record_); }
CString CGCtrlInfoData::GetFirstText() const { return FieldText(record_.name); }
CString CGCtrlInfoData::GetSecondText() const { return FieldText(record_.comment); }

CGProgPatternInfo::CGProgPatternInfo(CGCore* parent, int id) : CGCore(parent, id) { ClearRecord(record_); }
CString CGProgPatternInfo::GetNameText() const { return FieldText(record_.name); }

CGCtrlAlarmData* CreateCtrlAlarmData(CGCore* parent, int id) {
  return CGTakeOrNew<CGCtrlAlarmData>(parent, id, u" (control alarm list)");
}
CGCtrlActData* CreateCtrlActData(CGCore* parent, int id) {
  return CGTakeOrNew<CGCtrlActData>(parent, id, u" (control action list)");
}
CGCtrlInfoData* CreateCtrlInfoData(CGCore* parent, int id) {
  return CGTakeOrNew<CGCtrlInfoData>(parent, id, u" (control loops)");
}
CGProgPatternInfo* CreateProgPatternInfo(CGCore* parent, int id) {
  return CGTakeOrNew<CGProgPatternInfo>(parent, id, u" (program patterns)");
}

// ---- Loops and patterns

void CGCtrlManager::Load(IFileAccess& reader) {
  loops_.clear();
  patterns_.clear();
  DeleteChildren();
  int32_t loopCount = 0;
  int32_t patternCount = 0;
  if (reader.GetCtrlInfoCount(&loopCount) != kFaOk || reader.GetProgramPatternCount(&patternCount) != kFaOk) return;
  _SFACtrlInfo info;
  for (int32_t i = 0; i < loopCount; ++i) {
    ClearRecord(info);
    if (reader.GetCtrlInfo(i, &info) == kFaIndexOutOfRange) break;  // the count said more than there is
    CGCtrlInfoData* loop = CreateCtrlInfoData(this, 0);
    if (!loop) return;
    loop->Set(info);
    loops_.push_back(loop);
  }
  _SFAProgPattern pattern;
  for (int32_t i = 0; i < patternCount; ++i) {
    ClearRecord(pattern);
    if (reader.GetProgramPattern(i, &pattern) == kFaIndexOutOfRange) break;
    CGProgPatternInfo* node = CreateProgPatternInfo(this, 0);
    if (!node) return;
    node->Set(pattern);
    patterns_.push_back(node);
  }
}

const CGCtrlInfoData* CGCtrlManager::FindLoop(int number) const {
  for (const CGCtrlInfoData* loop : loops_) {
    if (loop->GetNumber() == number) return loop;
  }
  return nullptr;
}

const CGProgPatternInfo* CGCtrlManager::FindPattern(int number) const {
  for (const CGProgPatternInfo* pattern : patterns_) {
    if (pattern->GetNumber() == number) return pattern;
  }
  return nullptr;
}

// ---- Summaries

int CGCtrlSumManager::GetTimeColumnWidth() const { return doc_ ? ost::GetTimeColumnWidth(*doc_) : 0; }

const CGCtrlSumData* CGCtrlSumManager::RowAt(int row) const {
  return row < 0 ? nullptr : CGCast<CGCtrlSumData>(GetChild(row));
}

void CGCtrlSumManager::GetDataPositionRange(int firstRow, int lastRow, int64_t& minimum, int64_t& maximum) const {
  minimum = -1;
  maximum = -1;
  firstRow = std::max(firstRow, 0);
  lastRow = std::min(lastRow, GetChildCount() - 1);
  bool any = false;
  for (int row = firstRow; row <= lastRow; ++row) {
    const CGCtrlSumData* data = RowAt(row);
    if (!data) continue;
    const int64_t p = data->GetDataPosition();
    if (!any || p < minimum) minimum = p;
    if (!any || p > maximum) maximum = p;
    any = true;
  }
}

bool CGCtrlSumManager::IsRowInDataRange(int row, int64_t first, int64_t last) const {
  const CGCtrlSumData* data = RowAt(row);
  return data && first <= data->GetDataPosition() && data->GetDataPosition() <= last;
}

void CGCtrlSumManager::MoveRowsTo(CGCore* node) {
  while (CGCore* row = GetFirstChild()) row->AppendTo(node);
}

int CGCtrlSumManager::CountInDataRange(int64_t first, int64_t last) const {
  int n = 0;
  for (CGCore* child = GetFirstChild(); child; child = child->GetNextSibling()) {
    if (const auto* row = CGCast<CGCtrlSumData>(child)) {
      n += first <= row->GetDataPosition() && row->GetDataPosition() <= last;
    }
  }
  return n;
}

const CGCtrlManager* CGCtrlSumManager::GetCtrlManager() const {
  return doc_ ? CGCast<CGCtrlManager>(doc_->FindChildByClass(&CGCtrlManager::kClassDesc)) : nullptr;
}

template <class Record, class Row>
void CGCtrlSumManager::BuildRows(int (CGDataDoc::*count)() const, bool (CGDataDoc::*get)(int, Record&) const,
                                 Row* (*create)(CGCore*, int)) {
  DeleteChildren();
  if (!doc_ || !doc_->HasFileBlocks()) return;
  Record record;
  for (int i = (doc_->*count)() - 1; i >= 0; --i) {
    if (!(doc_->*get)(i, record)) continue;
    Row* row = create(this, 0);
    if (!row) break;
    row->Set(record.record, record.number, record.dataPosition, kPositionFromRecord);
  }
}

template <class Row, class Compare>
void CGCtrlSumManager::SortRowsBy(bool ascending, Compare compare) {
  std::vector<Row*> rows;
  rows.reserve(static_cast<size_t>(GetChildCount()));
  for (CGCore* child = GetFirstChild(); child; child = child->GetNextSibling()) {
    if (auto* row = CGCast<Row>(child)) rows.push_back(row);
  }
  std::stable_sort(rows.begin(), rows.end(), [&](const Row* a, const Row* b) {
    const int r = compare(*a, *b);
    return ascending ? r < 0 : r > 0;
  });
  for (Row* row : rows) row->AppendTo(this);
}

template <class Row, class MakeText>
void CGCtrlSumManager::SortRowsByText(bool ascending, MakeText makeText) {
  // Each row's text is made once for the sort, not at every comparison.
  std::vector<std::pair<Row*, CString>> rows;
  rows.reserve(static_cast<size_t>(GetChildCount()));
  for (CGCore* child = GetFirstChild(); child; child = child->GetNextSibling()) {
    if (auto* row = CGCast<Row>(child)) rows.emplace_back(row, makeText(*row));
  }
  std::stable_sort(rows.begin(), rows.end(), [&](const auto& a, const auto& b) {
    const int r = CompareOrdinal(a.second, b.second);
    return ascending ? r < 0 : r > 0;
  });
  for (auto& entry : rows) entry.first->AppendTo(this);
}

void CGCtrlAlarmSumManager::Sort(int key, bool ascending) {
  if (key == 1) {
    SortRowsByText<CGCtrlAlarmData>(ascending, [&](const CGCtrlAlarmData& row) {
      CString text;
      GetLoopText(row, text);
      return text;
    });
  } else {
    SortRowsBy<CGCtrlAlarmData>(
        ascending, [key](const CGCtrlAlarmData& a, const CGCtrlAlarmData& b) { return a.CompareByKey(b, key); });
  }
}

void CGCtrlAlarmSumManager::Build() {
  BuildRows<SDocCtrlAlarm>(&CGDataDoc::GetCtrlAlarmCount, &CGDataDoc::GetCtrlAlarm, CreateCtrlAlarmData);
  if (doc_) doc_->GetListSortStatus().SetCtrlAlarmListSort(-1, 1);
  SortDefault();
  built_ = 1;
}

int CGCtrlAlarmSumManager::GetRowWidth() const {
  const int base = CGGetBaseFontSize();
  const int half = base / 2;
  return half * 9 + half * 9 + base * 6 + half * 42 + GetTimeColumnWidth();
}

const CGCtrlAlarmData* CGCtrlAlarmSumManager::GetItem(int index) const { return CGCast<CGCtrlAlarmData>(RowAt(index)); }

void CGCtrlAlarmSumManager::GetLoopText(const CGCtrlAlarmData& row, CString& text) const {
  const CGCtrlManager* loops = GetCtrlManager();
  if (!loops) return;
  if (const CGCtrlInfoData* loop = loops->FindLoop(row.GetLoopNumber())) {
    switch (doc_->GetLoopNameMode()) {
      case 0: text = row.GetLoopNumberText(); break;
      case 1: text = loop->GetFirstText(); break;
      case 2: text = loop->GetSecondText(); break;
    }
  } else if (row.GetLoopNumber() == 0) {
    LoadLangString(IDS_CTRL_ALL_LOOPS_OFF, &text);
  }
}

void CGCtrlActSumManager::Sort(int key, bool ascending) {
  if (key == 0) {
    SortRowsByText<CGCtrlActData>(ascending, [&](const CGCtrlActData& row) {
      CString target, action;
      BuildTexts(row, target, action);
      return target;
    });
  } else if (key == 1) {
    SortRowsByText<CGCtrlActData>(ascending, [](const CGCtrlActData& row) { return row.GetActionText(); });
  } else {
    SortRowsBy<CGCtrlActData>(ascending,
                              [key](const CGCtrlActData& a, const CGCtrlActData& b) { return a.CompareByKey(b, key); });
  }
}

void CGCtrlActSumManager::Build() {
  BuildRows<SDocCtrlAct>(&CGDataDoc::GetCtrlActCount, &CGDataDoc::GetCtrlAct, CreateCtrlActData);
  if (doc_) doc_->GetListSortStatus().SetCtrlActListSort(-1, 1);
  SortDefault();
  built_ = 1;
}

int CGCtrlActSumManager::GetRowWidth() const {
  const int base = CGGetBaseFontSize();
  return base / 2 * 42 + base * 7 + GetTimeColumnWidth();
}

const CGCtrlActData* CGCtrlActSumManager::GetItem(int index) const { return CGCast<CGCtrlActData>(RowAt(index)); }

bool CGCtrlActSumManager::GetItemTexts(int index, CString& target, CString& action) const {
  const CGCtrlActData* row = GetItem(index);
  if (!row) return false;
  BuildTexts(*row, target, action);
  return true;
}

void CGCtrlActSumManager::BuildTexts(const CGCtrlActData& row, CString& target, CString& action) const {
  target.Empty();
  action = row.GetActionText();
  const int code = row.GetActionCode();
  // The actions whose text holds "%s" fill it through the checked formatter of the strings.
  auto fill = [&](const CString& value) { FormatLangString(&action, kActionIds[code], value.c_str()); };
  if (code >= 0 && code <= 11) {
    GetLoopText(row, target);
    if (code == 8) fill(row.GetTuningText());
  } else if (code >= 12 && code <= 18) {
    GetPatternText(row, target);
  } else if (code == 19 || code == 20) {
    GetPatternText(row, target);
    CString loop;
    GetLoopText(row, loop);
    if (!loop.IsEmpty()) {
      target += u" ";
      target += loop;
    }
    const CString type = row.GetTypeText();
    if (!type.IsEmpty()) {
      target += u" ";
      target += type;
    }
    fill(row.GetEventNumberText());
  } else if (code == 21 || code == 22) {
    GetPatternText(row, target);
    fill(row.GetEventNumberText());
  }
}

void CGCtrlActSumManager::GetLoopText(const CGCtrlActData& row, CString& text) const {
  const CGCtrlManager* loops = GetCtrlManager();
  const CGCtrlInfoData* loop = loops ? loops->FindLoop(row.GetLoopNumber()) : nullptr;
  if (!loop) return;
  switch (doc_->GetLoopNameMode()) {
    case 0: text = row.GetLoopNumberText(); break;
    case 1: text = loop->GetFirstText(); break;
    case 2: text = loop->GetSecondText(); break;
  }
}

void CGCtrlActSumManager::GetPatternText(const CGCtrlActData& row, CString& text) const {
  const CGCtrlManager* loops = GetCtrlManager();
  const CGProgPatternInfo* pattern = loops ? loops->FindPattern(row.GetPatternNumber()) : nullptr;
  if (!pattern) return;
  switch (doc_->GetPatternMode()) {
    case 0: text = row.GetPatternNumberText(); break;
    case 1: text = pattern->GetNameText(); break;
  }
}

}  // namespace ost

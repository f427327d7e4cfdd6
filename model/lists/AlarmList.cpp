/*
 * Turns a document's alarm records into rows that can be shown, sorted and copied as text. Build
 * empties the list and picks one of two paths; each creates rows through
 * CreateSingleAlarmListData, gives them the document and then the record, and puts them in order.
 * Rows keep a pointer to the document, because channel labels and time texts are looked up when
 * asked for and not stored. Two tables indexed by column number, one for rows and one for the
 * list, supply texts, comparisons, titles and widths, so their column orders must agree.
 */
#include "model/lists/AlarmList.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

#include "foundation/lang/LangStrings.h"
#include "foundation/lang/ModuleResources.h"
#include "model/lists/ListTexts.h"
#include "resources/ResourceIds.h"
#include "ui/framework/FrameworkText.h"

namespace ost {
namespace {

struct TypeText {
  int type;
  unsigned id;
};
// Searched from the front by AlarmTypeText, so gaps are allowed: codes 12 to 20 have no entry and
// get the unknown text.
constexpr TypeText kAlarmTypes[] = {
    {0, IDS_ALARM_TYPE_OFF},  {1, IDS_ALARM_TYPE_H},    {2, IDS_ALARM_TYPE_L},    {3, IDS_ALARM_TYPE_DH},
    {4, IDS_ALARM_TYPE_DL},   {5, IDS_ALARM_TYPE_RH},   {6, IDS_ALARM_TYPE_RL},   {7, IDS_ALARM_TYPE_TH},
    {8, IDS_ALARM_TYPE_TL},   {9, IDS_ALARM_TYPE_D},    {10, IDS_ALARM_TYPE_F},   {11, IDS_ALARM_TYPE_SMALL_F},
    {21, IDS_ALARM_TYPE_PVH}, {22, IDS_ALARM_TYPE_PVL}, {23, IDS_ALARM_TYPE_DVH}, {24, IDS_ALARM_TYPE_DVL},
    {25, IDS_ALARM_TYPE_DVO}, {26, IDS_ALARM_TYPE_DVI}, {27, IDS_ALARM_TYPE_SPH}, {28, IDS_ALARM_TYPE_SPL},
    {29, IDS_ALARM_TYPE_OTH}, {30, IDS_ALARM_TYPE_OTL}, {31, IDS_ALARM_TYPE_ETC},
};

// The cast is unchecked. The handlers below may only be given rows of CGSingleAlarmListData, which
// holds because that class is the one that hands them out.
const CGSingleAlarmListData& AsRow(const CGComparableListData& row) {
  return static_cast<const CGSingleAlarmListData&>(row);
}

void StateColumn(const CGComparableListData& row, CString& text) { text = AlarmStateText(AsRow(row).GetState()); }
void ChannelColumn(const CGComparableListData& row, CString& text) { AsRow(row).GetChannelText(text); }
void LevelColumn(const CGComparableListData& row, CString& text) { text = AlarmLevelText(AsRow(row).GetLevel()); }
void TypeColumn(const CGComparableListData& row, CString& text) { text = AlarmTypeText(AsRow(row).GetType()); }
void TimeColumn(const CGComparableListData& row, CString& text) { AsRow(row).GetTimeText(text); }

int CompareState(const CGComparableListData& a, const CGComparableListData& b) {
  return CompareValues(AsRow(a).GetState(), AsRow(b).GetState());
}
int CompareChannelColumn(const CGComparableListData& a, const CGComparableListData& b) {
  return AsRow(a).CompareChannel(AsRow(b));
}
// Compares level numbers, whereas the two multi-key comparisons further down compare the stored
// level bits directly.
int CompareLevel(const CGComparableListData& a, const CGComparableListData& b) {
  return CompareValues(AlarmLevelNumber(AsRow(a).GetLevel()), AlarmLevelNumber(AsRow(b).GetLevel()));
}
int CompareType(const CGComparableListData& a, const CGComparableListData& b) {
  return CompareValues(AsRow(a).GetType(), AsRow(b).GetType());
}
int CompareTime(const CGComparableListData& a, const CGComparableListData& b) {
  return CompareValues(TimeToSeconds(AsRow(a).GetTime()), TimeToSeconds(AsRow(b).GetTime()));
}

struct RowColumn {
  CGComparableListData::TextHandler text;
  CGComparableListData::CompareHandler compare;
};
// The index is the column number: status, channel, level, type, time. A column moved here must
// also move in kListColumns, GetColumnAlign and AppendLine.
constexpr RowColumn kRowColumns[] = {
    {StateColumn, CompareState}, {ChannelColumn, CompareChannelColumn},
    {LevelColumn, CompareLevel}, {TypeColumn, CompareType},
    {TimeColumn, CompareTime},
};

}  // namespace

CString AlarmStateText(int state) {
  unsigned id = 0;
  switch (state) {
    case 1: id = IDS_ALARM_STATE_ON; break;
    case 2: id = IDS_ALARM_STATE_OFF; break;
    case 3: id = IDS_ALARM_STATE_ACK; break;
    default: return CString();
  }
  // The built-in texts, whatever the language file says.
  const char16_t* text = FindModuleString(id);
  return text ? CString(text) : CString();
}

CString AlarmLevelText(int levelBit) {
  // 15 has all four level bits set and names no single level, so it is handled before the
  // conversion to a number. A single bit such as 4 becomes "L3".
  if (levelBit == 15) return LangText(IDS_ALARM_ALL_LEVELS);
  const int level = AlarmLevelNumber(levelBit);
  CString text;
  if (level > 0) text.Format(u"L%d", level);
  return text;
}

CString AlarmTypeText(int type) {
  for (const TypeText& t : kAlarmTypes) {
    if (t.type == type) return LangText(t.id);
  }
  return LangText(IDS_ALARM_TYPE_UNKNOWN);
}

// ---- Rows

void CGAlarmListData::Reset() {
  alarmNumber_ = -1;
  dataPosition_ = -1;
  channel_ = -1;
  level_ = 0;
  type_ = 0;
  // A reset row has lost its document, so SetDocument has to come after the reset. Set leaves the
  // pointer alone.
  doc_ = nullptr;
}

void CGAlarmListData::Set(const _SFAAlarmInfo& record, int alarmNumber, int dataPosition) {
  alarmNumber_ = alarmNumber;
  dataPosition_ = dataPosition;
  channel_ = record.channelIndex;
  level_ = record.alarmBit;
  type_ = record.alarmType;
}

void CGAlarmListData::GetChannelText(CString& text) const {
  text.Empty();
  // Tested before the document, so an all-channels row has its text even when no document is set.
  if (channel_ == -1) {
    text = LangText(IDS_ALARM_ALL_CHANNELS);
    return;
  }
  if (!doc_) return;
  if (const CGChannel* channel = doc_->GetChannelSetting(channel_))
    channel->GetLabel(doc_->GetChannelNameMode(), &text);
}

int CGAlarmListData::CompareChannel(const CGAlarmListData& other) const {
  // Real channels count from 0, so -1 sorts before them, and two all-channels rows compare equal.
  if (channel_ == -1 || other.channel_ == -1) return CompareValues(channel_, other.channel_);
  // Both labels are read through this row's document, so the two rows must belong to the same one.
  // The order follows the text and not the channel number: "CH10" comes before "CH2". Two channels
  // with the same label compare equal, and a channel without a setting counts as an empty label.
  CString mine, theirs;
  if (doc_) {
    const int mode = doc_->GetChannelNameMode();
    if (const CGChannel* c = doc_->GetChannelSetting(channel_)) c->GetLabel(mode, &mine);
    if (const CGChannel* c = doc_->GetChannelSetting(other.channel_)) c->GetLabel(mode, &theirs);
  }
  return CompareOrdinal(mine, theirs);
}

void CGSingleAlarmListData::Reset() {
  // The base class also clears the document pointer; a row taken from the stock must not keep the
  // one from its former list.
  CGAlarmListData::Reset();
  state_ = 0;
  ackMark_ = 0;
  // The same start value as in the class definition, so a reused row looks like a new one.
  time_ = {-1, 0, 1000};
  positionKind_ = 0;
}

void CGSingleAlarmListData::ResetAll() { Reset(); }

void CGSingleAlarmListData::Set(const _SFAAlarmInfo& record, int alarmNumber, int dataPosition) {
  // Callers of the three-argument form give no position kind, so 0 is stored.
  Set(record, alarmNumber, dataPosition, 0);
}

void CGSingleAlarmListData::Set(const _SFAAlarmInfo& record, int alarmNumber, int dataPosition, int positionKind) {
  // The class name in the call is needed. A plain Set with three arguments would reach the
  // override above, which calls this method again without end.
  CGAlarmListData::Set(record, alarmNumber, dataPosition);
  state_ = record.state;
  ackMark_ = record.acknowledged;
  time_ = record.time;
  positionKind_ = positionKind;
}

void CGSingleAlarmListData::GetTimeText(CString& text) const {
  text.Empty();
  if (!doc_) return;
  FormatRowTime(*doc_, time_, false, text);
  // The number is added only if the axis shows data numbers, the position is not negative and it
  // came from the record itself. Position 1234 appears as "[00001234]".
  if (doc_->GetTimeAxisParam().IsDataNoShown() && dataPosition_ >= 0 && positionKind_ == kPositionFromRecord) {
    text.AppendFormat(u"[%08d]", dataPosition_);
  }
}

void CGSingleAlarmListData::AppendLine(CString& text) const {
  CString cell;
  // The time column is left out of the loop, because GetTimeText would give the display form,
  // possibly with a data number in brackets. The copy form is written below by passing true to
  // FormatRowTime.
  for (int column = 0; column < 4; ++column) {
    GetCellText(column, cell);
    text += cell;
    text += u'\t';
  }
  if (doc_) {
    FormatRowTime(*doc_, time_, true, cell);
    text += cell;
  }
  // Written even when the row has no document, so each row still makes one complete line.
  text += u"\r\n";
}

// Each key decides only when all keys before it are equal: a nonzero result returns at once, and
// zero falls through to the next.
int CGSingleAlarmListData::CompareDefault(const CGComparableListData& other) const {
  const CGSingleAlarmListData& o = AsRow(other);
  if (int r = CompareValues(TimeToSeconds(time_), TimeToSeconds(o.time_))) return r;
  if (int r = CompareValues(type_, o.type_)) return r;
  if (int r = CompareValues(level_, o.level_)) return r;
  if (int r = CompareChannel(o)) return r;
  return CompareValues(state_, o.state_);
}

// The same keys as CompareDefault except for the time, which is taken from the stored whole
// seconds and numerator without TimeToSeconds. SortRows uses this order.
int CGSingleAlarmListData::CompareForBuild(const CGSingleAlarmListData& o) const {
  if (int r = CompareValues(time_.seconds, o.time_.seconds)) return r;
  if (int r = CompareValues(time_.numerator, o.time_.numerator)) return r;
  if (int r = CompareValues(type_, o.type_)) return r;
  if (int r = CompareValues(level_, o.level_)) return r;
  if (int r = CompareChannel(o)) return r;
  return CompareValues(state_, o.state_);
}

// RemoveDuplicates builds its key from these same fields. A field added to one test has to be
// added to the other, or the two will disagree on what one alarm is.
bool CGSingleAlarmListData::IsSameAlarm(const CGSingleAlarmListData& o) const {
  return time_.seconds == o.time_.seconds && time_.numerator == o.time_.numerator &&
         time_.denominator == o.time_.denominator && type_ == o.type_ && level_ == o.level_ && CompareChannel(o) == 0 &&
         state_ == o.state_;
}

CGComparableListData::TextHandler CGSingleAlarmListData::GetTextHandler(int column) const {
  // A null handler tells the caller that the column does not exist.
  return column >= 0 && column < static_cast<int>(std::size(kRowColumns)) ? kRowColumns[column].text : nullptr;
}

CGComparableListData::CompareHandler CGSingleAlarmListData::GetCompareHandler(int column) const {
  return column >= 0 && column < static_cast<int>(std::size(kRowColumns)) ? kRowColumns[column].compare : nullptr;
}

CGSingleAlarmListData* CreateSingleAlarmListData(CGCore* parent) {
  CGSingleAlarmListData* row = CGTakeOrNew<CGSingleAlarmListData>(parent, 0, u" (alarm list)");
  // A row from the stock still holds its previous alarm, so it is cleared before use. The builders
  // stop making rows when they get null.
  if (row) row->ResetAll();
  return row;
}

// ---- The list

int CGAlarmListDataManager::CountRowsInDataRange(int64_t first, int64_t last) const {
  int n = 0;
  // Walks the children and not the row numbers, so the count does not depend on the sort order.
  // The bool from IsInDataRange adds 1 or 0.
  for (CGCore* child = GetFirstChild(); child; child = child->GetNextSibling()) {
    if (const auto* row = CGCast<CGComparableListData>(child)) n += row->IsInDataRange(first, last);
  }
  return n;
}

void CGAlarmListDataManager::GetChannelTitle(CString& text) const {
  unsigned id = IDS_UNKNOWN;
  // Without a document the mode is taken as -1, which matches no case and leaves the "unknown"
  // title.
  switch (doc_ ? doc_->GetChannelNameMode() : -1) {
    case 0: id = IDS_LIST_CHANNEL; break;
    case 1: id = IDS_LIST_TAG_NO; break;
    case 2: id = IDS_LIST_TAG_COMMENT; break;
  }
  LoadLangString(id, &text);
}

void CGAlarmListDataManager::GetLevelTitle(CString& text) const { LoadLangString(IDS_LIST_LEVEL, &text); }
void CGAlarmListDataManager::GetTypeTitle(CString& text) const { LoadLangString(IDS_LIST_TYPE, &text); }

int CGAlarmListDataManager::GetChannelWidth() const {
  const int base = CGGetBaseFontSize();
  switch (doc_ ? doc_->GetChannelNameMode() : -1) {
    // The division comes first and drops the remainder: a base size of 13 gives 6 * 9 = 54.
    // Changing the order of the factors would change the widths for odd sizes.
    case 0: return base / 2 * 9;
    case 1: return base * 17;
    case 2: return base * 33;
    // No document, or a mode other than 0 to 2, gives a width of 0.
    default: return 0;
  }
}

int CGAlarmListDataManager::GetLevelWidth() const { return CGGetBaseFontSize() / 2 * 9; }
int CGAlarmListDataManager::GetTypeWidth() const { return CGGetBaseFontSize() / 2 * 4 + 16; }
// The qualifier is required: inside the class the plain name finds this method, which takes no
// argument, and hides the free function.
int CGAlarmListDataManager::GetTimeColumnWidth() const { return doc_ ? ost::GetTimeColumnWidth(*doc_) : 0; }

int CGAlarmListDataManager::GetColumnAlign(int column) const {
  switch (column) {
    case 0:
    case 1: return kListAlignLeft;
    case 2:
    case 3:
    case 4: return kListAlignCentre;
    default: return 0;
  }
}

namespace {

// Appends the line of one row and remembers where it ended.
void AppendOne(const IListData& row, CString& text, bool& wrote) {
  row.AppendLine(text);
  // The flag only says that some line was added; DropFinalLineEnd depends on it.
  wrote = true;
}

// The last line written loses its CR LF.
void DropFinalLineEnd(CString& text, bool wrote) {
  const int n = text.GetLength();
  // `text` may hold content from before the call. Without the flag, a call that added no row would
  // cut the line end off that earlier content.
  if (wrote && n >= 2 && text.GetAt(n - 2) == u'\r' && text.GetAt(n - 1) == u'\n') text = text.Left(n - 2);
}

}  // namespace

void CGAlarmListDataManager::AppendRowLines(int firstRow, int lastRow, CString& text) const {
  const int count = GetRowCount();
  // Rows outside the list are cut off instead of rejected: -3 to 99 in a list of 10 rows becomes 0
  // to 9. For an empty list `lastRow` becomes -1 and the loop does not run.
  firstRow = std::max(firstRow, 0);
  lastRow = std::min(lastRow, count - 1);
  bool wrote = false;
  for (int row = firstRow; row <= lastRow; ++row) {
    if (const auto* data = CGCast<CGSingleAlarmListData>(RowAt(row))) AppendOne(*data, text, wrote);
  }
  DropFinalLineEnd(text, wrote);
}

// Selects by data position, so the matching rows need not be neighbours; they are written in the
// current row order.
void CGAlarmListDataManager::AppendLinesInDataRange(int64_t first, int64_t last, CString& text) const {
  const int count = GetRowCount();
  bool wrote = false;
  for (int row = 0; row < count; ++row) {
    const auto* data = CGCast<CGSingleAlarmListData>(RowAt(row));
    if (data && data->IsInDataRange(first, last)) AppendOne(*data, text, wrote);
  }
  DropFinalLineEnd(text, wrote);
}

void CGAlarmListDataManager::GetDataPositionRange(int firstRow, int lastRow, int64_t& minimum, int64_t& maximum) const {
  minimum = -1;
  maximum = -1;
  const int count = GetRowCount();
  firstRow = std::max(firstRow, 0);
  lastRow = std::min(lastRow, count - 1);
  bool any = false;
  for (int row = firstRow; row <= lastRow; ++row) {
    const auto* data = CGCast<CGAlarmListData>(RowAt(row));
    if (!data) continue;
    const int64_t p = data->GetDataPosition();
    // `any` marks the first row, and not a minimum of -1, because a row's own position can be -1
    // too. The result stays -1 and -1 when the range holds no row.
    if (!any || p < minimum) minimum = p;
    if (!any || p > maximum) maximum = p;
    any = true;
  }
}

void CGSingleAlarmListManager::GetStatusTitle(CString& text) const { LoadLangString(IDS_LIST_STATUS, &text); }

void CGSingleAlarmListManager::GetTimeTitle(CString& text) const {
  text.Empty();
  if (!doc_) return;
  const STimeAxisParam& axis = doc_->GetTimeAxisParam();
  // When the axis is neither absolute nor relative, the title stays empty.
  if (axis.IsAbsoluteTime()) {
    LoadLangString(IDS_LIST_ABSOLUTE_TIME, &text);
  } else if (axis.IsRelativeTime()) {
    LoadLangString(IDS_LIST_RELATIVE_TIME, &text);
  }
}

int CGSingleAlarmListManager::GetStatusWidth() const { return CGGetBaseFontSize() / 2 * 9; }

namespace {

const CGSingleAlarmListManager& AsList(const CGSortableListView& list) {
  return static_cast<const CGSingleAlarmListManager&>(list);
}

struct ListColumn {
  CGSortableListView::TitleHandler title;
  CGSortableListView::TitleHandler printTitle;
  CGSortableListView::WidthHandler width;
};
// The index is the column number, in the same order as kRowColumns. Each lambda calls a virtual
// method, so a derived list that overrides a title or width is served by this table without
// changing it.
const ListColumn kListColumns[] = {
    {[](const CGSortableListView& l, CString& t) { AsList(l).GetStatusTitle(t); },
     [](const CGSortableListView& l, CString& t) { AsList(l).GetStatusPrintTitle(t); },
     [](const CGSortableListView& l) { return AsList(l).GetStatusWidth(); }},
    {[](const CGSortableListView& l, CString& t) { AsList(l).GetChannelTitle(t); },
     [](const CGSortableListView& l, CString& t) { AsList(l).GetChannelPrintTitle(t); },
     [](const CGSortableListView& l) { return AsList(l).GetChannelWidth(); }},
    {[](const CGSortableListView& l, CString& t) { AsList(l).GetLevelTitle(t); },
     [](const CGSortableListView& l, CString& t) { AsList(l).GetLevelPrintTitle(t); },
     [](const CGSortableListView& l) { return AsList(l).GetLevelWidth(); }},
    {[](const CGSortableListView& l, CString& t) { AsList(l).GetTypeTitle(t); },
     [](const CGSortableListView& l, CString& t) { AsList(l).GetTypePrintTitle(t); },
     [](const CGSortableListView& l) { return AsList(l).GetTypeWidth(); }},
    {[](const CGSortableListView& l, CString& t) { AsList(l).GetTimeTitle(t); },
     [](const CGSortableListView& l, CString& t) { AsList(l).GetTimePrintTitle(t); },
     [](const CGSortableListView& l) { return AsList(l).GetTimeColumnWidth(); }},
};

}  // namespace

CGSortableListView::TitleHandler CGSingleAlarmListManager::GetTitleHandler(int column) const {
  // The bound 5 is the number of entries in kListColumns and must change with it, here and in the
  // two methods below.
  return column >= 0 && column < 5 ? kListColumns[column].title : nullptr;
}
CGSortableListView::TitleHandler CGSingleAlarmListManager::GetPrintTitleHandler(int column) const {
  return column >= 0 && column < 5 ? kListColumns[column].printTitle : nullptr;
}
CGSortableListView::WidthHandler CGSingleAlarmListManager::GetWidthHandler(int column) const {
  return column >= 0 && column < 5 ? kListColumns[column].width : nullptr;
}

bool CGSingleAlarmListManager::BuildsFromAllRecords() const {
  // False sends Build to the state-record path, which leaves the list empty when there is no
  // document.
  if (!doc_) return false;
  const uint32_t family = doc_->GetFileFamily();
  return family == 0x0A || family == 0x0B || doc_->IsTimeZoneFamily() || (family >= 0x17 && family <= 0x19) ||
         family == 0x20;
}

void CGSingleAlarmListManager::Build() {
  // The old rows must go first, since both paths only add rows and a second Build would otherwise
  // show each alarm twice.
  DeleteChildren();
  if (BuildsFromAllRecords()) {
    BuildFromAllRecords();
  } else {
    BuildFromStateRecords();
  }
  // Set even if no row was made, so an empty list counts as built and is not built again until
  // Invalidate clears the flag.
  built_ = 1;
}

void CGSingleAlarmListManager::BuildFromAllRecords() {
  if (!doc_ || !doc_->HasFileBlocks()) return;
  const int channels = doc_->GetTotalChannelCount();
  SDocAlarm alarm;
  // Goes from the last record to the first; the Sort at the end sets the order of the rows.
  // `alarm` is reused, so its content counts only when GetAlarm returns true.
  for (int i = doc_->GetAlarmCount() - 1; i >= 0; --i) {
    if (!doc_->GetAlarm(i, alarm)) continue;
    const int channel = alarm.record.channelIndex;
    // A channel of the document with its setting, or all channels (-1); nothing else is indexed.
    const bool known = channel == -1 || (channel >= 0 && channel < channels && doc_->GetChannelSetting(channel));
    if (!known) continue;
    CGSingleAlarmListData* row = CreateSingleAlarmListData(this);
    if (!row) return;
    row->SetDocument(doc_);
    // Every row is marked as having its position from the record, whatever `alarm.positionKind`
    // says, so GetTimeText can show the data number for each row with a position of 0 or more.
    row->Set(alarm.record, alarm.alarmNumber, alarm.dataPosition, kPositionFromRecord);
  }
  Sort(kDefaultSortKey, true);
}

void CGSingleAlarmListManager::BuildFromStateRecords() {
  if (!doc_ || !doc_->HasFileBlocks()) return;
  SDocAlarm alarm;
  const int count = doc_->GetAlarmCount();
  for (int i = 0; i < count; ++i) {
    if (!doc_->GetAlarm(i, alarm)) continue;
    const int state = alarm.record.state;
    // Only ON (1) and OFF (2) pass; acknowledge records (3) make no row on this path.
    if ((state != 1 && state != 2) || alarm.positionKind != kPositionFromRecord) continue;
    CGSingleAlarmListData* row = CreateSingleAlarmListData(this);
    // Leaves the loop but not the method, so the rows made so far are still filtered and sorted.
    if (!row) break;
    row->SetDocument(doc_);
    row->Set(alarm.record, alarm.alarmNumber, alarm.dataPosition, alarm.positionKind);
  }
  // Duplicates are removed while the rows are still in record order, so the kept row is the one
  // recorded first. UseRowArray comes last, when no more rows are disposed or moved.
  RemoveDuplicates();
  SortRows();
  UseRowArray();
}

void CGSingleAlarmListManager::RemoveDuplicates() {
  // Within each run of rows with one time, a later row that is the same alarm as an earlier kept
  // one goes. Sameness within a run is an equivalence (type, level, state and the channel: -1,
  // or else its label), so one hash set a run finds them in one pass.
  struct Key {
    int type, level, state;
    // Keeps an all-channels row apart from a channel whose label is empty, as CompareChannel does.
    bool all;
    CString label;
    bool operator==(const Key& o) const {
      return type == o.type && level == o.level && state == o.state && all == o.all && label == o.label;
    }
  };
  struct KeyHash {
    size_t operator()(const Key& k) const {
      size_t h = std::hash<std::u16string_view>()(std::u16string_view(k.label.c_str()));
      // Multiplying before each XOR makes the order of the fields count, so type 1 with level 2
      // normally hashes differently from type 2 with level 1. Collisions do no harm, since the set
      // then compares the keys themselves.
      for (int v : {k.type, k.level, k.state, k.all ? 1 : 0}) h = h * 1000003u ^ static_cast<size_t>(v);
      return h;
    }
  };
  const int mode = doc_ ? doc_->GetChannelNameMode() : 0;
  std::unordered_set<Key, KeyHash> seen;
  // The first row of the current run. It cannot become a dangling pointer: its key goes into a set
  // that has just been cleared, so the insert succeeds and this row is not disposed.
  const CGSingleAlarmListData* runStart = nullptr;
  CGCore* child = GetFirstChild();
  while (child) {
    // Read before the row may be disposed, because the walk could not continue from a disposed
    // child.
    CGCore* next = child->GetNextSibling();
    auto* row = CGCast<CGSingleAlarmListData>(child);
    if (row) {
      const SFATime& t = row->GetTime();
      // Only neighbouring rows form a run. With times 10, 10, 11, 10 the last row starts a new run
      // and is compared with neither of the first two.
      if (!runStart || t.seconds != runStart->GetTime().seconds || t.numerator != runStart->GetTime().numerator ||
          t.denominator != runStart->GetTime().denominator) {
        runStart = row;
        seen.clear();
      }
      Key key{row->GetType(), row->GetLevel(), row->GetState(), row->GetChannel() == -1, CString()};
      // The label is left empty for all channels, without a document and without a setting, the
      // same cases in which CompareChannel works with an empty text.
      if (!key.all && doc_) {
        if (const CGChannel* c = doc_->GetChannelSetting(row->GetChannel())) c->GetLabel(mode, &key.label);
      }
      // The insert reports false when an equal key is already in the set, which means that an
      // earlier row of this run is the same alarm.
      if (!seen.insert(std::move(key)).second) row->Dispose();
    }
    child = next;
  }
}

void CGSingleAlarmListManager::SortRows() {
  std::vector<CGSingleAlarmListData*> rows;
  rows.reserve(static_cast<size_t>(GetChildCount()));
  // The rows are collected first, because moving them during the walk would change the sibling
  // links the walk follows.
  for (CGCore* child = GetFirstChild(); child; child = child->GetNextSibling()) {
    if (auto* row = CGCast<CGSingleAlarmListData>(child)) rows.push_back(row);
  }
  // A stable sort keeps rows with equal keys in the order of their records.
  std::stable_sort(rows.begin(), rows.end(), [](const CGSingleAlarmListData* a, const CGSingleAlarmListData* b) {
    return a->CompareForBuild(*b) < 0;
  });
  // Each row moves to the end of the children in turn, so after the last one the siblings stand in
  // sorted order. For A B C sorted as C A B the steps are A B C, B C A, C A B.
  for (CGSingleAlarmListData* row : rows) row->AppendTo(this);
}

}  // namespace ost

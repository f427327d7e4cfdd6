/*
 * Turns a list of days, each with 24 hourly values a channel, into day, week, month and year
 * totals, and serves them as tables for a channel group. RecomputeTotals runs the passes in turn.
 * Weeks and months refer to days by index into days_, and years to months by index into months_,
 * so neither list may be reordered afterwards. Lookups search by date text and need ascending
 * dates. The table getters find the group and the period's entry, then copy one column for each
 * group member, answering 0, or 1 when either is not found.
 */
#include "integration/data/SummationData.h"

#include <algorithm>
#include <string_view>

#include "integration/data/SummationCalendar.h"

namespace ost {

namespace {

constexpr int kDefaultGroupSize = 20;
// Indexed by a member's position in its default group, so it needs an entry for each of the
// kDefaultGroupSize positions.
constexpr int32_t kDefaultColors[kDefaultGroupSize] = {
    0x0000FF, 0x339900, 0xFF3300, 0xCC3366, 0x003399, 0x3399FF, 0x33DDAA, 0xFFCC99, 0xDD99DD, 0x009999,
    0x00FF66, 0xFFFF00, 0x990000, 0x00FFFF, 0x999900, 0x880088, 0x77DD00, 0x9911FF, 0x9999CC, 0x99FFBB};

// The text ends at its first zero, so the array must contain one; SetSummationDateText sees to
// that through CopyText.
std::u16string_view View(const SummationDateText& text) {
  return std::u16string_view(text.data(), std::char_traits<char16_t>::length(text.data()));
}

// Copies at most `units - 1` characters and the terminating zero.
void CopyText(char16_t* out, int units, const CString& text) {
  const int n = std::min(text.GetLength(), units - 1);
  for (int i = 0; i < n; ++i) out[i] = text[i];
  // Fills the whole rest with zeros, which ends the text and leaves nothing of a longer earlier
  // one.
  for (int i = n; i < units; ++i) out[i] = 0;
}

// Binary search for an exact date, -1 when absent. It compares texts, which works because the
// entries ascend and month and day have fixed widths.
template <class Entry>
int FindByDate(const std::vector<Entry>& entries, std::u16string_view key) {
  auto it = std::lower_bound(entries.begin(), entries.end(), key,
                             [](const Entry& e, std::u16string_view k) { return View(e.date) < k; });
  if (it == entries.end() || View(it->date) != key) return -1;
  return static_cast<int>(it - entries.begin());
}

// The entry a period table is taken from: the first one for a key before it, else the exact one.
template <class Entry>
int FindPeriod(const std::vector<Entry>& entries, std::u16string_view key) {
  if (entries.empty()) return -1;
  // The first entry carries the first loaded day, not the start of its period. With data from
  // 2024/05/15, the key "2024/05/01" for that month lies before it and must still find entry 0.
  // Any earlier key gets entry 0 too.
  if (key < View(entries.front().date)) return 0;
  return FindByDate(entries, key);
}

}  // namespace

void SetSummationDateText(SummationDateText& out, const CString& text) {
  CopyText(out.data(), kSummationDateUnits, text);
}

CString SummationDateString(const SummationDateText& text) { return CString(View(text)); }

// Row 0 is for the day's totals, rows 1 to 24 for its hours. The size comes from the clamped
// column count, so columns has to be initialised before values.
SSummationDayEntry::SSummationDayEntry(int columnCount)
    : columns(std::clamp(columnCount, 0, kSummationMaxChannels)), values(static_cast<size_t>(25) * columns, 0.0) {}

void SSummationGroupRecord::SetName(const CString& text) { CopyText(name, 40, text); }
void SSummationGroupRecord::SetUnit(const CString& text) { CopyText(unit, 8, text); }

// A negative count is treated as empty. A full record is left unchanged and answers false.
bool SSummationGroupRecord::AddMember(int channel, int color) {
  if (memberCount < 0) memberCount = 0;
  if (memberCount >= kSummationMaxMembers) return false;
  channels[memberCount] = channel;
  colors[memberCount] = color;
  ++memberCount;
  return true;
}

void CGSummationData::SetChannelCount(int count) { channelCount_ = std::clamp(count, 0, kSummationMaxChannels); }

// Until a channel count is set, the number of channel texts stands in for it, up to the channel
// limit.
int CGSummationData::GetDayColumns() const {
  if (channelCount_ > 0) return channelCount_;
  return std::min(GetChannelTextCount(), kSummationMaxChannels);
}

// groups_ and groupCount_ have to grow together, as GetGroup checks an index against both.
void CGSummationData::AddGroup(const SSummationGroupRecord& group) {
  groups_.push_back(group);
  ++groupCount_;
}

void CGSummationData::Clear() {
  channelCount_ = 0;
  groupCount_ = 0;
  groups_.clear();
  days_.clear();
  weeks_.clear();
  months_.clear();
  years_.clear();
  channelNumbers_.clear();
  tagComments_.clear();
  tagNumbers_.clear();
  units_.clear();
}

// The order matters: weeks and months add up row 0 of the days, and years add up the totals of the
// months. The three builders append to their lists, so those lists are expected to be empty here.
void CGSummationData::RecomputeTotals() {
  SumDayTotals();
  BuildWeeks();
  BuildMonths();
  BuildYears();
}

namespace {

// Row 0 of the first `n` columns: each column adds its hours 1 to 24 in turn from 0, row by row
// along the stored order.
void SumTotals(SSummationDayEntry& day, int n) {
  // The columns of a row lie side by side, so one pointer a row is enough; n may not exceed the
  // day's columns. Adding the hours in a fixed order from 0 gives the same rounding wherever the
  // sum is made.
  double* total = &day.At(0, 0);
  std::fill(total, total + n, 0.0);
  for (int h = 1; h <= 24; ++h) {
    const double* hour = &day.At(h, 0);
    for (int c = 0; c < n; ++c) total[c] += hour[c];
  }
}

}  // namespace

// Totals the last day once its hours are in and notes over how many columns. Hours changed after
// this call do not reach the total if that count still matches in SumDayTotals, which then skips
// the day.
void CGSummationData::CloseLastDay() {
  if (days_.empty()) return;
  SSummationDayEntry& day = days_.back();
  // Summed over the day's columns, which are the channels the load ends with: the totals' pass
  // takes those sums as they are, and sums again a day whose count differs.
  if (day.columns > 0) SumTotals(day, day.columns);
  day.summedColumns = day.columns;
}

void CGSummationData::SumDayTotals() {
  // Every total is the same to the bit whether it was summed when its day closed or here.
  for (SSummationDayEntry& day : days_) {
    const int n = std::min(channelCount_, day.columns);
    const int summed = day.summedColumns;
    // -1 marks a day without valid sums; it stays if there turn out to be no columns to add.
    day.summedColumns = -1;
    // A day closed with 8 columns is kept when there are 8 channels. With 6 channels, totals 6 and
    // 7 are cleared and columns 0 to 5 are summed again.
    if (summed == std::max(n, 0)) {
      day.summedColumns = summed;
      continue;
    }
    // Sums beyond the channels read 0, as in a day never summed.
    if (summed > n) std::fill(&day.At(0, 0) + std::max(n, 0), &day.At(0, 0) + summed, 0.0);
    if (n <= 0) continue;
    SumTotals(day, n);
    day.summedColumns = n;
  }
}

// Groups the days into weeks from Sunday to Saturday, then totals each week. An entry is opened by
// a Sunday and stored by a Saturday, so this relies on days_ having no gaps. For data from
// Wednesday 2024/05/01 to Tuesday 2024/05/07, the first entry is dated 05/01 and stored at 05/04;
// the second opens at 05/05 and is stored because the data ends.
void CGSummationData::BuildWeeks() {
  if (days_.empty()) return;
  SSummationWeekEntry work;
  const int last = static_cast<int>(days_.size()) - 1;
  for (int i = 0; i <= last; ++i) {
    const CString date = SummationDateString(days_[i].date);
    // Throws for a date text that fails the checked split, which ends the whole recomputation.
    const int k = GetWeekdayOfDateText(date);
    if (k == 0 || i == 0) {
      work = SSummationWeekEntry();
      work.date = days_[i].date;
    }
    if (k >= 0 && k <= 6) work.days[k] = i;
    if (k == 6 || i == last) weeks_.push_back(work);
  }
  for (SSummationWeekEntry& week : weeks_) {
    // The totals wait until all weeks are stored; each adds the day totals of the slots that hold
    // a day index.
    week.totals.assign(channelCount_, 0.0);
    for (int c = 0; c < channelCount_; ++c) {
      double sum = 0;
      for (int d : week.days)
        if (d >= 0) sum += days_[d].Get(0, c);
      week.totals[c] = sum;
    }
  }
}

void CGSummationData::BuildMonths() {
  if (days_.empty()) return;
  SSummationMonthEntry work;
  // Slots hold indexes into days_, where 0 is a valid day, so an empty slot has to be -1.
  work.days.fill(-1);
  const int last = static_cast<int>(days_.size()) - 1;
  for (int i = 0; i <= last; ++i) {
    const CString date = SummationDateString(days_[i].date);
    const int k = SummationTextToInt(date.Right(2).view());
    if (k == 1 || i == 0) {
      work = SSummationMonthEntry();
      work.days.fill(-1);
      work.date = days_[i].date;
      // The month's length decides which day stores the entry: 29 for February 2024, 28 for
      // February 2023.
      work.daysInMonth = GetDaysInMonthOfDateText(date);
    }
    if (k >= 1 && k <= work.daysInMonth) work.days[k - 1] = i;
    // The last loaded day also stores its month, so a month still running gets an entry with its
    // later slots at -1.
    if (k == work.daysInMonth || i == last) months_.push_back(work);
  }
  for (SSummationMonthEntry& month : months_) {
    month.totals.assign(channelCount_, 0.0);
    for (int c = 0; c < channelCount_; ++c) {
      double sum = 0;
      for (int d = 0; d < month.daysInMonth; ++d)
        if (month.days[d] >= 0) sum += days_[month.days[d]].Get(0, c);
      month.totals[c] = sum;
    }
  }
}

// Works on months_ as BuildMonths works on days. Months from 2023/11 to 2024/02 give two entries:
// the first has slots 10 and 11 filled and is stored by December, the second has slots 0 and 1 and
// is stored as the last.
void CGSummationData::BuildYears() {
  if (months_.empty()) return;
  SSummationYearEntry work;
  work.months.fill(-1);
  const int last = static_cast<int>(months_.size()) - 1;
  for (int i = 0; i <= last; ++i) {
    const CString date = SummationDateString(months_[i].date);
    const int k = SummationTextToInt(date.Mid(5, 2).view());
    if (k == 1 || i == 0) {
      work = SSummationYearEntry();
      work.months.fill(-1);
      work.date = months_[i].date;
    }
    if (k >= 1 && k <= 12) work.months[k - 1] = i;
    if (k == 12 || i == last) years_.push_back(work);
  }
  for (SSummationYearEntry& year : years_) {
    year.totals.assign(channelCount_, 0.0);
    for (int c = 0; c < channelCount_; ++c) {
      double sum = 0;
      for (int m : year.months)
        if (m >= 0 && c < static_cast<int>(months_[m].totals.size())) sum += months_[m].totals[c];
      year.totals[c] = sum;
    }
  }
}

void CGSummationData::MakeDefaultGroups() {
  groups_.clear();
  groupCount_ = 0;
  // Rounds up, so a partly filled group counts: 45 channels give (45 + 19) / 20 = 3 groups, the
  // last with 5 channels.
  const int count = (channelCount_ + kDefaultGroupSize - 1) / kDefaultGroupSize;
  for (int i = 0; i < count; ++i) {
    const int first = kDefaultGroupSize * i;
    const int n = std::min(kDefaultGroupSize, channelCount_ - first);
    SSummationGroupRecord record;
    CString name;
    name.Format(u"Group %02d", i + 1);
    record.SetName(name);
    // The first channel's unit becomes the group's unit. Channels of the block with another unit
    // are left out and join no default group.
    const CString unit = GetChannelUnit(first);
    record.SetUnit(unit);
    // Numbers count from 0 while names count from 1: "Group 01" has number 0.
    record.groupNumber = static_cast<int16_t>(i);
    // The colour is picked before AddMember raises the count, so accepted members take successive
    // colours without gaps for skipped channels. A block has at most 20 channels, which keeps the
    // index inside the table.
    for (int c = first; c < first + n; ++c)
      if (GetChannelUnit(c) == unit) record.AddMember(c, kDefaultColors[record.memberCount]);
    AddGroup(record);
  }
}

// Without days the three outputs stay as the caller set them; the same holds for GetLastDate.
void CGSummationData::GetFirstDate(int& year, int& month, int& day) const {
  if (days_.empty()) return;
  SplitSummationDate(SummationDateString(days_.front().date), year, month, day);
}

void CGSummationData::GetLastDate(int& year, int& month, int& day) const {
  if (days_.empty()) return;
  SplitSummationDate(SummationDateString(days_.back().date), year, month, day);
}

// The pointer leads into groups_ and is valid until that list changes; null stands for an unknown
// group.
const SSummationGroupRecord* CGSummationData::GetGroup(int group) const {
  if (group < 0 || group >= groupCount_ || group >= static_cast<int>(groups_.size())) return nullptr;
  return &groups_[group];
}

// The stored count can lie outside the member arrays, so loops over members take this clamped one.
int CGSummationData::MemberCount(const SSummationGroupRecord& group) const {
  return std::clamp<int>(group.memberCount, 0, kSummationMaxMembers);
}

CString CGSummationData::GetGroupName(int group) const {
  const SSummationGroupRecord* g = GetGroup(group);
  return g ? CString(g->name) : CString();
}

CString CGSummationData::GetGroupUnit(int group) const {
  const SSummationGroupRecord* g = GetGroup(group);
  return g ? CString(g->unit) : CString();
}

// -1 tells an unknown group from one that has no members (0).
int CGSummationData::GetGroupChannelCount(int group) const {
  const SSummationGroupRecord* g = GetGroup(group);
  return g ? MemberCount(*g) : -1;
}

int CGSummationData::GetGroupNumber(int group) const {
  const SSummationGroupRecord* g = GetGroup(group);
  return g ? g->groupNumber : 0;
}

// The channel is returned as stored, without a check against the channel count; callers test it
// against the list they index, as SlotText does.
int CGSummationData::GetGroupChannelIndex(int group, int slot) const {
  const SSummationGroupRecord* g = GetGroup(group);
  if (!g || slot < 0 || slot >= MemberCount(*g)) return -1;
  return g->channels[slot];
}

CString CGSummationData::SlotText(const std::vector<CString>& texts, int group, int slot) const {
  const int channel = GetGroupChannelIndex(group, slot);
  if (channel < 0 || channel >= static_cast<int>(texts.size())) return CString();
  return texts[channel];
}

CString CGSummationData::GetChannelNumberText(int group, int slot) const { return SlotText(channelNumbers_, group, slot); }
CString CGSummationData::GetTagNumberText(int group, int slot) const { return SlotText(tagNumbers_, group, slot); }
CString CGSummationData::GetTagCommentText(int group, int slot) const { return SlotText(tagComments_, group, slot); }

int CGSummationData::GetChannelColor(int group, int slot) const {
  const SSummationGroupRecord* g = GetGroup(group);
  if (!g || slot < 0 || slot >= MemberCount(*g)) return 0xFFFFFF;
  return g->colors[slot];
}

// An empty text answers an index beyond either the channel count or the units.
CString CGSummationData::GetChannelUnit(int channel) const {
  if (channel < 0 || channel >= channelCount_ || channel >= static_cast<int>(units_.size())) return CString();
  return units_[channel];
}

// Ignores case, and the first match wins when texts repeat.
int CGSummationData::FindChannel(const CString& text) const {
  const int n = std::min(channelCount_, static_cast<int>(channelNumbers_.size()));
  for (int i = 0; i < n; ++i)
    if (channelNumbers_[i].CompareNoCase(text) == 0) return i;
  return -1;
}

// `out` may be null for a mere test and is untouched on failure. The entry it receives lies in
// days_ and is valid until that list changes.
bool CGSummationData::FindDay(int year, int month, int day, const SSummationDayEntry** out) const {
  const int i = FindByDate(days_, FormatSummationDate(year, month, day).view());
  if (i < 0) return false;
  if (out) *out = &days_[i];
  return true;
}

bool CGSummationData::FindMonth(int year, int month, const SSummationMonthEntry** out) const {
  const CString key = FormatSummationDate(year, month, 1);
  int i = -1;
  // The first month may begin on a later day than the 1st, so its year and month alone ("2024/05")
  // are compared. Unlike FindPeriod, this finds nothing for a month before the data.
  if (!months_.empty() && View(months_.front().date).substr(0, 7) == key.view().substr(0, 7))
    i = 0;
  else
    i = FindByDate(months_, key.view());
  if (i < 0) return false;
  if (out) *out = &months_[i];
  return true;
}

int CGSummationData::GetDailyTable(int group, int year, int month, int day, SSummationDailyTable& out) const {
  // Cleared first, so a failed call leaves a default table instead of the previous contents.
  out = SSummationDailyTable();
  const SSummationGroupRecord* g = GetGroup(group);
  const SSummationDayEntry* entry = nullptr;
  if (!g || !FindDay(year, month, day, &entry)) return 1;
  out.rowCount = 24;
  const int n = MemberCount(*g);
  for (int k = 0; k < n; ++k) {
    const int c = g->channels[k];
    out.totals[k] = entry->Get(0, c);
    // Table row h is stored row h + 1, because stored row 0 is the total: row 0 shows hour 1, row
    // 23 hour 24.
    for (int h = 0; h < 24; ++h) out.rows[h][k] = entry->Get(h + 1, c);
  }
  return 0;
}

int CGSummationData::GetWeeklyTable(int group, int year, int month, int day, SSummationWeeklyTable& out) const {
  out = SSummationWeeklyTable();
  const SSummationGroupRecord* g = GetGroup(group);
  if (!g) return 1;
  // Weeks after the first are dated by their Sunday, so the key must be that Sunday; another day
  // after the first entry's date finds nothing.
  const int i = FindPeriod(weeks_, FormatSummationDate(year, month, day).view());
  if (i < 0) return 1;
  const SSummationWeekEntry& week = weeks_[i];
  const int n = MemberCount(*g);
  for (int k = 0; k < n; ++k) {
    const int c = g->channels[k];
    // A group may name a channel the totals do not cover; it reads 0.
    out.totals[k] = c >= 0 && c < static_cast<int>(week.totals.size()) ? week.totals[c] : 0.0;
    for (int r = 0; r < 7; ++r) out.rows[r][k] = week.days[r] >= 0 ? days_[week.days[r]].Get(0, c) : 0.0;
  }
  return 0;
}

int CGSummationData::GetMonthlyTable(int group, int year, int month, SSummationMonthlyTable& out) const {
  out = SSummationMonthlyTable();
  const SSummationGroupRecord* g = GetGroup(group);
  if (!g) return 1;
  // Later months are dated by their 1st, which is why the key takes day 1.
  const int i = FindPeriod(months_, FormatSummationDate(year, month, 1).view());
  if (i < 0) return 1;
  const SSummationMonthEntry& entry = months_[i];
  out.daysInMonth = entry.daysInMonth;
  const int n = MemberCount(*g);
  for (int k = 0; k < n; ++k) {
    const int c = g->channels[k];
    out.totals[k] = c >= 0 && c < static_cast<int>(entry.totals.size()) ? entry.totals[c] : 0.0;
    // Rows past the month's end keep their default values, and days without data read 0.
    for (int r = 0; r < entry.daysInMonth && r < 31; ++r)
      out.rows[r][k] = entry.days[r] >= 0 ? days_[entry.days[r]].Get(0, c) : 0.0;
  }
  return 0;
}

int CGSummationData::GetYearlyTable(int group, int year, SSummationYearlyTable& out) const {
  out = SSummationYearlyTable();
  const SSummationGroupRecord* g = GetGroup(group);
  if (!g) return 1;
  const int i = FindPeriod(years_, FormatSummationDate(year, 1, 1).view());
  if (i < 0) return 1;
  const SSummationYearEntry& entry = years_[i];
  const int n = MemberCount(*g);
  for (int k = 0; k < n; ++k) {
    const int c = g->channels[k];
    out.totals[k] = c >= 0 && c < static_cast<int>(entry.totals.size()) ? entry.totals[c] : 0.0;
    for (int r = 0; r < 12; ++r) {
      const int m = entry.months[r];
      // Each row is a month's total, not a sum of days made here; a missing month or an uncovered
      // channel reads 0.
      out.rows[r][k] = m >= 0 && c >= 0 && c < static_cast<int>(months_[m].totals.size()) ? months_[m].totals[c] : 0.0;
    }
  }
  return 0;
}

}  // namespace ost

// The integration data: the channel texts of the report files, one entry per calendar day with
// 24 hourly values per channel, the week, month and year entries derived from the days, and the
// channel groups the screen shows. Every total is the plain sum of the values below it (day
// from hours, week and month from days, year from months).
//
// A day entry holds as many columns as the source has channels (at most 1,000), not a fixed
// 1,000: a year of 100-channel days costs 365 x 25 x 100 doubles. The period entries hold only
// totals and the indexes of their days and months in the date-ordered vectors.
//
// Tables are handed out for one group and one period: slot k is the k-th member of the group.
// A group that does not exist, a period that is not held and a member whose channel is not
// among the columns all read as zero.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/CString.h"

namespace ost {

inline constexpr int kSummationMaxChannels = 1000;
inline constexpr int kSummationMaxMembers = 50;
inline constexpr int kSummationDateUnits = 12;

// "%d/%02d/%02d" in 12 units, NUL-terminated (at most 11 characters kept).
using SummationDateText = std::array<char16_t, kSummationDateUnits>;
void SetSummationDateText(SummationDateText& out, const CString& text);
CString SummationDateString(const SummationDateText& text);

struct SSummationDayEntry {
  SummationDateText date{};
  int columns = 0;
  // 25 rows of `columns` values: row 0 the day's totals, row h + 1 hour h.
  std::vector<double> values;
  // The columns row 0 already holds the sums of (taken when a later day was added); -1 when the
  // totals are still to be summed.
  int summedColumns = -1;

  SSummationDayEntry() = default;
  explicit SSummationDayEntry(int columnCount);
  double& At(int row, int column) { return values[static_cast<size_t>(row) * columns + column]; }
  double At(int row, int column) const { return values[static_cast<size_t>(row) * columns + column]; }
  // The value, or 0 for a column outside the entry.
  double Get(int row, int column) const {
    return column >= 0 && column < columns && row >= 0 && row < 25 ? At(row, column) : 0.0;
  }
};

struct SSummationWeekEntry {
  SummationDateText date{};
  std::vector<double> totals;
  // Index into the days, 0 Sunday to 6 Saturday; -1 where the week has no day in the data.
  std::array<int, 7> days{-1, -1, -1, -1, -1, -1, -1};
};

struct SSummationMonthEntry {
  SummationDateText date{};
  int daysInMonth = 0;
  std::vector<double> totals;
  // Index into the days, d - 1 for day d; -1 where the data has no such day.
  std::array<int, 31> days{};
};

struct SSummationYearEntry {
  SummationDateText date{};
  std::vector<double> totals;
  // Index into the months, 0 January to 11 December; -1 where absent.
  std::array<int, 12> months{};
};

struct SSummationGroupRecord {
  char16_t name[40] = {};
  char16_t unit[8] = {};
  int16_t groupNumber = 0;
  int16_t memberCount = 0;
  int32_t channels[kSummationMaxMembers] = {};
  int32_t colors[kSummationMaxMembers] = {};  // COLORREF 0x00BBGGRR

  void SetName(const CString& text);
  void SetUnit(const CString& text);
  // Appends a member; false when the record is full.
  bool AddMember(int channel, int color);
};

struct SSummationDailyTable {
  int32_t rowCount = 0;  // 24 when the day was found, else 0
  double totals[kSummationMaxMembers] = {};
  double rows[25][kSummationMaxMembers] = {};  // rows 0-23: hour 0 to 23
};

struct SSummationWeeklyTable {
  double totals[kSummationMaxMembers] = {};
  double rows[7][kSummationMaxMembers] = {};  // Sunday to Saturday
};

struct SSummationMonthlyTable {
  int32_t daysInMonth = 0;
  double totals[kSummationMaxMembers] = {};
  double rows[31][kSummationMaxMembers] = {};  // day 1 to 31
};

struct SSummationYearlyTable {
  double totals[kSummationMaxMembers] = {};
  double rows[12][kSummationMaxMembers] = {};  // January to December
};

class CGSummationData {
 public:
  CGSummationData() = default;
  virtual ~CGSummationData() = default;
  CGSummationData(const CGSummationData&) = delete;
  CGSummationData& operator=(const CGSummationData&) = delete;

  // ---- Filling
  // Capped at 1,000.
  void SetChannelCount(int count);
  int GetChannelCount() const { return channelCount_; }
  void AddChannelNumberText(const CString& text) { channelNumbers_.push_back(text); }
  void AddTagNumberText(const CString& text) { tagNumbers_.push_back(text); }
  void AddTagCommentText(const CString& text) { tagComments_.push_back(text); }
  void AddUnitText(const CString& text) { units_.push_back(text); }
  int GetChannelTextCount() const { return static_cast<int>(channelNumbers_.size()); }
  // The columns a new day entry gets: the channel count once set, else the channel texts held.
  int GetDayColumns() const;
  // A day added closes the one before it: that day's totals are summed while its values are
  // still at hand, so that the totals' pass has nothing left to do for it.
  void AddDay(const SSummationDayEntry& day) {
    CloseLastDay();
    days_.push_back(day);
    days_.back().summedColumns = -1;
  }
  void AddDay(SSummationDayEntry&& day) {
    CloseLastDay();
    days_.push_back(std::move(day));
    days_.back().summedColumns = -1;
  }
  // The last day, to be written: its totals are summed again by the totals' pass.
  SSummationDayEntry* GetLastDay() {
    if (days_.empty()) return nullptr;
    days_.back().summedColumns = -1;
    return &days_.back();
  }
  bool HasDays() const { return !days_.empty(); }
  void AddGroup(const SSummationGroupRecord& group);
  void Clear();
  // Day totals, then the weeks, months and years; once, after the last day was added.
  void RecomputeTotals();
  void SumDayTotals();
  void BuildWeeks();
  void BuildMonths();
  void BuildYears();
  void MakeDefaultGroups();

  // ---- Reading
  void GetFirstDate(int& year, int& month, int& day) const;
  void GetLastDate(int& year, int& month, int& day) const;
  int GetGroupCount() const { return groupCount_; }
  CString GetGroupName(int group) const;
  CString GetGroupUnit(int group) const;
  int GetGroupChannelCount(int group) const;
  int GetGroupNumber(int group) const;
  CString GetChannelNumberText(int group, int slot) const;
  CString GetTagNumberText(int group, int slot) const;
  CString GetTagCommentText(int group, int slot) const;
  int GetChannelColor(int group, int slot) const;
  // The slot's channel index; -1 when the group or slot does not exist.
  int GetGroupChannelIndex(int group, int slot) const;
  const SSummationGroupRecord* GetGroup(int group) const;
  CString GetChannelUnit(int channel) const;
  int FindChannel(const CString& text) const;
  const CString* ChannelNumberTexts(int& count) const {
    count = static_cast<int>(channelNumbers_.size());
    return channelNumbers_.data();
  }

  bool FindDay(int year, int month, int day, const SSummationDayEntry** out = nullptr) const;
  bool FindMonth(int year, int month, const SSummationMonthEntry** out = nullptr) const;

  // 0 when the table was filled; non-zero when the period is not held or the group does not
  // exist (the table then stays all zero).
  int GetDailyTable(int group, int year, int month, int day, SSummationDailyTable& out) const;
  int GetWeeklyTable(int group, int year, int month, int day, SSummationWeeklyTable& out) const;
  int GetMonthlyTable(int group, int year, int month, SSummationMonthlyTable& out) const;
  int GetYearlyTable(int group, int year, SSummationYearlyTable& out) const;

  const std::vector<SSummationDayEntry>& Days() const { return days_; }
  const std::vector<SSummationWeekEntry>& Weeks() const { return weeks_; }
  const std::vector<SSummationMonthEntry>& Months() const { return months_; }
  const std::vector<SSummationYearEntry>& Years() const { return years_; }

 private:
  CString SlotText(const std::vector<CString>& texts, int group, int slot) const;
  void CloseLastDay();
  // The member count of an existing group, within 0-50.
  int MemberCount(const SSummationGroupRecord& group) const;

  int channelCount_ = 0;
  int groupCount_ = 0;
  std::vector<SSummationGroupRecord> groups_;
  std::vector<SSummationDayEntry> days_;
  std::vector<SSummationWeekEntry> weeks_;
  std::vector<SSummationMonthEntry> months_;
  std::vector<SSummationYearEntry> years_;
  std::vector<CString> channelNumbers_;
  std::vector<CString> tagComments_;
  std::vector<CString> tagNumbers_;
  std::vector<CString> units_;
};

}  // namespace ost

// An integration document in memory for the screen's tests: groups with names, units, colours
// and channel names, the selection, and rows of values set per period and date.
#pragma once

#include <algorithm>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "integration/screens/SummationScreenDoc.h"

namespace ost::test {

// Keeps the screen's selections in plain public fields that a test can set or check directly,
// while the code under test reaches the same fields through the overridden getters and setters.
// Groups sit in a vector and are named by their index; values sit apart in a map keyed by period,
// date, group and row. Names, colours and row reads take their length from one shared bound, so a
// short caller buffer is not overrun. The setters store what they are given without range checks,
// and a group or row that was not added is answered by the getters.
struct FakeSummationGroup {
  CString name;
  CString unit;
  std::vector<CString> channels;  // channel texts of name mode 0
  // Must be at least as long as channels: GetGroupColors takes its bound from channels and then
  // indexes this vector.
  std::vector<COLORREF> colors;
};

class FakeSummationDoc : public ISummationScreenDoc {
 public:
  std::vector<FakeSummationGroup> groups;
  // Already 0 while groups is empty, so until the first AddGroup the current group is an unknown
  // one: its name is empty and its channel count -1.
  int currentGroup = 0;
  int nameMode = 0;
  int period = SUMMATION_DAILY;
  int graphKind = SUMMATION_BAR_GRAPH;
  bool compare = false;
  int legendMode = SUMMATION_LEGEND_NAMES;
  int date[3] = {2024, 3, 1};
  int compareDate[3] = {2024, 3, 1};
  int cursorColumn = 0;
  int compareCursorColumn = 0;
  bool hasDays = true;
  int firstDate[3] = {2024, 1, 1};
  int lastDate[3] = {2024, 12, 31};
  CString serialNo = u"S0001";
  CString folder = u"/data/reports";

  // A group of n channels "CH1".."CHn" with colours 0x020000FF + i.
  void AddGroup(const char16_t* name, const char16_t* unit, int channels) {
    FakeSummationGroup g{name, unit, {}, {}};
    for (int i = 0; i < channels; ++i) {
      CString text;
      text.Format(u"CH%d", i + 1);
      g.channels.push_back(text);
      // The low byte falls by 0x20 per channel and restarts after 8, bits 16 to 23 rise by 0x30
      // and restart after 5, so a pair first repeats after 40 channels. Channel 0 gives
      // 0x020000FF, channel 1 gives 0x023000DF, channel 5 gives 0x0200005F.
      g.colors.push_back(0x02000000 | (0x30 * (i % 5)) << 16 | (0xFF - 0x20 * (i % 8)));
    }
    groups.push_back(g);
  }
  // The values of one row (-1: the totals) of the period starting at the date, for a group.
  void SetRow(int p, int y, int m, int d, int group, int row, std::vector<double> values) {
    // A second call with the same key replaces the row. Neither the group nor the number of values
    // is checked against groups here.
    rows_[{p, y, m, d, group, row}] = std::move(values);
  }

  int GetCurrentGroup() const override { return currentGroup; }
  void SetCurrentGroup(int g) override { currentGroup = g; }
  int GetChannelNameMode() const override { return nameMode; }
  int GetPeriod() const override { return period; }
  void SetPeriod(int p) override { period = p; }
  int GetGraphKind() const override { return graphKind; }
  void SetGraphKind(int k) override { graphKind = k; }
  bool GetCompare() const override { return compare; }
  void SetCompare(bool c) override { compare = c; }
  int GetLegendMode() const override { return legendMode; }
  void SetLegendMode(int m) override { legendMode = m; }
  void GetDate(int* y, int* m, int* d) const override { *y = date[0], *m = date[1], *d = date[2]; }
  void SetDate(int y, int m, int d) override { date[0] = y, date[1] = m, date[2] = d; }
  void GetCompareDate(int* y, int* m, int* d) const override {
    *y = compareDate[0], *m = compareDate[1], *d = compareDate[2];
  }
  void SetCompareDate(int y, int m, int d) override { compareDate[0] = y, compareDate[1] = m, compareDate[2] = d; }
  int GetCursorColumn() const override { return cursorColumn; }
  void SetCursorColumn(int c) override { cursorColumn = c; }
  int GetCompareCursorColumn() const override { return compareCursorColumn; }
  void SetCompareCursorColumn(int c) override { compareCursorColumn = c; }
  void GetFirstDate(int* y, int* m, int* d) const override {
    // The commas make one statement, so the condition covers all three writes. Without days the
    // caller's variables keep their old values.
    if (hasDays) *y = firstDate[0], *m = firstDate[1], *d = firstDate[2];
  }
  void GetLastDate(int* y, int* m, int* d) const override {
    if (hasDays) *y = lastDate[0], *m = lastDate[1], *d = lastDate[2];
  }
  int GetGroupCount() const override { return static_cast<int>(groups.size()); }
  CString GetGroupName(int g) const override { return Valid(g) ? groups[static_cast<size_t>(g)].name : CString(); }
  CString GetGroupUnit(int g) const override { return Valid(g) ? groups[static_cast<size_t>(g)].unit : CString(); }
  int GetGroupChannelCount(int g) const override {
    // Tells an unknown group (-1) from a known one without channels (0).
    return Valid(g) ? static_cast<int>(groups[static_cast<size_t>(g)].channels.size()) : -1;
  }
  int GetGroupChannelNames(int g, int mode, int count, CString* out) const override {
    const int n = Count(g, count);
    for (int i = 0; i < n; ++i) {
      const CString& ch = groups[static_cast<size_t>(g)].channels[static_cast<size_t>(i)];
      // Channel "CH1" reads "CH1" in mode 0, "TAGCH1" in mode 1 and "Comment CH1" in any other
      // mode.
      out[i] = mode == 0 ? ch : (mode == 1 ? CString(u"TAG") + ch : CString(u"Comment ") + ch);
    }
    return n;
  }
  int GetGroupColors(int g, int count, COLORREF* out) const override {
    const int n = Count(g, count);
    for (int i = 0; i < n; ++i) out[i] = groups[static_cast<size_t>(g)].colors[static_cast<size_t>(i)];
    return n;
  }
  int GetRowValues(int p, int y, int m, int d, int g, int row, int count, double* out) const override {
    auto it = rows_.find({p, y, m, d, g, row});
    if (it == rows_.end()) return 0;
    // The shortest of buffer, group and stored row wins: count 4, 3 channels and 2 stored values
    // write 2, and the rest of out stays untouched.
    const int n = std::min(Count(g, count), static_cast<int>(it->second.size()));
    for (int i = 0; i < n; ++i) out[i] = it->second[static_cast<size_t>(i)];
    // A found flag, not the number of values written.
    return 1;
  }
  int GetChannelSeries(int p, int y, int m, int d, int g, int slot, int count, double* out) const override {
    int n = 0;
    for (int row = 0; row < count; ++row) {
      auto it = rows_.find({p, y, m, d, g, row});
      // The series ends at the first row that is unset or too short for the slot: with rows 0, 1
      // and 3 set, the result is 2. Counting starts at 0, so the totals row stays out.
      if (it == rows_.end() || slot < 0 || slot >= static_cast<int>(it->second.size())) break;
      out[n++] = it->second[static_cast<size_t>(slot)];
    }
    return n;
  }
  CString GetSerialNo() const override { return serialNo; }
  CString GetFolder() const override { return folder; }

 private:
  bool Valid(int g) const { return g >= 0 && g < GetGroupCount(); }
  int Count(int g, int count) const {
    // Callers loop up to this result, so -1 writes nothing, and the name and colour getters pass
    // it on as their return value.
    if (!Valid(g)) return -1;
    return std::min(count, static_cast<int>(groups[static_cast<size_t>(g)].channels.size()));
  }
  // The date is part of the key, so a compared period needs its own rows under its own starting
  // date.
  std::map<std::tuple<int, int, int, int, int, int>, std::vector<double>> rows_;
};

}  // namespace ost::test

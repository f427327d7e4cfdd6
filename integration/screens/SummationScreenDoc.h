// What the integration screen reads and writes of the integration document: its selection
// (group, name mode, period, graph kind, comparison, legend mode, dates, cursor columns) and the
// group and row queries. The document implements it; the screen's parts hold it, not owned.
#pragma once

#include "integration/screens/SummationGraphPorts.h"
#include "platform/CString.h"

namespace ost {

// Periods: 0 Daily (24 hourly rows), 1 Weekly (7 daily rows from Sunday), 2 Monthly (one row
// per day of the month), 3 Yearly (12 monthly rows).
inline constexpr int SUMMATION_DAILY = 0;
inline constexpr int SUMMATION_WEEKLY = 1;
inline constexpr int SUMMATION_MONTHLY = 2;
inline constexpr int SUMMATION_YEARLY = 3;

// Graph kinds.
inline constexpr int SUMMATION_BAR_GRAPH = 0;
inline constexpr int SUMMATION_TREND_GRAPH = 1;

// Legend modes: 0 legend off, 1 legend, 2 legend with cursor values, 3 with comparison values.
inline constexpr int SUMMATION_LEGEND_OFF = 0;
inline constexpr int SUMMATION_LEGEND_NAMES = 1;
inline constexpr int SUMMATION_LEGEND_CURSOR = 2;
inline constexpr int SUMMATION_LEGEND_COMPARISON = 3;

class ISummationScreenDoc : public ISummationGraphData {
 public:
  virtual ~ISummationScreenDoc() = default;

  virtual int GetCurrentGroup() const = 0;
  virtual void SetCurrentGroup(int group) = 0;
  virtual int GetChannelNameMode() const = 0;
  virtual int GetPeriod() const = 0;
  virtual void SetPeriod(int period) = 0;
  virtual int GetGraphKind() const = 0;
  virtual void SetGraphKind(int kind) = 0;
  virtual bool GetCompare() const = 0;
  virtual void SetCompare(bool compare) = 0;
  virtual int GetLegendMode() const = 0;
  virtual void SetLegendMode(int mode) = 0;
  virtual void GetDate(int* year, int* month, int* day) const = 0;
  virtual void SetDate(int year, int month, int day) = 0;
  virtual void GetCompareDate(int* year, int* month, int* day) const = 0;
  virtual void SetCompareDate(int year, int month, int day) = 0;
  virtual int GetCursorColumn() const = 0;
  virtual void SetCursorColumn(int column) = 0;
  virtual int GetCompareCursorColumn() const = 0;
  virtual void SetCompareCursorColumn(int column) = 0;

  // The first and last day held; the outputs stay as they are when none is held.
  virtual void GetFirstDate(int* year, int* month, int* day) const = 0;
  virtual void GetLastDate(int* year, int* month, int* day) const = 0;

  virtual int GetGroupCount() const = 0;
  // "" for a group out of range.
  virtual CString GetGroupName(int group) const = 0;
  virtual CString GetGroupUnit(int group) const = 0;
  // n := the member count when count is at least it, else count (-1 out of range); the texts of
  // slots 0 to n - 1 in the name mode (0 channel, 1 tag number, 2 tag comment); returns n.
  virtual int GetGroupChannelNames(int group, int nameMode, int count, CString* out) const = 0;
  // The channel count, colours, row values and series come from ISummationGraphData.
  virtual CString GetSerialNo() const = 0;
  // The open conditions' folder (the window caption names it).
  virtual CString GetFolder() const = 0;
};

}  // namespace ost

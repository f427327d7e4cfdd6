// The integration document as its screen reads it: every call goes to the document's own
// selection and queries. The adapter lives as long as the screen's root, the document longer.
#pragma once

#include "integration/data/SummationDoc.h"
#include "integration/screens/SummationScreenDoc.h"

namespace ost {

// Keeps no values of its own, so whatever a setter changes is read back from the document itself.
// The graphs can be given this same object, because the screen interface includes their data
// queries.
class CSummationScreenDocAdapter : public ISummationScreenDoc {
 public:
  // The reference cannot be null or changed later; another document needs another adapter.
  explicit CSummationScreenDocAdapter(CGSummationDoc& doc) : doc_(doc) {}

  int GetCurrentGroup() const override { return doc_.GetCurrentGroup(); }
  void SetCurrentGroup(int group) override { doc_.SetCurrentGroup(group); }
  int GetChannelNameMode() const override { return doc_.GetChannelNameMode(); }
  int GetPeriod() const override { return doc_.GetPeriod(); }
  void SetPeriod(int period) override { doc_.SetPeriod(period); }
  int GetGraphKind() const override { return doc_.GetGraphKind(); }
  void SetGraphKind(int kind) override { doc_.SetGraphKind(kind); }
  bool GetCompare() const override { return doc_.GetCompare(); }
  void SetCompare(bool compare) override { doc_.SetCompare(compare); }
  int GetLegendMode() const override { return doc_.GetLegendMode(); }
  void SetLegendMode(int mode) override { doc_.SetLegendMode(mode); }
  // All three pointers are dereferenced, so a caller that wants only the year must still pass
  // valid ones for month and day. The other date getters follow the same rule.
  void GetDate(int* year, int* month, int* day) const override { doc_.GetDate(*year, *month, *day); }
  void SetDate(int year, int month, int day) override { doc_.SetDate(year, month, day); }
  void GetCompareDate(int* year, int* month, int* day) const override { doc_.GetCompareDate(*year, *month, *day); }
  void SetCompareDate(int year, int month, int day) override { doc_.SetCompareDate(year, month, day); }
  int GetCursorColumn() const override { return doc_.GetCursorColumn(); }
  void SetCursorColumn(int column) override { doc_.SetCursorColumn(column); }
  int GetCompareCursorColumn() const override { return doc_.GetCompareCursorColumn(); }
  void SetCompareCursorColumn(int column) override { doc_.SetCompareCursorColumn(column); }
  void GetFirstDate(int* year, int* month, int* day) const override { doc_.GetFirstDate(*year, *month, *day); }
  void GetLastDate(int* year, int* month, int* day) const override { doc_.GetLastDate(*year, *month, *day); }
  int GetGroupCount() const override { return doc_.GetGroupCount(); }
  CString GetGroupName(int group) const override { return doc_.GetGroupName(group); }
  CString GetGroupUnit(int group) const override { return doc_.GetGroupUnit(group); }
  // `out` is passed on untouched and has to offer room for `count` names.
  int GetGroupChannelNames(int group, int nameMode, int count, CString* out) const override {
    return doc_.GetGroupChannelNames(group, nameMode, count, out);
  }
  CString GetSerialNo() const override { return doc_.GetSerialNo(); }
  CString GetFolder() const override { return doc_.GetFolder(); }

  // ---- ISummationGraphData
  int GetGroupChannelCount(int group) const override { return doc_.GetGroupChannelCount(group); }
  // Not a plain forward like its neighbours: the element type differs between the document and the
  // interface, so it needs a conversion loop.
  int GetGroupColors(int group, int count, COLORREF* out) const override;
  // Callers pass row 0 and up for the columns and -1 for the whole period. They take a zero result
  // as a row without values.
  int GetRowValues(int period, int year, int month, int day, int group, int row, int count,
                   double* out) const override {
    return doc_.GetRowValues(period, year, month, day, group, row, count, out);
  }
  int GetChannelSeries(int period, int year, int month, int day, int group, int slot, int count,
                       double* out) const override {
    return doc_.GetChannelSeries(period, year, month, day, group, slot, count, out);
  }

  // Gives a writable document even from a const adapter, since constness does not reach through
  // the reference.
  CGSummationDoc& GetDocument() const { return doc_; }

 private:
  // Not owned. A copy of the adapter would refer to the same document.
  CGSummationDoc& doc_;
};

}  // namespace ost

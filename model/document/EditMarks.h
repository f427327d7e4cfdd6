// The edit marks of a data document: every message the recorder wrote into each of its files
// (with a trigger mark and the backfill marks) and the marks the user appends in the viewer, in
// one list in load order, and a sorted view of the marks whose data numbers are not negative.
// The sorted view keeps the list free of duplicates: of two marks with the same data number,
// times and source, the second is dropped, unless the first is a trigger or backfill mark.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "foundation/PreciseTime.h"
#include "graph/sources/NgMarkRecords.h"
#include "model/blocks/MarkRecord.h"
#include "platform/CString.h"
#include "platform/TimeZone.h"
#include "settings/SettingLists.h"

namespace ost {

// Mark colours: the recorder's marks, and the viewer's in the dark and the light style.
inline constexpr uint32_t kViewerMarkColourDark = 0x200FF00;
inline constexpr uint32_t kViewerMarkColourLight = 0x2008000;
// The format word of every stored mark entry.
inline constexpr uint32_t kMarkEntryFormatWord = 0x03100100;

// a + b held at the limits of int64: data numbers from a settings file are outside input.
inline int64_t AddDataNumbers(int64_t a, int64_t b) {
  int64_t sum = 0;
  if (__builtin_add_overflow(a, b, &sum)) return b > 0 ? INT64_MAX : INT64_MIN;
  return sum;
}

// A mark as the trend graph and the conversions receive it (graph/sources/NgMarkRecords.h).
using SGraphMarkRecord = SNgMarkRecord;

class CGEditMarkData {
 public:
  CGEditMarkData(int32_t id, const SMarkRecord& record, int64_t offset);

  int32_t GetId() const { return id_; }
  int64_t GetDataNumber() const { return record_.dataNumber; }
  void SetDataNumber(int64_t n) { record_.dataNumber = n; }
  int32_t GetGroup() const { return record_.group; }
  void SetGroup(int32_t group) { record_.group = group; }
  uint32_t GetColour() const { return record_.colour; }
  void SetColour(uint32_t colour) { record_.colour = colour; }
  void Edit(int32_t group, const char16_t* text, int32_t type, int32_t showTime) {
    record_.group = group;
    SetMarkText(record_.text, text);
    record_.type = type;
    record_.showTime = showTime;
  }
  int32_t GetOrigin() const { return record_.origin; }
  int32_t GetSourceIndex() const { return record_.sourceIndex; }
  bool IsTrigger() const { return record_.trigger != 0; }
  const SMarkRecord& Record() const { return record_; }

  // Every field back, the texts cut to their fields less one unit.
  void ToRecord(SMarkRecord& out) const;
  // Every field but the reader's reserved value equal.
  bool EqualsRecord(const SMarkRecord& other) const;
  double GetTime() const { return static_cast<double>(record_.seconds) + record_.milliseconds * 0.001; }
  bool IsRecorderMessage() const { return record_.origin == 0 && record_.trigger == 0; }
  bool IsViewerMark() const { return record_.origin == 1; }
  bool IsBackfillMark() const {
    return record_.sourceIndex == kMarkSourceBackfillStart || record_.sourceIndex == kMarkSourceBackfillEnd;
  }
  bool HasSecondTime() const { return record_.secondSeconds > 0; }
  // "" for no message number, "5:" or, with a secondary number, "2-5:".
  CString GetNumberPrefix() const;
  // How the mark was written, as the bracketed cause text ("[User]", the user's name for a
  // message written by a named user, ...).
  CString GetKindText() const;
  // The second time (the message's own time stamp) as date and time in the zone, with the
  // application's date and month formats; empty without a second time.
  CString GetSecondTimeText(const TIME_ZONE_INFORMATION& zone) const;

 private:
  int32_t id_;
  SMarkRecord record_;
};

// The document's marks. As the graphs' mark list (INgMarkList) it gives the marks whose data
// numbers are not negative, in data-number order.
class CGEditMarkDataManager : public INgMarkList {
 public:
  CGEditMarkDataManager();
  ~CGEditMarkDataManager() override;

  int GetMarkListSize() const override { return GetMarkCount(); }
  bool GetMarkListEntry(int index, SNgMarkListEntry* out) const override;
  void RecolourMarks(int32_t colourIndex, uint32_t colour) override;

  // The mark of a record at a data-number offset; false when it duplicates a sorted mark (and
  // was dropped).
  bool AddMark(const SMarkRecord& record, int64_t offset);
  // Many marks at once (a file's messages, a settings file's marks), each at the offset: added
  // to the end of the list in their order and sorted once, so that a long run of equal marks
  // or marks in falling order cost no more than any other. The list, the sorted view and the
  // duplicates dropped are those of AddMark called for each in turn. Null records are skipped.
  void AddMarks(std::span<const SMarkRecord* const> records, int64_t offset);
  // A mark the user appends: added as AddMark does, then first in list order, so the newest
  // appended mark leads the list. False for a duplicate (not added).
  bool AddAppendedMark(const SMarkRecord& record);
  // Marks in [from, to] of the group (or of every group for -1; a mark of every group always
  // matches). In a secured file only viewer, backfill and shown trigger marks go.
  void RemoveMarksInRange(int32_t group, int64_t from, int64_t to) { RemoveMarksInRangeEx(group, from, to, false); }
  void RemoveMarksInRangeEx(int32_t group, int64_t from, int64_t to, bool secured);
  void RemoveMarkAndResort(const CGEditMarkData* mark);
  void RemoveAllMarks();
  // A backfill start directly after its backfill end (no data backfilled) drops both: each start
  // in list order with the first end in list order at the data number before it.
  void DropEmptyBackfills();

  int CountMarks(int32_t group, bool hideTrigger) const;
  int CountGroupMarksInRange(int32_t group, int64_t from, int64_t to, bool hideTrigger) const;
  int CountMarksBetween(int64_t from, int64_t to, bool hideTrigger) const;
  int CountTriggerMarks() const;
  // The marks whose data numbers are not negative.
  int GetMarkCount() const { return static_cast<int>(sorted_.size()); }
  int GetListCount() const { return static_cast<int>(marks_.size()); }
  const CGEditMarkData* GetListMark(int index) const;
  // The i-th mark in sorted order, trigger marks skipped with hideTrigger while they are hidden.
  const CGEditMarkData* GetMarkAt(int index, bool hideTrigger) const;
  const CGEditMarkData* FindMarkById(int32_t id) const;
  // The mark of the id goes to the end of the list order (drawn last, over the others); false
  // when no mark has the id. The sorted view does not change.
  bool MoveMarkToEnd(int32_t id);
  // A mark's group, text (cut to its field), type and time display changed; false when no mark
  // has the id. The order of the marks does not depend on these.
  bool EditMark(int32_t id, int32_t group, const char16_t* text, int32_t type, int32_t showTime);
  // The sorted marks at a data number.
  std::vector<const CGEditMarkData*> MarksAt(int64_t n) const;

  // The graph records of a group's marks; 0 for a negative group. `timeOf` gives the time of a
  // data number.
  int GetMarks(int32_t group, const std::function<SPreciseTime(int64_t)>& timeOf,
               std::vector<SGraphMarkRecord>& out) const;
  void FillGraphRecord(const CGEditMarkData& mark, const std::function<SPreciseTime(int64_t)>& timeOf,
                       SGraphMarkRecord& out) const;

  void SetTrigMarkShow(bool show);
  bool GetTrigMarkShow() const { return trigShown_; }
  static uint32_t GetMarkColour(int style, int32_t origin);
  void ApplyStyleColours(int style);

  void ShiftFrom(int64_t from, int64_t delta);
  void ShiftAll(int64_t delta) { ShiftFrom(INT64_MIN, delta); }
  void Resort();

  // The stored entries of the marks in [first, last] (sorted order), data numbers relative to
  // first; and the marks of stored entries taken in at a block start.
  std::vector<SSettingMark> SaveBlockEntries(int64_t first, int64_t last) const;
  void LoadBlockEntries(const std::vector<SSettingMark>& entries, int64_t blockStart, int style);

 private:
  // Inserts one mark into the sorted view; false for a duplicate.
  bool InsertSorted(CGEditMarkData* mark);
  void RebuildSorted();
  void Dispose(const std::vector<CGEditMarkData*>& drop);

  std::vector<std::unique_ptr<CGEditMarkData>> marks_;
  std::vector<CGEditMarkData*> sorted_;
  int32_t nextId_ = 1;
  bool trigShown_ = true;
};

// The record of a mark the user appends at a data number and time: source index -1, the
// group (-1 every group), the text cut to its field, type and show time as chosen, origin 1,
// the viewer colour of the style, the recorder's second colour, and the time it was appended
// as its second time. Every other field is zero.
SMarkRecord MakeAppendedMarkRecord(int64_t dataNumber, int64_t seconds, int32_t milliseconds, int32_t group,
                                   const char16_t* text, int32_t type, int32_t showTime, int64_t nowSeconds,
                                   int32_t nowMilliseconds, int style);

// A mark record as its stored entry and back (the reader's reserved value is not stored).
SSettingMark MarkEntryFromRecord(const SMarkRecord& record);
SMarkRecord MarkRecordFromEntry(const SSettingMark& entry);

}  // namespace ost

// The alarm list of a data document: the alarm records of all its files (one per ON, OFF or
// acknowledge event of a channel) as rows with five columns, Status, Channel, Level, Type and
// Time. The document creates the list empty and invalidates it whenever its files change;
// every user asks IsBuilt and calls Build when needed, then reads it through IDataListView.
//
// Two builds, by the document's file family:
// - from all records (the KT-Adv. families 0x0A/0x0B, the TQ/TN/TV families unless the document
//   is a wireless link, and 0x17-0x1A, 0x20): every record of a channel the document has (or of
//   all channels, -1) becomes a row, in the rows' default order;
// - from the state records (every other family): ON and OFF records that carry their own data
//   position, each simultaneous alarm once, ordered by time, type, level, channel and state.
#pragma once

#include <cstdint>

#include "fileaccess/FileAccessRecords.h"
#include "model/document/DataDoc.h"
#include "model/lists/ListView.h"

namespace ost {

class CGAlarmListData : public CGComparableListData {
  CG_CLASS(CGAlarmListData, CGComparableListData)

 public:
  explicit CGAlarmListData(CGCore* parent = nullptr, int id = 0) : CGComparableListData(parent, id) {}

  virtual void Reset();
  virtual void Set(const _SFAAlarmInfo& record, int alarmNumber, int dataPosition);

  void SetDocument(const CGDataDoc* doc) { doc_ = doc; }
  const CGDataDoc* GetDocument() const { return doc_; }
  int GetAlarmNumber() const { return alarmNumber_; }
  int GetDataPosition() const { return dataPosition_; }
  // 0-based channel of the document; -1 all channels.
  int GetChannel() const { return channel_; }
  // 1, 2, 4, 8 for levels 1-4; 15 all levels.
  int GetLevel() const { return level_; }
  int GetType() const { return type_; }

  // The channel's label in the document's channel name mode; "ALL" for channel -1; empty
  // without a channel setting.
  void GetChannelText(CString& text) const;
  // When either channel is -1 the channel numbers decide (all-channel rows first); otherwise the
  // labels in the current channel name mode.
  int CompareChannel(const CGAlarmListData& other) const;

 protected:
  int alarmNumber_ = -1;
  int dataPosition_ = -1;
  int channel_ = -1;
  int level_ = 0;
  int type_ = 0;
  const CGDataDoc* doc_ = nullptr;
};

class CGSingleAlarmListData : public CGAlarmListData {
  CG_CLASS(CGSingleAlarmListData, CGAlarmListData)

 public:
  explicit CGSingleAlarmListData(CGCore* parent = nullptr, int id = 0) : CGAlarmListData(parent, id) {}

  void Reset() override;
  void Set(const _SFAAlarmInfo& record, int alarmNumber, int dataPosition) override;
  virtual void ResetAll();
  virtual void Set(const _SFAAlarmInfo& record, int alarmNumber, int dataPosition, int positionKind);

  // 1 ON, 2 OFF, 3 ACK.
  int GetState() const { return state_; }
  int GetAcknowledgeMark() const { return ackMark_; }
  const SFATime& GetTime() const { return time_; }
  int GetPositionKind() const { return positionKind_; }

  // IListData.
  int GetColumnCount() const override { return 5; }
  bool IsInDataRange(int64_t first, int64_t last) const override {
    return first <= dataPosition_ && dataPosition_ <= last;
  }
  // Columns 0 to 3 each followed by TAB, the copy time text, CR LF.
  void AppendLine(CString& text) const override;

  // The time column: see FormatRowTime; then "[%08d]" of the data position when the time axis
  // shows data numbers and the row carries its own data position.
  void GetTimeText(CString& text) const;

  // Time (seconds), type, level, channel, state.
  int CompareDefault(const CGComparableListData& other) const override;
  // Time (whole seconds, then numerator), type, level, channel, state.
  int CompareForBuild(const CGSingleAlarmListData& other) const;
  // Same seconds, numerator and denominator, type, level, channel and state.
  bool IsSameAlarm(const CGSingleAlarmListData& other) const;

  TextHandler GetTextHandler(int column) const override;
  CompareHandler GetCompareHandler(int column) const override;

 private:
  int state_ = 0;
  int ackMark_ = 0;
  SFATime time_{-1, 0, 1000};
  int positionKind_ = 0;
};

// A reset row for `parent`: one parked in the object stock, else a new one; null (after the
// out-of-memory message) when there is no memory.
CGSingleAlarmListData* CreateSingleAlarmListData(CGCore* parent);

class CGAlarmListDataManager : public CGSortableListView {
  CG_CLASS(CGAlarmListDataManager, CGSortableListView)

 public:
  CGAlarmListDataManager(CGCore* parent, int id, const CGDataDoc* doc) : CGSortableListView(parent, id), doc_(doc) {}

  const CGDataDoc* GetDocument() const { return doc_; }

  // Child rows whose data position lies in first..last.
  virtual int CountRowsInDataRange(int64_t first, int64_t last) const;
  virtual void Build() = 0;
  virtual void Invalidate() { built_ = 0; }
  virtual int IsBuilt() const { return built_; }
  virtual void GetChannelTitle(CString& text) const;
  virtual void GetLevelTitle(CString& text) const;
  virtual void GetTypeTitle(CString& text) const;
  virtual void GetChannelPrintTitle(CString& text) const { GetChannelTitle(text); }
  virtual void GetLevelPrintTitle(CString& text) const { GetLevelTitle(text); }
  virtual void GetTypePrintTitle(CString& text) const { GetTypeTitle(text); }
  virtual int GetChannelWidth() const;
  virtual int GetLevelWidth() const;
  virtual int GetTypeWidth() const;
  virtual int GetTimeColumnWidth() const;

  // IListView and IDataListView.
  int GetColumnCount() const override { return 5; }
  int GetColumnAlign(int column) const override;
  int GetMaxLineLength() const override { return 81; }
  void AppendRowLines(int firstRow, int lastRow, CString& text) const override;
  void AppendLinesInDataRange(int64_t first, int64_t last, CString& text) const override;
  void GetDataPositionRange(int firstRow, int lastRow, int64_t& minimum, int64_t& maximum) const override;

 protected:
  const CGDataDoc* doc_;
  int built_ = 0;
};

class CGSingleAlarmListManager : public CGAlarmListDataManager {
  CG_CLASS(CGSingleAlarmListManager, CGAlarmListDataManager)

 public:
  CGSingleAlarmListManager(CGCore* parent, int id, const CGDataDoc* doc) : CGAlarmListDataManager(parent, id, doc) {}

  // Disposes the rows, builds them by the document's family and sets the built flag.
  void Build() override;

  virtual void GetStatusTitle(CString& text) const;
  virtual void GetTimeTitle(CString& text) const;
  virtual void GetStatusPrintTitle(CString& text) const { GetStatusTitle(text); }
  virtual void GetTimePrintTitle(CString& text) const { GetTimeTitle(text); }
  virtual int GetStatusWidth() const;

  TitleHandler GetTitleHandler(int column) const override;
  TitleHandler GetPrintTitleHandler(int column) const override;
  WidthHandler GetWidthHandler(int column) const override;

  // True when the document's family is built from all records.
  bool BuildsFromAllRecords() const;
  void BuildFromAllRecords();
  void BuildFromStateRecords();
  // Of rows with one time, in sibling order, each alarm is kept once (the first).
  void RemoveDuplicates();
  // Stable ascending sort by CompareForBuild.
  void SortRows();
};

// Texts of the alarm list's codes: "ON", "OFF", "ACK" (state 1-3, from the built-in table) or
// empty; "L1" to "L4", "ALL" for 15, else empty; the type's text, "???" for an unknown type.
CString AlarmStateText(int state);
CString AlarmLevelText(int levelBit);
CString AlarmTypeText(int type);

}  // namespace ost

// What the conversions read of documents outside the data document: the integration document's
// current group and periods, and the main frame's statistics panel. The integration and
// analysis subsystems implement these ports; tests put fakes in their place.
#pragma once

#include "platform/CString.h"

namespace ost {

class CGDataDoc;

// The reads of an integration document that its conversion makes.
class CGSummationDocPort {
 public:
  virtual ~CGSummationDocPort() = default;
  virtual CString GetModelText() const = 0;
  virtual CString GetSerialText() const = 0;
  // 0 daily, 1 weekly, 2 monthly, 3 yearly.
  virtual int GetReportType() const = 0;
  virtual void GetRangeTexts(CString& startDate, CString& startTime, CString& stopDate, CString& stopTime) const = 0;
  virtual int GetCurrentGroup() const = 0;
  virtual int GetGroupNumber(int group) const = 0;
  virtual CString GetGroupName(int group) const = 0;
  // -1 for a group past the end.
  virtual int GetGroupChannelCount(int group) const = 0;
  // Kind 0 the channel index text, 1 the tag number, 2 the tag comment.
  virtual CString GetChannelLabel(int group, int channel, int kind) const = 0;
  virtual CString GetUnitText(int group) const = 0;
  virtual int GetPeriodCount(int reportType) const = 0;
  // Fills the period's texts and `count` values; false when the period has no data.
  virtual bool GetPeriodRow(int reportType, int period, int count, CString& date, CString& time,
                            double* values) const = 0;
};

// The main frame's statistics panel.
class IStatisticsPanelPort {
 public:
  virtual ~IStatisticsPanelPort() = default;
  virtual CString GetCaption() const = 0;
  virtual CString GetConditionText() const = 0;
  // At most `maximum` headings into `headings`; their count.
  virtual int GetHeadings(CString* headings, int maximum) const = 0;
  virtual int GetRowCount() const = 0;
  virtual CString GetCellText(int row, int column) const = 0;
  // Recomputes the table for the document's current group.
  virtual void SetDocument(CGDataDoc& doc) = 0;
  virtual void Hide() = 0;
  // Sets the main frame's flag that a statistics result exists.
  virtual void SetStatisticsFlag() = 0;
};

// The process's statistics panel; null while none is set.
IStatisticsPanelPort* GetStatisticsPanelPort();
void SetStatisticsPanelPort(IStatisticsPanelPort* port);

}  // namespace ost

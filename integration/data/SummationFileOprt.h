// The source file readers of the integration: one for report files (".tre" of the kind "Report
// Data" that hold hourly reports) and one for integration report files (".tri"). A reader knows
// its kind's file names and the time each name carries, tests that time against the open
// conditions' period, opens a file through the report text parser, copies its channel header,
// serial number and model, and adds the "Inst" values of every hourly block to the day entries
// of the integration data. The integration report reader also copies the file's groups.
//
// The readers only read. Outside input is bounded here: at most 1,000 channels (the width of the
// newest file's day entries, which a later file with a longer "Ch" row does not pass) and 50
// members of a group; a name whose date is not a calendar date from 1970 is not accepted; a
// reading that overflows to infinity counts 0.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/CString.h"
#include "reports/text/TSVFormatKinds.h"
#include "reports/text/TSVHandler.h"

namespace ost {

class CGSummationData;
struct SSummationDayEntry;

// Result codes of Open.
enum SummationOpenCode : int {
  kSummationOpenOk = 0,
  kSummationOpenWrongKind = 6,  // also: cannot be read as a report file of the reader's kind
};

inline constexpr int kSummationReportKind = 1;
inline constexpr int kSummationIntegrationKind = 2;

// A calendar time in the local zone taken as standard time, as mktime gives it with daylight
// saving off (-1 where mktime fails), with one conversion a month instead of one a time: the
// month's first midnight is converted, and so is the next month's; when they lie the month's
// days apart, no change of the standard offset falls within the month and any time of it is its
// midnight and the seconds after. Each month's answer is kept, so names listed in any order
// (a folder's listing is seldom in date order) cost two conversions a month. Other months and
// days past a month's end are converted one by one. The zone is looked up again whenever TZ
// changes.
class CSummationLocalClock {
 public:
  int64_t ToTime(int year, int month, int day, int hour, int minute, int second);

 private:
  static constexpr int kFirstYear = 1970;
  static constexpr int kYears = 240;
  struct SMonth {
    bool known = false;
    int days = 0;       // the month's days when its midnight serves, else 0
    int64_t start = 0;  // the month's first midnight
  };
  std::vector<SMonth> months_;  // (year - kFirstYear) * 12 + month - 1, made on first use
  std::string zone_;            // TZ when the months were converted
  bool zoneSet_ = false;
};

// The longest span, in calendar days from the first day read to the last, that the integration
// takes (100 years): the week, month and year tables follow the calendar, not the data, so a
// file stamped both in 1990 and in 9999 would otherwise cost memory for every day between.
inline constexpr int64_t kSummationMaxSpanDays = 36525;

class CTSVSummationFileOprt {
 public:
  virtual ~CTSVSummationFileOprt();
  CTSVSummationFileOprt(const CTSVSummationFileOprt&) = delete;
  CTSVSummationFileOprt& operator=(const CTSVSummationFileOprt&) = delete;

  int GetKind() const { return kind_; }

  // False for a name not of the reader's kind or not a calendar time; else the name's local
  // time taken as standard time, its stem and code, and true when the period is off or the time
  // lies within two days before the period start and one day after its end (both ends open).
  virtual bool CheckFileName(const CString& name, int64_t* time = nullptr, CString* stem = nullptr,
                             CString* code = nullptr);
  // The period test of CheckFileName on a name's time already known: true when the period is off
  // or the time lies in its window.
  bool IsTimeInPeriod(int64_t time) const;
  virtual int Open(const CString& path) { return kSummationOpenWrongKind; }
  virtual void Close();
  // Appends the newest file's channel texts (at most 1,000 channels) to the data; their count.
  virtual int ReadChannelHeader(CGSummationData& data) { return 0; }
  virtual CString GetSerialNo() const { return CString(); }
  virtual CString GetModel() const { return CString(); }
  virtual void StoreHourlyBlock(CGSummationData& data, const CTSVOperationBlock& block, SSummationDayEntry* day,
                                const CString& date, const CString& time, bool newDay) {}
  virtual void ReadHourlyData(CGSummationData& data) {}
  // The period (seconds since 1970) and its local start and end dates.
  virtual void SetRange(bool on, int64_t start, int64_t end);
  // Outputs are written only when the name is accepted.
  virtual bool ParseFileName(const CString& name, CString* code = nullptr, CString* stem = nullptr,
                             CString* date = nullptr, CString* time = nullptr) const {
    return false;
  }
  virtual void ReadGroups(CGSummationData& data) {}
  virtual bool IsHourlyReport() const { return false; }
  virtual bool IsDateInRange(const CString& date) const;
  virtual bool Reserved() const { return false; }
  // Appends all-zero days for the dates between the last date and the new one; they hold no
  // values (every one reads 0), so a gap costs a date per day, not its 25 rows of channels.
  virtual void FillMissingDays(CGSummationData& data, const CString& newDate, const CString& lastDate);
  // Calendar days from b to a; CGException(E_FAIL) for a date that is not one from 1970.
  virtual int DaysBetween(const CString& a, const CString& b) const;
  virtual CString NextDay(const CString& date) const;
  // A report stamped exactly on the hour closes the hour before it: 10:00:00 is hour 9, and
  // 00:00:00 hour 23 of the day before. Both texts are written again.
  virtual void NormalizeHourStamp(CString& date, CString& time) const;

  bool IsPeriodOn() const { return periodOn_; }
  // True once a file read gave a day more than kSummationMaxSpanDays after the first day held:
  // the reading stopped there and the load is to be refused.
  bool IsSpanRefused() const { return spanRefused_; }
  const CString& GetStartDateText() const { return startDate_; }
  const CString& GetEndDateText() const { return endDate_; }

 protected:
  explicit CTSVSummationFileOprt(int kind) : kind_(kind) {}

  // Shared by both readers once a file is open: the data part the parser made of it.
  const CTSVFormatData* OpenData() const;
  virtual const CTSVFormatData* FormatData() const { return nullptr; }
  virtual const CTSVOperationBlockList* Blocks() const { return nullptr; }
  int ReadChannelHeaderOf(CGSummationData& data) const;
  void ReadHourlyDataOf(CGSummationData& data);
  void StoreHourlyBlockOf(CGSummationData& data, const CTSVOperationBlock& block, SSummationDayEntry* day,
                          const CString& date, const CString& time, bool newDay);

  int kind_;
  bool spanRefused_ = false;
  // Fields of the open file's "Ch" row (its channels and its key).
  int chFields_ = 1;
  std::unique_ptr<CTSVHandlerFile> handler_;
  bool periodOn_ = false;
  int64_t periodStart_ = 0;
  int64_t periodEnd_ = 0;
  CString startDate_;
  CString endDate_;
  CSummationLocalClock clock_;
};

class CTSVSummationReportFileOprt : public CTSVSummationFileOprt {
 public:
  CTSVSummationReportFileOprt();
  ~CTSVSummationReportFileOprt() override;

  int Open(const CString& path) override;
  void Close() override;
  int ReadChannelHeader(CGSummationData& data) override { return ReadChannelHeaderOf(data); }
  CString GetSerialNo() const override;
  CString GetModel() const override;
  void StoreHourlyBlock(CGSummationData& data, const CTSVOperationBlock& block, SSummationDayEntry* day,
                        const CString& date, const CString& time, bool newDay) override {
    StoreHourlyBlockOf(data, block, day, date, time, newDay);
  }
  void ReadHourlyData(CGSummationData& data) override { ReadHourlyDataOf(data); }
  // code "_" stem YYMMDD "_" HHMMSS "HD": the code of 6 characters, the century 19 for years 90
  // on, 20 up to 37.
  bool ParseFileName(const CString& name, CString* code = nullptr, CString* stem = nullptr, CString* date = nullptr,
                     CString* time = nullptr) const override;
  // "Inst" among the "Math Set" fields and "Hourly" among the "+" items of "File Data".
  bool IsHourlyReport() const override;

 protected:
  const CTSVFormatData* FormatData() const override;
  const CTSVOperationBlockList* Blocks() const override;

 private:
  std::unique_ptr<CTSVFormatReportData> data_;
};

class CTSVSummationTRIFileOprt : public CTSVSummationFileOprt {
 public:
  CTSVSummationTRIFileOprt();
  ~CTSVSummationTRIFileOprt() override;

  int Open(const CString& path) override;
  void Close() override;
  int ReadChannelHeader(CGSummationData& data) override { return ReadChannelHeaderOf(data); }
  CString GetSerialNo() const override;
  CString GetModel() const override;
  void StoreHourlyBlock(CGSummationData& data, const CTSVOperationBlock& block, SSummationDayEntry* day,
                        const CString& date, const CString& time, bool newDay) override {
    StoreHourlyBlockOf(data, block, day, date, time, newDay);
  }
  void ReadHourlyData(CGSummationData& data) override { ReadHourlyDataOf(data); }
  // stem YYYYMMDD "_" HHMMSS "HD", optionally "-" and a 6-character code.
  bool ParseFileName(const CString& name, CString* code = nullptr, CString* stem = nullptr, CString* date = nullptr,
                     CString* time = nullptr) const override;
  // The file's groups with at least one member (at most 50 each).
  void ReadGroups(CGSummationData& data) override;
  bool IsHourlyReport() const override { return true; }

 protected:
  const CTSVFormatData* FormatData() const override;
  const CTSVOperationBlockList* Blocks() const override;

 private:
  std::unique_ptr<CTSVFormatTRIData> data_;
};

// The value of an "Inst" field: empty or missing 0; with an upper-case "E" the mantissa before it
// times ten to the integer after it; else the leading decimal number (0 for none). Negative and
// infinite values count 0. Read in the C locale whatever the process's locale.
double ParseSummationValue(std::u16string_view field);

// Fields 1 to `count` of an "Inst" line (field 0 is its key) into row[0] to row[count - 1], each
// read as ParseSummationValue reads it; the fields the line does not have are 0.
void ReadSummationInstFields(const std::u16string& line, int count, double* row);

}  // namespace ost

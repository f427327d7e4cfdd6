// The column-bar data of a report: one CGSumBarData per report kind (its node id), holding the
// periods (bars) of that kind, and under it one CGSumChannel per channel with that channel's
// total and status for every period, its names, unit and colour. The report document fills
// them while it loads; the column bar graph only reads them.
//
// A channel keeps only the bars for which the file gave it a total or a status mark; every other
// bar reads 0 with no status. So the memory is bounded by the fields the file holds, not by
// channels x bars: a file of 16,000 channels and 16,000 blocks without totals costs next to
// nothing.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/CString.h"
#include "platform/WinTypes.h"
#include "reports/text/TSVRecord.h"
#include "ui/framework/Channel.h"
#include "ui/framework/Core.h"

namespace ost {

// Report-kind codes (also the bits of a report document's kinds mask).
inline constexpr int kReportKindFree = 1;
inline constexpr int kReportKindHourly = 2;
inline constexpr int kReportKindDaily = 4;
inline constexpr int kReportKindWeekly = 8;
inline constexpr int kReportKindMonthly = 16;
inline constexpr int kReportKindBatch = 32;
inline constexpr int kReportKindDailyCustom = 64;

// Status flags of a bar, from the marks of the file's "Status" line.
inline constexpr int kBarStatusEr = 1;
inline constexpr int kBarStatusOv = 2;
inline constexpr int kBarStatusPw = 4;
inline constexpr int kBarStatusCg = 8;
inline constexpr int kBarStatusBo = 16;

// The most memory a report's column-bar data may take: a file whose bars would take more is not
// read (its open fails as for any file that cannot be read).
inline constexpr uint64_t kSumBarMemoryBudget = uint64_t{512} << 20;

// The colour of channel i (from 1): entry (i - 1) mod 24 of the table.
COLORREF SumChannelColor(int channel);

class CGSumChannel : public CGChannel {
  CG_CLASS(CGSumChannel, CGChannel)
 public:
  explicit CGSumChannel(CGCore* parent = nullptr, int id = 0) : CGChannel(parent, id) {}

  int GetSampleCount() const override { return sampleCount_; }
  // Value and status word of a bar; the outputs stay untouched outside [0, count).
  void GetSample(int64_t index, double* value, int* status) const override;
  // 0 the channel name, 1 the tag number, 2 the tag; other modes an empty text.
  void GetLabel(int mode, CString* text) const override;
  void GetUnit(CString* text) const override;
  void SetName(const CString& text) override { name_ = text; }
  void SetComment(const CString& text) override { tag_ = text; }
  void SetTagNo(const CString& text) override { tagNo_ = text; }
  void SetUnit(const CString& text) override { unit_ = text; }
  void SetColor(COLORREF color) override { color_ = color; }
  COLORREF GetColor() const override { return color_; }

  // Sets the count; every value reads 0.0 and every status word 0 until set.
  void SetSampleCount(int n);
  void SetValue(int index, double value);
  // Adds the flags of the marks in the text: for each of "Bo", "Er", "Ov", "Pw", "Cg" the first
  // occurrence of its capital letter counts, when the next character completes the mark.
  void SetStatus(int index, std::u16string_view text);
  // "Pw" when flag 4 is set, then "Cg" when flag 8 is; empty outside [0, count).
  void GetStatusMarks(int index, CString* text) const;
  int GetStatusWord(int index) const;
  double GetValue(int index) const;

  // The bars that hold a value or a status, in bar order.
  struct SCell {
    int bar;
    int status;
    double value;
  };
  const std::vector<SCell>& Cells() const { return cells_; }

 private:
  const SCell* Find(int index) const;
  // The cell of a bar, made when it is missing.
  SCell& Take(int index);

  int sampleCount_ = 0;
  std::vector<SCell> cells_;
  COLORREF color_ = 0;
  CString name_, tagNo_, tag_, unit_;
};

class CGSumBarData : public CGCore {
  CG_CLASS(CGSumBarData, CGCore)
 public:
  CGSumBarData(CGCore* parent, int kind) : CGCore(parent, kind) {}

  // A channel per field of the channel row (1..count), named from the rows; the unit comes from
  // the sum-unit row when that row is not empty, else from the unit row.
  void CreateChannels(int count, const CTSVRecord& chRow, const CTSVRecord& tagNoRow, const CTSVRecord& tagRow,
                      const CTSVRecord& unitRow, const CTSVRecord& sumUnitRow);
  // Sets the number of bars; the per-bar arrays are made on the first call only.
  void SetBarCount(int n);
  // The bytes the bar data of `bars` bars over `channels` channels takes when `cells` of its
  // channel-and-bar places hold a value or status.
  static uint64_t MemoryFor(uint64_t channels, uint64_t bars, uint64_t cells);
  void SetDateFormat(const CString& text) { dateFormat_ = text; }
  // Stores the text and flag; a clock time under the format "YYYY/MM/DD hh:mm:ss_nnn" is read
  // as local time (0 when fewer than six numbers stand in it).
  void SetBarTime(int bar, const CString& text, int clockTime);
  void SetBarStatuses(int bar, const CTSVRecord& statusLine);
  void SetBarValues(int bar, const CTSVRecord& sumLine);
  // The largest stacked total of a bar: negative values and channels of another unit than the
  // first channel's count 0.
  void UpdateMaximum();
  void ResetMinimum() { minimum_ = 0.0; }

  void GetTimeLabel(int bar, CString* text) const;
  void GetDateLabel(int bar, CString* text) const;

  int GetKind() const { return GetId(); }
  int GetChannelCount() const { return channelCount_; }
  int GetBarCount() const { return barCount_; }
  double GetMaximum() const { return maximum_; }
  double GetMinimum() const { return minimum_; }
  const CString& GetDateFormat() const { return dateFormat_; }
  int64_t GetBarTime(int bar) const { return InBar(bar) ? barTimes_[bar] : 0; }
  CString GetBarTimeText(int bar) const { return InBar(bar) ? barTimeTexts_[bar] : CString(); }
  int IsClockTime(int bar) const { return InBar(bar) ? clockTimes_[bar] : 0; }
  CGSumChannel* GetChannel(int i) const { return CGCast<CGSumChannel>(GetChild(i)); }

  // The number a "Sum" field stands for: empty and the overflow marks "9.999999E+99" and
  // "-9.999999E+99" give 0; a decimal comma counts as a point.
  static double ReadSumValue(std::u16string_view field);
  // Seconds since 1970 of the local time a "YYYY/MM/DD hh:mm:ss_nnn" text names; 0 when fewer
  // than six numbers stand in it.
  static int64_t ReadLocalTime(std::u16string_view text);

 private:
  bool InBar(int bar) const { return bar >= 0 && bar < barCount_ && bar < static_cast<int>(barTimes_.size()); }
  // The kind of the next bar data among the container's children (the first after the last).
  int NextKind() const;
  // 0 day of month, 1 hour:minute, 2 empty, 3 the text's own parts.
  int LabelForm(int bar) const;

  int channelCount_ = 0;
  int barCount_ = 0;
  std::vector<int64_t> barTimes_;
  std::vector<CString> barTimeTexts_;
  std::vector<int> clockTimes_;
  // Per bar, the channels the last "Sum" line set (a later line of the same bar resets the rest).
  std::vector<int> barValueFields_;
  CString dateFormat_;
  double maximum_ = -1.0;
  double minimum_ = -1.0;
};

}  // namespace ost

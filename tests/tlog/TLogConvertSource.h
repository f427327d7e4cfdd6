// A TLOG document in memory for the conversion and the dialogs: channels with their unit, tag,
// decimals and off flag, and records with their timer bits, flags, time texts, values and
// statuses, hidden channels found as the document finds them (off in every timer, a SKIP value
// in one timer's records hides the channel in that timer only).
#pragma once

#include <vector>

#include "platform/CString.h"
#include "tlog/TLogConvert.h"

namespace ost::test {

struct SFakeTLogChannel {
  int index;  // 0-29 measurement, 30 on math
  const char16_t* unit;
  const char16_t* tag;
  int decimals;
  bool off = false;
};

struct SFakeTLogRecord {
  int timerBits;  // bit 0 timer 1, bit 1 timer 2, bit 2 timer 3
  int flags;      // kTLogFlag* bits, the same in every timer
  const char16_t* date;
  const char16_t* time;
  int eighths;
  std::vector<double> values;      // one per channel, in channel order
  std::vector<int> statuses = {};  // empty: all 0
};

class CFakeTLogSource : public ITLogConvertSource {
 public:
  std::vector<SFakeTLogChannel> channels;
  std::vector<SFakeTLogRecord> records;
  bool selected[3] = {true, true, true};
  int damage = 1;

  CString GetDeviceTypeText() const override { return u"KT100"; }
  CString GetSerialNumber() const override { return u"S12345"; }
  CString GetFileMessage() const override { return u"Line A"; }
  int GetMeasChannelCount() const override {
    int m = 0;
    for (const auto& c : channels) m += c.index < kTLogMathChannelBase;
    return m;
  }
  int GetMathChannelCount() const override { return static_cast<int>(channels.size()) - GetMeasChannelCount(); }
  int GetRecordCount() const override { return static_cast<int>(records.size()); }
  CString GetStartDateText() const override { return u"2024/07/01"; }
  CString GetStartTimeText() const override { return u"12:34:56"; }
  int GetStartEighths() const override { return 3; }
  int GetDamageState() const override { return damage; }

  int GetTimerRecordCount(int timer) const override { return static_cast<int>(Of(timer).size()); }
  bool IsTimerSelected(int timer) const override { return selected[timer]; }
  bool IsChannelHidden(int timer, int channel) const override {
    const int k = Slot(channel);
    if (k < 0) return true;
    if (channels[static_cast<size_t>(k)].off) return true;
    for (const SFakeTLogRecord* r : Of(timer))
      if (StatusAt(*r, k) == 3) return true;
    return false;
  }
  CString GetChannelTag(int channel) const override { return channels[static_cast<size_t>(Slot(channel))].tag; }
  CString GetChannelUnit(int channel) const override { return channels[static_cast<size_t>(Slot(channel))].unit; }
  int GetChannelDecimals(int channel) const override { return channels[static_cast<size_t>(Slot(channel))].decimals; }
  int GetFlags(int timer, int record) const override { return At(timer, record).flags; }
  CString GetRecordDateText(int timer, int record) const override { return At(timer, record).date; }
  CString GetRecordTimeText(int timer, int record) const override { return At(timer, record).time; }
  int GetRecordEighths(int timer, int record) const override { return At(timer, record).eighths; }
  double GetValue(int timer, int record, int channel) const override {
    return At(timer, record).values[static_cast<size_t>(Slot(channel))];
  }
  int GetStatus(int timer, int record, int channel) const override {
    return StatusAt(At(timer, record), Slot(channel));
  }
  CString GetStatusText(int status) const override {
    static const char16_t* const kTexts[] = {u"NORMAL",  u"+OVER",     u"-OVER",   u"SKIP",    u"ILLEGAL", u"LACK",
                                             u"INVALID", u"BLACK OUT", u"UNKNOWN", u"BURNOUT", u"BURNOUT"};
    return status >= 0 && status <= 10 ? kTexts[status] : u"";
  }

 private:
  std::vector<const SFakeTLogRecord*> Of(int timer) const {
    std::vector<const SFakeTLogRecord*> list;
    for (const auto& r : records)
      if (r.timerBits & (1 << timer)) list.push_back(&r);
    return list;
  }
  const SFakeTLogRecord& At(int timer, int record) const { return *Of(timer)[static_cast<size_t>(record)]; }
  int Slot(int channel) const {
    for (size_t k = 0; k < channels.size(); ++k)
      if (channels[k].index == channel) return static_cast<int>(k);
    return -1;
  }
  static int StatusAt(const SFakeTLogRecord& r, int k) {
    return k >= 0 && static_cast<size_t>(k) < r.statuses.size() ? r.statuses[static_cast<size_t>(k)] : 0;
  }
};

}  // namespace ost::test

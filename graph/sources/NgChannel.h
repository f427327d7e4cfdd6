// CGNgChannel: the source through which the trend engine reads one channel's samples by time.
// The engine never touches a document or a file: the display buffers, the painters, the cursors,
// the value axes, the legend and the digital view call these operations only, and the data
// model supplies the one implementation per display place. The engine does not own the objects.
//
// Times are SPreciseTime values compared to 0.1 ms. Every sample read writes a status word:
// value (or minimum) status in bits 12-15, maximum status in bits 8-11 (0 in value reads), two
// further codes of the sample in bits 4-7 and 0-3. Status 3 means "no data"; a read that finds
// nothing answers 0x3330 (min/max reads) or 0x3030 (value reads) and leaves the values (and the
// sample time) as the caller set them, except GetRangeMinMax, which always writes its two values
// (0 and 0 when nothing was found).
//
// The base answers are those of a channel without data: no effect on the outputs, counts 0,
// data kind 1, sample interval 1 second.
#pragma once

#include <cstdint>

#include "foundation/PreciseTime.h"
#include "platform/CString.h"
#include "ui/framework/Channel.h"

namespace ost {

// Data kinds of GetDataKind: min/max pairs a sample; any other value is one value a sample.
inline constexpr int kNgDataKindMinMax = 2;
// The no-data words of value reads and of min/max reads.
inline constexpr uint16_t kNgNoValueWord = 0x3030;
inline constexpr uint16_t kNgNoMinMaxWord = 0x3330;

class CGNgChannel : public CGChannel {
  CG_CLASS(CGNgChannel, CGChannel)

 public:
  explicit CGNgChannel(CGCore* parent = nullptr, int id = 0) : CGChannel(parent, id) {}

  // The value (or minimum) status and the maximum status of a word.
  static int GetStatusField(uint16_t word) { return (word >> 12) & 15; }
  static int GetMaxStatusField(uint16_t word) { return (word >> 8) & 15; }

  // ---- Of the framework's channel: "CH001", "TagNo001" and "TagComment001" for the three
  //      label kinds (any other kind leaves the text), not drawn as steps, empty state texts.
  void GetLabel(int kind, CString* text) const override;
  int IsStepLine() const override { return 0; }
  void GetExtraText1(CString* text) const override { text->Empty(); }
  void GetExtraText2(CString* text) const override { text->Empty(); }
  // 1 when values are written in exponent notation ("%.*lE"), anything else fixed ("%.*lf").
  virtual int GetNotation() const { return 0; }

  // ---- Reads by time
  virtual int GetDataKind() const { return 1; }
  // The sample nearest to `time` when its time lies in [from, to].
  virtual void GetMinMaxAt(const SPreciseTime& time, const SPreciseTime& from, const SPreciseTime& to, double& minimum,
                           double& maximum, uint16_t& word) const {
    word = kNgNoMinMaxWord;
  }
  virtual void GetValueAt(const SPreciseTime& time, const SPreciseTime& from, const SPreciseTime& to, double& value,
                          uint16_t& word) const {
    word = kNgNoValueWord;
  }
  // The exact read, then whether the time lies inside the data and whether the nearest sample
  // is at the time.
  virtual void GetMinMaxAtEx(const SPreciseTime& time, bool& inside, bool& exact, double& minimum, double& maximum,
                             uint16_t& word) const {
    word = kNgNoMinMaxWord;
  }
  // The nearest sample (the first before the data, the last after it, the earlier on a tie),
  // with its time.
  virtual void GetMinMaxNearest(const SPreciseTime& time, SPreciseTime& sampleTime, double& minimum, double& maximum,
                                uint16_t& word) const {
    word = kNgNoMinMaxWord;
  }
  // The sample whose time is the same as `time` to 0.1 ms.
  virtual void GetMinMaxExact(const SPreciseTime& time, double& minimum, double& maximum, uint16_t& word) const {
    word = kNgNoMinMaxWord;
  }
  virtual void GetValueAtEx(const SPreciseTime& time, bool& inside, bool& exact, double& value, uint16_t& word) const {
    word = kNgNoValueWord;
  }
  virtual void GetValueNearest(const SPreciseTime& time, SPreciseTime& sampleTime, double& value,
                               uint16_t& word) const {
    word = kNgNoValueWord;
  }
  virtual void GetValueExact(const SPreciseTime& time, double& value, uint16_t& word) const { word = kNgNoValueWord; }
  // The number of samples with from <= t <= to; 0 when from is after to.
  virtual int64_t CountSamplesBetween(const SPreciseTime& from, const SPreciseTime& to) const { return 0; }
  virtual void GetFirstTime(SPreciseTime& time) const { time = SPreciseTime{}; }
  virtual void GetTimeRange(SPreciseTime& first, SPreciseTime& last) const {}
  // Extremes over the samples from the last at or before `from` to the first at or after `to`.
  virtual void GetRangeMinMax(const SPreciseTime& from, const SPreciseTime& to, double& minimum, double& maximum,
                              uint16_t& word) const {
    minimum = maximum = 0.0;
    word = kNgNoMinMaxWord;
  }
  using CGChannel::GetRangeMinMax;
  virtual double GetSampleInterval() const { return 1.0; }
  // The value display kind of the channel's display setting: 128, 129 and 130 show values as
  // durations in seconds, minutes and hours; any other value shows numbers.
  virtual uint8_t GetValueDisplayKind() const { return 0; }
};

}  // namespace ost

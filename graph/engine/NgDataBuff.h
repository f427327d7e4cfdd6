// CGNgDataBuff and CGNgTrendDataBuff: the display buffer of one channel on the trend graph.
//
// A buffer holds at most 16,384 points pulled through the channel source for the visible time
// range, in one of three fill modes chosen from the time per pixel column (spp) and the channel's
// sample interval:
//   1 one value per sample       (data kind not 2, spp <= 4 x interval)     GetValueExact
//   2 one min/max pair a sample  (data kind 2, spp <= interval)             GetMinMaxExact
//   3 one min/max pair a column  (everything else)                          GetRangeMinMax
// The range is widened by one interval on each side. When the view only scrolls by whole points
// the trend buffer keeps what it holds and reads only the points that came into view: logical
// point i lives in slot (i + ring offset) mod 16384.
//
// Soundness rules beyond the plain mode choice:
// - a point-by-point range that would need more than 16,384 points (a value-per-sample plot wider
//   than about 4,096 pixels) is filled per column instead, and a per-column fill never holds more
//   than 16,384 columns, so the ring never wraps onto points still shown; the painters read the
//   mode the buffer used (GetMode);
// - a zero, negative or non-finite interval or spp never divides: such a buffer fills per column
//   and refills fully on every change;
// - a shift that is not a whole number of points (to 1e-6) refills fully;
// - a point that no read answered, and a read past the point count, carry the no-data word, so
//   their value status is 3 (a gap) and never 0.
#pragma once

#include <array>
#include <cstdint>

#include "foundation/PreciseTime.h"
#include "graph/sources/NgChannel.h"
#include "platform/CString.h"
#include "ui/framework/Core.h"

namespace ost {

class CGNgDataManager;

// The points of one buffer.
inline constexpr int kNgBufferPoints = 16384;
// The value answered for a point that does not exist: the largest single-precision float.
inline constexpr double NoValue = 3.4028234663852886e38;

// Fill modes.
inline constexpr int kNgModeValue = 1;
inline constexpr int kNgModeMinMax = 2;
inline constexpr int kNgModeColumn = 3;

struct SNgFillChoice {
  int mode = kNgModeColumn;
  double step = 0.0;  // seconds between points: the interval (modes 1, 2) or spp (mode 3)
};

// The mode rule shared by the buffers and the painters. An interval that is not a positive
// finite number, or an spp that is not finite, gives mode 3.
SNgFillChoice NgChooseFillMode(double secondsPerPixel, double interval, int dataKind);
// Seconds per pixel for a range over `pixels` columns: the span / pixels from 2 pixels on, else 0.
double NgSecondsPerPixel(const SPreciseTime& start, const SPreciseTime& end, int pixels);
// a - b in seconds, signed.
double NgSecondsBetween(const SPreciseTime& a, const SPreciseTime& b);

class CGNgDataBuff : public CGCore {
  CG_CLASS(CGNgDataBuff, CGCore)

 public:
  explicit CGNgDataBuff(CGCore* parent = nullptr, int id = 0);

  // ---- Filling and reading
  virtual void Refill(const SPreciseTime& start, const SPreciseTime& end, int pixels);
  virtual bool NeedsFullRefill(double secondsPerPixel, const SPreciseTime& start, const SPreciseTime& end) const;
  // Out of the slots: NoValue and status 0.
  virtual void GetValue(int64_t index, double* value, uint16_t* status) const;
  virtual void GetMinMax(int64_t index, double* minimum, double* maximum, uint16_t* status) const;
  virtual uint16_t GetStatus(int64_t index) const;

  // ---- Forwarders to the channel (neutral answers without one)
  int64_t CountSamplesBetween(const SPreciseTime& from, const SPreciseTime& to) const;
  int GetDataKind() const;
  double GetSampleInterval() const;
  int GetSampleCount() const;
  void GetLabel(CString* text) const;
  bool IsStepLine() const;
  void GetValueAt(const SPreciseTime& time, const SPreciseTime& from, const SPreciseTime& to, double& value,
                  uint16_t& word) const;
  void GetMinMaxAt(const SPreciseTime& time, const SPreciseTime& from, const SPreciseTime& to, double& minimum,
                   double& maximum, uint16_t& word) const;
  void GetValueExact(const SPreciseTime& time, double& value, uint16_t& word) const;
  void GetMinMaxExact(const SPreciseTime& time, double& minimum, double& maximum, uint16_t& word) const;
  void GetValueNearest(const SPreciseTime& time, SPreciseTime& sampleTime, double& value, uint16_t& word) const;
  void GetMinMaxNearest(const SPreciseTime& time, SPreciseTime& sampleTime, double& minimum, double& maximum,
                        uint16_t& word) const;
  void GetRangeMinMax(const SPreciseTime& from, const SPreciseTime& to, double& minimum, double& maximum,
                      uint16_t& word) const;

  // ---- Fields
  const SPreciseTime& GetFirstPointTime() const { return fill_.firstPointTime; }
  const SPreciseTime& GetRangeStart() const { return fill_.rangeStart; }
  const SPreciseTime& GetRangeEnd() const { return fill_.rangeEnd; }
  int64_t GetPointCount() const { return fill_.pointCount; }
  // The mode of the last fill (0 before any) and its step between points in seconds.
  int GetMode() const { return fill_.mode; }
  double GetStep() const { return fill_.step; }
  int GetLabelKind() const { return labelKind_; }
  void SetLabelKind(int kind) { labelKind_ = kind; }
  CGNgChannel* GetChannel() const { return channel_; }
  void SetChannel(CGNgChannel* channel) { channel_ = channel; }
  void SetPointCount(int64_t count) { fill_.pointCount = count; }
  void SetFirstPointTime(const SPreciseTime& time) { fill_.firstPointTime = time; }
  void SetRange(const SPreciseTime& start, const SPreciseTime& end) {
    fill_.rangeStart = start;
    fill_.rangeEnd = end;
  }
  // Empties the buffer: the next refill is full. The label kind and the channel stay.
  virtual void Clear();

 protected:
  // Store helpers: write a slot when it is below 16,384.
  void StoreValue(int64_t slot, double value, uint16_t status);
  void StoreMinMax(int64_t slot, double minimum, double maximum, uint16_t status);
  // The manager above the buffer, for progress reports; null when the parent is none.
  CGNgDataManager* GetManager() const;

  struct Fill {
    SPreciseTime rangeStart;
    SPreciseTime rangeEnd;
    SPreciseTime firstPointTime;
    int64_t pointCount = 0;
    int mode = 0;
    double step = 0.0;
  };
  Fill fill_;
  std::array<double, kNgBufferPoints> value_{};
  std::array<double, kNgBufferPoints> maximum_{};
  std::array<uint16_t, kNgBufferPoints> status_{};

 private:
  int labelKind_ = 0;
  CGNgChannel* channel_ = nullptr;
};

class CGNgTrendDataBuff : public CGNgDataBuff {
  CG_CLASS(CGNgTrendDataBuff, CGNgDataBuff)

 public:
  explicit CGNgTrendDataBuff(CGCore* parent = nullptr, int id = 0) : CGNgDataBuff(parent, id) {}

  void Refill(const SPreciseTime& start, const SPreciseTime& end, int pixels) override;
  bool NeedsFullRefill(double secondsPerPixel, const SPreciseTime& start, const SPreciseTime& end) const override;
  // Past the point count: the no-data word (value status 3) and the outputs unchanged.
  void GetValue(int64_t index, double* value, uint16_t* status) const override;
  void GetMinMax(int64_t index, double* minimum, double* maximum, uint16_t* status) const override;
  uint16_t GetStatus(int64_t index) const override;
  void Clear() override;

  // Slot of logical point 0 (kept within 0 .. 16,383).
  int64_t GetRingOffset() const { return ringOffset_; }
  double GetSecondsPerPixel() const { return secondsPerPixel_; }

 private:
  int64_t SlotOf(int64_t index) const { return (index + ringOffset_) % kNgBufferPoints; }
  // Reads points a .. b - 1 at s + i x step into their slots.
  void FillPoints(int64_t a, int64_t b, const SPreciseTime& s, int mode, double step);
  // The point count a refill of the widened range needs in a mode.
  int64_t PointsNeeded(int mode, const SPreciseTime& start, const SPreciseTime& end, int pixels) const;

  int64_t ringOffset_ = 0;
  double secondsPerPixel_ = 0.0;
};

}  // namespace ost

// The scale calculation of the Display Group Setting screen: the scale MIN and MAX of rows of
// the shown group become the smallest and largest value their channels take over all data of
// the edited document.
//
// CScaleCalculation is the progress part of the screen's root. A calculation over more than
// 1,000,000 channel-samples (channels x data count, counted in 64 bits) asks for the progress
// dialog (ShowProgressDialog) and goes on at once on the UI thread without pumping; the dialog
// polls it from its own thread every 100 ms, shows "Scale Calculating..." with the label of the
// channel being worked on, and may cancel, which stops the calculation before its next channel.
// The position, total and message are read and written under the main frame lock on both
// sides; a smaller calculation neither shows a dialog nor takes the lock. The object is not
// destroyed while a dialog still watches it: its destructor waits until the dialog has let go.
//
// A channel's range: for min/max data (data kind bit 1) the smallest of its minimum stream and
// the largest of its maximum stream, else for single-value data (bit 0) the smallest and largest
// of its value stream, over samples 0 .. data count - 1. With neither bit, no channel at that
// index of the table (an index outside the table included), no such stream, or no valid sample:
// -10 to 10. A range narrower than 1e-6 becomes its minimum at both ends.
#pragma once

#include <cstdint>

#include "foundation/Progress.h"
#include "platform/CString.h"

namespace ost {

class CGKtDefaultChSetting;

// The channels of the edited document as the calculation reads them.
struct SScaleCalcChannels {
  uint32_t dataKind = 0;  // the document's recorder file-kind code
  int64_t dataCount = 0;
  // The document's channel table, index = channel index; entries may be null. At most
  // kScaleCalcTableSize entries are read.
  const CGKtDefaultChSetting* const* table = nullptr;
  int tableSize = 0;
  // The channel name mode of the dialog (the labels of the progress message).
  int nameMode = 0;
};

inline constexpr int kScaleCalcTableSize = 12200;
inline constexpr int kScaleCalcRows = 50;
inline constexpr int64_t kScaleCalcProgressThreshold = 1000000;
inline constexpr uint32_t kDataKindSingleValue = 0x1;
inline constexpr uint32_t kDataKindMinMax = 0x2;
inline constexpr unsigned kScaleCalcTitleId = 2901;  // "Scale Calculating..."

// The rows the calculation works on: the display setting of the group editor.
class IScaleCalcRows {
 public:
  virtual ~IScaleCalcRows() = default;
  // The row selection (either end may be the larger; a negative end: no selection).
  virtual void GetSelection(int64_t& first, int64_t& last) const = 0;
  // The row's channel index, -1 for none.
  virtual int GetRowChannel(int row) const = 0;
  virtual double GetRowScaleMin(int row) const = 0;
  virtual double GetRowScaleMax(int row) const = 0;
  virtual void SetRowScale(int row, double minimum, double maximum) = 0;
};

class CScaleCalculation : public CProgressHolderBase {
 public:
  CScaleCalculation() = default;
  // Waits until no progress dialog watches the object.
  ~CScaleCalculation() override;

  // The selected rows (in ascending order; all 50 without a selection) that hold a channel get
  // their channels' ranges; rows the calculation did not get to keep their scale.
  void CalcScale(IScaleCalcRows& rows, const SScaleCalcChannels& channels);
  // lower[k] and upper[k] for k = 0..n-1 (n at most 50; more are not read) from the k-th
  // channel index; entries after a cancel keep what they held.
  void CalcChannelRanges(int n, int64_t dataCount, const int* channelIndexes, double* lower, double* upper,
                         const SScaleCalcChannels& channels);
  // The range of one channel (no progress).
  static void ChannelRange(const SScaleCalcChannels& channels, int channelIndex, int64_t dataCount, double& lower,
                           double& upper);

  // ---- What the progress dialog asks
  void GetProgressRange(double& minimum, double& maximum) override;
  void GetProgressPosition(double& position) override;
  void GetProgressTitle(CString& text) override;
  void GetProgressMessage(CDC* dc, CFont* font, int width, CString& text) override;

 private:
  int position_ = 0;
  int total_ = 0;
  CString message_;
};

}  // namespace ost

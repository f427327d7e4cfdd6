/*
 * Turns the selected rows into a compact list of channels, finds the extremes of each and writes
 * them back as scale ends. CalcScale gathers the list and stores the results, CalcChannelRanges
 * runs the loop and feeds the progress state, and ChannelRange works out one channel without
 * touching the object. The value arrays start out with the rows' present scales, so an entry the
 * loop never reaches is written back unchanged. The progress getters read position, total and
 * message while the loop is still writing them, hence the lock around each access.
 */
#include "screens/settings/ScaleCalculation.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "foundation/MainFrameServices.h"
#include "foundation/lang/LangStrings.h"
#include "model/data/ChannelData.h"
#include "model/data/ChannelSettings.h"

namespace ost {

namespace {

constexpr double kNoDataLower = -10.0;
constexpr double kNoDataUpper = 10.0;
constexpr double kFlatRange = 1e-6;

// Null covers a missing table, an index out of bounds and an empty entry alike, so callers test
// just the result.
const CGKtDefaultChSetting* ChannelAt(const SScaleCalcChannels& channels, int index) {
  const int size = std::min(channels.tableSize, kScaleCalcTableSize);
  if (!channels.table || index < 0 || index >= size) return nullptr;
  return channels.table[index];
}

// The smallest (or largest) valid sample of a stream over 0..m-1; false without one.
bool Extreme(const CGKtChannel* stream, int64_t dataCount, bool largest, double& value) {
  const auto* data = CGCast<const CGKtChannelData>(stream);
  if (!data || dataCount <= 0) return false;
  // Starts as no data, so a getter that leaves the status alone counts as a failure.
  int status = kStatusNoData;
  value = largest ? data->GetMaxValue(0, dataCount - 1, status) : data->GetMinValue(0, dataCount - 1, status);
  return status == kStatusValid;
}

}  // namespace

// The wait has to happen here and not in the base class: by the time a base destructor runs,
// message_ and the getter overrides are already gone.
CScaleCalculation::~CScaleCalculation() { WaitUntilDialogReleased(); }

void CScaleCalculation::ChannelRange(const SScaleCalcChannels& channels, int channelIndex, int64_t dataCount,
                                     double& lower, double& upper) {
  // Set before the first check, so each early return below leaves the default range.
  lower = kNoDataLower;
  upper = kNoDataUpper;
  const CGKtDefaultChSetting* channel = ChannelAt(channels, channelIndex);
  if (!channel) return;
  const CGKtChannel* low = nullptr;
  const CGKtChannel* high = nullptr;
  // Tested first, so a kind with both bits set uses the minimum and maximum streams.
  if (channels.dataKind & kDataKindMinMax) {
    low = channel->GetMinStream();
    high = channel->GetMaxStream();
  } else if (channels.dataKind & kDataKindSingleValue) {
    low = high = channel->GetValueStream();
  } else {
    return;
  }
  double minimum = 0, maximum = 0;
  // Both searches fill locals, so a failure of the second can't leave half a range in the outputs.
  if (!Extreme(low, dataCount, false, minimum) || !Extreme(high, dataCount, true, maximum)) return;
  lower = minimum;
  // 5.0 to 5.0000005 differs by 5e-7 and becomes 5.0 to 5.0, while 5.0 to 5.1 stays as it is.
  upper = maximum - minimum < kFlatRange ? minimum : maximum;
}

void CScaleCalculation::CalcChannelRanges(int n, int64_t dataCount, const int* channelIndexes, double* lower,
                                          double* upper, const SScaleCalcChannels& channels) {
  n = std::clamp(n, 0, kScaleCalcRows);
  if (n == 0 || !channelIndexes || !lower || !upper) return;
  // The threshold itself is not enough: 50 channels of 20,000 samples make exactly 1,000,000 and
  // run without a dialog, 20,001 samples bring it up.
  const bool progress = dataCount > 0 && static_cast<int64_t>(n) * dataCount > kScaleCalcProgressThreshold;
  if (progress) {
    // Flags and counters are set before the dialog is shown, because it may poll them as soon as
    // it exists.
    ResetProgressFlags();
    {
      CMainFrameLockScope hold;
      total_ = n;
      position_ = 0;
      message_.Empty();
    }
    ShowProgressDialog(*this);
  }
  for (int k = 0; k < n; ++k) {
    const int channel = channelIndexes[k];
    if (progress) {
      if (IsCancelRequested()) return;
      CString label;
      if (const CGKtDefaultChSetting* c = ChannelAt(channels, channel)) c->GetLabel(channels.nameMode, &label);
      // Held just for the assignment; the label is fetched before it and the scan runs after it,
      // so the polling getters don't wait for a whole channel.
      CMainFrameLockScope hold;
      message_ = label;
    }
    ChannelRange(channels, channel, dataCount, lower[k], upper[k]);
    if (progress) {
      CMainFrameLockScope hold;
      ++position_;
    }
  }
}

void CScaleCalculation::CalcScale(IScaleCalcRows& rows, const SScaleCalcChannels& channels) {
  int64_t first = 0, last = 0;
  rows.GetSelection(first, last);
  // Runs before the sign test, so a selection of 7 to 3 is handled as 3 to 7.
  if (first > last) std::swap(first, last);
  if (first < 0 || last < 0) {
    first = 0;
    last = kScaleCalcRows - 1;
  }
  last = std::min<int64_t>(last, kScaleCalcRows - 1);
  std::vector<int> list;
  std::vector<double> lower, upper;
  for (int64_t row = first; row <= last; ++row) {
    const int channel = rows.GetRowChannel(static_cast<int>(row));
    // Rows without a channel are left out, so a list index is not a row number.
    if (channel == -1) continue;
    list.push_back(channel);
    lower.push_back(rows.GetRowScaleMin(static_cast<int>(row)));
    upper.push_back(rows.GetRowScaleMax(static_cast<int>(row)));
  }
  CalcChannelRanges(static_cast<int>(list.size()), channels.dataCount, list.data(), lower.data(), upper.data(),
                    channels);
  // Repeats the walk with the same skip test to pair entries with rows: with rows 3 to 5 selected
  // and row 4 empty, entry 0 goes to row 3 and entry 1 to row 5. This needs the rows' channels to
  // be the same in both passes.
  size_t next = 0;
  for (int64_t row = first; row <= last && next < list.size(); ++row) {
    if (rows.GetRowChannel(static_cast<int>(row)) == -1) continue;
    rows.SetRowScale(static_cast<int>(row), lower[next], upper[next]);
    ++next;
  }
}

void CScaleCalculation::GetProgressRange(double& minimum, double& maximum) {
  CMainFrameLockScope hold;
  minimum = 0;
  maximum = total_;
}

void CScaleCalculation::GetProgressPosition(double& position) {
  CMainFrameLockScope hold;
  position = position_;
}

// Takes no lock, as it reads no member.
void CScaleCalculation::GetProgressTitle(CString& text) { text = LoadLangString(kScaleCalcTitleId); }

void CScaleCalculation::GetProgressMessage(CDC*, CFont*, int, CString& text) {
  CMainFrameLockScope hold;
  text = message_;
}

}  // namespace ost

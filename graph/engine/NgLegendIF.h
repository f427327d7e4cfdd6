// INgLegendList: what the trend graph asks of its legend list. The legend list lives with the
// other overlays and is made by the graph factory; the graph holds it as a framework element and
// reaches it only through this class, so the graph does not depend on the legend's class.
#pragma once

#include <cstdint>

namespace ost {

class CGNgChannel;
class IGraphFactory;
struct SNgChannelDisplayState;
struct SNgYAxisSetting;

class INgLegendList {
 public:
  virtual ~INgLegendList() = default;
  // The legend's own parts, `width` pixels wide (through the factory when one is given).
  virtual void BuildLegend(IGraphFactory* factory, int width) = 0;
  virtual void BindChannels(int count, CGNgChannel* const* channels) = 0;
  virtual void SetSelection(int axisGroup, int channel) = 0;
  virtual void SetSkinVariant(int variant) = 0;
  virtual void SetChannels(int count, const SNgChannelDisplayState* states, int axisCount,
                           const SNgYAxisSetting* records) = 0;
  virtual void GetAxisStates(int count, SNgYAxisSetting* records) = 0;
  // New axis records for the channels the legend holds (none here).
  virtual void SetAxisValues(int /*count*/, const SNgYAxisSetting* /*records*/) {}
  // 1 channel legend, 2 axis legend printed beside the plot; other values as the legend defines.
  virtual int GetListMode() const = 0;
  virtual void SetListMode(int mode) = 0;
  // One legend item on paper at the print scale.
  virtual void GetLegendItemRect(int printScale, int& width, int& height) = 0;
  // The widest label on paper at the last print scale.
  virtual int GetLabelWidth() const = 0;
  // Value 1 is the entry count on paper.
  virtual int GetChannelLegendValue(int which) const = 0;
  // The print column count.
  virtual void SetOption(int columns) = 0;
  // Answers whether the width changed.
  virtual bool SetFrameLineWidth(int width) = 0;
  virtual void SetLabelKind(int kind) = 0;
  virtual void SetShown(bool shown, int first, int second) = 0;

  // ---- Lookups of the selection
  // The first shown channel (its channel-array row) of an axis group; -1 when there is none.
  virtual int FindLegendEntry(int axisGroup) = 0;
  // The axis group a channel row belongs to; -1 when it is in none.
  virtual int FindGroupOfChannel(int row) const = 0;
  // The selected axis group and channel row; -1 each when nothing is selected.
  virtual void GetLegendSelection(int* axisGroup, int* row) const = 0;
  // The shown flag and channel-array row of the first `count` channels in legend order; the
  // records past the legend's channel count stay as they are.
  virtual void GetChannelStates(int count, SNgChannelDisplayState* states) = 0;
};

}  // namespace ost

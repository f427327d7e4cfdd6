// The 200 display groups of a data document. Each CGZRGroupData has 50 channel places, each a
// CGNgChannelAdapter (the trend engine's channel source) whose child CGKtChannelSetting holds
// the place's display state and is bound to one of the document's channels; a place is occupied
// when its setting is bound. A group also keeps its displayed list (the display places of the
// shown channels in list order), its name, its displayed time range and the graph screens'
// Y-axis width and colour overview value.
//
// The group-setting exchange hands the occupied places' display states and the displayed list's
// channel settings to the group-setting screen as plain records, and applies them back.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "fileaccess/IFileAccess.h"
#include "foundation/PreciseTime.h"
#include "graph/sources/NgChannel.h"
#include "graph/sources/NgDisplayRecords.h"
#include "graph/sources/NgRowSources.h"
#include "model/data/ChannelSettings.h"
#include "platform/CString.h"

namespace ost {

class CGDataDoc;

inline constexpr int kGroupCount = 200;
inline constexpr int kPlaceCount = 50;
inline constexpr int kGroupNameUnits = 33;

// A channel place of a group as the trend engine reads it. The description answers are the
// place's setting's; the sample reads turn a time into a data number through the document's
// time queries and ask the setting at that number.
class CGNgChannelAdapter : public CGNgChannel {
  CG_CLASS(CGNgChannelAdapter, CGNgChannel)

 public:
  // Made as the parent's last child; its setting's display place and place index are the
  // adapter's position among the parent's children.
  CGNgChannelAdapter(CGCore* parent, CGDataDoc* document, const IChannelSource* source);
  CGKtChannelSetting* GetChannelSetting() const { return setting_; }
  CGDataDoc* GetDocument() const { return document_; }

  // ---- The description, from the setting (an unbound setting has an empty label and state
  //      texts, leaves the unit, is not shown and not drawn as steps)
  int GetSampleCount() const override;
  int GetDecimals() const override;
  int IsLogScale() const override;
  void GetLabel(int kind, CString* text) const override;
  void GetUnit(CString* text) const override;
  // Shown: the place is switched on and bound.
  int IsValid() const override;
  COLORREF GetColor() const override;
  int IsStepLine() const override;
  void GetExtraText1(CString* text) const override;
  void GetExtraText2(CString* text) const override;
  uint8_t GetValueDisplayKind() const override;

  // ---- What the trend engine pulls by time. Every sample query answers a status word:
  //      value (or minimum) status in bits 12-15, maximum status in 8-11, alarm status in 4-7
  //      and alarm bits in 0-3; 0x3030 (value) or 0x3330 (min/max) when nothing was found.
  // 1 one value a sample, 2 min/max pairs, 0 neither.
  int GetDataKind() const override;
  double GetSampleInterval() const override;
  // The nearest sample when it lies in [from, to].
  void GetValueAt(const SPreciseTime& time, const SPreciseTime& from, const SPreciseTime& to, double& value,
                  uint16_t& word) const override;
  void GetMinMaxAt(const SPreciseTime& time, const SPreciseTime& from, const SPreciseTime& to, double& minimum,
                   double& maximum, uint16_t& word) const override;
  // The sample at the time (to 0.1 ms).
  void GetValueExact(const SPreciseTime& time, double& value, uint16_t& word) const override;
  void GetMinMaxExact(const SPreciseTime& time, double& minimum, double& maximum, uint16_t& word) const override;
  void GetValueNearest(const SPreciseTime& time, SPreciseTime& sampleTime, double& value,
                       uint16_t& word) const override;
  void GetMinMaxNearest(const SPreciseTime& time, SPreciseTime& sampleTime, double& minimum, double& maximum,
                        uint16_t& word) const override;
  void GetValueAtEx(const SPreciseTime& time, bool& inside, bool& exact, double& value, uint16_t& word) const override;
  void GetMinMaxAtEx(const SPreciseTime& time, bool& inside, bool& exact, double& minimum, double& maximum,
                     uint16_t& word) const override;
  int64_t CountSamplesBetween(const SPreciseTime& from, const SPreciseTime& to) const override;
  void GetFirstTime(SPreciseTime& time) const override;
  void GetTimeRange(SPreciseTime& first, SPreciseTime& last) const override;
  // Extremes over the samples from the one at or before `from` to the one at or after `to`.
  void GetRangeMinMax(const SPreciseTime& from, const SPreciseTime& to, double& minimum, double& maximum,
                      uint16_t& word) const override;
  using CGNgChannel::GetRangeMinMax;

 private:
  CGKtChannelSetting* setting_;
  CGDataDoc* document_;
};

// The time source of the digital view over the document: one row a sample.
class CGNgTimeAdapter : public CGNgTime {
  CG_CLASS(CGNgTimeAdapter, CGNgTime)

 public:
  explicit CGNgTimeAdapter(CGDataDoc* document) : document_(document) {}
  CGDataDoc* GetDocument() const { return document_; }
  int64_t GetCount() const override;
  // The sample at the time, or -1.
  int64_t GetIndexOf(const SPreciseTime& time) const override;
  // Seconds -1 and fraction 0 for a negative row.
  SPreciseTime GetTimeAt(int64_t row) const override;

 private:
  CGDataDoc* document_;
};

// The mark source of the digital view for one group (-1 or below: every group).
class CGNgMarkAdapter : public CGNgSMark {
  CG_CLASS(CGNgMarkAdapter, CGNgSMark)

 public:
  CGNgMarkAdapter(CGDataDoc* document, int group) : document_(document), group_(group) {}
  CGDataDoc* GetDocument() const { return document_; }
  int GetGroupIndex() const { return group_; }
  // The edit marks at a data number of the adapter's group (or of every group below 0).
  int GetMarkCount(int64_t position) const override;
  uint32_t GetMarkColour(int64_t position) const override;
  uint32_t GetMarkColourAt(int64_t position, int k) const override;
  int GetMarkKind(int64_t position) const override;
  int GetMarkKindAt(int64_t position, int k) const override;
  // The colour of the print parameters' mark colours for the style.
  uint32_t GetMarkDisplayColour(int64_t position) const override;

 private:
  CGDataDoc* document_;
  int group_;
};

// The display state of an occupied place and the setting of a displayed-list entry, as the
// group hands them to its graph (graph/sources/NgDisplayRecords.h).
using SGroupPlaceState = SNgChannelDisplayState;
using SGroupChannelRecord = SNgYAxisSetting;

// Display-state records for a legend to fill before they go back to a group (SetChannelInfoLists):
// the legend writes only as many records as it has channels, and a record it leaves names no
// place (channel-array index -1), so that it changes nothing. A zeroed record would name the
// first place and hide its channel.
inline std::array<SGroupPlaceState, kPlaceCount> UnfilledPlaceStates() {
  std::array<SGroupPlaceState, kPlaceCount> states{};
  for (SGroupPlaceState& s : states) s.channelArrayIndex = -1;
  return states;
}

class CGZRGroupData : public CGCore {
  CG_CLASS(CGZRGroupData, CGCore)

 public:
  CGZRGroupData(CGCore* parent, CGDataDoc* document, const IChannelSource* source);
  ~CGZRGroupData() override;

  // Reads the group's record and its 50 places; 0 when the group record cannot be read. A
  // group not in use is left as it is.
  int LoadGroup(IFileAccess& reader, int group);
  // Every place's setting normalised, then the displayed list rebuilt.
  void RefreshChannels();
  // The display place of every bound place, in place order, once each.
  void RebuildDisplayList();

  int GetChannelCount() const;
  bool HasChannels() const { return GetChannelCount() > 0; }
  int CountVisibleChannels() const;
  // The setting of place 0-49; null for any other place.
  CGKtChannelSetting* GetChannelSetting(int place) const;
  CGNgChannelAdapter* GetPlaceAdapter(int place) const;
  // The adapters of the bound places in place order (kept in the group, up to 50).
  const std::array<CGNgChannelAdapter*, kPlaceCount>& CollectValidChannels(int& count);
  bool IsChannelInGroup(int channelIndex) const;

  void GetDisplayedRange(SPreciseTime& first, SPreciseTime& last) const {
    first = rangeFirst_;
    last = rangeLast_;
  }
  void SetDisplayedRange(const SPreciseTime& first, const SPreciseTime& last) {
    rangeFirst_ = first;
    rangeLast_ = last;
  }
  CGNgTimeAdapter* GetTimeAdapter() const { return timeAdapter_.get(); }
  CGNgMarkAdapter* GetMarkAdapter() const { return markAdapter_.get(); }
  int GetDisplayedCount() const { return displayedCount_; }
  // The display place at a list position; -1 outside.
  int GetDisplayedPlace(int position) const;
  // The position of a display place in the displayed list, or -1.
  int FindInDisplayList(int displayPlace) const;

  const CString& GetName() const { return name_; }
  void SetName(const char16_t* name);
  int GetYAxisAreaWidth() const { return yAxisWidth_; }
  void SetYAxisAreaWidth(int width) { yAxisWidth_ = width; }
  int GetColourOverview() const { return colourOverview_; }
  void SetColourOverview(int value) { colourOverview_ = value; }

  // ---- The group-setting exchange
  void GetChannelInfoLists(int maxStates, SGroupPlaceState* states, int& stateCount, int maxSettings,
                           SGroupChannelRecord* settings, int& settingCount) const;
  void SetChannelInfoLists(int stateCount, const SGroupPlaceState* states, int settingCount,
                           const SGroupChannelRecord* settings);
  // False for an index outside the displayed list.
  bool GetChannelRecord(int listIndex, SGroupChannelRecord& record) const;
  void ResetChannel(int listIndex);

 private:
  // The occupied places in place order.
  int OccupiedPlaces(std::array<int, kPlaceCount>& places) const;

  int yAxisWidth_ = 0;
  int colourOverview_ = 4;
  CString name_;
  std::unique_ptr<CGNgTimeAdapter> timeAdapter_;
  std::unique_ptr<CGNgMarkAdapter> markAdapter_;
  std::array<CGNgChannelAdapter*, kPlaceCount> valid_{};
  SPreciseTime rangeFirst_{-1, 0.0};
  SPreciseTime rangeLast_{-1, 0.0};
  int displayedCount_ = kPlaceCount;
  std::array<int32_t, kPlaceCount> displayed_{};
  CGDataDoc* document_;
};

class CGGroupDataManager : public CGCore {
  CG_CLASS(CGGroupDataManager, CGCore)

 public:
  CGGroupDataManager(CGCore* parent, int id, CGDataDoc* document, const IChannelSource* source);

  CGZRGroupData* GetGroup(int index) const;
  CGZRGroupData* GetCurrentGroup() const { return GetGroup(current_); }
  int GetCurrentGroupIndex() const { return current_; }
  // Values of 200 and above (and negative ones) are ignored.
  void SetCurrentGroupIndex(int index);
  int GetStatisticsGroupIndex() const { return statistics_; }
  void SetStatisticsGroupIndex(int index);
  CString GetGroupName(int index) const;

  // The groups of the reader in order, up to 200; 0 when the count cannot be read or is 0 or
  // less, or a group fails.
  int LoadGroups(IFileAccess& reader);
  void RefreshAllGroups();
  void RebuildAllDisplayLists();
  // The first group with an occupied place from `start` on, wrapping after 199; 0 when the
  // search comes back to the current group; -1 for a start outside 0-199.
  int FindGroupWithChannels(int start) const;
  void SelectFirstGroupWithChannels();

 private:
  int current_ = 0;
  int statistics_ = 0;
};

}  // namespace ost

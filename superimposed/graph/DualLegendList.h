// The legend of the superimposed display: two channel legends, one per source, stacked in one
// column. CGZRLegendListEx is the viewer's legend list with a show-all button and the source's
// file and group choice on top; CGDualLegendList is the column, which presents both lists to the
// graph as one legend. Channel, group (value-axis) and selection numbers run over both sources,
// source 0's first: a number at or above source 1's list's base belongs to source 1's list and
// is handed to it less the base.
#pragma once

#include <cstdint>

#include "graph/overlays/NgLegendList.h"
#include "graph/sources/NgDisplayRecords.h"
#include "ui/framework/Primitive.h"

namespace ost {

class CGDualDispGroup;
class CGNgChannel;
class CGSkIconButton;
class IGraphFactory;

// Process-wide handlers of the legend lists: the show-all button (source index) and the list-mode
// toggle (the list whose mode changed). Null: nothing is called.
using DualLegendHook = void (*)(CGPrimitive* list, int source);

inline constexpr int kDualMaxSourceEntries = 50;

class CGZRLegendListEx : public CGZRLegendList {
  CG_CLASS(CGZRLegendListEx, CGZRLegendList)

 public:
  using CGZRLegendList::CGZRLegendList;

  // The show-all button, then the base build numbered source + 1, then the toggle's mode hook.
  void Build(IGraphFactory* factory, int width, int source);
  // The CGDualGraph ancestor's legend layout kind, 3 without one.
  int GetLayoutKind() override;
  int GetLegendLayoutKind() { return GetLayoutKind(); }

  // The bases also go to the channel and axis legends, which report their rows with them.
  void SetBases(int groupBase, int channelBase);
  void GetBases(int* groupBase, int* channelBase) const {
    *groupBase = groupBase_;
    *channelBase = channelBase_;
  }
  int GetGroupBase() const { return groupBase_; }
  int GetChannelBase() const { return channelBase_; }
  int GetSource() const { return source_; }

  void SetSourceChoiceList(int count, const CString* names);
  void SetGroupChoiceList(int count, const CString* names, const int* values);
  void SetSourceChoices(int file, int group);
  // 0 and -1 without the choice parts.
  void GetSourceChoices(int* file, int* group) const;
  CGDualDispGroup* GetChoice() const;
  CGSkIconButton* GetShowAllButton() const { return showAll_; }
  // The print columns the column gives this list.
  void SetPrintColumns(int columns) { printColumns_ = columns; }
  int GetPrintColumns() const { return printColumns_; }
  void SetLegendScale(double scale) { scale_ = scale; }
  double GetLegendScale() const { return scale_; }

  static void SetShowAllHook(DualLegendHook hook);
  static void SetModeHook(DualLegendHook hook);
  static void ResetHooks();

 private:
  static void OnShowAll(CGPrimitive* button, int code, void* data);
  static void OnModeToggled(CGPrimitive* toggle, int code, void* data);

  CGSkIconButton* showAll_ = nullptr;
  int groupBase_ = 0, channelBase_ = 0;
  int source_ = 0;
  int printColumns_ = 1;
  double scale_ = 1.0;
};

class CGDualLegendList : public CGPrimitive {
  CG_CLASS(CGDualLegendList, CGPrimitive)

 public:
  CGDualLegendList(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height);

  // Two lists of the given width (state 3), built with source 0 and 1.
  void BuildLists(IGraphFactory* factory, int width);
  // The list of a source (0 or 1), null otherwise or when missing.
  CGZRLegendListEx* GetList(int source) const;

  void Layout() override;
  void SetBackColor(COLORREF color) override;
  void ScalePrintLayout(int scale) override;

  void BindChannels(int count, CGNgChannel* const* channels, int sourceZeroCount);
  // Display states (count n, source 0's n0) and value-axis settings (count m, source 0's m0):
  // source 1's part is rebased (see the source) and capped at 50 of each. Set reloads the lists,
  // Update changes their entries in place.
  void SetRecords(int n, const SNgChannelDisplayState* states, int n0, int m, const SNgYAxisSetting* axes, int m0);
  void UpdateRecords(int n, const SNgChannelDisplayState* states, int n0, int m, const SNgYAxisSetting* axes,
                     int m0);
  void SetSelection(int group, int channel);
  // The first list whose selection has group and channel 0 or above; -1 for none.
  int GetSelectedSource() const;
  // The selection plus its list's bases; outputs unchanged without one.
  void GetSelection(int* group, int* channel) const;
  int GetFirstChannelOfGroup(int group) const;
  int GetGroupOfChannel(int channel) const;
  int GetChannelStates(int source, int maximum, SNgChannelDisplayState* records) const;
  // The two legend check states of a group from the list that owns it (shown, expanded).
  void ReadGroupCheckStates(int group, SNgYAxisSetting* record) const;
  int GetListMode(int source) const;
  void SetListMode(int mode);
  void SetListMode(int source, int mode);
  void SetChannelNameMode(int mode);
  void SetSourceChoiceList(int count, const CString* names);
  void SetGroupChoiceList(int source, int count, const CString* names, const int* values);
  void SetSourceChoices(int file0, int group0, int file1, int group1);
  void GetSourceChoices(int* file0, int* group0, int* file1, int* group1) const;
  void GetEntryCounts(int* k0, int* k1) const;
  int GetMaxTitleWidth() const;
  void GetItemExtent(int scale, int* width, int* height) const;
  void SetScale(double scale);
  void SetColumns(int columns0, int columns1);
  // Stored; answers whether it changed.
  bool SetPrintFrameWidth(int width);
  int GetPrintFrameWidth() const { return printFrameWidth_; }

 private:
  // The list owning a group number (by the group base) or a channel number (by the channel base).
  CGZRLegendListEx* OwnerOfGroup(int group) const;
  CGZRLegendListEx* OwnerOfChannel(int channel) const;
  void SplitRecords(int n, const SNgChannelDisplayState* states, int n0, int m, const SNgYAxisSetting* axes, int m0,
                    bool reload);

  int printFrameWidth_ = 1;
};

}  // namespace ost

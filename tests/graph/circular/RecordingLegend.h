// A legend list for the circular chart tests: it implements the engine's legend interface,
// records every call in order, and answers the lookups and print sizes the test sets.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "graph/engine/NgLegendIF.h"
#include "graph/sources/NgDisplayRecords.h"
#include "tests/support/graph/NullGraphFactory.h"
#include "ui/framework/Group.h"

namespace ost::test {

// Most setters append a line to `calls`, so a test can check both the arguments and their order.
// The getters answer from public fields that the test fills in beforehand.
class RecordingLegend : public CGGroup, public INgLegendList {
 public:
  RecordingLegend(CGCore* parent, int width) : CGGroup(parent, 0, 3, 0, 0, width, 0, 0, 1, RGB(255, 255, 255)) {}

  std::vector<std::string> calls;
  // A group or channel missing from these maps is answered with -1.
  std::map<int, int> entryOfGroup, groupOfChannel;
  int listMode = 1;
  int itemWidth = 60, itemHeight = 10;  // at scale 1; multiplied by the scale asked for
  int labelWidth = 40;
  int entries = 3;
  // Scales passed to GetLegendItemRect, in call order; they are kept here and not in `calls`.
  std::vector<int> itemScales;
  // The start value differs from the -1 of a failed lookup, so a selection that was never set can
  // be told from one set to -1.
  int selectedGroup = -7, selectedChannel = -7;
  int paints = 0;

  void Paint(CDC*) override { ++paints; }
  void BuildLegend(IGraphFactory*, int width) override { Record("Build", width); }
  void BindChannels(int count, CGNgChannel* const*) override { Record("Bind", count); }
  void SetSelection(int group, int channel) override {
    Record("Select", group, channel);
    selectedGroup = group, selectedChannel = channel;
  }
  void SetSkinVariant(int v) override { Record("Skin", v); }
  void SetChannels(int count, const SNgChannelDisplayState*, int axisCount, const SNgYAxisSetting*) override {
    Record("Channels", count, axisCount);
  }
  // Only legendExpanded is written; the other fields keep what the caller put there.
  void GetAxisStates(int count, SNgYAxisSetting* records) override {
    Record("AxisStates", count);
    for (int i = 0; i < count; ++i) records[i].legendExpanded = 1;
  }
  int GetListMode() const override { return listMode; }
  void SetListMode(int mode) override {
    Record("Mode", mode);
    listMode = mode;
  }
  // The size grows linearly with the scale: at scale 3 the default item is 180 by 30.
  void GetLegendItemRect(int scale, int& w, int& h) override {
    itemScales.push_back(scale);
    w = itemWidth * scale, h = itemHeight * scale;
  }
  int GetLabelWidth() const override { return labelWidth; }
  // Only selector 1 yields the entry count; any other value gives 0.
  int GetChannelLegendValue(int which) const override { return which == 1 ? entries : 0; }
  void SetOption(int columns) override { Record("Option", columns); }
  bool SetFrameLineWidth(int w) override {
    Record("Frame", w);
    return true;
  }
  void SetLabelKind(int kind) override { Record("Label", kind); }
  // Changes the state without adding to `calls`, and ignores both trailing arguments.
  void SetShown(bool shown, int, int) override { SetState(shown ? 3 : 0); }
  // Uses find because operator[] would insert an entry for an unknown group and answer 0, a
  // valid-looking index.
  int FindLegendEntry(int group) override {
    const auto it = entryOfGroup.find(group);
    return it == entryOfGroup.end() ? -1 : it->second;
  }
  int FindGroupOfChannel(int channel) const override {
    const auto it = groupOfChannel.find(channel);
    return it == groupOfChannel.end() ? -1 : it->second;
  }
  void GetLegendSelection(int* group, int* channel) const override {
    *group = selectedGroup;
    *channel = selectedChannel;
  }
  void GetChannelStates(int count, SNgChannelDisplayState* states) override {
    Record("States", count);
    for (int i = 0; i < count; ++i) states[i].shown = 1;
  }

 private:
  void Record(const char* what, int a) { calls.push_back(std::string(what) + " " + std::to_string(a)); }
  // Arguments are joined by spaces, so SetChannels with 3 channels and 2 axes records "Channels 3
  // 2".
  void Record(const char* what, int a, int b) {
    calls.push_back(std::string(what) + " " + std::to_string(a) + " " + std::to_string(b));
  }
};

// Makes the recording legend and nothing else.
class RecordingLegendFactory : public NullGraphFactory {
 public:
  // Passes on only the parent and the width. `legend` points to the latest list made, so a second
  // call replaces the pointer.
  CGPrimitive* CreateLegendList(CGCore* parent, int, int, int, int, int width, int) override {
    return legend = new RecordingLegend(parent, width);
  }
  RecordingLegend* legend = nullptr;
};

}  // namespace ost::test

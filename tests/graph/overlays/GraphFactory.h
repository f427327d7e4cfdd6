// A graph factory for the trend-graph tests: it makes the real engine and overlay parts, a
// recording stand-in for the legend list, and records the kind of every part in the order it was
// asked for.
#pragma once

#include <string>
#include <vector>

#include "graph/engine/NgAlarm.h"
#include "graph/engine/NgCursorValue.h"
#include "graph/engine/NgDataManager.h"
#include "graph/engine/NgGraphCursor.h"
#include "graph/engine/NgGraphData.h"
#include "graph/engine/NgGraphScreen.h"
#include "graph/engine/NgHTScrollBar.h"
#include "graph/engine/NgLegendIF.h"
#include "graph/engine/NgTAxis.h"
#include "graph/engine/NgTrip.h"
#include "graph/overlays/NgMark.h"
#include "graph/overlays/NgMarkNote.h"
#include "graph/overlays/NgTripManager.h"
#include "tests/graph/overlays/OverlayFactory.h"

namespace ost::test {

// The legend list as the graph sees it: every call is recorded; the print answers are set.
class LegendStandIn : public CGGroup, public INgLegendList {
 public:
  LegendStandIn(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height)
      : CGGroup(parent, id, state, x, y, width, height, 0, 1, RGB(255, 255, 255)) {}

  // One text per recorded call, in call order, such as "Build 150" or "Select 0 0". Tests compare
  // the whole list, so adding a record to a method that is silent now changes their expected
  // lists. The const getters, SetListMode, SetOption and SetShown leave nothing here.
  std::vector<std::string> calls;
  int listMode = 1;
  // Both start at 0, so GetLegendItemRect answers an empty size at any scale until a test sets
  // them.
  int itemWidth = 0, itemHeight = 0;  // at scale 1; scaled by the print scale given
  int labelWidth = 40;
  int entries = 4;
  // Holds the last value given to SetOption; it starts at -1.
  int option = -1;
  // The scale of each GetLegendItemRect call, in order, kept apart from calls so that size queries
  // do not disturb the call lists.
  std::vector<int> itemScales;

  void BuildLegend(IGraphFactory*, int width) override { calls.push_back("Build " + std::to_string(width)); }
  void BindChannels(int count, CGNgChannel* const*) override { calls.push_back("Bind " + std::to_string(count)); }
  void SetSelection(int group, int channel) override {
    calls.push_back("Select " + std::to_string(group) + " " + std::to_string(channel));
  }
  void SetSkinVariant(int v) override { calls.push_back("Skin " + std::to_string(v)); }
  // Only the first count is kept. Neither array is read, so a test cannot learn from calls which
  // settings were passed.
  void SetChannels(int count, const SNgChannelDisplayState*, int, const SNgYAxisSetting*) override {
    calls.push_back("Channels " + std::to_string(count));
  }
  // Nothing is written to the caller's array; the records keep what they held before the call.
  void GetAxisStates(int count, SNgYAxisSetting*) override { calls.push_back("AxisStates " + std::to_string(count)); }
  int GetListMode() const override { return listMode; }
  void SetListMode(int mode) override { listMode = mode; }
  // The size grows linearly with the scale: itemWidth 30 at scale 4 gives 120.
  void GetLegendItemRect(int scale, int& w, int& h) override {
    itemScales.push_back(scale);
    w = itemWidth * scale, h = itemHeight * scale;
  }
  int GetLabelWidth() const override { return labelWidth; }
  // Only selector 1 answers the entry count; other selectors get 0.
  int GetChannelLegendValue(int which) const override { return which == 1 ? entries : 0; }
  void SetOption(int columns) override { option = columns; }
  bool SetFrameLineWidth(int w) override {
    calls.push_back("Frame " + std::to_string(w));
    return true;
  }
  void SetLabelKind(int kind) override { calls.push_back("Label " + std::to_string(kind)); }
  // Shown becomes the active state and hidden becomes 0. The two numbers are dropped.
  void SetShown(bool shown, int, int) override { SetState(shown ? CG_STATE_ACTIVE : 0); }
  // The selection lookups answer the values set here.
  int entryOfGroup = -1, groupOfChannel = -1, selectedGroup = -1, selectedRow = -1;
  // A lookup that does leave a record. The answer is entryOfGroup whatever group was asked for, so
  // a test sets it before the call.
  int FindLegendEntry(int group) override {
    calls.push_back("FindEntry " + std::to_string(group));
    return entryOfGroup;
  }
  int FindGroupOfChannel(int) const override { return groupOfChannel; }
  // Both pointers are written without a check, so the caller must pass two valid ones.
  void GetLegendSelection(int* group, int* row) const override { *group = selectedGroup, *row = selectedRow; }
  // Like GetAxisStates, this records the count and leaves the array as it was.
  void GetChannelStates(int count, SNgChannelDisplayState*) override {
    calls.push_back("ChannelStates " + std::to_string(count));
  }
};

// Each method here notes the kind before it constructs the part, so a part that asked for others
// in its constructor would still be listed ahead of them. The parent goes to the part's
// constructor and the factory deletes nothing it makes.
class GraphFactory : public OverlayFactory {
 public:
  // Entries are only appended, so two builds with one factory run on in the same list. A kind
  // appears once per part made, so eight trips give eight "Trip" entries.
  std::vector<std::string> made_parts;
  // The legend made last, or null before the first one. It is a plain pointer that does not own
  // the part, so it must not be used once the graph holding that legend is gone.
  LegendStandIn* legend = nullptr;

  CGNgTAxis* CreateTimeAxis(CGCore* g, int id, uint32_t state, int x, int y, int w, int h) override {
    made_parts.push_back("TimeAxis");
    return new CGNgTAxis(g, id, state, x, y, w, h, 1);
  }
  // The new part is stored in legend and returned in one step, so tests can set its answers and
  // read its calls after the build. A second build replaces the pointer.
  CGPrimitive* CreateLegendList(CGCore* p, int a, int b, int c, int d, int e, int f) override {
    made_parts.push_back("LegendList");
    return legend = new LegendStandIn(p, a, static_cast<uint32_t>(b), c, d, e, f);
  }
  CGPrimitive* CreateTripManager(CGCore* g, int a, int b, int c, int d, int e, int f, int band) override {
    made_parts.push_back("TripManager");
    return new CGNgTripManager(g, a, static_cast<uint32_t>(b), c, d, e, f, band);
  }
  // Reached once per trip line, not once per axis: two axes of four lines put eight entries
  // straight after "TripManager".
  CGPrimitive* CreateTrip(CGCore* p, int id, uint32_t state, CGYAxis* owner, COLORREF colour, int font,
                          double value) override {
    made_parts.push_back("Trip");
    return new CGNgTrip(p, id, state, owner, colour, font, value);
  }
  CGPrimitive* CreateMarkManager(CGCore* p, int a, int b, int c, int d, int e, int f) override {
    made_parts.push_back("MarkManager");
    return new CGNgMarkManager(p, a, static_cast<uint32_t>(b), c, d, e, f);
  }
  CGPrimitive* CreateMarkNoteManager(CGCore* p, int a, int b, int c, int d, int e, int f) override {
    made_parts.push_back("MarkNoteManager");
    return new CGNgMarkNoteManager(p, a, static_cast<uint32_t>(b), c, d, e, f);
  }
  CGPrimitive* CreateGraphScreen(CGCore* m, int id, uint32_t state) override {
    made_parts.push_back("GraphScreen");
    return new CGNgGraphScreen(m, id, state);
  }
  CGPrimitive* CreateTimeScrollBar(CGCore* m, int id, uint32_t state, int x, int y, int w, int h,
                                   double step) override {
    made_parts.push_back("TimeScrollBar");
    return new CGNgHTScrollBar(m, id, state, x, y, w, h, step);
  }
  CGNgDataManager* CreateDataManager(CGCore* p, int id) override {
    made_parts.push_back("DataManager");
    return new CGNgDataManager(p, id);
  }
  // This makes the cursor alone. Its value boxes are requested separately through
  // CreateCursorValue, and the build-order test expects the first of those after the time axis.
  CGPrimitive* CreateGraphCursor(CGCore* s, int id, uint32_t state) override {
    made_parts.push_back("GraphCursor");
    return new CGNgGraphCursor(s, id, state);
  }
  CGPrimitive* CreateGraphData(CGCore* p, int a, int b, int c) override {
    made_parts.push_back("GraphData");
    return new CGNgGraphData(p, a, static_cast<uint32_t>(b), c);
  }
  CGPrimitive* CreateAlarmGroupManager(CGCore* p, int a, int b) override {
    made_parts.push_back("AlarmGroupManager");
    return new CGNgAlarmGroupManager(p, a, static_cast<uint32_t>(b));
  }
  CGPrimitive* CreateAlarms(CGCore* p, int a, int b, int c, int d, int e, int f) override {
    made_parts.push_back("Alarms");
    return new CGNgAlarms(p, a, static_cast<uint32_t>(b), c, d, e, f);
  }
  CGPrimitive* CreateCursorValue(CGCore* p, int id, uint32_t state, int x, int y, int w, int h) override {
    made_parts.push_back("CursorValue");
    return new CGNgCursorValue(p, id, state, x, y, w, h);
  }
  // The build-order test expects this kind before "TimeScrollBar". A graph built without a factory
  // has no image manager at all.
  CGPrimitive* CreateGraphImageManager(CGCore* p, int a, int b, int c, int d, int e, int f) override {
    made_parts.push_back("GraphImageManager");
    return new CGNgGraphImageManager(p, a, static_cast<uint32_t>(b), c, d, e, f);
  }
};

}  // namespace ost::test

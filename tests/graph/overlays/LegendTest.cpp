// The legend list and its two trees hosted in a test waveform area that records every call and
// hook, under a test graph that answers the print layout: axis texts, the tables from display
// states and axis settings (held to 50, channels read only inside the bound array), unticking
// rows with the axis following, the hooks in order around the second update, the mode toggle
// carrying ticks to the other tree, the release zones, print rows and print space, FindEntry,
// the numbered title and the splitter's grip pieces.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "graph/engine/NgGraphIF.h"
#include "graph/engine/NgWaveformIF.h"
#include "graph/engine/NgYAxisScrlMgr.h"
#include "graph/overlays/NgHSplitter.h"
#include "graph/overlays/NgLegendList.h"
#include "graph/sources/NgChannel.h"
#include "tests/support/graph/RecordingDC.h"
#include "tests/support/screen/PinnedFonts.h"
#include "tests/support/screen/fixture/ScreenFixture.h"
#include "tests/ui/skin/SkinFixture.h"
#include "ui/framework/FontSizeType.h"
#include "ui/framework/FrameworkText.h"
#include "ui/framework/Label.h"
#include "ui/framework/RootMaster.h"

namespace ost {
namespace {

class LabelledChannel : public CGNgChannel {
 public:
  explicit LabelledChannel(std::u16string name) : name_(std::move(name)) {}
  void GetLabel(int kind, CString* text) const override {
    *text = CString(name_.c_str());
    if (kind == 1) *text += u"-tag";
    if (kind == 2) *text += u"-comment";
  }

 private:
  std::u16string name_;
};

class TestArea : public CGNgWaveformIF {
 public:
  TestArea() : CGNgWaveformIF(nullptr, 0, 3, 0, 0, 600, 400, 0, 1) {}
  std::vector<std::string> calls;
  int selAxis = -1, selRow = -1;

  int BuildParts(int, int axisCount, int) override {
    auto* strip = new CGNgYAxisScrlMgr(this, 0, 3, 0, 0, 200, 300, 0, 16);
    SetYAxisScrollManager(strip);
    strip->BuildParts(axisCount);
    return 1;
  }
  void LayoutAll() override { calls.push_back("layout"); }
  void Redraw() override { calls.push_back("redraw"); }
  void SetForeColor(COLORREF) override {}
  void SetBackColor(COLORREF) override {}
  void BindChannels(int, CGNgChannel* const*) override {}
  void SetSelection(int axis, int row) override {
    selAxis = axis;
    selRow = row;
    calls.push_back("select " + std::to_string(axis) + " " + std::to_string(row));
  }
  void SetDisplayKind(int kind) override { calls.push_back("kind"); }
  void SetChannelState(int row, int state, int) override {
    calls.push_back("channel " + std::to_string(row) + " " + std::to_string(state));
  }
  void SetChannelLayout(int, const SNgChannelDisplayState*, int, const SNgChannelDisplayState*) override {}
  void SetTimeRange(const SPreciseTime&, const SPreciseTime&) override {}
  void SetLabelKind(int) override {}
  void SetLegendMode(int) override {}
  int GetLegendMode() override { return 0; }
  void SetScreenMode(int, int, int) override {}
  void ShowAlarms(int) override {}
  void SetGraphState(int, int, int) override {}
  void ShowLegend(int, int, int) override {}
  void GetSelection(int* axis, int* row) override {
    *axis = selAxis;
    *row = selRow;
  }
  int GetChannelStates(int, SNgChannelDisplayState*) override { return 0; }
  void GetMarkRecords(int*, void*) override {}
  void SetTimeGridDensity(int) override {}
  void SetTimeGridShown(int) override {}
  void OnApplied(CGPrimitive*, int, int) override { calls.push_back("applied"); }
  void OnSelectionChanged(CGPrimitive*, int, int) override { calls.push_back("selection"); }
  void OnLegendChanged(CGPrimitive*, int, int) override { calls.push_back("changed"); }
  void OnLegendClicked(CGPrimitive*, int, int) override { calls.push_back("clicked"); }
  void OnFinished(CGPrimitive*, int, int) override { calls.push_back("finished"); }
};

class TestGraph : public CGPrimitive, public INgGraph {
 public:
  explicit TestGraph(CGCore* parent) : CGPrimitive(parent, 0, 3, 200, 0, 400, 400) {}
  int16_t layoutKind = kNgLegendAbove;
  bool shrunk = false;
  int16_t GetLegendLayoutKind() override { return layoutKind; }
  void GetLegendItemSize(int printScale, int& width, int& height) override {
    width = 100 * printScale;
    height = 20;
  }
  bool IsLegendShrunk() override { return shrunk; }
};

SNgChannelDisplayState State(int index, int axis, int shown = 1) {
  SNgChannelDisplayState s;
  s.shown = static_cast<uint16_t>(shown);
  s.channelArrayIndex = index;
  s.axisIndex = axis;
  s.colour = 0x20000FF;
  return s;
}

SNgYAxisSetting Axis(int channel, const char16_t* unit = u"", int titleSource = 1, const char16_t* name = u"") {
  SNgYAxisSetting a;
  a.shown = 1;
  a.legendExpanded = 1;
  a.channelIndex = channel;
  a.titleSource = titleSource;
  std::u16string u(unit), n(name);
  std::copy(u.begin(), u.end(), a.unit);
  std::copy(n.begin(), n.end(), a.name);
  return a;
}

class Legends : public ::testing::Test {
 protected:
  void SetUp() override {
    CGFontSizeType::SetMode(0);
    ResetNgTreeForTest();
    CGNgLegendList::ResetSkinForTest();
    area_.BuildParts(0, 3, 0);
    list_->BuildChildrenDirect(150);
    list_->BindChannels(4, channels_);
  }
  void TearDown() override { ResetNgTreeForTest(); }

  // Channels 0 and 1 on axis 0, 2 on axis 1, 3 on axis 2.
  void Fill(int mode = kNgLegendChannelMode) {
    SNgChannelDisplayState states[] = {State(0, 0), State(1, 0), State(2, 1), State(3, 2)};
    SNgYAxisSetting axes[] = {Axis(0, u"V"), Axis(2), Axis(3, u"", 2, u"Own")};
    list_->SetChannels(4, states, 3, axes);
    list_->SetListMode(mode);
    for (int i = 0; i < 3; ++i) area_.GetYAxisAt(i)->SetState(3);
    area_.calls.clear();
  }
  CGNgChLegendScreen* Channels() { return list_->GetChannelLegend()->GetScreen(); }
  CGNgAxisLegendScreen* AxesTree() { return list_->GetAxisLegend()->GetScreen(); }
  uint32_t YAxisState(int i) { return area_.GetYAxisAt(i)->GetState(); }

  LabelledChannel a_{u"Flow"}, b_{u"Temp"}, c_{u"Level"}, d_{u"Speed"};
  CGNgChannel* channels_[4] = {&a_, &b_, &c_, &d_};
  TestArea area_;
  TestGraph* graph_ = new TestGraph(&area_);
  CGNgLegendList* list_ = new CGNgLegendList(graph_, 7, 3, 0, 0, 150, 300);
};

TEST_F(Legends, AxisTextsTakeTheUnitInBracketsWithoutABlank) {
  Fill();
  CString text;
  AxesTree()->GetAxisNode(0)->GetText(&text);
  EXPECT_EQ(text, CString(u"Flow[V]"));
  AxesTree()->GetAxisNode(1)->GetText(&text);
  EXPECT_EQ(text, CString(u"Level"));  // no unit: no brackets
  AxesTree()->GetAxisNode(2)->GetText(&text);
  EXPECT_EQ(text, CString(u"Own"));  // a title of its own
  list_->SetLabelKind(1);
  AxesTree()->GetAxisNode(0)->GetText(&text);
  EXPECT_EQ(text, CString(u"Flow-tag[V]"));
  EXPECT_EQ(Channels()->GetRowNode(2)->ShownText(), CString(u"Level-tag"));
}

TEST_F(Legends, TablesAreHeldToFiftyAndChannelsReadInsideTheBoundArray) {
  std::vector<SNgChannelDisplayState> states(60, State(0, 0));
  states[1] = State(4, 0);        // past the bound count
  states[2] = State(-1, 0);       // negative
  states[3] = State(0, 0x10000);  // an axis index that 16 bits would make 0
  states[4] = State(0, 0xFFFF);   // not in the displayed list
  std::vector<SNgYAxisSetting> axes(60, Axis(0));
  axes[1] = Axis(9);
  list_->SetChannels(60, states.data(), 60, axes.data());
  EXPECT_EQ(list_->GetChannelCount(), kNgLegendMaxChannels);
  EXPECT_EQ(list_->GetAxisCount(), kNgLegendMaxAxes);
  EXPECT_EQ(std::u16string(list_->GetChannelTable()[0].name), u"Flow");
  EXPECT_EQ(std::u16string(list_->GetChannelTable()[1].name), u"");
  EXPECT_EQ(std::u16string(list_->GetChannelTable()[2].name), u"");
  EXPECT_EQ(std::u16string(list_->GetAxisTable()[1].name), u"");
  EXPECT_EQ(list_->GetAxisTable()[0].channelCount, kNgLegendMaxChannels - 2);
  EXPECT_EQ(list_->GetChannelTable()[3].axis, -1);
  EXPECT_EQ(list_->FindGroupOfChannel(3), -1);
  // Axis arguments outside the table answer nothing.
  int shown = 7, expanded = 7;
  EXPECT_FALSE(list_->GetAxisState(50, &shown, &expanded));
  EXPECT_FALSE(list_->GetAxisState(-1, &shown, &expanded));
  EXPECT_EQ(shown, 7);
  list_->SetAxisShown(99, 0);  // nothing
  EXPECT_EQ(list_->FindEntry(99), -1);
  // Long labels are cut to their fields.
  LabelledChannel longName(std::u16string(60, u'x'));
  CGNgChannel* one[] = {&longName};
  list_->BindChannels(1, one);
  SNgChannelDisplayState s = State(0, 0);
  list_->SetChannels(1, &s, 0, nullptr);
  EXPECT_EQ(std::u16string(list_->GetChannelTable()[0].name).size(), 23u);
  EXPECT_EQ(std::u16string(list_->GetChannelTable()[0].comment).size(), 39u);
}

TEST_F(Legends, UntickingAnAxisLastChannelHidesTheAxisWithTheHooksInOrder) {
  Fill();
  Channels()->GetRowNode(0)->OnAction();  // one of two on axis 0
  EXPECT_EQ(YAxisState(0), 3u);
  EXPECT_EQ(AxesTree()->GetAxisNode(0)->IsTicked(), 1);
  area_.calls.clear();
  Channels()->GetRowNode(2)->OnAction();  // the only one on axis 1
  EXPECT_EQ(YAxisState(1), 0u);
  EXPECT_EQ(AxesTree()->GetAxisNode(1)->IsTicked(), 0);
  const std::vector<std::string> once = {"channel 2 0", "kind"};
  std::vector<std::string> expected = once;
  expected.insert(expected.end(), {"changed", "layout"});
  expected.insert(expected.end(), once.begin(), once.end());
  expected.insert(expected.end(), {"applied", "finished", "layout", "redraw"});
  EXPECT_EQ(area_.calls, expected);

  // Ticking with no selection anywhere selects the row, and the selection hook follows.
  area_.calls.clear();
  Channels()->GetRowNode(2)->OnAction();
  ASSERT_GE(area_.calls.size(), 4u);
  EXPECT_EQ(area_.calls[1], "select -1 2");
  EXPECT_EQ(area_.calls[4], "selection");
  EXPECT_EQ(YAxisState(1), 3u);
}

TEST_F(Legends, ARebuiltTreeRunsEachHandlerOnce) {
  CGRootMaster master;
  master.CreateManagers();
  Fill();
  CGNgChannelNode* old = Channels()->GetRowNode(3);
  Fill();  // the second tree's nodes come back from the stock
  bool reused = false;
  for (int i = 0; i < 4; ++i) reused |= Channels()->GetRowNode(i) == old;
  EXPECT_TRUE(reused);
  Channels()->GetRowNode(3)->OnAction();
  EXPECT_EQ(std::count(area_.calls.begin(), area_.calls.end(), "channel 3 0"), 2);  // the update twice
  EXPECT_EQ(std::count(area_.calls.begin(), area_.calls.end(), "changed"), 1);
}

TEST_F(Legends, AxisRowsCarryTheirChannelsAndReportClicks) {
  Fill(kNgLegendAxisMode);
  AxesTree()->SetIndexOffsets(5, 10);
  CGNgAxisNode* axis = AxesTree()->GetAxisNode(0);
  axis->OnAction();              // untick axis 0 with both its channels
  EXPECT_EQ(YAxisState(0), 3u);  // the offset moves it to the area's axis 5, which has none
  for (int i = 0; i < 2; ++i) {
    int v = 1;
    axis->GetChildNode(i)->GetValue(&v);
    EXPECT_EQ(v, 0);
  }
  EXPECT_EQ(area_.calls[0], "channel 10 0");
  EXPECT_EQ(area_.calls[1], "channel 11 0");
  // A channel row ticks its axis node again and selects (axis + offset, row + offset).
  area_.calls.clear();
  AxesTree()->SetIndexOffsets(0, 0);
  auto* row = CGCast<CGNgTreeNode>(axis->GetChildNode(1));
  row->OnAction();
  EXPECT_EQ(axis->IsTicked(), 1);
  EXPECT_EQ(area_.calls[0], "channel 1 3");
  EXPECT_EQ(area_.calls[1], "select 0 1");
  // The expander zone toggles the expansion and reports the click.
  area_.calls.clear();
  axis->SetRect(CGRect64(8, 3, 100, 19));
  const bool expanded = axis->IsExpanded();
  axis->OnLButtonDown(1, CGPoint64(8 + 20, 10));
  axis->OnLButtonUp(0, CGPoint64(8 + 25, 10));
  EXPECT_NE(axis->IsExpanded(), expanded);
  EXPECT_EQ(area_.calls.back(), "clicked");
}

TEST_F(Legends, UntickingTheSelectedRowMovesTheSelectionToTheFirstTickedRow) {
  Fill();
  Channels()->SetIndexOffsets(0, 10);
  Channels()->SelectSilently(Channels()->GetRowNode(0));
  area_.calls.clear();
  Channels()->GetRowNode(0)->OnAction();
  EXPECT_EQ(area_.selRow, 11);  // row 1, the row offset added
  EXPECT_EQ(area_.selAxis, 0);
  EXPECT_NE(std::find(area_.calls.begin(), area_.calls.end(), "selection"), area_.calls.end());
}

TEST_F(Legends, ToggleCarriesTheTicksToTheOtherTree) {
  Fill(kNgLegendChannelMode);
  Channels()->GetRowNode(2)->SetValue(0);  // the last shown channel of axis 1
  Channels()->GetRowNode(0)->SetValue(0);  // one of two on axis 0
  list_->ToggleListMode();
  EXPECT_EQ(list_->GetListMode(), kNgLegendAxisMode);
  EXPECT_EQ(area_.calls.back(), "clicked");
  EXPECT_EQ(AxesTree()->GetAxisNode(1)->IsTicked(), 0);
  EXPECT_EQ(AxesTree()->GetAxisNode(0)->IsTicked(), 1);
  int v = 1;
  AxesTree()->GetAxisNode(0)->GetChildNode(0)->GetValue(&v);
  EXPECT_EQ(v, 0);
  // Reads in axis mode carry the axis tree into the channel states.
  AxesTree()->GetAxisNode(2)->GetChildNode(0)->SetValue(0);
  SNgChannelDisplayState back[4];
  list_->GetChannelStates(4, back);
  EXPECT_EQ(back[0].shown, 0);
  EXPECT_EQ(back[1].shown, 1);
  EXPECT_EQ(back[3].shown, 0);
  EXPECT_EQ(back[3].channelArrayIndex, 3);
  SNgYAxisSetting axes[3];
  list_->GetAxisStates(3, axes);
  EXPECT_EQ(axes[1].shown, 0);
  EXPECT_EQ(axes[1].legendExpanded, 1);
}

TEST_F(Legends, FindEntryAndGroupOfChannel) {
  Fill(kNgLegendAxisMode);
  EXPECT_EQ(list_->FindEntry(0), 0);
  AxesTree()->GetAxisNode(1)->GetChildNode(0)->SetValue(0);
  EXPECT_EQ(list_->FindEntry(1), -1);  // all its channels hidden
  list_->SetListMode(kNgLegendChannelMode);
  Channels()->GetRowNode(0)->SetValue(0);
  EXPECT_EQ(list_->FindEntry(0), 1);
  EXPECT_EQ(list_->FindGroupOfChannel(3), 2);
  EXPECT_EQ(list_->FindGroupOfChannel(9), -1);
  int axis = -5, row = -5;
  FindLegendSelection(graph_, &axis, &row);
  EXPECT_EQ(row, 1);
  EXPECT_EQ(axis, 0);
}

TEST_F(Legends, SelectionOfARowNotOnTheAxisLeavesTheAxisTree) {
  Fill();
  list_->SetSelection(1, 2);
  EXPECT_EQ(AxesTree()->GetSelectedNode(), AxesTree()->GetAxisNode(1)->GetChildNode(0));
  EXPECT_EQ(Channels()->GetSelectedNode(), Channels()->GetRowNode(2));
  list_->SetSelection(0, 3);  // row 3 is not on axis 0
  EXPECT_EQ(AxesTree()->GetSelectedNode(), AxesTree()->GetAxisNode(1)->GetChildNode(0));
  EXPECT_TRUE(area_.calls.empty());  // set from outside: nothing reported
}

TEST_F(Legends, AReleaseInAnotherZoneNeitherTogglesNorSelects) {
  Fill();
  CGNgChannelNode* row = Channels()->GetRowNode(1);
  row->SetRect(CGRect64(8, 30, 120, 46));
  const auto at = [&](int dx) { return CGPoint64(row->Rect().left + dx, 35); };
  struct Case {
    int press, release;
    int ticked;
    bool selected;
  } cases[] = {{5, 40, 1, false}, {40, 5, 1, false}, {20, 40, 1, false}, {5, 5, 0, false}};
  for (const Case& c : cases) {
    row->SetValue(1);
    row->OnLButtonDown(1, at(c.press));
    row->OnLButtonUp(0, at(c.release));
    EXPECT_EQ(row->IsTicked(), c.ticked) << c.press << " " << c.release;
    EXPECT_EQ(Channels()->GetSelectedNode() == row, c.selected) << c.press << " " << c.release;
  }
  // Pressed and released on the text of a ticked row: selected and reported.
  row->SetValue(1);
  area_.calls.clear();
  row->OnLButtonDown(1, at(40));
  row->OnLButtonUp(0, at(60));
  EXPECT_EQ(Channels()->GetSelectedNode(), row);
  ASSERT_FALSE(area_.calls.empty());
  EXPECT_EQ(area_.calls[0], "select -1 1");
}

TEST_F(Legends, PrintRowsAndPrintSpace) {
  std::vector<SNgChannelDisplayState> states;
  for (int i = 0; i < 10; ++i) states.push_back(State(0, 0));
  SNgYAxisSetting axis = Axis(0);
  list_->SetChannels(10, states.data(), 1, &axis);
  list_->SetListMode(kNgLegendChannelMode);
  list_->SetPrintRect(CGRect64(0, 0, 300, 300));
  list_->GetChannelLegend()->SetPrintRect(CGRect64(0, 0, 300, 300));
  struct Case {
    int perRow;
    std::vector<int> starts;
  } cases[] = {{3, {3, 6, 9}}, {1, {1, 2, 3, 4, 5, 6, 7, 8, 9}}, {0, {}}};
  for (const Case& c : cases) {
    list_->SetOption(c.perRow);
    Channels()->ScalePrintLayoutAll(1);
    std::vector<int> starts;
    for (int i = 0; i < 10; ++i)
      if (Channels()->GetRowNode(i)->IsNewRow()) starts.push_back(i);
    EXPECT_EQ(starts, c.starts) << c.perRow;  // ticked rows 4, 7, 10 for 3 (from 1)
  }
  // Unticked rows take no space; the next ticked one takes the place beside its predecessor.
  Channels()->GetRowNode(1)->SetValue(0);
  list_->SetOption(0);
  Channels()->ScalePrintLayoutAll(1);
  SIZE content{1, 1};
  Channels()->GetRowNode(1)->GetPrintContentSize(1, &content);
  EXPECT_EQ(content.cx, 0);
  EXPECT_EQ(content.cy, 0);
  CGRect64 first, third;
  Channels()->GetRowNode(0)->GetPrintRect(&first);
  Channels()->GetRowNode(2)->GetPrintRect(&third);
  EXPECT_EQ(third.left, first.left + 100);  // the graph's item width
  EXPECT_EQ(third.top, first.top);
  // The graph printed its legend shrunk: every row at 0.66 of the print scale.
  graph_->shrunk = true;
  Channels()->ScalePrintLayoutAll(3);
  EXPECT_DOUBLE_EQ(Channels()->GetRowNode(0)->GetPrintScale(), 3 * 0.66);
  // Below the graph in layout kind 2, every row goes under the one before.
  graph_->shrunk = false;
  graph_->layoutKind = kNgLegendBeside;
  Channels()->ScalePrintLayoutAll(1);
  Channels()->GetRowNode(0)->GetPrintRect(&first);
  Channels()->GetRowNode(2)->GetPrintRect(&third);
  EXPECT_EQ(third.left, first.left);
  EXPECT_EQ(third.top, first.bottom);
}

TEST_F(Legends, PrintedRowsAreSquaresInBlackOrTheirColour) {
  Fill(kNgLegendAxisMode);
  list_->SetPosSize(0, 0, 150, 300);
  list_->GetAxisLegend()->SetPosSize(0, 19, 150, 280);
  list_->ScalePrintLayoutAll(2);
  test::RecordingDC paper(600, 800);
  CGNgChannelNode* row = CGCast<CGNgChannelNode>(AxesTree()->GetAxisNode(0)->GetChildNode(1));
  ASSERT_NE(row, nullptr);
  RECT r;
  row->GetPrintRectInRoot(&r);
  ASSERT_GT(r.bottom, r.top);
  const int cy = r.top + (r.bottom - r.top) / 2;
  const int inSquare = r.left + 9 * 2 + 4;  // connector lines printed: 9 x scale further right
  for (bool colour : {false, true}) {
    CGSetColorPrint(colour);
    row->PrintDraw(paper.dc(), nullptr);
    EXPECT_EQ(paper.dc()->GetPixel(inSquare, cy) & 0xFFFFFF, colour ? 0x0000FFu : 0u) << colour;  // the row's red
  }
  CGSetColorPrint(false);
  // Unticked: nothing printed and no print space.
  test::RecordingDC blank(600, 800);
  row->SetValue(0);
  row->PrintDraw(blank.dc(), nullptr);
  EXPECT_EQ(blank.dc()->GetPixel(inSquare, cy) & 0xFFFFFF, 0xFFFFFFu);
}

TEST_F(Legends, LayoutInBothFontModes) {
  Fill(kNgLegendAxisMode);
  struct Case {
    int mode, strip, labelTop, labelWidth, thickness;
  } cases[] = {{0, 19, 0, 150, 10}, {1, 38, 10, 300, 20}};
  for (const Case& c : cases) {
    CGFontSizeType::SetMode(c.mode);
    list_->Layout();
    CGRect64 r;
    list_->GetAxisLegend()->GetRect(&r);
    EXPECT_EQ(r.top, c.strip);
    EXPECT_EQ(r.Height(), 300 - c.strip - 1);
    EXPECT_EQ(r.Width(), 150);
    EXPECT_EQ(list_->GetChannelLegend()->GetState(), 0u);
    EXPECT_EQ(list_->GetAxisLegend()->GetBarThickness(), c.thickness);
    auto* label = CGCast<CGPrimitive>(list_->FindChildById(kNgLegendTitleId));
    EXPECT_EQ(label->Rect().top, c.labelTop);
    EXPECT_EQ(label->GetWidth(), c.labelWidth);
  }
  CGFontSizeType::SetMode(0);
}

int g_sheetCalls = 0;
void CountSheet(CGPrimitive*) { ++g_sheetCalls; }

TEST_F(Legends, TheViewersListPlacesItsIconAndCallsItsHandler) {
  auto* viewer = new CGZRLegendList(graph_, 9, 3, 0, 0, 150, 300);
  viewer->BuildChildren(nullptr, 150);
  viewer->Layout();
  auto* icon = CGCast<CGPrimitive>(viewer->FindChildById(kNgLegendIconButtonId));
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->Rect().left, 3);
  EXPECT_EQ(viewer->GetToggle()->Rect().left, 16 + 6);
  icon->FireEvent(CG_EVENT_CLICKED);  // no handler installed: nothing
  CGZRLegendList::SetLegendSheetCallback(CountSheet);
  icon->FireEvent(CG_EVENT_CLICKED);
  EXPECT_EQ(g_sheetCalls, 1);
  CGZRLegendList::ResetForTest();
}

TEST_F(Legends, NumberedTitleAndModes) {
  EXPECT_EQ(list_->GetTitleText(), CString(u"Legend"));
  // Two numbered lists, as the superimposed display stacks them: each finds its own title and
  // both its legends, and channel mode hides the axis legend of either.
  for (int index : {0, 1}) {
    auto* numbered = new CGNgLegendList(graph_, 8 + index, 3, 0, 0, 150, 300);
    numbered->BuildChildrenNumbered(nullptr, 150, index);
    EXPECT_EQ(numbered->GetTitleText(), CString(index ? u"Waveform2" : u"Waveform1"));
    EXPECT_NE(CGCast<CGLabel>(numbered->FindChildById(kNgLegendTitleId)), nullptr) << index;
    ASSERT_NE(numbered->GetAxisLegend(), nullptr) << index;
    ASSERT_NE(numbered->GetChannelLegend(), nullptr) << index;
    numbered->SetListMode(kNgLegendChannelMode);
    EXPECT_EQ(numbered->GetAxisLegend()->GetState(), 0u) << index;
    EXPECT_EQ(numbered->GetChannelLegend()->GetState(), 3u) << index;
  }
  Fill(kNgLegendAxisMode);
  EXPECT_EQ(list_->GetChannelLegend()->GetState(), 0u);
  EXPECT_EQ(list_->GetAxisLegend()->GetState(), 3u);
  graph_->layoutKind = kNgLegendRight;
  EXPECT_EQ(list_->GetChannelLegendValue(), 3 + 4);  // ticked axis and channel nodes
  graph_->layoutKind = kNgLegendAbove;
  EXPECT_EQ(list_->GetChannelLegendValue(), 4);
}

TEST(NgHSplitter, GripCells) {
  struct Case {
    int c, d, p, w, h;
    CGNgHSplitter::Piece first, middle, last;
  } cases[] = {
      // A bar wider than the cell: the cell centred; the caps stretched to both ends.
      {5, 17, 1, 9, 57, {{0, 0, 5, 1}, {2, 0, 7, 20}}, {{0, 1, 5, 16}, {2, 20, 7, 35}}, {{0, 0, 5, 1}, {2, 35, 7, 57}}},
      // Narrower: the middle columns of the cell over the whole bar.
      {15,
       18,
       1,
       5,
       18,
       {{5, 0, 10, 1}, {0, 0, 5, 0}},
       {{5, 1, 10, 17}, {0, 0, 5, 16}},
       {{5, 0, 10, 1}, {0, 16, 5, 18}}},
  };
  for (const Case& c : cases) {
    CGNgHSplitter::Piece p[3];
    ASSERT_EQ(CGNgHSplitter::GripPieces(c.c, c.d, c.p, c.w, c.h, p), 3);
    const CGNgHSplitter::Piece* want[] = {&c.first, &c.middle, &c.last};
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(p[i].source, want[i]->source) << c.c << " piece " << i;
      EXPECT_EQ(p[i].dest, want[i]->dest) << c.c << " piece " << i;
    }
  }
  CGNgHSplitter::Piece p[3];
  EXPECT_EQ(CGNgHSplitter::GripPieces(0, 17, 1, 9, 57, p), 0);
  EXPECT_EQ(GetNgTreeSkin(1).gripImage, 20023);  // Light
  EXPECT_EQ(GetNgTreeSkin(1).checkImage, 23050);
}

}  // namespace
}  // namespace ost

namespace ost {
namespace {

class LegendRoot : public CGRoot {
 public:
  explicit LegendRoot(CGCore* parent) : CGRoot(parent, 0, 3, 1, RGB(255, 255, 255), nullptr, 0) {}
  void Build() override {
    list = new CGNgLegendList(this, 7, 3, 0, 0, 200, 200);
    list->BuildChildrenDirect(200);
    list->BindChannels(2, channels);
    SNgChannelDisplayState states[] = {State(0, 0), State(1, 0)};
    states[1].colour = 0x200FF00;
    SNgYAxisSetting axis = Axis(0);
    list->SetChannels(2, states, 1, &axis);
    list->SetListMode(kNgLegendChannelMode);
    list->LayoutAll();
  }
  LabelledChannel a{u"Flow"}, b{u"Temp"};
  CGNgChannel* channels[2] = {&a, &b};
  CGNgLegendList* list = nullptr;
};

POINT RowPoint(const CGPrimitive* row, int dx) {
  CGRect64 r;
  row->GetRectInRoot(&r);
  return POINT{static_cast<int>(r.left + dx), static_cast<int>(r.top + r.Height() / 2)};
}

TEST(LegendScreen, AClickOnTheTextSelectsTheRowInTheSkinColours) {
  ASSERT_TRUE(test::UsePinnedFonts());
  ResetNgTreeForTest();
  test::TestScreen screen({.client = {200, 200}});
  auto* root = screen.Show<LegendRoot>();
  CGNgChLegendScreen* tree = root->list->GetChannelLegend()->GetScreen();
  CGNgChannelNode* row = tree->GetRowNode(1);
  ASSERT_NE(row, nullptr);
  ASSERT_GT(row->GetWidth(), 34);
  // The swatch: the row's colour inside a black frame, right of the check box.
  const POINT swatch = RowPoint(row, 16 + 10);
  EXPECT_EQ(screen.Pixel(swatch.x, swatch.y) & 0xFFFFFF, 0x00FF00u);
  // Pressed and released on the text: the selected row's background of the Light skin.
  screen.Click(RowPoint(row, 40));
  EXPECT_EQ(tree->GetSelectedNode(), row);
  const POINT back = RowPoint(row, 2 * 16 + 3);
  EXPECT_EQ(screen.Pixel(back.x, back.y) & 0xFFFFFF, RGB(8, 88, 187));
  // Pressed on the check box, released on the text: nothing.
  screen.Press(RowPoint(row, 5));
  screen.Release(RowPoint(row, 40));
  EXPECT_EQ(row->IsTicked(), 1);
  screen.Click(RowPoint(row, 5));
  EXPECT_EQ(row->IsTicked(), 0);
  if (const char* dir = std::getenv("LEGEND_PNG_DIR")) screen.WritePng(std::string(dir) + "/legend.png");
  ResetNgTreeForTest();
}

}  // namespace
}  // namespace ost

namespace ost {
namespace {

// The placeholder art tells its cells apart by the blue channel: 8 + 10 x the cell.
int Blue(COLORREF c) { return static_cast<int>((c >> 16) & 0xFF); }

class SkinnedRoot : public CGRoot {
 public:
  explicit SkinnedRoot(CGCore* parent) : CGRoot(parent, 0, 3, 1, RGB(255, 255, 255), nullptr, 0) {}
  void Build() override {
    enabled = new CGNgHSplitter(this, 0, 3, 50, 10, 9, 57, 0, 100, 100);
    disabled = new CGNgHSplitter(this, 0, CG_STATE_VISIBLE, 80, 10, 9, 57, 0, 100, 100);
    for (CGNgHSplitter* s : {enabled, disabled}) s->SetBackColor(0x2102030);
    list = new CGNgLegendList(this, 7, 3, 100, 0, 100, 200);
    list->BuildChildrenDirect(100);
    list->BindChannels(2, channels);
    SNgChannelDisplayState states[] = {State(0, 0), State(1, 0, 0)};
    SNgYAxisSetting axis = Axis(0);
    list->SetChannels(2, states, 1, &axis);
    list->SetListMode(kNgLegendChannelMode);
    list->LayoutAll();
  }
  LabelledChannel a{u"Flow"}, b{u"Temp"};
  CGNgChannel* channels[2] = {&a, &b};
  CGNgHSplitter* enabled = nullptr;
  CGNgHSplitter* disabled = nullptr;
  CGNgLegendList* list = nullptr;
};

class SkinnedLegend : public test::SkinTest {
 protected:
  void SetUp() override {
    test::SkinTest::SetUp();
    ResetNgTreeForTest();
    CGNgLegendList::ResetSkinForTest();
  }
  void TearDown() override {
    ResetNgTreeForTest();
    test::SkinTest::TearDown();
  }
};

TEST_F(SkinnedLegend, GripCellsAndCheckBoxCellsOnScreen) {
  ASSERT_TRUE(test::UsePinnedFonts());
  test::TestScreen screen({.client = {200, 200}});
  auto* root = screen.Show<SkinnedRoot>();
  // The 5-pixel grip centred in the 9-pixel bar, the bar's own colour beside it.
  EXPECT_EQ(screen.Pixel(51, 38) & 0xFFFFFF, 0x102030u);
  EXPECT_EQ(screen.Pixel(57, 38) & 0xFFFFFF, 0x102030u);
  EXPECT_EQ(Blue(screen.Pixel(54, 38)), 8);   // cell 0: enabled
  EXPECT_EQ(Blue(screen.Pixel(84, 38)), 18);  // cell 1: disabled
  // The check boxes: cell 1 ticked, cell 0 unticked.
  CGNgChLegendScreen* tree = root->list->GetChannelLegend()->GetScreen();
  const POINT ticked = RowPoint(tree->GetRowNode(0), 8);
  const POINT unticked = RowPoint(tree->GetRowNode(1), 8);
  EXPECT_EQ(Blue(screen.Pixel(ticked.x, ticked.y)), 18);
  EXPECT_EQ(Blue(screen.Pixel(unticked.x, unticked.y)), 8);
  if (const char* dir = std::getenv("LEGEND_PNG_DIR")) screen.WritePng(std::string(dir) + "/skinned.png");
}

}  // namespace
}  // namespace ost

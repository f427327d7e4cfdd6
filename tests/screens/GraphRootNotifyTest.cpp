// The graph root over a recording waveform area: what ShowGroup gives the area and in which
// order, what each document notification gives it again, the Y-axis commands, the engine hooks
// for marks, mark notes and range comments, the image bar the documents get, and the edit keys
// over an open in-place edit.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "graph/engine/NgYAxis.h"
#include "graph/overlays/NgGraph.h"
#include "graph/overlays/NgImageInfo.h"
#include "graph/overlays/NgLegendList.h"
#include "graph/overlays/NgMark.h"
#include "graph/overlays/NgMarkNote.h"
#include "graph/overlays/NgWaveform.h"
#include "graph/overlays/RangeComment.h"
#include "graph/overlays/RangeCommentGraph.h"
#include "model/blocks/FileBlock.h"
#include "model/document/DocumentPorts.h"
#include "model/document/MarkDialog.h"
#include "model/document/MarkNotes.h"
#include "platform/window/Clipboard.h"
#include "platform/window/MessageQueue.h"
#include "screens/ColorBar.h"
#include "ui/framework/FontSizeType.h"
#include "screens/ColorOverview.h"
#include "screens/GraphImageBar.h"
#include "screens/GraphRoot.h"
#include "tests/screens/GraphRootSkinTest.h"
#include "tests/screens/ScreensFixtures.h"
#include "tests/support/screen/fixture/ScreenFixture.h"
#include "tests/ui/skin/SkinFixture.h"

namespace ost {
namespace {

// A subclass of the engine's waveform area writes each overridden call into one shared list and
// then passes it on, so the tests can check both the order of the calls and the state they leave
// behind. The fixture hooks that subclass in through a maker before each test and takes it out
// afterwards; tests that want the default area clear the hook themselves. A test empties the list
// just before the step it examines and matches it as an ordered subsequence, so extra calls do no
// harm. Other roots of the same document are played by HearingRoot, which keeps the notification
// codes it receives.
std::vector<std::string> g_calls;

// The engine's area, with every call the root makes through its overridable operations written
// down by name.
class RecordingWaveform : public CGNgWaveform {
  // Makes the class known to CGCast, with which the first test proves that the root got its area
  // from the installed maker.
  CG_CLASS(RecordingWaveform, CGNgWaveform)

 public:
  RecordingWaveform(CGCore* parent, int width, int height)
      : CGNgWaveform(parent, 0, CG_STATE_ACTIVE, 0, 0, width, height, 1, 0) {}
  void BindChannels(int count, CGNgChannel* const* channels) override {
    // The name is logged before the engine's own version runs, so an overridden operation called
    // from inside that version comes after it in the list.
    g_calls.push_back("BindChannels");
    CGNgWaveform::BindChannels(count, channels);
  }
  void SetBackColor(COLORREF c) override {
    g_calls.push_back("SetBackColor");
    CGNgWaveform::SetBackColor(c);
  }
  void SetForeColor(COLORREF c) override {
    g_calls.push_back("SetForeColor");
    CGNgWaveform::SetForeColor(c);
  }
  void SetAxisSettings(int count, const SNgYAxisSetting* records) override {
    g_calls.push_back("SetAxisSettings");
    CGNgWaveform::SetAxisSettings(count, records);
  }
  void SetChannelLayout(int count, const SNgChannelDisplayState* states, int a,
                        const SNgChannelDisplayState* b) override {
    g_calls.push_back("SetChannelLayout");
    CGNgWaveform::SetChannelLayout(count, states, a, b);
  }
  void SetSelection(int axis, int channel) override {
    // Only the channel goes into the entry. An expectation such as "SetSelection 2" says nothing
    // about the axis argument.
    g_calls.push_back("SetSelection " + std::to_string(channel));
    CGNgWaveform::SetSelection(axis, channel);
  }
  void ShowLegend(int flag, int a, int b) override {
    g_calls.push_back("ShowLegend");
    CGNgWaveform::ShowLegend(flag, a, b);
  }
  void SetLegendMode(int mode) override {
    g_calls.push_back("SetLegendMode");
    CGNgWaveform::SetLegendMode(mode);
  }
  void SetClip(int clip) override {
    // Entries with a value are compared as whole strings: "SetClip 1" is matched neither by
    // "SetClip" nor by "SetClip 0".
    g_calls.push_back("SetClip " + std::to_string(clip));
    CGNgWaveform::SetClip(clip);
  }
  void SetScaleMode(int mode) override {
    g_calls.push_back("SetScaleMode " + std::to_string(mode));
    CGNgWaveform::SetScaleMode(mode);
  }
  void SetGridDensity(int level) override {
    g_calls.push_back("SetGridDensity " + std::to_string(level));
    CGNgWaveform::SetGridDensity(level);
  }
  void SetTimeGridShown(int shown) override {
    g_calls.push_back("SetTimeGridShown");
    CGNgWaveform::SetTimeGridShown(shown);
  }
  void SetTimeGridDensity(int level) override {
    g_calls.push_back("SetTimeGridDensity");
    CGNgWaveform::SetTimeGridDensity(level);
  }
  void ShowAlarms(int flag) override {
    g_calls.push_back("ShowAlarms");
    CGNgWaveform::ShowAlarms(flag);
  }
  void SetTimeRange(const SPreciseTime& from, const SPreciseTime& to) override {
    g_calls.push_back("SetTimeRange");
    CGNgWaveform::SetTimeRange(from, to);
  }
};

// Has the signature SetGraphWaveformMaker takes. The area is created with the graph as its parent
// and handed to the caller; nothing here deletes it.
CGNgWaveform* MakeRecordingWaveform(CGCore* graph, int width, int height) {
  return new RecordingWaveform(graph, width, height);
}

using test::HearingRoot;

class GraphRootNotify : public test::GraphRootSkinTest {
 protected:
  void SetUp() override {
    test::GraphRootSkinTest::SetUp();
    // The maker has to be in place before a test creates its root, because the area is made and
    // filled while the root is being set up.
    SetGraphWaveformMaker(&MakeRecordingWaveform);
    // The list is a global and outlives each test, so calls left by an earlier one are dropped
    // here.
    g_calls.clear();
  }
  void TearDown() override {
    // The maker and the circular view class are settings outside the fixture object. Left in
    // place, they would change the roots that later tests create.
    SetGraphWaveformMaker(nullptr);
    SetViewRootClass(EViewRoot::kCircular, nullptr);
    test::SkinTest::TearDown();
  }
  // Whether `calls` holds `expected` in this order (other calls between them allowed).
  static bool InOrder(const std::vector<std::string>& calls, const std::vector<std::string>& expected) {
    auto at = calls.begin();
    for (const std::string& e : expected) {
      // Each search starts where the last match ended. With calls {A, X, B}, the expectation {A,
      // B} holds and {B, A} fails, since nothing is left to search after B. An empty expectation
      // holds for any list.
      at = std::find(at, calls.end(), e);
      if (at == calls.end()) return false;
      // Steps past the match, so a name expected twice needs two separate entries.
      ++at;
    }
    return true;
  }
};

TEST_F(GraphRootNotify, ShowingAGroupGivesTheAreaItsValuesInOrder) {
  test::GroupedDocument d({3});
  ASSERT_TRUE(d.loaded);
  SYAxisParam& yAxis = d.doc.GetDisplayParams().GetYAxisParam();
  // Clip, zoom mode and grid density get the different values 1, 2 and 3 before the root exists.
  // The expected entries then show that each stored value reached its own operation and that no
  // two were swapped.
  yAxis.SetClip(1);
  yAxis.SetZoomMode(2);
  yAxis.SetGridDensity(3);
  CGGraphRoot* root = GraphRootOf(d);
  ASSERT_NE(root, nullptr);
  ASSERT_NE(CGCast<RecordingWaveform>(root->GetWaveform()), nullptr);
  EXPECT_TRUE(InOrder(g_calls, {"BindChannels", "SetBackColor", "SetForeColor", "SetAxisSettings", "SetChannelLayout",
                                "SetSelection 0", "ShowLegend", "SetLegendMode", "SetClip 1", "SetScaleMode 2",
                                "SetGridDensity 3", "SetTimeGridShown", "SetTimeGridDensity", "ShowAlarms",
                                "SetTimeRange"}))
      << testing::PrintToString(g_calls);
  // The stored width is 0: 45 pixels for each shown axis.
  EXPECT_EQ(root->GetWaveform()->GetYAxisAreaWidth(), 3 * 45);
}

TEST_F(GraphRootNotify, EachNotificationGivesTheAreaWhatChanged) {
  test::GroupedDocument d({3});
  CGGraphRoot* root = GraphRootOf(d);
  ASSERT_NE(root, nullptr);
  CDisplayParamManager& params = d.doc.GetDisplayParams();
  // The last argument is the place, as the reading with GetGroupAxis in a later test shows. Place
  // 2 comes back below as "SetSelection 2".
  params.GetYAxisParam().SetGroupAxis(0, 0, 2);
  // The automatic mode appears in the expected calls as its number, "SetScaleMode 3".
  params.GetYAxisParam().SetZoomMode(kYAxisZoomAuto);
  params.GetYAxisParam().SetGridDensity(4);
  struct Case {
    int code;
    std::vector<std::string> calls;
  };
  // Each list names the least a notification must cause, in order. A root that makes further calls
  // still passes, but one that leaves a call out or reverses two does not.
  const std::vector<Case> cases = {
      {5, {"SetAxisSettings"}},
      {11, {"ShowAlarms"}},
      {kNotifySelection, {"SetSelection 2"}},
      {kNotifyStyle, {"SetBackColor", "SetForeColor"}},
      {kNotifyLegend, {"ShowLegend", "SetLegendMode", "SetTimeRange"}},
      {kNotifyGrids, {"SetGridDensity 4", "SetTimeGridDensity"}},
      {kNotifyYAxisZoomMode, {"SetScaleMode 3", "SetTimeRange"}},
      {kNotifyChannelLists, {"SetAxisSettings", "SetChannelLayout", "SetSelection 2", "SetScaleMode 3"}},
      {kNotifyTimeGridShown, {"SetTimeGridShown"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    // Emptied for each case, so that a call made for an earlier code cannot satisfy a later one.
    g_calls.clear();
    root->OnNotify(c.code, nullptr);
    EXPECT_TRUE(InOrder(g_calls, c.calls)) << testing::PrintToString(g_calls);
  }
  // The Y-axis area width: the group's stored one reaches the area, an equal one changes nothing.
  d.doc.GetGroupDataManager()->GetCurrentGroup()->SetYAxisAreaWidth(77);
  g_calls.clear();
  root->OnNotify(kNotifyYAxisAreaWidth, nullptr);
  EXPECT_EQ(root->GetWaveform()->GetYAxisAreaWidth(), 77);
  EXPECT_TRUE(InOrder(g_calls, {"SetTimeRange"}));
  g_calls.clear();
  // The area already has the width 77, so the root must see that nothing changed. With a single
  // expected name, a false result from InOrder means the name is nowhere in the list.
  root->OnNotify(kNotifyYAxisAreaWidth, nullptr);
  EXPECT_FALSE(InOrder(g_calls, {"SetTimeRange"}));
}

TEST_F(GraphRootNotify, YAxisCommandsStoreTellTheCircularRootsAndLeaveAnUnchangedModeAlone) {
  test::GroupedDocument d({2});
  CGGraphRoot* root = GraphRootOf(d);
  ASSERT_NE(root, nullptr);
  auto* circular = new HearingRoot(&d.doc);
  // Notifications meant for the circular views go to roots of the class registered here, so from
  // now on HearingRoot hears them.
  SetViewRootClass(EViewRoot::kCircular, &HearingRoot::kClassDesc);
  root->SetYAxisZoomMode(root->GetYAxisZoomMode());
  EXPECT_TRUE(circular->heard.empty());
  g_calls.clear();
  // Mode 1 must differ from the mode the document starts with; otherwise this would count as
  // unchanged, like the call above, and nothing would be recorded.
  root->SetYAxisZoomMode(1);
  EXPECT_EQ(root->GetYAxisZoomMode(), 1);
  EXPECT_TRUE(InOrder(g_calls, {"SetScaleMode 1"}));
  root->SetYAxisGridDensity(5);
  EXPECT_EQ(root->GetYAxisGridDensity(), 5);
  root->SetYAxisScaleIntervalMode(2);
  EXPECT_EQ(root->GetYAxisScaleIntervalMode(), 2);
  g_calls.clear();
  root->ToggleYAxisClip();
  EXPECT_TRUE(InOrder(g_calls, {"SetClip 1"}));
  // Five commands leave three codes: setting the mode already in force and toggling the clip tell
  // the circular roots nothing.
  EXPECT_EQ(circular->heard, (std::vector<int>{kNotifyYAxisZoomMode, kNotifyGrids, kNotifyYAxisScaleInterval}));
}

// Stands in for the user: it counts how often it is opened, puts its own text into the values and
// returns 1, which the caller takes as an accepted edit.
class AnsweringMarkDialog : public IMarkDialog {
 public:
  int ShowMarkDialog(SMarkDialogValues& values) override {
    ++shown;
    values.text = text;
    return 1;
  }
  CString text = u"edited";
  int shown = 0;
};

TEST_F(GraphRootNotify, MarksReachTheGraphAndItsHooksEditAndRaiseThem) {
  test::GroupedDocument d({2});
  ASSERT_TRUE(d.loaded);
  // AppendMark takes its position from cursor A, so the cursor is moved before each mark.
  d.doc.GetDisplayParams().GetCursorParam().SetCursorA(10);
  ASSERT_EQ(d.doc.AppendMark(u"first", true, 2, 0, 1000, 0), 1);
  d.doc.GetDisplayParams().GetCursorParam().SetCursorA(20);
  ASSERT_EQ(d.doc.AppendMark(u"second", true, 2, 0, 1000, 0), 1);
  CGGraphRoot* root = GraphRootOf(d);
  ASSERT_NE(root, nullptr);
  CGNgMarkManager* band = root->GetWaveform()->GetGraph()->GetMarkRow();
  ASSERT_NE(band, nullptr);
  // The band may hold more than the two marks added here, so later checks count from this number
  // instead of assuming 2.
  const int shown = band->GetMarkCount();
  EXPECT_GE(shown, 2);

  // A mark appended elsewhere reaches the graph with notification 15.
  d.doc.GetDisplayParams().GetCursorParam().SetCursorA(30);
  ASSERT_EQ(d.doc.AppendMark(u"third", true, 2, 0, 1000, 0), 1);
  root->OnNotify(kNotifyMarksChanged, nullptr);
  EXPECT_EQ(band->GetMarkCount(), shown + 1);

  // The first mark in list order, clicked, goes to the end of the list; every root hears 15.
  CGEditMarkDataManager& marks = d.doc.GetEditMarkManager();
  // The id is kept because it stays valid: the click below changes the mark's position in the
  // list, and the graph's mark objects can be replaced.
  const int32_t firstId = marks.GetListMark(0)->GetId();
  // The graph's mark of an id (the marks are made again when the graph is told of a change).
  const auto shownMark = [band](int32_t id) -> CGNgMark* {
    for (CGCore* c = band->GetFirstChild(); c; c = c->GetNextSibling()) {
      // The band can have children of other classes. CGCast gives null for them and they are
      // passed over.
      auto* mark = CGCast<CGNgMark>(c);
      SNgMarkRecord record;
      if (mark) mark->GetRecord(record);
      if (mark && record.id == id) return mark;
    }
    return nullptr;
  };
  CGNgMark* clicked = shownMark(firstId);
  ASSERT_NE(clicked, nullptr);
  // Created only now, so that its record starts with the click and holds none of the earlier
  // notifications.
  auto* other = new HearingRoot(&d.doc);
  clicked->OnLButtonUp(MK_SHIFT, CGPoint64(0, 0));
  // The click must reorder the document's own list, not just the drawing; the first mark now sits
  // at index count - 1.
  EXPECT_EQ(marks.GetListMark(marks.GetListCount() - 1)->GetId(), firstId);
  EXPECT_EQ(other->heard, std::vector<int>{kNotifyMarksChanged});
  // In this graph the clicked mark is drawn last, over the others, and still the same element.
  CGCore* last = nullptr;
  for (CGCore* c = band->GetFirstChild(); c; c = c->GetNextSibling()) last = c;
  EXPECT_EQ(last, clicked);

  // A double click edits the mark through the mark dialog.
  AnsweringMarkDialog dialog;
  SetMarkDialog(&dialog);
  clicked = shownMark(firstId);
  ASSERT_NE(clicked, nullptr);
  clicked->FireEvent(kNgMarkEventDoubleClick);
  // The dialog is a local object, so it is unregistered before it goes out of scope and a dangling
  // pointer stays behind.
  SetMarkDialog(nullptr);
  EXPECT_EQ(dialog.shown, 1);
  EXPECT_EQ(CString(marks.FindMarkById(firstId)->Record().text), CString(u"edited"));
}

// The file block of the document holding a data number.
CGFileBlock* BlockAt(CGDataDoc& doc, int64_t n) {
  CGFileBlockManager* blocks = doc.GetFileBlockManager();
  for (int i = 0; i < blocks->GetBlockCount(); ++i) {
    CGFileBlock* block = blocks->GetBlock(i);
    const int64_t first = blocks->GetBlockOffset(block);
    // The range is half open. A block starting at 0 with 100 data holds 0 to 99, and 100 belongs
    // to the block after it. A number outside every block gives null.
    if (n >= first && n < first + block->GetDataCount()) return block;
  }
  return nullptr;
}

TEST_F(GraphRootNotify, RangeCommentsAndMarkNotesReachTheGraphAndTheirMovesFlagTheirFile) {
  // Removes the maker set by SetUp, so the root builds its default area, whose graph is expected
  // below to be a CGZRRangeCommentGraph.
  SetGraphWaveformMaker(nullptr);
  test::GroupedDocument d({2});
  ASSERT_TRUE(d.loaded);
  SCursorParam& cursor = d.doc.GetDisplayParams().GetCursorParam();
  // Cursors A and B become the start and end of the range comment, so its end is 40 before the
  // drag.
  cursor.SetCursorA(10);
  cursor.SetCursorB(40);
  ASSERT_NE(d.doc.AppendRangeComment(), nullptr);
  ASSERT_NE(d.doc.AppendMarkNote(), nullptr);
  test::TestScreen screen({.client = {800, 500}});
  auto* root = new CGGraphRoot(&d.doc, 0, 3, nullptr, nullptr, 0, 12);
  screen.Host(root);
  // The drag below turns pixels into data numbers, so the root is hosted, filled, shown and given
  // its pending messages before any mouse event is sent.
  root->ShowGroup();
  root->ShowAll();
  screen.Pump();
  auto* graph = CGCast<CGZRRangeCommentGraph>(root->GetWaveform()->GetGraph());
  ASSERT_NE(graph, nullptr);
  ASSERT_NE(graph->GetCommentLayer(), nullptr);
  ASSERT_EQ(graph->GetCommentLayer()->GetCommentCount(), 1);

  // The end arrow dragged to the right: the end snaps to a data number and takes its time, and
  // the file block is flagged.
  CGFileBlock* block = BlockAt(d.doc, 10);
  ASSERT_NE(block, nullptr);
  // Appending the comment may already have set the flag. Cleared here, a 1 afterwards can only
  // come from the drag.
  block->SetRangeCommentsChanged(0);
  CGZRRangeComment* comment = graph->GetCommentLayer()->GetComment(0);
  ASSERT_NE(comment, nullptr);
  ASSERT_NE(comment->EndArrow(), nullptr);
  comment->EndArrow()->OnLButtonDown(MK_LBUTTON, CGPoint64(0, 0));
  comment->EndArrow()->OnLButtonUp(0, CGPoint64(37, 0));
  const int64_t end = comment->GetRecord()->end;
  EXPECT_GT(end, 40);
  // An end left between two data numbers would have a time different from the one the document
  // gives for its number, so equality proves the snap.
  EXPECT_TRUE(PreciseTimeEqual(comment->GetEnd(), d.doc.GetTimeOfDataNo(end)));
  EXPECT_EQ(block->GetRangeCommentsChanged(), 1);

  // Another range comment appended: 296 gives the graph both.
  cursor.SetCursorA(60);
  cursor.SetCursorB(70);
  ASSERT_NE(d.doc.AppendRangeComment(), nullptr);
  root->OnNotify(kNotifyRangeComments, nullptr);
  EXPECT_EQ(graph->GetCommentLayer()->GetCommentCount(), 2);

  // A mark note released after a move flags its block.
  CGNgMarkNote* note = test::FindFirstOfClass<CGNgMarkNote>(root);
  ASSERT_NE(note, nullptr);
  // The note was appended with cursor A at 10, so it lies in the block looked up for 10. The flag
  // is cleared so that only the release can set it.
  block->SetNotesChanged(0);
  note->OnLButtonUp(0, CGPoint64(0, 0));
  EXPECT_EQ(block->GetNotesChanged(), 1);
}

TEST_F(GraphRootNotify, TheDocumentsImageBarIsTheGraphsImageGroup) {
  std::unique_ptr<IImageMarkBar> bar = GetImageMarkHost().MakeImageBar();
  CGNgImageInfoGroup* group = GetGraphImageGroup(bar.get());
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(GetImageMarkHost().GetImageWindow(), nullptr);
  const std::vector<uint8_t> picture(16, 0);
  int blockTag = 0;
  // The address of a local int serves as the block part of the key. There is no CGFileBlock behind
  // it, so the bar may compare the pointer but must not read through it.
  const auto* block = reinterpret_cast<const CGFileBlock*>(&blockTag);
  SImageBarEntry first;
  first.key = SImageKey{block, 1, 0};
  first.picture = &picture;
  first.start = SPreciseTime{100, 0};
  first.end = SPreciseTime{110, 0};
  SImageBarEntry second = first;
  second.key = SImageKey{block, 2, 0};
  second.start = SPreciseTime{200, 0};
  second.end = SPreciseTime{210, 0};
  // AddEntry returns the index of the new entry, which SetEntryIndex below uses to address the
  // second one.
  EXPECT_EQ(bar->AddEntry(first), 0);
  EXPECT_EQ(bar->AddEntry(second), 1);
  bar->SetEntryIndex(1, 7);
  EXPECT_EQ(group->GetEntry(1)->GetNumber(), 7);
  bar->SetState(second.key, kImageNormal);
  const auto states = bar->GetStates(SPreciseTime{0, 0}, SPreciseTime{300, 0});
  ASSERT_EQ(states.size(), 2u);
  EXPECT_EQ(states[1].first, second.key);
  EXPECT_EQ(states[1].second, kImageNormal);
  // The window from 205 to 300 cuts into the second entry, 200 to 210, and misses the first, which
  // ends at 110. Partial overlap is enough to be listed.
  EXPECT_EQ(bar->GetStates(SPreciseTime{205, 0}, SPreciseTime{300, 0}).size(), 1u);
  // Removed, then the same image again: one live entry per key.
  bar->RemoveAll();
  EXPECT_EQ(group->GetEntryCount(), 0);
  // Indexes start again at 0 after RemoveAll, and a key used before is accepted as new.
  EXPECT_EQ(bar->AddEntry(second), 0);
  EXPECT_EQ(group->GetEntryCount(), 1);
}

TEST_F(GraphRootNotify, CtrlKeysGoToAnOpenEditAndEveryOtherIsSwallowed) {
  SetGraphWaveformMaker(nullptr);
  test::GroupedDocument d({2});
  ASSERT_TRUE(d.loaded);
  test::TestScreen screen({.client = {640, 400}});
  auto* root = new CGGraphRoot(&d.doc, 0, 3, nullptr, nullptr, 0, 12);
  screen.Host(root);
  ASSERT_NE(screen.HostWindow(), nullptr);
  root->ShowGroup();
  ASSERT_NE(root->GetTextEdit(), nullptr);
  root->OpenTextEdit(root, RECT{20, 20, 200, 40}, nullptr, u"12", 0, 0);
  ASSERT_TRUE(root->GetTextEdit()->IsOpen());
  HWND edit = root->GetTextEdit()->GetWindow();
  // Puts the caret behind "12" with nothing selected, so the paste appends and replaces nothing.
  SendMessage(edit, EM_SETSEL, 2, 2);
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  SetClipboardText(u"xy");
  // The clipboard must be closed before the key is sent, because the edit has to open it itself to
  // paste.
  CloseClipboard();
  EXPECT_TRUE(root->OnEditKey('V', true));
  screen.Pump();
  EXPECT_EQ(GetWindowTextString(edit), CString(u"12xy"));
  // Ctrl+F means nothing to the edit, yet the root reports it as handled, so the key goes no
  // further while the text stays as it was.
  EXPECT_TRUE(root->OnEditKey('F', true));
  screen.Pump();
  EXPECT_EQ(GetWindowTextString(edit), CString(u"12xy"));
  // Without Ctrl the key is the edit's own.
  EXPECT_FALSE(root->OnEditKey('V', false));
  // Closes the open edit, and the pump lets its messages run while the root, the screen and the
  // document still exist.
  root->CommitInPlaceControls();
  screen.Pump();
}


TEST_F(GraphRootNotify, TheColourBarCursorAndTheSpreaderMoveTheGraphAndTheGroup) {
  test::GroupedDocument d({2});
  CGGraphRoot* root = GraphRootOf(d);
  ASSERT_NE(root, nullptr);
  root->SetSize(800, 500);
  root->LayoutAll();
  root->ShowTimeRange(nullptr, nullptr, false);
  CGColorOverview* overview = root->GetGraph()->GetColorOverview();
  ASSERT_NE(overview, nullptr);
  CGColorBarCursor* cursor = overview->GetColorBar()->GetScreen()->GetCursor();
  ASSERT_NE(cursor, nullptr);
  // A shorter range than the data, so that the cursor can move it.
  CGNgWaveform* area = root->GetWaveform();
  area->SetTimeRange(d.doc.GetTimeOfDataNo(0), d.doc.GetTimeOfDataNo(10));
  SPreciseTime from, to;
  area->GetViewRange(from, to);
  // The length is measured from the area instead of being taken from the range asked for, because
  // the engine rounds to whole pixels.
  const double span = PreciseTimeToSeconds(to) - PreciseTimeToSeconds(from);
  // The root fills in the cursor's position and span when the cursor is about to draw, so the
  // event is fired by hand before they are read.
  cursor->FireEvent(kColorBarCursorDrawing);
  EXPECT_DOUBLE_EQ(cursor->GetPosition(), PreciseTimeToSeconds(from));
  EXPECT_DOUBLE_EQ(cursor->GetSpan(), span);

  // Moved to data number 40: the graph shows the same length from there, and the group keeps it.
  const double at = d.doc.GetTimeOfDataNoSeconds(40);
  cursor->SetPosition(at);
  cursor->FireEvent(CG_EVENT_VALUE_CHANGED);
  area->GetViewRange(from, to);
  EXPECT_NEAR(PreciseTimeToSeconds(from), at, 1e-6);
  EXPECT_NEAR(PreciseTimeToSeconds(to) - PreciseTimeToSeconds(from), span, 1e-6);
  SPreciseTime first, last;
  d.doc.GetGroupDataManager()->GetCurrentGroup()->GetDisplayedRange(first, last);
  EXPECT_NEAR(PreciseTimeToSeconds(first), at, 1e-6);
  // Moved past the end: the range ends at the data's end (the engine keeps whole pixels).
  cursor->SetPosition(d.doc.GetTimeOfDataNoSeconds(99));
  cursor->FireEvent(CG_EVENT_VALUE_CHANGED);
  area->GetViewRange(from, to);
  EXPECT_NEAR(PreciseTimeToSeconds(to), PreciseTimeToSeconds(d.doc.GetLastDataTime(d.doc.GetDataCount())), 0.05);
  EXPECT_NEAR(cursor->GetPosition() + cursor->GetSpan(),
              PreciseTimeToSeconds(d.doc.GetLastDataTime(d.doc.GetDataCount())), 1e-6);

  // The overview's new height is the group's once its spreader is released.
  CGKtSpreader* spreader = nullptr;
  for (CGCore* c = overview->GetFirstChild(); c && !spreader; c = c->GetNextSibling()) spreader = CGCast<CGKtSpreader>(c);
  ASSERT_NE(spreader, nullptr);
  // The new height is set before the event, because the handler stores whatever height the
  // overview has at that moment.
  overview->SetSize(overview->GetWidth(), 120);
  spreader->FireEvent(CG_EVENT_CLICKED);
  EXPECT_EQ(d.doc.GetGroupDataManager()->GetCurrentGroup()->GetColourOverview(), 120);
}


TEST_F(GraphRootNotify, ALanguageChangeKeepsTheLegendTextAndClearsTheTimeAxis) {
  SetGraphWaveformMaker(nullptr);
  test::GroupedDocument d({2});
  CGGraphRoot* root = GraphRootOf(d);
  ASSERT_NE(root, nullptr);
  // The legend label's text is string 3205 ("Legend"); the time axis is made with its id.
  const SGTextEntry* legend = root->GetTextTable().Find(kGraphLegendLabelId);
  ASSERT_NE(legend, nullptr);
  EXPECT_EQ(legend->stringId, 3205);
  auto* axis = CGCast<CGPrimitive>(root->FindById(kGraphTimeAxisId));
  ASSERT_NE(axis, nullptr);
  // A text set by hand marks the axis. Finding it empty afterwards then shows that the
  // notification cleared it, not that it was empty all along.
  axis->SetText(CString(u"y"));
  root->OnNotify(kNotifyLanguage, nullptr);
  CString axisText;
  axis->GetText(&axisText);
  EXPECT_TRUE(axisText.IsEmpty());
}


TEST_F(GraphRootNotify, OnlyAWidthTheUserDraggedBecomesTheGroupsAxisAreaWidth) {
  test::GroupedDocument d({3});
  CGGraphRoot* root = GraphRootOf(d);
  ASSERT_NE(root, nullptr);
  auto* circular = new HearingRoot(&d.doc);
  SetViewRootClass(EViewRoot::kCircular, &HearingRoot::kClassDesc);
  CGZRGroupData* group = d.doc.GetGroupDataManager()->GetCurrentGroup();
  CGNgWaveform* area = root->GetWaveform();
  // A legend update or an axis click keeps the width the group's axes gave: still 0 stored.
  area->OnApplied(area, 0, 0);
  EXPECT_EQ(group->GetYAxisAreaWidth(), 0);
  EXPECT_TRUE(circular->heard.empty());
  // A drag to another width is stored, and the circular roots hear of it; the legend's own
  // updates never store one.
  const int dragged = static_cast<int>(area->GetYAxisAreaWidth()) - 20;
  area->SetYAxisAreaWidth(dragged);
  // The first argument tells who applied the change. With the graph as sender the new width is
  // ignored; the same call with the area as sender stores it.
  area->OnApplied(area->GetGraph(), 0, 0);
  EXPECT_EQ(group->GetYAxisAreaWidth(), 0);
  area->OnApplied(area, 0, 0);
  EXPECT_EQ(group->GetYAxisAreaWidth(), dragged);
  EXPECT_EQ(circular->heard, std::vector<int>{kNotifyYAxisAreaWidth});
}


TEST_F(GraphRootNotify, TheLargeFontModeDoublesTheMarkNotes) {
  test::GroupedDocument d({2});
  CGGraphRoot* root = GraphRootOf(d);
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(CGNgMarkNote::GetBalloonWidth(), 100);
  // The mode is set before the notification, since the root works out the new balloon size from
  // it. The width is static, shared by all mark notes, so the return to mode 0 below also restores
  // 100 for later tests.
  CGFontSizeType::SetMode(1);
  root->OnNotify(kNotifyFontSizeLarge, nullptr);
  EXPECT_EQ(CGNgMarkNote::GetBalloonWidth(), 200);
  CGFontSizeType::SetMode(0);
  root->OnNotify(kNotifyFontSizeNormal, nullptr);
  EXPECT_EQ(CGNgMarkNote::GetBalloonWidth(), 100);
}


TEST_F(GraphRootNotify, DeletedMarksLeaveTheGraphAndAnAxisSheetStoresTheAxesFirst) {
  test::GroupedDocument d({3});
  ASSERT_TRUE(d.loaded);
  SCursorParam& cursor = d.doc.GetDisplayParams().GetCursorParam();
  for (int64_t n : {10, 20, 30}) {
    cursor.SetCursorA(n);
    ASSERT_EQ(d.doc.AppendMark(u"m", true, 2, 0, 1000, 0), 1);
  }
  CGGraphRoot* root = GraphRootOf(d);
  ASSERT_NE(root, nullptr);
  CGNgMarkManager* band = root->GetWaveform()->GetGraph()->GetMarkRow();
  const int before = band->GetMarkCount();
  // The marks between the cursors go, and notification 15 takes them off the graph.
  cursor.SetCursorA(15);
  cursor.SetCursorB(35);
  d.doc.DeleteMarks();
  EXPECT_EQ(band->GetMarkCount(), before - 2);

  // An axis's settings button: the area's selection and axes go to the group before the sheet.
  SYAxisParam& yAxis = d.doc.GetDisplayParams().GetYAxisParam();
  // With three channels the places run from 0 to 2, so 99 cannot come from the area. Any value in
  // range afterwards proves that the area's selection was written over it.
  yAxis.SetGroupAxis(0, 0, 99);
  CGNgYAxis* axis = test::FindFirstOfClass<CGNgYAxis>(root);
  ASSERT_NE(axis, nullptr);
  // Clicks every primitive part of the axis, so the test need not know which of them is the
  // settings button.
  for (CGCore* c = axis->GetFirstChild(); c; c = c->GetNextSibling())
    if (auto* part = CGCast<CGPrimitive>(c)) part->FireEvent(CG_EVENT_CLICKED);
  int32_t legend = 0, place = 0;
  yAxis.GetGroupAxis(0, legend, place);
  EXPECT_NE(place, 99);
  EXPECT_GE(place, 0);
  EXPECT_LT(place, 3);
}


TEST_F(GraphRootNotify, TheLegendsChangesGoToTheGroupAndTheDocumentsOtherWindows) {
  test::GroupedDocument d({3});
  CGGraphRoot* root = GraphRootOf(d);
  ASSERT_NE(root, nullptr);
  auto* other = new HearingRoot(&d.doc);
  CGNgWaveform* area = root->GetWaveform();
  // A channel hidden from the legend: the group's place states follow, the others hear 4.
  std::vector<SNgChannelDisplayState> states(kPlaceCount);
  const int count = area->GetChannelStates(kPlaceCount, states.data());
  ASSERT_GE(count, 3);
  ASSERT_EQ(states[1].shown, 1);
  states[1].shown = 0;
  // This changes only the area. The group follows when OnLegendChanged reads the states back from
  // the area, so the two calls must come in this order.
  area->SetChannelLayout(count, states.data(), 0, nullptr);
  area->OnLegendChanged(area, 0, 0);
  std::vector<SGroupPlaceState> stored(kPlaceCount);
  std::vector<SGroupChannelRecord> settings(kPlaceCount);
  int storedCount = 0, settingCount = 0;
  d.doc.GetGroupDataManager()->GetCurrentGroup()->GetChannelInfoLists(kPlaceCount, stored.data(), storedCount,
                                                                       kPlaceCount, settings.data(), settingCount);
  ASSERT_GE(storedCount, 3);
  EXPECT_EQ(stored[1].shown, 0);
  // The neighbouring place must still be shown, which rules out a handler that clears or shifts
  // the whole list.
  EXPECT_EQ(stored[0].shown, 1);
  EXPECT_EQ(other->heard, std::vector<int>{kNotifyGroupContents});

  // A click on the legend list stores its mode as the legend mode.
  CGNgLegendList* list = test::FindFirstOfClass<CGNgLegendList>(root);
  ASSERT_NE(list, nullptr);
  const int mode = list->GetListMode();
  // Stores a mode that differs from the list's own, 2 when the list has 1 and otherwise 1, so the
  // equality below can only come from the click.
  d.doc.GetDisplayParams().GetLegendParam().SetLegendMode(mode == 1 ? 2 : 1);
  area->OnLegendClicked(list, 0, 0);
  EXPECT_EQ(d.doc.GetDisplayParams().GetLegendParam().GetLegendMode(), mode);
}

}  // namespace
}  // namespace ost

// The application-wide display options and the frame's view and panel commands, on a frame
// stand-in that records what it is asked to do.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/shell/DisplayOptions.h"
#include "app/commands/ViewCommands.h"
#include "app/documents/ViewerDoc.h"
#include "model/document/DataDoc.h"
#include "model/document/DocumentPorts.h"
#include "model/params/AppSettings.h"
#include "platform/window/HeadlessHost.h"
#include "platform/window/MessageQueue.h"
#include "platform/window/Window.h"
#include "screens/ZRRoot.h"
#include "tests/support/ReaderOpenerScope.h"
#include "tests/support/ScriptedDataFile.h"
#include "tests/support/ScriptedFileAccess.h"
#include "ui/framework/FontSizeType.h"
#include "ui/framework/FrameworkText.h"
#include "ui/framework/UiFonts.h"
#include "ui/skin/SkinStyles.h"

namespace ost {
namespace {

// Stands in for the frame on both sides at once, so display options and view commands act on one
// object. Notifications, style and font changes and opened views go into one log in call order,
// which lets a test check the order across different kinds of call; bars, the menu bar,
// accelerators and grid buttons only change state and are checked by value.
class RecordingFrame : public IDisplayOptionHost, public IViewCommandHost {
 public:
  // Options
  void NotifyDocuments(int code) override { log.push_back("documents " + std::to_string(code)); }
  void NotifyVisiblePanels(int code) override { log.push_back("visible panels " + std::to_string(code)); }
  void NotifyPanels(int code) override { log.push_back("panels " + std::to_string(code)); }
  bool IsTimeZoneChoiceAvailable() const override { return zoneChoice; }
  void ApplyVisualStyle(bool light) override { log.push_back(light ? "visual light" : "visual dark"); }
  void RebuildUiFont(bool large) override { log.push_back(large ? "font large" : "font normal"); }
  std::vector<HWND> VisibleModelessDialogs() const override { return dialogs; }
  // Commands
  std::vector<CDocument*> ChildDocuments() const override { return documents; }
  // Logs the kind but creates no view, so a command that looks for an open graph afterwards still
  // finds none unless the test builds one.
  bool OpenView(EDocView kind, CDocument*) override {
    log.push_back("open view " + std::to_string(int(kind)));
    return true;
  }
  HWND ActiveViewWindow() const override { return viewWindow; }
  // Slots are indexed by the enum's value and hold borrowed pointers; a slot may be null, as in
  // the preview test.
  IFramePanel* Panel(EPanel panel) const override { return panels[size_t(panel)]; }
  bool IsBarVisible(int bar) const override { return bars[size_t(bar)]; }
  void ShowBar(int bar, bool show) override { bars[size_t(bar)] = show; }
  void ShowMenuBar(bool show) override { menuBar = show; }
  void DetachAccelerators() override { accelerators = false; }
  void AttachAccelerators() override { accelerators = true; }
  void SetGridButtonItem(int button, int item) override { gridItems[size_t(button)] = item; }

  // Hands over the log and leaves it empty, so each expectation sees only the calls made since the
  // previous one.
  std::vector<std::string> Take() { return std::exchange(log, {}); }

  std::vector<std::string> log;
  bool zoneChoice = false;
  std::vector<HWND> dialogs;
  std::vector<CDocument*> documents;
  HWND viewWindow = nullptr;
  std::array<IFramePanel*, kPanelCount> panels{};
  // The middle bar starts hidden, so restoring the former state can be told apart from showing
  // every bar.
  std::array<bool, 3> bars{true, false, true};
  bool menuBar = true;
  bool accelerators = true;
  // The start value equals neither of the items expected later, so a match proves that both
  // buttons were really set.
  std::array<int, 2> gridItems{-9, -9};
};

// Restore only counts and leaves the shown flag alone: the flag changes through SetShownFlag or by
// the test itself, so a test can see whether a command respects it.
class FakePanel : public IFramePanel {
 public:
  explicit FakePanel(HWND window = nullptr) : window_(window) {}
  HWND Window() const override { return window_; }
  bool IsShownFlag() const override { return shown; }
  void SetShownFlag(bool s) override { shown = s; }
  void Restore() override { ++restores; }
  void Notify(int code, CGDataDoc* doc) override { told.push_back(code); }
  void OpenForDocument(CGDataDoc* doc, HWND) override { opened.push_back(doc); }
  bool shown = false;
  int restores = 0;
  std::vector<int> told;
  std::vector<CGDataDoc*> opened;

 private:
  HWND window_;
};

// The GUI style, the font size mode and the skin ports outlive a test, so they are reset both
// before and after each one. frame_ is declared ahead of options_, which keeps a reference to it
// and must be destroyed first.
class Options : public testing::Test {
 protected:
  void SetUp() override {
    SetGuiStyle(kGuiStyleLight);
    CGFontSizeType::SetMode(0);
    CGFontSizeType::SetModeSetting(0);
    ClearStyleSkinPorts();
  }
  void TearDown() override {
    // Ports go first: a test may have added one that captures its own local variables, and those
    // are gone by now. Applying the light skin with such a port still registered could call into
    // them.
    ClearStyleSkinPorts();
    SetGuiStyle(kGuiStyleLight);
    CGApplySkinStyle(CGSkinStyleKind::light);
    CGFontSizeType::SetMode(0);
    CGFontSizeType::SetModeSetting(0);
  }
  RecordingFrame frame_;
  CDisplayOptions options_{frame_};
};

TEST_F(Options, DarkTwiceDoesNothingAndEachStylesSetIsBuiltOnce) {
  std::vector<int> applied;
  AddStyleSkinPort([&](const SStyleSkinSet& set) { applied.push_back(set.style); });
  ASSERT_TRUE(options_.OnCommand(30406));
  EXPECT_EQ(frame_.Take(), (std::vector<std::string>{"visual dark", "documents 278", "visible panels 278"}));
  // Choosing the style already in force is a no-op: nothing is logged and no port runs.
  options_.OnCommand(30406);
  EXPECT_TRUE(frame_.Take().empty());
  options_.OnCommand(30405);
  options_.OnCommand(30406);
  // Four commands, dark, dark, light, dark, reach the port three times, as 1, 0, 1. Dark was
  // applied twice, yet its set is built once and reused.
  EXPECT_EQ(applied, (std::vector<int>{1, 0, 1}));
  EXPECT_EQ(StyleSkinSetBuilds(kGuiStyleDark), 1);
  EXPECT_EQ(StyleSkinSetBuilds(kGuiStyleLight), 1);
  EXPECT_EQ(GetStyleSkinSet(kGuiStyleDark).widgets, &CGGetDarkSkinStyle());
  CCmdUI dark(30406);
  options_.OnUpdate(dark);
  EXPECT_TRUE(dark.IsChecked());
}

TEST_F(Options, LargeTellsEveryScreenBeforeTheMenuFontGrows) {
  options_.OnCommand(kCmdFontSizeLarge);
  // The order is the point here: documents, visible panels and panels all get 327 before the font
  // is rebuilt.
  EXPECT_EQ(frame_.Take(),
            (std::vector<std::string>{"documents 327", "visible panels 327", "panels 327", "font large"}));
  EXPECT_TRUE(CGFontSizeType::IsLarge());
  EXPECT_EQ(CGFontSizeType::GetModeSetting(), 1);
  options_.OnCommand(kCmdFontSizeLarge);
  EXPECT_TRUE(frame_.Take().empty());

  // A print job in Large mode prints Normal sizes, then tells everyone 327 once.
  CDisplayOptions::BeginPrintJob();
  // The Normal size holds only between the two calls. BeginPrintJob is static and so has no frame
  // to tell; EndPrintJob runs on the instance and sends the notifications.
  EXPECT_TRUE(CGFontSizeType::IsNormal());
  options_.EndPrintJob();
  EXPECT_TRUE(CGFontSizeType::IsLarge());
  EXPECT_EQ(frame_.Take(), (std::vector<std::string>{"documents 327", "visible panels 327", "panels 327"}));

  options_.OnCommand(kCmdFontSizeNormal);
  // Take also empties the log here, so the empty log expected below speaks for the print job
  // alone.
  EXPECT_EQ(frame_.Take().front(), "documents 326");
  CDisplayOptions::BeginPrintJob();
  options_.EndPrintJob();
  EXPECT_TRUE(frame_.Take().empty());
}

// Large mode's screens raise the framework's base font size, which the printed header and
// comment boxes take their text from: a print job uses the Normal size and gives the raised one
// back; a job from Normal mode leaves it alone.
TEST_F(Options, APrintJobFromLargeUsesTheNormalBaseFontSizeAndGivesItBack) {
  // The base font size is shared by the whole process and the fixture does not reset it, so the
  // test keeps the old value and puts it back at its end.
  const int before = CGGetBaseFontSize();
  const int normal = CGFontSizeType::GetFontSize(CZrLocalizationData::GetUiFontClass());
  options_.OnCommand(kCmdFontSizeLarge);
  const int large = CGFontSizeType::GetFontSize(CZrLocalizationData::GetUiFontClass());
  ASSERT_GT(large, normal);
  // No real screen exists here to raise the base size, so the test raises it by hand.
  CGSetBaseFontSize(large);
  CDisplayOptions::BeginPrintJob();
  EXPECT_EQ(CGGetBaseFontSize(), normal);
  options_.EndPrintJob();
  EXPECT_EQ(CGGetBaseFontSize(), large);

  options_.OnCommand(kCmdFontSizeNormal);
  // One above Normal is a size that a job would not set by itself: had the job forced the Normal
  // size, the check between the two calls would fail.
  CGSetBaseFontSize(normal + 1);
  CDisplayOptions::BeginPrintJob();
  EXPECT_EQ(CGGetBaseFontSize(), normal + 1);
  options_.EndPrintJob();
  EXPECT_EQ(CGGetBaseFontSize(), normal + 1);
  frame_.Take();
  CGSetBaseFontSize(before);
}

TEST_F(Options, FormatsAlwaysBroadcastAndTheZoneOnlyOnAChange) {
  // The fixture does not reset the time zone mode, so it is saved here and put back last.
  const int zone = GetTimeZoneMode();
  SetTimeZoneMode(kTimeZoneData);
  struct Case {
    UINT command;
    std::vector<std::string> told;
  };
  // The cases run in order and build on each other. The repeated date format is told both times,
  // while the data zone, already set above, tells nobody and the change to the PC zone tells the
  // documents only.
  const std::vector<Case> cases = {
      {kCmdDateDmyDot, {"documents 280", "visible panels 280"}},
      {kCmdDateDmyDot, {"documents 280", "visible panels 280"}},
      {kCmdMonthCharacters, {"documents 280", "visible panels 280"}},
      {kCmdDecimalComma, {"documents 279", "visible panels 279"}},
      {kCmdTimeZoneData, {}},
      {kCmdTimeZonePc, {"documents 297"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    options_.OnCommand(c.command);
    EXPECT_EQ(frame_.Take(), c.told);
  }
  EXPECT_EQ(GetDateFormat(), 3);
  EXPECT_EQ(GetTimeZoneMode(), kTimeZonePc);

  // Without a document showing its own zone both zone items are disabled.
  for (UINT id : {kCmdTimeZoneData, kCmdTimeZonePc}) {
    CCmdUI ui(id);
    options_.OnUpdate(ui);
    EXPECT_FALSE(ui.IsEnabled());
  }
  frame_.zoneChoice = true;
  CCmdUI pc(kCmdTimeZonePc);
  options_.OnUpdate(pc);
  EXPECT_TRUE(pc.IsEnabled());
  EXPECT_TRUE(pc.IsChecked());
  // The formats also outlast the test, so later tests get year-month-day dates, months in digits
  // and a decimal point.
  options_.OnCommand(kCmdDateYmd);
  options_.OnCommand(kCmdMonthDigits);
  options_.OnCommand(kCmdDecimalDot);
  SetTimeZoneMode(zone);
}

// A window procedure is a plain function without access to the fixture, so the count is kept here;
// a test sets it to zero before use.
UINT g_timeChanges = 0;
LRESULT DialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_TIMECHANGE) ++g_timeChanges;
  return DefWindowProc(hwnd, message, wParam, lParam);
}

// The window class is registered on the first call only, and later calls reuse that result. The
// callers create a HeadlessHost beforehand and destroy the window themselves.
HWND MakeWindow(bool visible) {
  static const bool registered = [] {
    WNDCLASS cls;
    cls.lpfnWndProc = DialogProc;
    cls.lpszClassName = u"OptionsTestDialog";
    return RegisterClass(cls);
  }();
  EXPECT_TRUE(registered);
  return CreateWindowEx(0, u"OptionsTestDialog", u"", visible ? WS_VISIBLE : 0, 0, 0, 50, 50, nullptr, 0, nullptr);
}

TEST_F(Options, ATimeChangeReachesTheShownModelessDialogs) {
  HeadlessHost host;
  HWND shown = MakeWindow(true);
  HWND hidden = MakeWindow(false);
  frame_.dialogs = {shown, hidden, nullptr};
  g_timeChanges = 0;
  EXPECT_EQ(options_.OnTimeChange(0, 0), 0);
  // Both windows share the counting procedure, so exactly 1 means that the hidden one was skipped;
  // the null entry in the list must be tolerated as well.
  EXPECT_EQ(g_timeChanges, 1u);
  DestroyWindow(shown);
  DestroyWindow(hidden);
}

// ---- View and panel commands

class GraphRootStandIn : public CGZRRoot {
  // Supplies the kClassDesc that the Commands fixture registers as the class of graph views.
  CG_CLASS(GraphRootStandIn, CGZRRoot)

 public:
  explicit GraphRootStandIn(CGCore* doc) : CGZRRoot(doc, 0, 3, nullptr, nullptr, 0) {}
  void ActivateFrame() override { ++activations; }
  int activations = 0;
};

// Adds the view commands on top of the same frame and options, with a fake panel in every slot.
// The base members are built first, so frame_ and options_ exist when commands_ takes them.
class Commands : public Options {
 protected:
  void SetUp() override {
    Options::SetUp();
    SetViewRootClass(EViewRoot::kGraph, &GraphRootStandIn::kClassDesc);
    for (size_t i = 0; i < kPanelCount; ++i) frame_.panels[i] = &panels_[i];
  }
  void TearDown() override {
    // The registered class is process-wide as well, so it is withdrawn before the shared state is
    // reset.
    SetViewRootClass(EViewRoot::kGraph, nullptr);
    Options::TearDown();
  }
  SPendingDocument pending_;
  std::array<FakePanel, kPanelCount> panels_;
  CViewCommands commands_{frame_, options_};
};

TEST_F(Commands, KindsAndTheActiveAndTopmostDataDocuments) {
  // A file of display data (a minimum and maximum each scan) is of kind 16.
  CViewerDoc display(pending_);
  {
    // The scripted reader and its opener are needed for the load only; the document is used after
    // both are gone.
    CScriptedFileAccess reader;
    test::SScriptedFileShape shape;
    shape.dataCount = 10;
    shape.minMax = true;
    test::ScriptDataFile(reader, shape);
    test::CReaderOpenerScope opener(reader);
    display.GetDataDoc()->NewDocument();
    ASSERT_EQ(display.GetDataDoc()->LoadDocument(u"/data/display.nkt"), 1);
  }
  EXPECT_EQ(GetDocumentKind(&display), kDocKindDisplay);
  frame_.documents = {&display};
  EXPECT_EQ(commands_.GetActiveDataDoc(), display.GetDataDoc());
  CCmdUI control(kCmdControlPanel);
  commands_.OnUpdate(control);
  EXPECT_TRUE(control.IsEnabled());

  CViewerDoc event(pending_);
  CKtvwDefaultDoc empty(pending_);
  EXPECT_EQ(GetDocumentKind(nullptr), kDocKindNone);
  EXPECT_EQ(GetDocumentKind(&event), kDocKindEvent);
  EXPECT_EQ(GetDocumentKind(&empty), kDocKindDefault);

  // The active data document is looked for in the first entry only, so an empty document in front
  // gives null, whereas the search for the topmost one goes on to the event document behind it.
  frame_.documents = {&empty, &event};
  EXPECT_EQ(commands_.GetActiveDataDoc(), nullptr);
  EXPECT_EQ(commands_.FindTopDataDoc(), event.GetDataDoc());
  frame_.documents = {&event, &empty};
  EXPECT_EQ(commands_.GetActiveDataDoc(), event.GetDataDoc());
}

TEST_F(Commands, GraphActivatesAnOpenGraphAndOpensOneOtherwise) {
  CViewerDoc doc(pending_);
  frame_.documents = {&doc};
  commands_.OnCommand(kCmdViewGraph);
  EXPECT_EQ(frame_.Take(), std::vector<std::string>{"open view 0"});
  // Building the root on the data document is enough for the command to find it: the next Graph
  // command activates it once and opens no second view.
  GraphRootStandIn graph(doc.GetDataDoc());
  commands_.OnCommand(kCmdViewGraph);
  EXPECT_EQ(graph.activations, 1);
  EXPECT_TRUE(frame_.Take().empty());
  commands_.OnCommand(kCmdViewSheet);
  EXPECT_EQ(frame_.Take(), std::vector<std::string>{"open view 1"});

  // Without a data document nothing opens.
  frame_.documents = {};
  commands_.OnCommand(kCmdViewList);
  EXPECT_TRUE(frame_.Take().empty());
}

TEST_F(Commands, ControlShowsItsPanelOnceAndOnlyForDataDocuments) {
  CCmdUI none(kCmdControlPanel);
  commands_.OnUpdate(none);
  EXPECT_FALSE(none.IsEnabled());

  CViewerDoc doc(pending_);
  frame_.documents = {&doc};
  CCmdUI event(kCmdControlPanel);
  commands_.OnUpdate(event);
  EXPECT_TRUE(event.IsEnabled());
  CKtvwDefaultDoc empty(pending_);
  frame_.documents = {&empty};
  CCmdUI other(kCmdViewGraph);
  commands_.OnUpdate(other);
  EXPECT_FALSE(other.IsEnabled());

  frame_.documents = {&doc};
  FakePanel& cursor = panels_[size_t(EPanel::kCursorValues)];
  // The first command restores the panel and the second finds it shown and leaves it, so the count
  // stays at 1. Clearing the flag, as closing does, lets the third command restore it again.
  commands_.OnCommand(kCmdControlPanel);
  commands_.OnCommand(kCmdControlPanel);
  EXPECT_EQ(cursor.restores, 1);
  EXPECT_EQ(CGCommonDoc::GetCurrentDocument(), doc.GetDataDoc());
  cursor.shown = false;  // the panel closed
  commands_.OnCommand(kCmdControlPanel);
  EXPECT_EQ(cursor.restores, 2);
}

TEST_F(Commands, KeysTypedBeforeStatisticsAreDropped) {
  HeadlessHost host;
  HWND w = MakeWindow(true);
  // Messages left from creating the window are handled first, so that the queue holds just the
  // four posted below.
  host.PumpUntilIdle();
  CViewerDoc doc(pending_);
  frame_.documents = {&doc};
  PostMessage(w, WM_KEYDOWN, 'A', 0);
  PostMessage(w, 0x0102 /* WM_CHAR */, 'a', 0);
  PostMessage(w, WM_LBUTTONDOWN, 0, 0);
  PostMessage(w, 0x8005, 0, 0);
  commands_.OnCommand(kCmdStatistics);
  MSG msg{};
  std::vector<UINT> left;
  while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
    if (msg.message != WM_PAINT) left.push_back(msg.message);
  // The key, character and mouse button messages are removed before the panel opens, while a
  // message that is not input stays queued.
  EXPECT_EQ(left, std::vector<UINT>{0x8005});
  FakePanel& statistics = panels_[size_t(EPanel::kStatistics)];
  EXPECT_EQ(statistics.opened, std::vector<CGDataDoc*>{doc.GetDataDoc()});
  EXPECT_EQ(statistics.restores, 1);
  DestroyWindow(w);
}

TEST_F(Commands, APreviewHidesAndRestoresExactlyTheVisibleBarsAndPanels) {
  HeadlessHost host;
  HWND a = MakeWindow(true);
  HWND b = MakeWindow(false);
  HWND c = MakeWindow(true);
  FakePanel pa(a), pb(b), pc(c);
  // Two visible panels, a hidden one and empty slots replace the fixture's panels, so two are
  // expected in HiddenPanels.
  frame_.panels = {&pa, &pb, &pc, nullptr, nullptr, nullptr};
  // Large is set directly, not by a command, so nothing is logged and only the preview's own
  // switch to Normal and back shows.
  CGFontSizeType::SetMode(1);
  CGFontSizeType::SetModeSetting(1);

  commands_.BeginPreviewLayout();
  EXPECT_FALSE(frame_.menuBar);
  EXPECT_EQ(frame_.bars, (std::array<bool, 3>{false, false, false}));
  EXPECT_FALSE(frame_.accelerators);
  EXPECT_EQ(commands_.HiddenPanels().size(), 2u);
  EXPECT_FALSE(IsWindowVisible(a));
  EXPECT_FALSE(IsWindowVisible(c));
  EXPECT_TRUE(CGFontSizeType::IsNormal());
  // Whatever the start of the preview logged is dropped, so the 327 checked below comes from its
  // end.
  frame_.Take();

  commands_.EndPreviewLayout();
  EXPECT_TRUE(frame_.menuBar);
  EXPECT_EQ(frame_.bars, (std::array<bool, 3>{true, false, true}));
  EXPECT_TRUE(frame_.accelerators);
  EXPECT_TRUE(IsWindowVisible(a));
  // Only the panels that the preview itself hid are shown again; b was hidden before and must stay
  // so.
  EXPECT_FALSE(IsWindowVisible(b));
  EXPECT_TRUE(IsWindowVisible(c));
  EXPECT_TRUE(CGFontSizeType::IsLarge());
  EXPECT_EQ(frame_.Take().front(), "documents 327");
  for (HWND w : {a, b, c}) DestroyWindow(w);
}

TEST_F(Commands, BarsTrigMarkAndGridButtons) {
  commands_.OnCommand(kCmdSearchBar);
  EXPECT_TRUE(frame_.bars[1]);
  CCmdUI search(kCmdSearchBar);
  commands_.OnUpdate(search);
  EXPECT_TRUE(search.IsChecked());

  CViewerDoc doc(pending_);
  frame_.documents = {&doc};
  // The mark setting is not reset by the fixture; the second toggle both checks the way back and
  // restores it.
  const int trig = GetTrigMarkShow();
  commands_.OnCommand(kCmdTrigMark);
  EXPECT_EQ(GetTrigMarkShow(), trig ? 0 : 1);
  commands_.OnCommand(kCmdTrigMark);
  EXPECT_EQ(GetTrigMarkShow(), trig);

  doc.GetDataDoc()->GetDisplayParams().GetYAxisParam().gridDensity = 4;
  doc.GetDataDoc()->GetDisplayParams().GetTimeAxisParam().SetTAxisGridDensity(2);
  commands_.UpdateGridButtons();
  // A Y grid density of 4 selects item 3 on the first button, and a time axis density of 2 selects
  // item 2 on the second.
  EXPECT_EQ(frame_.gridItems, (std::array<int, 2>{3, 2}));
  frame_.documents = {};
  // Without a data document the buttons keep their last items instead of being cleared.
  commands_.UpdateGridButtons();
  EXPECT_EQ(frame_.gridItems, (std::array<int, 2>{3, 2}));
}

}  // namespace
}  // namespace ost

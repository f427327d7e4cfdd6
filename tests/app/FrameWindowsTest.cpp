// The main frame's document windows driven as a user drives them, by posted mouse and keys on
// the headless host: moving and sizing by the caption and the edges, the caption buttons and
// the maximised child's buttons in the menu bar, a caption double-click, Cascade and Tile, the
// window list, Ctrl+F4 and Window > Graph from the sheet window.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/shell/AnalysisPanels.h"
#include "app/commands/AppCommands.h"
#include "app/views/CircularView.h"
#include "app/frame/FrameLayout.h"
#include "app/shell/FrameMenus.h"
#include "app/commands/LinkFilePanelHost.h"
#include "app/views/ListView.h"
#include "app/views/SheetView.h"
#include "app/commands/ViewCommands.h"
#include "app/views/ViewerGraphView.h"
#include "model/document/DocumentCommands.h"
#include "model/document/ImageMarks.h"
#include "model/params/AppSettings.h"
#include "platform/frame/MdiClient.h"
#include "platform/frame/ToolBar.h"
#include "platform/window/Clipboard.h"
#include "screens/GraphRoot.h"
#include "tests/app/ViewFixtures.h"
#include "tests/support/CStringPrinter.h"
#include "tests/support/TLogFileBuilder.h"
#include "ui/framework/ResourceCaches.h"

namespace ost {
namespace {

class FrameWindowsTest : public test::SampleFrameTest {
 protected:
  FrameWindowsTest() : SampleFrameTest("frame_windows", true) {}

  CViewerDoc* Open(const std::string& name) {
    const std::string path = dir_.path() + "/" + name;
    if (!std::filesystem::exists(path)) std::filesystem::copy_file(sample_, path);
    EXPECT_EQ(frame_.OpenDocumentFile(CString(Utf8ToUtf16(path))), EOpenResult::kOpened);
    host_.PumpUntilIdle();
    return frame_.DataDocuments().back();
  }
  POINT Screen(POINT p) const {
    ClientToScreen(frame_.Window(), &p);
    return p;
  }
  static POINT Centre(const RECT& r) { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }
  const SChildFrame& Child(size_t index) const { return frame_.Client().Child(index); }
  // A press at one client point, moves on to another and the release there (a drag).
  void Drag(POINT from, POINT to) {
    host_.AdvanceAndPump(GetDoubleClickTime() + 1, 50);
    host_.MouseDown(Screen(from));
    host_.PumpUntilIdle();
    host_.MoveMouse(Screen(POINT{(from.x + to.x) / 2, (from.y + to.y) / 2}));
    host_.PumpUntilIdle();
    host_.MoveMouse(Screen(to));
    host_.PumpUntilIdle();
    host_.MouseUp(Screen(to));
    host_.PumpUntilIdle();
  }
  void ClickAt(POINT p) {
    host_.AdvanceAndPump(GetDoubleClickTime() + 1, 50);
    host_.Click(Screen(p));
    host_.PumpUntilIdle();
  }
  // Opens the menu bar's popup of the title and answers its items as they show.
  const SMenuItem& OpenMenu(const CString& title) {
    CMenu* menu = frame_.MenuBar().GetMenu();
    size_t index = 0;
    while (index < menu->Popups().size() && menu->Popups()[index].text != title) ++index;
    EXPECT_LT(index, menu->Popups().size());
    ClickAt(Centre(frame_.MenuBar().TitleRects()[index]));
    return menu->Popups()[index];
  }
  // Chooses the open popup's item of the command by mouse.
  void ChooseItem(const SMenuItem& popup, UINT id) {
    for (size_t i = 0; i < popup.items.size(); ++i) {
      if (popup.items[i].popup || popup.items[i].id != id) continue;
      ClickAt(Centre(frame_.MenuBar().ItemRects()[i]));
      return;
    }
    ADD_FAILURE() << "no item " << id;
  }
};

TEST_F(FrameWindowsTest, ChildrenMoveSizeMaximiseMinimiseAndCloseByMouse) {
  Open("first.tsd");
  Open("second.tsd");
  ASSERT_EQ(frame_.Client().GetCount(), 2u);
  ASSERT_EQ(frame_.Client().ActiveIndex(), 1);

  // A press on the other child's caption activates it; the drag moves it.
  const RECT first = Child(0).rect;
  Drag(POINT{first.left + 40, first.top + 8}, POINT{first.left + 90, first.top + 38});
  EXPECT_EQ(frame_.Client().ActiveIndex(), 0);
  EXPECT_EQ(Child(0).rect, OffsetRect(first, 50, 30));
  // The bottom-right corner sizes it; the right edge alone only its width.
  const RECT moved = Child(0).rect;
  Drag(POINT{moved.right, moved.bottom}, POINT{moved.right + 40, moved.bottom + 20});
  EXPECT_EQ(Child(0).rect, (RECT{moved.left, moved.top, moved.right + 40, moved.bottom + 20}));
  const RECT sized = Child(0).rect;
  Drag(POINT{sized.right + 1, (sized.top + sized.bottom) / 2}, POINT{sized.right - 99, sized.top + 5});
  EXPECT_EQ(Child(0).rect, (RECT{sized.left, sized.top, sized.right - 100, sized.bottom}));
  const RECT normal = Child(0).rect;
  auto* view = dynamic_cast<CZrView*>(Child(0).view);
  ASSERT_NE(view, nullptr);
  host_.PumpUntilIdle();
  EXPECT_EQ(view->GetPlacedRect(), CMDIClient::ContentRect(Child(0))) << "the view's window follows its child";

  // Maximise by the caption button: the child fills the area, its buttons end the menu bar.
  EXPECT_EQ(frame_.MaximizedButtonRect(EChildHit::kClose), RECT{});
  ClickAt(Centre(CMDIClient::CaptionButtonRect(Child(0), EChildHit::kMaximize)));
  EXPECT_EQ(Child(0).state, EChildState::kMaximized);
  EXPECT_EQ(Child(0).rect, frame_.Client().Area());
  const RECT restore = frame_.MaximizedButtonRect(EChildHit::kMaximize);
  ASSERT_GT(restore.right, restore.left);
  EXPECT_LE(restore.bottom, kMenuBarHeight);
  InvalidateRect(frame_.Window(), nullptr, true);
  host_.PumpUntilIdle();
  EXPECT_EQ(view->GetPlacedRect(), frame_.Client().Area());
  // Activating the other child while maximised maximises that one instead.
  host_.PressKeys({VK_CONTROL, VK_F6});
  host_.PumpUntilIdle();
  EXPECT_EQ(frame_.Client().ActiveIndex(), 1);
  EXPECT_EQ(Child(1).state, EChildState::kMaximized);
  EXPECT_EQ(Child(0).state, EChildState::kNormal);
  host_.PressKeys({VK_CONTROL, VK_F6});
  host_.PumpUntilIdle();
  // The menu bar's restore button puts it back where it was.
  ClickAt(Centre(frame_.MaximizedButtonRect(EChildHit::kMaximize)));
  EXPECT_EQ(Child(0).state, EChildState::kNormal);
  EXPECT_EQ(Child(0).rect, normal);
  // A caption double-click maximises, and the menu bar's close button closes that child only.
  host_.AdvanceAndPump(GetDoubleClickTime() + 1, 50);
  host_.DoubleClick(Screen(POINT{normal.left + 40, normal.top + 8}));
  host_.PumpUntilIdle();
  EXPECT_EQ(Child(0).state, EChildState::kMaximized);
  host_.DoubleClick(Screen(POINT{normal.left + 40, normal.top + 8}));
  host_.PumpUntilIdle();
  EXPECT_EQ(Child(0).state, EChildState::kMaximized) << "a maximised child has no caption to double-click";
  ClickAt(Centre(frame_.MaximizedButtonRect(EChildHit::kMaximize)));

  // The view layout a settings file keeps: the maximised child with its own place as normal.
  ClickAt(Centre(CMDIClient::CaptionButtonRect(Child(0), EChildHit::kMaximize)));
  const WINDOWPLACEMENT kept = GetChildPlacement(Child(0));
  EXPECT_EQ(kept.showCmd, uint32_t(SW_SHOWMAXIMIZED));
  EXPECT_EQ(kept.rcNormalPosition, normal);
  ClickAt(Centre(frame_.MaximizedButtonRect(EChildHit::kMaximize)));

  // Minimise: an icon at the bottom, the other child active; its first button restores it.
  ClickAt(Centre(CMDIClient::CaptionButtonRect(Child(0), EChildHit::kMinimize)));
  EXPECT_EQ(Child(0).state, EChildState::kMinimized);
  EXPECT_EQ(frame_.Client().ActiveIndex(), 1);
  EXPECT_FALSE(view->IsWindowShown()) << "an icon's view shows nothing";
  EXPECT_EQ(Child(0).rect.bottom, frame_.Client().Area().bottom);
  ClickAt(Centre(CMDIClient::CaptionButtonRect(Child(0), EChildHit::kMinimize)));
  EXPECT_EQ(Child(0).state, EChildState::kNormal);
  EXPECT_EQ(Child(0).rect, normal);

  // The close button closes one child; the document goes with its last one.
  ClickAt(Centre(CMDIClient::CaptionButtonRect(Child(0), EChildHit::kClose)));
  EXPECT_EQ(frame_.Client().GetCount(), 1u);
  EXPECT_EQ(frame_.DocumentCount(), 1u);
}

TEST_F(FrameWindowsTest, CascadeTileTheWindowListAndCtrlF4) {
  CViewerDoc* first = Open("first.tsd");
  Open("second.tsd");
  // The first document's sheet window beside its graph window.
  ASSERT_TRUE(frame_.OnCommand(kCmdFirstWindow + 0));
  ASSERT_TRUE(frame_.OnCommand(30502));
  host_.PumpUntilIdle();
  ASSERT_EQ(frame_.Client().GetCount(), 3u);
  ASSERT_NE(ActiveView<CViewerSheetView>(), nullptr);

  // Window > Graph from the sheet window brings the graph window that is open forward.
  const SMenuItem& window = OpenMenu(u"&Window");
  ChooseItem(window, 30501);
  EXPECT_EQ(frame_.Client().GetCount(), 3u) << "no second graph window";
  EXPECT_NE(ActiveView<CViewerGraphView>(), nullptr);
  EXPECT_EQ(frame_.Client().ActiveDocument(), first);

  // The window list ends the Window menu, one entry per window, the active one checked.
  const SMenuItem& list = OpenMenu(u"&Window");
  std::vector<const SMenuItem*> entries;
  for (const SMenuItem& item : list.items)
    if (!item.popup && item.id >= kCmdFirstWindow && item.id < kCmdFirstWindow + kWindowListCount)
      entries.push_back(&item);
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0]->text, CString(u"&1 ") + Child(0).title);
  EXPECT_NE(entries[0]->text, entries[1]->text) << "each window named apart";
  EXPECT_EQ(entries[0]->checked, frame_.Client().ActiveIndex() == 0);
  ChooseItem(list, kCmdFirstWindow + 2);
  EXPECT_EQ(frame_.Client().ActiveIndex(), 2) << "the entry chosen activates its window";

  // Tile: side by side over the whole area; Cascade: one step apart, the active one on top.
  ChooseItem(OpenMenu(u"&Window"), kCmdWindowTile);
  const RECT area = frame_.Client().Area();
  long covered = 0;
  for (size_t i = 0; i < 3; ++i) {
    const RECT r = Child(i).rect;
    covered += long(r.right - r.left) * (r.bottom - r.top);
    EXPECT_TRUE(r.left >= area.left && r.right <= area.right && r.top >= area.top && r.bottom <= area.bottom);
  }
  EXPECT_EQ(covered, long(area.right - area.left) * (area.bottom - area.top));
  ASSERT_NO_FATAL_FAILURE(ExpectFrameGolden("frame_windows_tiled"));
  ChooseItem(OpenMenu(u"&Window"), kCmdWindowCascade);
  const std::vector<size_t> z = frame_.Client().ZOrderFromTop();
  EXPECT_EQ(Child(z[0]).rect.left - Child(z[1]).rect.left, kChildCascadeStep);
  EXPECT_EQ(Child(z[1]).rect.left - Child(z[2]).rect.left, kChildCascadeStep);
  EXPECT_EQ(Child(z[2]).rect.left, area.left);

  // Ctrl+F4 closes the active window only: the first document keeps its other window.
  ChooseItem(OpenMenu(u"&Window"), kCmdFirstWindow + 0);
  ASSERT_EQ(frame_.Client().ActiveDocument(), first);
  host_.PressKeys({VK_CONTROL, VK_F4});
  host_.PumpUntilIdle();
  EXPECT_EQ(frame_.Client().GetCount(), 2u);
  EXPECT_EQ(frame_.DocumentCount(), 2u);
  EXPECT_GE(frame_.Client().FindDocument(first), 0);
  host_.PressKeys({VK_CONTROL, VK_F4});
  host_.PressKeys({VK_CONTROL, VK_F4});
  host_.PumpUntilIdle();
  EXPECT_EQ(frame_.Client().GetCount(), 0u);
  EXPECT_EQ(frame_.DocumentCount(), 0u);
}

// The window list names windows apart: files of the same name in two folders show their paths.
TEST_F(FrameWindowsTest, TheWindowListTellsWindowsOfTheSameTitleApart) {
  Open("first.tsd");
  std::filesystem::create_directory(dir_.path() + "/other");
  Open("other/first.tsd");
  ASSERT_EQ(frame_.Client().GetCount(), 2u);
  ASSERT_EQ(Child(0).title, Child(1).title) << "the same title";
  const CString a = frame_.WindowListName(0), b = frame_.WindowListName(1);
  EXPECT_NE(a, b);
  EXPECT_NE(b.Find(u"/other/first.tsd"), -1) << Utf16ToUtf8(b.c_str());
}

// Print Preview takes the document's child frame: maximised during the preview (the main
// window keeps its size and state), the frame's windows unswitchable meanwhile, and put back as
// it was when Escape ends the preview.
TEST_F(FrameWindowsTest, APreviewMaximisesItsChildFrameAndEscapePutsItBack) {
  Open("first.tsd");
  Open("second.tsd");
  const RECT before = Child(1).rect;
  WINDOWPLACEMENT main{};
  main.length = sizeof(main);
  ASSERT_TRUE(GetWindowPlacement(frame_.Window(), &main));
  ASSERT_TRUE(frame_.OnCommand(kCmdPrintPreview));
  host_.PumpUntilIdle();
  auto* view = dynamic_cast<CZrView*>(Child(1).view);
  ASSERT_NE(view, nullptr);
  ASSERT_NE(view->GetPreview(), nullptr);
  EXPECT_EQ(Child(1).state, EChildState::kMaximized);
  EXPECT_TRUE(IsZoomed(view->GetFrameWindow()));
  EXPECT_FALSE(IsZoomed(frame_.Window())) << "the main window is not the child frame";
  WINDOWPLACEMENT during{};
  during.length = sizeof(during);
  ASSERT_TRUE(GetWindowPlacement(frame_.Window(), &during));
  EXPECT_EQ(during.rcNormalPosition, main.rcNormalPosition);
  InvalidateRect(frame_.Window(), nullptr, true);
  host_.PumpUntilIdle();
  EXPECT_EQ(view->GetPlacedRect(), frame_.Client().Area()) << "the preview fills the frame's client area";
  host_.PressKeys({VK_CONTROL, VK_F6});
  host_.PressKeys({VK_CONTROL, VK_TAB});
  host_.PumpUntilIdle();
  EXPECT_EQ(frame_.Client().ActiveIndex(), 1) << "Ctrl+F6 and Ctrl+Tab are swallowed during a preview";

  host_.PressKey(VK_ESCAPE);
  host_.PumpUntilIdle();
  EXPECT_EQ(view->GetPreview(), nullptr);
  EXPECT_EQ(Child(1).state, EChildState::kNormal);
  EXPECT_EQ(Child(1).rect, before);
  EXPECT_FALSE(IsZoomed(view->GetFrameWindow()));
  host_.PressKeys({VK_CONTROL, VK_F6});
  host_.PumpUntilIdle();
  EXPECT_EQ(frame_.Client().ActiveIndex(), 0) << "and work again after it";
}

// The graph window's "&Graph" popup, each command chosen by mouse on the sample: its effect on
// the document's display parameters, the visible range, or the application-wide settings; Ctrl+C
// puts the graph's image on the clipboard.
TEST_F(FrameWindowsTest, TheGraphPopupsCommandsChosenByMouseTakeEffect) {
  CViewerDoc* doc = Open("first.tsd");
  CGDataDoc* data = doc->GetDataDoc();
  ASSERT_NE(data, nullptr);
  auto* root = CGCast<CGGraphRoot>(data->GetGraphRoot());
  ASSERT_NE(root, nullptr);
  const CDisplayParamManager& params = data->GetDisplayParams();
  // Chooses an item of the Graph popup, or of its sub-popup `sub` (by the sub-popup's text).
  const auto choose = [&](UINT id, const CString& sub = CString()) {
    const SMenuItem& graph = OpenMenu(u"&Graph");
    if (sub.IsEmpty()) {
      ChooseItem(graph, id);
      return;
    }
    for (size_t i = 0; i < graph.items.size(); ++i) {
      if (!graph.items[i].popup || graph.items[i].text != sub) continue;
      const RECT item = frame_.MenuBar().ItemRects()[i];
      host_.MoveMouse(Screen(Centre(item)));
      host_.PumpUntilIdle();
      const std::vector<SMenuItem>& subItems = graph.items[i].items;
      for (size_t j = 0; j < subItems.size(); ++j)
        if (subItems[j].id == id) {
          ClickAt(POINT{frame_.MenuBar().PopupRect().right + 30, item.top + 10 + int(j) * kMenuItemHeight});
        }
      return;
    }
    ADD_FAILURE() << "no sub-popup for " << id;
  };

  SPreciseTime wholeStart, wholeEnd, start, end;
  ASSERT_TRUE(root->GetVisibleTimeRange(wholeStart, wholeEnd));
  choose(kCmdGraphZoomIn);
  ASSERT_TRUE(root->GetVisibleTimeRange(start, end));
  choose(kCmdGraphAll);
  SPreciseTime allStart, allEnd;
  ASSERT_TRUE(root->GetVisibleTimeRange(allStart, allEnd));
  EXPECT_TRUE(PreciseTimeLess(start, end));
  EXPECT_TRUE(PreciseTimeLessOrEqual(allStart, wholeStart)) << "All shows the recording from its start";
  EXPECT_TRUE(PreciseTimeLessOrEqual(end, allEnd)) << "to its end";
  EXPECT_TRUE(PreciseTimeNotEqual(start, allStart) || PreciseTimeNotEqual(end, allEnd)) << "more than the zoomed range";

  struct SCase {
    UINT id;
    const char16_t* sub;
    std::function<int()> value;
    int expected;
  } cases[] = {
      {kCmdGraphThickWave, u"&Wave Thickness", [&] { return params.GetWaveThickness(); }, 5},
      {kCmdGraphMiddleWave, u"&Wave Thickness", [&] { return params.GetWaveThickness(); }, 3},
      {kCmdGraphLegendAxis, u"Legend &Mode", [&] { return params.GetLegendParam().GetLegendMode(); }, 2},
      {kCmdGraphLegendChannel, u"Legend &Mode", [&] { return params.GetLegendParam().GetLegendMode(); }, 1},
      {kCmdGraphTransparentCursor, u"C&ursor", [&] { return params.GetCursorParam().GetTransparency(); }, 70},
      {kCmdGraphOpaqueCursor, u"C&ursor", [&] { return params.GetCursorParam().GetTransparency(); }, 0},
      {kCmdGraphScaleDense, u"Scale Inter&val", [&] { return root->GetYAxisScaleIntervalMode(); }, 2},
      {30305, u"", [&] { return root->GetYAxisZoomMode(); }, 3},
      {30304, u"", [&] { return root->GetYAxisZoomMode(); }, 2},
  };
  for (const SCase& c : cases) {
    choose(c.id, c.sub);
    EXPECT_EQ(c.value(), c.expected) << c.id;
  }
  // The image marks' form and size; the mark-note items take their states from the document:
  // the sample has no notes, and a new note needs cursor A on cursor B.
  ASSERT_TRUE(data->HasImageMarks());
  const auto imageStates = [&] {
    std::vector<SImageKey> keys;
    std::vector<int32_t> states;
    data->GetImageDataManager()->GetImageStatesInRange(0, INT64_MAX, keys, states);
    return states;
  };
  choose(kCmdImageMarkCompact, u"&Image Mark");
  for (int32_t state : imageStates()) EXPECT_EQ(state, kImageCompact);
  choose(kCmdImageMarkNormal, u"&Image Mark");
  for (int32_t state : imageStates()) EXPECT_EQ(state, kImageNormal);
  choose(kCmdImageMarkLarge, u"Image Mark Si&ze");
  EXPECT_EQ(data->GetImageMarkSize(), 2);
  choose(kCmdImageMarkSmall, u"Image Mark Si&ze");
  EXPECT_EQ(data->GetImageMarkSize(), 1);
  OpenMenu(u"&Graph");
  const CMenu& menu = *frame_.MenuBar().GetMenu();
  EXPECT_FALSE(menu.FindCommand(kCmdMarkNoteCompact)->enabled);
  EXPECT_FALSE(menu.FindCommand(kCmdAppendMarkNote)->enabled);
  EXPECT_TRUE(menu.FindCommand(kCmdImageMarkSmall)->checked);
  ClickAt(Centre(frame_.MenuBar().TitleRects()[0]));  // the menu closes
  ClickAt(Centre(frame_.MenuBar().TitleRects()[0]));

  // TRI&G Mark stands in the View popup and switches the application's flag.
  const int trig = GetTrigMarkShow();
  ChooseItem(OpenMenu(u"&View"), kCmdTrigMark);
  EXPECT_NE(GetTrigMarkShow(), trig);
  ChooseItem(OpenMenu(u"&View"), kCmdTrigMark);
  EXPECT_EQ(GetTrigMarkShow(), trig);

  EXPECT_EQ(GetYAxisScaleInterval(), 2) << "the scale interval is the application's";
  // A window made afterwards starts with it.
  CViewerDoc* second = Open("second.tsd");
  auto* secondRoot = CGCast<CGGraphRoot>(second->GetDataDoc()->GetGraphRoot());
  ASSERT_NE(secondRoot, nullptr);
  EXPECT_EQ(secondRoot->GetYAxisScaleIntervalMode(), 2);
  choose(kCmdGraphScaleFixed, u"Scale Inter&val");
  EXPECT_EQ(GetYAxisScaleInterval(), 1);
  SetYAxisScaleInterval(0);  // the next tests' windows start from their documents' own

  // Ctrl+C in the graph window: the graph's image on the clipboard; the AI command is routed.
  MemoryClipboard clipboard;
  SetSystemClipboard(&clipboard);
  host_.PressKeys({VK_CONTROL, 'C'});
  host_.PumpUntilIdle();
  EXPECT_TRUE(clipboard.HasFormat(CF_BITMAP));
  SetSystemClipboard(nullptr);
  CCmdUI ai(kCmdAiAnalyze);
  frame_.UpdateCommand(ai);
  EXPECT_EQ(ai.IsEnabled(), (data->GetFileKindCode() & 1) != 0) << "greyed by its rule, not by a missing route";
}

// The tool windows open beside the frame, never over its menu bar and tool bars: with no room
// beside a frame that fills the screen's width, inside its right edge below the bars.
TEST_F(FrameWindowsTest, ToolWindowsOpenBesideTheFrameNeverOverItsBars) {
  Open("first.tsd");
  RECT frame{};
  ASSERT_TRUE(GetWindowRect(frame_.Window(), &frame));
  for (UINT command : {UINT(30507), UINT(30506), UINT(30508)}) {
    ASSERT_TRUE(frame_.OnCommand(command)) << command;
    host_.PumpUntilIdle();
  }
  for (HWND panel : {frame_.AnalysisPanels()->Statistics().Window(), frame_.AnalysisPanels()->Cursor().Window(),
                     frame_.LinkFilePanel()->Window()}) {
    ASSERT_NE(panel, nullptr);
    RECT r{};
    ASSERT_TRUE(GetWindowRect(panel, &r));
    const bool beside = r.left >= frame.right || r.right <= frame.left;
    EXPECT_TRUE(beside || r.top >= frame.top + kMenuBarHeight + 2 * kToolBarHeight)
        << r.left << "," << r.top << " over the frame's bars";
  }
}

// Every command of every menu and key of the data windows (graph, sheet, circular, list) is
// carried out by some part in that window: a command that is greyed is greyed by its own update
// rule, never for want of a route. The application's own commands are installed as the program
// installs them.
TEST_F(FrameWindowsTest, EveryMenuAndKeyCommandOfTheDataWindowsHasARoute) {
  CAppCommands commands(SAppCommandHost{});
  InstallAppCommands(frame_, commands);
  Open("first.tsd");
  // A TLOG file beside it, opened last: its own window and menu.
  test::TLogSpec tlog;
  tlog.channels = {{0, 1, "degC", "FLOW"}};
  test::TLogRecordSpec record;
  record.values = {12};
  tlog.records = {record, record};
  const std::string tlogPath = dir_.path() + "/t.ktg";
  const std::vector<uint8_t> bytes = test::BuildTLogFile(tlog);
  std::ofstream(tlogPath, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  struct SKind {
    const char* name;
    std::function<void()> open;  // shows the window
  } kinds[] = {{"graph", [&] { frame_.OnCommand(30501); }},
               {"sheet", [&] { frame_.OnCommand(30502); }},
               {"circular", [&] { frame_.OnCommand(30503); }},
               {"list", [&] { frame_.OnCommand(30504); }},
               {"TLOG", [&] { frame_.OpenDocumentFile(CString(Utf8ToUtf16(tlogPath))); }}};
  UINT lastMenu = 0;
  for (const SKind& kind : kinds) {
    kind.open();
    host_.PumpUntilIdle();
    ASSERT_NE(frame_.CurrentMenuId(), lastMenu) << kind.name << " shows its own menu";
    lastMenu = frame_.CurrentMenuId();
    std::vector<std::pair<UINT, CString>> ids;
    std::function<void(const std::vector<SMenuItem>&)> walk = [&](const std::vector<SMenuItem>& items) {
      for (const SMenuItem& item : items) {
        if (item.popup)
          walk(item.items);
        else if (!item.separator && item.id != 0)
          ids.emplace_back(item.id, item.text);
      }
    };
    walk(frame_.MenuBar().GetMenu()->Popups());
    const CAcceleratorTable keys = std::string(kind.name) == "TLOG"
                                       ? ChildWindowAccelerators(*frame_.MenuBar().GetMenu())
                                       : MenuAccelerators(kMenuDisplayDocument);
    for (const ACCEL& key : keys.Entries()) ids.emplace_back(key.cmd, u"(key)");
    std::string unrouted;
    for (const auto& [id, text] : ids) {
      // "Language(&Q)" is replaced by the list of languages once a language file is loaded.
      if (id == kCmdLanguage) continue;
      if (!frame_.IsCommandRouted(id)) unrouted += " " + std::to_string(id) + " " + Utf16ToUtf8(text.c_str());
    }
    EXPECT_TRUE(unrouted.empty()) << kind.name << ":" << unrouted;
  }
}

}  // namespace
}  // namespace ost

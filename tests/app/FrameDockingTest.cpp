// The main frame's tool bars docked and floated as a user drags them, by posted mouse input on
// the headless host: by a grip to another edge (the MDI client gives way), off the frame into a
// tool window of their own, back by a double-click on that window's caption or a drag of it,
// and their places kept through the profile from one frame to the next.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/shell/FrameMenus.h"
#include "app/frame/MainFrame.h"
#include "platform/Registry.h"
#include "platform/frame/DockBars.h"
#include "platform/frame/FloatingToolWindow.h"
#include "platform/window/Input.h"
#include "platform/window/VirtualKeys.h"
#include "tests/app/ViewFixtures.h"
#include "ui/framework/ToolTip.h"
#include "tests/support/CStringPrinter.h"
#include "tests/support/screen/ToolBarStrips.h"

namespace ost {
namespace {

class ViewerProfile : public CWinAppProfile {
 public:
  ViewerProfile() : CWinAppProfile(u"Ostrevan") {
    SetRegistryKey(u"TARVESKO");
    SetProfileName(u"QUMBRAX+ STANDARD\\Ostrevan");
  }
};

POINT Centre(const RECT& r) { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

POINT OffsetPoint(POINT p, int dx, int dy) { return POINT{p.x + dx, p.y + dy}; }

int Width(const RECT& r) { return r.right - r.left; }
int Height(const RECT& r) { return r.bottom - r.top; }

class FrameDockingTest : public test::SampleFrameTest {
 protected:
  FrameDockingTest() : SampleFrameTest("frame_docking", true) {}

  POINT Screen(HWND window, POINT p) const {
    ClientToScreen(window, &p);
    return p;
  }
  // A press at a client point of a window, moves on to another and the release there.
  // The points are taken before the press: a window dragged by its caption moves meanwhile.
  void Drag(HWND window, POINT from, POINT to) {
    const POINT start = Screen(window, from), middle = Screen(window, POINT{(from.x + to.x) / 2, (from.y + to.y) / 2}),
                end = Screen(window, to);
    host_.AdvanceAndPump(GetDoubleClickTime() + 1, 50);
    host_.MouseDown(start);
    host_.PumpUntilIdle();
    host_.MoveMouse(middle);
    host_.PumpUntilIdle();
    host_.MoveMouse(end);
    host_.PumpUntilIdle();
    host_.MouseUp(end);
    host_.PumpUntilIdle();
  }
  void DoubleClickAt(HWND window, POINT p) {
    host_.AdvanceAndPump(GetDoubleClickTime() + 1, 50);
    host_.DoubleClick(Screen(window, p));
    host_.PumpUntilIdle();
  }
  POINT Grip(const CToolBar& bar) const { return Centre(bar.GripRect()); }
  RECT Area() const { return frame_.Client().Area(); }
  const SDockPlace& Place(const CToolBar& bar) const { return frame_.DockedBars().Place(&bar); }
  // The caption of a bar's floating window, in that window's coordinates.
  static POINT Caption(HWND window) {
    RECT r{};
    GetClientRect(window, &r);
    return POINT{r.right / 2, kFloatingCaptionHeight / 2 + 1};
  }
  // A window's capture against tests/app/golden/<name>.png, reviewed once (OST_WRITE_GOLDEN
  // writes it instead).
  void ExpectWindowGolden(HWND window, const std::string& name) {
    const std::string golden = test::SourceDir() + "/tests/app/golden/" + name + ".png";
    if (std::getenv("OST_WRITE_GOLDEN")) {
      ASSERT_TRUE(host_.WritePng(window, golden));
      return;
    }
    const std::string actual = dir_.path() + "/" + name + ".png";
    ASSERT_TRUE(host_.WritePng(window, actual));
    const long differing = test::DifferingPixels(golden, actual, 10);
    ASSERT_GE(differing, 0) << "cannot compare with " << golden;
    EXPECT_LE(differing, 40) << name << ": " << differing << " pixels differ from the golden image";
  }
};

TEST_F(FrameDockingTest, ABarDraggedToAnEdgeDocksThereAndTheClientGivesWay) {
  host_.PumpUntilIdle();
  const CToolBar& main = frame_.MainToolBar();
  const RECT before = Area();
  ASSERT_EQ(Place(main).side, EDockSide::kTop);
  ASSERT_EQ(before.top, kMenuBarHeight + 2 * kToolBarHeight);

  // To the left edge: the top loses the main bar's row, the left gains a column as wide.
  Drag(frame_.Window(), Grip(main), POINT{4, (before.top + before.bottom) / 2});
  EXPECT_EQ(Place(main).side, EDockSide::kLeft);
  EXPECT_EQ(Area(), (RECT{kToolBarHeight, before.top - kToolBarHeight, before.right, before.bottom}));
  EXPECT_EQ(main.Bounds(), (RECT{0, Area().top, kToolBarHeight, before.bottom}));
  EXPECT_TRUE(main.IsVertical());
  // Its buttons stand one below the other inside the column; a button still works.
  const int open = main.CommandToIndex(57601);
  ASSERT_GE(open, 0);
  const RECT openRect = main.GetButton(size_t(open)).rect;
  EXPECT_GE(openRect.left, 0);
  EXPECT_LE(openRect.right, kToolBarHeight);
  EXPECT_GT(openRect.top, Area().top);
  const int about = main.CommandToIndex(57664);
  const RECT aboutRect = main.GetButton(size_t(about)).rect;
  if (aboutRect.bottom > aboutRect.top) {
    EXPECT_GT(aboutRect.top, openRect.bottom);
  }
  int commands = 0;
  frame_.AddCommandHandler(30303, [&](UINT) { ++commands; });
  frame_.OnIdle();
  const int full = main.CommandToIndex(30303);
  ASSERT_GE(full, 0);
  host_.AdvanceAndPump(GetDoubleClickTime() + 1, 50);
  host_.Click(Screen(frame_.Window(), Centre(main.GetButton(size_t(full)).rect)));
  host_.PumpUntilIdle();
  EXPECT_EQ(commands, 1);

  // The superimposed display bar to the right and then the bottom edge.
  const CToolBar& dual = frame_.SuperimposedBar();
  Drag(frame_.Window(), Grip(dual), POINT{before.right - 3, (before.top + before.bottom) / 2});
  EXPECT_EQ(Place(dual).side, EDockSide::kRight);
  EXPECT_EQ(Area().right, before.right - kToolBarHeight);
  Drag(frame_.Window(), Grip(dual), POINT{(before.left + before.right) / 2, before.bottom - 3});
  EXPECT_EQ(Place(dual).side, EDockSide::kBottom);
  EXPECT_EQ(Area().right, before.right);
  EXPECT_EQ(Area().bottom, before.bottom - kToolBarHeight);
  EXPECT_EQ(dual.Bounds().bottom, before.bottom);
  host_.PumpUntilIdle();
  ExpectFrameGolden("frame_docked_left_and_bottom");

  // Dropped on the row of the search bar the main bar joins it; the client takes the left back.
  Drag(frame_.Window(), Grip(main), POINT{600, kMenuBarHeight + kToolBarHeight / 2});
  EXPECT_EQ(Place(main).side, EDockSide::kTop);
  EXPECT_EQ(Place(main).row, Place(frame_.SearchBar()).row);
  EXPECT_EQ(Area().left, 0);
  EXPECT_EQ(Area().top, kMenuBarHeight + kToolBarHeight);
  // A press on the grip that hardly moves leaves the bar where it is.
  const SDockPlace still = Place(main);
  Drag(frame_.Window(), Grip(main), OffsetPoint(Grip(main), 1, 1));
  EXPECT_EQ(Place(main).side, still.side);
  EXPECT_EQ(Place(main).row, still.row);
}

TEST_F(FrameDockingTest, ABarDraggedOffFloatsAndADoubleClickOnItsCaptionDocksItBack) {
  host_.PumpUntilIdle();
  const CToolBar& main = frame_.MainToolBar();
  const RECT before = Area();
  Drag(frame_.Window(), Grip(main), POINT{400, 360});
  ASSERT_EQ(Place(main).side, EDockSide::kFloating);
  HWND floating = frame_.DockedBars().FloatingWindow(&main);
  ASSERT_NE(floating, nullptr);
  EXPECT_TRUE(IsWindowVisible(floating));
  EXPECT_EQ(GetWindowTextString(floating), u"Tool Bar");
  // The client takes the main bar's row; the window stands where the bar was dropped.
  EXPECT_EQ(Area().top, before.top - kToolBarHeight);
  RECT window{};
  ASSERT_TRUE(GetWindowRect(floating, &window));
  const POINT drop = Screen(frame_.Window(), POINT{400, 360});
  EXPECT_LE(window.left, drop.x);
  EXPECT_GT(window.right, drop.x);
  EXPECT_LE(window.top, drop.y);
  EXPECT_GT(window.bottom, drop.y);
  // A small window: its buttons in rows no wider than the floating row.
  EXPECT_LE(Width(window), kFloatingRowWidth + 4);
  EXPECT_GT(Height(window), 3 * kToolBarHeight);

  // Its buttons give their commands to the frame; the frame's own bars no longer answer there.
  int commands = 0;
  frame_.AddCommandHandler(30303, [&](UINT) { ++commands; });
  frame_.OnIdle();
  host_.PumpUntilIdle();
  const int full = main.CommandToIndex(30303);
  ASSERT_GE(full, 0);
  const RECT fullRect = main.GetButton(size_t(full)).rect;
  ASSERT_GT(fullRect.right, fullRect.left);
  // Resting over a button shows its prompt and then its tip, as on the frame.
  host_.MoveMouse(Screen(floating, Centre(fullRect)));
  host_.PumpUntilIdle();
  EXPECT_EQ(frame_.HoveredToolCommand(), 30303u);
  host_.AdvanceAndPump(CMainFrame::kToolTipDelayMs + 50, 50);
  ASSERT_NE(frame_.ToolTip(), nullptr);
  host_.AdvanceAndPump(GetDoubleClickTime() + 1, 50);
  host_.Click(Screen(floating, Centre(fullRect)));
  host_.PumpUntilIdle();
  EXPECT_EQ(commands, 1);
  EXPECT_EQ(main.HotCommand(), 30303u);
  ExpectWindowGolden(floating, "frame_floating_tool_bar");
  // Off the floating window (and off the frame): the button plain again, no tip, no prompt.
  RECT frameWindow{};
  ASSERT_TRUE(GetWindowRect(frame_.Window(), &frameWindow));
  host_.MoveMouse(POINT{std::max(frameWindow.right, window.right) + 40, window.top});
  host_.PumpUntilIdle();
  EXPECT_EQ(main.HotCommand(), 0u);
  EXPECT_EQ(frame_.HoveredToolCommand(), 0u);
  EXPECT_FALSE(IsWindowVisible(frame_.ToolTip()->GetWindow()));

  // Its grid drop-down opens on the frame just below the window; an item gives its command.
  int grids = 0;
  frame_.AddCommandHandler(30312, [&](UINT) { ++grids; });
  // Without a document the grid button is greyed: here it has a command to be enabled by.
  frame_.AddCommandHandler(30310, [](UINT) {});
  frame_.OnIdle();
  host_.PumpUntilIdle();
  const int yGrid = main.CommandToIndex(30310);
  ASSERT_GE(yGrid, 0);
  host_.AdvanceAndPump(GetDoubleClickTime() + 1, 50);
  host_.Click(Screen(floating, Centre(main.GetButton(size_t(yGrid)).rect)));
  host_.PumpUntilIdle();
  ASSERT_EQ(frame_.OpenDropDown(), 128);
  const CToolBar* grid = frame_.DropDownBar();
  POINT bottom{0, window.bottom};
  ScreenToClient(frame_.Window(), &bottom);
  EXPECT_GE(grid->GetButton(0).rect.top, bottom.y);
  const int dense = grid->CommandToIndex(30312);
  ASSERT_GE(dense, 0);
  host_.AdvanceAndPump(GetDoubleClickTime() + 1, 50);
  host_.Click(Screen(frame_.Window(), Centre(grid->GetButton(size_t(dense)).rect)));
  host_.PumpUntilIdle();
  EXPECT_EQ(grids, 1);
  EXPECT_EQ(frame_.OpenDropDown(), 0);

  // The caption moves it; a drop away from the frame's edges leaves it floating there.
  Drag(floating, Caption(floating), OffsetPoint(Caption(floating), 60, 40));
  EXPECT_EQ(Place(main).side, EDockSide::kFloating);
  RECT moved{};
  ASSERT_TRUE(GetWindowRect(floating, &moved));
  EXPECT_EQ(moved.left, window.left + 60);
  EXPECT_EQ(moved.top, window.top + 40);

  // A double-click on the caption docks it back in its row at the top.
  DoubleClickAt(floating, Caption(floating));
  EXPECT_EQ(Place(main).side, EDockSide::kTop);
  EXPECT_EQ(Place(main).row, 0);
  EXPECT_EQ(frame_.DockedBars().FloatingWindow(&main), nullptr);
  host_.PumpUntilIdle();
  EXPECT_FALSE(IsWindow(floating));
  EXPECT_EQ(Area(), before);
  EXPECT_EQ(main.Bounds().top, kMenuBarHeight);

  // Floated again and its caption dragged to the left edge: it docks there.
  Drag(frame_.Window(), Grip(frame_.SearchBar()), POINT{500, 400});
  HWND search = frame_.DockedBars().FloatingWindow(&frame_.SearchBar());
  ASSERT_NE(search, nullptr);
  EXPECT_EQ(GetWindowTextString(search), u"Search Bar");
  RECT frameRect{};
  ASSERT_TRUE(GetWindowRect(frame_.Window(), &frameRect));
  const POINT at = Caption(search);
  POINT target{4, (Area().top + Area().bottom) / 2};
  ClientToScreen(frame_.Window(), &target);
  ScreenToClient(search, &target);
  Drag(search, at, target);
  EXPECT_EQ(Place(frame_.SearchBar()).side, EDockSide::kLeft);
  EXPECT_EQ(Area().left, kToolBarHeight);

  // Hidden by its command, a floating bar's window hides with it, and shows again.
  Drag(frame_.Window(), Grip(frame_.SuperimposedBar()), POINT{500, 400});
  HWND dual = frame_.DockedBars().FloatingWindow(&frame_.SuperimposedBar());
  ASSERT_NE(dual, nullptr);
  ASSERT_TRUE(frame_.OnCommand(kCmdViewSuperimposedBar));
  host_.PumpUntilIdle();
  EXPECT_FALSE(IsWindowVisible(dual));
  ASSERT_TRUE(frame_.OnCommand(kCmdViewSuperimposedBar));
  host_.PumpUntilIdle();
  EXPECT_TRUE(IsWindowVisible(dual));
}

// The menu bar docks at any edge by its grip (it does not float): its titles stand one below
// the other at a side and its popups open beside it, above it at the bottom.
TEST_F(FrameDockingTest, TheMenuBarDocksAtAnotherEdgeAndItsPopupsOpenAwayFromIt) {
  host_.PumpUntilIdle();
  const RECT before = Area();
  CMenuBar& menu = frame_.MenuBar();
  ASSERT_EQ(menu.Edge(), EMenuBarEdge::kTop);
  const POINT grip = Centre(menu.GripRect());

  Drag(frame_.Window(), grip, POINT{4, (before.top + before.bottom) / 2});
  ASSERT_EQ(menu.Edge(), EMenuBarEdge::kLeft);
  const int width = Width(menu.Bounds());
  EXPECT_GT(width, 30);
  EXPECT_EQ(Area(), (RECT{width, before.top - kMenuBarHeight, before.right, before.bottom}));
  EXPECT_EQ(frame_.MainToolBar().Bounds().top, 0);
  ASSERT_GE(menu.TitleRects().size(), 2u);
  EXPECT_EQ(menu.TitleRects()[1].top, menu.TitleRects()[0].bottom);
  host_.AdvanceAndPump(GetDoubleClickTime() + 1, 50);
  host_.Click(Screen(frame_.Window(), Centre(menu.TitleRects()[1])));
  host_.PumpUntilIdle();
  ASSERT_EQ(menu.OpenIndex(), 1);
  EXPECT_EQ(menu.PopupRect().left, menu.TitleRects()[1].right);
  EXPECT_EQ(menu.PopupRect().top, menu.TitleRects()[1].top);
  ExpectFrameGolden("frame_menu_bar_left");
  host_.PressKey(VK_ESCAPE);
  host_.PumpUntilIdle();

  // At the bottom, below the status bar's neighbour: its popups open upwards.
  Drag(frame_.Window(), Centre(menu.GripRect()), POINT{600, before.bottom - 3});
  ASSERT_EQ(menu.Edge(), EMenuBarEdge::kBottom);
  EXPECT_EQ(menu.Bounds().bottom, before.bottom);
  host_.AdvanceAndPump(GetDoubleClickTime() + 1, 50);
  host_.Click(Screen(frame_.Window(), Centre(menu.TitleRects()[0])));
  host_.PumpUntilIdle();
  ASSERT_EQ(menu.OpenIndex(), 0);
  EXPECT_EQ(menu.PopupRect().bottom, menu.TitleRects()[0].top);
  host_.PressKey(VK_ESCAPE);
  host_.PumpUntilIdle();

  // A drop in the middle of the frame leaves it where it is; back at the top all is as before.
  Drag(frame_.Window(), Centre(menu.GripRect()), POINT{600, 360});
  EXPECT_EQ(menu.Edge(), EMenuBarEdge::kBottom);
  Drag(frame_.Window(), Centre(menu.GripRect()), POINT{600, 2});
  EXPECT_EQ(menu.Edge(), EMenuBarEdge::kTop);
  EXPECT_EQ(menu.Bounds().top, 0);
  EXPECT_EQ(Area(), before);
}

// The document windows keep their places in the client area: docking a bar at another edge
// moves them with its corner, and docking it back puts them where they were.
TEST_F(FrameDockingTest, DocumentWindowsMoveWithTheClientAreasCorner) {
  EXPECT_EQ(frame_.OpenDocumentFile(CString(Utf8ToUtf16(sample_))), EOpenResult::kOpened);
  host_.PumpUntilIdle();
  ASSERT_EQ(frame_.Client().GetCount(), 1u);
  const RECT before = frame_.Client().Child(0).rect;
  const RECT area = Area();
  Drag(frame_.Window(), Grip(frame_.MainToolBar()), POINT{4, (area.top + area.bottom) / 2});
  ASSERT_EQ(Place(frame_.MainToolBar()).side, EDockSide::kLeft);
  EXPECT_EQ(frame_.Client().Child(0).rect, (RECT{before.left + kToolBarHeight, before.top - kToolBarHeight,
                                                 before.right + kToolBarHeight, before.bottom - kToolBarHeight}));
  // Dropped on the menu bar it takes the row next to it again.
  Drag(frame_.Window(), Grip(frame_.MainToolBar()), POINT{600, kMenuBarHeight / 2});
  ASSERT_EQ(Place(frame_.MainToolBar()).side, EDockSide::kTop);
  EXPECT_EQ(Place(frame_.MainToolBar()).row, 0);
  EXPECT_EQ(Area(), area);
  EXPECT_EQ(frame_.Client().Child(0).rect, before);
}

TEST_F(FrameDockingTest, PlacesComeBackInTheNextFrameFromItsSettings) {
  SetRegistryRoot(dir_.path());
  POINT floatedAt{};
  {
    ViewerProfile profile;
    frame_.UseProfile(&profile, true);
    host_.PumpUntilIdle();
    const RECT before = Area();
    Drag(frame_.Window(), Grip(frame_.MainToolBar()), POINT{before.right - 3, (before.top + before.bottom) / 2});
    ASSERT_EQ(Place(frame_.MainToolBar()).side, EDockSide::kRight);
    Drag(frame_.Window(), Centre(frame_.MenuBar().GripRect()), POINT{300, before.bottom - 3});
    ASSERT_EQ(frame_.MenuBar().Edge(), EMenuBarEdge::kBottom);
    Drag(frame_.Window(), Grip(frame_.SearchBar()), POINT{300, 300});
    HWND floating = frame_.DockedBars().FloatingWindow(&frame_.SearchBar());
    ASSERT_NE(floating, nullptr);
    RECT r{};
    ASSERT_TRUE(GetWindowRect(floating, &r));
    floatedAt = POINT{r.left, r.top};
    PostMessage(frame_.Window(), WM_CLOSE, 0, 0);
    host_.PumpUntilIdle();
    ASSERT_FALSE(IsWindow(frame_.Window()));
    EXPECT_TRUE(test::TakeQuitMessage());
  }
  {
    ViewerProfile profile;
    // The skins' folder holds no tool-bar strips: the next frame takes the placeholder ones.
    test::ToolBarStripScope strips;
    CMainFrame next;
    ASSERT_TRUE(next.Create(RECT{0, 0, 1200, 720}));
    next.UseProfile(&profile, true);
    host_.PumpUntilIdle();
    EXPECT_EQ(next.DockedBars().Place(&next.MainToolBar()).side, EDockSide::kRight);
    EXPECT_EQ(next.Client().Area().right, 1200 - kToolBarHeight);
    EXPECT_EQ(next.MenuBar().Edge(), EMenuBarEdge::kBottom);
    EXPECT_EQ(next.DockedBars().Place(&next.SearchBar()).side, EDockSide::kFloating);
    HWND floating = next.DockedBars().FloatingWindow(&next.SearchBar());
    ASSERT_NE(floating, nullptr);
    EXPECT_TRUE(IsWindowVisible(floating));
    RECT r{};
    ASSERT_TRUE(GetWindowRect(floating, &r));
    EXPECT_EQ((POINT{r.left, r.top}), floatedAt);
    // It docks back to the row it came from, beside the superimposed display bar.
    DoubleClickAt(floating, Caption(floating));
    EXPECT_EQ(next.DockedBars().Place(&next.SearchBar()).side, EDockSide::kTop);
    EXPECT_EQ(next.DockedBars().Place(&next.SearchBar()).row, next.DockedBars().Place(&next.SuperimposedBar()).row);
    PostMessage(next.Window(), WM_CLOSE, 0, 0);
    host_.PumpUntilIdle();
    EXPECT_TRUE(test::TakeQuitMessage());
  }
  SetRegistryRoot("");
}

// Settings are outside input: places out of range keep the bar where it docks by default, and a
// floating place off every screen comes back on the screen.
TEST_F(FrameDockingTest, BrokenPlacesInTheSettingsKeepTheDefaultsOrComeOnScreen) {
  SetRegistryRoot(dir_.path());
  {
    ViewerProfile profile;
    profile.WriteProfileInt(u"ToolBar-126", u"Dock", 9);
    profile.WriteProfileInt(u"ToolBar-127", u"Dock", 2);
    profile.WriteProfileInt(u"ToolBar-127", u"Row", -4);
    profile.WriteProfileInt(u"ToolBar-581", u"Dock", 4);
    profile.WriteProfileInt(u"ToolBar-581", u"FloatX", -90000);
    profile.WriteProfileInt(u"ToolBar-581", u"FloatY", 70000);
    profile.WriteProfileInt(u"ToolBar-581", u"DockBackSide", 77);
    frame_.UseProfile(&profile, false);
    host_.PumpUntilIdle();
    EXPECT_EQ(Place(frame_.MainToolBar()).side, EDockSide::kTop);
    EXPECT_EQ(Place(frame_.MainToolBar()).row, 0);
    EXPECT_EQ(Place(frame_.SearchBar()).side, EDockSide::kTop);
    EXPECT_EQ(Place(frame_.SearchBar()).row, 1);
    ASSERT_EQ(Place(frame_.SuperimposedBar()).side, EDockSide::kFloating);
    HWND floating = frame_.DockedBars().FloatingWindow(&frame_.SuperimposedBar());
    ASSERT_NE(floating, nullptr);
    RECT r{};
    ASSERT_TRUE(GetWindowRect(floating, &r));
    EXPECT_TRUE(r.left >= 0 && r.top >= 0 && r.left < 1280 && r.top < 800) << r.left << "," << r.top;
    DoubleClickAt(floating, Caption(floating));
    EXPECT_EQ(Place(frame_.SuperimposedBar()).side, EDockSide::kTop);
    EXPECT_EQ(Place(frame_.SuperimposedBar()).row, 1);
  }
  SetRegistryRoot("");
}

}  // namespace
}  // namespace ost

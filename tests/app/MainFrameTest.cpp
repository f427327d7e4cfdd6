#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>

#include <cairo.h>

#include "app/views/CircularView.h"
#include "app/shell/DisplayOptions.h"
#include "app/shell/FrameDocuments.h"
#include "app/shell/FrameHelpers.h"
#include "app/shell/FrameMenus.h"
#include "foundation/lang/LangStrings.h"
#include "app/frame/FrameProfile.h"
#include "app/views/ListView.h"
#include "app/frame/MainFrame.h"
#include "app/commands/ViewCommands.h"
#include "app/views/ViewerGraphView.h"
#include "graph/overlays/NgGraph.h"
#include "model/params/SummationOpenCond.h"
#include "graph/overlays/NgWaveform.h"
#include "screens/ListRoot.h"
#include "ui/framework/FrameworkText.h"
#include "ui/framework/FontSizeType.h"
#include "model/document/DataDoc.h"
#include "model/document/DataDocLink.h"
#include "model/document/DocumentPorts.h"
#include "model/document/DocumentCommands.h"
#include "model/document/Groups.h"
#include "model/transfer/ListCopy.h"
#include "model/params/AppSettings.h"
#include "platform/Locale.h"
#include "platform/MessageBox.h"
#include "platform/Registry.h"
#include "platform/TextCodec.h"
#include "platform/gdi/Image.h"
#include "platform/gdi/PrintDialog.h"
#include "platform/gdi/Printer.h"
#include "platform/window/Clipboard.h"
#include "platform/window/HeadlessHost.h"
#include "platform/window/MessageQueue.h"
#include "platform/window/Painting.h"
#include "platform/window/VirtualKeys.h"
#include "screens/CircularRoot.h"
#include "screens/ColorOverview.h"
#include "screens/ColumnHeader.h"
#include "screens/ListScreen.h"
#include "screens/GraphRoot.h"
#include "ui/framework/Draw.h"
#include "settings/SettingFile.h"
#include "settings/SettingLayout.h"
#include "tests/app/ViewFixtures.h"
#include "tests/app/sample/SampleFile.h"
#include "tests/platform/gdi/GdiTestSupport.h"
#include "tests/support/CStringPrinter.h"
#include "tests/support/SettingsFileBuilder.h"
#include "tests/support/TempFolder.h"
#include "tests/support/screen/PinnedFonts.h"
#include "tests/support/screen/ToolBarStrips.h"
#include "ui/framework/PageController.h"
#include "ui/framework/ResourceCaches.h"
#include "tests/ui/skin/SkinFixture.h"

namespace ost {
namespace {

CString U(const std::string& s) { return CString(Utf8ToUtf16(s)); }

class MainFrameTest : public test::SampleFrameTest {
 protected:
  MainFrameTest() : SampleFrameTest("frame") {}
};

// The viewer's profile under the maker's key.
class ViewerProfile : public CWinAppProfile {
 public:
  ViewerProfile() : CWinAppProfile(u"Ostrevan") {
    SetRegistryKey(u"TARVESKO");
    SetProfileName(u"QUMBRAX+ STANDARD\\Ostrevan");
  }
};

TEST_F(MainFrameTest, OpenPathsOpenOnceAndReportWhatCannotOpen) {
  const std::string unknown = dir_.path() + "/notes.txt", broken = dir_.path() + "/broken.tsd";
  const std::string unknownOvd = dir_.path() + "/pair.OVD";
  std::ofstream(unknownOvd) << "pair";
  std::ofstream(unknown) << "text";
  std::ofstream(broken) << "not a recorder file";
  struct Case {
    std::string path;
    EOpenResult result;
    int error;
    size_t documents;
  };
  const Case cases[] = {
      {sample_, EOpenResult::kOpened, -1, 1},
      {dir_.path() + "/sub/../sample.tsd", EOpenResult::kAlreadyOpen, -1, 1},  // the same file
      {unknown, EOpenResult::kFailed, 3, 1},                                   // the default document refuses
      {broken, EOpenResult::kFailed, 3, 1},
      {dir_.path(), EOpenResult::kFailed, 3, 1},  // a folder
      {dir_.path() + "/missing.tsd", EOpenResult::kFailed, 3, 1},
      {unknownOvd, EOpenResult::kFailed, 3, 1},  // no superimposed display yet
  };
  mkdir((dir_.path() + "/sub").c_str(), 0700);
  for (const Case& c : cases) {
    EXPECT_EQ(frame_.OpenDocumentFile(U(c.path)), c.result) << c.path;
    EXPECT_EQ(frame_.LastPostedError(), c.error) << c.path;
    EXPECT_EQ(frame_.DocumentCount(), c.documents) << c.path;
  }
  ASSERT_EQ(frame_.RecentFiles().size(), 1u) << "an already open file adds no entry";
  const std::vector<CString> lines = frame_.DocumentLines(0);
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[0], u"Display File-Graph[sample.tsd]");
  EXPECT_EQ(lines[3], u"Channels: 12   Data: 3600");
  EXPECT_EQ(lines[4], u"First data: 2026/01/01 00:00:00 UTC");
  EXPECT_EQ(lines[5], u"Last data: 2026/01/01 00:59:59 UTC");
}

TEST_F(MainFrameTest, TheRecentListKeepsEightNewestFirst) {
  for (int i = 0; i < 10; ++i) {
    const std::string copy = dir_.path() + "/s" + std::to_string(i) + ".tsd";
    std::filesystem::copy_file(sample_, copy);
    ASSERT_EQ(frame_.OpenDocumentFile(U(copy), i != 9), EOpenResult::kOpened);
  }
  const std::string temporary = dir_.path() + "/~!~merged.tsd";
  std::filesystem::copy_file(sample_, temporary);
  ASSERT_EQ(frame_.OpenDocumentFile(U(temporary)), EOpenResult::kOpened);
  ASSERT_EQ(frame_.RecentFiles().size(), size_t(kRecentFileCount));
  EXPECT_EQ(frame_.RecentFiles().front(), U(dir_.path() + "/s8.tsd")) << "without the recent flag, no entry";
  EXPECT_EQ(frame_.RecentFiles().back(), U(dir_.path() + "/s1.tsd"));
}

// A timer that is not one of the frame's own gets the default answer, and the frame stays as it was.
TEST_F(MainFrameTest, AnotherTimerGetsTheDefaultAnswer) {
  ASSERT_EQ(frame_.OpenDocumentFile(U(sample_)), EOpenResult::kOpened);
  EXPECT_EQ(SendMessage(frame_.Window(), WM_TIMER, 0x7E57, 0), 0);
  EXPECT_EQ(frame_.ToolTip(), nullptr);
  EXPECT_EQ(frame_.Client().GetCount(), 1u);
}

TEST_F(MainFrameTest, MessagesOfOtherProcessesOpenAndCloseAndAreRefusedWhileClosing) {
  SOpenFileRecord record;
  record.path = U(sample_);
  EXPECT_EQ(DispatchViewerMessage(frame_, {kMsgOpenFileFromViewer, 0, 0, EncodeOpenFileRecord(record)}), 1);
  EXPECT_EQ(DispatchViewerMessage(frame_, {kMsgOpenFileFromViewer, 0, 0, EncodeOpenFileRecord(record)}), 1);
  EXPECT_EQ(frame_.DocumentCount(), 1u) << "a file already open opens nothing";
  EXPECT_FALSE(GetDataDocApplication().HasCloseRequest());
  EXPECT_EQ(DispatchViewerMessage(frame_, {kMsgCloseViewer, 0, 0, {}}), 1);
  EXPECT_TRUE(frame_.IsClosing());
  EXPECT_TRUE(GetDataDocApplication().HasCloseRequest()) << "save questions offer Yes and No only";
  EXPECT_EQ(DispatchViewerMessage(frame_, {kMsgOpenFileFromViewer, 0, 0, EncodeOpenFileRecord(record)}), 0);
  host_.PumpUntilIdle();
  EXPECT_FALSE(IsWindow(frame_.Window()));
  // The frame ended the thread's loop; take its quit message back for the tests after this one.
  EXPECT_TRUE(test::TakeQuitMessage());
}

TEST_F(MainFrameTest, AParentsNumberAndHostGoToTheFirstDocumentOnly) {
  const std::string second = dir_.path() + "/second.tsd", third = dir_.path() + "/third.tsd";
  std::filesystem::copy_file(sample_, second);
  std::filesystem::copy_file(sample_, third);
  SOpenFileRecord record;
  record.documentNumber = 0x51;
  record.hostName = u"plant-7";
  record.path = U(sample_);
  EXPECT_EQ(DispatchViewerMessage(frame_, {kMsgOpenFileFromParent, 0, 0, EncodeOpenFileRecord(record)}), 1);
  ASSERT_EQ(frame_.OpenDocumentFile(U(second)), EOpenResult::kOpened);
  ASSERT_EQ(frame_.DocumentCount(), 2u);
  EXPECT_EQ(frame_.DocumentNumber(0), 0x51u);
  EXPECT_EQ(frame_.DocumentHostName(0), u"plant-7");
  EXPECT_EQ(frame_.DocumentNumber(1), 0u);
  EXPECT_EQ(frame_.DocumentHostName(1), u"");

  // A record with an empty host clears the one held.
  frame_.SetPendingDocument(0, u"held");
  record.documentNumber = 0x52;
  record.hostName = u"";
  record.path = U(third);
  EXPECT_EQ(DispatchViewerMessage(frame_, {kMsgOpenFileFromParent, 0, 0, EncodeOpenFileRecord(record)}), 1);
  EXPECT_EQ(frame_.DocumentHostName(2), u"");
  EXPECT_EQ(frame_.DocumentNumber(2), 0x52u);
  EXPECT_EQ(frame_.ActiveDocument(), 2);
  EXPECT_EQ(frame_.PendingDocumentNumber(), 0u);
}

TEST_F(MainFrameTest, TheParentHearsOfANumberOnlyWhenNoDocumentKeepsIt) {
  std::vector<std::pair<uint32_t, uint32_t>> sent;
  frame_.SetParentSender([&](uint32_t m, uint64_t, uint32_t l) { sent.push_back({m, l}); });
  const std::string copy = dir_.path() + "/copy.tsd", broken = dir_.path() + "/broken.tsd";
  std::filesystem::copy_file(sample_, copy);
  std::ofstream(broken) << "no recorder file";
  frame_.SetPendingDocument(7, u"");
  ASSERT_EQ(frame_.OpenDocumentFile(U(sample_)), EOpenResult::kOpened);
  frame_.SetPendingDocument(7, u"");
  ASSERT_EQ(frame_.OpenDocumentFile(U(copy)), EOpenResult::kOpened);
  frame_.SetPendingDocument(9, u"");
  EXPECT_EQ(frame_.OpenDocumentFile(U(broken)), EOpenResult::kFailed);
  ASSERT_EQ(sent.size(), 1u) << "a failed open of a numbered file";
  EXPECT_EQ(sent[0], (std::pair<uint32_t, uint32_t>{kMsgDocumentClosedToParent, 9}));
  frame_.CloseDocument(0);
  EXPECT_EQ(sent.size(), 1u) << "the other document keeps number 7";
  frame_.CloseDocument(0);
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[1].second, 7u);
  EXPECT_EQ(frame_.DocumentCount(), 0u);
}

TEST_F(MainFrameTest, ALinkFileOpensTheDataFileBesideItAndNothingElse) {
  struct Case {
    std::u16string stored;
    EOpenResult result;
    size_t documents;
  };
  const Case cases[] = {
      {u"../sample.tsd", EOpenResult::kFailed, 0},
      {u"sub/sample.tsd", EOpenResult::kFailed, 0},
      {u"..", EOpenResult::kFailed, 0},
      {u"", EOpenResult::kFailed, 0},
      {u"missing.tsd", EOpenResult::kFailed, 0},
      {u"sample.tsd", EOpenResult::kOpened, 1},
  };
  mkdir((dir_.path() + "/sub").c_str(), 0700);
  std::filesystem::copy_file(sample_, dir_.path() + "/sub/sample.tsd");
  int n = 0;
  for (const Case& c : cases) {
    CSettingFile link;
    link.SetLinkHeader({0, 0, c.stored});
    const std::string path = dir_.path() + "/sub/link" + std::to_string(n++) + ".LKT";
    ASSERT_EQ(link.Save(kSettingKindLinkDisplay, U(path)), 1);
    // The link file lies in sub/, so "../sample.tsd" would be the sample beside sub/.
    EXPECT_EQ(frame_.OpenDocumentFile(U(path)), c.result) << Utf16ToUtf8(c.stored);
    EXPECT_EQ(frame_.DocumentCount(), c.documents) << Utf16ToUtf8(c.stored);
  }
  const std::string broken = dir_.path() + "/broken.lkt";
  std::ofstream(broken) << "no settings";
  EXPECT_EQ(frame_.OpenDocumentFile(U(broken)), EOpenResult::kFailed);
  EXPECT_EQ(frame_.LastPostedError(), 3);
}

int cancels = 0;
bool obeys = false;
HWND owner = nullptr;
// A modal window that counts its cancels and goes on the first one only when it obeys.
LRESULT Modal(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_COMMAND && w == WPARAM(IDCANCEL)) {
    ++cancels;
    if (obeys) {
      EnableWindow(owner, true);
      DestroyWindow(h);
    }
    return 0;
  }
  return DefWindowProc(h, m, w, l);
}

HWND ShowModal(HWND frame) {
  WNDCLASS cls;
  cls.lpfnWndProc = Modal;
  cls.lpszClassName = u"MainFrameTestModal";
  WNDCLASS existing;
  if (!GetClassInfo(cls.lpszClassName, existing)) RegisterClass(cls);
  HWND modal =
      CreateWindowEx(0, cls.lpszClassName, u"modal", WS_POPUP | WS_VISIBLE, 50, 50, 200, 100, frame, 0, nullptr);
  SetActiveWindow(modal);
  EnableWindow(frame, false);
  owner = frame;
  return modal;
}

TEST_F(MainFrameTest, ACloseCancelsTheModalWindowAndGivesUpOnOneThatStays) {
  SetRegistryRoot(dir_.path());
  ViewerProfile profile;
  frame_.UseProfile(&profile, true);
  ASSERT_EQ(frame_.OpenDocumentFile(U(sample_)), EOpenResult::kOpened);

  cancels = 0;
  obeys = false;
  HWND modal = ShowModal(frame_.Window());
  PostMessage(frame_.Window(), WM_CLOSE, 0, 0);
  host_.PumpUntilIdle();
  EXPECT_TRUE(IsWindow(frame_.Window())) << "the close stops after its retries";
  EXPECT_FALSE(frame_.IsClosing());
  EXPECT_EQ(cancels, kMaxCloseRetries + 1);
  EXPECT_TRUE(profile.GetProfileString(kPlacementSection, u"ShowCommand").IsEmpty()) << "nothing saved";

  obeys = true;
  PostMessage(frame_.Window(), WM_CLOSE, 0, 0);
  host_.PumpUntilIdle();
  EXPECT_FALSE(IsWindow(modal));
  EXPECT_FALSE(IsWindow(frame_.Window()));
  EXPECT_EQ(profile.GetProfileString(kRecentFileSection, u"File1"), ResolvePath(U(sample_)));
  EXPECT_FALSE(profile.GetProfileString(kPlacementSection, u"RectNormalPosition").IsEmpty());
  EXPECT_TRUE(test::TakeQuitMessage());
  SetRegistryRoot("");
}

TEST_F(MainFrameTest, APrintConvertViewerWritesNoProfile) {
  SetRegistryRoot(dir_.path());
  ViewerProfile profile;
  frame_.UseProfile(&profile, false);
  ASSERT_EQ(frame_.OpenDocumentFile(U(sample_)), EOpenResult::kOpened);
  PostMessage(frame_.Window(), WM_CLOSE, 0, 0);
  host_.PumpUntilIdle();
  EXPECT_FALSE(IsWindow(frame_.Window()));
  EXPECT_TRUE(profile.GetProfileString(kRecentFileSection, u"File1").IsEmpty());
  EXPECT_TRUE(profile.GetProfileString(kPlacementSection, u"Length").IsEmpty());
  EXPECT_TRUE(test::TakeQuitMessage());
  SetRegistryRoot("");
}

// The frame's look in a golden image reviewed once: light in English (four status panes) and
// dark in Japanese (five).
TEST_F(MainFrameTest, TheFrameWithTheSampleMatchesItsGoldenImages) {
  ASSERT_EQ(frame_.OpenDocumentFile(U(sample_)), EOpenResult::kOpened);
  struct Look {
    const char* name;
    int style;
    LCID locale;
  };
  const Look looks[] = {{"frame_with_sample", kGuiStyleLight, 0x0409}, {"frame_dark_japanese", kGuiStyleDark, 0x0411}};
  const LCID before = GetThreadLocale();
  for (const Look& look : looks) {
    SetGuiStyle(look.style);
    SetThreadLocale(look.locale);
    frame_.SetStatusIndicators(LANGIDFROMLCID(look.locale));
    frame_.OnIdle();
    InvalidateRect(frame_.Window(), nullptr, true);
    host_.PumpUntilIdle();
    ASSERT_NO_FATAL_FAILURE(ExpectFrameGolden(look.name));
  }
  SetGuiStyle(kGuiStyleLight);
  SetThreadLocale(before);
}

POINT Center(const RECT& r) { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

// The menus follow the active document: 126 without one, 141 with a display document. Opening a
// popup asks each item's state: the document's table, the frame's bars and style, and commands
// no part carries out yet greyed. The open menu shows in the capture (a golden reviewed once).
TEST_F(MainFrameTest, MenusFollowTheDocumentAndTakeTheirStatesWhenTheyOpen) {
  EXPECT_EQ(frame_.CurrentMenuId(), kMenuMainFrame);
  ASSERT_EQ(frame_.OpenDocumentFile(U(sample_)), EOpenResult::kOpened);
  EXPECT_EQ(frame_.CurrentMenuId(), kMenuDisplayDocument);
  host_.PumpUntilIdle();
  CMenuBar& bar = frame_.MenuBar();
  ASSERT_EQ(bar.TitleRects().size(), 6u) << "File, Edit, View, Graph, Window, Help";
  host_.Click(Center(bar.TitleRects()[1]));  // Edit
  host_.PumpUntilIdle();
  ASSERT_EQ(bar.OpenIndex(), 1);
  const CMenu& menu = *bar.GetMenu();
  struct Expect {
    UINT id;
    bool enabled;
  };
  // No cursor is set: Append Mark needs cursor A, Delete Mark and Erase Cursor both.
  for (const Expect& e :
       {Expect{30131, false}, Expect{30132, false}, Expect{30102, false}, Expect{30101, true}, Expect{30133, true}})
    EXPECT_EQ(menu.FindCommand(e.id)->enabled, e.enabled) << e.id;
  host_.Click(Center(bar.TitleRects()[0]));  // from Edit to File
  host_.PumpUntilIdle();
  ASSERT_EQ(bar.OpenIndex(), 0);
  for (const Expect& e : {Expect{57603, true}, Expect{30023, true}, Expect{30024, true}, Expect{57601, false},
                          Expect{57616, true}, Expect{57665, true}, Expect{30571, true}})
    EXPECT_EQ(menu.FindCommand(e.id)->enabled, e.enabled) << e.id;
  EXPECT_EQ(menu.FindCommand(57616)->text, CString(u"&1 ") + ResolvePath(U(sample_))) << "the recent file";
  // A '&' in a recent path shows as itself.
  host_.Click(Center(bar.TitleRects()[0]));  // closes File
  const std::string ampersand = dir_.path() + "/r&d.tsd";
  std::filesystem::copy_file(sample_, ampersand);
  ASSERT_EQ(frame_.OpenDocumentFile(U(ampersand)), EOpenResult::kOpened);
  host_.PumpUntilIdle();
  host_.Click(Center(bar.TitleRects()[0]));
  host_.PumpUntilIdle();
  ASSERT_EQ(bar.OpenIndex(), 0);
  EXPECT_EQ(MenuTextShown(menu.FindCommand(57616)->text), CString(u"1 ") + ResolvePath(U(ampersand)));
  EXPECT_EQ(MenuTextShown(menu.FindCommand(57617)->text), CString(u"2 ") + ResolvePath(U(sample_)));
  frame_.CloseDocument(1);
  frame_.BringDocumentNumberToFront(0);
  host_.Click(Center(bar.TitleRects()[2]));  // View, from an open File
  host_.PumpUntilIdle();
  ASSERT_EQ(bar.OpenIndex(), 2);
  EXPECT_TRUE(menu.FindCommand(kCmdViewToolBar)->checked);
  EXPECT_TRUE(menu.FindCommand(kCmdViewStatusBar)->checked);
  EXPECT_TRUE(menu.FindCommand(kCmdStyleLight)->checked);
  EXPECT_TRUE(menu.FindCommand(30472)->enabled);
  EXPECT_TRUE(menu.FindCommand(30472)->checked) << "the date format in force";
  EXPECT_TRUE(menu.FindCommand(30403)->enabled);
  // Over "Style" its sub-popup opens beside.
  const SMenuItem& view = bar.GetMenu()->Popups()[2];
  size_t style = 0;
  while (style < view.items.size() && view.items[style].text != u"St&yle") ++style;
  ASSERT_LT(style, bar.ItemRects().size());
  host_.MoveMouse(Center(bar.ItemRects()[style]));
  host_.PumpUntilIdle();
  ASSERT_NO_FATAL_FAILURE(ExpectFrameGolden("frame_menu_open"));
  // Choosing Dark from the sub-popup runs the command.
  const RECT popup = bar.PopupRect();
  host_.Click(POINT{popup.right + 30, bar.ItemRects()[style].top + 10 + kMenuItemHeight});
  host_.PumpUntilIdle();
  EXPECT_FALSE(bar.IsOpen());
  EXPECT_EQ(GetGuiStyle(), kGuiStyleDark);
  SetGuiStyle(kGuiStyleLight);
  // Closing the document brings menu 126 back.
  frame_.CloseDocument(0);
  EXPECT_EQ(frame_.CurrentMenuId(), kMenuMainFrame);
}

// Accelerators of the active menu post their commands; the tool bar takes its states at idle.
TEST_F(MainFrameTest, AcceleratorsAndToolBarButtonsReachTheDocument) {
  ASSERT_EQ(frame_.OpenDocumentFile(U(sample_)), EOpenResult::kOpened);
  host_.PumpUntilIdle();
  const CToolBar& tools = frame_.MainToolBar();
  frame_.OnIdle();
  EXPECT_FALSE(tools.GetButton(size_t(tools.CommandToIndex(30131))).enabled) << "Append Mark without cursor";
  EXPECT_TRUE(tools.GetButton(size_t(tools.CommandToIndex(30403))).enabled);
  CGDataDoc* data = FirstDataDoc();
  const bool alarm = data->GetDisplayParams().GetShowAlarm();
  // Select All (Ctrl+A) sets both cursors over the data; then Append Mark's button is still off
  // (a range) and Delete Mark's on.
  SetFocus(frame_.Window());
  host_.PressKeys({VK_CONTROL, 'A'});
  host_.PumpUntilIdle();
  EXPECT_EQ(data->GetDisplayParams().GetCursorParam().GetCursorA(), 0);
  frame_.OnIdle();
  EXPECT_FALSE(tools.GetButton(size_t(tools.CommandToIndex(30131))).enabled);
  EXPECT_TRUE(tools.GetButton(size_t(tools.CommandToIndex(30132))).enabled);
  // The Alarm button toggles the document's alarm display.
  host_.Click(Center(tools.GetButton(size_t(tools.CommandToIndex(30403))).rect));
  host_.PumpUntilIdle();
  EXPECT_NE(data->GetDisplayParams().GetShowAlarm(), alarm);
  // The tool bar command hides the bar; the profile keeps that.
  EXPECT_TRUE(frame_.OnCommand(kCmdViewToolBar));
  EXPECT_FALSE(tools.IsVisible());
  EXPECT_FALSE(frame_.OnCommand(57601)) << "no handler yet: nothing runs";
}

// With a display document active its table answers its commands, by the cursors; commands of
// the views and of later parts of the frame have no handler yet and are greyed.
TEST_F(MainFrameTest, TheDisplayDocumentAnswersItsCommandsByItsCursors) {
  ASSERT_EQ(frame_.OpenDocumentFile(U(sample_)), EOpenResult::kOpened);
  SCursorParam& cursors = FirstDataDoc()->GetDisplayParams().GetCursorParam();
  struct Case {
    int64_t a, b;
    UINT id;
    bool enabled;
  };
  const Case cases[] = {
      {-1, -1, 30131, false}, {-1, -1, 30132, false}, {-1, -1, 30102, false}, {5, 5, 30131, true},
      {5, 5, 30132, true},    {5, 9, 30131, false},   {5, 9, 30132, true},    {5, 9, 30102, true},
      {-1, -1, 30033, true},  {-1, -1, 30101, true},  {-1, -1, 30023, true},  {-1, -1, 30024, true},
      {-1, -1, 57603, true},  {-1, -1, 30571, true},  {-1, -1, 30422, false},  // the language popup: later
      {-1, -1, 57634, true},                                                   // the graph copies its image
      {-1, -1, 30141, false}, {-1, -1, 30405, true},
  };
  for (const Case& c : cases) {
    cursors.SetCursorA(c.a);
    cursors.SetCursorB(c.b);
    CCmdUI ui(c.id);
    frame_.UpdateCommand(ui);
    EXPECT_EQ(ui.IsEnabled(), c.enabled) << c.id << " with cursors " << c.a << ", " << c.b;
  }
  // The documents' progress texts go to the message pane.
  GetDataDocApplication().SetStatusText(u"Reading 2/3");
  EXPECT_EQ(frame_.StatusBar().GetPaneText(0), u"Reading 2/3");
  frame_.SetStatusPaneText(9, u"none", true);
  EXPECT_EQ(frame_.StatusBar().GetCount(), size_t(LANGIDFROMLCID(GetThreadLocale()) == 0x0409 ? 4 : 5));
  // Without a document menu 126's items keep to the frame.
  frame_.CloseDocument(0);
  CCmdUI mark(30131);
  frame_.UpdateCommand(mark);
  EXPECT_FALSE(mark.IsEnabled());
}

// Alt with a popup's mnemonic opens it from the keyboard; the arrows walk it, Return chooses and
// Escape closes.
TEST_F(MainFrameTest, TheMenusWorkFromTheKeyboard) {
  SetFocus(frame_.Window());
  host_.PressKeys({VK_MENU, 'V'});
  host_.PumpUntilIdle();
  CMenuBar& bar = frame_.MenuBar();
  ASSERT_EQ(bar.OpenIndex(), 1) << "menu 126: File, View, Help";
  host_.PressKey(VK_ESCAPE);
  host_.PumpUntilIdle();
  EXPECT_FALSE(bar.IsOpen());
  // View's first item is the Style popup: Right opens it on Light, Down goes to Dark.
  host_.PressKeys({VK_MENU, 'V'});
  host_.PressKey(VK_RIGHT);
  host_.PressKey(VK_DOWN);
  host_.PressKey(VK_RETURN);
  host_.PumpUntilIdle();
  EXPECT_FALSE(bar.IsOpen());
  EXPECT_EQ(GetGuiStyle(), kGuiStyleDark);
  SetGuiStyle(kGuiStyleLight);
  // Ctrl+F6 and Ctrl+Tab bring the next child frame up.
  const std::string copy = dir_.path() + "/second.tsd";
  std::filesystem::copy_file(sample_, copy);
  ASSERT_EQ(frame_.OpenDocumentFile(U(sample_)), EOpenResult::kOpened);
  ASSERT_EQ(frame_.OpenDocumentFile(U(copy)), EOpenResult::kOpened);
  EXPECT_EQ(frame_.ActiveDocument(), 1);
  host_.PressKeys({VK_CONTROL, VK_F6});
  host_.PumpUntilIdle();
  EXPECT_EQ(frame_.ActiveDocument(), 0);
  host_.PressKeys({VK_CONTROL, VK_TAB});
  host_.PumpUntilIdle();
  EXPECT_EQ(frame_.ActiveDocument(), 1);
}

// The application's own commands come in from outside the frame: a language list in place of
// "Language(&Q)", an Open command; a document's command of the same id still goes first.
TEST_F(MainFrameTest, TheApplicationAddsItsCommandsAndMenuItems) {
  std::vector<UINT> ran;
  EXPECT_TRUE(frame_.ReplaceMenuItem(
      kCmdLanguage, MenuPopup(u"Language(&Q)", {MenuCommand(40001, u"English"), MenuCommand(40002, u"Japanese")})));
  EXPECT_FALSE(frame_.ReplaceMenuItem(kCmdLanguage, MenuCommand(1, u"again"))) << "the item is a popup now";
  for (UINT id : {40001u, 40002u})
    frame_.AddCommandHandler(
        id, [&](UINT c) { ran.push_back(c); }, [](CCmdUI& ui) { ui.SetCheck(ui.m_nID == 40001); });
  frame_.AddCommandHandler(kCmdFileOpen, [&](UINT c) { ran.push_back(c); });
  frame_.AddCommandHandler(30101, [&](UINT c) { ran.push_back(c); });
  CCmdUI english(40001), open(kCmdFileOpen);
  frame_.UpdateCommand(english);
  frame_.UpdateCommand(open);
  EXPECT_TRUE(english.IsEnabled());
  EXPECT_TRUE(english.IsChecked());
  EXPECT_TRUE(open.IsEnabled());
  EXPECT_TRUE(frame_.OnCommand(40002));
  EXPECT_TRUE(frame_.OnCommand(kCmdFileOpen));
  ASSERT_EQ(frame_.OpenDocumentFile(U(sample_)), EOpenResult::kOpened);
  EXPECT_TRUE(frame_.OnCommand(30101)) << "Select All is the document's";
  EXPECT_EQ(ran, (std::vector<UINT>{40002, kCmdFileOpen}));
  frame_.AddCommandHandler(kCmdFileOpen, nullptr);
  EXPECT_FALSE(frame_.OnCommand(kCmdFileOpen)) << "removed";
}

// A document a parent program delivered (with a host name) cannot save its settings.
TEST_F(MainFrameTest, ADocumentWithAHostNameNeverEnablesSave) {
  frame_.SetPendingDocument(5, u"plant");
  ASSERT_EQ(frame_.OpenDocumentFile(U(sample_)), EOpenResult::kOpened);
  CCmdUI save(57603);
  frame_.UpdateCommand(save);
  EXPECT_FALSE(save.IsEnabled());
  const std::string copy = dir_.path() + "/copy.tsd";
  std::filesystem::copy_file(sample_, copy);
  ASSERT_EQ(frame_.OpenDocumentFile(U(copy)), EOpenResult::kOpened);
  CCmdUI again(57603);
  frame_.UpdateCommand(again);
  EXPECT_TRUE(again.IsEnabled());
}

// The number a parent knows a file by: an open document's, else the parent's answer to 1054
// (frame handle, then the path), never for a path that is too long or no file.
TEST_F(MainFrameTest, NumbersComeFromOpenDocumentsOrFromTheParent) {
  std::vector<std::vector<uint8_t>> asked;
  int32_t reply = 0x77;
  bool answers = true;
  frame_.SetParentRequester([&](uint32_t message, std::vector<uint8_t> bytes, int32_t& answer) {
    EXPECT_EQ(message, uint32_t(kMsgAskDocumentNumber));
    asked.push_back(std::move(bytes));
    answer = reply;
    return answers;
  });
  frame_.SetPendingDocument(0x31, u"");
  ASSERT_EQ(frame_.OpenDocumentFile(U(sample_)), EOpenResult::kOpened);
  const CString path = ResolvePath(U(sample_));
  EXPECT_EQ(frame_.ActivateOrForwardFile(path.c_str(), nullptr), 0x31);
  EXPECT_TRUE(asked.empty());
  const std::string other = dir_.path() + "/other.tsd";
  std::filesystem::copy_file(sample_, other);
  EXPECT_EQ(frame_.ActivateOrForwardFile(U(other).c_str(), nullptr), 0x77);
  ASSERT_EQ(asked.size(), 1u);
  ASSERT_EQ(asked[0].size(), 528u);
  EXPECT_EQ(DecodePathRecord(std::span<const uint8_t>(asked[0]).subspan(8)).value(), U(other));
  answers = false;
  EXPECT_EQ(frame_.ActivateOrForwardFile(U(other).c_str(), nullptr), 0) << "no answer in time";
  EXPECT_EQ(frame_.ActivateOrForwardFile(U(dir_.path() + "/none.tsd").c_str(), nullptr), 0);
  EXPECT_EQ(frame_.ActivateOrForwardFile(U(dir_.path()).c_str(), nullptr), 0) << "a folder";
  EXPECT_EQ(frame_.ActivateOrForwardFile(u"", nullptr), 0);
  EXPECT_EQ(asked.size(), 2u);
  // 0x444: a document without a number asks for its files; one with a number does not.
  answers = true;
  reply = 0x78;
  ASSERT_EQ(frame_.OpenDocumentFile(U(other)), EOpenResult::kOpened);
  EXPECT_EQ(DispatchViewerMessage(frame_, {kMsgParentRequest, 0, 0, {}}), 1);
  ASSERT_EQ(asked.size(), 3u);
  EXPECT_EQ(DecodePathRecord(std::span<const uint8_t>(asked[2]).subspan(8)).value(), U(other));
  EXPECT_EQ(frame_.DocumentNumber(0), 0x31u);
  // While closing, every copy-data record answers 0; so it does while copy data is refused.
  frame_.SetCopyDataAccepted(false);
  SOpenFileRecord record;
  record.path = U(other);
  EXPECT_EQ(DispatchViewerMessage(frame_, {kMsgOpenFileFromViewer, 0, 0, EncodeOpenFileRecord(record)}), 0);
  frame_.SetCopyDataAccepted(true);
  EXPECT_EQ(DispatchViewerMessage(frame_, {kMsgOpenFileFromViewer, 0, 0, EncodeOpenFileRecord(record)}), 1);
}

// The main bar in its order: "YGrid" and "XGrid" stand at 27 and 28 in place of their commands,
// a separator at 29; the drop-down bars are loaded but hidden.
TEST_F(MainFrameTest, TheMainBarHoldsTheGridDropDownsAt27And28) {
  const CToolBar& bar = frame_.MainToolBar();
  ASSERT_EQ(bar.GetCount(), 55u);
  EXPECT_EQ(bar.GetButton(27).dropDownText, u"YGrid");
  EXPECT_EQ(bar.GetButton(28).dropDownText, u"XGrid");
  EXPECT_EQ(bar.GetButton(29).id, ID_SEPARATOR);
  EXPECT_EQ(bar.GetButton(0).id, 57601u);
  EXPECT_EQ(bar.GetButton(54).id, 57664u);
  EXPECT_EQ(frame_.SearchBar().GetCount(), 9u);
  EXPECT_EQ(frame_.StatusBar().GetCount(), size_t(LANGIDFROMLCID(GetThreadLocale()) == 0x0409 ? 4 : 5));
}

// The grid drop-down buttons, while enabled, open their bars under themselves; a second click,
// or one elsewhere, closes them. Their items wait for the graph views, greyed.
TEST_F(MainFrameTest, GridDropDownsOpenAndCloseTheirBars) {
  host_.PumpUntilIdle();
  const CToolBar& bar = frame_.MainToolBar();
  const POINT yGrid = Center(bar.GetButton(27).rect), xGrid = Center(bar.GetButton(28).rect);
  host_.Click(yGrid);
  host_.PumpUntilIdle();
  ASSERT_EQ(frame_.OpenDropDown(), 128);
  const CToolBar& drop = *frame_.DropDownBar();
  ASSERT_EQ(drop.GetCount(), 5u);
  EXPECT_EQ(drop.GetButton(0).id, 30311u);
  EXPECT_FALSE(drop.GetButton(0).enabled);
  EXPECT_GE(drop.GetButton(0).rect.top, bar.GetButton(27).rect.bottom) << "under its button";
  host_.Click(yGrid);
  host_.PumpUntilIdle();
  EXPECT_EQ(frame_.OpenDropDown(), 0);
  host_.Click(xGrid);
  host_.PumpUntilIdle();
  EXPECT_EQ(frame_.OpenDropDown(), 129);
  host_.Click(yGrid);  // from one to the other
  host_.PumpUntilIdle();
  EXPECT_EQ(frame_.OpenDropDown(), 128);
  host_.Click(POINT{600, 400});
  host_.PumpUntilIdle();
  EXPECT_EQ(frame_.OpenDropDown(), 0);
}

// The profile: a minimised placement comes back normal; the bars' state is written at the
// close, and read at the next start; in print/convert mode nothing is written.
TEST_F(MainFrameTest, BarsAndPlacementGoThroughTheProfile) {
  SetRegistryRoot(dir_.path());
  {
    ViewerProfile profile;
    profile.WriteProfileString(kPlacementSection, u"ShowCommand", u"2");
    profile.WriteProfileString(kPlacementSection, u"RectNormalPosition", u"10,20,810,620");
    frame_.UseProfile(&profile, true);
    EXPECT_FALSE(IsIconic(frame_.Window()));
    WINDOWPLACEMENT placement;
    ASSERT_TRUE(GetWindowPlacement(frame_.Window(), &placement));
    EXPECT_EQ(placement.showCmd, uint32_t(SW_SHOWNORMAL));
    EXPECT_EQ(placement.rcNormalPosition.right, 810);
    ASSERT_TRUE(frame_.OnCommand(kCmdViewSearchBar));
    ASSERT_TRUE(frame_.OnCommand(kCmdViewStatusBar));
    PostMessage(frame_.Window(), WM_CLOSE, 0, 0);
    host_.PumpUntilIdle();
    ASSERT_FALSE(IsWindow(frame_.Window()));
    EXPECT_EQ(profile.GetProfileInt(u"ToolBar-127", u"Visible", 9), 0u);
    EXPECT_EQ(profile.GetProfileInt(u"ToolBar-126", u"Visible", 9), 1u);
    EXPECT_EQ(profile.GetProfileInt(u"StatusBar", u"Visible", 9), 0u);
    EXPECT_TRUE(test::TakeQuitMessage());
  }
  for (const bool writeBack : {false, true}) {
    ViewerProfile profile;
    CMainFrame next;
    ASSERT_TRUE(next.Create(RECT{0, 0, 800, 600}));
    next.UseProfile(&profile, writeBack);
    EXPECT_FALSE(next.SearchBar().IsVisible());
    EXPECT_FALSE(next.IsStatusBarVisible());
    ASSERT_TRUE(next.OnCommand(kCmdViewSearchBar));
    PostMessage(next.Window(), WM_CLOSE, 0, 0);
    host_.PumpUntilIdle();
    EXPECT_EQ(profile.GetProfileInt(u"ToolBar-127", u"Visible", 9), writeBack ? 1u : 0u) << writeBack;
    EXPECT_TRUE(test::TakeQuitMessage());
  }
  SetRegistryRoot("");
}

// The integration open conditions the open dialog confirms are in the profile at once, and the
// next viewer reads them at its start, so its open dialog shows them; a cancelled dialog and a
// print/convert viewer write none.
TEST_F(MainFrameTest, IntegrationOpenConditionsReachTheNextViewer) {
  struct ConditionsDialog : IIntegrationOpenDialog {
    int DoModal() override {
      if (answer == IDOK) {
        CSummationOpenCondManager& c = GetSummationOpenCondManager();
        c.SetFolder(folder);
        c.SetDataFilePath(u"/data/plant/groups.tsd");
        c.SetTimeRangeFlag(1);
        c.SetTimes(1700000000, 1700086399);
      }
      return answer;
    }
    CString GetConditionText() const override { return GetSummationOpenCondManager().GetText(); }
    int answer = IDOK;
    const char16_t* folder = u"";
  } dialog;
  CSummationOpenCondManager& conditions = GetSummationOpenCondManager();
  const CSummationOpenCondManager before = conditions;
  const auto forget = [&conditions] {
    conditions.SetFolder(u"");
    conditions.SetDataFilePath(u"");
    conditions.SetTimeRangeFlag(0);
    conditions.SetTimes(0, 0);
  };
  SetRegistryRoot(dir_.path());
  SetIntegrationOpenDialog(&dialog);
  struct Step {
    bool writeBack;
    int answer;
    const char16_t* folder;
    const char16_t* kept;  // the folder the next viewer starts with
  } steps[] = {{true, IDOK, u"/data/plant", u"/data/plant"},
               {true, IDCANCEL, u"/data/other", u"/data/plant"},
               {false, IDOK, u"/data/print", u"/data/plant"},
               {true, IDOK, u"/data/line2", u"/data/line2"}};
  for (const Step& s : steps) {
    SCOPED_TRACE(Utf16ToUtf8(s.folder));
    {
      ViewerProfile profile;
      CMainFrame viewer;
      ASSERT_TRUE(viewer.Create(RECT{0, 0, 800, 600}));
      viewer.UseProfile(&profile, s.writeBack);
      dialog.answer = s.answer;
      dialog.folder = s.folder;
      ASSERT_TRUE(viewer.OnCommand(kCmdIntegrationDataOpen));
      EXPECT_EQ(ViewerProfile().GetProfileString(u"Summation Open Condition Setting", u"Folder"), s.kept)
          << "written when confirmed, before the viewer closes";
      PostMessage(viewer.Window(), WM_CLOSE, 0, 0);
      host_.PumpUntilIdle();
      EXPECT_TRUE(test::TakeQuitMessage());
    }
    forget();
    ViewerProfile profile;
    CMainFrame next;
    ASSERT_TRUE(next.Create(RECT{0, 0, 800, 600}));
    next.UseProfile(&profile, false);
    EXPECT_EQ(conditions.GetFolder(), s.kept);
    EXPECT_EQ(conditions.GetDataFilePath(), u"/data/plant/groups.tsd");
    EXPECT_EQ(conditions.GetTimeRangeFlag(), 1);
    int64_t start = 0, end = 0;
    conditions.GetTimes(start, end);
    EXPECT_EQ(start, 1700000000);
    EXPECT_EQ(end, 1700086399);
    PostMessage(next.Window(), WM_CLOSE, 0, 0);
    host_.PumpUntilIdle();
    EXPECT_TRUE(test::TakeQuitMessage());
  }
  SetIntegrationOpenDialog(nullptr);
  conditions = before;
  SetRegistryRoot("");
}

// Files dropped on the frame open as from the menu; one that cannot open posts its box.
TEST_F(MainFrameTest, TheLinkCommandsOpenThroughTheFrame) {
  ASSERT_EQ(frame_.OpenDocumentFile(U(sample_)), EOpenResult::kOpened);
  CGDataDoc* first = FirstDataDoc();
  EXPECT_EQ(GetLinkShell().OpenDocumentFile(U(sample_).c_str()), first) << "already open: that one";
  EXPECT_EQ(GetLinkShell().OpenDocumentFile(U(dir_.path() + "/missing.tsd").c_str()), nullptr);
  const std::string copy = dir_.path() + "/linked.tsd";
  std::filesystem::copy_file(sample_, copy);
  CGDataDoc* opened = GetLinkShell().OpenDocumentFile(U(copy).c_str());
  ASSERT_NE(opened, nullptr);
  EXPECT_NE(opened, first);
  GetLinkShell().BringDocumentToFront(ResolvePath(U(sample_)).c_str());
  EXPECT_EQ(frame_.ActiveDocument(), 0);
}

TEST_F(MainFrameTest, DroppedFilesOpen) {
  const std::string copy = dir_.path() + "/dropped.tsd";
  std::filesystem::copy_file(sample_, copy);
  host_.DropFiles(POINT{300, 300}, {U(sample_), U(copy), U(dir_.path() + "/missing.tsd")});
  host_.PumpUntilIdle();
  EXPECT_EQ(frame_.DocumentCount(), 2u);
  EXPECT_EQ(frame_.LastPostedError(), 3);
  EXPECT_EQ(frame_.RecentFiles().front(), ResolvePath(U(copy)));
}

TEST(MainFrameWithoutArt, AFrameWhoseToolBarStripIsMissingIsNotMade) {
  ASSERT_TRUE(test::UsePinnedFonts());
  test::TempFolder empty{"no_strips"};
  const CString previous = ResourceFolder();
  SetResourceFolder(U(empty.path()));
  HeadlessHost host{SIZE{800, 600}};
  CMainFrame frame;
  EXPECT_FALSE(frame.Create(RECT{0, 0, 600, 400}));
  EXPECT_EQ(frame.Window(), nullptr);
  SetResourceFolder(previous);
}

}  // namespace
}  // namespace ost

namespace ost {
namespace {

// A preview's pixels: white paper, a drawn colour (channels more than 60 apart), dark ink.
bool IsPaper(const uint8_t* p) { return p[0] == 0xFF && p[1] == 0xFF && p[2] == 0xFF; }
bool IsColoured(const uint8_t* p) { return std::max({p[0], p[1], p[2]}) - std::min({p[0], p[1], p[2]}) > 60; }
bool IsInk(const uint8_t* p) { return p[0] < 0x60 && p[1] < 0x60 && p[2] < 0x60; }

// Pixels of a binary PPM (P6, 8 bits) whose channels differ by more than 60: drawn colours.
int ColouredPixelsOfPpm(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string magic;
  int w = 0, h = 0, max = 0;
  in >> magic >> w >> h >> max;
  in.get();
  if (magic != "P6" || w <= 0 || h <= 0 || max != 255) return -1;
  std::vector<unsigned char> pixels(static_cast<size_t>(w) * static_cast<size_t>(h) * 3);
  in.read(reinterpret_cast<char*>(pixels.data()), static_cast<std::streamsize>(pixels.size()));
  int coloured = 0;
  for (size_t i = 0; i + 2 < pixels.size(); i += 3)
    if (std::max({pixels[i], pixels[i + 1], pixels[i + 2]}) - std::min({pixels[i], pixels[i + 1], pixels[i + 2]}) > 60)
      ++coloured;
  return coloured;
}

// The data file opens in its graph view: a click on a group's tab makes that group current, the
// view's display commands reach its root, and the Graph command finds the open view.
TEST_F(MainFrameTest, TheSampleOpensInItsGraphViewWhoseTabsSwitchTheGroup) {
  ASSERT_EQ(frame_.OpenDocumentFile(U(sample_)), EOpenResult::kOpened);
  host_.PumpUntilIdle();
  ASSERT_EQ(frame_.Client().GetCount(), 1u);
  auto* view = FirstGraphView();
  ASSERT_NE(view, nullptr);
  CGGraphRoot* root = view->GetGraphRoot();
  ASSERT_NE(root, nullptr);
  ASSERT_NE(root->GetWaveform(), nullptr);
  CGDataDoc* doc = view->GetDocument().GetDataDoc();
  EXPECT_EQ(doc->GetCurrentGroupIndex(), 0);

  CGTabPage* pumps = root->GetPageController()->GetPage(1);
  ASSERT_NE(pumps, nullptr);
  RECT tab{};
  pumps->GetTabRect(&tab);
  POINT at{(tab.left + tab.right) / 2, (tab.top + tab.bottom) / 2};
  ASSERT_TRUE(ClientToScreen(view->GetSafeHwnd(), &at));
  host_.Click(at);
  host_.PumpUntilIdle();
  EXPECT_EQ(doc->GetCurrentGroupIndex(), 1);
  EXPECT_EQ(root->GetWaveform()->GetId(), 1);
  EXPECT_EQ(root->GetGraph()->GetParent(), pumps);

  const STimeAxisParam& axis = doc->GetDisplayParams().GetTimeAxisParam();
  const int before = axis.GetGridIntervalIndex();
  EXPECT_TRUE(frame_.OnCommand(kCmdGraphZoomOut));
  EXPECT_EQ(axis.GetGridIntervalIndex(), before + 1);
  CCmdUI legend(kCmdGraphLegend);
  frame_.UpdateCommand(legend);
  EXPECT_TRUE(legend.IsEnabled());

  // The document finds its graph root and has it store the graph's range into the group.
  ASSERT_EQ(doc->GetGraphRoot(), root);
  doc->GetGroupDataManager()->GetCurrentGroup()->SetDisplayedRange(SPreciseTime{}, SPreciseTime{});
  GetDataDocApplication().StoreGraphStateToGroup(*doc, *root);
  SPreciseTime shownStart, shownEnd, storedStart, storedEnd;
  root->GetWaveform()->GetViewRange(shownStart, shownEnd);
  doc->GetGroupDataManager()->GetCurrentGroup()->GetDisplayedRange(storedStart, storedEnd);
  EXPECT_EQ(storedStart.seconds, shownStart.seconds);
  EXPECT_EQ(storedEnd.seconds, shownEnd.seconds);

  // Ctrl+P to the PDF printer writes pages that pdfinfo reads.
  const std::string pdf = dir_.path() + "/graph.pdf";
  PrintWithCtrlP(pdf);
  ASSERT_NO_FATAL_FAILURE(test::ExpectReadablePdf(pdf));
  // The page carries the group's curves: coloured pixels, not a blank sheet.
  const std::string ppm = dir_.path() + "/graph_page";
  test::RunCommand("pdftoppm -r 50 -f 1 -l 1 -singlefile '" + pdf + "' '" + ppm + "'");
  EXPECT_GT(ColouredPixelsOfPpm(ppm + ".ppm"), 200);

  // Print Preview shows the job's pages in the graph window; a close only leaves the preview.
  EXPECT_TRUE(frame_.OnCommand(kCmdGraphPrintPreview));
  ASSERT_NE(view->GetPreview(), nullptr);
  {
    const std::vector<int> counted = test::PreviewPixelCounts(*view, {IsPaper, IsColoured});
    ASSERT_EQ(counted.size(), 2u);
    EXPECT_GT(counted[0], 40000) << "the pages' paper";
    EXPECT_GT(counted[1], 20) << "the curves on them";
  }
  // A click on the first page zooms in to one page; the root under the preview hears nothing.
  {
    RECT client{};
    ASSERT_TRUE(GetClientRect(view->GetSafeHwnd(), &client));
    const CZrView::SPreviewLayout layout = view->GetPreviewLayout(client);
    ASSERT_EQ(layout.slots, 2);
    const POINT origin = layout.Origin(0);
    const POINT at{origin.x + layout.pageWidth / 2, origin.y + layout.pageHeight / 2};
    EXPECT_EQ(layout.SlotAt(at), 0);
    EXPECT_EQ(layout.SlotAt(POINT{1, 1}), -1);
    const int groupBefore = doc->GetCurrentGroupIndex();
    LRESULT result = 0;
    EXPECT_TRUE(view->WindowProc(WM_LBUTTONDOWN, 0, MAKELPARAM(at.x, at.y), &result));
    EXPECT_EQ(view->GetPreview()->GetZoomState(), CZrPreviewViewEx::kZoomMiddle);
    EXPECT_EQ(view->GetPreview()->GetPagesShown(), 1);
    EXPECT_EQ(doc->GetCurrentGroupIndex(), groupBefore);
  }
  EXPECT_TRUE(frame_.OnCommand(kCmdFileClose));
  EXPECT_EQ(view->GetPreview(), nullptr);
  EXPECT_EQ(frame_.Client().GetCount(), 1u) << "the close left only the preview";
  // The preview's own Close button, clicked in the view's window, leaves it too.
  EXPECT_TRUE(frame_.OnCommand(kCmdGraphPrintPreview));
  {
    RECT client{};
    ASSERT_TRUE(GetClientRect(view->GetSafeHwnd(), &client));
    for (const CZrView::SPreviewButton& button : view->GetPreviewButtons(client))
      if (button.id == CZrPreviewViewEx::kCmdClose)
        SendMessage(view->GetSafeHwnd(), WM_LBUTTONDOWN, 0,
                    MAKELPARAM((button.rect.left + button.rect.right) / 2, (button.rect.top + button.rect.bottom) / 2));
  }
  EXPECT_EQ(view->GetPreview(), nullptr);
  EXPECT_EQ(frame_.Client().GetCount(), 1u);

  // Graph with the graph view open activates it and makes no other.
  EXPECT_TRUE(frame_.OnCommand(kCmdViewGraph));
  EXPECT_EQ(frame_.Client().GetCount(), 1u);
  frame_.CloseDocument(0);
  EXPECT_EQ(frame_.Client().GetCount(), 0u);
}

// Print Preview and Print of the sample's trend graph leave its group as it was: every channel
// shown stays shown in the group (which the sheet and the circular window show), in the legend
// and on paper, the first time and every time after.
TEST_F(MainFrameTest, APrintOrPreviewKeepsEveryChannelOfTheGroup) {
  ASSERT_EQ(frame_.OpenDocumentFile(U(sample_)), EOpenResult::kOpened);
  host_.PumpUntilIdle();
  auto* view = FirstGraphView();
  ASSERT_NE(view, nullptr);
  CGDataDoc* doc = view->GetDocument().GetDataDoc();
  CGZRGroupData* group = doc->GetGroupDataManager()->GetCurrentGroup();
  ASSERT_NE(group, nullptr);
  const auto shown = [&] {
    std::vector<int> on;
    for (int p = 0; p < kPlaceCount; ++p)
      if (const CGKtChannelSetting* s = group->GetChannelSetting(p); s && s->IsBound()) on.push_back(s->IsOn());
    return on;
  };
  const std::vector<int> before = shown();
  const int visible = group->CountVisibleChannels();
  ASSERT_GE(visible, 2);
  ASSERT_EQ(std::count(before.begin(), before.end(), 1), visible);
  const auto legendShown = [&] {
    std::array<SNgChannelDisplayState, kPlaceCount> states{};
    view->GetGraphRoot()->GetWaveform()->GetChannelStates(group->GetChannelCount(), states.data());
    int n = 0;
    for (int i = 0; i < group->GetChannelCount(); ++i) n += states[static_cast<size_t>(i)].shown ? 1 : 0;
    return n;
  };
  ASSERT_EQ(legendShown(), visible);
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    EXPECT_TRUE(frame_.OnCommand(kCmdGraphPrintPreview));
    ASSERT_NE(view->GetPreview(), nullptr);
    EXPECT_TRUE(view->OnClosePreview());
    host_.PumpUntilIdle();
    EXPECT_EQ(shown(), before) << "after the preview";
    const std::string pdf = dir_.path() + "/keep" + std::to_string(round) + ".pdf";
    test::PrintToPdf(pdf, [&] { EXPECT_TRUE(frame_.OnCommand(kCmdGraphPrint)); });
    host_.PumpUntilIdle();
    test::ExpectReadablePdf(pdf);
    EXPECT_EQ(shown(), before) << "after the print";
    EXPECT_EQ(group->CountVisibleChannels(), visible);
    EXPECT_EQ(legendShown(), visible);
    EXPECT_FALSE(doc->IsModified());
  }
  frame_.CloseDocument(0);
}

// A settings file beside the sample that cannot be read whole (an earliest-version file whose
// marks are left out: its load answers 0) opens the sample with the default settings, and the
// status bar says so; the next file opened without one says nothing of it.
TEST_F(MainFrameTest, ASettingsFileThatCannotBeReadOpensTheFileWithDefaultsAndSaysSo) {
  const uint32_t format = 0x01010100;
  const test::OlderVktRecord record = test::BuildOlderVktRecord(format, 1);
  std::vector<uint8_t> vkt = test::VktHeader({.kind = 1, .formatWord = format});
  vkt.insert(vkt.end(), record.older.begin(), record.older.end());
  vkt.resize(vkt.size() + test::OlderVktMarkSize(format), 0x3C);
  ASSERT_TRUE(test::WriteFile((sample_ + ".vkt").c_str(), vkt));
  const CString notRead = LoadLangString(33178);  // IDS_SETTINGS_FILE_NOT_READ
  ASSERT_FALSE(notRead.IsEmpty());
  ASSERT_EQ(frame_.OpenDocumentFile(U(sample_)), EOpenResult::kOpened);
  host_.PumpUntilIdle();
  EXPECT_EQ(frame_.DocumentCount(), 1u);
  EXPECT_EQ(frame_.StatusBar().GetPaneText(0), notRead);
  ASSERT_NE(FirstGraphView(), nullptr);
  EXPECT_GT(FirstDataDoc()->GetDataCount(), 0);
  frame_.CloseDocument(0);
  const std::string other = dir_.path() + "/other.tsd";
  std::filesystem::copy_file(sample_, other);
  ASSERT_EQ(frame_.OpenDocumentFile(U(other)), EOpenResult::kOpened);
  host_.PumpUntilIdle();
  EXPECT_NE(frame_.StatusBar().GetPaneText(0), notRead);
  frame_.CloseDocument(0);
}

// A print range beyond the data asks first: Cancel opens no print dialog and no preview, OK
// prints the range.
TEST_F(MainFrameTest, APrintRangeBeyondTheDataAsksAndCancelPrintsNothing) {
  ASSERT_EQ(frame_.OpenDocumentFile(U(sample_)), EOpenResult::kOpened);
  host_.PumpUntilIdle();
  auto* view = FirstGraphView();
  ASSERT_NE(view, nullptr);
  CGDataDoc* doc = view->GetDocument().GetDataDoc();
  SPrintParam& print = doc->GetPrintParamRecord();
  print.SetPrintRange(2);
  print.SetStartTimePrecise(PreciseTimeSubSeconds(doc->GetStartTime(), 60));
  print.SetEndTimePrecise(doc->GetLastDataTime(doc->GetDataCount()));
  RecordingMessageBox box(IDCANCEL);
  SetSystemMessageBox(&box);
  const std::string pdf = dir_.path() + "/beyond.pdf";
  const SPrintDialogAnswer press = test::PdfPrinterAnswer(pdf);
  CScriptedPrintDialog refused({press});
  SetSystemPrintDialog(&refused);
  EXPECT_TRUE(frame_.OnCommand(kCmdGraphPrint));
  EXPECT_TRUE(frame_.OnCommand(kCmdGraphPrintPreview));
  EXPECT_TRUE(refused.requests.empty()) << "no print dialog after Cancel";
  EXPECT_EQ(view->GetPreview(), nullptr);
  EXPECT_FALSE(std::filesystem::exists(pdf));
  ASSERT_EQ(box.Boxes().size(), 2u);
  EXPECT_EQ(box.Boxes()[0].text, LoadLangString(6032));

  box.SetAnswer(IDOK);
  CScriptedPrintDialog accepted({press});
  SetSystemPrintDialog(&accepted);
  EXPECT_TRUE(frame_.OnCommand(kCmdGraphPrint));
  SetSystemPrintDialog(nullptr);
  SetSystemMessageBox(nullptr);
  EXPECT_TRUE(std::filesystem::exists(pdf));
  frame_.CloseDocument(0);
}

// A root of the document that counts the notifications it hears.
class CountingRoot : public CGRoot {
  CG_CLASS(CountingRoot, CGRoot)

 public:
  explicit CountingRoot(CGCore* parent) : CGRoot(parent, 0, 3, nullptr, 0) {}
  void OnNotify(int code, void* data) override {
    heard.push_back(code);
    CGRoot::OnNotify(code, data);
  }
  std::vector<int> heard;
};

// A print from a Large window runs in Normal and tells the documents 327 once at its end.
TEST_F(MainFrameTest, APrintFromALargeWindowEndsWithOneLargeNotification) {
  ASSERT_EQ(frame_.OpenDocumentFile(U(sample_)), EOpenResult::kOpened);
  host_.PumpUntilIdle();
  auto* view = FirstGraphView();
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(frame_.OnCommand(kCmdFontSizeLarge));
  ASSERT_TRUE(CGFontSizeType::IsLarge());
  auto* listener = new CountingRoot(view->GetDocument().GetDataDoc());
  const std::string pdf = dir_.path() + "/large.pdf";
  test::PrintToPdf(pdf, [&] { EXPECT_TRUE(frame_.OnCommand(kCmdGraphPrint)); });
  EXPECT_TRUE(std::filesystem::exists(pdf));
  EXPECT_TRUE(CGFontSizeType::IsLarge());
  EXPECT_EQ(std::count(listener->heard.begin(), listener->heard.end(), 327), 1);
  EXPECT_TRUE(frame_.OnCommand(kCmdFontSizeNormal));
  frame_.CloseDocument(0);
}

// The list and circular screens draw with the skins' placeholder art, their widths counted in
// base font size 14 and English captions, whatever other tests set.
class ListWindowScope {
 public:
  ListWindowScope() : fontSize_(CGGetBaseFontSize()), locale_(GetThreadLocale()) {
    CGSetBaseFontSize(14);
    SetThreadLocale(0x0409);
  }
  ~ListWindowScope() {
    CGSetBaseFontSize(fontSize_);
    SetThreadLocale(locale_);
  }
  ListWindowScope(const ListWindowScope&) = delete;
  ListWindowScope& operator=(const ListWindowScope&) = delete;

 private:
  test::PlaceholderSkinScope skins_;
  int fontSize_;
  LCID locale_;
};

// The List command opens the active document's list window beside its graph window; a second
// List finds it open. Closing the document takes the list window's root with it.
TEST_F(MainFrameTest, TheListCommandOpensTheDocumentsListWindow) {
  ListWindowScope scope;
  ASSERT_EQ(frame_.OpenDocumentFile(U(sample_)), EOpenResult::kOpened);
  ASSERT_EQ(frame_.Client().GetCount(), 1u);
  ASSERT_TRUE(frame_.OnCommand(30504));
  ASSERT_EQ(frame_.Client().GetCount(), 2u);
  const SChildFrame& child = frame_.Client().Child(size_t(frame_.Client().ActiveIndex()));
  auto* view = dynamic_cast<CViewerListView*>(child.view);
  ASSERT_NE(view, nullptr);
  ASSERT_NE(view->GetListRoot(), nullptr);
  CGDataDoc* doc = FirstDataDoc();
  EXPECT_EQ(doc->GetListRoot(), view->GetListRoot());
  EXPECT_EQ(view->GetListRoot()->GetCurrentPageId(), kAlarmListPageId);
  EXPECT_FALSE(child.title.IsEmpty());
  ASSERT_TRUE(frame_.OnCommand(30504));
  EXPECT_EQ(frame_.Client().GetCount(), 2u) << "one list window per document";

  frame_.OnIdle();
  InvalidateRect(frame_.Window(), nullptr, true);
  host_.PumpUntilIdle();
  ASSERT_NO_FATAL_FAILURE(ExpectFrameGolden("frame_list_window"));
  frame_.CloseDocument(0);
  EXPECT_EQ(frame_.Client().GetCount(), 0u);
}

// The screen point at the centre of an element of a hosting view's root.
POINT ScreenPointOf(HWND frame, const CZrView& view, const CGPrimitive& element) {
  CGRect64 r;
  element.GetRectInRoot(&r);
  const RECT& content = view.GetPlacedRect();
  POINT p{content.left + int((r.left + r.right) / 2), content.top + int((r.top + r.bottom) / 2)};
  ClientToScreen(frame, &p);
  return p;
}

// Posted input reaches the list window's root: a click on an alarm header sorts by its column
// and a second one turns the direction; a click into the graph window behind activates it, and
// a click into the list window, now inactive, activates it and reaches its root too.
TEST_F(MainFrameTest, ClicksReachTheListWindowsRootAndActivateAnInactiveChildFirst) {
  ListWindowScope scope;
  ASSERT_EQ(frame_.OpenDocumentFile(U(sample_)), EOpenResult::kOpened);
  ASSERT_TRUE(frame_.OnCommand(30504));
  frame_.OnIdle();
  InvalidateRect(frame_.Window(), nullptr, true);
  host_.PumpUntilIdle();
  const int listIndex = frame_.Client().ActiveIndex();
  auto* view = dynamic_cast<CViewerListView*>(frame_.Client().Child(size_t(listIndex)).view);
  ASSERT_NE(view, nullptr);
  ASSERT_NE(view->GetSafeHwnd(), nullptr) << "the list window hosts its root in a window of its own";
  EXPECT_TRUE(IsWindowVisible(view->GetSafeHwnd()));
  CGSkListRoot* root = view->GetListRoot();
  CGDataDoc* doc = FirstDataDoc();
  CGPrimitive* row = root->FindList(kAlarmListPageId)->GetHeaderRow();
  ASSERT_NE(row, nullptr);
  CGColumnHeader* header = nullptr;
  for (CGCore* c = row->GetFirstChild(); c; c = c->GetNextSibling())
    if (auto* h = CGCast<CGColumnHeader>(c); h && h->GetColumnIndex() == 2) header = h;
  ASSERT_NE(header, nullptr);
  const POINT at = ScreenPointOf(frame_.Window(), *view, *header);
  int key = -1, flag = -1;
  for (const int expected : {1, 0}) {
    host_.Click(at);
    host_.PumpUntilIdle();
    host_.AdvanceAndPump(GetDoubleClickTime() + 1, 50);
    doc->GetListSortStatus().GetAlarmListSort(key, flag);
    EXPECT_EQ(key, 2);
    EXPECT_EQ(flag, expected);
    EXPECT_EQ(header->GetSortMark(), expected == 1 ? 1 : 2);
  }
  EXPECT_EQ(GetCapture(), nullptr) << "the release ends the root's capture";

  // A point of a child's content that the other child leaves free.
  const auto freePoint = [&](int index) {
    const RECT content = CMDIClient::ContentRect(frame_.Client().Child(size_t(index)));
    for (int y = content.bottom - 3; y > content.top; y -= 4)
      for (int x = content.left + 2; x < content.right; x += 4)
        if (frame_.Client().HitTest(POINT{x, y}) == index) {
          POINT p{x, y};
          ClientToScreen(frame_.Window(), &p);
          return p;
        }
    return POINT{-1, -1};
  };
  const int graphIndex = listIndex == 0 ? 1 : 0;
  const POINT graph = freePoint(graphIndex);
  ASSERT_GE(graph.x, 0);
  host_.Click(graph);
  host_.PumpUntilIdle();
  EXPECT_EQ(frame_.Client().ActiveIndex(), graphIndex);
  EXPECT_FALSE(IsWindowVisible(view->GetSafeHwnd())) << "an inactive child shows the frame's image";
  EXPECT_EQ(GetCapture(), nullptr);

  host_.AdvanceAndPump(GetDoubleClickTime() + 1, 50);
  const POINT list = freePoint(listIndex);
  ASSERT_GE(list.x, 0);
  host_.Click(list);
  host_.PumpUntilIdle();
  EXPECT_EQ(frame_.Client().ActiveIndex(), listIndex);
  EXPECT_TRUE(IsWindowVisible(view->GetSafeHwnd()));
  EXPECT_EQ(GetCapture(), nullptr) << "the release after an activating click reaches the root";

  // A press the frame passes on whose release the view's window takes (it holds the capture by
  // then): the frame's own moves are its own again afterwards.
  host_.AdvanceAndPump(GetDoubleClickTime() + 1, 50);
  host_.Click(graph);
  host_.PumpUntilIdle();
  host_.AdvanceAndPump(GetDoubleClickTime() + 1, 50);
  host_.MouseDown(list);
  host_.PumpUntilIdle();
  EXPECT_EQ(frame_.Client().ActiveIndex(), listIndex);
  EXPECT_EQ(GetCapture(), view->GetSafeHwnd());
  host_.MouseUp(list);
  host_.PumpUntilIdle();
  EXPECT_EQ(GetCapture(), nullptr);
  const RECT button = frame_.MainToolBar().GetButton(0).rect;
  POINT over{(button.left + button.right) / 2, (button.top + button.bottom) / 2};
  ClientToScreen(frame_.Window(), &over);
  host_.MoveMouse(over);
  host_.PumpUntilIdle();
  EXPECT_EQ(frame_.HoveredToolCommand(), frame_.MainToolBar().GetButton(0).id);
  frame_.CloseDocument(0);
}

// The Font Size commands reach the list window: Large doubles its header rows and Normal brings
// them back.
TEST_F(MainFrameTest, TheFontSizeCommandsLayTheListWindowOutAgain) {
  ListWindowScope scope;
  ASSERT_EQ(frame_.OpenDocumentFile(U(sample_)), EOpenResult::kOpened);
  ASSERT_TRUE(frame_.OnCommand(30504));
  auto* view = ActiveView<CViewerListView>();
  ASSERT_NE(view, nullptr);
  CGPrimitive* row = view->GetListRoot()->FindList(kAlarmListPageId)->GetHeaderRow();
  EXPECT_EQ(row->GetHeight(), 18);
  ASSERT_TRUE(frame_.OnCommand(33066));
  EXPECT_EQ(row->GetHeight(), 36);
  ASSERT_TRUE(frame_.OnCommand(33067));
  EXPECT_EQ(row->GetHeight(), 18);
  host_.PumpUntilIdle();
  frame_.CloseDocument(0);
}

// The list window's own commands reach it while it is the active child: Copy puts the alarms
// between the cursors on the clipboard (disabled while none lies there), a time form changes
// the document's display, Print writes the list pages, and Print Preview shows them in the
// list window until a close leaves the preview.
TEST_F(MainFrameTest, TheListWindowsCommandsReachItWhileItIsActive) {
  ListWindowScope scope;
  ASSERT_EQ(frame_.OpenDocumentFile(U(sample_)), EOpenResult::kOpened);
  ASSERT_TRUE(frame_.OnCommand(30504));
  frame_.OnIdle();
  host_.PumpUntilIdle();
  auto* view = ActiveView<CViewerListView>();
  ASSERT_NE(view, nullptr);
  ASSERT_NE(view->GetListRoot(), nullptr);
  EXPECT_EQ(frame_.CurrentMenuId(), kListViewTemplateId) << "the list window's menu";
  CGDataDoc* doc = FirstDataDoc();
  SCursorParam& cursors = doc->GetDisplayParams().GetCursorParam();

  cursors.SetCursorA(-1);
  cursors.SetCursorB(-1);
  CCmdUI none(kCmdCopy, true);
  frame_.UpdateCommand(none);
  EXPECT_FALSE(none.IsEnabled()) << "no alarm lies between unset cursors";
  EXPECT_FALSE(frame_.OnCommand(kCmdCopy));

  cursors.SetCursorA(doc->GetDataCount() - 1);
  cursors.SetCursorB(0);
  CCmdUI copy(kCmdCopy, false);
  frame_.UpdateCommand(copy);
  EXPECT_TRUE(copy.IsEnabled());
  MemoryClipboard clipboard;
  SetSystemClipboard(&clipboard);
  EXPECT_TRUE(frame_.OnCommand(kCmdCopy));
  SetSystemClipboard(nullptr);
  const std::optional<std::u16string> text = clipboard.GetText();
  ASSERT_TRUE(text.has_value()) << "Copy reached the list window";
  const std::string copied = Utf16ToUtf8(*text);
  EXPECT_EQ(std::count(copied.begin(), copied.end(), '\n'), 3) << "a header and the three alarms:\n" << copied;
  CString alarms;
  ASSERT_TRUE(CopyAlarmListText(*doc, 0, doc->GetDataCount() - 1, alarms));
  EXPECT_EQ(*text, alarms.str()) << "the alarm page's text";
  // Ctrl+C after a click into the list window copies the alarms between the cursors the click
  // left.
  MemoryClipboard keyed;
  SetSystemClipboard(&keyed);
  host_.Click(ScreenPointOf(frame_.Window(), *view, *view->GetListRoot()->FindList(kAlarmListPageId)->GetListScreen()));
  host_.PumpUntilIdle();
  host_.PressKeys({VK_CONTROL, 'C'});
  host_.PumpUntilIdle();
  SetSystemClipboard(nullptr);
  CString between;
  ASSERT_TRUE(CopyAlarmListText(*doc, cursors.GetCursorA(), cursors.GetCursorB(), between));
  ASSERT_TRUE(keyed.GetText().has_value()) << "Ctrl+C reached the list window";
  EXPECT_EQ(*keyed.GetText(), between.str());

  const bool shown = doc->GetDisplayParams().GetTimeAxisParam().IsDataNoShown();
  EXPECT_TRUE(frame_.OnCommand(30216));
  EXPECT_EQ(doc->GetDisplayParams().GetTimeAxisParam().IsDataNoShown(), !shown);
  CCmdUI dataNo(30216, false, shown);
  frame_.UpdateCommand(dataNo);
  EXPECT_TRUE(dataNo.IsEnabled());
  EXPECT_EQ(dataNo.IsChecked(), !shown);

  const std::string pdf = dir_.path() + "/list.pdf";
  test::PrintToPdf(pdf, [&] { EXPECT_TRUE(frame_.OnCommand(kCmdPrint)); });
  ASSERT_TRUE(std::filesystem::exists(pdf));
  const std::string info = test::RunCommand("pdfinfo '" + pdf + "' 2>&1");
  const size_t pages = info.find("Pages:");
  ASSERT_NE(pages, std::string::npos) << info;
  EXPECT_EQ(std::stoi(info.substr(pages + 6)), 1) << "the three alarms fit one page\n" << info;

  EXPECT_TRUE(frame_.OnCommand(kCmdPrintPreview));
  ASSERT_NE(view->GetPreview(), nullptr);
  {
    // The preview's page: paper with the alarm rows' dark text on it.
    const std::vector<int> counted = test::PreviewPixelCounts(*view, {IsPaper, IsInk});
    ASSERT_EQ(counted.size(), 2u);
    EXPECT_GT(counted[0], 40000) << "the page's paper";
    EXPECT_GT(counted[1], 100) << "the rows on it";
  }
  EXPECT_TRUE(frame_.OnCommand(kCmdFileClose));
  EXPECT_EQ(view->GetPreview(), nullptr);
  EXPECT_EQ(frame_.Client().GetCount(), 2u) << "the close left only the preview";
  frame_.CloseDocument(0);
}

// The wheel over the list window of a file with many alarms: after a click into the list, each
// notch towards the user scrolls one step down, a notch away one step up, and a long turn stops
// at the list's end. A turn the list does not use ends at the frame instead of going round
// between the frame and the view's window.
TEST_F(MainFrameTest, TheWheelScrollsTheListWindowsRowsToTheirEnd) {
  ListWindowScope scope;
  test::NktFileSpec spec = test::SampleDisplayFile();
  ASSERT_TRUE(spec.alarms.has_value());
  const test::AlarmRecordSpec first = spec.alarms->front();
  spec.alarms->clear();
  for (int i = 0; i < 300; ++i) {
    test::AlarmRecordSpec alarm = first;
    alarm.time.seconds = first.time.seconds + i * 10;
    alarm.positions[1].dataNumber = first.positions[1].dataNumber + i * 10;
    spec.alarms->push_back(alarm);
  }
  const std::string path = dir_.path() + "/many.tsd";
  ASSERT_TRUE(test::WriteFile(path.c_str(), test::BuildNktFile(spec)));
  ASSERT_EQ(frame_.OpenDocumentFile(U(path)), EOpenResult::kOpened);
  ASSERT_TRUE(frame_.OnCommand(30504));
  frame_.OnIdle();
  InvalidateRect(frame_.Window(), nullptr, true);
  host_.PumpUntilIdle();
  auto* view = ActiveView<CViewerListView>();
  ASSERT_NE(view, nullptr);
  CGList* list = view->GetListRoot()->FindList(kAlarmListPageId);
  ASSERT_NE(list, nullptr);
  CGSkListScreen* screen = list->GetListScreen();
  ASSERT_NE(screen, nullptr);
  ASSERT_EQ(screen->GetRowCount(), 300);
  ASSERT_NE(list->GetVScrollBar(), nullptr);
  ASSERT_TRUE(list->GetVScrollBar()->HasEffectiveState(CG_STATE_ACTIVE)) << "300 rows overflow the window";
  const int64_t step = list->GetVScrollBar()->GetStep();
  ASSERT_GT(step, 0);
  const auto scrolled = [&] { return screen->GetScrollPosition().y; };

  const POINT at = ScreenPointOf(frame_.Window(), *view, *screen);
  host_.Click(at);
  host_.PumpUntilIdle();
  host_.AdvanceAndPump(GetDoubleClickTime() + 1, 50);
  ASSERT_EQ(scrolled(), 0);
  host_.Wheel(at, -3);
  host_.PumpUntilIdle();
  EXPECT_EQ(scrolled(), 3 * step);
  host_.Wheel(at, 1);
  host_.PumpUntilIdle();
  EXPECT_EQ(scrolled(), 2 * step);
  for (int notch = 0; notch < 400; ++notch) {
    host_.Wheel(at, -1);
    host_.PumpUntilIdle();
  }
  const int64_t end = screen->GetContentSize().cy - screen->GetHeight();
  ASSERT_GT(end, 0);
  EXPECT_EQ(scrolled(), end) << "the last row ends at the window's bottom";
  host_.Wheel(at, -1);
  host_.PumpUntilIdle();
  EXPECT_EQ(scrolled(), end);
  frame_.CloseDocument(0);
}

// A wheel turn over the graph window that its root leaves unused comes back up to the frame
// and ends there.
TEST_F(MainFrameTest, AnUnusedWheelTurnOverTheGraphWindowEndsAtTheFrame) {
  ASSERT_EQ(frame_.OpenDocumentFile(U(sample_)), EOpenResult::kOpened);
  frame_.OnIdle();
  host_.PumpUntilIdle();
  auto* view = FirstGraphView();
  ASSERT_NE(view, nullptr);
  ASSERT_NE(view->GetSafeHwnd(), nullptr);
  const RECT& content = view->GetPlacedRect();
  POINT at{content.right - 3, content.bottom - 3};
  ClientToScreen(frame_.Window(), &at);
  for (const double notches : {-1.0, 1.0}) {
    host_.Wheel(at, notches);
    host_.PumpUntilIdle();
  }
  EXPECT_EQ(frame_.Client().GetCount(), 1u);
  frame_.CloseDocument(0);
}

// The Circular command opens the active document's circular window beside its graph window; a
// second Circular finds it open. Ctrl+P prints its pages to the PDF printer.
TEST_F(MainFrameTest, TheCircularCommandOpensTheDocumentsCircularWindow) {
  ListWindowScope scope;
  ASSERT_EQ(frame_.OpenDocumentFile(U(sample_)), EOpenResult::kOpened);
  ASSERT_EQ(frame_.Client().GetCount(), 1u);
  ASSERT_TRUE(frame_.OnCommand(kCmdViewCircular));
  ASSERT_EQ(frame_.Client().GetCount(), 2u);
  const SChildFrame& child = frame_.Client().Child(size_t(frame_.Client().ActiveIndex()));
  auto* view = dynamic_cast<CViewerCircularView*>(child.view);
  ASSERT_NE(view, nullptr);
  CGCircularRoot* root = view->GetCircularRoot();
  ASSERT_NE(root, nullptr);
  ASSERT_NE(root->GetWaveform(), nullptr);
  CGDataDoc* doc = FirstDataDoc();
  EXPECT_EQ(doc->GetCircularRoot(), root);
  EXPECT_FALSE(child.title.IsEmpty());
  ASSERT_TRUE(frame_.OnCommand(kCmdViewCircular));
  EXPECT_EQ(frame_.Client().GetCount(), 2u) << "one circular window per document";
  // The circular window brings its own menu.
  frame_.OnIdle();
  EXPECT_EQ(frame_.CurrentMenuId(), kCircularViewTemplateId);
  ASSERT_NE(frame_.MenuBar().GetMenu(), nullptr);
  EXPECT_NE(frame_.MenuBar().GetMenu()->FindCommand(30241), nullptr);
  // The round-scale commands reach the active circular window.
  EXPECT_TRUE(frame_.OnCommand(30232));
  EXPECT_EQ(doc->GetDisplayParams().GetRoundScale(), 7200);
  EXPECT_TRUE(frame_.OnCommand(30231));
  EXPECT_TRUE(frame_.OnCommand(30303));

  frame_.OnIdle();
  InvalidateRect(frame_.Window(), nullptr, true);
  host_.PumpUntilIdle();
  ASSERT_NO_FATAL_FAILURE(ExpectFrameGolden("frame_circular_window"));

  const std::string pdf = dir_.path() + "/circular.pdf";
  PrintWithCtrlP(pdf);
  ASSERT_NO_FATAL_FAILURE(test::ExpectReadablePdf(pdf));

  frame_.CloseDocument(0);
  EXPECT_EQ(frame_.Client().GetCount(), 0u);
}

}  // namespace
}  // namespace ost

namespace ost {
namespace {

// A viewer that starts in Dark shows its first graph dark; a change back to Light reaches it.
TEST_F(MainFrameTest, AGraphOpenedInDarkTakesTheDarkStyle) {
  SetGuiStyle(kGuiStyleDark);
  ASSERT_EQ(frame_.OpenDocumentFile(U(sample_)), EOpenResult::kOpened);
  host_.PumpUntilIdle();
  auto* view = FirstGraphView();
  ASSERT_NE(view, nullptr);
  ASSERT_NE(view->GetGraphRoot(), nullptr);
  CGNgWaveform* area = view->GetGraphRoot()->GetWaveform();
  ASSERT_NE(area, nullptr);
  EXPECT_EQ(area->GetGraph()->GetBackColor(), kDarkBackgroundColour);
  EXPECT_TRUE(frame_.OnCommand(30405));
  host_.PumpUntilIdle();
  EXPECT_EQ(area->GetGraph()->GetBackColor(), kLightBackgroundColour);
  SetGuiStyle(kGuiStyleLight);
}

}  // namespace
}  // namespace ost

namespace ost {
namespace {

// What the documents ask of the shell about their graph: its state stored, a notification, a
// reset to its window, a saved view placed through the view templates, and the application's
// TRIG-mark flag and print colour mode.
TEST_F(MainFrameTest, TheCommandHostAnswersThroughTheGraphViewAndItsRoot) {
  const CString previousFolder = ResourceFolder();
  SetResourceFolder(CString(Utf8ToUtf16(test::PlaceholderFolder())));
  ASSERT_EQ(frame_.OpenDocumentFile(U(sample_)), EOpenResult::kOpened);
  host_.PumpUntilIdle();
  CGDataDoc* doc = FirstDataDoc();
  auto* root = CGCast<CGGraphRoot>(doc->GetGraphRoot());
  ASSERT_NE(root, nullptr);
  CGNgWaveform* area = root->GetWaveform();
  ASSERT_NE(area, nullptr);
  IDataDocCommandHost& host = GetDataDocCommandHost();

  EXPECT_EQ(host.GetTrigMarkShow(), GetTrigMarkShow() != 0);
  host.SetPrintColourMode(0);
  EXPECT_FALSE(CGIsColorPrint());
  host.SetPrintColourMode(1);
  EXPECT_TRUE(CGIsColorPrint());

  // The range the graph shows goes to the group.
  const SPreciseTime from = doc->GetTimeOfDataNo(1), to = doc->GetTimeOfDataNo(3);
  area->SetTimeRange(from, to);
  host.StoreGraphState(*doc);
  SPreciseTime first, last;
  doc->GetGroupDataManager()->GetCurrentGroup()->GetDisplayedRange(first, last);
  SPreciseTime shownFrom, shownTo;
  area->GetViewRange(shownFrom, shownTo);
  EXPECT_TRUE(PreciseTimeEqual(first, shownFrom));
  EXPECT_TRUE(PreciseTimeEqual(last, shownTo));

  // A notification reaches the root: cursor A set and told, the graph's cursor follows.
  doc->GetDisplayParams().GetCursorParam().SetCursorA(2);
  host.NotifyGraphRoot(*doc, kNotifyCursorsA);
  SPreciseTime a, b;
  area->GetCursorTimes(a, b);
  EXPECT_TRUE(PreciseTimeEqual(a, doc->GetTimeOfDataNo(2)));

  // Reset: the root takes its window's size.
  root->SetSize(10, 10);
  host.ResetGraphLayout(*doc);
  RECT client{};
  ASSERT_TRUE(GetClientRect(root->GetHostWindow(), &client));
  EXPECT_EQ(root->GetWidth(), client.right - client.left);
  EXPECT_EQ(root->GetHeight(), client.bottom - client.top);

  // A saved list view opens one list window; the saved graph view activates the open graph.
  const WINDOWPLACEMENT placement{};
  host.PlaceView(*doc, 3, placement);
  ASSERT_EQ(frame_.Client().GetCount(), 2u);
  EXPECT_NE(ActiveView<CViewerListView>(),
            nullptr);
  host.PlaceView(*doc, 0, placement);
  EXPECT_EQ(frame_.Client().GetCount(), 2u);
  EXPECT_NE(ActiveView<CViewerGraphView>(),
            nullptr);
  host.PlaceView(*doc, 7, placement);  // no such kind
  EXPECT_EQ(frame_.Client().GetCount(), 2u);
  SetResourceFolder(previousFolder);
}

}  // namespace
}  // namespace ost

namespace ost {
namespace {

// The graph view forwards a resize to its root only once a paint reached the root, and the
// first paint lays the root out for the window; a key before translation goes to the root's
// edit only while one is open.
TEST_F(MainFrameTest, AGraphViewResizedBeforeItsFirstPaintLeavesTheRootAlone) {
  ASSERT_EQ(frame_.OpenDocumentFile(U(sample_)), EOpenResult::kOpened);
  host_.PumpUntilIdle();
  CViewerDoc* doc = frame_.DataDocuments()[0];
  CViewerGraphView view(*doc, frame_.Window());
  ASSERT_NE(view.CreateViewWindow(frame_.Window(), RECT{0, 0, 400, 300}), nullptr);
  view.OnInitialUpdate(doc->GetDataDoc());
  CGRoot* root = view.GetRoot();
  ASSERT_NE(root, nullptr);
  const int64_t width = root->GetWidth();
  LRESULT result = 0;
  view.WindowProc(WM_SIZE, 0, MAKELPARAM(250, 180), &result);
  EXPECT_FALSE(view.IsPainted());
  EXPECT_EQ(root->GetWidth(), width);
  MoveWindow(view.GetSafeHwnd(), 0, 0, 320, 240, false);
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  view.OnDraw(dc, RECT{0, 0, 320, 240}, SFrameLook{});
  EXPECT_TRUE(view.IsPainted());
  RECT client{};
  ASSERT_TRUE(GetClientRect(view.GetSafeHwnd(), &client));
  EXPECT_EQ(root->GetWidth(), client.right - client.left);
  view.WindowProc(WM_SIZE, 0, MAKELPARAM(250, 180), &result);
  EXPECT_EQ(root->GetWidth(), 250);
  EXPECT_FALSE(view.PreTranslateKey('V', true));
}

}  // namespace
}  // namespace ost

namespace ost {
namespace {

// The Y-axis zoom, grid and scale-interval commands reach the active graph and check the item
// of the stored value.
TEST_F(MainFrameTest, TheYAxisCommandsReachTheGraphAndCheckTheStoredValue) {
  ASSERT_EQ(frame_.OpenDocumentFile(U(sample_)), EOpenResult::kOpened);
  host_.PumpUntilIdle();
  CGDataDoc* doc = FirstDataDoc();
  const SYAxisParam& yAxis = doc->GetDisplayParams().GetYAxisParam();
  struct Case {
    UINT command;
    int zoom, grid, interval;
  };
  for (const Case& c : {Case{30305, 3, -1, -1}, Case{30303, 1, -1, -1}, Case{30313, -1, 3, -1},
                        Case{30321, -1, -1, 2}, Case{30320, -1, -1, 1}}) {
    SCOPED_TRACE(c.command);
    ASSERT_TRUE(frame_.OnCommand(c.command));
    if (c.zoom >= 0) {
      EXPECT_EQ(yAxis.GetZoomMode(), c.zoom);
    }
    if (c.grid >= 0) {
      EXPECT_EQ(yAxis.GetGridDensity(), c.grid);
    }
    if (c.interval >= 0) {
      EXPECT_EQ(yAxis.GetScaleIntervalMode(), c.interval);
    }
    CCmdUI ui(c.command);
    frame_.UpdateCommand(ui);
    EXPECT_TRUE(ui.IsEnabled());
    EXPECT_TRUE(ui.IsChecked());
  }
  SetYAxisScaleInterval(0);  // an application-wide choice: the next tests start without one
}

}  // namespace
}  // namespace ost

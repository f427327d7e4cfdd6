// The main frame's menus and accelerator tables: menu 126, shown while no document is open,
// and menu 141 of the display documents; the tool-bar button lists of the bars.
#pragma once

#include <vector>

#include "platform/frame/Menu.h"

namespace ost {

inline constexpr UINT kMenuMainFrame = 126;
inline constexpr UINT kMenuDisplayDocument = 141;

// Frame commands of the menus.
inline constexpr UINT kCmdFileOpen = 57601;
inline constexpr UINT kCmdFileClose = 57602;
inline constexpr UINT kCmdPrint = 57607;
inline constexpr UINT kCmdPrintPreview = 57609;
inline constexpr UINT kCmdPrintSetup = 57606;
inline constexpr UINT kCmdRecentFileFirst = 57616;  // the recent files take 57616 to 57623
inline constexpr UINT kCmdAppExit = 57665;
inline constexpr UINT kCmdAppAbout = 57664;
inline constexpr UINT kCmdWindowArrange = 57649;
inline constexpr UINT kCmdWindowCascade = 57650;
inline constexpr UINT kCmdWindowTile = 57651;
// The window list at the end of the Window menu: "&1 title" to "&9 title", one per child frame.
inline constexpr UINT kCmdFirstWindow = 0xFF00;
inline constexpr UINT kWindowListCount = 9;
inline constexpr UINT kCmdNextWindow = 57668;
inline constexpr UINT kCmdStyleLight = 30405;
inline constexpr UINT kCmdStyleDark = 30406;
inline constexpr UINT kCmdViewToolBar = 59392;
inline constexpr UINT kCmdViewSearchBar = 30486;
inline constexpr UINT kCmdViewSuperimposedBar = 30487;
inline constexpr UINT kCmdViewStatusBar = 59393;
inline constexpr UINT kCmdLanguage = 30422;

// The commands on the active document's views and panels and the bars (app/commands/ViewCommands.h).
inline constexpr UINT kCmdViewGraph = 30501;
inline constexpr UINT kCmdViewSheet = 30502;
inline constexpr UINT kCmdViewCircular = 30503;
inline constexpr UINT kCmdViewList = 30504;
inline constexpr UINT kCmdControlPanel = 30506;
inline constexpr UINT kCmdStatistics = 30507;
inline constexpr UINT kCmdFileConfiguration = 30508;
inline constexpr UINT kCmdLearningModel = 30562;
inline constexpr UINT kCmdTrigMark = 30421;
inline constexpr UINT kCmdToolBar = 59392;
inline constexpr UINT kCmdSearchBar = 30486;
inline constexpr UINT kCmdSuperimposedBar = 30487;

// "Comment Print Settings(&F)..." (an application command) and its text's string id.
inline constexpr UINT kCmdCommentPrintSettings = 30031;
inline constexpr unsigned kCommentPrintMenuText = 3870;

CMenu MainFrameMenu();
// The Window menu's arranging commands: "&Cascade", "&Tile" and "&Arrange Icons".
std::vector<SMenuItem> WindowArrangeItems();
CMenu DisplayDocumentMenu();
// Menu 141 as the graph window shows it: the display document's menu with the "&Graph" popup of
// the graph's commands before "&Window".
CMenu GraphWindowMenu();
// The accelerators of a menu's id; empty for other ids.
CAcceleratorTable MenuAccelerators(UINT menuId);

// Inserts "Comment Print Settings(&F)..." (command 30031) before the Print Setup item of the
// menu; false when the menu has no Print Setup item or already holds the command.
bool InsertCommentPrintMenuItem(CMenu& menu);
// The keys of a further document's window with a menu of its own: the frame's keys, and the
// display documents' keys of the commands that stand on that menu (Ctrl+P prints it; Ctrl+C
// only where the window copies).
CAcceleratorTable ChildWindowAccelerators(const CMenu& menu);

// The buttons of the search bar (127), the superimposed display bar (581) and the Y- and X-grid
// drop-down bars (128, 129); 0 a separator.
const std::vector<UINT>& SearchBarButtons();
const std::vector<UINT>& SuperimposedBarButtons();
const std::vector<UINT>& YGridBarButtons();
const std::vector<UINT>& XGridBarButtons();

}  // namespace ost

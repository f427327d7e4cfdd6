// The main frame's menus 126 and 141, their accelerators and the bars' button lists.
#include "app/shell/FrameMenus.h"

#include <algorithm>
#include <functional>

#include "foundation/lang/LangStrings.h"
#include "platform/window/VirtualKeys.h"
#include "resources/ResourceIds.h"

namespace ost {
namespace {

// The popups the two menus share: "&View"'s display options and the bars, and "&Help".
std::vector<SMenuItem> ViewOptionItems() {
  // The list is built anew on each call, so a caller may move the items out without affecting the
  // other menu. MainFrameMenu and DisplayDocumentMenu both take it, and GraphWindowMenu gets it
  // through the latter, so an entry changed here changes in all three.
  return {
      MenuPopup(u"St&yle", {MenuCommand(kCmdStyleLight, u"&Light"), MenuCommand(kCmdStyleDark, u"&Dark")}),
      MenuPopup(u"Date &Format",
                {MenuCommand(30472, u"&YY/MM/DD"), MenuCommand(30473, u"&MM/DD/YY"), MenuCommand(30474, u"&DD/MM/YY"),
                 MenuCommand(30471, u"DD.MM.YY(&S)"), MenuCommand(30488, u"DD-MM-YY(&H)")}),
      MenuPopup(u"Month Display Form.(&1)", {MenuCommand(30489, u"&Digit"), MenuCommand(30490, u"&Charactar")}),
      MenuPopup(u"Dec&imal Point", {MenuCommand(30481, u"&Dot"), MenuCommand(30482, u"&Comma")}),
      MenuPopup(u"Time Zone(&U)", {MenuCommand(30483, u"&Data"), MenuCommand(30484, u"&PC")}),
      MenuPopup(u"Font Size(&2)", {MenuCommand(33067, u"&Normal"), MenuCommand(33066, u"&Large")}),
      MenuSeparator(),
      MenuCommand(kCmdViewToolBar, u"&Tool Bar"),
      MenuCommand(kCmdViewSearchBar, u"Sea&rch Bar"),
      MenuCommand(kCmdViewSuperimposedBar, u"Superimposed Display Bar(&J)"),
      MenuCommand(kCmdViewStatusBar, u"&Status Bar"),
      MenuSeparator(),
      MenuCommand(kCmdLanguage, u"Language(&Q)"),
  };
}

// Shared by both menus, and through DisplayDocumentMenu by the graph window's menu as well. The
// "\tF1" in the manual's text only displays the key; the binding itself is the VK_F1 entry in
// MenuAccelerators, so the two have to be changed together.
SMenuItem HelpPopup() {
  return MenuPopup(u"&Help",
                   {MenuCommand(ID_HELP_USERS_MANUAL, u"User's &Manual\tF1"), MenuCommand(kCmdAppAbout, u"&About..."),
                    MenuSeparator(), MenuCommand(ID_HELP_AUTO_PRINT, u"Auto &Print/Auto Convert..."),
                    MenuCommand(ID_HELP_UPDATE, u"&Update")});
}

}  // namespace

// Changes the menu in place by a recursive search for the Print Setup item. Both menu builders
// call it as their last step, because the item it looks for must already be there.
bool InsertCommentPrintMenuItem(CMenu& menu) {
  // This check makes a second call on the same menu harmless: the command is found, nothing is
  // inserted and the answer is false.
  if (menu.FindCommand(kCmdCommentPrintSettings)) return false;
  // Depth first through the popups for the Print Setup item.
  std::function<bool(std::vector<SMenuItem>&)> insert = [&](std::vector<SMenuItem>& items) {
    for (size_t i = 0; i < items.size(); ++i) {
      // Popups and separators are ruled out before the id is compared, so an id value on one of
      // them cannot be taken for the Print Setup command.
      if (!items[i].popup && !items[i].separator && items[i].id == kCmdPrintSetup) {
        CString text;
        // The text is looked up while the menu is being built and then stored in the item; the
        // English text stands in when string 3870 cannot be loaded.
        if (!LoadLangString(kCommentPrintMenuText, &text)) text = u"Comment Print Settings(&F)...";
        // Inserting at index i pushes Print Setup down to i + 1. In the File popup of menu 126
        // Print Setup stands at index 7, so the new item becomes 7 and Print Setup 8. The
        // insertion may reallocate the vector and shifts the items after it, so the walk must
        // return at once; continuing would meet Print Setup again at the next index and insert a
        // second time.
        items.insert(items.begin() + static_cast<std::ptrdiff_t>(i), MenuCommand(kCmdCommentPrintSettings, text));
        return true;
      }
      // A true from a nested popup ends the walk at every level above it, so at most one item is
      // inserted even if several popups hold Print Setup.
      if (items[i].popup && insert(items[i].items)) return true;
    }
    // False here means only that this popup has no Print Setup; the calling level then goes on
    // with its next item.
    return false;
  };
  return insert(menu.Popups());
}

// DisplayDocumentMenu writes the same three commands out at the end of its own "&Window" popup and
// does not call this, so a change of text or order here has to be repeated there.
std::vector<SMenuItem> WindowArrangeItems() {
  return {MenuCommand(kCmdWindowCascade, u"&Cascade"), MenuCommand(kCmdWindowTile, u"&Tile"),
          MenuCommand(kCmdWindowArrange, u"&Arrange Icons")};
}

CMenu MainFrameMenu() {
  CMenu menu({
      MenuPopup(u"&File", {MenuCommand(kCmdFileOpen, u"&Open...\tCtrl+O"), MenuCommand(30001, u"Searc&h Open..."),
                           MenuCommand(30002, u"Integration Data Op&en..."), MenuSeparator(),
                           MenuCommand(30013, u"Specif&y Template..."), MenuCommand(30011, u"&Use Template"),
                           MenuSeparator(), MenuCommand(kCmdPrintSetup, u"P&rint Setup..."), MenuSeparator(),
                           MenuCommand(kCmdRecentFileFirst, u"Recent File"), MenuSeparator(),
                           MenuCommand(kCmdAppExit, u"E&xit")}),
      MenuPopup(u"&View", ViewOptionItems()),
      HelpPopup(),
  });
  // Comment Print Settings has no item of its own in the menu tables: it goes before Print Setup.
  InsertCommentPrintMenuItem(menu);
  // The File popup now reads Comment Print Settings, then Print Setup, both between the same two
  // separators.
  return menu;
}

CMenu DisplayDocumentMenu() {
  // The display document's own View items come first, and the closing separator divides them from
  // the shared options appended below. Ids are written as numbers here even where FrameMenus.h has
  // a constant: 30421 is kCmdTrigMark, so changing the constant alone would not change this item.
  std::vector<SMenuItem> view = {
      MenuCommand(30201, u"A&bsolute Time"),
      MenuCommand(30202, u"R&elative Time"),
      MenuSeparator(),
      MenuCommand(30401, u"&Display Group Setting..."),
      MenuCommand(30402, u"Logging Waveform Display(&H)"),
      MenuCommand(30403, u"&Alarm"),
      MenuCommand(30421, u"TRI&G Mark"),
      MenuPopup(u"Channel &Name",
                {MenuCommand(30411, u"&Channel"), MenuCommand(30412, u"Tag &No"), MenuCommand(30413, u"Ta&g Comment")}),
      MenuPopup(u"Loo&p Name", {MenuCommand(30414, u"&Loop No"), MenuCommand(30415, u"&Tag No."),
                                MenuCommand(30416, u"Tag &Comment")}),
      MenuPopup(u"Pa&ttern Name", {MenuCommand(30417, u"&Pattern Name"), MenuCommand(30418, u"Pattern &No.")}),
      MenuPopup(u"T&wo Value", {MenuCommand(30419, u"&Digits"), MenuCommand(30420, u"&Label")}),
      MenuSeparator(),
  };
  // The loop may move from the items because the returned vector is a temporary that the range-for
  // itself keeps alive until the loop ends. That holds only because the function's result is the
  // range directly, not something reached through it.
  for (SMenuItem& item : ViewOptionItems()) view.push_back(std::move(item));
  // The view list is moved into its popup while this menu is put together and must not be used
  // afterwards. The Window ids 30501 to 30504 and 30506 to 30508 equal the constants kCmdViewGraph
  // to kCmdFileConfiguration in FrameMenus.h but are not tied to them.
  CMenu menu({
      MenuPopup(u"&File",
                {MenuCommand(kCmdFileOpen, u"&Open...\tCtrl+O"),
                 MenuCommand(30001, u"Searc&h Open..."),
                 MenuCommand(30002, u"Integration Data Op&en..."),
                 MenuCommand(kCmdFileClose, u"&Close"),
                 MenuSeparator(),
                 MenuCommand(57603, u"&Save Display Setting\tCtrl+S"),
                 MenuCommand(57604, u"S&ave Display Setting As..."),
                 MenuCommand(30012, u"Save &Template..."),
                 MenuCommand(30013, u"Specif&y Template..."),
                 MenuCommand(30011, u"&Use Template"),
                 MenuSeparator(),
                 MenuCommand(30021, u"&Link Previous File"),
                 MenuCommand(30022, u"Li&nk Next File"),
                 MenuCommand(30023, u"Lin&k All Files"),
                 MenuCommand(30024, u"Link &Dual Interval Waveform"),
                 MenuSeparator(),
                 MenuPopup(u"Con&vert",
                           {MenuCommand(30551, u"&Data To..."), MenuCommand(30552, u"Ala&rm To..."),
                            MenuCommand(30553, u"&Mark To..."), MenuCommand(30554, u"&Image Mark To..."),
                            MenuCommand(30555, u"E&vent To..."), MenuCommand(30556, u"&Ctrl Mode To..."),
                            MenuCommand(30557, u"Ctrl &Alarm To..."), MenuCommand(30558, u"&Operation Log To..."),
                            MenuCommand(30560, u"&Statistics To...")}),
                 MenuSeparator(),
                 MenuCommand(kCmdPrint, u"&Print...\tCtrl+P"),
                 MenuCommand(kCmdPrintPreview, u"Print Pre&view"),
                 MenuCommand(30033, u"Pr&int Settings..."),
                 MenuCommand(kCmdPrintSetup, u"P&rint Setup..."),
                 MenuSeparator(),
                 MenuCommand(30571, u"&About Document..."),
                 MenuCommand(30572, u"&Setting Information..."),
                 MenuCommand(30581, u"Apply &Signature..."),
                 MenuSeparator(),
                 MenuCommand(kCmdRecentFileFirst, u"Recent File"),
                 MenuSeparator(),
                 MenuCommand(kCmdAppExit, u"E&xit")}),
      MenuPopup(u"&Edit",
                {MenuCommand(57634, u"&Copy\tCtrl+C"), MenuCommand(30101, u"Select &All\tCtrl+A"),
                 MenuCommand(30102, u"&Erase Cursor"), MenuSeparator(),
                 MenuPopup(u"Search A&larm",
                           {MenuCommand(30111, u"&Right move cursor A"), MenuCommand(30112, u"&Left move cursor A"),
                            MenuCommand(30113, u"R&ight move cursor B"), MenuCommand(30114, u"L&eft move cursor B")}),
                 MenuPopup(u"Search Mar&k",
                           {MenuCommand(30121, u"&Right move cursor A"), MenuCommand(30122, u"&Left move cursor A"),
                            MenuCommand(30123, u"R&ight move cursor B"), MenuCommand(30124, u"L&eft move cursor B")}),
                 MenuSeparator(), MenuCommand(30131, u"Append &Mark...\tCtrl+M"), MenuCommand(30132, u"&Delete Mark"),
                 MenuCommand(30133, u"&Reset Mark")}),
      MenuPopup(u"&View", std::move(view)),
      MenuPopup(u"&Window", {MenuCommand(30501, u"&Graph"), MenuCommand(30502, u"&Sheet"),
                             MenuCommand(30503, u"Ci&rcular"), MenuCommand(30504, u"&List"), MenuSeparator(),
                             // The analysis panels, checked while shown.
                             MenuCommand(30506, u"C&ontrol"), MenuCommand(30507, u"Stat&istics"), MenuSeparator(),
                             MenuCommand(30508, u"&File Configuration"), MenuSeparator(),
                             MenuCommand(kCmdWindowCascade, u"&Cascade"), MenuCommand(kCmdWindowTile, u"&Tile"),
                             MenuCommand(kCmdWindowArrange, u"&Arrange Icons")}),
      HelpPopup(),
  });
  // The result can be ignored: the menu was just built with a Print Setup item and without command
  // 30031, so the insertion finds its place, between "Pr&int Settings..." and "P&rint Setup...".
  InsertCommentPrintMenuItem(menu);
  return menu;
}

CMenu GraphWindowMenu() {
  // Starting from the finished display menu means that Comment Print Settings is already in it and
  // needs no second insertion.
  CMenu menu = DisplayDocumentMenu();
  // The "Time &Grid" ids 30272 to 30276 and the "&Y Grid" ids 30311 to 30315 are the same commands
  // that XGridBarButtons and YGridBarButtons list, so a grid added to one usually belongs in the
  // other too.
  SMenuItem graph = MenuPopup(
      u"&Graph", {MenuCommand(30251, u"&All"),
                  MenuCommand(30261, u"Zoom &In"),
                  MenuCommand(30262, u"Zoom &Out"),
                  MenuSeparator(),
                  MenuCommand(30271, u"Grid(&S)"),
                  MenuPopup(u"Time &Grid", {MenuCommand(30272, u"Sta&ndard Grid"), MenuCommand(30273, u"Dense &Grid1"),
                                            MenuCommand(30274, u"Dense Grid2(&R)"), MenuCommand(30275, u"Dense Grid&3"),
                                            MenuCommand(30276, u"&Dense Grid4")}),
                  MenuSeparator(),
                  MenuCommand(30303, u"&Full Zone"),
                  MenuCommand(30304, u"&Slide Zone"),
                  MenuCommand(30305, u"&Auto Zone"),
                  MenuCommand(30306, u"F&ree Zone"),
                  MenuCommand(30307, u"&Clip"),
                  MenuPopup(u"&Y Grid", {MenuCommand(30311, u"Sta&ndard Grid"), MenuCommand(30312, u"Dense Grid&1"),
                                         MenuCommand(30313, u"Dense Grid&2"), MenuCommand(30314, u"Dense Grid&3"),
                                         MenuCommand(30315, u"Dense Grid&4")}),
                  MenuPopup(u"Scale Inter&val", {MenuCommand(30320, u"&Fixed"), MenuCommand(30321, u"&Dense Grid")}),
                  MenuSeparator(),
                  MenuPopup(u"&Wave Thickness", {MenuCommand(30431, u"&Normal"), MenuCommand(30432, u"&Middle"),
                                                 MenuCommand(30433, u"Thic&k")}),
                  MenuCommand(30441, u"&Legend"),
                  MenuPopup(u"Legend &Mode", {MenuCommand(30442, u"&Channel"), MenuCommand(30443, u"&Axis")}),
                  MenuCommand(30446, u"Curs&or Value"),
                  MenuPopup(u"C&ursor", {MenuCommand(30447, u"&Opaque"), MenuCommand(30448, u"&Transparent")}),
                  MenuSeparator(),
                  MenuCommand(30141, u"Append Mark N&ote"),
                  MenuCommand(30142, u"De&lete Mark Note"),
                  MenuPopup(u"Mark &Note", {MenuCommand(30423, u"&Normal"), MenuCommand(30424, u"&Compact")}),
                  MenuCommand(30152, u"Appe&nd text comment line"),
                  MenuCommand(30151, u"Dele&te text comment line"),
                  MenuSeparator(),
                  MenuPopup(u"&Image Mark", {MenuCommand(30425, u"&Normal"), MenuCommand(30426, u"&Compact")}),
                  MenuPopup(u"Image Mark Si&ze", {MenuCommand(30427, u"&Small"), MenuCommand(30428, u"&Normal"),
                                                  MenuCommand(30429, u"&Large")})});
  auto& popups = menu.Popups();
  // The end position is the fallback: without a "&Window" popup the Graph popup would go last,
  // after Help.
  auto at = popups.end();
  for (auto it = popups.begin(); it != popups.end(); ++it)
    if (it->text == CString(u"&Window")) at = it;
  // The search compares the whole text including the '&', so renaming the Window popup in
  // DisplayDocumentMenu would lose the match. With it, the order becomes File, Edit, View, Graph,
  // Window, Help. The insertion invalidates the iterators, so it comes after the loop.
  popups.insert(at, std::move(graph));
  return menu;
}

CAcceleratorTable MenuAccelerators(UINT menuId) {
  // These four keys serve both menus, and two of them run the same next-window command. With
  // FVIRTKEY a letter is given as its virtual key code, which equals the uppercase character; a
  // lowercase one would name a different key.
  std::vector<ACCEL> entries = {{FVIRTKEY | FCONTROL, 'O', uint16_t(kCmdFileOpen)},
                                {FVIRTKEY, VK_F1, ID_HELP_USERS_MANUAL},
                                {FVIRTKEY | FCONTROL, VK_F6, uint16_t(kCmdNextWindow)},
                                {FVIRTKEY | FCONTROL, VK_TAB, uint16_t(kCmdNextWindow)}};
  // Menu 141 adds five keys to the four common ones, nine in all. Each matches a "\tCtrl+" text in
  // DisplayDocumentMenu, which only displays the key.
  if (menuId == kMenuDisplayDocument) {
    entries.push_back({FVIRTKEY | FCONTROL, 'S', 57603});
    entries.push_back({FVIRTKEY | FCONTROL, 'A', 30101});
    entries.push_back({FVIRTKEY | FCONTROL, 'M', 30131});
    entries.push_back({FVIRTKEY | FCONTROL, 'C', 57634});
    entries.push_back({FVIRTKEY | FCONTROL, 'P', uint16_t(kCmdPrint)});
  } else if (menuId != kMenuMainFrame) {
    // An id that is neither 126 nor 141 drops the common keys as well, so its table is empty.
    entries.clear();
  }
  return CAcceleratorTable(std::move(entries));
}

CAcceleratorTable ChildWindowAccelerators(const CMenu& menu) {
  // The entries are copied before the temporary table is destroyed, so this list stays valid and
  // can grow below.
  std::vector<ACCEL> entries = MenuAccelerators(kMenuMainFrame).Entries();
  // The table is held here: a range over the entries of a temporary table would read freed memory.
  const CAcceleratorTable documentKeys = MenuAccelerators(kMenuDisplayDocument);
  for (const ACCEL& key : documentKeys.Entries()) {
    // Keys are matched by command, not by key, so the four frame keys that menu 141's table
    // repeats are not added twice. A second key for a command already taken would be skipped too.
    const bool frameKey = std::any_of(entries.begin(), entries.end(), [&](const ACCEL& e) { return e.cmd == key.cmd; });
    // A menu holding Print and Copy but not the commands for Ctrl+S, Ctrl+A and Ctrl+M ends with
    // six entries: the frame's four, Ctrl+C and Ctrl+P.
    if (!frameKey && menu.FindCommand(key.cmd)) entries.push_back(key);
  }
  return CAcceleratorTable(std::move(entries));
}

const std::vector<UINT>& SearchBarButtons() {
  // The list is built on the first call and lives until the program ends, so callers may keep the
  // reference. Its ids are the cursor moves of the Edit menu's "Search A&larm" and "Search Mar&k"
  // popups, with the separator between the two groups.
  static const std::vector<UINT> b = {30111, 30112, 30113, 30114, 0, 30121, 30122, 30123, 30124};
  return b;
}

const std::vector<UINT>& SuperimposedBarButtons() {
  // The ids are deliberately not in numeric order here, so sorting them would change the bar's
  // button order. None of them has an item in the menus built above.
  static const std::vector<UINT> b = {30153, 30278, 30277, 30280, 30279};
  return b;
}

const std::vector<UINT>& YGridBarButtons() {
  // Same commands, in the same order, as the graph menu's "&Y Grid" popup.
  static const std::vector<UINT> b = {30311, 30312, 30313, 30314, 30315};
  return b;
}

const std::vector<UINT>& XGridBarButtons() {
  // Same commands, in the same order, as the graph menu's "Time &Grid" popup.
  static const std::vector<UINT> b = {30272, 30273, 30274, 30275, 30276};
  return b;
}

}  // namespace ost

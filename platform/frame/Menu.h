// Menus, command updates and accelerator tables.
//
// A menu is a tree of items held by value: popups with their items, commands with an id and
// separators. Texts are written as in a resource: '&' marks the mnemonic ("&&" is one '&') and a
// tab leads the accelerator text shown at the right ("&Open...\tCtrl+O").
//
// Command updates. Before a popup opens, and for tool-bar buttons when the thread is idle, the
// owner asks each command's state through a CCmdUI: a handler that knows the command calls
// Enable or SetCheck; a command nobody handles keeps the state it had.
//
// Accelerators. A table maps a virtual key with its modifiers to a command id; TranslateKey
// answers the command of a key-down message (WM_KEYDOWN, or WM_SYSKEYDOWN with Alt), 0 for none.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/CString.h"
#include "platform/WinTypes.h"
#include "platform/window/WindowMessages.h"

namespace ost {

struct SMenuItem {
  UINT id = 0;  // the command; 0 for popups and separators
  CString text;
  bool separator = false;
  bool popup = false;
  std::vector<SMenuItem> items;  // a popup's items
  bool enabled = true;
  bool checked = false;
  // The item's own data: the key its text is kept under in the language texts, empty for none.
  CString key;
};

// Builders that read like a resource script.
SMenuItem MenuCommand(UINT id, const char16_t* text);
SMenuItem MenuSeparator();
SMenuItem MenuPopup(const char16_t* text, std::vector<SMenuItem> items);

class CMenu {
 public:
  CMenu() = default;
  explicit CMenu(std::vector<SMenuItem> popups) : popups_(std::move(popups)) {}
  // The popups of the menu bar, in order.
  std::vector<SMenuItem>& Popups() { return popups_; }
  const std::vector<SMenuItem>& Popups() const { return popups_; }
  // The first item of that command anywhere in the tree, or null.
  SMenuItem* FindCommand(UINT id);
  const SMenuItem* FindCommand(UINT id) const;
  // The popup whose text is `text` (as written, '&' included) anywhere in the tree, or null.
  SMenuItem* FindPopup(const CString& text);
  // Every command id of the tree, depth first.
  std::vector<UINT> CommandIds() const;
  bool IsEmpty() const { return popups_.empty(); }

 private:
  std::vector<SMenuItem> popups_;
};

// A menu text as drawn: the '&' marks removed ("&&" stays one '&'), the accelerator cut off.
CString MenuTextShown(const CString& text);
// The accelerator text after the tab, empty when there is none.
CString MenuAcceleratorText(const CString& text);
// The mnemonic character (upper case) of a text, 0 when it has none.
char16_t MenuMnemonic(const CString& text);

// One command's state as its update handler sets it.
class CCmdUI {
 public:
  explicit CCmdUI(UINT id, bool enabled = true, bool checked = false)
      : m_nID(id), enabled_(enabled), checked_(checked) {}
  void Enable(bool enable = true) {
    enabled_ = enable;
    handled_ = true;
  }
  void SetCheck(int check = 1) {
    checked_ = check != 0;
    handled_ = true;
  }
  bool IsEnabled() const { return enabled_; }
  bool IsChecked() const { return checked_; }
  // Whether any handler touched it.
  bool IsHandled() const { return handled_; }

  UINT m_nID;

 private:
  bool enabled_;
  bool checked_;
  bool handled_ = false;
};

// Asks the update handler of each command item of a popup (and of its sub-popups) and stores
// the answers in the items; an item no handler answered keeps its state.
using CommandUpdater = std::function<void(CCmdUI&)>;
void UpdatePopupItems(SMenuItem& popup, const CommandUpdater& update);

// Accelerator flags of ACCEL::fVirt.
inline constexpr uint8_t FVIRTKEY = 0x01;
inline constexpr uint8_t FSHIFT = 0x04;
inline constexpr uint8_t FCONTROL = 0x08;
inline constexpr uint8_t FALT = 0x10;

struct ACCEL {
  uint8_t fVirt = FVIRTKEY;
  uint16_t key = 0;
  uint16_t cmd = 0;
};

class CAcceleratorTable {
 public:
  CAcceleratorTable() = default;
  explicit CAcceleratorTable(std::vector<ACCEL> entries) : entries_(std::move(entries)) {}
  // The command of a key with its modifiers; the first matching entry wins; 0 for none.
  UINT Find(int vk, bool control, bool shift, bool alt) const;
  // The command of a key-down message with the modifiers held while it is handled (GetKeyState);
  // 0 for other messages and keys without an entry.
  UINT TranslateKey(const MSG& msg) const;
  const std::vector<ACCEL>& Entries() const { return entries_; }
  bool IsEmpty() const { return entries_.empty(); }

 private:
  std::vector<ACCEL> entries_;
};

}  // namespace ost

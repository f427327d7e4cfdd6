/*
 * Builds menu trees, searches them recursively, splits item texts into label, mnemonic and
 * accelerator, and turns key messages into command ids. Searches return pointers into the tree's
 * own vectors, so adding or removing items can invalidate them.
 */
#include "platform/frame/Menu.h"

#include "platform/window/Input.h"
#include "platform/window/VirtualKeys.h"
#include "platform/window/WindowMessages.h"

namespace ost {

SMenuItem MenuCommand(UINT id, const char16_t* text) {
  SMenuItem item;
  item.id = id;
  item.text = text;
  return item;
}

SMenuItem MenuSeparator() {
  SMenuItem item;
  item.separator = true;
  return item;
}

SMenuItem MenuPopup(const char16_t* text, std::vector<SMenuItem> items) {
  SMenuItem item;
  item.text = text;
  item.popup = true;
  item.items = std::move(items);
  return item;
}

namespace {

// Depth first, so the earliest match in menu order wins. A popup's own id is not compared; its
// items are searched instead.
template <typename Item>
Item* FindIn(std::vector<Item>& items, UINT id) {
  for (Item& item : items) {
    if (item.popup) {
      if (Item* found = FindIn(item.items, id)) return found;
    } else if (!item.separator && item.id == id) {
      return &item;
    }
  }
  return nullptr;
}

SMenuItem* FindPopupIn(std::vector<SMenuItem>& items, const CString& text) {
  for (SMenuItem& item : items) {
    if (!item.popup) continue;
    if (item.text == text) return &item;
    if (SMenuItem* found = FindPopupIn(item.items, text)) return found;
  }
  return nullptr;
}

void CollectIds(const std::vector<SMenuItem>& items, std::vector<UINT>& ids) {
  for (const SMenuItem& item : items) {
    if (item.popup)
      CollectIds(item.items, ids);
    else if (!item.separator)
      ids.push_back(item.id);
  }
}

}  // namespace

SMenuItem* CMenu::FindCommand(UINT id) { return FindIn(popups_, id); }

// The cast is sound because the non-const search changes nothing; constness returns with the
// result type.
const SMenuItem* CMenu::FindCommand(UINT id) const { return const_cast<CMenu*>(this)->FindCommand(id); }

SMenuItem* CMenu::FindPopup(const CString& text) { return FindPopupIn(popups_, text); }

std::vector<UINT> CMenu::CommandIds() const {
  std::vector<UINT> ids;
  CollectIds(popups_, ids);
  return ids;
}

CString MenuTextShown(const CString& text) {
  std::u16string out;
  const std::u16string& s = text.str();
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == u'\t') break;
    if (s[i] == u'&') {
      // The extra step skips the second '&', so "Save && Exit" shows as "Save & Exit". A single
      // '&' is dropped, even at the end of the text.
      if (i + 1 < s.size() && s[i + 1] == u'&') out += u'&', ++i;
      continue;
    }
    out += s[i];
  }
  return CString(out);
}

CString MenuAcceleratorText(const CString& text) {
  const int tab = text.Find(u'\t');
  return tab < 0 ? CString() : text.Mid(tab + 1);
}

char16_t MenuMnemonic(const CString& text) {
  const std::u16string& s = text.str();
  for (size_t i = 0; i + 1 < s.size(); ++i) {
    if (s[i] == u'\t') break;
    if (s[i] != u'&') continue;
    // Both characters of "&&" are passed over, or the second would be taken as a marker: "R&&D &x"
    // gives 'X'.
    if (s[i + 1] == u'&') {
      ++i;
      continue;
    }
    const char16_t c = s[i + 1];
    return c >= u'a' && c <= u'z' ? char16_t(c - u'a' + u'A') : c;
  }
  return 0;
}

void UpdatePopupItems(SMenuItem& popup, const CommandUpdater& update) {
  for (SMenuItem& item : popup.items) {
    if (item.popup) {
      UpdatePopupItems(item, update);
      continue;
    }
    if (item.separator) continue;
    // Starts from the item's present state, so copying the answer back changes nothing when no
    // handler responds.
    CCmdUI ui(item.id, item.enabled, item.checked);
    if (update) update(ui);
    item.enabled = ui.IsEnabled();
    item.checked = ui.IsChecked();
  }
}

UINT CAcceleratorTable::Find(int vk, bool control, bool shift, bool alt) const {
  for (const ACCEL& a : entries_) {
    if (a.key != vk) continue;
    // Modifiers must match exactly: Ctrl+Shift+S does not find an entry for Ctrl+S. FVIRTKEY is
    // not looked at.
    if (((a.fVirt & FCONTROL) != 0) != control || ((a.fVirt & FSHIFT) != 0) != shift || ((a.fVirt & FALT) != 0) != alt)
      continue;
    return a.cmd;
  }
  return 0;
}

UINT CAcceleratorTable::TranslateKey(const MSG& msg) const {
  if (msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN) return 0;
  // The high bit of GetKeyState means the key is down; the low bit is the toggle state and is
  // masked out.
  const bool control = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
  const bool shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
  const bool alt = (GetKeyState(VK_MENU) & 0x8000) != 0;
  return Find(int(msg.wParam), control, shift, alt);
}

}  // namespace ost

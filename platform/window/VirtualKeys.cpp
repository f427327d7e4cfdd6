#include "platform/window/VirtualKeys.h"

namespace ost {

namespace {

struct KeyvalEntry {
  uint32_t keyval;
  int vk;
  bool extended;
};

// Key values (X11 keysym numbers) of the keys that are not letters or digits.
constexpr KeyvalEntry kKeyvals[] = {
    {0xFF08, VK_BACK, false},
    {0xFF09, VK_TAB, false},
    {0xFE20, VK_TAB, false},  // ISO_Left_Tab
    {0xFF0B, VK_CLEAR, false},
    {0xFF0D, VK_RETURN, false},
    {0xFF13, VK_PAUSE, false},
    {0xFF14, VK_SCROLL, false},
    {0xFF1B, VK_ESCAPE, false},
    {0xFFFF, VK_DELETE, true},
    {0xFF50, VK_HOME, true},
    {0xFF51, VK_LEFT, true},
    {0xFF52, VK_UP, true},
    {0xFF53, VK_RIGHT, true},
    {0xFF54, VK_DOWN, true},
    {0xFF55, VK_PRIOR, true},
    {0xFF56, VK_NEXT, true},
    {0xFF57, VK_END, true},
    {0xFF60, VK_SELECT, false},
    {0xFF61, VK_SNAPSHOT, true},
    {0xFF62, VK_EXECUTE, false},
    {0xFF63, VK_INSERT, true},
    {0xFF67, VK_APPS, true},
    {0xFF6A, VK_HELP, false},
    {0xFF7F, VK_NUMLOCK, true},
    {0xFF6B, VK_CANCEL, false},
    {0xFF21, VK_KANJI, false},
    {0xFF23, VK_CONVERT, false},
    {0xFF22, VK_NONCONVERT, false},
    {0xFF2E, VK_KANA, false},
    // Keypad.
    {0xFF8D, VK_RETURN, true},
    {0xFFAA, VK_MULTIPLY, false},
    {0xFFAB, VK_ADD, false},
    {0xFFAC, VK_SEPARATOR, false},
    {0xFFAD, VK_SUBTRACT, false},
    {0xFFAE, VK_DECIMAL, false},
    {0xFFAF, VK_DIVIDE, true},
    {0xFF95, VK_HOME, false},
    {0xFF96, VK_LEFT, false},
    {0xFF97, VK_UP, false},
    {0xFF98, VK_RIGHT, false},
    {0xFF99, VK_DOWN, false},
    {0xFF9A, VK_PRIOR, false},
    {0xFF9B, VK_NEXT, false},
    {0xFF9C, VK_END, false},
    {0xFF9D, VK_CLEAR, false},
    {0xFF9E, VK_INSERT, false},
    {0xFF9F, VK_DELETE, false},
    {0xFF80, VK_SPACE, false},
    {0xFF89, VK_TAB, false},
    // Modifiers.
    {0xFFE1, VK_LSHIFT, false},
    {0xFFE2, VK_RSHIFT, false},
    {0xFFE3, VK_LCONTROL, false},
    {0xFFE4, VK_RCONTROL, true},
    {0xFFE5, VK_CAPITAL, false},
    {0xFFE9, VK_LMENU, false},
    {0xFFEA, VK_RMENU, true},
    {0xFE03, VK_RMENU, true},  // ISO_Level3_Shift (AltGr)
    {0xFFE7, VK_LMENU, false},
    {0xFFE8, VK_RMENU, true},  // Meta
    {0xFFEB, VK_LWIN, true},
    {0xFFEC, VK_RWIN, true},
    // Punctuation of a US layout (unshifted symbols).
    {0x0020, VK_SPACE, false},
    {0x003B, VK_OEM_1, false},
    {0x003D, VK_OEM_PLUS, false},
    {0x002C, VK_OEM_COMMA, false},
    {0x002D, VK_OEM_MINUS, false},
    {0x002E, VK_OEM_PERIOD, false},
    {0x002F, VK_OEM_2, false},
    {0x0060, VK_OEM_3, false},
    {0x005B, VK_OEM_4, false},
    {0x005C, VK_OEM_5, false},
    {0x005D, VK_OEM_6, false},
    {0x0027, VK_OEM_7, false},
    {0x003C, VK_OEM_102, false},
};

}  // namespace

VirtualKey VirtualKeyFromKeyval(uint32_t keyval) {
  if (keyval >= 'a' && keyval <= 'z') return {static_cast<int>(keyval - 'a' + 'A'), false};
  if (keyval >= 'A' && keyval <= 'Z') return {static_cast<int>(keyval), false};
  if (keyval >= '0' && keyval <= '9') return {static_cast<int>(keyval), false};
  if (keyval >= 0xFFBE && keyval <= 0xFFD5) return {VK_F1 + static_cast<int>(keyval - 0xFFBE), false};  // F1-F24
  if (keyval >= 0xFFB0 && keyval <= 0xFFB9) return {VK_NUMPAD0 + static_cast<int>(keyval - 0xFFB0), false};
  for (const KeyvalEntry& e : kKeyvals)
    if (e.keyval == keyval) return {e.vk, e.extended};
  return {};
}

int GenericVirtualKey(int vk) {
  switch (vk) {
    case VK_LSHIFT:
    case VK_RSHIFT: return VK_SHIFT;
    case VK_LCONTROL:
    case VK_RCONTROL: return VK_CONTROL;
    case VK_LMENU:
    case VK_RMENU: return VK_MENU;
  }
  return vk;
}

}  // namespace ost

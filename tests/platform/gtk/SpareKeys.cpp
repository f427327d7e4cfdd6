/*
 * Gives each wanted keysym, in order, the next keycode whose columns are all empty, in one walk
 * over the server's keycode range.
 */
#include "tests/platform/gtk/SpareKeys.h"

#include <X11/Xlib.h>

#include <cstddef>

namespace ost::test {

bool MapSpareKeys(const std::string& display, const std::vector<std::string>& keysymNames) {
  ::Display* x = XOpenDisplay(display.c_str());
  if (!x) return false;
  int first = 0, last = 0, perKey = 0;
  XDisplayKeycodes(x, &first, &last);
  KeySym* map = XGetKeyboardMapping(x, static_cast<KeyCode>(first), last - first + 1, &perKey);
  size_t mapped = 0;
  bool known = true;
  for (int code = first; map && known && code <= last && mapped < keysymNames.size(); ++code) {
    const KeySym* symbols = map + static_cast<ptrdiff_t>(code - first) * perKey;
    bool spare = true;
    for (int k = 0; k < perKey; ++k) spare = spare && symbols[k] == NoSymbol;
    if (!spare) continue;
    KeySym symbol = XStringToKeysym(keysymNames[mapped].c_str());
    // An unknown name ends the walk without a change for it, but the keys mapped before it stay
    // mapped.
    known = symbol != NoSymbol;
    if (known) XChangeKeyboardMapping(x, code, 1, &symbol, 1);
    ++mapped;
  }
  if (map) XFree(map);
  // Xlib buffers requests, so the sync makes the server process them before the caller goes on.
  XSync(x, False);
  XCloseDisplay(x);
  return known && mapped == keysymNames.size();
}

}  // namespace ost::test

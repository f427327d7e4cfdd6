// Keys for the symbols the desktop tests type that the test server's keymap has none for (a dead
// key, a letter with an accent). Without a key for a symbol, xdotool maps a spare keycode to it
// for the moment of the press and back again, and a client that reads the changed keymap only
// after that sees a key with no symbol: typing would depend on timing. Mapped once before GTK
// starts, they are ordinary keys of the desktop's keymap.
#pragma once

#include <string>
#include <vector>

namespace ost::test {

// Gives each keysym (by its X name, "dead_acute") a keycode that carries no symbol. False when
// the server cannot be reached, a name is unknown or too few keycodes are spare.
bool MapSpareKeys(const std::string& display, const std::vector<std::string>& keysymNames);

}  // namespace ost::test

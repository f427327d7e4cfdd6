// The check box of sheet cells and line columns: a raised 1-pixel 3-D box filled with a colour
// (its light and dark shades as the edges), with a tick mark in black when ticked.
#pragma once

#include "platform/WinTypes.h"
#include "platform/gdi/DC.h"

namespace ost {

void CGDrawCheckBox(CDC* dc, const RECT& r, COLORREF color, int ticked);

}  // namespace ost

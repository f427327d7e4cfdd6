// The border of a nine-patch: as CGDrawNinePatch (Draw.h), the eight border patches of strip
// image `index` (width x height) cut at the four insets, the corners at their natural size and
// the edges stretched, through the mask when there is one; the centre is left as it is.
#pragma once

#include "platform/WinTypes.h"

namespace ost {

class CBitmap;
class CDC;

void CGDrawNinePatchFrame(CDC* dc, const RECT& r, const CBitmap* bitmap, const CBitmap* mask, int width, int height,
                          int left, int top, int right, int bottom, int index);

}  // namespace ost

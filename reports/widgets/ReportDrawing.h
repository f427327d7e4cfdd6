// Drawing helpers the report gadgets share: text extents, fitting a print font, the channel
// title cell (screen and paper) and the row of status marks. Internal to the report gadgets.
#pragma once

#include "platform/CString.h"
#include "platform/WinTypes.h"
#include "reports/widgets/ReportWidgetSkins.h"

namespace ost {

class CBitmap;
class CDC;
class CGFont;
class CGPrimitive;

namespace report_draw {

int TextWidth(CDC* dc, CGFont* font, const CString& text);
// Large font-size mode: margins and mark cells double.
bool LargeMode();
// The largest font of `font`'s face and style, not above its height, in which the text is no
// wider than `width`, trying one unit smaller each time down to height 1.
CGFont* FitFont(CDC* dc, CGFont* font, int width, const CString& text);
// The cell's upper and lower text lines: [top + 2, mid + 2] and [mid - 2, bottom - 2].
RECT UpperLine(const RECT& cell);
RECT LowerLine(const RECT& cell);
// A channel column's title: the frame image (0 when `state` is shown and enabled, else 1) when
// `background`, the name in the upper line (cut with dots 10 pixels before the right edge when
// too wide), "[unit]" in the lower line when there is a unit.
void DrawChannelTitle(CDC* dc, const RECT& cell, bool background, uint32_t state, int titleStyle,
                      const SReportSTitleSkin& skin, const CGSkinImageBitmaps& images, CGFont* gadgetFont,
                      const CString& name, const CString& unit);
// On paper: black top, bottom and right edges, the name in the largest fitting font not above
// the print title font, the unit line in the print title font.
void PrintChannelTitle(CDC* dc, const RECT& cell, CGFont* printTitleFont, const CString& name, const CString& unit);
// From the row's left edge, for each set bit: icon i centred in a cell `w` wide, then mark text
// i left-aligned in the next cell. Marks that do not fit run past the right edge.
void DrawMarks(CDC* dc, const RECT& row, int bits, const CBitmap* image, const CBitmap* mask, int w,
               const CString* texts, COLORREF color, CGFont* font);
// True when the element's parent is a sheet or a sheet screen (the title cell has a background).
bool TitleHasBackground(const CGPrimitive* gadget);
// Narrows the context's clip to the element's visible rectangle (a row drawn into a strip
// keeps to the strip).
void ClipToVisible(CDC* dc, const CGPrimitive* element);

}  // namespace report_draw
}  // namespace ost

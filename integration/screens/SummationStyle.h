// The integration screen's style entries: the colour of the axes (labels, ticks, lines, titles),
// the colour of the grid and plot frames, and the title strip of the legend column. The shell
// applies the Light or Dark table when the user switches the GUI style; the screen reads the
// entries at its next redraw.
#pragma once

#include "platform/gdi/DC.h"

namespace ost {

enum class CGSkinStyleKind;
class CGBitmap;

struct SSummationStyle {
  COLORREF axisColor;
  COLORREF gridColor;
  int titleStripBitmap;  // bitmap resource id
  int titleStripMask;    // 0: none
  int titleStripWidth;   // source size within the bitmap
  int titleStripHeight;
};

const SSummationStyle& GetSummationStyle(CGSkinStyleKind kind);
void ApplySummationStyle(const SSummationStyle& style);

// The axis and grid colours go to the graphs (GetSummationAxisColor, GetSummationGridColor of
// SummationGraphPorts.h). The strip's bitmap and mask (null when the resource is missing or none) and its source size.
CGBitmap* GetSummationTitleStripBitmap();
CGBitmap* GetSummationTitleStripMask();
int GetSummationTitleStripWidth();
int GetSummationTitleStripHeight();

}  // namespace ost

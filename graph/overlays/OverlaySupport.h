// What the overlays share: laying out and repainting the trend graph that holds a part.
#pragma once

namespace ost {

class CGPrimitive;

// Lays out and repaints the nearest graph above `part`, or the part's top element when it stands
// under no graph (a part tested on its own).
void RelayoutGraph(CGPrimitive* part);

}  // namespace ost

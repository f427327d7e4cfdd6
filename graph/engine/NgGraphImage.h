// What the plot screen needs of the parts other layers put on the trend graph: the image marks
// (their bar under the plot and the pictures over it), the mark row's vertical lines and the
// trip-line column's lines. The plot screen reaches them only through these classes; the
// overlays implement them and are made by the graph factories, so the engine never depends on
// the overlays. A plot screen built without a factory has none of them and draws without them.
#pragma once

#include <cstdint>

#include "ui/framework/Group.h"

namespace ost {

class IGraphFactory;
class INgTAxis;

// The image-mark band over the plot (the overlays' CGNgGraphImageManager).
class CGNgImageBand : public CGGroup {
  CG_CLASS(CGNgImageBand, CGGroup)

 public:
  CGNgImageBand(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height)
      : CGGroup(parent, id, state, x, y, width, height, 0, 1, 0x25E5E5E) {}

  // Makes its bar and image parts through the factory.
  virtual void BuildWithFactory(IGraphFactory* factory) = 0;
  virtual void SetTimeAxis(INgTAxis* axis) = 0;
  virtual void SetSkinFlag(int flag) = 0;
  virtual void SetBarPrintHeight(int height) = 0;
  // Screen: the bar's baseline under the grids, the bar over them.
  virtual void DrawBarBaseline(CDC* dc) = 0;
  virtual void PaintBar(CDC* dc) = 0;
  // Paper: the bar's line under the grids, the bar over the trip lines.
  virtual void PrintBarLine(CDC* dc) = 0;
  virtual void PrintPaintBar(CDC* dc) = 0;
};

// The mark row's vertical mark lines over the plot's rows top..bottom.
class INgMarkLines {
 public:
  virtual ~INgMarkLines() = default;
  virtual void DrawMarkLines(CDC* dc, int top, int bottom) = 0;
  virtual void PrintMarkLines(CDC* dc, int top, int bottom) = 0;
};

// The trip-line column's horizontal trip lines across the plot's columns left..right.
class INgTripLines {
 public:
  virtual ~INgTripLines() = default;
  virtual void DrawTripLines(CDC* dc, int left, int right) = 0;
  virtual void PrintTripLines(CDC* dc, int left, int right) = 0;
};

}  // namespace ost

// CGGraphImagePrinter: the page of the document's image-mark pictures as thumbnails, each with
// its number "(n)" centred below it. The grid is chosen so that the first picture comes out
// widest; of two grids as good, the one with more columns. In a black-and-white job the pictures
// print grey. Nothing is drawn on screen.
#pragma once

#include "platform/WinTypes.h"
#include "ui/framework/Primitive.h"

namespace ost {

class CGNgImageInfo;
class CGNgImageInfoGroup;

struct SImageGrid {
  int rows = 0;
  int columns = 0;
};

// A rectangle of float left, top, width and height, as pictures are placed.
struct SImagePlace {
  float left = 0;
  float top = 0;
  float width = 0;
  float height = 0;
};

// Cell `index` of a grid over the area: `gap` pixels between and around the cells, each row of
// cells with a caption line of `caption` pixels below. False for an empty cell.
bool ImageGridCell(const RECT& area, const SImageGrid& grid, int gap, int caption, int index, RECT* cell);
// A w x h picture scaled into the cell, centred across the room it does not fill. False (and an
// empty place) when a side of the picture or the cell is 0.
bool FitImageInCell(float width, float height, const RECT& cell, SImagePlace* out);
// The grid for `count` pictures whose first one is w0 x h0; rows and columns 0 when none fits.
SImageGrid ChooseImageGrid(int count, const RECT& area, int gap, int caption, float w0, float h0);

class CGGraphImagePrinter : public CGPrimitive {
  CG_CLASS(CGGraphImagePrinter, CGPrimitive)

 public:
  CGGraphImagePrinter(CGCore* parent, int id, uint32_t state, CGNgImageInfoGroup* images);

  using CGPrimitive::SetImages;
  void SetImages(CGNgImageInfoGroup* images) { images_ = images; }
  CGNgImageInfoGroup* GetImages() const { return images_; }
  // The first entry whose picture decoded (a width and a height), or null: an entry without one
  // prints nothing, so that a page of such entries keeps no strip for them.
  const CGNgImageInfo* FirstPicture() const;
  void PrintDraw(CDC* dc, CPrintInfo* info) override;

 private:
  CGNgImageInfoGroup* images_;
};

}  // namespace ost

// CGNgHSplitter: the skinned splitter bar between the value-axis strip and the graph. After the
// splitter's own drawing it fills its bar with its back colour and draws the legend skin's grip:
// cell 0 enabled, 2 enabled and pressed, 1 disabled; the cell centred across the bar (or its
// middle columns on a narrow bar), its first cap rows stretched to both ends of the bar and its
// middle rows once in between.
#pragma once

#include "ui/skin/Splitters.h"

namespace ost {

class CGNgHSplitter : public CGSkHSplitter {
  CG_CLASS(CGNgHSplitter, CGSkHSplitter)

 public:
  using CGSkHSplitter::CGSkHSplitter;
  void DrawSplitter(CDC* dc, uint32_t state, int pressed) override;
  void SetBackColor(COLORREF color) override { back_ = color; }
  COLORREF GetBackColor() const override { return back_; }
  void SetSkinVariant(int variant) { skinVariant_ = variant ? 1 : 0; }
  int GetSkinVariant() const { return skinVariant_; }

  // One piece of the grip: a source rectangle of the cell drawn into a destination rectangle.
  struct Piece {
    RECT source;
    RECT dest;
  };
  // The pieces for a cell of c x d with cap p into a bar of w x h at (0, 0); the source columns
  // are those of cell 0. Answers the number of pieces (at most 3).
  static int GripPieces(int c, int d, int p, int w, int h, Piece* out);

 private:
  COLORREF back_ = 0x025E5E5E;
  int skinVariant_ = 1;
};

}  // namespace ost

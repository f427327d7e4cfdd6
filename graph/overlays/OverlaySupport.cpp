/*
 * Finds the graph that holds a part, or its topmost element, then lays that out and repaints it if
 * it survived the layout.
 */
#include "graph/overlays/OverlaySupport.h"

#include "graph/Graph.h"
#include "ui/framework/Primitive.h"

namespace ost {

void RelayoutGraph(CGPrimitive* part) {
  if (!part) return;
  CGPrimitive* target = CGCast<CGPrimitive>(CGFindAncestor(part, &CGGraph::kClassDesc));
  if (!target) {
    target = part;
    while (CGPrimitive* up = CGCast<CGPrimitive>(target->GetParent())) target = up;
  }
  CGElementGuard guard(target);
  target->LayoutAll();
  if (guard.Alive()) target->Redraw();
}

}  // namespace ost

#include "superimposed/DualGraphRootFactory.h"

#include "superimposed/DualGraphRoot.h"

namespace ost {

// The view's initial update: the root with (document, 0, 3, view, 1).
std::unique_ptr<CGZRRoot> CreateDualGraphRoot(CGDualDoc& document, HWND host, IRootHostView* view) {
  return std::unique_ptr<CGZRRoot>(CGDualGraphRoot::Create(&document, 0, 3, host, view, 1));
}

}  // namespace ost

#include "superimposed/DualGraphRootFactory.h"

#include "screens/ZRRoot.h"

namespace ost {

// No display root is built yet: the view stays empty and reports the failure.
std::unique_ptr<CGZRRoot> CreateDualGraphRoot(CGDualDoc&, HWND, IRootHostView*) { return nullptr; }

}  // namespace ost

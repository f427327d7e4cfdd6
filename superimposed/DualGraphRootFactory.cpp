#include "superimposed/DualGraphRootFactory.h"

#include "screens/ZRRoot.h"

namespace ost {

// No display root is built yet: the view stays empty and reports the failure, and the window
// has no root commands.
std::unique_ptr<CGZRRoot> CreateDualGraphRoot(CGDualDoc&, HWND, IRootHostView*) { return nullptr; }

SDualViewCommandState UpdateDualViewCommand(int, CGDualDoc&, CGZRRoot*, const SDualViewCommandContext&) { return {}; }

bool RunDualViewCommand(int, CGDualDoc&, CGZRRoot*, const SDualViewCommandContext&) { return false; }

}  // namespace ost

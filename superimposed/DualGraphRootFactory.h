// The superimposed display's root as its view makes it: one factory function, so that the view
// (app/) needs nothing of the root's class. The root is made as a child of the document, hosted
// by the view's window `host`, and answers the document's questions (IDualDocRoot).
// Its definition lives in DualGraphRootFactory.cpp beside the root.
#pragma once

#include <memory>

#include "platform/MessageBox.h"  // HWND

namespace ost {

class CGDualDoc;
class CGZRRoot;
class IRootHostView;

// Null when the root cannot be made.
std::unique_ptr<CGZRRoot> CreateDualGraphRoot(CGDualDoc& document, HWND host, IRootHostView* view);

}  // namespace ost

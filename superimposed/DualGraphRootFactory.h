// The superimposed display's root as its view makes it and the window's commands as its view
// routes them: free functions, so that the view (app/) needs nothing of the root's class. The
// root is made as a child of the document, hosted by the view's window `host`, and answers the
// document's questions (IDualDocRoot). The definitions live in DualGraphRootFactory.cpp beside
// the root.
#pragma once

#include <functional>
#include <memory>

#include "platform/MessageBox.h"  // HWND

namespace ost {

class CGDualDoc;
class CGZRRoot;
class IRootHostView;

// Null when the root cannot be made.
std::unique_ptr<CGZRRoot> CreateDualGraphRoot(CGDualDoc& document, HWND host, IRootHostView* view);

// A command's state for the window's menu.
struct SDualViewCommandState {
  bool handled = false;  // the command is one of the window's
  bool enabled = false;
  bool checked = false;
  bool keep = false;  // leave the item as it is
};

// What the window's commands need of the shell.
struct SDualViewCommandContext {
  // Either source's data document offers two-value display.
  bool twoValueOffered = false;
  // The program-wide Y-axis scale interval mode becomes the value (and the frame's drop-down).
  std::function<void(int)> setProgramScaleMode;
  // The frame's time-grid and Y-grid drop-downs follow a density.
  std::function<void(int)> showTimeGridDensity;
  std::function<void(int)> showYGridDensity;
};

// The state of a command of the window's root (`root` the view's root, may be null).
SDualViewCommandState UpdateDualViewCommand(int id, CGDualDoc& document, CGZRRoot* root,
                                            const SDualViewCommandContext& context);
// Carries out a command of the window's root; false when it is not one (or printing should not
// go on: the print range was not confirmed).
bool RunDualViewCommand(int id, CGDualDoc& document, CGZRRoot* root, const SDualViewCommandContext& context);

}  // namespace ost

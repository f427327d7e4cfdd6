/*
 * Bridges the view to the superimposed root, so that callers handle only the general root type.
 * Commands pass through with the root cast down to its class and the shell context repacked for
 * the command code.
 */
#include "superimposed/DualGraphRootFactory.h"

#include "superimposed/DualCommands.h"
#include "superimposed/DualGraphRoot.h"

namespace ost {

namespace {

SDualCommandContext ToContext(const SDualViewCommandContext& c) {
  SDualCommandContext out;
  out.twoValueOffered = c.twoValueOffered;
  out.setProgramScaleMode = c.setProgramScaleMode;
  out.showTimeGridDensity = c.showTimeGridDensity;
  out.showYGridDensity = c.showYGridDensity;
  return out;
}

}  // namespace

// The view's initial update: the root with (document, 0, 3, view, 1).
std::unique_ptr<CGZRRoot> CreateDualGraphRoot(CGDualDoc& document, HWND host, IRootHostView* view) {
  return std::unique_ptr<CGZRRoot>(CGDualGraphRoot::Create(&document, 0, 3, host, view, 1));
}

// A null root is passed on as null, so the command code has to cope with a window whose root does
// not exist.
SDualViewCommandState UpdateDualViewCommand(int id, CGDualDoc& document, CGZRRoot* root,
                                            const SDualViewCommandContext& context) {
  const SDualCommandState s =
      UpdateDualCommand(id, &document, root ? CGCast<CGDualGraphRoot>(root) : nullptr, ToContext(context));
  // The braces fill the result by position, so the order must match the fields of
  // SDualViewCommandState.
  return {s.handled, s.enabled, s.checked, s.keep};
}

bool RunDualViewCommand(int id, CGDualDoc& document, CGZRRoot* root, const SDualViewCommandContext& context) {
  return RunDualCommand(id, &document, root ? CGCast<CGDualGraphRoot>(root) : nullptr, ToContext(context));
}

}  // namespace ost

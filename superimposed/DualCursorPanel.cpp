/*
 * Passes a superimposed document's notifications on to its relay's owner, and holds the installed
 * cursor panel as a plain pointer that this code does not delete.
 */
#include "superimposed/DualCursorPanel.h"

#include "superimposed/DualDoc.h"

namespace ost {

namespace {

IDualCursorPanel* g_panel = nullptr;

}  // namespace

CGDualCursorRelay::CGDualCursorRelay(CGCore* document, int id, CGRoot* owner)
    : CGRepeater(document, id, owner) {}

void CGDualCursorRelay::OnNotify(int code, void*) {
  // Without an owner the code is dropped.
  if (CGRoot* owner = GetOwner()) owner->OnNotify(code, CGCast<CGDualDoc>(GetParent()));
}

void CGDualCursorRelay::LetGo() {
  if (CGRoot* owner = GetOwner()) owner->OnNotify(4, nullptr);
}

IDualCursorPanel* GetDualCursorPanel() { return g_panel; }
void SetDualCursorPanel(IDualCursorPanel* panel) { g_panel = panel; }

}  // namespace ost

// The arrangement of a data document's views over the main frame's child frames: the layout
// record a document saves and restores (kind and placement of each view, active first), which
// views a restored layout leaves out, where the superimposed display stands, and the list
// windows' sub-windows hidden when the user clicks elsewhere.
//
// View kinds of a layout: 0 graph, 1 circular, 2 sheet, 3 list (-1 any other view). A data
// document has at most one view of each kind, so at most four of the record's five slots are
// used; appending stops at the fifth.
#pragma once

#include "model/document/DocumentCommands.h"
#include "platform/frame/MdiClient.h"

namespace ost {

class CGDataDoc;
class CView;

inline constexpr int kLayoutGraph = 0;
inline constexpr int kLayoutCircular = 1;
inline constexpr int kLayoutSheet = 2;
inline constexpr int kLayoutList = 3;

// The kind by the view's class: the graph and list views by their classes, the circular and
// sheet views by the class of the root they host; -1 for another view or none.
int GetViewKind(const CView* view);
// The data document whose root the view hosts, null for none.
CGDataDoc* GetViewDataDoc(const CView* view);

// A child frame's placement: shown normally at its rectangle.
WINDOWPLACEMENT GetChildPlacement(const SChildFrame& child);

// The views of the document, from the active child down: the kind and placement of each child
// whose view is one of the four kinds and hosts a root of the document. Empty for no document.
SSavedWindowLayout CollectViewLayout(const CMDIClient& client, const CGDataDoc* doc);

// The child a restored layout closes: when `layout` holds fewer views than the document shows,
// the first current kind (active first) that `layout` lacks; a missing graph view names the
// document's first graph child from the active one down. -1 when nothing closes (a missing
// view of another kind closes nothing).
int FindViewNotInLayout(const CMDIClient& client, const CGDataDoc* doc, const SSavedWindowLayout& layout);

// The placement of the first child, from the active one down, showing a superimposed display;
// false (placement unchanged) when there is none.
bool GetSuperimposedPlacement(const CMDIClient& client, WINDOWPLACEMENT& placement);

// Every list view's sub-window (the operation-log filter dialog, when its root made one) hidden.
void HideListSubWindows(const CMDIClient& client);

}  // namespace ost

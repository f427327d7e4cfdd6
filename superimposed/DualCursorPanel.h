// The superimposed display's cursor panel as this display needs it: the main frame's window of
// the "C&ontrol" command for a superimposed display. The display prints it on its pages: while
// it is shown, the panel switches its readouts to their print form for the document (flag 1)
// and back (0), reports the print size of each source's group, takes its place on the page and
// prints there with the page number. Every superimposed document relays its notifications to
// the panel (its relay child's owner, GetRelayOwner).
//
// The analysis panels implement it; the frame installs the one it made.
#pragma once

#include "platform/WinTypes.h"
#include "ui/framework/Root.h"

namespace ost {

class CDC;
class CGDualDoc;

// The superimposed document's relay child (id 3328) to the panel. The document's views send
// their notifications with data of their own (none, a window, the document): the relay hands
// every one on with its document, so the panel always knows which display spoke. LetGo tells
// the panel that the document goes (4 without a document).
class CGDualCursorRelay : public CGRepeater {
  CG_CLASS(CGDualCursorRelay, CGRepeater)

 public:
  CGDualCursorRelay(CGCore* document, int id, CGRoot* owner);
  void OnNotify(int code, void* data) override;
  void LetGo();
};

class IDualCursorPanel {
 public:
  virtual ~IDualCursorPanel() = default;
  virtual bool IsShown() const = 0;
  // The element that the documents' relay (id 3328) forwards their notifications to.
  virtual CGRoot* GetRelayOwner() = 0;
  // Flag 1: the readouts take their print form for the document; 0: back to the screen form.
  virtual void PrepareForPrint(int flag, CGDualDoc* document) = 0;
  // Width and height on paper at the print scale of source 0 or 1's group (0, 0 for others).
  virtual SIZE GetGroupPrintSize(int source, int scale) = 0;
  // Where the panel lies on the page (device pixels) at the print scale.
  virtual void PlaceForPrint(const RECT& rect, int scale) = 0;
  // One page printed there.
  virtual void PrintPage(CDC* dc, int page) = 0;
};

// The frame's panel (null while the frame has none); the display's printing and the documents'
// relay reach it here.
IDualCursorPanel* GetDualCursorPanel();
void SetDualCursorPanel(IDualCursorPanel* panel);

}  // namespace ost

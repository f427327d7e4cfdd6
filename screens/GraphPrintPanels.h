// The main frame's panels that a printed trend-graph page carries above its graph: the cursor
// values and the statistics. The frame installs them; until then (and in the runner without its
// frame) there are none and the pages carry only the header, the image strip and the graph.
#pragma once

#include <cstdint>

#include "platform/WinTypes.h"

namespace ost {

class CDC;
class CGDataDoc;
struct CPrintInfo;

class IGraphPrintPanel {
 public:
  virtual ~IGraphPrintPanel() = default;
  virtual bool IsShown() const = 0;
  virtual void SetShown(bool shown) {}
  // The panel shows the document's values.
  virtual void SetDocument(CGDataDoc* doc) {}
  // Width and height on paper at the print scale, in printer pixels.
  virtual SIZE GetPrintSize(int scale) = 0;
  // Where it prints (page coordinates; cut at the bottom when the page had no more room), then
  // laid out for the scale.
  virtual void PlaceForPrint(const RECT& rect, int scale) = 0;
  virtual void SetPrintPage(int page) {}
  virtual void PrintPaint(CDC* dc, CPrintInfo* info) = 0;
};

// The frame's two panels (null: none).
void SetGraphPrintPanels(IGraphPrintPanel* cursorValues, IGraphPrintPanel* statistics);
IGraphPrintPanel* GetCursorValuePrintPanel();
IGraphPrintPanel* GetStatisticsGraphPrintPanel();

}  // namespace ost

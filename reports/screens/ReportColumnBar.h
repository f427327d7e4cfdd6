// The report screen's COLUMN BAR page: the column bar graph of the document's bar data, and the
// GUI style's colours handed to every such graph.
#pragma once

#include "platform/WinTypes.h"

namespace ost {

class CGCore;
class CGRMVReportDocument;

// The graph in the page (id 0, state 3, white), bound to the document and laid out.
void RMVBuildColumnBarGraph(CGCore* page, CGRMVReportDocument* document);
// The graph of the page re-reads its legend names from the document; nothing without one.
void RMVRefreshColumnBarNames(CGCore* page, int mode);

// The main frame's style switch (Light, Dark): the record's first colour becomes the legend text
// colour and the chart line colour of every report screen's column bar graph.
void ApplyReportGraphStyleColor(const COLORREF* colors);

}  // namespace ost

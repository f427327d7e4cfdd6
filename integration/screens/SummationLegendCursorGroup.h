// CGSummationLegendCursorGroup: the column at the right of the integration graph area, a title
// strip ("Legend" or "Cursor Value") over the legend cursor block in a vertically scrolled area.
// Hidden and 0 wide while the legend is off; on paper the title and a frame around the block.
#pragma once

#include "integration/screens/SummationLegendCursor.h"
#include "integration/screens/SummationLegendScroll.h"
#include "integration/screens/SummationScreenDoc.h"
#include "ui/framework/Label.h"
#include "ui/framework/Scroll.h"
#include "ui/skin/Containers.h"
#include "ui/skin/ScrollBars.h"

namespace ost {

class CGSummationLegendCursorGroup : public CGSkGroup {
  CG_CLASS(CGSummationLegendCursorGroup, CGSkGroup)

 public:
  CGSummationLegendCursorGroup(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height,
                               uint32_t frameStyle, int filled, COLORREF backColor);

  // The title label, the scroll manager with its area and vertical bar, the legend cursor block.
  virtual void Build();
  void SetDocument(ISummationScreenDoc* doc);

  void Draw(CDC* dc) override;
  void Layout() override;
  void ScalePrintLayoutAll(int scale) override;
  void ScalePrintLayout(int scale) override;
  void PrintDraw(CDC* dc, CPrintInfo* info) override;

  CGLabel* GetTitle() const { return title_; }
  CGSummationLegendCursorScrollMgr* GetScrollManager() const { return manager_; }
  CGTransparentScroll* GetScrollArea() const { return area_; }
  CGSkVScrollBar* GetVScrollBar() const { return bar_; }
  CGSummationLegendCursor* GetLegendCursor() const { return legend_; }

 private:
  // The title string of the legend mode: "Legend" for mode 1, "Cursor Value" otherwise.
  unsigned TitleId() const;

  ISummationScreenDoc* doc_ = nullptr;
  CGLabel* title_ = nullptr;
  CGSummationLegendCursorScrollMgr* manager_ = nullptr;
  CGTransparentScroll* area_ = nullptr;
  CGSkVScrollBar* bar_ = nullptr;
  CGSummationLegendCursor* legend_ = nullptr;
};

}  // namespace ost

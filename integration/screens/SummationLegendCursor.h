// CGSummationLegendCursor: the block beside the integration graphs naming the shown group's
// channels with their colour swatches, and, with the cursor on, reading out their values in the
// cursor column (page 1) or comparing the two panes' columns (page 2).
#pragma once

#include <vector>

#include "integration/screens/SummationLegendLabel.h"
#include "integration/screens/SummationScreenDoc.h"
#include "platform/CString.h"
#include "ui/framework/ComboBox.h"
#include "ui/skin/Containers.h"

namespace ost {

// The most channels a group shows in the legend.
inline constexpr int SUMMATION_LEGEND_CHANNELS = 50;

// A value as the legend and the printed tables write it: "%.2lf", with "," for "." when the
// decimal point type is Comma.
CString FormatSummationValue(double value);
// A rate of change: "%.2lf%%" with the same replacement.
CString FormatSummationRate(double percent);

class CGSummationLegendCursor : public CGSkGroup {
  CG_CLASS(CGSummationLegendCursor, CGSkGroup)

 public:
  CGSummationLegendCursor(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height,
                          uint32_t frameStyle, int filled, COLORREF backColor);

  // The selector, its three pages and their labels.
  virtual void Build();
  void SetDocument(ISummationScreenDoc* doc) { doc_ = doc; }
  ISummationScreenDoc* GetDocument() const { return doc_; }
  // Page 0, 1 or 2 for legend mode 1, 2 or 3; other modes change nothing.
  void SelectPage(int legendMode);
  void UpdateLegend();
  void UpdateCursorValues();
  void UpdateComparison();

  void Layout() override;
  void Draw(CDC* dc) override;
  void ScalePrintLayoutAll(int scale) override;
  void ScalePrintLayout(int scale) override;
  void PrintDraw(CDC* dc, CPrintInfo* info) override;

  CGSelector* GetSelector() const { return selector_; }
  CGSkGroup* GetPage(int index) const;
  // The labels of a page in row order (page 1: name, value pairs; page 2: four header labels,
  // then rows of name, lower, upper, difference, rate).
  const std::vector<CGSummationLegendLabel*>& GetLabels(int page) const { return labels_[page]; }

 private:
  // The group's channels in display order: last to first for the bar graph.
  std::vector<int> DisplayOrder(int count) const;
  int ChannelCount() const;
  int TextWidth(CGSummationLegendLabel* label) const;
  void HideAll(int page);
  void Show(CGSummationLegendLabel* label, const CString& text);
  void LayoutLegendPage(int f, int h);
  void LayoutCursorPage(int f, int h);
  void LayoutComparisonPage(int f, int h);
  // The comparison columns' widths as the screen measures them (at least 50 f each).
  void ComparisonWidths(int f, int w[4]) const;
  void DrawSwatches(CDC* dc, int left, int firstY, int step, int k, bool print);

  ISummationScreenDoc* doc_ = nullptr;
  CGSelector* selector_ = nullptr;
  CGSkGroup* pages_[3] = {};
  std::vector<CGSummationLegendLabel*> labels_[3];
};

}  // namespace ost

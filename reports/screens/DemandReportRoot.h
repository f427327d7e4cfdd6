// CGDemandReportRoot: the screen of a demand-monitor file (.dre): the serial number and start
// time above one tab page, "Demand Monitor", holding the vertical display (a row pair per time
// block, a column per demand group) and the horizontal display (a row per group, a column group
// per block). No status is read from the file: every status is 0. It prints with the scaled
// layout; the horizontal display on a body narrower than 400 x s is printed at a reduced scale.
#pragma once

#include "reports/screens/RMVRoot.h"

namespace ost {

class CGDemandReportDocument;
class CGPageController;

class CGDemandReportRoot : public CGRMVRoot {
  CG_CLASS(CGDemandReportRoot, CGRMVRoot)

 public:
  CGDemandReportRoot(CGDemandReportDocument* document, int id, uint32_t state, HWND host, IRootHostView* view,
                     int flag);
  ~CGDemandReportRoot() override;

  void BuildScreen() override;
  void ApplyTexts() override;
  void ApplyFontSizes() override;
  void Layout() override;
  void OnNotify(int code, void* data) override;

  int GetPageCount(CDC* dc) override;
  void Print(CDC* dc, CPrintInfo* info) override;

  CGDemandReportDocument* GetDocument() const { return document_; }
  CGPageController* GetPageController() const;

 private:
  void RefreshSheets(CGCore* sender);
  void UpdateStartTimeLabel();

  CGDemandReportDocument* document_;
};

CGDemandReportRoot* CreateDemandReportRoot(CGDemandReportDocument* document, int id, uint32_t state, HWND host,
                                           IRootHostView* view, int flag);

// The print scale of a demand or integration page: s, or with the horizontal display shown on a
// body narrower than s x 400 the body width / 400, at least 1.
int RMVReducedScale(int bodyWidth, int scale, bool horizontalShown);

}  // namespace ost

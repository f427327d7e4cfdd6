// CGDemandReportRoot: the screen of a demand-monitor file (.dre): the serial number and start
// time above one tab page, "Demand Monitor", holding the vertical display (a row pair per time
// block, a column per demand group) and the horizontal display (a row per group, a column group
// per block). No status is read from the file: every status is 0. It prints with the scaled
// layout; the horizontal display on a body narrower than 400 x s is printed at a reduced scale.
#pragma once

#include "reports/screens/RMVBlockRoot.h"

namespace ost {

class CGDemandReportDocument;

class CGDemandReportRoot : public CGRMVBlockRoot {
  CG_CLASS(CGDemandReportRoot, CGRMVBlockRoot)

 public:
  CGDemandReportRoot(CGDemandReportDocument* document, int id, uint32_t state, HWND host, IRootHostView* view,
                     int flag);
  ~CGDemandReportRoot() override;

  void BuildScreen() override;
  void ApplyTexts() override;
  void ApplyFontSizes() override;

  CGDemandReportDocument* GetDocument() const { return document_; }

 protected:
  void RefreshSheets(CGCore* sender) override;
  void UpdateStartTimeLabel() override;
  bool LayoutAfterLanguage() const override { return true; }

 private:
  CGDemandReportDocument* document_;
};

CGDemandReportRoot* CreateDemandReportRoot(CGDemandReportDocument* document, int id, uint32_t state, HWND host,
                                           IRootHostView* view, int flag);

}  // namespace ost

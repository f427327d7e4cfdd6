// The tab pages of the report screens. On screen they are the skinned tab page; on paper only
// the current page prints, with its caption as a heading above its content. The Ex page moves
// its content up on paper by a fixed amount per print-scale unit.
#pragma once

#include "ui/skin/Containers.h"

namespace ost {

class CGFont;

class CGSkReportTabPage : public CGSkTabPage {
  CG_CLASS(CGSkReportTabPage, CGSkTabPage)

 public:
  using CGSkTabPage::CGSkTabPage;

  // True when the parent is a page controller whose current page index is this page's index
  // among its report tab pages (Ex pages counted).
  bool IsCurrentPage() const;
  CGFont* GetPrintCaptionFont() const { return printCaptionFont_; }

  // The caption font at s times its height; the first child below the caption band, ending
  // inside the page: y = 2h' + 40, height = print height - (2h' + 40).
  void ScalePrintLayout(int scale) override;
  // The current page's caption, black, left-aligned, 40 pixels below the print top.
  void PrintDraw(CDC* dc, CPrintInfo* info) override;

 protected:
  // The caption font height times the scale (h').
  int PrintCaptionHeight(int scale) const;

 private:
  CGFont* printCaptionFont_ = nullptr;
};

class CGSkReportTabPageEx : public CGSkReportTabPage {
  CG_CLASS(CGSkReportTabPageEx, CGSkReportTabPage)

 public:
  CGSkReportTabPageEx(CGCore* parent, int id, uint32_t state, int tabWidth, int filled, COLORREF backColor,
                      COLORREF captionColor, int fontSize, unsigned captionId, int printShift)
      : CGSkReportTabPage(parent, id, state, tabWidth, filled, backColor, captionColor, fontSize, captionId),
        printShift_(printShift) {}
  CGSkReportTabPageEx(CGCore* parent, int id, uint32_t state, int tabWidth, int filled, COLORREF backColor,
                      COLORREF captionColor, int fontSize, const CString& caption, int printShift)
      : CGSkReportTabPage(parent, id, state, tabWidth, filled, backColor, captionColor, fontSize, caption),
        printShift_(printShift) {}

  int GetPrintShift() const { return printShift_; }
  // As the plain page, then the first child again at y = 2h' - s * shift + 40, same size.
  void ScalePrintLayout(int scale) override;

 private:
  int printShift_;
};

}  // namespace ost

// The header button of an alarm list column: caption, print caption and width come from the
// list view by column index, and follow it when the document is bound (4), the channel names
// change (5, 6, 7) or the time base changes (16). It is always sortable. A release over the
// button fires event 2 (clicked).
#pragma once

#include "screens/FlatButton.h"
#include "ui/skin/ListButtons.h"

namespace ost {

class CGFont;
class IListView;

class CGColumnHeader : public CGSkListColumnBtn {
  CG_CLASS(CGColumnHeader, CGSkListColumnBtn)

 public:
  // The list view may be null: the caption is then empty and notifications change nothing.
  CGColumnHeader(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height, int fontSize,
                 int column, IListView* listView);

  void SetSortMark(int mark) { sortMark_ = mark; }
  int GetSortMark() const override { return sortMark_; }
  int GetColumnIndex() const { return column_; }
  IListView* GetListView() const { return listView_; }
  // The list view's title of the column; empty without a list view.
  CString GetCaption() const;

  // With a list view: the width and the caption from it, laid out and redrawn.
  void RefreshFromListView();
  void OnNotify(int code, void* data) override;

  void DrawNormal(CDC* dc) override;
  void DrawPressed(CDC* dc) override;
  // The hot look (pointer over the button).
  void DrawDisabledOff(CDC* dc) override;
  void ScalePrintLayout(int scale) override;
  // The list view's print title of the column, centred in black.
  void PrintDraw(CDC* dc, CPrintInfo* info) override;

 private:
  void DrawCaption(CDC* dc, COLORREF color);

  int sortMark_ = kSortMarkNone;
  int column_;
  IListView* listView_;
  CGFont* printFont_ = nullptr;
};

}  // namespace ost

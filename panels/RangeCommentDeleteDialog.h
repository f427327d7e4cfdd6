// "Delete text comment line" (dialog 220): the text comments found at the place where the user
// asked to delete one, in a sheet with a check column (every row checked at the start), the text
// and the time range; Delete answers the checked ones, Cancel none. The window is 580 x 265 in
// both font modes.
//
// CRangeCommentDeleteChooser is what the frame installs for the documents' range-comment manager:
// it runs the dialog over the given comments (the manager deletes a lone comment without it).
#pragma once

#include <memory>
#include <span>
#include <vector>

#include "model/document/MarkNotes.h"
#include "ui/dialog/Dialog.h"
#include "ui/skin/Root.h"

namespace ost {

class CGDataDoc;
class CGSheetArray;

inline constexpr int kCommentTextColumnId = 1025;
inline constexpr int kCommentTimeColumnId = 1026;
inline constexpr int kCommentDeleteButtonId = 1027;
inline constexpr int kCommentCancelButtonId = 1028;
inline constexpr unsigned kRangeCommentDeleteTitle = 10205;  // "Delete text comment line"

class CGZRRangeCommentDeleteRoot : public CGSkRoot {
  CG_CLASS(CGZRRangeCommentDeleteRoot, CGSkRoot)

 public:
  // The comments and the document are not owned.
  CGZRRangeCommentDeleteRoot(CGCore* parent, int count, CGRangeCommentData* const* comments, CGDataDoc* document);

  void Build() override;
  // Every row checked, then the texts and time ranges.
  void FillRows();
  // The comments whose check is on, in row order.
  std::vector<CGRangeCommentData*> GetCheckedComments() const;
  int GetCount() const { return count_; }
  CGRangeCommentData* GetComment(int i) const { return i >= 0 && i < count_ ? comments_[i] : nullptr; }
  CGSheetArray* GetCheckColumn() const { return checks_; }
  CGSheetArray* GetTextColumn() const { return texts_; }
  CGSheetArray* GetTimeColumn() const { return times_; }

 private:
  int count_;
  CGRangeCommentData* const* comments_;
  CGDataDoc* document_;
  CGSheetArray* checks_ = nullptr;
  CGSheetArray* texts_ = nullptr;
  CGSheetArray* times_ = nullptr;
};

class CZRRangeCommentDeleteDlg : public CDialog {
 public:
  CZRRangeCommentDeleteDlg(HWND parent, int count, CGRangeCommentData* const* comments, CGDataDoc* document);
  ~CZRRangeCommentDeleteDlg() override;

  // The checked comments packed to the front of `out` (the caller's array of the constructor);
  // answers their count.
  int GetCheckedComments(CGRangeCommentData** out) const;
  CGZRRangeCommentDeleteRoot* GetCommentRoot() const { return root_.get(); }

 protected:
  bool OnInitDialog() override;

 private:
  std::unique_ptr<CGZRRangeCommentDeleteRoot> root_;
};

class CRangeCommentDeleteChooser : public IRangeCommentDeleteDialog {
 public:
  std::vector<CGRangeCommentData*> Choose(HWND parent, std::span<CGRangeCommentData* const> comments,
                                          CGDataDoc& doc) override;
};

}  // namespace ost

// The image-mark list screen (2561): one row per image mark of the document with its start and
// end times, creation time, thumbnail, cause and group. A row is selected when its mark's range
// of data numbers overlaps the linked range. A double click shows the row's picture in the
// document's image window, switching to the mark's display group first.
#pragma once

#include <cstdint>
#include <memory>

#include "screens/ListScreen.h"

namespace ost {

class CGNgImageInfoGroup;
class CImageDataManager;
struct CZRImageData;

inline constexpr int kImageListScreenId = 2561;

// The picture's rectangle scaled into the cell keeping its aspect ratio and centred; empty for
// an empty picture or cell.
RECT FitImageRect(int width, int height, const RECT& cell);

class CGSkListScreenImage : public CGSkListScreen {
  CG_CLASS(CGSkListScreenImage, CGSkListScreen)

 public:
  CGSkListScreenImage(CGScrollManager* manager, int id, uint32_t state);
  ~CGSkListScreenImage() override;

  void SetColumnWidths(int first, int second) {
    firstWidth_ = first;
    secondWidth_ = second;
  }
  bool HasSelectedRow() const;
  CGNgImageInfoGroup* GetImageEntryGroup() const { return entries_.get(); }
  const CZRImageData* GetImageOfRow(int64_t row) const;

  // Stores the range and selects the overlapping rows (none: both ends on the first row that
  // ends after it).
  void SetLinkedRange(int64_t first, int64_t last) override;
  int64_t GetLinkedStart() const override { return linkedStart_; }
  int64_t GetLinkedEnd() const override { return linkedEnd_; }
  // The range from the smallest start to the largest end of the rows.
  void SetSelection(int64_t a, int64_t b) override;
  bool IsRowSelected(int64_t row) const override;
  // The cells as they are drawn, in either font size.
  int GetContentWidth() const override;
  int GetRowHeight() const override;
  int64_t GetRowCount() const override;
  int64_t GetPrintRowCount() const override { return GetRowCount(); }
  void DrawRowContent(CDC* dc, const RECT& r, int64_t row, bool selected) override;
  void PrintRowContent(CDC* dc, const RECT& r, int64_t row, bool selected) override;
  void OnLButtonDblClk(uint32_t flags, const CGPoint64& point) override;
  // 4, 10 and 16 bind; 8 and 9 follow the cursors.
  void OnNotify(int code, void* data) override;

 private:
  CImageDataManager* Images() const;
  void Bind(CGDataDoc* doc);
  void BuildImageEntries();
  void DrawCells(CDC* dc, const RECT& r, int64_t row, int scale, COLORREF color, CGFont* font, bool onPaper);
  void DrawThumbnail(CDC* dc, const RECT& cell, int64_t row, int inset, bool grey);

  int64_t linkedStart_ = -1;
  int64_t linkedEnd_ = -1;
  uint32_t timeMode_ = 0;
  int firstWidth_ = 0;
  int secondWidth_ = 0;
  std::unique_ptr<CGNgImageInfoGroup> entries_;
};

}  // namespace ost

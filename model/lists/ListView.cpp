#include "model/lists/ListView.h"

namespace ost {

void CGComparableListData::GetCellText(int column, CString& text) const {
  text.Empty();
  if (column < 0 || column >= GetColumnCount()) return;
  if (TextHandler handler = GetTextHandler(column)) handler(*this, text);
}

int CGComparableListData::CompareTo(const IComparable& other, int sortKey, int option) const {
  // The rows of one list are of one class (see the header).
  const auto& row = static_cast<const CGComparableListData&>(other);
  if (sortKey == kDefaultSortKey) return CompareDefault(row);
  if (sortKey < 0 || sortKey >= GetColumnCount()) return 0;
  CompareHandler handler = GetCompareHandler(sortKey);
  return handler ? handler(*this, row) : 0;
}

void CGSortableListView::GetColumnTitle(int column, CString& text) const {
  if (TitleHandler handler = GetTitleHandler(column)) handler(*this, text);
}

void CGSortableListView::GetColumnPrintTitle(int column, CString& text) const {
  if (TitleHandler handler = GetPrintTitleHandler(column)) handler(*this, text);
}

int CGSortableListView::GetColumnWidth(int column) const {
  WidthHandler handler = GetWidthHandler(column);
  return handler ? handler(*this) : 0;
}

int CGSortableListView::GetRowCount() const { return arrayValid_ ? static_cast<int>(rows_.size()) : GetChildCount(); }

const CGComparableListData* CGSortableListView::RowAt(int row) const {
  if (row < 0) return nullptr;
  if (arrayValid_) return row < static_cast<int>(rows_.size()) ? rows_[static_cast<size_t>(row)] : nullptr;
  return CGCast<CGComparableListData>(GetChild(row));
}

const IListData* CGSortableListView::GetRow(int row) const { return RowAt(row); }

void CGSortableListView::GetCellText(int row, int column, CString& text) const {
  text.Empty();
  if (const IListData* data = GetRow(row)) data->GetCellText(column, text);
}

bool CGSortableListView::IsRowInDataRange(int row, int64_t first, int64_t last) const {
  const IListData* data = GetRow(row);
  return data && data->IsInDataRange(first, last);
}

void CGSortableListView::Sort(int key, bool ascending) {
  CGMergeSortCore::Sort(key, ascending);
  UseRowArray();
}

void CGSortableListView::RebuildRowArray() {
  rows_.clear();
  rows_.reserve(static_cast<size_t>(GetChildCount()));
  for (CGCore* child = GetFirstChild(); child; child = child->GetNextSibling()) {
    if (const auto* row = CGCast<CGComparableListData>(child)) rows_.push_back(row);
  }
}

void CGSortableListView::UseRowArray() {
  arrayValid_ = true;
  RebuildRowArray();
}

void CGSortableListView::DeleteChildren() {
  rows_.clear();
  arrayValid_ = false;
  CGMergeSortCore::DeleteChildren();
}

}  // namespace ost

/*
 * Passes the requests of the statistics window, the convertor and the printing code on to root_,
 * with a neutral answer (1 page, 0 rows, empty text) while there is no root. A document gets in
 * through NotifyRoot: CalculateAtCursors and both SetDocument forms go that way and differ in the
 * code they send. When printing, PreparePrintPage has to run before PrintPage, since it lays the
 * root out and sets the first page.
 */
#include "panels/CalculatePanel.h"

#include "model/document/DataDoc.h"
#include "model/document/Groups.h"
#include "ui/framework/Root.h"

namespace ost {

CCalculatePanel::CCalculatePanel(CGCalculateRoot* root, std::function<void(bool)> show)
    : root_(root), show_(std::move(show)), title_(CalculateTitle(nullptr)) {}

void CCalculatePanel::NotifyRoot(int code, CGDataDoc* doc) {
  // The title is renewed before the root is told, so it follows the document even when there is no
  // root.
  title_ = CalculateTitle(doc);
  if (retitle_) retitle_(title_);
  if (root_) root_->OnNotify(code, doc);
}

void CCalculatePanel::CalculateAtCursors(CGDataDoc& doc) {
  NotifyRoot(kCalcNotifyRecompute, &doc);
  if (CGGroupDataManager* groups = doc.GetGroupDataManager()) {
    groups->SetStatisticsGroupIndex(groups->GetCurrentGroupIndex());
  }
}

void CCalculatePanel::OnCancel() {
  if (show_) show_(false);
  shown_ = false;
}

void CCalculatePanel::SetDocument(CGDataDoc& doc) { NotifyRoot(kCalcNotifyPrintRange, &doc); }

void CCalculatePanel::Hide() {
  // Unlike OnCancel this leaves shown_ alone, so IsShown keeps its answer while the window is out
  // of sight.
  if (show_) show_(false);
}

void CCalculatePanel::SetDocument(CGDataDoc* doc) {
  if (doc) SetDocument(*doc);
}

void CCalculatePanel::ScalePrintLayout(int scale) {
  if (root_) root_->ScalePrintLayoutAll(scale);
}

int CCalculatePanel::GetPrintPageCount(CDC* dc, int scale) { return root_ ? root_->GetPrintPageCount(dc, scale) : 1; }

void CCalculatePanel::SetPrintRect(const CGRect64& rect) {
  if (root_) root_->SetPrintRect(rect);
}

// The statistics pages lead the job: the sheet's first page is the job's first.
// The root is laid out again for its print rectangle, which the printing screen may have moved
// since the page count was taken.
void CCalculatePanel::PreparePrintPage() {
  if (!root_) return;
  root_->ScalePrintLayoutAll(CGGetPrintScale());
  root_->SetFirstPrintPage(1);
}

void CCalculatePanel::PrintPage(CDC* dc, CPrintInfo* info) {
  if (root_) root_->PrintPaint(dc, info);
}

CString CCalculatePanel::GetConditionText() const {
  CString text;
  if (root_) root_->GetSectionText(text);
  return text;
}

int CCalculatePanel::GetHeadings(CString* headings, int maximum) const {
  return root_ ? root_->GetHeadings(headings, maximum) : 0;
}

int CCalculatePanel::GetRowCount() const { return root_ ? root_->GetRowCount() : 0; }

CString CCalculatePanel::GetCellText(int row, int column) const {
  CString text;
  if (root_) root_->GetCellText(row, column, text);
  return text;
}

}  // namespace ost

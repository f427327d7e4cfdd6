#include "runner/MainFrameZezaDurar.h"

namespace ost {

CMainFrameZezaDurar& CMainFrameZezaDurar::GetInstance() {
  static CMainFrameZezaDurar frame;
  return frame;
}

CMainFrameZezaDurar::~CMainFrameZezaDurar() { CloseDocument(); }

void CMainFrameZezaDurar::OpenDataDocument(CGDataDoc& doc, const CString& title) {
  CloseDocument();
  doc_ = &doc;
  title_ = title;
  OpenViews(1);
}

void CMainFrameZezaDurar::OpenTextDocument(std::unique_ptr<CZrViewZezaDurar> view, const CString& title) {
  CloseDocument();
  title_ = title;
  if (!view) return;
  view->OnInitialUpdate();
  AddView(EZezaDurarView::kReport, std::move(view));
}

void CMainFrameZezaDurar::CloseDocument() {
  active_ = nullptr;
  views_.clear();
  doc_ = nullptr;
  title_ = CString();
}

CZrViewZezaDurar* CMainFrameZezaDurar::FindView(EZezaDurarView kind) const {
  for (const auto& [k, view] : views_)
    if (k == kind) return view.get();
  return nullptr;
}

void CMainFrameZezaDurar::AddView(EZezaDurarView kind, std::unique_ptr<CZrViewZezaDurar> view) {
  active_ = view.get();
  views_.emplace_back(kind, std::move(view));
}

void CMainFrameZezaDurar::OpenViews(int printTypes) {
  if (!doc_) return;
  auto open = [&](EZezaDurarView kind, auto make) {
    if (CZrViewZezaDurar* view = FindView(kind)) {
      active_ = view;
      return;
    }
    std::unique_ptr<CZrViewZezaDurar> view = make();
    view->OnInitialUpdate();
    AddView(kind, std::move(view));
  };
  if (printTypes & 1) open(EZezaDurarView::kGraph, [&] { return std::make_unique<CViewerGraphViewZezaDurar>(doc_); });
  if (printTypes & 4)
    open(EZezaDurarView::kCircular, [&] { return std::make_unique<CViewerCircularViewZezaDurar>(doc_); });
  if (printTypes & 2) open(EZezaDurarView::kSheet, [&] { return std::make_unique<CViewerSheetViewZezaDurar>(doc_); });
  if (printTypes & ~0xFFFF) open(EZezaDurarView::kList, [&] { return std::make_unique<CViewerListViewZezaDurar>(doc_); });
}

std::vector<CZrViewZezaDurar*> CMainFrameZezaDurar::GetViews() const {
  std::vector<CZrViewZezaDurar*> views;
  for (const auto& entry : views_) views.push_back(entry.second.get());
  return views;
}

}  // namespace ost

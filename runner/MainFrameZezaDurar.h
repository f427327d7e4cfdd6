// The runner's frame and document: the active document of the run (one opened file at a time)
// and its print-only views, opened on demand for the kinds a task prints. The views are made in
// the order the view commands run (graph, circular, sheet, list); the graph view is made with
// the document, as the data files' template makes it. Nothing is shown.
#pragma once

#include <memory>
#include <vector>

#include "model/document/DocumentCommands.h"
#include "platform/CString.h"
#include "runner/PrintViews.h"

namespace ost {

class CDocument;
class CGDataDoc;
class CGCalculateRoot;
class CCalculatePanel;

// The kinds of the frame's view commands.
enum class EZezaDurarView { kGraph, kCircular, kSheet, kList, kReport, kManual };

class CMainFrameZezaDurar {
 public:
  static CMainFrameZezaDurar& GetInstance();
  ~CMainFrameZezaDurar();

  // The opened file becomes the active document with its template's view (a data document's
  // is its graph view); a document of no template of the runner opens no view.
  void OpenDocument(CDocument& document, const CString& title);
  // A report or manual-sample file's view as the active document's one view.
  void OpenTextDocument(std::unique_ptr<CZrViewZezaDurar> view, const CString& title,
                        EZezaDurarView kind = EZezaDurarView::kReport);
  // The views go before the document closes.
  void CloseDocument();

  // Runs the view commands of the PrintTypes bits: bit 0 graph, bit 2 circular, bit 1 sheet,
  // any of bits 16 and up list, each view made by its template. A view already open is kept.
  void OpenViews(int printTypes);
  // The layout kind of a view: 0 graph, 1 circular, 2 sheet, 3 list, -1 another view or none.
  static int GetViewKind(const CZrViewZezaDurar* view);
  // The active data document's print-only views, the active one first, then the others in the
  // order they were opened: each one's kind and placement (the frame's hidden windows all stand
  // at one normal placement). Empty without an active data document.
  void GetWindowLayout(SSavedWindowLayout& layout) const;
  // A given layout with fewer windows than the current one whose first missing kind (from the
  // active view down) is the graph closes the document's graph view; nothing else changes.
  void ApplyWindowLayout(const SSavedWindowLayout& layout);
  // The statistics panel calculated for the active data document without being shown, after
  // pending key and mouse input is thrown away. False without a panel or a document.
  bool PrepareStatistics() { return doc_ && PrepareStatistics(*doc_); }
  // The same for a convert task's document, which opens no views.
  bool PrepareStatistics(CGDataDoc& doc);
  // The runner's own statistics panel (a root without a window) becomes the printouts' and the
  // convertor's when none is installed; made once.
  void EnsureStatisticsPanel();
  // The panel let go of (before the root master goes, which holds its root).
  void ReleaseStatisticsPanel();
  // The document the statistics panel is being calculated for (the runner's top data document
  // meanwhile), null outside that.
  CGDataDoc* GetStatisticsDocument() const { return statisticsDoc_; }

  // The active document's views in the document's order.
  std::vector<CZrViewZezaDurar*> GetViews() const;
  CZrViewZezaDurar* GetActiveView() const { return active_; }
  CGDataDoc* GetActiveDataDocument() const { return doc_; }
  CDocument* GetActiveDocument() const { return document_; }
  const CString& GetActiveDocumentTitle() const { return title_; }

 private:
  CZrViewZezaDurar* FindView(EZezaDurarView kind) const;
  // The document's views, the active one first.
  std::vector<CZrViewZezaDurar*> ViewsActiveFirst() const;
  void AddView(EZezaDurarView kind, std::unique_ptr<CZrViewZezaDurar> view);

  CDocument* document_ = nullptr;
  CGDataDoc* doc_ = nullptr;
  CString title_;
  std::vector<std::pair<EZezaDurarView, std::unique_ptr<CZrViewZezaDurar>>> views_;
  CZrViewZezaDurar* active_ = nullptr;
  std::unique_ptr<CGCalculateRoot> statisticsRoot_;
  std::unique_ptr<CCalculatePanel> statisticsPanel_;
  CGDataDoc* statisticsDoc_ = nullptr;
};

}  // namespace ost

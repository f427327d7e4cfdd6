// The print-only views of the runner: each builds the same root as the viewer's view of its kind,
// handles no command, mouse, key or timer, and offers the print operations through which the
// print-job driver prints it page by page without a print dialog or the framework's print loop.
//
// The trend-graph root's unattended printing is reached through IZezaDurarGraphPrinter:
// MakeGraphRootPrinter's over the graph root, or a test's installed with
// SetZezaDurarGraphPrinterFactory.
#pragma once

#include <functional>
#include <memory>

#include "app/views/ViewerViews.h"
#include "platform/gdi/PrintInfo.h"
#include "runner/Periods.h"

namespace ost {

class CDC;
class CGCircularRoot;
class CGDataDoc;
class CGSheetRoot;
class CGSkListRoot;
class SZezaDurarParam;

// Reports a view's error code (0: no root could be built) through the frame's error box.
void SetZezaDurarViewErrorSink(std::function<void(int)> sink);

class CZrViewZezaDurar : public CZrViewBase {
 public:
  explicit CZrViewZezaDurar(CGDataDoc* doc) : doc_(doc) {}

  // Prepares the view's root for printing with the job settings.
  virtual void BeginZezaDurar(CDC* dc, CPrintInfo* info, const SZezaDurarParam& settings) {}
  virtual void EndZezaDurar(CDC* dc, CPrintInfo* info) {}
  virtual int ReservedZezaDurar() { return 0; }
  // Prints one page under the job's page number `page`.
  virtual void PrintAutoPage(CDC* dc, CPrintInfo* info, int page, const SZezaDurarParam& settings) {}
  // The view's pages for this DC once prepared.
  virtual int GetAutoPageCount(CDC* dc) { return 0; }

  // The document's print range and auto-print period become the period.
  virtual void SetZezaDurarPeriod(const SPeriod& period);
  // A list view prints its lists once, whatever the periods.
  virtual bool IsListView() const { return false; }
  CGDataDoc* GetDataDoc() const { return doc_; }

  // Builds the root; a view that cannot build one reports error 0 and keeps none.
  void OnInitialUpdate();

 protected:
  virtual bool CreateZezaDurarRoot() { return false; }
  static void ReportError(int code);

  CGDataDoc* doc_;
};

// What the runner needs of the trend-graph root to print it unattended.
class IZezaDurarGraphPrinter {
 public:
  virtual ~IZezaDurarGraphPrinter() = default;
  virtual void BeginZezaDurar(CDC* dc, CPrintInfo* info, const SZezaDurarParam& settings) = 0;
  virtual int GetPrintPageCount(CDC* dc) = 0;
  virtual void PrintAutoPage(CDC* dc, CPrintInfo* info, int page, const SZezaDurarParam& settings) = 0;
  // The job's display settings (legend, Y axes, channel names) handed to the root.
  virtual void ApplyZezaDurarParams(const SZezaDurarParam& settings) = 0;
  // The job ended: the root's own display state comes back.
  virtual void EndZezaDurar() {}
};
// The trend-graph root of the document as the runner prints it.
std::unique_ptr<IZezaDurarGraphPrinter> MakeGraphRootPrinter(CGDataDoc& doc);
using ZezaDurarGraphPrinterFactory = std::function<std::unique_ptr<IZezaDurarGraphPrinter>(CGDataDoc&)>;
void SetZezaDurarGraphPrinterFactory(ZezaDurarGraphPrinterFactory factory);

class CViewerGraphViewZezaDurar : public CZrViewZezaDurar {
 public:
  using CZrViewZezaDurar::CZrViewZezaDurar;
  ~CViewerGraphViewZezaDurar() override;
  void BeginZezaDurar(CDC* dc, CPrintInfo* info, const SZezaDurarParam& settings) override;
  void EndZezaDurar(CDC* dc, CPrintInfo* info) override;
  void PrintAutoPage(CDC* dc, CPrintInfo* info, int page, const SZezaDurarParam& settings) override;
  int GetAutoPageCount(CDC* dc) override;
  IZezaDurarGraphPrinter* GetGraphPrinter() const { return root_.get(); }

 protected:
  bool CreateZezaDurarRoot() override;

 private:
  std::unique_ptr<IZezaDurarGraphPrinter> root_;
};

// A print-only view over one of the screens' roots (circular, sheet, list), which it owns: the
// root is laid out to the view's size when built, and the job's pages go to the root's print
// entries with the job settings.
template <class Root>
class CRootViewZezaDurar : public CZrViewZezaDurar {
 public:
  using CZrViewZezaDurar::CZrViewZezaDurar;
  ~CRootViewZezaDurar() override;
  CRootViewZezaDurar(const CRootViewZezaDurar&) = delete;
  CRootViewZezaDurar& operator=(const CRootViewZezaDurar&) = delete;

  void BeginZezaDurar(CDC* dc, CPrintInfo* info, const SZezaDurarParam& settings) override;
  void PrintAutoPage(CDC* dc, CPrintInfo* info, int page, const SZezaDurarParam& settings) override;
  CGRoot* GetRoot() const override;

 protected:
  // Takes the built root and lays it out; false without one.
  bool Adopt(Root* root);
  // The root's own display state back after a part (a root that began printing).
  void EndRootPrint();

  Root* root_ = nullptr;
  bool printing_ = false;
};
// Built once, in PrintViews.cpp, for the three roots.
extern template class CRootViewZezaDurar<CGCircularRoot>;
extern template class CRootViewZezaDurar<CGSheetRoot>;
extern template class CRootViewZezaDurar<CGSkListRoot>;

// The circular chart printed revolution by revolution, one page per revolution of each group.
class CViewerCircularViewZezaDurar : public CRootViewZezaDurar<CGCircularRoot> {
 public:
  using CRootViewZezaDurar::CRootViewZezaDurar;
  ~CViewerCircularViewZezaDurar() override;
  // The root's own revolution and group come back after each part.
  void EndZezaDurar(CDC*, CPrintInfo*) override { EndRootPrint(); }
  int GetAutoPageCount(CDC* dc) override;
  // The job's legend, alarm, Y-axis and channel-name settings given to the root.
  virtual void ApplyZezaDurarSettings(int hint, const SZezaDurarParam& settings);
  CGCircularRoot* GetCircularRoot() const { return root_; }

 protected:
  bool CreateZezaDurarRoot() override;
};

// The digital sheet: each group's sheet pages, and with Statistics on the statistics pages. The
// root finds the group and rows of a page by the info's current page, the page within this part;
// the job's number (larger after another view or an earlier period) is printed.
class CViewerSheetViewZezaDurar : public CRootViewZezaDurar<CGSheetRoot> {
 public:
  using CRootViewZezaDurar::CRootViewZezaDurar;
  ~CViewerSheetViewZezaDurar() override;
  void EndZezaDurar(CDC*, CPrintInfo*) override { EndRootPrint(); }
  int GetAutoPageCount(CDC* dc) override;
  virtual void ApplyZezaDurarSettings(int hint, const SZezaDurarParam& settings);
  CGSheetRoot* GetSheetRoot() const { return root_; }

 protected:
  bool CreateZezaDurarRoot() override;
};

class CViewerListViewZezaDurar : public CRootViewZezaDurar<CGSkListRoot> {
 public:
  using CRootViewZezaDurar::CRootViewZezaDurar;
  ~CViewerListViewZezaDurar() override;
  int GetAutoPageCount(CDC* dc) override;
  bool IsListView() const override { return true; }
  // Whether the root offers the list of a print bit (0x10000 alarms, 0x20000 marks, 0x40000
  // the operation log); false without a root.
  virtual bool HasListKind(int kind) const;
  CGSkListRoot* GetListRoot() const { return root_; }

 protected:
  bool CreateZezaDurarRoot() override;
};

}  // namespace ost

// The trend-graph root behind the runner's graph view: made for the document as the viewer's
// graph window makes it, laid out to a window's size, then printed page by page in the job.
#include <memory>

#include "model/document/DataDoc.h"
#include "platform/gdi/DC.h"
#include "runner/PrintViews.h"
#include "screens/GraphRoot.h"
#include "ui/framework/Root.h"

namespace ost {
namespace {

constexpr int kViewWidth = 1200;
constexpr int kViewHeight = 800;

class CGraphRootPrinter final : public IZezaDurarGraphPrinter {
 public:
  explicit CGraphRootPrinter(CGGraphRoot* root) : root_(root) {}

  void BeginZezaDurar(CDC* dc, CPrintInfo* info, const SZezaDurarParam& settings) override {
    // The root keeps the settings for the job: they are the task's, which outlive it.
    root_->BeginZezaDurar(dc, info, settings);
    printing_ = true;
  }
  int GetPrintPageCount(CDC* dc) override { return root_->GetTotalPageCount(dc); }
  void PrintAutoPage(CDC* dc, CPrintInfo* info, int page, const SZezaDurarParam&) override {
    root_->PrintAutoPage(dc, info, page);
  }
  // BeginZezaDurar hands the job's display settings to the root itself.
  void ApplyZezaDurarParams(const SZezaDurarParam&) override {}
  void EndZezaDurar() override {
    if (printing_) root_->EndPrint();
    printing_ = false;
  }

 private:
  std::unique_ptr<CGGraphRoot> root_;
  bool printing_ = false;
};

}  // namespace

std::unique_ptr<IZezaDurarGraphPrinter> MakeGraphRootPrinter(CGDataDoc& doc) {
  CGGraphRoot* root = CreateGraphRoot(&doc, 0, CG_STATE_ACTIVE, nullptr, nullptr, 0);
  if (!root) return nullptr;
  root->SetSize(kViewWidth, kViewHeight);
  root->LayoutAll();
  return std::make_unique<CGraphRootPrinter>(root);
}

}  // namespace ost

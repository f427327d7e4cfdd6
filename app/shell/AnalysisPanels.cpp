// The frame's cursor-value and statistics panels and the documents' relays to them.
#include "app/shell/AnalysisPanels.h"

#include <algorithm>

#include "app/shell/FrameHelpers.h"
#include "export/convert/ConvertPorts.h"
#include "model/document/CommonDoc.h"
#include "model/document/DataDoc.h"
#include "model/document/DocumentPorts.h"
#include "screens/GraphPrintPanels.h"
#include "screens/MultiGroupPrintRoot.h"
#include "ui/framework/Root.h"

namespace ost {
namespace {

// The last CFrameAnalysisPanels constructed, or null. AddPanelRelays reads it to find the roots
// that own a document's relays, so it must not outlive the object it points to; the destructor
// clears it.
CFrameAnalysisPanels* g_panels = nullptr;

}  // namespace

// The sender is replaced only when it is null, a top data document exists and the parent really is
// a CGCommonDoc. If one of these fails, the repeater gets the data unchanged, null included.
void CGPanelRelay::OnNotify(int code, void* data) {
  if (!data && GetDataDocApplication().FindTopDataDoc())
    if (auto* doc = CGCast<CGCommonDoc>(GetParent())) data = doc;
  CGRepeater::OnNotify(code, data);
}

// ---- The two floating panels

CFrameCursorPanel::CFrameCursorPanel(HWND frame, std::function<void()> beforePress)
    : frame_(frame), dialog_(frame, std::move(beforePress), [this] { shown_ = false; }) {
  // The callback given to dialog_ captures this to clear shown_, so the panel must stay at one
  // address while the dialog lives.
  dialog_.Create();
}

// Placement happens on the first showing only. Later calls skip it, so they do not move the window
// back beside the frame.
void CFrameCursorPanel::Restore() {
  if (!placed_) PlaceToolWindowBesideFrame(frame_, Window());
  placed_ = true;
  dialog_.Restore();
}

void CFrameCursorPanel::Notify(int code, CGDataDoc* doc) {
  if (CGCursorRoot* root = dialog_.GetCursorRoot()) root->OnNotify(code, doc);
}

CFrameStatisticsPanel::CFrameStatisticsPanel(HWND frame, std::function<void()> beforePress)
    : frame_(frame), dialog_(frame, std::move(beforePress)) {
  // No closing callback is handed over here: the dialog keeps the shown flag itself and
  // IsShownFlag asks it.
  dialog_.Create();
}

void CFrameStatisticsPanel::Restore() {
  if (!placed_) PlaceToolWindowBesideFrame(frame_, Window());
  placed_ = true;
  dialog_.Restore();
}

// Without a document there are no cursors to calculate between, so the root gets a recompute
// notification with a null sender instead. The view handle takes no part.
void CFrameStatisticsPanel::OpenForDocument(CGDataDoc* doc, HWND) {
  if (doc)
    dialog_.CalculateAtCursors(*doc);
  else
    dialog_.NotifyRoot(kCalcNotifyRecompute, nullptr);
}

// ---- The panels on a printed trend-graph page

// The cursor table under the page header: its own print size, laid out in the place the page
// gives it, its sheet's first page on the page being printed.
class CFrameAnalysisPanels::CCursorPrint : public IGraphPrintPanel {
 public:
  // Holds a reference only. CFrameAnalysisPanels declares the panels before the print adapters, so
  // the adapters are destroyed first; keep that order.
  explicit CCursorPrint(CFrameCursorPanel& panel) : panel_(panel) {}
  // The flag alone is not enough: without a root there is nothing to measure or paint, so the
  // panel counts as not shown.
  bool IsShown() const override { return panel_.IsShownFlag() && panel_.Dialog().GetCursorRoot(); }
  void SetShown(bool shown) override { panel_.SetShownFlag(shown); }
  // The size stays 0 x 0 without a root. The root measures in 64 bits and the result is narrowed
  // to the 32-bit SIZE.
  SIZE GetPrintSize(int) override {
    int64_t width = 0, height = 0;
    if (CGCursorRoot* root = panel_.Dialog().GetCursorRoot()) root->GetPrintSize(width, height);
    return SIZE{static_cast<int32_t>(width), static_cast<int32_t>(height)};
  }
  // The page's rectangle is widened to 64 bits and handed over before the layout is scaled.
  void PlaceForPrint(const RECT& rect, int scale) override {
    CGCursorRoot* root = panel_.Dialog().GetCursorRoot();
    if (!root) return;
    root->SetPrintRect(CGRect64{rect.left, rect.top, rect.right, rect.bottom});
    root->ScalePrintLayoutAll(scale);
  }
  void SetPrintPage(int page) override {
    if (CGCursorRoot* root = panel_.Dialog().GetCursorRoot()) root->SetFirstPrintPage(page);
  }
  void PrintPaint(CDC* dc, CPrintInfo* info) override {
    if (CGCursorRoot* root = panel_.Dialog().GetCursorRoot()) root->PrintPaint(dc, info);
  }

 private:
  CFrameCursorPanel& panel_;
};

// The statistics table beside or under the cursor table, over the document's print range.
class CFrameAnalysisPanels::CStatisticsPrint : public IGraphPrintPanel {
 public:
  explicit CStatisticsPrint(CFrameStatisticsPanel& panel) : panel_(panel) {}
  // The same two conditions as for the cursor table, but the flag comes from the dialog.
  bool IsShown() const override { return panel_.IsShownFlag() && Root(); }
  void SetShown(bool shown) override { panel_.SetShownFlag(shown); }
  void SetDocument(CGDataDoc* doc) override { panel_.Dialog().Panel().SetDocument(doc); }
  // Here the root's panel gives the size of its content, whereas the cursor table asks its root.
  // Either pointer being null leaves 0 x 0.
  SIZE GetPrintSize(int) override {
    int64_t width = 0, height = 0;
    if (CGCalculateRoot* root = Root(); root && root->GetPanel()) root->GetPanel()->GetPrintContentSize(width, height);
    return SIZE{static_cast<int32_t>(width), static_cast<int32_t>(height)};
  }
  void PlaceForPrint(const RECT& rect, int scale) override {
    CGCalculateRoot* root = Root();
    if (!root) return;
    root->SetPrintRect(CGRect64{rect.left, rect.top, rect.right, rect.bottom});
    root->ScalePrintLayoutAll(scale);
  }
  void SetPrintPage(int page) override {
    if (CGCalculateRoot* root = Root()) root->SetFirstPrintPage(page);
  }
  void PrintPaint(CDC* dc, CPrintInfo* info) override {
    if (CGCalculateRoot* root = Root()) root->PrintPaint(dc, info);
  }

 private:
  // Looked up at every call, so no root pointer is kept that could go stale.
  CGCalculateRoot* Root() const { return panel_.Dialog().GetCalculateRoot(); }
  CFrameStatisticsPanel& panel_;
};

CFrameAnalysisPanels::CFrameAnalysisPanels(HWND frame, std::function<void()> beforePress)
    : cursor_(frame, beforePress),
      statistics_(frame, beforePress),
      cursorPrint_(std::make_unique<CCursorPrint>(cursor_)),
      statisticsPrint_(std::make_unique<CStatisticsPrint>(statistics_)) {
  // From here on the globals hold raw pointers into this object, and a second instance would take
  // over all of them.
  g_panels = this;
  SetGraphPrintPanels(cursorPrint_.get(), statisticsPrint_.get());
  SetStatisticsPrintPanel(&statistics_.Dialog().Panel());
  SetStatisticsPanelPort(&statistics_.Dialog().Panel());
}

// If a later instance has taken over, nothing is withdrawn: with A made, then B, destroying A
// leaves B registered. Otherwise each registration is cleared only if it still points here. This
// runs before the members are destroyed, so the addresses compared are still valid.
CFrameAnalysisPanels::~CFrameAnalysisPanels() {
  if (g_panels != this) return;
  g_panels = nullptr;
  if (GetCursorValuePrintPanel() == cursorPrint_.get()) SetGraphPrintPanels(nullptr, nullptr);
  if (GetStatisticsPrintPanel() == &statistics_.Dialog().Panel()) SetStatisticsPrintPanel(nullptr);
  if (GetStatisticsPanelPort() == &statistics_.Dialog().Panel()) SetStatisticsPanelPort(nullptr);
}

void CFrameAnalysisPanels::NotifyAll(int code, CGDataDoc* top) {
  cursor_.Notify(code, top);
  statistics_.Notify(code, top);
}

// Only the statistics panel is told here; the cursor panel gets neither notification.
void CFrameAnalysisPanels::OnLanguageChanged(CGDataDoc* top) {
  constexpr int kNotifyLanguage = 295;
  statistics_.Dialog().NotifyRoot(kCalcNotifyRecompute, top);
  statistics_.Dialog().NotifyRoot(kNotifyLanguage, top);
}

CFrameAnalysisPanels* GetFrameAnalysisPanels() { return g_panels; }

// Finding either id is enough to return, so a second call adds nothing. The owners are read once:
// a document given its relays while no frame lives gets two with null owners, and a later call
// does not replace them.
void AddPanelRelays(CGDataDoc& doc) {
  if (doc.FindChildById(kRepeaterFirstId) || doc.FindChildById(kRepeaterSecondId)) return;
  CGRoot* cursor = g_panels ? g_panels->Cursor().Dialog().GetCursorRoot() : nullptr;
  CGRoot* statistics = g_panels ? g_panels->Statistics().Dialog().GetCalculateRoot() : nullptr;
  new CGPanelRelay(&doc, kRepeaterFirstId, cursor);
  new CGPanelRelay(&doc, kRepeaterSecondId, statistics);
}

}  // namespace ost

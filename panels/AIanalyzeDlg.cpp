/*
 * Runs a modal screen that edits a copy of the document's analysis rows and, on Execute, writes
 * them back, checks them and evaluates those that need it. The dialog builds the root and loads
 * the rows in its constructor, and attaches the root to its window in OnInitDialog. The button and
 * combo handlers are plain functions that climb from the clicked element to the root. A run
 * installs a wait that dispatches window messages, so the handlers and OnCancel test the root's
 * busy flag before they act. The result travels back through errors_ and is reported after the
 * dialog has closed.
 */
#include "panels/AIanalyzeDlg.h"

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

#include "foundation/lang/LangStrings.h"
#include "model/analysis/DataDocAnalysisData.h"
#include "model/analysis/DocumentAnalysis.h"
#include "model/document/DataDoc.h"
#include "model/document/DocumentPorts.h"
#include "model/document/Groups.h"
#include "panels/MdSelectDialog.h"
#include "platform/WideFormat.h"
#include "platform/window/MessageQueue.h"
#include "ui/framework/FontSizeType.h"
#include "ui/framework/FrameworkText.h"
#include "ui/framework/RootMaster.h"
#include "ui/framework/Shapes.h"
#include "ui/framework/UiFonts.h"
#include "ui/sheet/Toggles.h"
#include "ui/skin/Buttons.h"
#include "ui/skin/Containers.h"
#include "ui/skin/Labels.h"
#include "ui/skin/ScrollBars.h"
#include "ui/skin/SkinColumnHeader.h"
#include "ui/skin/SkinEntryColumns.h"
#include "ui/skin/SkinLines.h"
#include "ui/skin/SkinSheet.h"
#include "ui/skin/Splitters.h"

namespace ost {

namespace {

constexpr COLORREF kSilver = 0x02C0C0C0;
constexpr COLORREF kDarkGrey = 0x025E5E5E;
constexpr COLORREF kBlack = 0x02000000;
constexpr COLORREF kWhite = 0x02FFFFFF;

// Starts at the element itself and climbs the parents; answers null when no analyser root is above
// it, and the handlers below allow for that.
CGAIanalyzeRoot* RootOf(CGPrimitive* element) {
  for (CGCore* e = element; e; e = e->GetParent())
    if (auto* root = CGCast<CGAIanalyzeRoot>(e)) return root;
  return nullptr;
}

// The dialog is looked up through the root's host window. Nothing happens when another kind of
// window hosts the root.
void OnExecuteClicked(CGPrimitive* element, int, void*) {
  if (CGAIanalyzeRoot* root = RootOf(element); root && !root->IsBusy())
    if (auto* dialog = dynamic_cast<CAIanalyzeDlg*>(CDialog::FromHandle(root->GetHostWindow()))) dialog->Execute();
}

void OnCloseClicked(CGPrimitive* element, int, void*) {
  if (CGAIanalyzeRoot* root = RootOf(element); root && root->IsBusy()) return;
  CDialog::EndHostDialog(element, IDCANCEL);
}

void OnModelButton(CGPrimitive* element, int, void*) {
  if (CGAIanalyzeRoot* root = RootOf(element); root && !root->IsBusy()) root->OnSelectModel();
}

void OnGroupChanged(CGPrimitive* element, int, void*) {
  if (CGAIanalyzeRoot* root = RootOf(element); root && !root->IsBusy()) root->OnTargetGroupChanged();
}

// Waits `ms` while dispatching the thread's messages, so the windows repaint.
void WaitDispatching(int ms) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  bool quit = false;
  WPARAM quitCode = 0;
  // The clock is read between batches of messages, so a slow handler or a long queue can stretch
  // the wait past `ms`.
  while (std::chrono::steady_clock::now() < end) {
    MSG msg{};
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
      // WM_QUIT must not end this wait, and posting it again here would make the loop fetch it
      // over and over. It is remembered and posted once after the wait, so the outer message loop
      // still receives it with its exit code.
      if (msg.message == WM_QUIT) {
        quit = true;
        quitCode = msg.wParam;
        continue;
      }
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  if (quit) PostQuitMessage(static_cast<int>(quitCode));
}

int RunModelDialog(HWND owner, const std::string& folder, const CString& current, CString& chosen) {
  CMdSelectDialog dialog(owner, folder, current);
  const int result = dialog.DoModal();
  if (result == IDOK) chosen = dialog.GetSelection();
  return result == IDOK ? IDOK : IDCANCEL;
}

// Takes coordinates at normal size and doubles all four for the large font: 500, 5, 100, 25
// becomes 1000, 10, 200, 50. A null element is skipped, so Layout need not test each control.
void Place(CGPrimitive* e, int x, int y, int w, int h) {
  if (!e) return;
  const int k = CGFontSizeType::IsLarge() ? 2 : 1;
  e->SetPosSize(x * k, y * k, w * k, h * k);
}

}  // namespace

CGAIanalyzeRoot::CGAIanalyzeRoot(CGCore* parent, CGDataDoc& doc, CDocumentAnalysis& analysis)
    : CGSkRoot(parent, 0, CG_STATE_ACTIVE, nullptr, 1),
      doc_(doc),
      analysis_(analysis),
      folder_(analysis.GetModelFolder()) {
  SetPosSize(0, 0, kAiExtent.cx, kAiExtent.cy);
}

CGPrimitive* CGAIanalyzeRoot::Control(int id) const {
  return CGCast<CGPrimitive>(const_cast<CGAIanalyzeRoot*>(this)->FindById(id));
}

CGSheetArray* CGAIanalyzeRoot::Column(int id) const { return CGCast<CGSheetArray>(Control(id)); }

void CGAIanalyzeRoot::Build() {
  // A second call finds the sheet and adds nothing, so the controls and their handlers exist once.
  if (Control(kAiSheetId)) return;
  const int font = CGGetBaseFontSize();
  // The progress panel first, so that it lies over the sheet while shown.
  auto* panel = new CGSkGroup(this, kAiProgressPanelId, 0, 230, 190, 300, 90, 0, 1, kSilver);
  // The panel starts with state 0, hidden; RunExecute switches it to CG_STATE_ACTIVE for the
  // duration of the analysis.
  new CGRectangle(panel, 0, CG_STATE_ACTIVE, 0, 0, 299, 89, 1, 0, kBlack, kSilver);
  new CGSkLabel(panel, 0, CG_STATE_ACTIVE, 1, 1, 298, 24, 0, 1, kDarkGrey, CG_ALIGN_CENTER, kWhite, font, 0, 32999u);
  new CGSkLabel(panel, kAiProgressTextId, CG_STATE_ACTIVE, 1, 30, 298, 24, 0, 1, kSilver, CG_ALIGN_CENTER, kBlack, font,
                0, 2907u);
  new CGSkProgressBar(panel, kAiAllBarId, CG_STATE_ACTIVE, 5, 59, 290, 10, 0, 100, 0);
  new CGSkProgressBar(panel, kAiRowBarId, CG_STATE_ACTIVE, 5, 74, 290, 10, 0, 100, 0);
  // The sheet of the 200 channels.
  auto* sheet = new CGSkSheet(this, kAiSheetId, CG_STATE_ACTIVE, 5, 5, 750, 420, 1, 20, kAiRows, 16);
  sheet->SetRowHeight(16);
  auto* screen = new CGSkSheetScreen(sheet, 0, CG_STATE_ACTIVE);
  auto* bar = new CGSkVScrollBar(sheet, 0, 0, 0, 0, 0, 0, 20);
  bar->CreateParts(1);
  new CGSkSColumn(sheet, 0, CG_STATE_ACTIVE, 30);
  if (auto* lines = new CGSkSLine(sheet, 0, CG_STATE_ACTIVE, 0, 100, 1, font, LoadLangString(32996).c_str(),
                                  CG_ALIGN_CENTER, 1, u"CHH%03I64d"))
    lines->SetResizable(false);
  auto* groups = new CGSkSComboBoxs(screen, kAiGroupColumnId, CG_STATE_ACTIVE, 1, 115, 1, 200, font,
                                    LoadLangString(32997).c_str(), 0, nullptr, nullptr);
  {
    // Item g shows the number g + 1 but carries the value g, so the stored group is zero-based:
    // "Group005" is value 4. The list offers as many target groups as there are rows.
    std::vector<CString> texts(kAiRows);
    std::vector<int> values(kAiRows);
    for (int g = 0; g < kAiRows; ++g) {
      texts[static_cast<size_t>(g)] = CString(FormatWide(u"Group%03d", g + 1));
      values[static_cast<size_t>(g)] = g;
    }
    groups->SetItemsFromTexts(kAiRows, texts.data(), values.data());
  }
  groups->AddEventHandler(CG_EVENT_VALUE_CHANGED, &OnGroupChanged);
  auto* modelGroup =
      new CGSGroup(screen, kAiModelGroupId, CG_STATE_ACTIVE, 1, 180, 1, font, LoadLangString(32998).c_str(), 1);
  new CGSkSLabels(modelGroup, kAiModelColumnId, CG_STATE_ACTIVE, 1, 150, 1, CG_ALIGN_LEFT, font, 0u);
  auto* buttons = new CGSkSPushButtons(modelGroup, kAiModelButtonId, CG_STATE_ACTIVE, 1, 30, 1, 1, font, u"");
  buttons->SetAllRowsText(CString(u"..."));
  buttons->AddEventHandler(CG_EVENT_CLICKED, &OnModelButton);
  auto* status = new CGSAnaLabelValues(screen, font, 32999);
  status->SetValueTexts(AnalysisStatusTexts());
  for (CGSheetArray* column :
       {static_cast<CGSheetArray*>(groups), static_cast<CGSheetArray*>(modelGroup), static_cast<CGSheetArray*>(status)})
    column->SetResizable(false);
  // The button bar.
  auto* bar2 = new CGSkGroup(this, kAiButtonBarId, CG_STATE_ACTIVE, 0, 430, 800, 40, 0, 1, kDarkGrey);
  new CGSkPushButton(bar2, kAiExecuteId, CG_STATE_ACTIVE, 500, 5, 100, 25, font, 33005u);
  new CGSkPushButton(bar2, kAiCloseId, CG_STATE_ACTIVE, 655, 5, 100, 25, font, 3383u);
  Control(kAiExecuteId)->AddEventHandler(CG_EVENT_CLICKED, &OnExecuteClicked);
  Control(kAiCloseId)->AddEventHandler(CG_EVENT_CLICKED, &OnCloseClicked);
  ApplyUiFontToTree(this);
}

// Repeats the positions given in Build, because Place derives the large-font sizes from the normal
// ones and not from the current ones; repeated layouts therefore do not grow. A position changed
// in Build must be changed here too.
void CGAIanalyzeRoot::Layout() {
  Place(Control(kAiProgressPanelId), 230, 190, 300, 90);
  Place(Control(kAiAllBarId), 5, 59, 290, 10);
  Place(Control(kAiRowBarId), 5, 74, 290, 10);
  Place(Control(kAiProgressTextId), 1, 30, 298, 24);
  Place(Control(kAiSheetId), 5, 5, 750, 420);
  Place(Control(kAiButtonBarId), 0, 430, 800, 40);
  Place(Control(kAiExecuteId), 500, 5, 100, 25);
  Place(Control(kAiCloseId), 655, 5, 100, 25);
  CGSkRoot::Layout();
}

bool CGAIanalyzeRoot::CreateBackBuffer(CDC* paintDC, SIZE size) {
  return CGSkRoot::CreateBackBuffer(paintDC, SIZE{size.cx * 2, size.cy * 2});
}

int CGAIanalyzeRoot::GetRowGroup(int row) const {
  int value = 0;
  if (CGSheetArray* c = Column(kAiGroupColumnId)) c->GetRowInt(row, &value);
  return value;
}

void CGAIanalyzeRoot::SetRowGroup(int row, int group) {
  if (CGSheetArray* c = Column(kAiGroupColumnId)) c->SetRowInt(row, group);
}

CString CGAIanalyzeRoot::GetRowModel(int row) const {
  CString text;
  if (CGSheetArray* c = Column(kAiModelColumnId)) c->GetRowText(row, &text);
  return text;
}

void CGAIanalyzeRoot::SetRowModel(int row, const CString& name) {
  if (CGSheetArray* c = Column(kAiModelColumnId)) c->SetRowText(row, name);
}

int CGAIanalyzeRoot::GetRowStatus(int row) const {
  int value = 0;
  if (auto* c = CGCast<CGSAnaLabelValues>(Control(kAiStatusColumnId))) c->GetRowValue(row, &value);
  return value;
}

void CGAIanalyzeRoot::SetRowStatus(int row, int status) {
  if (auto* c = CGCast<CGSAnaLabelValues>(Control(kAiStatusColumnId))) c->SetRowValue(row, status);
}

void CGAIanalyzeRoot::LoadRows() {
  for (int r = 0; r < kAiRows; ++r) {
    SetRowGroup(r, analysis_.GetResultGroup(r));
    SetRowModel(r, analysis_.GetResultModel(r));
    SetRowStatus(r, analysis_.GetResultState(r));
  }
}

void CGAIanalyzeRoot::SetRowProgress(int percent) {
  if (CGPrimitive* bar = Control(kAiRowBarId)) {
    bar->SetValue(static_cast<double>(percent));
    bar->Redraw();
  }
}

void CGAIanalyzeRoot::OnSelectModel() {
  CGSheetArray* buttons = Column(kAiModelButtonId);
  if (!buttons) return;
  const int row = static_cast<int>(buttons->GetCurrentRow());
  if (row < 0 || row >= kAiRows) return;
  const CString old = GetRowModel(row);
  CString chosen;
  const int result = chooser_ ? chooser_(folder_, old, chosen) : RunModelDialog(GetHostWindow(), folder_, old, chosen);
  if (result == IDOK) {
    SetRowModel(row, chosen);
    // Choosing the same model again keeps the row's earlier result; a different one makes that
    // result stale, so the row is marked for evaluation.
    if (chosen != old) SetRowStatus(row, kAnalysisToEvaluate);
  }
  Redraw();
}

void CGAIanalyzeRoot::OnTargetGroupChanged() {
  CGSheetArray* groups = Column(kAiGroupColumnId);
  if (!groups) return;
  const int64_t row = groups->GetCurrentRow();
  if (row < 0 || row >= kAiRows) return;
  // Unlike the model choice, this does not compare with the old group: each change event marks the
  // row for evaluation, even when the value ends up where it began.
  SetRowStatus(static_cast<int>(row), kAnalysisToEvaluate);
  if (CGPrimitive* status = Control(kAiStatusColumnId)) status->Redraw();
}

bool CGAIanalyzeRoot::OnExecute() {
  // Guards against a nested run: the wait installed below dispatches messages, so a click can
  // arrive while the first run is still on the stack.
  if (busy_) return false;
  busy_ = true;
  analysis_.SetPauseWaiter(&WaitDispatching);
  const bool errors = RunExecute();
  analysis_.SetPauseWaiter(nullptr);
  busy_ = false;
  return errors;
}

bool CGAIanalyzeRoot::RunExecute() {
  analysed_.clear();
  progressShown_ = false;
  // 1. The screen into the document's analysis; a name over 32 characters leaves the stored one.
  for (int r = 0; r < kAiRows; ++r) {
    // All rows are stored before the first one is checked, because the checks below read from the
    // analysis object and not from the screen. A 40-character name fails the length test, so that
    // row is checked with its previously stored model.
    analysis_.SetResultGroup(r, GetRowGroup(r));
    const CString name = GetRowModel(r);
    if (name.GetLength() <= kResultModelNameUnits) analysis_.SetResultModel(r, name);
    analysis_.SetResultState(r, GetRowStatus(r));
  }
  // 2. The checks; the rows answering 0 are analysed.
  std::vector<int> rows;
  for (int r = 0; r < kAiRows; ++r) {
    const int state = analysis_.CheckAnalysisChannel(analysis_.GetResultState(r), analysis_.GetResultGroup(r),
                                                     analysis_.GetResultModel(r));
    analysis_.SetResultState(r, state);
    SetRowStatus(r, state);
    if (state == kAnalysisToEvaluate) rows.push_back(r);
  }
  // 3. The analysis with its progress.
  if (!rows.empty()) {
    CGPrimitive* panel = Control(kAiProgressPanelId);
    if (panel) panel->SetState(CG_STATE_ACTIVE);
    progressShown_ = true;
    Redraw();
    const int j = static_cast<int>(rows.size());
    for (int k = 1; k <= j; ++k) {
      const int r = rows[static_cast<size_t>(k - 1)];
      if (CGPrimitive* all = Control(kAiAllBarId)) {
        // The bar counts the row about to start: with 4 rows it stands at 25 during the first and
        // at 100 during the last, so 100 does not mean finished.
        all->SetValue(static_cast<double>(k) * 100.0 / j);
        all->Redraw();
      }
      SetRowProgress(0);
      const int state = analysis_.EvaluateAnalysisChannel(r, analysis_.GetResultGroup(r), analysis_.GetResultModel(r));
      analysis_.SetResultState(r, state);
      SetRowStatus(r, state);
      analysed_.push_back(r);
    }
    if (panel) panel->SetState(0);
    Redraw();
  }
  // 4. The result channels regrouped by their states; the document modified and its views told.
  ApplyAnalysisChannels(doc_, analysis_);
  // This step runs even when no row was evaluated, since step 1 may have stored other groups and
  // models. ApplyAnalysisChannels comes first so that the group refresh and the notified views
  // meet the regrouped channels.
  doc_.SetModifiedFlag(true);
  if (CGGroupDataManager* groups = doc_.GetGroupDataManager()) groups->RefreshAllGroups();
  doc_.Notify(4, &doc_);
  for (int r = 0; r < kAiRows; ++r) {
    // Looks at all rows and not just the evaluated ones, because a row may hold such a state
    // without having been evaluated in this run.
    const int state = analysis_.GetResultState(r);
    if (state == kAnalysisNoModelFile || state == kAnalysisTooFewChannels) return true;
  }
  return false;
}

// ---- The dialog

CAIanalyzeDlg::CAIanalyzeDlg(HWND owner, CGDataDoc& doc, CDocumentAnalysis& analysis) : CDialog(kAiTemplateId, owner) {
  root_ = std::make_unique<CGAIanalyzeRoot>(CGRootMaster::GetInstance(), doc, analysis);
  root_->Build();
  root_->LoadRows();
  root_->SetFontSize(CGGetBaseFontSize());
  root_->LayoutAll();
}

CAIanalyzeDlg::~CAIanalyzeDlg() {
  // root_ is destroyed after this body but before the CDialog base, which must not be left holding
  // a pointer to it.
  if (GetRoot() == root_.get()) AttachRoot(nullptr);
}

bool CAIanalyzeDlg::OnInitDialog() {
  AttachRoot(root_.get());
  SetCaption(kAiTitleText);
  ApplyUiFont();
  const int k = CGFontSizeType::IsNormal() ? 1 : 2;
  SetClientSize(kAiExtent.cx * k, kAiExtent.cy * k);
  return true;
}

void CAIanalyzeDlg::OnCancel() {
  if (root_ && root_->IsBusy()) return;
  CDialog::OnCancel();
}

void CAIanalyzeDlg::Execute() {
  // Blocks until the run is over and then ends the dialog with IDOK, errors or not. Call it with
  // an idle root, as OnExecuteClicked does: a busy root returns false at once, and the dialog
  // would end in the middle of the run.
  errors_ = root_->OnExecute();
  EndDialog(IDOK);
}

int CAIanalyzeDlg::DoModalAndReport() {
  // Cleared first so that an earlier run's errors are not reported again; the IDOK test keeps a
  // cancelled dialog silent.
  errors_ = false;
  const int result = DoModal();
  if (result == IDOK && errors_) GetDataDocApplication().ShowErrorMessage(kAiErrorStatus);
  return result;
}

}  // namespace ost

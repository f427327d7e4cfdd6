/*
 * Runs a dialog that assigns a file and a group to each of two waveforms. The caller hands in the
 * sources, OnInitDialog builds the element tree, fills the lists and selects the current choice,
 * and GetSources reads the result back from the rows. Picking another file refills that row's
 * group list through OnDualSourceFileChanged. File numbers count from 1, with 0 for the "None"
 * entry, and rows count from 0. Several places find elements by their order of creation, so Build
 * must keep that order.
 */
#include "screens/settings/GroupAssignment.h"

#include <array>

#include "foundation/lang/LangStrings.h"
#include "graph/engine/DualDispGroup.h"
#include "ui/framework/FontSizeType.h"
#include "ui/framework/FrameworkText.h"
#include "ui/framework/RootMaster.h"
#include "ui/framework/UiFonts.h"
#include "ui/skin/Buttons.h"
#include "ui/skin/Entries.h"

namespace ost {

namespace {

constexpr unsigned kCaptionId = 1436;   // "Group assignment"
constexpr unsigned kWaveformId = 3882;  // "Waveform%d"
constexpr unsigned kNoneId = 3203;      // "None"
constexpr unsigned kOkId = 2802;
constexpr unsigned kCancelId = 2803;
constexpr int kGroups = 200;
constexpr SIZE kNormalClient{440, 144};
// The width doubles but the height does not. The doubled buttons end at (80 + 20) * 2 = 200, so
// they still fit.
constexpr SIZE kLargeClient{880, 274};

void EndWithOk(CGPrimitive* element, int, void*) { CDialog::EndHostDialog(element, IDOK); }
void EndWithCancel(CGPrimitive* element, int, void*) { CDialog::EndHostDialog(element, IDCANCEL); }

// The row's position among the root's children.
int RowNumber(const CGCore* root, const CGCore* row) {
  int n = 0;
  for (const CGCore* c = root->GetFirstChild(); c; c = c->GetNextSibling(), ++n)
    if (c == row) return n;
  return -1;
}

}  // namespace

// ---- The root

CGDistributeGroupRoot::CGDistributeGroupRoot(CGCore* parent, HWND dialog)
    : CGMLLangRoot(parent, 0, kNormalClient, dialog, CG_STATE_ACTIVE) {}

void CGDistributeGroupRoot::Build() {
  const int rowIds[2] = {kAssignRowFirstId, kAssignRowSecondId};
  for (int r = 0; r < 2; ++r) {
    auto* row = CGNew<CGDualDispGroup>(this, rowIds[r], CG_STATE_ACTIVE, 20, 20 + 30 * r, 400, 20);
    // A failed row ends the build here, which also leaves out the buttons.
    if (!CGCheckAlloc(row, u" (group assignment)")) return;
    row->BuildRow();
    CString caption;
    // The caption counts from 1: row 0 becomes "Waveform1:" with the text noted above.
    FormatLangString(&caption, kWaveformId, r + 1);
    row->SetText(caption + u":");
  }
  auto* ok = CGNew<CGSkPushButton>(this, kAssignOkId, CG_STATE_ACTIVE, 240, 80, 80, 20, CGGetBaseFontSize(), kOkId);
  auto* cancel =
      CGNew<CGSkPushButton>(this, kAssignCancelId, CG_STATE_ACTIVE, 340, 80, 80, 20, CGGetBaseFontSize(), kCancelId);
  if (ok) ok->AddEventHandler(CG_EVENT_CLICKED, &EndWithOk);
  if (cancel) cancel->AddEventHandler(CG_EVENT_CLICKED, &EndWithCancel);
}

CGDualDispGroup* CGDistributeGroupRoot::GetRow(int row) const {
  if (row < 0 || row > 1) return nullptr;
  auto* self = const_cast<CGDistributeGroupRoot*>(this);
  return CGCast<CGDualDispGroup>(self->FindById(row == 0 ? kAssignRowFirstId : kAssignRowSecondId));
}

// Places everything from the Normal measures times 1 or 2, so a change of font size needs just
// another layout. In the Large mode the second row lands at (20 + 30) * 2 = 100.
void CGDistributeGroupRoot::Layout() {
  const int s = CGFontSizeType::IsNormal() ? 1 : 2;
  for (int r = 0; r < 2; ++r) {
    CGDualDispGroup* row = GetRow(r);
    if (!row) continue;
    // Row 2 stands 30 pixels under row 1 in the Normal mode and 60 in the Large one.
    row->SetPosSize(20 * s, (20 + 30 * r) * s, 400 * s, 20 * s);
    // The parts are told apart by their position among the row's children. A child that is no
    // CGPrimitive is skipped but still counted, and children after the third keep their place.
    int part = 0;
    for (CGCore* c = row->GetFirstChild(); c; c = c->GetNextSibling(), ++part) {
      auto* e = CGCast<CGPrimitive>(c);
      if (!e) continue;
      if (part == 0)
        e->SetPosSize(0, 0, 80 * s, 20 * s);  // the caption
      else if (part == 1)
        e->SetPosSize(90 * s, 0, 200 * s, 20 * s);  // the file list
      else if (part == 2)
        e->SetPosSize(300 * s, 0, 100 * s, 20 * s);  // the group list
    }
  }
  if (auto* ok = CGCast<CGPrimitive>(FindById(kAssignOkId))) ok->SetPosSize(240 * s, 80 * s, 80 * s, 20 * s);
  if (auto* cancel = CGCast<CGPrimitive>(FindById(kAssignCancelId)))
    cancel->SetPosSize(340 * s, 80 * s, 80 * s, 20 * s);
}

// ---- The dialog

CDistributeGroupDlg::CDistributeGroupDlg(HWND parent) : CDialog(DLG_GROUP_ASSIGNMENT, parent) {}

CDistributeGroupDlg::~CDistributeGroupDlg() { delete root_; }

// Keeps the pointers, not copies, so the sources must live until OnInitDialog has read them.
// Either may be null.
void CDistributeGroupDlg::SetSources(SDualSource* first, SDualSource* second) {
  sources_[0] = first;
  sources_[1] = second;
}

// Entry 0 of the file list is "None", so file number 1 is documents_[0]. The test for less than 1
// comes first, since a negative number would turn huge in the unsigned comparison.
IDualSourceDoc* CDistributeGroupDlg::GetDocument(int fileNumber) const {
  if (fileNumber < 1 || static_cast<size_t>(fileNumber) > documents_.size()) return nullptr;
  return documents_[static_cast<size_t>(fileNumber) - 1];
}

// Groups without channels are left out, so a list position is not a group number and the numbers
// travel along as values. If just groups 0 and 4 have channels, positions 0 and 1 carry 0 and 4. A
// null document empties the list.
void CDistributeGroupDlg::SetGroupList(IDualSourceDoc* document, int row) {
  CGDualDispGroup* r = root_ ? root_->GetRow(row) : nullptr;
  if (!r) return;
  if (!document) {
    r->SetPartState(0, nullptr, nullptr);
    return;
  }
  std::vector<CString> names;
  std::vector<int> values;
  for (int g = 0; g < kGroups; ++g) {
    CString name;
    bool hasChannels = false;
    if (document->GetGroupInfo(g, name, hasChannels) && hasChannels) {
      names.push_back(name);
      values.push_back(g);
    }
  }
  // A document without any usable group still offers one entry, standing for group 0.
  if (names.empty()) {
    names.emplace_back(u"Group 01");
    values.push_back(0);
  }
  r->SetPartState(static_cast<int>(names.size()), names.data(), values.data());
}

bool CDistributeGroupDlg::OnInitDialog() {
  SetForwarding(DLG_FORWARD_SIZE);
  root_ = new CGDistributeGroupRoot(CGRootMaster::GetInstance(), GetSafeHwnd());
  root_->Build();
  AttachRoot(root_);
  SetCaption(kCaptionId);
  ApplyUiFont();

  // The file lists: "None", then every document's files text.
  std::vector<CString> files;
  files.push_back(LoadLangString(kNoneId));
  // A null document still takes an entry with empty text; skipping it would shift the file numbers
  // after it.
  for (IDualSourceDoc* d : documents_) files.push_back(d ? d->GetFilesText() : CString());
  for (int r = 0; r < 2; ++r) {
    CGDualDispGroup* row = root_->GetRow(r);
    if (!row) continue;
    // Both lists are filled before their selection is set, because the selection refers to their
    // entries.
    row->SetFirstState(static_cast<int>(files.size()), files.data());
    const SDualSource source = sources_[r] ? *sources_[r] : SDualSource{};
    SetGroupList(source.document, r);
    row->SelectFirstValue(source.fileNumber);
    row->SetLastState(source.groupIndex);
  }

  ApplyBaseFontSize(root_);
  const SIZE client = CGFontSizeType::IsNormal() ? kNormalClient : kLargeClient;
  SetClientSize(client.cx, client.cy);
  CenterWindow();
  return true;
}

// Does nothing before the dialog has been initialised. A null argument or a missing row is
// skipped, and the document is looked up from the chosen file number, so "None" gives null.
void CDistributeGroupDlg::GetSources(SDualSource* first, SDualSource* second) const {
  if (!root_) return;
  SDualSource* out[2] = {first, second};
  for (int r = 0; r < 2; ++r) {
    const CGDualDispGroup* row = root_->GetRow(r);
    if (!out[r] || !row) continue;
    out[r]->fileNumber = row->GetFirstValue();
    out[r]->groupIndex = row->GetLastValue();
    out[r]->document = GetDocument(out[r]->fileNumber);
  }
}

bool OnDualSourceFileChanged(CGPrimitive* fileList) {
  auto* row = fileList ? CGCast<CGDualDispGroup>(fileList->GetParent()) : nullptr;
  auto* root = row ? CGCast<CGDistributeGroupRoot>(row->GetParent()) : nullptr;
  // A null row also leaves root null, so this one test covers both. A change in a list other than
  // the row's first is refused.
  if (!root || row->GetFirstList() != fileList) return false;
  auto* dialog = dynamic_cast<CDistributeGroupDlg*>(CDialog::FromHandle(root->GetHostWindow()));
  if (!dialog) return false;
  IDualSourceDoc* document = dialog->GetDocument(row->GetFirstValue());
  dialog->SetGroupList(document, RowNumber(root, row));
  // Follows the refill, since the old choice belonged to the previous file. The new document's
  // current group is selected, or -1 when there is no document.
  row->SetLastState(document ? document->GetCurrentGroupIndex() : -1);
  row->Redraw();
  return true;
}

}  // namespace ost

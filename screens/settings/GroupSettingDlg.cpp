/*
 * Runs the Display Group Setting dialog around a screen root that can outlive it: the constructor
 * takes the root and lends it this opening's edits, and the destructor detaches both. Document
 * data passes through the edits, so ReadGroups and ReadChannels have to fill them before ShowGroup
 * puts a group on the screen, and WriteGroups copies them back when the caller asks. OK and Cancel
 * go to the root, which answers through OnRootEnd, where the modal loop is ended. The static
 * callbacks serve the root's scale calculation and channel choice.
 */
#include "screens/settings/GroupSettingDlg.h"

#include <vector>

#include "foundation/lang/LangStrings.h"
#include "model/document/DataDoc.h"
#include "model/params/LayoutParams.h"
#include "ui/dialog/ChannelSelect.h"
#include "ui/framework/FontSizeType.h"
#include "ui/framework/RootMaster.h"
#include "ui/framework/UiFonts.h"
#include "ui/sheet/SheetArray.h"

namespace ost {

namespace {

constexpr unsigned kNoneTextId = 3203;  // "None"

// The open dialog: owner of the Select Channel dialog and source of the Scale Calc's channels.
CGroupSettingDlg* g_open = nullptr;

// A parked root comes back with its controls already built, so only its state is set again;
// BuildScreen runs just for a root made here.
CGGroupSettingRoot* TakeRoot() {
  CGCore* master = CGRootMaster::GetInstance();
  if (auto* parked = static_cast<CGGroupSettingRoot*>(CGTakeFromStock(&CGGroupSettingRoot::kClassDesc, master))) {
    parked->SetState(CG_STATE_ACTIVE);
    return parked;
  }
  auto* root = new CGGroupSettingRoot(master);
  root->BuildScreen();
  return root;
}

}  // namespace

// ---- The sheet's rows for the scale calculation

void CSheetScaleRows::GetSelection(int64_t& first, int64_t& last) const { sheet_.GetSelection(&first, &last); }

int CSheetScaleRows::GetRowChannel(int row) const { return sheet_.RowChannelIndex(row); }

// A sheet without the column reads as 0, here and for the maximum.
double CSheetScaleRows::GetRowScaleMin(int row) const {
  double v = 0;
  if (CGSheetArray* c = sheet_.Column(kIdScaleMin)) c->GetRowDouble(row, &v);
  return v;
}

double CSheetScaleRows::GetRowScaleMax(int row) const {
  double v = 0;
  if (CGSheetArray* c = sheet_.Column(kIdScaleMax)) c->GetRowDouble(row, &v);
  return v;
}

// Each limit is looked up on its own, so a missing column does not keep the other limit from being
// written.
void CSheetScaleRows::SetRowScale(int row, double minimum, double maximum) {
  if (CGSheetArray* c = sheet_.Column(kIdScaleMin)) c->SetRowDouble(row, minimum);
  if (CGSheetArray* c = sheet_.Column(kIdScaleMax)) c->SetRowDouble(row, maximum);
}

// ---- The dialog

CGroupSettingDlg::CGroupSettingDlg(HWND parent, int nameMode)
    : CDialog(DLG_GROUP_SETTING, parent), edits_(std::make_unique<CGGroupSettingEdits>()), nameMode_(nameMode) {
  CGGroupSettingRoot::SetScaleCalcFunction(&CGroupSettingDlg::RunScaleCalc);
  CGGroupSettingRoot::SetChannelChooser(&CGroupSettingDlg::ChooseChannel);
  root_ = TakeRoot();
  // The root gets a bare pointer; the edits stay owned by this dialog.
  root_->SetEdits(edits_.get());
  root_->SetEndFunction(&CGroupSettingDlg::OnRootEnd, this);
  root_->SetChannelNameMode(nameMode_);
  ApplyBaseFontSize(root_);
  g_open = this;
}

CGroupSettingDlg::~CGroupSettingDlg() {
  // A dialog made later may have taken g_open over, so only this dialog's own entry is cleared.
  if (g_open == this) g_open = nullptr;
  if (root_) {
    // These pointers go before Dispose because a parked root lives on, while the edits are freed
    // right after this destructor body.
    root_->SetEndFunction(nullptr, nullptr);
    root_->SetEdits(nullptr);
    // Parked for the next opening (deleted when there is no root master).
    root_->Dispose();
    root_ = nullptr;
  }
}

void CGroupSettingDlg::ReadGroups(const CGDataDoc& doc) { ReadGroups(doc.GetGroupDataManager(), doc.GetFileKindCode()); }

void CGroupSettingDlg::ReadGroups(const CGGroupDataManager* groups, uint32_t fileKind) {
  edits_->ReadGroups(groups, fileKind);
}

void CGroupSettingDlg::ReadChannels(const CGDataDoc& doc) { ReadChannels(static_cast<const IChannelSource*>(&doc)); }

void CGroupSettingDlg::ReadChannels(const IChannelSource* document) { edits_->ReadChannels(document); }

void CGroupSettingDlg::ShowGroup(int group) {
  if (root_) root_->ShowGroup(group);
}

void CGroupSettingDlg::WriteGroups(CGDataDoc& doc) { WriteGroups(doc.GetGroupDataManager(), &doc); }

void CGroupSettingDlg::WriteGroups(CGGroupDataManager* groups, const IChannelSource* document) {
  edits_->WriteGroups(groups, document);
}

// The reference leads to one buffer that each call refills: copy the result before asking for
// another group.
const SGroupPlaces& CGroupSettingDlg::GetRecords(int group) const {
  records_ = edits_->GetRecords(group);
  return records_;
}

bool CGroupSettingDlg::OnInitDialog() {
  root_->BeginOpening();
  if (CGZRDisplaySetting* sheet = root_->Sheet()) sheet->RestoreSheetLayout(GetSheetDispParamManager());
  // The client area is the root's frame group, which the root's layout sizes by the font mode.
  root_->LayoutAll();
  // This size is only a fallback for a root whose first child is no primitive; otherwise the
  // window takes the size that the layout above gave the frame.
  SIZE client = CGFontSizeType::IsNormal() ? SIZE{920, 680} : SIZE{1770, 930};
  if (auto* frame = CGCast<CGPrimitive>(root_->GetFirstChild()))
    client = SIZE{static_cast<int>(frame->GetWidth()), static_cast<int>(frame->GetHeight())};
  SetClientSize(client.cx, client.cy);
  CenterWindow();
  AttachRoot(root_);
  root_->SetPosSize(0, 0, client.cx, client.cy);
  // The second layout works with the root attached to the window and at its final size.
  root_->LayoutAll();
  SetCaption(kGroupSettingCaptionId);
  return true;
}

void CGroupSettingDlg::OnOK() {
  if (!root_) return CDialog::OnOK();
  // A name or cell still being typed counts: the open control commits before the page is stored.
  root_->CommitInPlaceControls();
  // CDialog::OnOK is not called here: the root stores the shown page and then closes the dialog
  // through OnRootEnd.
  root_->OnOK();
}

void CGroupSettingDlg::OnCancel() {
  if (!root_) return CDialog::OnCancel();
  root_->OnCancel();
}

// The layout is stored without looking at the dialog's result, so changed column widths are kept
// after a Cancel too.
void CGroupSettingDlg::OnDestroy() {
  if (CGZRDisplaySetting* sheet = root_ ? root_->Sheet() : nullptr) sheet->StoreSheetLayout(&GetSheetDispParamManager());
}

void CGroupSettingDlg::OnRootEnd(void* context, int result) {
  auto* dialog = static_cast<CGroupSettingDlg*>(context);
  // Any result other than kEndOk ends the dialog as a cancel.
  dialog->EndDialog(result == CGGroupSettingRoot::kEndOk ? IDOK : IDCANCEL);
}

void CGroupSettingDlg::RunScaleCalc(CGGroupSettingRoot* root) {
  if (!root) return;
  CGZRDisplaySetting* sheet = root->Sheet();
  const CGGroupSettingEdits* edits = root->GetEdits();
  if (!sheet || !edits) return;
  SScaleCalcChannels channels;
  channels.dataKind = edits->dataKind;
  channels.dataCount = edits->dataCount;
  // This is the edits' own table, not a copy, and ReadChannels has limited channelCount to its
  // length.
  channels.table = edits->channels.data();
  channels.tableSize = edits->channelCount;
  channels.nameMode = root->GetChannelNameMode();
  CSheetScaleRows rows(*sheet);
  root->ScaleCalc().CalcScale(rows, channels);
  if (root->GetBackDC()) root->Redraw();
}

int CGroupSettingDlg::ChooseChannel(int nameMode, const std::vector<int>& indices, const std::vector<CString>& labels,
                                    int current, bool* confirmed) {
  CChSelectDialog dialog(g_open ? g_open->GetSafeHwnd() : nullptr);
  dialog.SetNameMode(nameMode);
  dialog.SetSelection(current);
  if (!indices.empty()) dialog.SetChannels(indices, labels);
  dialog.SetNoneChoice(CH_SELECT_NONE_SHOWN | CH_SELECT_NONE_ENABLED, LoadLangString(kNoneTextId));
  const bool ok = dialog.DoModal() == IDOK;
  if (confirmed) *confirmed = ok;
  // A cancelled dialog hands back `current`; `confirmed` tells that apart from choosing the same
  // channel again.
  return ok ? dialog.GetSelection() : current;
}

void ReadGroupSettingDialog(CGroupSettingDlg& dialog, const CGDataDoc& doc) {
  dialog.ReadGroups(doc);
  dialog.ReadChannels(doc);
  const int current = doc.GetCurrentGroupIndex();
  // A current group outside 0 to 199, for instance -1, opens the dialog on group 0.
  dialog.ShowGroup(current >= 0 && current < kGroupSettingGroups ? current : 0);
}

// The caller owns the returned dialog.
IGroupSettingDialog* CreateGroupSettingDialog(CGDataDoc& doc, HWND parent, int nameMode) {
  auto* dialog = new CGroupSettingDlg(parent, nameMode);
  ReadGroupSettingDialog(*dialog, doc);
  return dialog;
}

}  // namespace ost

/*
 * Builds the widgets of the conversion dialog, places them for the font size mode and collects the
 * user's choices. The root holds the path and the file type as members, while the state of each
 * timer lives only in its check box. The dialog's constructor makes the whole widget tree, so the
 * setters can be called before the dialog is shown. The widgets listened to report to one
 * function, OnWidget, which climbs to the root and then changes the type, browses or ends the
 * dialog. A type change and a browse both store the path through SetOutputPath, which enforces the
 * length limit.
 */
#include "tlog/TLogConvertDialog.h"

#include "foundation/lang/LangStrings.h"
#include "platform/FileDialog.h"
#include "platform/PathCompare.h"
#include "tlog/TLogConvert.h"
#include "ui/framework/FontSizeType.h"
#include "ui/framework/FrameworkText.h"
#include "ui/framework/ResourceCaches.h"
#include "ui/framework/RootMaster.h"
#include "ui/skin/Buttons.h"
#include "ui/skin/Containers.h"
#include "ui/skin/Entries.h"
#include "ui/skin/Labels.h"
#include "ui/skin/ToggleButtons.h"

namespace ost {
namespace {

// Base of three consecutive texts: timer t takes 3007 + t, so 3009 belongs to timer 2.
constexpr unsigned kTextTimer1 = 3007;
constexpr unsigned kTextFileType = 3389, kTextFile = 3402;
constexpr unsigned kTextXls = 3405, kTextXlsx = 3406, kTextText = 3407;
constexpr unsigned kTextOk = 2802, kTextCancel = 2803;
constexpr unsigned kTextChangeName = 3252, kTextCaption = 3251;
// Both filter tables are indexed by the position OnBrowse picks: 0 for .xls, 1 for .xlsx, 2 for
// text.
constexpr unsigned kFilterNames[] = {1001, 1002, 1003};
constexpr unsigned kFilterPatterns[] = {1014, 1015, 1016};
// The two groups also have id 0, so this button cannot be looked up by id; browse_ keeps its
// pointer instead.
constexpr int kBrowseId = 0;

CGTLogFileConvRoot* RootOf(CGPrimitive* element) {
  for (CGCore* node = element; node; node = node->GetParent())
    if (auto* root = CGCast<CGTLogFileConvRoot>(node)) return root;
  return nullptr;
}

// Which widget a handler serves; the browse button has no id of its own.
struct Handler {
  int id;
  bool browse;
};

// The cast relies on Listen being the one place that registers this function, with a Handler as
// its data. The browse flag is tested before the id.
void OnWidget(CGPrimitive* element, int, void* data) {
  CGTLogFileConvRoot* root = RootOf(element);
  if (!root) return;
  const Handler& h = *static_cast<const Handler*>(data);
  if (h.browse) {
    root->OnBrowse();
    return;
  }
  switch (h.id) {
    case kTLogConvFileTypeId: root->OnFileTypeChanged(); break;
    case kTLogConvOkId: CDialog::EndHostDialog(element, IDOK); break;
    case kTLogConvCancelId: CDialog::EndHostDialog(element, IDCANCEL); break;
    default: break;
  }
}

void Listen(CGPrimitive* widget, int code, int id, bool browse = false) {
  const Handler data{id, browse};
  widget->AddEventHandler(code, &OnWidget, sizeof(data), &data);
}

CString Colon(unsigned id) { return LoadLangString(id) + u":"; }

// Factor from normal-mode positions to those of the mode in force.
int Scale() { return CGFontSizeType::IsNormal() ? 1 : 2; }

}  // namespace

CGTLogFileConvRoot::CGTLogFileConvRoot(CGCore* parent) : CGSkRoot(parent, 0, CG_STATE_ACTIVE, nullptr, 1) {}

// Callers test the result for null, which lets them run before Build has made the widgets.
CGPrimitive* CGTLogFileConvRoot::Widget(int id) const {
  return CGCast<CGPrimitive>(const_cast<CGTLogFileConvRoot*>(this)->FindById(id));
}

// A second call does nothing, because outer_ is already set. Positions here are those of the
// normal mode; Layout scales them afterwards, so a changed position has to be changed in both
// places.
void CGTLogFileConvRoot::Build() {
  if (outer_) return;
  const int font = CGGetBaseFontSize();
  outer_ = new CGSkGroup(this, 0, CG_STATE_ACTIVE, 0, 0, 460, 180);
  inner_ = new CGSkGroup(outer_, 0, CG_STATE_ACTIVE, 15, 0, 440, 150);
  for (int t = 0; t < 3; ++t)
    new CGSkTogIconButton(inner_, kTLogConvTimer1Id + t, CG_STATE_ACTIVE, 0, 10 + 30 * t, 120, 20, 0, 0x02000000, font,
                          LoadLangString(kTextTimer1 + t).c_str(), 0, 0, 0, 0, 0);
  new CGSkLabel(inner_, kTLogConvFileTypeLabelId, CG_STATE_ACTIVE, 0, 100, 100, 20, 0, 0, CG_INHERIT_COLOR,
                CG_ALIGN_LEFT, 0x02000000, font, 0, Colon(kTextFileType).c_str());
  // The two arrays run in parallel: the entry at index i shows text kTypes[i] and stands for the
  // value kValues[i]. OnFileTypeChanged takes that value as the file type directly.
  static const unsigned kTypes[] = {kTextXls, kTextXlsx, kTextText};
  static const int kValues[] = {kTLogFileXls, kTLogFileXlsx, kTLogFileText};
  auto* types = new CGSkComboBox(inner_, kTLogConvFileTypeId, CG_STATE_ACTIVE, 100, 100, 220, 20, 100, 0x02000000,
                                 0x02FFFFFF, CG_ALIGN_LEFT, font, 3, kTypes, kValues);
  Listen(types, CG_EVENT_VALUE_CHANGED, kTLogConvFileTypeId);
  new CGSkLabel(inner_, kTLogConvFileLabelId, CG_STATE_ACTIVE, 0, 130, 35, 20, 0, 0, CG_INHERIT_COLOR, CG_ALIGN_LEFT,
                0x02000000, font, 0, Colon(kTextFile).c_str());
  new CGSkFilePathLabel(inner_, kTLogConvPathId, CG_STATE_ACTIVE, 40, 130, 315, 20, 0, 0, CG_INHERIT_COLOR,
                        CG_ALIGN_LEFT, 0x02000000, font, 0, u"");
  browse_ = new CGSkPushButton(inner_, kBrowseId, CG_STATE_ACTIVE, 360, 130, 40, 20, font, u"...");
  Listen(browse_, CG_EVENT_CLICKED, kBrowseId, true);
  auto* row = new CGSkGroup(outer_, kTLogConvButtonRowId, CG_STATE_ACTIVE, 0, 160, 440, 30);
  Listen(new CGSkPushButton(row, kTLogConvOkId, CG_STATE_ACTIVE, 235, 0, 80, 20, font, kTextOk), CG_EVENT_CLICKED,
         kTLogConvOkId);
  Listen(new CGSkPushButton(row, kTLogConvCancelId, CG_STATE_ACTIVE, 335, 0, 80, 20, font, kTextCancel),
         CG_EVENT_CLICKED, kTLogConvCancelId);
}

// Sets the absolute place of each widget from the normal-mode table, so repeated calls do not add
// up. In the larger mode k is 2 and the browse button goes from 360, 130, 40, 20 to 720, 260, 80,
// 40.
void CGTLogFileConvRoot::Layout() {
  const int k = Scale();
  struct Place {
    CGPrimitive* e;
    int x, y, w, h;
  } const places[] = {
      {outer_, 0, 0, 460, 180},
      {inner_, 15, 0, 440, 150},
      {Widget(kTLogConvTimer1Id), 0, 10, 120, 20},
      {Widget(kTLogConvTimer1Id + 1), 0, 40, 120, 20},
      {Widget(kTLogConvTimer1Id + 2), 0, 70, 120, 20},
      {Widget(kTLogConvFileTypeLabelId), 0, 100, 100, 20},
      {Widget(kTLogConvFileTypeId), 100, 100, 220, 20},
      {Widget(kTLogConvFileLabelId), 0, 130, 35, 20},
      {Widget(kTLogConvPathId), 40, 130, 315, 20},
      {browse_, 360, 130, 40, 20},
      {Widget(kTLogConvButtonRowId), 0, 160, 440, 30},
      {Widget(kTLogConvOkId), 235, 0, 80, 20},
      {Widget(kTLogConvCancelId), 335, 0, 80, 20},
  };
  for (const Place& p : places)
    if (p.e) p.e->SetPosSize(p.x * k, p.y * k, p.w * k, p.h * k);
  // The check boxes' captions keep the font they were made with; they take the mode's here.
  if (CGFont* font = CGGetFont(CGGetBaseFontSize(), 0, 0))
    for (int t = 0; t < 3; ++t)
      if (CGPrimitive* box = Widget(kTLogConvTimer1Id + t)) box->SetLogFont(font->GetLogFont());
}

// 260 units are accepted, 261 are not. The length is checked first, so the member and the label
// change together or not at all.
bool CGTLogFileConvRoot::SetOutputPath(const CString& path) {
  if (path.GetLength() > kTLogPathUnits) return false;
  path_ = path;
  if (CGPrimitive* label = Widget(kTLogConvPathId)) label->SetText(path_);
  return true;
}

// Leaves the path's extension to the caller; OnFileTypeChanged is what rewrites it.
void CGTLogFileConvRoot::SetFileType(int type) {
  fileType_ = type;
  if (CGPrimitive* types = Widget(kTLogConvFileTypeId)) types->SetValue(type);
}

// The state set here carries meaning: IsTimerChecked counts a box only while it is
// CG_STATE_ACTIVE. An out-of-range timer is ignored.
void CGTLogFileConvRoot::SetTimer(int timer, bool hasRecords, bool selected) {
  CGPrimitive* box = timer >= 0 && timer < 3 ? Widget(kTLogConvTimer1Id + timer) : nullptr;
  if (!box) return;
  box->SetValue(hasRecords && selected ? 1 : 0);
  box->SetState(hasRecords ? CG_STATE_ACTIVE : CG_STATE_VISIBLE);
}

bool CGTLogFileConvRoot::IsTimerChecked(int timer) const {
  CGPrimitive* box = timer >= 0 && timer < 3 ? Widget(kTLogConvTimer1Id + timer) : nullptr;
  if (!box || box->GetState() != CG_STATE_ACTIVE) return false;
  int value = 0;
  box->GetValue(&value);
  return value != 0;
}

void CGTLogFileConvRoot::OnFileTypeChanged() {
  // Starts from the current type, so the type stays as it is when the combo box does not exist.
  int value = fileType_;
  if (CGPrimitive* types = Widget(kTLogConvFileTypeId)) types->GetValue(&value);
  fileType_ = value;
  const SPathParts parts = SplitPath(path_.c_str());
  // Only the extension is exchanged: with type 2, run.xlsx becomes run.txt in the same folder.
  SetOutputPath(parts.drive + parts.folder + parts.name + TLogExtensionOf(fileType_));
  Redraw();
}

void CGTLogFileConvRoot::OnBrowse() {
  // Any type other than .xls and text, including the initial -1, uses the .xlsx filter, in step
  // with the default of TLogExtensionOf.
  const int type = fileType_ == kTLogFileXls ? 0 : fileType_ == kTLogFileText ? 2 : 1;
  SSaveFileRequest request;
  request.proposedName = path_;
  request.filter = LoadLangString(kFilterNames[type]) + u" " + LoadLangString(kFilterPatterns[type]);
  // OFN_NOCHANGEDIR keeps the process's current directory. OFN_OVERWRITEPROMPT is not among the
  // flags, so the system dialog does not ask about an existing file.
  request.flags = OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_NOTESTFILECREATE;
  request.title = LoadLangString(kTextChangeName);
  CString chosen;
  if (!SystemSaveFileDialog().Show(request, chosen)) return;
  const CString extension = TLogExtensionOf(fileType_);
  // A differing extension is kept and the right one added: for .xlsx, run.txt becomes
  // run.txt.xlsx, while RUN.XLSX stays because case is ignored.
  if (SplitPath(chosen.c_str()).extension.CompareNoCase(extension.c_str()) != 0) chosen += extension;
  // A path the field cannot hold is refused whole rather than cut into another file's name.
  if (!SetOutputPath(chosen)) return;
  Redraw();
}

// ---- The dialog

CTLogFileConvDlg::CTLogFileConvDlg(HWND parent)
    : CDialog(DLG_TLOG_CONVERT, parent), root_(new CGTLogFileConvRoot(CGRootMaster::GetInstance())) {
  // The widgets are made in the base font size of the font size mode in force.
  ApplyBaseFontSize(root_);
  root_->Build();
  // The first call ran on a root without widgets; this one runs once Build has added them, and
  // Layout follows to scale their places.
  ApplyBaseFontSize(root_);
  root_->Layout();
}

// The dialog owns the root, although the root was created under the root master.
CTLogFileConvDlg::~CTLogFileConvDlg() { delete root_; }

void CTLogFileConvDlg::SetPath(const CString& path) { root_->SetOutputPath(path); }

void CTLogFileConvDlg::SetFileType(int type) {
  root_->SetFileType(type);
  root_->Redraw();
}

void CTLogFileConvDlg::SetTimer(int timer, bool hasRecords, bool selected) {
  root_->SetTimer(timer, hasRecords, selected);
  root_->Redraw();
}

CString CTLogFileConvDlg::GetPath() const { return root_->GetOutputPath(); }

// Also -1 until a type has been set or chosen.
int CTLogFileConvDlg::GetFileType() const { return root_ ? root_->GetFileType() : -1; }

bool CTLogFileConvDlg::IsTimerChecked(int timer) const { return root_->IsTimerChecked(timer); }

bool CTLogFileConvDlg::OnInitDialog() {
  AttachRoot(root_);
  // The sizes are written out per mode rather than taken from Scale(), because the height goes
  // from 244 to 428 and not to twice its value.
  const SIZE size = CGFontSizeType::IsNormal() ? SIZE{480, 244} : SIZE{960, 428};
  SetClientSize(size.cx, size.cy);
  root_->SetPosSize(0, 0, size.cx, size.cy);
  // Laid out again on showing, since the font size mode may have changed after the constructor
  // ran.
  root_->Layout();
  CenterWindow();
  SetCaption(LoadLangString(kTextCaption));
  ApplyUiFont();
  return true;
}

}  // namespace ost

/*
 * Shows the eleven information items of a TLOG file as rows of check box, colon and value, and
 * lets the user change the print flags and the comment. The dialog makes a root element, has it
 * build the widgets once, and then lays them out for the normal or the large font mode. Widgets
 * are found again by a base id plus the row number, so SetInfo, GetInfo and Layout depend on the
 * ids given in Build. SetInfo fills the widgets from an STLogFileInfo, and GetInfo reads the
 * editable parts back into one.
 */
#include "tlog/TLogFileInfoDialog.h"

#include "foundation/lang/LangStrings.h"
#include "ui/framework/FontSizeType.h"
#include "ui/framework/FrameworkText.h"
#include "ui/framework/ResourceCaches.h"
#include "ui/framework/RootMaster.h"
#include "ui/framework/TextEntry.h"
#include "ui/skin/Buttons.h"
#include "ui/skin/Containers.h"
#include "ui/skin/Entries.h"
#include "ui/skin/Labels.h"
#include "ui/skin/ToggleButtons.h"

namespace ost {
namespace {

// Labels of the rows, by string id.
constexpr unsigned kLabels[kTLogInfoItems] = {2202, 2203, 2204, 2205, 2209, 2210, 2125, 2126, 2230, 3306, 2245};
constexpr unsigned kTextOk = 2802, kTextCancel = 2803, kTextCaption = 1432;

// The data pointer carries the dialog result, IDOK or IDCANCEL, so one handler serves both
// buttons.
void OnButton(CGPrimitive* element, int, void* data) {
  CDialog::EndHostDialog(element, *static_cast<const int*>(data));
}

}  // namespace

CGTLogFileInfoRoot::CGTLogFileInfoRoot(CGCore* parent)
    : CGSkRoot(parent, 0, CG_STATE_ACTIVE, nullptr, 1), baseFontSize_(CGGetBaseFontSize()) {}

CGPrimitive* CGTLogFileInfoRoot::Widget(int id) const {
  return CGCast<CGPrimitive>(const_cast<CGTLogFileInfoRoot*>(this)->FindById(id));
}

// A second call does nothing, since outer_ is already set. The positions are those of the normal
// font mode; Layout replaces them with the ones for the mode in force.
void CGTLogFileInfoRoot::Build() {
  if (outer_) return;
  const int font = CGGetBaseFontSize();
  outer_ = new CGSkGroup(this, 0, CG_STATE_ACTIVE, 0, 0, 460, 280);
  inner_ = new CGSkGroup(outer_, 0, CG_STATE_ACTIVE, 15, 12, 440, 220);
  for (int i = 0; i < kTLogInfoItems; ++i) {
    new CGSkTogIconButton(inner_, kTLogInfoCheckId + i, CG_STATE_ACTIVE, 0, 20 * i, 145, 20, 0, 0x02000000, font,
                          LoadLangString(kLabels[i]).c_str(), 0, 0, 0, 0, 0);
    new CGSkLabel(inner_, kTLogInfoColonId + i, CG_STATE_ACTIVE, 145, 20 * i, 10, 20, 0, 0, CG_INHERIT_COLOR,
                  CG_ALIGN_LEFT, 0x02000000, font, 0, u":");
    // The last row has no value label, because its text is edited: the entry below sits at y =
    // 200, which is 20 * 10 for row kTLogInfoComment.
    if (i < kTLogInfoComment)
      new CGSkLabel(inner_, kTLogInfoValueId + i, CG_STATE_ACTIVE, 155, 20 * i, 260, 20, 0, 0, CG_INHERIT_COLOR,
                    CG_ALIGN_LEFT, 0x02000000, font, 0, u"");
  }
  const CGTextEditStyle style{1, 0x02000000, 0x02FFFFFF, CG_ALIGN_LEFT, font};
  new CGSkText(inner_, kTLogInfoCommentId, CG_STATE_ACTIVE, 155, 200, 260, 20, style, u"", kTLogInfoCommentUnits);
  auto* row = new CGSkGroup(outer_, kTLogInfoButtonRowId, CG_STATE_ACTIVE, 0, 240, 470, 40);
  // Static, so the addresses passed to AddEventHandler stay valid after Build returns.
  static const int kOk = IDOK, kCancel = IDCANCEL;
  new CGSkPushButton(row, kTLogInfoOkId, CG_STATE_ACTIVE, 200, 5, 100, 25, font, kTextOk);
  new CGSkPushButton(row, kTLogInfoCancelId, CG_STATE_ACTIVE, 330, 5, 100, 25, font, kTextCancel);
  Widget(kTLogInfoOkId)->AddEventHandler(CG_EVENT_CLICKED, &OnButton, sizeof kOk, &kOk);
  Widget(kTLogInfoCancelId)->AddEventHandler(CG_EVENT_CLICKED, &OnButton, sizeof kCancel, &kCancel);
}

// Moves existing widgets and creates none, so it can run repeatedly. The row pitch is 20 in normal
// mode and 40 in large mode: row 3 starts at y = 60 or 120, and eleven rows fill the inner group's
// height of 220 or 440.
void CGTLogFileInfoRoot::Layout() {
  const bool normal = CGFontSizeType::IsNormal();
  // The RECTs hold x, y, width and height, not right and bottom edges. An element that is missing
  // is skipped.
  const auto place = [](CGPrimitive* e, RECT n, RECT l, bool normalMode) {
    if (!e) return;
    const RECT& r = normalMode ? n : l;
    e->SetPosSize(r.left, r.top, r.right, r.bottom);  // x, y, width, height
  };
  place(outer_, {0, 0, 460, 280}, {0, 0, 952, 560}, normal);
  place(inner_, {15, 12, 440, 220}, {30, 24, 912, 440}, normal);
  for (int i = 0; i < kTLogInfoItems; ++i) {
    place(Widget(kTLogInfoCheckId + i), {0, 20 * i, 145, 20}, {0, 40 * i, 322, 40}, normal);
    place(Widget(kTLogInfoColonId + i), {145, 20 * i, 10, 20}, {322, 40 * i, 20, 40}, normal);
    if (i < kTLogInfoComment)
      place(Widget(kTLogInfoValueId + i), {155, 20 * i, 260, 20}, {342, 40 * i, 520, 40}, normal);
  }
  place(Widget(kTLogInfoCommentId), {155, 200, 260, 20}, {342, 400, 520, 40}, normal);
  place(Widget(kTLogInfoButtonRowId), {0, 240, 470, 40}, {0, 480, 972, 80}, normal);
  place(Widget(kTLogInfoOkId), {200, 5, 100, 25}, {432, 10, 200, 50}, normal);
  place(Widget(kTLogInfoCancelId), {330, 5, 100, 25}, {692, 10, 200, 50}, normal);
  // The check boxes' captions keep the font they were made with; they take the mode's here.
  if (CGFont* font = CGGetFont(baseFontSize_, 0, 0))
    for (int i = 0; i < kTLogInfoItems; ++i)
      if (CGPrimitive* box = Widget(kTLogInfoCheckId + i)) box->SetLogFont(font->GetLogFont());
}

// ---- The dialog

CTLogFileInfoDlg::CTLogFileInfoDlg(HWND parent)
    : CDialog(DLG_TLOG_FILE_INFO, parent), root_(new CGTLogFileInfoRoot(CGRootMaster::GetInstance())) {
  // The widgets are made in the base font size of the font size mode in force.
  ApplyBaseFontSize(root_);
  // Build reads the base font size while creating the widgets, so it must follow the
  // ApplyBaseFontSize call above. The size stored afterwards is the one Layout uses for the check
  // box captions.
  root_->Build();
  root_->SetBaseFontSize(ApplyBaseFontSize(root_));
  root_->Layout();
}

CTLogFileInfoDlg::~CTLogFileInfoDlg() { delete root_; }

void CTLogFileInfoDlg::SetInfo(const STLogFileInfo& info) {
  for (int i = 0; i < kTLogInfoItems; ++i)
    if (CGPrimitive* box = root_->Widget(kTLogInfoCheckId + i))
      box->SetValue(info.flags[static_cast<size_t>(i)] ? 1 : 0);
  // Stops before the comment row, whose text goes into the edit entry instead of a label.
  for (int i = 0; i < kTLogInfoComment; ++i)
    if (CGPrimitive* value = root_->Widget(kTLogInfoValueId + i)) value->SetText(info.texts[static_cast<size_t>(i)]);
  if (auto* comment = CGCast<CGText>(root_->Widget(kTLogInfoCommentId)))
    comment->SetEditText(info.texts[kTLogInfoComment]);
  root_->Redraw();
}

// Writes the flags, normalised to 0 or 1, and the comment; the other texts in info stay as the
// caller passed them. A check box that isn't found counts as 0.
void CTLogFileInfoDlg::GetInfo(STLogFileInfo& info) const {
  for (int i = 0; i < kTLogInfoItems; ++i) {
    int value = 0;
    if (CGPrimitive* box = root_->Widget(kTLogInfoCheckId + i)) box->GetValue(&value);
    info.flags[static_cast<size_t>(i)] = value != 0 ? 1 : 0;
  }
  CString comment;
  if (auto* edit = CGCast<CGText>(root_->Widget(kTLogInfoCommentId))) edit->GetEditText(&comment);
  info.texts[kTLogInfoComment] = comment;
}

bool CTLogFileInfoDlg::OnInitDialog() {
  AttachRoot(root_);
  // The client area is larger than the outer group of the same mode: 480 x 344 around 460 x 280,
  // or 992 x 628 around 952 x 560. The root takes the full client size, and the window is centred
  // after it has its final size.
  const SIZE size = CGFontSizeType::IsNormal() ? SIZE{480, 344} : SIZE{992, 628};
  SetClientSize(size.cx, size.cy);
  root_->SetPosSize(0, 0, size.cx, size.cy);
  root_->Layout();
  CenterWindow();
  SetCaption(LoadLangString(kTextCaption));
  ApplyUiFont();
  return true;
}

}  // namespace ost

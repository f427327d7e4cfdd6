/*
 * Shows the display groups as ticks and labels in a sheet above a row of four buttons, and hosts
 * them in a modal dialog. The dialog's constructor makes and builds the root, OnInitDialog
 * attaches and sizes it, and the destructor deletes it. The choice lives in the tick columns
 * alone: Build copies the caller's flags in, and GetSelection reads them out when asked. Both use
 * the same mapping from group index to column and row, so they must change together. OK and Cancel
 * end the host dialog, while the other two buttons find the root through their parents and set the
 * ticks.
 */
#include "screens/settings/SelectGroup.h"

#include "model/document/Groups.h"
#include "ui/framework/FontSizeType.h"
#include "ui/framework/FrameworkText.h"
#include "ui/framework/RootMaster.h"
#include "ui/framework/UiFonts.h"
#include "ui/skin/Buttons.h"
#include "ui/skin/Containers.h"
#include "ui/skin/ScrollBars.h"
#include "ui/skin/SkinSheet.h"
#include "ui/skin/SkinSheetColumns.h"
#include "ui/skin/SkinToggleColumns.h"

namespace ost {

namespace {

constexpr unsigned kCaptionId = 3456;  // "Select Group"
constexpr unsigned kOkId = 2802;
constexpr unsigned kCancelId = 2803;
constexpr unsigned kSelectAllId = 3457;
constexpr unsigned kClearAllId = 3458;
constexpr int kToggleWidth = 20;
constexpr int kLabelWidth = 115;
constexpr int kRowHeight = 16;
constexpr int kBarThickness = 20;

// Starts at the element itself and climbs the parent chain; the handlers do nothing when it ends
// without such a root.
CGSelectGroupRoot* RootOf(CGPrimitive* element) {
  for (CGCore* node = element; node; node = node->GetParent())
    if (auto* root = CGCast<CGSelectGroupRoot>(node)) return root;
  return nullptr;
}

void EndWithOk(CGPrimitive* element, int, void*) { CDialog::EndHostDialog(element, IDOK); }
void EndWithCancel(CGPrimitive* element, int, void*) { CDialog::EndHostDialog(element, IDCANCEL); }
void TickAll(CGPrimitive* element, int, void*) {
  if (CGSelectGroupRoot* root = RootOf(element)) root->SetAllTicks(1);
}
void ClearAll(CGPrimitive* element, int, void*) {
  if (CGSelectGroupRoot* root = RootOf(element)) root->SetAllTicks(0);
}

}  // namespace

// ---- The root

CGSelectGroupRoot::CGSelectGroupRoot(CGCore* parent, CGZRGroupData* const* groups, const uint8_t* selection)
    : CGSkRoot(parent, 0, CG_STATE_ACTIVE, nullptr, 1),
      groups_(groups),
      selection_(selection),
      fontSize_(CGGetBaseFontSize()) {}

// The one place that reads groups_ and selection_, so the caller's arrays are needed only while it
// runs. Sizes are those of the normal font mode; Layout replaces them.
void CGSelectGroupRoot::Build() {
  sheet_ = CGNew<CGSkSheet>(this, kSelectGroupSheetId, CG_STATE_ACTIVE, 0, 0, 650, 300, 1, kBarThickness,
                            kSelectGroupRows, kRowHeight);
  if (!CGCheckAlloc(sheet_, u" (select group)")) return;
  sheet_->SetRowHeight(kRowHeight);
  auto* screen = CGNew<CGSkSheetScreen>(sheet_, 0, CG_STATE_ACTIVE);
  auto* bar = CGNew<CGSkVScrollBar>(sheet_, 0, 0, 0, 0, 0, 0, kBarThickness);
  // Leaving here keeps the column pointers null, which is why the other methods test them before
  // use.
  if (!screen || !bar) return;
  bar->CreateParts(1);
  const int font = CGGetBaseFontSize();
  // One array object serves a whole column, with its cells addressed by row.
  for (int k = 0; k < kSelectGroupColumns; ++k) {
    ticks_[k] = CGNew<CGSkSTogIconButtons>(screen, kSelectGroupTickId + k, CG_STATE_ACTIVE, 1, kToggleWidth, 1, font,
                                           u"", 0, 0, 0, 0, 0);
    labels_[k] = CGNew<CGSkSLabels>(screen, kSelectGroupLabelId + k, CG_STATE_ACTIVE, 1, kLabelWidth, 1, font, u"");
  }
  // Index 7, the eighth group, lands in column 7 % 5 = 2 and row 7 / 5 = 1.
  for (int i = 0; i < kSelectGroupCount; ++i) {
    CGSheetArray* tick = ticks_[i % kSelectGroupColumns];
    CGSheetArray* label = labels_[i % kSelectGroupColumns];
    if (!tick || !label) continue;
    const int64_t row = i / kSelectGroupColumns;
    const CGZRGroupData* group = groups_ ? groups_[i] : nullptr;
    CString text;
    if (group) {
      text = group->GetName();
      tick->SetRowInt(row, selection_ && selection_[i] ? 1 : 0);
      // The row keeps the visible state without the active one. The tick value set above stays, so
      // GetSelection still reports a flag the caller had set for such a group.
      if (group->GetChannelCount() == 0) {
        tick->SetRowState(row, CG_STATE_VISIBLE);
        label->SetRowState(row, CG_STATE_VISIBLE);
      }
    } else {
      // Pads to two digits, so index 0 gives "Group 01" and index 199 "Group 200".
      text.Format(u"Group %02d", i + 1);
    }
    label->SetRowText(row, text);
  }

  auto* buttons = CGNew<CGSkGroup>(this, kSelectGroupBarId, CG_STATE_ACTIVE, 0, 305, 700, 40);
  if (!buttons) return;
  // The ids and x positions appear again in Layout, which places the buttons from its own arrays;
  // a change here has to be made there too.
  struct Button {
    int id;
    unsigned caption;
    int x;
    CGEventCallback handler;
  } const kButtons[] = {{kSelectGroupOkId, kOkId, 230, &EndWithOk},
                        {kSelectGroupCancelId, kCancelId, 340, &EndWithCancel},
                        {kSelectGroupAllId, kSelectAllId, 450, &TickAll},
                        {kSelectGroupNoneId, kClearAllId, 560, &ClearAll}};
  for (const Button& b : kButtons) {
    auto* button = CGNew<CGSkPushButton>(buttons, b.id, CG_STATE_ACTIVE, b.x, 10, 80, 20, font, b.caption);
    if (button) button->AddEventHandler(CG_EVENT_CLICKED, b.handler);
  }
}

CGSheetArray* CGSelectGroupRoot::GetTickColumn(int column) const {
  return column >= 0 && column < kSelectGroupColumns ? ticks_[static_cast<size_t>(column)] : nullptr;
}
CGSheetArray* CGSelectGroupRoot::GetLabelColumn(int column) const {
  return column >= 0 && column < kSelectGroupColumns ? labels_[static_cast<size_t>(column)] : nullptr;
}

void CGSelectGroupRoot::Layout() {
  // Scales every measure below: 1 in the normal font mode, 2 otherwise.
  const int s = CGFontSizeType::IsNormal() ? 1 : 2;
  const int64_t w = GetWidth(), h = GetHeight();
  if (auto* buttons = CGCast<CGPrimitive>(FindById(kSelectGroupBarId))) {
    // Pinned to the bottom edge: a root 345 high puts the bar at 305 in the normal mode, and one
    // 690 high puts it at 610 in the doubled mode. The sheet gets the height above it.
    buttons->SetPosSize(0, h - 40 * s, 700 * s, 40 * s);
    const int xs[] = {230, 340, 450, 560};
    const int ids[] = {kSelectGroupOkId, kSelectGroupCancelId, kSelectGroupAllId, kSelectGroupNoneId};
    for (int b = 0; b < 4; ++b)
      if (auto* button = CGCast<CGPrimitive>(buttons->FindById(ids[b])))
        button->SetPosSize(xs[b] * s, 10 * s, 80 * s, 20 * s);
  }
  if (sheet_) {
    sheet_->SetRowHeight(kRowHeight * s);
    sheet_->SetBarThickness(kBarThickness * s);
    for (int k = 0; k < kSelectGroupColumns; ++k) {
      // ResizeBy takes a difference, so the present width is subtracted: going from 20 to 40
      // passes 20, and a repeated layout passes 0.
      if (ticks_[k]) ticks_[k]->ResizeBy(kToggleWidth * s - ticks_[k]->GetWidth());
      if (labels_[k]) labels_[k]->ResizeBy(kLabelWidth * s - labels_[k]->GetWidth());
    }
    // The lower bound of 0 keeps a root smaller than the margins from giving a negative size.
    sheet_->SetPosSize(5 * s, 0, std::max<int64_t>(0, w - 10 * s), std::max<int64_t>(0, h - 40 * s));
    sheet_->Layout();
  }
}

// Only records the number; the scale used by Layout comes from CGFontSizeType.
int CGSelectGroupRoot::SetFontSize(int size) {
  fontSize_ = size;
  return 1;
}

void CGSelectGroupRoot::OnSize(UINT type, int cx, int cy) {
  CGSkRoot::OnSize(type, cx, cy);
  // Must come before Layout, which reads the root's width and height.
  SetPosSize(0, 0, cx, cy);
  Layout();
  Redraw();
}

void CGSelectGroupRoot::GetSelection(uint8_t* out) const {
  if (!out) return;
  for (int i = 0; i < kSelectGroupCount; ++i) {
    // Reset for each group, so a missing column yields 0 and not the value of the group before.
    int value = 0;
    if (const CGSheetArray* tick = ticks_[static_cast<size_t>(i % kSelectGroupColumns)])
      tick->GetRowInt(i / kSelectGroupColumns, &value);
    out[i] = value ? 1 : 0;
  }
}

void CGSelectGroupRoot::SetAllTicks(int on) {
  // The null test sits in the loop condition, so a column that was not created is passed over. One
  // redraw after the loops covers all the changes.
  for (CGSheetArray* tick : ticks_)
    for (int64_t row = 0; tick && row < kSelectGroupRows; ++row) tick->SetRowInt(row, on ? 1 : 0);
  Redraw();
}

// ---- The dialog

CSelectGroupDlg::CSelectGroupDlg(HWND parent, CGZRGroupData* const* groups, const uint8_t* selection)
    : CDialog(DLG_SELECT_GROUP, parent), root_(new CGSelectGroupRoot(CGRootMaster::GetInstance(), groups, selection)) {
  // Built here and not in OnInitDialog, so the ticks exist before the window does. The font size
  // is applied afterwards, when there is a tree to apply it to.
  root_->Build();
  ApplyBaseFontSize(root_);
}

// The dialog owns the root, even though the root was given the root master as its parent.
CSelectGroupDlg::~CSelectGroupDlg() { delete root_; }

// Works after DoModal has returned, since the root lives as long as the dialog object.
void CSelectGroupDlg::GetSelection(uint8_t* out) const { root_->GetSelection(out); }

bool CSelectGroupDlg::OnInitDialog() {
  AttachRoot(root_);
  const SIZE size = SizeForFontMode(GetTemplateSize());
  SetClientSize(size.cx, size.cy);
  // Gives the root the same size as the client area, so that Layout fills the window exactly.
  root_->SetPosSize(0, 0, size.cx, size.cy);
  root_->Layout();
  // Follows the size change, so the window is centred by its final size.
  CenterWindow();
  SetCaption(kCaptionId);
  ApplyUiFont();
  return true;
}

}  // namespace ost

/*
 * Shows and edits the settings of one mark in a modal dialog. The root builds its controls once,
 * finds them again by id and places them from a table with one column for each font mode. Settings
 * travel from SetSettings through the root into the controls and come back through GetSettings; no
 * copy of them is kept beside the controls. The OK and Cancel buttons, reached by click or by key,
 * end the dialog with IDOK or IDCANCEL, and taking over the values is left to the caller.
 */
#include "panels/MarkInfoDialog.h"

#include <array>

#include "foundation/lang/LangStrings.h"
#include "platform/window/VirtualKeys.h"
#include "ui/framework/FontSizeType.h"
#include "ui/framework/FrameworkText.h"
#include "ui/framework/RootMaster.h"
#include "ui/framework/TextEntry.h"
#include "ui/framework/UiFonts.h"
#include "ui/skin/Buttons.h"
#include "ui/skin/Containers.h"
#include "ui/skin/Entries.h"
#include "ui/skin/Labels.h"
#include "ui/skin/ToggleButtons.h"

namespace ost {

namespace {

constexpr COLORREF kPanelColor = 0x025E5E5E;
constexpr COLORREF kTextColor = 0x02000000;
constexpr int kAllGroupsButtonId = 1031;
constexpr int kGroupOnDisplayButtonId = 1032;
constexpr int kTextLabelId = 1033;
constexpr int kTypeLabelId = 1034;
constexpr int kSettingsGroupId = 1;  // the two panels' own ids (the screen's table gives them 0)
constexpr int kButtonGroupId = 2;
constexpr SIZE kNormalSize{292, 192};
constexpr SIZE kLargeSize{636, 338};

// The type list: Left, Center, Right, Flag with the values the marks keep.
constexpr std::array<unsigned, 4> kTypeTexts{3423, 3424, 3425, 3426};
// Paired by position with kTypeTexts, so both arrays must change together. A value is not the list
// position: Right is the third entry but stands for 1.
constexpr std::array<int, 4> kTypeValues{0, 2, 1, 3};

struct SPlace {
  int id;
  int parent;  // 0 the root, else the panel's id
  RECT normal;  // x, y, width, height
  RECT large;
};
// Positions are relative to the parent panel. The large column is not simply the normal one
// doubled (the text label's width goes from 80 to 220), so a changed control needs both rectangles
// edited.
constexpr SPlace kPlaces[] = {
    {kSettingsGroupId, 0, {10, 10, 280, 100}, {20, 20, 560, 200}},
    {kMarkScopeId, kSettingsGroupId, {3, 0, 270, 20}, {6, 0, 528, 40}},
    {kAllGroupsButtonId, kMarkScopeId, {0, 0, 120, 20}, {0, 0, 280, 40}},
    {kGroupOnDisplayButtonId, kMarkScopeId, {120, 0, 140, 20}, {280, 0, 328, 40}},
    {kTextLabelId, kSettingsGroupId, {5, 25, 80, 20}, {10, 50, 220, 40}},
    {kMarkTextId, kSettingsGroupId, {95, 25, 110, 20}, {250, 50, 280, 40}},
    {kTypeLabelId, kSettingsGroupId, {5, 50, 80, 20}, {10, 100, 220, 40}},
    {kMarkTypeId, kSettingsGroupId, {95, 50, 110, 20}, {250, 100, 280, 40}},
    {kMarkTimeId, kSettingsGroupId, {3, 75, 70, 20}, {6, 150, 140, 40}},
    {kButtonGroupId, 0, {10, 115, 280, 100}, {20, 230, 560, 200}},
    {kMarkOkId, kButtonGroupId, {29, 0, 90, 20}, {94, 0, 180, 40}},
    {kMarkCancelId, kButtonGroupId, {139, 0, 90, 20}, {314, 0, 180, 40}},
};

// Searches depth first and returns the first match, so an id must be unique in the whole tree. A
// child that has the id but is no CGPrimitive is passed over, and its own children are still
// searched. A null node gives null.
CGPrimitive* FindDeep(const CGCore* node, int id) {
  for (CGCore* child = node ? node->GetFirstChild() : nullptr; child; child = child->GetNextSibling()) {
    if (child->GetId() == id)
      if (auto* p = CGCast<CGPrimitive>(child)) return p;
    if (CGPrimitive* found = FindDeep(child, id)) return found;
  }
  return nullptr;
}

// The event data is a pointer to the dialog result, so one handler serves both buttons.
void EndWith(CGPrimitive* element, int, void* data) {
  CDialog::EndHostDialog(element, *static_cast<const int*>(data));
}

}  // namespace

// ---- CGMarkInfoRoot

CGMarkInfoRoot::CGMarkInfoRoot(CGCore* parent)
    : CGSkRoot(parent, 0, CG_STATE_ACTIVE, nullptr, 1), fontSize_(CGGetBaseFontSize()) {}

// Returns null until Build has run, which is why the callers here test the result. The two panels
// need ids of their own to be found this way by Layout.
CGPrimitive* CGMarkInfoRoot::Control(int id) const { return FindDeep(this, id); }

// Build hands the stored size to the controls it creates, so a size meant for them must be set
// before Build.
int CGMarkInfoRoot::SetFontSize(int size) {
  fontSize_ = size;
  CGSkRoot::SetFontSize(size);
  return 1;
}

// Creates each parent before its children and keeps no pointers to them; later access goes through
// Control. The positions given here hold until Layout replaces them with those of kPlaces.
void CGMarkInfoRoot::Build() {
  const int font = fontSize_;
  auto* settings = new CGSkGroup(this, kSettingsGroupId, CG_STATE_ACTIVE, 10, 10, 220, 100, 0, 1, kPanelColor);
  auto* scope = new CGSkRadioBox(settings, kMarkScopeId, CG_STATE_ACTIVE, 3, 0, 270, 20, 0, 0, CG_INHERIT_COLOR,
                                 CG_LAYOUT_LEFT_TO_RIGHT, 0, 0);
  new CGSkRadioIconButton(scope, kAllGroupsButtonId, CG_STATE_ACTIVE, 0, 0, 120, 20, kTextColor, font,
                          LoadLangString(3408).c_str(), 4, 13, 13, 0, 0);
  new CGSkRadioIconButton(scope, kGroupOnDisplayButtonId, CG_STATE_ACTIVE, 120, 0, 140, 20, kTextColor, font,
                          LoadLangString(3409).c_str(), 4, 13, 13, 0, 0);
  // 0 is the first button, all groups, matching the mapping in SetValues and GetValues.
  scope->SetValue(0);
  new CGSkLabel(settings, kTextLabelId, CG_STATE_ACTIVE, 5, 25, 80, 20, 0, CG_INHERIT_COLOR, CG_ALIGN_LEFT,
                kTextColor, font, 0, LoadLangString(3410).c_str());
  const CGTextEditStyle style{1, kTextColor, 0x02FFFFFF, CG_ALIGN_LEFT, font};
  new CGSkText(settings, kMarkTextId, CG_STATE_ACTIVE, 95, 25, 110, 20, style, u"", kMarkTextLimit);
  new CGSkLabel(settings, kTypeLabelId, CG_STATE_ACTIVE, 5, 50, 80, 20, 0, CG_INHERIT_COLOR, CG_ALIGN_LEFT,
                kTextColor, font, 0, LoadLangString(3421).c_str());
  auto* type = new CGSkComboBox(settings, kMarkTypeId, CG_STATE_ACTIVE, 95, 50, 110, 20, 100, kTextColor, 0x02FFFFFF,
                                CG_ALIGN_LEFT, font, 4, kTypeTexts.data(), kTypeValues.data());
  // The value 2 is Center, not the third entry of the list.
  type->SetValue(2);
  new CGSkTogIconButton(settings, kMarkTimeId, CG_STATE_ACTIVE, 3, 75, 70, 20, 0, kTextColor, font,
                        LoadLangString(3422).c_str(), 0, 0, 0, 0, 0);
  auto* buttons = new CGSkGroup(this, kButtonGroupId, CG_STATE_ACTIVE, 10, 115, 220, 40, 0, 1, kPanelColor);
  // Static, because the handlers are given the addresses of these two and run long after Build has
  // returned.
  static const int kOk = IDOK, kCancel = IDCANCEL;
  auto* ok = new CGSkPushButton(buttons, kMarkOkId, CG_STATE_ACTIVE, 5, 0, 90, 20, font, 2802u);
  ok->AddEventHandler(CG_EVENT_CLICKED, &EndWith, sizeof kOk, &kOk);
  auto* cancel = new CGSkPushButton(buttons, kMarkCancelId, CG_STATE_ACTIVE, 115, 0, 90, 20, font, 2803u);
  cancel->AddEventHandler(CG_EVENT_CLICKED, &EndWith, sizeof kCancel, &kCancel);
  ApplyUiFontToTree(this);
}

// The font mode is asked for on each layout, so a change of mode takes effect with the next one.
// The places are set before the base class lays out the tree.
void CGMarkInfoRoot::Layout() {
  const bool large = !CGFontSizeType::IsNormal();
  for (const SPlace& p : kPlaces)
    if (CGPrimitive* e = Control(p.id)) {
      const RECT& r = large ? p.large : p.normal;
      e->SetPosSize(r.left, r.top, r.right, r.bottom);
    }
  CGSkRoot::Layout();
}

// Both keys run the button's own action instead of ending the dialog here. A key whose button is
// missing, or Enter while OK is not active, goes on to the base class.
void CGMarkInfoRoot::OnKeyDown(uint32_t key, uint32_t repeat, uint32_t flags) {
  if (key == VK_RETURN) {
    if (CGPrimitive* ok = Control(kMarkOkId); ok && ok->HasEffectiveState(CG_STATE_ACTIVE)) {
      ok->OnAction();
      return;
    }
  } else if (key == VK_ESCAPE) {
    if (CGPrimitive* cancel = Control(kMarkCancelId)) {
      cancel->OnAction();
      return;
    }
  }
  CGSkRoot::OnKeyDown(key, repeat, flags);
}

void CGMarkInfoRoot::SetValues(const SMarkSettings& values) {
  if (CGPrimitive* scope = Control(kMarkScopeId)) scope->SetValue(values.allGroups ? 0 : 1);
  if (auto* text = CGCast<CGTextEdit>(Control(kMarkTextId))) text->SetEditText(values.text);
  if (CGPrimitive* type = Control(kMarkTypeId)) type->SetValue(static_cast<int>(values.type));
  if (CGPrimitive* time = Control(kMarkTimeId)) time->SetValue(static_cast<int>(values.showTime));
}

// The test for CG_VALUE_NONE keeps a control without a value from overwriting the caller's field
// with what an earlier control left in the shared local.
void CGMarkInfoRoot::GetValues(SMarkSettings& values) const {
  int value = 0;
  if (CGPrimitive* scope = Control(kMarkScopeId); scope && scope->GetValue(&value) != CG_VALUE_NONE)
    values.allGroups = value == 0;
  if (auto* text = CGCast<CGTextEdit>(Control(kMarkTextId))) text->GetEditText(&values.text);
  if (CGPrimitive* type = Control(kMarkTypeId); type && type->GetValue(&value) != CG_VALUE_NONE) values.type = value;
  if (CGPrimitive* time = Control(kMarkTimeId); time && time->GetValue(&value) != CG_VALUE_NONE)
    values.showTime = value;
}

void CGMarkInfoRoot::SetScopeEnabled(bool enabled) {
  for (int id : {kMarkScopeId, kMarkTextId})
    if (CGPrimitive* e = Control(id)) e->SetState(enabled ? CG_STATE_ACTIVE : CG_STATE_VISIBLE);
}

// ---- CMarkInfoDlgEx

CMarkInfoDlgEx::CMarkInfoDlgEx(HWND owner, int editable) : CDialog(222, owner), editable_(editable) {
  // The controls are built here and not in OnInitDialog, so SetSettings can fill them before the
  // dialog is opened.
  root_ = std::make_unique<CGMarkInfoRoot>(CGRootMaster::GetInstance());
  root_->Build();
  root_->SetScopeEnabled(editable != 0);
  ApplyBaseFontSize(root_.get());
}

CMarkInfoDlgEx::~CMarkInfoDlgEx() {
  // Detached first, since the base class destructor runs after this one and must not still hold a
  // root that has been deleted.
  AttachRoot(nullptr);
  root_.reset();
}

void CMarkInfoDlgEx::SetSettings(const SMarkSettings& values) {
  if (root_) root_->SetValues(values);
}

// The root lives as long as this object, so the values can still be read after the dialog has
// ended.
void CMarkInfoDlgEx::GetSettings(SMarkSettings& values) const {
  if (root_) root_->GetValues(values);
}

bool CMarkInfoDlgEx::OnInitDialog() {
  AttachRoot(root_.get());
  const SIZE size = CGFontSizeType::IsNormal() ? kNormalSize : kLargeSize;
  // The size comes before the centring, which depends on it.
  SetClientSize(size.cx, size.cy);
  CenterWindow();
  SetCaption(CString(u"Mark Settings"));
  SetCaption(kMarkSettingsTitle);
  ApplyUiFont();
  return true;
}

}  // namespace ost

/*
 * Builds and runs the screen on which the user picks a data range, channels, file type and path
 * for a conversion. Widgets are created first with rough sizes, then placed from a table, and
 * their events come back through one callback that calls the matching reaction on the root. An
 * init call turns document or summation defaults into a parameter set and writes it to the
 * widgets; a later request reads the widgets back into that set. Kind 0 has the range section,
 * while other kinds have just the output part. The channel name mode and the header dialog are
 * shared by all instances.
 */
#include "export/screens/ConvertDialog.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "foundation/lang/LangStrings.h"
#include "model/params/SummationOpenCond.h"
#include "model/blocks/BatchInfo.h"
#include "model/blocks/FileBlock.h"
#include "model/blocks/FileBlockManager.h"
#include "model/blocks/FileInfo.h"
#include "model/data/ChannelManager.h"
#include "model/data/ChannelSettings.h"
#include "model/document/DataDoc.h"
#include "model/params/DocumentParams.h"
#include "platform/FileDialog.h"
#include "platform/PathCompare.h"
#include "ui/dialog/ChannelSelect.h"
#include "ui/dialog/PathDialog.h"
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

// Texts of the screen, by string id.
constexpr unsigned kTextStart = 3384, kTextEnd = 3385, kTextStep = 3386, kTextGroup = 3387, kTextChannel = 3388;
constexpr unsigned kTextFileType = 3389, kTextPartition = 3390, kTextAdditional = 3401, kTextFile = 3402;
constexpr unsigned kTextNone = 3203, kTextWithAlarmMessage = 3403, kTextWithAlarm = 3404;
constexpr unsigned kTextXls = 3405, kTextXlsx = 3406, kTextText = 3407;
constexpr unsigned kTextSelectHeader = 10203, kTextSelect = 10204;
constexpr unsigned kTextOk = 2802, kTextCancel = 2803;
constexpr unsigned kTextChangeName = 3252;
constexpr unsigned kTextConvertCaption = 3251;
constexpr unsigned kExtXls = 1161, kExtText = 1162, kExtXlsx = 1163;

// The row counts a single sheet can hold in the xls and xlsx formats. They are the upper limits of
// the rows-per-part field for those types.
constexpr int kXlsRows = 65536;
constexpr int kXlsxRows = 1048576;
// Lowest rows-per-part value in the normal case. UpdatePartitionRange goes below it when the
// estimate limits the maximum.
constexpr int kMinRows = 10000;
constexpr int kRangeLimit = 32000000;
// Must equal the normal height of the range section in kPlaces, because OnInitDialog takes it off
// the template height when that section is hidden.
constexpr int kNormalRangeHeight = 175;

// Stays null until SetHeaderSelectDialog is called; until then the select button does nothing.
IHeaderSelectDialog* g_headerSelect = nullptr;
// Decides which label form GetLabel returns for channel buttons and the channel list. It outlives
// a dialog, so the next one starts with the mode set last.
int g_nameMode = 0;

// Walks from the element itself up through its parents to the first convert root, so one callback
// works at whatever depth the widget sits. Returns null if there is none.
CGConvertRoot* RootOf(CGPrimitive* element) {
  for (CGCore* node = element; node; node = node->GetParent())
    if (auto* root = CGCast<CGConvertRoot>(node)) return root;
  return nullptr;
}

// Carried with each registration, so that a single callback can tell the widgets apart.
struct Handler {
  int id;
};

// The data pointer is read as a Handler, so this function may be registered only with the payload
// that Listen builds. OK and Cancel end the host dialog directly; the other ids go to the root,
// which then reads the new values from its widgets.
void OnWidget(CGPrimitive* element, int code, void* data) {
  CGConvertRoot* root = RootOf(element);
  if (!root) return;
  const int id = static_cast<const Handler*>(data)->id;
  switch (id) {
    case kConvStartId:
    case kConvEndId: root->OnRangeEntered(id); break;
    case kConvStepId: root->OnStepEntered(); break;
    case kConvFirstGroupId:
    case kConvLastGroupId: root->OnGroupEntered(); break;
    case kConvModeId: root->OnModeChanged(); break;
    case kConvFirstChannelId:
    case kConvLastChannelId: root->OnChannelButton(id); break;
    case kConvFileTypeId: root->OnFileTypeChanged(); break;
    case kConvAdditionalId: root->OnAdditionalChanged(); break;
    case kConvSelectHeaderId: root->OnSelectHeader(); break;
    case kConvBrowseId: root->OnBrowse(); break;
    case kConvOkId: CDialog::EndHostDialog(element, IDOK); break;
    case kConvCancelId: CDialog::EndHostDialog(element, IDCANCEL); break;
    default: break;
  }
}

// The id passed here picks the branch in OnWidget. It must be the id of the widget itself, since
// reactions such as OnRangeEntered look the field up by it.
void Listen(CGPrimitive* widget, int code, int id) {
  if (!widget) return;
  const Handler data{id};
  widget->AddEventHandler(code, &OnWidget, sizeof(data), &data);
}

CString Colon(unsigned id) { return LoadLangString(id) + u":"; }

// One element's place in the two font size modes.
struct Place {
  int id;
  int x, y, w, h;      // Normal
  int lx, ly, lw, lh;  // Large
};

// Label ids of the rows.
constexpr int kStartLabelId = 1046, kEndLabelId = 1047, kStepLabelId = 1048, kSelectLabelId = 1049;
constexpr int kAdditionalLabelId = 1050, kFileTypeLabelId = 1051, kFileLabelId = 1052;
constexpr int kGroupDashId = 1053, kChannelDashId = 1054;
constexpr int kRowColumnId = 1096, kGroupButtonId = 1097, kChannelButtonId = 1098;

// Positions count from the parent element: the last group field at x 82 sits in a row at x 165, so
// it appears at 247 within the range section. The large values are stored and not computed,
// because they are not plain doubles: 165 becomes 426, not 330. A widget added in Build needs an
// entry here, or it keeps its rough creation size.
constexpr Place kPlaces[] = {
    {kRowColumnId, 15, 10, 520, 325, 30, 20, 1136, 650},
    {kConvRangeSectionId, 0, 0, 520, 175, 0, 0, 1040, 350},
    {kStartLabelId, 0, 0, 160, 20, 0, 0, 320, 40},
    {kConvStartId, 165, 0, 145, 20, 426, 0, 290, 40},
    {kConvStartTimeId, 335, 0, 175, 20, 766, 0, 350, 40},
    {kEndLabelId, 0, 25, 160, 20, 0, 50, 320, 40},
    {kConvEndId, 165, 25, 145, 20, 426, 50, 290, 40},
    {kConvEndTimeId, 335, 25, 175, 20, 766, 50, 350, 40},
    {kStepLabelId, 0, 50, 160, 20, 0, 100, 320, 40},
    {kConvStepId, 165, 50, 145, 20, 426, 100, 290, 40},
    {kConvModeId, 0, 75, 160, 50, 0, 150, 320, 100},
    {kGroupButtonId, 0, 0, 145, 25, 0, 0, 290, 50},
    {kChannelButtonId, 0, 25, 145, 25, 0, 50, 290, 50},
    {kConvGroupRowId, 165, 75, 630, 25, 426, 150, 1260, 50},
    {kConvFirstGroupId, 0, 0, 62, 20, 0, 0, 125, 40},
    {kGroupDashId, 62, 0, 20, 20, 125, 0, 40, 40},
    {kConvLastGroupId, 82, 0, 62, 20, 164, 0, 125, 40},
    {kConvChannelRowId, 165, 100, 630, 25, 426, 200, 1260, 50},
    {kConvFirstChannelId, 0, 0, 145, 20, 0, 0, 290, 40},
    {kChannelDashId, 145, 0, 25, 20, 290, 0, 50, 40},
    {kConvLastChannelId, 170, 0, 145, 20, 340, 0, 290, 40},
    {kSelectLabelId, 0, 125, 160, 20, 0, 250, 368, 40},
    {kConvSelectHeaderId, 165, 125, 145, 20, 426, 250, 290, 40},
    {kAdditionalLabelId, 0, 150, 160, 20, 0, 300, 368, 40},
    {kConvAdditionalId, 165, 150, 200, 20, 426, 300, 496, 40},
    {kConvOutputSectionId, 0, 0, 470, 75, 0, 0, 940, 150},
    {kFileTypeLabelId, 0, 0, 160, 20, 0, 0, 320, 40},
    {kConvFileTypeId, 165, 0, 200, 20, 426, 0, 496, 40},
    {kConvPartitionLabelId, 0, 25, 160, 20, 0, 50, 320, 40},
    {kConvPartitionId, 165, 25, 200, 20, 426, 50, 496, 40},
    {kFileLabelId, 0, 50, 35, 20, 0, 100, 70, 40},
    {kConvPathId, 40, 50, 385, 20, 80, 100, 770, 40},
    {kConvBrowseId, 440, 50, 40, 20, 880, 100, 80, 40},
    {kConvButtonBarId, 0, 240, 630, 30, 0, 480, 1260, 60},
    {kConvOkId, 300, 5, 80, 20, 600, 10, 160, 40},
    {kConvCancelId, 400, 5, 80, 20, 800, 10, 160, 40},
};

}  // namespace

// Takes a plain pointer, so the object must stay alive as long as a convert dialog may use it.
void SetHeaderSelectDialog(IHeaderSelectDialog* dialog) { g_headerSelect = dialog; }

// File types are 0 for xls, 1 for xlsx and 2 for text; an unexpected number falls back to xlsx.
// OnBrowse maps the type the same way.
CString ConvertExtensionOf(int fileType) {
  return LoadLangString(fileType == 0 ? kExtXls : fileType == 2 ? kExtText : kExtXlsx);
}

// The suffix goes between the file title and the extension, so kind 1 gives a title followed by
// .Alarm. Kind 0 and numbers outside 0 to 8 add nothing, which also keeps the array index in
// range.
const char16_t* ConvertSuffixOf(int kind) {
  static const char16_t* const kSuffixes[] = {u"",     u".Alarm", u".Mark",       u".Image", u".Event",
                                              u".CtrlStatus", u".Log",   u".CtrlAlarm", u".Stat"};
  return kind >= 0 && kind <= 8 ? kSuffixes[kind] : u"";
}

int EstimateConvertMaxRows(int channels, bool wideKind, int additionalInfo) {
  const double c = channels;
  double weight = 0.30000000000000004 + (wideKind ? 0.2 : 0.1) * c;
  if (additionalInfo == 1) weight += 0.1 * c;
  if (additionalInfo == 2) weight += 0.1 * c + 0.1;
  return static_cast<int>(2097142.0 / weight + 0.5);
}

// ---- The root

CGConvertRoot::CGConvertRoot(CGCore* parent)
    : CGSkRoot(parent, 0, CG_STATE_ACTIVE, nullptr, 1), fontSize_(CGGetBaseFontSize()) {}

// The first test makes a second call harmless: once the column exists, nothing is created again.
// Sizes given here are provisional, and Layout must run before the screen is shown.
void CGConvertRoot::Build() {
  if (Widget(kRowColumnId)) return;
  const int font = CGGetBaseFontSize();
  const CGTextEditStyle style{1, 0x02000000, 0x02FFFFFF, CG_ALIGN_LEFT, font};
  // Shared by all the labels; the 10 by 20 size is replaced when Layout finds the label's id in
  // the table.
  const auto label = [&](CGCore* parent, int id, const CString& text) {
    return new CGSkLabel(parent, id, CG_STATE_ACTIVE, 0, 0, 10, 20, 0, 0, CG_INHERIT_COLOR, CG_ALIGN_LEFT, 0x02000000,
                         font, 0, text.c_str());
  };
  auto* column = new CGSkRowColumn(this, kRowColumnId, CG_STATE_ACTIVE, 15, 10, 520, 325, 0, 0, CG_INHERIT_COLOR,
                                   CG_LAYOUT_TOP_TO_BOTTOM, 0);
  auto* range = new CGSkGroup(column, kConvRangeSectionId, CG_STATE_ACTIVE, 0, 0, 520, 175);
  label(range, kStartLabelId, Colon(kTextStart));
  Listen(new CGSkIntValue(range, kConvStartId, CG_STATE_ACTIVE, 0, 0, 10, 20, style, 0, 0, kRangeLimit, 0),
         CG_EVENT_EDIT_ENDED, kConvStartId);
  label(range, kConvStartTimeId, CString());
  label(range, kEndLabelId, Colon(kTextEnd));
  Listen(new CGSkIntValue(range, kConvEndId, CG_STATE_ACTIVE, 0, 0, 10, 20, style, 0, 0, kRangeLimit, 0),
         CG_EVENT_EDIT_ENDED, kConvEndId);
  label(range, kConvEndTimeId, CString());
  label(range, kStepLabelId, Colon(kTextStep));
  Listen(new CGSkIntValue(range, kConvStepId, CG_STATE_ACTIVE, 0, 0, 10, 20, style, 0, 1, kRangeLimit, 1),
         CG_EVENT_EDIT_ENDED, kConvStepId);
  // The box value follows the order of its buttons: 0 is selection by group and 1 by channel.
  // SConvertParam::selectionMode uses the same numbers.
  auto* box = new CGSkRadioBox(range, kConvModeId, CG_STATE_ACTIVE, 0, 0, 160, 50, 0, 0, CG_INHERIT_COLOR,
                               CG_LAYOUT_TOP_TO_BOTTOM, 0, 0);
  new CGSkRadioIconButton(box, kGroupButtonId, CG_STATE_ACTIVE, 0, 0, 145, 25, 0x02000000, font,
                          LoadLangString(kTextGroup).c_str(), 4, 13, 13, 0, 0);
  new CGSkRadioIconButton(box, kChannelButtonId, CG_STATE_ACTIVE, 0, 25, 145, 25, 0x02000000, font,
                          LoadLangString(kTextChannel).c_str(), 4, 13, 13, 0, 0);
  box->SetValue(0);
  Listen(box, CG_EVENT_VALUE_CHANGED, kConvModeId);
  auto* groups = new CGSkGroup(range, kConvGroupRowId, CG_STATE_ACTIVE, 0, 0, 630, 25);
  Listen(new CGSkIntValue(groups, kConvFirstGroupId, CG_STATE_ACTIVE, 0, 0, 62, 20, style, 0, 1, 200, 1),
         CG_EVENT_EDIT_ENDED, kConvFirstGroupId);
  label(groups, kGroupDashId, CString(u"-"));
  Listen(new CGSkIntValue(groups, kConvLastGroupId, CG_STATE_ACTIVE, 0, 0, 62, 20, style, 0, 1, 200, 1),
         CG_EVENT_EDIT_ENDED, kConvLastGroupId);
  // Starts visible but not active, to match the radio box value 0 set above. OnModeChanged and
  // SetConvertParam later swap the states of the two rows.
  auto* channels = new CGSkGroup(range, kConvChannelRowId, CG_STATE_VISIBLE, 0, 0, 630, 25);
  Listen(new CGSkValueButton(channels, kConvFirstChannelId, CG_STATE_ACTIVE, 0, 0, 145, 20, font, u""),
         CG_EVENT_CLICKED, kConvFirstChannelId);
  label(channels, kChannelDashId, CString(u"-"));
  Listen(new CGSkValueButton(channels, kConvLastChannelId, CG_STATE_ACTIVE, 0, 0, 145, 20, font, u""),
         CG_EVENT_CLICKED, kConvLastChannelId);
  label(range, kSelectLabelId, Colon(kTextSelectHeader));
  Listen(new CGSkPushButton(range, kConvSelectHeaderId, CG_STATE_ACTIVE, 0, 0, 145, 20, font, kTextSelect),
         CG_EVENT_CLICKED, kConvSelectHeaderId);
  label(range, kAdditionalLabelId, Colon(kTextAdditional));
  static const unsigned kAdditional[] = {kTextNone, kTextWithAlarmMessage, kTextWithAlarm};
  auto* additional = new CGSkComboBoxEx(range, kConvAdditionalId, CG_STATE_ACTIVE, 0, 0, 200, 20, 100, 0x02000000,
                                        0x02FFFFFF, CG_ALIGN_LEFT, font, 3, kAdditional, 2);
  // Two sets of permitted values for the same list: 0 and 1 when a single group is chosen, 0 and 2
  // otherwise. SwitchValueSet picks the set, and its argument order depends on the order in which
  // they are added here.
  const int oneGroup[] = {0, 1}, manyGroups[] = {0, 2};
  additional->AddValueSet(2, oneGroup);
  additional->AddValueSet(2, manyGroups);
  additional->SelectValueSet(0);
  additional->SetValue(0);
  Listen(additional, CG_EVENT_VALUE_CHANGED, kConvAdditionalId);

  auto* output = new CGSkGroup(column, kConvOutputSectionId, CG_STATE_ACTIVE, 0, 0, 470, 75);
  label(output, kFileTypeLabelId, Colon(kTextFileType));
  // The order of these texts fixes the file type numbers 0, 1 and 2 used throughout the screen, so
  // they cannot be reordered alone.
  static const unsigned kTypes[] = {kTextXls, kTextXlsx, kTextText};
  auto* types = new CGSkComboBox(output, kConvFileTypeId, CG_STATE_ACTIVE, 0, 0, 200, 20, 100, 0x02000000, 0x02FFFFFF,
                                 CG_ALIGN_LEFT, font, 3, kTypes, nullptr);
  Listen(types, CG_EVENT_VALUE_CHANGED, kConvFileTypeId);
  label(output, kConvPartitionLabelId, Colon(kTextPartition));
  // Begins with the xls limits; SetPartitionRange replaces them once the real file type is known.
  new CGSkIntValue(output, kConvPartitionId, CG_STATE_ACTIVE, 0, 0, 200, 20, style, 0, kMinRows, kXlsRows, kXlsRows);
  label(output, kFileLabelId, Colon(kTextFile));
  new CGSkFilePathLabel(output, kConvPathId, CG_STATE_ACTIVE, 0, 0, 385, 20, 0, 0, CG_INHERIT_COLOR, CG_ALIGN_LEFT,
                        0x02000000, font, 0, u"");
  Listen(new CGSkPushButton(output, kConvBrowseId, CG_STATE_ACTIVE, 0, 0, 40, 20, font, u"..."), CG_EVENT_CLICKED,
         kConvBrowseId);

  auto* bar = new CGSkGroup(column, kConvButtonBarId, CG_STATE_ACTIVE, 0, 0, 630, 30);
  Listen(new CGSkPushButton(bar, kConvOkId, CG_STATE_ACTIVE, 0, 0, 80, 20, font, kTextOk), CG_EVENT_CLICKED, kConvOkId);
  Listen(new CGSkPushButton(bar, kConvCancelId, CG_STATE_ACTIVE, 0, 0, 80, 20, font, kTextCancel), CG_EVENT_CLICKED,
         kConvCancelId);
}

// Returns null when the id is absent or belongs to something that is not a primitive, which is why
// callers test the result. The cast lets const readers such as ValueOf use the same search.
CGPrimitive* CGConvertRoot::Widget(int id) const {
  return CGCast<CGPrimitive>(const_cast<CGConvertRoot*>(this)->FindById(id));
}

// Can be repeated after a change of size, font or kind, since it sets everything from the table
// and the current members. Elements that are not found are skipped.
void CGConvertRoot::Layout() {
  const bool normal = CGFontSizeType::IsNormal();
  for (const Place& p : kPlaces)
    if (CGPrimitive* e = Widget(p.id)) {
      if (normal)
        e->SetPosSize(p.x, p.y, p.w, p.h);
      else
        e->SetPosSize(p.lx, p.ly, p.lw, p.lh);
    }
  // The radio captions keep the font they were made with; they take the root's font size here.
  if (CGFont* font = CGGetFont(fontSize_, 0, 0))
    for (int id : {kGroupButtonId, kChannelButtonId})
      if (CGPrimitive* e = Widget(id)) e->SetLogFont(font->GetLogFont());
  if (CGPrimitive* range = Widget(kConvRangeSectionId)) {
    // Hidden for the lists and the integration data: the output section and the buttons move up.
    range->SetState(kind_ == 0 ? CG_STATE_ACTIVE : 0);
  }
  // Comes last because the column arranges its sections from the sizes and the visibility set
  // above.
  if (CGPrimitive* column = Widget(kRowColumnId)) column->Layout();
}

// The size is remembered as well as passed on, because Layout needs it for the radio captions. A
// Layout call must follow for those captions to change.
int CGConvertRoot::SetFontSize(int size) {
  fontSize_ = size;
  return CGSkRoot::SetFontSize(size);
}

// A missing widget reads as 0, which callers cannot tell from an entered 0.
int CGConvertRoot::ValueOf(int id) const {
  int value = 0;
  if (CGPrimitive* e = Widget(id)) e->GetValue(&value);
  return value;
}

// Takes a snapshot of the channel pointers, cut at kConvertChannelTable entries. channelCount_
// then equals the size of channels_, which the index checks rely on. Entries may be null and are
// tested before use. A null document leaves the table empty.
void CGConvertRoot::AttachDocument(CGDataDoc* doc) {
  doc_ = doc;
  channels_.clear();
  channelCount_ = 0;
  if (!doc) return;
  if (CGChannelManager* manager = doc->GetChannelManager()) {
    channelCount_ = std::min(manager->GetChannelCount(), kConvertChannelTable);
    for (int i = 0; i < channelCount_; ++i) channels_.push_back(manager->GetChannelSetting(i));
  }
}

// The index is zero-based, while SConvertParam counts channels from 1, so callers convert. An
// index outside the table is still stored as the button's value but shows an empty caption.
void CGConvertRoot::ShowChannelButton(int id, int index) {
  CGPrimitive* button = Widget(id);
  if (!button) return;
  button->SetValue(index);
  CString text;
  if (index >= 0 && index < channelCount_ && channels_[static_cast<size_t>(index)])
    channels_[static_cast<size_t>(index)]->GetLabel(g_nameMode, &text);
  button->SetText(text);
}

// The member holds the path that GetConvertParam returns; the label merely displays it. Both must
// change together, so path changes go through here.
void CGConvertRoot::SetOutputPath(const CString& path) {
  outputPath_ = path;
  if (CGPrimitive* label = Widget(kConvPathId)) label->SetText(path);
}

// Changes the limits and the state but not the value, so the caller has to set or clamp the value
// afterwards. When disabled, the field and its label stay on screen without being active.
void CGConvertRoot::SetPartitionRange(int minimum, int maximum, bool enabled) {
  CGPrimitive* field = Widget(kConvPartitionId);
  if (!field) return;
  field->SetRange(minimum, maximum);
  field->SetState(enabled ? CG_STATE_ACTIVE : CG_STATE_VISIBLE);
  if (CGPrimitive* label = Widget(kConvPartitionLabelId)) label->SetState(enabled ? CG_STATE_ACTIVE : CG_STATE_VISIBLE);
}

// For kinds other than 0 the range widgets are left alone. Kind 0 needs the document attached
// beforehand, because the time texts and channel captions are made from it.
void CGConvertRoot::SetConvertParam(int kind, const SConvertParam& param) {
  if (kind == 0) {
    if (CGPrimitive* e = Widget(kConvStartId)) e->SetValue(static_cast<int>(param.start));
    if (CGPrimitive* e = Widget(kConvStartTimeId)) e->SetText(FormatDataNoTime(param.start));
    if (CGPrimitive* e = Widget(kConvEndId)) e->SetValue(static_cast<int>(param.end));
    if (CGPrimitive* e = Widget(kConvEndTimeId)) e->SetText(FormatDataNoTime(param.end));
    if (CGPrimitive* e = Widget(kConvStepId)) e->SetValue(param.step);
    if (CGPrimitive* e = Widget(kConvModeId)) e->SetValue(param.selectionMode);
    if (CGPrimitive* e = Widget(kConvGroupRowId)) e->SetState(param.selectionMode == 0 ? CG_STATE_ACTIVE : CG_STATE_VISIBLE);
    if (CGPrimitive* e = Widget(kConvChannelRowId))
      e->SetState(param.selectionMode == 1 ? CG_STATE_ACTIVE : CG_STATE_VISIBLE);
    if (CGPrimitive* e = Widget(kConvFirstGroupId)) e->SetValue(param.firstGroup);
    if (CGPrimitive* e = Widget(kConvLastGroupId)) e->SetValue(param.lastGroup);
    ShowChannelButton(kConvFirstChannelId, param.firstChannel - 1);
    ShowChannelButton(kConvLastChannelId, param.lastChannel - 1);
    if (CGPrimitive* e = Widget(kConvAdditionalId)) e->SetValue(param.additionalInfo);
  }
  fileType_ = param.fileType;
  if (CGPrimitive* e = Widget(kConvFileTypeId)) e->SetValue(param.fileType);
  // The limits go in before the value, so the field already has the range of the new file type
  // when the row count arrives. Type 2 disables the field.
  if (param.fileType == 0)
    SetPartitionRange(kMinRows, kXlsRows, true);
  else
    SetPartitionRange(kMinRows, kXlsxRows, param.fileType != 2);
  if (CGPrimitive* e = Widget(kConvPartitionId)) e->SetValue(param.rowsPerPart);
  SetOutputPath(param.outputPath.GetLength() > kConvertPathUnits ? param.outputPath.Left(kConvertPathUnits)
                                                                  : param.outputPath);
}

// The reverse of SetConvertParam. For kinds other than 0 the range members of param keep what the
// caller had in them.
void CGConvertRoot::GetConvertParam(int kind, SConvertParam& param) const {
  if (kind == 0) {
    int64_t start = ValueOf(kConvStartId), end = ValueOf(kConvEndId);
    // Start and end may be entered in either order: 500 and 20 are returned as 20 and 500. The
    // fields on screen are not changed.
    if (end < start) std::swap(start, end);
    param.start = start;
    param.end = end;
    param.step = ValueOf(kConvStepId);
    param.selectionMode = static_cast<int16_t>(ValueOf(kConvModeId));
    param.firstGroup = static_cast<int16_t>(ValueOf(kConvFirstGroupId));
    param.lastGroup = static_cast<int16_t>(ValueOf(kConvLastGroupId));
    // Buttons hold zero-based indexes, so the first channel's 0 is returned as 1.
    param.firstChannel = static_cast<int16_t>(ValueOf(kConvFirstChannelId) + 1);
    param.lastChannel = static_cast<int16_t>(ValueOf(kConvLastChannelId) + 1);
    param.additionalInfo = static_cast<int16_t>(ValueOf(kConvAdditionalId));
  }
  param.fileType = static_cast<int16_t>(ValueOf(kConvFileTypeId));
  param.rowsPerPart = ValueOf(kConvPartitionId);
  int minimum = 0, maximum = 0;
  // The limits are read from the field and not worked out again, so they include any narrowing
  // done by UpdatePartitionRange. Without the field both are 0.
  if (auto* field = CGCast<CGIntValue>(Widget(kConvPartitionId))) field->GetLimits(&minimum, &maximum);
  param.partitionMin = minimum;
  param.partitionMax = maximum;
  param.outputPath = outputPath_;
}

// Switches off the header items for which the document has nothing to show, then writes the flags
// back to the document. It only clears flags, so an item the user had switched off stays off.
// AttachDocument must have run first, as both the document and the channel table are used.
void CGConvertRoot::LimitHeaderItems() {
  if (!doc_) return;
  uint8_t items[kConvertHeaderItemCount] = {};
  doc_->GetHeaderItems(items);
  // Both ends are included, and a range whose first index is above its last clears nothing. The
  // calls below with computed starts depend on that when every entry is in use.
  const auto clear = [&](int first, int last) {
    for (int i = std::max(first, 0); i <= last && i < kConvertHeaderItemCount; ++i) items[i] = 0;
  };
  const CGFileBlockManager* blocks = doc_->GetFileBlockManager();
  const int count = blocks ? blocks->GetBlockCount() : 0;
  // File information, batch, signatures and comments are all taken from the last block. With no
  // blocks these pointers stay null and the items that depend on them are cleared.
  const CGFileBlock* last = count > 0 ? blocks->GetBlock(count - 1) : nullptr;
  const CGBasicFileInfo* basic = last ? last->GetBasicFileInfo() : nullptr;
  // Items 0 and 24 have no row of their own in any header.
  clear(0, 0);
  clear(24, 24);
  // A value of -1 marks information that the file does not hold; the tests below use it the same
  // way.
  if (!basic || basic->GetRecordMode() == -1) clear(1, 1);
  const std::array<int32_t, 6>& kinds = doc_->GetChannelCounts();
  if (kinds[1] == -1) clear(9, 9);
  if (kinds[2] == -1) clear(10, 10);
  if (kinds[3] == -1) clear(11, 11);
  if (kinds[4] == -1 || kinds[5] == -1) clear(12, 12);
  // Without the file's information there is no trigger to show either.
  const SFATime trigger = basic ? basic->GetTriggerTime() : SFATime{-1, -1, 1000};
  if (trigger.seconds < 0 || trigger.numerator < 0) clear(17, 17);
  if (!basic || basic->GetTriggerScan() == -1) clear(18, 18);
  if (!blocks || count == 0 || !blocks->FirstHasStartStopCause()) clear(20, 20);
  if (!blocks || count == 0 || !blocks->LastHasStartStopCause()) clear(21, 21);
  if (!basic || basic->GetExistFlag() == -1) clear(22, 22);
  bool corrected = false;
  // One channel with a calibration value is enough to keep item 23, so the loop stops at the
  // first.
  for (int i = 0; i < channelCount_ && !corrected; ++i)
    corrected = channels_[static_cast<size_t>(i)] && channels_[static_cast<size_t>(i)]->GetCalibrationValue() != -1;
  if (!corrected) clear(23, 23);
  // Without an active batch, items 25 to 53 all go. With one, items 25 to 29 stay and the text
  // fields start at 30: five fields keep 30 to 34 and clear 35 to 53. With 24 fields the start
  // becomes 54 and nothing is cleared.
  const CGBatchInfo* batch = last ? last->GetBatchInfo() : nullptr;
  if (!batch || !batch->IsBatchOn())
    clear(25, 53);
  else
    clear(30 + std::clamp(batch->GetTextFieldCount(), 0, 24), 53);
  const CGSignInfo* sign = last ? last->GetSignInfo() : nullptr;
  const int signatures = sign ? std::clamp(sign->GetSignatureCount(), 0, 3) : 0;
  // Each signature has two items, three places apart. With one signature, k runs over 1 and 2,
  // which clears 55, 58, 56 and 59 and keeps 54 and 57.
  for (int k = signatures; k < 3; ++k) {
    clear(54 + k, 54 + k);
    clear(57 + k, 57 + k);
  }
  // Comments take items 60 to 67. Three comments keep 60 to 62 and clear the rest; comments that
  // are not loaded clear all eight.
  const CGFileComment* comments = last ? last->GetFileComment() : nullptr;
  if (!comments || !comments->IsLoaded())
    clear(60, 67);
  else
    clear(60 + std::clamp(comments->GetCommentCount(), 0, 8), 67);
  doc_->SetHeaderItems(items);
}

// Gives a full local date and time for time base 0x1000, and otherwise the time elapsed since data
// number 0. Returns an empty text without a document.
CString CGConvertRoot::FormatDataNoTime(int64_t dataNumber) const {
  if (!doc_) return CString();
  int64_t seconds = 0;
  int ms = 0;
  doc_->GetTimeOfDataNoParts(dataNumber, seconds, ms);
  CString text;
  if (doc_->GetTimeAxisParam().GetTimeBase() == 0x1000) {
    doc_->FormatTimeFull(CGGetDateOrder(), CGGetMonthStyle(), doc_->GetLocalTimeOfDataNo(dataNumber), ms, text);
    return text;
  }
  int64_t startSeconds = 0;
  int startMs = 0;
  doc_->GetTimeOfDataNoParts(0, startSeconds, startMs);
  // Working in whole milliseconds takes care of the borrow: from 10.900 s to 12.100 s is 2000 -
  // 800 = 1200 ms.
  int64_t total = (seconds - startSeconds) * 1000 + (ms - startMs);
  // The sign is taken off first, because division and remainder of a negative number would put a
  // minus into several parts of the text.
  const bool negative = total < 0;
  if (negative) total = -total;
  // Hours are not wrapped at 24. For 3725045 ms, s is 3725 and hours is 1, leaving 62 - 60 = 2
  // minutes, 5 seconds and 45 ms: 01:02:05.045.
  const int64_t s = total / 1000, hours = s / 3600;
  text.Format(u"%s%02lld:%02lld:%02lld.%03lld", negative ? u"-" : u"", static_cast<long long>(hours),
              static_cast<long long>(s / 60 - hours * 60), static_cast<long long>(s % 60),
              static_cast<long long>(total % 1000));
  return text;
}

// ---- Reactions

void CGConvertRoot::OnRangeEntered(int id) {
  CGPrimitive* field = Widget(id);
  if (!field) return;
  int value = 0;
  field->GetValue(&value);
  const int64_t count = doc_ ? doc_->GetDataCount() : 0;
  // Data numbers run from 0 to count - 1, so with 1000 samples an entry of 1500 becomes 999. The
  // test for an empty document comes first because std::clamp needs an upper limit that is not
  // below the lower one.
  const int64_t clamped = count <= 0 ? 0 : std::clamp<int64_t>(value, 0, count - 1);
  field->SetValue(static_cast<int>(clamped));
  if (CGPrimitive* time = Widget(id == kConvStartId ? kConvStartTimeId : kConvEndTimeId))
    time->SetText(FormatDataNoTime(clamped));
  Redraw();
}

// Lowers a step that exceeds the data count. The result is at least 1 even for an empty document,
// since a step of 0 is outside the field's range.
void CGConvertRoot::OnStepEntered() {
  CGPrimitive* field = Widget(kConvStepId);
  if (!field || !doc_) return;
  int value = 0;
  field->GetValue(&value);
  const int64_t count = doc_->GetDataCount();
  if (value > count) {
    field->SetValue(static_cast<int>(std::max<int64_t>(count, 1)));
    field->Redraw();
  }
}

// Returns 0 for the single-group set, 1 for the other set, and -1 if the list is missing.
int CGConvertRoot::GetAdditionalValueSet() const {
  auto* list = CGCast<CGComboBoxEx>(Widget(kConvAdditionalId));
  return list ? list->GetActiveValueSet() : -1;
}

// Carries the user's choice across the two sets: 2 becomes 1 when changing to a single group, and
// 1 becomes 2 the other way. The value 0 is in both sets and stays.
void CGConvertRoot::SwitchValueSet(bool oneGroup) {
  auto* list = CGCast<CGComboBoxEx>(Widget(kConvAdditionalId));
  if (!list) return;
  list->SelectValueSet(oneGroup ? 0 : 1);
  int value = 0;
  list->GetValue(&value);
  if (oneGroup && value == 2) list->SetValue(1);
  if (!oneGroup && value == 1) list->SetValue(2);
}

// The set is switched before the partition range is updated, because the row estimate reads the
// additional-information value that the switch may change.
void CGConvertRoot::OnGroupEntered() {
  SwitchValueSet(ValueOf(kConvFirstGroupId) == ValueOf(kConvLastGroupId));
  UpdatePartitionRange();
  Redraw();
}

void CGConvertRoot::OnModeChanged() {
  const int mode = ValueOf(kConvModeId);
  // Selection by channel always takes the second set, whatever the hidden-from-use group fields
  // contain.
  SwitchValueSet(mode == 0 && ValueOf(kConvFirstGroupId) == ValueOf(kConvLastGroupId));
  if (CGPrimitive* e = Widget(kConvGroupRowId)) e->SetState(mode == 0 ? CG_STATE_ACTIVE : CG_STATE_VISIBLE);
  if (CGPrimitive* e = Widget(kConvChannelRowId)) e->SetState(mode == 1 ? CG_STATE_ACTIVE : CG_STATE_VISIBLE);
  UpdatePartitionRange();
  Redraw();
}

// Opens the channel list and puts the choice on the button whose id was passed; the same code
// serves the first and the last channel.
void CGConvertRoot::OnChannelButton(int id) {
  const int current = ValueOf(id);
  CChSelectDialog dialog(GetHostWindow());
  dialog.SetNameMode(g_nameMode);
  dialog.SetSelection(current);
  std::vector<int> indexes;
  std::vector<CString> labels;
  for (int i = 0; i < channelCount_; ++i) {
    const CGKtDefaultChSetting* c = channels_[static_cast<size_t>(i)];
    // Skips missing channels and those that have no data and are not selectable either. As the
    // list can have gaps, each label travels with its table index: if channel 1 is skipped, the
    // indexes are 0, 2 and so on.
    if (!c || !(!c->HasNoData() || c->IsSelectable())) continue;
    indexes.push_back(i);
    CString text;
    c->GetLabel(g_nameMode, &text);
    labels.push_back(text);
  }
  dialog.SetChannels(std::move(indexes), std::move(labels));
  // Cancelling falls back to the index the button already had.
  const int chosen = dialog.DoModal() == IDOK ? dialog.GetSelection() : current;
  ShowChannelButton(id, chosen);
  UpdatePartitionRange();
  Redraw();
}

// fileType_ is updated first, since UpdatePartitionRange reads the member and not the combo box.
void CGConvertRoot::OnFileTypeChanged() {
  fileType_ = ValueOf(kConvFileTypeId);
  const SPathParts parts = SplitPath(outputPath_.c_str());
  const CString rebuilt = parts.drive + parts.folder + parts.name + ConvertExtensionOf(fileType_);
  // A rebuilt path that is too long is dropped and the present one stays.
  if (rebuilt.GetLength() <= kConvertPathUnits) SetOutputPath(rebuilt);
  if (fileType_ == 2) {
    SetPartitionRange(kMinRows, kXlsxRows, false);
  } else if (fileType_ == 1) {
    // Sets the full xlsx limits and activates the field, then the update narrows the limits by the
    // estimate.
    SetPartitionRange(kMinRows, kXlsxRows, true);
    UpdatePartitionRange();
  } else {
    SetPartitionRange(kMinRows, kXlsRows, true);
    if (CGPrimitive* field = Widget(kConvPartitionId)) field->SetValue(ValueOf(kConvPartitionId));
  }
  Redraw();
}

void CGConvertRoot::OnAdditionalChanged() {
  UpdatePartitionRange();
  Redraw();
}

// Narrows the rows-per-part limits for xlsx when many channels make rows expensive. Other file
// types keep the fixed limits from SetPartitionRange, so this returns at once for them.
void CGConvertRoot::UpdatePartitionRange() {
  if (fileType_ != 1) return;
  int minimum = kMinRows, maximum = kXlsxRows;
  if (kind_ == 0 && doc_) {
    const bool byChannel = ValueOf(kConvModeId) == 1;
    const std::vector<int> selected =
        byChannel ? CollectConvertChannels(*doc_, true, ValueOf(kConvFirstChannelId) + 1,
                                           ValueOf(kConvLastChannelId) + 1)
                  : CollectConvertChannels(*doc_, false, ValueOf(kConvFirstGroupId), ValueOf(kConvLastGroupId));
    // Group numbers and channel numbers are both passed counting from 1 in the selection above;
    // the size of the result is all that matters here.
    const int estimate = EstimateConvertMaxRows(static_cast<int>(selected.size()),
                                                (doc_->GetFileKindCode() & 2) != 0, ValueOf(kConvAdditionalId));
    // An estimate at or above the sheet limit changes nothing. Below it the minimum must fall as
    // well, so that it does not exceed the maximum: 5000 gives 100 to 5000, and 50 gives 1 to 50.
    if (estimate <= kXlsxRows - 1) {
      maximum = estimate;
      minimum = estimate < 100 ? 1 : 100;
    }
  }
  CGPrimitive* field = Widget(kConvPartitionId);
  if (!field) return;
  // Read before the limits change, so the clamp works on the number the user entered. For 20
  // narrow channels without additional information, 1000000 becomes 911801.
  const int value = ValueOf(kConvPartitionId);
  field->SetRange(minimum, maximum);
  field->SetValue(std::clamp(value, minimum, maximum));
}

// The header choice is made on the document itself and does not pass through SConvertParam.
void CGConvertRoot::OnSelectHeader() {
  if (g_headerSelect && doc_) g_headerSelect->Run(GetHostWindow(), *doc_);
}

// Cancelling the path dialog leaves the current path as it was.
void CGConvertRoot::OnBrowse() {
  static const unsigned kNames[] = {1001, 1002, 1003};
  static const unsigned kPatterns[] = {1014, 1015, 1016};
  // Picks the matching filter name and pattern, and keeps the array index within 0 to 2 for an
  // unexpected type.
  const int type = fileType_ == 0 ? 0 : fileType_ == 2 ? 2 : 1;
  CPathDialog dialog(false, outputPath_, OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_NOTESTFILECREATE,
                     LoadLangString(kNames[type]) + u" " + LoadLangString(kPatterns[type]), GetHostWindow());
  dialog.SetTitle(LoadLangString(kTextChangeName));
  if (dialog.DoModal() != IDOK) return;
  CString chosen = dialog.GetPathName();
  const CString extension = ConvertExtensionOf(fileType_);
  const SPathParts parts = SplitPath(chosen.c_str());
  // A name with a different extension gets the right one added after it, not in place of its own.
  // Letter case is ignored in the comparison.
  if (parts.extension.CompareNoCase(extension) != 0) chosen += extension;
  // A path the field cannot hold is refused whole rather than cut into another file's name.
  if (chosen.GetLength() > kConvertPathUnits) return;
  SetOutputPath(chosen);
  Redraw();
}

// ---- The dialog

CConvertDialog::CConvertDialog(HWND parent, int kind)
    : CDialog(DLG_CONVERT, parent), root_(new CGConvertRoot(CGRootMaster::GetInstance())), kind_(kind) {
  // The widgets must exist before the font size is applied to the tree. Placing them waits until
  // OnInitDialog.
  root_->Build();
  ApplyBaseFontSize(root_);
  root_->SetKind(kind);
}

// The dialog owns its root, although the root was created under the shared root master.
CConvertDialog::~CConvertDialog() { delete root_; }

// Applies to all convert dialogs. Set it before InitForDataDoc, which writes the channel captions
// using this mode.
void CConvertDialog::SetChannelNameMode(int mode) {
  if (root_) g_nameMode = mode;
}

int CConvertDialog::GetChannelNameMode() { return g_nameMode; }

// Fills param_ from the document and shows it. The document is attached before anything else needs
// it: the header limits, the time texts and the captions all read it from the root.
void CConvertDialog::InitForDataDoc(int kind, CGDataDoc* doc) {
  if (!doc) return;
  kind_ = kind;
  root_->SetKind(kind);
  root_->AttachDocument(doc);
  const SConvertChoices& defaults = doc->GetConvertChoices();
  root_->SetFileType(defaults.fileType);
  const CString base = doc->GetFolder() + u"/" + doc->GetOutputFileTitle();
  const CString extension = ConvertExtensionOf(defaults.fileType);
  CString path = base + ConvertSuffixOf(kind) + extension;
  if (kind == 0) {
    root_->LimitHeaderItems();
    const SCursorParam& cursors = doc->GetDisplayParams().GetCursorParam();
    const int64_t a = cursors.GetCursorA(), b = cursors.GetCursorB();
    // Both cursors must be set for their positions to be used; if either is negative the whole
    // document is taken. The cursors may be in reverse order, which GetConvertParam sorts out when
    // the values are read.
    if (a < 0 || b < 0) {
      param_.start = 0;
      // An empty document gives 0 to 0 here, not an end of -1.
      param_.end = std::max<int64_t>(doc->GetDataCount() - 1, 0);
    } else {
      param_.start = a;
      param_.end = b;
    }
    param_.step = 1;
    // The document counts groups from 0, the parameters from 1. First and last start as the same
    // group.
    const int16_t group = static_cast<int16_t>(doc->GetCurrentGroupIndex() + 1);
    param_.firstGroup = group;
    param_.lastGroup = group;
    param_.firstChannel = 1;
    // Capped because the member is 16 bits wide; a larger count would not fit.
    param_.lastChannel = static_cast<int16_t>(std::min(doc->GetTotalChannelCount(), 32767));
  }
  param_.additionalInfo = static_cast<int16_t>(defaults.additionalInformation);
  param_.fileType = static_cast<int16_t>(defaults.fileType);
  param_.rowsPerPart = defaults.filePartition;
  param_.outputPath = path.GetLength() > kConvertPathUnits ? path.Left(kConvertPathUnits) : path;
  root_->SetConvertParam(kind, param_);
  root_->Redraw();
}

// Kind 9 has no range section, so just the file type, row count and path are set. The row limits
// stay at their fixed values, as the estimate applies to kind 0.
void CConvertDialog::InitForSummationDoc(const IConvertSummationSource* source) {
  if (!source) return;
  kind_ = 9;
  root_->SetKind(9);
  const int type = source->GetFileTypeDefault();
  root_->SetFileType(type);
  const CString path = GetSummationOpenCondManager().GetFolder() + u"/" + source->GetOutputName() + ConvertExtensionOf(type);
  param_.fileType = static_cast<int16_t>(type);
  param_.rowsPerPart = source->GetRowsPerPart();
  param_.outputPath = path.GetLength() > kConvertPathUnits ? path.Left(kConvertPathUnits) : path;
  root_->SetConvertParam(9, param_);
  root_->Redraw();
}

// The text is stored until OnInitDialog sets it on the window, so it has to be given before the
// dialog is shown. Null counts as an empty caption.
void CConvertDialog::SetTitle(const char16_t* text) { caption_ = text ? text : u""; }

void CConvertDialog::GetConvertParam(int kind, SConvertParam& param) const { root_->GetConvertParam(kind, param); }

void CConvertDialog::SetConvertParam(int kind, const SConvertParam& param) {
  root_->SetConvertParam(kind, param);
  root_->Redraw();
}

// Reads the widgets again before copying, so the request holds what is on screen at this moment.
// The step travels as passedValue, and the partition limits as settingA and settingB. For kinds
// other than 0 the range values are those already in param_.
void CConvertDialog::GetRequest(SConvertRequest& request) {
  root_->GetConvertParam(kind_, param_);
  request.start = param_.start;
  request.end = param_.end;
  request.passedValue = param_.step;
  request.byChannel = param_.selectionMode;
  request.firstGroup = param_.firstGroup;
  request.lastGroup = param_.lastGroup;
  request.firstChannel = param_.firstChannel;
  request.lastChannel = param_.lastChannel;
  request.fileType = param_.fileType;
  request.additionalInfo = param_.additionalInfo;
  request.partition = param_.rowsPerPart;
  request.settingA = param_.partitionMin;
  request.settingB = param_.partitionMax;
  request.outputPath = param_.outputPath;
}

namespace {

// The right and bottom edges of the shown controls (the elements without children: the
// sections and rows around them may reach past the window and draw nothing there).
void ShownControlsExtent(CGCore* node, int64_t& right, int64_t& bottom) {
  // Only enlarges the two results, so the caller sets their starting values and nested calls can
  // share them.
  for (CGCore* c = node ? node->GetFirstChild() : nullptr; c; c = c->GetNextSibling()) {
    auto* e = CGCast<CGPrimitive>(c);
    // A hidden element is skipped together with its children, so a hidden range section does not
    // enlarge the window.
    if (!e || !(e->GetEffectiveState() & CG_STATE_VISIBLE)) continue;
    // A container does not count itself. The normal button bar is 630 wide, for example, but its
    // last button ends at 480.
    if (e->GetFirstChild()) {
      ShownControlsExtent(e, right, bottom);
      continue;
    }
    CGRect64 r;
    e->GetRectInRoot(&r);
    right = std::max(right, r.right);
    bottom = std::max(bottom, r.bottom);
  }
}

}  // namespace

bool CConvertDialog::OnInitDialog() {
  AttachRoot(root_);
  SIZE size{};
  if (CGFontSizeType::IsNormal()) {
    const SIZE tmpl = GetTemplateSize();
    // Without the range section the normal window is shorter by exactly that section's height.
    size = kind_ == 0 ? SIZE{544, 351} : SIZE{tmpl.cx, tmpl.cy - kNormalRangeHeight};
  } else {
    size = kind_ == 0 ? SIZE{1136, 664} : SIZE{1088, 304};
  }
  // Elements must be placed before they can be measured below.
  root_->SetPosSize(0, 0, size.cx, size.cy);
  root_->Layout();
  // Every control inside the client area, with the margin the layout keeps above them.
  int64_t right = 0, bottom = 0;
  ShownControlsExtent(root_, right, bottom);
  const int margin = CGFontSizeType::IsNormal() ? 10 : 20;
  // Grows the window when a control and its margin would not fit, and never shrinks it. In normal
  // mode a control ending at x 540 needs 550, so a width of 544 becomes 550. The root is then
  // sized and laid out again to match the window.
  if (right + margin > size.cx || bottom + margin > size.cy) {
    size.cx = static_cast<int>(std::max<int64_t>(size.cx, right + margin));
    size.cy = static_cast<int>(std::max<int64_t>(size.cy, bottom + margin));
    root_->SetPosSize(0, 0, size.cx, size.cy);
    root_->Layout();
  }
  SetClientSize(size.cx, size.cy);
  CenterWindow();
  SetCaption(caption_);
  return true;
}

// Returns a dialog made with new and keeps no reference to it, so the caller must release it. A
// title id of 0 selects the standard caption.
IConvertDialog* MakeConvertDialog(HWND owner, CGDataDoc& doc, int kind, int nameMode, unsigned titleId) {
  auto* dialog = new CConvertDialog(owner, kind);
  // Comes before the init call so that the first captions already use the mode. Other kinds leave
  // the shared mode unchanged.
  if (kind == 0) dialog->SetChannelNameMode(nameMode);
  dialog->InitForDataDoc(kind, &doc);
  const CString title = LoadLangString(titleId ? titleId : kTextConvertCaption);
  dialog->SetTitle(title.c_str());
  return dialog;
}

}  // namespace ost

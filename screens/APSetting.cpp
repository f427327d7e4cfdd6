/*
 * Builds and runs the settings view and the dialog around it. The view edits a private settings
 * image: the Show methods carry values from the image to the controls and the Read methods carry
 * them back, so a Read must come before anything that compares, saves or copies the image. One
 * task page serves all the tabs; its edits go into the old task's record before the tab changes,
 * and the new record is loaded after the page has moved. Save joins the steps of OK, Operation and
 * Export: read the controls, check, reset disabled tasks, write the file. The dialog creates the
 * view, picks the window's place and turns some window messages into calls on the view.
 */
#include "screens/APSetting.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/SystemUtil.h"
#include "foundation/lang/LangStrings.h"
#include "model/document/DocumentCommands.h"
#include "model/params/LayoutParams.h"
#include "platform/FileBytes.h"
#include "platform/FileDialog.h"
#include "platform/MessageBox.h"
#include "platform/Profile.h"
#include "platform/window/Monitors.h"
#include "platform/window/Window.h"
#include "screens/APMonitor.h"
#include "screens/APTaskPage.h"
#include "screens/DialogParts.h"
#include "screens/ScreenMessages.h"
#include "ui/framework/ComboBox.h"
#include "ui/framework/FontSizeType.h"
#include "ui/framework/FrameworkText.h"
#include "ui/framework/PageController.h"
#include "ui/framework/RootMaster.h"
#include "ui/framework/ScreenHost.h"
#include "ui/framework/UiFonts.h"
#include "ui/skin/Buttons.h"
#include "ui/skin/Containers.h"
#include "ui/skin/Entries.h"
#include "ui/skin/Labels.h"
#include "ui/skin/ToggleButtons.h"
#include "zezadurar/FolderPath.h"
#include "zezadurar/SettingFile.h"

namespace ost {

namespace {

// Seven hex digits: the value equals 0x025E5E5E, so its high byte is 02 like that of the two
// colours below.
constexpr COLORREF kBackground = 0x25E5E5E;
constexpr COLORREF kText = 0x02000000;
constexpr COLORREF kField = 0x02FFFFFF;
// IsUnchanged compares this many bytes from the start of the serialized image; a header byte at
// offset 96 or later does not count as a change.
constexpr size_t kComparedHeaderBytes = 96;

// Elements with fixed places (Normal, then Large); the task area, the tabs and the button row
// follow the view's size.
constexpr SDialogPlace kPlaces[] = {
    {kApToolBarId, 0, 0, 800, 40, 0, 0, 1600, 80},
    {kApImportId, 5, 5, 32, 32, 10, 10, 64, 64},
    {kApExportId, 44, 5, 32, 32, 88, 10, 64, 64},
    {kApOperationId, 91, 5, 32, 32, 182, 10, 64, 64},
    {kApCommonId, 0, 40, 800, 100, 0, 80, 1600, 200},
    {1030, 20, 5, 170, 20, 40, 10, 380, 40},
    {kApExecuteModeId, 190, 5, 200, 20, 420, 10, 400, 40},
    {kApIntervalGroupId, 400, 5, 370, 20, 840, 10, 740, 40},
    {kApIntervalId, 0, 0, 100, 20, 0, 0, 200, 40},
    {1034, 120, 0, 110, 20, 240, 0, 230, 40},
    {kApReferenceHourId, 240, 0, 20, 20, 480, 0, 40, 40},
    {1036, 267, 0, 5, 20, 531, 0, 10, 40},
    {kApReferenceMinuteId, 275, 0, 20, 20, 550, 0, 40, 40},
    {1038, 20, 30, 170, 20, 40, 60, 380, 40},
    {kApSaveActionId, 190, 30, 200, 20, 420, 60, 400, 40},
    {1040, 20, 55, 170, 20, 40, 110, 380, 40},
    {kApPasswordId, 190, 55, 340, 20, 420, 110, 680, 40},
    {1042, 0, 0, 160, 20, 0, 0, 320, 40},
    {1043, 170, 0, 160, 20, 340, 0, 320, 40},
    {1044, 20, 80, 170, 20, 40, 160, 380, 40},
    {kApLanguageId, 190, 80, 200, 20, 420, 160, 400, 40},
    {kApOkId, 0, 5, 80, 20, 0, 10, 160, 40},
    {kApCancelId, 100, 5, 80, 20, 200, 10, 160, 40},
    {kApCopyId, 200, 5, 80, 20, 400, 10, 160, 40},
    {kApPasteId, 300, 5, 80, 20, 600, 10, 160, 40},
};

// Each id table runs parallel to the value table under it: entry i is the text of value i, so
// 33205 (index 4) stands for 6 hours. Build passes the lengths as plain numbers (2, 8, 3, 9), so a
// new entry needs both tables and that count changed.
constexpr unsigned kIntervalIds[] = {33201, 33202, 33203, 33204, 33205, 33206, 33207, 33208};
constexpr int kIntervalValues[] = {1, 2, 3, 4, 6, 8, 12, 24};
constexpr unsigned kLanguageIds[] = {33091, 33092, 33093, 33094, 33095, 33096, 33097, 33098, 33099};
constexpr int kLanguageValues[] = {1033, 1041, 2052, 1028, 1036, 1031, 1049, 1042, 1040};
constexpr unsigned kModeIds[] = {2249, 33084};
constexpr int kModeValues[] = {0, 1};
constexpr unsigned kSaveIds[] = {33197, 33087, 33088};
constexpr int kSaveValues[] = {0, 1, 2};

CString Colon(unsigned id) { return LoadLangString(id) + u":"; }
// An empty text stays empty instead of becoming a lone line break; "Import" becomes "Import", a
// line break and "Import" again.
CString Doubled(const CString& text) { return text.IsEmpty() ? CString() : text + u"\n" + text; }

CString SettingFilter() { return LoadLangString(33198) + u" (*.vop)|*.vop||"; }

// The folder of a chosen file, with its last separator.
CString FolderWithSeparator(const CString& path) {
  // Either kind of slash counts: "C:\jobs\a.vop" gives "C:\jobs\". A name with no separator gives
  // an empty string.
  const std::u16string_view v = path.view();
  const size_t slash = v.find_last_of(u"/\\");
  return slash == std::u16string_view::npos ? CString() : CString(std::u16string(v.substr(0, slash + 1)));
}

CGAPSettingRoot* RootOf(CGPrimitive* element) { return DialogRootOf<CGAPSettingRoot>(element); }

struct SHandler {
  int id;
};

// The one handler behind the view's listening controls. The id that Listen registered with the
// control picks the action, not the element itself.
void OnWidget(CGPrimitive* element, int code, void* data) {
  CGAPSettingRoot* root = RootOf(element);
  if (!root) return;
  switch (static_cast<const SHandler*>(data)->id) {
    case kApImportId: root->Import(); break;
    case kApExportId: root->Export(); break;
    case kApOperationId: root->Operation(); break;
    case kApExecuteModeId: {
      // Mode 0 takes the interval group out of use, any other mode activates it. The image is not
      // touched here; ReadCommonSettings picks the mode up later.
      int mode = 0;
      element->GetValue(&mode);
      if (CGPrimitive* group = root->Widget(kApIntervalGroupId)) group->SetState(mode != 0 ? CG_STATE_ACTIVE : 0);
      root->Redraw();
      break;
    }
    case kApTabsId:
      // The tabs send both events here. Before the commit CurrentTask still names the tab being
      // left, so its edits can be stored; afterwards it names the new one.
      if (code == CG_EVENT_BEFORE_COMMIT)
        root->OnTabLeaving();
      else
        root->OnTabChanged();
      break;
    case kApOkId: root->OnOkClicked(); break;
    case kApCancelId: root->OnCancelClicked(); break;
    case kApCopyId: root->CopyTask(); break;
    case kApPasteId: root->PasteTask(); break;
    default: break;
  }
}

// Accepts null, so Build can pass a freshly created control straight in without checking it first.
void Listen(CGPrimitive* widget, int code, int id) {
  if (!widget) return;
  const SHandler data{id};
  widget->AddEventHandler(code, &OnWidget, sizeof(data), &data);
}

}  // namespace

// The image is a full copy of the global one. Edits stay in this copy until SaveSettingFile
// succeeds, so Cancel has nothing to undo.
CGAPSettingRoot::CGAPSettingRoot(CGCore* parent)
    : CGSkRoot(parent, 0, CG_STATE_ACTIVE, nullptr, 1),
      image_(std::make_unique<SAPSettingImage>(GlobalSettingImage())),
      fontSize_(CGGetBaseFontSize()) {}

CGAPSettingRoot::~CGAPSettingRoot() = default;

int CGAPSettingRoot::SetFontSize(int size) {
  fontSize_ = size;
  return CGSkRoot::SetFontSize(size);
}

// Null when the tree has no such element, for instance before Build; callers test the result
// before using it. The const_cast is there so that const methods can search too.
CGPrimitive* CGAPSettingRoot::Widget(int id) const {
  return CGCast<CGPrimitive>(const_cast<CGAPSettingRoot*>(this)->FindById(id));
}

void CGAPSettingRoot::Build() {
  // The tool bar is the first element created and marks the view as built, so a second call adds
  // nothing.
  if (Widget(kApToolBarId)) return;
  const int font = CGGetBaseFontSize();
  const CGTextEditStyle style{1, kText, kField, CG_ALIGN_LEFT, font};
  // The positions and sizes given to labels and combo boxes here are placeholders; Layout sets the
  // real ones from kPlaces by id. An id without an entry there keeps its placeholder.
  const auto label = [&](CGCore* parent, int id, const CString& text) {
    return CGNew<CGSkLabel>(parent, id, CG_STATE_ACTIVE, 0, 0, 10, 20, 0, 0, CG_INHERIT_COLOR, CG_ALIGN_LEFT, kText,
                            font, 0, text.c_str());
  };
  const auto combo = [&](CGCore* parent, int id, int count, const unsigned* ids, const int* values) {
    return CGNew<CGSkComboBox>(parent, id, CG_STATE_ACTIVE, 0, 0, 100, 20, 100, kText, kField, CG_ALIGN_LEFT, font,
                               count, ids, values);
  };
  auto* bar = CGNew<CGSkGroup>(this, kApToolBarId, CG_STATE_ACTIVE, 0, 0, 800, 40, 0, 1, kBackground);
  if (!CGCheckAlloc(bar, u" (print/convert settings)")) return;
  const struct {
    int id, normal, pressed;
    unsigned hint;
  } icons[] = {{kApImportId, 603, 604, 33215}, {kApExportId, 605, 606, 33216}, {kApOperationId, 607, 609, 33217}};
  for (const auto& icon : icons) {
    auto* b = CGNew<CGSkIconButton>(bar, icon.id, CG_STATE_ACTIVE, 0, 0, 32, 32, 0, icon.normal, icon.pressed, 0);
    if (!b) continue;
    b->SetHintText(Doubled(LoadLangString(icon.hint)));
    Listen(b, CG_EVENT_CLICKED, icon.id);
  }
  auto* common = CGNew<CGSkGroup>(this, kApCommonId, CG_STATE_ACTIVE, 0, 40, 800, 100, 0, 1, kBackground);
  if (common) {
    label(common, 1030, Colon(33082));
    Listen(combo(common, kApExecuteModeId, 2, kModeIds, kModeValues), CG_EVENT_VALUE_CHANGED, kApExecuteModeId);
    // The interval controls are children of this group, so setting the group's state is enough to
    // switch them together, and their places in kPlaces count from the group's corner.
    if (auto* interval = CGNew<CGSkGroup>(common, kApIntervalGroupId, CG_STATE_ACTIVE, 0, 0, 370, 20)) {
      combo(interval, kApIntervalId, 8, kIntervalIds, kIntervalValues);
      label(interval, 1034, Colon(33085));
      CGNew<CGSkIntValue>(interval, kApReferenceHourId, CG_STATE_ACTIVE, 0, 0, 20, 20, style, 2, 0, 23, 0);
      label(interval, 1036, CString(u":"));
      CGNew<CGSkIntValue>(interval, kApReferenceMinuteId, CG_STATE_ACTIVE, 0, 0, 20, 20, style, 2, 0, 59, 0);
    }
    label(common, 1038, Colon(33086));
    combo(common, kApSaveActionId, 3, kSaveIds, kSaveValues);
    label(common, 1040, Colon(33089));
    if (auto* box = CGNew<CGSkRadioBox>(common, kApPasswordId, CG_STATE_ACTIVE, 0, 0, 340, 20, 0, 0, CG_INHERIT_COLOR,
                                        0, 0, 0)) {
      CGNew<CGSkRadioIconButton>(box, 1042, CG_STATE_ACTIVE, 0, 0, 160, 20, kText, font, u"OFF", 4, 13, 13, 0, 0);
      CGNew<CGSkRadioIconButton>(box, 1043, CG_STATE_ACTIVE, 170, 0, 160, 20, kText, font, u"ON", 4, 13, 13, 0, 0);
      // Value 0 is the OFF button and 1 is ON, the same numbers ShowCommonSettings and
      // ReadCommonSettings use for PasswordOn.
      box->SetValue(0);
    }
    label(common, 1044, Colon(33090));
    combo(common, kApLanguageId, 9, kLanguageIds, kLanguageValues);
  }
  auto* area = CGNew<CGSkGroup>(this, kApTaskAreaId, CG_STATE_ACTIVE, 0, 150, 800, 400, 0, 1, kBackground);
  if (area) {
    auto* tabs =
        CGNew<CGSkPageFastController>(area, kApTabsId, CG_STATE_ACTIVE, 7, 0, 786, 400, 80, 0, CG_INHERIT_COLOR, 0);
    tabs_ = tabs;
    if (tabs) {
      tabs->CreateScrollButtons(0);
      // The tabs start empty; ShowLastTask puts the task page under one of them. Tab n has id
      // kApFirstTabId + n and a title counted from 1: n = 0 is "Task001" with id 1048, n = 49 is
      // "Task050" with id 1097.
      for (int n = 0; n < kTaskSettingCount; ++n) {
        CString title;
        title.Format(u"Task%03d", n + 1);
        auto* tab = CGNew<CGSkTabPage>(tabs, kApFirstTabId + n, CG_STATE_ACTIVE, 80, font, title);
        if (tab) tab->SetHintText(Doubled(FieldText(image_->tasks[static_cast<size_t>(n)].TaskName)));
      }
      Listen(tabs, CG_EVENT_BEFORE_COMMIT, kApTabsId);
      Listen(tabs, CG_EVENT_VALUE_CHANGED, kApTabsId);
    }
  }
  if (auto* row = CGNew<CGSkGroup>(this, kApButtonRowId, CG_STATE_ACTIVE, 0, 0, 380, 40, 0, 1, kBackground)) {
    const struct {
      int id;
      unsigned text;
    } buttons[] = {{kApOkId, 2802}, {kApCancelId, 2803}, {kApCopyId, 2804}, {kApPasteId, 2805}};
    // Paste starts visible but not active because nothing has been copied yet; CopyTask activates
    // it.
    for (const auto& b : buttons)
      Listen(CGNew<CGSkPushButton>(row, b.id, b.id == kApPasteId ? CG_STATE_VISIBLE : CG_STATE_ACTIVE, 0, 0, 80, 20,
                                   font, b.text),
             CG_EVENT_CLICKED, b.id);
  }
  // Runs last so that the elements created above are in the tree. The task page does not exist yet
  // and gets its font in ShowLastTask.
  ApplyUiFontToTree(this);
}

void CGAPSettingRoot::Layout() {
  const bool normal = CGFontSizeType::IsNormal();
  PlaceDialogElements(this, kPlaces, std::size(kPlaces), normal);
  const int w = static_cast<int>(GetWidth());
  const int h = static_cast<int>(GetHeight());
  // Leaves room for what lies above the task area and for the button row below, with 5 pixels
  // between. Normal with h = 704: the height is 509, the area spans 150 to 659 and the row starts
  // at 664. A very low window gives 0, not a negative height.
  const int taskHeight = std::max(0, normal ? h - 195 : h - 385);
  if (CGPrimitive* area = Widget(kApTaskAreaId)) area->SetPosSize(0, normal ? 150 : 300, w, taskHeight);
  // The tabs are placed inside the task area, with a margin of 7 on both sides at Normal and 17 at
  // Large, hence 14 and 34 off the width.
  if (tabs_) tabs_->SetPosSize(normal ? 7 : 17, 0, std::max(0, normal ? w - 14 : w - 34), taskHeight);
  // The row keeps its width and is centred: with w = 820 at Normal it starts at (820 - 380) / 2 =
  // 220.
  if (CGPrimitive* row = Widget(kApButtonRowId))
    row->SetPosSize(normal ? (w - 380) / 2 : (w - 760) / 2, normal ? h - 40 : h - 80, normal ? 380 : 760,
                    normal ? 40 : 80);
  CGSkRoot::Layout();
}

void CGAPSettingRoot::OnSize(UINT type, int cx, int cy) {
  // Open in-place editors commit first, before the elements they belong to are moved.
  CommitInPlaceControls();
  SetPosSize(0, 0, cx, cy);
  LayoutAll();
  Redraw();
}

bool CGAPSettingRoot::IsServiceRunning() const {
  // A set hook answers alone and the service manager is not asked.
  if (serviceRunning) return serviceRunning();
  const CString service = GetPrintServiceName();
  // The ost:: prefix is needed: inside this class the plain name IsServiceRunning finds the
  // member, which takes no arguments.
  return ost::IsServiceInstalled(service.c_str()) && ost::IsServiceRunning(service.c_str());
}

void CGAPSettingRoot::ShowCommonSettings() {
  const SAPSettingHeader& h = image_->header;
  if (CGPrimitive* e = Widget(kApExecuteModeId)) e->SetValue(h.ExecuteMode);
  if (CGPrimitive* e = Widget(kApIntervalId)) e->SetValue(static_cast<int>(h.IntervalHours));
  // An hour above 23 or a minute above 59 in the image is shown as 0, so a stored hour of 24
  // appears as 0 and goes back into the image as 0 at the next ReadCommonSettings.
  if (CGPrimitive* e = Widget(kApReferenceHourId)) e->SetValue(h.ReferenceHour > 23 ? 0 : h.ReferenceHour);
  if (CGPrimitive* e = Widget(kApReferenceMinuteId)) e->SetValue(h.ReferenceMinute > 59 ? 0 : h.ReferenceMinute);
  if (CGPrimitive* e = Widget(kApSaveActionId)) e->SetValue(h.SaveAction);
  if (CGPrimitive* e = Widget(kApPasswordId)) e->SetValue(h.PasswordOn != 0 ? 1 : 0);
  if (CGPrimitive* e = Widget(kApLanguageId)) e->SetValue(static_cast<int>(h.OutputLanguage));
  // Sets the group to match the loaded mode directly, without relying on a change event from the
  // SetValue above.
  if (CGPrimitive* e = Widget(kApIntervalGroupId)) e->SetState(h.ExecuteMode != 0 ? CG_STATE_ACTIVE : 0);
}

void CGAPSettingRoot::ReadCommonSettings() {
  SAPSettingHeader& h = image_->header;
  // False when the control is missing or refuses to give a value; the field then keeps what the
  // image held. One variable can serve all the reads because it is used only after a successful
  // one.
  const auto value = [&](int id, int& out) {
    CGPrimitive* e = Widget(id);
    return e && e->GetValue(&out) == CG_VALUE_OK;
  };
  int v = 0;
  if (value(kApExecuteModeId, v)) h.ExecuteMode = static_cast<uint8_t>(v);
  if (value(kApIntervalId, v)) h.IntervalHours = static_cast<uint32_t>(v);
  if (value(kApReferenceHourId, v) && v >= 0 && v <= 23) h.ReferenceHour = static_cast<uint8_t>(v);
  if (value(kApReferenceMinuteId, v) && v >= 0 && v <= 59) h.ReferenceMinute = static_cast<uint8_t>(v);
  // The view has no control for seconds, so each read sets them to 0.
  h.ReferenceSecond = 0;
  if (value(kApSaveActionId, v)) h.SaveAction = static_cast<uint8_t>(v);
  if (value(kApPasswordId, v)) h.PasswordOn = v == 1 ? 1 : 0;
  if (value(kApLanguageId, v)) h.OutputLanguage = static_cast<uint32_t>(v);
}

int CGAPSettingRoot::CurrentTask() const {
  // Zero-based; without tabs the answer is 0. Code that indexes the task array with it checks the
  // range first.
  int index = 0;
  if (tabs_) tabs_->GetValue(&index);
  return index;
}

// The page does not say whose record it shows, so the index must be the task last loaded into it;
// another index would write one task's controls over another's record. Does nothing before the
// page exists.
void CGAPSettingRoot::ReadTaskPage(int index) {
  if (page_ && index >= 0 && index < kTaskSettingCount) page_->SaveTaskSetting(image_->tasks[static_cast<size_t>(index)]);
}

void CGAPSettingRoot::ShowTaskPage(int index) {
  if (page_ && index >= 0 && index < kTaskSettingCount) page_->LoadTaskSetting(image_->tasks[static_cast<size_t>(index)]);
}

void CGAPSettingRoot::ShowLastTask() {
  if (!tabs_) return;
  const int index = static_cast<int>(ReadApTaskNo());
  // On the first call the page and its holder are still null, so the tab handlers store and move
  // nothing if this selection sets them off.
  tabs_->SetValue(index);
  auto* tab = CGCast<CGPrimitive>(FindById(kApFirstTabId + index));
  if (!tab) return;
  // The holder and page are created once, under the first tab shown. Later calls only move the
  // holder, and the page moves with it.
  if (!holder_) {
    holder_ = CGNew<CGSkRowColumn>(tab, kApPageHolderId, CG_STATE_ACTIVE, 0, 0, 690, 230, 0, 0, CG_INHERIT_COLOR,
                                   CG_LAYOUT_TOP_TO_BOTTOM, CG_LAYOUT_STRETCH_LAST);
    if (!CGCheckAlloc(holder_, u" (print/convert settings)")) return;
    static_cast<CGRowColumn*>(holder_)->SetMargins(0, 0, 0, 0, 0);
    page_ = CGNew<CGAPTaskSettingPage>(holder_, kApTaskPageId);
    if (page_) page_->Build();
    ApplyUiFontToTree(holder_);
  } else {
    // The holder has one parent at a time: it leaves the old tab before it joins the new one.
    holder_->Detach();
    holder_->AppendTo(tab);
  }
  ShowTaskPage(index);
  LayoutAll();
}

void CGAPSettingRoot::SetEditState(uint32_t state) {
  for (int id : {kApCommonId, kApImportId, kApOkId, kApCopyId})
    if (CGPrimitive* e = Widget(id)) e->SetState(state);
  if (page_) page_->SetBodyState(state);
  // With nothing copied, Paste keeps the inactive state from Build; otherwise making the view
  // editable would activate it too early.
  if (clipboardFilled_)
    if (CGPrimitive* e = Widget(kApPasteId)) e->SetState(state);
}

bool CGAPSettingRoot::IsUnchanged() {
  // Asking has a side effect: the page and the common controls are read into the image first, so
  // edits still on screen count.
  ReadTaskPage(CurrentTask());
  ReadCommonSettings();
  // Both images are compared in their serialized form, the bytes that go to disk, so padding
  // inside the structures cannot show up as a change.
  const std::vector<uint8_t> mine = SerializeSettingImage(*image_);
  const std::vector<uint8_t> global = SerializeSettingImage(GlobalSettingImage());
  if (std::memcmp(mine.data(), global.data(), kComparedHeaderBytes) != 0) return false;
  for (size_t i = 0; i < static_cast<size_t>(kTaskSettingCount); ++i) {
    // Task i starts at the header size plus i records. Its first byte decides how much is
    // compared: different first bytes are a change, and when both are 0 the rest is ignored, so a
    // new name in such a task does not bring up the discard question. With equal non-zero first
    // bytes the whole record must match.
    const size_t at = kSettingHeaderSize + i * kTaskSettingSize;
    if (mine[at] != global[at]) return false;
    if (mine[at] != 0 && std::memcmp(&mine[at], &global[at], kTaskSettingSize) != 0) return false;
  }
  return true;
}

// The box appears only after a change, and any answer but Cancel goes on. Import asks more
// strictly and needs OK.
bool CGAPSettingRoot::ConfirmDiscard() { return IsUnchanged() || ShowScreenMessage(kApBoxDiscard) != IDCANCEL; }

bool CGAPSettingRoot::Save(bool showAgain) {
  const int index = CurrentTask();
  ReadCommonSettings();
  ReadTaskPage(index);
  // Comes after both reads, so that it checks what is on screen, and before the first write: when
  // it stops the save, neither the file nor the stored task number has changed.
  if (CheckFolderDuplicates(*image_)) return false;
  // Changes the records in the view's own image, so the page may now show old values; that is why
  // showAgain reloads it.
  SetDefaultsOfDisabledTasks(*image_);
  // Stored before the file is written, so the next opening returns to this tab even if the write
  // fails.
  WriteApTaskNo(static_cast<uint32_t>(index));
  if (!SaveSettingFile(*image_, saveFailure)) {
    // The settings are not on disk: said, and the dialog stays open with the edits.
    ShowScreenMessage(kApBoxCannotWrite);
    return false;
  }
  if (showAgain) ShowTaskPage(index);
  return true;
}

void CGAPSettingRoot::End(int result) {
  if (endDialog)
    endDialog(result);
  else
    CDialog::EndHostDialog(this, result);
}

void CGAPSettingRoot::OnOkClicked() {
  // The dialog is about to close, so the page need not be loaded again; a save that did not
  // succeed keeps it open.
  if (Save(false)) End(IDOK);
}

void CGAPSettingRoot::OnCancelClicked() {
  if (ConfirmDiscard()) End(IDCANCEL);
}

void CGAPSettingRoot::Operation() {
  // The monitor opens only after the settings have been saved.
  if (!Save(true)) return;
  // The settings are locked while the monitor is up.
  SetEditState(1);
  Redraw();
  if (runMonitor) {
    runMonitor();
  } else {
    CAPMonitorDlg monitor(GetHostWindow());
    monitor.DoModal();
  }
  // Asks again because the service may have been started or stopped in the meantime: running
  // leaves the settings locked (1), otherwise they can be edited (3).
  SetEditState(IsServiceRunning() ? 1 : 3);
  Redraw();
}

void CGAPSettingRoot::Import() {
  if (!IsUnchanged() && ShowScreenMessage(kApBoxDiscard) != IDOK) return;
  SOpenFileRequest request;
  request.filter = SettingFilter();
  request.flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;
  request.startFolder = ReadApPath();
  request.restricted = true;  // the viewer's file dialog: nothing in it changes a file
  CString chosen;
  int page = 1;
  if (!SystemOpenFileDialog().Show(request, chosen, page) || chosen.IsEmpty()) return;
  std::vector<uint8_t> bytes;
  {
    // The lock covers only the reading; its scope ends before the message box below can wait for
    // the user.
    CSettingFileLock lock(GetAutoPrintConfigFolder());
    // Only a regular file (a pipe or a device would never end) of exactly an image's length is
    // read; anything longer is not taken in.
    if (!IsRegularFile(chosen.c_str()) ||
        ReadFileBytes(chosen.c_str(), bytes, kSettingImageSize) != ReadFileResult::ok ||
        bytes.size() != kSettingImageSize)
      bytes.clear();
  }
  // The folder is remembered even when the file turns out to be invalid; Export remembers it only
  // after a successful write.
  WriteApPath(FolderWithSeparator(chosen));
  SAPSettingImage imported;
  // The file is parsed into a separate image, so an invalid one leaves the view's settings and
  // edits as they were.
  if (!IsValidSettingImage(bytes) || !ParseSettingImage(bytes, imported)) {
    MessageBoxEx(GetHostWindow(), CString(kApInvalidSettingFile), CString(), MB_OK, 0);
    return;
  }
  // The import replaces all the tasks but the selected tab stays, and its page is loaded from the
  // new image.
  const int index = CurrentTask();
  *image_ = imported;
  ShowCommonSettings();
  WriteApTaskNo(static_cast<uint32_t>(index));
  ShowTaskPage(index);
  LayoutAll();
  Redraw();
  // The imported settings are already in the view at this point. Stopping here, or failing to
  // write below, leaves them on screen while the global image stays as it was.
  if (CheckFolderDuplicates(*image_)) return;
  SetDefaultsOfDisabledTasks(*image_);
  if (!SaveSettingFile(*image_, saveFailure)) ShowScreenMessage(kApBoxCannotWrite);
}

void CGAPSettingRoot::Export() {
  // Saves first, so the exported bytes are the settings just saved, with disabled tasks already
  // reset.
  if (!Save(true)) return;
  SSaveFileRequest request;
  request.filter = SettingFilter();
  request.flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;
  request.startFolder = ReadApPath();
  CString chosen;
  if (!SystemSaveFileDialog().Show(request, chosen) || chosen.IsEmpty()) return;
  // Only the part after the last separator is searched for a dot: "C:\a.b\jobs" gets ".vop" added,
  // "jobs.txt" stays. With no separator npos + 1 wraps to 0 and the whole text is the name.
  const std::u16string_view name = chosen.view().substr(chosen.view().find_last_of(u"/\\") + 1);
  if (name.find(u'.') == std::u16string_view::npos) chosen += u".vop";
  const std::vector<uint8_t> bytes = SerializeSettingImage(*image_);
  bool written = false;
  {
    CSettingFileLock lock(GetAutoPrintConfigFolder());
    // Through a temporary file: a failed export leaves an existing file as it was.
    CAtomicFile file;
    file.SetFailureHook(saveFailure);
    // The steps run in order and stop at the first failure, so Commit is reached only when all the
    // bytes were written.
    written = file.Begin(chosen) && file.WriteAll(bytes.data(), bytes.size()) && file.Commit();
  }
  if (!written) {
    ShowScreenMessage(kApBoxCannotWrite);
    return;
  }
  WriteApPath(FolderWithSeparator(chosen));
}

void CGAPSettingRoot::CopyTask() {
  const int index = CurrentTask();
  if (index < 0 || index >= kTaskSettingCount) return;
  // Takes in the edits still on the page, so the copy matches the screen even before a save.
  ReadTaskPage(index);
  // A copy by value inside the view, not the Windows clipboard: later edits to the task do not
  // change it, and it can be pasted several times.
  clipboard_ = image_->tasks[static_cast<size_t>(index)];
  clipboardFilled_ = true;
  if (CGPrimitive* e = Widget(kApPasteId)) e->SetState(CG_STATE_ACTIVE);
  Redraw();
}

void CGAPSettingRoot::PasteTask() {
  const int index = CurrentTask();
  if (!clipboardFilled_ || index < 0 || index >= kTaskSettingCount) return;
  SAPTaskSetting& record = image_->tasks[static_cast<size_t>(index)];
  // Name and TaskIndex belong to the place, not to the settings, so they are set aside before the
  // whole record is overwritten. Pasting task 3 onto task 7 leaves task 7 its own name and index.
  char16_t name[sizeof record.TaskName / sizeof record.TaskName[0]];
  std::copy(std::begin(record.TaskName), std::end(record.TaskName), std::begin(name));
  const int16_t taskIndex = record.TaskIndex;
  record = clipboard_;
  std::copy(std::begin(name), std::end(name), record.TaskName);
  record.TaskIndex = taskIndex;
  ShowTaskPage(index);
  LayoutAll();
  Redraw();
}

void CGAPSettingRoot::OnTabLeaving() { ReadTaskPage(CurrentTask()); }

void CGAPSettingRoot::OnTabChanged() {
  const int index = CurrentTask();
  auto* tab = CGCast<CGPrimitive>(FindById(kApFirstTabId + index));
  // Before ShowLastTask has created the holder there is nothing to move.
  if (!tab || !holder_) return;
  holder_->Detach();
  holder_->AppendTo(tab);
  holder_->SetState(CG_STATE_ACTIVE);
  // Loads the new task's record; the old one was stored in OnTabLeaving. Loading without that step
  // would lose the edits made on the old tab.
  ShowTaskPage(index);
  LayoutAll();
  Redraw();
}

// ---- The dialog

CAPSettingDialog::CAPSettingDialog(HWND parent)
    : CDialog(DLG_AP_SETTING, parent), root_(new CGAPSettingRoot(CGRootMaster::GetInstance())) {
  // The controls must exist before values can be shown in them. The task page follows later, in
  // OnInitDialog.
  root_->Build();
  root_->ShowCommonSettings();
  ApplyBaseFontSize(root_);
  SetForwarding(DLG_FORWARD_SIZE | DLG_FORWARD_WHEEL | DLG_FORWARD_TIMER);
}

CAPSettingDialog::~CAPSettingDialog() { delete root_; }

namespace {

// The stored window rectangle, when its caption strip (the rectangle less the client height
// from the bottom, at least its top line) lies on the monitor of the main window.
bool StoredPlace(HWND mainWindow, int clientHeight, RECT& place) {
  if (!GetDialogDispParamManager().GetRect(kApSettingPlaceEntry, place)) return false;
  // An empty or inverted rectangle is refused, and the caller then centres the window.
  if (place.right <= place.left || place.bottom <= place.top) return false;
  RECT strip = place;
  strip.bottom = std::max(strip.top + 1, strip.bottom - clientHeight);
  RECT mainRect{};
  if (!mainWindow || !GetWindowRect(mainWindow, &mainRect)) return false;
  const HMONITOR at = MonitorFromRect(strip, MONITOR_DEFAULTTONULL);
  // A strip off every monitor gives null and is refused, so the window cannot open where its
  // caption is out of reach, or on another monitor than the main window.
  return at && at == MonitorFromRect(mainRect, MONITOR_DEFAULTTONULL);
}

}  // namespace

bool CAPSettingDialog::OnInitDialog() {
  const SIZE size = CGFontSizeType::IsNormal() ? SIZE{820, 704} : SIZE{1640, 974};
  SetClientSize(size.cx, size.cy);
  AttachRoot(root_);
  root_->ShowLastTask();
  root_->SetEditState(root_->IsServiceRunning() ? 1 : 3);
  RECT place{};
  const HWND mainWindow = CGGetMainWindow() ? CGGetMainWindow() : GetParentWindow();
  if (StoredPlace(mainWindow, size.cy, place)) {
    // The stored rectangle brings back the size as well as the position, replacing the default
    // size set above.
    MoveWindow(GetSafeHwnd(), place.left, place.top, place.right - place.left, place.bottom - place.top, false);
  } else {
    CenterWindow();
  }
  RECT client{};
  GetWindowRect(GetSafeHwnd(), &client);
  root_->SetPosSize(0, 0, client.right - client.left, client.bottom - client.top);
  root_->LayoutAll();
  SetCaption(33081u);
  ApplyUiFont();
  return true;
}

void CAPSettingDialog::OnDestroy() {
  RECT place{};
  if (GetWindowRect(GetSafeHwnd(), &place)) GetDialogDispParamManager().SetRect(kApSettingPlaceEntry, place);
}

WPARAM DoubledWheelDelta(WPARAM wParam) {
  // The clamp stops the doubled value from wrapping: 120 gives 240, but 20000 would give 40000,
  // which as 16 bits reads as -25536, so it is held at 32767.
  const int doubled = std::clamp(2 * int(GET_WHEEL_DELTA_WPARAM(wParam)), -32768, 32767);
  // Going through uint16_t keeps a negative delta from spreading its sign into the higher bits:
  // -240 becomes FF10 in the high word. The key state goes back into the low word.
  return (WPARAM(uint16_t(int16_t(doubled))) << 16) | WPARAM(uint16_t(GET_KEYSTATE_WPARAM(wParam)));
}

bool CAPSettingDialog::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (message == WM_MOUSEWHEEL) {
    // The settings scroll twice as far a notch.
    return CGForwardToRoot(root_, GetSafeHwnd(), message, DoubledWheelDelta(wParam), lParam, result);
  }
  // Other messages are left to the normal handling by answering false.
  if (message != WM_GETMINMAXINFO || !lParam) return false;
  auto* limits = reinterpret_cast<MINMAXINFO*>(lParam);
  const bool normal = CGFontSizeType::IsNormal();
  // Limits for dragging the window's edge, per font size mode. The opening sizes, 820 x 704 and
  // 1640 x 974, lie inside them.
  limits->ptMinTrackSize = normal ? POINT{750, 400} : POINT{1500, 950};
  limits->ptMaxTrackSize = normal ? POINT{1000, 1020} : POINT{1800, 1080};
  *result = 0;
  return true;
}

void CAPSettingDialog::OnCancel() {
  // Must come before the question, or text still in an open editor would not count as a change.
  root_->CommitInPlaceControls();
  if (root_->ConfirmDiscard()) EndDialog(IDCANCEL);
}

}  // namespace ost

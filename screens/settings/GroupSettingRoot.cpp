/*
 * Builds and drives the group setting screen: tab pages, one per group, above a row of buttons,
 * with a single editor of name field and sheet that moves to the page shown. The data lives in the
 * edits: a page change stores the group being left and loads the one arriving, and OK stores the
 * group still on screen. BuildScreen has to run and the edits have to be set before ShowGroup has
 * any effect. Controls report through static handlers that find their root in a RootData. The
 * chooser, the scale function and the name mode are file-wide, since SelectChannel is called
 * without a root.
 */
#include "screens/settings/GroupSettingRoot.h"

#include <algorithm>
#include <cmath>

#include "foundation/lang/LangStrings.h"
#include "model/data/ChannelSettings.h"
#include "platform/WideFormat.h"
#include "resources/ResourceIds.h"
#include "ui/framework/FontSizeType.h"
#include "ui/framework/PageController.h"
#include "ui/framework/UiFonts.h"
#include "ui/skin/Buttons.h"
#include "ui/skin/Containers.h"
#include "ui/skin/Entries.h"
#include "ui/skin/Labels.h"

namespace ost {

namespace {

constexpr COLORREF kFrameColor = 0x025E5E5E;
constexpr COLORREF kEditorColor = 0x02C0C0C0;
// Runs parallel to kButtonTexts: entry i of both describes one button, and the order is that of
// the buttons in the row.
constexpr int kButtonIds[5] = {kGroupOkId, kGroupCancelId, kGroupScaleCalcId, kGroupCopyId, kGroupPasteId};
constexpr unsigned kButtonTexts[5] = {2802, 2803, 2806, 2804, 2805};

CGGroupSettingRoot::ChannelChooser g_chooser = nullptr;
CGGroupSettingRoot::ScaleCalcFunction g_scaleCalc = nullptr;
// The channel name mode of the screen (one screen is open at a time).
int g_nameMode = 0;

// What an event handler is given. `what` is the button id for OnButton; for OnPageEvent it is 0
// before the page changes and 1 after; OnNameEvent does not read it.
struct RootData {
  CGGroupSettingRoot* root;
  int what;
};

int Factor() { return CGFontSizeType::IsNormal() ? 1 : 2; }

CString NameLabelText() { return LoadLangString(2801) + CString(u" :"); }

CString DoubledHint(const CString& text) { return text + CString(u"\n") + text; }

}  // namespace

CGGroupSettingRoot::CGGroupSettingRoot(CGCore* parent)
    : CGMLLangRoot(parent, 0, SIZE{920, 680}, nullptr, CG_STATE_ACTIVE),
      copyBuffer_(kGroupSettingPlaces),
      scaleCalc_(std::make_unique<CScaleCalculation>()) {}

// The calculation's destructor blocks until the progress window has let go of it; it goes first
// so that the window never reads a root being torn down.
CGGroupSettingRoot::~CGGroupSettingRoot() { scaleCalc_.reset(); }

void CGGroupSettingRoot::SetChannelChooser(ChannelChooser chooser) { g_chooser = chooser; }
void CGGroupSettingRoot::SetScaleCalcFunction(ScaleCalcFunction function) { g_scaleCalc = function; }

void CGGroupSettingRoot::SetEndFunction(EndFunction end, void* context) {
  end_ = end;
  endContext_ = context;
}

// Without an end function nothing happens, so a root that no dialog holds closes nothing.
void CGGroupSettingRoot::End(int result) {
  if (end_) end_(endContext_, result);
}

// Looked up by id at each call, and null until BuildGroupEditor has made the editor; callers
// therefore test the result.
CGZRDisplaySetting* CGGroupSettingRoot::Sheet() const {
  return CGCast<CGZRDisplaySetting>(const_cast<CGGroupSettingRoot*>(this)->FindById(kGroupEditorSheetId));
}

CGPrimitive* CGGroupSettingRoot::NameField() const {
  return CGCast<CGPrimitive>(const_cast<CGGroupSettingRoot*>(this)->FindById(kGroupNameFieldId));
}

CGPrimitive* CGGroupSettingRoot::Editor() const {
  return CGCast<CGPrimitive>(const_cast<CGGroupSettingRoot*>(this)->FindById(kGroupEditorId));
}

void CGGroupSettingRoot::BuildScreen() {
  // An existing frame means the screen is built, and a second call changes nothing.
  if (frame_) return;
  fontSize_ = CGFontSizeType::GetFontSize(CZrLocalizationData::GetUiFontClass());
  // These three hooks are set on the sheet class, not on one sheet, so they are static functions
  // without a root.
  CGDisplaySetting::SetChannelPickerHook(&CGGroupSettingRoot::SelectChannel);
  CGDisplaySetting::SetDefaultScaleMinHook(&CGGroupSettingRoot::GetChannelLowerDefault);
  CGDisplaySetting::SetDefaultScaleMaxHook(&CGGroupSettingRoot::GetChannelUpperDefault);
  // Texts are registered by element id, so this can come before the controls are made.
  RegisterTexts();
  frame_ = new CGSkGroup(this, 0, CG_STATE_ACTIVE, 0, 0, 920, 680, 0, 1, kFrameColor);
  auto* row = new CGSkRowColumn(frame_, 0, CG_STATE_ACTIVE, 0, 650, 920, 30, 0, 1, kFrameColor,
                                CG_LAYOUT_LEFT_TO_RIGHT, 0);
  row->SetMargins(70, 70, 5, 70, 5);
  buttonRow_ = row;
  for (int i = 0; i < 5; ++i) {
    // Paste alone starts without the active state, as nothing has been copied yet; OnCopy
    // activates it.
    auto* b = new CGSkPushButton(row, kButtonIds[i], kButtonIds[i] == kGroupPasteId ? CG_STATE_VISIBLE : CG_STATE_ACTIVE,
                                 0, 0, 100, 20, fontSize_, kButtonTexts[i]);
    const RootData data{this, kButtonIds[i]};
    b->AddEventHandler(CG_EVENT_CLICKED, &CGGroupSettingRoot::OnButton, sizeof(data), &data);
  }
  auto* pages = new CGSkPageFastController(frame_, 0, CG_STATE_ACTIVE, 0, 0, 920, 650, 25, 0, CG_INHERIT_COLOR, 0);
  pages->CreateScrollButtons(0);
  pages_ = pages;
  for (int g = 0; g < kGroupSettingGroups; ++g) {
    // Tabs count from 1 with at least two digits: group 0 reads 01 and group 199 reads 200.
    auto* page = new CGSkTabPage(pages, 0, CG_STATE_ACTIVE, 25, fontSize_, CString(FormatWide(u"%02d", g + 1).c_str()));
    CString hint;
    FormatLangString(&hint, IDS_DEFAULT_GROUP_NAME, g + 1);
    page->SetHintText(DoubledHint(hint));
  }
  // Both page handlers ask the controller for its current index. They count on the first event
  // coming while the old page is still current and on the second coming when the new one is.
  const RootData changing{this, 0};
  pages->AddEventHandler(CG_EVENT_BEFORE_COMMIT, &CGGroupSettingRoot::OnPageEvent, sizeof(changing), &changing);
  const RootData changed{this, 1};
  pages->AddEventHandler(CG_EVENT_VALUE_CHANGED, &CGGroupSettingRoot::OnPageEvent, sizeof(changed), &changed);
}

void CGGroupSettingRoot::BuildGroupEditor(int group) {
  CGTabPage* page = pages_ ? pages_->GetPage(group) : nullptr;
  if (!page) return;
  // One editor serves all pages: after the first call it is only moved under the requested page,
  // keeping its contents until the caller loads others.
  if (CGPrimitive* editor = Editor()) {
    if (editor->GetParent() != page) editor->SetParent(page);
    editor->SetState(CG_STATE_ACTIVE);
    return;
  }
  auto* editor = new CGSkRowColumn(page, kGroupEditorId, CG_STATE_ACTIVE, 0, 0, 0, 0, 0, 1, kEditorColor,
                                   CG_LAYOUT_TOP_TO_BOTTOM, CG_LAYOUT_STRETCH_LAST);
  editor->SetMargins(0, 5, 5, 5, 5);
  auto* nameRow = new CGSkGroup(editor, 0, CG_STATE_ACTIVE, 0, 0, 0, 30, 0, 1, kEditorColor);
  new CGSkLabel(nameRow, kGroupNameLabelId, CG_STATE_ACTIVE, 5, 5, 80, 20, 0, CG_INHERIT_COLOR, CG_ALIGN_LEFT,
                0x02000000, fontSize_, 0, NameLabelText().c_str());
  const CGTextEditStyle style{1, 0x02000000, 0x02FFFFFF, CG_ALIGN_LEFT, fontSize_};
  auto* field = new CGSkText(nameRow, kGroupNameFieldId, CG_STATE_ACTIVE, 80, 5, 180, 20, style, u"",
                             kGroupSettingNameLength);
  const RootData data{this, 0};
  field->AddEventHandler(CG_EVENT_VALUE_CHANGED, &CGGroupSettingRoot::OnNameEvent, sizeof(data), &data);
  SDisplaySettingVisibility visibility;
  visibility.shown[3] = false;  // no meter column
  auto* sheet = new CGZRDisplaySetting(editor, kGroupEditorSheetId, CG_STATE_ACTIVE, 0, 0, 0, 0, &visibility, true,
                                       fontSize_);
  sheet->Setup();
  // The controls made above have not been through a language or font pass yet, so both run once
  // here.
  ApplyLanguage();
  ApplyFontSize();
}

// The copy buffer and its count are left alone; only the button is reset, and OnCopy overwrites
// both before activating it again.
void CGGroupSettingRoot::BeginOpening() {
  if (auto* paste = CGCast<CGPrimitive>(FindById(kGroupPasteId))) paste->SetState(CG_STATE_VISIBLE);
}

void CGGroupSettingRoot::ShowGroup(int group) {
  if (!pages_ || !edits_ || group < 0 || group >= kGroupSettingGroups) return;
  pages_->SetValue(group);
  BuildGroupEditor(group);
  // The sheet can be looked up only now, because on the first showing BuildGroupEditor has just
  // created it.
  CGZRDisplaySetting* sheet = Sheet();
  if (sheet) sheet->SetChannelTable(edits_->channelCount, edits_->channels.data(), edits_->selectable.data());
  if (CGPrimitive* field = NameField()) field->SetEditText(edits_->names[group]);
  if (sheet) sheet->SetSelection(edits_->selections[group].first, edits_->selections[group].second);
  LoadRows(group);
  // Every tab gets its hint again, since a reused root still carries the group names of the
  // previous opening.
  for (int g = 0; g < kGroupSettingGroups; ++g) SetPageHint(g, edits_->names[g]);
  LayoutAll();
}

void CGGroupSettingRoot::SetPageHint(int group, const CString& name) {
  if (CGTabPage* page = pages_ ? pages_->GetPage(group) : nullptr) page->SetHintText(DoubledHint(name));
}

void CGGroupSettingRoot::LoadRows(int group) {
  CGZRDisplaySetting* sheet = Sheet();
  const SChannelDispParam* places = edits_ ? edits_->Places(group) : nullptr;
  if (!sheet || !places) return;
  // The conversion works on a copy so that the edits keep the groups' coding: a mode of 2 becomes
  // 0 in `rows` and stays 2 in the edits.
  std::vector<SChannelDispParam> rows(places, places + kGroupSettingPlaces);
  ModesToSheet(rows.data(), kGroupSettingPlaces);
  // SelectChannel reads the mode from here to label the channels it offers.
  g_nameMode = nameMode_;
  sheet->SetRows(kGroupSettingPlaces, rows.data());
  sheet->SetChannelNameMode(nameMode_);
  // The redraw is left out while there is no back DC to draw on.
  if (CGGetRoot(this) && GetBackDC()) sheet->Redraw();
}

// The rows go straight into the edits and are converted in place. Between the two calls the
// records hold the sheet's modes, so nothing may read them there.
void CGGroupSettingRoot::StoreRows(int group) {
  CGZRDisplaySetting* sheet = Sheet();
  SChannelDispParam* places = edits_ ? edits_->Places(group) : nullptr;
  if (!sheet || !places) return;
  sheet->GetRows(kGroupSettingPlaces, places);
  ModesFromSheet(places, kGroupSettingPlaces);
}

// The current index still names the page being left. Its name, row selection and rows go into the
// edits, because the shared editor is about to show another group.
void CGGroupSettingRoot::OnPageChanging() {
  if (!pages_ || !edits_) return;
  const int g = pages_->GetCurrentIndex();
  if (g < 0 || g >= kGroupSettingGroups) return;
  if (CGPrimitive* field = NameField()) field->GetEditText(&edits_->names[g]);
  if (CGZRDisplaySetting* sheet = Sheet()) {
    sheet->GetSelection(&edits_->selections[g].first, &edits_->selections[g].second);
  }
  StoreRows(g);
}

void CGGroupSettingRoot::OnPageChanged() {
  if (!pages_ || !edits_) return;
  const int g = pages_->GetCurrentIndex();
  if (g < 0 || g >= kGroupSettingGroups) return;
  if (CGPrimitive* field = NameField()) field->SetEditText(edits_->names[g]);
  SetPageHint(g, edits_->names[g]);
  if (CGZRDisplaySetting* sheet = Sheet()) sheet->SetSelection(edits_->selections[g].first, edits_->selections[g].second);
  LoadRows(g);
  // The editor moves only after the new group's name, selection and rows are in it; then just the
  // arriving page is laid out.
  BuildGroupEditor(g);
  if (CGTabPage* page = pages_->GetPage(g)) page->LayoutAll();
}

void CGGroupSettingRoot::OnGroupNameChanged() {
  CGPrimitive* field = NameField();
  if (!field) return;
  CString text;
  field->GetEditText(&text);
  // The page is found by walking up from the field, because the editor may hang under any of the
  // tabs. Only the hint changes here; the edits take the name at the next page change or at OK.
  for (CGCore* n = field->GetParent(); n; n = n->GetParent()) {
    if (auto* page = CGCast<CGTabPage>(n)) {
      page->SetHintText(DoubledHint(text));
      return;
    }
  }
}

void CGGroupSettingRoot::OnOK() {
  if (pages_ && edits_) {
    const int g = pages_->GetCurrentIndex();
    if (g >= 0 && g < kGroupSettingGroups) {
      // The selected group is recorded here and not at page changes, so paging through the groups
      // and then cancelling does not alter it.
      selectedGroup_ = g;
      if (CGPrimitive* field = NameField()) field->GetEditText(&edits_->names[g]);
      StoreRows(g);
    }
  }
  // The end is reported even when there were no pages or edits to store.
  End(kEndOk);
}

void CGGroupSettingRoot::OnCancel() { End(kEndCancel); }

void CGGroupSettingRoot::OnCopy() {
  CGZRDisplaySetting* sheet = Sheet();
  if (!sheet) return;
  // The count says how many of the buffer's 50 records are filled, and OnPaste passes on no more
  // than that. The modes need no conversion, as the rows go from sheet to sheet.
  copyCount_ = sheet->CopyRows(kGroupSettingPlaces, copyBuffer_.data());
  if (auto* paste = CGCast<CGPrimitive>(FindById(kGroupPasteId))) {
    paste->SetState(CG_STATE_ACTIVE);
    if (GetBackDC()) paste->Redraw();
  }
}

void CGGroupSettingRoot::OnPaste() {
  CGZRDisplaySetting* sheet = Sheet();
  // Paste becomes active after any copy, even one that returned no rows, so the count is tested
  // here.
  if (!sheet || copyCount_ < 1) return;
  sheet->PasteRows(copyCount_, copyBuffer_.data());
}

void CGGroupSettingRoot::OnButton(CGPrimitive* element, int code, void* data) {
  const auto* d = static_cast<const RootData*>(data);
  switch (d->what) {
    case kGroupOkId: d->root->OnOK(); break;
    case kGroupCancelId: d->root->OnCancel(); break;
    case kGroupCopyId: d->root->OnCopy(); break;
    case kGroupPasteId: d->root->OnPaste(); break;
    case kGroupScaleCalcId:
      // Without an installed function the button does nothing.
      if (g_scaleCalc) g_scaleCalc(d->root);
      break;
    default: break;
  }
}

void CGGroupSettingRoot::OnPageEvent(CGPrimitive* element, int code, void* data) {
  const auto* d = static_cast<const RootData*>(data);
  if (d->what == 0) {
    d->root->OnPageChanging();
  } else {
    d->root->OnPageChanged();
  }
}

void CGGroupSettingRoot::OnNameEvent(CGPrimitive* element, int code, void* data) {
  static_cast<const RootData*>(data)->root->OnGroupNameChanged();
}

// Offers the channels that may be placed and returns the choice, or `current` when the choice is
// cancelled or no chooser is installed. The two lists stay parallel, and `indices` carries the
// channels' own indexes, not list positions: if channel 1 of 0, 1 and 2 has no data and is not
// selectable, the list holds 0 and 2.
int CGGroupSettingRoot::SelectChannel(int count, CGKtDefaultChSetting* const* table, int current) {
  std::vector<int> indices;
  std::vector<CString> labels;
  // A null table ends the loop at once and leaves both lists empty.
  for (int i = 0; table && i < count; ++i) {
    const CGKtDefaultChSetting* c = table[i];
    if (!c || !(!c->HasNoData() || c->IsSelectable())) continue;
    indices.push_back(c->GetIndexInManager());
    CString label;
    c->GetLabel(g_nameMode, &label);
    labels.push_back(label);
  }
  if (!g_chooser) return current;
  bool confirmed = false;
  const int chosen = g_chooser(g_nameMode, indices, labels, current, &confirmed);
  return confirmed ? chosen : current;
}

// A logarithmic channel keeps its limits as exponents, so they are raised to powers of ten: a low
// exponent of -2 gives 0.01. Other channels give their span as it is, and a null channel gives
// -10.
double CGGroupSettingRoot::GetChannelLowerDefault(const CGKtDefaultChSetting* channel) {
  if (!channel) return -10;
  if (CGIsKindOf(channel, &CGKtDefaultLogChSetting::kClassDesc)) return std::pow(10.0, channel->GetLogExponentLow());
  return channel->GetSpanLow();
}

// The counterpart of the lower default: an exponent of 3 gives 1000. With a null channel the two
// defaults make a scale from -10 to 10.
double CGGroupSettingRoot::GetChannelUpperDefault(const CGKtDefaultChSetting* channel) {
  if (!channel) return 10;
  if (CGIsKindOf(channel, &CGKtDefaultLogChSetting::kClassDesc)) return std::pow(10.0, channel->GetLogExponentHigh());
  return channel->GetSpanHigh();
}

void CGGroupSettingRoot::Draw(CDC* dc) {
  if (!dc) return;
  RECT r;
  GetRectInRoot(&r);
  dc->FillSolidRect(r, kFrameColor);
}

void CGGroupSettingRoot::Layout() {
  CGMLLangRoot::Layout();
  if (!frame_) return;
  // Control sizes are multiplied by this factor, but the outer sizes are fixed pairs: the frame
  // goes from 920 x 680 to 1770 x 930, which is not double.
  const int k = Factor();
  frame_->SetPosSize(0, 0, k == 1 ? 920 : 1770, k == 1 ? 680 : 930);
  if (auto* row = CGCast<CGRowColumn>(buttonRow_)) {
    // The row starts where the pages end and fills the rest of the frame: 650 + 30 = 680 in normal
    // size, 870 + 60 = 930 in the large one. Change these heights together with those of the
    // pages.
    row->SetPosSize(0, k == 1 ? 650 : 870, k == 1 ? 920 : 1770, 30 * k);
    // The top and bottom margins stay 5 in both modes.
    row->SetMargins(70 * k, 70 * k, 5, 70 * k, 5);
    for (int id : kButtonIds) {
      if (auto* b = CGCast<CGPrimitive>(row->FindChildById(id))) b->SetSize(100 * k, 20 * k);
    }
  }
  pages_->SetPosSize(0, 0, k == 1 ? 920 : 1770, k == 1 ? 650 : 870);
  // The width is set on each tab and on the controller as well; both have to use the same value.
  for (int g = 0; g < kGroupSettingGroups; ++g) {
    if (CGTabPage* page = pages_->GetPage(g)) page->SetTabWidth(25 * k);
  }
  pages_->SetFixedTabWidth(25 * k);
  // Label and name field are missing until a group has been shown first; the layout then leaves
  // them out.
  if (auto* label = CGCast<CGPrimitive>(FindById(kGroupNameLabelId))) {
    label->SetPosSize(5 * k, 5 * k, 80 * k, 20 * k);
    if (auto* nameRow = CGCast<CGPrimitive>(label->GetParent())) nameRow->SetHeight(30 * k);
  }
  if (CGPrimitive* field = NameField()) field->SetPosSize(80 * k, 5 * k, 180 * k, 20 * k);
}

// Only a language switch is handled; it renews the texts and fonts of the built screen, so the
// controls need not be made again.
void CGGroupSettingRoot::OnNotify(int code, void* data) {
  if (code != kLanguageSwitchedNotification) return;
  ApplyLanguage();
  ApplyFontSize();
  if (GetBackDC()) Redraw();
}

// Ties element ids to string ids, which ApplyLanguage later puts on the controls. Elements may
// share a string: 2831, 2835, 2839 and 2843 all show 2607. The hint table is turned round, with
// one string listed for many elements.
void CGGroupSettingRoot::RegisterTexts() {
  const struct {
    int element;
    int string;
  } texts[] = {{2822, 3201}, {2845, 3208}, {2848, 2840}, {2817, 2807}, {2818, 3204}, {2819, 2809}, {2820, 2810},
               {2821, 2808}, {2823, 2838}, {2824, 2605}, {2825, 2606}, {2826, 2839}, {2827, 2605}, {2828, 2606},
               {2831, 2607}, {2835, 2607}, {2839, 2607}, {2843, 2607}, {2832, 2840}, {2836, 2840}, {2840, 2840},
               {2844, 2840}, {2847, 2607}, {2852, 2802}, {2853, 2803}, {2856, 2806}, {2854, 2804}, {2855, 2805}};
  for (const auto& t : texts) RegisterText(t.element, t.string, CG_TEXT_KIND_TEXT);
  const struct {
    int string;
    std::vector<int> elements;
  } hints[] = {{3545, {2888}},
               {3547, {2858}},
               {3549, {2859, 2869, 2870, 2874, 2875, 2877, 2878, 2880, 2881, 2883, 2884, 2887}},
               {3550, {2860}},
               {3566, {2861}},
               {3548, {2862, 2863, 2865, 2871, 2872, 2886}},
               {3568, {2864}},
               {3546, {2866}},
               {3567, {2873, 2876, 2879, 2882, 2885}}};
  for (const auto& h : hints) {
    for (int e : h.elements) RegisterText(e, h.string, CG_TEXT_KIND_HINT);
  }
  // The sheet has no string of its own, hence the 0; it is registered for a refresh instead of a
  // text.
  RegisterText(kGroupEditorSheetId, 0, CG_TEXT_KIND_REFRESH);
  CGDisplaySetting::SetControlIds(kGroupSettingControlIds);
}

void CGGroupSettingRoot::ApplyLanguage() {
  ApplyOwnTexts();
  // This text is put together from a string and a colon, so the table of plain strings cannot
  // supply it and it is set separately.
  if (auto* label = CGCast<CGPrimitive>(FindById(kGroupNameLabelId))) label->SetText(NameLabelText());
}

void CGGroupSettingRoot::ApplyFontSize() { ApplyUiFontToTree(this); }

}  // namespace ost

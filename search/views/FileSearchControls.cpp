// The Search Open view's element tree: the condition area with its rows, the result pages with
// the two lists, the bottom bar, the handlers that tie the controls to the form, and the back
// buffer that is made once and kept while the dialog is resized.
#include <algorithm>

#include "foundation/lang/LangStrings.h"
#include "platform/FileDialog.h"
#include "resources/ResourceIds.h"
#include "search/views/FileSearchLayout.h"
#include "search/views/FileSearchLists.h"
#include "search/views/FileSearchRoot.h"
#include "search/views/OpenFromView.h"
#include "ui/dialog/Dialog.h"
#include "ui/framework/FontSizeType.h"
#include "ui/framework/FrameworkText.h"
#include "ui/framework/UiFonts.h"
#include "ui/sheet/Sheet.h"
#include "ui/skin/Buttons.h"
#include "ui/skin/Containers.h"
#include "ui/skin/Entries.h"
#include "ui/skin/Labels.h"
#include "ui/skin/ToggleButtons.h"

namespace ost {
namespace {

// Builds the element tree of the search dialog and keeps three things in step: the controls, form_
// and the enabled states. Build makes the elements mostly without sizes, and Layout gives them
// their rectangles later, finding them by id or by their order among siblings. A user's edit
// arrives through OnChanged, goes to OnControlChanged, which corrects the control where needed,
// and is then copied into form_ by ReadFormFromControls. WriteFormToControls goes the other way
// and holds writingForm_ set meanwhile, so that the events it raises do not flow back. The first
// paint makes the back buffer, and later resizes only lay out and repaint.
constexpr COLORREF kGroupBack = 0x025E5E5E;
constexpr COLORREF kLabelColor = 0x02C0C0C0;
constexpr COLORREF kFieldText = 0x02FFFFFF;
constexpr COLORREF kFieldFill = 0x025E5E5E;

// The ids of the controls and groups the view makes beyond those the search run names.
enum : int {
  // GetControl and the layout's rectangles both look elements up by id, so a new id must differ
  // from these and from the ones taken from the headers, such as kIdSearchButton. An id of 0 means
  // "unnamed": such an element is placed by its position among its siblings.
  kIdRootGroup = 1025,
  kIdResultArea = 1027,
  kIdBottomBar = 1028,
  kIdFolderRow = 1029,
  kIdSigninRow = 1030,
  kIdPages = 1031,
  kIdBrowse = 1032,
  kIdRecursive = 1034,
  kIdTimeUse = 1035,
  kIdStartDate = 1036,
  kIdStartHour = 1037,
  kIdStartColon = 1038,
  kIdStartMinute = 1039,
  kIdEndDate = 1040,
  kIdEndHour = 1041,
  kIdEndColon = 1042,
  kIdEndMinute = 1043,
  kIdExcludeBoundary = 1044,
  kIdChannelUse = 1045,
  kIdChannelMode = 1046,
  kIdChannelText = 1047,
  kIdBatchUse = 1048,
  kIdBatchNumber = 1049,
  kIdLotNumber = 1050,
  kIdBatchCommentUse = 1051,
  kIdBatchComment = 1052,
  kIdBatchTextUse = 1053,
  kIdBatchTitle = 1054,
  kIdBatchDescription = 1055,
  kIdMessageUse = 1056,
  kIdMessageText = 1057,
  kIdSigninUse = 1058,
  kIdSigninChoice = 1059,
  kIdCancelButton = 1062,
  kIdIntegratedToggle = 1063,
  kIdDualToggle = 1064,
  kIdFileViewPage = 1065,
  kIdLinkViewPage = 1066,
  kIdSubFolderRow = 1091,
  kIdTimeRow = 1092,
  kIdDateDash = 1093,
  kIdLotHint = 1094,
  kIdBatchTextHint = 1095,
};

// The condition toggles; each enables the controls SearchDependentControls names.
constexpr int kConditionToggles[] = {kIdTimeUse,      kIdChannelUse, kIdBatchUse, kIdBatchCommentUse,
                                     kIdBatchTextUse, kIdMessageUse, kIdSigninUse};

// Rows without an id: their y in Normal lengths and their height.
struct SUnnamedRow {
  int y, height;
};
// Used in the order in which BuildConditionArea makes its rows without an id: channel, message,
// batch, batch text. Adding, removing or reordering such a row needs the same change here. With
// large fonts the values are doubled, so the batch row {125, 50} runs from 250 to 350 below the
// area's top.
constexpr SUnnamedRow kUnnamedRows[] = {{75, 25}, {100, 25}, {125, 50}, {175, 25}};

// Gives null when the element's root is not this view; the event handlers below then do nothing.
CGFileSearchRoot* ViewOf(CGPrimitive* element) { return CGCast<CGFileSearchRoot>(CGGetRoot(element)); }

CString Colon(unsigned id) { return LoadLangString(id) + u":"; }

// A disabled control keeps the visible state, so it is still shown. This differs from state 0,
// which the link toggles get on the file page.
void SetEnabled(CGPrimitive* element, bool enabled) {
  if (element) element->SetState(enabled ? CG_STATE_ACTIVE : CG_STATE_VISIBLE);
}

// A missing control, or one that is not a toggle, counts as off. The const_cast is there for the
// cast helper; nothing is changed through it.
bool IsOn(const CGPrimitive* element) {
  const auto* toggle = CGCast<CGTogIconButton>(const_cast<CGPrimitive*>(element));
  return toggle && toggle->IsOn();
}

void SetOn(CGPrimitive* element, int on) {
  if (auto* toggle = CGCast<CGTogIconButton>(element)) toggle->SetOn(on ? 1 : 0);
}

// The fallback is returned both for a missing element and for one that reports it has no value, so
// callers can pass the present value to keep it.
int IntOf(const CGPrimitive* element, int fallback) {
  int value = fallback;
  if (element && element->GetValue(&value) == CG_VALUE_NONE) return fallback;
  return value;
}

CString TextOf(const CGPrimitive* element) {
  CString text;
  if (element) element->GetEditText(&text);
  return text;
}

// Shared by the controls whose value feeds the form; the view tells them apart by id, so a control
// made with id 0 could not be recognised there.
void OnChanged(CGPrimitive* element, int, void*) {
  if (CGFileSearchRoot* view = ViewOf(element)) view->OnControlChanged(element->GetId());
}

void OnClicked(CGPrimitive* element, int, void*) {
  CGFileSearchRoot* view = ViewOf(element);
  if (!view) return;
  switch (element->GetId()) {
    case kIdBrowse: view->OnBrowseFolder(); break;
    case kIdSearchButton: view->StartSearch(); break;
    case kIdOpenButton: view->OpenFirstSelected(); break;
    case kIdCancelButton: CDialog::EndHostDialog(view, IDCANCEL); break;
    default: break;
  }
}

void OnPagesChanged(CGPrimitive* element, int, void*) {
  if (CGFileSearchRoot* view = ViewOf(element)) view->OnPageChanged();
}

}  // namespace

CGPrimitive* CGFileSearchRoot::GetControl(int id) const {
  // Null when no element has the id or it is not a CGPrimitive. Callers test the result, because
  // handlers and layout may ask for a control that was not made.
  return CGCast<CGPrimitive>(const_cast<CGFileSearchRoot*>(this)->FindById(id));
}

CGFileSearchListSheet* CGFileSearchRoot::GetListSheet(int listType) const {
  return FindFileSearchList(const_cast<CGFileSearchRoot&>(*this), listType);
}

void CGFileSearchRoot::Build() {
  if (built_) return;
  // Set before the tree is made, because WriteFormToControls below returns at once while built_ is
  // false and the controls would then not show the form.
  built_ = true;
  auto* root = new CGSkGroup(this, kIdRootGroup, CG_STATE_ACTIVE, 0, 0, 0, 0, 0, 1, kGroupBack);
  BuildConditionArea(root);
  BuildResultPages(root);
  BuildBottomBar(root);
  WriteFormToControls();
  // Must follow WriteFormToControls: the enabled states are worked out from the toggles' on/off
  // values, not from form_.
  UpdateConditionStates();
  ApplyUiFontToTree(this);
}

// The order in which elements are made here matters to Layout. Unnamed rows take their places from
// kUnnamedRows in turn, and an unnamed label is placed according to the sibling made just before
// it. The zero sizes are placeholders until Layout runs.
void CGFileSearchRoot::BuildConditionArea(CGPrimitive* root) {
  const int font = CGGetBaseFontSize();
  const CGTextEditStyle field{1, kFieldText, kFieldFill, CG_ALIGN_LEFT, font};
  const CGTextEditStyle number{1, kFieldText, kFieldFill, CG_ALIGN_RIGHT, font};
  const auto row = [&](CGPrimitive* parent, int id) {
    return new CGSkGroup(parent, id, CG_STATE_ACTIVE, 0, 0, 0, 0, 0, 1, kGroupBack);
  };
  const auto label = [&](CGPrimitive* parent, int id, const CString& text, int alignment) {
    return new CGSkLabel(parent, id, CG_STATE_ACTIVE, 0, 0, 0, 0, 0, CG_INHERIT_COLOR, alignment, kLabelColor, font, 0,
                         text.c_str());
  };
  const auto toggle = [&](CGPrimitive* parent, int id, const CString& caption) {
    auto* t = new CGSkTogIconButton(parent, id, CG_STATE_ACTIVE, 0, 0, 0, 0, 0, kLabelColor, font, caption.c_str(), 0,
                                    0, 0, 0, 0);
    t->AddEventHandler(CG_EVENT_VALUE_CHANGED, &OnChanged);
    return t;
  };
  const auto text = [&](CGPrimitive* parent, int id, int maxLength) {
    auto* t = new CGSkText(parent, id, CG_STATE_ACTIVE, 0, 0, 0, 0, field, u"", maxLength);
    t->AddEventHandler(CG_EVENT_VALUE_CHANGED, &OnChanged);
    return t;
  };
  const auto integer = [&](CGPrimitive* parent, int id, int maximum) {
    auto* t = new CGSkIntValue(parent, id, CG_STATE_ACTIVE, 0, 0, 0, 0, number, 2, 0, maximum, 0);
    t->AddEventHandler(CG_EVENT_VALUE_CHANGED, &OnChanged);
    return t;
  };
  const auto calendar = [&](CGPrimitive* parent, int id) {
    auto* c = new CGSkCalendar(parent, id, CG_STATE_ACTIVE, 0, 0, 120, 20, 1, 16, font);
    c->AddEventHandler(CG_EVENT_VALUE_CHANGED, &OnChanged);
    return c;
  };
  const auto button = [&](CGPrimitive* parent, int id, const CString& caption) {
    auto* b = new CGSkPushButton(parent, id, CG_STATE_ACTIVE, 0, 0, 0, 0, font, caption.c_str());
    b->AddEventHandler(CG_EVENT_CLICKED, &OnClicked);
    return b;
  };
  // The length passed allows 20 for each choice and 20 more: 3 choices give 80 and 6 give 140. The
  // count must equal the number of entries in ids.
  const auto combo = [&](CGPrimitive* parent, int id, int count, const unsigned* ids) {
    auto* c = new CGSkComboBox(parent, id, CG_STATE_ACTIVE, 0, 0, 0, 0, 20 * (count + 1), kFieldText, kFieldFill,
                               CG_ALIGN_LEFT, font, count, ids, nullptr);
    c->AddEventHandler(CG_EVENT_VALUE_CHANGED, &OnChanged);
    return c;
  };

  auto* area = row(root, kIdConditionArea);

  CGPrimitive* folder = row(area, kIdFolderRow);
  // An unnamed label that is its row's first child is what Layout takes for the row's caption, so
  // it has to be made before the other controls of the row.
  label(folder, 0, Colon(IDS_SIGNIN_FOLDER), CG_ALIGN_LEFT);
  auto* path = new CGSkFilePathText(folder, kIdFolderField, CG_STATE_ACTIVE, 0, 0, 0, 0, field, u"", 256);
  path->AddEventHandler(CG_EVENT_VALUE_CHANGED, &OnChanged);
  button(folder, kIdBrowse, u"...");

  toggle(row(area, kIdSubFolderRow), kIdRecursive, LoadLangString(IDS_SOV_INCLUDE_SUB_FOLDER));

  CGPrimitive* time = row(area, kIdTimeRow);
  label(time, 0, Colon(IDS_SOV_SEARCH_CONDITION), CG_ALIGN_LEFT);
  toggle(time, kIdTimeUse, Colon(IDS_SOV_DATE_TIME));
  calendar(time, kIdStartDate);
  integer(time, kIdStartHour, 23);
  label(time, kIdStartColon, u":", CG_ALIGN_CENTER);
  integer(time, kIdStartMinute, 59);
  label(time, kIdDateDash, u"-", CG_ALIGN_CENTER);
  calendar(time, kIdEndDate);
  integer(time, kIdEndHour, 23);
  label(time, kIdEndColon, u":", CG_ALIGN_CENTER);
  integer(time, kIdEndMinute, 59);
  auto* exclude =
      new CGSkParenthesesTogIconButton(time, kIdExcludeBoundary, CG_STATE_ACTIVE, 0, 0, 0, 0, 0, kLabelColor, font,
                                       LoadLangString(IDS_SOV_EXCLUDE_TIME).c_str(), 0, 0, 0, 0, 0);
  exclude->AddEventHandler(CG_EVENT_VALUE_CHANGED, &OnChanged);

  CGPrimitive* channel = row(area, 0);
  toggle(channel, kIdChannelUse, CString());
  // The index of a choice is what form_.chMode holds, and it follows the order of
  // SFSChannelCond::textChoice (0 name, 1 tag, 2 comment). Reordering the list changes which text
  // is meant by a stored index.
  static const unsigned kChannelChoices[] = {IDS_NKT_OPEDETAIL_CHNO, IDS_LIST_TAG_NO, IDS_LIST_TAG_COMMENT};
  combo(channel, kIdChannelMode, 3, kChannelChoices);
  text(channel, kIdChannelText, 64);

  CGPrimitive* message = row(area, 0);
  toggle(message, kIdMessageUse, Colon(IDS_SOV_MARK_MESSAGE));
  // The limits given to the text fields stay below the pattern arrays in SearchConditions.h: 70
  // here against 72, 64 against 80 for the channel, 40 against 48 for the batch name. Raising one
  // means checking its array, terminator included.
  text(message, kIdMessageText, 70);

  CGPrimitive* batch = row(area, 0);
  toggle(batch, kIdBatchUse, Colon(IDS_SOV_BATCH_NAME));
  text(batch, kIdBatchNumber, 40);
  // Has to come directly after the batch number field: Layout recognises this dash by its previous
  // sibling's id. A control inserted between the two would leave the dash without a place.
  label(batch, 0, u"-", CG_ALIGN_CENTER);
  text(batch, kIdLotNumber, 8);
  label(batch, kIdLotHint, LoadLangString(IDS_SOV_BATCH_LOT), CG_ALIGN_LEFT);
  toggle(batch, kIdBatchCommentUse, Colon(IDS_SOV_BATCH_COMMENT));
  text(batch, kIdBatchComment, 96);

  CGPrimitive* batchText = row(area, 0);
  toggle(batchText, kIdBatchTextUse, Colon(IDS_RPT_BATCH_TEXT));
  // 23 characters and a terminator just fill the 24 units of SFSBatchTextCond::titlePattern.
  text(batchText, kIdBatchTitle, 23);
  // Found by Layout through the title field before it, in the same way as the dash of the batch
  // row.
  label(batchText, 0, u":", CG_ALIGN_CENTER);
  text(batchText, kIdBatchDescription, 96);
  const CString hint =
      CString(u"(") + LoadLangString(IDS_MARK_NOTE_TITLE) + u" : " + LoadLangString(IDS_RPT_DESCRIPTION) + u")";
  label(batchText, kIdBatchTextHint, hint, CG_ALIGN_LEFT);

  CGPrimitive* signin = row(area, kIdSigninRow);
  toggle(signin, kIdSigninUse, Colon(IDS_SOV_SIGNIN_STATUS));
  // The positions match the values of SigninCondMode, 0 for level 1 unsigned up to 5 for all
  // signed, and the selected index goes into form_.signinStatus unchanged.
  static const unsigned kSigninChoices[] = {IDS_SOV_NO_SIG_1,     IDS_SOV_NO_SIG_2, IDS_SOV_NO_SIG_3,
                                            IDS_SOV_ANY_UNSIGNED, IDS_SOV_SIGNED,   IDS_SOV_SIGNED_ALL};
  combo(signin, kIdSigninChoice, 6, kSigninChoices);
  button(signin, kIdSearchButton, LoadLangString(IDS_SOV_SEARCH));
}

void CGFileSearchRoot::BuildResultPages(CGPrimitive* root) {
  const int font = CGGetBaseFontSize();
  auto* area = new CGSkGroup(root, kIdResultArea, CG_STATE_ACTIVE, 0, 0, 0, 0, 0, 1, kGroupBack);
  auto* pages = new CGSkPageController(area, kIdPages, CG_STATE_ACTIVE, 0, 0, 0, 0, 0, 1, kGroupBack, 0);
  auto* files = new CGSkTabPage(pages, kIdFileViewPage, CG_STATE_ACTIVE, 120, 0, kGroupBack, 0, font,
                                LoadLangString(IDS_SOV_FILE_VIEW));
  auto* links = new CGSkTabPage(pages, kIdLinkViewPage, CG_STATE_ACTIVE, 120, 0, kGroupBack, 0, font,
                                LoadLangString(IDS_SOV_LINK_VIEW));
  // The lists are their pages' contents; the pages place them below the tabs.
  const bool large = !CGFontSizeType::IsNormal();
  // Called once both pages exist, because each list becomes a child of its page. The rectangles
  // are empty since Layout sets the real places.
  CreateFileSearchLists(*this, files, RECT{0, 0, 0, 0}, links, RECT{0, 0, 0, 0}, large);
  for (CGTabPage* page : {files, links}) {
    // A page without a list (one that could not be made) still gets content of its own.
    if (!page->GetFirstChild()) new CGSkGroup(page, 0, CG_STATE_ACTIVE, 0, 0, 0, 0, 0, 1, kGroupBack);
  }
  // The starting page is chosen before the handler is attached, so this does not run OnPageChanged
  // while the bottom bar is still to be built.
  pages->SetValue(currentPage_ == kLinkViewPage ? 1 : 0);
  pages->AddEventHandler(CG_EVENT_VALUE_CHANGED, &OnPagesChanged);
}

void CGFileSearchRoot::BuildBottomBar(CGPrimitive* root) {
  const int font = CGGetBaseFontSize();
  auto* bar = new CGSkGroup(root, kIdBottomBar, CG_STATE_ACTIVE, 0, 0, 0, 0, 0, 1, kGroupBack);
  const bool linkView = currentPage_ == kLinkViewPage;
  for (const auto& [id, caption] :
       {std::pair{kIdIntegratedToggle, IDS_SOV_SHOW_INTEGRATED}, std::pair{kIdDualToggle, IDS_SOV_SHOW_DUAL}}) {
    // The two toggles concern the link list, so they start with state 0 unless the link page is
    // current; OnPageChanged makes the same choice at each page switch.
    auto* t = new CGSkTogIconButton(bar, id, linkView ? CG_STATE_ACTIVE : 0, 0, 0, 0, 0, 0, kLabelColor, font,
                                    LoadLangString(caption).c_str(), 0, 0, 0, 0, 0);
    t->AddEventHandler(CG_EVENT_VALUE_CHANGED, &OnChanged);
  }
  auto* open =
      new CGSkPushButton(bar, kIdOpenButton, CG_STATE_VISIBLE, 0, 0, 0, 0, font, LoadLangString(IDS_SOV_OPEN).c_str());
  open->AddEventHandler(CG_EVENT_CLICKED, &OnClicked);
  auto* cancel = new CGSkPushButton(bar, kIdCancelButton, CG_STATE_ACTIVE, 0, 0, 0, 0, font,
                                    LoadLangString(IDS_STR_GS_CANCEL).c_str());
  cancel->AddEventHandler(CG_EVENT_CLICKED, &OnClicked);
}

// Computes the rectangles for the present client size, then walks down the tree: the main parts,
// the rows of the condition area, and the controls in each row. It can run before Build, in which
// case only the base layout is done. Lengths written here are in Normal units and are multiplied
// by k, which is 2 with large fonts.
void CGFileSearchRoot::Layout() {
  CGSkRoot::Layout();
  if (!built_) return;
  const bool large = !CGFontSizeType::IsNormal();
  const int k = large ? 2 : 1;
  const int language = CurrentUiPrimaryLanguage();
  const SIZE client{static_cast<int32_t>(GetWidth()), static_cast<int32_t>(GetHeight())};
  const std::map<int, RECT> rects = ComputeFileSearchLayout(client, large, language);
  // The rectangles are in client coordinates; each element is placed inside its parent, whose
  // client origin is given.
  const auto place = [](CGPrimitive* element, const RECT& r, POINT origin) {
    // For example, a control at client x 130 in a row whose left edge is at client x 10 is placed
    // at x 120 in that row.
    element->SetPosSize(r.left - origin.x, r.top - origin.y, r.right - r.left, r.bottom - r.top);
  };
  const auto placeNamedChildren = [&](CGPrimitive* parent, POINT origin) {
    for (CGCore* c = parent->GetFirstChild(); c; c = c->GetNextSibling()) {
      auto* e = CGCast<CGPrimitive>(c);
      // Unnamed children are left to the code that knows their neighbours, and a named child
      // without a rectangle keeps its present place.
      if (!e || e->GetId() == 0) continue;
      if (const auto it = rects.find(e->GetId()); it != rects.end()) place(e, it->second, origin);
    }
  };
  // The root group, and the three parts inside it.
  for (int id : {int(kIdRootGroup), int(kIdConditionArea), int(kIdResultArea), int(kIdBottomBar)})
    if (CGPrimitive* e = GetControl(id)) place(e, rects.at(id), POINT{0, 0});
  CGPrimitive* area = GetControl(kIdConditionArea);
  if (!area) return;
  const POINT areaOrigin{rects.at(kIdConditionArea).left, rects.at(kIdConditionArea).top};
  const int valueLeft = SearchValueLeft(language, large);
  // The rows: the named ones where the layout puts them, the others stacked under the date row,
  // 800 wide.
  size_t unnamed = 0;
  for (CGCore* c = area->GetFirstChild(); c; c = c->GetNextSibling()) {
    auto* row = CGCast<CGPrimitive>(c);
    if (!row) continue;
    RECT rowRect{};
    if (row->GetId() != 0) {
      // A row that has an id must have an entry in the layout's map, or at() throws. A new row
      // therefore needs either a rectangle there or id 0 and an entry in kUnnamedRows.
      rowRect = rects.at(row->GetId());
    } else if (unnamed < std::size(kUnnamedRows)) {
      // The index advances only for unnamed rows, so named rows in between do not disturb the
      // pairing. In the Normal mode the channel row, the first of them, takes y 75 to 100 below
      // the area's top.
      const SUnnamedRow& u = kUnnamedRows[unnamed++];
      rowRect = RECT{areaOrigin.x, areaOrigin.y + u.y * k, areaOrigin.x + 800 * k, areaOrigin.y + (u.y + u.height) * k};
    }
    place(row, rowRect, areaOrigin);
    // The row's own client position is the origin here, because its children are placed relative
    // to the row and not to the condition area.
    placeNamedChildren(row, POINT{rowRect.left, rowRect.top});
    // The labels without an id: a row's caption at the left ("Folder:", "Search Condition:"),
    // the "-" after the batch number and the ":" after the batch text's title.
    for (CGCore* l = row->GetFirstChild(); l; l = l->GetNextSibling()) {
      auto* label = CGCast<CGPrimitive>(l);
      if (!label || label->GetId() != 0) continue;
      auto* before = CGCast<CGPrimitive>(label->GetPrevSibling());
      if (!before) {
        label->SetPosSize(0, 0, 100 * k, 20 * k);
      } else if (before->GetId() == kIdBatchNumber) {
        label->SetPosSize(435 * k, 0, 10 * k, 20 * k);
      } else if (before->GetId() == kIdBatchTitle) {
        // SearchValueLeft was given the font mode, so only the 120 is scaled here.
        label->SetPosSize(valueLeft + 120 * k, 0, 10 * k, 20 * k);
      }
    }
  }
  if (CGPrimitive* pages = GetControl(kIdPages)) {
    const RECT& r = rects.at(kIdResultArea);
    // The page controller fills the result area, its parent, hence the origin 0, 0 and the area's
    // width and height instead of its client position.
    pages->SetPosSize(0, 0, r.right - r.left, r.bottom - r.top);
    if (auto* controller = CGCast<CGPageController>(pages)) controller->SetAllTabWidths(120 * k);
    // The lists' columns take the mode's widths; their pages then place them below the tabs.
    for (int list : {int(kFileList), int(kLinkList)})
      if (CGFileSearchListSheet* sheet = GetListSheet(list))
        sheet->Place(RECT{0, 0, static_cast<int32_t>(sheet->GetWidth()), static_cast<int32_t>(sheet->GetHeight())},
                     large);
  }
  if (CGPrimitive* bar = GetControl(kIdBottomBar)) {
    const RECT& b = rects.at(kIdBottomBar);
    placeNamedChildren(bar, POINT{b.left, b.top});
  }
  for (int id : {kIdStartDate, kIdEndDate})
    if (auto* c = CGCast<CGCalendar>(GetControl(id))) c->SetButtonWidth(16 * k);
  ApplyUiFontToTree(this);
}

// The first paint does the setup that needs a device context: it makes the buffer, sizes the view
// to the host's client area and lays out the tree. Later paints find the buffer and go straight to
// the base.
void CGFileSearchRoot::OnDraw(CDC* paintDC) {
  if (!paintDC) return;
  if (!GetBackDC()) {
    RECT client{};
    if (HWND host = GetHostWindow()) GetClientRect(host, &client);
    const bool large = !CGFontSizeType::IsNormal();
    // The size is fixed by the font mode and not by the present client, so the dialog can grow
    // without a new buffer.
    const RECT buffer{0, 0, large ? 1920 : 1024, large ? 1080 : 768};
    // A buffer that cannot be made was reported ("AllocateBackDC()"); the next paint tries again.
    if (!AllocateBackDC(paintDC, buffer)) return;
    // Must come before LayoutAll, as Layout takes the client size from the view's own width and
    // height.
    SetPosSize(0, 0, RectWidth(client), RectHeight(client));
    LayoutAll();
    ShowInPlaceControls();
    // The new buffer has no picture yet; without a pending repaint the base would copy it to the
    // screen unpainted.
    SetRepaintPending();
  }
  // The buffer exists: the base paints the tree into it when a repaint is pending and copies
  // the client rectangle.
  CGSkRoot::OnDraw(paintDC);
}

void CGFileSearchRoot::OnSize(UINT type, int cx, int cy) {
  // Unlike the base, the back buffer stays: it was made at the largest client the dialog allows.
  ShowInPlaceControls();
  // The new size has to be stored first, since Layout reads it. Before the first paint there is no
  // buffer, so the tree is laid out but nothing is redrawn.
  SetSize(cx, cy);
  LayoutAll();
  if (GetBackDC()) {
    SetRepaintPending();
    Redraw();
  }
}

// Switching a condition off disables its controls but does not clear them, so their values are
// there again when it is switched on. The state is read from the toggles, which must already show
// the form.
void CGFileSearchRoot::UpdateConditionStates() {
  for (int toggle : kConditionToggles) {
    const bool on = IsOn(GetControl(toggle));
    for (int id : SearchDependentControls(toggle)) SetEnabled(GetControl(id), on);
  }
}

void CGFileSearchRoot::UpdateOpenButton() {
  CGFileSearchListSheet* sheet = GetListSheet(currentPage_ == kLinkViewPage ? kLinkList : kFileList);
  const bool selected = sheet && sheet->GetSelectedRow() >= 0;
  if (CGPrimitive* open = GetControl(kIdOpenButton)) {
    // Both are required: a selected row in the list of the current page, and conditions that are
    // not disabled at the moment. A selection in the other page's list does not count.
    SetEnabled(open, selected && conditionsEnabled_);
    open->Redraw();
  }
}

void CGFileSearchRoot::OpenFirstSelected() {
  CGFileSearchListSheet* sheet = GetListSheet(currentPage_ == kLinkViewPage ? kLinkList : kFileList);
  // -1 stands for a missing list as well as for no selection, so one test below covers both.
  const int64_t row = sheet ? sheet->GetSelectedRow() : -1;
  if (row >= 0) OpenSearchResult(*this, row);
}

void CGFileSearchRoot::ReadFormFromControls() {
  // While WriteFormToControls is half done, the later controls still hold old values. Reading them
  // on an event from an earlier one would overwrite the parts of form_ not yet shown. Before Build
  // there are no controls, and reading would empty the texts and switch the conditions off.
  if (!built_ || writingForm_) return;
  form_.folder = TextOf(GetControl(kIdFolderField));
  form_.recursive = IsOn(GetControl(kIdRecursive));
  form_.timeCondUse = IsOn(GetControl(kIdTimeUse));
  const auto readTime = [&](int dateId, int hourId, int minuteId, DateFields& fields) {
    if (auto* date = CGCast<CGCalendar>(GetControl(dateId))) {
      int y = 0, m = 0, d = 0;
      date->GetDate(&y, &m, &d);
      fields.year = static_cast<uint16_t>(y);
      fields.month = static_cast<uint16_t>(m);
      fields.day = static_cast<uint16_t>(d);
    }
    // The field's present value is the fallback, so an hour box without a value leaves the stored
    // hour as it was. Seconds have no control and are set to 0.
    fields.hour = static_cast<uint16_t>(IntOf(GetControl(hourId), fields.hour));
    fields.minute = static_cast<uint16_t>(IntOf(GetControl(minuteId), fields.minute));
    fields.second = 0;
  };
  readTime(kIdStartDate, kIdStartHour, kIdStartMinute, form_.start);
  readTime(kIdEndDate, kIdEndHour, kIdEndMinute, form_.end);
  form_.boundaryTimeExcluded = IsOn(GetControl(kIdExcludeBoundary));
  form_.chCondUse = IsOn(GetControl(kIdChannelUse));
  // A negative index, meaning no choice, is stored as 0, the first choice.
  if (auto* mode = CGCast<CGComboBox>(GetControl(kIdChannelMode))) form_.chMode = std::max(0, mode->GetSelectedIndex());
  form_.chNo = TextOf(GetControl(kIdChannelText));
  form_.batchCondUse = IsOn(GetControl(kIdBatchUse));
  form_.batchNo = TextOf(GetControl(kIdBatchNumber));
  form_.lotNo = TextOf(GetControl(kIdLotNumber));
  form_.batchCommentCondUse = IsOn(GetControl(kIdBatchCommentUse));
  form_.batchComment = TextOf(GetControl(kIdBatchComment));
  form_.batchTextCondUse = IsOn(GetControl(kIdBatchTextUse));
  form_.batchTextTitle = TextOf(GetControl(kIdBatchTitle));
  form_.batchTextDescrip = TextOf(GetControl(kIdBatchDescription));
  form_.messageUse = IsOn(GetControl(kIdMessageUse));
  form_.messageText = TextOf(GetControl(kIdMessageText));
  form_.signinCondUse = IsOn(GetControl(kIdSigninUse));
  if (auto* signin = CGCast<CGComboBox>(GetControl(kIdSigninChoice)))
    form_.signinStatus = std::max(0, signin->GetSelectedIndex());
  form_.linkDispMode = IsOn(GetControl(kIdIntegratedToggle));
  form_.dualIntervalMode = IsOn(GetControl(kIdDualToggle));
}

// Copies form_ into the controls without redrawing them or changing enabled states; callers do
// that. form_ itself stays untouched, because writingForm_ makes both OnControlChanged and
// ReadFormFromControls return at once.
void CGFileSearchRoot::WriteFormToControls() {
  if (!built_) return;
  writingForm_ = true;
  const auto setText = [&](int id, const CString& text) {
    if (CGPrimitive* e = GetControl(id)) e->SetEditText(text);
  };
  setText(kIdFolderField, form_.folder);
  SetOn(GetControl(kIdRecursive), form_.recursive);
  SetOn(GetControl(kIdTimeUse), form_.timeCondUse);
  const auto writeTime = [&](int dateId, int hourId, int minuteId, const DateFields& fields) {
    if (auto* date = CGCast<CGCalendar>(GetControl(dateId))) {
      try {
        // Year 0 marks a date that is not set, and the calendar then keeps the one it shows.
        // Catching the exception here also lets the method reach its end, where writingForm_ is
        // cleared; left set, it would make the view ignore later edits.
        if (fields.year != 0) date->SetDate(fields.year, fields.month, fields.day);
      } catch (const CGException&) {
        // A date without a place on the calendar keeps the calendar's own.
      }
    }
    if (CGPrimitive* hour = GetControl(hourId)) hour->SetValue(static_cast<int>(fields.hour));
    if (CGPrimitive* minute = GetControl(minuteId)) minute->SetValue(static_cast<int>(fields.minute));
  };
  writeTime(kIdStartDate, kIdStartHour, kIdStartMinute, form_.start);
  writeTime(kIdEndDate, kIdEndHour, kIdEndMinute, form_.end);
  SetOn(GetControl(kIdExcludeBoundary), form_.boundaryTimeExcluded);
  SetOn(GetControl(kIdChannelUse), form_.chCondUse);
  // The form may hold an index outside the three choices; 7, for instance, selects 2 and -1
  // selects 0.
  if (auto* mode = CGCast<CGComboBox>(GetControl(kIdChannelMode)))
    mode->SetSelectedIndex(std::clamp(form_.chMode, 0, 2));
  setText(kIdChannelText, form_.chNo);
  SetOn(GetControl(kIdBatchUse), form_.batchCondUse);
  setText(kIdBatchNumber, form_.batchNo);
  setText(kIdLotNumber, form_.lotNo);
  SetOn(GetControl(kIdBatchCommentUse), form_.batchCommentCondUse);
  setText(kIdBatchComment, form_.batchComment);
  SetOn(GetControl(kIdBatchTextUse), form_.batchTextCondUse);
  setText(kIdBatchTitle, form_.batchTextTitle);
  setText(kIdBatchDescription, form_.batchTextDescrip);
  SetOn(GetControl(kIdMessageUse), form_.messageUse);
  setText(kIdMessageText, form_.messageText);
  SetOn(GetControl(kIdSigninUse), form_.signinCondUse);
  if (auto* signin = CGCast<CGComboBox>(GetControl(kIdSigninChoice)))
    signin->SetSelectedIndex(std::clamp(form_.signinStatus, 0, kLastSigninChoice));
  SetOn(GetControl(kIdIntegratedToggle), form_.linkDispMode);
  SetOn(GetControl(kIdDualToggle), form_.dualIntervalMode);
  writingForm_ = false;
}

void CGFileSearchRoot::ShowFormChanged() {
  // The controls come first, as UpdateConditionStates reads the toggles just written.
  WriteFormToControls();
  UpdateConditionStates();
}

void CGFileSearchRoot::ShowConditionsEnabled(bool enabled) {
  if (!built_) return;
  SetEnabled(GetControl(kIdSearchButton), enabled);
  SetEnabled(GetControl(kIdConditionArea), enabled);
  // Only disabling touches the Open button. Enabling leaves it alone because it also depends on a
  // selected row, which UpdateOpenButton checks.
  if (!enabled) {
    SetEnabled(GetControl(kIdOpenButton), false);
  }
  for (int id : {kIdSearchButton, kIdOpenButton, kIdConditionArea})
    if (CGPrimitive* e = GetControl(id)) e->Redraw();
}

// Works in three steps whose order matters: correct the control's value, copy the controls into
// form_, then run what depends on the new form. The follow-up methods thus find the corrected
// value in form_.
void CGFileSearchRoot::OnControlChanged(int id) {
  if (writingForm_) return;
  switch (id) {
    case kIdLotNumber:
      // The lot field keeps a number of 0 or more without leading zeros, else nothing.
      if (CGPrimitive* lot = GetControl(kIdLotNumber)) {
        // Setting the text may raise another change event for this field; the flag makes that
        // nested call return instead of normalizing again.
        writingForm_ = true;
        lot->SetEditText(NormalizeLotText(TextOf(lot)));
        writingForm_ = false;
        lot->Redraw();
      }
      break;
    case kIdStartDate:
    case kIdEndDate:
      if (auto* date = CGCast<CGCalendar>(GetControl(id))) {
        int y = 0, m = 0, d = 0;
        date->GetDate(&y, &m, &d);
        const DateFields held = ClampSearchDate(
            DateFields{static_cast<uint16_t>(y), static_cast<uint16_t>(m), static_cast<uint16_t>(d), 0, 0, 0});
        // The calendar is set only if the clamp moved the date, so a date within the limits is
        // left alone. If the calendar refuses the held date, it keeps its own, and that is what
        // goes into the form.
        if (held.year != y || held.month != m || held.day != d) {
          writingForm_ = true;
          try {
            date->SetDate(held.year, held.month, held.day);
          } catch (const CGException&) {
          }
          writingForm_ = false;
          date->Redraw();
        }
      }
      break;
    default: break;
  }
  ReadFormFromControls();
  switch (id) {
    case kIdTimeUse:
    case kIdChannelUse:
    case kIdBatchUse:
    case kIdBatchCommentUse:
    case kIdBatchTextUse:
    case kIdMessageUse:
    case kIdSigninUse:
      UpdateConditionStates();
      // The whole area is redrawn because one toggle can change the look of several other
      // controls.
      if (CGPrimitive* area = GetControl(kIdConditionArea)) area->Redraw();
      break;
    case kIdStartDate:
    case kIdStartHour:
    case kIdStartMinute: OnStartTimeEdited(); break;
    case kIdEndDate:
    case kIdEndHour:
    case kIdEndMinute: OnEndTimeEdited(); break;
    case kIdIntegratedToggle:
    case kIdDualToggle: OnLinkTogglesChanged(); break;
    default: break;
  }
}

void CGFileSearchRoot::OnBrowseFolder() {
  const CString folder = TextOf(GetControl(kIdFolderField));
  // The chooser starts at the folder only when the field holds an absolute path.
  const CString start = folder.GetAt(0) == u'/' ? folder : CString();
  CString chosen;
  // If no folder is chosen, the form and the field stay as they were.
  if (!BrowseForFolder(CString(), start, chosen)) return;
  // form_ is set directly, since the write that follows suppresses the change event that would
  // otherwise copy the field into it.
  form_.folder = chosen;
  WriteFormToControls();
  if (CGPrimitive* field = GetControl(kIdFolderField)) field->Redraw();
}

void CGFileSearchRoot::OnPageChanged() {
  auto* pages = CGCast<CGPageController>(GetControl(kIdPages));
  if (!pages) return;
  // Index 1 is the link page, as in BuildResultPages. This has to come first: the toggles' state
  // and UpdateOpenButton below go by currentPage_.
  SetCurrentPage(pages->GetCurrentIndex() == 1 ? kLinkViewPage : kFileViewPage);
  const bool linkView = currentPage_ == kLinkViewPage;
  for (int id : {kIdIntegratedToggle, kIdDualToggle})
    if (CGPrimitive* t = GetControl(id)) t->SetState(linkView ? CG_STATE_ACTIVE : 0);
  if (CGPrimitive* bar = GetControl(kIdBottomBar)) bar->Redraw();
  UpdateOpenButton();
}

// Called after form_ has taken the new toggle values. The old rows and the selection are dropped
// before the refill, so that no selected row number carries over to a list with different rows.
void CGFileSearchRoot::OnLinkTogglesChanged() {
  if (CGFileSearchListSheet* sheet = GetListSheet(kLinkList)) {
    sheet->SetRowCount(0);
    sheet->SetSelection(-1, -1);
    sheet->LayoutAll();
  }
  RefillLinkList();
  if (CGPrimitive* open = GetControl(kIdOpenButton)) {
    // The selection was just cleared, so there is nothing to open until the user selects a row
    // again.
    SetEnabled(open, false);
    open->Redraw();
  }
}

}  // namespace ost

/*
 * Runs a two-page form that collects up to three learning periods from a document and then calls
 * MakeModel or RequestReflect. Control events arrive in OnEvent, which turns them into calls on
 * the root. Edited times are snapped to a sample and move the document's cursors, while adding a
 * period reads the cursors back. Period rows are written to both pages, so code that needs them
 * reads page 0. BindDocument must come first, as it sets the document the other steps use; that
 * plain pointer can outlive its document, so it is checked against the open documents before an
 * action. Closing hides the window and keeps it for the next document.
 */
#include "panels/LearningModelDialog.h"

#include <algorithm>
#include <new>

#include "foundation/lang/LangStrings.h"
#include "graph/overlays/UtcTimeLabel.h"
#include "model/analysis/DocumentAnalysis.h"
#include "model/document/DataDoc.h"
#include "model/document/DocumentPorts.h"
#include "model/document/Groups.h"
#include "platform/window/WindowMessages.h"
#include "ui/framework/FontSizeType.h"
#include "ui/framework/FrameworkText.h"
#include "ui/framework/PageController.h"
#include "ui/framework/RootMaster.h"
#include "ui/framework/Shapes.h"
#include "ui/framework/TextEntry.h"
#include "ui/framework/UiFonts.h"
#include "ui/skin/Buttons.h"
#include "ui/skin/Containers.h"
#include "ui/skin/Entries.h"
#include "ui/skin/Labels.h"

namespace ost {

namespace {

// The top byte 2 marks the PALETTERGB form of a COLORREF; the lower three bytes hold the colour.
constexpr COLORREF kSilver = 0x02C0C0C0;
constexpr COLORREF kDarkGrey = 0x025E5E5E;
constexpr COLORREF kBlack = 0x02000000;
constexpr COLORREF kWhite = 0x02FFFFFF;
constexpr int kPeriodLineId = 2005;
// This array and the next are indexed by page, 0 for Make and 1 for Reflect, the same numbers that
// ShownPage returns.
constexpr std::array<int, 2> kButtonGroupIds{2260, 2269};
constexpr std::array<int, 2> kPageGroupIds{2001, 2002};  // the pages' plain groups

// What a handler does; the root pointer travels with it.
enum class EAction {
  kNameChanged,
  kStartCalendar,
  kStartField,
  kEndCalendar,
  kEndField,
  kPageSwitched,
  kClear1,
  kClear2,
  kClear3,
  kAddPeriod,
  kMake,
  kExecute,
  kCancel
};
// Has to stay plain data, since Bind passes it on as an address and a byte count.
struct SHandler {
  CGCreateLearningModelExRoot* root;
  EAction action;
};

void OnEvent(CGPrimitive*, int, void* data) {
  const SHandler& h = *static_cast<const SHandler*>(data);
  CGCreateLearningModelExRoot& root = *h.root;
  // Drops the event, so the Cancel buttons do nothing during that time either; the dialog's
  // OnCancel is the way to stop.
  if (root.IsBusy()) return;  // a model is being made
  // Lets an action go on only with a live document. On result 2 the error has already been shown,
  // so the window is closed and the action dropped.
  auto guarded = [&root] {
    const int r = root.CheckDocument();
    if (r == 2) root.CloseWindow();
    return r == 0;
  };
  switch (h.action) {
    case EAction::kNameChanged: {
      CString name;
      if (CGPrimitive* field = root.Control(kLmModelNameId)) field->GetText(&name);
      if (auto* field = CGCast<CGTextEdit>(root.Control(kLmModelNameId))) field->GetEditText(&name);
      if (CGPrimitive* make = root.Control(kLmMakeButtonId)) {
        // Without a name the button stays visible but cannot be clicked, so MakeModel is not
        // reached from it with an empty name.
        make->SetState(name.GetLength() > 0 ? CG_STATE_ACTIVE : CG_STATE_VISIBLE);
        make->Redraw();
      }
      return;
    }
    case EAction::kStartCalendar:
      if (!guarded()) return;
      // Comes before the change is handled, because OnStartChanged reads the year back from the
      // calendar and turns it into a sample number.
      root.ClampCalendarYear(false);
      root.OnStartChanged();
      return;
    case EAction::kStartField:
      if (guarded()) root.OnStartChanged();
      return;
    case EAction::kEndCalendar:
      if (!guarded()) return;
      root.ClampCalendarYear(true);
      root.OnEndChanged();
      return;
    case EAction::kEndField:
      if (guarded()) root.OnEndChanged();
      return;
    // This case and the clearing of rows work on the form's own fields and texts, so they need no
    // document check. OnAddPeriod makes its own, stricter one.
    case EAction::kPageSwitched: root.SyncPeriodFields(); return;
    case EAction::kClear1: root.ClearPeriodRow(1); return;
    case EAction::kClear2: root.ClearPeriodRow(2); return;
    case EAction::kClear3: root.ClearPeriodRow(3); return;
    case EAction::kAddPeriod: root.OnAddPeriod(); return;
    case EAction::kMake:
      // A result other than 0 leaves the window open with the user's entries in place.
      if (guarded() && root.MakeModel() == 0) root.CloseWindow();
      return;
    case EAction::kExecute:
      if (guarded()) root.RequestReflect();
      return;
    case EAction::kCancel: root.CloseWindow(); return;
  }
}

void Bind(CGPrimitive* element, int event, CGCreateLearningModelExRoot* root, EAction action) {
  if (!element) return;
  const SHandler h{root, action};
  element->AddEventHandler(event, &OnEvent, sizeof h, &h);
}

struct SPlace {
  int x, y, width, height;
};

// Coordinates are given for the normal font size and doubled for the large one: {15, 140, 145, 20}
// becomes {30, 280, 290, 40}.
void Place(CGPrimitive* e, const SPlace& p, bool large) {
  if (!e) return;
  const int k = large ? 2 : 1;
  e->SetPosSize(p.x * k, p.y * k, p.width * k, p.height * k);
}

// The period line's fields: id of the Make page, id of the Reflect page, x, width.
struct SLineField {
  int make, reflect, x, width;
};
// BuildPage takes meaning from the x values: above 300 a field belongs to the end time, and the
// separators are told apart by exact x. Ids 2010, 2011, 2020 and 2021 occur on both pages, so they
// must be looked up below one page's group, not through Control.
constexpr SLineField kLineFields[] = {
    {2110, 2210, 20, 115}, {2111, 2211, 140, 20}, {2112, 2212, 167, 5},  {2113, 2213, 175, 20}, {2010, 2010, 202, 5},
    {2114, 2214, 210, 20}, {2011, 2011, 237, 5},  {2115, 2215, 245, 30}, {2256, 2265, 288, 10}, {2116, 2216, 305, 115},
    {2117, 2217, 424, 20}, {2118, 2218, 451, 5},  {2119, 2219, 459, 20}, {2020, 2020, 486, 5},  {2120, 2220, 494, 20},
    {2021, 2021, 521, 5},  {2121, 2221, 529, 30},
};

// A node anywhere below `node` by id.
CGPrimitive* FindDeep(const CGCore* node, int id) {
  // Searches depth first in child order, so the first match wins where an id occurs twice. A node
  // with the right id that is not a CGPrimitive is passed over, but its children are still
  // searched.
  for (CGCore* child = node ? node->GetFirstChild() : nullptr; child; child = child->GetNextSibling()) {
    if (child->GetId() == id)
      if (auto* p = CGCast<CGPrimitive>(child)) return p;
    if (CGPrimitive* found = FindDeep(child, id)) return found;
  }
  return nullptr;
}

// A missing field reads as 0, which is a valid part of a time, so ReadLine needs no check of its
// own.
int FieldValue(const CGPrimitive* field) {
  int value = 0;
  if (field) field->GetValue(&value);
  return value;
}

// Month and day are 1 rather than 0, so that the result is a real calendar date.
SYSTEMTIME UnsetTime() {
  SYSTEMTIME t{};
  t.wYear = kPeriodFirstYear;
  t.wMonth = 1;
  t.wDay = 1;
  return t;
}

}  // namespace

// ---- CGCreateLearningModelExRoot: building

CGCreateLearningModelExRoot* CGCreateLearningModelExRoot::Create(CGCore* parent, CDialog* dialog,
                                                                 ILearningModelHost* host) {
  if (!dialog) return nullptr;
  CGCreateLearningModelExRoot* root = nullptr;
  try {
    root = new CGCreateLearningModelExRoot(parent, dialog, host);
    // Build is called apart from the constructor so that root already points to the object if an
    // allocation fails halfway, and the handler can delete it. If the first allocation fails, root
    // is still null and the delete does nothing.
    root->Build();
  } catch (const std::bad_alloc&) {
    delete root;
    GetDataDocApplication().ShowErrorMessage(0);
    return nullptr;
  }
  return root;
}

CGCreateLearningModelExRoot::CGCreateLearningModelExRoot(CGCore* parent, CDialog* dialog, ILearningModelHost* host)
    : CGMLLangRoot(parent, 0, kLearningNormalSize, dialog ? dialog->GetSafeHwnd() : nullptr, CG_STATE_ACTIVE),
      dialog_(dialog),
      host_(host) {}

CGCreateLearningModelExRoot::~CGCreateLearningModelExRoot() = default;

CGPrimitive* CGCreateLearningModelExRoot::Control(int id) const { return FindDeep(this, id); }

// 0 is the Make page and 1 the Reflect page; before the pages are built the answer is 0.
int CGCreateLearningModelExRoot::ShownPage() const {
  int index = 0;
  if (pages_) pages_->GetValue(&index);
  return index;
}

void CGCreateLearningModelExRoot::Build() {
  // A second call would add the pages and panels twice.
  if (pages_) return;
  const int font = CGGetBaseFontSize();
  // The status panel first, so that it lies over the pages while shown.
  auto* status = new CGSkGroup(this, kLmStatusPanelId, 0, 220, 112, 300, 75, 0, 1, kSilver);
  new CGRectangle(status, 0, CG_STATE_ACTIVE, 0, 0, 299, 74, 1, 0, kBlack, kSilver);
  new CGSkLabel(status, kLmStatusTitleId, CG_STATE_ACTIVE, 1, 1, 298, 24, 0, 1, kDarkGrey, CG_ALIGN_CENTER, kWhite,
                font, 0, 32999u);
  new CGSkLabel(status, kLmStatusTextId, CG_STATE_ACTIVE, 1, 37, 298, 24, 0, 1, kSilver, CG_ALIGN_CENTER, kBlack, font,
                0, 2907u);
  pages_ = new CGSkPageController(this, kLmPagesId, CG_STATE_ACTIVE, 0, 0, 740, 300, 250, 1, kDarkGrey, 0);
  auto* make = new CGSkTabPage(pages_, kLmMakePageId, CG_STATE_ACTIVE, 250, font, LoadLangString(1439));
  auto* reflect = new CGSkTabPage(pages_, kLmReflectPageId, CG_STATE_ACTIVE, 250, font, LoadLangString(33000));
  BuildPage(make, false);
  BuildPage(reflect, true);
  // The first page is chosen before the handler is bound, so this call cannot start
  // SyncPeriodFields.
  pages_->SetValue(0);
  Bind(pages_, CG_EVENT_VALUE_CHANGED, this, EAction::kPageSwitched);
  ApplyUiFontToTree(this);
}

// Makes one page's controls from the id set that belongs to it. Most are created at y 0 or at
// rough places, and Layout gives them their final ones, so a control added here needs an entry
// there too.
void CGCreateLearningModelExRoot::BuildPage(CGTabPage* page, bool reflect) {
  const int font = CGGetBaseFontSize();
  const int p = reflect ? 1 : 0;
  auto* group = new CGSkGroup(page, kPageGroupIds[p], CG_STATE_ACTIVE, 0, 0, 720, 260, 0, 0, CG_INHERIT_COLOR);
  auto caption = [&](int id, unsigned text) {
    new CGSkLabel(group, id, CG_STATE_ACTIVE, 15, 0, 145, 20, 0, CG_INHERIT_COLOR, CG_ALIGN_LEFT, kWhite, font, 0,
                  text);
  };
  auto colon = [&](int id, CGCore* parent = nullptr, const char16_t* text = u":") {
    new CGSkLabel(parent ? parent : group, id, CG_STATE_ACTIVE, 160, 0, 5, 20, 0, CG_INHERIT_COLOR, CG_ALIGN_CENTER,
                  kWhite, font, 0, text);
  };
  auto value = [&](int id, const char16_t* placeholder) {
    new CGSkLabel(group, id, CG_STATE_ACTIVE, 170, 0, 260, 20, 0, CG_INHERIT_COLOR, CG_ALIGN_LEFT, kWhite, font, 0,
                  placeholder);
  };
  caption(reflect ? 2241 : 2141, 2202);
  colon(reflect ? 2261 : 2252);
  value(reflect ? kLmReflectFileNameId : kLmMakeFileNameId, u"DATA FILE NAME");
  if (reflect) {
    caption(2201, 33003);
    colon(2262);
    value(kLmProjectId, u"PROJECT NAME");
  }
  caption(reflect ? 2203 : 2103, 33004);
  colon(reflect ? 2263 : 2253);
  value(reflect ? kLmReflectGroupId : kLmMakeGroupId, u"GROUP NAME");
  if (!reflect) {
    caption(2101, 33001);
    colon(2254);
    const CGTextEditStyle style{1, kBlack, kWhite, CG_ALIGN_LEFT, font};
    auto* name = new CGSkFileNameText(group, kLmModelNameId, CG_STATE_ACTIVE, 170, 65, 100, 20, style, u"",
                                      kLearningModelNameLimit);
    Bind(name, CG_EVENT_VALUE_CHANGED, this, EAction::kNameChanged);
  }
  caption(reflect ? 2205 : 2105, 33002);
  colon(2264);
  // The period line.
  auto* line = new CGSkGroup(group, kPeriodLineId, CG_STATE_ACTIVE, 150, 90, 600, 20, 0, 0, CG_INHERIT_COLOR);
  const SPeriodLineIds& ids = reflect ? kLmReflectLine : kLmMakeLine;
  const CGTextEditStyle fieldStyle{1, kBlack, kWhite, CG_ALIGN_RIGHT, font};
  for (const SLineField& f : kLineFields) {
    const int id = reflect ? f.reflect : f.make;
    CGPrimitive* made = nullptr;
    // The start fields end at x 275 and the end calendar begins at 305, so the limit of 300 parts
    // the two halves.
    const bool end = f.x > 300;
    if (id == ids.startCalendar || id == ids.endCalendar) {
      made = new CGSkUtcCalender(line, id, CG_STATE_ACTIVE, f.x, 0, f.width, 20, 2, 16, font);
      Bind(made, CG_EVENT_VALUE_CHANGED, this, end ? EAction::kEndCalendar : EAction::kStartCalendar);
    } else if (id == ids.startHour || id == ids.endHour || id == ids.startMinute || id == ids.endMinute ||
               id == ids.startSecond || id == ids.endSecond || id == ids.startMs || id == ids.endMs) {
      const bool ms = id == ids.startMs || id == ids.endMs;
      const bool hour = id == ids.startHour || id == ids.endHour;
      // Milliseconds take three digits up to 999; the others take two, with hours up to 23 and
      // minutes and seconds up to 59.
      made = new CGSkIntValue(line, id, CG_STATE_ACTIVE, f.x, 0, f.width, 20, fieldStyle, ms ? 3 : 2, 0,
                              ms ? 999 : (hour ? 23 : 59), 0);
      Bind(made, CG_EVENT_VALUE_CHANGED, this, end ? EAction::kEndField : EAction::kStartField);
    } else {
      // The label's text follows from its exact x: the dash between the two times at 288, a dot
      // before the milliseconds at 237 and 521, a colon elsewhere. Moving one of these in
      // kLineFields means changing it here as well.
      const bool dash = f.x == 288;
      const bool dot = f.x == 237 || f.x == 521;
      new CGSkLabel(line, id, CG_STATE_ACTIVE, f.x, 0, f.width, 20, 0, CG_INHERIT_COLOR, CG_ALIGN_CENTER, kWhite, font,
                    0, dash ? u"-" : (dot ? u"." : u":"));
    }
  }
  // The period rows.
  const std::array<int, 3>& rows = reflect ? kLmReflectRowIds : kLmMakeRowIds;
  const std::array<int, 3>& clears = reflect ? kLmReflectClearIds : kLmMakeClearIds;
  static constexpr std::array<unsigned, 3> kRowCaptions{33077, 33078, 33079};
  static constexpr std::array<EAction, 3> kClears{EAction::kClear1, EAction::kClear2, EAction::kClear3};
  for (int r = 0; r < 3; ++r) {
    // The caption's id is the one just below its row's; Layout finds it by the same rule.
    caption(rows[r] - 1, kRowCaptions[r]);
    colon(reflect ? 2266 + r : 2257 + r);
    new CGSkLabel(group, rows[r], CG_STATE_ACTIVE, 170, 0, 480, 20, 0, CG_INHERIT_COLOR, CG_ALIGN_LEFT, kWhite, font, 0,
                  kEmptyPeriodText);
    auto* clear = new CGSkPushButton(group, clears[r], CG_STATE_ACTIVE, 660, 0, 50, 25, font, 33076u);
    Bind(clear, CG_EVENT_CLICKED, this, kClears[r]);
  }
  auto* buttons = new CGSkGroup(group, kButtonGroupIds[p], CG_STATE_ACTIVE, 20, 230, 720, 40, 0, 0, CG_INHERIT_COLOR);
  auto* add = new CGSkPushButton(buttons, reflect ? kLmReflectAddId : kLmMakeAddId, CG_STATE_ACTIVE, 330, 5, 100, 25,
                                 font, 33080u);
  Bind(add, CG_EVENT_CLICKED, this, EAction::kAddPeriod);
  // The Make button starts visible but not active, since the model name is still empty.
  auto* action = new CGSkPushButton(buttons, reflect ? kLmExecuteButtonId : kLmMakeButtonId,
                                    reflect ? CG_STATE_ACTIVE : CG_STATE_VISIBLE, 460, 5, 100, 25, font,
                                    reflect ? 33005u : 33009u);
  Bind(action, CG_EVENT_CLICKED, this, reflect ? EAction::kExecute : EAction::kMake);
  auto* cancel = new CGSkPushButton(buttons, reflect ? kLmReflectCancelId : kLmMakeCancelId, CG_STATE_ACTIVE, 590, 5,
                                    100, 25, font, 2803u);
  Bind(cancel, CG_EVENT_CLICKED, this, EAction::kCancel);
}

// Places controls by id from coordinates for the normal font size, which Place doubles when the
// large one is set. It can be run again after each change of font size, as no result depends on an
// earlier place.
void CGCreateLearningModelExRoot::Layout() {
  const bool large = CGFontSizeType::IsLarge();
  Place(Control(kLmStatusPanelId), {220, 112, 300, 75}, large);
  if (CGPrimitive* panel = Control(kLmStatusPanelId)) {
    // The background rectangle has id 0 and is reached as the panel's first child, so it must stay
    // the first thing Build puts there.
    if (CGCore* rect = panel->GetFirstChild())
      if (auto* r = CGCast<CGPrimitive>(rect)) Place(r, {0, 0, 299, 74}, large);
    Place(Control(kLmStatusTitleId), {1, 1, 298, 24}, large);
    Place(Control(kLmStatusTextId), {1, 37, 298, 24}, large);
  }
  if (pages_) {
    Place(pages_, {0, 0, 740, 300}, large);
    // The large tab width is a value of its own, 572, not the doubled 500.
    pages_->SetAllTabWidths(large ? 572 : 250);
  }
  for (int p = 0; p < 2; ++p) Place(Control(kPageGroupIds[p]), {0, 0, 720, 260}, large);
  // Both pages share the coordinates; each id is placed once.
  struct SRow {
    int caption, colon, value, y;
  };
  // A 0 means nothing to place from this table. The model name field at y 65 follows on its own
  // further down, and the colon at y 90 is left out because its id is not unique.
  static constexpr SRow kRows[] = {
      {2141, 2252, kLmMakeFileNameId, 15},
      {2103, 2253, kLmMakeGroupId, 40},
      {2101, 2254, 0, 65},
      {2105, 0, 0, 90},
      {2241, 2261, kLmReflectFileNameId, 15},
      {2201, 2262, kLmProjectId, 40},
      {2203, 2263, kLmReflectGroupId, 65},
      {2205, 0, 0, 90},
  };
  for (const SRow& r : kRows) {
    Place(Control(r.caption), {15, r.y, 145, 20}, large);
    if (r.colon) Place(Control(r.colon), {160, r.y, 5, 20}, large);
    if (r.value) Place(Control(r.value), {170, r.y, 260, 20}, large);
  }
  for (CGCore* page = pages_ ? pages_->GetFirstChild() : nullptr; page; page = page->GetNextSibling()) {
    // The ":" after "Learning Period" has the same id on both pages.
    for (CGCore* group = page->GetFirstChild(); group; group = group->GetNextSibling())
      for (CGCore* c = group->GetFirstChild(); c; c = c->GetNextSibling())
        if (c->GetId() == 2264)
          if (auto* e = CGCast<CGPrimitive>(c)) Place(e, {160, 90, 5, 20}, large);
  }
  Place(Control(kLmModelNameId), {170, 65, 100, 20}, large);
  for (int p = 0; p < 2; ++p) {
    const int groupId = kPageGroupIds[p];
    CGPrimitive* group = Control(groupId);
    if (!group) continue;
    CGPrimitive* line = FindDeep(group, kPeriodLineId);
    Place(line, {150, 90, 600, 20}, large);
    // Searched below this page's line: a search from the root would find the first page's
    // separators both times and leave the second page's unplaced.
    for (const SLineField& f : kLineFields) Place(FindDeep(line, p ? f.reflect : f.make), {f.x, 0, f.width, 20}, large);
    const std::array<int, 3>& rows = p ? kLmReflectRowIds : kLmMakeRowIds;
    const std::array<int, 3>& clears = p ? kLmReflectClearIds : kLmMakeClearIds;
    for (int r = 0; r < 3; ++r) {
      // The rows lie 25 apart, at y 140, 165 and 190.
      const int y = 140 + 25 * r;
      Place(FindDeep(group, rows[r] - 1), {15, y, 145, 20}, large);
      Place(FindDeep(group, p ? 2266 + r : 2257 + r), {160, y, 5, 20}, large);
      Place(FindDeep(group, rows[r]), {170, y, 480, 20}, large);
      Place(FindDeep(group, clears[r]), {660, y, 50, 25}, large);
    }
    CGPrimitive* buttons = FindDeep(group, kButtonGroupIds[p]);
    Place(buttons, {20, 230, 720, 40}, large);
    Place(FindDeep(buttons, p ? kLmReflectAddId : kLmMakeAddId), {330, 5, 100, 25}, large);
    Place(FindDeep(buttons, p ? kLmExecuteButtonId : kLmMakeButtonId), {460, 5, 100, 25}, large);
    Place(FindDeep(buttons, p ? kLmReflectCancelId : kLmMakeCancelId), {590, 5, 100, 25}, large);
  }
  CGMLLangRoot::Layout();
}

bool CGCreateLearningModelExRoot::CreateBackBuffer(CDC* paintDC, SIZE) {
  // The size passed in is ignored, so the buffer has the same size at either font size.
  return CGMLLangRoot::CreateBackBuffer(paintDC, kLearningBackBuffer);
}

void CGCreateLearningModelExRoot::ApplyLanguage() { ApplyOwnTexts(); }

void CGCreateLearningModelExRoot::ApplyFontSize() { ApplyUiFontToTree(this); }

// ---- Binding

bool CGCreateLearningModelExRoot::StillOpen(const CGDataDoc* doc) const {
  if (!doc) return false;
  // Compares addresses and does not follow the pointer, so it can be asked about a document that
  // has already been destroyed.
  for (CGDataDoc* open : GetDataDocApplication().GetOpenDataDocs())
    if (open == doc) return true;
  return false;
}

void CGCreateLearningModelExRoot::BindDocument(CGDataDoc* doc) {
  if (!doc || GetDataDocApplication().FindTopDataDoc() != doc) return;
  // The base version is named on purpose: this class's own OnNotify answers the top document with
  // BindDocument, and the two would call each other without end.
  CGMLLangRoot::OnNotify(2, doc);
  doc_ = doc;
  if (host_)
    if (CDocumentAnalysis* analysis = host_->GetAnalysis(*doc)) analysis->SetLearningGroup(doc->GetCurrentGroupIndex());
  LoadFromDocument();
  ApplyLanguage();
  ApplyFontSize();
  ApplyTexts();
}

void CGCreateLearningModelExRoot::OnNotify(int code, void* data) {
  if (code == 326 || code == 327) {
    // Code 327 selects the large window and 326 the normal one. LayoutAll follows, because the
    // places depend on the font size too.
    const SIZE size = code == 327 ? kLearningLargeSize : kLearningNormalSize;
    if (dialog_ && dialog_->GetSafeHwnd())
      SetWindowPos(dialog_->GetSafeHwnd(), nullptr, 0, 0, size.cx, size.cy, SWP_NOZORDER);
    LayoutAll();
    Redraw();
    return;
  }
  CGCommonDoc* top = GetDataDocApplication().FindTopDataDoc();
  // Whatever the code, data that equals the top document binds it again: the form is reloaded, the
  // model name emptied and the cursor period put into a free row.
  if (data && data == top) {
    auto* doc = CGCast<CGDataDoc>(top);
    // The top document can be of a kind that has no data to learn from, and then the form keeps
    // its contents.
    if (!doc) {
      Redraw();
      return;
    }
    BindDocument(doc);
    Redraw();
    return;
  }
  if (code != 295) return;
  // The texts come after the language, and ApplyTexts also renews the count label inside the
  // period rows.
  ApplyLanguage();
  ApplyFontSize();
  ApplyTexts();
  Redraw();
}

// Empties the rows on both pages and forgets the document. The model name stays until
// LoadFromDocument clears it.
void CGCreateLearningModelExRoot::Reset() {
  for (int r = 1; r <= 3; ++r) SetRowText(r, CString(kEmptyPeriodText));
  Redraw();
  doc_ = nullptr;
  view_ = nullptr;
}

void CGCreateLearningModelExRoot::OnDocumentClosed(const CGDataDoc* doc) {
  // Drops the pointer before it can dangle. The rows keep their texts, which hold no reference to
  // the document.
  if (doc && doc == doc_) {
    doc_ = nullptr;
    view_ = nullptr;
  }
}

int CGCreateLearningModelExRoot::CheckDocument() {
  if (doc_ && !StillOpen(doc_)) doc_ = nullptr;  // closed meanwhile: never followed
  // It is enough that some data document is active; it need not be the bound one. CheckAddPeriod
  // is the check that asks for the same document.
  if (doc_ && host_ && host_->GetActiveDataDoc()) return 0;
  GetDataDocApplication().ShowErrorMessage(kLmErrorDocumentGone);
  return 2;
}

// Hides the window and keeps it with its root, so the rows are emptied here for the next document
// to start with. The host's flag is cleared even if there is no window to hide.
void CGCreateLearningModelExRoot::CloseWindow() {
  Reset();
  if (host_) host_->ClearOpenFlag();
  if (dialog_ && dialog_->GetSafeHwnd()) ShowWindow(dialog_->GetSafeHwnd(), SW_HIDE);
}

void CGCreateLearningModelExRoot::SetLabel(int id, const CString& text) {
  if (CGPrimitive* e = Control(id)) e->SetText(text);
}

void CGCreateLearningModelExRoot::LoadFromDocument() {
  if (!doc_) return;
  SetLabel(kLmMakeFileNameId, doc_->GetTitle());
  SetLabel(kLmReflectFileNameId, doc_->GetTitle());
  SetLabel(kLmProjectId, CString());
  CDocumentAnalysis* analysis = host_ ? host_->GetAnalysis(*doc_) : nullptr;
  CString groupName;
  // The recorded learning group goes first; the document's current group stands in when there is
  // no analysis.
  if (const CGGroupDataManager* groups = doc_->GetGroupDataManager())
    groupName = groups->GetGroupName(analysis ? analysis->GetLearningGroup() : doc_->GetCurrentGroupIndex());
  SetLabel(kLmMakeGroupId, groupName);
  SetLabel(kLmReflectGroupId, groupName);
  if (auto* name = CGCast<CGTextEdit>(Control(kLmModelNameId))) name->SetEditText(CString());
  SYSTEMTIME start, end;
  GetCursorPeriod(start, end);
  SetStartFields(start);
  SetEndFields(end);
  // A requester window recorded in the analysis makes the Reflect page available and opens it.
  // Without one its state is 0 and the Make page is shown.
  const bool handedOver = analysis && analysis->GetRequesterWindow();
  if (CGPrimitive* reflect = Control(kLmReflectPageId)) reflect->SetState(handedOver ? CG_STATE_ACTIVE : 0);
  if (pages_) {
    pages_->SetValue(handedOver ? 1 : 0);
    pages_->Layout();
  }
  // Goes into the first free row. With three rows in use nothing is added and no message appears.
  AddPeriodRow(start, end);
  // The name was emptied above, so the button goes back to visible but not active.
  if (CGPrimitive* make = Control(kLmMakeButtonId)) make->SetState(CG_STATE_VISIBLE);
}

void CGCreateLearningModelExRoot::ApplyTexts() {
  static constexpr std::pair<int, unsigned> kTexts[] = {
      {2031, 32999}, {2032, 2907},  {2100, 1439},  {2200, 33000}, {2141, 2202},  {2241, 2202},
      {2201, 33003}, {2103, 33004}, {2203, 33004}, {2101, 33001}, {2105, 33002}, {2205, 33002},
      {2143, 33077}, {2243, 33077}, {2146, 33078}, {2246, 33078}, {2149, 33079}, {2249, 33079},
      {2145, 33076}, {2148, 33076}, {2151, 33076}, {2245, 33076}, {2248, 33076}, {2251, 33076},
      {2132, 33080}, {2232, 33080}, {2130, 33009}, {2230, 33005}, {2131, 2803},  {2231, 2803},
  };
  for (const auto& [id, text] : kTexts)
    if (CGPrimitive* e = Control(id)) e->SetText(LoadLangString(text));
  // The rows hold a count label in the former language inside their text, so they are rebuilt
  // rather than loaded by id.
  for (int r = 1; r <= 3; ++r) RelabelPeriodText(r);
}

// ---- Periods

void CGCreateLearningModelExRoot::GetCursorPeriod(SYSTEMTIME& start, SYSTEMTIME& end) const {
  // The result when there is no document, so both times hold usable dates in that case too.
  start = end = UnsetTime();
  if (!doc_) return;
  SPreciseTime first, second;
  doc_->GetCursorTimes(first, second);
  TIME_ZONE_INFORMATION zone{};
  doc_->GetTimeZoneInformation(zone);
  // A negative first time stands for cursors that are not set, and the period then covers the
  // whole data: 1000 samples give numbers 0 to 999. With no samples the last number is held at 0
  // instead of -1.
  if (first.seconds < 0) {
    first = doc_->GetTimeOfDataNo(0);
    second = doc_->GetTimeOfDataNo(std::max<int64_t>(doc_->GetDataCount() - 1, 0));
  }
  start = ToZoneLocalTime(zone, first);
  end = ToZoneLocalTime(zone, second);
}

// Writes one half of one page's line, the start or the end. Controls that are not found are
// skipped.
void CGCreateLearningModelExRoot::WriteLine(const SPeriodLineIds& ids, bool end, const SYSTEMTIME& t) {
  if (auto* calendar = CGCast<CGSkUtcCalender>(Control(end ? ids.endCalendar : ids.startCalendar)))
    calendar->SetDateFields(t);
  if (auto* calendar = CGCast<CGSkUtcCalender>(Control(end ? ids.endCalendar : ids.startCalendar)))
    calendar->SetSystemTime(t);
  // Values and field ids stand in the same order, as the loop pairs them by index.
  const int values[4] = {t.wHour, t.wMinute, t.wSecond, t.wMilliseconds};
  const int fields[4] = {end ? ids.endHour : ids.startHour, end ? ids.endMinute : ids.startMinute,
                         end ? ids.endSecond : ids.startSecond, end ? ids.endMs : ids.startMs};
  for (int i = 0; i < 4; ++i)
    if (CGPrimitive* f = Control(fields[i])) f->SetValue(values[i]);
}

SYSTEMTIME CGCreateLearningModelExRoot::ReadLine(const SPeriodLineIds& ids, bool end) const {
  // If the calendar is not found, the date stays at January 1 of the first year.
  SYSTEMTIME t = UnsetTime();
  if (auto* calendar = CGCast<CGSkUtcCalender>(Control(end ? ids.endCalendar : ids.startCalendar))) {
    int year = 0, month = 0, day = 0;
    calendar->GetDateParts(&year, &month, &day);
    t.wYear = static_cast<uint16_t>(year);
    t.wMonth = static_cast<uint16_t>(month);
    t.wDay = static_cast<uint16_t>(day);
  }
  t.wHour = static_cast<uint16_t>(FieldValue(Control(end ? ids.endHour : ids.startHour)));
  t.wMinute = static_cast<uint16_t>(FieldValue(Control(end ? ids.endMinute : ids.startMinute)));
  t.wSecond = static_cast<uint16_t>(FieldValue(Control(end ? ids.endSecond : ids.startSecond)));
  t.wMilliseconds = static_cast<uint16_t>(FieldValue(Control(end ? ids.endMs : ids.startMs)));
  return t;
}

void CGCreateLearningModelExRoot::SetStartFields(const SYSTEMTIME& time) {
  // Both pages get the time, so they agree whichever is shown. SnapStartToSample and
  // SnapEndToSample write to the shown page alone, which is why a page switch has to copy the
  // line.
  WriteLine(kLmMakeLine, false, time);
  WriteLine(kLmReflectLine, false, time);
}

void CGCreateLearningModelExRoot::SetEndFields(const SYSTEMTIME& time) {
  WriteLine(kLmMakeLine, true, time);
  WriteLine(kLmReflectLine, true, time);
}

SYSTEMTIME CGCreateLearningModelExRoot::GetStartFields(int page) const {
  // A negative page means the one being shown.
  if (page < 0) page = ShownPage();
  return ReadLine(page == 1 ? kLmReflectLine : kLmMakeLine, false);
}

SYSTEMTIME CGCreateLearningModelExRoot::GetEndFields(int page) const {
  if (page < 0) page = ShownPage();
  return ReadLine(page == 1 ? kLmReflectLine : kLmMakeLine, true);
}

void CGCreateLearningModelExRoot::SyncPeriodFields() {
  const int shown = ShownPage();
  // Runs after the switch, so the page just left is the other one: on a change to page 1 the line
  // of page 0 is copied into it.
  const int left = shown == 1 ? 0 : 1;
  const SPeriodLineIds& to = shown == 1 ? kLmReflectLine : kLmMakeLine;
  WriteLine(to, false, GetStartFields(left));
  WriteLine(to, true, GetEndFields(left));
  Redraw();
}

void CGCreateLearningModelExRoot::ClampCalendarYear(bool end) {
  const SPeriodLineIds& ids = ShownPage() == 1 ? kLmReflectLine : kLmMakeLine;
  auto* calendar = CGCast<CGSkUtcCalender>(Control(end ? ids.endCalendar : ids.startCalendar));
  if (!calendar) return;
  int year = 0, month = 0, day = 0;
  calendar->GetDateParts(&year, &month, &day);
  const int clamped = ClampPeriodYear(year);
  // Set only when the year was out of range, so a good date is left as the user chose it.
  if (clamped != year) calendar->SetDate(clamped, month, day);
  calendar->Redraw();
}

// Turns a time text into a sample number: parsed as local time, converted to UTC in the document's
// zone, then looked up in the data. No document, an unreadable text or a time that does not
// convert gives -1, and callers take a negative number as no sample.
int64_t CGCreateLearningModelExRoot::TimeTextToDataNo(const CString& text) const {
  if (!doc_) return -1;
  SYSTEMTIME local;
  if (!ParsePeriodTime(text.str(), local)) return -1;
  TIME_ZONE_INFORMATION zone{};
  doc_->GetTimeZoneInformation(zone);
  int64_t seconds = 0;
  int ms = 0;
  if (!PeriodLocalToUtc(zone, local, seconds, ms)) return -1;
  return FindFirstDataNoFrom(*doc_, seconds, ms);
}

int64_t CGCreateLearningModelExRoot::SnapStartToSample() {
  const SPeriodLineIds& ids = ShownPage() == 1 ? kLmReflectLine : kLmMakeLine;
  // Goes through the same text form that the period rows store, so a field and a row with the same
  // time lead to the same sample.
  int64_t n = TimeTextToDataNo(FormatPeriodTime(ReadLine(ids, false)));
  // A time that leads to no sample falls back to the first one, so the caller gets a number it can
  // set a cursor to.
  if (n < 0) n = 0;
  // Puts the sample's own time into the fields, so they show a time that exists in the data.
  // Without samples the user's input stays.
  if (doc_ && doc_->GetDataCount() > 0) WriteLine(ids, false, doc_->GetLocalTimeOfDataNo(n));
  Redraw();
  return n;
}

// Works like SnapStartToSample on the end half of the line, with the same search and the same
// fallback to sample 0.
int64_t CGCreateLearningModelExRoot::SnapEndToSample() {
  const SPeriodLineIds& ids = ShownPage() == 1 ? kLmReflectLine : kLmMakeLine;
  int64_t n = TimeTextToDataNo(FormatPeriodTime(ReadLine(ids, true)));
  if (n < 0) n = 0;
  if (doc_ && doc_->GetDataCount() > 0) WriteLine(ids, true, doc_->GetLocalTimeOfDataNo(n));
  Redraw();
  return n;
}

// Moves cursor A to the sample found, marks the document as changed and tells it with code 8.
// OnEndChanged does the same with cursor B and code 9.
void CGCreateLearningModelExRoot::OnStartChanged() {
  const int64_t n = SnapStartToSample();
  if (!doc_) return;
  doc_->GetDisplayParams().GetCursorParam().SetCursorA(n);
  doc_->SetModifiedFlag(true);
  doc_->Notify(8, doc_);
}

void CGCreateLearningModelExRoot::OnEndChanged() {
  const int64_t n = SnapEndToSample();
  if (!doc_) return;
  doc_->GetDisplayParams().GetCursorParam().SetCursorB(n);
  doc_->SetModifiedFlag(true);
  doc_->Notify(9, doc_);
}

// Each end is looked up by itself, so one may be -1 while the other is a valid number; an empty
// row gives -1 for both.
void CGCreateLearningModelExRoot::PeriodTextToRange(const CString& text, int64_t& first, int64_t& last) const {
  first = last = -1;
  if (text == CString(kEmptyPeriodText)) return;
  first = TimeTextToDataNo(SplitPeriodText(text, 0));
  last = TimeTextToDataNo(SplitPeriodText(text, 1));
}

CString CGCreateLearningModelExRoot::FormatPeriodText(const SYSTEMTIME& start, const SYSTEMTIME& end) const {
  const CString a = FormatPeriodTime(start);
  const CString b = FormatPeriodTime(end);
  CString joined = a;
  joined += u" - ";
  joined += b;
  int64_t first = -1, last = -1;
  first = TimeTextToDataNo(a);
  last = TimeTextToDataNo(b);
  // Both ends count: samples 100 to 149 make 50, and a single sample makes 1. An end that was not
  // found or a reversed period gives 0.
  const int64_t count = first < 0 || last < 0 || last - first < 0 ? 0 : last - first + 1;
  return JoinPeriodText(a, b, count, LoadLangString(kPeriodCountLabel));
}

CString CGCreateLearningModelExRoot::GetRowText(int page, int row) const {
  CString text;
  // Rows are numbered from 1, while the id arrays start at 0.
  if (row < 1 || row > 3) return text;
  if (CGPrimitive* e = Control(page == 1 ? kLmReflectRowIds[row - 1] : kLmMakeRowIds[row - 1])) e->GetText(&text);
  return text;
}

// The row must be 1 to 3, as it is not checked here. Writing both pages is what lets other methods
// read page 0 for either.
void CGCreateLearningModelExRoot::SetRowText(int row, const CString& text) {
  SetLabel(kLmMakeRowIds[row - 1], text);
  SetLabel(kLmReflectRowIds[row - 1], text);
}

bool CGCreateLearningModelExRoot::AddPeriodRow(const SYSTEMTIME& start, const SYSTEMTIME& end) {
  // Takes the first empty row, so after row 1 is cleared the next period goes there, ahead of
  // older ones.
  for (int r = 1; r <= 3; ++r)
    if (GetRowText(0, r) == CString(kEmptyPeriodText)) {
      SetRowText(r, FormatPeriodText(start, end));
      return true;
    }
  return false;
}

void CGCreateLearningModelExRoot::ClearPeriodRow(int row) {
  if (row < 1 || row > 3 || GetRowText(0, row) == CString(kEmptyPeriodText)) return;
  SetRowText(row, CString(kEmptyPeriodText));
  Redraw();
}

// Returns 0 to go on, 1 when the window stays open after a message, and 2 when the document is
// gone and the caller should close the window.
int CGCreateLearningModelExRoot::CheckAddPeriod() {
  IDataDocApplication& app = GetDataDocApplication();
  if (doc_ && !StillOpen(doc_)) doc_ = nullptr;
  CGDataDoc* active = host_ ? host_->GetActiveDataDoc() : nullptr;
  if (!doc_ || !active) {
    app.ShowErrorMessage(kLmErrorDocumentGone);
    return 2;
  }
  // The cursor times are read from the bound document, so a period is refused while the user is
  // working in another one.
  if (active != doc_) {
    app.ShowErrorMessage(kLmErrorOtherFile);
    return 1;
  }
  // host_ cannot be null here, since an active document was obtained through it.
  CDocumentAnalysis* analysis = host_->GetAnalysis(*doc_);
  if (analysis && analysis->GetLearningGroup() != doc_->GetCurrentGroupIndex()) {
    app.ShowErrorMessage(kLmErrorOtherGroup);
    return 1;
  }
  for (int r = 1; r <= 3; ++r)
    if (GetRowText(0, r) == CString(kEmptyPeriodText)) return 0;
  app.ShowErrorMessage(kLmErrorRowsFull);
  return 1;
}

void CGCreateLearningModelExRoot::OnAddPeriod() {
  const int r = CheckAddPeriod();
  if (r == 2) {
    CloseWindow();
    return;
  }
  if (r != 0) return;
  SYSTEMTIME start, end;
  // The period comes from the cursors, not from the fields. Typed times count as well, because
  // OnStartChanged and OnEndChanged have already moved the cursors to them.
  GetCursorPeriod(start, end);
  SetStartFields(start);
  SetEndFields(end);
  AddPeriodRow(start, end);
  Redraw();
}

void CGCreateLearningModelExRoot::RelabelPeriodText(int row) {
  const CString text = GetRowText(0, row);
  if (text == CString(kEmptyPeriodText) || text.GetLength() < 49) return;
  const int64_t count = PeriodTextCount(text);
  // Only the label changes: times and count are taken from the old text, so no document is needed.
  // A negative count is written as 0.
  SetRowText(row, JoinPeriodText(SplitPeriodText(text, 0), SplitPeriodText(text, 1), std::max<int64_t>(count, 0),
                                 LoadLangString(kPeriodCountLabel)));
}

std::array<SLearningPeriod, 3> CGCreateLearningModelExRoot::GetPeriodRanges() const {
  std::array<SLearningPeriod, 3> ranges{};
  for (int r = 0; r < 3; ++r) {
    int64_t first = -1, last = -1;
    PeriodTextToRange(GetRowText(0, r + 1), first, last);
    // Each row keeps its own slot and a skipped one stays at its default value: with rows 1 and 3
    // filled, slots 0 and 2 are set.
    if (first < 0 || last < 0) continue;
    // A reversed period is put in order, so samples 500 to 200 become 200 to 500.
    ranges[r] = SLearningPeriod{std::min(first, last), std::max(first, last)};
  }
  return ranges;
}

// ---- The dialog

CCreateLearningModelExDialog::CCreateLearningModelExDialog(HWND frame, ILearningModelHost* host)
    : CDialog(kLearningTemplateId, frame), host_(host) {}

CCreateLearningModelExDialog::~CCreateLearningModelExDialog() {
  // Detached while the root still exists, as root_ is destroyed after this body; a different root
  // attached meanwhile is left alone.
  if (root_ && GetRoot() == root_.get()) AttachRoot(nullptr);
}

bool CCreateLearningModelExDialog::Create() {
  if (GetSafeHwnd()) return true;
  return CreateModeless(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME);
}

bool CCreateLearningModelExDialog::OnInitDialog() {
  // Create returns null when memory runs out, so the dialog's other methods test root_ and the
  // window can exist without a form.
  if (!root_) root_.reset(CGCreateLearningModelExRoot::Create(CGRootMaster::GetInstance(), this, host_));
  const SIZE size = CGFontSizeType::IsLarge() ? kLearningLargeSize : kLearningNormalSize;
  SetWindowPos(GetSafeHwnd(), nullptr, 0, 0, size.cx, size.cy, SWP_NOZORDER | SWP_NOMOVE);
  if (root_) {
    AttachRoot(root_.get());
    SetForwarding(DLG_FORWARD_SIZE);
  }
  SetCaption(kLearningTitleText);
  SetDialogUiFont(GetSafeHwnd());
  return true;
}

// Fills the form for the top document and leaves showing the window to the caller. A null view
// keeps the one set before.
void CCreateLearningModelExDialog::OpenFor(CGDataDoc* doc, HWND view) {
  SetCaption(kLearningTitleText);
  if (!root_ || !doc || GetDataDocApplication().FindTopDataDoc() != doc) return;
  root_->BindDocument(doc);
  if (view) root_->SetViewWindow(view);
  root_->Redraw();
}

void CCreateLearningModelExDialog::NotifyRoot(int code, void* data) {
  SetCaption(kLearningTitleText);
  if (root_) root_->OnNotify(code, data);
}

void CCreateLearningModelExDialog::OnCancel() {
  if (root_ && root_->IsBusy()) {
    // Esc or the close box while a model is being made ends the engine program.
    root_->StopTraining();
    return;
  }
  if (root_) {
    root_->CloseWindow();
  } else {
    // Without a root there is no CloseWindow to call, so hiding and clearing the host's flag are
    // done here.
    ShowWindow(GetSafeHwnd(), SW_HIDE);
    if (host_) host_->ClearOpenFlag();
  }
}

bool CCreateLearningModelExDialog::OnMessage(UINT message, WPARAM, LPARAM lParam, LRESULT* result) {
  if (message != WM_GETMINMAXINFO) return false;
  auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
  const SIZE size = CGFontSizeType::IsLarge() ? kLearningLargeSize : kLearningNormalSize;
  // Equal minimum and maximum sizes stop the user from resizing the window, although its style has
  // a sizing border.
  if (info) info->ptMinTrackSize = info->ptMaxTrackSize = POINT{size.cx, size.cy};
  *result = 0;
  return true;
}

}  // namespace ost

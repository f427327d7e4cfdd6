/*
 * Runs the open dialog as a window shell around one framework screen. OnInitDialog creates the
 * screen, builds its controls, fills them from the conditions and lays them out. The controls'
 * handlers find the screen through their root element, and OK or Cancel travels from there through
 * End and the result handler back to the dialog, which stores the conditions on OK before it
 * closes. The calendars are windows of their own: a pick arrives as a message to the dialog, which
 * hands it to the screen and so to the field with that id.
 */
#include "integration/screens/SummationOpenDlg.h"

#include <climits>
#include <cstdint>

#include "dialogs/FileDialogEx.h"
#include "foundation/lang/LangStrings.h"
#include "integration/screens/CalendarDlg.h"
#include "platform/FileDialog.h"
#include "platform/window/MessageQueue.h"
#include "platform/window/WindowMessages.h"
#include "resources/ResourceIds.h"
#include "ui/framework/Draw.h"
#include "ui/framework/FontSizeType.h"
#include "ui/framework/FrameworkText.h"
#include "ui/framework/RootMaster.h"
#include "ui/skin/Buttons.h"
#include "ui/skin/Containers.h"
#include "ui/skin/Labels.h"
#include "ui/skin/ToggleButtons.h"

namespace ost {

namespace {

constexpr int kMaxPath = 260;
constexpr COLORREF kTextColor = 0x02000000;
constexpr COLORREF kFieldColor = 0x02FFFFFF;

// The event callbacks capture nothing, so they reach the screen from the element that fired. The
// result is null under another kind of root, which is why each handler tests it.
CGSummationOpenRoot* OpenRootOf(CGPrimitive* element) { return CGCast<CGSummationOpenRoot>(CGGetRoot(element)); }

CString Colon(unsigned id) { return LoadLangString(id) + u":"; }

// The field's local date at the time of day.
int64_t FieldTime(const CGCalendar* field, int hour, int minute, int second) {
  int year = 0, month = 0, day = 0;
  field->GetDate(&year, &month, &day);
  return SummationLocalTime(year, month, day, hour, minute, second);
}

// A disabled element stays visible but is not active. Null is accepted, so a Widget lookup can be
// passed straight in.
void SetEnabled(CGPrimitive* element, bool enabled) {
  if (element) element->SetState(enabled ? CG_STATE_ACTIVE : CG_STATE_VISIBLE);
}

}  // namespace

int64_t SummationLocalTime(int year, int month, int day, int hour, int minute, int second) {
  std::tm t{};
  // std::tm counts years from 1900 and months from 0, so 2037-12-31 becomes 137, 11, 31.
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_min = minute;
  t.tm_sec = second;
  // A negative flag lets mktime work out whether daylight saving applies on that date. A fixed 0
  // would put times in the summer period an hour off.
  t.tm_isdst = -1;
  const std::time_t seconds = std::mktime(&t);
  return seconds == static_cast<std::time_t>(-1) ? -1 : static_cast<int64_t>(seconds);
}

// ---- CGSkCalendarEx

CGSkCalendarEx::CGSkCalendarEx(CGCore* parent, int id, int x, int fontSize)
    : CGSkCalendar(parent, id, CG_STATE_ACTIVE, x, 0, 120, 20, 1, 16, fontSize) {
  MakeDropDown();
}

// The field owns its popup. Deleting null is harmless when none was made.
CGSkCalendarEx::~CGSkCalendarEx() { delete dropDown_; }

// Returns true at once when the popup exists, so it can be called before each use. dropDown_ is
// set only after Create succeeds; a failed try, or one without a host window, leaves it null and
// the next call tries again.
bool CGSkCalendarEx::MakeDropDown() {
  if (dropDown_) return true;
  HWND host = GetHostWindow();
  if (!host) return false;
  // The popup is given the field's id. The dialog's OnMessage reads such an id from a pick to find
  // the field to change.
  auto* drop = new CalendarDlg(host, GetId());
  if (!drop->Create(host)) {
    delete drop;
    return false;
  }
  dropDown_ = drop;
  return true;
}

void CGSkCalendarEx::HideDropDown() {
  if (dropDown_ && dropDown_->GetSafeHwnd()) ShowWindow(dropDown_->GetSafeHwnd(), SW_HIDE);
}

void CGSkCalendarEx::OpenDropDown() {
  if (!MakeDropDown()) return;
  HWND host = GetHostWindow();
  POINT origin{0, 0};
  // The field's rectangle is relative to the root and the popup is placed in screen coordinates,
  // so the origin of the host's client area is added. With that origin at (300, 200) and a field
  // whose left is 290 and bottom 90, the popup opens at (590, 290).
  ClientToScreen(host, &origin);
  RECT field{};
  GetRectInRoot(&field);
  RECT calendar{};
  dropDown_->GetCalendarRect(&calendar);
  SetWindowPos(dropDown_->GetSafeHwnd(), nullptr, origin.x + field.left, origin.y + field.bottom, RectWidth(calendar),
               RectHeight(calendar), SWP_NOZORDER | SWP_NOACTIVATE);
  ShowWindow(dropDown_->GetSafeHwnd(), SW_SHOW);
  int year = 0, month = 0, day = 0;
  GetDate(&year, &month, &day);
  SYSTEMTIME date{};
  date.wYear = static_cast<uint16_t>(year);
  date.wMonth = static_cast<uint16_t>(month);
  date.wDay = static_cast<uint16_t>(day);
  // The date is passed at each opening, so the popup starts from what the field holds now and not
  // from the month it showed last.
  dropDown_->ShowCalendar(date);
}

void CGSkCalendarEx::OnLButtonUp(uint32_t flags, const CGPoint64& point) {
  // With a right edge of 390 and a button 16 wide, the strip starts at x 374. The width is read
  // from the field because Layout doubles it for the Large font.
  if (point.x >= Rect().right - GetButtonWidth()) {
    // This path returns without the base handler, so the pressed element is cleared here.
    SetPressedChild(nullptr);
    OpenDropDown();
    return;
  }
  HideDropDown();
  CGPrimitive::OnLButtonUp(flags, point);
}

// ---- CGSummationOpenRoot

CGSummationOpenRoot::CGSummationOpenRoot(CGCore* parent, const SIZE& size, HWND dialog)
    : CGMLLangRoot(parent, 0, size, dialog, CG_STATE_ACTIVE) {}

// FindById is not const, hence the cast. The result is null when no element has the id or it is
// not a CGPrimitive, and callers must check for that.
CGPrimitive* CGSummationOpenRoot::Widget(int id) const {
  return CGCast<CGPrimitive>(const_cast<CGSummationOpenRoot*>(this)->FindById(id));
}

CString CGSummationOpenRoot::TextOf(int id) const {
  CString text;
  if (CGPrimitive* e = Widget(id)) e->GetEditText(&text);
  return text;
}

// The positions given here are those of the Normal size, relative to the parent row. Layout places
// the controls again by id, so a new control also needs an entry in its table, or it keeps its
// Normal place under the Large font.
void CGSummationOpenRoot::Build() {
  const int font = CGGetBaseFontSize();
  const CGTextEditStyle style{1, kTextColor, kFieldColor, CG_ALIGN_LEFT, font};
  const auto label = [&](CGCore* parent, int id, int x, int width, const CString& text, int alignment) {
    return new CGSkLabel(parent, id, CG_STATE_ACTIVE, x, 0, width, 20, 0, 0, CG_INHERIT_COLOR, alignment, kTextColor,
                         font, 0, text.c_str());
  };
  const auto button = [&](CGCore* parent, int id, int x, int y, int width, const CString& text) {
    return new CGSkPushButton(parent, id, CG_STATE_ACTIVE, x, y, width, 20, font, text.c_str());
  };
  const auto on = [](CGPrimitive* element, int code, CGEventCallback callback) {
    element->AddEventHandler(code, callback);
  };

  auto* folderRow = new CGSkGroup(this, kSumOpenFolderRowId, CG_STATE_ACTIVE, 20, 10, 570, 20);
  label(folderRow, kSumOpenFolderLabelId, 0, 150, Colon(IDS_SIGNIN_FOLDER), CG_ALIGN_LEFT);
  on(new CGSkFilePathText(folderRow, kSumOpenFolderTextId, CG_STATE_ACTIVE, 163, 0, 350, 20, style, u"", kMaxPath),
     CG_EVENT_VALUE_CHANGED, [](CGPrimitive* e, int, void*) {
       if (auto* r = OpenRootOf(e)) r->OnFolderChanged();
     });
  on(button(folderRow, kSumOpenFolderBrowseId, 523, 0, 40, u"..."), CG_EVENT_CLICKED, [](CGPrimitive* e, int, void*) {
    if (auto* r = OpenRootOf(e)) r->OnBrowseFolder();
  });

  auto* dataRow = new CGSkGroup(this, kSumOpenDataRowId, CG_STATE_ACTIVE, 20, 40, 570, 20);
  label(dataRow, kSumOpenDataLabelId, 0, 150, Colon(IDS_SUMMATION_DATA_FILE), CG_ALIGN_LEFT);
  new CGSkFilePathText(dataRow, kSumOpenDataTextId, CG_STATE_ACTIVE, 163, 0, 350, 20, style, u"", kMaxPath);
  on(button(dataRow, kSumOpenDataBrowseId, 523, 0, 40, u"..."), CG_EVENT_CLICKED, [](CGPrimitive* e, int, void*) {
    if (auto* r = OpenRootOf(e)) r->OnBrowseDataFile();
  });

  auto* periodRow = new CGSkGroup(this, kSumOpenPeriodRowId, CG_STATE_ACTIVE, 20, 70, 570, 20);
  const CString date = Colon(IDS_SUMMATION_DATE);
  on(new CGSkTogIconButton(periodRow, kSumOpenDateToggleId, CG_STATE_ACTIVE, 160, 0, 100, 20, 0, kTextColor, font,
                           date.c_str(), 0, 0, 0, 0, 0),
     CG_EVENT_VALUE_CHANGED, [](CGPrimitive* e, int, void*) {
       if (auto* r = OpenRootOf(e)) r->OnDateFilterToggled();
     });
  label(periodRow, kSumOpenPeriodLabelId, 0, 150, Colon(IDS_SUMMATION_PERIOD), CG_ALIGN_LEFT);
  // Both date fields share this callback; the id tells OnDateChanged which of them to check.
  const CGEventCallback dateChanged = [](CGPrimitive* e, int, void*) {
    if (auto* r = OpenRootOf(e)) r->OnDateChanged(e->GetId());
  };
  on(new CGSkCalendarEx(periodRow, kSumOpenFirstDateId, 270, font), CG_EVENT_VALUE_CHANGED, dateChanged);
  label(periodRow, kSumOpenDashLabelId, 400, 10, u"-", CG_ALIGN_CENTER);
  on(new CGSkCalendarEx(periodRow, kSumOpenLastDateId, 420, font), CG_EVENT_VALUE_CHANGED, dateChanged);

  on(button(this, kSumOpenOkId, 380, 100, 80, LoadLangString(IDS_STR_GS_OK)), CG_EVENT_CLICKED,
     [](CGPrimitive* e, int, void*) {
       if (auto* r = OpenRootOf(e)) r->End(IDOK);
     });
  on(button(this, kSumOpenCancelId, 480, 100, 80, LoadLangString(IDS_STR_GS_CANCEL)), CG_EVENT_CLICKED,
     [](CGPrimitive* e, int, void*) {
       if (auto* r = OpenRootOf(e)) r->End(IDCANCEL);
     });
}

// Every control in the table gets the same height, 20 or 40. OK, for example, is 80 x 20 at (380,
// 100) in the Normal size and 160 x 40 at (824, 200) in the Large one.
void CGSummationOpenRoot::Layout() {
  const bool large = CGFontSizeType::IsLarge();
  const int a = large ? 40 : 20;
  struct Place {
    int id, x, y, width, largeX, largeY, largeWidth;
    bool widthOnly;
  };
  static constexpr Place kPlaces[] = {
      {kSumOpenFolderRowId, 20, 10, 570, 40, 20, 1204, false},
      {kSumOpenFolderLabelId, 0, 0, 150, 0, 0, 300, true},
      {kSumOpenFolderTextId, 163, 0, 350, 390, 0, 700, false},
      {kSumOpenFolderBrowseId, 523, 0, 40, 1110, 0, 80, false},
      {kSumOpenDataRowId, 20, 40, 570, 40, 80, 1204, false},
      {kSumOpenDataLabelId, 0, 0, 150, 0, 0, 300, true},
      {kSumOpenDataTextId, 163, 0, 350, 390, 0, 700, false},
      {kSumOpenDataBrowseId, 523, 0, 40, 1110, 0, 80, false},
      {kSumOpenPeriodRowId, 20, 70, 570, 40, 140, 1204, false},
      {kSumOpenPeriodLabelId, 0, 0, 206, 0, 0, 356, true},
      {kSumOpenDateToggleId, 160, 0, 100, 384, 0, 200, false},
      {kSumOpenFirstDateId, 270, 0, 120, 604, 0, 240, false},
      {kSumOpenDashLabelId, 400, 0, 10, 864, 0, 20, false},
      {kSumOpenLastDateId, 420, 0, 120, 904, 0, 240, false},
      {kSumOpenOkId, 380, 100, 80, 824, 200, 160, false},
      {kSumOpenCancelId, 480, 100, 80, 1024, 200, 160, false},
  };
  for (const Place& p : kPlaces) {
    CGPrimitive* e = Widget(p.id);
    if (!e) continue;
    const int width = large ? p.largeWidth : p.width;
    // These labels keep the position they were built with and change only in size.
    if (p.widthOnly) {
      e->SetSize(width, a);
    } else {
      e->SetPosSize(large ? p.largeX : p.x, large ? p.largeY : p.y, width, a);
    }
  }
  if (auto* first = CGCast<CGSkCalendarEx>(Widget(kSumOpenFirstDateId))) first->SetButtonWidth(large ? 32 : 16);
  if (auto* last = CGCast<CGSkCalendarEx>(Widget(kSumOpenLastDateId))) last->SetButtonWidth(large ? 32 : 16);
}

void CGSummationOpenRoot::OnLButtonDown(uint32_t flags, const CGPoint64& point) {
  // A press hides both calendars and the release over a button strip opens one, so changing from
  // one field to the other with the mouse never leaves two open.
  HideDropDowns();
  CGMLLangRoot::OnLButtonDown(flags, point);
}

void CGSummationOpenRoot::HideDropDowns() {
  for (int id : {kSumOpenFirstDateId, kSumOpenLastDateId}) {
    if (auto* field = CGCast<CGSkCalendarEx>(Widget(id))) field->HideDropDown();
  }
}

void CGSummationOpenRoot::LoadConditions(const CSummationOpenCondManager& conditions) {
  if (CGPrimitive* e = Widget(kSumOpenFolderTextId)) e->SetEditText(conditions.GetFolder());
  if (CGPrimitive* e = Widget(kSumOpenDataTextId)) e->SetEditText(conditions.GetDataFilePath());
  const bool filter = conditions.GetTimeRangeFlag() != 0;
  if (auto* toggle = CGCast<CGTogIconButton>(Widget(kSumOpenDateToggleId))) toggle->SetOn(filter ? 1 : 0);
  int64_t start = 0, end = 0;
  // The times are loaded even with the filter off. The fields are then disabled but already hold
  // the stored period when the user turns the filter on.
  conditions.GetTimes(start, end);
  const int64_t times[] = {start, end};
  const int ids[] = {kSumOpenFirstDateId, kSumOpenLastDateId};
  for (int i = 0; i < 2; ++i) {
    auto* field = CGCast<CGCalendar>(Widget(ids[i]));
    if (!field) continue;
    try {
      field->SetDate(times[i]);
    } catch (const CGException&) {
      // A time without a local date keeps the field's own.
    }
    SetEnabled(field, filter);
  }
}

void CGSummationOpenRoot::StoreConditions(CSummationOpenCondManager* conditions) const {
  conditions->SetFolder(TextOf(kSumOpenFolderTextId).c_str());
  conditions->SetDataFilePath(TextOf(kSumOpenDataTextId).c_str());
  auto* toggle = CGCast<CGTogIconButton>(Widget(kSumOpenDateToggleId));
  // A missing toggle counts as filter off.
  conditions->SetTimeRangeFlag(toggle && toggle->IsOn() ? 1 : 0);
  auto* first = CGCast<CGCalendar>(Widget(kSumOpenFirstDateId));
  auto* last = CGCast<CGCalendar>(Widget(kSumOpenLastDateId));
  // The last day counts in full: with the same day in both fields the period runs from 00:00:00 to
  // 23:59:59 of that day. If either field is missing, the times already in the conditions stay.
  if (first && last) conditions->SetTimes(FieldTime(first, 0, 0, 0), FieldTime(last, 23, 59, 59));
}

// OK is available only while the folder text is not empty.
void CGSummationOpenRoot::OnFolderChanged() {
  SetEnabled(Widget(kSumOpenOkId), !TextOf(kSumOpenFolderTextId).IsEmpty());
  Redraw();
}

void CGSummationOpenRoot::OnBrowseFolder() {
  const CString folder = TextOf(kSumOpenFolderTextId);
  CString chosen;
  if (!BrowseForFolder(CString(), folder, chosen)) return;
  // Choosing the same folder again changes nothing, so the field and the OK button are left alone.
  if (chosen == folder) return;
  if (CGPrimitive* e = Widget(kSumOpenFolderTextId)) {
    e->SetEditText(chosen);
    e->Redraw();
  }
  // Setting the text from code raises no change event, so the rule of OnFolderChanged is applied
  // here again.
  SetEnabled(Widget(kSumOpenOkId), !chosen.IsEmpty());
  Redraw();
}

void CGSummationOpenRoot::OnBrowseDataFile() {
  const CString filter = LoadLangString(IDS_DATA_DISPLAY_FILE) + u" " + LoadLangString(IDS_DATA_DISPLAY_FILTER);
  const CString path = TextOf(kSumOpenDataTextId);
  CString name, folder;
  // The current path is split so that the file dialog opens where the last file was:
  // "/data/run1.dat" gives the name "run1.dat" and the folder "/data". Text without a slash leaves
  // both empty.
  const int slash = path.ReverseFind(u'/');
  if (slash >= 0) {
    name = path.Mid(slash + 1);
    folder = path.Left(slash);
  }
  CFileDialogEx dialog(true, CString(), name, 6, filter, GetHostWindow());
  dialog.SetInitialFolder(folder);
  // Cancel keeps the old path. OK's state is not touched after a choice, since it depends on the
  // folder alone.
  if (dialog.DoModal() != IDOK) return;
  if (CGPrimitive* e = Widget(kSumOpenDataTextId)) {
    e->SetEditText(dialog.GetPathName());
    e->Redraw();
  }
}

// Only the state of the fields changes; their dates stay, so turning the filter off and on again
// loses nothing.
void CGSummationOpenRoot::OnDateFilterToggled() {
  auto* toggle = CGCast<CGTogIconButton>(Widget(kSumOpenDateToggleId));
  const bool on = toggle && toggle->IsOn();
  SetEnabled(Widget(kSumOpenFirstDateId), on);
  SetEnabled(Widget(kSumOpenLastDateId), on);
  Redraw();
}

void CGSummationOpenRoot::OnDateChanged(int id) {
  auto* field = CGCast<CGCalendar>(Widget(id));
  if (!field) return;
  const int64_t first = SummationLocalTime(1990, 1, 1, 0, 0, 0);
  // The range ends with 2037 and so stays within signed 32-bit seconds, which run out in January
  // 2038.
  const int64_t last = SummationLocalTime(2037, 12, 31, 23, 0, 0);
  // The time is read once, so at most one of the two corrections runs. A date in 1985 becomes
  // 1990-01-01 and one in 2040 becomes 2037-12-31.
  const int64_t t = field->GetTime();
  try {
    if (t < first) field->SetDate(1990, 1, 1);
    if (t > last) field->SetDate(2037, 12, 31);
  } catch (const CGException&) {
  }
  field->Redraw();
}

void CGSummationOpenRoot::OnCalendarPicked(int id, int64_t picked) {
  auto* field = CGCast<CGCalendar>(Widget(id));
  if (!field) return;
  const int64_t first = SummationLocalTime(1990, 1, 1, 0, 0, 0);
  const int64_t last = SummationLocalTime(2037, 12, 31, 0, 0, 0);
  // A pick outside the range is ignored, not moved to the nearest limit as OnDateChanged does: a
  // day in 1985 leaves the field's date as it was.
  if (first < picked && picked < last) {
    try {
      field->SetDate(picked);
    } catch (const CGException&) {
    }
  }
  Redraw();
}

// With a result handler the dialog shell decides what follows, and that is how OK comes to store
// the conditions. Without one the host dialog is ended directly.
void CGSummationOpenRoot::End(int result) {
  if (end_) {
    end_(endContext_, result);
  } else {
    CDialog::EndHostDialog(this, result);
  }
}

// ---- CSummationOpenDlg

CSummationOpenDlg::CSummationOpenDlg(HWND parent, CSummationOpenCondManager* conditions)
    : CDialog(575, parent), conditions_(conditions ? conditions : &GetSummationOpenCondManager()) {}

CSummationOpenDlg::~CSummationOpenDlg() {
  // The root is detached before it is deleted, so the dialog does not keep a pointer to a deleted
  // screen.
  AttachRoot(nullptr);
  delete root_;
}

// The order matters: the root must exist before it can be attached, the controls must exist before
// the conditions are loaded into them, and the final size must be set before LayoutAll and
// CenterWindow use it.
bool CSummationOpenDlg::OnInitDialog() {
  root_ = new CGSummationOpenRoot(CGRootMaster::GetInstance(), SIZE{610, 172}, GetSafeHwnd());
  AttachRoot(root_);
  // The handler gets the dialog itself as its context. That pointer stays valid for the root's
  // lifetime, because the dialog deletes the root in its destructor.
  root_->SetResultHandler(
      [](void* self, int result) {
        auto* dialog = static_cast<CSummationOpenDlg*>(self);
        if (result == IDOK) {
          dialog->OnOK();
        } else {
          dialog->OnCancel();
        }
      },
      this);
  // Build reads the base font size for its controls, so it has to be applied first.
  ApplyBaseFontSize(root_);
  root_->Build();
  ApplyUiFont();
  SetCaption(IDS_SUMMATION_OPEN_CAPTION);
  root_->LoadConditions(*conditions_);
  ApplyBaseFontSize(root_);
  // The client sizes belong to the two columns of the table in Layout; a change to one of them
  // needs a look at the other.
  const SIZE size = CGFontSizeType::IsLarge() ? SIZE{1284, 330} : SIZE{610, 172};
  SetClientSize(size.cx, size.cy);
  root_->SetPosSize(0, 0, size.cx, size.cy);
  root_->LayoutAll();
  CenterWindow();
  return true;
}

void CSummationOpenDlg::OnOK() {
  // The conditions must be read from the controls before the dialog ends. Cancel does not come
  // through here, so it leaves them unchanged.
  if (root_) root_->StoreConditions(conditions_);
  EndDialog(IDOK);
}

bool CSummationOpenDlg::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  // A press on the title bar or border does not reach the root's OnLButtonDown. The calendars are
  // hidden here, as they are placed in screen coordinates at opening and would stay behind when
  // the dialog is dragged. Returning false leaves the message to its normal handling, so the
  // window can still be moved.
  if (message == WM_NCLBUTTONDOWN && root_) {
    root_->HideDropDowns();
    return false;
  }
  if (message == CALENDAR_WM_PICKED && root_) {
    // wParam carries the id of the field and lParam the picked time as signed 32-bit seconds,
    // which covers the range OnCalendarPicked accepts.
    root_->OnCalendarPicked(static_cast<int>(wParam), static_cast<int32_t>(lParam));
    *result = 0;
    return true;
  }
  return false;
}

}  // namespace ost

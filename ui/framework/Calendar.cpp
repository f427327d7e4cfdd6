/*
 * Keeps one time value and three number fields showing the same local date. Typing and the Up and
 * Down keys both end in CommitDate, which fires an event, lets SetDate validate and store the
 * time, and fires a second event. SetDate refreshes the fields through UpdateFields, so the stored
 * time stays the source and the fields are its display. Handlers run inside CommitDate and may end
 * the element, so callers touch it afterwards only when CommitDate returned true. The focus
 * methods add the drop-down button as one more stop after the fields, with the element itself
 * standing for the button.
 */
#include "ui/framework/Calendar.h"

#include <ctime>

#include "platform/WallClock.h"
#include "platform/window/VirtualKeys.h"
#include "ui/framework/Button.h"
#include "ui/framework/ComboBox.h"
#include "ui/framework/Draw.h"
#include "ui/framework/FrameworkText.h"
#include "ui/framework/Label.h"
#include "ui/framework/Root.h"
#include "ui/framework/TextEntry.h"

namespace ost {

namespace {

constexpr COLORREF kFieldText = 0x02FF0000;

// The local date of a time value; false when it has none.
bool LocalDate(int64_t time, int* year, int* month, int* day) {
  const std::time_t t = static_cast<std::time_t>(time);
  std::tm local{};
  // On failure the outputs stay untouched, so callers either preset them or leave without reading
  // them.
  if (!localtime_r(&t, &local)) return false;
  *year = local.tm_year + 1900;
  *month = local.tm_mon + 1;
  *day = local.tm_mday;
  return true;
}

}  // namespace

int CGDaysInMonth(int year, int month) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  // 2000 is a leap year through the 400 rule, while 1900 fails both tests and gives 28.
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

CGCalendar::CGCalendar(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height, int margin,
                       int buttonWidth, int fontSize)
    : CGPrimitive(parent, id, state, x, y, width, height),
      buttonWidth_(buttonWidth),
      margin_(margin),
      time_(WallClockUnixSeconds()) {
  int year = 0, month = 0, day = 0;
  LocalDate(time_, &year, &month, &day);
  const CGTextEditStyle style{0, kFieldText, CG_GREY, CG_ALIGN_LEFT, fontSize};
  const auto field = [&](int digits, int minimum, int maximum, int value) {
    auto* f = CGNew<CGIntValue>(this, 0, CG_STATE_ACTIVE, 0, 0, 0, 0, style, digits, minimum, maximum, value);
    // A field that could not be made is returned without a handler; the methods below test each
    // field pointer for null before using it.
    if (!CGCheckAlloc(f, u" (CGCalendar)")) return f;
    f->AddEventHandler(CG_EVENT_VALUE_CHANGED, &CGCalendar::OnFieldChanged);
    return f;
  };
  yearField_ = field(4, 1971, 2999, year);
  monthField_ = field(2, 1, 12, month);
  dayField_ = field(2, 1, 31, day);
  const auto separator = [&] {
    auto* s =
        CGNew<CGLabel>(this, 0, CG_STATE_ACTIVE, 0, 0, 0, 0, 0, CG_GREY, CG_ALIGN_LEFT, kFieldText, fontSize, 0, u"/");
    CGCheckAlloc(s, u" (CGCalendar)");
    return s;
  };
  firstSeparator_ = separator();
  secondSeparator_ = separator();
  UpdateFields(time_);
}

void CGCalendar::GetDate(int* year, int* month, int* day) const {
  if (year && yearField_) yearField_->GetValue(year);
  if (month && monthField_) monthField_->GetValue(month);
  if (day && dayField_) dayField_->GetValue(day);
}

void CGCalendar::SetDate(int year, int month, int day) {
  if (year < 1970 || month < 1 || month > 12 || day < 1 || day > 31) throw CGException(E_FAIL);
  std::tm local{};
  local.tm_year = year - 1900;
  local.tm_mon = month - 1;
  local.tm_mday = day;
  // Noon keeps a daylight-saving shift inside the chosen day: from a stored noon, 86400 seconds
  // more lands at 11:00, 12:00 or 13:00 of the next date.
  local.tm_hour = 12;
  // A negative value makes mktime work out whether daylight saving applies; 0 would read a summer
  // noon as standard time.
  local.tm_isdst = -1;
  const std::time_t t = std::mktime(&local);
  // Both throws come before time_ is assigned, which is what lets CommitDate restore the fields
  // from it.
  if (t == static_cast<std::time_t>(-1)) throw CGException(E_INVALIDARG);
  time_ = static_cast<int64_t>(t);
  UpdateFields(time_);
}

void CGCalendar::SetDate(int64_t time) {
  int year, month, day;
  if (!LocalDate(time, &year, &month, &day)) throw CGException(E_INVALIDARG);
  SetDate(year, month, day);
}

void CGCalendar::UpdateFields(int64_t time) {
  int year = 0, month = 0, day = 0;
  if (!LocalDate(time, &year, &month, &day)) year = month = day = 0;
  if (yearField_) yearField_->SetValue(year);
  if (monthField_) monthField_->SetValue(month);
  if (dayField_) dayField_->SetValue(day);
}

// The handler is static, so the calendar is found by climbing from the field that fired.
void CGCalendar::OnFieldChanged(CGPrimitive* field, int, void*) {
  if (auto* calendar = static_cast<CGCalendar*>(CGFindAncestor(field, &CGCalendar::kClassDesc))) {
    calendar->FieldChanged();
  }
}

void CGCalendar::FieldChanged() {
  int year = 0, month = 0, day = 0;
  GetDate(&year, &month, &day);
  // With 31 in the day field and the month changed to 4, days is 30 and the day becomes 30. A
  // month outside 1..12 gives 0 days, so nothing is corrected and SetDate rejects the date.
  const int days = CGDaysInMonth(year, month);
  const bool corrected = days > 0 && day > days;
  if (corrected) day = days;
  if (CommitDate(year, month, day) && corrected) Redraw();
}

bool CGCalendar::CommitDate(int year, int month, int day) {
  CGElementGuard guard(this);
  FireEvent(CG_EVENT_BEFORE_COMMIT);
  // The handler just run may have destroyed the element, so no member may be touched before this
  // test.
  if (!guard.Alive()) return false;
  try {
    SetDate(year, month, day);
  } catch (const CGException&) {
    // A date that cannot be kept: the fields show the date as it was, and no change is told.
    UpdateFields(time_);
    Redraw();
    return false;
  }
  FireEvent(CG_EVENT_VALUE_CHANGED);
  return guard.Alive();
}

void CGCalendar::Layout() {
  const int64_t h = GetHeight() - 2 * int64_t{margin_};
  // With a margin of 2 the parts start at x = 5, 40, 48, 67 and 75. A missing part takes no room
  // and the later ones move left.
  int64_t x = int64_t{margin_} + 3;
  const struct {
    CGPrimitive* part;
    int width;
  } parts[] = {{yearField_, 32}, {firstSeparator_, 5}, {monthField_, 16}, {secondSeparator_, 5}, {dayField_, 16}};
  for (const auto& p : parts) {
    if (!p.part) continue;
    p.part->SetPosSize(x, margin_, p.width, h);
    x += p.width + 3;
  }
}

RECT CGCalendar::GetDropButtonRect() const {
  RECT r;
  GetRectInRoot(&r);
  // A height of 24 and a button width of 16 give a pad of 4 above and below. An odd difference
  // rounds down, leaving the button one pixel taller than wide.
  const int pad = (r.bottom - r.top - buttonWidth_) / 2;
  return RECT{r.right - buttonWidth_, r.top + pad, r.right, r.bottom - pad};
}

void CGCalendar::Draw(CDC* dc) {
  RECT r;
  GetRectInRoot(&r);
  CGDrawFrameRect(dc, r, margin_, 1, CG_BLACK, CG_GREY);
  DrawDropButton(dc, GetDropButtonRect());
}

void CGCalendar::DrawDropButton(CDC* dc, const RECT& button) {
  CGDrawDropButton(dc, button, (GetState() & CG_STATE_ENABLED) != 0);
}

void CGCalendar::BeginEdit() {
  RECT r;
  GetRectInRoot(&r);
  // These values stand when the stored time has no local date, so the month calendar still opens
  // on a real day.
  int year = 1970, month = 1, day = 1;
  LocalDate(time_, &year, &month, &day);
  SYSTEMTIME date{};
  date.wYear = static_cast<uint16_t>(year);
  date.wMonth = static_cast<uint16_t>(month);
  date.wDay = static_cast<uint16_t>(day);
  date.wHour = 12;
  OpenInPlaceCalendar(POINT{r.left, r.bottom}, &date);
}

void CGCalendar::OnLButtonUp(uint32_t flags, const CGPoint64& point) {
  // Only x is tested, so the strip above and below the drawn button counts as the button too.
  if (point.x >= Rect().right - buttonWidth_) {
    // This path returns without the base class's release handling, so the press is ended here,
    // before the month calendar opens.
    SetPressedChild(nullptr);
    // A click on the button moves the keyboard focus to it quietly, as on a push button.
    if (IsButtonStop() && !TakeRootFocusQuietly()) return;
    BeginEdit();
    return;
  }
  CGPrimitive::OnLButtonUp(flags, point);
}

// ---- Keyboard focus

bool CGCalendar::IsButtonStop() const { return buttonWidth_ > 0 && CGIsKeyboardStop(this); }

bool CGCalendar::IsFocusable() const { return IsButtonStop() || CGPrimitive::IsFocusable(); }

bool CGCalendar::HoldsFocus() const {
  const CGRoot* root = CGGetRoot(this);
  return root && root->GetFocusElement() == this;
}

CGPrimitive* CGCalendar::LastFocusable() { return IsButtonStop() ? this : CGPrimitive::LastFocusable(); }

CGPrimitive* CGCalendar::NextFocusable() {
  // A field's Tab reaches here when it has no later field: the button comes next.
  if (IsButtonStop() && !HoldsFocus()) return this;
  return CGPrimitive::NextFocusable();
}

CGPrimitive* CGCalendar::PreviousFocusable() {
  if (IsButtonStop() && HoldsFocus()) {
    // The search runs from the last child back, passing over children that cannot take the focus;
    // if none can, the base class looks before the element.
    for (CGCore* c = GetLastChild(); c; c = c->GetPrevSibling()) {
      CGPrimitive* e = CGCast<CGPrimitive>(c);
      if (e && e->IsFocusable()) return e->LastFocusable();
    }
  }
  return CGPrimitive::PreviousFocusable();
}

void CGCalendar::TakeFocus(CGPrimitive* previous) {
  if (!IsButtonStop()) {
    CGPrimitive::TakeFocus(previous);
    return;
  }
  TakeRootFocus(previous);
}

bool CGCalendar::OnFocusKey(uint32_t key) {
  if (key == static_cast<uint32_t>(VK_SPACE) || key == static_cast<uint32_t>(VK_RETURN)) {
    BeginEdit();
    return true;
  }
  if (key == static_cast<uint32_t>(VK_UP) || key == static_cast<uint32_t>(VK_DOWN)) {
    // Up moves to the next day, Down to the one before.
    StepDay(key == static_cast<uint32_t>(VK_UP) ? 1 : -1);
    return true;
  }
  return false;
}

void CGCalendar::StepDay(int direction) {
  int year = 0, month = 0, day = 0;
  if (!LocalDate(time_ + int64_t{direction} * 86400, &year, &month, &day)) return;
  // The fields' own limits hold for the keys too.
  int lowest = 0, highest = 0;
  if (yearField_) yearField_->GetLimits(&lowest, &highest);
  // Only the year needs testing, since localtime_r already yields a real month and day. With the
  // limits 1971..2999, Up on 31 December 2999 does nothing and fires no event. Equal limits count
  // as no limit.
  if (yearField_ && lowest < highest && (year < lowest || year > highest)) return;
  if (CommitDate(year, month, day)) Redraw();
}

void CGCalendar::DrawFocusMark(CDC* dc) {
  if (!dc) return;
  RECT r = GetDropButtonRect();
  InflateRect(&r, -2, -2);
  // The inset takes 4 pixels from each dimension, so a button under 6 pixels wide or high gets the
  // base class's mark instead.
  if (r.right - r.left < 2 || r.bottom - r.top < 2) {
    CGPrimitive::DrawFocusMark(dc);
    return;
  }
  CGDrawFocusDots(dc, r);
}

}  // namespace ost

// CGCalendar: a date entry of three integer fields (year, month, day) separated by two "/"
// labels in a frame, with a drop-down button at its right end that opens the root's month
// calendar. The date is kept as seconds since 1970 (UTC), read in local time, at noon of the
// chosen day. Typing into a field or picking a day in the month calendar changes the date
// between the element's events 7 and 1; a day the month lacks is corrected to its last day
// first. SetDate called by a program fires nothing.
//
// Under a root with keyboard navigation (a dialog's) the drop-down button is a stop of the Tab
// order after the three fields: the dotted mark lies around it, Space and Enter open the month
// calendar as a click does, and Up and Down move the date a day back or on, between events 7
// and 1 as typing does. UI thread only.
#pragma once

#include <cstdint>

#include "ui/framework/InPlaceControls.h"
#include "ui/framework/Primitive.h"

namespace ost {

class CGIntValue;
class CGLabel;

class CGCalendar : public CGPrimitive, public ICalendarDate {
  CG_CLASS(CGCalendar, CGPrimitive)

 public:
  // The date starts as today; the fields and separators are made here.
  CGCalendar(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height, int margin, int buttonWidth,
             int fontSize);

  // The frame and the drop-down button (the fields paint themselves).
  void Draw(CDC* dc) override;
  // The fields and separators at fixed widths from the left, inside the margin.
  void Layout() override;
  // Opens the month calendar below the element's bottom-left corner.
  void BeginEdit() override;
  // Over the button strip: the month calendar; elsewhere the field under the point edits.
  void OnLButtonUp(uint32_t flags, const CGPoint64& point) override;
  ICalendarDate* AsCalendarDate() override { return this; }

  // ---- Keyboard focus
  // The drop-down button is a stop when the root has keyboard navigation.
  bool IsButtonStop() const;
  bool IsFocusable() const override;
  // The year field first, the button last.
  CGPrimitive* LastFocusable() override;
  // Out of the day field to the button, from the button on past the element.
  CGPrimitive* NextFocusable() override;
  // From the button back into the day field, out of the year field to the stop before.
  CGPrimitive* PreviousFocusable() override;
  void TakeFocus(CGPrimitive* previous) override;
  bool OnFocusKey(uint32_t key) override;
  // The dotted mark inside the drop-down button.
  void DrawFocusMark(CDC* dc) override;

  virtual void DrawDropButton(CDC* dc, const RECT& button);
  // The drop-down button's rectangle in the root: the button's width at the right end, square
  // and centred in the height.
  virtual RECT GetDropButtonRect() const;

  // The fields' values; a null output is skipped.
  void GetDate(int* year, int* month, int* day) const;
  int64_t GetTime() const { return time_; }
  // Throws CGException(E_FAIL) for a year before 1970, a month outside 1..12 or a day outside
  // 1..31, and CGException(E_INVALIDARG) when the local time cannot be made; then nothing
  // changes. Days past the month's end carry into the next month.
  void SetDate(int year, int month, int day) override;
  // The local date of a time value, at noon.
  void SetDate(int64_t time);
  // The fields show the local date of the time (0 when it has none), each within its limits.
  void UpdateFields(int64_t time);
  void SetButtonWidth(int width) { buttonWidth_ = width; }

  CGIntValue* GetYearField() const { return yearField_; }
  CGIntValue* GetMonthField() const { return monthField_; }
  CGIntValue* GetDayField() const { return dayField_; }
  CGLabel* GetFirstSeparator() const { return firstSeparator_; }
  CGLabel* GetSecondSeparator() const { return secondSeparator_; }
  int GetMargin() const { return margin_; }
  int GetButtonWidth() const { return buttonWidth_; }

 private:
  static void OnFieldChanged(CGPrimitive* field, int code, void* data);
  void FieldChanged();
  // Whether the root's keyboard focus is on the element itself (not on one of its fields).
  bool HoldsFocus() const;
  // One day back (-1) or on (+1), told as typing tells a change.
  void StepDay(int direction);
  // Sets the date between events 7 and 1; a date that cannot be kept leaves the fields showing
  // the date as it was and tells no change. False then, or when a handler ended the element.
  bool CommitDate(int year, int month, int day);

  int buttonWidth_;
  int margin_;
  CGIntValue* yearField_ = nullptr;
  CGIntValue* monthField_ = nullptr;
  CGIntValue* dayField_ = nullptr;
  CGLabel* firstSeparator_ = nullptr;
  CGLabel* secondSeparator_ = nullptr;
  int64_t time_;
};

// The number of days of a month of the Gregorian calendar (0 for a month outside 1..12).
int CGDaysInMonth(int year, int month);

}  // namespace ost

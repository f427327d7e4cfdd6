/*
 * Builds the controls of the strip, routes their events to handlers and places the date widgets. A
 * handler stores the new choice in the document, notifies the listener if there is one, and ends
 * by laying out and redrawing the parent. That order matters, because the listener and the redraw
 * work from what the document holds. The handlers return at once without a document. Build has to
 * run before a layout, which uses the date widgets without checking them.
 */
#include "integration/screens/SummationToolBar.h"

#include "foundation/lang/LangStrings.h"
#include "ui/framework/Draw.h"
#include "ui/framework/FontSizeType.h"
#include "ui/framework/FrameworkText.h"

namespace ost {

namespace {

constexpr COLORREF kPanelGrey = 0x025E5E5E;
constexpr COLORREF kWhite = 0x02FFFFFF;
constexpr COLORREF kBlack = 0x02000000;

// The hints of the eleven buttons 3585 to 3595.
constexpr unsigned kHintIds[11] = {10218, 10219, 10220, 10221, 10222, 10223, 10224, 10229, 10228, 10225, 10226};

// The event handlers capture nothing, so they find their tool bar by walking up from the control
// that raised the event. They use the result unchecked, which holds as long as the controls stay
// below a tool bar.
CGSummationToolBar* ToolBarOf(CGCore* node) {
  for (CGCore* n = node; n; n = n->GetParent()) {
    if (auto* bar = CGCast<CGSummationToolBar>(n)) return bar;
  }
  return nullptr;
}

CGSummationTogIconButton* MakeToggleIcon(CGCore* parent, int id, int x, int on, int strip, int mask) {
  auto* toggle = new CGSummationTogIconButton(parent, id, x, strip, mask);
  toggle->SetValue(on);
  return toggle;
}

CGRadioBox* MakeRadioBox(CGCore* parent, int x, int width) {
  auto* box = new CGRadioBox(parent, 0, CG_STATE_ACTIVE, x, 10, width, 30, 0, 0, kPanelGrey, CG_LAYOUT_LEFT_TO_RIGHT, 0,
                             0);
  box->SetMargins(5, 0, 0, 0, 0);
  return box;
}

CGSkComboBoxEx* MakeList(CGCore* parent, int id, int x, int width) {
  return new CGSkComboBoxEx(parent, id, 0, x, 5, width, 20, 200, kBlack, kWhite, CG_ALIGN_LEFT, CGGetBaseFontSize(), 0,
                            nullptr, 0);
}

bool IsOn(const CGPrimitive* button) {
  int value = 0;
  return button && button->GetValue(&value) == CG_VALUE_OK && value != 0;
}

// Unlike IsOn and IndexOf, this needs a non-null list; a list without a readable value counts as
// 0.
int ListValueOr(const CGComboBox* list) {
  int value = 0;
  return list->GetValue(&value) == CG_VALUE_OK ? value : 0;
}

// The value goes straight to SetPeriod and SetGraphKind, so the radio boxes have to number their
// buttons as the SUMMATION_ constants do. A missing box or an unreadable value gives 0, which is
// Daily or the bar graph.
int IndexOf(const CGPrimitive* box) {
  int value = 0;
  return box && box->GetValue(&value) == CG_VALUE_OK ? value : 0;
}

}  // namespace

CGSummationToolBar::CGSummationToolBar(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height,
                                       uint32_t frameStyle, int filled, COLORREF backColor)
    : CGSkGroup(parent, id, state, x, y, width, height, frameStyle, filled, backColor) {}

// The date widgets overlap from x = 418 on: daily and weekly periods use the calendars, monthly
// and yearly ones the lists. The legend starts on and the cursor and split off, which is legend
// mode 1.
void CGSummationToolBar::Build() {
  periodBox_ = MakeRadioBox(this, 5, 135);
  new CGSummationRadioIconButton(periodBox_, SUM_TB_DAILY, 425, 426);
  new CGSummationRadioIconButton(periodBox_, SUM_TB_WEEKLY, 427, 428);
  new CGSummationRadioIconButton(periodBox_, SUM_TB_MONTHLY, 429, 430);
  new CGSummationRadioIconButton(periodBox_, SUM_TB_YEARLY, 431, 432);
  periodBox_->SetValue(0);
  graphKindBox_ = MakeRadioBox(this, 152, 65);
  new CGSummationRadioIconButton(graphKindBox_, SUM_TB_BAR_GRAPH, 433, 434);
  new CGSummationRadioIconButton(graphKindBox_, SUM_TB_TREND_GRAPH, 435, 436);
  graphKindBox_->SetValue(0);
  split_ = MakeToggleIcon(this, SUM_TB_SPLIT, 229, 0, 439, 440);
  legend_ = MakeToggleIcon(this, SUM_TB_LEGEND, 271, 1, 441, 442);
  cursor_ = MakeToggleIcon(this, SUM_TB_CURSOR, 306, 0, 437, 438);
  previous_ = new CGSkIconButton(this, SUM_TB_PREVIOUS, CG_STATE_ACTIVE, 348, 10, 30, 30, 0, 0x14, 30, 30, 443, 444);
  next_ = new CGSkIconButton(this, SUM_TB_NEXT, CG_STATE_ACTIVE, 383, 10, 30, 30, 0, 0x14, 30, 30, 445, 446);
  const int font = CGGetBaseFontSize();
  calendars_[0] = new CGSkCalendar(this, SUM_TB_CALENDAR, CG_STATE_ACTIVE, 418, 5, 120, 20, 1, 16, font);
  calendars_[1] = new CGSkCalendar(this, SUM_TB_COMPARE_CALENDAR, 0, 418, 25, 120, 20, 1, 16, font);
  years_[0] = MakeList(this, SUM_TB_YEAR, 418, 55);
  months_[0] = MakeList(this, SUM_TB_MONTH, 473, 40);
  years_[1] = MakeList(this, SUM_TB_COMPARE_YEAR, 418, 55);
  months_[1] = MakeList(this, SUM_TB_COMPARE_MONTH, 473, 40);

  // The handlers are attached last, so the starting values set above do not run them.
  periodBox_->AddEventHandler(CG_EVENT_VALUE_CHANGED,
                              [](CGPrimitive* e, int, void*) { ToolBarOf(e)->OnPeriodKindChanged(); });
  graphKindBox_->AddEventHandler(CG_EVENT_VALUE_CHANGED,
                                 [](CGPrimitive* e, int, void*) { ToolBarOf(e)->OnGraphKindChanged(); });
  split_->AddEventHandler(CG_EVENT_VALUE_CHANGED, [](CGPrimitive* e, int, void*) { ToolBarOf(e)->OnSplitChanged(); });
  legend_->AddEventHandler(CG_EVENT_VALUE_CHANGED,
                           [](CGPrimitive* e, int, void*) { ToolBarOf(e)->OnLegendToggled(); });
  cursor_->AddEventHandler(CG_EVENT_VALUE_CHANGED,
                           [](CGPrimitive* e, int, void*) { ToolBarOf(e)->OnCursorToggled(); });
  previous_->AddEventHandler(CG_EVENT_CLICKED, [](CGPrimitive* e, int, void*) { ToolBarOf(e)->OnPreviousReport(); });
  next_->AddEventHandler(CG_EVENT_CLICKED, [](CGPrimitive* e, int, void*) { ToolBarOf(e)->OnNextReport(); });
  for (CGPrimitive* w : {static_cast<CGPrimitive*>(calendars_[0]), static_cast<CGPrimitive*>(calendars_[1]),
                         static_cast<CGPrimitive*>(years_[0]), static_cast<CGPrimitive*>(months_[0]),
                         static_cast<CGPrimitive*>(years_[1]), static_cast<CGPrimitive*>(months_[1])}) {
    w->AddEventHandler(CG_EVENT_VALUE_CHANGED, [](CGPrimitive* e, int, void*) { ToolBarOf(e)->OnDateChanged(e); });
  }
}

void CGSummationToolBar::UpdateHintTexts() {
  for (int i = 0; i < 11; ++i) {
    // The ids are consecutive and the hint table follows their order: i = 8 is 3593, the cursor
    // toggle, with text 10228. A new button id in between would shift the later hints. Buttons not
    // found are skipped.
    auto* button = CGCast<CGPrimitive>(FindById(SUM_TB_DAILY + i));
    if (!button) continue;
    const CString text = LoadLangString(kHintIds[i]);
    CString hint;
    hint.Format(u"%s\n%s", text.c_str(), text.c_str());
    button->SetHintText(hint);
  }
}

// The legend toggle outranks the others: when it is off the mode is 0 whatever the cursor says.
// The split counts only while the cursor is on, so legend and split alone give 1, and all three
// give 3.
int CGSummationToolBar::GetLegendMode() const {
  if (!IsOn(legend_)) return SUMMATION_LEGEND_OFF;
  if (!IsOn(cursor_)) return SUMMATION_LEGEND_NAMES;
  return IsOn(split_) ? SUMMATION_LEGEND_COMPARISON : SUMMATION_LEGEND_CURSOR;
}

bool CGSummationToolBar::IsSplit() const { return IsOn(split_); }
int CGSummationToolBar::GetPeriodKind() const { return IndexOf(periodBox_); }
int CGSummationToolBar::GetGraphKind() const { return IndexOf(graphKindBox_); }

void CGSummationToolBar::RefreshGraphArea() {
  if (auto* area = CGCast<CGPrimitive>(GetParent())) {
    area->LayoutAll();
    area->Redraw();
  } else {
    LayoutAll();
  }
}

// The document's period decides which widgets are filled, so a new period has to be stored before
// this is called. The callers have already checked the document.
void CGSummationToolBar::ShowDocumentDate(int which) {
  int y = 0, m = 0, d = 0;
  if (which == 0) {
    doc_->GetDate(&y, &m, &d);
  } else {
    doc_->GetCompareDate(&y, &m, &d);
  }
  const int period = doc_->GetPeriod();
  if (period == SUMMATION_MONTHLY || period == SUMMATION_YEARLY) {
    years_[which]->SetValue(y);
    if (period == SUMMATION_MONTHLY) {
      // The month list depends on the year, so it is updated for y before m is selected in it.
      UpdateMonthItems(y, months_[which]);
      months_[which]->SetValue(m);
    }
  } else {
    // A CGException from the calendar ends here, so the calling handler still completes its
    // remaining steps.
    try {
      calendars_[which]->SetDate(y, m, d);
    } catch (const CGException&) {
    }
  }
}

void CGSummationToolBar::OnPeriodKindChanged() {
  if (!doc_) return;
  doc_->SetPeriod(GetPeriodKind());
  ShowDocumentDate(0);
  if (doc_->GetCompare()) ShowDocumentDate(1);
  UpdateDateVisibility();
  ApplyDates();
  if (listener_) listener_->OnPeriodKindChanged();
  RefreshGraphArea();
}

void CGSummationToolBar::OnGraphKindChanged() {
  if (!doc_) return;
  doc_->SetGraphKind(GetGraphKind());
  if (listener_) listener_->OnGraphKindChanged();
  RefreshGraphArea();
}

void CGSummationToolBar::OnSplitChanged() {
  if (!doc_) return;
  doc_->SetCompare(IsSplit());
  UpdateDateVisibility();
  if (doc_->GetCompare()) {
    ShowDocumentDate(1);
    ApplyDates();
  }
  if (listener_) listener_->OnSplitChanged();
  RefreshGraphArea();
}

void CGSummationToolBar::OnLegendToggled() {
  if (!doc_) return;
  // The cursor needs the legend, so switching the legend off takes the cursor with it before the
  // mode is computed. OnCursorToggled forces the legend only when the cursor is on, so the two
  // handlers cannot set each other off endlessly.
  if (!IsOn(legend_)) cursor_->SetValue(0);
  doc_->SetLegendMode(GetLegendMode());
  if (listener_) listener_->OnDisplayModeChanged();
  RefreshGraphArea();
}

void CGSummationToolBar::OnCursorToggled() {
  if (!doc_) return;
  // The reverse rule: cursor values appear in the legend, so switching the cursor on brings the
  // legend back. Without this the mode would stay 0.
  if (IsOn(cursor_)) legend_->SetValue(1);
  doc_->SetLegendMode(GetLegendMode());
  if (listener_) listener_->OnDisplayModeChanged();
  RefreshGraphArea();
}

void CGSummationToolBar::OnPreviousReport() {
  if (!doc_) return;
  StepPeriod(false);
  if (listener_) listener_->OnPeriodStepped();
  RefreshGraphArea();
}

void CGSummationToolBar::OnNextReport() {
  if (!doc_) return;
  StepPeriod(true);
  if (listener_) listener_->OnPeriodStepped();
  RefreshGraphArea();
}

void CGSummationToolBar::OnDateChanged(CGPrimitive* sender) {
  if (!doc_) return;
  if (doc_->GetPeriod() == SUMMATION_MONTHLY) {
    // A new year changes the month list, so this comes before ApplyDates. Only the list beside the
    // changed year is updated.
    if (sender == years_[0]) UpdateMonthItems(ListValueOr(years_[0]), months_[0]);
    if (sender == years_[1]) UpdateMonthItems(ListValueOr(years_[1]), months_[1]);
  }
  UpdateDateVisibility();
  ApplyDates();
  const bool selected = sender == calendars_[0] || sender == years_[0] || sender == months_[0];
  if (listener_) {
    if (selected) {
      listener_->OnFirstDateChanged();
    } else {
      listener_->OnSecondDateChanged();
    }
  }
  RefreshGraphArea();
}

void CGSummationToolBar::Layout() {
  // Sizes are set first because the positions below are computed from the widgets' widths and
  // heights. Without a document the bar is laid out as daily with no comparison.
  const bool normal = CGFontSizeType::IsNormal();
  const int f = normal ? 1 : 2;
  for (int w = 0; w < 2; ++w) {
    calendars_[w]->SetSize(120 * f, 20 * f);
    years_[w]->SetSize(55 * f, 20 * f);
    months_[w]->SetSize(40 * f, 20 * f);
  }
  const bool compare = doc_ && doc_->GetCompare();
  const int period = doc_ ? doc_->GetPeriod() : SUMMATION_DAILY;
  if (period == SUMMATION_DAILY || period == SUMMATION_WEEKLY) {
    if (compare) {
      calendars_[0]->MoveTo(418, 5);
      calendars_[1]->MoveTo(418, calendars_[0]->GetHeight() + 5);
    } else {
      // Centres the calendar on y = 25: a height of 20 puts it at 15, a height of 40 at 5. With a
      // comparison the two are stacked from y = 5 instead.
      calendars_[0]->MoveTo(418, 25 - calendars_[0]->GetHeight() / 2);
    }
  } else {
    // The month list starts where the year list ends: 418 + 55 = 473 in the Normal mode, 418 + 110
    // = 528 otherwise.
    const int64_t yearRight = 418 + years_[0]->GetWidth();
    if (compare) {
      years_[0]->MoveTo(418, 5);
      months_[0]->MoveTo(yearRight, 5);
      years_[1]->MoveTo(418, years_[0]->GetHeight() + 5);
      months_[1]->MoveTo(418 + years_[1]->GetWidth(), months_[0]->GetHeight() + 5);
    } else {
      years_[0]->MoveTo(418, 25 - years_[0]->GetHeight() / 2);
      months_[0]->MoveTo(yearRight, 25 - months_[0]->GetHeight() / 2);
    }
  }
  CGSkGroup::Layout();
}

void CGSummationToolBar::Draw(CDC* dc) {
  CGRect64 r64;
  GetRectInRoot(&r64);
  const RECT r = ClipToRECT(r64);
  COLORREF light = 0, dark = 0;
  CGGetHighlightShadowColors(GetBackColor(), &light, &dark);
  // Each separator is a dark line with a light one just right of it, which looks like a groove.
  // The offsets lie in the gaps between control groups, so they have to move with the positions in
  // Build: 145 falls between the period box, ending at 140, and the graph kind box at 152.
  for (int x : {145, 222, 264, 341}) {
    CGDrawLine(dc, r.left + x, r.top + 10, r.left + x, r.top + 40, 1, dark);
    CGDrawLine(dc, r.left + x + 1, r.top + 10, r.left + x + 1, r.top + 40, 1, light);
  }
  CGDraw3DFrame(dc, r, 1, light, dark);
}

}  // namespace ost

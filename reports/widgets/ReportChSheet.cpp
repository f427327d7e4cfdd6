/*
 * Keeps one channel index and one sum scale per report row in a sheet whose columns are the real
 * store; the cell texts are derived from the index through LabelOf. BuildSheet has to run before
 * rows can be set or read, because the row count is 0 until then. Button and cell handlers climb
 * from the clicked element to the owning group and call Increment, SetScale or PickChannel, which
 * write into the columns and redraw. The picker, the button styles and the texts are shared by all
 * instances. Labels are made when a row is written, so the channel list has to be given first.
 */
#include "reports/widgets/ReportChSheet.h"

#include <algorithm>
#include <cmath>

#include "model/data/ChannelSettings.h"
#include "screens/settings/DisplaySettingGadgets.h"
#include "ui/framework/FrameworkText.h"
#include "ui/framework/Root.h"
#include "ui/framework/Scroll.h"
#include "ui/sheet/Toggles.h"
#include "ui/skin/Buttons.h"
#include "ui/skin/Containers.h"
#include "ui/skin/ScrollBars.h"
#include "ui/skin/SkinColumnHeader.h"
#include "ui/skin/SkinLines.h"
#include "ui/skin/SkinSheet.h"
#include "ui/skin/SkinToggleColumns.h"

namespace ost {

namespace {

// Palette-relative (0x02 in the top byte), as the style tables give their colours.
constexpr COLORREF kBarColor = 0x02000000 | RGB(94, 94, 94);
constexpr int kBarHeight = 14;
constexpr int kLineWidth = 50;
constexpr int kChannelWidth = 168;
constexpr int kScaleWidth = 80;
constexpr int kTitleNo = 0, kTitleChannel = 1, kTitleComment = 2, kTitleTagNo = 3, kTitleScale = 4;
constexpr int kHintIncrement = 6, kHintScale = 7, kTextNone = 12, kTextScale = 13;

// Read at the moment of a click, so it may be registered after sheets are built. While it is null,
// PickChannel returns without touching the row.
CGSkReportChSheet::ChannelPicker g_picker = nullptr;
// Both styles are read only while BuildSheet creates the buttons; changing them later leaves the
// buttons of a built sheet as they are.
CGSkReportChSheet::ButtonStyle g_incrementStyle{0, 20124, 10, 10};
CGSkReportChSheet::ButtonStyle g_scaleStyle{0, 20130, 10, 10};

// A function-local static, so the strings are made on first use. The kTitle, kHint and kText
// constants are positions in this table, and the scale entries are reached by adding the scale
// index: "/min" is scale 2, its hint is 7 + 2 = 9 and its column title 13 + 2 = 15. Moving an
// entry means changing the constants too.
CGSkReportChSheet::TextTable& Texts() {
  static CGSkReportChSheet::TextTable texts{CString(u"No."),
                                            CString(u"Channel"),
                                            CString(u"Tag Comment"),
                                            CString(u"Tag No."),
                                            CString(u"Sum scale"),
                                            CString(),
                                            CString(u"Increment\nIncrement"),
                                            CString(u"/Off\n/Off"),
                                            CString(u"/sec\n/sec"),
                                            CString(u"/min\n/min"),
                                            CString(u"/hour\n/hour"),
                                            CString(u"/day\n/day"),
                                            CString(u"None"),
                                            CString(u"Off"),
                                            CString(u"/sec"),
                                            CString(u"/min"),
                                            CString(u"/hour"),
                                            CString(u"/day")};
  return texts;
}

// The name modes and the title positions run in different orders (mode 1 is text 3, mode 2 is text
// 2), so a mode must not be used as a text index directly. An unknown mode gets the channel title.
int TitleOfMode(int mode) {
  switch (mode) {
    case 1: return kTitleTagNo;
    case 2: return kTitleComment;
    default: return kTitleChannel;
  }
}

// The search begins at the node itself and goes up the parents; null when no report channel sheet
// is among them, which makes the handlers below do nothing.
CGSkReportChSheet* OwnerOf(CGCore* node) {
  for (; node; node = node->GetParent())
    if (auto* owner = CGCast<CGSkReportChSheet>(node)) return owner;
  return nullptr;
}

// The cell that was clicked is taken from the column's current row; PickChannel checks its range.
void OnChannelCell(CGPrimitive* element, int, void*) {
  auto* column = CGCast<CGSheetArray>(element);
  if (CGSkReportChSheet* owner = OwnerOf(element); owner && column)
    owner->PickChannel(static_cast<int>(column->GetCurrentRow()));
}

void OnIncrement(CGPrimitive* element, int, void*) {
  if (CGSkReportChSheet* owner = OwnerOf(element)) owner->Increment();
}

// The data is the scale index registered with the button, 0 to 4; without data the click is
// ignored.
void OnScaleButton(CGPrimitive* element, int, void* data) {
  CGSkReportChSheet* owner = OwnerOf(element);
  if (owner && data) owner->SetScale(*static_cast<const int*>(data));
}

// A column dragged wider or narrower: the buttons above it share its width in the ratio of their
// own widths, the last taking what is left (here always one button, which takes the whole width).
void OnColumnResized(CGPrimitive* element, int, void* data) {
  if (!element || !data) return;
  const auto* buttons = static_cast<CGPrimitive* const*>(data);
  int count = 0;
  // Counting ends at the first null slot or after four buttons, so a shorter list has to be closed
  // with null.
  int64_t sum = 0;
  while (count < 4 && buttons[count]) sum += buttons[count++]->GetWidth();
  if (count == 0) return;
  const int64_t total = element->GetWidth();
  int64_t used = 0;
  for (int i = 0; i < count; ++i) {
    CGPrimitive* b = buttons[i];
    // The last button gets the remainder instead of a rounded share, so the widths add up to the
    // column's. With buttons of 100 and 50 under a column of 300, the first gets 300 * 100 / 150 =
    // 200 and the last 300 - 200 = 100.
    int64_t w = total - used;
    if (i + 1 < count)
      w = sum > 0
              ? std::llround(static_cast<double>(total) * static_cast<double>(b->GetWidth()) / static_cast<double>(sum))
              : 0;
    CGRect64 r = b->Rect();
    r.right = r.left + std::max<int64_t>(w, 0);
    b->SetRect(r);
    used += w;
  }
  // Only right edges were moved above, so the buttons' parent has to lay them out again to close
  // gaps or overlaps.
  if (CGPrimitive* bar = CGCast<CGPrimitive>(buttons[0]->GetParent())) bar->Layout();
}

// Ties a button's width to a column. The list has the four slots OnColumnResized may read, with
// null after the one button. If creating either part failed, no handler is added.
void KeepButtonAbove(CGPrimitive* column, CGPrimitive* button) {
  if (!column || !button) return;
  CGPrimitive* list[4] = {button, nullptr, nullptr, nullptr};
  column->AddEventHandler(CG_EVENT_COLUMN_RESIZED, &OnColumnResized, sizeof(list), list);
}

}  // namespace

CGSkReportChSheet::CGSkReportChSheet(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height)
    : CGGroup(parent, id, state, x, y, width, height, 0, 1, kBarColor) {}

CGSkReportChSheet::~CGSkReportChSheet() = default;

void CGSkReportChSheet::SetChannelPicker(ChannelPicker picker) { g_picker = picker; }

void CGSkReportChSheet::SetButtonStyle(const ButtonStyle& increment, const ButtonStyle& scale) {
  g_incrementStyle = increment;
  g_scaleStyle = scale;
}

void CGSkReportChSheet::SetTexts(const TextTable& texts) { Texts() = texts; }

// Returns a reference in each case, for a bad index to a shared empty string, so callers need no
// check of their own.
const CString& CGSkReportChSheet::Text(int index) {
  static const CString kEmpty;
  return index >= 0 && index < kTextCount ? Texts()[static_cast<size_t>(index)] : kEmpty;
}

void CGSkReportChSheet::BuildSheet(int rows) {
  if (sheet_) return;
  // A negative count becomes 0, and SelectedRows then reports no rows, so the buttons change
  // nothing.
  rows_ = std::max(rows, 0);
  const int font = CGGetBaseFontSize();
  sheet_ = CGNew<CGSkDynSheet>(this, 0, CG_STATE_ACTIVE, 0, 0, GetWidth(), GetHeight(), 1, 16, rows_, 16);
  if (!sheet_) return;
  if (auto* h = CGNew<CGSkTransparentHScrollBar>(sheet_, 0, CG_STATE_ACTIVE, 0, 0, 0, 0, 10)) h->CreateParts(1);
  if (auto* v = CGNew<CGSkTransparentVScrollBar>(sheet_, 0, CG_STATE_ACTIVE, 0, 0, 0, 0, 10)) v->CreateParts(1);
  CGNew<CGSkDynSColumn>(sheet_, 0, CG_STATE_ACTIVE, 30);

  // The row numbers R01, R02, ...; the line formats a 64-bit row number, hence the size prefix.
  line_ =
      CGNew<CGSkSLine>(sheet_, 0, CG_STATE_ACTIVE, 0, kLineWidth, 1, font, Text(kTitleNo).c_str(), 3, 1, u"R%02lld");
  if (line_) {
    // The row numbers' heading answers presses.
    line_->SetTitleButton(1);
    // The upper limit matches the 150 wide row created in the corner below; raise both together or
    // the corner button outgrows its row.
    line_->SetWidthLimits(50, 150);
  }

  // The button bar above the columns: "Increment" over the channels and one button per sum scale
  // over its radio button. It scrolls with the columns; the corner above the row numbers stays.
  // The corner holds its button on a row of the bar's colour, as wide as the row numbers can be.
  if (auto* corner = CGNew<CGScroll>(sheet_, 0, CG_STATE_ACTIVE)) {
    corner->SetRect(CGRect64(0, 0, kLineWidth, kBarHeight));
    corner->SetContentSize(kLineWidth, kBarHeight);
    sheet_->SetTitleCorner(corner);
    if (auto* row = CGNew<CGSkRowColumn>(corner, 0, CG_STATE_ACTIVE, 0, 0, 150, kBarHeight, 0, 1, kBarColor,
                                         CG_LAYOUT_LEFT_TO_RIGHT, 0))
      corner_ = CGNew<CGSkIconButton>(row, 0, CG_STATE_ACTIVE, 0, 0, kLineWidth, kBarHeight, 0, 20, 0, 0, 0, 0);
  }
  if (auto* bar = CGNew<CGScroll>(sheet_, 0, CG_STATE_ACTIVE)) {
    // 1050 is the width the columns can reach at their limits: 300 for the channels plus 5 * 150
    // for the scales. The content size starts at the present widths, 168 + 5 * 80 = 568.
    bar->SetRect(CGRect64(0, 0, 1050, kBarHeight));
    bar->SetContentSize(kChannelWidth + 5 * kScaleWidth, kBarHeight);
    sheet_->RegisterTitleBar(bar);
    if (auto* row = CGNew<CGSkRowColumn>(bar, 0, CG_STATE_ACTIVE, 0, 0, 1050, kBarHeight, 0, 1, kBarColor,
                                         CG_LAYOUT_LEFT_TO_RIGHT, 0)) {
      const ButtonStyle& inc = g_incrementStyle;
      buttons_[0] = CGNew<CGSkColorizeIconBtn>(row, kIncrementButtonId, CG_STATE_ACTIVE, 0, 0, kChannelWidth,
                                               kBarHeight, 0, 20, inc[2], inc[3], inc[1]);
      if (buttons_[0]) {
        buttons_[0]->SetHintText(Text(kHintIncrement));
        buttons_[0]->AddEventHandler(CG_EVENT_CLICKED, &OnIncrement);
      }
      const ButtonStyle& sc = g_scaleStyle;
      // Slot 0 is the increment button, so scale i sits in slot i + 1. Scale 2, for example, has
      // button id 4, slot 3 and hint text 9. GetScaleButton and the column loop below rely on the
      // same shift.
      for (int i = 0; i < 5; ++i) {
        auto* b = CGNew<CGSkColorizeIconBtn>(row, kScaleButtonIdBase + i, CG_STATE_ACTIVE, 0, 0, kScaleWidth,
                                             kBarHeight, 0, 20, sc[2], sc[3], sc[1]);
        buttons_[static_cast<size_t>(i + 1)] = b;
        if (!b) continue;
        b->SetHintText(Text(kHintScale + i));
        b->AddEventHandler(CG_EVENT_CLICKED, &OnScaleButton, sizeof(int), &i);
      }
    }
  }

  auto* screen = CGNew<CGSkSheetScreen>(sheet_, 0, CG_STATE_ACTIVE);
  if (!screen) return;
  auto* values = CGNew<CGDSSkSValueButtons>(screen, kChannelColumnId, CG_STATE_ACTIVE, 1, kChannelWidth, 1, 1, font,
                                            Text(TitleOfMode(nameMode_)).c_str());
  channels_ = values;
  if (values) {
    values->SetHeaderFlag(false);
    values->SetWidthLimits(120, 300);
    // Index and text are set as a pair: a row nobody has filled reads back as -1 and shows the
    // None text.
    values->SetAllRowsInt(-1);
    values->SetAllRowsText(Text(kTextNone));
    values->AddEventHandler(CG_EVENT_CLICKED, &OnChannelCell);
  }
  scales_ = CGNew<CGSRadioBoxs>(screen, kScaleColumnId, CG_STATE_ACTIVE, 1, 400, 1, font, Text(kTitleScale).c_str());
  if (scales_) {
    scales_->SetHeaderFlag(false);
    for (int i = 0; i < 5; ++i) {
      auto* radio =
          CGNew<CGSkSRadioButtons>(scales_, i, CG_STATE_ACTIVE, 1, kScaleWidth, 1, font, Text(kTextScale + i).c_str());
      if (!radio) continue;
      radio->SetWidthLimits(60, 150);
      // Pairs the radio column with the button of the same scale; the shift by one skips the
      // increment button.
      KeepButtonAbove(radio, buttons_[static_cast<size_t>(i + 1)]);
    }
    scales_->SetAllRowsInt(0);
  }
  // These pairs are tied last because the line, the corner button and the channel column have to
  // exist first.
  KeepButtonAbove(line_, corner_);
  KeepButtonAbove(channels_, buttons_[0]);
  Layout();
}

void CGSkReportChSheet::Layout() {
  if (sheet_) sheet_->SetRect(CGRect64(0, 0, GetWidth(), GetHeight()));
  CGGroup::Layout();
}

// Only the pointer is kept and the rows are not labelled again. After a change of the list,
// SetNameMode with the present mode renews the labels of rows that hold a channel. A null array
// counts as no channels.
void CGSkReportChSheet::SetChannels(int count, const CGKtDefaultChSetting* const* channels) {
  channelCount_ = channels ? std::max(count, 0) : 0;
  channelArray_ = channels;
}

// The range is tested before the slot is read, so a negative or too large index never reaches the
// array.
bool CGSkReportChSheet::IsKnownChannel(int channel) const {
  return channel >= 0 && channel < channelCount_ && channelArray_ && channelArray_[channel];
}

CString CGSkReportChSheet::LabelOf(int channel) const {
  if (!IsKnownChannel(channel)) return Text(kTextNone);
  CString text;
  channelArray_[channel]->GetLabel(nameMode_, &text);
  return text;
}

// Writes label and index together, so that the cell shows what GetRow returns. A negative or
// unknown index shows the None text.
void CGSkReportChSheet::ShowRow(int row, int channel) {
  if (!channels_) return;
  channels_->SetRowText(row, LabelOf(channel));
  channels_->SetRowInt(row, channel);
}

// The mode is kept even before the sheet is built, and BuildSheet then titles the column from it.
// Rows with a negative index keep their text, as it does not depend on the mode.
void CGSkReportChSheet::SetNameMode(int mode) {
  nameMode_ = mode;
  if (!channels_) return;
  channels_->SetText(Text(TitleOfMode(mode)));
  for (int row = 0; row < rows_; ++row) {
    int channel = -1;
    channels_->GetRowInt(row, &channel);
    if (channel >= 0) channels_->SetRowText(row, LabelOf(channel));
  }
}

void CGSkReportChSheet::SetRow(int row, int channel, int scale) {
  if (row < 0 || row >= rows_) return;
  // The index is kept as given, so that a template reads back as it was written.
  if (channel >= 0 && channels_) channels_->SetRowText(row, LabelOf(channel));
  if (channels_) channels_->SetRowInt(row, channel);
  if (scales_) scales_->SetRowInt(row, scale);
}

// Either out pointer may be null when only the other value is wanted.
void CGSkReportChSheet::GetRow(int row, int* channel, int* scale) const {
  if (row < 0 || row >= rows_) return;
  if (channels_ && channel) channels_->GetRowInt(row, channel);
  if (scales_ && scale) scales_->GetRowInt(row, scale);
}

bool CGSkReportChSheet::SelectedRows(int* first, int* last) const {
  if (rows_ <= 0) return false;
  int64_t start = -1, end = -1;
  if (sheet_) sheet_->GetSelection(&start, &end);
  // An end still at -1 stands for no selection, and the action then covers the whole sheet.
  if (start < 0 || end < 0) {
    start = 0;
    end = rows_ - 1;
  }
  // Ends given in reverse are swapped, then both are limited to the last row: 12 and 5 become 5 to
  // 12, and in a sheet of 60 rows an end of 75 becomes 59.
  if (end < start) std::swap(start, end);
  *first = static_cast<int>(std::min<int64_t>(start, rows_ - 1));
  *last = static_cast<int>(std::min<int64_t>(end, rows_ - 1));
  return true;
}

// The first selected row supplies the start and keeps its channel. With 8 channels and a start of
// 5, five selected rows get 5, 6, 7, -1, -1. A null slot inside the run is still counted: its row
// stores the index and shows None.
void CGSkReportChSheet::Increment() {
  int first = 0, last = -1;
  if (!channels_ || !SelectedRows(&first, &last)) return;
  int channel = -1;
  channels_->GetRowInt(first, &channel);
  // An index the list cannot answer (at or past the count, a null slot) starts nothing: the rows
  // become None (-1). A negative one is passed on as it is.
  if (channel >= 0 && !IsKnownChannel(channel)) channel = -1;
  for (int row = first; row <= last; ++row) {
    ShowRow(row, channel);
    // Once the run is over the rest stays None; counting on from -1 would start again at channel
    // 0.
    if (channel < 0) continue;
    if (++channel >= channelCount_) channel = -1;
  }
  RedrawSheet();
}

void CGSkReportChSheet::SetScale(int scale) {
  int first = 0, last = -1;
  if (!scales_ || !SelectedRows(&first, &last)) return;
  for (int row = first; row <= last; ++row) scales_->SetRowInt(row, scale);
  RedrawSheet();
}

void CGSkReportChSheet::PickChannel(int row) {
  if (!g_picker || !channels_ || row < 0 || row >= rows_) return;
  int current = -1;
  channels_->GetRowInt(row, &current);
  CGRoot* root = CGGetRoot(this);
  // The wheel target is taken away while the picker runs and put back afterwards, so the restoring
  // call must stay after the picker on each path.
  CGPrimitive* wheel = root ? root->SetWheelTarget(nullptr) : nullptr;
  const int chosen = g_picker(channelCount_, channelArray_, current);
  if (root) root->SetWheelTarget(wheel);
  // The answer is stored without a test, so a picker that is cancelled has to return the index it
  // was given, or the row changes.
  ShowRow(row, chosen);
  RedrawSheet();
}

void CGSkReportChSheet::RedrawSheet() {
  if (sheet_) sheet_->Redraw();
}

}  // namespace ost

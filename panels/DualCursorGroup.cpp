/*
 * Fills and lays out, on screen and on paper, the cursor readings of two superimposed sources. A
 * notification enters at the outer group, which hands it to the inner groups with index 0 or 1;
 * each stores document and index, then refills what the code affects. A typed number goes the
 * other way: it becomes a time, is written into the document as a cursor and announced with code 8
 * or 9, which makes the groups refill. Build comes first, since Notify and the filling methods
 * return without a sheet. Printing reuses these methods with a print flag.
 */
#include "panels/DualCursorGroup.h"

#include <algorithm>
#include <array>

#include "foundation/lang/LangStrings.h"
#include "model/data/ChannelSettings.h"
#include "model/document/DataDoc.h"
#include "model/document/Groups.h"
#include "model/transfer/ClipboardText.h"
#include "platform/WideFormat.h"
#include "superimposed/DualDoc.h"
#include "superimposed/DualGraphRoot.h"
#include "ui/framework/FontSizeType.h"
#include "ui/framework/FrameworkText.h"
#include "ui/framework/Root.h"
#include "ui/framework/UiFonts.h"
#include "ui/skin/Entries.h"
#include "ui/skin/Labels.h"
#include "ui/skin/SkinColumnHeader.h"
#include "ui/skin/SkinLines.h"
#include "ui/skin/SkinSheet.h"

namespace ost {
namespace {

constexpr COLORREF kBack = 0x025E5E5E;
// Number fields: A and B blank (shown, not editable), the difference blank and enabled.
constexpr uint32_t kNumberBlank = CG_STATE_VISIBLE | CG_STATE_MASKED_TEXT;
constexpr uint32_t kDifferenceBlank = CG_STATE_ACTIVE | CG_STATE_MASKED_TEXT;
constexpr unsigned kWaveformText = 3882;

// Factor for the normal-mode pixel sizes used in Layout: 1 in the normal font size mode, 2 in any
// other.
int Scale() { return CGFontSizeType::IsNormal() ? 1 : 2; }

CString TimeCaption(uint32_t base) {
  if (base == 0x1000) return LoadLangString(2422);
  if (base == 0x2000) return LoadLangString(2423);
  // Any other time base leaves the caption empty.
  return CString();
}

// data points to a group pointer, as handed over with &self in Build, hence the extra dereference.
// Whatever is not number field 0 counts as cursor B, so the handler belongs on the fields of A and
// B alone.
void OnNumberChanged(CGPrimitive* element, int, void* data) {
  auto* group = *static_cast<CGCursorInfoGroup**>(data);
  int64_t value = 0;
  element->GetValue(&value);
  group->MoveCursor(element == group->GetNumberField(0) ? 0 : 1, value);
}

}  // namespace

CGDualGraphRoot* FindDualGraphRoot(const CGDualDoc* document) {
  if (!document) return nullptr;
  // The cast also gives null when the document's root is of another class or there is none.
  return dynamic_cast<CGDualGraphRoot*>(document->GetRoot());
}

// ---- CGCursorInfoGroup

CGCursorInfoGroup::CGCursorInfoGroup(CGCore* parent, int fontSize)
    : CGSkGroup(parent, 0, CG_STATE_ACTIVE, 0, 0, 0, 0, 0, 1, kBack), fontSize_(fontSize) {}

void CGCursorInfoGroup::Build(int source) {
  if (sheet_) return;
  // Set before the band is built, because Id() reads it: the title gets id 1026 for source 0 and
  // 1036 for source 1. Any value but 1 counts as source 0.
  sourceIndex_ = source == 1 ? 1 : 0;
  const int fs = fontSize_;
  band_ = BuildCursorBand(this, fs,
                          {Id(kDualInfoTitleId), Id(kDualInfoCursorAId), Id(kDualInfoCursorBId),
                           Id(kDualInfoDifferenceId), Id(kDualInfoNumberCaptionId), 0, 0, 0, Id(kDualInfoTimeCaptionId),
                           0, 0},
                          {kNumberBlank, kDifferenceBlank, kNumberBlank, kDifferenceBlank});
  SetTitle(sourceIndex_);
  CGCursorInfoGroup* self = this;
  // The difference field gets no handler, because its value is always computed from the other two.
  band_.numberA->AddEventHandler(CG_EVENT_VALUE_CHANGED, OnNumberChanged, sizeof self, &self);
  band_.numberB->AddEventHandler(CG_EVENT_VALUE_CHANGED, OnNumberChanged, sizeof self, &self);

  // A starting height only, 182 at font size 12; Layout later derives the height from the group's
  // own.
  const int sheetHeight = 10 * fs + 62;
  columns_ = BuildCursorSheet(
      this, fs, sheetHeight,
      {Id(kDualInfoSheetId), Id(kDualInfoValueAId), Id(kDualInfoValueBId), Id(kDualInfoValueDiffId)}, sheet_);
  // No rows until a source is known; SetupColumns sets the count then.
  sheet_->SetRowCount(0);
}

void CGCursorInfoGroup::SetTitle(int source) {
  if (!band_.title) return;
  CString text;
  // Sources are counted from 1 for the user, so source 0 is shown as 1. If the language text
  // cannot be formatted, the bare number is the title.
  if (!FormatLangString(&text, kWaveformText, source + 1)) text = CString(FormatWide(u"%d", source + 1));
  band_.title->SetText(text);
}

CGIntDigital* CGCursorInfoGroup::GetNumberField(int which) const {
  return CursorNumberField(band_, which);
}

// Only stores the pair. Nothing on screen changes until RefreshAll or a notification follows.
void CGCursorInfoGroup::SetSource(int source, CGDualDoc* document) {
  sourceIndex_ = source == 1 ? 1 : 0;
  document_ = document;
}

void CGCursorInfoGroup::GetSource(int& source, CGDualDoc*& document) const {
  source = sourceIndex_;
  document = document_;
}

// The group table comes from doc, but the group's number comes from the stored document and source
// index, so doc should be the file of this same source.
const CGZRGroupData* CGCursorInfoGroup::GetSourceGroup(const CGDataDoc* doc) const {
  if (!doc || !document_) return nullptr;
  const CGGroupDataManager* groups = doc->GetGroupDataManager();
  return groups ? groups->GetGroup(document_->GetSourceGroup(sourceIndex_)) : nullptr;
}

CGDataDoc* CGCursorInfoGroup::SourceDoc() const { return document_ ? document_->GetSourceDoc(sourceIndex_) : nullptr; }

const CGZRGroupData* CGCursorInfoGroup::SourceGroup() const { return GetSourceGroup(SourceDoc()); }

// ---- Notifications

void CGCursorInfoGroup::Notify(int code, int source, CGDualDoc* document) {
  if (!sheet_) return;
  // A language change touches the title alone. It returns before the assignments below, so the
  // stored document and source stay as they were.
  if (code == 295) {
    SetTitle(source);
    return;
  }
  // Stored before the switch, because RefreshAll and RefreshCursors read the members. A null
  // document is stored too, and the refresh then clears the display.
  document_ = document;
  sourceIndex_ = source == 1 ? 1 : 0;
  switch (code) {
    case 2: case 4: case 5: case 6: case 7: case 10: case 11: case 16: case 293: case 297:
      RefreshAll();
      return;
    case 8:
    // MoveCursor sends these two codes for cursors A and B. Channels and rows are unaffected, so
    // the columns are not set up again.
    case 9:
      RefreshCursors();
      return;
    // The dialog root names this code kNotifyDateFormat: only the written form of the times
    // changes, so numbers and values stay.
    case 280:
      FillCursorTimes(sourceIndex_, document_, false);
      return;
    default:
      CGSkGroup::OnNotify(code, document);
  }
}

// Passing false asks for the screen cursors; RefreshForPrint calls the same three methods with its
// own flag.
void CGCursorInfoGroup::RefreshCursors() {
  FillCursorNumbers(sourceIndex_, document_, false);
  FillCursorTimes(sourceIndex_, document_, false);
  FillCursorValues(sourceIndex_, document_, false);
}

void CGCursorInfoGroup::SetupColumns(const CGDataDoc* doc, const CGZRGroupData* group) {
  const uint32_t kind = doc->GetFileKindCode();
  // Bit 2 of the kind marks data with a minimum and a maximum per sample. The result is kept in
  // minMax_, which the labels, the values and the copy text rely on later.
  minMax_ = (kind & 2u) != 0;
  SetCursorColumnsMinMax(columns_, minMax_);
  if (!group) return;
  const int n = CountCursorChannels(group);
  // With 8 assigned channels the sheet gets 16 rows for min/max data, two per channel, and 8
  // otherwise.
  if (kind & 3u) sheet_->SetRowCount(minMax_ ? 2 * n : n);
  sheet_->LayoutAll();
}

void CGCursorInfoGroup::RefreshAll() {
  if (!sheet_) return;
  CGDataDoc* doc = SourceDoc();
  // Without a source file the rows go first, which removes the old values: FillCursorValues
  // returns early in this case and would not clear them. RefreshCursors then blanks numbers and
  // times.
  if (!doc) {
    sheet_->SetRowCount(0);
    sheet_->LayoutAll();
    RefreshCursors();
    sheet_->LayoutAll();
    return;
  }
  const CGZRGroupData* group = SourceGroup();
  // Has to run before LabelCursorRows and RefreshCursors, since it sets minMax_ and the number of
  // rows they work with.
  SetupColumns(doc, group);
  const int mode = document_->GetChannelNameMode();
  columns_.channelLine->SetText(CursorChannelTitle(mode));
  band_.timeCaption->SetText(TimeCaption(document_->GetTimeAxisParam().GetTimeBase()));
  TIME_ZONE_INFORMATION zone{};
  // The zone is that of this group's own file, so the two groups can show times in different
  // zones.
  doc->GetTimeZoneInformation(zone);
  SetCursorTimeZone(band_, zone);
  columns_.valueA->SetLabelSwitch(document_->GetTwoValueMode());
  columns_.valueB->SetLabelSwitch(document_->GetTwoValueMode());
  LabelCursorRows(columns_, group, mode, minMax_, kCursorSheetRows);
  SetCursorNumberRange(band_, doc->GetDataCount());
  RefreshCursors();
  sheet_->LayoutAll();
}

// Works on the document passed in and not on document_, because RefreshForPrint may hand over a
// document that was never stored here.
bool CGCursorInfoGroup::CanReadCursors(int source, CGDualDoc* document) const {
  CGDataDoc* doc = document ? document->GetSourceDoc(source) : nullptr;
  if (!doc || doc->GetDataCount() <= 0) return false;
  const CGGroupDataManager* groups = doc->GetGroupDataManager();
  const CGZRGroupData* group = groups ? groups->GetGroup(document->GetSourceGroup(source)) : nullptr;
  return group && group->HasChannels();
}

void CGCursorInfoGroup::CursorDataNos(int source, CGDualDoc* document, bool print, int64_t& na, int64_t& nb) const {
  // -1 means that the cursor has no sample in this source. Both stay -1 when the document has no
  // superimposed graph, and the callers then leave the fields blank.
  na = nb = -1;
  if (const CGDualGraphRoot* graph = FindDualGraphRoot(document)) graph->GetCursorDataNos(source, print, na, nb);
}

void CGCursorInfoGroup::FillCursorNumbers(int source, CGDualDoc* document, bool print) {
  if (!sheet_) return;
  // All three fields are blanked first and switched on again one by one, so a cursor that has left
  // the data does not keep its former number.
  band_.numberA->SetState(kNumberBlank);
  band_.numberB->SetState(kNumberBlank);
  band_.numberDiff->SetState(kDifferenceBlank);
  if (!CanReadCursors(source, document)) return;
  int64_t na = -1, nb = -1;
  CursorDataNos(source, document, print, na, nb);
  if (na != -1) {
    band_.numberA->SetValue(na);
    band_.numberA->SetState(CG_STATE_ACTIVE);
  }
  if (nb != -1) {
    band_.numberB->SetValue(nb);
    band_.numberB->SetState(CG_STATE_ACTIVE);
  }
  if (na != -1 && nb != -1) {
    // Signed, B minus A: with A at 120 and B at 45 the field shows -75.
    band_.numberDiff->SetValue(nb - na);
    band_.numberDiff->SetState(CG_STATE_ACTIVE);
  }
}

void CGCursorInfoGroup::FillCursorTimes(int source, CGDualDoc* document, bool print) {
  if (!sheet_) return;
  // The texts are emptied as well as the states reset, so no old time is left when a cursor has no
  // sample.
  band_.timeA->SetText(CString());
  band_.timeB->SetText(CString());
  band_.timeDiff->SetText(CString());
  band_.timeA->SetState(kNumberBlank);
  band_.timeB->SetState(kNumberBlank);
  band_.timeDiff->SetState(kDifferenceBlank);
  if (!CanReadCursors(source, document)) return;
  CGDataDoc* doc = document->GetSourceDoc(source);
  int64_t na = -1, nb = -1;
  CursorDataNos(source, document, print, na, nb);
  const uint32_t base = document->GetTimeAxisParam().GetTimeBase();
  // Switches one time label on, writes the time of sample n and selects its form by the document's
  // time base. For a base other than these two the label keeps the form it had.
  auto set = [&](CGTimeLabelManager* m, int64_t n) {
    m->SetState(CG_STATE_ACTIVE);
    SetCursorTime(doc, m, n);
    if (base == 0x1000) m->ShowSpan(0);
    if (base == 0x2000) m->ShowSpan(1);
  };
  if (na >= 0) set(band_.timeA, na);
  if (nb >= 0) set(band_.timeB, nb);
  // A span needs both ends; with one cursor outside the data it stays blank while the other time
  // is still shown.
  if (na >= 0 && nb >= 0) {
    band_.timeDiff->SetState(CG_STATE_ACTIVE);
    band_.timeDiff->SetText(CursorSpanText(doc, na, nb));
  }
}

void CGCursorInfoGroup::FillCursorValues(int source, CGDualDoc* document, bool print) {
  if (!sheet_ || !document) return;
  CGDataDoc* doc = document->GetSourceDoc(source);
  const CGGroupDataManager* groups = doc ? doc->GetGroupDataManager() : nullptr;
  const CGZRGroupData* group = groups ? groups->GetGroup(document->GetSourceGroup(source)) : nullptr;
  if (!group) return;
  int64_t a = -1, b = -1;
  // Unlike numbers and times, the values are gone through even when a or b is -1; the number is
  // passed on to FillCursorChannelValues for each channel.
  CursorDataNos(source, document, print, a, b);
  const int showAlarm = document->GetShowAlarm();
  int64_t r = 0;
  // place runs over the channel places of the group, r over the sheet's rows. Unassigned places
  // take no row, so channels at places 0 and 3 follow each other directly. r advances by what the
  // fill call returns, and the loop ends when the sheet has no more rows.
  for (int place = 0; place < kCursorChannelPlaces && r < sheet_->GetRowCount(); ++place) {
    const CGKtChannelSetting* s = group->GetChannelSetting(place);
    if (!IsCursorChannelAssigned(s)) continue;
    r += FillCursorChannelValues(columns_, s, a, b, minMax_, r, true);
  }
  columns_.valueA->SetShowAlarmMarks(showAlarm);
  columns_.valueB->SetShowAlarmMarks(showAlarm);
}

void CGCursorInfoGroup::MoveCursor(int which, int64_t dataNumber) {
  CGDualDoc* document = document_;
  CGDataDoc* doc = SourceDoc();
  // A source without data has no time to move to.
  if (!document || !doc || doc->GetDataCount() <= 0) return;
  // Relies on the check above: with a count of 0 the upper bound would be -1, below the lower one,
  // which std::clamp does not allow. With 1000 samples, 5000 becomes 999 and -3 becomes 0.
  dataNumber = std::clamp<int64_t>(dataNumber, 0, doc->GetDataCount() - 1);
  SPreciseTime t = doc->GetTimeOfDataNo(dataNumber);
  // The document keeps its cursors in the time of source 0. A time from source 1 is therefore
  // converted when source 0 is present, and used as it is when source 1 stands alone. Without a
  // graph there is no conversion, and the cursor stays where it was.
  if (sourceIndex_ == 1 && document->GetSourceDoc(0)) {
    const CGDualGraphRoot* graph = FindDualGraphRoot(document);
    if (!graph) return;
    t = graph->ConvertSourceTime(1, 0, t);
  }
  if (which == 0) {
    document->SetCursorA(t);
  } else {
    document->SetCursorB(t);
  }
  // The cursor is already set when the notification goes out, so listeners read the new position.
  document->SetModifiedFlag(true);
  if (document->HasSource(0) || document->HasSource(1)) document->Notify(which == 0 ? 8 : 9, document);
}

// ---- Copy

int64_t CGCursorInfoGroup::GetCopyText(int source, CString& out) const {
  if (!sheet_ || !document_ || !document_->GetSourceDoc(source)) return 0;
  const CString tab(kCellSeparator);
  const CString br(kLineBreak);
  CString text;
  // Only source 0 writes the column headings. Source 1 starts with a line of the same three
  // separators, which parts the two blocks and keeps the cells aligned.
  if (source == 0) {
    text = tab + LoadLangString(2621) + tab + LoadLangString(2622) + tab + LoadLangString(2623) + br;
  } else {
    text = tab + tab + tab + br;
  }
  // Min/max rows are copied in pairs: a count of 7 is cut to 6, so no row goes out without its
  // partner.
  const int64_t rows = minMax_ ? sheet_->GetRowCount() / 2 * 2 : sheet_->GetRowCount();
  AppendCursorCopyText(text, band_, columns_, rows, minMax_, false);
  // Appended, since BuildCopyText collects both groups in one string; the length returned is that
  // of this group's part only.
  out += text;
  return text.GetLength();
}

// ---- Layout and print

int CGCursorInfoGroup::GridHeight() { return kCursorSheetTop * Scale(); }

void CGCursorInfoGroup::ApplyFont() { ApplyUiFontToTree(this); }

void CGCursorInfoGroup::Layout() {
  if (sheet_) {
    const int k = Scale();
    // Elements and kCursorBandPlaces are matched by index, so both must keep the same order of
    // twelve.
    const std::array<CGPrimitive*, 12> elements = CursorBandElements(band_);
    for (size_t i = 0; i < elements.size(); ++i) {
      const SCursorPlace& p = kCursorBandPlaces[i];
      elements[i]->SetPosSize(p.x * k, p.y * k, p.width * k, p.height * k);
      elements[i]->SetFontSize(fontSize_);
    }
    for (CGTimeLabelManager* m : {band_.timeA, band_.timeB}) {
      // The children of a time label share one place at its upper left corner and do not follow
      // the label's size by themselves here.
      for (CGCore* c = m->GetFirstChild(); c; c = c->GetNextSibling())
        if (auto* face = CGCast<CGPrimitive>(c)) face->SetPosSize(0, 0, 96 * k, 30 * k);
    }
    // A group of height 300 leaves 220 for the sheet in normal mode and 142 in large mode. The
    // large deduction is 158, not twice 80. A group lower than that gets a sheet of height 0.
    const int64_t sheetHeight = std::max<int64_t>(GetHeight() - (k == 1 ? 80 : 158), 0);
    sheet_->SetPosSize(0, kCursorSheetTop * k, 521 * k, sheetHeight);
    // At font size 12 a row is 16 high, or 32 in large mode.
    sheet_->SetRowHeight(k == 1 ? fontSize_ + 4 : 2 * (fontSize_ + 4));
    if (auto* head = CGCast<CGPrimitive>(sheet_->FindChildByClass(&CGSkSColumn::kClassDesc)))
      head->SetHeight(kCursorSheetTitleHeight * k);
    // The four columns take 216 + 3 * 96 = 504 of the sheet's 521 units, so 17 remain free;
    // widening a column uses these up.
    columns_.channelLine->SetWidth(216 * k);
    columns_.valueA->SetWidth(96 * k);
    columns_.valueB->SetWidth(96 * k);
    columns_.valueDiff->SetWidth(96 * k);
  }
  CGSkGroup::Layout();
}

// Reads the global print scale and not a parameter, so a caller that wants a certain scale sets it
// first, as GetGroupPrintSize does. The caption column counts at half its width, as it is printed:
// heads of 96 and a caption of 216 give 288 + 108 = 396 times the scale.
void CGCursorInfoGroup::GetPrintContentSize(int64_t& width, int64_t& height) const {
  width = height = 0;
  const CGDataDoc* doc = SourceDoc();
  if (!sheet_ || !doc) return;
  const int k = CGGetPrintScale();
  width = (band_.headA->GetWidth() + band_.headB->GetWidth() + band_.headDiff->GetWidth() +
           band_.numberCaption->GetWidth() / 2) *
          k;
  const uint32_t kind = doc->GetFileKindCode();
  const CGZRGroupData* group = SourceGroup();
  int64_t rows = 0;
  if (group && (kind & 2u)) {
    // Visible channels are counted here, with two rows each for min/max data; bit 2 is tested
    // before bit 1, so it wins if both are set.
    rows = 2 * int64_t{group->CountVisibleChannels()};
  } else if (group && (kind & 1u)) {
    rows = group->CountVisibleChannels();
  }
  const auto* head = CGCast<CGPrimitive>(sheet_->FindChildByClass(&CGSkSColumn::kClassDesc));
  const int64_t titleHeight = head ? head->GetHeight() : kCursorSheetTitleHeight;
  height = (band_.numberA->GetHeight() + band_.timeA->GetHeight() + band_.title->GetHeight() + titleHeight +
            rows * sheet_->GetRowHeight()) *
           k;
}

void CGCursorInfoGroup::ScalePrintLayout(int scale) {
  CGSkGroup::ScalePrintLayout(scale);
  if (!sheet_) return;
  int64_t cw = 0, ch = 0;
  GetPrintContentSize(cw, ch);
  const CGCore* parent = GetParent();
  const auto* up = CGCast<CGPrimitive>(const_cast<CGCore*>(parent));
  // The content may not be higher than the parent's printed area; the sheet takes the cut, because
  // the three grid rows keep their heights.
  const int64_t height = up ? std::min(up->GetPrintHeight(), ch) : ch;
  CGRect64 own;
  GetPrintRect(&own);
  SetPrintPosSize(own.left, own.top, own.Width(), height);
  const int64_t k = std::max(scale, 1);
  // Multiplied before halving, so that an odd width loses less to rounding.
  const int64_t left = band_.title->GetWidth() * k / 2;
  const int64_t cols[3] = {band_.headA->GetWidth() * k, band_.headB->GetWidth() * k, band_.headDiff->GetWidth() * k};
  const int64_t rowsH[3] = {band_.title->GetHeight() * k, band_.numberA->GetHeight() * k,
                            band_.timeCaption->GetHeight() * k};
  CGPrimitive* grid[3][4] = {{band_.title, band_.headA, band_.headB, band_.headDiff},
                             {band_.numberCaption, band_.numberA, band_.numberB, band_.numberDiff},
                             {band_.timeCaption, band_.timeA, band_.timeB, band_.timeDiff}};
  int64_t y = 0;
  for (int r = 0; r < 3; ++r) {
    int64_t x = 0;
    for (int c = 0; c < 4; ++c) {
      // Column 0 is the halved caption column; the others take the widths of the heads for A, B
      // and the difference, so all three rows line up.
      const int64_t w = c == 0 ? left : cols[c - 1];
      grid[r][c]->SetPrintPosSize(x, y, w, rowsH[r]);
      x += w;
    }
    y += rowsH[r];
  }
  // Comes after the grid loop, because it reads the printed size the labels have just been given.
  for (CGTimeLabelManager* m : {band_.timeA, band_.timeB}) {
    CGRect64 rect;
    m->GetPrintRect(&rect);
    for (CGCore* c = m->GetFirstChild(); c; c = c->GetNextSibling())
      if (auto* face = CGCast<CGPrimitive>(c)) face->SetPrintPosSize(0, 0, rect.Width(), rect.Height());
  }
  // The sheet starts under the third grid row and gets what is left of the height, at least 0.
  sheet_->SetPrintPosSize(0, y, own.Width(), std::max<int64_t>(height - y, 0));
}

void CGCursorInfoGroup::ScalePrintLayoutAll(int scale) {
  CGSkGroup::ScalePrintLayoutAll(scale);
  if (!sheet_ || !(GetState() & CG_STATE_VISIBLE)) return;
  CGSheetScreen* screen = sheet_->GetScreen();
  if (!screen) return;
  const int64_t k = std::max(scale, 1);
  CGRect64 rect;
  sheet_->GetPrintRect(&rect);
  const int64_t pw = rect.Width();
  const int64_t ph = rect.Height();
  const auto* head = CGCast<CGPrimitive>(sheet_->FindChildByClass(&CGSkSColumn::kClassDesc));
  const int64_t th = head ? k * head->GetHeight() : 0;
  // Capped at the sheet's printed width. A column of 216 at scale 2 is printed 216 wide, and the
  // value area starts right there.
  const int64_t rw = std::min(k * columns_.channelLine->GetWidth() / 2, pw);
  columns_.channelLine->SetPrintPosSize(0, th, rw, std::max<int64_t>(ph - th, 0));
  screen->SetPrintPosSize(rw, th, std::max<int64_t>(pw - rw, 0), std::max<int64_t>(ph - th, 0));
}

// ---- CGDualCursorGroup

CGDualCursorGroup::CGDualCursorGroup(CGCore* parent, int fontSize)
    : CGSkGroup(parent, 0, CG_STATE_ACTIVE, 0, 0, 0, 0, 0, 1, kBack), fontSize_(fontSize) {}

void CGDualCursorGroup::Build() {
  // Both groups are made in the same loop, so a first group implies a second; ScalePrintLayout
  // relies on this.
  if (groups_[0]) return;
  for (int i = 0; i < 2; ++i) {
    groups_[i] = new CGCursorInfoGroup(this, fontSize_);
    groups_[i]->Build(i);
  }
}

CGCursorInfoGroup* CGDualCursorGroup::GetInfoGroup(int source) const {
  return source == 0 || source == 1 ? groups_[source] : nullptr;
}

// Only hands the size down; it shows after the next Layout.
void CGDualCursorGroup::SetPanelFontSize(int fontSize) {
  fontSize_ = fontSize;
  for (CGCursorInfoGroup* g : groups_)
    if (g) g->SetPanelFontSize(fontSize);
}

int CGDualCursorGroup::GetGroupHeight() {
  const int base = CGGetBaseFontSize();
  // With a base font size of 12 this gives 2 * 91 + 80 = 262, and exactly twice that, 524, in
  // large mode.
  return CGFontSizeType::IsNormal() ? 2 * (5 * base + 31) + 80 : 4 * (5 * base + 31) + 160;
}

void CGDualCursorGroup::OnNotify(int code, void* data) {
  // If the cast yields null, both groups still get the call and clear themselves.
  auto* document = CGCast<CGDualDoc>(static_cast<CGCore*>(data));
  for (int i = 0; i < 2; ++i)
    if (groups_[i]) groups_[i]->Notify(code, i, document);
}

void CGDualCursorGroup::Layout() {
  // One pixel is kept between the groups: a height of 525 gives two of 262, the second starting at
  // 263.
  const int64_t h = (GetHeight() - 1) / 2;
  for (int i = 0; i < 2; ++i)
    if (groups_[i]) groups_[i]->SetPosSize(0, i * (h + 1), GetWidth(), std::max<int64_t>(h, 0));
  CGSkGroup::Layout();
}

void CGDualCursorGroup::GetPrintContentSizes(int64_t& w0, int64_t& h0, int64_t& w1, int64_t& h1) const {
  w0 = h0 = w1 = h1 = 0;
  if (groups_[0]) groups_[0]->GetPrintContentSize(w0, h0);
  if (groups_[1]) groups_[1]->GetPrintContentSize(w1, h1);
}

void CGDualCursorGroup::ScalePrintLayout(int scale) {
  CGSkGroup::ScalePrintLayout(scale);
  if (!groups_[0]) return;
  int64_t w0, h0, w1, h1;
  GetPrintContentSizes(w0, h0, w1, h1);
  groups_[0]->SetPrintPosSize(0, 0, w0, h0);
  // Side by side if both fit the printed width, otherwise the second goes below the first. Two
  // groups of 396 share a line on a width of 800 but not on 700.
  if (GetPrintWidth() >= w0 + w1) {
    groups_[1]->SetPrintPosSize(w0, 0, w1, h1);
  } else {
    groups_[1]->SetPrintPosSize(0, h0, w1, h1);
  }
}

void CGDualCursorGroup::SetSheetPrintOption(int value) {
  for (CGCursorInfoGroup* g : groups_)
    if (g) g->GetSheet()->SetPrintRowInterval(value);
}

// Refills only the readings. Rows, labels and minMax_ stay as the last RefreshAll left them, and
// the document is not stored.
void CGDualCursorGroup::RefreshForPrint(bool print, CGDualDoc* document) {
  for (int i = 0; i < 2; ++i) {
    if (!groups_[i]) continue;
    groups_[i]->FillCursorNumbers(i, document, print);
    groups_[i]->FillCursorTimes(i, document, print);
    groups_[i]->FillCursorValues(i, document, print);
  }
}

void CGDualCursorGroup::BuildCopyText(CString& text) const {
  // Cleared here because each group only appends.
  text = CString();
  for (int i = 0; i < 2; ++i)
    if (groups_[i]) groups_[i]->GetCopyText(i, text);
}

void CGDualCursorGroup::CopyToClipboard() {
  if (!groups_[0]) return;
  // The block is sized to the text, whatever the channels and their labels.
  CopyTextToClipboard([this](CString& text) {
    BuildCopyText(text);
    return true;
  });
}

}  // namespace ost

/*
 * Lays out and runs the statistics panel inside its window, and turns its contents into printed
 * pages and export text. Build makes the rows, buttons and columns once; Layout then places them
 * by one factor, 1 for the Normal font size mode and 2 otherwise. A null panel_ stands for not
 * built yet. For printing, the rectangle is set first, the scaled layout and the page count
 * follow, and PrintContents then reads the print scale back from its global setting. Export finds
 * its value columns through ShownColumn, so hidden ones drop out and the rest move up.
 */
#include "panels/CalculateRoot.h"

#include <algorithm>

#include "foundation/lang/LangStrings.h"
#include "model/document/DataDoc.h"
#include "model/document/DocumentPorts.h"
#include "model/document/Groups.h"
#include "model/params/LayoutParams.h"
#include "platform/WideFormat.h"
#include "platform/gdi/DC.h"
#include "dialogs/PrintableDialog.h"
#include "platform/window/MessageQueue.h"
#include "platform/window/Window.h"
#include "ui/framework/Draw.h"
#include "ui/framework/FontSizeType.h"
#include "ui/framework/FrameworkText.h"
#include "ui/framework/UiFonts.h"
#include "ui/skin/Buttons.h"
#include "ui/skin/Containers.h"
#include "ui/skin/Entries.h"
#include "ui/skin/Labels.h"
#include "ui/skin/SkinLines.h"
#include "ui/skin/SkinSheet.h"

namespace ost {
namespace {

constexpr unsigned kTitleTextId = 2602;
constexpr int kNotifyLanguage = 295;
constexpr int kNotifyNormalSize = 326;
constexpr int kNotifyLargeSize = 327;
constexpr COLORREF kRowBack = 0x02C0C0C0;
constexpr COLORREF kPanelBack = 0x025E5E5E;

struct STextEntry {
  int element;
  int string;
};
constexpr STextEntry kTexts[] = {{1034, 2603}, {1029, 2605}, {1030, 2606}, {1031, 2624}, {1032, 2625}, {1033, 2626}};
// Indexed by column in the order of GetColumn(j), so a change of the column order has to be made
// here too.
constexpr unsigned kColumnNameIds[kCalcColumnCount] = {2605, 2606, 2624, 2625, 2626};

// The tool bar: Recalculate, Copy, Print, each a 24 x 24 image with its mask.
struct SToolButton {
  int id;
  int x;
  int image;
  int mask;
};
constexpr SToolButton kToolButtons[] = {
    {kCalcRecalculateButtonId, 531, 423, 424}, {kCalcCopyButtonId, 567, 419, 420}, {kCalcPrintButtonId, 603, 421, 422}};

}  // namespace

// Without a document the bare text is returned. With the text "Statistics", file a.dat and group
// G1 the result is Statistics[a.dat:G1], or Statistics[a.dat] when there is no current group or it
// has no channels.
CString CalculateTitle(const CGDataDoc* doc) {
  const CString text = LoadLangString(kTitleTextId);
  if (!doc) return text;
  const CString name = doc->GetTitleText();
  const CGGroupDataManager* groups = doc->GetGroupDataManager();
  const CGZRGroupData* group = groups ? groups->GetCurrentGroup() : nullptr;
  if (group && group->GetChannelCount() > 0) {
    return CString(FormatWide(u"%s[%s:%s]", text.c_str(), name.c_str(), group->GetName().c_str()));
  }
  return CString(FormatWide(u"%s[%s]", text.c_str(), name.c_str()));
}

CGCalculateRoot::CGCalculateRoot(CGCore* parent, HWND dialog)
    : CGMLLangRoot(parent, 0, kCalcClientNormal, dialog, CG_STATE_ACTIVE), fontSize_(CGGetBaseFontSize()) {}

void CGCalculateRoot::Build() {
  // panel_ is set further down, so a second call returns here instead of adding another set of
  // rows.
  if (panel_) return;
  RegisterTexts();
  toolbarRow_ = new CGSkRowColumn(this, kCalcToolbarRowId, CG_STATE_ACTIVE, 0, 0, 633, 30, 0, 1, kRowBack, 0, 0);
  auto* bar = new CGSkGroup(toolbarRow_, 0, CG_STATE_ACTIVE, 0, 0, 633, 30, 0, 1, kPanelBack);
  CGCalculateRoot* self = this;
  for (const SToolButton& b : kToolButtons) {
    auto* button = new CGSkIconButton(bar, b.id, CG_STATE_ACTIVE, b.x, 1, 28, 28, 0, 1, 24, 24, b.image, b.mask);
    // The handler data is the address of a pointer to this root, not the root itself, which is why
    // OnToolbarButton reads it as CGCalculateRoot**.
    button->AddEventHandler(CG_EVENT_CLICKED, &CGCalculateRoot::OnToolbarButton, sizeof self, &self);
    // The subtraction gives the button's index, 0 to 2, and works only because b is a reference
    // into the table. Layout relies on toolButtons_[i] belonging to kToolButtons[i].
    toolButtons_[&b - kToolButtons] = button;
  }
  const int f = fontSize_;
  // For f = 12 the row is 204 high and the panel built into it 202.
  panelRow_ = new CGSkRowColumn(this, kCalcPanelRowId, CG_STATE_ACTIVE, 0, 31, 633, 10 * f + 84, 0, 1, kRowBack, 0, 0);
  panel_ = new CGCalculateCtrl(panelRow_, f);
  panel_->Build(633, 10 * f + 82);
  CString hints[kCalcColumnCount];
  for (int j = 0; j < kCalcColumnCount; ++j) hints[j] = u"\n" + LoadLangString(kColumnNameIds[j]);
  if (auto* titleBar = CGCast<CGSkDynSTitleBar>(panel_->FindById(kCalcTitleBarId)))
    titleBar->CreateShowButtons(kCalcColumnCount, hints, 11, 11, 4, 0, 0);
  // The sizes above are the Normal ones; this call brings in those of the current mode.
  LayoutAll();
}

void CGCalculateRoot::SetColumnTitles() {
  if (!panel_) return;
  CString hints[kCalcColumnCount];
  for (int j = 0; j < kCalcColumnCount; ++j) hints[j] = u"\n" + LoadLangString(kColumnNameIds[j]);
  if (auto* titleBar = CGCast<CGSkDynSTitleBar>(panel_->FindById(kCalcTitleBarId)))
    titleBar->SetShowButtonHints(kCalcColumnCount, hints);
}

void CGCalculateRoot::OnToolbarButton(CGPrimitive* button, int, void* data) {
  CGCalculateRoot* root = *static_cast<CGCalculateRoot**>(data);
  if (!button || !root) return;
  switch (button->GetId()) {
    case kCalcRecalculateButtonId:
      // To the main window, else to the window that owns the panel's (the frame).
      if (HWND frame = CGGetMainWindow() ? CGGetMainWindow() : GetWindow(root->GetHostWindow(), GW_OWNER))
        SendMessage(frame, WM_COMMAND, kCalcStatisticsCommand, 0);
      root->Redraw();
      return;
    case kCalcCopyButtonId:
      if (root->panel_) root->panel_->CopyToClipboard();
      return;
    case kCalcPrintButtonId:
      if (CPrintableDialog* dialog = CPrintableDialog::FromElement(root)) dialog->DoPrint();
      return;
    default: return;
  }
}

bool CGCalculateRoot::CreateBackBuffer(CDC* paintDC, SIZE) {
  return CGMLLangRoot::CreateBackBuffer(paintDC, kCalcBackBufferSize);
}

void CGCalculateRoot::OnSize(UINT, int cx, int cy) {
  ShowInPlaceControls();
  SetSize(std::max(0, cx), std::max(0, cy));
  LayoutAll();
  Redraw();
}

void CGCalculateRoot::RegisterTexts() {
  for (const STextEntry& e : kTexts) RegisterText(e.element, e.string, CG_TEXT_KIND_TEXT);
}

void CGCalculateRoot::ApplyLanguage() {
  ApplyOwnTexts();
  SetColumnTitles();
  ApplyUiFontToTree(this);
}

void CGCalculateRoot::ApplyFontSize() {
  fontSize_ = CGFontSizeType::GetFontSize(CZrLocalizationData::GetUiFontClass());
  // The base size is global: Print, PrintContents and GetPrintPageCount read it for the height of
  // the page number line, so it has to change together with fontSize_.
  CGSetBaseFontSize(fontSize_);
  SetFontSize(fontSize_);
  LayoutAll();
}

void CGCalculateRoot::Layout() {
  CGMLLangRoot::Layout();
  if (!panel_) return;
  const int k = CGFontSizeType::IsNormal() ? 1 : 2;
  const int64_t h = GetHeight();
  toolbarRow_->SetSize(633 * k, 30 * k);
  for (size_t i = 0; i < std::size(kToolButtons); ++i)
    if (toolButtons_[i]) toolButtons_[i]->SetPosSize(kToolButtons[i].x * k, k, 28 * k, 28 * k);
  panelRow_->SetPosSize(0, 31 * k, 633 * k, std::max<int64_t>(h - 31 * k, 0));
  struct SPlace {
    CGPrimitive* element;
    int x;
    int width;
  };
  // Numbers and separators adjoin: in Normal 132 + 64 = 196 and 196 + 16 = 212. In Large, taking
  // off 4 before doubling gives 256, 384 and 416, which adjoin as well (256 + 128 = 384, 384 + 32
  // = 416). The two start labels share one place, and so do the two end labels, so showing both of
  // a pair would print one over the other.
  const SPlace line[] = {
      {CGCast<CGPrimitive>(panel_->FindById(kCalcSectionLabelId)), 40, 92},
      {panel_->GetStartNumberField(), 132 - (k - 1) * 4, 64},  // 256 in Large
      {CGCast<CGPrimitive>(panel_->FindById(1045)), 196 - (k - 1) * 4, 16},
      {panel_->GetEndNumberField(), 212 - (k - 1) * 4, 64},
      {panel_->GetStartTimeLabel(true), 301 - (k - 1) * 4, 160},
      {panel_->GetStartTimeLabel(false), 301 - (k - 1) * 4, 160},
      {CGCast<CGPrimitive>(panel_->FindById(1046)), 461 - (k - 1) * 4, 16},
      {panel_->GetEndTimeLabel(true), 477 - (k - 1) * 4, 160},
      {panel_->GetEndTimeLabel(false), 477 - (k - 1) * 4, 160},
  };
  for (const SPlace& p : line) {
    if (!p.element) continue;
    p.element->SetPosSize(p.x * k, k, p.width * k, 22 * k);
    p.element->SetFontSize(fontSize_);
  }
  CGSkDynSheet* sheet = panel_->GetSheet();
  // At the opening heights this gives 247 - 53 = 194 in Normal and 480 - 105 = 375 in Large. A
  // window lower than the offset gets 0, not a negative height.
  sheet->SetPosSize(0, 24 * k, 633 * k, std::max<int64_t>(h - (k == 1 ? 53 : 105), 0));
  sheet->SetRowHeight(fontSize_ + 4 * k);
  panel_->GetChannelLine()->SetWidth(216 * k);
  for (int j = 0; j < kCalcColumnCount; ++j) {
    // Each layout sets the width again, so one taken over by LoadColumnSettings lasts only until
    // the next layout.
    panel_->GetColumn(j)->SetWidth(80 * k);
    panel_->GetColumn(j)->SetFontSize(fontSize_);
  }
  ApplyUiFontToTree(this);
}

void CGCalculateRoot::OnNotify(int code, void* data) {
  CGCommonDoc* top = GetDataDocApplication().FindTopDataDoc();
  // A null data passes only when there is no top document either; the language and font size codes
  // below then still take effect.
  if (static_cast<CGCommonDoc*>(data) != top) return;
  if (auto* doc = CGCast<CGDataDoc>(static_cast<CGCore*>(top))) {
    CGPrimitive::OnNotify(code, data);
    if (panel_) panel_->SetLabelMode(doc->GetDisplayParams().GetTwoValueMode());
    Redraw();
  }
  if (code == kNotifyLanguage) {
    ApplyLanguage();
    Redraw();
  } else if (code == kNotifyNormalSize || code == kNotifyLargeSize) {
    ApplyFontSize();
    ApplyUiFontToTree(this);
    // The window goes back to the top-left corner at the mode's opening size.
    if (HWND host = GetHostWindow()) {
      const SIZE size = CGFontSizeType::IsLarge() ? kCalcClientLarge : kCalcClientNormal;
      MoveWindow(host, 0, 0, size.cx, size.cy, true);
    }
  }
}

void CGCalculateRoot::OnKeyDown(uint32_t key, uint32_t repeat, uint32_t flags) {
  CString text;
  BuildKeyText(key, repeat, flags, &text);
  // Copying does not use the key up: the base class gets every key, Ctrl+C included.
  if (panel_ && text == CString(u"Ctrl+C")) panel_->CopyToClipboard();
  CGMLLangRoot::OnKeyDown(key, repeat, flags);
}

// ---- Printing

void CGCalculateRoot::Print(CDC* dc, CPrintInfo* info) {
  if (!dc) return;
  const int scale = GetPrintScale(dc);
  // Stored globally because PrintContents and CCalculatePanel::PreparePrintPage read the scale
  // back instead of taking it from the device.
  CGSetPrintScale(scale);
  const int width = dc->GetDeviceCaps(HORZRES);
  const int height = dc->GetDeviceCaps(VERTRES);
  const int m = dc->GetDeviceCaps(width < height ? LOGPIXELSX : LOGPIXELSY) / 2;
  const int h = CGGetBaseFontSize() * scale;
  // On 4800 x 6600 dots at 600 per inch m is 300, and with h = 72 the rectangle runs from (300,
  // 372) to (4500, 6300). It has to be set before GetPrintPageCount, which would otherwise count
  // with an earlier rectangle or with its own default.
  SetPrintRect(CGRect64{m, m + h, m + std::max(0, width - 2 * m), m + h + std::max(0, height - 2 * m - h)});
  const int pages = GetPrintPageCount(dc, scale);
  SetFirstPrintPage(1);
  if (info) {
    info->SetMinPage(1);
    info->SetMaxPage(static_cast<uint32_t>(pages));
    info->SetPageRange(1, static_cast<uint32_t>(pages));
  }
}

void CGCalculateRoot::PrintContents(CDC* dc, CPrintInfo* info) {
  if (!dc || !info || info->m_nCurPage == 0) return;
  const int scale = CGGetPrintScale();
  const int h = CGGetBaseFontSize() * scale;
  const int width = dc->GetDeviceCaps(HORZRES);
  const int m = dc->GetDeviceCaps(width < dc->GetDeviceCaps(VERTRES) ? LOGPIXELSX : LOGPIXELSY) / 2;
  CString number;
  number.Format(u"%d/%d", static_cast<int>(info->m_nCurPage), static_cast<int>(info->GetMaxPage()));
  // Right-aligned at the print width, centred on (m + 3h) / 2.
  const int centre = (m + 3 * h) / 2;
  // With m = 300 and h = 72 the centre is 258 and the band spans 186 to 330, above the contents,
  // which start at m + h = 372.
  const RECT band{0, centre - h, static_cast<int32_t>(GetPrintWidth()), centre + h};
  CGDrawTextInRect(dc, band, CG_ALIGN_RIGHT, 0x02000000, CGGetFont(h, 0, 0), number, 0);
  PrintPaint(dc, info);
}

void CGCalculateRoot::ScalePrintLayout(int scale) {
  // ApplyFontSize lays the whole tree out again, so it runs before the scaled print layout and not
  // over it.
  if (CGFontSizeType::IsSavedModeLarge()) ApplyFontSize();
  CGMLLangRoot::ScalePrintLayout(scale);
  // The row starts at 0, not below the toolbar row as on the screen, and takes the full print
  // area.
  if (panelRow_) panelRow_->SetPrintRect(CGRect64{0, 0, GetPrintWidth(), GetPrintHeight()});
}

int CGCalculateRoot::GetPrintPageCount(CDC* dc, int scale) {
  if (!panel_) return 1;
  // A rectangle already given by Print or SetPrintRect is kept; the default is only for a root
  // that has none.
  if (GetPrintWidth() <= 0 || GetPrintHeight() <= 0) {
    // Not placed on paper yet: the page inside half-inch margins under a line for the number.
    const int width = dc ? dc->GetDeviceCaps(HORZRES) : 0;
    const int height = dc ? dc->GetDeviceCaps(VERTRES) : 0;
    const int m = dc ? dc->GetDeviceCaps(width < height ? LOGPIXELSX : LOGPIXELSY) / 2 : 0;
    const int h = CGGetBaseFontSize() * scale;
    // The max calls keep right and bottom from falling before left and top. Without a dc, m, width
    // and height are 0 and the rectangle is empty.
    SetPrintRect(CGRect64{m, m + h, std::max(m, width - m), std::max(m + h, height - m)});
  }
  // The count is taken from the sheet as this layout leaves it, so the two lines cannot change
  // places.
  ScalePrintLayoutAll(scale);
  const int pages = panel_->GetSheet()->GetPageCount(dc);
  return pages <= 0 ? 1 : std::min(pages, 65534);
}

void CGCalculateRoot::SetFirstPrintPage(int page) {
  if (panel_) panel_->GetSheet()->SetFirstPageNumber(page);
}

// ---- Stored column states

void CGCalculateRoot::LoadColumnSettings(const CSheetDispParamManager& params) {
  if (!panel_) return;
  auto* sheet = CGCast<CGDynSheet>(static_cast<CGCore*>(panel_->GetSheet()));
  for (int j = 0; j < kCalcColumnCount; ++j) {
    int64_t state = 0;
    int64_t width = 0;
    // Column j uses entries 2j and 2j + 1, so column 2 reads its state from 4 and its width from
    // 5. If either is missing, the column stays as it is.
    if (!params.GetColumnWidth(kCalcSheetName, 2 * j, state) || !params.GetColumnWidth(kCalcSheetName, 2 * j + 1, width))
      continue;
    CGCalcDigitals* column = panel_->GetColumn(j);
    const uint32_t shown = state == 0 ? 0u : CG_STATE_ACTIVE;
    column->SetState(shown);
    // Column and sheet are both told, because ShownColumn and SaveColumnSettings look only at the
    // column's own state.
    if (sheet) sheet->ShowColumn(j, shown);
    if (width > 0) column->SetWidth(width);
  }
}

void CGCalculateRoot::SaveColumnSettings(CSheetDispParamManager& params) const {
  if (!panel_) return;
  for (int j = 0; j < kCalcColumnCount; ++j) {
    const CGCalcDigitals* column = panel_->GetColumn(j);
    params.SetColumnWidth(kCalcSheetName, 2 * j, column->GetState() == 0 ? 0 : CG_STATE_ACTIVE);
    params.SetColumnWidth(kCalcSheetName, 2 * j + 1, column->GetWidth());
  }
}

// ---- Export

const CGCalcDigitals* CGCalculateRoot::ShownColumn(int n) const {
  for (int j = 0; panel_ && j < kCalcColumnCount; ++j) {
    const CGCalcDigitals* c = panel_->GetColumn(j);
    // n counts from 1 and, as && stops early, goes down only on a shown column: with columns 1 and
    // 3 hidden, n = 2 passes column 0 and returns column 2. An n below 1 or beyond the shown
    // columns ends in null.
    if (c->GetState() == CG_STATE_ACTIVE && --n == 0) return c;
  }
  return nullptr;
}

void CGCalculateRoot::GetSectionText(CString& text) const {
  text.Empty();
  if (!panel_) return;
  CString section;
  CString start;
  CString end;
  if (const auto* label = CGCast<CGPrimitive>(const_cast<CGCalculateCtrl*>(panel_)->FindById(kCalcSectionLabelId)))
    label->GetText(&section);
  // The state of one start label decides for both ends, so start and end are read from the same
  // kind of label.
  const bool elapsed = panel_->GetStartTimeLabel(true)->GetState() != 0;
  panel_->GetStartTimeLabel(elapsed)->GetText(&start);
  panel_->GetEndTimeLabel(elapsed)->GetText(&end);
  int64_t first = 0;
  int64_t last = 0;
  panel_->GetStartNumberField()->GetValue(&first);
  panel_->GetEndNumberField()->GetValue(&last);
  text = CString(FormatWide(u"%s : %I64d - %I64d %s - %s", section.c_str(), static_cast<long long>(first),
                            static_cast<long long>(last), start.c_str(), end.c_str()));
}

int CGCalculateRoot::GetHeadings(CString* texts, int room) const {
  if (!panel_ || room <= 0) return 0;
  int count = 0;
  panel_->GetChannelLine()->GetText(&texts[count++]);
  // room includes the channel title: with room = 3 at most two value columns follow it.
  for (int n = 1; count < room; ++n) {
    const CGCalcDigitals* c = ShownColumn(n);
    if (!c) break;
    c->GetText(&texts[count++]);
  }
  return count;
}

int CGCalculateRoot::GetRowCount() const {
  return panel_ ? static_cast<int>(std::max<int64_t>(panel_->GetSheet()->GetRowCount(), 0)) : 0;
}

void CGCalculateRoot::GetCellText(int64_t row, int column, CString& text) const {
  // Emptied first, so a negative column or one beyond the shown columns gives an empty text.
  // Columns are numbered as in GetHeadings, which keeps each cell under its heading.
  text.Empty();
  if (!panel_ || column < 0) return;
  if (column == 0) {
    panel_->GetChannelLine()->GetRowText(row, &text);
    return;
  }
  if (const CGCalcDigitals* c = ShownColumn(column)) c->GetRowValueText(row, &text);
}

}  // namespace ost

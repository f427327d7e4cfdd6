/*
 * Builds, fills and prints the sheet of logged records. CreateRoot constructs the root and calls
 * Build, which creates the elements but leaves the value columns without titles or values;
 * FillChannelColumns supplies those when a notification reaches OnNotify. A tab switch runs
 * OnPageChanging and OnPageChanged, and both work through the document's current timer, which the
 * row header and the columns read too. For printing, GetPageCount must run before PrintContents,
 * because it leaves behind the strip layout and the page total that the later pass uses.
 */
#include "tlog/TLogRoot.h"

#include <algorithm>
#include <new>

#include "foundation/lang/LangStrings.h"
#include "platform/gdi/DC.h"
#include "tlog/TLogDoc.h"
#include "reports/widgets/ItemSheet.h"
#include "ui/framework/Draw.h"
#include "ui/framework/FontSizeType.h"
#include "ui/framework/FrameworkText.h"
#include "ui/framework/PageController.h"
#include "ui/framework/ResourceCaches.h"
#include "ui/framework/UiFonts.h"
#include "ui/skin/Containers.h"
#include "ui/skin/ScrollBars.h"
#include "ui/skin/SkinColumnHeader.h"
#include "ui/skin/SkinSheet.h"

namespace ost {

namespace {

constexpr COLORREF kBackColor = 0x025E5E5E;
constexpr unsigned kTitleFormat = 1410;
constexpr unsigned kPageFormat = 1115;
constexpr unsigned kFlagLetters = 1671;
// String ids of the tab captions, indexed by timer. Build and BuildTextTable both rely on this
// order, so that tab kTLogTabFirstId + t keeps its own caption when the texts are applied again.
constexpr unsigned kTabCaptions[kTLogTimerCount] = {3007, 3008, 3009};
constexpr unsigned kRowHeaderTitle = 3261;
constexpr int kFlagStripId = 402;
constexpr int kFlagMaskId = 401;
// Sizes for the Normal font mode. ApplyFontSize doubles them in other modes, so 16, 40 and 20
// become 32, 80 and 40.
constexpr int kNormalRowHeight = 16;
constexpr int kNormalHeaderHeight = 40;
constexpr int kNormalBar = 20;
// Print flags 0 to 8 form the header's first group and the rest its second; a blank line parts
// them when both print.
constexpr int kFileItems = 9;

// Shared by all roots; while it is null, OnNotify refreshes the texts itself.
void (*g_uiLanguageHook)() = nullptr;

struct SRootData {
  CGKtTLogRoot* root;
};

// Takes the text by value because Trim edits in place; the caller's string, such as a channel
// setting's unit, stays as it is.
CString Trimmed(CString text) {
  text.Trim();
  return text;
}

}  // namespace

// The number's format is itself formatted first: 4 digits give "[%04d]", and row 7 then prints as
// "[0007]". Digits are capped at 20, and zero or less leaves the brackets out.
CString TLogRowHeaderText(const CString& date, const CString& time, int row, int digits) {
  CString text = date;
  if (!date.IsEmpty() && !time.IsEmpty()) text += u' ';
  text += time;
  if (digits > 0) {
    CString format, number;
    format.Format(u"[%%0%dd]", std::min(digits, 20));
    number.Format(format.c_str(), row);
    text += number;
  }
  return text;
}

// With f = 12, modes 10 and 12, 4 digits and icons, the units are 10 + 12 + 1 + 4 + 4 = 31 and the
// width is 6 * 31 + 28 = 214. With modes, digits and icons all 0, only 2 units remain, and the
// minimum of 6 * 6 = 36 applies.
int TLogRowHeaderWidth(int f, int dateMode, int timeMode, int digits, int iconMode) {
  // In 64 bits: the modes come from the profile and the settings file.
  const int64_t half = f / 2;
  const int64_t units =
      int64_t{dateMode} + timeMode + (dateMode && timeMode ? 1 : 0) + (digits ? int64_t{digits} : -2) + 4;
  const int64_t width = std::max(half * units + (iconMode ? 28 : 0), half * 6);
  return static_cast<int>(std::clamp<int64_t>(width, 0, INT32_MAX));
}

// Must agree with what PrintPageHeader draws, since the header starts this many lines above the
// sheet. Three file items and a comment take 1 page line + 3 + 1 blank + 1 = 6 lines; three file
// items alone take 4. With nothing selected, 2 lines are still reserved.
int TLogHeaderLines(const int* flags, int count) {
  int a = 0, b = 0;
  for (int i = 0; i < count && i < kTLogPrintFlagCount; ++i) (i < kFileItems ? a : b) += flags[i] ? 1 : 0;
  return (a && b) || (!a && !b) ? a + b + 2 : a + b + 1;
}

// ---- CGKtTLogSLine

CGKtTLogSLine::CGKtTLogSLine(CGCore* sheet, int id, uint32_t state, int width, int fontSize, const char16_t* title)
    : CGSkSLine(sheet, id, state, 0, width, 1, fontSize, title, CG_ALIGN_RIGHT, 0, nullptr) {}

// Climbs the parents to the nearest TLOG root, so the line needs no document pointer of its own.
// The result is null outside such a root, and the callers test for that.
CGKtTLogDoc* CGKtTLogSLine::GetDocument() const {
  for (const CGCore* c = GetParent(); c; c = c->GetParent())
    if (auto* root = CGCast<CGKtTLogRoot>(const_cast<CGCore*>(c))) return root->GetDocument();
  return nullptr;
}

// The output is emptied first, so a missing document, record or timer row yields an empty text
// rather than an old one. The range check comes before the cast because the document takes an int
// row.
void CGKtTLogSLine::GetRowText(int64_t row, CString* out) const {
  if (!out) return;
  out->Empty();
  const CGKtTLogDoc* doc = GetDocument();
  const CKtTLogScanData* scan = doc && row >= 0 && row <= INT32_MAX ? doc->GetScan(static_cast<int>(row)) : nullptr;
  if (!scan) return;
  CString date, time;
  scan->GetDateText(&date, 16, doc->GetDateMode());
  scan->GetTimeText(&time, 16, doc->GetTimeMode());
  *out = TLogRowHeaderText(date, time, static_cast<int>(row), doc->GetDataNoDigits());
}

void CGKtTLogSLine::UpdateWidth() {
  const CGKtTLogDoc* doc = GetDocument();
  if (!doc) return;
  SetWidth(TLogRowHeaderWidth(CGGetBaseFontSize(), doc->GetDateMode(), doc->GetTimeMode(), doc->GetDataNoDigits(),
                              doc->GetFlagIconMode()));
}

void CGKtTLogSLine::OnNotify(int code, void* data) {
  if (code == kTLogNotifyShowTimer) UpdateWidth();
  CGSkSLine::OnNotify(code, data);
}

void CGKtTLogSLine::DrawCell(CDC* dc, const RECT& r, int64_t row) {
  const bool selected = IsRowSelected(row);
  const uint32_t state = GetRowState(row);
  const SSkSLineSkin& skin = GetSkin();
  CGSkSheet::DrawSkinImageCell(dc, r, skin.Cell, SkinState().Images(0), selected, state, (row & 1) == 0);
  CGDrawTextInRect(dc, r, 5, CG_ALIGN_RIGHT, selected ? skin.SelectedTextColor : skin.TextColor, GetFont(),
                   RowText(row), 1);
  const CGKtTLogDoc* doc = GetDocument();
  if (!doc || !doc->GetFlagIconMode() || row > INT32_MAX) return;
  const int flags = doc->GetFlags(static_cast<int>(row));
  const CBitmap* strip = CGBitmap::GetBitmap(CGGetBitmap(kFlagStripId));
  const CBitmap* mask = CGBitmap::GetBitmap(CGGetBitmap(kFlagMaskId));
  // With no flag set or either bitmap absent, the cell keeps just its background and text.
  if (!flags || !strip || !mask) return;
  int x = r.left;
  const int order[3][2] = {{kTLogFlagS, 0}, {kTLogFlagC, 1}, {kTLogFlagB, 2}};
  for (const auto& icon : order) {
    // A flag that is not set takes no room, so the icons after it move left.
    if (!(flags & icon[0])) continue;
    RECT box{x, r.top, x + 16, r.bottom};
    CGDrawStripImageTransparent(dc, &box, strip, mask, 12, 12, icon[1]);
    // The step is smaller than the 12-wide image, so neighbouring icons overlap and the later one
    // lies on top. With three icons the last box ends at 6 + 6 + 16 = 28, the extra width that
    // TLogRowHeaderWidth grants for icon mode.
    x += 6;
  }
}

void CGKtTLogSLine::PrintRow(CDC* dc, const RECT& r, int64_t row) {
  const int s = CGGetPrintScale();
  CGDrawRectEdges(dc, r, CG_EDGE_BOTTOM | CG_EDGE_LEFT | CG_EDGE_RIGHT, CG_BLACK);
  CGDrawTextInRect(dc, r, 5 * s, CG_ALIGN_RIGHT, CG_BLACK, GetPrintFont(), RowText(row), 1);
  const CGKtTLogDoc* doc = GetDocument();
  if (!doc || !doc->GetFlagIconMode() || row > INT32_MAX) return;
  const int flags = doc->GetFlags(static_cast<int>(row));
  CString letters = LoadLangString(kFlagLetters);
  const int bits[3] = {kTLogFlagB, kTLogFlagC, kTLogFlagS};
  // Letter i stands for bits[i], so a translated string must keep the order B, C, S. With only B
  // and S set, the middle letter becomes '-'. A string shorter than three letters ends the loop
  // early.
  for (int i = 0; i < 3 && i < letters.GetLength(); ++i)
    if (!(flags & bits[i])) letters.SetAt(i, u'-');
  CGDrawTextInRect(dc, RECT{r.left, r.top, r.left + 16 * s, r.bottom}, 0, CG_ALIGN_CENTER, CG_BLACK, GetPrintFont(),
                   letters, 1);
}

void CGKtTLogSLine::PrintDraw(CDC* dc, CPrintInfo*) {
  if (!dc) return;
  ForEachPrintedRow([&](int64_t row, const RECT& r) { PrintRow(dc, r, row); });
}

// ---- CGKtTLogRoot

CGKtTLogRoot::CGKtTLogRoot(CGKtTLogDoc* document, int id, uint32_t state, HWND host, IRootHostView* view, int value)
    : CGZRRoot(document, id, state, host, view, value), document_(document) {
  SetPrintHeader(1);
}

CGKtTLogRoot::~CGKtTLogRoot() = default;

void CGKtTLogRoot::SetUiLanguageHook(void (*hook)()) { g_uiLanguageHook = hook; }

// Depends on Build making the page controller the root's first child.
CGSkPageController* CGKtTLogRoot::GetPageController() const { return CGCast<CGSkPageController>(GetFirstChild()); }

// Looked up by id on each call, so the root holds no sheet pointer that could go out of date;
// callers check for null.
CGSheet* CGKtTLogRoot::GetSheet() const {
  return CGCast<CGSheet>(const_cast<CGKtTLogRoot*>(this)->FindById(kTLogSheetId));
}

// Creates the page controller first, then the tabs, the sheet under the first tab, and the sheet's
// own parts. Without a document it still builds an empty sheet, with no value columns and no
// active tab.
void CGKtTLogRoot::Build() {
  BuildTextTable();
  const int f = CGGetBaseFontSize();
  auto* pages = new CGSkPageController(this, 0, CG_STATE_ACTIVE, 0, 0, 0, 0, 0, 1, kBackColor, 1);
  CGTabPage* tabs[kTLogTimerCount] = {};
  for (int t = 0; t < kTLogTimerCount; ++t) {
    // A timer without records gets a tab that is not active.
    const bool has = document_ && document_->GetTimer(t).GetCount() > 0;
    tabs[t] = new CGSkTabPage(pages, kTLogTabFirstId + t, has ? CG_STATE_ACTIVE : 0, (f / 2) * 9, f,
                              LoadLangString(kTabCaptions[t]));
  }
  const int64_t rows = document_ ? std::max(0, document_->GetMaxScanCount()) : 0;
  auto* sheet = new CGSkSheet(tabs[0], kTLogSheetId, CG_STATE_ACTIVE, 0, 0, 0, 0, 1, kNormalRowHeight, rows,
                              kNormalRowHeight);
  auto* screen = new CGSkSheetScreen(sheet, 0, CG_STATE_ACTIVE);
  auto* h = new CGSkHScrollBar(sheet, 0, CG_STATE_ACTIVE, 0, 0, 0, 0, 10);
  h->CreateParts(1);
  h->SetSize(kNormalBar, kNormalBar);
  auto* v = new CGSkVScrollBar(sheet, 0, CG_STATE_ACTIVE, 0, 0, 0, 0, kNormalRowHeight);
  v->CreateParts(1);
  v->SetSize(kNormalBar, kNormalBar);
  v->SetStep(kNormalRowHeight);
  const CString lineTitle = LoadLangString(kRowHeaderTitle);
  // The modes given here only provide a starting width; UpdateWidth replaces it with one computed
  // from the document's modes.
  new CGKtTLogSLine(sheet, kTLogRowHeaderId, CG_STATE_VISIBLE, TLogRowHeaderWidth(f, 10, 12, 4, 1), f,
                    lineTitle.c_str());
  new CGSkSColumn(sheet, 0, CG_STATE_VISIBLE, kNormalHeaderHeight);
  if (document_) {
    const int columns = document_->GetChannelSetting().GetMeasCount() + document_->GetChannelSetting().GetMathCount();
    // One column per measuring channel, then one per math channel. FillChannelColumns maps columns
    // to channels by this position alone, so the order must not change.
    for (int k = 0; k < columns; ++k) new CGSkTLogSNums(screen, 0, CG_STATE_ACTIVE, 0, 0, 1, f, nullptr);
  }
  const SRootData data{this};
  pages->AddEventHandler(CG_EVENT_BEFORE_COMMIT, &CGKtTLogRoot::OnPageChanging, sizeof(data), &data);
  pages->AddEventHandler(CG_EVENT_VALUE_CHANGED, &CGKtTLogRoot::OnPageChanged, sizeof(data), &data);
  if (!document_) return;
  // Picks the first timer with records and sets both the document and the tab to it, so the two
  // agree from the start. If no timer has records, neither is touched.
  for (int t = 0; t < kTLogTimerCount; ++t) {
    if (document_->GetTimer(t).GetCount() > 0) {
      document_->SetCurrentTimer(t);
      pages->SetValue(t);
      break;
    }
  }
}

// Runs before the switch is committed, while the document's current timer is still the one being
// left; the scroll position is therefore stored under the right timer.
void CGKtTLogRoot::OnPageChanging(CGPrimitive*, int, void* data) {
  CGKtTLogRoot* root = static_cast<SRootData*>(data)->root;
  CGSheet* sheet = root->GetSheet();
  CGKtTLogDoc* doc = root->document_;
  if (!sheet || !doc) return;
  int64_t x = 0, y = 0;
  sheet->GetScrollPos(&x, &y);
  doc->SaveScrollPos(doc->GetCurrentTimer(), x, y);
}

// The current timer must be set before the notification, because the row header and the columns
// read it while they handle the code.
void CGKtTLogRoot::OnPageChanged(CGPrimitive*, int, void* data) {
  CGKtTLogRoot* root = static_cast<SRootData*>(data)->root;
  CGSkPageController* pages = root->GetPageController();
  CGKtTLogDoc* doc = root->document_;
  if (!pages || !doc) return;
  doc->SetCurrentTimer(pages->GetCurrentIndex());
  doc->Notify(kTLogNotifyShowTimer, doc);
}

// Sizes and fonts come before LayoutAll, so that the layout works with the new measures.
void CGKtTLogRoot::InitialUpdate() {
  ShowInPlaceControls();
  ApplyFontSize();
  ApplyFonts();
  LayoutAll();
  Redraw();
}

void CGKtTLogRoot::BuildTextTable() {
  for (int t = 0; t < kTLogTimerCount; ++t)
    RegisterText(kTLogTabFirstId + t, static_cast<int32_t>(kTabCaptions[t]), CG_TEXT_KIND_TEXT);
  RegisterText(kTLogRowHeaderId, kRowHeaderTitle, CG_TEXT_KIND_TEXT);
}

void CGKtTLogRoot::ApplyTexts() {
  ApplyOwnTexts();
  if (!document_) return;
  CString title;
  FormatLangString(&title, kTitleFormat, document_->GetFileName().c_str(), document_->GetExtension().c_str());
  SetText(title);
}

void CGKtTLogRoot::ApplyFonts() { ApplyUiFontToTree(this); }

// The base font size is set first because UpdateWidth, called last, reads it back. Halving before
// multiplying makes the tab width 54 for both f = 12 and f = 13.
void CGKtTLogRoot::ApplyFontSize() {
  const int f = CGFontSizeType::GetFontSize(CZrLocalizationData::GetUiFontClass());
  CGSetBaseFontSize(f);
  SetFontSize(f);
  const int k = CGFontSizeType::IsNormal() ? 1 : 2;
  if (CGSkPageController* pages = GetPageController()) {
    for (int t = 0; t < kTLogTimerCount; ++t)
      if (CGTabPage* page = pages->GetPage(t)) page->SetTabWidth((f / 2) * 9);
  }
  CGSheet* sheet = GetSheet();
  if (!sheet) return;
  sheet->SetRowHeight(kNormalRowHeight * k);
  if (auto* header = CGCast<CGPrimitive>(sheet->GetColumnTitleBar())) header->SetHeight(kNormalHeaderHeight * k);
  if (auto* bar = CGCast<CGPrimitive>(sheet->GetHScrollBar())) bar->SetSize(kNormalBar * k, kNormalBar * k);
  if (auto* bar = CGCast<CGPrimitive>(sheet->GetVScrollBar())) bar->SetSize(kNormalBar * k, kNormalBar * k);
  if (auto* line = CGCast<CGKtTLogSLine>(sheet->GetRowTitleGadget())) line->UpdateWidth();
}

// Walks the sheet's columns in creation order and refreshes each from the current timer. Children
// of the screen that are not value columns are skipped without being counted.
void CGKtTLogRoot::FillChannelColumns() {
  CGSheet* sheet = GetSheet();
  CGSheetScreen* screen = sheet ? sheet->GetScreen() : nullptr;
  if (!screen || !document_) return;
  const int f = CGGetBaseFontSize();
  const int m = document_->GetChannelSetting().GetMeasCount();
  const CKtTLogTimer& timer = document_->GetTimer(document_->GetCurrentTimer());
  int k = 0;
  for (CGCore* c = screen->GetFirstChild(); c; c = c->GetNextSibling()) {
    auto* column = CGCast<CGSkTLogSNums>(c);
    if (!column) continue;
    // With m = 4, column 3 is measuring channel 3 and column 5 is kTLogMathChannelBase + 1.
    const int channel = k < m ? k : kTLogMathChannelBase + (k - m);
    // Advanced before the setting is looked up, so a channel without a setting does not shift the
    // columns after it.
    ++k;
    const CKtTLogChannelSetting::SChannel* setting = document_->GetChannelSetting().Find(channel);
    if (!setting) continue;
    column->SetState(document_->IsChannelHidden(-1, channel) ? 0 : CG_STATE_ACTIVE);
    CString label;
    int labelWidth = 0;
    document_->GetChannelLabel(channel, &label, &labelWidth);
    label.Trim();
    column->SetText(label);
    // The wider of trimmed label and reported label width counts, plus 4 units: f = 12, a 3-letter
    // label and a label width of 8 give 6 * 12 = 72.
    column->SetWidth((f / 2) * (std::max(label.GetLength(), labelWidth) + 4));
    const CString unit = Trimmed(setting->unit);
    // A unit of "V" shows as "[V]"; a blank one clears the subtitle instead of showing empty
    // brackets.
    column->SetSubTitle(unit.IsEmpty() ? CString() : CString(u"[") + unit + u"]");
    column->SetBarColour(setting->colour);
    for (int i = 0; i < timer.GetCount(); ++i) column->SetValueText(i, timer.Get(i)->GetValueText(channel, true));
  }
}

// Cases that break end in one Redraw, so 278 does nothing but redraw. Codes without a case refill
// the columns and then go on to the base class.
void CGKtTLogRoot::OnNotify(int code, void* data) {
  switch (code) {
    case 278: break;
    case 279:
    case 280: FillChannelColumns(); break;
    case kTLogNotifyNameChannel:
    case kTLogNotifyNameTag:
      FillChannelColumns();
      // New labels change the column widths, so the sheet returns to its origin and is laid out
      // again.
      if (CGSheet* sheet = GetSheet()) sheet->SetScrollPos(0, 0);
      LayoutAll();
      break;
    case 295:
      // The text table is rebuilt before the texts are applied from it.
      BuildTextTable();
      ApplyTexts();
      ApplyFontSize();
      ApplyFonts();
      break;
    case 326:
    case 327:
      ShowInPlaceControls();
      if (g_uiLanguageHook) {
        g_uiLanguageHook();
      } else if (document_) {
        // Both nested calls finish with their own Redraw, which is why this case returns instead
        // of breaking.
        OnNotify(295, document_);
        OnNotify(kTLogNotifyShowTimer, document_);
      }
      return;
    default:
      FillChannelColumns();
      CGZRRoot::OnNotify(code, data);
      break;
  }
  Redraw();
}

// ---- Printing

int CGKtTLogRoot::GetPrintScale(CDC* printerDC) {
  if (!printerDC) return 1;
  // A 600 dpi printer gives 6; a 72 dpi device would give 0 and is raised to 1.
  return std::max(1, printerDC->GetDeviceCaps(LOGPIXELSY) / 100);
}

// The font height equals the line height PrintPageHeader uses: scale 6 and base size 12 make 72.
void CGKtTLogRoot::ScalePrintLayout(int scale) { printHeaderFont_ = CGGetFont(scale * CGGetBaseFontSize(), 0, 0); }

int CGKtTLogRoot::CountHeaderLines() const {
  int flags[kTLogPrintFlagCount] = {};
  for (int i = 0; i < kTLogPrintFlagCount; ++i) flags[i] = document_ ? document_->GetPrintFlag(i) : 0;
  return TLogHeaderLines(flags, kTLogPrintFlagCount);
}

// Margins are a quarter inch except for one of half an inch: the left one in portrait, the bottom
// one in landscape. At 600 dpi that is 150 and 300 units.
RECT CGKtTLogRoot::PrintArea(CDC* dc) const {
  const int w = dc->GetDeviceCaps(HORZRES), h = dc->GetDeviceCaps(VERTRES);
  if (w < h) {
    const int inch = dc->GetDeviceCaps(LOGPIXELSX);
    return RECT{inch / 2, inch / 4, w - inch / 4, h - inch / 4};
  }
  const int inch = dc->GetDeviceCaps(LOGPIXELSY);
  return RECT{inch / 4, inch / 4, w - inch / 4, h - inch / 2};
}

// Lays the pages out for the printer, asks the sheet for its page count and converts that to
// sheets of paper. Without a DC, controller or sheet it answers with the last count.
int CGKtTLogRoot::GetPageCount(CDC* dc) {
  CGSkPageController* pages = GetPageController();
  CGSheet* sheet = GetSheet();
  if (!dc || !pages || !sheet) return lastPageCount_;
  const int s = CGGetPrintScale();
  const RECT area = PrintArea(dc);
  const int w = std::max(0, static_cast<int>(area.right - area.left));
  int h = std::max(0, static_cast<int>(area.bottom - area.top));
  if (GetPrintHeader()) h = std::max(0, h - CountHeaderLines() * CGGetBaseFontSize() * s);
  ScalePrintLayout(s);
  pages->SetPrintPosSize(0, 0, w, h);
  pages->ScalePrintLayoutAll(s);
  int count = sheet->GetPageCount(dc);
  // Reset first, so that strips from an earlier job do not carry over when this one does not
  // qualify.
  stripsPerPage_ = 1;
  stripHeight_ = 0;
  if (sheet->GetPagesAcross() > 1 && sheet->GetPagesDown() == 1) {
    const auto* header = CGCast<CGPrimitive>(sheet->GetColumnTitleBar());
    const int64_t data = sheet->GetRowCount() * int64_t{sheet->GetPrintRowHeight()};
    // A strip is all rows plus the column header and a gap of a sixth of an inch, summed in 64
    // bits because the row count can be large.
    const int64_t strip = data + dc->GetDeviceCaps(LOGPIXELSY) / 6 + (header ? header->GetPrintHeight() : 0);
    const int64_t strips = strip > 0 ? h / strip : 0;
    if (strips >= 1) {
      stripHeight_ = static_cast<int>(strip);
      stripsPerPage_ = static_cast<int>(strips);
      // Rounds up: with h = 3000 and a strip of 900, 3 strips fit, and 7 sheet pages need (7 + 2)
      // / 3 = 3 sheets of paper.
      count = static_cast<int>((count + strips - 1) / strips);
    }
  }
  lastPageCount_ = count;
  return count;
}

// Repeats the layout of GetPageCount for one sheet of paper, whose number counts from 1. The area
// is moved down by the header's height before the controller is placed, because PrintPageHeader
// measures upwards from the controller's rectangle.
void CGKtTLogRoot::PrintContents(CDC* dc, CPrintInfo* info) {
  CGSkPageController* pages = GetPageController();
  CGSheet* sheet = GetSheet();
  if (!dc || !info || info->m_nCurPage == 0 || !pages || !sheet) return;
  const int s = CGGetPrintScale();
  SetPrintPosSize(0, 0, dc->GetDeviceCaps(HORZRES), dc->GetDeviceCaps(VERTRES));
  RECT area = PrintArea(dc);
  if (GetPrintHeader()) area.top += CountHeaderLines() * CGGetBaseFontSize() * s;
  const int w = std::max(0, static_cast<int>(area.right - area.left));
  const int h = std::max(0, static_cast<int>(area.bottom - area.top));
  ScalePrintLayout(s);
  pages->SetPrintPosSize(area.left, area.top, w, h);
  pages->ScalePrintLayoutAll(s);
  const int sheetPages = sheet->GetPageCount(dc);
  const uint32_t paper = info->m_nCurPage;
  // Kept apart because the loop below overwrites info->m_nCurPage with sheet page numbers.
  paperPage_ = paper;
  if (GetPrintHeader()) PrintPageHeader(dc, info);
  if (stripsPerPage_ > 1) {
    for (int k = 0; k < stripsPerPage_; ++k) {
      // With 3 strips per paper page, paper page 2 holds sheet pages 4, 5 and 6; the last paper
      // page may hold fewer.
      const int64_t page = int64_t{stripsPerPage_} * (paper - 1) + 1 + k;
      if (page > sheetPages) break;
      info->m_nCurPage = static_cast<uint32_t>(page);
      pages->SetPrintPosSize(area.left, area.top + int64_t{k} * stripHeight_, w, h);
      pages->PrintPaint(dc, info);
    }
    pages->SetPrintPosSize(area.left, area.top, w, h);
  } else {
    pages->PrintPaint(dc, info);
  }
  // The caller gets its paper page number back after the strips have changed it.
  info->m_nCurPage = paper;
}

void CGKtTLogRoot::PrintPageHeader(CDC* dc, CPrintInfo* info) {
  CGSkPageController* pages = GetPageController();
  if (!dc || !pages || !document_) return;
  const int s = CGGetPrintScale();
  const int line = CGGetBaseFontSize() * s;
  CGRect64 rect;
  pages->GetPrintRectInRoot(&rect);
  const int left = static_cast<int>(rect.left), right = static_cast<int>(rect.right);
  // Starts at the top of the space that PrintContents left free above the sheet.
  int y = static_cast<int>(rect.top) - CountHeaderLines() * line;
  CGFont* font = printHeaderFont_ ? printHeaderFont_ : CGGetFont(line, 0, 0);
  CString page;
  // A sheet without rows still prints its one page under the header.
  FormatLangString(&page, kPageFormat, static_cast<int>(info ? paperPage_ : 1), std::max(1, lastPageCount_));
  CGDrawTextInRect(dc, RECT{left, y, right, y + line}, 0, CG_ALIGN_RIGHT, CG_BLACK, font, page, 1);
  y += line;
  const int valueX = left + 140 * s;
  // Draws label and value on one line and moves y down only when the item is selected, so
  // unselected items leave no gap. The result tells whether a line was used.
  auto item = [&](int flag, unsigned labelId, const CString& value, bool ellipsis = false) {
    if (!document_->GetPrintFlag(flag)) return false;
    CGDrawTextInRect(dc, RECT{left, y, valueX, y + line}, 0, CG_ALIGN_LEFT, CG_BLACK, font, LoadLangString(labelId),
                     1);
    const RECT valueRect{valueX, y, right, y + line};
    const CString text = CString(u" : ") + value;
    if (ellipsis)
      CGDrawTextWithEllipsis(dc, valueRect, CG_BLACK, font, text);
    else
      CGDrawTextInRect(dc, valueRect, 0, CG_ALIGN_LEFT, CG_BLACK, font, text, 1);
    y += line;
    return true;
  };
  auto number = [](int v) {
    CString t;
    t.Format(u"%d", v);
    return t;
  };
  bool any = false;
  // The |= form evaluates its right side each time, so every item gets drawn; a short-circuiting
  // || would stop after the first.
  any |= item(kTLogInfoFileName, 2202, document_->GetFileName() + document_->GetExtension());
  any |= item(kTLogInfoDeviceType, 2203, document_->GetDeviceTypeText());
  any |= item(kTLogInfoSerialNo, 2204, document_->GetSerialNo());
  any |= item(kTLogInfoFileMessage, 2205, document_->GetFileMessage());
  any |= item(kTLogInfoMeasCh, 2209, number(document_->GetMeasCount()));
  any |= item(kTLogInfoMathCh, 2210, number(document_->GetMathCount()));
  any |= item(kTLogInfoIntervalUp, 2125, number(document_->GetIntervalUp()));
  CString start;
  try {
    // Eighths of a second become milliseconds: 3 * 125 = 375. If the conversion throws, the value
    // stays empty but the line still prints, which keeps the line count right.
    CGFormatDateTimeMs(document_->GetStartTime(), document_->GetStartEighths() * 125, &start);
  } catch (const CGException&) {
    start.Empty();
  }
  any |= item(kTLogInfoStart, 2126, start);
  const int damage = document_->GetDamageState();
  // State 1 and state 0 have their own texts; other values share a third.
  any |= item(kTLogInfoDamageCheck, 2230, LoadLangString(damage == 1 ? 2268 : damage == 0 ? 2269 : 2122));
  // The blank line appears only between two groups that both print, matching TLogHeaderLines.
  if (any && (document_->GetPrintFlag(kTLogInfoTimerNo) || document_->GetPrintFlag(kTLogInfoComment))) y += line;
  // Timers count from 0 inside the document and from 1 on paper.
  item(kTLogInfoTimerNo, 3306, number(document_->GetCurrentTimer() + 1));
  item(kTLogInfoComment, 2304, document_->GetComment(), true);
}

// ---- The document's factory of its screen

CGKtTLogRoot* CGKtTLogDoc::CreateRoot(HWND host, IRootHostView* view, int id, uint32_t state, int flag) {
  CGKtTLogRoot* root = nullptr;
  try {
    root = new CGKtTLogRoot(this, id, state, host, view, flag);
    CString title;
    FormatLangString(&title, kTitleFormat, GetFileName().c_str(), GetExtension().c_str());
    root->SetText(title);
    root->Build();
    // Build leaves the columns empty, so this notification follows it; on receiving it, a root
    // fills them and the row header sets its width.
    Notify(kTLogNotifyShowTimer, this);
  } catch (const std::bad_alloc&) {
    // A root that was already constructed is disposed of; if the constructor itself ran out of
    // memory, root is still null. Other exceptions pass to the caller.
    if (root) root->Dispose();
    return nullptr;
  }
  return root;
}

// The screen is found among the document's children, and the result is null while there is none.
CGKtTLogRoot* CGKtTLogDoc::GetRoot() const {
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling())
    if (auto* root = CGCast<CGKtTLogRoot>(c)) return root;
  return nullptr;
}

void CGKtTLogDoc::RedrawRowHeader() {
  Notify(kTLogNotifyShowTimer, this);
  CGKtTLogRoot* root = GetRoot();
  if (CGSheet* sheet = root ? root->GetSheet() : nullptr) root->RedrawPrimitive(sheet);
}

}  // namespace ost

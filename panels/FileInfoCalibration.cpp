// The Calibration Correction page of the File Information dialog: one table of every channel's
// calibration correction (a column group a channel: its title, its mode, the mode's value
// columns over up to 12 set points), its copy to the clipboard as tab-separated text and the
// row-number column whose rows cannot be selected.
#include "panels/FileInfoCalibration.h"

#include <algorithm>
#include <cmath>

#include "dialogs/AuxWindowStyles.h"
#include "foundation/lang/LangStrings.h"
#include "model/data/ChannelManager.h"
#include "model/data/ChannelSettings.h"
#include "model/document/DataDoc.h"
#include "model/transfer/ClipboardText.h"
#include "panels/FileInfoDlg.h"
#include "ui/framework/Draw.h"
#include "ui/framework/FontSizeType.h"
#include "ui/framework/FrameworkText.h"
#include "ui/framework/UiFonts.h"
#include "ui/skin/Buttons.h"
#include "ui/skin/Containers.h"
#include "ui/skin/ScrollBars.h"
#include "ui/skin/SkinColumnHeader.h"
#include "ui/skin/SkinSheet.h"
#include "ui/skin/SkinSheetColumns.h"
#include "ui/skin/SkinSortColumns.h"

namespace ost {
namespace {

constexpr COLORREF kContentColor = 0x025E5E5E;
// The one row count of the page: the sheet is made with it, the fill and copy loops run over it,
// and FormatCalibrationColumn cuts a larger point count down to it, so that no point past the
// twelfth is read.
constexpr int kCalibrationRows = 12;
constexpr SIZE kButtonSize{24, 24};  // the buttons' images' size

struct SModeColumn {
  unsigned title;
  int value;  // which of the set point's four values
  int id;
};

// The value columns of a mode; none for an unknown mode.
std::vector<SModeColumn> ModeColumns(int mode) {
  if (mode == 1 || mode == 2) return {{10201, 0, 1254}, {10202, 1, 1255}};
  // The list gives the order of the columns on the page, which is not the order of the values:
  // mode 3 shows value 0, then 3, then 2, and leaves value 1 out.
  if (mode == 3) return {{10211, 0, 0}, {10210, 3, 0}, {10209, 2, 0}};
  return {};
}

unsigned ModeText(int mode) {
  if (mode == 2) return 10127;
  if (mode == 3) return 10149;
  // Mode 1 and unknown modes share this title. An unknown mode gets no columns from ModeColumns,
  // so its channel shows headings alone.
  return 10126;
}

void OnCopy(CGPrimitive* element, int, void*) {
  // The handler is a plain function registered without data, so it climbs from the clicked button
  // through its parents until it meets the root that holds the table.
  for (CGCore* c = element; c; c = c->GetParent())
    if (auto* root = CGCast<CGFileInfoRoot>(c)) {
      root->CopyCalibrationTable();
      return;
    }
}

void OnPrint(CGPrimitive* element, int, void*) {
  const CGRoot* root = nullptr;
  for (const CGCore* c = element; c && !root; c = c->GetParent()) root = CGCast<CGRoot>(const_cast<CGCore*>(c));
  if (CPrintableDialog* dialog = CPrintableDialog::FromElement(root)) dialog->DoPrint();
}

// The value groups under the sheet screen, in order.
std::vector<CGSGroup*> ValueGroups(CGSheet* sheet) {
  // Groups come in child order, which is the order FillCalibration adds them in. Just the screen's
  // direct children of class CGZRSGroup count. A null sheet, or one without a screen, gives an
  // empty list.
  std::vector<CGSGroup*> groups;
  CGCore* screen = sheet ? sheet->FindChildByClass(&CGSkSheetScreen::kClassDesc) : nullptr;
  for (CGCore* c = screen ? screen->GetFirstChild() : nullptr; c; c = c->GetNextSibling())
    if (auto* g = CGCast<CGZRSGroup>(c)) groups.push_back(g);
  return groups;
}

std::vector<CGSheetArray*> ValueColumns(CGSGroup* channelGroup) {
  std::vector<CGSheetArray*> columns;
  // This relies on the nesting FillCalibration makes: the channel group's first child is the mode
  // group, and the value columns are that group's children. Another widget put in front of the
  // mode group would hide the columns from layout and copy.
  CGCore* mode = channelGroup ? channelGroup->GetFirstChild() : nullptr;
  for (CGCore* c = mode ? mode->GetFirstChild() : nullptr; c; c = c->GetNextSibling())
    if (auto* column = CGCast<CGSkSLabels>(c)) columns.push_back(column);
  return columns;
}

}  // namespace

CGZRUnselectableSLine::CGZRUnselectableSLine(CGCore* sheet, const char16_t* title)
    : CGSkSLine(sheet, 0, CG_STATE_ACTIVE, 0, 30, 1, CGGetBaseFontSize(), title, CG_ALIGN_CENTER, 1, u"%d") {}

CString FormatCalibrationColumn(const SCalibrationTable& table, int value, int row) {
  const int n = std::min(table.pointCount, kCalibrationRows);
  if (n <= 0 || row >= n || row < 0 || value < 0 || value > 3) return u"-";
  // Decimals below 0 are not given: the values are whole numbers.
  const int d = std::max(table.decimals, 0);
  const double x = std::pow(10.0, -d);
  CString fixed;
  CGMakeFixedFormat(d, &fixed);
  // With a fixed number of decimals the longest text belongs to the smallest or the largest value,
  // so these two are enough to find the width. The search covers the first n points, since later
  // ones are not shown.
  int lo = table.points[0][value], hi = lo;
  for (int j = 1; j < n; ++j) {
    lo = std::min(lo, table.points[j][value]);
    hi = std::max(hi, table.points[j][value]);
  }
  CString loText, hiText;
  loText.Format(fixed.c_str(), lo * x);
  hiText.Format(fixed.c_str(), hi * x);
  const int width = std::max(loText.GetLength(), hiText.GetLength());
  // The pattern is itself made by formatting: width 5 and 2 decimals give "%5.2lf". With 2
  // decimals and the values 5, 1250 and -300, the extremes read "-3.00" and "12.50", the width is
  // 5, and the value 5 becomes " 0.05".
  CString format;
  format.Format(u"%%%d.%dlf", width, d);
  CString text;
  text.Format(format.c_str(), table.points[row][value] * x);
  CGApplyDecimalSeparator(&text);
  return text;
}

// The order of creation matters here: LayoutCalibrationPage finds the content group as the page's
// first child, the copy button as the content's first child and the print button as the sibling
// after it. Something new on the page has to be made after these. Positions and sizes given here
// last until the first layout sets them again.
void CGFileInfoRoot::BuildCalibrationPage(CGPrimitive* page) {
  auto* content = new CGSkGroup(page, 0, CG_STATE_ACTIVE, 0, 0, 715, 500, 0, 1, kContentColor);
  // The buttons' images are the GUI style's (the Light record's before the frame applied one).
  SFileInfoWindowStyle style = GetFileInfoWindowStyle();
  if (style.Copy[0] == 0 && style.Print[0] == 0) {
    const SAuxWindowStyles& light = GetAuxWindowStyles(false);
    style = SFileInfoWindowStyle{light.InfoCopy, light.InfoPrint};
  }
  const auto button = [&](int x, const AuxStyleGroup& images) {
    return new CGSkIconButton(content, 0, CG_STATE_ACTIVE, x, 6, kButtonSize.cx, kButtonSize.cy, 0, 1, images[2],
                              images[3], images[0], images[1]);
  };
  auto* copy = button(10, style.Copy);
  copy->AddEventHandler(CG_EVENT_CLICKED, &OnCopy, 0, nullptr);
  auto* print = button(kButtonSize.cx + 20, style.Print);
  print->AddEventHandler(CG_EVENT_CLICKED, &OnPrint, 0, nullptr);
  auto* sheet = new CGSkSheet(content, kFileInfoCalibrationSheetId, CG_STATE_ACTIVE, 10, kButtonSize.cy + 12, 690, 350,
                              1, 16, kCalibrationRows, 20);
  auto* h = new CGSkHScrollBar(sheet, 0, CG_STATE_ACTIVE, 0, 0, 0, 0, 10);
  h->CreateParts(1);
  h->SetSize(16, 16);
  // FillCalibration looks this screen up by its class and hangs the channel groups under it;
  // without it the table stays empty.
  new CGSkSheetScreen(sheet, 0, CG_STATE_ACTIVE);
  new CGSkSColumn(sheet, 0, CG_STATE_VISIBLE, 60);
  auto* line = new CGZRUnselectableSLine(sheet, LoadLangString(3204).c_str());
  line->SetResizable(false);
}

// The result can be null, so callers test it before use.
CGSheet* CGFileInfoRoot::GetCalibrationSheet() const { return CGCast<CGSheet>(Widget(kFileInfoCalibrationSheetId)); }

void CGFileInfoRoot::FillCalibration(CGDataDoc& doc) {
  CGChannelManager* channels = doc.GetChannelManager();
  CGPrimitive* page = Widget(kFileInfoCalibrationPageId);
  CGSheet* sheet = GetCalibrationSheet();
  // An inactive page is left unfilled, so ShowDocument has to call this before it clears the state
  // of pages. Groups are added and none removed: the method expects a sheet that has not been
  // filled yet.
  if (!channels || !page || !sheet || !page->HasEffectiveState(CG_STATE_ACTIVE)) return;
  CGCore* screen = sheet->FindChildByClass(&CGSkSheetScreen::kClassDesc);
  if (!screen) return;
  const int nameMode = doc.GetDisplayParams().GetYAxisParam().GetChannelNameMode();
  const int font = CGGetBaseFontSize();
  for (int i = 0; i < channels->GetChannelCount(); ++i) {
    CGKtDefaultChSetting* setting = channels->GetChannelSetting(i);
    const SCalibrationTable* table = setting ? setting->GetCalibrationTable() : nullptr;
    // Channels without a table get no group, so a group's place in the sheet is not its channel's
    // index.
    if (!table) continue;
    CString title;
    setting->GetLabel(nameMode, &title);
    CString unit;
    setting->GetUnit(&unit);
    // A channel labelled CH1 with the unit V is titled "CH1[V]"; without a unit the brackets are
    // left out too.
    if (!unit.IsEmpty()) title += u"[" + unit + u"]";
    const CString modeTitle = u"[" + LoadLangString(ModeText(table->mode)) + u"]";
    auto* group = new CGZRSGroup(screen, 0, CG_STATE_ACTIVE, 0, 200, 1, font, title.c_str(), 1);
    group->SetResizable(false);
    // The mode group has to be the first child of the channel group and the columns have to be
    // CGSkSLabels, because ValueColumns recognises them by exactly that.
    auto* modeGroup = new CGSGroup(group, 0, CG_STATE_ACTIVE, 0, 200, 1, font, modeTitle.c_str(), 1);
    modeGroup->SetResizable(false);
    for (const SModeColumn& column : ModeColumns(table->mode)) {
      auto* labels =
          new CGSkSLabels(modeGroup, column.id, CG_STATE_ACTIVE, 0, 100, 1, CG_ALIGN_CENTER, font, column.title);
      labels->SetResizable(false);
      // All 12 rows get a text, so rows past the channel's set points show "-" and are not left
      // blank.
      for (int row = 0; row < kCalibrationRows; ++row)
        labels->SetRowText(row, FormatCalibrationColumn(*table, column.value, row));
    }
  }
}

// The text has three heading lines and then the 12 rows. For one channel with two value columns,
// the cells are: the number column's title, the channel title and an empty cell; then an empty
// cell, the mode title and an empty cell; then an empty cell and both column titles. The cells are
// read back from the sheet, so the copy matches the page, padding included.
CString CGFileInfoRoot::GetCalibrationCopyText() const {
  CGSheet* sheet = GetCalibrationSheet();
  if (!sheet) return CString();
  const std::vector<CGSGroup*> groups = ValueGroups(sheet);
  CString text;
  auto* line = CGCast<CGSheetArray>(sheet->FindChildByClass(&CGZRUnselectableSLine::kClassDesc));
  text += line ? line->GetTitle() : CString();
  for (CGSGroup* g : groups) {
    text += u"\t" + g->GetTitle();
    // A title stands over its first column; the extra tabs, one fewer than the columns, keep the
    // next channel's title above its own columns.
    for (size_t k = 1; k < ValueColumns(g).size(); ++k) text += u"\t";
  }
  text += u"\r\n";
  for (CGSGroup* g : groups) {
    const std::vector<CGSheetArray*> columns = ValueColumns(g);
    if (columns.empty()) continue;
    auto* mode = CGCast<CGSheetArray>(g->GetFirstChild());
    text += u"\t" + (mode ? mode->GetTitle() : CString());
    for (size_t k = 1; k < columns.size(); ++k) text += u"\t";
  }
  text += u"\r\n";
  for (CGSGroup* g : groups)
    for (CGSheetArray* column : ValueColumns(g)) text += u"\t" + column->GetTitle();
  text += u"\r\n";
  for (int row = 0; row < kCalibrationRows; ++row) {
    CString number;
    number.Format(u"%d", row + 1);
    text += number;
    for (CGSGroup* g : groups)
      for (CGSheetArray* column : ValueColumns(g)) {
        CString cell;
        column->GetRowText(row, &cell);
        text += u"\t" + cell;
      }
    text += u"\r\n";
  }
  return text;
}

void CGFileInfoRoot::CopyCalibrationTable() {
  // The block is sized to the text, however many channels the table holds.
  CopyTextToClipboard([this](CString& text) {
    text = GetCalibrationCopyText();
    return true;
  });
}

void CGFileInfoRoot::LayoutCalibrationPage(bool normal) {
  CGPrimitive* page = Widget(kFileInfoCalibrationPageId);
  auto* content = page ? CGCast<CGPrimitive>(page->GetFirstChild()) : nullptr;
  CGSheet* sheet = GetCalibrationSheet();
  if (!content || !sheet) return;
  // The Large sizes are mostly one and a half times the Normal ones, in whole numbers: the 24
  // pixel buttons become 36. The sheet's top is the buttons' bottom edge in both modes, 6 + 24 =
  // 30 and 9 + 36 = 45.
  content->SetPosSize(0, 0, normal ? 715 : 1172, normal ? 500 : 750);
  const int w = kButtonSize.cx, h = kButtonSize.cy;
  auto* copy = CGCast<CGPrimitive>(content->GetFirstChild());
  auto* print = copy ? CGCast<CGPrimitive>(copy->GetNextSibling()) : nullptr;
  if (copy) copy->SetPosSize(normal ? 10 : 15, normal ? 6 : 9, normal ? w : w * 3 / 2, normal ? h : h * 3 / 2);
  if (print)
    print->SetPosSize(normal ? w + 15 : w * 3 / 2 + 22, normal ? 6 : 9, normal ? w : w * 3 / 2, normal ? h : h * 3 / 2);
  sheet->SetPosSize(normal ? 10 : 15, normal ? h + 6 : h * 3 / 2 + 9, normal ? 690 : 1135, normal ? 350 : 525);
  // Twelve rows of 20 and the heading of 60 take 300 of the sheet's 350; in Large, 360 and 90 take
  // 450 of 525.
  sheet->SetRowHeight(normal ? 20 : 30);
  if (auto* header = CGCast<CGPrimitive>(sheet->FindChildByClass(&CGSkSColumn::kClassDesc)))
    header->SetSize(header->GetWidth(), normal ? 60 : 90);
  if (auto* line = CGCast<CGPrimitive>(sheet->FindChildByClass(&CGZRUnselectableSLine::kClassDesc)))
    line->SetSize(normal ? 30 : 45, line->GetHeight());
  for (CGSGroup* g : ValueGroups(sheet))
    for (CGSheetArray* column : ValueColumns(g)) column->SetSize(normal ? 100 : 200, column->GetHeight());
}

// ---- Printing

void CGFileInfoRoot::Print(CDC* dc, CPrintInfo* info) {
  if (!dc) return;
  const int s = GetPrintScale(dc);
  CGSetPrintScale(s);
  const int width = dc->GetDeviceCaps(HORZRES), height = dc->GetDeviceCaps(VERTRES);
  // Half a logical inch, from the horizontal resolution on an upright page and the vertical one on
  // a wide page: 300 dots at 600 per inch.
  const int margin = (width < height ? dc->GetDeviceCaps(LOGPIXELSX) : dc->GetDeviceCaps(LOGPIXELSY)) / 2;
  const int f = CGGetBaseFontSize();
  CGSheet* table = GetCalibrationSheet();
  int available = height - 2 * margin - f * s;
  // Two table pages share a sheet of paper when twice the table's scaled height fits between the
  // margins, below the line for the page number. With a height of 350 and scale 6 that takes 4200
  // dots. PrintContents reads the flag for each page, so it must keep the value that the page
  // count was made with.
  twoUp_ = table && available >= 2 * s * static_cast<int>(table->GetHeight());
  if (twoUp_) available /= 2;
  SetPrintRect(CGRect64{margin, margin + f * s, margin + std::max(0, width - 2 * margin),
                        margin + f * s + std::max(0, available)});
  // The print rectangle has to be set before this call, which hands its width and height on to the
  // table, and the table's pages are counted after it, against that area.
  ScalePrintLayoutAll(s);
  int pages = table ? std::max(1, table->GetPageCount(dc)) : 1;
  // Rounded up, so that an odd last table page still gets its sheet: 5 table pages need 3.
  if (twoUp_) pages = (pages + 1) / 2;
  pages = std::min(pages, 65534);
  if (info) {
    info->SetMinPage(1);
    info->SetMaxPage(static_cast<uint32_t>(pages));
    info->SetPageRange(1, static_cast<uint32_t>(pages));
  }
}

void CGFileInfoRoot::ScalePrintLayoutAll(int scale) {
  if (!(GetState() & CG_STATE_VISIBLE)) return;
  // OnBeginPrinting has by now switched a Large display to Normal, but the widgets still have
  // their Large fonts and sizes. They are laid out again here, before anything is measured for the
  // paper.
  if (CGFontSizeType::IsSavedModeLarge()) {
    CGSetBaseFontSize(CGFontSizeType::GetFontSize(CZrLocalizationData::GetUiFontClass()));
    SetFontSize(CGGetBaseFontSize());
    LayoutAll();
  }
  const CGRect64 area{0, 0, GetPrintWidth(), GetPrintHeight()};
  CGPrimitive* page = Widget(kFileInfoCalibrationPageId);
  CGPrimitive* content = page ? CGCast<CGPrimitive>(page->GetFirstChild()) : nullptr;
  CGSheet* table = GetCalibrationSheet();
  // The containers and the table get the same area, starting at 0,0, so the table fills the print
  // area whatever its place on the screen. The cast gives the list a single element type, which
  // the language needs to deduce it.
  for (CGPrimitive* e : {frame_, pages_, page, content, static_cast<CGPrimitive*>(table)})
    if (e) e->SetPrintRect(area);
  if (table) table->ScalePrintLayoutAll(scale);
}

void CGFileInfoRoot::PrintContents(CDC* dc, CPrintInfo* info) {
  if (!dc || !info || info->m_nCurPage == 0) return;
  // The sheet's number is kept because the two-up path overwrites the current page in info while
  // it paints.
  const uint32_t n = info->m_nCurPage;
  const int s = CGGetPrintScale();
  const int f = CGGetBaseFontSize();
  CString number;
  number.Format(u"%d/%d", static_cast<int>(n), static_cast<int>(info->GetMaxPage()));
  const CGRect64 r = PrintRect();
  // The number goes in the strip of one text height that Print left free above the print
  // rectangle.
  const RECT band{static_cast<int32_t>(r.left), static_cast<int32_t>(r.top - f * s), static_cast<int32_t>(r.right),
                  static_cast<int32_t>(r.top)};
  CGDrawTextInRect(dc, band, CG_ALIGN_RIGHT, 0x02000000, CGGetFont(f * s, 0, 0), number, 0);
  if (!twoUp_) {
    PrintPaint(dc, info);
    return;
  }
  CGSheet* table = GetCalibrationSheet();
  const int tablePages = table ? table->GetPageCount(dc) : 1;
  // Sheet n carries table pages 2n - 1 and 2n: sheet 3 has pages 5 and 6. If the table ends at
  // page 5, the lower half stays empty.
  info->m_nCurPage = 2 * n - 1;
  PrintPaint(dc, info);
  if (tablePages >= static_cast<int>(2 * n)) {
    const int64_t h = GetPrintHeight();
    // The lower half is the same rectangle moved down by its own height. It is put back after
    // painting, since the next sheet takes its number strip and upper half from it.
    SetPrintRect(CGRect64{r.left, r.top + h, r.right, r.bottom + h});
    info->m_nCurPage = 2 * n;
    PrintPaint(dc, info);
    SetPrintRect(r);
  }
  // The caller gets its own page number back, not the table's.
  info->m_nCurPage = n;
}

}  // namespace ost

/*
 * Builds the manual-sample screen as a tree of gadgets over the document, then fills, relabels,
 * resizes and prints that tree. BuildScreen makes one page per block in block order, so a tab's
 * index is also its block's index, and the filling and the page-change handler both rely on that.
 * The pages are made with empty cells; FillSheets writes the texts into them and can run again at
 * will. The methods that visit the tabs find each sheet through SheetOfPage, which depends on the
 * nesting BuildScreen sets up.
 */
#include "reports/kt/screens/KtManualRoot.h"

#include <algorithm>
#include <new>

#include "foundation/lang/LangStrings.h"
#include "platform/gdi/DC.h"
#include "reports/kt/KtManRptDoc.h"
#include "reports/kt/screens/KtRootCommon.h"
#include "reports/screens/RMVRoot.h"
#include "reports/screens/RMVScreenText.h"
#include "reports/widgets/ManualSheetGadgets.h"
#include "ui/framework/Draw.h"
#include "ui/framework/FontSizeType.h"
#include "ui/framework/FrameworkText.h"
#include "ui/framework/PageController.h"
#include "ui/framework/ResourceCaches.h"
#include "ui/framework/UiFonts.h"
#include "ui/skin/Containers.h"
#include "ui/skin/Labels.h"
#include "ui/skin/ScrollBars.h"
#include "ui/skin/SkinColumnHeader.h"
#include "ui/skin/SkinSheet.h"

namespace ost {

namespace {

constexpr COLORREF kSilver = 0x02C0C0C0;
constexpr COLORREF kDarkGrey = 0x025E5E5E;
constexpr COLORREF kBlack = 0x02000000;
constexpr int kTitleLabelId = 1024;

// A fifth more than the font size in whole numbers: 12 gives 144 / 10 = 14.
int LabelHeight(int f) { return f * 12 / 10; }

// ---- What the screen reads of the document
int BlockCount(const CGKtManualDoc* doc) { return doc ? doc->GetBlockCount() : 0; }

// Needs a document, which both callers check first. The text is empty when the language string
// cannot be formatted, so the label never shows a half-made line.
CString SecondLine(const CGKtManualDoc* doc) {
  CString text;
  if (!FormatLangString(&text, 1113, CString(doc->GetSerialNo()).c_str(), CString(doc->GetFileMessage()).c_str()))
    text.Empty();
  return text;
}

CString TitleLine(const CGKtManualDoc* doc) {
  CString text;
  text.Format(u" %s", CString(doc->GetHeaderTitle()).c_str());
  return text;
}

// A sheet, its screen and two scroll bars (20 x 20).
CGSkSheet* MakeSheet(CGCore* parent, int64_t rows) {
  auto* sheet = new CGSkSheet(parent, kKtManualSheetId, CG_STATE_ACTIVE, 0, 0, 0, 0, 1, 16, rows, 16);
  new CGSkSheetScreen(sheet, 0, CG_STATE_ACTIVE);
  auto* h = new CGSkHScrollBar(sheet, 0, CG_STATE_ACTIVE, 0, 0, 0, 0, 10);
  h->CreateParts(1);
  h->SetSize(20, 20);
  auto* v = new CGSkVScrollBar(sheet, 0, CG_STATE_ACTIVE, 0, 0, 0, 0, 10);
  v->CreateParts(1);
  v->SetSize(20, 20);
  // One step of the vertical bar is one row, so the step has to be set again whenever the row
  // height changes, as ApplyFontSize does.
  v->SetStep(sheet->GetRowHeight());
  return sheet;
}

// Expects the sheet to be a child of the page's first child, the container BuildScreen puts there.
// Another gadget placed before that container would make this answer null, and the tab would then
// be passed over when filling, relabelling and resizing.
CGSheet* SheetOfPage(CGTabPage* page) {
  if (!page) return nullptr;
  CGCore* container = page->GetFirstChild();
  return container ? CGCast<CGSheet>(container->FindChildById(kKtManualSheetId)) : nullptr;
}

}  // namespace

CGKtManualRoot::CGKtManualRoot(CGKtManualDoc* document, int id, uint32_t state, HWND host, IRootHostView* view,
                               int value)
    : CGKtScreenRoot(document, id, state, host, view, value), document_(document) {
  if (document_) SetText(KtManualCaption(document_->GetFileName(), document_->GetExtension()));
}

CGKtManualRoot::~CGKtManualRoot() = default;

// Construction and building are guarded separately because they fail differently: a failed
// constructor leaves nothing to release, while a failed build leaves a partial tree that Dispose
// has to take down. The current block goes back to 0 there because the build may have stopped at a
// later one. Without a document the root is still returned, holding only the empty main column.
CGKtManualRoot* CreateKtManualRoot(CGKtManualDoc* document, int id, uint32_t state, HWND host, IRootHostView* view,
                                   int flags) {
  CGKtManualRoot* root = nullptr;
  try {
    root = new CGKtManualRoot(document, id, state, host, view, flags);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  try {
    root->BuildScreen();
  } catch (const std::bad_alloc&) {
    if (document) document->SetCurrentBlock(0);
    root->Dispose();
    return nullptr;
  }
  return root;
}

void CGKtManualRoot::BuildScreen() {
  CheckInjectedKtBuildFailure();
  BuildTextTable();
  const int f = CGGetBaseFontSize();
  auto* main = new CGSkRowColumn(this, 0, CG_STATE_ACTIVE, 0, 0, 0, 0, 0, 1, kDarkGrey, CG_LAYOUT_TOP_TO_BOTTOM,
                                 CG_LAYOUT_STRETCH_LAST);
  if (!document_) return;
  new CGSkLabel(main, kTitleLabelId, CG_STATE_ACTIVE, 0, 0, 0, LabelHeight(f), 1, kSilver, CG_ALIGN_LEFT, kBlack, f, 0,
                TitleLine(document_).c_str());
  new CGSkLabel(main, kKtManualSecondLabelId, CG_STATE_ACTIVE, 0, 0, 0, LabelHeight(f), 1, kSilver, CG_ALIGN_LEFT,
                kBlack, f, 0, SecondLine(document_).c_str());
  controller_ = new CGSkPageController(main, 0, CG_STATE_ACTIVE, 0, 0, 0, 0, 0, 0, kDarkGrey, 0);
  controller_->CreateScrollButtons(1);
  controller_->AddEventHandler(CG_EVENT_VALUE_CHANGED, &CGKtManualRoot::OnPageChanged);
  const CString dateTime = LoadLangString(3813);
  const int blocks = BlockCount(document_);
  for (int i = 0; i < blocks; ++i) {
    // The index -1 in the count calls below means the current block, so the block has to be
    // selected before its sheet is sized; otherwise every tab would get the rows and columns of
    // the same block.
    document_->SetCurrentBlock(i);
    CString number;
    number.Format(u"%d", i + 1);
    auto* page = new CGSkTabPage(controller_, 0, CG_STATE_ACTIVE, f * 4, 1, kSilver, kBlack, f, number);
    auto* container = new CGSkRowColumn(page, 0, CG_STATE_ACTIVE, 0, 0, 0, 0, 0, 1, kDarkGrey,
                                        CG_LAYOUT_TOP_TO_BOTTOM, CG_LAYOUT_STRETCH_LAST);
    // A negative count is taken as 0, which gives a sheet without rows.
    CGSkSheet* sheet = MakeSheet(container, std::max(0, document_->GetSampleCount(-1)));
    new CGSkSColumn(sheet, 0, CG_STATE_VISIBLE, 36);
    new CGSkManualSDateTimeLine(sheet, kKtManualDateTimeId, CG_STATE_VISIBLE, 0, 144, 1, f, dateTime.c_str(), 2, 0,
                                nullptr);
    const int channels = std::max(0, document_->GetChannelCount(-1));
    for (int k = 0; k < channels; ++k)
      new CGSkManualSChannel(sheet->GetScreen(), 0, CG_STATE_ACTIVE, 0, 112, 1, f, u"");
  }
  // Sent only when all the pages exist, so that whatever answers it finds the complete tree, and
  // before the layout, which then works with the result.
  document_->Notify(kRMVNotifyActivated, document_);
  LayoutAll();
  // The loop leaves the last block current, for example index 2 of three. Going back to 0 brings
  // the document in line with the first tab, selected next.
  document_->SetCurrentBlock(0);
  if (controller_->GetPageCount() > 0) controller_->SetValue(0);
}

// Being static, the handler has no screen of its own and finds it through the root of the element
// that sent the event. The tab index goes to the document unchanged as the block index.
void CGKtManualRoot::OnPageChanged(CGPrimitive* element, int, void*) {
  auto* controller = CGCast<CGPageController>(element);
  auto* root = CGCast<CGKtManualRoot>(CGGetRoot(element));
  if (!controller || !root || !root->document_) return;
  root->document_->SetCurrentBlock(controller->GetCurrentIndex());
}

CGPageController* CGKtManualRoot::GetPageController() const { return controller_; }

CGSheet* CGKtManualRoot::GetSheet(int tab) const {
  if (!controller_) return nullptr;
  return SheetOfPage(controller_->GetPage(tab));
}

// Passes the block index in every document call instead of selecting the block, so a refill leaves
// the user's current tab and block alone.
void CGKtManualRoot::FillSheets() {
  if (!document_ || !controller_) return;
  for (int i = 0; i < controller_->GetPageCount(); ++i) {
    CGSheet* sheet = SheetOfPage(controller_->GetPage(i));
    if (!sheet) continue;
    const int samples = document_->GetSampleCount(i);
    if (auto* line = CGCast<CGSkManualSDateTimeLine>(sheet->GetRowTitleGadget())) {
      for (int j = 0; j < samples; ++j) {
        const CGKtManualData* sample = document_->GetSample(j, i);
        // A sample the document does not give leaves its row as it was; the value loop below does
        // the same, so rows stay aligned with sample numbers.
        if (!sample) continue;
        line->SetDateText(j, RMVReformatDate(CString(sample->GetDate())));
        line->SetTimeText(j, CString(sample->GetTime()));
      }
    }
    CGSheetScreen* screen = sheet->GetScreen();
    if (!screen) continue;
    const int channels = document_->GetChannelCount(i);
    int k = 0;
    // The index k advances only on channel columns, so another kind of child on the sheet screen
    // does not use up a channel. The loop ends with whichever runs out first, the children or the
    // channels.
    for (CGCore* c = screen->GetFirstChild(); c && k < channels; c = c->GetNextSibling()) {
      auto* column = CGCast<CGSkManualSChannel>(c);
      if (!column) continue;
      column->SetTitleText(CString(document_->GetChannelName(k, i)));
      column->SetUnitText(CString(document_->GetUnit(k, i)));
      for (int j = 0; j < samples; ++j) {
        const CGKtManualData* sample = document_->GetSample(j, i);
        if (!sample) continue;
        CString value(sample->GetValue(k));
        // The separator is changed in a local copy, so a refill after a settings change starts
        // again from the document's own text and not from an already converted one.
        CGApplyDecimalSeparator(&value);
        column->SetValueText(j, value);
      }
      ++k;
    }
  }
}

// ---- Texts, fonts and sizes

void CGKtManualRoot::BuildTextTable() { RegisterText(kKtManualDateTimeId, 3813, CG_TEXT_KIND_TEXT); }

// The title line is left alone because it holds only the header title from the file and no
// language text.
void CGKtManualRoot::ApplyTexts() {
  if (!document_) return;
  if (auto* label = CGCast<CGPrimitive>(FindById(kKtManualSecondLabelId))) label->SetText(SecondLine(document_));
  SetText(KtManualCaption(document_->GetFileName(), document_->GetExtension()));
  ApplyOwnTexts();
  // The table reaches the first tab's line only: every tab has one.
  if (!controller_) return;
  const CString dateTime = LoadLangString(3813);
  for (int i = 0; i < controller_->GetPageCount(); ++i) {
    if (CGSheet* sheet = SheetOfPage(controller_->GetPage(i))) {
      if (auto* line = CGCast<CGPrimitive>(sheet->GetRowTitleGadget())) line->SetText(dateTime);
    }
  }
}

void CGKtManualRoot::ApplyFonts() { ApplyUiFontToTree(this); }

void CGKtManualRoot::ApplyFontSize() {
  const int f = CGFontSizeType::GetFontSize(CZrLocalizationData::GetUiFontClass());
  CGSetBaseFontSize(f);
  SetFontSize(f);
  // The pixel sizes below are BuildScreen's own numbers times k: a row of 16 becomes 32 and a
  // channel column of 112 becomes 224 outside the normal mode. A size changed in one place must be
  // changed in the other too.
  const int k = CGFontSizeType::IsNormal() ? 1 : 2;
  CGCore* main = GetFirstChild();
  if (!main) return;
  for (CGCore* c = main->GetFirstChild(); c; c = c->GetNextSibling()) {
    // The page controller is also a child here; the cast skips it, so only the two text lines get
    // a new height.
    if (auto* label = CGCast<CGSkLabel>(c)) label->SetHeight(LabelHeight(f));
  }
  if (!controller_) return;
  for (int i = 0; i < controller_->GetPageCount(); ++i) {
    CGTabPage* page = controller_->GetPage(i);
    page->SetTabWidth(f * 4);
    CGSheet* sheet = SheetOfPage(page);
    if (!sheet) continue;
    sheet->SetRowHeight(16 * k);
    sheet->SetBarThickness(16 * k);
    if (auto* bar = CGCast<CGPrimitive>(sheet->GetHScrollBar())) bar->SetSize(20 * k, 20 * k);
    if (auto* bar = CGCast<CGPrimitive>(sheet->GetVScrollBar())) {
      bar->SetSize(20 * k, 20 * k);
      // Reads the row height set a few lines above, so it must stay after SetRowHeight or the bar
      // would step by the old height.
      if (auto* v = CGCast<CGScrollBar>(bar)) v->SetStep(sheet->GetRowHeight());
    }
    if (auto* header = CGCast<CGPrimitive>(sheet->GetColumnTitleBar())) header->SetHeight(36 * k);
    if (auto* line = CGCast<CGPrimitive>(sheet->GetRowTitleGadget())) line->SetWidth(144 * k);
    if (CGSheetScreen* screen = sheet->GetScreen()) {
      for (CGCore* c = screen->GetFirstChild(); c; c = c->GetNextSibling()) {
        if (auto* column = CGCast<CGSkManualSChannel>(c)) column->SetWidth(112 * k);
      }
    }
  }
}

// ---- Notifications


// ---- Printing

int CGKtManualRoot::GetPageCount(CDC* dc) {
  CGSheet* sheet = GetSheet(-1);
  return sheet ? sheet->GetPageCount(dc) : 0;
}

void CGKtManualRoot::ScalePrintLayout(int) {
  if (auto* first = CGCast<CGPrimitive>(GetFirstChild()))
    first->SetPrintRect(CGRect64{0, 0, GetPrintWidth(), GetPrintHeight()});
}

void CGKtManualRoot::Print(CDC* dc, CPrintInfo* info) {
  // Sizes come first, then fonts, and the layout last, since it has to place gadgets that already
  // have their new sizes.
  if (CGFontSizeType::IsSavedModeLarge()) {
    ShowInPlaceControls();
    ApplyFontSize();
    ApplyFonts();
    LayoutAll();
  }
  CGRoot::Print(dc, info);
  if (!dc) return;
  const SKtPageGeometry g = KtPageGeometry(dc->GetDeviceCaps(LOGPIXELSX), dc->GetDeviceCaps(LOGPIXELSY),
                                           dc->GetDeviceCaps(HORZRES), dc->GetDeviceCaps(VERTRES));
  headerRect_ = g.header;
  SetPrintRect(CGRect64{g.body.left, g.body.top, g.body.right, g.body.bottom});
  // The root's rectangle is saved and put back around the scaling pass, so it is the page body
  // again before the pages are counted.
  const CGRect64 body = PrintRect();
  ScalePrintLayoutAll(CGGetPrintScale());
  SetPrintRect(body);
  // The maximum is unsigned: without the lower bound of 0, a count of -1 would become 4294967295
  // pages.
  if (info) info->SetMaxPage(static_cast<uint32_t>(std::max(0, GetPageCount(dc))));
}

void CGKtManualRoot::PrintPageHeader(CDC* dc, CPrintInfo* info) {
  if (!dc || !info || !document_) return;
  // The header font follows the print scale: a base size of 12 at scale 4 asks for 48. The band it
  // is drawn in is the one Print stored, so Print has to run first.
  CGFont* font = CGGetFont(CGGetBaseFontSize() * CGGetPrintScale(), 0, 0);
  CGDrawTextInRect(dc, headerRect_, CG_ALIGN_LEFT, RGB(0, 0, 0), font,
                   KtPageHeaderTitle(2248, document_->GetFileName(), document_->GetExtension()), 0);
  CString number;
  number.Format(u"%d/%d", static_cast<int>(info->m_nCurPage), static_cast<int>(info->GetMaxPage()));
  CGDrawTextInRect(dc, headerRect_, CG_ALIGN_RIGHT, RGB(0, 0, 0), font, number, 0);
}

void CGKtManualRoot::PrintContents(CDC* dc, CPrintInfo* info) {
  if (!info || info->m_nCurPage == 0) return;
  CGRoot::PrintContents(dc, info);
}

}  // namespace ost

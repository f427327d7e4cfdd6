/*
 * Shows the legend block under a title strip and gives the column its width from that block. Build
 * nests the parts: this group holds the title label and the scroll manager, the manager holds the
 * area and the bar, and the area holds the block. The document's legend mode then drives both
 * layouts, screen and print: off hides the group at width 0, and any other mode measures the block
 * first and fits the rest around it. The title is chosen from the same mode when it is painted, so
 * a mode change needs a new layout as well as a redraw.
 */
#include "integration/screens/SummationLegendCursorGroup.h"

#include <algorithm>

#include "foundation/lang/LangStrings.h"
#include "integration/screens/SummationStyle.h"
#include "ui/framework/Draw.h"
#include "ui/framework/FontSizeType.h"
#include "ui/framework/FrameworkText.h"
#include "ui/framework/ResourceCaches.h"
#include "ui/framework/Root.h"

namespace ost {

namespace {

constexpr COLORREF kPanelGrey = 0x025E5E5E;
constexpr COLORREF kBlack = 0x02000000;
constexpr COLORREF kWhite = 0x02FFFFFF;
constexpr unsigned IDS_LEGEND = 3205;
constexpr unsigned IDS_CURSOR_VALUE = 10227;

// Layout and Draw both take the title height from here, so that the strip ends where the scroll
// manager starts. Any size type other than Normal gets 40.
int TitleHeight() { return CGFontSizeType::IsNormal() ? 20 : 40; }

}  // namespace

CGSummationLegendCursorGroup::CGSummationLegendCursorGroup(CGCore* parent, int id, uint32_t state, int x, int y,
                                                           int width, int height, uint32_t frameStyle, int filled,
                                                           COLORREF backColor)
    : CGSkGroup(parent, id, state, x, y, width, height, frameStyle, filled, backColor) {}

void CGSummationLegendCursorGroup::Build() {
  title_ = new CGLabel(this, 0, CG_STATE_ACTIVE, 0, 0, 0, 20, 0, kPanelGrey, 3, kWhite, CGGetBaseFontSize(), 0,
                       IDS_LEGEND);
  manager_ = new CGSummationLegendCursorScrollMgr(this);
  area_ = new CGTransparentScroll(manager_);
  bar_ = new CGSkVScrollBar(manager_, 0, CG_STATE_ACTIVE, 0, 0, 0, 0, 8);
  bar_->CreateParts(0);
  legend_ = new CGSummationLegendCursor(area_, 0, CG_STATE_ACTIVE, 1, 1, 0, 0, 0, 1, kPanelGrey);
  legend_->Build();
}

// Call this after Build: the block takes the document only if it exists already, and Build does
// not pass doc_ on.
void CGSummationLegendCursorGroup::SetDocument(ISummationScreenDoc* doc) {
  doc_ = doc;
  if (legend_) legend_->SetDocument(doc);
}

unsigned CGSummationLegendCursorGroup::TitleId() const {
  // A missing document also gives the cursor title, but both layouts hide the group in that case.
  return doc_ && doc_->GetLegendMode() == SUMMATION_LEGEND_NAMES ? IDS_LEGEND : IDS_CURSOR_VALUE;
}

void CGSummationLegendCursorGroup::Layout() {
  const int mode = doc_ ? doc_->GetLegendMode() : SUMMATION_LEGEND_OFF;
  if (mode == SUMMATION_LEGEND_OFF || !legend_) {
    SetState(0);
    SetWidth(0);
    return;
  }
  SetState(CG_STATE_ACTIVE);
  const int h = TitleHeight();
  manager_->MoveTo(0, h);
  // The block must lay itself out before its width is read. A block 200 wide makes the group 210
  // wide, and with a group height of 300 and the Normal title of 20 the manager gets 210 x 280.
  legend_->Layout();
  const int64_t width = legend_->GetWidth() + 10;
  SetWidth(width);
  area_->SetContentSize(width, legend_->GetHeight());
  // A group lower than its title would give a negative height, so the manager's height stops at 0.
  manager_->SetSize(width, std::max<int64_t>(0, GetHeight() - h));
  title_->SetSize(width, h);
}

void CGSummationLegendCursorGroup::Draw(CDC* dc) {
  CGRect64 r64;
  GetRectInRoot(&r64);
  const RECT r = ClipToRECT(r64);
  const int h = TitleHeight();
  if (const CBitmap* strip = CGBitmap::GetBitmap(GetSummationTitleStripBitmap())) {
    const RECT source{0, 0, GetSummationTitleStripWidth(), GetSummationTitleStripHeight()};
    const RECT dest{r.left, r.top, r.right, r.top + h};
    CGStretchMaskedBitmap(dc, strip, CGBitmap::GetBitmap(GetSummationTitleStripMask()), source, dest);
  }
  // The text is set at each paint, so the title follows the legend mode without being told of a
  // change.
  title_->SetText(LoadLangString(TitleId()));
  COLORREF light = 0, dark = 0;
  CGGetHighlightShadowColors(GetBackColor(), &light, &dark);
  CGDraw3DFrame(dc, RECT{r.left, r.top + h, r.right, r.bottom}, 1, dark, light);
}

void CGSummationLegendCursorGroup::ScalePrintLayout(int k) {
  const int mode = doc_ ? doc_->GetLegendMode() : SUMMATION_LEGEND_OFF;
  if (mode == SUMMATION_LEGEND_OFF || !legend_) {
    SetState(0);
    SetPrintWidth(0);
    return;
  }
  SetState(CG_STATE_ACTIVE);
  legend_->ScalePrintLayout(k);
  CGRect64 block;
  legend_->GetPrintRect(&block);
  SetPrintWidth(block.Width() + 10);
}

void CGSummationLegendCursorGroup::ScalePrintLayoutAll(int k) {
  ScalePrintLayout(k);
  // The call above has just set the state from the legend mode. With the legend off the children
  // get no print places.
  if (!(GetState() & CG_STATE_VISIBLE)) return;
  CGPrimitive::ScalePrintLayoutAll(k);
  // The children's own passes scale their screen places; on paper the block lies at the
  // group's top left (its layout keeps the top 20k for the title), whole and without bars, and
  // the title label gets no height (the group prints the title itself).
  CGRect64 own;
  GetPrintRect(&own);
  const int64_t width = own.Width();
  const int64_t height = std::max<int64_t>(0, own.Height() - 20);
  area_->SetPrintContentSize(width, height);
  manager_->SetPrintPosSize(0, 0, width, height);
  area_->SetPrintPosSize(0, 0, width, height);
  bar_->SetPrintPosSize(0, 0, 0, 0);
  CGRect64 block;
  legend_->GetPrintRect(&block);
  legend_->SetPrintPosSize(0, 0, block.Width(), block.Height());
  title_->SetPrintPosSize(0, 0, width, 0);
}

void CGSummationLegendCursorGroup::PrintDraw(CDC* dc, CPrintInfo* info) {
  // A print scale below 1 would leave the title and its font without a size. At a scale of 4 the
  // title takes the top 80 units.
  const int k = std::max(CGGetPrintScale(), 1);
  CGRect64 r64;
  GetPrintRectInRoot(&r64);
  const RECT r = ClipToRECT(r64);
  CGDrawTextInRect(dc, RECT{r.left, r.top, r.right, r.top + 20 * k}, 3, kBlack,
                   CGGetFont(k * CGGetBaseFontSize(), 0, 0), LoadLangString(TitleId()), 0);
  CGDrawFrameRect(dc, r, k, 0, kBlack, kBlack);
}

}  // namespace ost

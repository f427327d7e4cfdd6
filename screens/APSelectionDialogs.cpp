#include "screens/APSelectionDialogs.h"

#include <algorithm>
#include <string>

#include "foundation/lang/LangStrings.h"
#include "resources/ResourceIds.h"
#include "screens/DialogParts.h"
#include "ui/framework/FontSizeType.h"
#include "ui/framework/FrameworkText.h"
#include "ui/framework/PageController.h"
#include "ui/framework/RootMaster.h"
#include "ui/framework/UiFonts.h"
#include "ui/skin/Buttons.h"
#include "ui/skin/Containers.h"
#include "ui/skin/Entries.h"
#include "ui/skin/ScrollBars.h"
#include "ui/skin/SkinSheet.h"
#include "ui/skin/SkinSheetColumns.h"
#include "ui/skin/SkinToggleColumns.h"
#include "ui/skin/ToggleButtons.h"
#include "zezadurar/AutoPrintSettings.h"

namespace ost {

namespace {

constexpr COLORREF kBackground = 0x25E5E5E;
constexpr int kFrameId = 1;
constexpr int kBodyIds[3] = {1027, 1053, 1110};
constexpr int kPageIds[3] = {1026, 1052, 1109};
// The header-item offsets of each tab: [first, last].
constexpr int kTabOffsets[3][2] = {{0, 22}, {23, 51}, {52, 57}};
constexpr unsigned kItemTexts[22] = {2202, 2540, 2203, 2204, 2205, 2206, 2207, 2208, 2209, 2210, 2223,
                                     2221, 2224, 2225, 2226, 2227, 2228, 2229, 2230, 2241, 2242, 2244};

int Scale() { return CGFontSizeType::IsNormal() ? 1 : 2; }

// The text of a string, a number and the text of another string, without blanks.
CString Numbered(unsigned id, int n, unsigned suffixId = 0) {
  CString number;
  number.Format(u"%d", n);
  CString text = LoadLangString(id) + number;
  if (suffixId) text += LoadLangString(suffixId);
  return text;
}

void EndOk(CGPrimitive* element, int, void*) { CDialog::EndHostDialog(element, IDOK); }
void EndCancel(CGPrimitive* element, int, void*) { CDialog::EndHostDialog(element, IDCANCEL); }
void HeaderAll(CGPrimitive* element, int, void*) {
  if (auto* root = DialogRootOf<CGAPHeaderItemRoot>(element)) root->SetCurrentTab(1);
}
void HeaderNone(CGPrimitive* element, int, void*) {
  if (auto* root = DialogRootOf<CGAPHeaderItemRoot>(element)) root->SetCurrentTab(0);
}
void GroupAll(CGPrimitive* element, int, void*) {
  if (auto* root = DialogRootOf<CGAPSelectGroupRoot>(element)) root->SetAll(1);
}
void GroupNone(CGPrimitive* element, int, void*) {
  if (auto* root = DialogRootOf<CGAPSelectGroupRoot>(element)) root->SetAll(0);
}

}  // namespace

// ---- Placement

CGAPPlacedRoot::CGAPPlacedRoot(CGCore* parent)
    : CGSkRoot(parent, 0, CG_STATE_ACTIVE, nullptr, 1), fontSize_(CGGetBaseFontSize()) {}

void CGAPPlacedRoot::Layout() {
  const int s = Scale();
  for (const auto& [element, r] : placed_) element->SetPosSize(r.left * s, r.top * s, r.right * s, r.bottom * s);
  CGSkRoot::Layout();
}

int CGAPPlacedRoot::SetFontSize(int size) {
  fontSize_ = size;
  return CGSkRoot::SetFontSize(size);
}

// ---- "Select Header Item"

void CGAPHeaderItemRoot::Build() {
  const int s = Scale();
  const int font = CGGetBaseFontSize();
  const auto at = [&](auto* e, int x, int y, int w, int h) { return Placed(e, x, y, w, h); };
  auto* frame =
      at(CGNew<CGSkGroup>(this, kFrameId, CG_STATE_ACTIVE, 0, 0, 590 * s, 360 * s, 0, 1, kBackground), 0, 0, 590, 360);
  if (!CGCheckAlloc(frame, u" (select header item)")) return;
  auto* pages = at(CGNew<CGSkPageController>(frame, 0, CG_STATE_ACTIVE, 5 * s, 5 * s, 580 * s, 320 * s, 120 * s, 0,
                                             CG_INHERIT_COLOR, 0),
                   5, 5, 580, 320);
  pages_ = pages;
  const unsigned pageTexts[3] = {IDS_HEADER_BASIC_INFO, IDS_HEADER_BATCH_INFO, IDS_HEADER_SIGNATURE_INFO};
  CGPrimitive* bodies[3]{};
  for (int p = 0; pages && p < 3; ++p) {
    auto* page = CGNew<CGSkTabPage>(pages, kPageIds[p], CG_STATE_ACTIVE, 120 * s, font, LoadLangString(pageTexts[p]));
    if (page)
      bodies[p] =
          at(CGNew<CGSkGroup>(page, kBodyIds[p], CG_STATE_ACTIVE, 10 * s, 10 * s, 560 * s, 250 * s, 0, 1, kBackground),
             10, 10, 560, 250);
  }
  const auto toggle = [&](CGPrimitive* body, int offset, const CString& text, int x, int y) {
    if (!body) return;
    toggles_[offset] =
        at(CGNew<CGSkTogIconButton>(body, kAPHeaderItemFirstToggleId + offset, CG_STATE_ACTIVE, x * s, y * s, 180 * s,
                                    20 * s, 0, CG_BLACK, font, text.c_str(), 4, 13, 13, 0, 0),
           x, y, 180, 20);
  };
  for (int k = 0; k < 22; ++k)
    toggle(bodies[0], k, LoadLangString(kItemTexts[k]), 10 + 190 * (k % 3), 25 + 25 * (k / 3));
  toggle(bodies[0], 22, LoadLangString(IDS_HEADER_COMMENT) + CString(u":"), 10, 225);
  if (bodies[0])
    comment_ =
        at(CGNew<CGSkText>(bodies[0], kAPHeaderCommentId, CG_STATE_ACTIVE, 200 * s, 225 * s, 360 * s, 20 * s,
                           CGTextEditStyle{1, CG_BLACK, CG_WHITE, CG_ALIGN_LEFT, font}, u"", kAPHeaderCommentChars),
           200, 225, 360, 20);
  toggle(bodies[1], 23, LoadLangString(IDS_HDR_BATCH_NO), 10, 25);
  toggle(bodies[1], 24, LoadLangString(IDS_HDR_LOT_NO), 200, 25);
  const int xs[3] = {10, 200, 390};
  for (int i = 0; i < 3; ++i) toggle(bodies[1], 25 + i, Numbered(IDS_STR_COMMENT, i + 1), xs[i], 50);
  for (int t = 0; t < 24; ++t)
    toggle(bodies[1], 28 + t, Numbered(IDS_HEADER_TITLE, t + 1), xs[t % 3], 75 + 25 * (t / 3));
  for (int i = 0; i < 3; ++i) toggle(bodies[2], 52 + i, Numbered(IDS_HDR_SIGNATURE, i + 1), xs[i], 25);
  for (int i = 0; i < 3; ++i) toggle(bodies[2], 55 + i, Numbered(IDS_HDR_SIGNATURE, i + 1, IDS_STR_COMMENT), xs[i], 50);
  auto* row = at(CGNew<CGSkGroup>(frame, 1117, CG_STATE_ACTIVE, 0, 330 * s, 590 * s, 30 * s, 0, 1, kBackground), 0, 330,
                 590, 30);
  const struct {
    int id;
    unsigned text;
    int x;
    CGEventCallback handler;
  } buttons[] = {{kAPHeaderOkId, IDS_STR_GS_OK, 105, &EndOk},
                 {kAPHeaderCancelId, IDS_STR_GS_CANCEL, 205, &EndCancel},
                 {kAPHeaderAllId, IDS_SELECT_ALL_GROUPS, 305, &HeaderAll},
                 {kAPHeaderNoneId, IDS_CLEAR_ALL_GROUPS, 405, &HeaderNone}};
  for (const auto& b : buttons) {
    if (!row) break;
    auto* button = at(CGNew<CGSkPushButton>(row, b.id, CG_STATE_ACTIVE, b.x * s, 5 * s, 80 * s, 20 * s, font, b.text),
                      b.x, 5, 80, 20);
    if (button) button->AddEventHandler(CG_EVENT_CLICKED, b.handler);
  }
  ApplyUiFontToTree(this);
}

CGPrimitive* CGAPHeaderItemRoot::GetToggle(int offset) const {
  return offset >= 0 && offset < kHeaderItemFlagCount ? toggles_[offset] : nullptr;
}

void CGAPHeaderItemRoot::SetHeaderItems(const SAPHeaderItemSelect& block) {
  for (int i = 0; i < kHeaderItemFlagCount; ++i)
    if (toggles_[i]) toggles_[i]->SetValue(block.Items[i] != 0 ? 1 : 0);
  if (comment_) {
    size_t n = 0;
    while (n < std::size(block.CommentText) && block.CommentText[n] != 0) ++n;
    comment_->SetEditText(CString(std::u16string(block.CommentText, n)));
  }
}

void CGAPHeaderItemRoot::GetHeaderItems(SAPHeaderItemSelect& block) const {
  for (int i = 0; i < kHeaderItemFlagCount; ++i) {
    int value = 0;
    if (toggles_[i]) toggles_[i]->GetValue(&value);
    block.Items[i] = value != 0 ? 1 : 0;
  }
  CString text;
  if (comment_) comment_->GetEditText(&text);
  const size_t n = std::min<size_t>(static_cast<size_t>(text.GetLength()), kAPHeaderCommentChars);
  std::copy(text.c_str(), text.c_str() + n, block.CommentText);
  block.CommentText[n] = 0;
}

void CGAPHeaderItemRoot::SetCurrentTab(int on) {
  int tab = 0;
  if (pages_) pages_->GetValue(&tab);
  if (tab < 0 || tab > 2) return;
  for (int i = kTabOffsets[tab][0]; i <= kTabOffsets[tab][1]; ++i)
    if (toggles_[i]) toggles_[i]->SetValue(on);
  Redraw();
}

CAPHeaderItemDialog::CAPHeaderItemDialog(HWND parent)
    : CDialog(DLG_AP_HEADER_ITEM, parent), root_(new CGAPHeaderItemRoot(CGRootMaster::GetInstance())) {
  root_->Build();
  ApplyBaseFontSize(root_);
}

CAPHeaderItemDialog::~CAPHeaderItemDialog() { delete root_; }

bool CAPHeaderItemDialog::OnInitDialog() {
  AttachRoot(root_);
  const SIZE size = CGFontSizeType::IsNormal() ? SIZE{610, 414} : SIZE{1200, 774};
  SetClientSize(size.cx, size.cy);
  root_->SetPosSize(0, 0, size.cx, size.cy);
  root_->Layout();
  CenterWindow();
  SetCaption(IDS_SELECT_HEADER_ITEM);
  ApplyUiFont();
  return true;
}

// ---- "Select Group"

void CGAPSelectGroupRoot::Build() {
  const int s = Scale();
  const int font = CGGetBaseFontSize();
  auto* sheet = CGNew<CGSkSheet>(this, 1025, CG_STATE_ACTIVE, 5 * s, 5 * s, 500 * s, s == 1 ? 194 : 386, 1, 20 * s,
                                 kAPGroupCount / 5, 16 * s);
  if (!CGCheckAlloc(sheet, u" (select group)")) return;
  sheet_ = sheet;
  sheet->SetRowHeight(16 * s);
  auto* screen = CGNew<CGSkSheetScreen>(sheet, 0, CG_STATE_ACTIVE);
  if (auto* bar = CGNew<CGSkVScrollBar>(sheet, 0, 0, 0, 0, 0, 0, 20 * s)) bar->CreateParts(1);
  for (int k = 0; screen && k < 5; ++k) {
    toggles_[k] = CGNew<CGSkSTogIconButtons>(screen, 1026 + k, CG_STATE_ACTIVE, 1, 20 * s, 1, font, u"", 0, 0, 0, 0, 0);
    auto* labels = CGNew<CGSkSLabels>(screen, 1037 + k, CG_STATE_ACTIVE, 1, 80 * s, 1, font, u"");
    for (int row = 0; row < kAPGroupCount / 5; ++row) {
      if (toggles_[k]) toggles_[k]->SetRowInt(row, 1);
      CString text;
      text.Format(u"Group %02d", k + 5 * row + 1);
      if (labels) labels->SetRowText(row, text);
    }
  }
  auto* row = Placed(CGNew<CGSkGroup>(this, 1048, CG_STATE_ACTIVE, 5 * s, 210 * s, 500 * s, 30 * s, 0, 1, kBackground),
                     5, 210, 500, 30);
  const struct {
    int id;
    unsigned text;
    int x;
    CGEventCallback handler;
  } buttons[] = {{kAPGroupOkId, IDS_STR_GS_OK, 45, &EndOk},
                 {kAPGroupCancelId, IDS_STR_GS_CANCEL, 155, &EndCancel},
                 {kAPGroupAllId, IDS_SELECT_ALL_GROUPS, 265, &GroupAll},
                 {kAPGroupNoneId, IDS_CLEAR_ALL_GROUPS, 375, &GroupNone}};
  for (const auto& b : buttons) {
    if (!row) break;
    auto* button =
        Placed(CGNew<CGSkPushButton>(row, b.id, CG_STATE_ACTIVE, b.x * s, 5 * s, 80 * s, 20 * s, font, b.text), b.x, 5,
               80, 20);
    if (button) button->AddEventHandler(CG_EVENT_CLICKED, b.handler);
  }
  ApplyUiFontToTree(this);
}

void CGAPSelectGroupRoot::Layout() {
  CGAPPlacedRoot::Layout();
  // The sheet's height is 386 at Large, not twice 194.
  if (auto* sheet = CGCast<CGSkSheet>(sheet_)) {
    const bool normal = CGFontSizeType::IsNormal();
    sheet->SetPosSize(normal ? 5 : 10, normal ? 5 : 10, normal ? 500 : 1000, normal ? 194 : 386);
    sheet->Layout();
  }
}

CGSheetArray* CGAPSelectGroupRoot::GetToggleColumn(int column) const {
  return column >= 0 && column < 5 ? toggles_[column] : nullptr;
}

void CGAPSelectGroupRoot::SetGroups(const uint8_t* groups) {
  if (!groups) return;
  for (int i = 0; i < kAPGroupCount; ++i)
    if (toggles_[i % 5]) toggles_[i % 5]->SetRowInt(i / 5, groups[i] != 0 ? 1 : 0);
}

void CGAPSelectGroupRoot::GetGroups(uint8_t* groups) const {
  if (!groups) return;
  for (int i = 0; i < kAPGroupCount; ++i) {
    int value = 0;
    if (toggles_[i % 5]) toggles_[i % 5]->GetRowInt(i / 5, &value);
    groups[i] = value != 0 ? 1 : 0;
  }
}

void CGAPSelectGroupRoot::SetAll(int on) {
  for (CGSheetArray* column : toggles_)
    for (int row = 0; column && row < kAPGroupCount / 5; ++row) column->SetRowInt(row, on);
  Redraw();
}

CAPSelectGroupDialog::CAPSelectGroupDialog(HWND parent)
    : CDialog(DLG_AP_SELECT_GROUP, parent), root_(new CGAPSelectGroupRoot(CGRootMaster::GetInstance())) {
  root_->Build();
  ApplyBaseFontSize(root_);
}

CAPSelectGroupDialog::~CAPSelectGroupDialog() { delete root_; }

bool CAPSelectGroupDialog::OnInitDialog() {
  AttachRoot(root_);
  const SIZE size = CGFontSizeType::IsNormal() ? SIZE{530, 284} : SIZE{1060, 524};
  SetClientSize(size.cx, size.cy);
  root_->SetPosSize(0, 0, size.cx, size.cy);
  root_->Layout();
  CenterWindow();
  SetCaption(IDS_SELECT_GROUP);
  ApplyUiFont();
  return true;
}

}  // namespace ost

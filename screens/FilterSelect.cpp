/*
 * Fills a list with one check box per entry of the chosen filter kind's value set, narrows it by a
 * search text and writes the ticks back to the log filter. SetKind has to come first: it picks the
 * set that Values looks up, builds the boxes and counts the ticked ones. OnBoxChanged then keeps
 * that count and the OK button in step. ShowMatching changes box states only, and Layout reads
 * those states to place the boxes that are left, while Apply goes through all boxes, shown or not.
 */
#include "screens/FilterSelect.h"

#include <algorithm>

#include "platform/CaseMapping.h"
#include "platform/gdi/DC.h"
#include "ui/framework/Draw.h"
#include "ui/framework/FontSizeType.h"
#include "ui/framework/FrameworkText.h"
#include "ui/framework/ResourceCaches.h"
#include "ui/framework/Root.h"

namespace ost {

namespace {

CGUiLogFontSource g_uiFont = nullptr;

}  // namespace

void CGSetUiLogFontSource(CGUiLogFontSource source) { g_uiFont = source; }

LOGFONTW GetUiLogFont() {
  if (g_uiFont) return g_uiFont();
  return CGMakeFontRecord(nullptr, CGGetBaseFontSize(), 0, 0);
}

void CGSetOkEnabled(CGPrimitive* root, bool enabled) {
  if (!root) return;
  auto* ok = CGCast<CGPrimitive>(root->FindById(CG_FILTER_OK_ID));
  if (!ok) return;
  ok->SetState(enabled ? CG_STATE_ACTIVE : CG_STATE_VISIBLE);
  root->Redraw();
}

void CGFilterScrollMgr::Draw(CDC* dc) {
  RECT r;
  GetRectInRoot(&r);
  CGFillRect3D(dc, r, 1, GetBackColor(), GetBackColor(), GetBackColor());
}

void CGSkFilterSelect::Draw(CDC* dc) {
  RECT r;
  GetRectInRoot(&r);
  CGFillRect3D(dc, r, 0, GetBackColor(), 0, 0);
}

CLogFilter::ValueSet* CGSkFilterSelect::Values() const {
  if (!logs_) return nullptr;
  CLogFilter& filter = logs_->GetFilter();
  switch (kind_) {
    case CG_FILTER_KIND_USER: return &filter.GetUserValues();
    case CG_FILTER_KIND_FACTOR: return &filter.GetFactorValues();
    case CG_FILTER_KIND_OPERATION: return &filter.GetOperationValues();
    default: return nullptr;
  }
}

std::vector<CGSkTogIconButton*> CGSkFilterSelect::Boxes() const {
  std::vector<CGSkTogIconButton*> boxes;
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling())
    if (auto* box = CGCast<CGSkTogIconButton>(c)) boxes.push_back(box);
  return boxes;
}

void CGSkFilterSelect::SetKind(int kind) {
  kind_ = kind;
  DeleteChildren();
  ticked_ = 0;
  CLogFilter::ValueSet* values = Values();
  if (!values) return;
  const LOGFONTW font = GetUiLogFont();
  for (const auto& [text, shown] : *values) {
    auto* box = static_cast<CGSkTogIconButton*>(CGTakeFromStock(&CGSkTogIconButton::kClassDesc, this));
    if (box) {
      // A box from the stock may still carry children, handlers, an id and a text from its earlier
      // use. Each is reset, since an old handler would otherwise run beside the one added below.
      box->DeleteChildren();
      box->FreeEventHandlers();
      box->SetId(0);
      box->SetLogFont(font);
      box->SetState(CG_STATE_ACTIVE);
      box->SetValue(shown ? 1 : 0);
      box->SetText(CString(text));
    } else {
      box = CGNew<CGSkTogIconButton>(this, 0, CG_STATE_ACTIVE, 0, 0, 0, 0, shown ? 1 : 0, 0, CGGetBaseFontSize(),
                                     text.c_str(), CG_IMAGE_STRIP | 4, 0, 0, 0, 0);
      if (!CGCheckAlloc(box, u" (filter list)")) return;
    }
    box->AddEventHandler(CG_EVENT_VALUE_CHANGED, &CGSkFilterSelect::OnBoxChanged);
    // Counted once the box exists, so a failed allocation leaves ticked_ equal to the ticked boxes
    // really in the list.
    if (shown) ++ticked_;
  }
}

void CGSkFilterSelect::OnBoxChanged(CGPrimitive* box, int, void*) {
  auto* list = CGCast<CGSkFilterSelect>(box->GetParent());
  if (!list) return;
  int on = 0;
  box->GetValue(&on);
  // The count moves by one per event instead of being taken anew, so it relies on one event for
  // each real change of a box.
  list->ticked_ += on ? 1 : -1;
  CGSetOkEnabled(CGGetRoot(list), list->AnyTicked());
}

void CGSkFilterSelect::ShowMatching(const CString& text) {
  const CString wanted = ToUpperInThreadLocale(text.str());
  for (CGSkTogIconButton* box : Boxes()) {
    CString caption;
    box->GetText(&caption);
    const bool match =
        wanted.IsEmpty() || ToUpperInThreadLocale(caption.str()).str().find(wanted.str()) != std::u16string::npos;
    box->SetState(match ? CG_STATE_ACTIVE : 0);
  }
}

void CGSkFilterSelect::Apply() {
  CLogFilter::ValueSet* values = Values();
  if (!values) return;
  bool added = false;
  std::vector<CString> hidden;
  // Each box to the entry of its caption: a set changed since the list was built never pairs a
  // box with another value, and a box without an entry changes nothing.
  for (CGSkTogIconButton* box : Boxes()) {
    CString caption;
    box->GetText(&caption);
    auto entry = values->find(caption.str());
    if (entry == values->end()) continue;
    int on = 0;
    box->GetValue(&on);
    const bool shown = on != 0;
    // Unchanged boxes are skipped, so `added` and `hidden` describe real changes alone.
    if (shown == entry->second) continue;
    entry->second = shown;
    if (shown) {
      added = true;
    } else {
      hidden.push_back(caption);
    }
  }
  // Looks at the whole value set, not at the boxes, so a hidden value without a box also keeps the
  // kind's filter on.
  const bool anyHidden = std::any_of(values->begin(), values->end(), [](const auto& e) { return !e.second; });
  logs_->GetFilter().SetKindEnabled(kind_, anyHidden);
  logs_->ApplyFilter(kind_, added, hidden);
}

void CGSkFilterSelect::Layout() {
  const bool large = CGFontSizeType::IsLarge();
  const int height = large ? 40 : 20;
  const int pitch = large ? 50 : 25;
  int64_t widest = 0;
  std::vector<CGSkTogIconButton*> visible;
  for (CGSkTogIconButton* box : Boxes()) {
    if (box->GetState() != CG_STATE_ACTIVE) continue;
    visible.push_back(box);
  }
  // The preferred widths are measured at the boxes' own height, before they are placed.
  for (CGSkTogIconButton* box : visible) {
    box->SetSize(box->GetWidth(), height);
    widest = std::max(widest, box->GetPreferredWidth());
  }
  // In a list 200 wide with a widest preferred width of 120, `widest` becomes 174 and each box 169
  // wide. In the normal font mode three boxes stand at y 5, 30 and 55, and the content is 75 high.
  if (widest < GetWidth() - 26) widest = GetWidth() - 26;
  int64_t y = 5;
  for (CGSkTogIconButton* box : visible) {
    box->SetPosSize(5, y, widest - 5, height);
    y += pitch;
  }
  SetContentSize(widest, static_cast<int64_t>(pitch) * static_cast<int64_t>(visible.size()));
  CGScroll::Layout();
}

}  // namespace ost

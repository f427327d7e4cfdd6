/*
 * Keeps pointers to two drop-down lists and a caption made as child nodes, and fills, selects and
 * reads them for the owner. BuildParts or BuildRow has to run first, because until then the
 * pointers are null and the setters do nothing. A list is enabled with CG_STATE_ACTIVE and greyed
 * with CG_STATE_VISIBLE.
 */
#include "graph/engine/DualDispGroup.h"

#include "ui/framework/FontSizeType.h"
#include "ui/framework/FrameworkText.h"
#include "ui/skin/Entries.h"
#include "ui/skin/Labels.h"

namespace ost {

namespace {

CGEventCallback gFirstHandler = nullptr;
CGEventCallback gLastHandler = nullptr;

constexpr const char16_t* kContext = u" (group selector)";

// A missing list and a list with nothing chosen give the same answer, so a caller cannot tell them
// apart.
int ValueOf(const CGSkComboBoxEx* list, int none) {
  if (!list) return none;
  int value = 0;
  return list->GetValue(&value) == CG_VALUE_NONE ? none : value;
}

}  // namespace

void CGDualDispGroup::SetFirstListHandler(CGEventCallback handler) { gFirstHandler = handler; }
void CGDualDispGroup::SetLastListHandler(CGEventCallback handler) { gLastHandler = handler; }

CGDualDispGroup::CGDualDispGroup(CGCore* parent, int id, uint32_t state, int x, int y, int width, int height)
    : CGPrimitive(parent, id, state, x, y, width, height) {}

// When memory runs out the null is stored as the list pointer, and the group goes on without that
// list because its users test the pointer.
CGSkComboBoxEx* CGDualDispGroup::MakeList(int id, uint32_t state, int x, int y, int width, CGEventCallback handler) {
  auto* list = CGNew<CGSkComboBoxEx>(this, id, state, x, y, width, 20, 100, CG_WHITE, CG_DARK_GREY, 1,
                                     CGGetBaseFontSize(), 0, nullptr, 0);
  if (!CGCheckAlloc(list, kContext)) return nullptr;
  if (handler) list->AddEventHandler(CG_EVENT_VALUE_CHANGED, handler);
  return list;
}

void CGDualDispGroup::BuildParts(int width) {
  first_ = MakeList(kNgFirstListId, CG_STATE_ACTIVE, 0, 0, width, gFirstHandler);
  last_ = MakeList(kNgLastListId, CG_STATE_VISIBLE, 0, 20, width, gLastHandler);
}

// Both lists get id 0 here. Layout finds lists by their ids, so it leaves this row at the
// positions given below.
void CGDualDispGroup::BuildRow() {
  caption_ = CGNew<CGSkLabel>(this, 0, CG_STATE_ACTIVE, 0, 0, 80, 20, 0, 0u, 0, CG_BLACK, CGGetBaseFontSize(), 0, u"");
  CGCheckAlloc(caption_, kContext);
  first_ = MakeList(0, CG_STATE_ACTIVE, 90, 0, 200, gFirstHandler);
  last_ = MakeList(0, CG_STATE_VISIBLE, 300, 0, 100, nullptr);
}

int CGDualDispGroup::GetFirstValue() const { return ValueOf(first_, 0); }
int CGDualDispGroup::GetLastValue() const { return ValueOf(last_, -1); }

void CGDualDispGroup::SetFirstState(int count, const CString* texts) {
  if (!first_) return;
  first_->SetItems(count > 0 && texts ? count : 0, texts, nullptr);
  first_->SetState(count >= 1 ? CG_STATE_ACTIVE : CG_STATE_VISIBLE);
}

void CGDualDispGroup::SelectFirstValue(int value) {
  if (first_) first_->SetValue(value);
}

void CGDualDispGroup::SetPartState(int count, const CString* texts, const int* values) {
  if (!last_) return;
  if (count > 0 && texts) {
    last_->SetItems(count, texts, values);
    last_->SetState(CG_STATE_ACTIVE);
    return;
  }
  last_->SetState(CG_STATE_VISIBLE);
  last_->SetItems(0, nullptr, nullptr);
}

// A negative value disables the list, which fits GetLastValue: its -1 for nothing chosen can be
// passed back in here.
void CGDualDispGroup::SetLastState(int value) {
  if (!last_) return;
  last_->SetValue(value);
  last_->SetState(value < 0 ? CG_STATE_VISIBLE : CG_STATE_ACTIVE);
}

void CGDualDispGroup::Layout() {
  // The row height is also the top of the second list. In Large mode the lists take 0 to 40 and 40
  // to 80, in Normal mode 0 to 20 and 20 to 40.
  const int64_t h = CGFontSizeType::IsNormal() ? 20 : 40;
  for (CGCore* c = GetFirstChild(); c; c = c->GetNextSibling()) {
    auto* e = CGCast<CGPrimitive>(c);
    if (!e) continue;
    if (e->GetId() == kNgFirstListId) e->SetPosSize(0, 0, GetWidth(), h);
    if (e->GetId() == kNgLastListId) e->SetPosSize(0, h, GetWidth(), h);
  }
}

void CGDualDispGroup::SetText(const CString& text) {
  if (caption_) caption_->SetText(text);
}

}  // namespace ost

#include "ui/skin/LangRoot.h"

#include "foundation/lang/LangStrings.h"

namespace ost {

void CGTextTable::Set(int32_t elementId, int32_t stringId, int32_t kind) {
  auto [it, added] = entries_.insert_or_assign(elementId, SGTextEntry{stringId, kind});
  if (added) order_.push_back(elementId);
}

const SGTextEntry* CGTextTable::Find(int32_t elementId) const {
  auto it = entries_.find(elementId);
  return it == entries_.end() ? nullptr : &it->second;
}

void CGTextTable::Clear() {
  entries_.clear();
  order_.clear();
}

CGMLLangRoot::CGMLLangRoot(CGCore* parent, int id, const RECT& placement, HWND view, uint32_t flags)
    : CGSkRoot(parent, id, flags, view, 1) {
  SetPosSize(placement.left, placement.top, placement.right - placement.left, placement.bottom - placement.top);
}

CGMLLangRoot::CGMLLangRoot(CGCore* parent, int id, const SIZE& size, HWND dialog, uint32_t flags)
    : CGSkRoot(parent, id, flags, dialog, 1) {
  SetPosSize(0, 0, size.cx, size.cy);
}

CGMLLangRoot::~CGMLLangRoot() { texts_.Clear(); }

void CGMLLangRoot::ApplyTextTable(CGCore* root, CGTextTable table) {
  if (!root) return;
  table.ForEach([root](int32_t elementId, const SGTextEntry& entry) {
    auto* element = CGCast<CGPrimitive>(root->FindById(elementId));
    if (!element) return;
    CString text;
    switch (entry.kind) {
      case CG_TEXT_KIND_TEXT:
        if (LoadLangString(unsigned(entry.stringId), &text)) element->SetText(text);
        break;
      case CG_TEXT_KIND_REFRESH: element->RefreshTexts(nullptr); break;
      case CG_TEXT_KIND_TOOLTIP:
        if (LoadLangString(unsigned(entry.stringId), &text)) element->SetHintText(CString(u"\n") + text);
        break;
      case CG_TEXT_KIND_HINT:
        if (LoadLangString(unsigned(entry.stringId), &text)) element->SetHintText(text);
        break;
      default: break;
    }
  });
}

}  // namespace ost

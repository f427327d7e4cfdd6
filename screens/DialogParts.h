// Small parts the dialog screens share: an element's place in the Normal and Large font-size
// modes and placing a table of them, the root above an element, and the text of a masked entry
// read and wiped.
#pragma once

#include <cstddef>
#include <string>

#include "platform/CString.h"
#include "screens/SigninTexts.h"
#include "ui/framework/Core.h"
#include "ui/framework/Primitive.h"
#include "ui/skin/Entries.h"

namespace ost {

// An element's rectangle in the Normal and in the Large font-size mode.
struct SDialogPlace {
  int id;
  int x, y, w, h;
  int lx, ly, lw, lh;  // Large
};

// Places each element of the table found in `scope` (the scope itself when it has the id).
inline void PlaceDialogElements(CGCore* scope, const SDialogPlace* places, size_t count, bool normal) {
  for (size_t i = 0; i < count; ++i) {
    const SDialogPlace& p = places[i];
    auto* e = CGCast<CGPrimitive>(scope->GetId() == p.id ? scope : scope->FindById(p.id));
    if (!e) continue;
    if (normal)
      e->SetPosSize(p.x, p.y, p.w, p.h);
    else
      e->SetPosSize(p.lx, p.ly, p.lw, p.lh);
  }
}

// The nearest ancestor of an element (the element itself included) of class R.
template <class R>
R* DialogRootOf(CGPrimitive* element) {
  for (CGCore* node = element; node; node = node->GetParent())
    if (auto* root = CGCast<R>(node)) return root;
  return nullptr;
}

// The entry's text overwritten in its own storage, then emptied.
inline void WipeEntry(CGSkText* entry) {
  if (!entry) return;
  CString text;
  entry->GetEditText(&text);
  const int n = text.GetLength();
  WipeText(text);
  if (n > 0) entry->SetEditText(CString(std::u16string(static_cast<size_t>(n), u' ')));
  entry->SetEditText(CString());
}

inline CString EntryText(const CGSkText* entry) {
  CString text;
  if (entry) entry->GetEditText(&text);
  return text;
}

}  // namespace ost

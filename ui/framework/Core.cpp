#include "ui/framework/Core.h"

#include <algorithm>

#include "foundation/lang/LangStrings.h"
#include "platform/Locale.h"
#include "resources/ResourceIds.h"
#include "ui/framework/Primitive.h"
#include "ui/framework/RootMaster.h"

namespace ost {

CGCore::CGCore(CGCore* parent, int id) : id_(id), next_(this), prev_(this) { AppendTo(parent); }

CGCore::~CGCore() {
  while (firstChild_) delete firstChild_;
  Unlink();
}

void CGCore::InitLinks() {
  parent_ = nullptr;
  next_ = prev_ = this;
}

void CGCore::Unlink() {
  if (next_ != this) {
    prev_->next_ = next_;
    next_->prev_ = prev_;
  }
  if (parent_) {
    if (parent_->firstChild_ == this) parent_->firstChild_ = (next_ != this) ? next_ : nullptr;
    --parent_->childCount_;
    parent_->ChildRemoved(this);
  }
  next_ = prev_ = this;
  parent_ = nullptr;
}

void CGCore::Detach() { Unlink(); }

void CGCore::ChildrenChanged() const {
  childIndexValid_ = false;
  if (childIndex_) childIndex_->clear();
}

void CGCore::ChildRemoved(CGCore* child) const {
  // An index read since the last change loses the child in place: a scan and a move of the
  // array, far less than a new walk of the ring. One that was not read is made anew by the
  // next read, so that changes in a row without reads cost nothing each.
  if (!childIndexValid_ || !childIndexRead_) {
    ChildrenChanged();
    return;
  }
  childIndexRead_ = false;
  const auto at = std::find(childIndex_->begin(), childIndex_->end(), child);
  if (at == childIndex_->end()) {
    ChildrenChanged();
    return;
  }
  childIndex_->erase(at);
}

void CGCore::ChildAppended(CGCore* child) const {
  if (!childIndexValid_) return;
  try {
    childIndex_->push_back(child);
  } catch (const std::bad_alloc&) {
    ChildrenChanged();
  }
}

void CGCore::LinkUnder(CGCore* parent, CGCore* before, bool makeFirst) {
  parent_ = parent;
  if (!parent) return;
  if (!parent->firstChild_) {
    parent->firstChild_ = this;
    next_ = prev_ = this;
  } else {
    if (!before) before = parent->firstChild_;
    next_ = before;
    prev_ = before->prev_;
    prev_->next_ = this;
    before->prev_ = this;
    if (makeFirst) parent->firstChild_ = this;
  }
  ++parent->childCount_;
  const bool appendedLast = parent->firstChild_->prev_ == this && parent->firstChild_ != this;
  if (appendedLast || parent->childCount_ == 1) {
    parent->ChildAppended(this);
  } else {
    parent->ChildrenChanged();
  }
}

void CGCore::LinkAfter(CGCore* sibling) {
  CGCore* parent = sibling->parent_;
  if (parent && sibling->next_ == parent->firstChild_) {
    LinkUnder(parent, nullptr, false);  // after the last child: appended
    return;
  }
  parent_ = parent;
  prev_ = sibling;
  next_ = sibling->next_;
  sibling->next_->prev_ = this;
  sibling->next_ = this;
  if (parent) {
    ++parent->childCount_;
    parent->ChildrenChanged();
  }
}

void CGCore::AppendTo(CGCore* parent) {
  if (parent && IsDescendant(parent)) return;  // never under itself or its own subtree
  if (IsLinked()) Detach();
  LinkUnder(parent, nullptr, false);
}

void CGCore::PrependTo(CGCore* parent) {
  if (parent && IsDescendant(parent)) return;
  if (IsLinked()) Detach();
  LinkUnder(parent, nullptr, true);
}

void CGCore::InsertAfter(CGCore* sibling) {
  if (sibling && IsDescendant(sibling)) return;
  if (IsLinked()) Detach();
  if (sibling) LinkAfter(sibling);
}

void CGCore::InsertBefore(CGCore* sibling) {
  if (sibling && IsDescendant(sibling)) return;
  if (IsLinked()) Detach();
  if (!sibling) return;
  CGCore* parent = sibling->parent_;
  if (parent) {
    LinkUnder(parent, sibling, parent->firstChild_ == sibling);
    return;
  }
  // A sibling without a parent: join its ring right before it.
  next_ = sibling;
  prev_ = sibling->prev_;
  prev_->next_ = this;
  sibling->prev_ = this;
}

void CGCore::Dispose() {
  if (CGRootMaster* master = CGRootMaster::GetInstance()) {
    master->Recycle(this);
  } else {
    delete this;
  }
}

void CGCore::SetParent(CGCore* parent) {
  Detach();
  AppendTo(parent ? parent : CGRootMaster::GetInstance());
}

void CGCore::DeleteChildren() {
  while (firstChild_) firstChild_->Dispose();
}

CGCore* CGCore::GetNextSibling() const {
  if (!parent_ || next_ == parent_->firstChild_) return nullptr;
  return next_;
}

CGCore* CGCore::GetPrevSibling() const {
  if (!parent_ || this == parent_->firstChild_) return nullptr;
  return prev_;
}

CGCore* CGCore::GetChild(int index) const {
  if (index < 0) return firstChild_;
  if (index >= childCount_) return nullptr;
  if (!childIndexValid_) {
    try {
      if (!childIndex_) childIndex_ = std::make_unique<std::vector<CGCore*>>();
      childIndex_->clear();
      childIndex_->reserve(static_cast<size_t>(childCount_));
      for (CGCore* c = firstChild_; c; c = c->GetNextSibling()) childIndex_->push_back(c);
      childIndexValid_ = true;
    } catch (const std::bad_alloc&) {
      // Without memory for the index, walk the ring.
      CGCore* c = firstChild_;
      while (index-- > 0) c = c->next_;
      return c;
    }
  }
  childIndexRead_ = true;
  return (*childIndex_)[static_cast<size_t>(index)];
}

int CGCore::GetIndex() const {
  if (!parent_) return -1;
  int i = 0;
  for (const CGCore* c = parent_->firstChild_; c != this; c = c->next_) ++i;
  return i;
}

int CGCore::GetIndexOfKind(const CGClassDesc* kind) const {
  if (!parent_) return -1;
  int n = 0;
  for (const CGCore* c = parent_->firstChild_;; c = c->next_) {
    if (CGIsKindOf(c, kind)) ++n;
    if (c == this) break;
  }
  return n - 1;
}

int CGCore::GetIndexOfKindWithState(const CGClassDesc* kind, uint32_t bits) const {
  if (!parent_) return -1;
  int n = 0;
  for (const CGCore* c = parent_->firstChild_;; c = c->next_) {
    if (CGIsKindOf(c, kind) && CGHasState(CGCast<CGPrimitive>(c), bits)) ++n;
    if (c == this) break;
  }
  return n - 1;
}

CGCore* CGCore::FindChildById(int id) const {
  for (CGCore* c = firstChild_; c; c = c->GetNextSibling()) {
    if (c->id_ == id) return c;
  }
  return nullptr;
}

CGCore* CGCore::FindById(int id) {
  if (id_ == id) return this;
  for (CGCore* c = firstChild_; c; c = c->GetNextSibling()) {
    if (CGCore* hit = c->FindById(id)) return hit;
  }
  return nullptr;
}

CGCore* CGCore::FindChildByClass(const CGClassDesc* kind) const { return FindChildByClass(kind, 0); }

CGCore* CGCore::FindChildByClass(const CGClassDesc* kind, int n) const {
  if (n < 0) return nullptr;
  for (CGCore* c = firstChild_; c; c = c->GetNextSibling()) {
    if (CGIsKindOf(c, kind) && n-- == 0) return c;
  }
  return nullptr;
}

CGCore* CGCore::FindChildByExactClass(const CGClassDesc* kind) const {
  for (CGCore* c = firstChild_; c; c = c->GetNextSibling()) {
    if (c->GetClassDesc() == kind) return c;
  }
  return nullptr;
}

int CGCore::CountChildrenByClass(const CGClassDesc* kind) const {
  int n = 0;
  for (CGCore* c = firstChild_; c; c = c->GetNextSibling()) n += CGIsKindOf(c, kind) ? 1 : 0;
  return n;
}

CGCore* CGCore::FindByClass(const CGClassDesc* kind) {
  if (CGIsKindOf(this, kind)) return this;
  for (CGCore* c = firstChild_; c; c = c->GetNextSibling()) {
    if (CGCore* hit = c->FindByClass(kind)) return hit;
  }
  return nullptr;
}

bool CGCore::IsChild(const CGCore* node) const { return node && node->parent_ == this; }

bool CGCore::IsDescendant(const CGCore* node) const {
  for (; node; node = node->parent_) {
    if (node == this) return true;
  }
  return false;
}

CGCore* CGCore::GetTopAncestor() {
  CGCore* n = this;
  while (n->parent_) n = n->parent_;
  return n;
}

CGCore* CGCore::GetTopLevelNode() {
  if (!parent_) return nullptr;
  CGCore* n = this;
  while (n->parent_->parent_) n = n->parent_;
  return n;
}

int CGCore::CountChildrenWithState(uint32_t bits) const {
  int n = 0;
  for (CGCore* c = firstChild_; c; c = c->GetNextSibling()) {
    if (const CGPrimitive* e = CGCast<CGPrimitive>(c); e && CGHasState(e, bits)) ++n;
  }
  return n;
}

bool CGIsKindOf(const CGCore* node, const CGClassDesc* kind) {
  if (!node || !kind) return false;
  for (const CGClassDesc* d = node->GetClassDesc(); d; d = d->base) {
    if (d == kind) return true;
  }
  return false;
}

CGCore* CGFindAncestor(CGCore* node, const CGClassDesc* kind) {
  for (; node; node = node->GetParent()) {
    if (CGIsKindOf(node, kind)) return node;
  }
  return nullptr;
}

int CGGetAncestorDistance(const CGCore* node, const CGClassDesc* kind) {
  int steps = 0;
  for (; node; node = node->GetParent(), ++steps) {
    if (CGIsKindOf(node, kind)) return steps;
  }
  return steps;
}

CGCore* CGTakeFromStock(const CGClassDesc* kind, CGCore* parent) {
  CGRootMaster* master = CGRootMaster::GetInstance();
  return master ? master->TakeFromStock(kind, parent) : nullptr;
}

// ---- Message boxes

namespace {

HWND g_mainWindow = nullptr;
CString g_applicationName;
bool g_applicationNameSet = false;

}  // namespace

void CGSetMainWindow(HWND window) { g_mainWindow = window; }
HWND CGGetMainWindow() { return g_mainWindow; }

void CGSetApplicationName(const CString& name) {
  g_applicationName = name;
  g_applicationNameSet = true;
}

CString CGGetApplicationName() { return g_applicationNameSet ? g_applicationName : LoadLangString(IDS_PRODUCT_NAME); }

int CGMessageBox(const char16_t* text, const char16_t* caption, uint32_t flags) {
  const CString shownCaption = caption ? CString(caption) : CGGetApplicationName();
  return MessageBoxEx(g_mainWindow, CString(text), shownCaption, flags, GetThreadUILanguage());
}

void CGShowOutOfMemory(const char16_t* context) {
  CString text = LoadLangString(IDS_OUT_OF_MEMORY);
  if (context) text += context;
  CGMessageBox(text.c_str(), nullptr, MB_OK);
}

bool CGCheckAlloc(const void* pointer, const char16_t* context) {
  if (pointer) return true;
  CGShowOutOfMemory(context);
  return false;
}

}  // namespace ost

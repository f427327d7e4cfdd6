// CGCore: the node of the framework's one ordered tree, and the framework's own class records.
//
// Every framework object (screen roots, widgets, documents, managers, list rows, log entries)
// is a CGCore. A node has an id (caller-chosen, not unique), a parent, a place in its parent's
// circular doubly linked list of children and a first child of its own. A node owns its
// children: deleting a node deletes its subtree. New children go last; for visual elements the
// first child is painted last and hit first (it lies on top).
//
// Class records. The framework decides nothing by the language's run-time type information: each
// class carries a CGClassDesc (its name and its base's record) and kind-of tests walk that
// chain. A class joins by opening its body with CG_CLASS:
//
//   class CGAlarmRow : public CGCore, public IComparable {
//     CG_CLASS(CGAlarmRow, CGCore)
//    public:
//     CGAlarmRow(CGCore* parent, int id) : CGCore(parent, id) {}
//     const IComparable* AsComparable() const override { return this; }
//     int CompareTo(const IComparable& other, int key, int option) const override;
//   };
//
//   CGIsKindOf(node, &CGAlarmRow::kClassDesc);
//   CGAlarmRow* row = CGCast<CGAlarmRow>(node);  // null unless node is of that kind
//
// Creating, reusing and giving up nodes made in large numbers:
//
//   auto* row = CGTakeOrNew<CGAlarmRow>(list, id, u" (alarm list)");  // stock, else new
//   if (!row) return;  // memory ran out: the box has been shown
//   // a row from the stock keeps its old fields: set them all
//   ...
//   row->Dispose();  // parked in the stock of the root master (deleted when there is none)
//
// Allocation: framework objects are allocated with CGNew, which answers null instead of
// throwing when memory runs out; the caller passes the result to CGCheckAlloc, which shows the
// "Out of memory." box for a null pointer, and goes on without the object where it can.
//
// Linking a node that is still linked elsewhere (AppendTo, PrependTo, InsertAfter,
// InsertBefore) unlinks it first, and Detach forgets the parent, so no ring is ever left
// pointing at a node that has moved or been deleted. A request to link a node under itself or
// anywhere in its own subtree changes nothing.
//
// Everything here runs on the UI thread; nothing is locked.
#pragma once

#include <cstdint>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "foundation/Comparable.h"
#include "platform/CString.h"
#include "platform/MessageBox.h"

namespace ost {

// The framework's own class record: the class name and the record of its framework base (null
// for CGCore). Identity of records, not their names, decides every test.
struct CGClassDesc {
  const char* name;
  const CGClassDesc* base;
};

// Opens a class body: the class's record and its GetClassDesc. Leaves the body in a public
// section.
#define CG_CLASS(Name, Base)                                                \
 public:                                                                    \
  static constexpr ::ost::CGClassDesc kClassDesc{#Name, &Base::kClassDesc}; \
  const ::ost::CGClassDesc* GetClassDesc() const override { return &kClassDesc; }

class CGCore {
 public:
  static constexpr CGClassDesc kClassDesc{"CGCore", nullptr};

  // Stores the id and appends the node last under `parent` (a lone node for null).
  explicit CGCore(CGCore* parent = nullptr, int id = 0);
  // Deletes every child (the first one until none is left), then unlinks the node.
  virtual ~CGCore();
  CGCore(const CGCore&) = delete;
  CGCore& operator=(const CGCore&) = delete;

  virtual const CGClassDesc* GetClassDesc() const { return &kClassDesc; }
  // Unlinks the node from its sibling list; it becomes a lone node without a parent.
  virtual void Detach();
  // Hands the node to the root master's object stock (deleted when there is no stock). The node
  // must not be used by the caller afterwards unless taken back with CGTakeFromStock.
  virtual void Dispose();
  // Detach, then AppendTo the new parent; null means the root master.
  virtual void SetParent(CGCore* parent);
  // Disposes the first child until there is none (so the children go to the stock).
  virtual void DeleteChildren();
  // The node's comparison interface, when it has one (the rows of a sorted list); null here.
  virtual const IComparable* AsComparable() const { return nullptr; }

  // ---- Linking
  // Makes the node a lone node without a parent (it must not be linked anywhere).
  void InitLinks();
  // Last child of `parent`; a lone node for null.
  void AppendTo(CGCore* parent);
  // First child of `parent`; a lone node for null.
  void PrependTo(CGCore* parent);
  // Right after `sibling`, under the sibling's parent; a lone node for null.
  void InsertAfter(CGCore* sibling);
  // Right before `sibling` (first when the sibling was first); a lone node for null.
  void InsertBefore(CGCore* sibling);

  // ---- Fields
  int GetId() const { return id_; }
  void SetId(int id) { id_ = id; }
  CGCore* GetParent() const { return parent_; }
  CGCore* GetNext() const { return next_; }
  CGCore* GetPrev() const { return prev_; }
  CGCore* GetFirstChild() const { return firstChild_; }
  CGCore* GetLastChild() const { return firstChild_ ? firstChild_->prev_ : nullptr; }
  // The next (previous) child of this node's parent, null past the last (before the first).
  CGCore* GetNextSibling() const;
  CGCore* GetPrevSibling() const;

  // ---- Queries (none fails; misses answer null or -1)
  int GetChildCount() const { return childCount_; }
  // The child at a zero-based index in sibling order; null at or past the count; a negative
  // index gives the first child. Repeated calls over unchanged children take constant time.
  CGCore* GetChild(int index) const;
  // Position among the parent's children; -1 without a parent.
  int GetIndex() const;
  // -1 without a parent; else the number of siblings of the kind from the first child up to
  // and including this node, minus one.
  int GetIndexOfKind(const CGClassDesc* kind) const;
  // The same, counting only visual elements whose state has all the bits.
  int GetIndexOfKindWithState(const CGClassDesc* kind, uint32_t bits) const;
  CGCore* FindChildById(int id) const;
  // This node when the id matches, else the first match depth first, children in order.
  CGCore* FindById(int id);
  CGCore* FindChildByClass(const CGClassDesc* kind) const;
  // The n-th (zero-based) direct child of the kind.
  CGCore* FindChildByClass(const CGClassDesc* kind, int n) const;
  // The first direct child whose own record is exactly `kind` (derived classes do not match).
  CGCore* FindChildByExactClass(const CGClassDesc* kind) const;
  int CountChildrenByClass(const CGClassDesc* kind) const;
  CGCore* FindByClass(const CGClassDesc* kind);
  bool IsChild(const CGCore* node) const;
  // True when `node` is this node or lies anywhere in its subtree.
  bool IsDescendant(const CGCore* node) const;
  CGCore* GetTopAncestor();
  // The node on the parent chain whose parent is the top node; null for a top node.
  CGCore* GetTopLevelNode();
  // Children that are visual elements whose state has all the bits.
  int CountChildrenWithState(uint32_t bits) const;
  int CountActiveChildren() const { return CountChildrenWithState(3); }

 private:
  // Unlinks without virtual dispatch (the destructor's and Detach's common part).
  void Unlink();
  // Links the (unlinked) node into `parent`'s children right before `before` (null: last).
  void LinkUnder(CGCore* parent, CGCore* before, bool makeFirst);
  // Links the (unlinked) node into `sibling`'s ring right after it, under its parent.
  void LinkAfter(CGCore* sibling);
  void ChildrenChanged() const;
  void ChildAppended(CGCore* child) const;
  void ChildRemoved(CGCore* child) const;
  bool IsLinked() const { return parent_ != nullptr || next_ != this; }

  int id_;
  CGCore* parent_ = nullptr;
  CGCore* next_;
  CGCore* prev_;
  CGCore* firstChild_ = nullptr;
  int childCount_ = 0;
  // The children in order, built by GetChild on first use and kept while the children stay as
  // they are (appending extends it; removing a child after a read takes it out).
  mutable std::unique_ptr<std::vector<CGCore*>> childIndex_;
  mutable bool childIndexValid_ = false;
  // A GetChild answered from the index since the last removal.
  mutable bool childIndexRead_ = false;
};

// ---- Free functions of the tree

// False for null; true when `kind` is the node's own record or lies on its base chain.
bool CGIsKindOf(const CGCore* node, const CGClassDesc* kind);
// The node itself or its nearest ancestor of the kind; null when none.
CGCore* CGFindAncestor(CGCore* node, const CGClassDesc* kind);
// Parent steps from the node (0: itself) to the first node of the kind; without one, the number
// of nodes on the path to the top.
int CGGetAncestorDistance(const CGCore* node, const CGClassDesc* kind);
// A parked object of exactly that class from the root master's stock, linked last under
// `parent` (a lone node for null); null when there is none.
CGCore* CGTakeFromStock(const CGClassDesc* kind, CGCore* parent);

template <class T>
T* CGCast(CGCore* node) {
  return CGIsKindOf(node, &T::kClassDesc) ? static_cast<T*>(node) : nullptr;
}
template <class T>
const T* CGCast(const CGCore* node) {
  return CGIsKindOf(node, &T::kClassDesc) ? static_cast<const T*>(node) : nullptr;
}

// Allocates a framework object; null when memory runs out (never throws std::bad_alloc).
template <class T, class... Args>
T* CGNew(Args&&... args) {
  try {
    return new (std::nothrow) T(std::forward<Args>(args)...);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

// Shows "Out of memory." followed by the context text when `pointer` is null; answers whether
// the pointer is set.
bool CGCheckAlloc(const void* pointer, const char16_t* context);

// A node of exactly the class T for `parent`: one parked in the stock, its children emptied
// (they go back to the stock) and the id taken, else a new one made with (parent, id, args...).
// A node from the stock keeps its old fields: the caller sets them all. Null, after the
// "Out of memory." box with the context text, when memory runs out.
template <class T, class... Args>
T* CGTakeOrNew(CGCore* parent, int id, const char16_t* context, Args&&... args) {
  if (auto* node = static_cast<T*>(CGTakeFromStock(&T::kClassDesc, parent))) {
    node->DeleteChildren();
    node->SetId(id);
    return node;
  }
  T* node = CGNew<T>(parent, id, std::forward<Args>(args)...);
  return CGCheckAlloc(node, context) ? node : nullptr;
}
// The localized "Out of memory." immediately followed by the context text, with an OK button.
void CGShowOutOfMemory(const char16_t* context);
// A message box owned by the application's main window; a null caption uses the application's
// name. Answers the button pressed (0 when no box could be shown).
int CGMessageBox(const char16_t* text, const char16_t* caption, uint32_t flags);
// The owner of the framework's boxes (the main frame) and the application name they show; the
// shell sets both at start. The name defaults to the product name of the string table.
void CGSetMainWindow(HWND window);
HWND CGGetMainWindow();
void CGSetApplicationName(const CString& name);
CString CGGetApplicationName();

}  // namespace ost

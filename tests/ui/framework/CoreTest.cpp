#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <vector>

#include "tests/ui/framework/TreeChecks.h"
#include "ui/framework/Core.h"
#include "ui/framework/Group.h"
#include "ui/framework/Root.h"

namespace ost {
namespace {

// A node that keeps a set of the live ones up to date.
class Tracked : public CGCore {
  CG_CLASS(Tracked, CGCore)

 public:
  Tracked(CGCore* parent, int id, std::set<CGCore*>* live) : CGCore(parent, id), live_(live) { live_->insert(this); }
  ~Tracked() override { live_->erase(this); }

 private:
  std::set<CGCore*>* live_;
};

class CGTestRepeater : public CGRoot {
  CG_CLASS(CGTestRepeater, CGRoot)

 public:
  explicit CGTestRepeater(CGCore* parent) : CGRoot(parent, 0, 1, nullptr, 0) {}
};

std::vector<int> ChildIds(const CGCore* n) {
  std::vector<int> ids;
  for (CGCore* c = n->GetFirstChild(); c; c = c->GetNextSibling()) ids.push_back(c->GetId());
  return ids;
}

TEST(Core, LinkingCases) {
  CGCore parent(nullptr, 0);
  auto* a = new CGCore(&parent, 1);
  EXPECT_EQ(parent.GetFirstChild(), a);
  EXPECT_EQ(a->GetNext(), a);
  auto* b = new CGCore(&parent, 2);
  auto* c = new CGCore(&parent, 3);
  EXPECT_EQ(ChildIds(&parent), (std::vector<int>{1, 2, 3}));

  auto* d = new CGCore(nullptr, 4);
  d->InsertBefore(a);  // before the first: becomes first
  EXPECT_EQ(ChildIds(&parent), (std::vector<int>{4, 1, 2, 3}));
  auto* e = new CGCore(nullptr, 5);
  e->InsertAfter(c);  // after the last: becomes last
  EXPECT_EQ(ChildIds(&parent), (std::vector<int>{4, 1, 2, 3, 5}));
  b->PrependTo(&parent);  // still linked: unlinked first
  EXPECT_EQ(ChildIds(&parent), (std::vector<int>{2, 4, 1, 3, 5}));
  a->InsertAfter(nullptr);  // a lone node now, without a parent
  EXPECT_EQ(a->GetParent(), nullptr);
  EXPECT_EQ(ChildIds(&parent), (std::vector<int>{2, 4, 3, 5}));

  b->Detach();  // the first of several: the next becomes first
  EXPECT_EQ(parent.GetFirstChild(), d);
  EXPECT_EQ(b->GetParent(), nullptr);
  EXPECT_TRUE(test::RingsConsistent(&parent));

  EXPECT_EQ(parent.GetChild(-1), d);
  EXPECT_EQ(parent.GetChild(parent.GetChildCount()), nullptr);
  EXPECT_EQ(c->GetIndex(), 1);
  EXPECT_EQ(b->GetIndex(), -1);

  // A node is never linked under itself or its own subtree.
  auto* grandChild = new CGCore(c, 9);
  c->AppendTo(grandChild);
  c->InsertBefore(grandChild);
  EXPECT_EQ(c->GetParent(), &parent);
  EXPECT_EQ(grandChild->GetParent(), c);
  EXPECT_TRUE(test::RingsConsistent(&parent));
  delete a;
  delete b;
}

TEST(Core, DetachedNodeOutlivesItsFormerParent) {
  auto* parent = new CGCore(nullptr, 0);
  auto* child = new CGCore(parent, 1);
  new CGCore(child, 2);
  child->Detach();
  EXPECT_EQ(child->GetParent(), nullptr);
  EXPECT_EQ(parent->GetChildCount(), 0);
  EXPECT_EQ(parent->GetFirstChild(), nullptr);
  delete parent;
  delete child;  // reads nothing of the deleted parent
}

TEST(Core, RandomSequencesKeepEveryRingConsistent) {
  std::set<CGCore*> live;
  std::mt19937 rng(18);
  auto top = std::make_unique<Tracked>(nullptr, 0, &live);
  int nextId = 1;
  auto pick = [&]() -> CGCore* {
    auto it = live.begin();
    std::advance(it, std::uniform_int_distribution<size_t>(0, live.size() - 1)(rng));
    return *it;
  };
  for (int step = 0; step < 4000; ++step) {
    CGCore* n = pick();
    CGCore* other = pick();
    switch (std::uniform_int_distribution<int>(0, 8)(rng)) {
      case 0:
      case 1: new Tracked(other, nextId++, &live); break;
      case 2:
        if (n != top.get()) n->AppendTo(other);
        break;
      case 3:
        if (n != top.get()) n->PrependTo(other);
        break;
      case 4:
        if (n != top.get() && other->GetParent()) n->InsertAfter(other);
        break;
      case 5:
        if (n != top.get() && other->GetParent()) n->InsertBefore(other);
        break;
      case 6:
        if (n != top.get() && n->GetParent()) {
          n->Detach();
          // Re-attach most of them so that the tree keeps growing.
          if (step % 3) n->AppendTo(top.get());
        }
        break;
      case 7:
        if (n != top.get() && n->IsDescendant(n) && top->IsDescendant(n)) delete n;
        break;
      default:
        if (other->GetChildCount() > 0) {
          const int i = std::uniform_int_distribution<int>(0, other->GetChildCount() - 1)(rng);
          ASSERT_EQ(other->GetChild(i)->GetParent(), other);
          // The index answers as a walk of the ring, whatever the changes since its last read.
          const CGCore* walked = other->GetFirstChild();
          for (int k = 0; k < i; ++k) walked = walked->GetNextSibling();
          ASSERT_EQ(other->GetChild(i), walked) << "step " << step;
        }
        break;
    }
    for (CGCore* node : live) {
      if (!node->GetParent()) {
        ASSERT_TRUE(test::RingsConsistent(node)) << "step " << step;
      }
    }
  }
  // Nodes detached and never re-attached are deleted here one by one.
  std::vector<CGCore*> roots;
  for (CGCore* node : live) {
    if (!node->GetParent() && node != top.get()) roots.push_back(node);
  }
  for (CGCore* r : roots) delete r;
  top.reset();
  EXPECT_TRUE(live.empty());
}

TEST(Core, QueriesByIdAndClass) {
  CGCore top(nullptr, 7);
  auto* group = new CGGroup(&top, 7, 1, 0, 0, 10, 10);
  auto* repeater = new CGTestRepeater(&top);
  auto* plain = new CGCore(group, 3);
  new CGCore(group, 3);

  EXPECT_EQ(top.FindById(7), &top);  // the node itself before a descendant with the id
  EXPECT_EQ(top.FindById(3), plain);
  EXPECT_EQ(top.FindById(99), nullptr);
  EXPECT_EQ(top.FindChildById(7), group);

  for (const CGClassDesc* kind : {&CGTestRepeater::kClassDesc, &CGRoot::kClassDesc, &CGGroup::kClassDesc,
                                  &CGPrimitive::kClassDesc, &CGCore::kClassDesc}) {
    EXPECT_TRUE(CGIsKindOf(repeater, kind)) << kind->name;
  }
  EXPECT_FALSE(CGIsKindOf(repeater, &CGRowColumn::kClassDesc));
  EXPECT_FALSE(CGIsKindOf(nullptr, &CGCore::kClassDesc));
  EXPECT_EQ(top.FindChildByExactClass(&CGRoot::kClassDesc), nullptr);
  EXPECT_EQ(top.FindChildByExactClass(&CGTestRepeater::kClassDesc), repeater);
  EXPECT_EQ(top.FindChildByClass(&CGGroup::kClassDesc), group);
  EXPECT_EQ(top.FindChildByClass(&CGGroup::kClassDesc, 1), repeater);
  EXPECT_EQ(top.FindChildByClass(&CGGroup::kClassDesc, 2), nullptr);
  EXPECT_EQ(top.CountChildrenByClass(&CGPrimitive::kClassDesc), 2);
  EXPECT_EQ(top.FindByClass(&CGRoot::kClassDesc), repeater);
  EXPECT_EQ(repeater->GetIndexOfKind(&CGGroup::kClassDesc), 1);
  EXPECT_EQ(repeater->GetIndexOfKind(&CGRoot::kClassDesc), 0);
  EXPECT_EQ(top.GetIndexOfKind(&CGCore::kClassDesc), -1);

  EXPECT_EQ(CGFindAncestor(plain, &CGGroup::kClassDesc), group);
  EXPECT_EQ(CGFindAncestor(plain, &CGRoot::kClassDesc), nullptr);
  EXPECT_EQ(CGGetAncestorDistance(plain, &CGGroup::kClassDesc), 1);
  EXPECT_EQ(CGGetAncestorDistance(plain, &CGRoot::kClassDesc), 3);  // the nodes up to the top
  EXPECT_EQ(plain->GetTopAncestor(), &top);
  EXPECT_EQ(plain->GetTopLevelNode(), group);
  EXPECT_EQ(top.GetTopLevelNode(), nullptr);
  EXPECT_TRUE(top.IsDescendant(plain));
  EXPECT_FALSE(group->IsDescendant(repeater));
  EXPECT_TRUE(top.IsChild(group));
  EXPECT_FALSE(top.IsChild(plain));
  EXPECT_EQ(CGCast<CGGroup>(static_cast<CGCore*>(repeater)), repeater);
  EXPECT_EQ(CGCast<CGRoot>(static_cast<CGCore*>(group)), nullptr);

  group->SetState(0);
  EXPECT_EQ(top.CountChildrenWithState(1), 1);
  EXPECT_EQ(top.CountActiveChildren(), 0);
}

TEST(Core, IndexedAccessFollowsEveryChange) {
  CGCore top(nullptr, 0);
  std::vector<CGCore*> nodes;
  for (int i = 0; i < 50; ++i) nodes.push_back(new CGCore(&top, i));
  EXPECT_EQ(top.GetChild(49), nodes[49]);
  nodes.push_back(new CGCore(&top, 50));  // appended after the index was built
  EXPECT_EQ(top.GetChild(50), nodes[50]);
  nodes[10]->AppendTo(&top);
  EXPECT_EQ(top.GetChild(10), nodes[11]);
  EXPECT_EQ(top.GetChild(50), nodes[10]);
  delete nodes[0];
  EXPECT_EQ(top.GetChild(0), nodes[1]);
  EXPECT_TRUE(test::RingsConsistent(&top));
}

TEST(Core, OutOfMemoryBoxNamesTheContext) {
  RecordingMessageBox box;
  SetSystemMessageBox(&box);
  EXPECT_TRUE(CGCheckAlloc(&box, u" (list)"));
  EXPECT_FALSE(CGCheckAlloc(nullptr, u" (list)"));
  SetSystemMessageBox(nullptr);
  const auto boxes = box.Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, CString(u"Out of memory. (list)"));
  EXPECT_EQ(boxes[0].caption, CString(u"Ostrevan"));
  EXPECT_EQ(boxes[0].type, MB_OK);
}

}  // namespace
}  // namespace ost

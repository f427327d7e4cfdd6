#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <string>

#include "tests/ui/framework/TreeChecks.h"
#include "ui/framework/Primitive.h"
#include "ui/framework/RootMaster.h"

namespace ost {
namespace {

int g_alive = 0;

class RowA : public CGCore {
  CG_CLASS(RowA, CGCore)

 public:
  RowA(CGCore* parent, int id) : CGCore(parent, id) { ++g_alive; }
  ~RowA() override { --g_alive; }
};

class RowB : public CGCore {
  CG_CLASS(RowB, CGCore)

 public:
  using CGCore::CGCore;
};

class RowC : public RowA {
  CG_CLASS(RowC, RowA)

 public:
  using RowA::RowA;
};

TEST(Stock, DisposedRowsComeBackFirstDisposedFirst) {
  g_alive = 0;
  {
    CGRootMaster master;
    master.CreateManagers();
    CGCore list(&master, 1);
    RowA* rows[3];
    for (int i = 0; i < 3; ++i) rows[i] = new RowA(&list, 10 + i);
    new RowA(rows[0], 99);  // a row parks with its children
    for (RowA* r : rows) r->Dispose();
    EXPECT_EQ(list.GetChildCount(), 0);
    EXPECT_EQ(g_alive, 4);

    CGCore other(&master, 2);
    EXPECT_EQ(CGTakeFromStock(&RowA::kClassDesc, &other), rows[0]);
    EXPECT_EQ(CGTakeFromStock(&RowA::kClassDesc, &other), rows[1]);
    EXPECT_EQ(rows[0]->GetParent(), &other);
    EXPECT_EQ(rows[0]->GetChildCount(), 1);
    EXPECT_EQ(other.GetLastChild(), rows[1]);
    // Only the exact class is taken back; a lone node for a null parent.
    EXPECT_EQ(CGTakeFromStock(&RowC::kClassDesc, &other), nullptr);
    CGCore* third = CGTakeFromStock(&RowA::kClassDesc, nullptr);
    EXPECT_EQ(third, rows[2]);
    EXPECT_EQ(third->GetParent(), nullptr);
    EXPECT_EQ(CGTakeFromStock(&RowA::kClassDesc, nullptr), nullptr);
    delete third;
    EXPECT_TRUE(test::RingsConsistent(&master));
  }
  EXPECT_EQ(g_alive, 0);  // parked and taken rows are all deleted with the tree
}

TEST(Stock, EmptiedSubStockerIsReusedAndTheLastUsedComesFirst) {
  CGRootMaster master;
  master.CreateManagers();
  CGStocker* stock = master.GetStock();
  auto* a = new RowA(&master, 1);
  a->Dispose();
  auto* b = new RowB(&master, 2);
  b->Dispose();
  ASSERT_EQ(stock->GetChildCount(), 2);
  auto* subA = static_cast<CGSubStocker*>(stock->GetChild(0));
  EXPECT_EQ(subA->classDesc, &RowA::kClassDesc);

  EXPECT_EQ(CGTakeFromStock(&RowB::kClassDesc, &master), b);
  EXPECT_EQ(stock->GetFirstChild()->GetFirstChild(), nullptr);  // RowB's, moved to the front
  EXPECT_EQ(CGTakeFromStock(&RowA::kClassDesc, &master), a);
  // Both are empty now; the next class reuses one (searched from the last) instead of a third.
  auto* c = new RowC(&master, 3);
  c->Dispose();
  EXPECT_EQ(stock->GetChildCount(), 2);
  EXPECT_EQ(static_cast<CGSubStocker*>(stock->GetLastChild())->classDesc, &RowC::kClassDesc);
  EXPECT_EQ(stock->GetLastChild()->GetFirstChild(), c);
}

TEST(Stock, WithoutAStockDisposedNodesAreDeleted) {
  g_alive = 0;
  (new RowA(nullptr, 0))->Dispose();  // no root master at all
  EXPECT_EQ(g_alive, 0);
  {
    CGRootMaster master;  // no managers
    (new RowA(&master, 0))->Dispose();
    EXPECT_EQ(g_alive, 0);
    master.CreateManagers();
    CGStocker* stock = master.GetStock();
    stock->Dispose();  // the stock cannot park itself
    EXPECT_EQ(master.GetStock(), nullptr);
    (new RowA(&master, 0))->Dispose();
    EXPECT_EQ(g_alive, 0);
  }
}

TEST(Stock, ElementsGiveUpTheirHandlersWhenDisposed) {
  CGRootMaster master;
  master.CreateManagers();
  auto* e = new CGPrimitive(&master, 0, 3, 0, 0, 10, 10);
  e->AddEventHandler(1, [](CGPrimitive*, int, void*) {});
  e->SetHintText(CString(u"kept"));
  e->Dispose();
  auto* back = static_cast<CGPrimitive*>(CGTakeFromStock(&CGPrimitive::kClassDesc, &master));
  ASSERT_EQ(back, e);
  EXPECT_FALSE(back->HasEventHandler(1));
  CString status;
  back->GetStatusText(&status);
  EXPECT_EQ(status, CString(u"kept"));
}

TEST(SharedMemory, ReopenedSectionReportsExistedAndIsPrivateToTheUser) {
  const CString name(u"Local\\OstTest-" + std::u16string(1, u'a' + static_cast<char16_t>(getpid() % 26)) + u"/é");
  CSharedMemorySection first;
  bool existed = true;
  ASSERT_TRUE(first.Open(name, 4096, SHARED_MEMORY_READ_WRITE, &existed));
  EXPECT_FALSE(existed);
  std::memcpy(first.View(), "hello", 6);

  struct stat st {};
  const std::string object = "/dev/shm" + SharedMemoryObjectName(name);
  ASSERT_EQ(stat(object.c_str(), &st), 0) << object;
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(SharedMemoryObjectName(name).find('/', 1), std::string::npos);

  CSharedMemorySection second, copy;
  ASSERT_TRUE(second.Open(name, 1, SHARED_MEMORY_READ_ONLY, &existed));
  EXPECT_TRUE(existed);
  EXPECT_EQ(second.Size(), 4096u);  // the existing size, whatever is asked
  EXPECT_STREQ(static_cast<const char*>(second.View()), "hello");
  ASSERT_TRUE(copy.Open(name, 4096, SHARED_MEMORY_COPY_ON_WRITE, &existed));
  std::memcpy(copy.View(), "bye", 4);  // private: the others keep their bytes
  EXPECT_STREQ(static_cast<const char*>(first.View()), "hello");

  CSharedMemorySection bad;
  EXPECT_FALSE(bad.Open(u"OstTest-empty", 0, SHARED_MEMORY_READ_WRITE, &existed));
  EXPECT_FALSE(bad.Open(name, 16, 3, &existed));

  first.Close();  // the creator removes the object
  EXPECT_NE(stat(object.c_str(), &st), 0);
}

TEST(SharedMemory, ManagerHandsOutOpenSections) {
  CGRootMaster master;
  int existed = -1;
  EXPECT_EQ(master.OpenSharedMemory(u"OstTest-none", 64, 1, &existed), nullptr);  // no manager yet
  EXPECT_EQ(existed, 0);
  master.CreateManagers();
  const CString name(u"OstTest-manager-" + std::u16string(1, u'a' + static_cast<char16_t>(getpid() % 26)));
  void* view = master.OpenSharedMemory(name, 64, SHARED_MEMORY_READ_WRITE, &existed);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(existed, 0);
  EXPECT_EQ(master.OpenSharedMemory(name, 64, SHARED_MEMORY_READ_WRITE, &existed), view);
  EXPECT_EQ(existed, 1);
  const int entries = master.GetSharedMemoryManager()->GetChildCount();
  EXPECT_EQ(master.OpenSharedMemory(u"OstTest-zero", 0, SHARED_MEMORY_READ_WRITE, &existed), nullptr);
  EXPECT_EQ(master.GetSharedMemoryManager()->GetChildCount(), entries);  // no entry left
  master.GetSharedMemoryManager()->Close(name);
  EXPECT_EQ(master.GetSharedMemoryManager()->GetChildCount(), entries);  // the entry stays
  EXPECT_NE(master.OpenSharedMemory(name, 64, SHARED_MEMORY_READ_WRITE, &existed), nullptr);
  EXPECT_EQ(existed, 0);
  master.CloseAllSharedMemory();
}

}  // namespace
}  // namespace ost

// The copy tests run under a root master with its object stock, as the application does, with
// the list window's root class known to the documents.
#include <gtest/gtest.h>

#include "model/document/DocumentPorts.h"
#include "tests/model/transfer/TransferFixtures.h"
#include "ui/framework/RootMaster.h"

namespace {

class TransferEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    master_ = new ost::CGRootMaster(nullptr, 0);
    master_->CreateManagers();
    ost::SetViewRootClass(ost::EViewRoot::kList, &ost::test::CFakeListRoot::kClassDesc);
  }
  void TearDown() override {
    ost::SetViewRootClass(ost::EViewRoot::kList, nullptr);
    delete master_;
  }

 private:
  ost::CGRootMaster* master_ = nullptr;
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new TransferEnvironment);

}  // namespace

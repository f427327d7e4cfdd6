#include <gtest/gtest.h>

#include "platform/ServiceControl.h"

namespace ost {
namespace {

TEST(FakeServiceControl, RightsOfTheHandleDecide) {
  FakeServiceControl scm;
  scm.AddService(u"OstPrintService", ServiceState::Stopped);
  const ServiceHandle m = scm.OpenManager();
  ASSERT_NE(m, 0u);
  const ServiceHandle query = scm.OpenService(m, u"OstPrintService", SERVICE_QUERY_STATUS);
  ASSERT_NE(query, 0u);
  EXPECT_FALSE(scm.Start(query));  // opened without the start right
  ServiceState state{};
  EXPECT_TRUE(scm.QueryState(query, state));
  EXPECT_EQ(state, ServiceState::Stopped);
  EXPECT_FALSE(scm.QueryState(m, state));                                    // the manager is no service
  EXPECT_EQ(scm.OpenService(query, u"OstPrintService", SERVICE_START), 0u);  // nor is a service a manager
  EXPECT_EQ(scm.OpenHandleCount(), 2);
  scm.CloseHandle(query);
  scm.CloseHandle(m);
  EXPECT_EQ(scm.OpenHandleCount(), 0);
}

TEST(SystemServiceControl, UnavailableUntilSet) {
  EXPECT_EQ(SystemServiceControl().OpenManager(), 0u);
  FakeServiceControl fake;
  SetSystemServiceControl(&fake);
  const ServiceHandle m = SystemServiceControl().OpenManager();
  EXPECT_NE(m, 0u);
  SystemServiceControl().CloseHandle(m);
  SetSystemServiceControl(nullptr);
  EXPECT_EQ(SystemServiceControl().OpenManager(), 0u);
}

}  // namespace
}  // namespace ost

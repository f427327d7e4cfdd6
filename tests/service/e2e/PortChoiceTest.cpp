#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/TextCodec.h"
#include "service/PrintServer.h"
#include "tests/service/ServiceTestSupport.h"
#include "tests/support/TempFolder.h"

namespace ost {
namespace {

using test::W;

// The tests choose among ports of their own, away from the service's range, so that a print
// service or another test run on the same machine never takes the ports they expect.
// Holds `count` consecutive free ports and answers the first, or 0 when none could be held.
uint16_t HoldFreePorts(int count, std::vector<int>& held) {
  for (uint32_t base = 41000; base + count <= 60000; base += 17) {
    held.clear();
    for (int i = 0; i < count; ++i) {
      uint16_t got = 0;
      const auto want = static_cast<uint16_t>(base + i);
      const int fd = BindFirstFreePort(want, want, got);
      if (fd < 0) break;
      held.push_back(fd);
    }
    if (static_cast<int>(held.size()) == count) return static_cast<uint16_t>(base);
    for (int fd : held) ::close(fd);
  }
  held.clear();
  return 0;
}

TEST(PortChoice, TheFirstFreePortIsKeptAndPublished) {
  test::TempFolder shared("port");
  ASSERT_TRUE(shared.ok());
  std::filesystem::create_directories(shared.path() + "/Config");
  // Other programs hold the first two ports of the range.
  std::vector<int> held;
  const uint16_t first = HoldFreePorts(3, held);
  ASSERT_NE(first, 0) << "no three free ports in a row on this machine";
  ::close(held[2]);
  CPSServer server;
  server.SetPortRange(first, static_cast<uint16_t>(first + 9));
  uint16_t port = 0;
  int bound = -1;
  ASSERT_TRUE(server.ChoosePort(W(shared.path()), port, bound));
  EXPECT_EQ(port, first + 2);
  std::ifstream in(shared.path() + "/Config/OstPrintServer.ini");
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()),
            "[Config]\r\nPortNo=" + std::to_string(first + 2) + "\r\n");
  struct stat st;
  ASSERT_EQ(::stat((shared.path() + "/Config/OstPrintServer.ini").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0644u);
  // The chosen socket is kept: nobody else gets the port meanwhile.
  uint16_t again = 0;
  EXPECT_LT(BindFirstFreePort(port, port, again), 0);
  ::close(bound);
  ::close(held[0]);
  ::close(held[1]);
}

TEST(PortChoice, NoPortOrNoConfigFolderFails) {
  test::TempFolder shared("port");
  CPSServer server;
  uint16_t port = 0;
  int bound = -1;
  EXPECT_FALSE(server.ChoosePort(W(shared.path()), port, bound)) << "no Config folder";
  EXPECT_EQ(bound, -1);
  // The reason names the file and what makes its folder, not a missing port.
  const std::string reason = test::N(server.FailureReason());
  EXPECT_NE(reason.find(shared.path() + "/Config/OstPrintServer.ini"), std::string::npos) << reason;
  EXPECT_NE(reason.find("OstPrintService -i"), std::string::npos) << reason;
  std::filesystem::create_directories(shared.path() + "/Config");
  std::vector<int> held;
  const uint16_t only = HoldFreePorts(1, held);
  ASSERT_NE(only, 0);
  server.SetPortRange(only, only);
  EXPECT_FALSE(server.ChoosePort(W(shared.path()), port, bound));
  EXPECT_EQ(test::N(server.FailureReason()),
            "No suitable port number found.(" + std::to_string(only) + "-" + std::to_string(only) + ")");
  ::close(held[0]);
}

// Whatever lies at the port file's path, a file of other lines or a link to another file, the
// new port file holds the port alone and the linked file is neither read nor changed.
TEST(PortChoice, ThePortFileIsWrittenWhole) {
  struct Case {
    const char* name;
    bool link;
  };
  for (const Case c : {Case{"other lines", false}, Case{"a planted link", true}}) {
    test::TempFolder shared("port");
    ASSERT_TRUE(shared.ok());
    const std::string config = shared.path() + "/Config";
    std::filesystem::create_directories(config);
    const std::string portFile = config + "/OstPrintServer.ini";
    const std::string secretText = "[Config]\r\nPortNo=1\r\nSecret=only the service may read this\r\n";
    const std::string secret = shared.path() + "/secret";
    test::WriteFile(c.link ? secret : portFile, secretText);
    if (c.link) {
      ASSERT_EQ(::symlink(secret.c_str(), portFile.c_str()), 0);
    }
    std::vector<int> held;
    const uint16_t first = HoldFreePorts(1, held);
    ASSERT_NE(first, 0);
    ::close(held[0]);
    CPSServer server;
    server.SetPortRange(first, first);
    uint16_t port = 0;
    int bound = -1;
    ASSERT_TRUE(server.ChoosePort(W(shared.path()), port, bound)) << c.name;
    std::ifstream in(portFile, std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()),
              "[Config]\r\nPortNo=" + std::to_string(port) + "\r\n")
        << c.name;
    struct stat st;
    ASSERT_EQ(::lstat(portFile.c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode)) << c.name;
    if (c.link) {
      std::ifstream kept(secret, std::ios::binary);
      EXPECT_EQ(std::string((std::istreambuf_iterator<char>(kept)), std::istreambuf_iterator<char>()), secretText);
    }
    ::close(bound);
  }
}

}  // namespace
}  // namespace ost

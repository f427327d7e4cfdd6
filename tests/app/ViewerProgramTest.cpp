// The viewer program as a process: a second start hands its files to the running viewer and
// ends, and a headless start writes its window as PNG and closes.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "app/startup/SingleInstance.h"
#include "platform/TextCodec.h"
#include "tests/app/sample/SampleFile.h"
#include "tests/support/ToolRun.h"

namespace ost {
namespace {

std::string SourceDir() {
  const char* s = std::getenv("OST_TEST_SOURCE_DIR");
  return s ? s : ".";
}

using namespace std::chrono_literals;

// A private runtime folder for the viewer's channel, so no test meets a viewer of the user's.
struct Runtime {
  test::TempFolder dir{"viewer_runtime"};
  std::string folder;
  Runtime() {
    std::string why;
    folder = OpenChannelFolder(dir.path(), why);
  }
  // The channel folder, the profile's hive and every special folder under the test's own folder.
  std::string Env() const {
    return "XDG_RUNTIME_DIR='" + dir.path() + "' OSTREVAN_ROOT='" + dir.path() + "/root' DISPLAY= ";
  }
};

TEST(ViewerProgram, ASecondStartSendsEachFileToTheRunningViewerAndEnds) {
  Runtime rt;
  ASSERT_FALSE(rt.folder.empty());
  const std::string a = rt.dir.path() + "/a.tsd", b = rt.dir.path() + "/b.tsd";
  std::ofstream(a) << "a";
  std::ofstream(b) << "b";
  // This test is the running viewer: it holds the version's lock and serves its socket.
  CInstanceLock lock;
  ASSERT_TRUE(lock.TryAcquire(rt.folder, InstanceName()));
  CChannelServer server;
  ASSERT_TRUE(server.Bind(rt.folder, InstanceName()));
  std::vector<SChannelMessage> seen;
  std::atomic<bool> done{false};
  std::thread serving([&] {
    while (!done) {
      server.ServePending([&](const SChannelMessage& m) {
        seen.push_back(m);
        return 1;
      });
      std::this_thread::sleep_for(5ms);
    }
  });
  const test::CommandResult second =
      test::RunCommand(rt.Env() + "'" OSTREVAN_PROGRAM "' /lnk '" + a + "' /no/such.tsd '" + b + "' 2>&1");
  done = true;
  serving.join();
  EXPECT_EQ(second.status, 0) << second.output;
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0].message, uint32_t(kMsgBringToFront));
  for (int i : {1, 2}) {
    EXPECT_EQ(seen[i].message, uint32_t(kMsgOpenFileFromViewer));
    auto record = DecodeOpenFileRecord(seen[i].bytes);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->linkAll, 1);
    EXPECT_EQ(Utf16ToUtf8(record->path.view()), i == 1 ? a : b);
  }
}

// Width and height from a PNG's header, read by Debian's Python.
std::string PngSize(const std::string& path) {
  return test::RunCommand(
             "/usr/bin/python3 -c \"import struct,sys; d=open(sys.argv[1],'rb').read(24); "
             "print(d[:8]==b'\\x89PNG\\r\\n\\x1a\\n', *struct.unpack('>II', d[16:24]))\" '" +
             path + "'")
      .output;
}

// The environment of a run whose window is compared with a golden image: the project's fonts,
// the zone UTC and the C language.
std::string PinnedEnv() {
  return "FONTCONFIG_FILE='" + SourceDir() + "/resources/fonts/fonts.conf' TZ=UTC LANG=C LC_ALL=C ";
}

// A window written by the program against its golden image, reviewed once; OST_WRITE_GOLDEN
// writes the golden image instead.
void ExpectGolden(const std::string& png, const std::string& name) {
  const std::string golden = SourceDir() + "/tests/app/golden/" + name + ".png";
  if (std::getenv("OST_WRITE_GOLDEN")) {
    std::filesystem::copy_file(png, golden, std::filesystem::copy_options::overwrite_existing);
    return;
  }
  const test::CommandResult compared =
      test::RunCommand("compare -metric AE -fuzz 10% '" + golden + "' '" + png + "' null: 2>&1");
  char* end = nullptr;
  const double differing = std::strtod(compared.output.c_str(), &end);
  ASSERT_NE(end, compared.output.c_str()) << compared.output;
  EXPECT_LE(differing, 40) << name << ": " << differing << " pixels differ from " << golden;
}

// The README's sample (the plant recording with its settings file) as a fresh build shows it.
TEST(ViewerProgram, AHeadlessStartWritesItsWindowAndEndsOrFailsWithoutThePng) {
  Runtime rt;
  const std::string sample = rt.dir.path() + "/sample.tsd";
  std::string why;
  ASSERT_TRUE(test::WritePlantSample(sample, why)) << why;
  const std::string png = rt.dir.path() + "/shown.png";
  // The project's fonts, a fixed zone and language, so the window is the golden one.
  const test::CommandResult run = test::RunCommand(rt.Env() + PinnedEnv() + "OSTREVAN_HEADLESS_PNG='" + png +
                                                   "' '" OSTREVAN_PROGRAM "' '" + sample + "' 2>&1");
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(PngSize(png), "True 1200 720\n");
  ExpectGolden(png, "viewer_headless");

  // The first viewer has ended: its lock is free and a new start runs as the first again.
  {
    CInstanceLock lock;
    EXPECT_TRUE(lock.TryAcquire(rt.folder, InstanceName()));
  }

  const test::CommandResult failed = test::RunCommand(rt.Env() + "OSTREVAN_HEADLESS_PNG='" + rt.dir.path() +
                                                      "/none/x.png' '" OSTREVAN_PROGRAM "' '" + sample + "' 2>&1");
  EXPECT_EQ(failed.status, 1) << failed.output;
}

TEST(ViewerProgram, ACloseRequestEndsTheViewerWithItsPlacementAndRecentFilesSaved) {
  Runtime rt;
  ASSERT_FALSE(rt.folder.empty());
  const std::string sample = rt.dir.path() + "/sample.tsd";
  ASSERT_TRUE(test::WriteFile(sample.c_str(), test::BuildNktFile(test::SampleDisplayFile())));
  test::CommandResult first;
  std::thread viewer([&] { first = test::RunCommand(rt.Env() + "'" OSTREVAN_PROGRAM "' '" + sample + "' 2>&1"); });
  // The viewer answers once it serves its socket.
  int32_t alive = 0;
  const bool up = SendChannelMessage(rt.folder, InstanceName(), {kMsgQueryAlive, 0, 0, {}}, alive,
                                     SSendLimits{300, 20ms, 5000ms, 1000ms});
  // A second start with the same file opens nothing new and ends.
  const test::CommandResult second = test::RunCommand(rt.Env() + "'" OSTREVAN_PROGRAM "' '" + sample + "' 2>&1");
  int32_t closing = 0;
  const bool closed = SendChannelMessage(rt.folder, InstanceName(), {kMsgCloseViewer, 0, 0, {}}, closing);
  viewer.join();
  ASSERT_TRUE(up);
  EXPECT_EQ(alive, 1);
  EXPECT_EQ(second.status, 0) << second.output;
  EXPECT_TRUE(closed);
  EXPECT_EQ(closing, 1);
  EXPECT_EQ(first.status, 0) << first.output;

  // The hive as text, judged by Python: the placement's values and the one recent file.
  const std::string hive = rt.dir.path() + "/root/profile/Tarvesko/Registry/HKCU.reg";
  const test::CommandResult judged = test::RunCommand(
      "/usr/bin/python3 -c \"import sys; t=open(sys.argv[1],encoding='utf-8').read(); "
      "print('Window Placement' in t, 'RectNormalPosition' in t, t.count(sys.argv[2]))\" '" +
      hive + "' '" + sample + "'");
  EXPECT_EQ(judged.output, "True True 1\n") << hive;
}

// With a viewer of the same user running, a start that is to write a picture hands nothing to
// it: it writes its picture and ends, and the running viewer hears nothing.
TEST(ViewerProgram, AHeadlessPictureStartRunsOnItsOwnBesideARunningViewer) {
  Runtime rt;
  ASSERT_FALSE(rt.folder.empty());
  const std::string sample = rt.dir.path() + "/sample.tsd";
  ASSERT_TRUE(test::WriteFile(sample.c_str(), test::BuildNktFile(test::SampleDisplayFile())));
  CInstanceLock lock;
  ASSERT_TRUE(lock.TryAcquire(rt.folder, InstanceName()));
  CChannelServer server;
  ASSERT_TRUE(server.Bind(rt.folder, InstanceName()));
  std::vector<SChannelMessage> seen;
  std::atomic<bool> done{false};
  std::thread serving([&] {
    while (!done) {
      server.ServePending([&](const SChannelMessage& m) {
        seen.push_back(m);
        return 1;
      });
      std::this_thread::sleep_for(5ms);
    }
  });
  const std::string png = rt.dir.path() + "/alone.png";
  const test::CommandResult run = test::RunCommand(rt.Env() + PinnedEnv() + "OSTREVAN_HEADLESS_PNG='" + png +
                                                   "' '" OSTREVAN_PROGRAM "' '" + sample + "' 2>&1");
  done = true;
  serving.join();
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(PngSize(png), "True 1200 720\n");
  EXPECT_TRUE(seen.empty()) << seen.size() << " messages reached the running viewer";
}

}  // namespace
}  // namespace ost

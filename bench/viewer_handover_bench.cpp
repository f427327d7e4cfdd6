// The hand-over of a second viewer start to the running one: one open-file message sent and
// answered over the private socket, beside a bare connect and close to the same socket (the
// floor). And a headless viewer start to its written window, beside starting /bin/true.
#include <benchmark/benchmark.h>
#include <limits.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "app/CopyDataRecords.h"
#include "app/SingleInstance.h"
#include "app/ViewerChannel.h"
#include "tests/support/NktFileBuilder.h"

namespace {

using namespace ost;

struct Server {
  std::string folder;
  CChannelServer server;
  std::atomic<bool> stop{false};
  std::thread thread;
  Server() {
    char pattern[] = "/tmp/ost_handover_XXXXXX";
    folder = mkdtemp(pattern);
    server.Bind(folder, InstanceName());
    thread = std::thread([this] {
      while (!stop) {
        server.ServePending([](const SChannelMessage& m) { return int32_t(m.bytes.size()); });
        std::this_thread::sleep_for(std::chrono::microseconds(20));
      }
    });
  }
  ~Server() {
    stop = true;
    thread.join();
    server.Close();
    std::filesystem::remove_all(folder);
  }
};

void BM_HandOverOneFile(benchmark::State& state) {
  Server s;
  SOpenFileRecord record;
  record.path = u"/data/plant/2026-01-01.tsd";
  const SChannelMessage message{kMsgOpenFileFromViewer, 0, 0, EncodeOpenFileRecord(record)};
  for (auto _ : state) {
    int32_t answer = 0;
    if (!SendChannelMessage(s.folder, InstanceName(), message, answer) || answer != 1056)
      state.SkipWithError("no answer");
  }
}
BENCHMARK(BM_HandOverOneFile)->Unit(benchmark::kMicrosecond);

void BM_ConnectOnly(benchmark::State& state) {
  Server s;
  const std::string path = s.folder + "/" + InstanceName() + ".sock";
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  path.copy(address.sun_path, sizeof address.sun_path - 1);
  for (auto _ : state) {
    int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) state.SkipWithError("connect");
    close(fd);
  }
}
BENCHMARK(BM_ConnectOnly)->Unit(benchmark::kMicrosecond);

std::string ViewerProgram() {
  char self[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) return {};
  return std::filesystem::path(std::string(self, size_t(n))).parent_path().parent_path() / "app/program/Ostrevan";
}

void BM_HeadlessStartToWrittenWindow(benchmark::State& state) {
  char pattern[] = "/tmp/ost_start_XXXXXX";
  const std::string dir = mkdtemp(pattern);
  const std::string sample = dir + "/sample.tsd";
  test::WriteFile(sample.c_str(), test::BuildNktFile(test::RealisticNktFile(true, false)));
  const std::string command = "XDG_RUNTIME_DIR='" + dir + "' OSTREVAN_ROOT='" + dir +
                              "/root' DISPLAY= " + "OSTREVAN_HEADLESS_PNG='" + dir + "/shown.png' '" + ViewerProgram() +
                              "' '" + sample + "' 2>/dev/null";
  for (auto _ : state)
    if (std::system(command.c_str()) != 0) state.SkipWithError("the viewer failed");
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_HeadlessStartToWrittenWindow)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_StartTrue(benchmark::State& state) {
  for (auto _ : state)
    if (std::system("/bin/true") != 0) state.SkipWithError("true failed");
}
BENCHMARK(BM_StartTrue)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

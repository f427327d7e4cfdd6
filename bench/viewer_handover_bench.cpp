// The hand-over of a second viewer start to the running one: one open-file message sent and
// answered over the private socket, beside a bare connect and close to the same socket (the
// floor). A second viewer program's whole start that hands its file to a running viewer and
// ends (target: 300 ms), beside a program that only connects to that viewer's socket and ends.
// And a headless viewer start to its written window with its language pack, beside the same
// start without the pack and beside starting /bin/true.
#include <benchmark/benchmark.h>
#include <limits.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "app/startup/CopyDataRecords.h"
#include "app/startup/SingleInstance.h"
#include "app/startup/ViewerChannel.h"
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

// A program folder of the viewer without its language pack: the program linked (else copied)
// and its resources linked, so the two starts differ in the pack alone.
std::string ViewerWithoutPack(const std::string& dir) {
  namespace fs = std::filesystem;
  const fs::path program = ViewerProgram();
  const fs::path folder = fs::path(dir) / "nopack";
  fs::create_directories(folder);
  std::error_code error;
  fs::create_hard_link(program, folder / "Ostrevan", error);
  if (error) fs::copy_file(program, folder / "Ostrevan", error);
  fs::create_directory_symlink(program.parent_path() / "resources", folder / "resources", error);
  return folder / "Ostrevan";
}

// A headless start to its written window, with the language pack beside the program (range 1)
// or without it (range 0). The rounds of the two alternate, so a change of the machine's load
// falls on both; each round starts once unmeasured (the pack is unpacked at the first start
// only).
void BM_HeadlessStartToWrittenWindow(benchmark::State& state) {
  char pattern[] = "/tmp/ost_start_XXXXXX";
  const std::string dir = mkdtemp(pattern);
  const std::string sample = dir + "/sample.tsd";
  test::WriteFile(sample.c_str(), test::BuildNktFile(test::RealisticNktFile(true, false)));
  const std::string program = state.range(0) ? ViewerProgram() : ViewerWithoutPack(dir);
  const std::string command = "XDG_RUNTIME_DIR='" + dir + "' OSTREVAN_ROOT='" + dir +
                              "/root' DISPLAY= " + "OSTREVAN_HEADLESS_PNG='" + dir + "/shown.png' '" + program +
                              "' '" + sample + "' 2>/dev/null";
  if (std::system(command.c_str()) != 0) state.SkipWithError("the viewer failed");
  for (auto _ : state)
    if (std::system(command.c_str()) != 0) state.SkipWithError("the viewer failed");
  state.SetLabel(state.range(0) ? "with the language pack" : "without the language pack");
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_HeadlessStartToWrittenWindow)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10)
    ->ArgName("pack")
    ->Arg(1)
    ->Arg(0)
    ->Arg(1)
    ->Arg(0)
    ->Arg(1)
    ->Arg(0);

// A headless viewer serving its socket in a folder of its own, for as long as the object lives;
// every start given to Run() shares that folder.
class RunningViewer {
 public:
  RunningViewer() {
    char pattern[] = "/tmp/ost_second_start_XXXXXX";
    dir_ = mkdtemp(pattern);
    sample_ = dir_ + "/sample.tsd";
    test::WriteFile(sample_.c_str(), test::BuildNktFile(test::RealisticNktFile(true, false)));
    std::string why;
    const std::string folder = OpenChannelFolder(dir_, why);
    socket_ = folder + "/" + InstanceName() + ".sock";
    pid_ = Start({ViewerProgram(), sample_});
    // Serving once the socket answers a connect.
    for (int i = 0; i < 3000 && !ready_; ++i) {
      ready_ = Run({ConnectProgram(), socket_}) == 0;
      if (!ready_) usleep(10000);
    }
  }
  ~RunningViewer() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
    std::filesystem::remove_all(dir_);
  }
  bool ready() const { return ready_; }
  const std::string& sample() const { return sample_; }
  const std::string& socket() const { return socket_; }
  // Runs a program to its end with the viewer's environment; its exit code, -1 when it failed.
  int Run(const std::vector<std::string>& argv) const {
    const pid_t pid = Start(argv);
    int status = 0;
    if (pid <= 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
  }

  static std::string ConnectProgram() {
    return std::filesystem::path(ViewerProgram()).parent_path().parent_path().parent_path() / "bench/connect_only";
  }

 private:
  pid_t Start(const std::vector<std::string>& argv) const {
    const std::vector<std::string> env = {"XDG_RUNTIME_DIR=" + dir_, "OSTREVAN_ROOT=" + dir_ + "/root", "DISPLAY="};
    const pid_t pid = fork();
    if (pid == 0) {
      for (const std::string& e : env) putenv(const_cast<char*>(e.c_str()));
      unsetenv("OSTREVAN_HEADLESS_PNG");
      std::vector<char*> args;
      for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
      args.push_back(nullptr);
      if (!freopen("/dev/null", "w", stderr)) _exit(126);
      execv(args[0], args.data());
      _exit(127);
    }
    return pid;
  }
  std::string dir_;
  std::string sample_;
  std::string socket_;
  pid_t pid_ = -1;
  bool ready_ = false;
};

void BM_SecondStartHandsOver(benchmark::State& state) {
  RunningViewer viewer;
  if (!viewer.ready()) {
    state.SkipWithError("the first viewer does not serve");
    return;
  }
  for (auto _ : state)
    if (viewer.Run({ViewerProgram(), viewer.sample()}) != 0) state.SkipWithError("the second start failed");
}
BENCHMARK(BM_SecondStartHandsOver)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_ConnectOnlyProgram(benchmark::State& state) {
  RunningViewer viewer;
  if (!viewer.ready()) {
    state.SkipWithError("the first viewer does not serve");
    return;
  }
  for (auto _ : state)
    if (viewer.Run({RunningViewer::ConnectProgram(), viewer.socket()}) != 0) state.SkipWithError("no connect");
}
BENCHMARK(BM_ConnectOnlyProgram)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_StartTrue(benchmark::State& state) {
  for (auto _ : state)
    if (std::system("/bin/true") != 0) state.SkipWithError("true failed");
}
BENCHMARK(BM_StartTrue)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

// The print service's speeds, each beside its floor measured in the same run. Each floor is the
// system calls the work cannot do without, on the same files or bytes:
// - classifying 1,000 new data files (readiness, kind, records) against opening, stating and
//   closing them, and 1,000 KT files against the same with a read of their first 512 bytes (a KT
//   file's model is read from it);
// - writing a processed-file list of 10,000 entries against writing the same bytes atomically;
// - 10,000 log lines written and flushed against 10,000 bare writes of the same lines;
// - a status exchange with the service against a bare 24/48-byte round trip on loopback.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/AtomicFile.h"
#include "platform/TextCodec.h"
#include "service/CacheFileManager.h"
#include "service/ErrorLogManager.h"
#include "service/ProtocolServer.h"
#include "service/ServiceLog.h"
#include "service/ServiceLoop.h"
#include "service/TaskFileManager.h"
#include "tests/support/KtaImageBuilder.h"
#include "zezadurar/APSrvProxy.h"
#include "zezadurar/FolderPath.h"

namespace ost {
namespace {

namespace fs = std::filesystem;

// The service's calls take wide strings, while the paths here are built as UTF-8, so they are
// converted at each call.
CString W(const std::string& s) { return CString(Utf8ToUtf16(s)); }

// The process id in the name keeps two runs at the same time apart, and the name keeps the
// benchmarks of one run apart. What an earlier process with the same id left behind is deleted
// first, so the returned folder exists and is empty. The caller removes it.
std::string MakeFolder(const std::string& name) {
  const std::string path =
      fs::temp_directory_path() / ("print-service-bench-" + std::to_string(::getpid()) + "-" + name);
  fs::remove_all(path);
  fs::create_directories(path);
  return path;
}

// --- Classifying new files ---

std::vector<std::string> MakeFiles(const std::string& folder, const char* extension,
                                   const std::vector<uint8_t>& content) {
  std::vector<std::string> paths;
  for (int i = 0; i < 1000; ++i) {
    paths.push_back(folder + "/f" + std::to_string(i) + extension);
    // The stream is a temporary, closed at the end of this statement, so each file is complete and
    // its handle released before the next one is made.
    std::ofstream(paths.back(), std::ios::binary).write(reinterpret_cast<const char*>(content.data()), content.size());
  }
  return paths;
}

// Times only the CheckCandidate calls, one per file, through a manager made anew for each
// iteration. Task 0 is switched on and its search folder is the folder of the files, which is why
// the result is checked in the list of task 0.
void Classify(benchmark::State& state, const char* extension, const std::vector<uint8_t>& content) {
  const std::string folder = MakeFolder(std::string("classify") + extension);
  const std::vector<std::string> paths = MakeFiles(folder, extension, content);
  SAPSettingImage image;
  SetDefaultSettingImage(image);
  image.tasks[0].TaskOn = 1;
  SWatchedSettings settings;
  // The settings hold a pointer to the image, not a copy, so the image must outlive each manager
  // made from them.
  settings.image = &image;
  settings.searchFolders[0] = W(folder);
  CPSErrorLogManager errors;
  for (auto _ : state) {
    state.PauseTiming();
    auto manager = std::make_unique<CPSTaskFileManager>(settings, &errors);
    state.ResumeTiming();
    for (const auto& path : paths) manager->CheckCandidate(W(folder), W(path));
    state.PauseTiming();
    // The check runs with the clock stopped. Without it, a change that makes the service refuse
    // the files would show up as a gain in speed.
    if (manager->TaskListSize(0) != paths.size()) state.SkipWithError("files were not taken");
    manager.reset();
    state.ResumeTiming();
  }
  // The library multiplies this value by the iterations and divides by the elapsed time: 10 passes
  // over 1,000 files in 0.5 s give 20,000 files/s.
  state.counters["files/s"] =
      benchmark::Counter(static_cast<double>(paths.size()), benchmark::Counter::kIsIterationInvariantRate);
  fs::remove_all(folder);
}

void BM_Classify1000DataFiles(benchmark::State& state) { Classify(state, ".tsd", std::vector<uint8_t>(4096, 'x')); }
BENCHMARK(BM_Classify1000DataFiles)->Unit(benchmark::kMillisecond)->UseRealTime();

// KT-family files are opened once more to read their model.
void BM_Classify1000KtFiles(benchmark::State& state) {
  test::KtaImagePlan plan = test::SampleKtaImage(false);
  plan.modelCode = 0x10022;
  Classify(state, ".kad", test::BuildKtaImage(plan).bytes);
}
BENCHMARK(BM_Classify1000KtFiles)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Floor_OpenStatClose1000(benchmark::State& state) {
  const std::string folder = MakeFolder("open");
  const std::vector<std::string> paths = MakeFiles(folder, ".tsd", std::vector<uint8_t>(4096, 'x'));
  for (auto _ : state) {
    for (const auto& path : paths) {
      struct stat st;
      const int fd = ::open(path.c_str(), O_RDONLY);
      ::fstat(fd, &st);
      ::close(fd);
    }
  }
  state.counters["files/s"] = benchmark::Counter(1000, benchmark::Counter::kIsIterationInvariantRate);
  fs::remove_all(folder);
}
BENCHMARK(BM_Floor_OpenStatClose1000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Floor_OpenStatRead512Close1000KtFiles(benchmark::State& state) {
  test::KtaImagePlan plan = test::SampleKtaImage(false);
  // The same plan and model code as in the classifying benchmark, so both read files of equal
  // content. Change them together, or the ratio loses its meaning.
  plan.modelCode = 0x10022;
  const std::string folder = MakeFolder("openkt");
  const std::vector<std::string> paths = MakeFiles(folder, ".kad", test::BuildKtaImage(plan).bytes);
  char head[512];
  for (auto _ : state) {
    for (const auto& path : paths) {
      struct stat st;
      const int fd = ::open(path.c_str(), O_RDONLY);
      ::fstat(fd, &st);
      benchmark::DoNotOptimize(::read(fd, head, sizeof head));
      ::close(fd);
    }
  }
  state.counters["files/s"] = benchmark::Counter(1000, benchmark::Counter::kIsIterationInvariantRate);
  fs::remove_all(folder);
}
BENCHMARK(BM_Floor_OpenStatRead512Close1000KtFiles)->Unit(benchmark::kMillisecond)->UseRealTime();

// --- Writing a processed-file list ---

std::vector<SPSFileEntry> ManyEntries(const std::string& folder) {
  std::vector<SPSFileEntry> entries(10000);
  for (size_t i = 0; i < entries.size(); ++i) {
    SetFieldText(entries[i].path, W(folder + "/recording-" + std::to_string(i) + ".tsd").view());
    // Each entry gets its own time, one unit after the entry before it, and its own path, so no
    // two entries are alike.
    entries[i].creationTime = entries[i].lastWriteTime = 133000000000000000ull + i;
    entries[i].SetState(0, kTaskStateDone);
  }
  return entries;
}

void BM_SaveFolder10000(benchmark::State& state) {
  const std::string folder = MakeFolder("save");
  CPSCacheFileManager cache;
  // The list is filled once, before the loop, so the cost of building 10,000 entries stays out of
  // the measured save.
  cache.UpdateFolder(W(folder), {}, ManyEntries(folder), {});
  for (auto _ : state)
    if (!cache.SaveFolder(W(folder))) state.SkipWithError("not saved");
  fs::remove_all(folder);
}
BENCHMARK(BM_SaveFolder10000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Floor_AtomicWriteOfTheSameBytes(benchmark::State& state) {
  const std::string folder = MakeFolder("savefloor");
  // The bytes are composed before the loop: the floor holds the atomic write alone, and composing
  // the list counts only in the benchmark above.
  const std::vector<uint8_t> bytes = ComposeCacheBytes(ManyEntries(folder));
  for (auto _ : state)
    if (!WriteFileAtomically(W(folder + "/list"), bytes.data(), bytes.size(), 0640)) state.SkipWithError("not written");
  state.counters["bytes"] = static_cast<double>(bytes.size());
  fs::remove_all(folder);
}
BENCHMARK(BM_Floor_AtomicWriteOfTheSameBytes)->Unit(benchmark::kMillisecond)->UseRealTime();

// --- Log lines ---

void BM_Log10000Lines(benchmark::State& state) {
  const std::string shared = MakeFolder("log");
  for (auto _ : state) {
    state.PauseTiming();
    // The old log folder goes before the log is opened, so each iteration starts with no earlier
    // lines. Both steps are outside the measured time.
    fs::remove_all(shared + "/Log");
    OpenServiceLog(W(shared));
    state.ResumeTiming();
    for (int i = 0; i < 10000; ++i) Info(u"Find a new file %s.", u"/srv/recorders/line-7/recording-000123.tsd");
    CLSLogSystem::Instance().Close();  // every line written and flushed
  }
  state.counters["lines/s"] = benchmark::Counter(10000, benchmark::Counter::kIsIterationInvariantRate);
  fs::remove_all(shared);
}
BENCHMARK(BM_Log10000Lines)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Floor_10000BareWrites(benchmark::State& state) {
  const std::string folder = MakeFolder("logfloor");
  std::u16string line = u"2025/06/17 14:03:09.042\tM\tFind a new file /srv/recorders/line-7/recording-000123.tsd.\r\n";
  // The text is written as raw UTF-16, two bytes a unit: this line has 87 units, so each write is
  // 174 bytes.
  const std::string bytes(reinterpret_cast<const char*>(line.data()), line.size() * 2);
  for (auto _ : state) {
    const int fd = ::open((folder + "/log").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND, 0640);
    // The negation uses the result of write, since a plain cast to void does not silence the
    // unused-result warning in GCC.
    for (int i = 0; i < 10000; ++i) (void)!::write(fd, bytes.data(), bytes.size());
    ::fdatasync(fd);
    ::close(fd);
  }
  state.counters["lines/s"] = benchmark::Counter(10000, benchmark::Counter::kIsIterationInvariantRate);
  fs::remove_all(folder);
}
BENCHMARK(BM_Floor_10000BareWrites)->Unit(benchmark::kMillisecond)->UseRealTime();

// --- One exchange ---

class Source : public IServiceStatusSource {
 public:
  // Fixed answers, so the exchange measures the protocol and the loop, not the gathering of a real
  // status.
  SAPStatusBody Status() override { return {2, 0, 1, 1}; }
  std::vector<SAPTaskErrorLog> ErrorRecords() override { return {}; }
  bool ResetCaches() override { return true; }
};

// Runs the service's loop in a second thread and the proxy in this one. The server thread takes a
// free port, as the address leaves the port at 0, and reads it back with getsockname.
void BM_StatusExchange(benchmark::State& state) {
  Source source;
  CPSPacketHandlerR010000 handler(source);
  PacketHandlerRegistry registry{{kServiceProtocolVersion, &handler}};
  CServiceLoop loop;
  uint16_t port = 0;
  std::promise<void> ready;
  std::thread server([&] {
    loop.Bind();
    CZRConnectionHandlerMgr manager(std::make_unique<CPSReqHandlerFactory>(registry));
    CZRAcceptor acceptor(manager);
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof a;
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &length);
    port = ntohs(a.sin_port);
    acceptor.Listen(fd);
    // Set only after the port is stored and the acceptor listens. The wait on the future therefore
    // makes it correct to read the port without a lock and to connect at once.
    ready.set_value();
    loop.Run();
  });
  ready.get_future().wait();
  CAPSrvProxy proxy;
  proxy.SetPort(port);
  // After an error here the loop below runs no iteration, but the shutdown after it still does, so
  // the thread is joined.
  if (proxy.Connect() != kProxyConnected) state.SkipWithError("no connection");
  SAPStatusBody status;
  for (auto _ : state)
    if (!proxy.GetStatus(status)) state.SkipWithError("exchange failed");
  proxy.Disconnect();
  loop.Quit();
  // The thread uses the loop, registry and port by reference, so it must have ended before they
  // leave scope.
  server.join();
}
// Wall-clock time is used because part of the work happens in the server thread, which this
// thread's CPU time would not count.
BENCHMARK(BM_StatusExchange)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_Floor_BareRoundTrip(benchmark::State& state) {
  const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof a;
  ::bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a);
  ::listen(listener, 1);
  ::getsockname(listener, reinterpret_cast<sockaddr*>(&a), &length);
  std::thread echo([&] {
    const int fd = ::accept(listener, nullptr, nullptr);
    const int on = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    uint8_t in[24], out[48] = {};
    for (;;) {
      size_t got = 0;
      // TCP may deliver the 24 bytes in pieces, say 10 and then 14, so they are gathered before
      // the reply. A closed connection leaves fewer than 24 and ends the thread.
      while (got < 24) {
        const ssize_t n = ::recv(fd, in + got, 24 - got, 0);
        if (n <= 0) break;
        got += static_cast<size_t>(n);
      }
      if (got < 24) break;
      ::send(fd, out, sizeof out, 0);
    }
    ::close(fd);
  });
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  const int on = 1;
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  uint8_t request[24] = {}, reply[48];
  for (auto _ : state) {
    ::send(fd, request, sizeof request, 0);
    size_t got = 0;
    while (got < sizeof reply) got += static_cast<size_t>(::recv(fd, reply + got, sizeof reply - got, 0));
  }
  ::close(fd);
  // The client's socket is closed first: that ends the echo thread's recv, and without it this
  // join would wait forever.
  echo.join();
  ::close(listener);
}
BENCHMARK(BM_Floor_BareRoundTrip)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
}  // namespace ost

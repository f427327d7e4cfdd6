// Downloads from a data server and the grouping of a file list into sequences, beside their
// floors measured in the same run. Floor of the download: the same bytes sent over loopback by
// a thread and written to a file, which any download must do; of the grouping: one stable sort
// of the same rows, the least an ordering by group and time needs.
//
//   BM_Download/Proxy        100 MiB read from a loopback server into a local copy, in chunks of
//                            1 MiB (target: at least 50 MB/s); the server is a thread of this
//                            process that answers each request with the least work (the bytes
//                            copied from memory into the reply)
//   BM_Download/ServerOnly   that server's own pace: the same 100 chunk requests exchanged on a
//                            bare connection, with no keep-alives and nothing written
//   BM_Download/SocketCopy   the floor: 100 MiB sent over a loopback TCP connection by a thread
//                            of this process and written to a file in 1 MiB pieces
//   BM_Sequences/Build       BuildSequences of 10,000 files in 100 sequences (target: 100 ms)
//   BM_Sequences/StableSort  the floor: the same rows grouped and ordered by std::stable_sort
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "dataserver/ClientMessages.h"
#include "dataserver/Exchange.h"
#include "dataserver/FileSrvProxy.h"
#include "dataserver/MessageConversion.h"
#include "dataserver/ServerFiles.h"
#include "foundation/ByteOrder.h"
#include "platform/FileBytes.h"
#include "platform/PrivateFolder.h"
#include "platform/TextCodec.h"

namespace ost {
namespace {

constexpr uint64_t kDownloadBytes = 100ull << 20;
constexpr size_t kPiece = 1 << 20;

// A data server on two loopback ports, each connection served by a thread of its own: it
// answers the login with a session, a chunk read with the bytes of one file (the pattern the
// test peer serves, at most 1 MiB a reply) and every other request with an empty success.
class CThreadDataServer {
 public:
  explicit CThreadDataServer(uint64_t size) : size_(size) {
    // The file's bytes repeat every kPattern bytes: a reply copies them from here.
    pattern_.resize(kDSMaxChunk + kPattern);
    for (size_t j = 0; j < pattern_.size(); ++j) {
      const size_t k = j % kPattern;
      pattern_[j] = static_cast<uint8_t>((kSeed * 131 + k * 31 + ((k * k) >> 3)) & 255);
    }
    ok_ = Listen(control_, controlPort_) && Listen(data_, dataPort_);
    if (!ok_) return;
    acceptors_.emplace_back([this] { Accept(control_); });
    acceptors_.emplace_back([this] { Accept(data_); });
  }
  ~CThreadDataServer() {
    stop_ = true;
    for (int fd : {control_, data_})
      if (fd >= 0) shutdown(fd, SHUT_RDWR);
    for (std::thread& t : acceptors_) t.join();
    for (int fd : {control_, data_})
      if (fd >= 0) close(fd);
  }
  bool ok() const { return ok_; }
  uint16_t controlPort() const { return controlPort_; }
  uint16_t dataPort() const { return dataPort_; }

 private:
  static constexpr size_t kPattern = 4093;
  static constexpr size_t kSeed = 3;

  static bool Listen(int& fd, uint16_t& port) {
    fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(fd, 4) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
      return false;
    port = ntohs(address.sin_port);
    return true;
  }

  void Accept(int listener) {
    std::vector<std::thread> served;
    for (;;) {
      const int c = accept(listener, nullptr, nullptr);
      if (c < 0) break;
      served.emplace_back([this, c] { Serve(c); });
    }
    for (std::thread& t : served) t.join();
  }

  static bool ReceiveAll(int fd, uint8_t* to, size_t n) {
    while (n > 0) {
      const ssize_t got = recv(fd, to, n, 0);
      if (got <= 0) return false;
      to += got;
      n -= static_cast<size_t>(got);
    }
    return true;
  }

  void Serve(int c) {
    // Every request the client sends is far below 64 KiB.
    std::vector<uint8_t> request(64 << 10), reply(kDSChunkReplyBuffer);
    while (!stop_) {
      uint8_t head[8];
      if (!ReceiveAll(c, head, 8)) break;
      const uint64_t length = LoadBE64(head);
      if (length < 24 || length > request.size()) break;
      std::memcpy(request.data(), head, 8);
      if (!ReceiveAll(c, request.data() + 8, length - 8)) break;
      if (ConvertRequestToHost(request.data(), length) != ConvertResult::kConverted) break;
      const size_t n = Answer(request.data(), length, reply.data());
      if (ConvertResponseToNetwork(reply.data(), n) != ConvertResult::kConverted) break;
      if (!WriteAllToDescriptor(c, reply.data(), n)) break;
    }
    close(c);
  }

  // The reply in host order: the header of 32 bytes, then the body.
  size_t Answer(const uint8_t* request, size_t length, uint8_t* reply) const {
    const uint32_t version = LoadLE32(request + 8), sequence = LoadLE32(request + 12);
    const uint32_t command = LoadLE32(request + 16);
    size_t body = 0;
    if (command == 0x0201) {  // the login: a session number
      StoreLE32(reply + 32, 7);
      StoreLE32(reply + 36, 0);
      body = 8;
    } else if (command == kDSReadChunk && length >= kDSReadChunkLength) {
      const uint64_t first = LoadLE64(request + 536), last = LoadLE64(request + 544);
      if (first < size_ && last >= first) {
        const uint64_t end = std::min({last, size_ - 1, first + kDSMaxChunk - 1});
        StoreLE64(reply + 32, first);
        StoreLE64(reply + 40, end);
        const size_t n = static_cast<size_t>(end - first + 1);
        std::memcpy(reply + 48, pattern_.data() + first % kPattern, n);
        body = 16 + n;
      }
    }
    std::memset(reply, 0, 32);
    StoreLE64(reply, 32 + body);
    StoreLE32(reply + 12, version);
    StoreLE32(reply + 16, sequence);
    StoreLE32(reply + 20, 0x10000 + command);
    return 32 + body;
  }

  const uint64_t size_;
  std::vector<uint8_t> pattern_;
  int control_ = -1, data_ = -1;
  uint16_t controlPort_ = 0, dataPort_ = 0;
  bool ok_ = false;
  std::atomic<bool> stop_{false};
  std::vector<std::thread> acceptors_;
};

void BM_DownloadProxy(benchmark::State& state) {
  CThreadDataServer server(kDownloadBytes);
  CPrivateFolder folder;
  if (!server.ok() || !folder.Create("dsbench")) {
    state.SkipWithError("the server did not start");
    return;
  }
  SFileSrvConnectParams p;
  p.serverHostName = u"127.0.0.1";
  p.controlPort = server.controlPort();
  p.dataPort = server.dataPort();
  p.protocolVersion = kDSVersion80;
  CGZRFileSrvProxy proxy(p);
  if (proxy.OpenSession() != 0 || proxy.Connect() != 0) {
    state.SkipWithError("no session");
    return;
  }
  CGZRFileSrvDataFile file(nullptr, Utf8ToUtf16(folder.Path()), u"big.kld");
  file.MutableInfo().size = kDownloadBytes;
  for (auto _ : state) {
    state.PauseTiming();
    file.DeleteLocalFile();
    state.ResumeTiming();
    if (proxy.ReadListedFile(file) != 0) state.SkipWithError("the download failed");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kDownloadBytes));
  proxy.Disconnect();
  proxy.CloseSession();
}
BENCHMARK(BM_DownloadProxy)->Name("BM_Download/Proxy")->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

void BM_DownloadServerOnly(benchmark::State& state) {
  CThreadDataServer server(kDownloadBytes);
  CTcpClient socket;
  if (!server.ok() || socket.Connect("127.0.0.1", server.dataPort(), 5000) != TcpResult::kOk) {
    state.SkipWithError("the server did not start");
    return;
  }
  std::vector<uint8_t> request(kDSReadChunkLength), reply(kDSChunkReplyBuffer);
  uint32_t sequence = 0;
  for (auto _ : state) {
    for (uint64_t first = 0; first < kDownloadBytes; first += kPiece) {
      const size_t length =
          BuildReadChunkRequest(request, {kDSVersion80, sequence++}, u"big.kld", first, kDownloadBytes - 1);
      if (ExchangeMessage(socket, request.data(), length, request.size(), reply.data(), reply.size(), true) !=
          ExchangeStatus::kOk) {
        state.SkipWithError("the exchange failed");
        return;
      }
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kDownloadBytes));
  socket.Close();
}
BENCHMARK(BM_DownloadServerOnly)
    ->Name("BM_Download/ServerOnly")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->UseRealTime();

void BM_DownloadSocketCopy(benchmark::State& state) {
  CPrivateFolder folder;
  folder.Create("dsbench");
  const int listener = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(listener, 1) != 0 ||
      getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    state.SkipWithError("no loopback socket");
    return;
  }
  std::vector<uint8_t> piece(kPiece, 0x5A), received(kPiece);
  for (auto _ : state) {
    std::thread sender([&] {
      const int c = accept(listener, nullptr, nullptr);
      for (uint64_t sent = 0; sent < kDownloadBytes; sent += kPiece)
        WriteAllToDescriptor(c, piece.data(), piece.size());
      close(c);
    });
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address);
    const int out = folder.CreateFile("copy" + std::to_string(state.iterations()));
    for (uint64_t got = 0; got < kDownloadBytes;) {
      size_t have = 0;
      while (have < kPiece) {
        const ssize_t n = recv(s, received.data() + have, kPiece - have, 0);
        if (n <= 0) break;
        have += static_cast<size_t>(n);
      }
      if (have == 0) break;
      WriteAllToDescriptor(out, received.data(), have);
      got += have;
    }
    close(out);
    close(s);
    sender.join();
  }
  close(listener);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kDownloadBytes));
}
BENCHMARK(BM_DownloadSocketCopy)
    ->Name("BM_Download/SocketCopy")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->UseRealTime();

// 10,000 files of 100 sequences listed in a shuffled order, with shuffled start times.
struct Row {
  uint8_t sequence;
  int64_t start;
};

std::vector<Row> Rows() {
  std::mt19937 random(24);
  std::vector<Row> rows;
  for (int i = 0; i < 10000; ++i) rows.push_back({static_cast<uint8_t>(i % 100), i / 100});
  std::shuffle(rows.begin(), rows.end(), random);
  return rows;
}

void BM_SequencesBuild(benchmark::State& state) {
  CGZRFileSrvDataFileList list(nullptr, u"/unused");
  for (const Row& r : Rows()) {
    CGZRFileSrvDataFile* file = list.AddFile(u"F.kld");
    file->MutableInfo().sequenceId[0] = r.sequence;
    file->MutableInfo().sequenceId[15] = 0xAA;
    file->MutableInfo().startTime = {1700000000 + r.start, 0.5};
  }
  for (auto _ : state) {
    list.BuildSequences();
    benchmark::DoNotOptimize(list.GetSequenceCount());
  }
  if (list.GetSequenceCount() != 100) state.SkipWithError("wrong grouping");
}
BENCHMARK(BM_SequencesBuild)->Name("BM_Sequences/Build")->Unit(benchmark::kMillisecond);

void BM_SequencesStableSort(benchmark::State& state) {
  const std::vector<Row> rows = Rows();
  for (auto _ : state) {
    // Each row's group is the order in which its sequence was first listed.
    std::vector<std::pair<int, const Row*>> keyed;
    std::vector<uint8_t> seen;
    keyed.reserve(rows.size());
    for (const Row& r : rows) {
      auto it = std::find(seen.begin(), seen.end(), r.sequence);
      if (it == seen.end()) it = seen.insert(seen.end(), r.sequence);
      keyed.emplace_back(static_cast<int>(it - seen.begin()), &r);
    }
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
      return a.first != b.first ? a.first < b.first : a.second->start < b.second->start;
    });
    benchmark::DoNotOptimize(keyed.data());
  }
}
BENCHMARK(BM_SequencesStableSort)->Name("BM_Sequences/StableSort")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ost

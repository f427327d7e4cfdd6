// Downloads from the data-server stand-in and the grouping of a file list into sequences, beside
// their floors measured in the same run.
//
//   BM_Download/Proxy        100 MiB read from the loopback stand-in into a local copy, in chunks
//                            of 1 MiB (target: at least 50 MB/s)
//   BM_Download/StandInOnly  the stand-in's own pace: the same 100 chunk requests exchanged on a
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
#include <cstdio>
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
#include "platform/FileBytes.h"
#include "platform/PrivateFolder.h"
#include "platform/TextCodec.h"
#include "tests/support/DataServerPeer.h"

namespace ost {
namespace {

constexpr uint64_t kDownloadBytes = 100ull << 20;
constexpr size_t kPiece = 1 << 20;

void BM_DownloadProxy(benchmark::State& state) {
  test::DataServerPeer peer;
  CPrivateFolder folder;
  if (!peer.ok() || !folder.Create("dsbench") ||
      !peer.Files("[{\"name\": \"big.kld\", \"size\": " + std::to_string(kDownloadBytes) + ", \"seed\": 3}]")) {
    state.SkipWithError("the stand-in did not start");
    return;
  }
  SFileSrvConnectParams p;
  p.serverHostName = u"127.0.0.1";
  p.controlPort = peer.controlPort();
  p.dataPort = peer.dataPort();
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
    peer.Clear();  // the stand-in's log of requests stays small
    state.ResumeTiming();
    if (proxy.ReadListedFile(file) != 0) state.SkipWithError("the download failed");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kDownloadBytes));
  proxy.Disconnect();
  proxy.CloseSession();
}
BENCHMARK(BM_DownloadProxy)->Name("BM_Download/Proxy")->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

void BM_DownloadStandInOnly(benchmark::State& state) {
  test::DataServerPeer peer;
  CTcpClient socket;
  if (!peer.ok() ||
      !peer.Files("[{\"name\": \"big.kld\", \"size\": " + std::to_string(kDownloadBytes) + ", \"seed\": 3}]") ||
      socket.Connect("127.0.0.1", peer.dataPort(), 5000) != TcpResult::kOk) {
    state.SkipWithError("the stand-in did not start");
    return;
  }
  std::vector<uint8_t> request(kDSReadChunkLength), reply(kDSChunkReplyBuffer);
  uint32_t sequence = 0;
  for (auto _ : state) {
    state.PauseTiming();
    peer.Clear();
    state.ResumeTiming();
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
}
BENCHMARK(BM_DownloadStandInOnly)
    ->Name("BM_Download/StandInOnly")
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

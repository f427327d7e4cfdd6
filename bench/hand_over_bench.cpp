// The open-file-info hand-over of a 100 MB measurement from the data-server stand-in, beside its
// floor measured in the same run: the download manager's download of the same file alone.
//
// - BM_HandOverMeasurement: ProcessReader in measurement mode (folders made, the file downloaded,
//   opened into a document, the manager attached, the local copy deleted, the folders removed).
//   The document is loaded from a scripted reader, so the figure is the hand-over's own cost
//   over the download. Target: at most 200 ms over the floor.
// - BM_DownloadFloor: CGZRFileDownloadMgr::DownloadLoggingFile of the same file into a folder.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/documents/OpenFileInfoHandOver.h"
#include "dataserver/FileDownloadMgr.h"
#include "dataserver/MessageConversion.h"
#include "foundation/ByteOrder.h"
#include "model/document/DataDoc.h"
#include "model/document/DocumentPorts.h"
#include "platform/TextCodec.h"
#include "tests/support/DataServerPeer.h"
#include "tests/support/OpenFileInfoBuilder.h"
#include "tests/support/ScriptedDataFile.h"
#include "tests/support/ScriptedFileAccess.h"

namespace {

using namespace ost;

constexpr uint64_t kSize = 100ull * 1000 * 1000;
const char kDataSet[] = "a0a1a2a3a4a5a6a7a8a9aaabacadaeaf";

DSGuid GuidFromHex(const std::string& hex) {
  DSGuid g{};
  for (size_t i = 0; i < 16 && 2 * i + 1 < hex.size(); ++i)
    g[i] = static_cast<uint8_t>(std::stoi(hex.substr(2 * i, 2), nullptr, 16));
  return g;
}

test::DataServerPeer& Peer() {
  static test::DataServerPeer* peer = [] {
    auto* p = new test::DataServerPeer;
    p->Clear();
    p->Set("\"list_batch\": 1000000, \"info_batch\": 500, \"chunk_limit\": 1048576, \"reply_version\": null, "
           "\"availability\": 0, \"logging_path\": \"D:\\\\Logging\\\\L0001.kld\", \"second_value\": 3");
    p->Files("[{\"name\": \"L0001.kld\", \"size\": " + std::to_string(kSize) +
                 ", \"seed\": 5, \"sequence\": \"00000000000000000000000000000000\", \"start\": [1700000000, 1, 4], "
                 "\"end\": [1700000060, 0, 1], \"data_count\": 7, \"file_id\": \"" +
                 std::string(32, 'f') + "\"}]",
             kDataSet);
    return p;
  }();
  return *peer;
}

std::string Root() {
  static const std::string root =
      std::filesystem::temp_directory_path().string() + "/hand_over_bench_" + std::to_string(getpid());
  return root;
}

struct ScriptedHost : IHandOverHost {
  struct Opener : IReaderOpener {
    IFileAccess* Open(const char16_t*) override { return reader; }
    void Close(IFileAccess*) override {}
    IFileAccess* reader = nullptr;
  };
  CGDataDoc* OpenDownloadedFile(const CString& path, bool, bool& wasOpen) override {
    wasOpen = false;
    readers.push_back(std::make_unique<CScriptedFileAccess>());
    test::SScriptedFileShape shape;
    shape.dataCount = 10;
    test::ScriptDataFile(*readers.back(), shape);
    opener.reader = readers.back().get();
    docs.push_back(std::make_unique<CGDataDoc>());
    SetReaderOpener(&opener);
    docs.back()->NewDocument();
    docs.back()->LoadDocument(path);
    SetReaderOpener(nullptr);
    return docs.back().get();
  }
  std::vector<CGDataDoc*> OpenDataDocs() override { return {}; }
  void ActivateDocument(CGDataDoc&) override {}
  void ShowError(int, const CString&) override { ++errors; }
  void PostError(int) override { ++errors; }
  void SetCopyDataAccepted(bool) override {}
  Opener opener;
  std::vector<std::unique_ptr<CScriptedFileAccess>> readers;
  std::vector<std::unique_ptr<CGDataDoc>> docs;
  int errors = 0;
};

std::vector<uint8_t> Image(int round) {
  std::vector<uint8_t> b = test::BuildOpenFileInfo(0, {});
  const std::u16string host = u"127.0.0.1";
  for (size_t i = 0; i < host.size(); ++i) StoreLE16(b.data() + 2 * i, host[i]);
  StoreLE32(b.data() + 512, Peer().controlPort());
  StoreLE32(b.data() + 516, Peer().dataPort());
  StoreLE32(b.data() + 692, kDSVersion80);
  const DSGuid set = GuidFromHex(kDataSet);
  std::memcpy(b.data() + 696, set.data(), 16);
  StoreLE32(b.data() + 1752, 0x01020304);
  StoreLE32(b.data() + 1756, static_cast<uint32_t>(round));
  return b;
}

void BM_HandOverMeasurement(benchmark::State& state) {
  int round = 0;
  for (auto _ : state) {
    ScriptedHost host;
    CZROpenFileInfoReader reader;
    reader.Parse(Image(++round));
    COpenFileInfoHandOver handOver(host, Root());
    if (handOver.ProcessReader(reader) != 0 || host.errors) state.SkipWithError("hand-over failed");
    host.docs.clear();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kSize));
}
BENCHMARK(BM_HandOverMeasurement)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_DownloadFloor(benchmark::State& state) {
  SFileSrvConnectParams params;
  CZROpenFileInfoReader reader;
  reader.Parse(Image(0));
  reader.MakeConnectParams(params);
  const std::string folder = Root() + "/floor";
  for (auto _ : state) {
    std::filesystem::create_directories(folder + "/m");
    {
      CGZRFileDownloadMgr manager(nullptr, 0, Utf8ToUtf16(folder), Utf8ToUtf16(folder + "/m"));
      manager.SetConnectParams(params);
      manager.SetLoggingIds(reader.GetLoggingId1(), reader.GetLoggingId2(), 0, 0);
      std::u16string name;
      if (manager.DownloadLoggingFile(name) != 0) state.SkipWithError("download failed");
    }
    std::filesystem::remove_all(folder);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kSize));
}
BENCHMARK(BM_DownloadFloor)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

// Conversion of data-server messages by the layout interpreter, beside its floors measured in
// the same run: the same fields swapped by hand-written code, and a plain copy of the bytes.
//
//   BM_SmallMessages/Layout      100,000 conversions of small messages (target: under 100 ms)
//   BM_SmallMessages/HandWritten the same swaps written out for these five layouts
//   BM_SmallMessages/Copy        copying the same bytes
//   BM_FileInfoReply/Layout      a 500-record 0x10504 reply converted and read (target: 5 ms)
//   BM_FileInfoReply/HandWritten the same record fields swapped by hand-written code
//   BM_FileInfoReply/Copy        copying the reply's 1,156,040 bytes
// Floor: the hand-written swaps of the same fields, the shortest plain loop that converts them;
// the copy shows the memory's own pace.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "dataserver/ClientMessages.h"
#include "dataserver/MessageConversion.h"
#include "foundation/ByteOrder.h"
#include "foundation/MessageFrame.h"

namespace ost {
namespace {

constexpr int kSmallConversions = 100000;

struct Small {
  std::vector<uint8_t> bytes;
  bool request;
};

// Five small messages of the client in host order: login (5.1), its answer, read chunk, its
// answer (header and offsets), keep-alive.
std::vector<Small> SmallMessages() {
  std::vector<Small> m;
  std::vector<uint8_t> login(kDSLoginLength);
  DSGuid id{};
  BuildLoginRequest(login, {kDSVersion51, 1}, u"viewer-pc", u"operator", id, 5);
  m.push_back({login, true});
  std::vector<uint8_t> read(kDSReadChunkLength);
  BuildReadChunkRequest(read, {kDSVersion51, 2}, u"F001.kld", 0, 1048575);
  m.push_back({read, true});
  std::vector<uint8_t> alive(24);
  BuildKeepAliveRequest(alive, {kDSVersion51, 3});
  m.push_back({alive, true});
  for (uint32_t id32 : {0x10201u, 0x10505u}) {
    std::vector<uint8_t> r(48);
    SReplyHeader h{48, 0, kDSVersion51, 4, id32, 0, 0};
    PutReplyHeader(r, h);
    ConvertResponseHeader(r.data());  // replies are converted as they arrive
    m.push_back({r, false});
  }
  return m;
}

// Each message is converted and converted back, so that every conversion starts from the form
// its direction expects.
void BM_SmallMessagesLayout(benchmark::State& state) {
  std::vector<Small> m = SmallMessages();
  for (auto _ : state) {
    for (int i = 0; i < kSmallConversions / 2; ++i) {
      Small& s = m[i % m.size()];
      if (s.request) {
        ConvertRequestToNetwork(s.bytes.data(), s.bytes.size());
        ConvertRequestToHost(s.bytes.data(), s.bytes.size());
      } else {
        ConvertResponseToHost(s.bytes.data(), s.bytes.size());
        ConvertResponseToNetwork(s.bytes.data(), s.bytes.size());
      }
    }
    benchmark::DoNotOptimize(m[0].bytes.data());
  }
  state.SetItemsProcessed(state.iterations() * kSmallConversions);
}
BENCHMARK(BM_SmallMessagesLayout)->Name("BM_SmallMessages/Layout")->Unit(benchmark::kMillisecond);

void SwapUnits16(uint8_t* p, size_t n) {
  for (size_t i = 0; i < n; ++i) Swap16InPlace(p + 2 * i);
}

void SwapGuid(uint8_t* p) {
  Swap32InPlace(p);
  Swap16InPlace(p + 4);
  Swap16InPlace(p + 6);
}

// The swaps of the five layouts written out; `toNetwork` tells in which order the command is
// found.
void HandWritten(Small& s, bool toNetwork) {
  uint8_t* p = s.bytes.data();
  if (!s.request) {
    ConvertResponseHeader(p);
    Swap64InPlace(p + 32);
    Swap64InPlace(p + 40);
    return;
  }
  const uint32_t command = toNetwork ? LoadLE32(p + 16) : LoadBE32(p + 16);
  ConvertRequestHeader(p);
  if (command == kDSLogin) {
    SwapUnits16(p + 24, 256);
    SwapUnits16(p + 536, 72);
    SwapUnits16(p + 696, 24);
    Swap64InPlace(p + 744);
  } else if (command == kDSReadChunk) {
    SwapGuid(p + 24);
    SwapGuid(p + 40);
    SwapUnits16(p + 56, 260);
    Swap64InPlace(p + 576);
    Swap64InPlace(p + 584);
  }
}

void BM_SmallMessagesHandWritten(benchmark::State& state) {
  std::vector<Small> m = SmallMessages();
  for (auto _ : state) {
    for (int i = 0; i < kSmallConversions / 2; ++i) {
      Small& s = m[i % m.size()];
      HandWritten(s, s.request);
      HandWritten(s, !s.request);
    }
    benchmark::DoNotOptimize(m[0].bytes.data());
  }
  state.SetItemsProcessed(state.iterations() * kSmallConversions);
}
BENCHMARK(BM_SmallMessagesHandWritten)->Name("BM_SmallMessages/HandWritten")->Unit(benchmark::kMillisecond);

void BM_SmallMessagesCopy(benchmark::State& state) {
  std::vector<Small> m = SmallMessages();
  std::vector<uint8_t> target(kDSLoginLength);
  for (auto _ : state) {
    for (int i = 0; i < kSmallConversions; ++i) {
      const Small& s = m[i % m.size()];
      std::memcpy(target.data(), s.bytes.data(), s.bytes.size());
      benchmark::ClobberMemory();
    }
  }
  state.SetItemsProcessed(state.iterations() * kSmallConversions);
}
BENCHMARK(BM_SmallMessagesCopy)->Name("BM_SmallMessages/Copy")->Unit(benchmark::kMillisecond);

// A 500-record answer of version 5.0 as it arrives.
std::vector<uint8_t> FileInfoReplyOnTheWire() {
  const size_t n = kDSMaxInfoRecords;
  std::vector<uint8_t> r(40 + n * kFileInfoRecordSize);
  SReplyHeader h{r.size(), 0, kDSVersion50, 0, 0x10504, 0, 0};
  PutReplyHeader(r, h);
  StoreLE32(r.data() + 32, static_cast<uint32_t>(n));
  for (size_t i = 0; i < n; ++i) {
    SFileSrvDataFileInfo info;
    info.name = u"F" + std::u16string(12, static_cast<char16_t>(u'0' + i % 10)) + u".kld";
    info.size = 1000000 + i;
    info.startTime = {1700000000 + static_cast<int64_t>(i), 0.5};
    for (auto& t : info.shortTexts) t = u"short text";
    for (auto& t : info.longTexts) t = u"a longer text of the file";
    WriteFileInfoRecord(info, true, std::span(r).subspan(40 + i * kFileInfoRecordSize));
  }
  ConvertResponseToNetwork(r.data(), r.size());
  return r;
}

void BM_FileInfoReplyLayout(benchmark::State& state) {
  const std::vector<uint8_t> wire = FileInfoReplyOnTheWire();
  std::vector<uint8_t> reply(wire.size());
  std::vector<SFileSrvDataFileInfo> records(kDSMaxInfoRecords);
  for (auto _ : state) {
    std::memcpy(reply.data(), wire.data(), wire.size());
    ConvertResponseToHost(reply.data(), reply.size());
    size_t count = 0;
    bool more = false;
    ParseFileInfoReply(reply, records, count, more);
    benchmark::DoNotOptimize(count);
  }
}
BENCHMARK(BM_FileInfoReplyLayout)->Name("BM_FileInfoReply/Layout")->Unit(benchmark::kMillisecond);

void BM_FileInfoReplyConvertOnly(benchmark::State& state) {
  const std::vector<uint8_t> wire = FileInfoReplyOnTheWire();
  std::vector<uint8_t> reply(wire.size());
  for (auto _ : state) {
    std::memcpy(reply.data(), wire.data(), wire.size());
    ConvertResponseToHost(reply.data(), reply.size());
    benchmark::DoNotOptimize(reply.data());
  }
}
BENCHMARK(BM_FileInfoReplyConvertOnly)->Name("BM_FileInfoReply/LayoutConvertOnly")->Unit(benchmark::kMillisecond);

void HandWrittenFileInfo(uint8_t* p) {
  ConvertResponseHeader(p);
  Swap32InPlace(p + 32);
  const uint32_t n = LoadLE32(p + 32);
  for (uint32_t i = 0; i < n; ++i) {
    uint8_t* r = p + 40 + size_t{i} * kFileInfoRecordSize;
    SwapUnits16(r, 256);
    Swap32InPlace(r + 512);
    Swap64InPlace(r + 520);
    SwapGuid(r + 528);
    Swap64InPlace(r + 544);
    Swap64InPlace(r + 552);
    Swap32InPlace(r + 560);
    Swap32InPlace(r + 564);
    for (size_t t : {568, 584}) {
      Swap64InPlace(r + t);
      Swap32InPlace(r + t + 8);
      Swap32InPlace(r + t + 12);
    }
    SwapGuid(r + 616);
    SwapGuid(r + 632);
    for (size_t k = 0; k < 8; ++k) {
      SwapUnits16(r + 648 + 208 * k, 24);
      SwapUnits16(r + 648 + 208 * k + 48, 80);
    }
  }
}

void BM_FileInfoReplyHandWritten(benchmark::State& state) {
  const std::vector<uint8_t> wire = FileInfoReplyOnTheWire();
  std::vector<uint8_t> reply(wire.size());
  for (auto _ : state) {
    std::memcpy(reply.data(), wire.data(), wire.size());
    HandWrittenFileInfo(reply.data());
    benchmark::DoNotOptimize(reply.data());
  }
}
BENCHMARK(BM_FileInfoReplyHandWritten)->Name("BM_FileInfoReply/HandWritten")->Unit(benchmark::kMillisecond);

void BM_FileInfoReplyCopy(benchmark::State& state) {
  const std::vector<uint8_t> wire = FileInfoReplyOnTheWire();
  std::vector<uint8_t> reply(wire.size());
  for (auto _ : state) {
    std::memcpy(reply.data(), wire.data(), wire.size());
    benchmark::DoNotOptimize(reply.data());
  }
}
BENCHMARK(BM_FileInfoReplyCopy)->Name("BM_FileInfoReply/Copy")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ost

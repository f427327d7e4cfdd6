// Packing and unpacking 200 MB of mixed data against zlib's own speed on the same bytes.
//
// The zlib rows are plain deflate / inflate loops at the same level and block size over the
// same data held in memory (no files, no CRC-32): the module's rows should stay within 10% of
// them. One more zlib row runs the plain inflate loop but writes its output to files, as any
// unpacker must, which shows how much of the unpacking time is the file system's (the unpacking
// target: within 1.2x of it); and once more with one flush of the file system at the end, as
// the unpacker makes its output durable, which on a disk is the floor of a crash-safe
// unpacking. The data set
// mixes text, incompressible bytes, sampled signals and sparse records over large and small
// files, and is built once per run in a scratch folder.
// Floor: zlib's own deflate and inflate loops on the same bytes, the least packing or unpacking
// with zlib can cost.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>
#include <zlib.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "foundation/zip/Zip.h"

namespace {

namespace fs = std::filesystem;

constexpr size_t kTotalBytes = 200u * 1000 * 1000;
constexpr size_t kBlock = 128 * 1024;

std::string MakeText(size_t n, std::mt19937& gen) {
  static const char* words[] = {"channel ", "alarm ", "12.5 ",      "\n",  "recorder ", "value=",
                                "0042 ",    "group ", "-3.75e+02 ", "OK ", "\t",        "2024/03/07 "};
  std::string s;
  s.reserve(n + 16);
  while (s.size() < n) s += words[gen() % 12];
  s.resize(n);
  return s;
}

std::string MakeRandom(size_t n, std::mt19937& gen) {
  std::string s(n, '\0');
  for (size_t i = 0; i + 4 <= n; i += 4) {
    uint32_t v = gen();
    std::memcpy(&s[i], &v, 4);
  }
  return s;
}

// 16-bit samples of a slow wave with noise, as a recorder's data blocks hold them.
std::string MakeSamples(size_t n, std::mt19937& gen) {
  std::string s(n, '\0');
  double phase = 0;
  for (size_t i = 0; i + 2 <= n; i += 2) {
    phase += 0.001;
    int v = static_cast<int>(8000 * std::sin(phase)) + static_cast<int>(gen() % 64);
    auto u = static_cast<uint16_t>(v);
    s[i] = static_cast<char>(u & 0xFF);
    s[i + 1] = static_cast<char>(u >> 8);
  }
  return s;
}

std::string MakeSparse(size_t n, std::mt19937& gen) {
  std::string s(n, '\0');
  for (size_t i = 0; i < n; i += 1 + gen() % 200) s[i] = static_cast<char>(gen());
  return s;
}

struct DataSet {
  fs::path root;
  fs::path source;
  std::vector<std::string> files;        // the bytes of every file
  std::vector<std::string> zlibStreams;  // each file deflated by zlib at the default level
  std::string archive;
  size_t totalBytes = 0;

  DataSet() {
    std::string pattern = (fs::temp_directory_path() / "ostzip-bench-XXXXXX").string();
    root = ::mkdtemp(pattern.data());
    source = root / "source";
    archive = (root / "bench.zip").string();
    std::mt19937 gen(20240307);
    size_t index = 0;
    while (totalBytes < kTotalBytes) {
      // Mostly 4 MB files, every fifth a small one of up to 64 KB.
      size_t size = index % 5 == 4 ? 1 + gen() % (64 * 1024) : 4u * 1000 * 1000;
      size = std::min(size, kTotalBytes - totalBytes);
      std::string bytes;
      switch (index % 4) {
        case 0: bytes = MakeText(size, gen); break;
        case 1: bytes = MakeRandom(size, gen); break;
        case 2: bytes = MakeSamples(size, gen); break;
        default: bytes = MakeSparse(size, gen); break;
      }
      fs::path path = source / ("part" + std::to_string(index % 7)) / ("file" + std::to_string(index) + ".dat");
      fs::create_directories(path.parent_path());
      std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
      totalBytes += bytes.size();
      files.push_back(std::move(bytes));
      ++index;
    }
    for (const std::string& f : files) zlibStreams.push_back(Deflate(f));
  }
  ~DataSet() {
    std::error_code ec;
    fs::remove_all(root, ec);
  }

  static std::string Deflate(const std::string& in) {
    z_stream z{};
    deflateInit(&z, Z_DEFAULT_COMPRESSION);
    std::string out(deflateBound(&z, in.size()), '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    z.avail_in = static_cast<uInt>(in.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
  }
};

DataSet& Data() {
  static DataSet data;
  return data;
}

// zlib's own speed: each file deflated through fixed blocks, the output discarded.
void BM_ZlibDeflateLoop(benchmark::State& state) {
  DataSet& d = Data();
  std::vector<uint8_t> out(kBlock);
  for (auto _ : state) {
    for (const std::string& f : d.files) {
      z_stream z{};
      deflateInit(&z, Z_DEFAULT_COMPRESSION);
      size_t pos = 0;
      int flush = Z_NO_FLUSH;
      do {
        size_t n = std::min(kBlock, f.size() - pos);
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(f.data() + pos));
        z.avail_in = static_cast<uInt>(n);
        pos += n;
        flush = pos == f.size() ? Z_FINISH : Z_NO_FLUSH;
        do {
          z.next_out = out.data();
          z.avail_out = static_cast<uInt>(out.size());
          deflate(&z, flush);
          benchmark::DoNotOptimize(out.data());
        } while (z.avail_out == 0);
      } while (flush != Z_FINISH);
      deflateEnd(&z);
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * d.totalBytes));
}

void BM_ZipFolder(benchmark::State& state) {
  DataSet& d = Data();
  for (auto _ : state) {
    if (ost::ZipFolder(d.source.c_str(), 1, d.archive.c_str()) != ost::kZipOk) state.SkipWithError("ZipFolder failed");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * d.totalBytes));
}

// Inflates one zlib stream through fixed blocks; each block is written to `fd`, or discarded
// when fd is -1.
bool InflateStream(const std::string& s, std::vector<uint8_t>& out, int fd) {
  z_stream z{};
  inflateInit(&z);
  size_t pos = 0;
  int rc = Z_OK;
  bool written = true;
  while (rc == Z_OK && pos < s.size()) {
    size_t n = std::min(kBlock, s.size() - pos);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(s.data() + pos));
    z.avail_in = static_cast<uInt>(n);
    pos += n;
    do {
      z.next_out = out.data();
      z.avail_out = static_cast<uInt>(out.size());
      rc = inflate(&z, Z_NO_FLUSH);
      benchmark::DoNotOptimize(out.data());
      if (fd >= 0 && ::write(fd, out.data(), out.size() - z.avail_out) < 0) written = false;
    } while (rc == Z_OK && z.avail_out == 0);
  }
  inflateEnd(&z);
  return written && rc == Z_STREAM_END;
}

// zlib's own speed: each zlib stream inflated through fixed blocks, the output discarded.
void BM_ZlibInflateLoop(benchmark::State& state) {
  DataSet& d = Data();
  std::vector<uint8_t> out(kBlock);
  for (auto _ : state)
    for (const std::string& s : d.zlibStreams)
      if (!InflateStream(s, out, -1)) state.SkipWithError("inflate failed");
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * d.totalBytes));
}

// The same loop writing each file's output to a file of its own.
void BM_ZlibInflateLoopToFiles(benchmark::State& state) {
  DataSet& d = Data();
  std::vector<uint8_t> out(kBlock);
  fs::path folder = d.root / "plain-out";
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove_all(folder);
    fs::create_directories(folder);
    state.ResumeTiming();
    for (size_t i = 0; i < d.zlibStreams.size(); ++i) {
      fs::path file = folder / (std::to_string(i) + ".dat");
      int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (!InflateStream(d.zlibStreams[i], out, fd)) state.SkipWithError("inflate failed");
      ::close(fd);
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * d.totalBytes));
}

// The same loop with the files made durable as the unpacker makes them: one flush of the file
// system after the last one (the floor of an unpacking that survives a crash, on a disk).
void BM_ZlibInflateLoopToFilesSynced(benchmark::State& state) {
  DataSet& d = Data();
  std::vector<uint8_t> out(kBlock);
  fs::path folder = d.root / "plain-out";
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove_all(folder);
    fs::create_directories(folder);
    state.ResumeTiming();
    for (size_t i = 0; i < d.zlibStreams.size(); ++i) {
      fs::path file = folder / (std::to_string(i) + ".dat");
      int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (!InflateStream(d.zlibStreams[i], out, fd)) state.SkipWithError("inflate failed");
      ::close(fd);
    }
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (dir < 0 || ::syncfs(dir) != 0) state.SkipWithError("syncfs failed");
    if (dir >= 0) ::close(dir);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * d.totalBytes));
}

void BM_UnzipArchive(benchmark::State& state) {
  DataSet& d = Data();
  if (!fs::exists(d.archive) && ost::ZipFolder(d.source.c_str(), 1, d.archive.c_str()) != ost::kZipOk) {
    state.SkipWithError("ZipFolder failed");
    return;
  }
  fs::path out = d.root / "out";
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove_all(out);
    state.ResumeTiming();
    if (ost::UnzipArchive(d.archive.c_str(), out.c_str(), uint64_t{1} << 40) != ost::kZipOk)
      state.SkipWithError("UnzipArchive failed");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * d.totalBytes));
}

BENCHMARK(BM_ZlibDeflateLoop)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_ZipFolder)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_ZlibInflateLoop)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ZlibInflateLoopToFiles)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ZlibInflateLoopToFilesSynced)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_UnzipArchive)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

// The viewer's start-up work beside its floors:
// - the disk probe (50,000 number lines written and read back line by line, each converted)
//   beside one plain write and one plain read of the same bytes (target: 100 ms);
// - unpacking the language pack beside zlib inflating the same text and writing it
//   (target: 200 ms).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/startup/StartupSteps.h"
#include "foundation/zip/Zip.h"
#include "model/analysis/AnalysisFiles.h"

namespace {

using namespace ost;

// Measures the disk probe and the language pack unpacking, each beside a floor doing plain file or
// zlib calls on comparable data. The probe pair works in a CAnalysisWorkFolder of its own, while
// the unpacking pair shares one SPackFixture, built on first use and removed at process exit.
// Inputs are prepared before the timed loops.
std::string ProbeBytes() {
  std::string bytes;
  // Lines look like "42.000000" plus CR LF; 50,000 of them come to 688,890 bytes.
  for (int i = 0; i < kDiskProbeLines; ++i) bytes += std::to_string(i) + ".000000\r\n";
  return bytes;
}

void BM_ProbeDiskSpeed(benchmark::State& state) {
  CAnalysisWorkFolder folder;
  // SkipWithError keeps the timed loop from running, so no return is needed here.
  if (!folder.Create()) state.SkipWithError("no work folder");
  for (auto _ : state) benchmark::DoNotOptimize(ProbeDiskSpeed(folder));
}
BENCHMARK(BM_ProbeDiskSpeed)->Unit(benchmark::kMillisecond);

void BM_PlainWriteAndRead(benchmark::State& state) {
  CAnalysisWorkFolder folder;
  if (!folder.Create()) state.SkipWithError("no work folder");
  const std::string bytes = ProbeBytes();
  std::vector<char> back(bytes.size());
  for (auto _ : state) {
    // Removing the file first makes each pass create it anew rather than write over the last
    // pass's data.
    folder.RemoveFile("plain.temp");
    const int out = folder.CreateFile("plain.temp");
    benchmark::DoNotOptimize(write(out, bytes.data(), bytes.size()));
    close(out);
    // Opened again so that reading starts at offset 0.
    const int in = open(folder.PathOf("plain.temp").c_str(), O_RDONLY);
    benchmark::DoNotOptimize(read(in, back.data(), back.size()));
    close(in);
  }
}
BENCHMARK(BM_PlainWriteAndRead)->Unit(benchmark::kMillisecond);

// A language text of nine language columns, about 2.5 MB, as the pack carries.
std::string LanguageText() {
  std::string text = "\t\t\tEnglish [en-US]\tJapanese [ja-JP]\tGerman [de-DE]\tFrench [fr-FR]\n";
  for (int row = 0; row < 20000; ++row) {
    text += "IDS_TEXT_" + std::to_string(row) + "\t\tstring (x-stringtable)";
    // Numbers run on across rows, so no two texts are equal: row 2, column 3 gives "Text 21 of the
    // pack".
    for (int column = 0; column < 9; ++column) text += "\tText " + std::to_string(row * 9 + column) + " of the pack";
    text += "\n";
  }
  return text;
}

struct SPackFixture {
  std::filesystem::path root = std::filesystem::temp_directory_path() / ("startup_bench_" + std::to_string(getpid()));
  std::string text = LanguageText();
  std::string archive;
  SPackFixture() {
    std::filesystem::create_directories(root / "content");
    // The temporary stream closes at the end of this statement, so the text is fully written
    // before ZipFolder reads it.
    std::ofstream(root / "content" / "Ostrevan.txt", std::ios::binary) << text;
    // The archive lies beside the content folder, not in it, so it can't become part of its own
    // input.
    archive = (root / "Ostrevan.lang").string();
    ZipFolder((root / "content").c_str(), 1, archive.c_str());
  }
  // Also removes what both benchmarks write, since their targets lie under root.
  ~SPackFixture() { std::filesystem::remove_all(root); }
};

SPackFixture& Pack() {
  static SPackFixture pack;
  return pack;
}

void BM_UnzipLanguagePack(benchmark::State& state) {
  SPackFixture& pack = Pack();
  const std::string destination = (pack.root / "unpacked").string();
  for (auto _ : state)
    if (UnzipArchive(pack.archive.c_str(), destination.c_str(), 1u << 30) != kZipOk) state.SkipWithError("unzip");
  // Counts unpacked bytes, as the zlib floor does, so the two throughputs compare directly.
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(pack.text.size()));
}
BENCHMARK(BM_UnzipLanguagePack)->Unit(benchmark::kMillisecond);

void BM_ZlibInflateAndWrite(benchmark::State& state) {
  SPackFixture& pack = Pack();
  uLongf packedSize = compressBound(uLong(pack.text.size()));
  std::vector<Bytef> packed(packedSize);
  // packedSize goes in as the buffer's capacity and comes back as the real compressed length,
  // which uncompress needs below.
  compress2(packed.data(), &packedSize, reinterpret_cast<const Bytef*>(pack.text.data()), uLong(pack.text.size()), 6);
  std::vector<Bytef> out(pack.text.size());
  const std::string target = (pack.root / "zlib.txt").string();
  for (auto _ : state) {
    // Reset on each pass because uncompress overwrites it with the length produced.
    uLongf outSize = uLongf(out.size());
    uncompress(out.data(), &outSize, packed.data(), packedSize);
    const int fd = open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    benchmark::DoNotOptimize(write(fd, out.data(), outSize));
    close(fd);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(pack.text.size()));
}
BENCHMARK(BM_ZlibInflateAndWrite)->Unit(benchmark::kMillisecond);

}  // namespace

// Saving the settings of a link of 500 files when nothing changed (target 200 ms, one file
// written: the reference file's ".vkt"), beside its floor in the same run: one bare write of
// the same number of bytes to a temporary file renamed over the reference file's ".vkt".
// The floor is the least a save can do: the one file it must write, written once atomically.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "model/document/DataDoc.h"
#include "settings/SettingFile.h"
#include "tests/support/ScriptedDataFile.h"
#include "tests/support/ScriptedFileAccess.h"

namespace {

namespace fs = std::filesystem;
constexpr int kFiles = 500;

class COpener : public ost::IReaderOpener {
 public:
  explicit COpener(ost::IFileAccess& reader) : reader_(reader) { ost::SetReaderOpener(this); }
  ~COpener() override { ost::SetReaderOpener(nullptr); }
  ost::IFileAccess* Open(const char16_t*) override { return &reader_; }
  void Close(ost::IFileAccess*) override {}

 private:
  ost::IFileAccess& reader_;
};

class CFolder {
 public:
  CFolder() {
    std::string pattern = (fs::temp_directory_path() / "settings_bench_XXXXXX").string();
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  ~CFolder() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

std::u16string U16(const std::string& s) { return std::u16string(s.begin(), s.end()); }

size_t CountFiles(const std::string& folder) {
  size_t n = 0;
  for (const auto& entry : fs::directory_iterator(folder)) n += entry.is_regular_file();
  return n;
}

void BM_Save500FileLinkUnchanged(benchmark::State& state) {
  CFolder folder;
  ost::CScriptedFileAccess reader;
  ost::test::SScriptedFileShape shape;
  shape.dataCount = 1000;
  ost::test::ScriptDataFile(reader, shape);
  COpener opener(reader);
  ost::CGDataDoc doc;
  doc.NewDocument();
  const std::u16string first = U16(folder.path() + "/f000.ksd");
  if (doc.LoadDocument(first.c_str()) != 1) state.SkipWithError("load failed");
  for (int i = 1; i < kFiles; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "/f%03d.ksd", i);
    auto* block = new ost::CGFileBlock(nullptr, 0, U16(folder.path() + name).c_str());
    block->SetDataBlocks({ost::SDataBlock{0, 1000, 1000}}, 1000);
    doc.GetFileBlockManager()->AppendBlock(block);
  }
  for (auto _ : state) {
    if (doc.SaveSettingsFile(first.c_str()) != 1) state.SkipWithError("save failed");
  }
  state.counters["files_written"] = static_cast<double>(CountFiles(folder.path()));
}
BENCHMARK(BM_Save500FileLinkUnchanged)->Unit(benchmark::kMillisecond);

// The floor: the reference file's bytes written once to a temporary file and renamed.
void BM_BareWriteOfReferenceFile(benchmark::State& state) {
  CFolder folder;
  ost::CSettingFile file;
  const std::vector<uint8_t> bytes = file.SaveBytes(ost::kSettingKindDisplay);
  const std::string target = folder.path() + "/f000.ksd.vkt";
  const std::string temporary = target + ".tmp";
  for (auto _ : state) {
    FILE* out = std::fopen(temporary.c_str(), "wb");
    if (!out || std::fwrite(bytes.data(), 1, bytes.size(), out) != bytes.size()) state.SkipWithError("write failed");
    if (out) std::fclose(out);
    std::rename(temporary.c_str(), target.c_str());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_BareWriteOfReferenceFile)->Unit(benchmark::kMillisecond);

}  // namespace

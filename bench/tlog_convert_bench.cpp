// Convert Data of a TLOG document into .xlsx: a file of 32,767 records and 30 + 8 channels,
// loaded before the timed loop, every timer selected.
//
// Rows, each timed in the same run:
// - ConvertXlsx: the whole conversion (the header block, three timer blocks of every record's
//   flags, date, time, seconds and 38 values or status texts), beside
// - SameCellsXlsx, its floor: the landed .xlsx writer given the very cells the conversion
//   writes, recorded once before the loop (texts already formatted, numbers with their decimal
//   places), so the difference is what the conversion adds to the writer: the hidden-channel
//   checks, the texts of dates, times and statuses, and the calls.
// Counter: cells, the cells of one conversion.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "export/FileWriter.h"
#include "platform/TextCodec.h"
#include "tlog/TLogDoc.h"
#include "tlog/TLogDocPort.h"
#include "tests/support/TLogFileBuilder.h"

namespace {

using namespace ost;
namespace fs = std::filesystem;

struct SCell {
  int row, column;
  bool number;
  CString text;
  double value;
  int16_t decimals;
  int decimalComma;
};

// Keeps every cell it is given.
class CRecordingWriter : public IFileWriter {
 public:
  bool Open(const CString&) override { return true; }
  bool WriteNumber(int row, int column, double value, int16_t decimals, int decimalComma, bool) override {
    cells.push_back({row, column, true, CString(), value, decimals, decimalComma});
    return true;
  }
  bool WriteDateTime(int, int, int64_t, int) override { return false; }
  bool Close() override { return true; }
  void Abort() override {}
  int GetErrorCode() const override { return kWriterOk; }
  std::vector<SCell> cells;

 protected:
  bool WriteFormattedText(int row, int column, const CString& text) override {
    cells.push_back({row, column, false, text, 0, 0, 0});
    return true;
  }
};

// Owns the recording writer's cells after the conversion deleted the writer.
class CKeepingWriter : public CRecordingWriter {
 public:
  explicit CKeepingWriter(std::vector<SCell>& out) : out_(out) {}
  ~CKeepingWriter() override { out_ = std::move(cells); }

 private:
  std::vector<SCell>& out_;
};

struct SFixture {
  SFixture() {
    folder = fs::temp_directory_path() / ("tlog-convert-bench-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const std::vector<uint8_t> bytes = test::BuildTLogFile(test::SampleTLog(30, 8, 32767));
    const fs::path file = folder / "big.ktg";
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    doc = std::make_unique<CGKtTLogDoc>(nullptr, 0, nullptr);
    loaded = doc->Load(Utf8ToUtf16(file.string()).c_str());
    for (int t = 0; t < 3; ++t) doc->SetTimerSelected(t, true);
    CKtTLogDocPort port(*doc);
    port.Convert(Path("recorded.xlsx"), std::make_unique<CKeepingWriter>(cells));
  }
  ~SFixture() {
    std::error_code ignored;
    fs::remove_all(folder, ignored);
  }
  CString Path(const char* name) const { return CString(Utf8ToUtf16((folder / name).string()).c_str()); }

  fs::path folder;
  std::unique_ptr<CGKtTLogDoc> doc;
  bool loaded = false;
  std::vector<SCell> cells;
};

SFixture& Fixture() {
  static SFixture fixture;
  return fixture;
}

void ConvertXlsx(benchmark::State& state) {
  SFixture& f = Fixture();
  if (!f.loaded) {
    state.SkipWithError("the TLOG file did not load");
    return;
  }
  CKtTLogDocPort port(*f.doc);
  const CString path = f.Path("convert.xlsx");
  for (auto _ : state) {
    std::filesystem::remove((f.folder / "convert.xlsx"));
    const int result = port.Convert(path, CFileWriterFactory::GetInstance().CreateWriter(kWriterKeyXlsx));
    if (result != 0) state.SkipWithError("the conversion failed");
  }
  state.counters["cells"] = static_cast<double>(f.cells.size());
}
BENCHMARK(ConvertXlsx)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void SameCellsXlsx(benchmark::State& state) {
  SFixture& f = Fixture();
  if (f.cells.empty()) {
    state.SkipWithError("no cells were recorded");
    return;
  }
  const CString path = f.Path("cells.xlsx");
  for (auto _ : state) {
    std::unique_ptr<IFileWriter> writer = CFileWriterFactory::GetInstance().CreateWriter(kWriterKeyXlsx);
    bool ok = writer->Open(path);
    for (const SCell& c : f.cells)
      ok = ok && (c.number ? writer->WriteNumber(c.row, c.column, c.value, c.decimals, c.decimalComma, false)
                           : writer->WriteText(c.row, c.column, u"%s", c.text.c_str()));
    ok = writer->Close() && ok;
    if (!ok) state.SkipWithError("the writer failed");
  }
  state.counters["cells"] = static_cast<double>(f.cells.size());
}
BENCHMARK(SameCellsXlsx)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

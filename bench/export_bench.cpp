// Writing one sheet of a conversion, 65,536 rows (and 16,384 to show that memory does not grow
// with the rows) of 103 cells each: date text, time text, the seconds' fraction with 3 decimals
// and 100 channel values with 2 decimals, as the data conversion lays them out.
//
// Rows, each timed in the same run:
// - Xlsx: our .xlsx writer, beside SheetXmlDeflated, its floor: the sheet's XML of the same
//   cells deflated by zlib at the writer's settings and written (the least an .xlsx needs);
//   beside it too LibXlsxWriter, a peer, in its constant-memory mode on the same grid with the
//   same number formats (each row written to disk before the next).
// - Xls: our .xls writer, beside BareWrite, its floor: one write() of as many bytes as the .xls
//   file has, in writes of 1 MiB (its numbers are stored as binary values: writing the bytes
//   is the least it needs).
// - Text: our tab-separated text writer, beside FormatAndWrite, its floor: the same cells with
//   the numbers formatted by std::to_chars in the same layout into a 1 MiB buffer written as it
//   fills (a text export must at least format every number and write the text).
// Counters: peak_MB is the resident memory the run added at its peak (freed memory is given
// back and the process's peak reset before each run), process_MB the whole process's peak
// during the run, bytes the size of the file written.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <malloc.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>
#include <xlsxwriter.h>
#include <zlib.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "export/FileWriter.h"
#include "platform/TextCodec.h"

namespace {

namespace fs = std::filesystem;

constexpr int kChannels = 100;

// A scratch folder for the files and the writers' work folders (TMPDIR points there).
class Scratch {
 public:
  Scratch() {
    std::string pattern = (fs::temp_directory_path() / "ost-export-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data())) path_ = pattern;
    setenv("TMPDIR", path_.c_str(), 1);
  }
  ~Scratch() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  std::string file(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

Scratch& TheScratch() {
  static Scratch scratch;
  return scratch;
}

// The cell texts and values of one row.
struct RowData {
  char date[16], time[16];
  double fraction;
  double values[kChannels];
};

void MakeRow(int row, RowData& d) {
  const int second = row;  // one sample a second from midnight
  std::snprintf(d.date, sizeof d.date, "%04d/%02d/%02d", 2024, 5, 6 + second / 86400);
  std::snprintf(d.time, sizeof d.time, "%02d:%02d:%02d", second / 3600 % 24, second / 60 % 60, second % 60);
  d.fraction = (row % 8) * 0.125;
  for (int c = 0; c < kChannels; ++c) d.values[c] = std::round(1000 * std::sin(row * 0.001 + c)) / 100;
}

// Peak resident memory since the last reset, in bytes.
long ResidentBytes(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind(field, 0) == 0) return std::atol(line.c_str() + std::strlen(field)) * 1024;
  return 0;
}

// Gives freed memory back first, so that a run's growth shows in its peak.
void ResetPeak() {
  malloc_trim(0);
  std::ofstream("/proc/self/clear_refs") << "5";
}

void Report(benchmark::State& state, long before, const std::string& path) {
  state.counters["peak_MB"] = (ResidentBytes("VmHWM:") - before) / 1e6;
  state.counters["process_MB"] = ResidentBytes("VmHWM:") / 1e6;
  state.counters["bytes"] = static_cast<double>(fs::file_size(path));
}

void WriteWithOurWriter(uint32_t key, const std::string& path, int rows) {
  auto w = ost::CFileWriterFactory::GetInstance().CreateWriter(key);
  if (!w->Open(ost::CString(ost::Utf8ToUtf16(path)))) std::abort();
  RowData d;
  const ost::CString empty;
  for (int r = 0; r < rows; ++r) {
    MakeRow(r, d);
    bool ok = w->WriteText(r, 0, u"%S", d.date) && w->WriteText(r, 1, u"%S", d.time) &&
              w->WriteNumber(r, 2, d.fraction, 3, 0, false);
    for (int c = 0; ok && c < kChannels; ++c) ok = w->WriteNumber(r, 3 + c, d.values[c], 2, 0, false);
    if (!ok) std::abort();
  }
  if (!w->Close()) std::abort();
}

void RunOurs(benchmark::State& state, uint32_t key, const char* extension) {
  const std::string path = TheScratch().file(std::string("ours") + extension);
  const int rows = static_cast<int>(state.range(0));
  for (auto _ : state) {
    ResetPeak();
    const long before = ResidentBytes("VmRSS:");
    WriteWithOurWriter(key, path, rows);
    Report(state, before, path);
  }
}

void Xlsx(benchmark::State& state) { RunOurs(state, ost::kWriterKeyXlsx, ".xlsx"); }
void Xls(benchmark::State& state) { RunOurs(state, ost::kWriterKeyXls, ".xls"); }
void Text(benchmark::State& state) { RunOurs(state, ost::kWriterKeyTab, ".txt"); }

void LibXlsxWriter(benchmark::State& state) {
  const std::string path = TheScratch().file("peer.xlsx");
  const int rows = static_cast<int>(state.range(0));
  const std::string tmp = TheScratch().file("");
  for (auto _ : state) {
    ResetPeak();
    const long before = ResidentBytes("VmRSS:");
    lxw_workbook_options options = {};
    options.constant_memory = LXW_TRUE;
    options.tmpdir = const_cast<char*>(tmp.c_str());
    lxw_workbook* book = workbook_new_opt(path.c_str(), &options);
    lxw_worksheet* sheet = workbook_add_worksheet(book, "peer");
    lxw_format* text = workbook_add_format(book);
    format_set_num_format(text, "@");
    lxw_format* three = workbook_add_format(book);
    format_set_num_format(three, "0.000");
    lxw_format* two = workbook_add_format(book);
    format_set_num_format(two, "0.00");
    RowData d;
    for (int r = 0; r < rows; ++r) {
      MakeRow(r, d);
      worksheet_write_string(sheet, r, 0, d.date, text);
      worksheet_write_string(sheet, r, 1, d.time, text);
      worksheet_write_number(sheet, r, 2, d.fraction, three);
      for (int c = 0; c < kChannels; ++c) worksheet_write_number(sheet, r, 3 + c, d.values[c], two);
    }
    if (workbook_close(book) != LXW_NO_ERROR) std::abort();
    Report(state, before, path);
  }
}

// The floor of the .xls and text rows: as many bytes as our .xls file has, written plainly.
void BareWrite(benchmark::State& state) {
  // The .xls file of as many rows, written once for its size.
  const std::string xls = TheScratch().file("sized" + std::to_string(state.range(0)) + ".xls");
  if (!fs::exists(xls)) WriteWithOurWriter(ost::kWriterKeyXls, xls, static_cast<int>(state.range(0)));
  const size_t total = fs::file_size(xls);
  std::vector<char> chunk(1 << 20, 'x');
  const std::string path = TheScratch().file("bare.bin");
  for (auto _ : state) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    for (size_t done = 0; done < total; done += chunk.size())
      if (::write(fd, chunk.data(), std::min(chunk.size(), total - done)) < 0) std::abort();
    ::fsync(fd);
    ::close(fd);
    state.counters["bytes"] = static_cast<double>(total);
  }
}

// The floor of the text row: the same cells, the numbers formatted with std::to_chars with the
// same decimals, tab-separated lines gathered in a buffer of 1 MiB written whenever it fills.
void FormatAndWrite(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  const std::string path = TheScratch().file("formatted.txt");
  std::vector<char> buffer(1 << 20);
  for (auto _ : state) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    size_t at = 0, total = 0;
    const auto flush = [&] {
      if (::write(fd, buffer.data(), at) < 0) std::abort();
      total += at;
      at = 0;
    };
    RowData d;
    for (int r = 0; r < rows; ++r) {
      MakeRow(r, d);
      if (buffer.size() - at < 4096) flush();
      char* out = buffer.data() + at;
      char* const end = buffer.data() + buffer.size();
      // Texts quoted, numbers right-aligned in 9 places, as the text writer lays them out.
      for (const char* text : {d.date, d.time}) {
        const size_t n = std::strlen(text);
        *out++ = '"';
        std::memcpy(out, text, n);
        out += n;
        *out++ = '"';
        *out++ = '\t';
      }
      const auto number = [&](double v, int decimals) {
        char digits[64];
        const char* last = std::to_chars(digits, digits + sizeof digits, v, std::chars_format::fixed, decimals).ptr;
        const auto n = static_cast<size_t>(last - digits);
        if (n < 9) {
          std::memset(out, ' ', 9 - n);
          out += 9 - n;
        }
        std::memcpy(out, digits, n);
        out += n;
      };
      number(d.fraction, 3);
      for (int c = 0; c < kChannels; ++c) {
        *out++ = '\t';
        number(d.values[c], 2);
      }
      *out++ = '\n';
      at = static_cast<size_t>(out - buffer.data());
    }
    flush();
    ::fsync(fd);
    ::close(fd);
    state.counters["bytes"] = static_cast<double>(total);
  }
}

// The floor of the .xlsx row: the sheet's XML of the same cells, as the writer lays it out
// (numbers in their shortest exact form), deflated by zlib at the writer's settings with the
// CRC-32 of the text, written as it comes. An .xlsx must at least make, compress and write its
// sheet; the few small parts around it are left out.
void SheetXmlDeflated(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  const std::string path = TheScratch().file("sheet.deflated");
  std::string xml;
  std::vector<unsigned char> out(1 << 20);
  static const char* const kColumns[] = {"A", "B", "C"};
  for (auto _ : state) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    z_stream z{};
    if (deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) std::abort();
    uLong crc = crc32(0, nullptr, 0);
    size_t total = 0;
    const auto pass = [&](int flush) {
      z.next_in = reinterpret_cast<Bytef*>(xml.data());
      z.avail_in = static_cast<uInt>(xml.size());
      crc = crc32(crc, z.next_in, z.avail_in);
      do {
        z.next_out = out.data();
        z.avail_out = static_cast<uInt>(out.size());
        deflate(&z, flush);
        const size_t n = out.size() - z.avail_out;
        if (n && ::write(fd, out.data(), n) < 0) std::abort();
        total += n;
      } while (z.avail_out == 0);
      xml.clear();
    };
    RowData d;
    char digits[32];
    const auto append = [&](const char* from, const char* to) { xml.append(from, static_cast<size_t>(to - from)); };
    for (int r = 0; r < rows; ++r) {
      MakeRow(r, d);
      const int row = r + 1;
      const char* rowEnd = std::to_chars(digits, digits + sizeof digits, row).ptr;
      xml += "<row r=\"";
      append(digits, rowEnd);
      xml += "\">";
      for (int c = 0; c < 3 + kChannels; ++c) {
        xml += "<c r=\"";
        if (c < 3) {
          xml += kColumns[c];
        } else {
          char letters[4];
          int n = 0;
          for (int v = c + 1; v > 0; v = (v - 1) / 26) letters[n++] = static_cast<char>('A' + (v - 1) % 26);
          while (n > 0) xml += letters[--n];
        }
        append(digits, rowEnd);
        xml += c < 2 ? "\" s=\"1\" t=\"inlineStr\"><is><t xml:space=\"preserve\">" : "\" s=\"2\"><v>";
        if (c < 2) {
          xml += c == 0 ? d.date : d.time;
          xml += "</t></is></c>";
        } else {
          char value[32];
          const double v = c == 2 ? d.fraction : d.values[c - 3];
          append(value, std::to_chars(value, value + sizeof value, v).ptr);
          xml += "</v></c>";
        }
        rowEnd = std::to_chars(digits, digits + sizeof digits, row).ptr;
      }
      xml += "</row>";
      if (xml.size() >= (1u << 20)) pass(Z_NO_FLUSH);
    }
    pass(Z_FINISH);
    deflateEnd(&z);
    ::fsync(fd);
    ::close(fd);
    benchmark::DoNotOptimize(crc);
    state.counters["bytes"] = static_cast<double>(total);
  }
}

#define OST_GRID(name)                \
  BENCHMARK(name)                     \
      ->Arg(16384)                    \
      ->Arg(65536)                    \
      ->Unit(benchmark::kMillisecond) \
      ->Iterations(1)                 \
      ->Repetitions(3)                \
      ->ReportAggregatesOnly(false)

OST_GRID(Xlsx);
OST_GRID(LibXlsxWriter);
OST_GRID(Xls);
OST_GRID(Text);
OST_GRID(BareWrite);
OST_GRID(FormatAndWrite);
OST_GRID(SheetXmlDeflated);

}  // namespace

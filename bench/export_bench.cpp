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
// - ConvertXlsx, ConvertXls, ConvertText: the whole data conversion of a builder-made event-data
//   document (100 channels, 103 cells a row, no header items) made before the timed loop, as
//   .xlsx in one file at rows per part 1,048,576, as .xls (two parts at 65,536 samples) and as
//   tab-separated text, each beside the writer rows above (Xlsx, Xls, Text) and LibXlsxWriter.
// - ColumnParts: a display-data conversion by groups of 200 groups of 50 channels with alarms and
//   messages into .xls, 84 channels a sheet, so one file a group; beside it OneFileSameCells,
//   the same number of cells written by our .xls writer into one file: the difference over 200
//   is what a file costs.
// - RowTimes: 10^6 data rows of no channel in absolute time in a zone with daylight time, into a
//   writer that keeps nothing; beside it RowTimesNoZone, the same texts made from the seconds
//   without zone work into the same writer.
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
#include "export/convert/Convertors.h"
#include "export/convert/FileConvertProxy.h"
#include "model/document/DataDoc.h"
#include "model/lists/GroupRanges.h"
#include "ui/framework/Channel.h"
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


// ---- Conversions of a document

// The samples of the document, as a loaded document holds them: MakeRow's values of 65,536 rows
// of 100 channels, made once before any timed loop.
const std::vector<double>& SampleTable() {
  static const std::vector<double> table = [] {
    std::vector<double> values(static_cast<size_t>(65536) * kChannels);
    for (int row = 0; row < 65536; ++row) {
      for (int c = 0; c < kChannels; ++c) {
        values[static_cast<size_t>(row) * kChannels + c] = std::round(1000 * std::sin(row * 0.001 + c)) / 100;
      }
    }
    return values;
  }();
  return table;
}

// A channel whose values are MakeRow's.
class BenchChannel : public ost::CGChannel {
 public:
  explicit BenchChannel(int column) : column_(column), table_(SampleTable()) {}
  int GetDecimals() const override { return 2; }
  void GetSample(int64_t n, double* v, int* s) const override {
    *v = table_[static_cast<size_t>(n % 65536) * kChannels + static_cast<size_t>(column_ % kChannels)];
    *s = ost::CG_SAMPLE_VALID;
  }
  void GetSampleMin(int64_t n, double* v, int* s) const override { GetSample(n, v, s); }
  void GetSampleMax(int64_t n, double* v, int* s) const override { GetSample(n, v, s); }
  void GetAlarm(int64_t, uint8_t* a, int* s) const override {
    *a = 0;
    *s = ost::CG_SAMPLE_VALID;
  }
  void GetLabel(int, ost::CString* text) const override { text->Format(u"CH%03d", column_ + 1); }
  void GetUnit(ost::CString* text) const override { *text = u"V"; }

 private:
  int column_;
  const std::vector<double>& table_;
};

// A scripted document of `groups` groups of `perGroup` channels, one sample a second.
struct BenchDoc {
  BenchDoc(int groups, int perGroup, bool display) {
    ost::SDataDocScript& s = doc.Script();
    s.fileKindCode = display ? 0x2 : 0x1;
    s.samplingInterval = 1.0;
    s.triggerSeconds = 1714953600.0;
    s.timeAxis.SetTimeDisplayMode(0x1000);
    s.zone.Bias = -60;
    s.zone.DaylightBias = -60;
    s.zone.StandardDate = {0, 10, 0, 5, 3, 0, 0, 0};
    s.zone.DaylightDate = {0, 3, 0, 5, 2, 0, 0, 0};
    for (int g = 0; g < groups; ++g) {
      for (int p = 0; p < perGroup; ++p) {
        channels.push_back(std::make_unique<BenchChannel>(g * perGroup + p));
        s.groups[static_cast<size_t>(g)].SetChannelSetting(p, channels.back().get());
      }
    }
    uint8_t none[ost::kConvertHeaderItemCount] = {};
    doc.SetHeaderItems(none);
  }
  ost::CGDataDoc doc;
  std::vector<std::unique_ptr<BenchChannel>> channels;
};

BenchDoc& EventDoc() {
  static BenchDoc doc(2, 50, false);
  return doc;
}

void RunConvert(benchmark::State& state, int fileType, const char* extension) {
  BenchDoc& d = EventDoc();
  const int rows = static_cast<int>(state.range(0));
  const std::string path = TheScratch().file(std::string("convert") + extension);
  for (auto _ : state) {
    ResetPeak();
    const long before = ResidentBytes("VmRSS:");
    std::unique_ptr<ost::IConvertor> convertor = ost::CreateConvertor(d.doc, fileType);
    if (auto* excel = dynamic_cast<ost::CExcelConvertor*>(convertor.get())) excel->SetMaxRows(1048576, 0, 1048576);
    std::vector<const ost::CGChannel*> channels;
    ost::CollectGroupChannels(d.doc, 1, 2, channels);
    if (!convertor->ConvertData(ost::CString(ost::Utf8ToUtf16(path)), ost::kConvertByGroup, 0, 0, rows - 1, 1, 100,
                                channels, 1, 2)) {
      std::abort();
    }
    state.counters["peak_MB"] = (ResidentBytes("VmHWM:") - before) / 1e6;
    state.counters["process_MB"] = ResidentBytes("VmHWM:") / 1e6;
  }
}

void ConvertXlsx(benchmark::State& state) { RunConvert(state, 1, ".xlsx"); }
void ConvertXls(benchmark::State& state) { RunConvert(state, 0, ".xls"); }
void ConvertText(benchmark::State& state) { RunConvert(state, 2, ".txt"); }

constexpr int kPartRows = 64;

void ColumnParts(benchmark::State& state) {
  static BenchDoc d(200, 50, true);
  const std::string path = TheScratch().file("parts.xls");
  for (auto _ : state) {
    ost::CExcelConvertor excel(&d.doc, 0);
    std::vector<const ost::CGChannel*> channels;
    if (!excel.ConvertData(ost::CString(ost::Utf8ToUtf16(path)), ost::kConvertByGroup, ost::kConvertModeAlarmMessage,
                           0, kPartRows - 1, 1, 10000, channels, 1, 200)) {
      std::abort();
    }
  }
  state.counters["files"] = 200;
}

void OneFileSameCells(benchmark::State& state) {
  // 200 files of the header, 5 heading rows and 64 data rows over 4 + 150 columns.
  const int rows = 200 * (kPartRows + 14);
  const std::string path = TheScratch().file("onefile.xls");
  for (auto _ : state) {
    auto w = ost::CFileWriterFactory::GetInstance().CreateWriter(ost::kWriterKeyXls);
    if (!w->Open(ost::CString(ost::Utf8ToUtf16(path)))) std::abort();
    for (int r = 0; r < rows; ++r) {
      bool ok = w->WriteText(r, 0, u"%s", u"2024/05/06") && w->WriteText(r, 1, u"%s", u"00:00:00") &&
                w->WriteNumber(r, 2, 0.0, 3, 0, false) && w->WriteText(r, 3, u"%s", u"");
      for (int c = 0; ok && c < 50; ++c) {
        ok = w->WriteNumber(r, 4 + 3 * c, r * 0.01, 2, 0, false) && w->WriteNumber(r, 5 + 3 * c, r * 0.01, 2, 0, false) &&
             w->WriteText(r, 6 + 3 * c, u"%s", u"0000");
      }
      if (!ok) std::abort();
    }
    if (!w->Close()) std::abort();
  }
}

// Keeps nothing: the cost of the layout alone.
class NullWriter : public ost::IFileWriter {
 public:
  bool Open(const ost::CString&) override { return true; }
  bool WriteNumber(int, int, double value, int16_t, int, bool) override {
    benchmark::DoNotOptimize(value);
    return true;
  }
  bool WriteDateTime(int, int, int64_t, int) override { return true; }
  bool Close() override { return true; }
  void Abort() override {}
  int GetErrorCode() const override { return ost::kWriterOk; }

 protected:
  bool WriteFormattedText(int, int, const ost::CString& text) override {
    benchmark::DoNotOptimize(text.GetLength());
    return true;
  }
};

constexpr int64_t kTimedRows = 1000000;

void RowTimes(benchmark::State& state) {
  static BenchDoc d(1, 0, false);
  for (auto _ : state) {
    NullWriter writer;
    ost::CFileConvertProxy proxy(&d.doc, &writer);
    ost::SDataFileRequest request;
    request.headerRows = 9;
    request.headingRows = 3;
    request.last = kTimedRows - 1;
    double accumulator = 0;
    uint8_t cancelled = 0;
    if (!proxy.ConvertData(u"null", request, accumulator, cancelled)) std::abort();
  }
}

// `width` digits of a value at `out`.
void PutDigits(char16_t* out, unsigned value, int width) {
  for (int i = width - 1; i >= 0; --i) {
    out[i] = static_cast<char16_t>(u'0' + value % 10);
    value /= 10;
  }
}

void RowTimesNoZone(benchmark::State& state) {
  for (auto _ : state) {
    NullWriter writer;
    for (int64_t n = 0; n < kTimedRows; ++n) {
      const int64_t t = 3600 + n;  // from 2024-05-06 01:00, the zone's offset taken as known
      const unsigned within = static_cast<unsigned>(t % 86400);
      char16_t d[10] = {u'2', u'0', u'2', u'4', u'/', u'0', u'5', u'/', 0, 0};
      PutDigits(d + 8, static_cast<unsigned>(6 + t / 86400) % 100, 2);
      char16_t c[8] = {0, 0, u':', 0, 0, u':', 0, 0};
      PutDigits(c, within / 3600, 2);
      PutDigits(c + 3, within / 60 % 60, 2);
      PutDigits(c + 6, within % 60, 2);
      const ost::CString date(d, 10);
      const ost::CString time(c, 8);
      writer.WriteText(static_cast<int>(n), 0, u"%s", date.c_str());
      writer.WriteText(static_cast<int>(n), 1, u"%s", time.c_str());
      writer.WriteNumber(static_cast<int>(n), 2, 0.0, 3, 0, false);
    }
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
OST_GRID(ConvertXlsx);
OST_GRID(ConvertXls);
OST_GRID(ConvertText);
BENCHMARK(ColumnParts)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
BENCHMARK(OneFileSameCells)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
BENCHMARK(RowTimes)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
BENCHMARK(RowTimesNoZone)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

}  // namespace

// Cells of any content through every file writer: texts of any UTF-16 units (lone surrogates,
// control characters, markup, very long ones), any double, any decimals and any places. Each
// run ends with the file written or a refusal, and leaves no work file in the temporary folder.
//
// Input: one byte chooses the writer (comma, semicolon, tab, .xls, .xlsx); then operations of
// a kind byte, a row step, a column, and the kind's payload.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "export/FileWriter.h"
#include "platform/TextCodec.h"

namespace {

namespace fs = std::filesystem;

const fs::path& Scratch() {
  static const fs::path* root = [] {
    // Memory-backed when there is such a folder: every finished file is flushed to its disk.
    const fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    std::string pattern = (base / "ost-fuzz-writers-XXXXXX").string();
    if (!mkdtemp(pattern.data())) abort();
    auto* path = new fs::path(pattern);
    fs::create_directories(*path / "tmp");
    setenv("TMPDIR", (*path / "tmp").c_str(), 1);  // the writers' work folders go here
    std::atexit([] {
      std::error_code ec;
      fs::remove_all(Scratch(), ec);
    });
    return path;
  }();
  return *root;
}

class Input {
 public:
  Input(const uint8_t* data, size_t size) : p_(data), left_(size) {}
  bool empty() const { return left_ == 0; }
  uint8_t u8() {
    if (!left_) return 0;
    --left_;
    return *p_++;
  }
  uint16_t u16() { return static_cast<uint16_t>(u8() | (u8() << 8)); }
  uint64_t u64() {
    uint64_t bits = 0;
    for (int i = 0; i < 8; ++i) bits |= uint64_t{u8()} << (8 * i);
    return bits;
  }
  double f64() {
    const uint64_t bits = u64();
    double v;
    std::memcpy(&v, &bits, 8);
    return v;
  }

 private:
  const uint8_t* p_;
  size_t left_;
};

constexpr uint32_t kKeys[] = {ost::kWriterKeyComma, ost::kWriterKeySemicolon, ost::kWriterKeyTab, ost::kWriterKeyXls,
                              ost::kWriterKeyXlsx};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fs::path& root = Scratch();
  Input in(data, size);
  const uint32_t key = kKeys[in.u8() % 5];
  const fs::path target = root / (key == ost::kWriterKeyXls    ? "out.xls"
                                  : key == ost::kWriterKeyXlsx ? "out.xlsx"
                                                               : "out.txt");
  auto writer = ost::CFileWriterFactory::GetInstance().CreateWriter(key);
  if (!writer || !writer->Open(ost::CString(ost::Utf8ToUtf16(target.string())))) abort();
  int row = 0;
  for (int ops = 0; !in.empty() && ops < 2000; ++ops) {
    const uint8_t kind = in.u8();
    row += in.u8() % 4;
    const int column = in.u8();
    switch (kind % 4) {
      case 0: {
        // Mostly short texts, now and then one beyond the .xls cell limit.
        const size_t units = kind & 0x80 ? 4000 + in.u16() % 600 : in.u8() % 40;
        std::u16string text;
        for (size_t i = 0; i < units && !in.empty(); ++i) text += static_cast<char16_t>(in.u16());
        writer->WriteText(row, column, u"%s", text.c_str());
        break;
      }
      case 1:
      case 2:
        writer->WriteNumber(row, column, in.f64(), static_cast<int16_t>(static_cast<int8_t>(in.u8()) % 14), in.u8() & 1,
                            kind % 4 == 2);
        break;
      default: writer->WriteDateTime(row, column, static_cast<int64_t>(in.u64()) % 40000000000, in.u8() % 4); break;
    }
  }
  writer->Close();
  writer.reset();
  if (!fs::is_empty(root / "tmp")) abort();  // a work folder was left behind
  return 0;
}
